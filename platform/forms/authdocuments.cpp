// The request documents the authorisation forms write: the T1013 body, the T1135 statement's
// middle parts and the pre-authorised debit request.

#include "authforms.h"

#include "formcatalogue.h"
#include "xmltext.h"

#include <QIODevice>

namespace {

std::string text(const CString& s) {
    CString t = s;
    return t.Trim().toStdString();
}

// Expands the template text held in the map under name and writes it.
int writeMapped(QIODevice* out, const TemplateKeys& keys, const char* name) {
    auto it = keys.find(name);
    if (it == keys.end())
        return kTemplateNotFound;
    const QByteArray body = expandTemplateText(QByteArray::fromStdString(it->second), keys);
    return out && out->write(body) == body.size() ? 0 : kTemplateWriteFailed;
}

int writeResource(QIODevice* out, const TemplateKeys& keys, const char* name) {
    return processTemplatePart(QStringLiteral(":/net/net/%1.xmt").arg(QLatin1String(name)), keys,
                               out);
}

// The release of the authorisation request; the same for the T1013 and the debit request.
void releaseKeys(TemplateKeys& keys) {
    keys["version"] = "2022";
    keys["releaseyear"] = "2023";
    keys["releasemonth"] = "04";
    keys["releaseday"] = "17";
}

} // namespace

int TaxData_T1013New::getT1013XMLContent(QIODevice* out, TemplateKeys& keys) {
    if (!getBool(fOnlineAccess))
        return kNotOnline;
    keys["efilerid"] = text(m_transmitter);
    keys["sin"] = text(getText(fSIN));
    keys["firstname"] = text(getText(fFirstName));
    keys["lastname"] = text(getText(fLastName));
    // One document per client and signature date.
    keys["udn"] = text(getText(fSIN)) + GetDateStr(getDate(fSignDate), 0).toStdString();
    for (const char* part : {"t1013part1", "t1013part2", "t1013partend"})
        if (int rc = writeMapped(out, keys, part))
            return rc;
    return 0;
}

int TaxData_T1135New::getT1135XMLContent(QIODevice* out, TemplateKeys& keys) {
    keys["firstname"] = text(getText(fFirstName));
    keys["lastname"] = text(getText(fLastName));
    keys["sin"] = text(getText(fSIN));
    keys["amended"] = getInt(fAmended) == 1 ? "1" : "2";
    keys["selfemp"] = "2";
    keys["street"] = text(getText(fStreet));
    keys["city"] = text(getText(fCity));
    const PROV_INFO* province = getProvInfo(ENUMTYPE_PROVINCE(getInt(fProvince)));
    keys["prov"] = province && province->code ? province->code : "";
    keys["postcode"] = GetRawPostcode(getText(fPostalCode)).toStdString();
    // Optional lines: written only when the form has the value.
    keys.erase("country");
    if (!text(getText(fCountry)).empty())
        keys["country"] = text(getText(fCountry));
    keys.erase("certphone");
    if (ChkPhoneStrHasSomething(getText(fPhone)))
        keys["certphone"] = GetRawPhoneStr(getText(fPhone), true).toStdString();
    keys["startdate"] = GetDateStr(getDate(fPeriodStart), 2).toStdString();
    keys["enddate"] = GetDateStr(getDate(fPeriodEnd), 2).toStdString();
    for (const char* part : {"t1135part2", "t1135part3"})
        if (int rc = writeMapped(out, keys, part))
            return rc;
    return 0;
}

int TaxData_T185::getT185PadXMLContent(QIODevice* out, CString& summary) {
    TemplateKeys keys;
    releaseKeys(keys);
    keys["softwarecode"] = text(getText(fSoftwareCode));
    keys["efilerid"] = text(getText(fEFileNumber));
    keys["sin"] = text(getText(fSIN));
    keys["firstname"] = text(getText(fFirstName));
    keys["lastname"] = text(getText(fLastName));
    keys["udn"] = text(getText(fSIN)) + GetDateStr(getDate(fPaymentDate), 0).toStdString();
    keys["paddate"] = GetDateStr(getDate(fPaymentDate), 2).toStdString();
    keys["padamount"] = QByteArray::number(getFloat(fAmount), 'f', 2).toStdString();
    keys["padbank"] = text(getText(fInstitution));
    keys["padbranch"] = text(getText(fBranch));
    keys["padaccount"] = text(getText(fAccount));

    summary.Format("Amount: $%.2f  Date: %s  Account: %s-%s-%s", getFloat(fAmount),
                   keys["paddate"].c_str(), keys["padbank"].c_str(), keys["padbranch"].c_str(),
                   keys["padaccount"].c_str());
    for (const char* part : {"t183part1", "t183part2", "t183padpart1"})
        if (int rc = writeResource(out, keys, part))
            return rc;
    // The debit part ends without a line end.
    if (!out || out->write("\r\n", 2) != 2)
        return kTemplateWriteFailed;
    return writeResource(out, keys, "t183partend");
}
