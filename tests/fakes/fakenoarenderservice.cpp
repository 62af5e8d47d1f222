#include "fakenoarenderservice.h"

#include <QRegularExpression>

namespace FakeNoaRenderService {

FakeResponse answer(const FakeRequest& request) {
    if (request.method != "POST" || request.path() != kPath)
        return FakeResponse::text(404, "not found");
    const QByteArray xml = request.field("noaxml");
    if (xml.isEmpty() || request.field("testtime").isEmpty() || request.field("taxyear").isEmpty())
        return FakeResponse::text(400, "missing form item");
    static const QRegularExpression account(
        QStringLiteral("<(?:\\w+:)?MaskedAccountNumber>([^<]*)<"));
    const QString number = account.match(QString::fromUtf8(xml)).captured(1);
    const QByteArray page = "<html><body><h1>Notice of Assessment " + request.field("taxyear") +
                            "</h1><p>Account " + number.toHtmlEscaped().toUtf8() +
                            "</p></body></html>";
    return FakeResponse::text(200, page, "text/html; charset=utf-8");
}

} // namespace FakeNoaRenderService
