#include "fakecraformservice.h"

#include <QFile>

namespace {

// The text of the first element of that name; null when absent.
QByteArray elementText(const QByteArray& body, const char* tag) {
    const QByteArray open = QByteArray("<") + tag + '>';
    const QByteArray close = QByteArray("</") + tag + '>';
    const int start = body.indexOf(open);
    if (start < 0)
        return QByteArray();
    const int end = body.indexOf(close, start);
    if (end < 0)
        return QByteArray();
    const int from = start + open.size();
    return body.mid(from, end - from);
}

// XML text as it reads: the five named entities and decimal character references.
QByteArray unescape(QByteArray text) {
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != '&') {
            out += text.at(i);
            continue;
        }
        const int semi = text.indexOf(';', i);
        const QByteArray entity = text.mid(i + 1, semi - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.startsWith('#')) {
            const uint point = entity.mid(1).toUInt();
            out += QString::fromUcs4(&point, 1).toUtf8();
        }
        i = semi;
    }
    return out;
}

const QByteArray kBadLogin =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
    "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><soapenv:Fault>"
    "<faultcode>soapenv:Client</faultcode><faultstring>Authentication failed</faultstring>"
    "</soapenv:Fault></soapenv:Body></soapenv:Envelope>";

} // namespace

FakeCraFormService::FakeCraFormService(FakeHttpsServer& server) : m_server(server) {
    m_server.setHandler([this](const FakeRequest& r) { return answer(r); });
}

void FakeCraFormService::setAccount(const QByteArray& efilerId, const QByteArray& password) {
    m_efilerId = efilerId;
    m_password = password;
}

void FakeCraFormService::setT1013Reply(const QByteArray& name, int status) {
    m_t1013 = Reply{name, status};
}

void FakeCraFormService::setPadReply(const QByteArray& name, int status) {
    m_pad = Reply{name, status};
}

QByteArray FakeCraFormService::replyFile(const QByteArray& service, const QByteArray& name) {
    QFile f(QStringLiteral(VARNOOK_CRA_FORM_REPLIES "/%1/%2.txt")
                .arg(QString::fromUtf8(service), QString::fromUtf8(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<FakeRequest> FakeCraFormService::requestsTo(const QByteArray& path) const {
    QList<FakeRequest> out;
    for (const FakeRequest& r : m_server.requests())
        if (r.path() == path)
            out << r;
    return out;
}

bool FakeCraFormService::accountOk(const QByteArray& body, const char* idTag,
                                   const char* passwordTag) const {
    return unescape(elementText(body, idTag)) == m_efilerId &&
           unescape(elementText(body, passwordTag)) == m_password;
}

FakeResponse FakeCraFormService::answer(const FakeRequest& request) const {
    const bool t1013 = request.path() == kT1013Path;
    if (!t1013 && request.path() != kPadPath)
        return FakeResponse::text(404, "not found");
    const bool known = t1013 ? accountOk(request.body, "wsse:Username", "wsse:Password")
                             : accountOk(request.body, "padrq:TransmitterEfilerNumber",
                                         "padrq:PasswordIdentifier");
    if (!known)
        return FakeResponse::text(500, kBadLogin, "text/xml; charset=UTF-8");
    const Reply& reply = t1013 ? m_t1013 : m_pad;
    return FakeResponse::text(reply.status, replyFile(t1013 ? "t1013" : "pad", reply.name),
                              "multipart/related; type=\"application/xop+xml\"; "
                              "boundary=\"uuid:6b1f0c2e-4d1a\"");
}
