// The couple optimisation on real coupled returns and the real Ontario module: the pension
// split it finds against a scan of every dollar, the sharing of interest, gains and donations,
// and the returns it must leave alone.

#include "cfamilytaxdata.h"
#include "creditforms.h"
#include "datashareamtdlg.h"
#include "familyfixtures.h"
#include "formtypes.h"
#include "schedules.h"
#include "taxdata_t1new.h"

#include <QtTest>

#include <cmath>
#include <memory>

using fixtures::pensionCouple;

namespace {
using T1 = TaxData_T1New;

double balanceOf(const CFamilyTaxData& f) {
    double a = 0.0, b = 0.0, total = 0.0;
    f.GetFamilyReturnStatus(a, b, total);
    return total;
}

TaxData_T1032_New* t1032Of(IndividualTaxData* p) {
    return dynamic_cast<TaxData_T1032_New*>(p->GetFormData(FormType::T1032, false));
}

TaxData_Sch9* sch9Of(IndividualTaxData* p) {
    return dynamic_cast<TaxData_Sch9*>(p->GetFormData(FormType::Sch9, false));
}

std::unique_ptr<CFamilyTaxData> copyOf(const CFamilyTaxData& f) {
    auto copy = std::make_unique<CFamilyTaxData>(f.getMode());
    *copy = f;
    return copy;
}

// The shareable amounts as the Optimize command fills them from the transferer's T1032.
void fillPension(DataShareAmtDlg& d, CFamilyTaxData& f) {
    const double splittable = t1032Of(f.getMainTaxData())->getFloat(TaxData_T1032_New::fMaxSplit);
    d.fld_Pension_1.set(splittable);
    d.fld_Pension_2.set(splittable);
}

// The family's balance with both T1032 forms at the split.
double balanceAtSplit(CFamilyTaxData& f, double split) {
    auto* a = t1032Of(f.getMainTaxData());
    auto* b = t1032Of(f.getSpouseTaxData());
    a->setFloat(TaxData_T1032_New::fSplitAmount, split);
    b->setFloat(TaxData_T1032_New::fSplitAmount, split);
    f.Calculate(0, a);
    return balanceOf(f);
}

void giveDonations(IndividualTaxData* p, double amount) {
    auto* sch9 = dynamic_cast<TaxData_Sch9*>(p->GetFormData(FormType::Sch9, true));
    sch9->setFloat(TaxData_Sch9::fCharitable, amount);
}
} // namespace

