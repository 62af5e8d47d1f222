/*
 * Runs the program entry inside the test process and checks its command-line parsing and its early
 * endings. These are batch print mode, another instance holding the single-instance key, and a
 * database file that cannot be opened. A ScriptedPrompter takes every message box, recording
 * titles and texts and answering from its queue, so no dialog appears. A RunGuard taking the
 * program's key in the test makes the program see another running instance.
 */
#include "runguard.h"
#include "runprogram.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <vector>

namespace {
// Runs the program in this process with the given arguments after the program name.
int run(const QStringList& args) {
    // The QByteArrays own the argument bytes and argv only points into them. store must therefore
    // outlive the call and must not grow after the pointers are taken.
    std::vector<QByteArray> store{QByteArray("varnook")};
    for (const QString& a : args)
        store.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : store)
        argv.push_back(s.data());
    // argv ends with a null pointer after its argc entries, the same layout main receives.
    argv.push_back(nullptr);
    return runProgram(int(store.size()), argv.data());
}

// The key the program's guard uses. Holding it here makes the program see another instance as
// running.
const char* kKey = "Varnook 2022 for EFile";
} // namespace

// The command line and the early endings of the program entry; none of them shows a window
// or ends the application object.
class TstRunProgram : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void printResultNeedsNoWindowNorGuard_data();
    void printResultNeedsNoWindowNorGuard();
    void secondInstanceEndsWithZero();
    void unopenableDatabaseEndsWithMinusOne();
};

// Print mode needs the word as the first argument, in any letter case and at its exact length,
// followed by a prefix. The list file is optional and later arguments are ignored. Without print
// mode, prefix and list stay empty even when given.
void TstRunProgram::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("printResult");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("list");
    QTest::newRow("no arguments") << QStringList{} << false << ""
                                  << "";
    // The word alone has no prefix after it, so print mode stays off.
    QTest::newRow("printresult alone") << QStringList{"printresult"} << false << ""
                                       << "";
    QTest::newRow("prefix only") << QStringList{"printresult", "/r/"} << true << "/r/"
                                 << "";
    QTest::newRow("prefix and list")
        << QStringList{"printresult", "/r/", "list.txt"} << true << "/r/"
        << "list.txt";
    QTest::newRow("capitals") << QStringList{"PRINTRESULT", "p", "l"} << true << "p"
                              << "l";
    QTest::newRow("mixed case") << QStringList{"PrintResult", "p", "l"} << true << "p"
                                << "l";
    QTest::newRow("further arguments ignored")
        << QStringList{"printresult", "p", "l", "x", "y"} << true << "p"
        << "l";
    QTest::newRow("other command") << QStringList{"print", "p", "l"} << false << ""
                                   << "";
    QTest::newRow("second position") << QStringList{"x", "printresult", "p"} << false << ""
                                     << "";
    QTest::newRow("longer word") << QStringList{"printresults", "p", "l"} << false << ""
                                 << "";
}

void TstRunProgram::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(bool, printResult);
    QFETCH(QString, prefix);
    QFETCH(QString, list);
    // Unlike run(), this argv has no ending null entry; parseCommandLine receives the count along
    // with the pointers.
    std::vector<QByteArray> store{QByteArray("varnook")};
    for (const QString& a : args)
        store.push_back(a.toUtf8());
    std::vector<const char*> argv;
    for (const QByteArray& s : store)
        argv.push_back(s.constData());
    const CommandLine cl = parseCommandLine(int(argv.size()), argv.data());
    QCOMPARE(cl.printResult, printResult);
    QCOMPARE(cl.prefix, prefix);
    QCOMPARE(cl.listFile, list);
}

void TstRunProgram::printResultNeedsNoWindowNorGuard_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("prefix and list") << QStringList{"printresult", "/r/", "list.txt"};
    QTest::newRow("prefix only, capitals") << QStringList{"PRINTRESULT", "/r/"};
}

void TstRunProgram::printResultNeedsNoWindowNorGuard() {
    QFETCH(QStringList, args);
    // Were the guard taken, the held key would bring up the "already running" message.
    RunGuard other(kKey);
    QVERIFY(other.tryToRun());
    ScriptedPrompter prompter;
    // Neither list can be read ("/r/list.txt" does not exist, the other is not given): a
    // failed batch run ends with 1.
    QCOMPARE(run(args), 1);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    // The program uses the prompter the test installed, the same instance object.
    QCOMPARE(Prompter::instance(), static_cast<Prompter*>(&prompter));
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(TestApp::app());
    // No main widget was created, so the batch path ended before any window was made.
    QVERIFY(!TestApp::app()->getMainWidget());
    // Start-up ran in full before the command line.
    QFile log(TestApp::app()->m_runLogPath.toQString());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().endsWith(" check 130\n"));
}

void TstRunProgram::secondInstanceEndsWithZero() {
    RunGuard other(kKey);
    QVERIFY(other.tryToRun());
    ScriptedPrompter prompter;
    // One Ok answer is queued for the single "already running" message. The run returns 0 and
    // opens no window.
    prompter.answer(QMessageBox::Ok);
    QCOMPARE(run({"some", "arguments"}), 0);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QCOMPARE(prompter.texts(), QStringList{"Varnook 2022 for EFile is already running!"});
    QCOMPARE(prompter.titles(), QStringList{"Varnook 2022 for EFile"});
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(TestApp::app());
    // The ended run left the key to its holder.
    RunGuard probe(kKey);
    QVERIFY(probe.isAnotherRunning());
}

void TstRunProgram::unopenableDatabaseEndsWithMinusOne() {
    // A folder in the database file's place cannot be opened as a database.
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The database path the program opens under the application data folder.
    const QString dbFile = appData + "/._sys/mydata2022e.db";
    QFile::remove(dbFile);
    QVERIFY(QDir().mkpath(dbFile));
    // The run ini switches debug mode on. Since MODEDEBUG is still false after the run, the ini
    // was never read.
    QVERIFY(writeRunIni("MODEDEBUG=1\n"));
    const QString title = TabWndApp::s_appTitle;

    ScriptedPrompter prompter;
    // Two Ok answers are queued because initApp and then run each show the same error once.
    prompter.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // initApp returns 101 here, and run below returns -1.
    QCOMPARE(TestApp::app()->initApp(), 101);
    QCOMPARE(run({}), -1);
    QCOMPARE(prompter.titles(), QStringList({"Error", "Error"}));
    const QString text =
        "Program cannot read/write config file " + QDir::toNativeSeparators(dbFile) + ".";
    QCOMPARE(prompter.texts(), QStringList({text, text}));
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(TestApp::app());

    // Nothing after the failed open ran: no further log entry, the configuration file unread.
    QFile log(TestApp::app()->m_runLogPath.toQString());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().endsWith(" Only one instance of varnook can run\n"));
    QVERIFY(!TestApp::app()->m_config.MODEDEBUG);
    QCOMPARE(TabWndApp::s_appTitle, title);

    // The folder and the ini are removed so later runs can open the database normally.
    QVERIFY(QDir(dbFile).removeRecursively());
    QVERIFY(QFile::remove(runFolder() + "/gr_path.ini"));
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstRunProgram)
#include "tst_runprogram.moc"
