/*
 * Runs the EFILE (T1 return) and T1135 filing requests end to end against a loopback fake service
 * that the application trusts through its run configuration, and checks the request sent, the
 * result structure and the result log. initTestCase starts the trusted server, writes the run ini
 * that points both server settings at it and initializes the application once. init then resets
 * the shared configuration, the client time-out, the fake's routes and recorded requests, writes
 * fresh work files and deletes the result log, so each test sees only its own traffic. Most tests
 * set a reply on a path (fixture, silent, delayed or with a status), call file() and inspect the
 * outcome, while masking, links and acceptedCodes call helper functions directly.
 */
#include "craefile.h"
#include "crafilingpost.h"
#include "ct1appconfig.h"
#include "fakecraservice.h"
#include "qwebclient.h"
#include "secretstore.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "trustedserverfixture.h"

#include <QtTest>

#include <tinyxml.h>

#include <memory>

namespace {

using Cra = FakeCraService;

// The application's own configuration object; tests change it in place, so a value set here lasts
// into later tests until init or cleanup resets it.
CT1AppConfig& cfg() {
    return TabWndApp::getMainApp()->m_config;
}

// Gives an empty array when the file cannot be opened, so a missing result log reads the same as
// an empty one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Asks the application for the filing log path with argument 1; init deletes this same file and
// every log check reads it back.
QString resultLogPath() {
    CString path;
    TabWndApp::getMainApp()->getFilingLogFilePath(path, 1);
    return path.toQString();
}

QByteArray resultLog() {
    return readFile(resultLogPath());
}

// The keys of a T1 return with an unsigned T183; the password needs escaping.
EfileKeyMap efileKeys() {
    return {{"efilerID", "X9A1B"}, {"efpasd", "pa<ss>&wd"}, {"dcn", "D1234567"},
            {"ENOAFlag", "1"},     {"precntctcode", "2"},   {"postcntctcode", "3"},
            {"firsttime", "0"},    {"esigned_needed", " "}, {"esigned", "0"},
            {"testcaseID", "7"},   {"origip", "10.1.2.3"}};
}

// A T1 return as the return XML writer leaves it: CR CR LF line ends, text around it.
const QByteArray kT1Document = "<t1:T1Return xmlns:t1=\"urn:t1\">\r\r\n"
                               "<tp:TaxpayerSocialInsuranceNumber>046454286"
                               "</tp:TaxpayerSocialInsuranceNumber>\r\r\n"
                               "<tp:SpouseSocialInsuranceNumber>130692544"
                               "</tp:SpouseSocialInsuranceNumber>\r\n"
                               "<t1:Line>x\ry</t1:Line>\r\r\r\n"
                               "</t1:T1Return>";
// init writes this with "head" before and "tail" after it, so t1135PostCutsItsStatement can check
// that only the text from the start tag to the end tag is sent.
const QByteArray kT1135Document =
    "<t1135:ForeignIncomeVerificationStatement>\r\r\n<t1135:Amount>250000</t1135:Amount>\r\r\n"
    "</t1135:ForeignIncomeVerificationStatement>";

// The HTML form of the whole reply, as a record's message holds it by default.
QByteArray escapedReply(const QByteArray& reply) {
    // Fills the "@REPLY@" placeholder of the data rows; for example, the unknown code 999 leaves
    // the whole reply, escaped this way, as the message.
    return QString::fromUtf8(reply).toHtmlEscaped().toUtf8();
}

// A log whose lines must match expected, where "@TIME@" stands for the current time text.
bool logMatches(const QByteArray& log, const QByteArray& expected) {
    // Each literal piece between "@TIME@" markers is regex-escaped and the pieces are joined with
    // the time pattern. \A and \z anchor both ends, so the whole log must match and not just a
    // prefix. For example, "@TIME@\nX\n" accepts only a time text, a newline, X and a final
    // newline.
    QStringList parts;
    for (const QString& part : QString::fromUtf8(expected).split(QStringLiteral("@TIME@")))
        parts << QRegularExpression::escape(part);
    // Four digits, two, two, a space and then hours, minutes and seconds, each two digits.
    const QString time = QStringLiteral("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}");
    return QRegularExpression(QStringLiteral("\\A") + parts.join(time) + QStringLiteral("\\z"))
        .match(QString::fromUtf8(log))
        .hasMatch();
}

} // namespace

// The EFILE and T1135 requests against a loopback fake of the CRA that the program trusts
// through its configuration file.
class TstCraEfile : public QObject, private TrustedServerFixture {
    Q_OBJECT
private slots:
    // Runs once before every test function; it starts the server and initializes the application.
    void initTestCase();
    // Runs before each test function and before each data row.
    void init();
    // Runs after each test function and data row.
    void cleanup();

    void postIsByteExact();
    void t1135PostCutsItsStatement();
    void efileReplies_data();
    void efileReplies();
    void t1135Replies_data();
    void t1135Replies();
    void buildFailures_data();
    void buildFailures();
    void transport_data();
    void transport();
    void otherCaIsRefused();
    void resultLogBothModes_data();
    void resultLogBothModes();
    void testModeLogHidesSecrets();
    void resultLogIsOwnerOnly();
    void masking_data();
    void masking();
    void links_data();
    void links();
    void acceptedCodes_data();
    void acceptedCodes();

private:
    // Writes content to a new file in the current temporary directory and gives its path.
    QString writeWorkFile(const QByteArray& content);
    // Runs one request of the kind (true: EFILE) and gives its code.
    int file(bool t1Return, EfileKeyMap& keys, StructEOLSoapResult* efile,
             StructT1135SoapResult* t1135);

