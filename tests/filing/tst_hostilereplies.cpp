// Replies no CRA service would write, sent by a loopback fake that the program trusts: 100,000
// nested levels (which overflowed the XML library's stack), malformed text and a document type.
// Every filing request refuses them before the XML library reads them, answers with its own
// unreadable-reply code and says why in its record and in the run log.
#include "craefile.h"
#include "ct1appconfig.h"
#include "fakecraservice.h"
#include "netfilerequest.h"
#include "t1013padrequest.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "trustedserverfixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

CT1AppConfig& cfg() {
    return TabWndApp::getMainApp()->m_config;
}

QByteArray envelope(const QByteArray& inside) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope><soapenv:Body>" + inside +
           "</soapenv:Body></soapenv:Envelope>";
}

QByteArray nested(int levels) {
    QByteArray open, close;
    for (int i = 0; i < levels; ++i) {
        open += "<t1rsp:A>";
        close += "</t1rsp:A>";
    }
    return open + close;
}

QByteArray runLog() {
    QFile f(TabWndApp::getMainApp()->m_runLogPath.toQString());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstHostileReplies : public QObject, private TrustedServerFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyRequestRefusesTheReply_data();
    void everyRequestRefusesTheReply();

private:
    QString writeFile(const QString& name, const QByteArray& content);

    std::unique_ptr<FakeCraService> m_cra;
    QTemporaryDir m_dir;
};

void TstHostileReplies::initTestCase() {
    const QString failed = startTrustedServer("CRAProdHost");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(TestApp::app()->initApp(), 0);
    for (const CString* host :
         {&cfg().EOLSERVER, &cfg().T1135SERVER, &cfg().T1013SERVER, &cfg().NETFILESERVER})
        QCOMPARE(host->toQString(), m_host);
    m_cra = std::make_unique<FakeCraService>(*m_server);
}

QString TstHostileReplies::writeFile(const QString& name, const QByteArray& content) {
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return QString();
    return path;
}

void TstHostileReplies::everyRequestRefusesTheReply_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reason");
    const QList<QPair<QByteArray, QString>> replies = {
        {envelope(nested(100000)), "nests more than 256 elements deep"},
        {envelope("<ResultCode>180</ResultCode><t1rsp:A b=\"c></t1rsp:A>"), "not well-formed XML"},
        {"<?xml version=\"1.0\"?><!DOCTYPE soapenv:Envelope [<!ENTITY x \"180\">]>"
         "<soapenv:Envelope><soapenv:Body>&x;</soapenv:Body></soapenv:Envelope>",
         "document type declaration"}};
    const QStringList names = {"nested 100,000 levels", "malformed", "document type"};
    for (const QString& request :
         {"EFILE", "T1135", "T1013", "PAD", "NETFILE terms", "NETFILE return"})
        for (int i = 0; i < replies.size(); ++i)
            QTest::newRow(qPrintable(request + ", " + names[i]))
                << request << replies[i].first << replies[i].second;
}

void TstHostileReplies::everyRequestRefusesTheReply() {
    QFETCH(QString, request);
    QFETCH(QByteArray, reply);
    QFETCH(QString, reason);
    for (const char* path :
         {FakeCraService::kEfilePath, FakeCraService::kT1135Path, FakeCraService::kT1013Path,
          FakeCraService::kPadPath, FakeCraService::kNetfilePath})
        m_cra->setReply(path, reply);
    m_cra->clearRequests();

    int code = 0;
    CString failReason;
    if (request == "EFILE" || request == "T1135") {
        const bool t1 = request == "EFILE";
        const QString work =
            writeFile("work.xml", t1 ? "<t1:T1Return><t1:A>1</t1:A></t1:T1Return>"
                                     : "<t1135:ForeignIncomeVerificationStatement></"
                                       "t1135:ForeignIncomeVerificationStatement>");
        EfileKeyMap keys{{"efilerID", "X9A1B"}, {"efpasd", "pw"}};
        if (t1) {
            StructEOLSoapResult r;
            code = EOLSOAP_request(keys, work.toUtf8().constData(), &r);
            QCOMPARE(r.m_strResultCode, CString("-1"));
            QCOMPARE(r.m_strErrorCodes, CString("response error"));
            failReason = r.m_strFailReason;
        } else {
            StructT1135SoapResult r;
            code = T1135SOAP_request(keys, work.toUtf8().constData(), &r);
            QCOMPARE(r.m_iAccepted, 0);
            QVERIFY(r.m_strResultCode.IsEmpty());
            failReason = r.m_strFailReason;
        }
        QCOMPARE(code, 1);
    } else if (request == "T1013" || request == "PAD") {
        const QString doc = writeFile("doc.xml", "<Document/>");
        std::map<std::string, std::string> keys{
            {"efilerid", "X9A1B"},     {"password", "pw"},        {"taxyear", "2022"},
            {"softwarecode", "VN22P"}, {"revdate", "2023-04-17"}, {"sin", "046454286"}};
        StructT1013SoapResult r;
        code = T1013orT183PadSOAP_request(request == "T1013", keys, doc.toUtf8().constData(), &r);
        QCOMPARE(code, int(T1013PadReplyNotXml));
        QCOMPARE(r.m_strMessage, CString("response parse failed."));
        QVERIFY(r.m_strConfirmation.IsEmpty());
        failReason = r.m_strFailReason;
    } else if (request == "NETFILE terms") {
        StructNetfileSoapResult r;
        QCOMPARE(NetfileSOAP_request1_internal(&r, false), 51);
        failReason = r.m_strFailReason;
    } else {
        const QString work = writeFile("netfile.xml", "<t1:T1Return><t1:A>1</t1:A></t1:T1Return>");
        std::map<std::string, std::string> keys{
            {"sin", "046454286"}, {"bod", "1980-03-01"}, {"agreement", "1"}, {"accesscode", "A"}};
        StructNetfileSoapResult r;
        QCOMPARE(NetfileSOAP_request2(keys, work.toUtf8().constData(), &r), 1);
        QVERIFY(!r.m_bAccepted);
        failReason = r.m_strFailReason;
    }
    // The reply did reach the program: it was refused, not lost.
    QCOMPARE(m_cra->requests().size(), 1);
    QVERIFY2(failReason.toQString().contains(reason), failReason.GetString());
    QVERIFY(runLog().contains("reply refused: " + failReason.bytes()));
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstHostileReplies)
#include "tst_hostilereplies.moc"
