// The NETFILE client of the NetFile edition: the terms request and the return request.

#include "netfilerequest.h"

#include "craefile.h"
#include "crafilingpost.h"
#include "dlgfilingterm.h"
#include "feutil.h"
#include "mywaitcursor.h"
#include "qwebclient.h"
#include "requestenvelope.h"
#include "returnxml.h"
#include "tabwndapp.h"
#include "templateexpander.h"

#include <QUrl>

#include <cstdio>
#include <tinyxml.h>

namespace {

const char* const kRefileTermsPath =
    "/en/revenue-agency/services/e-services/e-services-individuals/"
    "netfile-overview/refile-terms-conditions-privacy-notice.html";

// The result log of the CRA filing requests, opened for appending, readable by the owner only;
// null when it cannot be opened.
FILE* appendResultLog() {
    CString path;
    TabWndApp::getMainApp()->getFilingLogFilePath(path, 1);
    return openOwnFileStream(path.toQString(), true);
}

// Texts go to the log as they are: a message may hold percent signs.
void logText(FILE* log, const CString& text) {
    if (log)
        std::fwrite(text.GetString(), 1, size_t(text.GetLength()), log);
}

void logFlush(FILE* log) {
    if (log)
        std::fflush(log);
}

void logClose(FILE*& log) {
    if (log)
        std::fclose(log);
    log = nullptr;
}

bool testMode() {
    return TabWndApp::getMainApp()->m_config.MODEDEBUG;
}

crafiling::PostOutcome postToNetfile(const CString& envelope, const char* contentType,
                                     CString& reply, CString* reason) {
    return crafiling::postSoapRequest(TabWndApp::getMainApp()->m_config.NETFILESERVER,
                                      crafiling::kNetfilePath, contentType, envelope, reply,
                                      reason);
}

const TiXmlElement* child(const TiXmlNode* node, const char* name) {
    return node ? node->FirstChildElement(name) : nullptr;
}

CString textOf(const TiXmlElement* e) {
    const char* t = e ? e->GetText() : nullptr;
    return t ? CString(t) : CString();
}

// Reply text that the result dialog shows as HTML: none of it may become markup.
CString htmlText(const CString& text) {
    return CString(text.toQString().toHtmlEscaped());
}

// Each message text of the list, followed by CR LF; escaped for HTML when asked.
void appendMessageLines(CString& message, const TiXmlElement* first, bool html) {
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        message += html ? htmlText(textOf(e)) : textOf(e);
        message += "\r\n";
    }
}

// Only a secure web address becomes a link.
QString httpsLink(const CString& target) {
    const QUrl url(target.toQString().trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()
               ? url.toString()
               : QString();
}

// The rejection's message texts and links, as for an EFILE rejection.
void messageBlock(CString& message, TiXmlElement* e) {
    TiXmlElement* english = e ? e->FirstChildElement("t1rsp:EnglishMessage") : nullptr;
    parseEngMsgInMsg(message, english ? english->FirstChildElement("t1rsp:MessageText") : nullptr);
    parseLinkedTextInMsg(message,
                         english ? english->FirstChildElement("t1rsp:Hyperlink") : nullptr);
}

// A processing error: its message, the error clue code appended to the result code with no
// separator, and the error's own message texts.
void processingErrorBlock(StructNetfileSoapResult* result, TiXmlElement* p) {
    messageBlock(result->m_strMessage, p);
    TiXmlElement* description = p->FirstChildElement("t1rsp:ErrorCodeDescription");
    if (!description)
        return;
    if (const TiXmlElement* code = description->FirstChildElement("t1rsp:ErrorCode")) {
        result->m_strResultCode += textOf(code);
        result->m_strMessage += "<br/>Error code: (" + htmlText(textOf(code)) + ")<br/>";
    }
    const TiXmlElement* english = description->FirstChildElement("t1rsp:EnglishMessage");
    bool first = true;
    for (const TiXmlElement* e = child(english, "t1rsp:MessageText"); e;
         e = e->NextSiblingElement()) {
        result->m_strMessage += first ? "<br/>Error Message:<br/>" : "<br/>";
        first = false;
        CString text = textOf(e);
        text.Replace("\xE2\x80\x99", "'");
        result->m_strMessage += htmlText(text);
    }
}

} // namespace

