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
    renderFailure.clear();
    CString url;
    url.Format("https://%s%s", renderHost().GetString(), kRenderPath);
    QWebClient client(url, true);
    client.addQueryItem("noaxml", CString(noticeXml));
    client.addQueryItem("testtime", time);
    client.addQueryItem("taxyear", "2022");
    client.setCancel(m_cancel);
    CString reply;
    // On any failure an earlier page of this taxpayer and year stays as it was.
    if (!client.post(reply)) {
        renderFailure = QStringLiteral("the notice could not be rendered: %1")
                            .arg(client.errorText().toQString());
        return 0;
    }
    if (reply.IsEmpty()) {
        renderFailure = QStringLiteral("the rendering service sent an empty page");
        return 0;
    }
    // The page is written whole or not at all.
    QSaveFile file(path.toQString());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(reply.bytes());
        rendered = file.commit();
    }
    if (!rendered)
        renderFailure =
            QStringLiteral("the notice page could not be written: %1").arg(file.errorString());
    return 0;
}

int NOATaxDataOnePerson::saveToSqliteDB(QSqlDatabase* db, FILE* log, const char* sin,
                                        std::string& noticeXml) {
    storeFailure.clear();
    CString time;
    getXMLDateTimeString(false, time);
    const CString masked = maskSin(sin);
    maskAccountNumber(noticeXml, masked);
    CString name;
    int id = locateIDForSIN(db, sin, name);
    QString why;
    if (id == 0)
        id = saveSINReturnID(db, sin, &why);
    if (id == 0) {
        // A row of no taxpayer would never be listed.
        storeFailure = QStringLiteral("no taxpayer row could be made for it (%1)").arg(why);
        if (log) {
            std::fprintf(log, "save into db=%d\n", 0);
            std::fflush(log);
        }
        return 0;
    }
    int stored = 0;
    if (hasT1Notice) {
        CString path = pagePath(id);
        toHtmlFileXslt2(path, "", "", time, noticeXml, log);
        // A row is kept only with its page: the earlier row and page stay when it failed.
        if (rendered)
            stored = updateNOADataForSIN(db, id, time, noticeXml.c_str(), path, taxYear, &why);
        else
            storeFailure = renderFailure;
        if (log) {
            std::fprintf(log, "xslt=%d save into db=%d\n", rendered ? 0 : -1, stored);
            std::fflush(log);
        }
    } else {
        CString message;
        if (!englishSummary.IsEmpty())
            message.Format("For tax payer (S.I.N. %s), %s.", masked.GetString(),
                           englishSummary.GetString());
        else
            message.Format("For tax payer (S.I.N. %s), no message presents.", masked.GetString());
        stored = updateNOADataForSIN(db, id, time, noticeXml.c_str(), message, taxYear, &why);
        if (log) {
            std::fprintf(log, "save into db=%d\n", stored);
            std::fflush(log);
        }
    }
    if (stored != 1 && storeFailure.isEmpty())
        storeFailure = QStringLiteral("the local database refused it (%1)").arg(why);
    return stored;
}