    // Handed to the test application as its secret store before initApp runs.
    MemorySecretStore m_secrets;
    // Wraps the fixture's server; created only after the application is initialized.
    std::unique_ptr<FakeCraService> m_cra;
    // Replaced in init, so each test writes its work files into a new directory and the previous
    // one is removed along with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_work;
    // Paths file() passes to the request; buildFailures points one of them at a malformed or
    // missing file for a single test.
    QString m_t1Path;
    QString m_t1135Path;
};

// The order is fixed: the server must be running before its host can go into the ini, and the
// secret store must be set before initApp reads the configuration.
void TstCraEfile::initTestCase() {
    // An empty text means the server started; otherwise the text says what failed.
    const QString failed = startTrustedServer("EOLSERVER");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Adds T1135SERVER and CRATestHost lines to the trusted-server ini built for EOLSERVER, so
    // both services point to the same fake host.
    QVERIFY(writeRunIni(trustedServerIni("EOLSERVER") + "T1135SERVER=" + m_host.toUtf8() +
                        "\nCRATestHost=" + m_host.toUtf8() + "\n"));
    TestApp::app()->setSecretStore(&m_secrets);
    QCOMPARE(TestApp::app()->initApp(), 0);
    // Confirms that initApp read both server settings from the ini just written.
    QCOMPARE(cfg().EOLSERVER.toQString(), m_host);
    QCOMPARE(cfg().T1135SERVER.toQString(), m_host);
    m_cra = std::make_unique<FakeCraService>(*m_server);
    // Guards against a missing fixture directory, which would otherwise make every reply test fail
    // less clearly.
    QVERIFY(!Cra::fixtureCases("efile").isEmpty());
}

void TstCraEfile::init() {
    // Restores the server settings and test mode, because transport and otherCaIsRefused repoint
    // the servers and the log tests turn MODEDEBUG on.
    cfg().EOLSERVER = CString(m_host);
    cfg().T1135SERVER = CString(m_host);
    cfg().MODEDEBUG = false;
    // Ten seconds by default; the silent and late cases lower it to 300 ms so they fail quickly.
    QWebClient::setDefaultTimeout(10000);
    // Clears the routes and recorded requests, so counts such as requestsTo(...).size() == 1 see
    // only this test's request.
    m_cra->clearRoutes();
    m_cra->clearRequests();
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // The T1 work file has an XML declaration before the document and CR CR LF after it, the way
    // the writer leaves it.
    m_t1Path = writeWorkFile("<?xml version=\"1.0\"?>\r\r\n" + kT1Document + "\r\r\n");
    m_t1135Path = writeWorkFile("head\r\r\n" + kT1135Document + "\r\r\ntail");
    // Each test then reads only the log that its own request wrote.
    QFile::remove(resultLogPath());
}

// Only MODEDEBUG is reset here; init resets the server settings before the next test.
void TstCraEfile::cleanup() {
    cfg().MODEDEBUG = false;
}

QString TstCraEfile::writeWorkFile(const QByteArray& content) {
    // The counter lives for the whole run, giving work1_2022.xml, work2_2022.xml and so on; that
    // keeps a third file written in buildFailures from overwriting the two from init. A failed
    // write aborts the whole run.
    static int n = 0;
    const QString path = m_work->filePath(QStringLiteral("work%1_2022.xml").arg(++n));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write the work file");
    return path;
}

// Sends the request of the chosen kind on the current work file and gives back that request's
// return code. The UTF-8 path is held in a local so constData stays valid during the call.
int TstCraEfile::file(bool t1Return, EfileKeyMap& keys, StructEOLSoapResult* efile,
                      StructT1135SoapResult* t1135) {
    const QByteArray path = (t1Return ? m_t1Path : m_t1135Path).toUtf8();
    return t1Return ? EOLSOAP_request(keys, path.constData(), efile)
                    : T1135SOAP_request(keys, path.constData(), t1135);
}

// The whole POST body must equal efile_request.xml with "@BODY@" replaced by the document, byte
// for byte.
void TstCraEfile::postIsByteExact() {
    m_cra->setFixture(Cra::kEfilePath, "efile", "accepted_180");
    EfileKeyMap keys = efileKeys();
    StructEOLSoapResult result;
    QCOMPARE(file(true, keys, &result, nullptr), 0);

    const QList<FakeRequest> got = m_cra->requestsTo(Cra::kEfilePath);
    QCOMPARE(got.size(), 1);
    const FakeRequest& r = got.first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.header("Host"), m_host.toUtf8());
    QCOMPARE(r.header("Content-Type"), QByteArray("text/xml; charset=UTF-8"));
    QVERIFY(!r.hasHeader("Authorization"));

    QByteArray expected = readFile(QStringLiteral(TEST_DATA_DIR "/efile_request.xml"));
    // Without the placeholder the later replace would silently do nothing.
    QVERIFY(expected.contains("@BODY@"));
    // The expected line ends are CR LF, like those of the sent envelope.
    expected.replace("\n", "\r\n");
    // Only CR CR LF turns into CR LF; a lone CR and the CR before it stay.
    QByteArray body = kT1Document;
    body.replace("\r\r\n", "\r\n");
    // Checks the setup: "x\ry" keeps its lone CR, and CR CR CR LF before the end tag becomes CR CR
    // LF, since only its last three bytes form the pattern.
    QVERIFY(body.contains("x\ry") && body.contains("\r\r\n</t1:T1Return>"));
    expected.replace("@BODY@", body);
    // Compared first as text for a readable difference on failure, then as bytes to catch encoding
    // differences.
    QCOMPARE(QString::fromUtf8(r.body), QString::fromUtf8(expected));
    QCOMPARE(r.body, expected);
    // Nothing may follow the closing envelope tag.
    QVERIFY(r.body.endsWith("</soapenv:Envelope>"));

    // The caller's map keeps the address the request sent.
    QCOMPARE(QString::fromStdString(keys.at("origip")), QStringLiteral("0.0.0.0"));
    // The accepted_180 fixture yields result code 180.
    QCOMPARE(result.m_strResultCode, CString("180"));
}

