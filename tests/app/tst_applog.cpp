#include "feutil.h"
#include "plantedpipe.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* kStamp = "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}";
} // namespace

// The run log, the general log writer, the filing log and the names of the run folder's files.
class TstAppLog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void logEntries_data();
    void logEntries();
    void entriesAppendInOrder();
    void logThatCannotBeOpenedIsSkipped_data();
    void logThatCannotBeOpenedIsSkipped();
    void filingLogBlocks();
    void failedFilingWritesNothing();
    void runFolderFileNames_data();
    void runFolderFileNames();
    void noticeFilesCopiedOnce();
    void logWritersNeverFollowALink_data();
    void logWritersNeverFollowALink();
    void logWritersNeverWriteIntoAPipe_data();
    void logWritersNeverWriteIntoAPipe();

private:
    QTemporaryDir m_dir;
};

void TstAppLog::init() {
    QVERIFY(TestApp::app());
}

void TstAppLog::logEntries_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("plain") << QByteArray("check 70");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("utf-8") << QByteArray("Émilie Côté, 5 000 $");
    QTest::newRow("percent signs") << QByteArray("100% %s %d");
    QTest::newRow("several lines") << QByteArray("first\nsecond");
}

void TstAppLog::logEntries() {
    QFETCH(QByteArray, message);
    const QString path = m_dir.filePath("entry.txt");
    QFile::remove(path);
    TabWndApp::WriteLogFile(CString(path), message.constData());
    const QByteArray content = readAll(path);
    const QRegularExpression re(
        QString("^Log: %1 %2\\n$")
            .arg(kStamp, QRegularExpression::escape(QString::fromUtf8(message))));
    QVERIFY2(re.match(QString::fromUtf8(content)).hasMatch(), content.constData());
}

void TstAppLog::entriesAppendInOrder() {
    TabWndApp* app = TestApp::app();
    app->InitRunLogFile();
    app->WriteRunLogFile("one");
    TabWndApp::WriteLogFile(app->m_runLogPath, "two");
    const QStringList lines =
        QString::fromUtf8(readAll(app->m_runLogPath.toQString())).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Log file created"));
    QVERIFY(lines.at(1).endsWith(" one"));
    QVERIFY(lines.at(2).endsWith(" two"));
}

void TstAppLog::logThatCannotBeOpenedIsSkipped_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("a folder") << m_dir.path();
    QTest::newRow("missing folder") << m_dir.filePath("no/such/folder/log.txt");
    QTest::newRow("no name") << QString();
}

void TstAppLog::logThatCannotBeOpenedIsSkipped() {
    QFETCH(QString, path);
    ScriptedPrompter prompter;
    TabWndApp::WriteLogFile(CString(path), "lost");
    QVERIFY(prompter.seen().empty());
    QVERIFY(!QFileInfo::exists(m_dir.filePath("no")));
    QVERIFY(QFileInfo(m_dir.path()).isDir());
}

void TstAppLog::filingLogBlocks() {
    TabWndApp* app = TestApp::app();
    CString path;
    app->getFilingLogFilePath(path, 0);
    QFile::remove(path.toQString());
    QCOMPARE(app->writeSuccFilingLog("Jean Tremblay", "Accepted", "A1B2C3", "Filed 5%"), 0);
    QCOMPARE(app->writeSuccFilingLog("Émilie Côté", "Accepted", "Z9", ""), 0);
    const QString content = QString::fromUtf8(readAll(path.toQString()));
    const QString block = QString("Time: %1 \\nName: %2\\nResult: Accepted\\nConfirmation: %3\\n"
                                  "Msg: %4\\n\\n\\n");
    const QRegularExpression re(
        "^" + block.arg(kStamp, "Jean Tremblay", "A1B2C3", "Filed 5%") +
        block.arg(kStamp, QRegularExpression::escape("Émilie Côté"), "Z9", "") + "$");
    QVERIFY2(re.match(content).hasMatch(), qPrintable(content));
}

