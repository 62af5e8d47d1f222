// The report engine's files about one object, made from its field table: a Java source the
// engine is compiled with and two XML layouts. The engine reads return files through these, so
// a field added to a table reaches the print without a second list to keep in step.
#include "ctaxdata_form.h"

#include "feutil.h"
#include "mydatastream.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <algorithm>
#include <vector>

namespace {
void writeLayout(const CTaxData_Form& form, const CString& folder, const CString& javaId,
                 const CString& fileName, int fileVersion, const char* root) {
    if (folder.IsEmpty() || fileName.IsEmpty())
        return;
    QDir().mkpath(folder.toQString());
    QFile file(QDir(folder.toQString()).filePath(fileName.toQString()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QXmlStreamWriter x(&file);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QLatin1String(root));
    x.writeAttribute(QStringLiteral("id"), javaId.toQString());
    x.writeAttribute(QStringLiteral("type"), QString::number(form.getFormType()));
    x.writeAttribute(QStringLiteral("kind"), QString::number(form.getKind()));
    x.writeAttribute(QStringLiteral("version"), QString::number(fileVersion));
    for (const auto& f : form.fields()) {
        x.writeStartElement(QStringLiteral("field"));
        x.writeAttribute(QStringLiteral("id"), QString::number(f->id()));
        x.writeAttribute(QStringLiteral("kind"), QString::number(int(f->kind())));
        x.writeAttribute(QStringLiteral("line"), QString::fromUtf8(f->line()));
        x.writeAttribute(QStringLiteral("label"), QString::fromUtf8(f->label()));
        x.writeAttribute(QStringLiteral("flags"), QString::number(f->flags()));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
}
} // namespace

void CTaxData_Form::writeBFormXmlFile(const CString& folder, const CString& javaId,
                                      const CString& fileName, int fileVersion) {
    writeLayout(*this, folder, javaId, fileName, fileVersion, "bform");
}

void CTaxData_Form::writeXmlFile(const CString& folder, const CString& javaId,
                                 const CString& fileName, int fileVersion) {
    writeLayout(*this, folder, javaId, fileName, fileVersion, "form");
}

int CTaxData_Form::writeJavaFile(const CString& folder, const CString& javaId, int) {
    if (folder.IsEmpty() || javaId.IsEmpty())
        return -1;
    // A class may write more than its fields around the body (a row count before it): the
    // engine skips that many bytes, found by writing this object both ways.
    QByteArray whole, fieldsOnly;
    {
        MyDataStream s(&whole, QIODevice::WriteOnly);
        serialize(0, CString(), s);
    }
    {
        MyDataStream s(&fieldsOnly, QIODevice::WriteOnly);
        CTaxData_Form::serialize(0, CString(), s);
    }
    int lead = 0, trail = 0;
    if (whole.endsWith(fieldsOnly))
        lead = whole.size() - fieldsOnly.size();
    else if (whole.startsWith(fieldsOnly))
        trail = whole.size() - fieldsOnly.size();
    else
        return -1;

    QDir().mkpath(folder.toQString());
    QFile file(QDir(folder.toQString()).filePath(javaId.toQString() + QStringLiteral(".java")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return -1;
    QTextStream out(&file);
    const QString name = javaId.toQString();
    out << "package varnook.makereport;\n\n"
        << "// Written by the program from the field table of " << name << ".\n"
        << "public final class " << name << "\n{\n"
        << "public static final int TYPE = " << m_type << ";\n"
        << "public static final int KIND = " << m_kind << ";\n"
        << "public static final int BODY_LEAD = " << lead << ";\n"
        << "public static final int BODY_TRAIL = " << trail << ";\n";
    // Each value list once, however many fields share it.
    std::vector<const FieldChoice*> lists;
    for (const auto& f : fields()) {
        const FieldChoice* list = f->choices();
        if (!list || std::find(lists.begin(), lists.end(), list) != lists.end())
            continue;
        out << "private static final Choice[] CHOICES_" << lists.size() << " = {\n";
        for (const FieldChoice* c = list; c->text; ++c)
            out << "new Choice(" << c->value << ", " << javaStringLiteral(c->text) << "),\n";
        out << "};\n";
        lists.push_back(list);
    }
    out << "public static final FieldLayout[] FIELDS = {\n";
    for (const auto& f : fields()) {
        const auto list = std::find(lists.begin(), lists.end(), f->choices());
        out << "new FieldLayout(" << f->id() << ", " << int(f->kind()) << ", "
            << javaStringLiteral(f->line()) << ", " << javaStringLiteral(f->label()) << ", "
            << f->flags() << ", "
            << (f->section() ? javaStringLiteral(f->section()) : QStringLiteral("null")) << ", "
            << (list == lists.end() ? QStringLiteral("null")
                                    : QStringLiteral("CHOICES_%1").arg(list - lists.begin()))
            << "),\n";
    }
    out << "};\n"
        << "private " << name << "() {}\n"
        << "}\n";
    out.flush();
    return file.error() == QFileDevice::NoError ? 0 : -1;
}
