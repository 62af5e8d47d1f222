#include "feutil.h"
#include "modelsettings.h"
#include "returnfilekey.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>

namespace {
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

// The permission bits of a file or folder (not of a link's target).
int modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

const QString kTitle = QStringLiteral("Varnook 2022 for EFile");
} // namespace

// Start-up of the application object from an empty HOME, and its message helpers.
class TstAppStartup : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesFoldersAndRunLog();
    void runLogHoldsOnlyThisStart();
    void ownFoldersAndFilesNarrowed();
    void runLogNeverFollowsALink();
    void unwritableRunLogIsReportedAndStartGoesOn();
    void configurationFileSwitches();
    void returnFileKeyLongerThanReaderTakesIsRefused_data();
    void returnFileKeyLongerThanReaderTakesIsRefused();
    void startRectangleFromScreen();
    void questionAnswers_data();
    void questionAnswers();
    void informationAndButtonQuestion();
    void modelReadsPreferencesLive();
};

void TstAppStartup::firstStartCreatesFoldersAndRunLog() {
    TabWndApp* app = TestApp::app();
    const QString home = QDir::homePath();
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QVERIFY(appData.startsWith(home));
    QVERIFY(appData.contains("varnook"));
    QVERIFY(!QDir(appData).exists());

    ScriptedPrompter prompter;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QCOMPARE(app->initApp(), 0);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QVERIFY(prompter.seen().empty());

    const QString docs = home + "/Documents/varnook-efile/2022";
    QCOMPARE(app->m_docPath.toQString(), docs);
    QCOMPARE(app->m_appLocalPath.toQString(), appData);
    QCOMPARE(app->m_runPath.toQString(), appData + "/run");
    QCOMPARE(app->m_sysPath.toQString(), appData + "/._sys");
    QCOMPARE(app->m_runLogPath.toQString(), appData + "/run/log2022.txt");
    QCOMPARE(app->m_pathSep, QStringLiteral("/"));
    QVERIFY(QDir(appData + "/run").exists());
    QVERIFY(QDir(appData + "/._sys").exists());
    QVERIFY(QDir(docs).exists());
    QVERIFY(QDir(docs + "/data").exists());
    QCOMPARE(app->m_config.RetPath.toQString(), docs + "/data");
    QCOMPARE(app->m_config.NOAPath.toQString(), docs + "/data/noa1");
    QCOMPARE(app->m_config.ResourcesPath.toQString(),
             QCoreApplication::applicationDirPath() + "/Resources");
    QCOMPARE(TabWndApp::s_appPurpose, (unsigned char)1);
    QCOMPARE(TabWndApp::s_appTitle, kTitle);

    // The folders the program makes and the files in them are the owner's alone.
    for (const QString& folder :
         {appData, appData + "/run", appData + "/._sys", docs, docs + "/data"})
        QVERIFY2(modeOf(folder) == 0700, qPrintable(folder));
    QCOMPARE(modeOf(app->m_dbManager.dbFilePath().toQString()), 0600);
    QCOMPARE(modeOf(appData + "/run/log2022.txt"), 0600);

    const QStringList lines = readLines(appData + "/run/log2022.txt");
    const QStringList messages = {
        "Only one instance of varnook can run",
        "check 70",
        "check 80",
        "Doc path : " + docs,
        "AppLocal Version path: " + appData + " ",
        "db path : " + appData + "/._sys",
        "check 90",
        "check 120",
        "check 130",
    };
    QCOMPARE(lines.size(), messages.size() + 1);
    QCOMPARE(lines.first(), QStringLiteral("Log file created"));
    static const QRegularExpression entry(
        "^Log: (\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}) (.*)$");
    for (int i = 0; i < messages.size(); ++i) {
        const QString& line = lines.at(i + 1);
        // The paths message is one entry of three lines; its later lines carry no prefix.
        if (i == 4 || i == 5) {
            QCOMPARE(line, messages.at(i));
            continue;
        }
        const QRegularExpressionMatch m = entry.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        QCOMPARE(m.captured(2), messages.at(i));
        const QDateTime t = QDateTime::fromString(m.captured(1), "yyyy-MM-dd HH:mm:ss");
        QVERIFY2(t >= before && t <= after, qPrintable(line));
    }
}

