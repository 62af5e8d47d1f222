#include "ct1appconfig.h"
#include "preferencedlg.h"
#include "scriptedprompter.h"
#include "secretstore.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "trustedserverfixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {
const QString kTitle = QStringLiteral("Varnook 2022 for EFile");
const QString kInvalid =
    QStringLiteral("Please enter valid email address and password for user points.");
const QString kNetworkProblem =
    QStringLiteral("Check account points failed, maybe network problem!");

// Every text field of the dialog and the configuration member it edits.
struct TextField {
    const char* widget;
    CString CT1AppConfig::*member;
};
const TextField kTextFields[] = {
    {"edtFolderRetFiles", &CT1AppConfig::RetPath},
    {"edtFolderPdfFiles", &CT1AppConfig::RetPdfPath},
    {"edtBusiName", &CT1AppConfig::BusinessName},
    {"edtStreetAddr", &CT1AppConfig::BusinessAddr},
    {"edtCity", &CT1AppConfig::BusinessCity},
    {"edtProv", &CT1AppConfig::BusinessProv},
    {"edtPostcode", &CT1AppConfig::BusinessPostcode},
    {"edtPhone", &CT1AppConfig::BusinessPhone},
    {"edtEFilerID", &CT1AppConfig::BusinessEFileNum},
    {"edtEFilerPswd", &CT1AppConfig::BusinessEFilePassword},
    {"edtDiscounterID", &CT1AppConfig::DiscounterCode},
    {"edtT1013RepID", &CT1AppConfig::T1013RepID},
    {"edtT1013FirstName", &CT1AppConfig::T1013RepFirstName},
    {"edtT1013LastName", &CT1AppConfig::T1013RepLastName},
    {"edtT1013GrpID", &CT1AppConfig::T1013GroupID},
    {"edtT1013GrpName", &CT1AppConfig::T1013GroupName},
    {"edtT1013BN", &CT1AppConfig::T1013BusiNumber},
    {"edtT1013BName", &CT1AppConfig::T1013BusiName},
    {"edtT1013Addr", &CT1AppConfig::T1013MailAddr},
    {"edtT1013Phone", &CT1AppConfig::T1013Phone},
    {"edtT1013Fax", &CT1AppConfig::T1013Fax},
    {"edtUserEmail", &CT1AppConfig::TreskoEmail},
    {"edtUserPswd", &CT1AppConfig::TreskoPswd},
    {"edtFromEmail", &CT1AppConfig::TreskoFromEmail},
};
// The integer switches shown as check boxes.
struct IntSwitch {
    const char* widget;
    int CT1AppConfig::*member;
};
const IntSwitch kIntSwitches[] = {
    {"chkPdfSavedWithRet", &CT1AppConfig::PdfPathSameAsRet},
    {"chkInclClientLetter", &CT1AppConfig::PrntClientLetter},
    {"chkSaveBakFile", &CT1AppConfig::SaveBackup},
};

bool isPassword(const char* widget) {
    return qstrcmp(widget, "edtEFilerPswd") == 0 || qstrcmp(widget, "edtUserPswd") == 0;
}

CT1AppConfig& cfg() {
    return TestApp::app()->m_config;
}

template <typename T> T* child(QObject* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qWarning("no widget %s", name);
    return w;
}

void click(QObject* dlg, const char* button) {
    child<QAbstractButton>(dlg, button)->click();
}

// name=value of every settings row, in row order.
QStringList settingsRows() {
    return ::settingsRows(TestApp::app()->getDBHandle());
}

QString settingsValue(const char* name) {
    QSqlQuery q(TestApp::app()->getDBHandle());
    q.prepare("select value from tb_config where name=? order by id desc limit 1");
    q.addBindValue(QString::fromLatin1(name));
    q.exec();
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every message Qt or the program writes while a test runs.
QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_messages << text;
}
} // namespace

