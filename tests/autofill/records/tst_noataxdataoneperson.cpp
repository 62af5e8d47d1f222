#include "fakenoarenderservice.h"
#include "noataxdataoneperson.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "trustedserverfixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <tinyxml.h>

namespace {

std::string readFixture(const QString& name) {
    QFile f(QDir(qEnvironmentVariable("VARNOOK_FIXTURES")).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

} // namespace

// Notices stored against the application's database, rendered by a loopback fake of the
// product web server that the program trusts through its configuration.
class TstNOATaxDataOnePerson : public QObject, private TrustedServerFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void parsesIdentifierSummaryAndNotice_data();
    void parsesIdentifierSummaryAndNotice();
    void maskedSin_data();
    void maskedSin();
    void t1NoticeIsMaskedRenderedAndStored();
    void personsSharingLastDigitsKeepTheirOwnPages();
    void noticeWithoutT1StoresTheMessage_data();
    void noticeWithoutT1StoresTheMessage();
    void failedRenderingKeepsTheEarlierPage_data();
    void failedRenderingKeepsTheEarlierPage();
    void xmlWithoutAccountNumberIsUnchanged();

private:
    // Parses and stores a notice; returns the log text (result: the store's answer; why: its
    // reason when it stored nothing).
    QByteArray store(std::string& xml, const char* sin, int* result = nullptr,
                     QString* why = nullptr);
    QString single(const QString& sql);

    QTemporaryDir m_dir;
};

void TstNOATaxDataOnePerson::initTestCase() {
    const QString failed = startTrustedServer("VarnookWebServer");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(TestApp::app()->initApp(), 0);
}

void TstNOATaxDataOnePerson::init() {
    m_server->clearRequests();
    m_server->setHandler(&FakeNoaRenderService::answer);
    TestApp::app()->m_config.VarnookWebServer = CString(m_host);
    QSqlQuery q(TestApp::app()->getDBHandle());
    QVERIFY(q.exec("delete from tb_taxnoa"));
    QVERIFY(q.exec("delete from tb_taxpayers"));
    QVERIFY(q.exec("delete from sqlite_sequence"));
    QDir pages(m_dir.path());
    for (const QString& page : pages.entryList({"noa*.html"}, QDir::Files))
        QVERIFY(pages.remove(page));
}

QByteArray TstNOATaxDataOnePerson::store(std::string& xml, const char* sin, int* result,
                                         QString* why) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    NOATaxDataOnePerson notice(CString("/res/noa"), CString(m_dir.path()), 2022);
    if (!doc.RootElement() || notice.parseXMLData(doc.RootElement()) != 0)
        return "unparsed";
    const QString logPath = m_dir.filePath("tddlog2.txt");
    FILE* log = std::fopen(QFile::encodeName(logPath).constData(), "w");
    if (!log)
        return "no log";
    const int r = notice.saveToSqliteDB(&TestApp::app()->getDBHandle(), log, sin, xml);
    std::fclose(log);
    if (result)
        *result = r;
    if (why)
        *why = notice.storeFailure;
    return readFile(logPath);
}

QString TstNOATaxDataOnePerson::single(const QString& sql) {
    QSqlQuery q(TestApp::app()->getDBHandle());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

void TstNOATaxDataOnePerson::parsesIdentifierSummaryAndNotice_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("t1");
    QTest::newRow("no identifier") << QByteArray("<N><T1Notice/></N>") << -1 << "" << false;
    QTest::newRow("last English wins, any case")
        << QByteArray("<N><IndividualTaxpayerIdentifier>i</IndividualTaxpayerIdentifier>"
                      "<AssessmentSummaryText xml:lang=\"en\">one</AssessmentSummaryText><X/>"
                      "<AssessmentSummaryText xml:lang=\"En\">two</AssessmentSummaryText>"
                      "<AssessmentSummaryText>none</AssessmentSummaryText><T1Notice/></N>")
        << 0 << "two" << true;
    QTest::newRow("only French")
        << QByteArray("<N><IndividualTaxpayerIdentifier>i</IndividualTaxpayerIdentifier>"
                      "<AssessmentSummaryText xml:lang=\"fr\">un</AssessmentSummaryText></N>")
        << 0 << "" << false;
}