void TstAppLog::failedFilingWritesNothing() {
    TabWndApp* app = TestApp::app();
    CString path;
    app->getFilingLogFilePath(path, 0);
    QFile::remove(path.toQString());
    QCOMPARE(app->writeFailFilingLog("Jean Tremblay", "Rejected", "error 12"), 0);
    QVERIFY(!QFileInfo::exists(path.toQString()));
    app->writeSuccFilingLog("a", "b", "c", "d");
    const QByteArray before = readAll(path.toQString());
    QCOMPARE(app->writeFailFilingLog("a", "Rejected", "e"), 0);
    QCOMPARE(readAll(path.toQString()), before);
}

void TstAppLog::runFolderFileNames_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("filing log") << 0 << 0 << "/efilelog.txt";
    QTest::newRow("filing result") << 0 << 1 << "/efileresult.txt";
    QTest::newRow("filing other kind") << 0 << 7 << "/efileresult.txt";
    QTest::newRow("T1013 log") << 1 << 0 << "/efile2log.txt";
    QTest::newRow("T1013 result") << 1 << 1 << "/efile2result.txt";
    QTest::newRow("download log") << 2 << 0 << "/tddlog.txt";
    QTest::newRow("second download log") << 2 << 1 << "/tddlog2.txt";
    QTest::newRow("found files") << 2 << 2 << "/findfiles.csv";
    QTest::newRow("other type") << 2 << 3 << "/";
    QTest::newRow("negative type") << 2 << -1 << "/";
}

void TstAppLog::runFolderFileNames() {
    QFETCH(int, which);
    QFETCH(int, kind);
    QFETCH(QString, name);
    TabWndApp* app = TestApp::app();
    CString path;
    if (which == 0)
        app->getFilingLogFilePath(path, kind);
    else if (which == 1)
        app->getT1013LogFilePath(path, kind);
    else
        app->getTDDLogFilePath(path, kind);
    QCOMPARE(path.toQString(), QDir::toNativeSeparators(app->m_runPath.toQString() + name));
}

void TstAppLog::noticeFilesCopiedOnce() {
    TabWndApp* app = TestApp::app();
    QTemporaryDir root;
    app->m_config.ResourcesPath = root.filePath("Resources");
    app->m_config.NOAPath = root.filePath("docs/data/noa1");
    const QString noa = app->m_config.NOAPath.toQString();

    auto logTail = [&](int n) {
        const QStringList lines = QString::fromUtf8(readAll(app->m_runLogPath.toQString()))
                                      .split('\n', Qt::SkipEmptyParts);
        QStringList tail;
        for (const QString& l : lines.mid(lines.size() - n))
            tail << l.mid(int(qstrlen("Log: yyyy-MM-dd HH:mm:ss ")));
        return tail;
    };

    app->InitRunLogFile();
    QCOMPARE(app->_copyNOAFoldersToDoc(), -1);
    QCOMPARE(logTail(2), (QStringList{noa, "src noa not found"}));

    const QString src = root.filePath("Resources/noa");
    QVERIFY(QDir().mkpath(src + "/img"));
    for (const QString& f : {src + "/xnoa-html-transform.xsl", src + "/img/logo.png"}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(f.toUtf8());
    }
    QCOMPARE(app->_copyNOAFoldersToDoc(), 0);
    QCOMPARE(logTail(2), (QStringList{noa, "noa file copy returns 1"}));
    QCOMPARE(readAll(noa + "/img/logo.png"), (src + "/img/logo.png").toUtf8());

    QCOMPARE(app->_copyNOAFoldersToDoc(), 0);
    QCOMPARE(logTail(2), (QStringList{noa, "noa files exists"}));

    // A notice folder that exists without the transform is not overwritten.
    QVERIFY(QFile::remove(noa + "/xnoa-html-transform.xsl"));
    QCOMPARE(app->_copyNOAFoldersToDoc(), 0);
    QCOMPARE(logTail(2), (QStringList{noa, "noa file copy returns 0"}));
    QVERIFY(!QFileInfo::exists(noa + "/xnoa-html-transform.xsl"));
}

