// The T1013 and pre-authorised debit requests: their envelopes, the cut of the SOAP document
// out of a reply, the reading of each code list, and the whole exchange with a loopback fake of
// the CRA's two services that the program trusts through its configuration file.

#include "craformroutes.h"
#include "ct1appconfig.h"
#include "netfilegen.h"
#include "secretstore.h"
#include "t1013padrequest.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "trustedserverfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <tinyxml.h>

namespace {

const QByteArray kEfiler = "K4471";
// A password with characters that XML must escape, and one outside ASCII.
const QByteArray kPassword = "p<w&d\xc3\xa9";

CT1AppConfig& cfg() {
    return TabWndApp::getMainApp()->m_config;
}

QByteArray requestLog() {
    CString path;
    TabWndApp::getMainApp()->getFilingLogFilePath(path, 1);
    QFile f(path.toQString());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no log>");
}

std::map<std::string, std::string> t1013Keys() {
    return {{"efilerid", kEfiler.toStdString()},
            {"password", kPassword.toStdString()},
            {"taxyear", "2022"}};
}

std::map<std::string, std::string> padKeys() {
    return {{"efilerid", kEfiler.toStdString()},
            {"password", kPassword.toStdString()},
            {"softwarecode", "V22P"},
            {"revdate", "2023-04-17"},
            {"sin", "046454286"}};
}

// The envelope heads and ends, line by line as the services expect them.
const QByteArray kT1013Head =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<soap-env:Envelope xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n"
    "<soap-env:Header>\r\n"
    "<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
    "oasis-200401-wss-wssecurity-secext-1.0.xsd\">\r\n"
    "<wsse:UsernameToken>\r\n"
    "<wsse:Username>K4471</wsse:Username>\r\n"
    "<wsse:Password>p&lt;w&amp;d&#233;</wsse:Password>\r\n"
    "</wsse:UsernameToken>\r\n"
    "</wsse:Security>\r\n"
    "</soap-env:Header>\r\n"
    "<soap-env:Body>\r\n"
    "<tris:Request xmlns:tris=\"http://www.ccra-adrc.gc.ca/tris\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema\" xsi:type=\"tris:Request\">"
    "<type>2022</type><file>";
const QByteArray kT1013End =
    "</file>\r\n</tris:Request>\r\n</soap-env:Body>\r\n</soap-env:Envelope>";
const QByteArray kPadHead =
    "<soap-env:Envelope  \r\n"
    "  xmlns=\"http://www.cra-arc.gc.ca/xmlns/padrq/request/1-0-0\" \r\n"
    "  xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\"  \r\n"
    "  xmlns:padrq=\"http://www.cra-arc.gc.ca/xmlns/padrq/request/1-0-0\" \r\n"
    "  xmlns:pad=\"http://www.cra-arc.gc.ca/xmlns/pad/1-0-0\"> \r\n"
    "<soap-env:Body> \r\n"
    "    <padrq:PadCreateRequest> \r\n"
    "      <padrq:TransmitterEfilerNumber>K4471</padrq:TransmitterEfilerNumber>             \r\n"
    "         <padrq:PasswordIdentifier>p&lt;w&amp;d\xc3\xa9</padrq:PasswordIdentifier>"
    "             \r\n"
    "         <padrq:SoftwareIdentifier>V22P</padrq:SoftwareIdentifier>            \r\n"
    "         <padrq:SoftwareRevisionDate>2023-04-17</padrq:SoftwareRevisionDate>             \r\n"
    "         <padrq:TaxpayerSocialInsuranceNumber>046454286</padrq:TaxpayerSocialInsuranceNumber>"
    "             \r\n";
const QByteArray kPadEnd = "</padrq:PadCreateRequest>\r\n</soap-env:Body>\r\n</soap-env:Envelope>";

// A request document as the writers leave it: lines ending in CR LF or LF, a name outside ASCII.
const QByteArray kDocument = "<tris:BatchRequest>\r\n<tris:Name>Hélène</tris:Name>\n"
                             "<tris:SIN>046454286</tris:SIN>\r\n</tris:BatchRequest>\r\n";

QStringList listOf(const std::list<CString>& l) {
    QStringList out;
    for (const CString& s : l)
        out << s.toQString();
    return out;
}

// Parses the SOAP document of a reply file and reads it with the reader of that service.
StructT1013SoapResult readReply(bool isT1013, const QByteArray& name) {
    StructT1013SoapResult r;
    CString xml;
    if (!cutSoapDocument(CString(FakeCraService::fixture(isT1013 ? "t1013" : "pad", name)), xml))
        return r;
    TiXmlDocument doc;
    doc.Parse(xml.GetString());
    if (isT1013)
        parseT1013SoapResponseResult(doc.RootElement(), &r);
    else
        parseT183PADSoapResponseResult(doc.RootElement(), &r);
    return r;
}

} // namespace

