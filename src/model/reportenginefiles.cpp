// The report engine's type files and the per-form files every form, slip and note writes about
// itself. The engine is compiled with them, so the print reads return files exactly as this
// program writes them.
#include "individualtaxdata.h"

#include "cmultiprovstaxmgr.h"
#include "cprovincialtaxmanager.h"
#include "ctaxdata_form.h"
#include "formcatalogue.h"
#include "interviews.h"
#include "modelsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <memory>

namespace {
constexpr int kTypeRows = 200;
constexpr int kSlipRows = 25;
constexpr int kFileVersion = int(IndividualTaxData::kFileVersion);

// A form catalogue row: the row number names the type; rows that name nothing are empty.
const FORM_INFO* formRow(int row) {
    return row > 0 && row < FORM_TYPE_COUNT && Global_Forms_Info[row].type != 0
               ? &Global_Forms_Info[row]
               : nullptr;
}

// The first and second further texts of a row: the name, and the layout file the engine's XML
// folder holds for it (none for a row without an identifier).
QByteArray firstText(const FORM_INFO& info) {
    return QByteArray(info.name);
}
QByteArray secondText(const FORM_INFO& info) {
    return info.identifier[0] ? QByteArray(info.identifier) + ".xml" : QByteArray();
}

// One of the three type files, opened with its common first lines. A file that cannot be
// opened or written is a problem the caller is told of.
class TypeFile {
public:
    TypeFile(const CString& folder, const char* name) {
        QDir().mkpath(folder.toQString());
        m_file.setFileName(QDir(folder.toQString()).filePath(QLatin1String(name)));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            m_file.write("package varnook.makereport;\n"
                         "import java.io.*;\n"
                         "import java.util.Vector;\n"
                         "\n");
    }
    bool isOpen() const { return m_file.isOpen(); }
    void line(const QByteArray& text) {
        m_file.write(text);
        m_file.write("\n");
    }
    // Closes the file; the problem, or an empty text when it was written whole.
    QString finish() {
        const QString path = m_file.fileName();
        if (!m_file.isOpen())
            return QStringLiteral("%1 cannot be written: %2").arg(path, m_file.errorString());
        m_file.close();
        return m_file.error() == QFileDevice::NoError
                   ? QString()
                   : QStringLiteral("%1 was not written whole: %2").arg(path, m_file.errorString());
    }

private:
    QFile m_file;
};

void addProblem(QStringList& problems, const QString& problem) {
    if (!problem.isEmpty())
        problems << problem;
}

QString writeTaxFormType(const CString& folder) {
    TypeFile f(folder, "TaxFormType.java");
    if (!f.isOpen())
        return f.finish();
    f.line("public class TaxFormType");
    f.line("{");
    for (int row = 1; row <= kTypeRows; ++row)
        if (const FORM_INFO* info = formRow(row))
            f.line(QByteArray("static final int CONST_") + info->identifier + " = " +
                   QByteArray::number(info->type) + ";");
    f.line("");
    f.line("private InfoFileItem[] pdfFiles;");
    f.line("");
    f.line("private TaxFormType()");
    f.line("{");
    f.line(QByteArray("pdfFiles = new InfoFileItem[") + QByteArray::number(kTypeRows + 1) + "];");
    f.line("");
    f.line("pdfFiles[  0] = null;");
    for (int row = 1; row <= kTypeRows; ++row) {
        const QByteArray index = QByteArray::number(row).rightJustified(3, ' ');
        const FORM_INFO* info = formRow(row);
        if (!info) {
            // A row that names no form has no constant; its slot stays empty.
            f.line("pdfFiles[" + index + "] = null;");
            continue;
        }
        auto quoted = [](const QByteArray& t) {
            QByteArray q = t;
            q.replace('\\', "\\\\").replace('"', "\\\"");
            return '"' + q + '"';
        };
        f.line("pdfFiles[" + index + "] = new InfoFileItem(CONST_" + info->identifier + ", " +
               quoted(info->shortCode) + ", " + quoted(firstText(*info)) + ", " +
               quoted(secondText(*info)) + ");");
    }
    f.line("}");
    f.line("");
    f.line("static TaxFormType s_taxformtype = new TaxFormType();");
    f.line("public static InfoFileItem getFormTypeInfo(int nType)");
    f.line("{");
    f.line(QByteArray("for (int j=0; j<") + QByteArray::number(kTypeRows + 1) + "; j++)");
    for (const char* l :
         {"{",
          "if ((s_taxformtype.pdfFiles[j]!=null) && (s_taxformtype.pdfFiles[j].nFormType == "
          "nType))",
          "{", "return s_taxformtype.pdfFiles[j];", "}", "}", "return null;", "}", "", "}", ""})
        f.line(l);
    return f.finish();
}

QString writeSlipDataType(const CString& folder) {
    TypeFile f(folder, "SlipDataType.java");
    if (!f.isOpen())
        return f.finish();
    f.line("public class SlipDataType");
    f.line("{");
    for (int row = 1; row <= kSlipRows; ++row) {
        const SLIP_INFO& info = Global_Slips_Info[row];
        if (info.type != 0)
            f.line(QByteArray("static final int CONST_") + info.identifier + " = " +
                   QByteArray::number(info.type) + ";");
    }
    for (const char* l : {"", "SlipDataType()", "{", "}", "}"})
        f.line(l);
    return f.finish();
}

QString writeNoteDataType(const CString& folder) {
    TypeFile f(folder, "NoteDataType.java");
    if (!f.isOpen())
        return f.finish();
    for (const char* l :
         {"public class NoteDataType", "{", "static final int CONST_NOTE_GENERAL= 1;", "",
          "NoteDataType()", "{", "}", "}"})
        f.line(l);
    return f.finish();
}

// An object's own Java file; the problem when the object could not describe itself there.
QString writeJava(CTaxData_Form& object, const CString& folder, const CString& id) {
    if (object.writeJavaFile(folder, id, 0) == 0)
        return QString();
    return QStringLiteral("%1.java was not written to %2").arg(id.toQString(), folder.toQString());
}

// A layout file the object writes, with a file left from before taken away first, so that a
// file the object could not write is seen missing.
using LayoutWriter = void (CTaxData_Form::*)(const CString&, const CString&, const CString&, int);
QString writeLayout(CTaxData_Form& object, LayoutWriter writer, const CString& folder,
                    const CString& id, const CString& fileName) {
    const QString path = QDir(folder.toQString()).filePath(fileName.toQString());
    QFile::remove(path);
    (object.*writer)(folder, id, fileName, kFileVersion);
    const QFileInfo written(path);
    return written.isFile() && written.size() > 0 ? QString()
                                                  : QStringLiteral("%1 was not written").arg(path);
}

// Why the module of a province gives no tax manager.
QString moduleProblem(const CMultiProvsTaxMgr& managers, ENUMTYPE_PROVINCE province) {
    const PROV_INFO* info = getProvInfo(province);
    const QString name = info ? QString::fromUtf8(info->name) : QString::number(province);
    QString path;
    if (!managers.getProvLibFilePath(province, path))
        return QStringLiteral("no module file is named for %1").arg(name);
    QString reason;
    if (!QFileInfo::exists(path)) {
        reason = QStringLiteral("there is no such file");
    } else {
        QLibrary probe(path);
        if (!probe.load())
            reason = probe.errorString();
        else
            reason = probe.resolve("GetTaxManager") ? QStringLiteral("it made no tax manager")
                                                    : QStringLiteral("it has no GetTaxManager");
    }
    return QStringLiteral("the module of %1 (%2) gives no tax manager: %3").arg(name, path, reason);
}

ReportEngineFolders configuredFolders() {
    const ModelSettings s = currentModelSettings();
    return ReportEngineFolders{s.JAVAPROJPATH, s.XMLPATH, s.BFORM_XMLPATH};
}
} // namespace

