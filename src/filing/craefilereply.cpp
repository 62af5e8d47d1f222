// Reading the replies of the EFILE and T1135 services. Elements are matched by their names as
// the CRA writes them, prefixes included; every path starts at the SOAP envelope.

#include "craefile.h"

#include "crafilingpost.h"

#include <tinyxml.h>

namespace {

const TiXmlElement* child(const TiXmlElement* e, const char* name) {
    return e ? e->FirstChildElement(name) : nullptr;
}

QByteArray text(const TiXmlElement* e) {
    const char* t = e ? e->GetText() : nullptr;
    return t ? QByteArray(t) : QByteArray();
}

QByteArray childText(const TiXmlElement* e, const char* name) {
    return text(child(e, name));
}

// Reply text goes into HTML: nothing in it may become markup. In an attribute (quoted with
// apostrophes here) the apostrophe is escaped too.
QByteArray escapeHtml(const QString& s, bool attribute = false) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += attribute ? QLatin1String("&#39;") : QLatin1String("'");
            break;
        default:
            out += c;
        }
    }
    return out.toUtf8();
}

QByteArray escapeUtf8(const QByteArray& utf8) {
    return escapeHtml(QString::fromUtf8(utf8));
}

// A message text: the right single quotation mark becomes an apostrophe.
QByteArray messageText(const TiXmlElement* e) {
    QByteArray t = text(e);
    t.replace("\xe2\x80\x99", "'");
    return escapeUtf8(t);
}

void messageBlock(CString& message, const TiXmlElement* e) {
    const TiXmlElement* english = child(e, "t1rsp:EnglishMessage");
    parseEngMsgInMsg(message, child(english, "t1rsp:MessageText"));
    parseLinkedTextInMsg(message, child(english, "t1rsp:Hyperlink"));
}

void processingErrorBlock(CString& message, CString& errorCodes, const TiXmlElement* p) {
    messageBlock(message, p);
    const TiXmlElement* description = child(p, "t1rsp:ErrorCodeDescription");
    if (const TiXmlElement* code = child(description, "t1rsp:ErrorCode")) {
        const QByteArray clue = text(code);
        errorCodes += CString(clue);
        message += CString("<br/>Error code: (" + escapeUtf8(clue) + ")<br/>");
    }
    bool first = true;
    for (const TiXmlElement* m =
             child(child(description, "t1rsp:EnglishMessage"), "t1rsp:MessageText");
         m; m = m->NextSiblingElement()) {
        message += first ? "<br/>Error Message:<br/>" : "<br/>";
        message += CString(messageText(m));
        first = false;
    }
}

} // namespace

int parseEngMsgInMsg(CString& message, const TiXmlElement* first) {
    if (!first)
        return 0;
    message.Empty();
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        message += CString(messageText(e));
        message += "<br/>";
    }
    return 0;
}

int parseLinkedTextInMsg(CString& message, const TiXmlElement* first) {
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        // The service sends these two texts in Latin-1.
        const QString target = QString::fromLatin1(childText(e, "t1rsp:HyperlinkTarget"));
        const QString label = QString::fromLatin1(childText(e, "t1rsp:HyperlinkText"));
        message += "<br/>";
        if (target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
            message +=
                CString("<a href='" + escapeHtml(target, true) + "'>" + escapeHtml(label) + "</a>");
        } else {
            // Any other scheme stays plain text, the address shown beside the label.
            QByteArray plain = escapeHtml(label);
            if (!target.isEmpty())
                plain += " (" + escapeHtml(target) + ")";
            message += CString(plain);
        }
        message += "<br/>";
    }
    return 0;
}

