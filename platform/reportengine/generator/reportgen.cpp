// Writes the report engine's Java sources and layouts at build time, with the program's own
// writers, from the program's own catalogues and field tables:
//   reportgen JAVA_DIR XML_DIR BFORM_XML_DIR PROVINCE_DIR LIST_FILE
// LIST_FILE receives the Java sources written, one a line, for javac.
#include "cmultiprovstaxmgr.h"
#include "formtypes.h"
#include "individualtaxdata.h"
#include "taxdata_t1new.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {
// The T1 fields the engine names the taxpayer by.
bool writePersonFields(const QString& folder) {
    QFile f(QDir(folder).filePath(QStringLiteral("PersonFields.java")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    const QString text =
        QStringLiteral("package varnook.makereport;\n\n"
                       "// Written by the program: the T1 fields that name the taxpayer.\n"
                       "public final class PersonFields\n{\n"
                       "public static final int T1_TYPE = %1;\n"
                       "public static final int SIN = %2;\n"
                       "public static final int FIRST_NAME = %3;\n"
                       "public static final int LAST_NAME = %4;\n"
                       "private PersonFields() {}\n}\n")
            .arg(FormType::T1)
            .arg(TaxData_T1New::fSIN)
            .arg(TaxData_T1New::fFirstName)
            .arg(TaxData_T1New::fLastName);
    return f.write(text.toUtf8()) > 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fputs("usage: reportgen JAVA_DIR XML_DIR BFORM_XML_DIR PROVINCE_DIR LIST_FILE\n",
                   stderr);
        return 2;
    }
    const QString javaDir = args[1];
    // Files of forms that were removed from the catalogue must not stay behind.
    QDir(javaDir).removeRecursively();
    QDir().mkpath(javaDir);
    CMultiProvsTaxMgr::setModuleFolder(args[4]);

    const ReportEngineFolders folders{CString(javaDir), CString(args[2]), CString(args[3])};
    IndividualTaxData::WriteJavaXMLFile(folders);
    IndividualTaxData::WriteJavaSlipFile(folders);
    IndividualTaxData::WriteJavaNoteFile(folders);
    if (!writePersonFields(javaDir))
        return 1;

    QSaveFile list(args[5]);
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    const QStringList sources =
        QDir(javaDir).entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name);
    for (const QString& s : sources)
        list.write(QDir(javaDir).absoluteFilePath(s).toUtf8() + '\n');
    if (!list.commit())
        return 1;
    for (const char* required : {"TaxFormType.java", "SlipDataType.java", "NoteDataType.java"})
        if (!sources.contains(QLatin1String(required))) {
            std::fprintf(stderr, "reportgen: %s was not written\n", required);
            return 1;
        }
    return 0;
}