void TstCraEfile::t1135PostCutsItsStatement() {
    m_cra->setFixture(Cra::kT1135Path, "t1135", "accepted_480");
    EfileKeyMap keys = efileKeys();
    keys.erase("origip");
    StructT1135SoapResult result;
    QCOMPARE(file(false, keys, nullptr, &result), 0);
    QCOMPARE(QString::fromStdString(keys.at("origip")), QStringLiteral("0.0.0.0"));
    const QList<FakeRequest> got = m_cra->requestsTo(Cra::kT1135Path);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().header("Content-Type"), QByteArray("text/xml; charset=UTF-8"));
    QByteArray statement = kT1135Document;
    statement.replace("\r\r\n", "\r\n");
    // The statement travels in the return's envelope, inside t1rq:TaxReturnForm.
    QVERIFY(got.first().body.contains("<t1rq:TaxReturnForm>\r\n" + statement +
                                      "</t1rq:TaxReturnForm>\r\n</t1rq:EfileReturnRequest>"));
    // The "tail" text after the statement's end tag is not sent.
    QVERIFY(!got.first().body.contains("tail"));
    // A T1135 request goes only to its own path, never to the EFILE one.
    QVERIFY(m_cra->requestsTo(Cra::kEfilePath).isEmpty());
}

// Each row names a reply fixture and the return code and result fields that the EFILE request must
// produce from it.
void TstCraEfile::efileReplies_data() {
    QTest::addColumn<QString>("fixture"); // efile/<fixture>.xml; empty: an empty reply
    QTest::addColumn<int>("rc");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("transmission");
    QTest::addColumn<QByteArray>("cv");
    QTest::addColumn<QByteArray>("errorCodes");
    QTest::addColumn<QByteArray>("message"); // "@REPLY@": the whole reply, escaped

    // Text from the reply is HTML-escaped in the message (& becomes &amp;), while the newline
    // stays as it is.
    QTest::newRow("accepted 180") << "accepted_180" << 0 << QByteArray("180")
                                  << QByteArray("A1B2C3D4") << QByteArray("1") << QByteArray()
                                  << QByteArray("Your return was accepted.\nKeep this number "
                                                "&amp; the date for your records.");
    // With no message texts in the reply, the message falls back to the whole reply, escaped.
    QTest::newRow("accepted 1815 without texts keeps the reply")
        << "accepted_1815" << 0 << QByteArray("1815") << QByteArray("Z9Y8X7") << QByteArray("0")
        << QByteArray() << QByteArray("@REPLY@");
    QTest::newRow("accepted re-filing 580")
        << "accepted_580" << 0 << QByteArray("580") << QByteArray("R5800001") << QByteArray("2")
        << QByteArray() << QByteArray("Re-filed return accepted.");
    // Texts are joined with <br/>. Only the https hyperlink becomes a link, while a non-https
    // target is shown in parentheses after its escaped text.
    QTest::newRow("rejection with links")
        << "rejected_links" << 0 << QByteArray("200") << QByteArray() << QByteArray()
        << QByteArray()
        << QByteArray("The return was rejected: the client's date of birth does not match.<br/>"
                      "Check line 10100 &lt;b&gt;now&lt;/b&gt; &amp; resend.<br/>"
                      // one break more for each hyperlink, a sibling of the texts
                      "<br/><br/>"
                      "<br/><a href='https://www.canada.example/efile/rejects?code=1&amp;"
                      "x=&#39;y&#39;'>Rejection codes</a><br/>"
                      "<br/>Click &lt;here&gt; (javascript:alert(1))<br/>");
    QTest::newRow("hyperlink texts are Latin-1")
        << "rejected_latin1_link" << 0 << QByteArray("205") << QByteArray() << QByteArray()
        << QByteArray()
        << QByteArray("Rejected.<br/><br/><br/><a href='https://www.canada.example/d\xc3\xa9"
                      "clarations'>D\xc3\xa9"
                      "clarations</a><br/>");
    // Code 184 fills errorCodes with 52 and puts the code and the error message into the message
    // text.
    QTest::newRow("184 with a clue")
        << "processing_error_184" << 0 << QByteArray("184") << QByteArray() << QByteArray()
        << QByteArray("52")
        << QByteArray("The return could not be processed.<br/><br/>Error code: (52)<br/>"
                      "<br/>Error Message:<br/>The spouse's net income is missing.<br/>"
                      "Line 23600 &lt; 0.");
    QTest::newRow("system error: texts only")
        << "system_error" << 0 << QByteArray("190") << QByteArray() << QByteArray() << QByteArray()
        << QByteArray("The EFILE system is busy.<br/>Try again later.<br/><br/>");
    // A SOAP fault yields return code 0 but result code -100, with the fault string escaped as the
    // message.
    QTest::newRow("fault keeps -100")
        << "fault" << 0 << QByteArray("-100") << QByteArray() << QByteArray() << QByteArray()
        << QByteArray("Internal error &lt;E12&gt; &amp; retry");
    QTest::newRow("fault without a string")
        << "fault_without_string" << 0 << QByteArray("-100") << QByteArray() << QByteArray()
        << QByteArray() << QByteArray("XML fault error");
    QTest::newRow("EolResponse") << "eol_response" << 0 << QByteArray("132") << QByteArray()
                                 << QByteArray() << QByteArray()
                                 << QByteArray("132 means EFile system is not operational at "
                                               "this time.");
    QTest::newRow("form response under an EFILE request")
        << "frrms_rejection" << 0 << QByteArray("485") << QByteArray() << QByteArray()
        << QByteArray() << QByteArray("Statement rejected &amp; not filed.");
    QTest::newRow("unknown code keeps the reply")
        << "unknown_code" << 0 << QByteArray("999") << QByteArray() << QByteArray() << QByteArray()
        << QByteArray("@REPLY@");
    // A reply that is XML but has no known element gives return code -2 and result code -1.
    QTest::newRow("no known element")
        << "unknown_element" << -2 << QByteArray("-1") << QByteArray() << QByteArray()
        << QByteArray() << QByteArray("Efile error, no response, nor fault error");
    // A reply that cannot be parsed gives return code 1, "response error" in errorCodes and no
    // message.
    QTest::newRow("not XML") << "not_xml" << 1 << QByteArray("-1") << QByteArray() << QByteArray()
                             << QByteArray("response error") << QByteArray();
    // An empty reply is treated like one that is not XML.
    QTest::newRow("empty reply") << "" << 1 << QByteArray("-1") << QByteArray() << QByteArray()
                                 << QByteArray("response error") << QByteArray();
}