class TstT1013PadRequest : public QObject, private TrustedServerFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void envelopes_data();
    void envelopes();
    void lineEndInAValueKept_data();
    void lineEndInAValueKept();
    void documentNotReadable();
    void cutOfTheReply_data();
    void cutOfTheReply();
    void t1013CodeLists_data();
    void t1013CodeLists();
    void padCodeLists_data();
    void padCodeLists();
    void readersOfAnEmptyEnvelope();

    void exchangeWithTheService_data();
    void exchangeWithTheService();
    void failures_data();
    void failures();
    void noServer();
    void testModeLogsTheRequestWithoutThePassword_data();
    void testModeLogsTheRequestWithoutThePassword();
    void testModeLogMasksTheAuthorisationsClient();

private:
    QString writeDocument(const QByteArray& content);

    MemorySecretStore m_secrets;
    QTemporaryDir m_dir;
    std::unique_ptr<FakeCraService> m_cra;
    // Answers the service with the reply file of its folder and the status.
    void serve(bool isT1013, const QByteArray& name, int status = 200);
};

void TstT1013PadRequest::initTestCase() {
    const QString failed = startTrustedServer("CRAProdHost");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    TestApp::app()->setSecretStore(&m_secrets);
    QCOMPARE(TestApp::app()->initApp(), 0);
    QCOMPARE(cfg().T1013SERVER.toQString(), m_host);
    m_cra = std::make_unique<FakeCraService>(*m_server);
}

void TstT1013PadRequest::init() {
    m_server->clearRequests();
    serve(true, "accepted");
    serve(false, "accepted");
    cfg().MODEDEBUG = false;
    cfg().T1013SERVER = CString(m_host);
}

void TstT1013PadRequest::serve(bool isT1013, const QByteArray& name, int status) {
    serveCraForm(*m_cra, isT1013, name, status);
}

