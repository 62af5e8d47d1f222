#include "noataxdataoneperson.h"

#include "feutil.h"
#include "qwebclient.h"
#include "tabwndapp.h"
#include "tddstorage.h"
#include "tddxml.h"

#include <QSaveFile>
#include <cstring>
#include <tinyxml.h>

namespace {

const char* const kRenderPath = "/expnoaserv/ExpNOAServ";

// Depth-first, in document order.
TiXmlElement* findMaskedAccountNumber(TiXmlElement* e) {
    for (; e; e = e->NextSiblingElement()) {
        QByteArray name(e->Value());
        const int colon = name.indexOf(':');
        if (colon >= 0)
            name = name.mid(colon + 1);
        if (name == "MaskedAccountNumber")
            return e;
        if (TiXmlElement* inner = findMaskedAccountNumber(e->FirstChildElement()))
            return inner;
    }
    return nullptr;
}

CString renderHost() {
    const TabWndApp* app = TabWndApp::getMainApp();
    return app ? app->m_config.VarnookWebServer : CString();
}

} // namespace

NOATaxDataOnePerson::NOATaxDataOnePerson(const CString& resourcesNoa, const CString& noa, int year)
    : noaFolder(noa), resourcesNoaFolder(resourcesNoa), taxYear(year) {}

int NOATaxDataOnePerson::parseXMLData(TiXmlElement* item) {
    const TiXmlElement* id = tddxml::child(item, "IndividualTaxpayerIdentifier");
    if (!id)
        return -1;
    taxpayerIdentifier = tddxml::text(id);
    for (const TiXmlElement* e = tddxml::child(item, "AssessmentSummaryText"); e;
         e = tddxml::nextSibling(e)) {
        const char* lang = e->Attribute("xml:lang");
        if (lang && stricmp(lang, "en") == 0)
            englishSummary = tddxml::text(e);
    }
    hasT1Notice = tddxml::child(item, "T1Notice") != nullptr;
    return 0;
}

CString NOATaxDataOnePerson::maskSin(const char* sin) {
    const QByteArray s(sin ? sin : "");
    return CString(QByteArray("xxxxx") + s.mid(5));
}

bool NOATaxDataOnePerson::maskAccountNumber(std::string& xml, const CString& maskedSin) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error())
        return false;
    TiXmlElement* account = findMaskedAccountNumber(doc.RootElement());
    if (!account)
        return false;
    account->Clear();
    account->LinkEndChild(new TiXmlText(maskedSin.GetString()));
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    doc.Accept(&printer);
    xml = printer.CStr();
    return true;
}

CString NOATaxDataOnePerson::pagePath(int taxpayerId) const {
    // One page per taxpayer row and tax year: SINs that share their last digits never share
    // a page.
    CString path;
    path.Format("%s/noa%d_%d.html", noaFolder.GetString(), taxYear, taxpayerId);
    return path;
}

int NOATaxDataOnePerson::toHtmlFileXslt2(CString& path, const char*, const char*, const char* time,
                                         std::string& noticeXml, FILE*) {
    rendered = false;
    CString url;
    url.Format("https://%s%s", renderHost().GetString(), kRenderPath);
    QWebClient client(url, true);
    client.addQueryItem("noaxml", CString(noticeXml));
    client.addQueryItem("testtime", time);
    client.addQueryItem("taxyear", "2022");
    CString reply;
    if (!client.post(reply))
        return 0; // An earlier page of this taxpayer and year stays as it was.
    // The page is written whole or not at all.
    QSaveFile file(path.toQString());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(reply.bytes());
        rendered = file.commit();
    }
    return 0;
}

int NOATaxDataOnePerson::saveToSqliteDB(QSqlDatabase* db, FILE* log, const char* sin,
                                        std::string& noticeXml) {
    CString time;
    getXMLDateTimeString(false, time);
    const CString masked = maskSin(sin);
    maskAccountNumber(noticeXml, masked);
    CString name;
    int id = locateIDForSIN(db, sin, name);
    if (id == 0)
        id = saveSINReturnID(db, sin);
    int stored = 0;
    if (hasT1Notice) {
        CString path = pagePath(id);
        toHtmlFileXslt2(path, "", "", time, noticeXml, log);
        stored = updateNOADataForSIN(db, id, time, noticeXml.c_str(), path, taxYear);
        if (log) {
            std::fprintf(log, "xslt=%d save into db=%d\n", 0, stored);
            std::fflush(log);
        }
    } else {
        CString message;
        if (!englishSummary.IsEmpty())
            message.Format("For tax payer (S.I.N. %s), %s.", masked.GetString(),
                           englishSummary.GetString());
        else
            message.Format("For tax payer (S.I.N. %s), no message presents.", masked.GetString());
        stored = updateNOADataForSIN(db, id, time, noticeXml.c_str(), message, taxYear);
        if (log) {
            std::fprintf(log, "save into db=%d\n", stored);
            std::fflush(log);
        }
    }
    return stored;
}