// Checks every result field and the production-mode log for one reply fixture.
void TstCraEfile::efileReplies() {
    QFETCH(QString, fixture);
    QFETCH(int, rc);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, transmission);
    QFETCH(QByteArray, cv);
    QFETCH(QByteArray, errorCodes);
    QFETCH(QByteArray, message);
    const QByteArray reply = fixture.isEmpty() ? QByteArray() : Cra::fixture("efile", fixture);
    // An empty fixture name stands for an empty reply; any other name must load a non-empty
    // fixture.
    QVERIFY(fixture.isEmpty() || !reply.isEmpty());
    m_cra->setReply(Cra::kEfilePath, reply);
    message.replace("@REPLY@", escapedReply(reply));

    EfileKeyMap keys = efileKeys();
    StructEOLSoapResult result;
    QCOMPARE(file(true, keys, &result, nullptr), rc);
    // Exactly one request is sent per call, with no retry.
    QCOMPARE(m_cra->requestsTo(Cra::kEfilePath).size(), 1);
    QCOMPARE(result.m_strResultCode.bytes(), code);
    QCOMPARE(result.m_strTransmissionNumber.bytes(), transmission);
    QCOMPARE(result.m_strCvIndicator.bytes(), cv);
    QCOMPARE(result.m_strErrorCodes.bytes(), errorCodes);
    QCOMPARE(QString::fromUtf8(result.m_strMessage.bytes()), QString::fromUtf8(message));

    // Production mode: the time, then the message unless the reply could not be read.
    const QByteArray expectedLog = rc == 1 ? QByteArray("@TIME@\n") : "@TIME@\n" + message + "\n";
    QVERIFY2(logMatches(resultLog(), expectedLog), resultLog().constData());
}

// Each row names a reply as service/case, or "silent", and what the T1135 request must leave in
// the result.
void TstCraEfile::t1135Replies_data() {
    QTest::addColumn<QString>("reply"); // <service>/<case>; "silent": no answer
    QTest::addColumn<int>("rc");
    QTest::addColumn<bool>("untouched");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QByteArray>("confirmation");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("message"); // "@REPLY@": the whole reply, escaped

    QTest::newRow("accepted 480") << "t1135/accepted_480" << 0 << false << 1
                                  << QByteArray("F480123") << QByteArray("480")
                                  << QByteArray("Your T1135 was accepted.");
    QTest::newRow("accepted 4812")
        << "t1135/accepted_4812" << 0 << false << 1 << QByteArray("F481999") << QByteArray("4812")
        << QByteArray("Accepted.\nSecond line.");
    // A rejection sets accepted to 0 but leaves the confirmation as it was before the call.
    QTest::newRow("rejected keeps the old confirmation")
        << "t1135/rejected" << 0 << false << 0 << QByteArray("OLD") << QByteArray("485")
        << QByteArray("Statement rejected.<br/>");
    // 180 is an accepted code for a return but not for a T1135, so the message falls back to the
    // escaped reply.
    QTest::newRow("a return's accepted code is not a T1135's")
        << "t1135/t1_code_180" << 0 << false << 0 << QByteArray("OLD") << QByteArray("180")
        << QByteArray("@REPLY@");
    QTest::newRow("fault") << "efile/fault" << 0 << false << 0 << QByteArray("OLD")
                           << QByteArray("-100")
                           << QByteArray("Internal error &lt;E12&gt; &amp; retry");
    // An EFILE reply's element is unknown to the T1135 request, which returns -2 and leaves the
    // result unchanged.
    QTest::newRow("a return's reply element is unknown here")
        << "efile/accepted_180" << -2 << true << 0 << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("not XML") << "efile/not_xml" << 1 << true << 0 << QByteArray() << QByteArray()
                             << QByteArray();
    // With no answer, the request times out with -10 and writes nothing into the result.
    QTest::newRow("no reply") << "silent" << -10 << true << 0 << QByteArray() << QByteArray()
                              << QByteArray();
}

