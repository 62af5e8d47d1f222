#include "creservedarea.h"

#include "mydatastream.h"

void CReservedArea::setString(int index, const CString& value) {
    m_slots[index] = value;
}

CString CReservedArea::getString(int index) const {
    auto it = m_slots.find(index);
    return it == m_slots.end() ? CString() : it->second;
}

void CReservedArea::writeToArchive(MyDataStream& s) const {
    s << qint32(m_slots.size());
    for (const auto& [index, text] : m_slots) {
        s << qint32(index);
        s.writeCString(text);
    }
}

bool CReservedArea::readFromArchive(MyDataStream& s) {
    m_slots.clear();
    qint32 n = 0;
    s >> n;
    if (!s.ok() || n < 0 || n > kMaxSlots) {
        s.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    for (qint32 i = 0; i < n; ++i) {
        qint32 index = 0;
        CString text;
        s >> index;
        if (!s.ok() || !s.readCString(text, kMaxSlotText))
            return false;
        m_slots[index] = text;
    }
    return true;
}