// The Preferences dialog over the application object's configuration, settings table and
// password store, and its Tresko account check against a loopback fake of the service.
class TstPreferenceDlg : public QObject, private TrustedServerFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void formAsDesigned();
    void everyFieldLoadsFromTheConfiguration();
    void contactChoices_data();
    void contactChoices();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void applyStoresEveryFieldAndTheNextStartReadsThemBack();
    void browseForFolders_data();
    void browseForFolders();
    void accountCheckMessages_data();
    void accountCheckMessages();
    void accountCheckRefusedInput_data();
    void accountCheckRefusedInput();
    void atMostThreeChecksPerOpening();
    void accountCheckWithoutServer();
    void passwordsGoNowhereElse();
    void noKeychainNoteBesidePasswords_data();
    void noKeychainNoteBesidePasswords();

private:
    void answer(int status, const QByteArray& body);
    void setEveryMember(const QString& tag, int number, bool on);

    MemorySecretStore m_secrets;
};

void TstPreferenceDlg::initTestCase() {
    const QString failed = startTrustedServer("TreskoProdHost");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    TestApp::app()->setSecretStore(&m_secrets);
    QCOMPARE(TestApp::app()->initApp(), 0);
    QCOMPARE(cfg().TreskoHost.toQString(), m_host);
}

void TstPreferenceDlg::init() {
    m_server->clearRequests();
    answer(200, R"({"points": 12})");
    cfg().TreskoHost = CString(m_host);
    cfg().MODEDEBUG = false;
}

void TstPreferenceDlg::answer(int status, const QByteArray& body) {
    m_server->setHandler([status, body](const FakeRequest&) {
        return FakeResponse::text(status, body, "application/json");
    });
}

void TstPreferenceDlg::setEveryMember(const QString& tag, int number, bool on) {
    for (const TextField& f : kTextFields)
        cfg().*f.member = CString(tag.isEmpty() ? QString() : tag + f.widget + " é ");
    for (const IntSwitch& s : kIntSwitches)
        cfg().*s.member = number;
    cfg().FilingReport = on;
}

