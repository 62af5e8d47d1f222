// The bracket stair: levels of amounts and the transfer that brings two incomes into one
// bracket, with the cases worked out by hand.

#include "numberstair.h"

#include <QtTest>

namespace {
NumberStair stairOf(const QList<double>& steps) {
    NumberStair s;
    for (double t : steps)
        s.AddStepAmt(t);
    return s;
}
} // namespace

class TestNumberStair : public QObject {
    Q_OBJECT

private slots:
    void levels_data() {
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("level");
        const QList<double> two = {50, 100};
        QTest::newRow("below the first") << two << 49.99 << 0;
        QTest::newRow("on a threshold starts its bracket") << two << 50.0 << 1;
        QTest::newRow("inside the middle") << two << 99.99 << 1;
        QTest::newRow("top bracket") << two << 100.0 << 2;
        QTest::newRow("far above") << two << 1e9 << 2;
        QTest::newRow("added in descending order") << QList<double>{100, 50} << 75.0 << 1;
        QTest::newRow("duplicate threshold counts twice")
            << QList<double>{50, 50, 100} << 50.0 << 2;
        QTest::newRow("empty stair") << QList<double>{} << 1e6 << 0;
    }
    void levels() {
        QFETCH(QList<double>, steps);
        QFETCH(double, amount);
        QFETCH(int, level);
        QCOMPARE(stairOf(steps).GetLevel(amount), level);
    }

    void ascendingWhateverTheOrder() {
        const NumberStair s = stairOf({100, 20, 50, 50, 10});
        QCOMPARE(s.GetMaxLevel(), 5);
        QList<double> got;
        for (int i = 0; i < s.GetMaxLevel(); ++i)
            got << s.GetStepAmt(i);
        QCOMPARE(got, (QList<double>{10, 20, 50, 50, 100}));
        QCOMPARE(s.GetStepAmt(-3), 10.0);
    }

    void optimize_data() {
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<double>("aIncome");
        QTest::addColumn<double>("aMovable");
        QTest::addColumn<double>("bIncome");
        QTest::addColumn<double>("bMovable");
        QTest::addColumn<double>("maxMove");
        QTest::addColumn<double>("minMove");
        const QList<double> two = {50, 100};
        // L raised by 10 to 50, then H lowered by 10 to 100; H could pass 10 more.
        QTest::newRow("a gives, met in the middle")
            << two << 120.0 << 30.0 << 40.0 << 0.0 << 30.0 << 20.0;
        QTest::newRow("b gives: the results are negated")
            << two << 40.0 << 0.0 << 120.0 << 30.0 << -30.0 << -20.0;
        QTest::newRow("first gap beyond the movable amount: all of it moves")
            << two << 120.0 << 5.0 << 40.0 << 0.0 << 5.0 << 5.0;
        QTest::newRow("stop after a first move: the whole movable amount")
            << two << 120.0 << 15.0 << 40.0 << 0.0 << 15.0 << 15.0;
        QTest::newRow("equal levels: b is the giver")
            << two << 60.0 << 5.0 << 70.0 << 8.0 << -8.0 << 5.0;
        QTest::newRow("met in the top bracket")
            << two << 180.0 << 50.0 << 90.0 << 1.0 << 50.0 << 10.0;
        // Gaps of 10 each way: H is lowered onto 100 and counts as level 1 from then on (were its
        // level worked out again it would still be 2); L then crosses 50 with a gap of 0.
        QTest::newRow("equal gaps lower the giver; levels counted")
            << two << 110.0 << 25.0 << 40.0 << 0.0 << 25.0 << 10.0;
        QTest::newRow("a gap equal to what is left still moves")
            << two << 120.0 << 20.0 << 40.0 << 0.0 << 20.0 << 20.0;
        QTest::newRow("empty stair moves nothing")
            << QList<double>{} << 500.0 << 100.0 << 10.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("both below the first threshold")
            << two << 30.0 << 10.0 << 20.0 << 10.0 << 0.0 << 0.0;
        // The duplicated 50 is an empty bracket crossed with a gap of 0.
        QTest::newRow("duplicated threshold")
            << QList<double>{50, 50, 100} << 120.0 << 30.0 << 40.0 << 0.0 << 30.0 << 20.0;
    }
    void optimize() {
        QFETCH(QList<double>, steps);
        QFETCH(double, aIncome);
        QFETCH(double, aMovable);
        QFETCH(double, bIncome);
        QFETCH(double, bMovable);
        QFETCH(double, maxMove);
        QFETCH(double, minMove);
        double gotMax = -1.0, gotMin = -1.0;
        stairOf(steps).Optimize(PersonalAmt(aIncome, aMovable), PersonalAmt(bIncome, bMovable),
                                gotMax, gotMin);
        QCOMPARE(gotMax, maxMove);
        QCOMPARE(gotMin, minMove);
    }
};

QTEST_APPLESS_MAIN(TestNumberStair)
#include "tst_numberstair.moc"
