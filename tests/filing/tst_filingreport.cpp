#include "cfamilytaxdata.h"
#include "ct1appconfig.h"
#include "faketreskoservice.h"
#include "individualtaxdata.h"
#include "ppgdatanewreturnbasic.h"
#include "scriptedprompter.h"
#include "secretstore.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"
#include "testapp.h"
#include "treskoservice.h"
#include "trustedserverfixture.h"

#include <QtTest>

#include <memory>

namespace {
const QString kNoAccount = QStringLiteral(
    "Enter Tresko points email/password in preference, they are used for filing report.");
const QByteArray kEmail = "pat.lee@example.ca";
const QByteArray kPassword = "S3cr\xc3\xa9t pw";
// Base64 of "pat.lee@example.ca:S3crét pw", worked out by hand.
const QByteArray kBasic = "Basic cGF0LmxlZUBleGFtcGxlLmNhOlMzY3LDqXQgcHc=";

CT1AppConfig& cfg() {
    return TabWndApp::getMainApp()->m_config;
}

// Mary Smith, S.I.N. 046454286, telephone 416-555-0199.
std::unique_ptr<CFamilyTaxData> family() {
    PPgDataNewReturnBasic d;
    d.fld_FirstName.set("Mary");
    d.fld_LastName.set("Smith");
    d.fld_sin.set("046454286");
    d.fld_dob.set(QDate(1980, 3, 1));
    d.fld_TaxPronv.set(9);
    d.fld_MaritalStatus.set(5);
    auto f = std::make_unique<CFamilyTaxData>(0);
    f->NewData(&d);
    f->getMainTaxData()->GetMainFormData()->setText(TaxData_T1New::fPhone, "416-555-0199");
    return f;
}
} // namespace

// The filing report to the Tresko service, against a loopback fake of the service that the
// program trusts through its configuration file.
class TstFilingReport : public QObject, private TrustedServerFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void switchedOffSendsNothing();
    void withoutAccountTellsUser_data();
    void withoutAccountTellsUser();
    void postsThirteenFieldsInOrder_data();
    void postsThirteenFieldsInOrder();
    void digestKeyIsConfigured();
    void replyDecidesResult_data();
    void replyDecidesResult();
    void noServerIsNoReply();
    void masking_data();
    void masking();

private:
    MemorySecretStore m_secrets;
    std::unique_ptr<FakeTreskoService> m_tresko;
    std::unique_ptr<CFamilyTaxData> m_family;
};

void TstFilingReport::initTestCase() {
    const QString failed = startTrustedServer("TreskoProdHost");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    TestApp::app()->setSecretStore(&m_secrets);
    QCOMPARE(TestApp::app()->initApp(), 0);
    QCOMPARE(cfg().TreskoHost.toQString(), m_host);
    QCOMPARE(cfg().TreskoDigestKey, CString("KM4TQ8ZR27WX60HB3NJ5VL9C"));
    m_tresko = std::make_unique<FakeTreskoService>(*m_server);
    m_tresko->setAccount(kEmail, kPassword);
    m_family = family();
}

void TstFilingReport::init() {
    m_server->clearRequests();
    m_tresko->setFilingReply(200, R"({"ok":true})");
    cfg().TreskoHost = CString(m_host);
    cfg().FilingReport = true;
    cfg().TreskoEmail = CString(kEmail);
    cfg().TreskoPswd = CString(kPassword);
    cfg().TreskoDigestKey = "KM4TQ8ZR27WX60HB3NJ5VL9C";
}

void TstFilingReport::switchedOffSendsNothing() {
    // The account is not even looked at.
    cfg().FilingReport = false;
    cfg().TreskoEmail = CString();
    ScriptedPrompter prompter;
    QCOMPARE(sendTreskoFilingRecord(m_family.get(), 1, true, "ABC", "ok"), 0);
    QVERIFY(prompter.seen().empty());
    QCOMPARE(m_server->connectionCount(), 0);
    QVERIFY(m_server->requests().isEmpty());
}

void TstFilingReport::withoutAccountTellsUser_data() {
    QTest::addColumn<QByteArray>("email");
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("no e-mail") << QByteArray() << kPassword;
    QTest::newRow("no password") << kEmail << QByteArray();
    QTest::newRow("neither") << QByteArray() << QByteArray();
}

void TstFilingReport::withoutAccountTellsUser() {
    QFETCH(QByteArray, email);
    QFETCH(QByteArray, password);
    cfg().TreskoEmail = CString(email);
    cfg().TreskoPswd = CString(password);
    const int before = m_server->connectionCount();
    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    QCOMPARE(sendTreskoFilingRecord(m_family.get(), 1, true, "ABC", "ok"), -1);
    QCOMPARE(prompter.texts(), QStringList{kNoAccount});
    QVERIFY(prompter.problems().isEmpty());
    QCOMPARE(m_server->connectionCount(), before);
}

