#include "fieldtable.h"

#include "formcatalogue.h"

FieldTable& FieldTable::add(int id, const char* line, const char* label, CField::Kind kind,
                            int flags) {
    m_defs.push_back(FieldDef{id, line, label, kind, flags});
    return *this;
}

FieldTable& FieldTable::add(const FieldDef* defs, size_t n) {
    m_defs.insert(m_defs.end(), defs, defs + n);
    return *this;
}

const char* FieldTable::keep(std::string text) {
    m_texts.push_back(std::move(text));
    return m_texts.back().c_str();
}

FieldTable& FieldTable::boxes(std::initializer_list<int> numbers, int flags) {
    for (int n : numbers)
        m_defs.push_back(FieldDef{n, keep(std::to_string(n)), keep("Box " + std::to_string(n)),
                                  CField::Money, flags});
    return *this;
}

FieldTable& FieldTable::calculated(std::initializer_list<int> ids) {
    for (int id : ids)
        for (FieldDef& d : m_defs)
            if (d.id == id)
                d.flags |= CField::Calculated;
    return *this;
}

FieldTable& FieldTable::addf(int id, CField::Kind kind, int flags, const char* line,
                             const char* fmt, ...) {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    m_defs.push_back(FieldDef{id, keep(line ? line : ""), keep(buf), kind, flags});
    return *this;
}

void formhelp::trace(const CTaxData_Form* form, const char* entry) {
    CalcTrace::record(QStringLiteral("%1:%2").arg(QString::fromUtf8(catalogueShortCode(form)),
                                                  QString::fromUtf8(entry)));
}

double formhelp::sum(const CTaxData_Form& f, std::initializer_list<int> ids) {
    double s = 0.0;
    for (int id : ids)
        s += f.getFloat(id);
    return s;
}