void TstPreferenceDlg::formAsDesigned() {
    PreferenceDlg dlg(nullptr);
    QCOMPARE(dlg.objectName(), QStringLiteral("PreferenceDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Preference"));
    QCOMPARE(dlg.font().pointSize(), 12);
    QCOMPARE(dlg.size(), QSize(730, 504));

    QTabWidget* tabs = child<QTabWidget>(&dlg, "tabWidget");
    QVERIFY(tabs);
    QVERIFY(!tabs->usesScrollButtons());
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->currentIndex(), 1);
    const QStringList names{"tabFolders", "tabEFiler", "tabT1013", "tabTresko"};
    const QStringList titles{"Folder settings", "Tax preparer info.",
                             "Default representative info.", "Tresko"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tabs->widget(i)->objectName(), names[i]);
        QCOMPARE(tabs->tabText(i), titles[i]);
    }
    QCOMPARE(child<QPushButton>(&dlg, "btnApply")->text(), QStringLiteral("Apply Changes"));
    QCOMPARE(child<QPushButton>(&dlg, "btnCancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(child<QPushButton>(&dlg, "btnCheckPoints")->text(), QStringLiteral("Check points"));

    for (const TextField& f : kTextFields) {
        QLineEdit* e = child<QLineEdit>(&dlg, f.widget);
        QVERIFY2(e, f.widget);
        QCOMPARE(e->echoMode(),
                 isPassword(f.widget) ? QLineEdit::PasswordEchoOnEdit : QLineEdit::Normal);
        QCOMPARE(e->maxLength(), 32767); // no limit
        QVERIFY(!e->validator());
        QVERIFY(e->inputMask().isEmpty());
    }
    for (const char* g : {"buttonGroupPreAssess", "buttonGroupPostAssess"}) {
        QButtonGroup* group = child<QButtonGroup>(&dlg, g);
        QVERIFY2(group, g);
        QVERIFY(group->exclusive());
        QCOMPARE(group->buttons().size(), 2);
    }
    QCOMPARE(child<QRadioButton>(&dlg, "rdoPreAssessPreparer")->group(),
             child<QRadioButton>(&dlg, "rdoPreAssessTaxPayer")->group());
    QCOMPARE(child<QRadioButton>(&dlg, "rdoPostAssessPreparer")->group(),
             child<QRadioButton>(&dlg, "rdoPostAssessTaxPayer")->group());

    // The links are shown only.
    for (const char* l : {"label_30", "lblHelpLink"})
        QVERIFY(!child<QLabel>(&dlg, l)->openExternalLinks());
    QVERIFY(child<QLabel>(&dlg, "lblHelpLink")
                ->text()
                .contains("/faq/index.php?action=artikel&amp;cat=1&amp;id=266"));
}

void TstPreferenceDlg::everyFieldLoadsFromTheConfiguration() {
    for (const bool on : {true, false}) {
        setEveryMember(on ? " shown " : QString(), on ? 7 : 0, on);
        PreferenceDlg dlg(nullptr);
        for (const TextField& f : kTextFields)
            QCOMPARE(child<QLineEdit>(&dlg, f.widget)->text(), (cfg().*f.member).toQString());
        for (const IntSwitch& s : kIntSwitches)
            QCOMPARE(child<QCheckBox>(&dlg, s.widget)->isChecked(), on);
        QCOMPARE(child<QCheckBox>(&dlg, "chkFilingReport")->isChecked(), on);
    }
}

void TstPreferenceDlg::contactChoices_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("firstShown");
    QTest::addColumn<bool>("secondShown");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<int>("applied");
    QTest::newRow("none chosen, untouched") << -1 << false << false << "" << -1;
    QTest::newRow("preparer, untouched") << 0 << true << false << "" << 0;
    QTest::newRow("taxpayer, untouched") << 1 << false << true << "" << 1;
    QTest::newRow("unknown 2, untouched") << 2 << false << false << "" << 2;
    QTest::newRow("none chosen, preparer picked") << -1 << false << false << "Preparer" << 0;
    QTest::newRow("none chosen, taxpayer picked") << -1 << false << false << "TaxPayer" << 1;
    QTest::newRow("preparer, taxpayer picked") << 0 << true << false << "TaxPayer" << 1;
    QTest::newRow("unknown 2, preparer picked") << 2 << false << false << "Preparer" << 0;
}

void TstPreferenceDlg::contactChoices() {
    QFETCH(int, stored);
    QFETCH(bool, firstShown);
    QFETCH(bool, secondShown);
    QFETCH(QString, pick);
    QFETCH(int, applied);

    // Both pairs follow the same rule; the post-assessment pair gets the mirrored values.
    cfg().PreAssessment = stored;
    cfg().PostAssessment = stored;
    PreferenceDlg dlg(nullptr);
    for (const char* pair : {"Pre", "Post"}) {
        const QByteArray first = QByteArray("rdo") + pair + "AssessPreparer";
        const QByteArray second = QByteArray("rdo") + pair + "AssessTaxPayer";
        QCOMPARE(child<QRadioButton>(&dlg, first)->isChecked(), firstShown);
        QCOMPARE(child<QRadioButton>(&dlg, second)->isChecked(), secondShown);
        if (!pick.isEmpty())
            click(&dlg, (QByteArray("rdo") + pair + "Assess" + pick.toLatin1()).constData());
    }
    click(&dlg, "btnApply");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(cfg().PreAssessment, applied);
    QCOMPARE(cfg().PostAssessment, applied);
    QCOMPARE(settingsValue("PreAssessment"), QString::number(applied));
    QCOMPARE(settingsValue("PostAssessment"), QString::number(applied));
}

void TstPreferenceDlg::cancelChangesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("window closed") << "close";
    QTest::newRow("Escape") << "escape";
}