int parseEOLSoapResponseResult(FILE* log, const std::string& reply, int kind,
                               StructEOLSoapResult* result) {
    StructEOLSoapResult unused;
    StructEOLSoapResult& r = result ? *result : unused;

    TiXmlDocument doc;
    const bool mayParse = crafiling::replyMayBeParsed(
        QByteArray::fromStdString(reply), kind == kEfileReplyT1135 ? "T1135 reply" : "EFILE reply",
        &r.m_strFailReason);
    if (mayParse)
        doc.Parse(reply.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (!mayParse || doc.Error()) {
        if (mayParse)
            r.m_strFailReason = CString("the reply could not be read as XML: ") + doc.ErrorDesc();
        r.m_strResultCode = "-1";
        r.m_strErrorCodes = "response error";
        return 1;
    }
    const TiXmlElement* envelope = doc.FirstChildElement();
    const TiXmlElement* body = child(envelope, "soapenv:Body");
    const TiXmlElement* response = child(
        body, kind == kEfileReplyT1135 ? "FrrmsEfileReturnResponse" : "t1ersp:EfileReturnResponse");
    int rc = 0;
    if (response) {
        r.m_strMessage = CString(escapeUtf8(QByteArray::fromStdString(reply)));
        r.m_strResultCode = CString(childText(response, "ResultCode"));
        const TiXmlElement* fileResponse = child(response, "t1rsp:FileReturnResponse");
        const QString code = r.m_strResultCode.toQString();
        if (isEfileAcceptedResultCode(code, kind != kEfileReplyT1135)) {
            r.m_strTransmissionNumber = CString(childText(response, "TransmissionNumber"));
            r.m_strCvIndicator = CString(childText(response, "t1ersp:CvIndicator"));
            const TiXmlElement* english =
                child(child(fileResponse, "t1rsp:Confirmation"), "t1rsp:EnglishMessage");
            bool first = true;
            for (const TiXmlElement* m = child(english, "t1rsp:MessageText"); m;
                 m = m->NextSiblingElement()) {
                const CString line(escapeUtf8(text(m)));
                if (first)
                    r.m_strMessage = line;
                else
                    r.m_strMessage += "\n" + line;
                first = false;
            }
        } else if (isEfileProcessingErrorCode(code)) {
            if (const TiXmlElement* p = child(fileResponse, "t1rsp:ProcessingError"))
                processingErrorBlock(r.m_strMessage, r.m_strErrorCodes, p);
        } else if (const TiXmlElement* rejection = child(fileResponse, "t1rsp:Rejection")) {
            messageBlock(r.m_strMessage, rejection);
        } else if (const TiXmlElement* systemError = child(fileResponse, "t1rsp:SystemError")) {
            parseEngMsgInMsg(r.m_strMessage, child(child(systemError, "t1rsp:EnglishMessage"),
                                                   "t1rsp:MessageText"));
        } else if (const TiXmlElement* p = child(fileResponse, "t1rsp:ProcessingError")) {
            processingErrorBlock(r.m_strMessage, r.m_strErrorCodes, p);
        }
    } else if (const TiXmlElement* fault = child(body, "soapenv:Fault")) {
        const TiXmlElement* faultString = child(fault, "faultstring");
        r.m_strMessage =
            faultString ? CString(escapeUtf8(text(faultString))) : CString("XML fault error");
    } else if (const TiXmlElement* frrms = child(body, "FrrmsEfileReturnResponse")) {
        r.m_strResultCode = CString(childText(frrms, "ResultCode"));
        const TiXmlElement* english =
            child(child(child(frrms, "t1rsp:FileReturnResponse"), "t1rsp:Rejection"),
                  "t1rsp:EnglishMessage");
        r.m_strMessage = CString(escapeUtf8(childText(english, "t1rsp:MessageText")));
    } else if (const TiXmlElement* eol = child(body, "pfeo:EolResponse")) {
        r.m_strResultCode = CString(childText(eol, "resultCode"));
        r.m_strMessage = "132 means EFile system is not operational at this time.";
    } else {
        r.m_strResultCode = "-1";
        r.m_strMessage = "Efile error, no response, nor fault error";
        rc = -2;
    }
    if (log) {
        std::fwrite(r.m_strMessage.GetString(), 1, size_t(r.m_strMessage.GetLength()), log);
        std::fputc('\n', log);
    }
    return rc;
}
