// The check every reply passes before the XML library reads it: what it takes (the replies
// the services write, with their quirks) and what it refuses (deep nesting, size, malformed
// text, a document type), without recursing however deep the reply nests.
#include "replycheck.h"

#include <QtTest>

namespace {
QByteArray nested(int levels) {
    QByteArray open, close;
    open.reserve(levels * 3);
    close.reserve(levels * 4);
    for (int i = 0; i < levels; ++i) {
        open += "<a>";
        close += "</a>";
    }
    return open + close;
}
} // namespace

class TstReplyCheck : public QObject {
    Q_OBJECT
private slots:
    void taken_data();
    void taken();
    void refused_data();
    void refused();
    void limitsAreTheCallers();
};

void TstReplyCheck::taken_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("SOAP envelope")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
                      "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:"
                      "Body><ResultCode>180</ResultCode></soapenv:Body></soapenv:Envelope>");
    // Names are matched as written: a prefix the reply never declares is no fault.
    QTest::newRow("undeclared prefix")
        << QByteArray("<soapenv:Envelope><t1rsp:A/></soapenv:Envelope>");
    QTest::newRow("white space before the declaration")
        << QByteArray("\r\n  <?xml version=\"1.0\"?><a/>");
    // The CRA writes some texts in Latin-1 in a reply that says UTF-8.
    QTest::newRow("Latin-1 bytes in a UTF-8 reply")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Qu\xe9"
                      "bec</a>");
    QTest::newRow("declared Latin-1")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                      "<a>Montr\xe9"
                      "al</a>");
    QTest::newRow("256 levels") << nested(256);
}

void TstReplyCheck::taken() {
    QFETCH(QByteArray, reply);
    QString reason;
    QVERIFY2(checkXmlReply(reply, &reason), qPrintable(reason));
    QVERIFY(checkXmlReply(reply.toStdString()));
}

void TstReplyCheck::refused_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reason");
    QTest::newRow("100,000 levels (0.7 MB)")
        << nested(100000) << "the reply nests more than 256 elements deep";
    QTest::newRow("257 levels") << nested(257) << "the reply nests more than 256 elements deep";
    QTest::newRow("empty") << QByteArray() << "the reply is empty";
    QTest::newRow("white space only") << QByteArray(" \r\n") << "the reply is empty";
    QTest::newRow("HTML error page")
        << QByteArray("<html><body><h1>500 Internal Server Error</h1><br></body></html>")
        << "not well-formed XML";
    QTest::newRow("cut short") << QByteArray("<soapenv:Envelope><soapenv:Body>")
                               << "not well-formed XML";
    QTest::newRow("text after the document") << QByteArray("<a/>trailing") << "not well-formed XML";
    QTest::newRow("two documents") << QByteArray("<a/><b/>") << "not well-formed XML";
    QTest::newRow("unclosed attribute") << QByteArray("<a b=\"c></a>") << "not well-formed XML";
    QTest::newRow("document type with entities")
        << QByteArray(
               "<!DOCTYPE a [<!ENTITY x \"xxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;\">]><a>&y;</a>")
        << "document type declaration";
}

void TstReplyCheck::refused() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, reason);
    QString why;
    QVERIFY(!checkXmlReply(reply, &why));
    QVERIFY2(why.contains(reason), qPrintable(why));
    QVERIFY(!checkXmlReply(reply.toStdString()));
}

void TstReplyCheck::limitsAreTheCallers() {
    ReplyLimits small;
    small.maxBytes = 10;
    small.maxDepth = 2;
    QString why;
    QVERIFY(!checkXmlReply(QByteArray("<a>0123456789</a>"), &why, small));
    QCOMPARE(why, QStringLiteral("the reply is longer than 10 bytes (17 bytes)"));
    QVERIFY(!checkXmlReply(QByteArray("<a><b><c/></b></a>"), &why, ReplyLimits{100, 2}));
    QVERIFY(checkXmlReply(QByteArray("<a><b/></a>"), &why, ReplyLimits{100, 2}));
    // The default takes the largest download reply: ten persons' tax data.
    QVERIFY(ReplyLimits().maxBytes >= 32 * 1024 * 1024);
}

QTEST_GUILESS_MAIN(TstReplyCheck)
#include "tst_replycheck.moc"
