// The commands on form pages: the T183 and RC71 pages' e-signature buttons post their events to
// the return view, which runs the command, against a loopback fake of the Tresko service that
// the program trusts through the run folder's configuration file.

#include "authforms.h"
#include "cfamilytaxdata.h"
#include "ct1appconfig.h"
#include "faketreskoservice.h"
#include "form_return.h"
#include "formtypes.h"
#include "individualtaxdata.h"
#include "mainwindow.h"
#include "scriptedprompter.h"
#include "secretstore.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "testca.h"
#include "uifixture.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace uifixture;

namespace {

// Records the page events that reach the view; swallows those it is told to.
class EventTap : public QObject {
public:
    explicit EventTap(QList<int> swallow) : m_swallow(std::move(swallow)) {}
    QList<int> seen;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        const int type = int(e->type());
        if (type < 1000 || type > 6000)
            return false;
        seen << type;
        return m_swallow.contains(type);
    }

private:
    QList<int> m_swallow;
};

} // namespace

class TstFormPageCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsPostTheirEvents_data();
    void buttonsPostTheirEvents();
    void statusButtonAsksTheService_data();
    void statusButtonAsksTheService();
    void formsWithoutCommandsHaveNoButtons();

private:
    // Opens a return holding a T183 and an RC71 and shows the form of the type.
    Form_Return* openShowing(int formType);
    QPushButton* button(int eventType) const;

    TestCA m_ca;
    std::unique_ptr<FakeHttpsServer> m_server;
    std::unique_ptr<FakeTreskoService> m_tresko;
    MemorySecretStore m_secrets;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<MainWindow> m_w;
};

void TstFormPageCommands::initTestCase() {
    QVERIFY2(m_ca.isValid(), qPrintable(m_ca.errorText()));
    m_server.reset(new FakeHttpsServer(m_ca.serverCertPath(), m_ca.serverKeyPath()));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));
    QVERIFY(writeRunIni("TreskoProdHost=127.0.0.1:" + QByteArray::number(m_server->port()) +
                        "\nExtraCACertFile=" + m_ca.caCertPath().toUtf8() + "\n"));
    TestApp::app()->setSecretStore(&m_secrets);
    QCOMPARE(TestApp::app()->initApp(), 0);
    m_tresko.reset(new FakeTreskoService(*m_server));
    m_tresko->setAccount("pat.lee@example.ca", "tresko-pw");
}

void TstFormPageCommands::init() {
    CT1AppConfig& c = TabWndApp::getMainApp()->m_config;
    c.TreskoEmail = "pat.lee@example.ca";
    c.TreskoPswd = "tresko-pw";
    m_server->clearRequests();
    m_dir.reset(new QTemporaryDir);
    m_prompter.reset(new ScriptedPrompter);
    m_w.reset(new MainWindow(TestApp::app(), nullptr));
    m_w->resize(1270, 760);
    m_w->show();
}

void TstFormPageCommands::cleanup() {
    const QString problems = m_prompter->problems();
    closeMainWindow(m_w.release());
    m_prompter.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

Form_Return* TstFormPageCommands::openShowing(int formType) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(false));
    IndividualTaxData* p = family->getMainTaxData();
    p->GetFormData(FormType::T183, true)->setText(TaxData_T183New::fESignRequest, "4711");
    p->GetFormData(FormType::RC71, true)->setText(CTaxData_RC71::fESignRequest, "4712");
    QString path = m_dir->filePath(QStringLiteral("Tremblay.r22"));
    if (writeReturn(*family, path) != 0)
        return nullptr;
    m_w->openReturnFile(path);
    Form_Return* view = m_w->currentReturnView();
    if (!view)
        return nullptr;
    view->showTaxForm(view->getFamily()->getMainTaxData()->GetFormData(formType, false));
    QCoreApplication::processEvents();
    return view;
}

QPushButton* TstFormPageCommands::button(int eventType) const {
    Form_Return* view = m_w->currentReturnView();
    return view ? view->findChild<QPushButton*>(QStringLiteral("cmd_%1").arg(eventType)) : nullptr;
}

void TstFormPageCommands::buttonsPostTheirEvents_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("text");
    QTest::newRow("T183: send for e-signature")
        << int(FormType::T183) << 1831 << "Send T183 for E-Signature";
    QTest::newRow("T183: status") << int(FormType::T183) << 1832 << "Get E-Signature Status";
    QTest::newRow("RC71: send for e-signature")
        << int(FormType::RC71) << 1871 << "Send RC71 for E-Signature";
    QTest::newRow("RC71: status") << int(FormType::RC71) << 1872 << "Get E-Signature Status";
}

void TstFormPageCommands::buttonsPostTheirEvents() {
    QFETCH(int, form);
    QFETCH(int, event);
    QFETCH(QString, text);
    Form_Return* view = openShowing(form);
    QVERIFY(view);
    QPushButton* b = button(event);
    QVERIFY(b);
    QCOMPARE(b->text(), text);
    // The event goes to the return view; here it stops there, so nothing is printed or sent.
    EventTap tap({event});
    view->installEventFilter(&tap);
    b->click();
    QVERIFY(tap.seen.isEmpty()); // posted, not sent while the click runs
    QCoreApplication::sendPostedEvents(view);
    view->removeEventFilter(&tap);
    QCOMPARE(tap.seen, QList<int>{event});
    QVERIFY(m_server->requests().isEmpty());
}

void TstFormPageCommands::statusButtonAsksTheService_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("event");
    QTest::addColumn<QByteArray>("requestId");
    QTest::newRow("T183") << int(FormType::T183) << 1832 << QByteArray("4711");
    QTest::newRow("RC71") << int(FormType::RC71) << 1872 << QByteArray("4712");
}

void TstFormPageCommands::statusButtonAsksTheService() {
    QFETCH(int, form);
    QFETCH(int, event);
    QFETCH(QByteArray, requestId);
    m_tresko->setSignatureStatusReply(200,
                                      R"({"sr_id":")" + requestId + R"(","status":"pending"})");
    Form_Return* view = openShowing(form);
    QVERIFY(view);
    m_prompter->answer(QMessageBox::Ok);
    button(event)->click();
    QCoreApplication::sendPostedEvents(view);
    // The view ran the status query of that form's request.
    const QList<FakeRequest> asked = m_tresko->requestsTo("/api/signature-requests/");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].path(), "/api/signature-requests/" + requestId);
    QCOMPARE(m_prompter->texts(), QStringList{"Status: pending Signature time is not available."});
}

void TstFormPageCommands::formsWithoutCommandsHaveNoButtons() {
    QVERIFY(openShowing(FormType::T1));
    for (int event : {1831, 1832, 1871, 1872})
        QVERIFY(!button(event));
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstFormPageCommands)
#include "tst_formpagecommands.moc"