void TstAppStartup::runLogHoldsOnlyThisStart() {
    TabWndApp* app = TestApp::app();
    const QString log = app->m_runLogPath.toQString();
    writeFile(log, "Log: 2000-01-01 00:00:00 an earlier start\n");
    QCOMPARE(app->initApp(), 0);
    const QStringList lines = readLines(log);
    QCOMPARE(lines.first(), QStringLiteral("Log file created"));
    QVERIFY(!lines.join('\n').contains("earlier start"));
    QCOMPARE(lines.size(), 10);
}

void TstAppStartup::ownFoldersAndFilesNarrowed() {
    // Left readable by others by an earlier version: the program's own folders and database
    // become the owner's alone at the next start.
    TabWndApp* app = TestApp::app();
    const QString appData = app->m_appLocalPath.toQString();
    const QString db = app->m_dbManager.dbFilePath().toQString();
    const auto widen = [](const QString& path, int mode) {
        return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
    };
    QVERIFY(widen(appData, 0755) && widen(appData + "/run", 0755) &&
            widen(appData + "/._sys", 0755) && widen(db, 0644));
    QCOMPARE(app->initApp(), 0);
    for (const QString& folder : {appData, appData + "/run", appData + "/._sys"})
        QVERIFY2(modeOf(folder) == 0700, qPrintable(folder));
    QCOMPARE(modeOf(db), 0600);

    // A folder the user chose stays as it is; what the program makes inside it is private.
    const QString chosen = QDir::homePath() + "/shared-returns";
    QVERIFY(QDir().mkpath(chosen));
    QVERIFY(widen(chosen, 0755));
    QVERIFY(makeFolderExists(CString(chosen)));
    QVERIFY(makeFolderExists(CString(chosen + "/2022/pdf")));
    QCOMPARE(modeOf(chosen), 0755);
    QCOMPARE(modeOf(chosen + "/2022"), 0700);
    QCOMPARE(modeOf(chosen + "/2022/pdf"), 0700);
    QVERIFY(QDir(chosen).removeRecursively());
}

void TstAppStartup::runLogNeverFollowsALink() {
    TabWndApp* app = TestApp::app();
    const QString log = app->m_runLogPath.toQString();
    const QString target = QDir::homePath() + "/elsewhere.txt";
    writeFile(target, "someone else's file\n");
    QVERIFY(QFile::remove(log));
    QVERIFY(QFile::link(target, log));

    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    QCOMPARE(app->initApp(), 0);
    // Refused like a log that cannot be opened; the link's target is untouched.
    QCOMPARE(prompter.texts(),
             QStringList{"File folder is read only, please adjust security settings to allow "
                         "program write access!"});
    QCOMPARE(readLines(target), QStringList{"someone else's file"});
    QVERIFY(QFileInfo(log).isSymLink());
    QVERIFY(QFile::remove(log));
    QVERIFY(QFile::remove(target));
    app->InitRunLogFile();
    QVERIFY(QFileInfo(log).isFile());
}

void TstAppStartup::unwritableRunLogIsReportedAndStartGoesOn() {
    TabWndApp* app = TestApp::app();
    const QString log = app->m_runLogPath.toQString();
    QVERIFY(QFile::remove(log));
    // A folder in the log's place cannot be opened as a file, whoever runs the test.
    QVERIFY(QDir().mkpath(log));

    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    QCOMPARE(app->initApp(), 0);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QCOMPARE(prompter.texts(),
             QStringList{"File folder is read only, please adjust security settings to allow "
                         "program write access!"});
    QCOMPARE(prompter.titles(), QStringList{kTitle});
    QVERIFY(QFileInfo(log).isDir());
    QVERIFY(QDir(log).removeRecursively());
}