void TstNOATaxDataOnePerson::parsesIdentifierSummaryAndNotice() {
    QFETCH(QByteArray, xml);
    QFETCH(int, result);
    QFETCH(QString, summary);
    QFETCH(bool, t1);
    TiXmlDocument doc;
    doc.Parse(xml.constData());
    NOATaxDataOnePerson n(CString(), CString(), 2022);
    QCOMPARE(n.parseXMLData(doc.RootElement()), result);
    QCOMPARE(n.englishSummary.toQString(), summary);
    QCOMPARE(n.hasT1Notice, t1);
}

void TstNOATaxDataOnePerson::maskedSin_data() {
    QTest::addColumn<QString>("sin");
    QTest::addColumn<QString>("masked");
    QTest::newRow("nine digits") << "123456789"
                                 << "xxxxx6789";
    QTest::newRow("five") << "12345"
                          << "xxxxx";
    QTest::newRow("short") << "12"
                           << "xxxxx";
}

void TstNOATaxDataOnePerson::maskedSin() {
    QFETCH(QString, sin);
    QFETCH(QString, masked);
    QCOMPARE(NOATaxDataOnePerson::maskSin(CString(sin)).toQString(), masked);
}

void TstNOATaxDataOnePerson::t1NoticeIsMaskedRenderedAndStored() {
    std::string xml = readFixture("notice-t1.xml");
    QVERIFY(!xml.empty());
    int result = 0;
    QCOMPARE(store(xml, "123456789", &result), QByteArray("xslt=0 save into db=1\n"));
    QCOMPARE(result, 1);
    // The caller's text is masked: the first account number element only.
    const QString masked = QString::fromStdString(xml);
    QVERIFY(masked.contains("<ns2:MaskedAccountNumber>xxxxx6789</ns2:MaskedAccountNumber>"));
    QVERIFY(!masked.contains("*****1234"));
    QVERIFY(masked.contains("MaskedAccountNumber appears in this remark &amp; stays"));
    // What was posted.
    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.path(), QByteArray(FakeNoaRenderService::kPath));
    QCOMPARE(r.fieldNames(), QList<QByteArray>({"noaxml", "testtime", "taxyear"}));
    QCOMPARE(r.field("noaxml"), QByteArray::fromStdString(xml));
    QCOMPARE(r.field("taxyear"), QByteArray("2022"));
    QVERIFY(!r.hasHeader("Authorization"));
    // The page and the row.
    const QString page = QDir(m_dir.path()).filePath("noa2022_1.html");
    QCOMPARE(readFile(page), QByteArray("<html><body><h1>Notice of Assessment 2022</h1>"
                                        "<p>Account xxxxx6789</p></body></html>"));
    QCOMPARE(single("select htmlfile from tb_taxnoa where uid=1 and taxyear=2022"), page);
    QCOMPARE(single("select data1 from tb_taxnoa"), masked);
    QCOMPARE(single("select create_time from tb_taxnoa"), QString::fromUtf8(r.field("testtime")));
}

void TstNOATaxDataOnePerson::personsSharingLastDigitsKeepTheirOwnPages() {
    std::string first = readFixture("notice-t1.xml");
    std::string second = first;
    QCOMPARE(store(first, "123456789"), QByteArray("xslt=0 save into db=1\n"));
    QCOMPARE(store(second, "987656789"), QByteArray("xslt=0 save into db=1\n"));
    const QString page1 = single("select htmlfile from tb_taxnoa where uid=1");
    const QString page2 = single("select htmlfile from tb_taxnoa where uid=2");
    QVERIFY(page1 != page2);
    QVERIFY(QFile::exists(page1));
    QVERIFY(QFile::exists(page2));
    // Removing one person's page leaves the other's.
    QVERIFY(QFile::remove(page2));
    QVERIFY(QFile::exists(page1));
}

