// The request key maps of the EFILE and NETFILE envelopes, and the envelopes themselves.

#include "requestenvelope.h"
#include "returnxml.h"

#include "authforms.h"
#include "cfamilytaxdata.h"
#include "formtypes.h"
#include "individualtaxdata.h"
#include "modelsettings.h"
#include "taxdata_t1new.h"
#include "xmltext.h"

#include <QDateTime>

using T1 = TaxData_T1New;
using T183 = TaxData_T183New;

namespace {

using Keys = std::map<std::string, std::string>;

std::string str(const CString& s) {
    return s.toStdString();
}

// A yes box read as the first answer: the T1's first-time-filer answer.
bool firstTimeFiler(const T1* t1) {
    return t1 && t1->getBool(T1::fFirstTimeFiler);
}

// The e-signature moment of the T183, as the form keeps it.
QDateTime signedAt(const T183& t183) {
    const QString text = t183.getText(T183::fSignTimeText).toQString().trimmed();
    QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid() && t183.hasSignDate())
        at = QDateTime(t183.getDate(T183::fSignDate), QTime(0, 0));
    return at;
}

} // namespace

void IndividualTaxData::getEfileDataInfo(Keys& keys, ENUMTYPE_FORM type) {
    const ModelSettings settings = currentModelSettings();
    // 1. The EFILER and the representative.
    keys["efilerID"] = str(settings.BusinessEFileNum);
    keys["efpasd"] = str(settings.BusinessEFilePassword);
    const CString rep = settings.T1013RepID;
    if (!rep.IsEmpty() && rep.Left(4).CompareNoCase("TEMP") != 0)
        keys["repID"] = str(rep);
    // 2. Document control number.
    auto* t183 = dynamic_cast<T183*>(GetFormData(FormType::T183, false));
    if (t183)
        keys["dcn"] = str(t183->getDCN());
    // 3. The certification test case the caller typed.
    if (settings.MODEDEBUG) {
        auto it = keys.find("testid");
        if (it == keys.end())
            it = keys.emplace("testid", std::string()).first;
        bool ok = false;
        const int n = QByteArray::fromStdString(it->second).trimmed().toInt(&ok, 10);
        if (ok && n > 0)
            keys["testcaseID"] = std::to_string(n);
    }
    // 4.
    keys["firsttime"] = firstTimeFiler(GetMainFormData()) ? "1" : "0";
    // 5. Discounted refund.
    if (auto* rc71 = GetFormData(FormType::RC71, false)) {
        keys["rc71_exist"] = "";
        keys["rc71sign"] = "0";
        keys["discounterRegNum"] = str(rc71->getText(CTaxData_RC71::fDiscounterCode));
    }
    // 6. Authorisations.
    if (!t183)
        return;
    if (t183->getBool(T183::fPreparerAuthorized)) {
        keys["preparerRepresent"] = "1";
        const QDate expiry = t183->getDate(T183::fAuthorizationExpiry);
        if (expiry.isValid())
            keys["preparerRepresentExpDate"] = str(GetDateStr(expiry, 2));
    }
    keys["ENOAFlag"] = t183->getBool(T183::fNOARetrieval) ? "1" : "0";
    keys["precntctcode"] = std::to_string(t183->getInt(T183::fPreAssessment) + 2);
    keys["postcntctcode"] = std::to_string(t183->getInt(T183::fPostAssessment) + 2);
    // 7. The T1's e-signature.
    if (type != FormType::T1)
        return;
    keys["esigned_needed"] = " ";
    const bool esigned = t183->getInt(T183::fSignTimeSet) != 0;
    keys["esigned"] = esigned ? "1" : "0";
    if (esigned) {
        const QDateTime at = signedAt(*t183);
        keys["esigndate"] = at.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        keys["esigntime"] = at.time().toString(QStringLiteral("HH:mm:ss")).toStdString();
    }
}

void IndividualTaxData::getNetfileDataInfo(Keys& keys, int agreement, CString& email,
                                           double& amount, int testCase) {
    CString sin, given, second, last;
    QDate birth;
    GetPersonalBasicInfo(sin, given, second, last, email, birth, amount);
    // Only a nine-digit SIN is sent; without it the request cannot be built.
    const CString digits = returnxml::nineDigitSin(sin);
    if (!digits.IsEmpty())
        keys["sin"] = str(digits);
    keys["bod"] = str(GetDateStr(birth, 2));
    keys["agreement"] = std::to_string(agreement);
    TaxData_T1New* t1 = GetMainFormData();
    if (firstTimeFiler(t1)) {
        keys["firsttime"] = "1";
        keys["givenname"] = given.IsEmpty() ? "X" : str(given);
        keys["secondname"] = second.IsEmpty() ? "X" : str(second);
        keys["familyname"] = str(last);
    } else {
        keys["firsttime"] = "0";
        CString code = t1 ? t1->getText(T1::fNetfileAccessCode) : CString();
        if (!CString(code).Trim().IsEmpty())
            keys["accesscode"] = str(code);
    }
    if (testCase > 0)
        keys["testcaseID"] = std::to_string(testCase);
}

void CFamilyTaxData::getEfileDataInfo(Keys& keys, ENUMTYPE_FORM type) {
    if (IndividualTaxData* cur = getCurIndvTaxData())
        cur->getEfileDataInfo(keys, type);
}

void CFamilyTaxData::getNetfileDataInfo(Keys& keys, int agreement, CString& email, double& amount,
                                        int testCase) {
    if (IndividualTaxData* cur = getCurIndvTaxData())
        cur->getNetfileDataInfo(keys, agreement, email, amount, testCase);
}

namespace requestenvelope {

QByteArray extractT1Return(const QByteArray& content) {
    const int begin = content.indexOf("<t1:T1Return");
    const QByteArray closing("</t1:T1Return>");
    const int end = content.lastIndexOf(closing);
    if (begin < 0 || end < begin)
        return QByteArray();
    return content.mid(begin, end + closing.size() - begin);
}

namespace {

QByteArray build(const char* head, const char* tail, TemplateKeys& keys, const QByteArray& document,
                 int* rc) {
    if (!keys.count("origip"))
        keys["origip"] = "0.0.0.0";
    returnxml::initTemplates();
    CString text;
    int code = processTemplatePartInString(returnxml::templatePath(head), keys, text);
    if (code == 0) {
        text += CString(document);
        code = processTemplatePartInString(returnxml::templatePath(tail), keys, text);
    }
    if (rc)
        *rc = code;
    return code == 0 ? text.bytes() : QByteArray();
}

} // namespace

QByteArray buildEfileRequest(TemplateKeys keys, const QByteArray& document, int* rc) {
    QByteArray request = build("ewspart1.xmt", "ewspartend.xmt", keys, document, rc);
    // The map held the password only for the expansion.
    auto it = keys.find("efpasd");
    if (it != keys.end())
        it->second.assign(it->second.size(), '\0');
    return request;
}

QByteArray buildNetfileRequest(TemplateKeys keys, const QByteArray& document, int* rc) {
    return utf8ToLatin1Xml(build("nwspart1.xmt", "nwspartend.xmt", keys, document, rc));
}

QByteArray utf8ToLatin1Xml(const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        uint code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (code < 0x100)
            out += char(code);
        else
            out += "&#" + QByteArray::number(code) + ";";
    }
    return out;
}

} // namespace requestenvelope