void TstPreferenceDlg::cancelChangesNothing() {
    QFETCH(QString, how);
    setEveryMember("kept ", 1, true);
    cfg().PreAssessment = -1;
    cfg().PostAssessment = 1;
    TestApp::app()->saveConfigDB();
    const QStringList rowsBefore = settingsRows();
    const auto secretsBefore = m_secrets.entries();

    ScriptedPrompter prompter;
    prompter
        .dialog([how](QDialog* d) {
            d->show();
            for (const TextField& f : kTextFields)
                child<QLineEdit>(d, f.widget)->setText("changed");
            for (const IntSwitch& s : kIntSwitches)
                click(d, s.widget);
            click(d, "chkFilingReport");
            click(d, "rdoPreAssessPreparer");
            click(d, "rdoPostAssessPreparer");
            click(d, "btnBrowseRetFilesFolder");
            if (how == "cancel")
                click(d, "btnCancel");
            else if (how == "close")
                d->close();
            else
                QTest::keyClick(d, Qt::Key_Escape);
            d->hide();
            return d->result();
        })
        .directory("/picked/folder");
    PreferenceDlg dlg(nullptr);
    QCOMPARE(promptExec(&dlg), int(QDialog::Rejected));
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));

    for (const TextField& f : kTextFields)
        QCOMPARE((cfg().*f.member).toQString(), QString("kept ") + f.widget + " é ");
    for (const IntSwitch& s : kIntSwitches)
        QCOMPARE(cfg().*s.member, 1);
    QVERIFY(cfg().FilingReport);
    QCOMPARE(cfg().PreAssessment, -1);
    QCOMPARE(cfg().PostAssessment, 1);
    QCOMPARE(settingsRows(), rowsBefore);
    QVERIFY(m_secrets.entries() == secretsBefore);
}

void TstPreferenceDlg::applyStoresEveryFieldAndTheNextStartReadsThemBack() {
    // A first save inserts the rows; the dialog's save below then updates them, and an update
    // keeps a text exactly as given.
    setEveryMember("before ", 0, false);
    cfg().PreAssessment = -1;
    cfg().PostAssessment = -1;
    TestApp::app()->saveConfigDB();

    auto typed = [](const TextField& f) {
        if (qstrcmp(f.widget, "edtDiscounterID") == 0)
            return QString(); // an empty text is stored too
        if (qstrcmp(f.widget, "edtFolderRetFiles") == 0)
            return QStringLiteral("  /home/pat/Returns 2022 ");
        if (qstrcmp(f.widget, "edtUserEmail") == 0)
            return QStringLiteral(" pat.lee@example.ca ");
        return QStringLiteral("  typed %1 Côté ").arg(f.widget);
    };

    ScriptedPrompter prompter;
    prompter.dialog([&typed](QDialog* d) {
        for (const TextField& f : kTextFields)
            child<QLineEdit>(d, f.widget)->setText(typed(f));
        for (const IntSwitch& s : kIntSwitches)
            click(d, s.widget);
        click(d, "chkFilingReport");
        click(d, "rdoPreAssessTaxPayer");
        click(d, "rdoPostAssessPreparer");
        click(d, "btnApply");
        return d->result();
    });
    {
        PreferenceDlg dlg(nullptr);
        QCOMPARE(promptExec(&dlg), int(QDialog::Accepted));
    }
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));

    // The members hold the texts exactly as typed.
    for (const TextField& f : kTextFields)
        QCOMPARE((cfg().*f.member).toQString(), typed(f));
    for (const IntSwitch& s : kIntSwitches)
        QCOMPARE(cfg().*s.member, 1);
    QVERIFY(cfg().FilingReport);
    QCOMPARE(cfg().PreAssessment, 1);
    QCOMPARE(cfg().PostAssessment, 0);

    // Rows: texts untrimmed; the passwords only in the password store.
    QCOMPARE(settingsValue("BusinessName"), QStringLiteral("  typed edtBusiName Côté "));
    QCOMPARE(settingsValue("DiscounterCode"), QString());
    QCOMPARE(settingsValue("TreskoEmail"), QStringLiteral(" pat.lee@example.ca "));
    QCOMPARE(settingsValue("PdfPathSameAsRet"), QStringLiteral("1"));
    QCOMPARE(settingsValue("FilingReport"), QStringLiteral("1"));
    const QString efilePw = typed({"edtEFilerPswd", nullptr});
    const QString treskoPw = typed({"edtUserPswd", nullptr});
    QCOMPARE(m_secrets.entries().at("BusinessEFilePassword"), efilePw);
    QCOMPARE(m_secrets.entries().at("TreskoPswd"), treskoPw);
    for (const QString& row : settingsRows()) {
        QVERIFY2(!row.startsWith("BusinessEFilePassword") && !row.startsWith("TreskoPswd"),
                 qPrintable(row));
        QVERIFY(!row.contains("edtEFilerPswd") && !row.contains("edtUserPswd"));
    }

    // The next start: a fresh configuration over the same file, database and password store.
    TabWndApp* app = TestApp::app();
    CT1AppConfig next;
    next.setDefaultValue(app->m_appPath, app->m_docPath);
    next.readConfigFile((runFolder() + "/gr_path.ini").toUtf8().constData());
    CString lastOpen, lastImport;
    QCOMPARE(next.readFromDB(app->m_dbManager, m_secrets, lastOpen, lastImport), 0);
    for (const TextField& f : kTextFields) {
        // Reading a setting trims it; the passwords come back whole from the store.
        const QString expected = isPassword(f.widget) ? typed(f) : typed(f).trimmed();
        QCOMPARE((next.*f.member).toQString(), expected);
    }
    for (const IntSwitch& s : kIntSwitches)
        QCOMPARE(next.*s.member, 1);
    QVERIFY(next.FilingReport);
    QCOMPARE(next.PreAssessment, 1);
    QCOMPARE(next.PostAssessment, 0);
}