void TstCraEfile::t1135Replies() {
    QFETCH(QString, reply);
    QFETCH(int, rc);
    QFETCH(bool, untouched);
    QFETCH(int, accepted);
    QFETCH(QByteArray, confirmation);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, message);
    QByteArray body;
    if (reply == QLatin1String("silent")) {
        // 300 ms makes the wait short; init restores ten seconds for the next test.
        QWebClient::setDefaultTimeout(300);
        m_cra->setSilent(Cra::kT1135Path);
    } else {
        // For example, "t1135/rejected" loads the case "rejected" of the service "t1135".
        body = Cra::fixture(reply.section('/', 0, 0), reply.section('/', 1));
        QVERIFY(!body.isEmpty());
        m_cra->setReply(Cra::kT1135Path, body);
    }
    // In the silent case the body is empty, so a placeholder becomes empty text.
    message.replace("@REPLY@", escapedReply(body));

    StructT1135SoapResult result;
    // Sentinel values show which fields the request writes; 7 is neither 0 nor 1.
    result.m_iAccepted = 7;
    result.m_strConfirmation = "OLD";
    result.m_strResultCode = "OLD";
    result.m_strMessage = "OLD";
    EfileKeyMap keys = efileKeys();
    QCOMPARE(file(false, keys, nullptr, &result), rc);
    // Rows that must leave the result untouched stop after checking the sentinels.
    if (untouched) {
        QCOMPARE(result.m_iAccepted, 7);
        QCOMPARE(result.m_strConfirmation, CString("OLD"));
        QCOMPARE(result.m_strResultCode, CString("OLD"));
        QCOMPARE(result.m_strMessage, CString("OLD"));
        return;
    }
    QCOMPARE(result.m_iAccepted, accepted);
    QCOMPARE(result.m_strConfirmation.bytes(), confirmation);
    QCOMPARE(result.m_strResultCode.bytes(), code);
    QCOMPARE(QString::fromUtf8(result.m_strMessage.bytes()), QString::fromUtf8(message));
}

// For each kind, six work files that the request builder must refuse before anything is sent.
void TstCraEfile::buildFailures_data() {
    QTest::addColumn<bool>("t1Return");
    QTest::addColumn<QByteArray>("content"); // "@NONE@": no work file at all

    for (const bool t1 : {true, false}) {
        const QByteArray doc = t1 ? kT1Document : kT1135Document;
        const QByteArray start = t1 ? "<t1:T1Return" : "<t1135:ForeignIncomeVerificationStatement";
        const QByteArray end =
            t1 ? "</t1:T1Return>" : "</t1135:ForeignIncomeVerificationStatement>";
        const char* kind = t1 ? "EFILE" : "T1135";
        QTest::addRow("%s: no work file", kind) << t1 << QByteArray("@NONE@");
        QTest::addRow("%s: empty work file", kind) << t1 << QByteArray();
        // Cuts off the end tag.
        QTest::addRow("%s: no end tag", kind) << t1 << doc.left(doc.size() - end.size());
        // Drops the start marker's text, for example "<t1:T1Return", so only the rest of its tag
        // remains.
        QTest::addRow("%s: no start marker", kind) << t1 << doc.mid(start.size());
        // Puts the end tag first and the document without its end tag after it.
        QTest::addRow("%s: end tag before the start", kind)
            << t1 << end + "\r\n" + doc.left(doc.size() - end.size());
        // The other document's markers do not count.
        QTest::addRow("%s: the other document", kind) << t1 << (t1 ? kT1135Document : kT1Document);
    }
}

// Builds one malformed work file, expects a refusal with no traffic, and checks that
// GetEfileRequest refuses the same file.
void TstCraEfile::buildFailures() {
    QFETCH(bool, t1Return);
    QFETCH(QByteArray, content);
    // Routes are set so that any request that did get through would be answered; the empty
    // requests() check then shows that none was sent.
    m_cra->setFixture(Cra::kEfilePath, "efile", "accepted_180");
    m_cra->setFixture(Cra::kT1135Path, "t1135", "accepted_480");
    // "@NONE@" points to missing.xml, which is never written.
    const QString path =
        content == "@NONE@" ? m_work->filePath("missing.xml") : writeWorkFile(content);
    (t1Return ? m_t1Path : m_t1135Path) = path;

    EfileKeyMap keys = efileKeys();
    StructEOLSoapResult efile;
    StructT1135SoapResult t1135;
    t1135.m_strMessage = "OLD";
    // EFILE gives -10 and T1135 gives -1 for the same failure.
    QCOMPARE(file(t1Return, keys, &efile, &t1135), t1Return ? -10 : -1);
    QVERIFY(m_cra->requests().isEmpty());
    QCOMPARE(QString::fromStdString(keys.at("origip")), QStringLiteral("0.0.0.0"));
    // The EFILE result code becomes -100, while the T1135 message keeps its sentinel.
    QCOMPARE(efile.m_strResultCode, CString("-100"));
    QCOMPARE(t1135.m_strMessage, CString("OLD"));
    // The log holds only the failure line, with no time.
    QCOMPARE(resultLog(), QByteArray(t1Return ? "Efile request creation failed.\n"
                                              : "T1135 request creation failed.\n"));

    CString request;
    const QByteArray p = path.toUtf8();
    // The builder itself returns -1 on the same path.
    QCOMPARE(GetEfileRequest(t1Return, efileKeys(), p.constData(), request), -1);
}

