// Every window with a link hands it to the desktop's browser through the prompter; where no
// browser can be started, the preparer is told so over that window, under the edition's title,
// with the file or address to open by hand. With a browser, nothing else is shown.

#include "cyesnocontinuedlg.h"
#include "dlgfilingresult.h"
#include "dlgfilingterm.h"
#include "dlgmsgwithlink.h"
#include "dlgtreskoafterprint.h"
#include "ppgafternetfile_tab1.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "wizardbase.h"

#include <QLabel>
#include <QTextBrowser>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
template <class T> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

// The label that shows the link (its text holds the address).
QLabel* labelWith(QWidget* w, const QString& address) {
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text().contains(address.toHtmlEscaped()))
            return l;
    return nullptr;
}

// One window with a link, made as its command makes it, and the preparer's click on the link.
struct Linked {
    std::unique_ptr<QWidget> window;
    std::function<void()> click;
};
using MakeLinked = std::function<Linked()>;

const QString kTold = QStringLiteral("No web browser could be started to show %1. Open this %2 in "
                                     "a web browser:\n\n%3");
} // namespace

Q_DECLARE_METATYPE(MakeLinked)

class TstLinksWithoutBrowser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void linkTellsWhatToOpenByHand_data();
    void linkTellsWhatToOpenByHand();
};

void TstLinksWithoutBrowser::initTestCase() {
    // In test mode the edition's title says so.
    QVERIFY(writeRunIni("MODEDEBUG=1\n"));
    QCOMPARE(TabWndApp::getMainApp()->initApp(), 0);
    QCOMPARE(TabWndApp::s_appTitle, QStringLiteral("Varnook 2022 for EFile - Testing"));
    TabWndApp::getMainApp()->m_config.CRAPublicWebHost = "www.canada.ca";
}