void TstPreferenceDlg::browseForFolders_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::newRow("return folder")
        << QByteArray("btnBrowseRetFilesFolder") << QByteArray("edtFolderRetFiles")
        << "/srv/returns//2022/" << QDir::toNativeSeparators("/srv/returns//2022/");
    QTest::newRow("pdf folder") << QByteArray("btnBrowsePdfFilesFolder")
                                << QByteArray("edtFolderPdfFiles") << "/srv/pdf"
                                << "/srv/pdf";
    QTest::newRow("return folder, chooser cancelled")
        << QByteArray("btnBrowseRetFilesFolder") << QByteArray("edtFolderRetFiles") << ""
        << "/start/folder";
    QTest::newRow("pdf folder, chooser cancelled")
        << QByteArray("btnBrowsePdfFilesFolder") << QByteArray("edtFolderPdfFiles") << ""
        << "/start/folder";
}

void TstPreferenceDlg::browseForFolders() {
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, edit);
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    cfg().RetPath = "/start/folder";
    cfg().RetPdfPath = "/start/folder";

    ScriptedPrompter prompter;
    prompter.directory(chosen);
    PreferenceDlg dlg(nullptr);
    click(&dlg, button.constData());
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QCOMPARE(prompter.titles(), QStringList{"Select Folder (need write access)"});
    QCOMPARE(child<QLineEdit>(&dlg, edit.constData())->text(), shown);
    // Nothing is stored before Apply.
    QCOMPARE(cfg().RetPath, CString("/start/folder"));
    QCOMPARE(cfg().RetPdfPath, CString("/start/folder"));
}