QString TstT1013PadRequest::writeDocument(const QByteArray& content) {
    const QString path = m_dir.filePath(QStringLiteral("doc.xml"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(content);
    return path;
}

void TstT1013PadRequest::envelopes_data() {
    QTest::addColumn<bool>("isT1013");
    QTest::addColumn<QByteArray>("expected");
    // The T1013 envelope declares ISO-8859-1: characters outside ASCII go as references, so
    // the bytes read the same in UTF-8. The PAD envelope is UTF-8 as it stands.
    QTest::newRow("T1013") << true
                           << kT1013Head +
                                  "<tris:BatchRequest><tris:Name>H&#233;l&#232;ne</tris:Name>"
                                  "<tris:SIN>046454286</tris:SIN></tris:BatchRequest>" +
                                  kT1013End;
    QTest::newRow("PAD") << false
                         << kPadHead +
                                "<tris:BatchRequest><tris:Name>Hélène</tris:Name>"
                                "<tris:SIN>046454286</tris:SIN></tris:BatchRequest>" +
                                kPadEnd;
}

void TstT1013PadRequest::envelopes() {
    QFETCH(bool, isT1013);
    QFETCH(QByteArray, expected);
    const QString doc = writeDocument(kDocument);
    CString request("kept:");
    QCOMPARE(GetT1013OrT183PadRequest(isT1013, isT1013 ? t1013Keys() : padKeys(),
                                      doc.toUtf8().constData(), request),
             0);
    // Appended to what the text held.
    QCOMPARE(request.bytes(), "kept:" + expected);
}

void TstT1013PadRequest::lineEndInAValueKept_data() {
    QTest::addColumn<bool>("isT1013");
    QTest::newRow("T1013") << true;
    QTest::newRow("PAD") << false;
}

// The envelope drops the document's own line ends; one typed inside a value is written as
// references, so it reaches the service and the words on either side stay apart.
void TstT1013PadRequest::lineEndInAValueKept() {
    QFETCH(bool, isT1013);
    const QByteArray value = netfile::xmlEscaped("12 Main St\r\nUnit 4\nRear");
    QCOMPARE(value, QByteArray("12 Main St&#13;&#10;Unit 4&#10;Rear"));
    const QString doc = writeDocument("<tris:BatchRequest>\r\n<tris:Street>" + value +
                                      "</tris:Street>\r\n</tris:BatchRequest>\r\n");
    CString request;
    QCOMPARE(GetT1013OrT183PadRequest(isT1013, isT1013 ? t1013Keys() : padKeys(),
                                      doc.toUtf8().constData(), request),
             0);
    const QByteArray head = isT1013 ? kT1013Head : kPadHead;
    const QByteArray end = isT1013 ? kT1013End : kPadEnd;
    QCOMPARE(request.bytes(),
             head +
                 "<tris:BatchRequest><tris:Street>12 Main St&#13;&#10;Unit 4&#10;Rear"
                 "</tris:Street></tris:BatchRequest>" +
                 end);
}

void TstT1013PadRequest::documentNotReadable() {
    const QByteArray missing = m_dir.filePath(QStringLiteral("missing.xml")).toUtf8();
    CString request;
    QCOMPARE(GetT1013OrT183PadRequest(true, t1013Keys(), missing.constData(), request), -100);

    // The request stops there: nothing is posted, and the log says so.
    StructT1013SoapResult r;
    auto keys = padKeys();
    QCOMPARE(T1013orT183PadSOAP_request(false, keys, missing.constData(), &r), -1);
    QCOMPARE(r.m_strMessage, CString("request creation failed."));
    QVERIFY(r.m_listCodes.empty());
    QVERIFY(m_server->requests().isEmpty());
    const QByteArray log = requestLog();
    QVERIFY2(log.startsWith("\n\n") && log.endsWith("\nrequest creation failed.\n"), log);
}

void TstT1013PadRequest::cutOfTheReply_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("multipart text around")
        << QByteArray(
               "--b\r\nContent-Type: text/xml\r\n\r\n<?xml version=\"1.0\"?><soapenv:Envelope>"
               "<a/></soapenv:Envelope>\r\n--b--\r\n")
        << true << QByteArray("<?xml version=\"1.0\"?><soapenv:Envelope><a/></soapenv:Envelope>");
    QTest::newRow("the document alone")
        << QByteArray("<?xml version=\"1.0\"?><soapenv:Envelope/></soapenv:Envelope>") << true
        << QByteArray("<?xml version=\"1.0\"?><soapenv:Envelope/></soapenv:Envelope>");
    QTest::newRow("first end tag") << QByteArray("<?xml?>x</soapenv:Envelope>y</soapenv:Envelope>")
                                   << true << QByteArray("<?xml?>x</soapenv:Envelope>");
    QTest::newRow("no declaration")
        << QByteArray("<soapenv:Envelope></soapenv:Envelope>") << false << QByteArray();
    QTest::newRow("no end") << QByteArray("<?xml version=\"1.0\"?><soapenv:Envelope>") << false
                            << QByteArray();
    QTest::newRow("end only before the declaration")
        << QByteArray("</soapenv:Envelope><?xml version=\"1.0\"?>") << false << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
}

void TstT1013PadRequest::cutOfTheReply() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, cut);
    QFETCH(QByteArray, xml);
    CString out("stale");
    QCOMPARE(cutSoapDocument(CString(reply), out), cut);
    QCOMPARE(out.bytes(), xml);
}

