#include "runguard.h"
#include "testapp.h"

#include <QtTest>

// The single-instance guard inside one process (the key file lies in the test's own
// temporary folder, so no other program or test shares the segment).
class TstRunGuard : public QObject {
    Q_OBJECT
private slots:
    void secondGuardSeesFirst();
    void destroyedGuardFreesKey();
    void keysAreIndependent();
};

void TstRunGuard::secondGuardSeesFirst() {
    RunGuard first("tst_runguard one");
    RunGuard second("tst_runguard one");
    QVERIFY(!first.isAnotherRunning());
    QVERIFY(first.tryToRun());
    QVERIFY(second.isAnotherRunning());
    QVERIFY(!second.tryToRun());
    // Looking does not take the key away from the holder.
    QVERIFY(second.isAnotherRunning());

    first.release();
    QVERIFY(!second.isAnotherRunning());
    QVERIFY(second.tryToRun());
    QVERIFY(first.isAnotherRunning());
    QVERIFY(!first.tryToRun());
}

void TstRunGuard::destroyedGuardFreesKey() {
    {
        RunGuard holder("tst_runguard two");
        QVERIFY(holder.tryToRun());
        RunGuard other("tst_runguard two");
        QVERIFY(!other.tryToRun());
    }
    RunGuard next("tst_runguard two");
    QVERIFY(next.tryToRun());
}

void TstRunGuard::keysAreIndependent() {
    RunGuard a("tst_runguard a");
    RunGuard b("tst_runguard b");
    QVERIFY(a.tryToRun());
    QVERIFY(b.tryToRun());
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstRunGuard)
#include "tst_runguard.moc"