class TestCoupleOptimize : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fixtures::useBuiltModules(); }

    // Scans every whole dollar of [0, splittable) and checks the search lands within $1 of the
    // lowest balance, and below the balance without a split.
    void pensionSplitAgainstEveryDollar_data() {
        QTest::addColumn<double>("mainPension");
        QTest::addColumn<double>("spousePension");
        QTest::newRow("90,000 and 15,000") << 90000.0 << 15000.0;
        QTest::newRow("40,000 and 38,000") << 40000.0 << 38000.0;
    }
    void pensionSplitAgainstEveryDollar() {
        QFETCH(double, mainPension);
        QFETCH(double, spousePension);
        auto family = pensionCouple(mainPension, spousePension);
        const double noSplit = balanceOf(*family);

        auto optimised = copyOf(*family);
        DataShareAmtDlg d;
        fillPension(d, *optimised);
        optimised->DoCoupledReturnOptimize(&d);
        const double found = balanceOf(*optimised);
        const double split =
            t1032Of(optimised->getMainTaxData())->getFloat(TaxData_T1032_New::fSplitAmount);
        const double splittable = d.fld_Pension_1.get();
        QVERIFY(splittable > 1000.0);
        QVERIFY(split >= 0.0 && split < splittable);
        QVERIFY2(found <= noSplit, qPrintable(QStringLiteral("%1 vs %2").arg(found).arg(noSplit)));

        auto scan = copyOf(*family);
        double lowest = noSplit, at = 0.0;
        for (double x = 0.0; x < splittable; x += 1.0) {
            const double v = balanceAtSplit(*scan, x);
            if (v < lowest) {
                lowest = v;
                at = x;
            }
        }
        qInfo("search %.2f at split %.1f; every dollar %.2f at %.0f; no split %.2f", found, split,
              lowest, at, noSplit);
        QVERIFY2(found <= lowest + 1.0, qPrintable(QStringLiteral("search %1 at %2, scan %3 at %4")
                                                       .arg(found, 0, 'f', 2)
                                                       .arg(split, 0, 'f', 1)
                                                       .arg(lowest, 0, 'f', 2)
                                                       .arg(at)));
        // The spouse's T1032 carries the same split, flagged as elected.
        auto* b = t1032Of(optimised->getSpouseTaxData());
        QCOMPARE(b->getFloat(TaxData_T1032_New::fSplitAmount), split);
        QCOMPARE(b->getInt(TaxData_T1032_New::fMember), 1);
    }

    void pensionCoupleGainsFromTheSplit() {
        auto family = pensionCouple();
        const double noSplit = balanceOf(*family);
        DataShareAmtDlg d;
        fillPension(d, *family);
        family->DoCoupledReturnOptimize(&d);
        // A 90,000 / 15,000 couple saves thousands by splitting.
        QVERIFY2(balanceOf(*family) < noSplit - 1000.0,
                 qPrintable(QStringLiteral("%1 vs %2").arg(balanceOf(*family)).arg(noSplit)));
    }

    void notCoupledLeftAlone() {
        auto family = fixtures::newFamily(false);
        fixtures::addT4(*family->getMainTaxData(), 50000.0);
        family->Calculate(-1, nullptr);
        const QByteArray before = fixtures::writeFamily(*family);
        DataShareAmtDlg d;
        d.fld_BankInterest_3.set(1000.0);
        d.fld_Donation_3.set(500.0);
        family->DoCoupledReturnOptimize(&d);
        QCOMPARE(fixtures::writeFamily(*family), before);
    }

    // The joint amounts and what moves between the spouses: whatever the search does, the
    // couple reports the same interest, gains and donations in total.
    void sharedAmountsAddUp_data() {
        QTest::addColumn<double>("I1");
        QTest::addColumn<double>("I2");
        QTest::addColumn<double>("I3");
        QTest::addColumn<double>("G1");
        QTest::addColumn<double>("G3");
        QTest::addColumn<double>("D1");
        QTest::addColumn<double>("D3");
        QTest::newRow("joint interest only") << 0.0 << 0.0 << 3000.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("own interest and gains of the high earner")
            << 5000.0 << 0.0 << 0.0 << 8000.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("interest on both sides, joint gains")
            << 1000.0 << 700.0 << 500.0 << 0.0 << 2000.0 << 0.0 << 0.0;
        QTest::newRow("donations movable and joint")
            << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1200.0 << 800.0;
        QTest::newRow("everything")
            << 900.0 << 300.0 << 600.0 << 1500.0 << 1000.0 << 400.0 << 250.0;
    }
    void sharedAmountsAddUp() {
        QFETCH(double, I1);
        QFETCH(double, I2);
        QFETCH(double, I3);
        QFETCH(double, G1);
        QFETCH(double, G3);
        QFETCH(double, D1);
        QFETCH(double, D3);
        auto family = pensionCouple();
        giveDonations(family->getMainTaxData(), 2000.0);
        family->Calculate(-1, nullptr);
        DataShareAmtDlg d;
        fillPension(d, *family);
        d.fld_BankInterest_1.set(I1);
        d.fld_BankInterest_2.set(I2);
        d.fld_BankInterest_3.set(I3);
        d.fld_CapGain_1.set(G1);
        d.fld_CapGain_3.set(G3);
        d.fld_Donation_1_Claimed.set(2000.0);
        d.fld_Donation_1.set(D1);
        d.fld_Donation_3.set(D3);
        family->DoCoupledReturnOptimize(&d);

        T1* a = family->getMainTaxData()->GetMainFormData();
        T1* b = family->getSpouseTaxData()->GetMainFormData();
        QCOMPARE(a->getFloat(T1::fInterestAdjustment) + b->getFloat(T1::fInterestAdjustment) + 1.0,
                 I3 + 1.0);
        QCOMPARE(a->getFloat(T1::fCapGainAdjustment) + b->getFloat(T1::fCapGainAdjustment) + 1.0,
                 G3 + 1.0);
        // Nobody gives more of its own interest or gains than it may.
        QVERIFY(a->getFloat(T1::fInterestAdjustment) >= -I1 - 1e-6);
        QVERIFY(b->getFloat(T1::fInterestAdjustment) >= -I2 - 1e-6);
        QVERIFY(a->getFloat(T1::fCapGainAdjustment) >= -G1 - 1e-6);
        const double donations =
            sch9Of(family->getMainTaxData())->getFloat(TaxData_Sch9::fAdjustment) +
            sch9Of(family->getSpouseTaxData())->getFloat(TaxData_Sch9::fAdjustment);
        QVERIFY2(std::fabs(donations - D3) < 1e-6, qPrintable(QString::number(donations)));
        // The main taxpayer never claims less than its own donations less the movable part.
        QVERIFY(sch9Of(family->getMainTaxData())->getFloat(TaxData_Sch9::fAdjustment) >=
                -D1 - 1e-6);
    }

    // The passes close in on the upper bound from below, and the bound itself is tried last:
    // the whole splittable amount is found when it is the best.
    void pensionSearchReachesItsBound() {
        auto family = pensionCouple();
        double best = 0.0;
        family->DoPensionSplitOpt(1000.0, best);
        // Every split up to 33,000 lowers this couple's balance: the best is the bound.
        QCOMPARE(best, 1000.0);
        const double last =
            t1032Of(family->getMainTaxData())->getFloat(TaxData_T1032_New::fSplitAmount);
        QCOMPARE(last, 1000.0);
    }

    // The pension income amount (31400) of each spouse follows the split: the transferer's from
    // the pension it keeps, the receiver's from its own pension and the split received.
    void pensionAmountFollowsTheSplit_data() {
        QTest::addColumn<double>("mainPension");
        QTest::addColumn<double>("spousePension");
        QTest::addColumn<double>("split");
        QTest::addColumn<double>("main314");
        QTest::addColumn<double>("spouse314");
        QTest::newRow("no split, both above the cap")
            << 40000.0 << 38000.0 << 0.0 << 2000.0 << 2000.0;
        QTest::newRow("split, both above the cap")
            << 40000.0 << 38000.0 << 5000.0 << 2000.0 << 2000.0;
        QTest::newRow("no split, small pensions") << 1500.0 << 500.0 << 0.0 << 1500.0 << 500.0;
        QTest::newRow("half of a small pension") << 1500.0 << 0.0 << 750.0 << 750.0 << 750.0;
        QTest::newRow("split lifts the receiver") << 3000.0 << 600.0 << 1500.0 << 1500.0 << 2000.0;
    }
    void pensionAmountFollowsTheSplit() {
        QFETCH(double, mainPension);
        QFETCH(double, spousePension);
        QFETCH(double, split);
        QFETCH(double, main314);
        QFETCH(double, spouse314);
        auto family = pensionCouple(mainPension, spousePension);
        balanceAtSplit(*family, split);
        QCOMPARE(family->getMainTaxData()->GetMainFormData()->getFloat(T1::L314), main314);
        QCOMPARE(family->getSpouseTaxData()->GetMainFormData()->getFloat(T1::L314), spouse314);
    }

    // Without T1032 forms on both spouses no pension moves and no T1032 is flagged.
    void pensionNeedsBothForms() {
        auto family = pensionCouple();
        family->getSpouseTaxData()->RemoveFormData(t1032Of(family->getSpouseTaxData()));
        family->Calculate(-1, nullptr);
        DataShareAmtDlg d;
        fillPension(d, *family);
        d.fld_BankInterest_1.set(2000.0);
        family->DoCoupledReturnOptimize(&d);
        auto* a = t1032Of(family->getMainTaxData());
        QCOMPARE(a->getFloat(TaxData_T1032_New::fSplitAmount), 0.0);
        QCOMPARE(a->getInt(TaxData_T1032_New::fMember), 0);
        QVERIFY(!t1032Of(family->getSpouseTaxData()));
        // The high earner's interest went to the spouse, in full: the gap is far larger.
        QCOMPARE(family->getMainTaxData()->GetMainFormData()->getFloat(T1::fInterestAdjustment),
                 -2000.0);
    }
};

QTEST_GUILESS_MAIN(TestCoupleOptimize)
#include "tst_coupleoptimize.moc"
