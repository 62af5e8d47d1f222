#include "cfamilytaxdata.h"
#include "cwebinfoutil.h"
#include "folderview.h"
#include "form_return.h"
#include "mainwindow.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "trustedserverfixture.h"
#include "uifixture.h"
#include "waitwatcher.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace uifixture;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Fills the support dialog as the user does and presses Ok; the dialog's result.
std::function<int(QDialog*)> fillAndOk(const QString& email, const QString& message) {
    return [email, message](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("edtEmail"))->setText(email);
        d->findChild<QTextEdit*>(QStringLiteral("edtMsg"))->setPlainText(message);
        d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
        return d->result();
    };
}

const char* const kSent = "file is sent successfully, we will contact you at ";
const char* const kNotSent = "file is NOT sent, please contact us for solution.";

} // namespace

// The main window's command that sends the shown return file to support: the dialog, the
// multipart upload to a loopback fake of the product's web server, and the messages.
class TstSupportCommand : public QObject, private TrustedServerFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sendsTheFileOnDiskFieldByField();
    void invalidAddressKeepsTheDialogOpen();
    void cancelSendsNothing();
    void failuresAreToldToTheUser_data();
    void failuresAreToldToTheUser();

private:
    // Writes a return file and opens it in the window; its path.
    QString openFixture(const QString& name);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<MainWindow> m_w;
};

void TstSupportCommand::initTestCase() {
    const QString failed = startTrustedServer("VarnookWebServer");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(TestApp::app()->initApp(), 0);
}

void TstSupportCommand::init() {
    m_server->clearRequests();
    m_server->setHandler([](const FakeRequest&) { return FakeResponse::text(200, "ok"); });
    TabWndApp* app = TestApp::app();
    app->m_config.VarnookWebServer = CString(m_host);
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_w = std::make_unique<MainWindow>(app, nullptr);
    app->setMainWidget(m_w.get());
}

void TstSupportCommand::cleanup() {
    const QString problems = m_prompter->problems();
    TestApp::app()->setMainWidget(nullptr);
    m_w.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_prompter.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QString TstSupportCommand::openFixture(const QString& name) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(false));
    const QString path = m_dir->filePath(name);
    if (writeReturn(*family, path) != 0)
        return QString();
    QString open = path;
    m_w->openReturnFile(open);
    return m_w->currentReturnView() ? path : QString();
}

void TstSupportCommand::sendsTheFileOnDiskFieldByField() {
    const QString path = openFixture(QStringLiteral("Côté Tremblay.r22"));
    QVERIFY(!path.isEmpty());
    const QByteArray onDisk = fileBytes(path);
    // An edit not saved yet: the file goes up as it is on disk.
    Form_Return* view = m_w->currentReturnView();
    auto* tree = view->findChild<FolderView*>(QStringLiteral("treeFolderView"));
    tree->setCurrentItem(childRow(tree->slipsRow(), QStringLiteral("T4")));
    typeValue(fieldInput(view, 14), QStringLiteral("60000"));
    QVERIFY(view->isChanged());

    const QString message = QStringLiteral("Ligne 1 é\nLine 2 <b>&amp;</b>");
    m_prompter->dialog(fillAndOk(QStringLiteral("pat.lee@example.ca"), message));
    m_prompter->answer(QMessageBox::Ok);
    const QDateTime before = QDateTime::currentDateTime();
    m_w->findChild<QAction*>(QStringLiteral("actionSend_Return_File_to_Belmarch"))->trigger();
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(m_prompter->seen().size(), size_t(2));
    QCOMPARE(m_prompter->seen().at(0).kind, ScriptedPrompter::Kind::Dialog);
    QCOMPARE(m_prompter->seen().at(0).title, QStringLiteral("Send Return File for Help"));
    QCOMPARE(m_prompter->seen().at(0).text, QStringLiteral("DlgSendFileForHelp"));
    QCOMPARE(m_prompter->seen().at(1).text, kSent + QStringLiteral("pat.lee@example.ca"));
    QCOMPARE(m_prompter->seen().at(1).title, QStringLiteral("Varnook 2022 for EFile"));

    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QVERIFY2(r.parseError.isEmpty(), qPrintable(r.parseError));
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/php/fileupload2.php"));
    QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    QVERIFY(!r.hasHeader("Authorization"));
    QCOMPARE(r.parts.size(), 4);
    QCOMPARE(r.fieldNames(), (QList<QByteArray>{"email", "msg", "path"}));
    QCOMPARE(r.field("email"), QByteArray("pat.lee@example.ca"));
    QCOMPARE(r.field("msg"), ("Varnook 2022 for EFile\n" + message).toUtf8());
    QCOMPARE(r.field("path"), path.toUtf8());
    const FakeRequest::Part* file = r.part("file");
    QVERIFY(file);
    QVERIFY(file->hasFileName);
    const QByteArray name = file->fileName;
    QVERIFY2(name == CWebInfoUtil::uploadName(path, before).toUtf8() ||
                 name == CWebInfoUtil::uploadName(path, after).toUtf8(),
             name.constData());
    QVERIFY(name.endsWith("-Côté Tremblay.r22"));
    QCOMPARE(file->data, onDisk);
    // Nothing was saved on the way.
    QCOMPARE(fileBytes(path), onDisk);
    QVERIFY(view->isChanged());
}