int NetfileSOAP_request1(int& agreement, bool reFile, QWidget* parent) {
    StructNetfileSoapResult terms;
    int rc;
    {
        MyWaitCursor wait;
        rc = NetfileSOAP_request1_internal(&terms, reFile);
    }
    if (rc != 0) {
        CString text;
        text.Format("Msg: %s; Code: %d.", "Error in connecting to CRA server.", rc);
        TabWndApp::gAppInformation(crafiling::withReason(text.toQString(), terms.m_strFailReason),
                                   nullptr);
        return rc;
    }

    CString prompt = terms.m_strMessage;
    QString link;
    if (reFile) {
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(TabWndApp::getMainApp()->m_config.CRAPublicWebHost.toQString());
        url.setPath(QString::fromLatin1(kRefileTermsPath));
        link = url.toString();
    } else {
        prompt.Replace("REFILE", "NETFILE");
        link = httpsLink(terms.m_strResultCode);
    }
    DlgFilingTerm dlg(reFile ? 1 : 0, parent);
    dlg.setMsg(prompt.toQString(), link, terms.m_strConfirmation.toQString(),
               ":/net/net/netfileterm.txt");
    const bool accepted = dlg.exec() == QDialog::Accepted;
    agreement = accepted ? 1 : 2;
    return accepted ? 0 : 10;
}

int NetfileSOAP_request1_internal(StructNetfileSoapResult* result, bool reFile) {
    CString now;
    GetCurTime(now, 0);
    FILE* log = appendResultLog();
    logText(log, "\n\n" + now + " \n");
    logFlush(log);

    returnxml::initTemplates();
    const TemplateKeys keys{{"termrequestkw", reFile ? "RefileTermsAndConditionsRequest"
                                                     : "TermsAndConditionsRequest"}};
    CString request;
    if (processTemplatePartInString(returnxml::templatePath("nwsreq.xmt"), keys, request) != 0) {
        logText(log, "cannot assemble request of Netfile Term and Agreement.\n");
        logClose(log);
        return -9;
    }

    int rc = 0;
    CString reply;
    switch (postToNetfile(request, crafiling::kUtf8Xml, reply, &result->m_strFailReason)) {
    case crafiling::PostFailed:
        logText(log, "read Netfile Term failed.\n");
        logFlush(log);
        rc = -50;
        break;
    case crafiling::PostOk:
        if (parseNetfileTermSoapResponseResult(reply.toStdString(), result) != 0) {
            logText(log, "parses Netfile Term failed.\n");
            logFlush(log);
            rc = 51;
        }
        break;
    }
    logClose(log);
    return rc;
}