void TstPreferenceDlg::accountCheckMessages_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message"); // HOST stands for the configured service host
    QTest::newRow("points only") << 200 << QByteArray(R"({"points": 12})")
                                 << "Your account has 12 points available. [HOST]";
    QTest::newRow("zero points") << 200 << QByteArray(R"({"points": 0, "other": "x"})")
                                 << "Your account has 0 points available. [HOST]";
    QTest::newRow("points not a number") << 200 << QByteArray(R"({"points": "many"})")
                                         << "Your account has 0 points available. [HOST]";
    QTest::newRow("points and subscription lines")
        << 200
        << QByteArray(
               R"({"points": 40, "subscription": "2023-12-31", "subscriptionStatus": "active"})")
        << "Your account has 40 points available. [HOST]\nActive subscription ends "
           "2023-12-31.\nStatus: active";
    QTest::newRow("negative points: login failure")
        << 200
        << QByteArray(
               R"({"points": -2, "subscription": "2023-12-31", "subscriptionStatus": "expired"})")
        << "Login to HOST failed, code=-2!\nActive subscription ends 2023-12-31.\nStatus: expired";
    QTest::newRow("negative points only")
        << 200 << QByteArray(R"({"points": -1})") << "Login to HOST failed, code=-1!";
    QTest::newRow("subscription only") << 200 << QByteArray(R"({"subscription": "2024-01-31"})")
                                       << "\nActive subscription ends 2024-01-31.";
    QTest::newRow("status only, not text")
        << 200 << QByteArray(R"({"subscriptionStatus": 5})") << "\nStatus: ";
    QTest::newRow("none of the keys")
        << 200 << QByteArray(R"({"result": "ok"})") << kNetworkProblem;
    QTest::newRow("empty reply") << 200 << QByteArray() << kNetworkProblem;
    QTest::newRow("not JSON") << 200 << QByteArray("points=12") << kNetworkProblem;
    QTest::newRow("JSON array") << 200 << QByteArray(R"([{"points": 12}])") << kNetworkProblem;
    QTest::newRow("over 1024 characters")
        << 200 << QByteArray(R"({"points": 12, "pad": ")") + QByteArray(1024, 'x') + "\"}"
        << kNetworkProblem;
    // A reply with an error status carries the reason on a line of its own.
    QTest::newRow("error status") << 500 << QByteArray(R"({"points": 12})")
                                  << kNetworkProblem + "\nReason: HTTP status 500 Error";
    QTest::newRow("refused login status") << 401 << QByteArray(R"({"points": -1})")
                                          << kNetworkProblem + "\nReason: HTTP status 401 Error";
}

void TstPreferenceDlg::accountCheckMessages() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    answer(status, body);

    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    PreferenceDlg dlg(nullptr);
    // The account as typed, not applied.
    child<QLineEdit>(&dlg, "edtUserEmail")->setText("pat.lee@example.ca");
    child<QLineEdit>(&dlg, "edtUserPswd")->setText("pw & =1 é");
    click(&dlg, "btnCheckPoints");
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QCOMPARE(prompter.titles(), QStringList{kTitle});
    QCOMPARE(prompter.texts(), QStringList{QString(message).replace("HOST", m_host)});

    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/api/user/verify"));
    QVERIFY(!r.hasHeader("Authorization"));
    QCOMPARE(r.fieldNames(),
             (QList<QByteArray>{"email", "password", "msg", "formname", "sfwrver"}));
    QCOMPARE(r.field("email"), QByteArray("pat.lee@example.ca"));
    QCOMPARE(r.field("password"), QString("pw & =1 é").toUtf8());
    QCOMPARE(r.field("msg"), QByteArray("testing"));
    QCOMPARE(r.field("formname"), QByteArray("E-Auth"));
    QCOMPARE(r.field("sfwrver"), kTitle.toUtf8());
    QVERIFY(cfg().TreskoEmail != CString("pat.lee@example.ca"));
}

void TstPreferenceDlg::accountCheckRefusedInput_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::newRow("no e-mail") << ""
                               << "pw";
    QTest::newRow("no password") << "pat@example.ca"
                                 << "";
    QTest::newRow("not an e-mail") << "pat.example.ca"
                                   << "pw";
    QTest::newRow("no domain") << "pat@"
                               << "pw";
}