void IndividualTaxData::WriteJavaXMLFile() {
    WriteJavaXMLFile(configuredFolders());
}
void IndividualTaxData::WriteJavaSlipFile() {
    WriteJavaSlipFile(configuredFolders());
}
void IndividualTaxData::WriteJavaNoteFile() {
    WriteJavaNoteFile(configuredFolders());
}

QStringList IndividualTaxData::WriteJavaXMLFile(const ReportEngineFolders& folders) {
    QStringList problems;
    if (folders.javaProject.IsEmpty())
        return problems;
    // Every supported province's manager, so that provincial forms write their files too.
    CMultiProvsTaxMgr managers(0, nullptr);
    CProvincialTaxManager* byProvince[PROVINCE_COUNT] = {};
    for (ENUMTYPE_PROVINCE p = 1; p < ENUMTYPE_PROVINCE(PROVINCE_COUNT); ++p)
        if (IsProvinceSupported(p) && !(byProvince[p] = managers.getProvMgr(p, false)))
            problems << moduleProblem(managers, p);

    for (int row = 1; row <= kTypeRows; ++row) {
        const FORM_INFO* info = formRow(row);
        if (!info || IsFormExpired(info->type))
            continue;
        CProvincialTaxManager* maker = nullptr;
        CTaxData_Form* form = nullptr;
        for (ENUMTYPE_PROVINCE p = 1; !form && p < ENUMTYPE_PROVINCE(PROVINCE_COUNT); ++p)
            if (byProvince[p] && (form = byProvince[p]->NewFormData(info->type, false)))
                maker = byProvince[p];
        if (!form)
            form = AllocFedFormData(info->type);
        if (!form)
            continue;
        const QByteArray second = secondText(*info);
        if (!second.isEmpty()) {
            const CString id(info->identifier);
            const QString javaProblem = writeJava(*form, folders.javaProject, id);
            addProblem(problems, javaProblem);
            const ENUMTYPE_FORM t = info->type;
            // These types write no XML files of their own.
            if (javaProblem.isEmpty() && t != FormType::OldSelfEmployment33 &&
                t != FormType::T2125Commission && t != FormType::SummaryBeforeRefile &&
                t != FormType::SummaryLastYear) {
                addProblem(problems, writeLayout(*form, &CTaxData_Form::writeXmlFile, folders.xml,
                                                 id, CString(second)));
                addProblem(problems, writeLayout(*form, &CTaxData_Form::writeBFormXmlFile,
                                                 folders.bformXml, id, CString(second)));
            }
        }
        if (!maker || !maker->FreeFormData(form, true))
            delete form;
    }
    // The managers go before their modules when `managers` ends.
    addProblem(problems, writeTaxFormType(folders.javaProject));
    return problems;
}