void TstNOATaxDataOnePerson::noticeWithoutT1StoresTheMessage_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("replace");
    QTest::addColumn<QString>("message");
    QTest::newRow("English summary") << "notice-message.xml" << QByteArray()
                                     << "For tax payer (S.I.N. xxxxx6789), We assessed your "
                                        "return as filed.";
    QTest::newRow("no English summary") << "notice-message.xml" << QByteArray("EN")
                                        << "For tax payer (S.I.N. xxxxx6789), no message presents.";
}

void TstNOATaxDataOnePerson::noticeWithoutT1StoresTheMessage() {
    QFETCH(QString, fixture);
    QFETCH(QByteArray, replace);
    QFETCH(QString, message);
    std::string xml = readFixture(fixture);
    if (!replace.isEmpty())
        xml = QString::fromStdString(xml).replace(replace, "de").toStdString();
    const std::string original = xml;
    QCOMPARE(store(xml, "123456789"), QByteArray("save into db=1\n"));
    QCOMPARE(xml, original);
    QCOMPARE(single("select htmlfile from tb_taxnoa where uid=1"), message);
    QVERIFY(m_server->requests().isEmpty());
    QVERIFY(!QFile::exists(QDir(m_dir.path()).filePath("noa2022_1.html")));
}

void TstNOATaxDataOnePerson::failedRenderingKeepsTheEarlierPage_data() {
    QTest::addColumn<bool>("earlier"); // a notice of the year stored before
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("why");
    QTest::newRow("server error over an earlier notice")
        << true << 500 << QByteArray("down") << "the notice could not be rendered: HTTP status 500";
    QTest::newRow("empty page over an earlier notice")
        << true << 200 << QByteArray() << "the rendering service sent an empty page";
    QTest::newRow("server error, first notice")
        << false << 500 << QByteArray("down")
        << "the notice could not be rendered: HTTP status 500";
}

// A notice whose page could not be made is not stored: no row points at a missing page, and
// an earlier notice of the year keeps its row and its page.
void TstNOATaxDataOnePerson::failedRenderingKeepsTheEarlierPage() {
    QFETCH(bool, earlier);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, why);
    const QString page = QDir(m_dir.path()).filePath("noa2022_1.html");
    if (earlier) {
        std::string xml = readFixture("notice-t1.xml");
        QCOMPARE(store(xml, "123456789"), QByteArray("xslt=0 save into db=1\n"));
    }
    const QByteArray before = readFile(page);
    const QString stored = single("select create_time || htmlfile from tb_taxnoa");
    m_server->setHandler(
        [status, body](const FakeRequest&) { return FakeResponse::text(status, body); });
    std::string again = readFixture("notice-t1.xml");
    int result = -1;
    QString said;
    QCOMPARE(store(again, "123456789", &result, &said), QByteArray("xslt=-1 save into db=0\n"));
    QCOMPARE(result, 0);
    QVERIFY2(said.startsWith(why), qPrintable(said));
    QCOMPARE(readFile(page), before);
    QCOMPARE(QFile::exists(page), earlier);
    QCOMPARE(single("select create_time || htmlfile from tb_taxnoa"), stored);
    QCOMPARE(single("select count(*) from tb_taxnoa"),
             earlier ? QStringLiteral("1") : QStringLiteral("0"));
}

void TstNOATaxDataOnePerson::xmlWithoutAccountNumberIsUnchanged() {
    std::string xml = "<N><IndividualTaxpayerIdentifier>i</IndividualTaxpayerIdentifier>"
                      "<T1Notice><A>1</A></T1Notice></N>";
    const std::string original = xml;
    QCOMPARE(store(xml, "123456789"), QByteArray("xslt=0 save into db=1\n"));
    QCOMPARE(xml, original);
    QCOMPARE(m_server->requests().first().field("noaxml"), QByteArray::fromStdString(original));
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstNOATaxDataOnePerson)
#include "tst_noataxdataoneperson.moc"