namespace {

// Writes one entry through the log writer named by the row.
void write(int writer, const QString& log, const char* entry) {
    if (writer == 0) {
        TabWndApp::WriteLogFile(CString(log), entry);
    } else if (writer == 1) {
        TestApp::app()->writeSuccFilingLog("Alice Tremblay", "filed", "TN1", "accepted");
    } else if (FILE* f = openOwnFileStream(log, writer == 2)) {
        std::fputs(entry, f);
        std::fclose(f);
    }
}

} // namespace

void TstAppLog::logWritersNeverFollowALink_data() {
    // 0 the log writer, 1 the filing log, 2 and 3 the stream the filing result log and the
    // download logs open (appending, and not)
    QTest::addColumn<int>("writer");
    QTest::newRow("log entry") << 0;
    QTest::newRow("filing log") << 1;
    QTest::newRow("result and download logs, appending") << 2;
    QTest::newRow("result log, from the start") << 3;
}

void TstAppLog::logWritersNeverFollowALink() {
    QFETCH(int, writer);
    TabWndApp* app = TestApp::app();
    CString filingLog;
    app->getFilingLogFilePath(filingLog, 0);
    const QString log = writer == 0 ? m_dir.filePath("linked.txt") : filingLog.toQString();
    const QString target = m_dir.filePath("target.txt");
    QFile::remove(log);
    QFile::remove(target);
    {
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("someone else's\n");
    }
    QVERIFY(QFile::link(target, log));
    write(writer, log, "046454286");
    QCOMPARE(readAll(target), QByteArray("someone else's\n"));
    QVERIFY(QFileInfo(log).isSymLink());
    QVERIFY(QFile::remove(log));

    // Without the link the log is made, the owner's alone.
    write(writer, log, "entry");
    QCOMPARE(QFile::permissions(log) &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(!readAll(log).isEmpty());
    QFile::remove(log);
}

void TstAppLog::logWritersNeverWriteIntoAPipe_data() {
    // the writers of logWritersNeverFollowALink
    QTest::addColumn<int>("writer");
    QTest::addColumn<bool>("read");
    for (bool read : {false, true}) {
        const char* pipe = read ? ", a pipe being read" : ", a pipe nobody reads";
        QTest::addRow("log entry%s", pipe) << 0 << read;
        QTest::addRow("filing log%s", pipe) << 1 << read;
        QTest::addRow("result and download logs, appending%s", pipe) << 2 << read;
        QTest::addRow("result log, from the start%s", pipe) << 3 << read;
    }
}

// A pipe planted at a log's name neither holds the writer (until someone reads it) nor gets the
// entry: the entry is skipped, as for any log that cannot be opened.
void TstAppLog::logWritersNeverWriteIntoAPipe() {
    QFETCH(int, writer);
    QFETCH(bool, read);
    CString filingLog;
    TestApp::app()->getFilingLogFilePath(filingLog, 0);
    const QString log = writer == 0 ? m_dir.filePath("piped.txt") : filingLog.toQString();
    PlantedPipe pipe(log, read);
    QVERIFY(pipe.made());

    std::atomic<bool> written{false};
    std::thread writing([&]() {
        write(writer, log, "046454286");
        written = true;
    });
    if (!QTest::qWaitFor([&]() { return bool(written); }, 30000)) {
        pipe.rescue();
        writing.join();
        QFAIL("the writer waited for someone to read the pipe");
    }
    writing.join();
    QVERIFY(pipe.leftAlone());
}

VARNOOK_TEST_MAIN(TstAppLog)
#include "tst_applog.moc"
