// The return summary and its benefit estimates, and the workers-benefit test of a couple.

#include "familyfixtures.h"
#include "promptedmodeltest.h"
#include "schedules.h"
#include "summaryupdate.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <QtTest>

using fixtures::addSlip;
using fixtures::newFamily;
using KS = TaxData_T1KSNew;
using T1 = TaxData_T1New;

namespace {
KS* summaryOf(IndividualTaxData& p) {
    return dynamic_cast<KS*>(p.GetFormData(93, false));
}

bool near(double a, double b) {
    return qAbs(a - b) < 0.005;
}
} // namespace

class TestSummaryUpdate : public PromptedModelTest {
    Q_OBJECT

private slots:
    void gstCredit_data() {
        QTest::addColumn<double>("income");
        QTest::addColumn<bool>("hasSpouse");
        QTest::addColumn<double>("spouseIncome");
        QTest::addColumn<bool>("singleWithDependant");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("expected");
        // Single, no income: the base alone (the supplement starts above 9,686).
        QTest::newRow("single, no income") << 0.0 << false << 0.0 << false << -1 << 299.0;
        // 2 % of 10,314 = 206.28, capped at 157.
        QTest::newRow("single, 20,000") << 20000.0 << false << 0.0 << false << -1 << 456.0;
        // 2 % of (12,000 - 9,686) = 46.28.
        QTest::newRow("single, 12,000") << 12000.0 << false << 0.0 << false << -1 << 345.28;
        // 598 + 2 x 161, no reduction at the threshold.
        QTest::newRow("couple, two children, 38,892")
            << 30000.0 << true << 8892.0 << false << 2 << 920.0;
        // 5 % of the 10,000 above the threshold.
        QTest::newRow("couple, two children, 48,892")
            << 40000.0 << true << 8892.0 << false << 2 << 420.0;
        // 299 + 299 + 161, and the full supplement for a further dependant.
        QTest::newRow("single parent of two") << 20000.0 << false << 0.0 << true << 1 << 916.0;
        QTest::newRow("reduced to nothing") << 100000.0 << false << 0.0 << false << -1 << 0.0;
    }
    void gstCredit() {
        QFETCH(double, income);
        QFETCH(bool, hasSpouse);
        QFETCH(double, spouseIncome);
        QFETCH(bool, singleWithDependant);
        QFETCH(int, n);
        QFETCH(double, expected);
        QVERIFY(near(CalculateGSTCredit(income, hasSpouse, spouseIncome, singleWithDependant, n),
                     expected));
    }

    void childBenefit_data() {
        QTest::addColumn<int>("under6");
        QTest::addColumn<int>("from6to17");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("expected");
        QTest::newRow("one child under 6, 32,797") << 1 << 0 << 0 << 32797.0 << 6997.0;
        // 6,997 - 38,263 x 0.07.
        QTest::newRow("one child under 6, 71,060") << 1 << 0 << 0 << 71060.0 << 4318.59;
        // 6,997 - 2,678.41 - 28,940 x 0.032 = 3,392.51.
        QTest::newRow("one child under 6, 100,000") << 1 << 0 << 0 << 100000.0 << 3392.51;
        // 5,903 x 2 - 10,000 x 0.135.
        QTest::newRow("two children 6 to 17, 42,797") << 0 << 2 << 0 << 42797.0 << 10456.0;
        // 4 children: 0.23 and 0.095. 27,988 - 8,800.49 - 10,000 x 0.095.
        QTest::newRow("four children, 81,060") << 4 << 0 << 0 << 81060.0 << 18237.51;
        QTest::newRow("no children, a disabled dependant") << 0 << 0 << 1 << 20000.0 << 0.0;
        // 3,341.14 for the child, plus the full 2,915.
        QTest::newRow("disabled child, 69,395") << 0 << 1 << 1 << 69395.0 << 3341.14 + 2915.0;
        // 5,903 - 2,678.41 - 28,940 x 0.032, plus 2,915 - 30,605 x 0.032 = 1,935.64.
        QTest::newRow("disabled child, 100,000")
            << 0 << 1 << 1 << 100000.0 << (5903.0 - 2678.41 - 926.08) + 1935.64;
    }
    void childBenefit() {
        QFETCH(int, under6);
        QFETCH(int, from6to17);
        QFETCH(int, disabled);
        QFETCH(double, income);
        QFETCH(double, expected);
        const double got = CalculateCCB2016(9, under6, from6to17, disabled, income);
        QVERIFY2(near(got, expected), qPrintable(QString::number(got, 'f', 4)));
    }

    void rrspLimit_data() {
        QTest::addColumn<double>("employment");
        QTest::addColumn<double>("pensionAdjustment");
        QTest::addColumn<double>("expected");
        QTest::newRow("capped") << 200000.0 << 0.0 << 30780.0;
        QTest::newRow("18 %") << 50000.0 << 1000.0 << 8000.0;
        QTest::newRow("pension adjustment above the room") << 10000.0 << 2000.0 << 0.0;
    }
    void rrspLimit() {
        QFETCH(double, employment);
        QFETCH(double, pensionAdjustment);
        QFETCH(double, expected);
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        addSlip(p, 1, {{14, employment}, {52, pensionAdjustment}});
        family->Calculate(-1, nullptr);
        QVERIFY(near(summaryOf(p)->getFloat(KS::fRRSPLimitNextYear), expected));
    }