// Each row picks a transport behaviour of the EFILE route and the outcome it must give.
void TstCraEfile::transport_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no reply within the time-out")
        << "silent" << -10 << QByteArray("-100") << QByteArray();
    QTest::newRow("reply after the time-out")
        << "late" << -10 << QByteArray("-100") << QByteArray();
    // An 800 ms delay stays within the ten-second time-out, so the reply is read.
    QTest::newRow("slow reply within the time-out")
        << "slow" << 0 << QByteArray("580") << QByteArray("Re-filed return accepted.");
    // A 503 fails with -10 even though its body is an accepted reply.
    QTest::newRow("status 503") << "503" << -10 << QByteArray("-100") << QByteArray();
    // SOAP 1.1 servers send faults with status 500; the fault is still read.
    QTest::newRow("fault with status 500")
        << "500" << 0 << QByteArray("-100") << QByteArray("Internal error &lt;E12&gt; &amp; retry");
    // The server setting points to a port with no listener.
    QTest::newRow("nothing listens") << "closed" << -10 << QByteArray("-100") << QByteArray();
}

// Sets one route on the EFILE path according to the row, sends the request and checks the result
// and the last log line.
void TstCraEfile::transport() {
    QFETCH(QString, kind);
    QFETCH(int, rc);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, message);
    FakeCraService::Route r;
    // The default body, used by the silent, late and slow cases.
    r.body = Cra::fixture("efile", "accepted_580");
    if (kind == QLatin1String("silent")) {
        QWebClient::setDefaultTimeout(300);
        r.silent = true;
    } else if (kind == QLatin1String("late") || kind == QLatin1String("slow")) {
        QWebClient::setDefaultTimeout(kind == QLatin1String("late") ? 300 : 10000);
        // The same 800 ms delay is late with a 300 ms time-out and slow but in time with ten
        // seconds.
        r.delayMs = 800;
    } else if (kind == QLatin1String("503") || kind == QLatin1String("500")) {
        r.status = kind.toInt();
        // 503 carries an accepted reply and 500 carries a fault, so only the status decides the
        // outcome.
        r.body = Cra::fixture("efile", kind == QLatin1String("500") ? "fault" : "accepted_180");
    } else {
        // The route is still set on the fake, but the request never reaches it.
        cfg().EOLSERVER = CString(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
    }
    m_cra->setRoute(Cra::kEfilePath, r);
    EfileKeyMap keys = efileKeys();
    StructEOLSoapResult result;
    QCOMPARE(file(true, keys, &result, nullptr), rc);
    QCOMPARE(result.m_strResultCode.bytes(), code);
    QCOMPARE(result.m_strMessage.bytes(), message);
    // The last log line is the message on success, otherwise the service failure text.
    const QByteArray last = rc == 0 ? message : QByteArray("EFile web service failed.");
    QVERIFY2(logMatches(resultLog(), "@TIME@\n" + last + "\n"), resultLog().constData());
}

void TstCraEfile::otherCaIsRefused() {
    // A server whose certificate another CA signed: the TLS check refuses it, nothing is filed.
    TestCA other(QStringLiteral("Someone Else CA"));
    QVERIFY2(other.isValid(), qPrintable(other.errorText()));
    // A second server presenting a certificate from the other CA; the application trusts only the
    // fixture's CA.
    FakeHttpsServer impostor(other.serverCertPath(), other.serverKeyPath());
    QVERIFY2(impostor.start(), qPrintable(impostor.errorText()));
    FakeCraService fake(impostor);
    fake.setFixture(Cra::kEfilePath, "efile", "accepted_180");
    fake.setFixture(Cra::kT1135Path, "t1135", "accepted_480");
    // Both settings are repointed; init restores them for the next test.
    const CString host(QStringLiteral("127.0.0.1:%1").arg(impostor.port()));
    cfg().EOLSERVER = host;
    cfg().T1135SERVER = host;

    EfileKeyMap keys = efileKeys();
    StructEOLSoapResult efile;
    QCOMPARE(file(true, keys, &efile, nullptr), -10);
    QCOMPARE(efile.m_strResultCode, CString("-100"));
    QVERIFY(efile.m_strTransmissionNumber.IsEmpty());
    QVERIFY(logMatches(resultLog(), "@TIME@\nEFile web service failed.\n"));

    StructT1135SoapResult t1135;
    QCOMPARE(file(false, keys, nullptr, &t1135), -10);
    QCOMPARE(t1135.m_iAccepted, 0);
    QVERIFY(t1135.m_strConfirmation.IsEmpty());
    // Neither request reached the impostor's handler.
    QVERIFY(fake.requests().isEmpty());
}

// Each row gives the kind, test mode, a reply and the expected whole log.
void TstCraEfile::resultLogBothModes_data() {
    QTest::addColumn<bool>("t1Return");
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<QString>("reply"); // fixture case, or "silent"
    // "@TIME@" the time, "@REQUEST@" the request as the fake received it, masked, "@REPLY@" the
    // reply.
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("EFILE") << true << false << "accepted_580"
                           << QByteArray("@TIME@\nRe-filed return accepted.\n");
    // In test mode the log holds the masked request, then the raw reply, ".\n\n" and the message,
    // with no time line.
    QTest::newRow("EFILE, test mode")
        << true << true << "accepted_580"
        << QByteArray("@REQUEST@@REPLY@.\n\nRe-filed return accepted.\n");
    // An unreadable reply leaves no message after the reply.
    QTest::newRow("EFILE, test mode, reply not XML")
        << true << true << "not_xml" << QByteArray("@REQUEST@@REPLY@.\n\n");
    QTest::newRow("EFILE, test mode, no reply")
        << true << true << "silent" << QByteArray("@REQUEST@EFile web service failed.\n");
    QTest::newRow("T1135") << false << false << "accepted_480"
                           << QByteArray("@TIME@\n\n@REPLY@\nYour T1135 was accepted.\n");
    // Without test mode, a failed T1135 logs the time and the service failure text.
    QTest::newRow("T1135, no reply")
        << false << false << "silent" << QByteArray("@TIME@\nT1135 web service failed.\n");
    // In test mode a T1135 logs only the masked request.
    QTest::newRow("T1135, test mode") << false << true << "accepted_480" << QByteArray("@REQUEST@");
    QTest::newRow("T1135, test mode, no reply")
        << false << true << "silent" << QByteArray("@REQUEST@");
}

