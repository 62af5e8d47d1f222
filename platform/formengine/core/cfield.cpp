#include "cfield.h"

#include "feutil.h"
#include "mydatastream.h"

#include <cmath>

namespace {
int s_largeVersion = 0;
int s_largeSize = 0;
} // namespace

bool CFloatField::p_for_belmarch = false;

// The row's kind is not looked at: a field of its own tells its kind itself.
CField::CField(int id, const char* line, const char* label, int flags)
    : m_def(nullptr), m_own(new FieldDef{id, line ? line : "", label ? label : "", Text, flags}) {
    m_def = m_own;
}

FieldDef& CField::ownRow() {
    if (!m_own) {
        m_own = new FieldDef(*m_def);
        m_def = m_own;
    }
    return *m_own;
}

void CField::setName(const char* name) {
    ownRow().name = name ? name : "";
}

void CField::setChoices(const FieldChoice* choices) {
    if (choices != m_def->choices)
        ownRow().choices = choices;
}

void CField::setSection(const char* heading) {
    if (heading != m_def->section)
        ownRow().section = heading;
}

void CStringField::setLargeSizeSerializeOption(int fromVersion, int size) {
    s_largeVersion = fromVersion;
    s_largeSize = size;
}
int CStringField::largeSizeVersion() {
    return s_largeVersion;
}
int CStringField::largeSizeLimit() {
    return s_largeSize;
}

void CStringField::write(MyDataStream& s) const {
    s.writeCString(m_value);
}
bool CStringField::read(MyDataStream& s) {
    return s.readCString(m_value, kMaxStoredLength);
}
void CStringField::copyFrom(const CField& o) {
    m_value = static_cast<const CStringField&>(o).m_value;
}
bool CStringField::sameValue(const CField& o) const {
    return m_value == static_cast<const CStringField&>(o).m_value;
}
bool CStringField::isTypedTextAllowed(const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF)
            return false;
        // A surrogate only as half of a pair.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return false;
    }
    return true;
}

bool CStringField::setText(const QString& text) {
    if (!isTypedTextAllowed(text))
        return false;
    m_value = CString(m_maxLength > 0 ? text.left(m_maxLength) : text);
    return true;
}
bool CStringField::IsEmptyIfRemoveBlank() const {
    return m_value.toQString().trimmed().isEmpty();
}
CString CStringField::GetTrimedString() const {
    return CString(m_value.toQString().trimmed());
}

void CIntField::write(MyDataStream& s) const {
    s << qint32(m_value);
}
bool CIntField::read(MyDataStream& s) {
    qint32 v = 0;
    s >> v;
    m_value = v;
    return s.ok();
}
void CIntField::copyFrom(const CField& o) {
    m_value = static_cast<const CIntField&>(o).m_value;
}
bool CIntField::sameValue(const CField& o) const {
    return m_value == static_cast<const CIntField&>(o).m_value;
}
bool CIntField::setText(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok && !text.trimmed().isEmpty())
        return false;
    m_value = ok ? v : 0;
    return true;
}

void CBoolField::write(MyDataStream& s) const {
    s << qint8(m_value ? 1 : 0);
}
bool CBoolField::read(MyDataStream& s) {
    qint8 v = 0;
    s >> v;
    m_value = v != 0;
    return s.ok();
}
void CBoolField::copyFrom(const CField& o) {
    m_value = static_cast<const CBoolField&>(o).m_value;
}
bool CBoolField::sameValue(const CField& o) const {
    return m_value == static_cast<const CBoolField&>(o).m_value;
}
bool CBoolField::setText(const QString& text) {
    const QString t = text.trimmed().toLower();
    m_value = (t == "1" || t == "true" || t == "yes");
    return true;
}

bool CFloatField::isEmpty() const {
    return std::fabs(m_value) < 0.009;
}
void CFloatField::write(MyDataStream& s) const {
    s << m_value;
}
bool CFloatField::read(MyDataStream& s) {
    s >> m_value;
    if (!std::isfinite(m_value))
        m_value = 0.0;
    return s.ok();
}
void CFloatField::copyFrom(const CField& o) {
    m_value = static_cast<const CFloatField&>(o).m_value;
}
bool CFloatField::sameValue(const CField& o) const {
    return m_value == static_cast<const CFloatField&>(o).m_value;
}
QString CFloatField::toText() const {
    if (isEmpty())
        return QString();
    return QString::number(m_value, 'f', 2);
}
bool CFloatField::setText(const QString& text) {
    QString t = text.trimmed();
    t.remove(',');
    t.remove('$');
    if (t.isEmpty()) {
        m_value = 0.0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    m_value = v;
    return true;
}

void CDateField::write(MyDataStream& s) const {
    s.writeDate(m_value);
}
bool CDateField::read(MyDataStream& s) {
    return s.readDate(m_value);
}
void CDateField::copyFrom(const CField& o) {
    m_value = static_cast<const CDateField&>(o).m_value;
}
bool CDateField::sameValue(const CField& o) const {
    return m_value == static_cast<const CDateField&>(o).m_value;
}
bool CDateField::setText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        m_value = QDate();
        return true;
    }
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        return false;
    m_value = d;
    return true;
}