void TstLinksWithoutBrowser::linkTellsWhatToOpenByHand_data() {
    QTest::addColumn<MakeLinked>("make");
    QTest::addColumn<QString>("title"); // of the window
    QTest::addColumn<QString>("told");

    const QString log = QStringLiteral("/home/pat/My Returns/efilelog #1.txt");
    QTest::newRow("filing result: the log file") << MakeLinked([log] {
        auto* d = new DlgFilingResult(QStringLiteral("EFILE Result"), nullptr);
        d->setMsg("Accepted", "details", "Check filing log file (1)", log);
        QLabel* l = child<QLabel>(d, "lblLink");
        const QString href = QUrl::fromLocalFile(log).toString(QUrl::FullyEncoded);
        return Linked{std::unique_ptr<QWidget>(d), [l, href] { emit l->linkActivated(href); }};
    }) << "EFILE Result" << kTold.arg("the log file", "file", log);

    const QString help = QStringLiteral("https://example.org/e1041?lang=en&code=a%2Bb");
    QTest::newRow("filing result: a link in the details") << MakeLinked([help] {
        auto* d = new DlgFilingResult(QStringLiteral("T1135 Result"), nullptr);
        d->setMsg("Rejected", "See <a href=\"" + help.toHtmlEscaped() + "\">help</a>", "",
                  QString());
        QTextBrowser* b = child<QTextBrowser>(d, "pteDetails");
        return Linked{std::unique_ptr<QWidget>(d),
                      [b, help] { emit b->anchorClicked(QUrl(help)); }};
    }) << "T1135 Result" << kTold.arg("the linked page", "address", help);

    const QString pdf = QStringLiteral("/tmp/Côté & Fils/50% done?.pdf");
    QTest::newRow("e-signature: the printable file") << MakeLinked([pdf] {
        const QString link = QUrl::fromLocalFile(pdf).toString(QUrl::FullyEncoded);
        auto* d = new DlgTreskoAfterPrint(0, link, QString(), nullptr);
        d->setWindowTitle(QStringLiteral("Generate Printable Return File"));
        QLabel* l = child<QLabel>(d, "lblFileLink");
        return Linked{std::unique_ptr<QWidget>(d), [l, link] { emit l->linkActivated(link); }};
    }) << "Generate Printable Return File" << kTold.arg("the printable file", "file", pdf);

    const QString account = QStringLiteral("https://www.canada.ca/en/revenue-agency/services/"
                                           "e-services/e-services-individuals/"
                                           "account-individuals.html");
    QTest::newRow("after NETFILE: a government page") << MakeLinked([account] {
        auto* wizard = new WizardBase(nullptr, QStringLiteral("CRA Online Service"));
        auto* page = new PpgAfterNetfile_tab1(true, -250.0, wizard);
        wizard->addPage(page);
        wizard->initUI(700, 500);
        QLabel* l = child<QLabel>(page, "line1_myaccount");
        return Linked{std::unique_ptr<QWidget>(wizard),
                      [l, account] { emit l->linkActivated(account); }};
    }) << "CRA Online Service" << kTold.arg("the linked page", "address", account);

    const QString overview = QStringLiteral("https://www.canada.ca/en/revenue-agency/services/"
                                            "e-services/netfile-overview.html");
    QTest::newRow("terms: the link line") << MakeLinked([overview] {
        auto* d = new DlgFilingTerm(1, nullptr);
        d->setMsg("I agree", overview, "NETFILE", ":/net/net/netfileterm.txt");
        QLabel* l = child<QLabel>(d, "lblLink");
        return Linked{std::unique_ptr<QWidget>(d),
                      [l, overview] { emit l->linkActivated(overview); }};
    }) << "NETFILE" << kTold.arg("the linked page", "address", overview);

    const QString terms = QStringLiteral("https://example.org/terms?lang=en&v=2");
    QTest::newRow("terms: a link in the text") << MakeLinked([terms] {
        auto* d = new DlgFilingTerm(0, nullptr);
        d->setMsg("I agree", QString(), "Auto-Fill Tax Return", ":/tdd/tdd/tdd_efile.txt");
        QTextBrowser* b = child<QTextBrowser>(d, "fld_term");
        return Linked{std::unique_ptr<QWidget>(d),
                      [b, terms] { emit b->anchorClicked(QUrl(terms)); }};
    }) << "Auto-Fill Tax Return" << kTold.arg("the linked page", "address", terms);

    const QString status = QStringLiteral("https://example.org/t1013/status?id=7&x=1");
    QTest::newRow("message with a link") << MakeLinked([status] {
        auto* d = new DlgMsgWithLink(QStringLiteral("T1013 Result"));
        d->setMsg1("Submitted");
        d->setLink(status, "the status page");
        QLabel* l = labelWith(d, status);
        return Linked{std::unique_ptr<QWidget>(d), [l, status] { emit l->linkActivated(status); }};
    }) << "T1013 Result" << kTold.arg("the linked page", "address", status);

    const QString amended = QStringLiteral("https://example.org/amended?year=2022&a=b");
    QTest::newRow("question with a link") << MakeLinked([amended] {
        auto* d = new CYesNoContinueDlg(QStringLiteral("Amended Return"));
        d->setMsg(1, "Read this first:", false);
        d->setMsg(2, amended, true);
        QLabel* l = labelWith(d, amended);
        return Linked{std::unique_ptr<QWidget>(d),
                      [l, amended] { emit l->linkActivated(amended); }};
    }) << "Amended Return" << kTold.arg("the linked page", "address", amended);
}

void TstLinksWithoutBrowser::linkTellsWhatToOpenByHand() {
    QFETCH(MakeLinked, make);
    QFETCH(QString, title);
    QFETCH(QString, told);
    const Linked linked = make();
    QWidget* window = linked.window.get();
    QCOMPARE(window->windowTitle(), title);

    {
        // A browser started: it was handed the address, and nothing more is said.
        ScriptedPrompter prompter;
        prompter.url(true);
        linked.click();
        QCOMPARE(prompter.seen().size(), size_t(1));
        QCOMPARE(prompter.seen()[0].kind, ScriptedPrompter::Kind::Url);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    // None could be started: an information box over the window says so and what to open,
    // titled as every message of the program is.
    ScriptedPrompter prompter;
    prompter.url(false).answer(QMessageBox::Ok);
    linked.click();
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QCOMPARE(prompter.seen().size(), size_t(2));
    const ScriptedPrompter::Seen& box = prompter.seen()[1];
    QCOMPARE(box.kind, ScriptedPrompter::Kind::Message);
    QCOMPARE(box.text, told);
    QCOMPARE(box.title, QStringLiteral("Varnook 2022 for EFile - Testing"));
    QVERIFY(box.parent);
    QCOMPARE(box.parent->window(), window);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

VARNOOK_TEST_MAIN(TstLinksWithoutBrowser)
#include "tst_linkswithoutbrowser.moc"