// Runs one request in the row's mode and matches the whole log against the expected text.
void TstCraEfile::resultLogBothModes() {
    QFETCH(bool, t1Return);
    QFETCH(bool, testMode);
    QFETCH(QString, reply);
    QFETCH(QByteArray, expected);
    cfg().MODEDEBUG = testMode;
    const QByteArray path = t1Return ? Cra::kEfilePath : Cra::kT1135Path;
    QByteArray body;
    if (reply == QLatin1String("silent")) {
        QWebClient::setDefaultTimeout(300);
        m_cra->setSilent(path);
    } else {
        body = Cra::fixture(t1Return ? "efile" : "t1135", reply);
        QVERIFY(!body.isEmpty());
        m_cra->setReply(path, body);
    }
    EfileKeyMap keys = efileKeys();
    StructEOLSoapResult efile;
    StructT1135SoapResult t1135;
    // The return code is not checked here; only the log is.
    file(t1Return, keys, &efile, &t1135);
    QCOMPARE(m_cra->requestsTo(path).size(), 1);

    // Masks what the fake actually received, so it can be compared with what the program logged.
    const QByteArray request = crafiling::maskRequestForLog(m_cra->requestsTo(path).first().body);
    QByteArray log = resultLog();
    // The literal parts first, so the time pattern is matched against the rest only.
    const int at = expected.indexOf("@REQUEST@");
    if (at >= 0) {
        // The offset in expected equals the offset in the log because no "@TIME@" comes before
        // "@REQUEST@" in any row.
        QVERIFY(log.mid(at).startsWith(request));
        expected.replace("@REQUEST@", request);
    }
    // The reply is put in raw, not escaped as in efileReplies; in the silent rows it is empty.
    expected.replace("@REPLY@", body);
    QVERIFY2(logMatches(log, expected), log.constData());
}

// In test mode the sent request holds the real password and SINs, while the log holds only masked
// ones.
void TstCraEfile::testModeLogHidesSecrets() {
    cfg().MODEDEBUG = true;
    m_cra->setFixture(Cra::kEfilePath, "efile", "accepted_180");
    EfileKeyMap keys = efileKeys();
    StructEOLSoapResult result;
    QCOMPARE(file(true, keys, &result, nullptr), 0);
    // The service gets the real values, the log only masked ones.
    const QByteArray sent = m_cra->requestsTo(Cra::kEfilePath).first().body;
    // The password is sent with its <, > and & escaped.
    QVERIFY(sent.contains("<ef:PasswordID>pa&lt;ss&gt;&amp;wd</ef:PasswordID>"));
    QVERIFY(sent.contains("046454286"));
    const QByteArray log = resultLog();
    // The efiler number is logged as it is.
    QVERIFY(log.contains("<ef:TransmitterEfilerNumber>X9A1B</ef:TransmitterEfilerNumber>"));
    QCOMPARE(log.count("<ef:PasswordID>********</ef:PasswordID>"), 2);
    QVERIFY(!log.contains("pa&lt;ss") && !log.contains("pa<ss"));
    // A SIN keeps its last three digits behind six stars.
    QVERIFY(log.contains(
        "<tp:TaxpayerSocialInsuranceNumber>******286</tp:TaxpayerSocialInsuranceNumber>"));
    QVERIFY(
        log.contains("<tp:SpouseSocialInsuranceNumber>******544</tp:SpouseSocialInsuranceNumber>"));
    QVERIFY(!log.contains("046454286") && !log.contains("130692544"));
}

void TstCraEfile::resultLogIsOwnerOnly() {
    // A log left readable by others from before is narrowed when it is written again.
    {
        QFile old(resultLogPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old trace\n");
    }
    // Opens the log to the group and others before the requests write it.
    QVERIFY(QFile::setPermissions(resultLogPath(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ReadGroup | QFile::ReadOther));
    m_cra->setFixture(Cra::kT1135Path, "t1135", "accepted_480");
    // The first pass is an EFILE in test mode and the second a T1135 in production mode; each
    // write must narrow the permissions and replace the content.
    for (const bool t1 : {true, false}) {
        cfg().MODEDEBUG = t1;
        EfileKeyMap keys = efileKeys();
        StructEOLSoapResult efile;
        StructT1135SoapResult t1135;
        file(t1, keys, &efile, &t1135);
        const QFile::Permissions p = QFile::permissions(resultLogPath());
        // Only owner read and write may remain, with no execute bit.
        QVERIFY(p & QFile::ReadOwner && p & QFile::WriteOwner);
        QVERIFY(!(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther |
                       QFile::ExeOwner)));
        // The log is rewritten, not appended to.
        QVERIFY(!resultLog().contains("old trace"));
    }
}

// Pairs of request text and the text maskRequestForLog must turn it into.
void TstCraEfile::masking_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("logged");
    QTest::newRow("password and access code")
        << QByteArray("<a><ef:PasswordID>p&amp;w</ef:PasswordID>"
                      "<t1rq:NetfileAccessCode>AB12CD</t1rq:NetfileAccessCode></a>")
        << QByteArray("<a><ef:PasswordID>********</ef:PasswordID>"
                      "<t1rq:NetfileAccessCode>********</t1rq:NetfileAccessCode></a>");
    // An empty password also becomes eight stars, so the masked text never shows its length.
    QTest::newRow("empty password keeps no trace of its length")
        << QByteArray("<ef:PasswordID></ef:PasswordID>")
        << QByteArray("<ef:PasswordID>********</ef:PasswordID>");
    // Any namespace prefix and attributes are accepted, and separators are dropped before the last
    // three digits are kept.
    QTest::newRow("SINs of any prefix, with separators")
        << QByteArray("<ccms:SocialInsuranceNumber>046 454 286</ccms:SocialInsuranceNumber>"
                      "<SocialInsuranceNumber kind=\"x\">130-692-544</SocialInsuranceNumber>")
        << QByteArray("<ccms:SocialInsuranceNumber>******286</ccms:SocialInsuranceNumber>"
                      "<SocialInsuranceNumber kind=\"x\">******544</SocialInsuranceNumber>");
    // Only exact element names are masked, so PasswordIDHint stays.
    QTest::newRow("other elements stay")
        << QByteArray("<tp:TaxpayerBirthDate>1980-03-01</tp:TaxpayerBirthDate>"
                      "<ef:PasswordIDHint>x</ef:PasswordIDHint>")
        << QByteArray("<tp:TaxpayerBirthDate>1980-03-01</tp:TaxpayerBirthDate>"
                      "<ef:PasswordIDHint>x</ef:PasswordIDHint>");
}

