/*
 * Tests the page shown after a NETFILE filing: which rows of labels are visible for a given e-mail
 * flag and balance, what text and link each link label carries, and that activating a link hands
 * the URL to the prompter. The helpers find a label by object name, pull the first href out of its
 * rich text, and render its HTML as plain text so captions compare without tags. init puts the
 * site host back before every test, because siteHostIsConfigured changes it.
 */
#include "ct1appconfig.h"
#include "ppgafternetfile_tab1.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "wizardbase.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {
QLabel* label(QWidget* page, const char* name) {
    return page->findChild<QLabel*>(QString::fromLatin1(name));
}

QString hrefOf(QLabel* l) {
    // Only the first href is taken, and it is returned as an empty string when there is none;
    // fromHtml decodes entities such as &amp; so the result compares equal to a plain URL.
    const auto m = QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).match(l->text());
    return m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText() : QString();
}

// Rendering through QTextDocument drops the anchor tags, so a link label's text compares as its
// caption alone, for example "My Account".
QString shownText(QLabel* l) {
    QTextDocument doc;
    doc.setHtml(l->text());
    return doc.toPlainText();
}

// Each array lists the labels of one row; a row counts as shown or hidden only when every one of
// its labels agrees.
const char* const kRow3[] = {"line1_1", "line1_2", "line1_myaccount"};
const char* const kRow5[] = {"line2_1", "line2_2", "line2_DirDeposit"};
const char* const kRow7[] = {"line3_1", "line3_2",   "line3_PayNow",
                             "line3_4", "line3_Pay", "line3_6"};

// isVisibleTo asks about visibility relative to the page, so it works before anything is shown on
// screen; the loop stops at the first label that disagrees.
template <size_t N> bool rowShown(QWidget* page, const char* const (&row)[N], bool shown) {
    for (const char* name : row)
        if (label(page, name)->isVisibleTo(page) != shown)
            return false;
    return true;
}
} // namespace

// The page shown after an accepted NETFILE filing.
class TstPpgAfterNetfile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void rowsFollowEmailAndBalance_data();
    void rowsFollowEmailAndBalance();
    void linksOpenTheGovernmentPages_data();
    void linksOpenTheGovernmentPages();
    void hiddenRowsKeepTheirFormTexts();
    void siteHostIsConfigured();
    void screenshot();
};

void TstPpgAfterNetfile::init() {
    // Runs before each test function, so the URLs expected by later tests use this host even after
    // siteHostIsConfigured has set another.
    TabWndApp::getMainApp()->m_config.CRAPublicWebHost = "www.canada.ca";
}

void TstPpgAfterNetfile::rowsFollowEmailAndBalance_data() {
    QTest::addColumn<bool>("email");
    QTest::addColumn<double>("balance");
    QTest::addColumn<bool>("myAccount");
    QTest::addColumn<bool>("deposit");
    QTest::addColumn<bool>("pay");
    QTest::newRow("refund 250.00 with e-mail") << true << -250.0 << true << true << false;
    QTest::newRow("owing 80.00 without e-mail") << false << 80.0 << false << false << true;
    // At exactly -0.01 both the deposit row and the pay row are expected; -0.009 and -0.011 test
    // that boundary from either side, with -0.009 treated as no refund and -0.011 as a refund.
    QTest::newRow("exactly -0.01") << false << -0.01 << false << true << true;
    QTest::newRow("nil with e-mail") << true << 0.0 << true << false << true;
    QTest::newRow("a part of a cent of refund") << false << -0.009 << false << false << true;
    QTest::newRow("just over a cent of refund") << false << -0.011 << false << true << false;
}

void TstPpgAfterNetfile::rowsFollowEmailAndBalance() {
    QFETCH(bool, email);
    QFETCH(double, balance);
    QFETCH(bool, myAccount);
    QFETCH(bool, deposit);
    QFETCH(bool, pay);
    WizardBase wizard(nullptr, QStringLiteral("CRA Online Service"));
    // The wizard is the parent, so it owns the page and deletes it.
    auto* page = new PpgAfterNetfile_tab1(email, balance, &wizard);
    wizard.addPage(page);
    wizard.initUI(700, 500);
    QVERIFY(rowShown(page, kRow3, myAccount));
    QVERIFY(rowShown(page, kRow5, deposit));
    QVERIFY(rowShown(page, kRow7, pay));
    // validatePage must accept the page for every data row, whichever rows are hidden.
    QVERIFY(page->validatePage());
}