void TstT1013PadRequest::t1013CodeLists_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("message");
    QTest::newRow("batch code, then two form codes")
        << QByteArray("accepted") << 1 << "RC4471-2208" << QStringList{"0000", "1001", "1002"}
        << "response codes: 0000 1001 1002 ";
    QTest::newRow("two forms received")
        << QByteArray("twoforms") << 2 << "RC4471-2209" << QStringList{"0000", "1001", "1001"}
        << "response codes: 0000 1001 1001 ";
    QTest::newRow("no confirmation") << QByteArray("noconfirmation") << 1 << ""
                                     << QStringList{"0000", "1001"} << "response codes: 0000 1001 ";
    QTest::newRow("no codes") << QByteArray("nocodes") << 1 << "RC4471-2210" << QStringList()
                              << "response codes: ";
    QTest::newRow("batch code, then the rejection codes")
        << QByteArray("rejected") << 0 << "" << QStringList{"0100", "E012", "E207"}
        << "response codes: 0100 E012 E207 ";
    QTest::newRow("fault") << QByteArray("fault") << 0 << "" << QStringList()
                           << "response codes:  Fault code: soapenv:Server details:The security "
                              "token could not be authenticated";
}

void TstT1013PadRequest::t1013CodeLists() {
    QFETCH(QByteArray, reply);
    QFETCH(int, count);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, codes);
    QFETCH(QString, message);
    const StructT1013SoapResult r = readReply(true, reply);
    QCOMPARE(r.m_iReceivedFormsCount, count);
    QCOMPARE(r.m_strConfirmation.toQString(), confirmation);
    QCOMPARE(listOf(r.m_listCodes), codes);
    QCOMPARE(r.m_strMessage.toQString(), message);
}

void TstT1013PadRequest::padCodeLists_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("message");
    QTest::newRow("confirmation") << QByteArray("accepted") << "PAD-00731" << QStringList{"0000"}
                                  << "Agreement received.\n";
    QTest::newRow("confirmation and rejection: the rejection's codes")
        << QByteArray("confirmedrejected") << "PAD-00732" << QStringList{"2101", "2107"}
        << "Payment date is in the past.\nAmount exceeds the balance owing.\n";
    QTest::newRow("rejection and processing error: the last decides")
        << QByteArray("processingerror") << "" << QStringList{"3001"} << "Try again later.\n";
    QTest::newRow("processing and system error: the last decides")
        << QByteArray("systemerror") << "" << QStringList{"9999"} << "System unavailable.\n";
    QTest::newRow("fault") << QByteArray("fault") << "" << QStringList() << "Invalid transmitter.";
}

void TstT1013PadRequest::padCodeLists() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, codes);
    QFETCH(QString, message);
    const StructT1013SoapResult r = readReply(false, reply);
    QCOMPARE(r.m_iReceivedFormsCount, 0);
    QCOMPARE(r.m_strConfirmation.toQString(), confirmation);
    QCOMPARE(listOf(r.m_listCodes), codes);
    QCOMPARE(r.m_strMessage.toQString(), message);
}

void TstT1013PadRequest::readersOfAnEmptyEnvelope() {
    // Nothing to read leaves the record as it was, but for the T1013's message head; a null
    // element is read as an empty one.
    TiXmlDocument doc;
    doc.Parse("<soapenv:Envelope><soapenv:Body/></soapenv:Envelope>");
    for (TiXmlElement* e : {doc.RootElement(), static_cast<TiXmlElement*>(nullptr)}) {
        StructT1013SoapResult t1013;
        QCOMPARE(parseT1013SoapResponseResult(e, &t1013), 0);
        QCOMPARE(t1013.m_strMessage, CString("response codes: "));
        QVERIFY(t1013.m_listCodes.empty() && t1013.m_strConfirmation.IsEmpty());
        StructT1013SoapResult pad;
        pad.m_strMessage = "kept";
        QCOMPARE(parseT183PADSoapResponseResult(e, &pad), 0);
        QCOMPARE(pad.m_strMessage, CString("kept"));
        QVERIFY(pad.m_listCodes.empty() && pad.m_strConfirmation.IsEmpty());
    }
}

void TstT1013PadRequest::exchangeWithTheService_data() {
    QTest::addColumn<bool>("isT1013");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("T1013") << true << QByteArray(FakeCraService::kT1013Path)
                           << QByteArray("accepted")
                           << QByteArray("response codes: 0000 1001 1002 ");
    QTest::newRow("PAD")
        << false << QByteArray(FakeCraService::kPadPath) << QByteArray("confirmedrejected")
        << QByteArray("Payment date is in the past.\nAmount exceeds the balance owing.\n");
}

