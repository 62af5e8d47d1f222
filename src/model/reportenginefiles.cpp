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

#include <cstdio>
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

// Opens one of the three type files for writing, with its common first lines; null when it
// cannot be opened (the file is then skipped).
std::unique_ptr<QFile> openTypeFile(const CString& folder, const char* name) {
    QDir().mkpath(folder.toQString());
    auto file = std::make_unique<QFile>(QDir(folder.toQString()).filePath(QLatin1String(name)));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return nullptr;
    file->write("package varnook.makereport;\n"
                "import java.io.*;\n"
                "import java.util.Vector;\n"
                "\n");
    return file;
}

void line(QFile& f, const QByteArray& text) {
    f.write(text);
    f.write("\n");
}

void writeTaxFormType(const CString& folder) {
    auto f = openTypeFile(folder, "TaxFormType.java");
    if (!f)
        return;
    line(*f, "public class TaxFormType");
    line(*f, "{");
    for (int row = 1; row <= kTypeRows; ++row)
        if (const FORM_INFO* info = formRow(row))
            line(*f, QByteArray("static final int CONST_") + info->identifier + " = " +
                         QByteArray::number(info->type) + ";");
    line(*f, "");
    line(*f, "private InfoFileItem[] pdfFiles;");
    line(*f, "");
    line(*f, "private TaxFormType()");
    line(*f, "{");
    line(*f, QByteArray("pdfFiles = new InfoFileItem[") + QByteArray::number(kTypeRows + 1) + "];");
    line(*f, "");
    line(*f, "pdfFiles[  0] = null;");
    char digits[8];
    for (int row = 1; row <= kTypeRows; ++row) {
        std::snprintf(digits, sizeof digits, "%3d", row);
        const QByteArray index(digits);
        const FORM_INFO* info = formRow(row);
        if (!info) {
            // A row that names no form has no constant; its slot stays empty.
            line(*f, QByteArray("pdfFiles[") + index + "] = null;");
            continue;
        }
        auto quoted = [](const QByteArray& t) {
            QByteArray q = t;
            q.replace('\\', "\\\\").replace('"', "\\\"");
            return '"' + q + '"';
        };
        line(*f, QByteArray("pdfFiles[") + index + "] = new InfoFileItem(CONST_" +
                     info->identifier + ", " + quoted(info->shortCode) + ", " +
                     quoted(firstText(*info)) + ", " + quoted(secondText(*info)) + ");");
    }
    line(*f, "}");
    line(*f, "");
    line(*f, "static TaxFormType s_taxformtype = new TaxFormType();");
    line(*f, "public static InfoFileItem getFormTypeInfo(int nType)");
    line(*f, "{");
    line(*f, QByteArray("for (int j=0; j<") + QByteArray::number(kTypeRows + 1) + "; j++)");
    for (const char* l :
         {"{",
          "if ((s_taxformtype.pdfFiles[j]!=null) && (s_taxformtype.pdfFiles[j].nFormType == "
          "nType))",
          "{", "return s_taxformtype.pdfFiles[j];", "}", "}", "return null;", "}", "", "}", ""})
        line(*f, l);
}

void writeSlipDataType(const CString& folder) {
    auto f = openTypeFile(folder, "SlipDataType.java");
    if (!f)
        return;
    line(*f, "public class SlipDataType");
    line(*f, "{");
    for (int row = 1; row <= kSlipRows; ++row) {
        const SLIP_INFO& info = Global_Slips_Info[row];
        if (info.type != 0)
            line(*f, QByteArray("static final int CONST_") + info.identifier + " = " +
                         QByteArray::number(info.type) + ";");
    }
    for (const char* l : {"", "SlipDataType()", "{", "}", "}"})
        line(*f, l);
}

void writeNoteDataType(const CString& folder) {
    auto f = openTypeFile(folder, "NoteDataType.java");
    if (!f)
        return;
    for (const char* l :
         {"public class NoteDataType", "{", "static final int CONST_NOTE_GENERAL= 1;", "",
          "NoteDataType()", "{", "}", "}"})
        line(*f, l);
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

void IndividualTaxData::WriteJavaXMLFile(const ReportEngineFolders& folders) {
    if (folders.javaProject.IsEmpty())
        return;
    // Every supported province's manager, so that provincial forms write their files too.
    CMultiProvsTaxMgr managers(0, nullptr);
    CProvincialTaxManager* byProvince[PROVINCE_COUNT] = {};
    for (ENUMTYPE_PROVINCE p = 1; p < ENUMTYPE_PROVINCE(PROVINCE_COUNT); ++p)
        if (IsProvinceSupported(p))
            byProvince[p] = managers.getProvMgr(p, false);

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
            const bool written = form->writeJavaFile(folders.javaProject, id, 0) == 0;
            const ENUMTYPE_FORM t = info->type;
            // These types write no XML files of their own.
            if (written && t != FormType::OldSelfEmployment33 && t != FormType::T2125Commission &&
                t != FormType::SummaryBeforeRefile && t != FormType::SummaryLastYear) {
                form->writeXmlFile(folders.xml, id, CString(second), kFileVersion);
                form->writeBFormXmlFile(folders.bformXml, id, CString(second), kFileVersion);
            }
        }
        if (!maker || !maker->FreeFormData(form, true))
            delete form;
    }
    // The managers go before their modules when `managers` ends.
    writeTaxFormType(folders.javaProject);
}

void IndividualTaxData::WriteJavaSlipFile(const ReportEngineFolders& folders) {
    if (folders.javaProject.IsEmpty())
        return;
    for (int row = 1; row <= kSlipRows; ++row) {
        const SLIP_INFO& info = Global_Slips_Info[row];
        // Rows of slip types that do not exist have type 0.
        if (info.type == 0)
            continue;
        std::unique_ptr<CTaxData_Form> slip(AllocSlipData(info.type));
        if (!slip)
            continue;
        const CString id(info.identifier);
        slip->writeJavaFile(folders.javaProject, id, 0);
        slip->writeBFormXmlFile(folders.bformXml, id, CString(QByteArray(info.identifier) + ".xml"),
                                kFileVersion);
    }
    writeSlipDataType(folders.javaProject);
}

void IndividualTaxData::WriteJavaNoteFile(const ReportEngineFolders& folders) {
    if (folders.javaProject.IsEmpty())
        return;
    TaxData_TaxNote note;
    note.writeJavaFile(folders.javaProject, CString("NoteData_General"), 0);
    writeNoteDataType(folders.javaProject);
}