QStringList IndividualTaxData::WriteJavaSlipFile(const ReportEngineFolders& folders) {
    QStringList problems;
    if (folders.javaProject.IsEmpty())
        return problems;
    for (int row = 1; row <= kSlipRows; ++row) {
        const SLIP_INFO& info = Global_Slips_Info[row];
        // Rows of slip types that do not exist have type 0.
        if (info.type == 0)
            continue;
        std::unique_ptr<CTaxData_Form> slip(AllocSlipData(info.type));
        if (!slip)
            continue;
        const CString id(info.identifier);
        addProblem(problems, writeJava(*slip, folders.javaProject, id));
        addProblem(problems, writeLayout(*slip, &CTaxData_Form::writeBFormXmlFile, folders.bformXml,
                                         id, CString(QByteArray(info.identifier) + ".xml")));
    }
    addProblem(problems, writeSlipDataType(folders.javaProject));
    return problems;
}

QStringList IndividualTaxData::WriteJavaNoteFile(const ReportEngineFolders& folders) {
    QStringList problems;
    if (folders.javaProject.IsEmpty())
        return problems;
    TaxData_TaxNote note;
    addProblem(problems, writeJava(note, folders.javaProject, CString("NoteData_General")));
    addProblem(problems, writeNoteDataType(folders.javaProject));
    return problems;
}
