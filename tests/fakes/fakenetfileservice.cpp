#include "fakenetfileservice.h"

namespace {
const QByteArray kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:t1rsp=\"http://www.cra-arc.gc.ca/xmlns/t1rsp/response/1-0-0\"><soapenv:Body>";
const QByteArray kTail = "</soapenv:Body></soapenv:Envelope>";

QByteArray messageTexts(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& line : lines)
        out += "<t1rsp:MessageText>" + line + "</t1rsp:MessageText>";
    return out;
}

QByteArray returnResponse(const QByteArray& resultCode, const QByteArray& inner) {
    return kHead + "<t1rsp:NetfileReturnResponse><ResultCode>" + resultCode +
           "</ResultCode><t1rsp:FileReturnResponse>" + inner +
           "</t1rsp:FileReturnResponse></t1rsp:NetfileReturnResponse>" + kTail;
}
} // namespace

const QByteArray FakeNetfileService::kPath = "/ebci/pfno/ws/services/FileReturnService";

FakeNetfileService::FakeNetfileService(FakeHttpsServer& server) : m_server(server) {
    m_terms = {200, termsReply("NETFILE Terms", "https://canada.example/netfile-terms.html",
                               {"Read the REFILE conditions.", "You must agree to file."})};
    m_return = {200, acceptedReply("0", "NF2022-0001", {"Your return was received."})};
    m_server.setHandler([this](const FakeRequest& r) { return answer(r); });
}

void FakeNetfileService::setTermsReply(int status, const QByteArray& body) {
    m_terms = {status, body};
}

void FakeNetfileService::setReturnReply(int status, const QByteArray& body) {
    m_return = {status, body};
}

QByteArray FakeNetfileService::termsReply(const QByteArray& linkText, const QByteArray& linkTarget,
                                          const QList<QByteArray>& lines) {
    QByteArray link;
    if (!linkText.isEmpty() || !linkTarget.isEmpty())
        link = "<t1rsp:Hyperlink><t1rsp:HyperlinkText>" + linkText +
               "</t1rsp:HyperlinkText><t1rsp:HyperlinkTarget>" + linkTarget +
               "</t1rsp:HyperlinkTarget></t1rsp:Hyperlink>";
    return kHead +
           "<t1rsp:TermsAndConditionsResponse><t1rsp:TermsAndConditions><t1rsp:EnglishMessage>" +
           link + messageTexts(lines) +
           "</t1rsp:EnglishMessage></t1rsp:TermsAndConditions></"
           "t1rsp:TermsAndConditionsResponse>" +
           kTail;
}

QByteArray FakeNetfileService::acceptedReply(const QByteArray& resultCode,
                                             const QByteArray& confirmation,
                                             const QList<QByteArray>& lines) {
    QByteArray english;
    if (!lines.isEmpty())
        english = "<t1rsp:EnglishMessage>" + messageTexts(lines) + "</t1rsp:EnglishMessage>";
    return returnResponse(resultCode, "<t1rsp:Confirmation><t1rsp:ConfirmationCode>" +
                                          confirmation + "</t1rsp:ConfirmationCode>" + english +
                                          "</t1rsp:Confirmation>");
}

QByteArray FakeNetfileService::rejectedReply(const QByteArray& resultCode,
                                             const QByteArray& message) {
    return returnResponse(resultCode, "<t1rsp:Rejection><t1rsp:EnglishMessage>" +
                                          messageTexts({message}) +
                                          "</t1rsp:EnglishMessage></t1rsp:Rejection>");
}

QByteArray FakeNetfileService::processingErrorReply(const QByteArray& resultCode,
                                                    const QByteArray& message,
                                                    const QByteArray& clue,
                                                    const QByteArray& clueMessage) {
    return returnResponse(
        resultCode, "<t1rsp:ProcessingError><t1rsp:EnglishMessage>" + messageTexts({message}) +
                        "</t1rsp:EnglishMessage><t1rsp:ErrorCodeDescription><t1rsp:"
                        "ErrorCode>" +
                        clue + "</t1rsp:ErrorCode><t1rsp:EnglishMessage>" +
                        messageTexts({clueMessage}) +
                        "</t1rsp:EnglishMessage></t1rsp:ErrorCodeDescription></"
                        "t1rsp:ProcessingError>");
}

QByteArray FakeNetfileService::faultReply(const QByteArray& faultString) {
    return kHead + "<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>" +
           faultString + "</faultstring></soapenv:Fault>" + kTail;
}

QList<FakeRequest> FakeNetfileService::termsRequests() const {
    QList<FakeRequest> out;
    for (const FakeRequest& r : m_server.requests())
        if (r.path() == kPath && r.body.contains("TermsAndConditionsRequest"))
            out << r;
    return out;
}

QList<FakeRequest> FakeNetfileService::returnRequests() const {
    QList<FakeRequest> out;
    for (const FakeRequest& r : m_server.requests())
        if (r.path() == kPath && r.body.contains("FileReturnRequest"))
            out << r;
    return out;
}

FakeResponse FakeNetfileService::answer(const FakeRequest& r) const {
    if (r.method != "POST" || r.path() != kPath)
        return FakeResponse::text(404, "not found");
    const Reply& reply = r.body.contains("TermsAndConditionsRequest") ? m_terms : m_return;
    return FakeResponse::text(reply.status, reply.body, "text/xml; charset=UTF-8");
}