void TstT1013PadRequest::exchangeWithTheService() {
    QFETCH(bool, isT1013);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, message);
    serve(isT1013, reply);
    const QString doc = writeDocument(kDocument);
    auto keys = isT1013 ? t1013Keys() : padKeys();
    StructT1013SoapResult r;
    QCOMPARE(T1013orT183PadSOAP_request(isT1013, keys, doc.toUtf8().constData(), &r), 0);
    QCOMPARE(r.m_strMessage.bytes(), message);

    // One post, to the service's path, as UTF-8 SOAP, with the EFILER's credentials.
    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& sent = m_server->requests().first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.path(), path);
    QCOMPARE(sent.header("Content-Type"), QByteArray("text/xml; charset=UTF-8"));
    QVERIFY(sent.body.contains("<tris:SIN>046454286</tris:SIN></tris:BatchRequest>"));
    QVERIFY(sent.body.contains(
        isT1013 ? "<wsse:Username>K4471</wsse:Username>\r\n"
                  "<wsse:Password>p&lt;w&amp;d&#233;</wsse:Password>"
                : "<padrq:TransmitterEfilerNumber>K4471</padrq:TransmitterEfilerNumber>"));
    if (!isT1013)
        QVERIFY(sent.body.contains(
            "<padrq:PasswordIdentifier>p&lt;w&amp;d\xc3\xa9</padrq:PasswordIdentifier>"));

    // The log: the time line, the reply as received, the cut document and the message.
    const QByteArray replyText = FakeCraService::fixture(isT1013 ? "t1013" : "pad", reply);
    CString xml;
    QVERIFY(cutSoapDocument(CString(replyText), xml));
    const QByteArray log = requestLog();
    QVERIFY2(log.startsWith("\n\n"), log);
    QVERIFY2(log.endsWith(replyText + "xml=>\n" + xml.bytes() + message + "\n\n"), log);
    QVERIFY(!log.contains("p&lt;w") && !log.contains("p<w&d"));
}

void TstT1013PadRequest::failures_data() {
    QTest::addColumn<bool>("isT1013");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("logLine");
    // The PAD is traced with the T1013's words.
    QTest::newRow("T1013 service unavailable")
        << true << QByteArray("notxml") << 503 << -10 << QByteArray("web service failed.")
        << QByteArray("T1013 web service failed.\n");
    QTest::newRow("PAD service unavailable")
        << false << QByteArray("fault") << 503 << -10 << QByteArray("web service failed.")
        << QByteArray("T1013 web service failed.\n");
    // A SOAP server sends its faults with status 500: the fault is read and shown.
    QTest::newRow("T1013 fault with status 500")
        << true << QByteArray("fault") << 500 << 0
        << QByteArray("response codes:  Fault code: soapenv:Server details:The security token "
                      "could not be authenticated")
        << QByteArray("xml=>\n<?xml");
    QTest::newRow("PAD fault with status 500")
        << false << QByteArray("fault") << 500 << 0 << QByteArray("Invalid transmitter.")
        << QByteArray("xml=>\n<?xml");
    QTest::newRow("T1013 reply not XML")
        << true << QByteArray("notxml") << 200 << -100 << QByteArray("response parse failed.")
        << QByteArray("cannot parse returned response.\n");
    QTest::newRow("PAD reply empty")
        << false << QByteArray("none") << 200 << -100 << QByteArray("response parse failed.")
        << QByteArray("xml=>\ncannot parse returned response.\n");
}

void TstT1013PadRequest::failures() {
    QFETCH(bool, isT1013);
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(int, rc);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, logLine);
    serve(isT1013, reply, status);
    const QString doc = writeDocument(kDocument);
    auto keys = isT1013 ? t1013Keys() : padKeys();
    StructT1013SoapResult r;
    r.m_strConfirmation = "kept";
    QCOMPARE(T1013orT183PadSOAP_request(isT1013, keys, doc.toUtf8().constData(), &r), rc);
    QCOMPARE(r.m_strMessage.bytes(), message);
    QCOMPARE(r.m_strConfirmation, CString("kept"));
    QVERIFY(r.m_listCodes.empty());
    QCOMPARE(m_server->requests().size(), 1);
    const QByteArray log = requestLog();
    QVERIFY2(log.contains(logLine), log);
    QVERIFY2(log.endsWith(message + "\n\n"), log);
}