void TstCraEfile::masking() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, logged);
    QCOMPARE(crafiling::maskRequestForLog(request), logged);
}

// Pairs of a hyperlink target and text with the HTML that must be appended for them.
void TstCraEfile::links_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("html");
    // The &amp; already in the target stays as it is in the href.
    QTest::newRow("https") << QByteArray("https://a.example/x?a=1&amp;b=2") << QByteArray("Guide")
                           << QByteArray("<br/><a href='https://a.example/x?a=1&amp;b=2'>Guide</a>"
                                         "<br/>");
    QTest::newRow("https in capitals")
        << QByteArray("HTTPS://A.EXAMPLE/") << QByteArray("A")
        << QByteArray("<br/><a href='HTTPS://A.EXAMPLE/'>A</a><br/>");
    // A single quote in the target becomes &#39;, so the href attribute stays closed.
    QTest::newRow("quote cannot leave the attribute")
        << QByteArray("https://a.example/' onclick='x") << QByteArray("B")
        << QByteArray("<br/><a href='https://a.example/&#39; onclick=&#39;x'>B</a><br/>");
    // A target other than https is shown as plain text in parentheses after the link text.
    QTest::newRow("http is not clickable") << QByteArray("http://a.example/") << QByteArray("C")
                                           << QByteArray("<br/>C (http://a.example/)<br/>");
    QTest::newRow("file is not clickable")
        << QByteArray("file:///etc/passwd") << QByteArray("&lt;b&gt;D&lt;/b&gt;")
        << QByteArray("<br/>&lt;b&gt;D&lt;/b&gt; (file:///etc/passwd)<br/>");
    // With no target, only the text appears between the breaks.
    QTest::newRow("no target") << QByteArray() << QByteArray("E") << QByteArray("<br/>E<br/>");
}

// Builds a minimal EnglishMessage with one Hyperlink, parses it with TinyXML and hands the
// Hyperlink element to parseLinkedTextInMsg.
void TstCraEfile::links() {
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, html);
    const QByteArray xml = "<t1rsp:EnglishMessage><t1rsp:Hyperlink><t1rsp:HyperlinkTarget>" +
                           target + "</t1rsp:HyperlinkTarget><t1rsp:HyperlinkText>" + text +
                           "</t1rsp:HyperlinkText></t1rsp:Hyperlink></t1rsp:EnglishMessage>";
    TiXmlDocument doc;
    doc.Parse(xml.constData(), nullptr, TIXML_DEFAULT_ENCODING);
    QVERIFY(!doc.Error());
    // The HTML must be appended after the existing "before" text and the call must return 0.
    CString message("before");
    QCOMPARE(parseLinkedTextInMsg(message,
                                  doc.FirstChildElement()->FirstChildElement("t1rsp:Hyperlink")),
             0);
    QCOMPARE(message.bytes(), "before" + html);
}

// For T1, accepted codes include 180 to 182, 183, 580 to 582 and longer codes such as 1809, but
// not 184, 179, 583, 480, 18, an empty code or one with a leading space.
void TstCraEfile::acceptedCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("t1Return");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("processingError");
    for (const char* c : {"180", "181", "182", "183", "580", "581", "582", "1809"})
        QTest::addRow("T1 %s", c) << c << true << true << false;
    // The processing-error flag is true here only for codes starting with "184", which in this
    // list means only "184".
    for (const char* c : {"184", "179", "583", "480", "18", "", " 180"})
        QTest::addRow("T1 %s no", c) << c << true << false << QString(c).startsWith("184");
    // For T1135, 480, 481 and 4801 are accepted, while 180, 482 and 48 are not.
    for (const char* c : {"480", "481", "4801"})
        QTest::addRow("T1135 %s", c) << c << false << true << false;
    for (const char* c : {"180", "482", "48"})
        QTest::addRow("T1135 %s no", c) << c << false << false << false;
    // 1845 is not an accepted T1 code but is a processing error.
    QTest::newRow("1845 is a processing error") << "1845" << true << false << true;
}

// Checks both classifiers for each code and kind.
void TstCraEfile::acceptedCodes() {
    QFETCH(QString, code);
    QFETCH(bool, t1Return);
    QFETCH(bool, accepted);
    QFETCH(bool, processingError);
    QCOMPARE(isEfileAcceptedResultCode(code, t1Return), accepted);
    QCOMPARE(isEfileProcessingErrorCode(code), processingError);
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstCraEfile)
#include "tst_craefile.moc"