    // The summary shows the T1 it was filled from.
    void summaryCarriesT1Figures() {
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        fixtures::addT4(p, 40000.0);
        family->Calculate(-1, nullptr);
        KS* ks = summaryOf(p);
        const T1* t1 = p.GetMainFormData();
        QCOMPARE(ks->getFloat(T1::L150), t1->getFloat(T1::L150));
        QCOMPARE(ks->getFloat(T1::L483), t1->getFloat(T1::L483));
        QCOMPARE(ks->getText(T1::fFirstName), CString("Mary"));
        QCOMPARE(ks->getText(KS::fTaxYear), CString("2022"));
        QCOMPARE(ks->getInt(KS::fProvince), 9);
        QCOMPARE(ks->getInt(KS::fRefundFlag), t1->getFloat(T1::L483) < 0.009 ? 1 : 0);
        QCOMPARE(ks->getInt(KS::fMarker), -1);
    }

    // In an eligible couple the spouse with the higher income leaves the credit to the other;
    // each spouse's switch turns its own choice round.
    void gstSwitch_data() {
        QTest::addColumn<double>("mainIncome");
        QTest::addColumn<double>("spouseIncome");
        QTest::addColumn<bool>("mainSwitch");
        QTest::addColumn<bool>("spouseSwitch");
        QTest::addColumn<bool>("mainGets");
        QTest::addColumn<bool>("spouseGets");
        QTest::newRow("switches clear") << 25000.0 << 10000.0 << false << false << false << true;
        QTest::newRow("higher sets it") << 25000.0 << 10000.0 << true << false << true << true;
        QTest::newRow("lower sets it") << 25000.0 << 10000.0 << false << true << false << false;
        QTest::newRow("equal incomes") << 15000.0 << 15000.0 << false << false << true << true;
    }
    void gstSwitch() {
        QFETCH(double, mainIncome);
        QFETCH(double, spouseIncome);
        QFETCH(bool, mainSwitch);
        QFETCH(bool, spouseSwitch);
        QFETCH(bool, mainGets);
        QFETCH(bool, spouseGets);
        auto family = newFamily(true);
        IndividualTaxData& main = *family->getMainTaxData();
        IndividualTaxData& spouse = *family->getSpouseTaxData();
        addSlip(main, 1, {{14, mainIncome}});
        addSlip(spouse, 1, {{14, spouseIncome}});
        summaryOf(main)->setInt(KS::fGSTSwitch, mainSwitch);
        summaryOf(spouse)->setInt(KS::fGSTSwitch, spouseSwitch);
        family->Calculate(-1, nullptr);
        QCOMPARE(summaryOf(main)->getFloat(KS::fGSTCredit) > 0.0, mainGets);
        QCOMPARE(summaryOf(spouse)->getFloat(KS::fGSTCredit) > 0.0, spouseGets);
        if (spouseGets) {
            const double expected = CalculateGSTCredit(spouseIncome, true, mainIncome, false, 0);
            QVERIFY(near(summaryOf(spouse)->getFloat(KS::fGSTCredit), expected));
        }
    }

    // The password typed on the current person's summary opens the file for both spouses.
    void passwordReachesBothSpouses_data() {
        QTest::addColumn<int>("current");
        QTest::newRow("main current") << -2;
        QTest::newRow("spouse current") << -1;
    }
    void passwordReachesBothSpouses() {
        QFETCH(int, current);
        auto family = newFamily(true);
        family->setCurIndv(current);
        IndividualTaxData& cur = *family->getCurIndvTaxData();
        IndividualTaxData& other = *family->getNonCurIndvTaxData();
        summaryOf(cur)->setText(KS::fPassword, "Tulip7");
        summaryOf(other)->setText(KS::fPassword, "other");
        family->Calculate(-1, nullptr);
        QCOMPARE(cur.GetReadPassword(), CString("Tulip7"));
        QCOMPARE(other.GetReadPassword(), CString("Tulip7"));
        QCOMPARE(summaryOf(other)->getText(KS::fPassword), CString("Tulip7"));
    }

    // The couple's workers-benefit test, with the limits of province 3 (1,150 and 28,783).
    void coupleSchedule6_data() {
        QTest::addColumn<double>("working");
        QTest::addColumn<double>("net");
        QTest::addColumn<bool>("expected");
        QTest::newRow("working income below the minimum") << 1149.99 << 20000.0 << false;
        QTest::newRow("at the minimum and the limit") << 1150.0 << 28783.0 << true;
        QTest::newRow("net income above the limit") << 1150.0 << 28783.01 << false;
    }
    void coupleSchedule6() {
        QFETCH(double, working);
        QFETCH(double, net);
        QFETCH(bool, expected);
        auto family = newFamily(true, 3);
        T1* mainT1 = family->getMainTaxData()->GetMainFormData();
        T1* spouseT1 = family->getSpouseTaxData()->GetMainFormData();
        // Split between the spouses: the test adds both.
        mainT1->setFloat(T1::L101, working - 100.0);
        spouseT1->setFloat(T1::L101, 100.0);
        mainT1->setFloat(T1::L236, net - 5000.0);
        spouseT1->setFloat(T1::L236, 5000.0);
        QCOMPARE(family->MaySchedule6Needed(), expected);
        // A current person that holds Schedule 6 needs no reminder.
        family->getMainTaxData()->GetFormData(119, true);
        QCOMPARE(family->MaySchedule6Needed(), false);
    }
};

QTEST_GUILESS_MAIN(TestSummaryUpdate)
#include "tst_summaryupdate.moc"