void TstAppStartup::configurationFileSwitches() {
    TabWndApp* app = TestApp::app();
    const QString ini = app->m_runPath.toQString() + "/gr_path.ini";
    writeFile(ini, "# test mode\nMODEDEBUG=1\nAllow2nd = 1\nReturnFileKey=site-key-1\n");
    QCOMPARE(app->initApp(), 0);
    QVERIFY(app->allow2ndInstance());
    QCOMPARE(TabWndApp::s_appTitle, kTitle + " - Testing");
    // The return-file key is a setting; without one the key every existing file uses stays.
    QCOMPARE(ReturnFileKey::text(), CString("site-key-1"));
    app->m_config.ReturnFileKeyText = ReturnFileKey::kDefault;

    QVERIFY(QFile::remove(ini));
    app->m_config.Allow2nd = false;
    app->m_config.MODEDEBUG = false;
    TabWndApp::s_appTitle = kTitle;
    QCOMPARE(app->initApp(), 0);
    QVERIFY(!app->allow2ndInstance());
    QCOMPARE(TabWndApp::s_appTitle, kTitle);
    QCOMPARE(ReturnFileKey::text(), CString("7305kel46918273"));
}

void TstAppStartup::returnFileKeyLongerThanReaderTakesIsRefused_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("used");
    QTest::newRow("64 KiB, the most a file can carry") << 64 * 1024 << true;
    QTest::newRow("one byte more") << 64 * 1024 + 1 << false;
}

void TstAppStartup::returnFileKeyLongerThanReaderTakesIsRefused() {
    QFETCH(int, length);
    QFETCH(bool, used);
    TabWndApp* app = TestApp::app();
    const QString ini = app->m_runPath.toQString() + "/gr_path.ini";
    const QByteArray key(length, 'k');
    writeFile(ini, "ReturnFileKey=" + key + "\n");
    QCOMPARE(app->initApp(), 0);
    QCOMPARE(ReturnFileKey::text(), used ? CString(key) : CString("7305kel46918273"));
    const bool logged = readLines(app->m_runLogPath.toQString())
                            .filter(QStringLiteral("ReturnFileKey is longer than 65536 bytes"))
                            .size() == 1;
    QCOMPARE(logged, !used);

    QVERIFY(QFile::remove(ini));
    app->m_config.ReturnFileKeyText = ReturnFileKey::kDefault;
    QCOMPARE(app->initApp(), 0);
}

void TstAppStartup::startRectangleFromScreen() {
    TabWndApp* app = TestApp::app();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect r;
    app->getStartRectPos(r);
    QCOMPARE(r, QRect(20, 60, screen.width() - 40, screen.height() - 120));

    // A stored size is kept as it is.
    app->m_config.Width = 900;
    app->m_config.Height = 700;
    app->m_config.LeftX = 5;
    app->readConfigDB();
    app->getStartRectPos(r);
    QCOMPARE(r, QRect(5, 60, 900, 700));
}

void TstAppStartup::questionAnswers_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("Ok") << int(QMessageBox::Ok) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
    QTest::newRow("closed") << int(QMessageBox::NoButton) << false;
}

void TstAppStartup::questionAnswers() {
    QFETCH(int, button);
    QFETCH(bool, yes);
    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::StandardButton(button));
    QCOMPARE(TabWndApp::gAppQuestion("Go on?"), yes);
    QCOMPARE(prompter.titles(), QStringList{kTitle});
    QCOMPARE(prompter.texts(), QStringList{"Go on?"});
    QVERIFY(prompter.problems().isEmpty());
}

void TstAppStartup::informationAndButtonQuestion() {
    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok).answer(QMessageBox::Cancel);
    QVERIFY(TabWndApp::gAppInformation("Done."));
    QCOMPARE(TabWndApp::gAppQuestionReturnBtn(
                 "Save?", nullptr, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
             QMessageBox::Cancel);
    QCOMPARE(prompter.titles(), (QStringList{kTitle, kTitle}));
    QCOMPARE(prompter.texts(), (QStringList{"Done.", "Save?"}));
    QVERIFY(prompter.problems().isEmpty());
}

void TstAppStartup::modelReadsPreferencesLive() {
    TabWndApp* app = TabWndApp::getMainApp();
    app->m_config.BusinessName = "Côté Tax Services";
    app->m_config.T1013RepID = "RX1234";
    ModelSettings m = currentModelSettings();
    QCOMPARE(m.BusinessName, CString("Côté Tax Services"));
    QCOMPARE(m.T1013RepID, CString("RX1234"));
    // A later change (the Preferences dialog's Apply) is seen at the next read.
    app->m_config.BusinessName = "Other";
    QCOMPARE(currentModelSettings().BusinessName, CString("Other"));
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstAppStartup)
#include "tst_appstartup.moc"