void TstPpgAfterNetfile::linksOpenTheGovernmentPages_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    QTest::newRow("My Account")
        << QByteArray("line1_myaccount") << "My Account"
        << "https://www.canada.ca/en/revenue-agency/services/e-services/e-services-individuals/"
           "account-individuals.html";
    QTest::newRow("direct deposit")
        << QByteArray("line2_DirDeposit") << "Direct Deposit"
        << "https://www.canada.ca/en/revenue-agency/services/about-canada-revenue-agency-cra/"
           "direct-deposit.html";
    QTest::newRow("pay now") << QByteArray("line3_PayNow") << "Pay Now"
                             << "https://www.canada.ca/en/revenue-agency/services/"
                                "make-a-payment-canada-revenue-agency.html";
    QTest::newRow("arrange")
        << QByteArray("line3_Pay") << "Arrange to pay"
        << "https://www.canada.ca/en/revenue-agency/services/tax/individuals/topics/"
           "about-your-tax-return/making-payments-individuals/payment-arrangements.html";
}

void TstPpgAfterNetfile::linksOpenTheGovernmentPages() {
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    QFETCH(QString, url);
    // An e-mail and a refund of exactly a cent show every row.
    PpgAfterNetfile_tab1 page(true, -0.01, nullptr);
    page.ensureAssociated();
    QLabel* l = label(&page, name.constData());
    QCOMPARE(shownText(l), text);
    QCOMPARE(hrefOf(l), url);
    QCOMPARE(l->textFormat(), Qt::RichText);
    QCOMPARE(int(l->textInteractionFlags()), 13);
    QVERIFY(!l->openExternalLinks()); // the prompter hands it to the browser

    ScriptedPrompter prompter;
    prompter.url(true);
    // Emitting the signal directly stands in for a click; exactly one prompt is expected, and its
    // text must be the URL itself.
    emit l->linkActivated(hrefOf(l));
    QCOMPARE(prompter.seen().size(), size_t(1));
    QCOMPARE(prompter.seen()[0].text, url);
    QVERIFY(prompter.problems().isEmpty());
}

void TstPpgAfterNetfile::hiddenRowsKeepTheirFormTexts() {
    // With no e-mail and a nil balance the My Account and deposit rows are hidden, yet their
    // labels still hold the texts checked below.
    PpgAfterNetfile_tab1 page(false, 0.0, nullptr);
    page.ensureAssociated();
    QCOMPARE(page.windowTitle(), QStringLiteral("PpgAfterNetfile_tab1"));
    QCOMPARE(page.font().pointSize(), 12);
    QCOMPARE(label(&page, "label")->text(), QStringLiteral("CRA Online Service"));
    QCOMPARE(label(&page, "line1_2")->text(),
             QStringLiteral("You provided your email address. Don't forget to sign up for"));
    QCOMPARE(label(&page, "line1_myaccount")->text(), QStringLiteral("My Account."));
    QCOMPARE(label(&page, "line2_2")->text(),
             QStringLiteral("Want to get your refund faster? Sign up for"));
    QCOMPARE(label(&page, "line2_DirDeposit")->text(), QStringLiteral("direct deposit."));
    QCOMPARE(label(&page, "line3_2")->text(), QStringLiteral("Owe money?"));
    QCOMPARE(label(&page, "line3_4")->text(), QStringLiteral(" or"));
    QCOMPARE(label(&page, "line3_6")->text(), QStringLiteral(" it later"));
}

void TstPpgAfterNetfile::siteHostIsConfigured() {
    // The host is set before the page is built; only the host part of the Pay Now URL changes, and
    // its path stays the same as in the default URL.
    TabWndApp::getMainApp()->m_config.CRAPublicWebHost = "mirror.example.org";
    PpgAfterNetfile_tab1 page(false, 10.0, nullptr);
    page.ensureAssociated();
    QCOMPARE(hrefOf(label(&page, "line3_PayNow")),
             QStringLiteral("https://mirror.example.org/en/revenue-agency/services/"
                            "make-a-payment-canada-revenue-agency.html"));
}

void TstPpgAfterNetfile::screenshot() {
    WizardBase wizard(nullptr, QStringLiteral("CRA Online Service"));
    // A refund of 250.00 with an e-mail matches the first data row: the My Account and deposit
    // rows show and the pay row is hidden.
    wizard.addPage(new PpgAfterNetfile_tab1(true, -250.0, &wizard));
    wizard.initUI(700, 500);
    wizard.show();
    const QImage shot = wizard.grab().toImage();
    QVERIFY(!shot.isNull());
    // With VARNOOK_SCREENSHOT_DIR set the picture is kept.
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    // The image is written only when the variable names a folder, and a failed save fails the
    // test.
    if (!keep.isEmpty())
        QVERIFY(shot.save(QDir(keep).filePath(QStringLiteral("netfilefollowup.png"))));
}

VARNOOK_TEST_MAIN(TstPpgAfterNetfile)
#include "tst_ppgafternetfile.moc"
