// The authorisation and statement forms filed on their own (T1013, T1135, the pre-authorised
// debit agreement): their checks, whose findings become one validation record, and their
// request documents.

#include "authforms.h"
#include "cfamilytaxdata.h"
#include "individualtaxdata.h"
#include "modelsettings.h"
#include "struct_form_validate_info.h"
#include "templateexpander.h"
#include "xmltext.h"

#include <QIODevice>

#include <functional>
#include <memory>

// The templates of these documents are compiled into this library.
static void initDocumentTemplates() {
    static const bool done = [] {
        Q_INIT_RESOURCE(authdocs);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// The person's single form of the type when it is of the expected class.
template <class Form> Form* singleOf(IndividualTaxData& person) {
    std::list<STRUCT_FORMDATA_ITEM_2004*> items;
    person.GetFormDataList(Form::kType, items);
    if (items.size() != 1)
        return nullptr;
    return dynamic_cast<Form*>(items.front()->form);
}

// Whether the record reaches the caller depends on its messages alone, whatever the answer
// says: an answer without a message has nothing to show.
template <class Form>
int checkForm(IndividualTaxData& person, std::list<_STRUCT_FORM_VALIDATE_INFO*>& records,
              const std::function<int(Form&, std::list<CString>&)>& check) {
    Form* form = singleOf<Form>(person);
    if (!form)
        return 0;
    auto record = std::make_unique<_STRUCT_FORM_VALIDATE_INFO>();
    record->kind = _STRUCT_FORM_VALIDATE_INFO::KindForm;
    record->type = int(Form::kType);
    const int answer = check(*form, record->msgs);
    if (!record->msgs.empty())
        records.push_back(record.release());
    return answer;
}

// The configured software code with the letter of the document.
std::string softwareCode(char letter) {
    CString code = currentModelSettings().EfileSoftwareCode;
    code.Trim();
    return code.toStdString() + letter;
}

// Adds the whole text of each named template of the resources to the map, under its name.
bool addTemplateTexts(TemplateKeys& keys, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        QByteArray content;
        if (!loadFileToQStr(QStringLiteral(":/net/net/%1.xmt").arg(QLatin1String(name)), content))
            return false;
        keys[name] = content.toStdString();
    }
    return true;
}

} // namespace

int IndividualTaxData::ValidateT1013(unsigned char fileKind,
                                     std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    return checkForm<TaxData_T1013New>(
        *this, records,
        [fileKind](TaxData_T1013New& f, std::list<CString>& m) { return f.validate(fileKind, m); });
}

int IndividualTaxData::ValidateT1135(unsigned char fileKind,
                                     std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    return checkForm<TaxData_T1135New>(
        *this, records,
        [fileKind](TaxData_T1135New& f, std::list<CString>& m) { return f.validate(fileKind, m); });
}

int IndividualTaxData::ValidateT185PAD(unsigned char fileKind,
                                       std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    return checkForm<TaxData_T185>(
        *this, records,
        [fileKind](TaxData_T185& f, std::list<CString>& m) { return f.ValidatePAD(fileKind, m); });
}

int CFamilyTaxData::ValidateT1013(unsigned char fileKind,
                                  std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->ValidateT1013(fileKind, records) : 0;
}

int CFamilyTaxData::ValidateT1135(unsigned char fileKind,
                                  std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->ValidateT1135(fileKind, records) : 0;
}

int CFamilyTaxData::ValidateT185PAD(unsigned char fileKind,
                                    std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->ValidateT185PAD(fileKind, records) : 0;
}

// ---- Request documents ----

int IndividualTaxData::getT1013XMLContent(QIODevice* out) {
    TaxData_T1013New* form = singleOf<TaxData_T1013New>(*this);
    if (!form)
        return kNoSuchForm;
    initDocumentTemplates();
    // The form's release is fixed by this build, not by the configuration's dates.
    TemplateKeys keys{{"version", "2022"},
                      {"releaseyear", "2023"},
                      {"releasemonth", "04"},
                      {"releaseday", "17"},
                      {"softwarecode", softwareCode('H')}};
    ModelSettings settings = currentModelSettings();
    form->setTransmitterNumber(settings.BusinessEFileNum);
    if (!addTemplateTexts(keys, {"t1013part1", "t1013part2", "t1013partend"}))
        return kTemplateNotFound;
    return form->getT1013XMLContent(out, keys);
}

int IndividualTaxData::getT1135XMLPart1(QIODevice* out, std::map<std::string, std::string>& keys) {
    initDocumentTemplates();
    keys["swcode"] = softwareCode('K');
    keys["swrevdate"] = "2023-04-17";
    return processTemplatePart(QStringLiteral(":/net/net/t1135part1.xmt"), keys, out);
}

int IndividualTaxData::getT1135XMLPartEnd(QIODevice* out,
                                          std::map<std::string, std::string>& keys) {
    initDocumentTemplates();
    return processTemplatePart(QStringLiteral(":/net/net/t1135partend.xmt"), keys, out);
}

int IndividualTaxData::getT1135XMLContent(QIODevice* out) {
    TaxData_T1135New* form = singleOf<TaxData_T1135New>(*this);
    if (!form)
        return kNoSuchForm;
    initDocumentTemplates();
    TemplateKeys keys;
    if (!addTemplateTexts(keys, {"t1135part1", "t1135part2", "t1135part3", "t1135partend"}))
        return kTemplateNotFound;
    if (int rc = getT1135XMLPart1(out, keys))
        return rc;
    if (int rc = form->getT1135XMLContent(out, keys))
        return rc;
    return getT1135XMLPartEnd(out, keys);
}

int IndividualTaxData::getT185PADXMLContent(QIODevice* out, CString& summary) {
    TaxData_T185* form = singleOf<TaxData_T185>(*this);
    if (!form)
        return kNoSuchForm;
    initDocumentTemplates();
    return form->getT185PadXMLContent(out, summary);
}

bool IndividualTaxData::getT185PADDueAmount(CString& text) {
    TaxData_T185* form = singleOf<TaxData_T185>(*this);
    if (!form)
        return false;
    const double amount = form->getFloat(TaxData_T185::fAmount);
    if (amount < 0.009)
        return false;
    text.Format("Please confirm that you authorize the CRA to withdraw $%.2f from your bank "
                "account on %s.",
                amount, GetDateStr(form->getDate(TaxData_T185::fPaymentDate), 2).GetString());
    return true;
}

int CFamilyTaxData::getT1013XMLContent(QIODevice* out) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->getT1013XMLContent(out) : IndividualTaxData::kNoSuchForm;
}

int CFamilyTaxData::getT1135XMLContent(QIODevice* out) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->getT1135XMLContent(out) : IndividualTaxData::kNoSuchForm;
}

int CFamilyTaxData::getT185PADXMLContent(QIODevice* out, CString& summary) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->getT185PADXMLContent(out, summary) : IndividualTaxData::kNoSuchForm;
}

bool CFamilyTaxData::getT185PADDueAmount(CString& text) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur && cur->getT185PADDueAmount(text);
}