void TstPreferenceDlg::accountCheckRefusedInput() {
    QFETCH(QString, email);
    QFETCH(QString, password);
    ScriptedPrompter prompter;
    PreferenceDlg dlg(nullptr);
    child<QLineEdit>(&dlg, "edtUserEmail")->setText(email);
    child<QLineEdit>(&dlg, "edtUserPswd")->setText(password);
    // Refused clicks do not count against the three checks of an opening.
    for (int i = 0; i < 5; ++i) {
        prompter.answer(QMessageBox::Ok);
        click(&dlg, "btnCheckPoints");
    }
    QStringList refused;
    for (int i = 0; i < 5; ++i)
        refused << kInvalid;
    QCOMPARE(prompter.texts(), refused);
    QVERIFY(m_server->requests().isEmpty());

    child<QLineEdit>(&dlg, "edtUserEmail")->setText("pat@example.ca");
    child<QLineEdit>(&dlg, "edtUserPswd")->setText("pw");
    for (int i = 0; i < 3; ++i) {
        prompter.answer(QMessageBox::Ok);
        click(&dlg, "btnCheckPoints");
    }
    QCOMPARE(m_server->requests().size(), 3);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
}

void TstPreferenceDlg::atMostThreeChecksPerOpening() {
    ScriptedPrompter prompter;
    for (int opening = 1; opening <= 2; ++opening) {
        PreferenceDlg dlg(nullptr);
        child<QLineEdit>(&dlg, "edtUserEmail")->setText("pat@example.ca");
        child<QLineEdit>(&dlg, "edtUserPswd")->setText("pw");
        for (int i = 0; i < 3; ++i)
            prompter.answer(QMessageBox::Ok);
        // The fourth and fifth clicks send nothing and show nothing.
        for (int i = 0; i < 5; ++i)
            click(&dlg, "btnCheckPoints");
        QCOMPARE(m_server->requests().size(), 3 * opening);
        QCOMPARE(prompter.texts().size(), 3 * opening);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }
}

void TstPreferenceDlg::accountCheckWithoutServer() {
    cfg().TreskoHost = CString(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    PreferenceDlg dlg(nullptr);
    child<QLineEdit>(&dlg, "edtUserEmail")->setText("pat@example.ca");
    child<QLineEdit>(&dlg, "edtUserPswd")->setText("pw");
    click(&dlg, "btnCheckPoints");
    QCOMPARE(prompter.texts(), QStringList{kNetworkProblem + "\nReason: connection refused"});
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
}

void TstPreferenceDlg::passwordsGoNowhereElse() {
    const QString efilePw = QStringLiteral("EfIlEr-S3cr3t-91");
    const QString treskoPw = QStringLiteral("Tr3sk0-S3cr3t-77");
    g_messages.clear();
    qInstallMessageHandler(recordMessage);

    ScriptedPrompter prompter;
    prompter.dialog([&](QDialog* d) {
        child<QLineEdit>(d, "edtEFilerPswd")->setText(efilePw);
        child<QLineEdit>(d, "edtUserEmail")->setText("pat@example.ca");
        child<QLineEdit>(d, "edtUserPswd")->setText(treskoPw);
        click(d, "btnCheckPoints"); // login refused
        click(d, "btnCheckPoints"); // server error
        click(d, "btnApply");
        return d->result();
    });
    prompter.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    int replies = 0;
    m_server->setHandler([&replies](const FakeRequest&) {
        return ++replies == 1 ? FakeResponse::text(200, R"({"points": -3})")
                              : FakeResponse::text(500, "trace: ...");
    });
    {
        PreferenceDlg dlg(nullptr);
        QCOMPARE(promptExec(&dlg), int(QDialog::Accepted));
    }
    TestApp::app()->readConfigDB();
    qInstallMessageHandler(nullptr);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));

    // The Tresko password went out in the account check's requests only, in its own field.
    QCOMPARE(m_server->requests().size(), 2);
    for (const FakeRequest& r : m_server->requests()) {
        QCOMPARE(r.field("password"), treskoPw.toUtf8());
        QVERIFY(!r.rawHead.contains(treskoPw.toUtf8()));
        QVERIFY(!r.body.contains(efilePw.toUtf8()));
    }
    const QString all = g_messages.join('\n') + prompter.texts().join('\n') +
                        settingsRows().join('\n') +
                        QString::fromUtf8(fileBytes(TestApp::app()->m_runLogPath.toQString()));
    const QByteArray db =
        fileBytes(TestApp::app()->m_dbManager.dbFilePath().toQString()) +
        fileBytes(TestApp::app()->m_dbManager.dbFilePath().toQString() + "-wal") +
        fileBytes(TestApp::app()->m_dbManager.dbFilePath().toQString() + "-journal");
    for (const QString& pw : {efilePw, treskoPw}) {
        QVERIFY(!all.contains(pw));
        QVERIFY(!db.contains(pw.toUtf8()));
        QVERIFY(!fileBytes(runFolder() + "/gr_path.ini").contains(pw.toUtf8()));
    }
    // Kept in the password store, and read back from it.
    QCOMPARE(m_secrets.entries().at("BusinessEFilePassword"), efilePw);
    QCOMPARE(m_secrets.entries().at("TreskoPswd"), treskoPw);
    QCOMPARE(cfg().TreskoPswd.toQString(), treskoPw);
}