int parseNetfileTermSoapResponseResult(const std::string& reply, StructNetfileSoapResult* result) {
    if (!crafiling::replyMayBeParsed(QByteArray::fromStdString(reply), "NETFILE terms reply",
                                     &result->m_strFailReason)) {
        result->m_bAccepted = false;
        result->m_strResultCode = "response error";
        return -1;
    }
    TiXmlDocument doc;
    doc.Parse(reply.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    int rc = 0;
    if (doc.Error()) {
        result->m_bAccepted = false;
        result->m_strResultCode = "response error";
        rc = -1;
    }
    const TiXmlElement* terms = child(
        child(child(doc.FirstChildElement(), "soapenv:Body"), "t1rsp:TermsAndConditionsResponse"),
        "t1rsp:TermsAndConditions");
    if (!terms) {
        result->m_bAccepted = false;
        result->m_strResultCode = "unknown response error";
        return -1;
    }
    const TiXmlElement* english = child(terms, "t1rsp:EnglishMessage");
    appendMessageLines(result->m_strMessage, child(english, "t1rsp:MessageText"), false);
    if (const TiXmlElement* link = child(english, "t1rsp:Hyperlink")) {
        result->m_strConfirmation = textOf(child(link, "t1rsp:HyperlinkText"));
        result->m_strResultCode = textOf(child(link, "t1rsp:HyperlinkTarget"));
    }
    return rc;
}

int NetfileSOAP_request2(std::map<std::string, std::string>& keys, const char* workFilePath,
                         StructNetfileSoapResult* result) {
    CString now;
    GetCurTime(now, 0);
    // A new trace: the terms request's lines go.
    crafiling::ResultLog log;
    log.openFilingResult();
    keys["origip"] = "0.0.0.0";

    CString request;
    if (GetNetfileRequest(true, keys, workFilePath, request) != 0) {
        log.writeLine("cannot assemble Netfile request.");
        return -10;
    }
    if (testMode()) {
        // The access code files for the taxpayer: the logged request never holds it.
        log.write(crafiling::maskRequestForLog(request.bytes()));
        log.close();
    } else {
        log.writeLine(now.bytes());
        log.flush();
    }

    int rc = 0;
    CString reply;
    switch (postToNetfile(request, crafiling::kLatin1Xml, reply, &result->m_strFailReason)) {
    case crafiling::PostFailed:
        log.write("\n" + reply.bytes() + "\n");
        rc = -20;
        break;
    case crafiling::PostOk:
        rc = parseNetfileSoapResponseResult(log.file(), 1, reply.toStdString(), result);
        break;
    }
    return rc;
}

int GetNetfileRequest(bool t1Return, const std::map<std::string, std::string>& keys,
                      const char* workFilePath, CString& request) {
    if (!t1Return)
        return -1;
    QByteArray content;
    if (!workFilePath || !loadFileToQStr(QString::fromLocal8Bit(workFilePath), content))
        return -1;
    const QByteArray startMarker("<t1:T1Return");
    const QByteArray endTag("</t1:T1Return>");
    const int begin = content.indexOf(startMarker);
    const int end = content.indexOf(endTag);
    if (begin < 0 || end < begin)
        return -1;
    // Sent as written, line ends included.
    const CString body(content.mid(begin, end + endTag.size() - begin));
    return ComposeNetfileRequest(request, keys, body);
}

int ComposeNetfileRequest(CString& request, const std::map<std::string, std::string>& keys,
                          const CString& body) {
    request.Empty();
    returnxml::initTemplates();
    CString text;
    if (processTemplatePartInString(returnxml::templatePath("nwspart1.xmt"), keys, text) != 0)
        return -1;
    text += body;
    CString end;
    if (processTemplatePartInString(returnxml::templatePath("nwspartend.xmt"), keys, end) != 0) {
        request = text;
        return -10;
    }
    text += end;
    // The envelope declares ISO-8859-1: what that cannot hold travels as character references.
    request = CString(QString::fromLatin1(requestenvelope::utf8ToLatin1Xml(text.bytes())));
    return 0;
}

int parseNetfileSoapResponseResult(FILE* log, int, const std::string& reply,
                                   StructNetfileSoapResult* result) {
    TiXmlDocument doc;
    const bool mayParse = crafiling::replyMayBeParsed(QByteArray::fromStdString(reply),
                                                      "NETFILE reply", &result->m_strFailReason);
    if (mayParse)
        doc.Parse(reply.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (!mayParse || doc.Error()) {
        result->m_bAccepted = false;
        result->m_strResultCode = "response error";
        logText(log, "response error\n\n");
        return 1;
    }
    TiXmlElement* body = doc.FirstChildElement()
                             ? doc.FirstChildElement()->FirstChildElement("soapenv:Body")
                             : nullptr;
    TiXmlElement* response =
        body ? body->FirstChildElement("t1rsp:NetfileReturnResponse") : nullptr;
    if (const TiXmlElement* code = child(response, "ResultCode"))
        result->m_strResultCode = textOf(code);
    TiXmlElement* file =
        response ? response->FirstChildElement("t1rsp:FileReturnResponse") : nullptr;
    if (file) {
        if (const TiXmlElement* confirmation = child(file, "t1rsp:Confirmation")) {
            result->m_bAccepted = true;
            result->m_strConfirmation = textOf(child(confirmation, "t1rsp:ConfirmationCode"));
            appendMessageLines(
                result->m_strMessage,
                child(child(confirmation, "t1rsp:EnglishMessage"), "t1rsp:MessageText"), true);
        } else {
            result->m_bAccepted = false;
            if (TiXmlElement* rejection = file->FirstChildElement("t1rsp:Rejection")) {
                messageBlock(result->m_strMessage, rejection);
            } else if (TiXmlElement* error = file->FirstChildElement("t1rsp:SystemError")) {
                TiXmlElement* english = error->FirstChildElement("t1rsp:EnglishMessage");
                parseEngMsgInMsg(result->m_strMessage,
                                 english ? english->FirstChildElement("t1rsp:MessageText")
                                         : nullptr);
            } else if (TiXmlElement* p = file->FirstChildElement("t1rsp:ProcessingError")) {
                processingErrorBlock(result, p);
            }
        }
    } else {
        result->m_bAccepted = false;
        const TiXmlElement* fault = child(body, "soapenv:Fault");
        const TiXmlElement* faultString = child(fault, "faultstring");
        result->m_strMessage =
            faultString ? textOf(faultString) : CString("Error: no T1 return response and Fault");
    }
    logText(log, result->m_strMessage + "\n\n");
    return 0;
}