void TstSupportCommand::invalidAddressKeepsTheDialogOpen() {
    QVERIFY(!openFixture(QStringLiteral("Tremblay.r22")).isEmpty());
    m_prompter->dialog([](QDialog* d) {
        // First a wrong address: the dialog answers with its message and stays; then a good one.
        const int first = fillAndOk(QStringLiteral("pat.example.ca"), QStringLiteral("Hi"))(d);
        if (first == QDialog::Accepted)
            return first;
        return fillAndOk(QStringLiteral("pat@example.ca"), QStringLiteral("Hi"))(d);
    });
    m_prompter->answer(QMessageBox::Ok); // the address message
    m_prompter->answer(QMessageBox::Ok); // the outcome
    m_w->findChild<QAction*>(QStringLiteral("actionSend_Return_File_to_Belmarch"))->trigger();
    QCOMPARE(m_prompter->texts().mid(1), (QStringList{"please enter a valid email address.",
                                                      kSent + QStringLiteral("pat@example.ca")}));
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().first().field("email"), QByteArray("pat@example.ca"));
}

void TstSupportCommand::cancelSendsNothing() {
    QVERIFY(!openFixture(QStringLiteral("Tremblay.r22")).isEmpty());
    const int connections = m_server->connectionCount();
    m_prompter->dialog([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("edtEmail"))->setText("pat@example.ca");
        d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Cancel)
            ->click();
        return d->result();
    });
    m_w->findChild<QAction*>(QStringLiteral("actionSend_Return_File_to_Belmarch"))->trigger();
    QCOMPARE(m_prompter->seen().size(), size_t(1));
    QCOMPARE(m_server->connectionCount(), connections);
}

void TstSupportCommand::failuresAreToldToTheUser_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("server error") << "500"
                                  << "HTTP status 500 Error";
    QTest::newRow("no server") << "closed"
                               << "connection refused";
    QTest::newRow("file gone from disk") << "gone"
                                         << "cannot read the file to upload";
    QTest::newRow("never answers, cancelled") << "never"
                                              << "cancelled";
}

// Each failure is told with its reason on a line of its own; a server that never answers is
// waited for in the modal wait, whose Cancel stops the upload.
void TstSupportCommand::failuresAreToldToTheUser() {
    QFETCH(QString, how);
    QFETCH(QString, reason);
    const QString path = openFixture(QStringLiteral("Tremblay.r22"));
    QVERIFY(!path.isEmpty());
    if (how == "500")
        m_server->setHandler([](const FakeRequest&) { return FakeResponse::text(500, "down"); });
    else if (how == "closed")
        TestApp::app()->m_config.VarnookWebServer =
            CString(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
    else if (how == "never")
        m_server->setHandler([](const FakeRequest&) { return FakeResponse::noAnswer(); });
    else
        QVERIFY(QFile::remove(path));
    WaitWatcher watcher(WaitWatcher::PressCancel);
    m_prompter->dialog(fillAndOk(QStringLiteral("pat@example.ca"), QStringLiteral("Hi")));
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionSend_Return_File_to_Belmarch"))->trigger();
    QCOMPARE(m_prompter->texts().last(),
             QString::fromLatin1(kNotSent) + QStringLiteral("\nReason: ") + reason);
    QCOMPARE(m_server->requests().size(), how == "500" || how == "never" ? 1 : 0);
    QCOMPARE(watcher.shown(), how == "never" ? 1 : 0);
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstSupportCommand)
#include "tst_supportcommand.moc"
