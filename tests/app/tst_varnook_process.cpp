#include "runguard.h"
#include "testapp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {
const char* kKey = "Varnook 2022 for EFile";
} // namespace

// The built program as a user starts it.
class TstVarnookProcess : public QObject {
    Q_OBJECT
private slots:
    void printResultEndsWithZero();
    void killedInstanceDoesNotBlockNextStart();
};

void TstVarnookProcess::printResultEndsWithZero() {
    const QString home = QDir::homePath();
    // The command line takes no guard: a held key changes nothing.
    RunGuard other(kKey);
    QVERIFY(other.tryToRun());

    {
        // An empty list: the run reads it and has nothing to do.
        QFile list(home + "/list.txt");
        QVERIFY(list.open(QIODevice::WriteOnly));
    }
    QProcess p;
    setUpProgram(p, home);
    p.setArguments({"printresult", home + "/", "list.txt"});
    p.start();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(p.readAllStandardError().contains("print result list.txt"));

    const QString appData = home + "/.local/share/Varnook/varnook";
    QVERIFY(QDir(appData + "/run").exists());
    QVERIFY(QDir(appData + "/._sys").exists());
    QVERIFY(QDir(home + "/Documents/varnook-efile/2022/data").exists());
    QFile log(appData + "/run/log2022.txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray content = log.readAll();
    QVERIFY(content.startsWith("Log file created\n"));
    QVERIFY(content.endsWith(" check 130\n"));
}

void TstVarnookProcess::killedInstanceDoesNotBlockNextStart() {
    QProcess p;
    setUpProgram(p, QDir::homePath());
    p.start();
    QVERIFY(p.waitForStarted());
    RunGuard probe(kKey);
    QVERIFY(QTest::qWaitFor([&] { return probe.isAnotherRunning(); }, 30000));

    p.kill();
    QVERIFY(p.waitForFinished());
    RunGuard next(kKey);
    QVERIFY(next.tryToRun());
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstVarnookProcess)
#include "tst_varnook_process.moc"
