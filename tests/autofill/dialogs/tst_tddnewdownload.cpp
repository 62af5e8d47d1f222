// The record list's New over a whole download: terms, the SIN entry and the progress dialog
// against the fake CRA download service and a fake browser over loopback, then the reloaded
// list (or the message that nothing was found).

#include "dlgtddmain.h"
#include "dlgtddprogresswait.h"
#include "downloadfixture.h"
#include "fakecradownload.h"
#include "fakehttpsserver.h"
#include "faketddbrowser.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "tddhttpserver.h"
#include "tddwebservice.h"
#include "testapp.h"
#include "testca.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using namespace downloadfixture;
// A free callback port of this test's own, so that it can run beside the download tests.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Scripted dialogs and messages; the sign-in address goes to the desktop's handler, the fake
// browser.
class BrowsingPrompter : public ScriptedPrompter {
public:
    bool openUrl(const QUrl& url) override { return Prompter::openUrl(url); }
};

QStringList shownSins(DlgTDDMain& d) {
    QStringList out;
    QAbstractItemModel* m = d.findChild<QTableView*>("tableView")->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString();
    return out;
}

} // namespace

class TstTddNewDownload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void newDownloadsAndReloads_data();
    void newDownloadsAndReloads();

private:
    TestCA m_ca;
    std::unique_ptr<FakeHttpsServer> m_server;
    int m_port = 0;
};

void TstTddNewDownload::initTestCase() {
    QString problem;
    m_server = startFakeAndProgram(m_ca, problem);
    QVERIFY2(m_server, qPrintable(problem));
    DlgTDDProgressWait::setTimingsForTests(50, 50);
    TddWebService::setWaitsForTests(100, 0);
    m_port = freePort();
    QVERIFY(m_port > 0);
    TddHttpServer::setCallbackPortForTests(m_port);
    TabWndApp::s_appPurpose = 1;
}

void TstTddNewDownload::cleanup() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    Prompter::install(nullptr);
}

void TstTddNewDownload::newDownloadsAndReloads_data() {
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("brokenNotice");
    QTest::newRow("a person found") << true << false;
    QTest::newRow("nobody found") << false << false;
    // The download reports the unidentified item as a failure; the list does not add that
    // nothing was found.
    QTest::newRow("a notice without identifier") << false << true;
}

void TstTddNewDownload::newDownloadsAndReloads() {
    QFETCH(bool, found);
    QFETCH(bool, brokenNotice);
    const int kind = brokenNotice ? 2 : 1;
    QSqlDatabase& db = TestApp::app()->getDBHandle();
    QSqlQuery q(db);
    for (const char* t : {"tb_taxdata", "tb_taxnoa", "tb_taxpayers"})
        QVERIFY(q.exec(QString("delete from %1").arg(t)));
    FakeCraDownload cra(*m_server, kSoftwareCode, kTaxDataKey, kNoticeKey);
    cra.setSignIn(kSignInHost, kSignInPath);
    FakeCraDownload::Person person;
    person.sin = "046454286";
    person.noIdentifier = brokenNotice;
    if (found || brokenNotice)
        cra.setPersons({person});
    cra.setGetCodes({20});
    FakeTddBrowser browser(cra);
    browser.setCallback(m_port, brokenNotice ? "/expnoa" : "/taxdata");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");

    BrowsingPrompter prompter;
    Prompter::install(&prompter);
    prompter.dialog([](QDialog*) { return int(QDialog::Accepted); }); // terms agreed
    prompter.dialog([](QDialog* d) {
        d->findChild<QLineEdit*>("edtSin01")->setText("046454286");
        d->accept();
        return d->result();
    });
    bool timedOut = false;
    prompter.dialog([&](QDialog* d) {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, d, [&] {
            timedOut = true;
            d->reject();
        });
        guard.start(30000);
        return d->exec(); // the real download
    });
    if (!found && !brokenNotice)
        prompter.answer(QMessageBox::Ok);

    DlgTDDMain list(kind, db, CString(), nullptr, nullptr);
    list.show();
    QVERIFY(shownSins(list).isEmpty());
    list.findChild<QPushButton*>("btnNew")->click();
    QVERIFY(!timedOut);
    QVERIFY2(cra.problems().isEmpty(), qPrintable(cra.problems().join("; ")));
    QCOMPARE(cra.stagedSins(), QList<QByteArray>{"046454286"});
    QCOMPARE(prompter.texts().mid(0, 3),
             (QStringList{"DlgFilingTerm", "DlgTDDEnterSin", "DlgTDDProgressWait"}));
    if (found) {
        QCOMPARE(shownSins(list), QStringList{"046454286"});
        QCOMPARE(prompter.texts().size(), 3);
    } else if (brokenNotice) {
        QVERIFY(shownSins(list).isEmpty());
        QCOMPARE(prompter.texts().size(), 3);
    } else {
        QVERIFY(shownSins(list).isEmpty());
        QCOMPARE(prompter.texts().last(),
                 QString("No record is found at the CRA system, please try later!"));
    }
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
}

VARNOOK_TEST_MAIN(TstTddNewDownload)
#include "tst_tddnewdownload.moc"
