#include "cpersonalsettings.h"

#include "mydatastream.h"

CPersonalSettings::~CPersonalSettings() = default;

void CPersonalSettings::init() {
    m_side = 0;
    m_kindSelf = 0;
    m_kindSpouse = 0;
    m_idSelf = 0;
    m_idSpouse = 0;
}

void CPersonalSettings::setCurrentForm(int side, int kind, int id) {
    m_side = side;
    if (side == 0) {
        m_kindSelf = kind;
        m_idSelf = id;
    } else {
        m_kindSpouse = kind;
        m_idSpouse = id;
    }
}

void CPersonalSettings::getCurrentForm(int& side, int& kind, int& id) const {
    side = m_side;
    getCurrentFormForSide(m_side, kind, id);
}

void CPersonalSettings::getCurrentFormForSide(int side, int& kind, int& id) const {
    kind = side == 0 ? m_kindSelf : m_kindSpouse;
    id = side == 0 ? m_idSelf : m_idSpouse;
}

int CPersonalSettings::Serialize(MyDataStream& s) {
    if (!s.IsLoading()) {
        s << qint32(1) << qint32(m_side) << qint32(m_kindSelf) << qint32(m_kindSpouse)
          << qint32(m_idSelf) << qint32(m_idSpouse);
        return s.ok() ? 0 : -1;
    }
    qint32 marker = 0, side = 0, kindSelf = 0, kindSpouse = 0, idSelf = 0, idSpouse = 0;
    s >> marker >> side >> kindSelf >> kindSpouse >> idSelf >> idSpouse;
    if (!s.ok())
        return -1;
    m_side = side;
    m_kindSelf = kindSelf;
    m_kindSpouse = kindSpouse;
    m_idSelf = idSelf;
    m_idSpouse = idSpouse;
    return 0;
}

bool CPersonalSettings::operator==(const CPersonalSettings& o) const {
    return m_side == o.m_side && m_kindSelf == o.m_kindSelf && m_kindSpouse == o.m_kindSpouse &&
           m_idSelf == o.m_idSelf && m_idSpouse == o.m_idSpouse;
}