void TstPreferenceDlg::noKeychainNoteBesidePasswords_data() {
    QTest::addColumn<bool>("keychain");
    QTest::newRow("keychain answers") << true;
    QTest::newRow("no keychain") << false;
}

void TstPreferenceDlg::noKeychainNoteBesidePasswords() {
    QFETCH(bool, keychain);
    const QString efilePw = QStringLiteral("N0-Ke7chain-Pw");
    MemorySecretStore store;
    store.setAvailable(keychain);
    TestApp::app()->setSecretStore(&store);
    // Start-up reads the passwords: that is where a missing keychain shows.
    TestApp::app()->readConfigDB();
    {
        PreferenceDlg dlg(nullptr);
        dlg.show();
        for (const char* field : {"edtEFilerPswd", "edtUserPswd"}) {
            QLineEdit* edit = child<QLineEdit>(&dlg, field);
            const QString note = QString::fromLatin1(field) == "edtEFilerPswd"
                                     ? "lblEFilerPswdNotKept"
                                     : "lblUserPswdNotKept";
            QLabel* label = dlg.findChild<QLabel*>(note);
            QCOMPARE(label != nullptr, !keychain);
            if (!label)
                continue;
            QCOMPARE(label->text(), PreferenceDlg::passwordNotKeptText());
            // Beside the field: in the same cell, on the field's tab.
            QCOMPARE(label->parentWidget(), edit->parentWidget());
            QVERIFY(label->window() == &dlg);
        }
        // Still usable: the password lives for this run, never in the settings table.
        child<QLineEdit>(&dlg, "edtEFilerPswd")->setText(efilePw);
        click(&dlg, "btnApply");
    }
    QCOMPARE(cfg().BusinessEFilePassword.toQString(), efilePw);
    QVERIFY(!settingsRows().join('\n').contains(efilePw));
    QVERIFY(!fileBytes(TestApp::app()->m_dbManager.dbFilePath().toQString())
                 .contains(efilePw.toUtf8()));
    QCOMPARE(store.entries().count("BusinessEFilePassword"), size_t(keychain ? 1 : 0));
    TestApp::app()->setSecretStore(&m_secrets);
    cfg().BusinessEFilePassword = CString();
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstPreferenceDlg)
#include "tst_preferencedlg.moc"