void TstT1013PadRequest::noServer() {
    cfg().T1013SERVER = CString(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
    const QString doc = writeDocument(kDocument);
    auto keys = t1013Keys();
    StructT1013SoapResult r;
    QCOMPARE(T1013orT183PadSOAP_request(true, keys, doc.toUtf8().constData(), &r), -10);
    QCOMPARE(r.m_strMessage, CString("web service failed."));
    QVERIFY(requestLog().endsWith("T1013 web service failed.\nweb service failed.\n\n"));
}

void TstT1013PadRequest::testModeLogsTheRequestWithoutThePassword_data() {
    QTest::addColumn<bool>("isT1013");
    QTest::addColumn<QByteArray>("maskedLine");
    QTest::newRow("T1013") << true << QByteArray("<wsse:Password>********</wsse:Password>");
    QTest::newRow("PAD") << false
                         << QByteArray(
                                "<padrq:PasswordIdentifier>********</padrq:PasswordIdentifier>");
}

void TstT1013PadRequest::testModeLogsTheRequestWithoutThePassword() {
    QFETCH(bool, isT1013);
    QFETCH(QByteArray, maskedLine);
    cfg().MODEDEBUG = true;
    const QString doc = writeDocument(kDocument);
    auto keys = isT1013 ? t1013Keys() : padKeys();
    StructT1013SoapResult r;
    QCOMPARE(T1013orT183PadSOAP_request(isT1013, keys, doc.toUtf8().constData(), &r), 0);
    // The service got the password; the log holds the request alone, with the password masked.
    QCOMPARE(m_server->requests().size(), 1);
    const QByteArray sent = m_server->requests().first().body;
    QByteArray expected = sent;
    expected.replace(isT1013 ? QByteArray("p&lt;w&amp;d&#233;")
                             : QByteArray("p&lt;w&amp;d\xc3\xa9"),
                     "********");
    // As in every request log, the S.I.N. elements keep their last three digits only.
    expected.replace("<padrq:TaxpayerSocialInsuranceNumber>046454286<",
                     "<padrq:TaxpayerSocialInsuranceNumber>******286<");
    QVERIFY(expected != sent);
    const QByteArray log = requestLog();
    QCOMPARE(log, expected);
    QVERIFY(log.contains(maskedLine));
}

void TstT1013PadRequest::testModeLogMasksTheAuthorisationsClient() {
    // The T1013 names its client by the SIN, and its document number begins with it.
    cfg().MODEDEBUG = true;
    const QString doc = writeDocument(
        "<tris:BatchForms>\r\n<tris:PreparerSection>\r\n<tris:PreparerID>K4471</tris:PreparerID>"
        "\r\n<tris:UniqueDocumentNumber>04645428620230302</tris:UniqueDocumentNumber>\r\n"
        "</tris:PreparerSection>\r\n<tris:TaxpayerSection>\r\n<tris:ClientID>046454286"
        "</tris:ClientID>\r\n</tris:TaxpayerSection>\r\n</tris:BatchForms>");
    auto keys = t1013Keys();
    StructT1013SoapResult r;
    QCOMPARE(T1013orT183PadSOAP_request(true, keys, doc.toUtf8().constData(), &r), 0);
    QVERIFY(m_server->requests().first().body.contains("<tris:ClientID>046454286<"));
    const QByteArray log = requestLog();
    QVERIFY2(!log.contains("046454286"), log.constData());
    QVERIFY(log.contains("<tris:ClientID>******286</tris:ClientID>"));
    QVERIFY(log.contains("<tris:UniqueDocumentNumber>******302</tris:UniqueDocumentNumber>"));
    QVERIFY(log.contains("<tris:PreparerID>K4471</tris:PreparerID>"));
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstT1013PadRequest)
#include "tst_t1013padrequest.moc"
