#include "cwsbasedata.h"

#include "cfield.h"
#include "mydatastream.h"

CWSBaseData::~CWSBaseData() = default;

void CWSBaseData::addField(CField& field, const char* name) {
    field.setName(name);
    m_fields.push_back(&field);
}

CField* CWSBaseData::getField(const QString& name) const {
    const QByteArray n = name.toUtf8();
    for (CField* f : m_fields)
        if (n == f->name())
            return f;
    return nullptr;
}

int CWSBaseData::Calculate() {
    return 0;
}

void CWSBaseData::copyFrom(const CWSBaseData& other) {
    if (&other == this)
        return;
    for (CField* f : m_fields) {
        const CField* o = other.getField(QString::fromUtf8(f->name()));
        if (o && o->kind() == f->kind())
            f->copyFrom(*o);
    }
}

int CWSBaseData::Serialize(MyDataStream& s) {
    if (!s.IsLoading()) {
        s << qint32(m_fields.size());
        for (const CField* f : m_fields) {
            s.writeCString(CString(f->name()));
            s << qint8(f->kind());
            f->write(s);
        }
        return s.ok() ? 0 : -1;
    }
    qint32 n = 0;
    s >> n;
    if (!s.ok() || n < 0 || n > 10000)
        return -1;
    for (qint32 i = 0; i < n; ++i) {
        CString name;
        qint8 kind = 0;
        if (!s.readCString(name, 256))
            return -1;
        s >> kind;
        CField* f = getField(name.toQString());
        if (!f || f->kind() != kind) {
            // A field this class no longer has: read and drop.
            CStringField t(0, "", "", 0);
            CIntField in(0, "", "", 0);
            CBoolField b(0, "", "", 0);
            CFloatField m(0, "", "", 0);
            CDateField d(0, "", "", 0);
            CField* scratch[] = {&t, &in, &b, &m, &d};
            if (kind < CField::Text || kind > CField::Date || !scratch[kind]->read(s))
                return -1;
            continue;
        }
        if (!f->read(s))
            return -1;
    }
    return s.ok() ? 0 : -1;
}

void CWSBaseData::ChangeToNewYearData() {}

void CWSBaseData::writeToString(CString& out) const {
    for (const CField* f : m_fields) {
        out += f->name();
        out += "=";
        out += CString(f->toText());
        out += "\n";
    }
}

void CWSBaseData::readFromStringMap(const std::map<std::string, std::string>& values) {
    for (CField* f : m_fields) {
        auto it = values.find(f->name());
        if (it != values.end())
            f->setText(QString::fromStdString(it->second));
    }
}

void CWSBaseData::WriteJavaFileDeclaration(CString& out) const {
    for (const CField* f : m_fields)
        out.AppendFormat("    public String %s;\n", f->name());
}

void CWSBaseData::WriteJavaFileContruction(CString& out) const {
    for (const CField* f : m_fields) {
        QString v = f->toText();
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""));
        out.AppendFormat("        %s = \"%s\";\n", f->name(), CString(v).GetString());
    }
}