void TstFilingReport::postsThirteenFieldsInOrder_data() {
    QTest::addColumn<int>("formType");
    QTest::addColumn<bool>("filed");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<QByteArray>("digest");
    QTest::addColumn<QByteArray>("status");
    // Each digest is sha256sum of "T1QB2022FLNGRCDT1QB2022_" + form + "0*****286" +
    // "KM4TQ8ZR27WX60HB3NJ5VL9C", worked out on the shell.
    QTest::newRow("T1 accepted")
        << 1 << true << "A1B2C3"
        << "Return accepted" << QByteArray("T1")
        << QByteArray("0be9934a887dd549406a4cabe32d00143adb3a461b006d77f383d3387dde211a")
        << QByteArray("30100");
    QTest::newRow("T1 rejected with the CRA's message")
        << 1 << false << ""
        << "Rejected: code 1041 & line 150 = 0 (résumé)" << QByteArray("T1")
        << QByteArray("0be9934a887dd549406a4cabe32d00143adb3a461b006d77f383d3387dde211a")
        << QByteArray("30110");
    QTest::newRow("PAD") << 181 << true << "PAD-77"
                         << "Accepted" << QByteArray("T183PAD")
                         << QByteArray(
                                "3ea7b222f01f52e6c1e77eeaf251745d7510cd28f5d23e835e4a17449e929a5f")
                         << QByteArray("30100");
    QTest::newRow("T1013")
        << 117 << true << "R-9"
        << "Accepted" << QByteArray("T1013")
        << QByteArray("3600f9a309e6ebf6e167058153d803442cb3e0942fdcaef3405123ba31a33254")
        << QByteArray("30100");
    QTest::newRow("T1135 by its catalogue code")
        << 101 << false << ""
        << "Not filed" << QByteArray("T1135")
        << QByteArray("037782dc76ff0409c611ec84b6128a31df515eb3ff35f9129abf99e7d40d9850")
        << QByteArray("30110");
}

void TstFilingReport::postsThirteenFieldsInOrder() {
    QFETCH(int, formType);
    QFETCH(bool, filed);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QByteArray, form);
    QFETCH(QByteArray, digest);
    QFETCH(QByteArray, status);
    ScriptedPrompter prompter;
    QCOMPARE(sendTreskoFilingRecord(m_family.get(), formType, filed, confirmation, message), 0);
    QVERIFY(prompter.seen().empty());

    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path(), QByteArray("/api/filing"));
    QCOMPARE(r.header("Authorization"), kBasic);
    const QList<QPair<QByteArray, QByteArray>> expected{
        {"licdata", "0*****286"},
        {"sw", "T1QB2022"},
        {"func", "FLNGRCD"},
        {"form", form},
        {"msg1", digest},
        {"taxpayer_name", "Mary Smith"},
        {"taxpayer_phone", "416-555-0199"},
        {"login_type", "pellory"},
        {"filed_at", ""},
        {"tax_year_end", "2022/12/31"},
        {"status", status},
        {"confirmation_code", confirmation.toUtf8()},
        {"filing_message", message.toUtf8()},
    };
    QCOMPARE(r.fields, expected);
    // The password travels only inside the Basic credential.
    QVERIFY(!r.body.contains("S3cr"));
}

void TstFilingReport::digestKeyIsConfigured() {
    cfg().TreskoDigestKey = "OTHERKEY";
    QCOMPARE(sendTreskoFilingRecord(m_family.get(), 1, true, "A", "B"), 0);
    QCOMPARE(m_server->requests().size(), 1);
    // sha256sum of "T1QB2022FLNGRCDT1QB2022_T10*****286OTHERKEY".
    QCOMPARE(m_server->requests().first().field("msg1"),
             QByteArray("e07888023f4767f5c5ede008b1546b20a46c474b7e0fd14a66a48a3672c906a5"));
}

void TstFilingReport::replyDecidesResult_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    QTest::newRow("short") << 2 << 200 << 0;
    QTest::newRow("exactly 200") << 200 << 200 << 0;
    QTest::newRow("201") << 201 << 200 << -99;
    QTest::newRow("long") << 5000 << 200 << -99;
    QTest::newRow("server error") << 2 << 500 << -100;
}

void TstFilingReport::replyDecidesResult() {
    QFETCH(int, length);
    QFETCH(int, status);
    QFETCH(int, result);
    m_tresko->setFilingReplyLength(length);
    if (status != 200)
        m_tresko->setFilingReply(status, "{}");
    ScriptedPrompter prompter;
    QCOMPARE(sendTreskoFilingRecord(m_family.get(), 1, true, "A", "B"), result);
    QVERIFY(prompter.seen().empty());
    QCOMPARE(m_server->requests().size(), 1);
}

void TstFilingReport::noServerIsNoReply() {
    // Nothing listens there; a wrong account is refused by the service: both are no reply.
    cfg().TreskoHost = CString(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
    ScriptedPrompter prompter;
    QCOMPARE(sendTreskoFilingRecord(m_family.get(), 1, true, "A", "B"), -100);
    cfg().TreskoHost = CString(m_host);
    cfg().TreskoPswd = "wrong";
    QCOMPARE(sendTreskoFilingRecord(m_family.get(), 1, true, "A", "B"), -100);
    QVERIFY(prompter.seen().empty());
    // Nothing is shown, but the run log says why, without the account's password.
    QFile log(TabWndApp::getMainApp()->m_runLogPath.toQString());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    QVERIFY(lines.contains("E-signature service filing report failed: connection refused"));
    QVERIFY(lines.contains("E-signature service filing report failed: HTTP status 401"));
    QVERIFY(!lines.contains("wrong"));
}

void TstFilingReport::masking_data() {
    QTest::addColumn<QByteArray>("sin");
    QTest::addColumn<QByteArray>("masked");
    QTest::newRow("nine digits") << QByteArray("046454286") << QByteArray("0*****286");
    QTest::newRow("with blanks") << QByteArray("046 454 286") << QByteArray("0*****4 286");
    QTest::newRow("empty") << QByteArray() << QByteArray("*****");
}

void TstFilingReport::masking() {
    QFETCH(QByteArray, sin);
    QFETCH(QByteArray, masked);
    QCOMPARE(treskoMaskedSin(CString(sin)).bytes(), masked);
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstFilingReport)
#include "tst_filingreport.moc"
