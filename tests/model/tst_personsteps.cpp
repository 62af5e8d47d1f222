// What the person's calculation steps and the spouse exchange do with the forms: the limits,
// switches and entries that the calculation rules fix.

#include "creditforms.h"
#include "familyfixtures.h"
#include "promptedmodeltest.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxdata_t1new.h"

#include <QtTest>

#include <algorithm>

using fixtures::addSlip;
using fixtures::newFamily;
using T1 = TaxData_T1New;
using Step = IndividualTaxData::EnumCalculateStep;

namespace {
template <class F> F* formOf(IndividualTaxData& p, unsigned type, bool create = false) {
    return dynamic_cast<F*>(p.GetFormData(type, create));
}
} // namespace

class TestPersonSteps : public PromptedModelTest {
    Q_OBJECT

private slots:
    // Ten payer entries of the first kind in slip order, then the overflow amount; a slip whose
    // amount is not present uses no entry.
    void schedule4PayerEntries() {
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        auto* sch4 = formOf<TaxData_Sch4>(p, 5, true);
        QVERIFY(sch4);
        addSlip(p, 8, {{13, 0.005}}, "Tiny");
        for (int i = 1; i <= 11; ++i)
            addSlip(p, 8, {{13, 100.0 * i}}, qPrintable(QStringLiteral("Bank %1").arg(i)));
        addSlip(p, 8, {{11, 40.0}}, "Dividends");
        family->Calculate(-1, nullptr);
        for (int i = 0; i < TaxData_Sch4::kEntriesA; ++i) {
            QCOMPARE(sch4->getFloat(TaxData_Sch4::entryAmountA(i)), 100.0 * (i + 1));
            QCOMPARE(sch4->getText(TaxData_Sch4::entryPayerA(i)),
                     CString(QStringLiteral("Bank %1").arg(i + 1)));
        }
        QCOMPARE(sch4->getFloat(TaxData_Sch4::fOverflowA), 1100.0);
        QCOMPARE(sch4->getFloat(TaxData_Sch4::entryAmountB(0)), 40.0);
        QCOMPARE(sch4->getText(TaxData_Sch4::entryPayerB(0)), CString("Dividends"));
        QCOMPARE(sch4->getFloat(TaxData_Sch4::fOverflowB), 0.0);
    }

    // The second kind has four entries; the fifth and sixth slips go to its overflow amount
    // (50 + 60 = 110). A second calculation clears the entries first, so nothing doubles.
    void schedule4SecondKindOverflow() {
        QCOMPARE(TaxData_Sch4::kEntriesB, 4);
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        auto* sch4 = formOf<TaxData_Sch4>(p, 5, true);
        QVERIFY(sch4);
        for (int i = 1; i <= 6; ++i)
            addSlip(p, 8, {{11, 10.0 * i}}, qPrintable(QStringLiteral("Fund %1").arg(i)));
        for (int run = 0; run < 2; ++run) {
            family->Calculate(-1, nullptr);
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(sch4->getFloat(TaxData_Sch4::entryAmountB(i)), 10.0 * (i + 1));
                QCOMPARE(sch4->getText(TaxData_Sch4::entryPayerB(i)),
                         CString(QStringLiteral("Fund %1").arg(i + 1)));
            }
            QCOMPARE(sch4->getFloat(TaxData_Sch4::fOverflowB), 110.0);
            QCOMPARE(sch4->getFloat(TaxData_Sch4::entryAmountA(0)), 0.0);
            QCOMPARE(sch4->getFloat(TaxData_Sch4::fOverflowA), 0.0);
        }
    }

    // The election form takes the first six T4 slips, in list order.
    void cpt20TakesSixT4() {
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        auto* cpt20 = formOf<TaxData_CPT20_New>(p, 57, true);
        QVERIFY(cpt20);
        for (int i = 1; i <= 7; ++i)
            addSlip(p, 1, {{14, 1000.0 * i}, {16, 10.0 * i}, {26, i == 2 ? 0.0 : 900.0 * i}});
        family->Calculate(-1, nullptr);
        for (int n = 1; n <= 6; ++n) {
            // Earnings: pensionable earnings, or employment income where those are missing.
            QCOMPARE(cpt20->getFloat(TaxData_CPT20_New::entryId(n, 0)),
                     n == 2 ? 2000.0 : 900.0 * n);
            QCOMPARE(cpt20->getFloat(TaxData_CPT20_New::entryId(n, 1)), 10.0 * n);
        }
    }

    void restrictedFarmLoss_data() {
        QTest::addColumn<double>("farming");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("indicatorAfter");
        QTest::newRow("half of the part above 2,500") << -10000.0 << true << -6250.0 << true;
        QTest::newRow("at the limit") << -32500.0 << true << -17500.0 << true;
        QTest::newRow("beyond the limit") << -50000.0 << true << -17500.0 << true;
        QTest::newRow("small loss clears the indicator") << -2000.0 << true << -2000.0 << false;
        QTest::newRow("not restricted") << -10000.0 << false << -10000.0 << false;
    }
    void restrictedFarmLoss() {
        QFETCH(double, farming);
        QFETCH(bool, restricted);
        QFETCH(double, expected);
        QFETCH(bool, indicatorAfter);
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        STRUCT_FORMDATA_ITEM_2004* item = p.NewFormDataItem(21, 0, true, 0, true);
        QVERIFY(item && item->form);
        item->form->setFloat(TaxData_T2042New::L9898, -farming);
        T1* t1 = p.GetMainFormData();
        t1->setBool(T1::fRestrictedFarming, restricted);
        family->Calculate(-1, nullptr);
        QCOMPARE(t1->getFloat(T1::L141), expected);
        QCOMPARE(t1->getBool(T1::fRestrictedFarming), indicatorAfter);
    }

    // The tuition schedule's income: the previous calculation's value decides whether the
    // taxable income or the tax at the lowest rate, turned back into income, is used.
    void schedule11IncomeSwitch_data() {
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("expected");
        QTest::newRow("not above by 0.009") << 50197.005 << 40000.0;
        QTest::newRow("above by 0.01") << 50197.01 << 60000.0;
    }
    void schedule11IncomeSwitch() {
        QFETCH(double, previous);
        QFETCH(double, expected);
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        auto* sch11 = formOf<TaxData_Sch11>(p, 11, true);
        QVERIFY(sch11);
        T1* t1 = p.GetMainFormData();
        t1->setFloat(T1::L404, 9000.0);
        t1->setFloat(T1::L260, 40000.0);
        sch11->setFloat(TaxData_Sch11::fIncomeValue, previous);
        p.Calculate(false, 0, IndividualTaxData::CALC_STEP_3, false);
        QCOMPARE(sch11->getFloat(TaxData_Sch11::fIncomeValue), expected);
    }

    void spouseAgeAmount_data() {
        QTest::addColumn<QDate>("spouseBirth");
        QTest::addColumn<double>("spouseNet");
        QTest::addColumn<double>("expected");
        QTest::newRow("at the threshold") << QDate(1950, 5, 1) << 39826.0 << 7898.0;
        QTest::newRow("15 % above it") << QDate(1950, 5, 1) << 45000.0 << 7898.0 - 776.1;
        QTest::newRow("spouse under 65") << QDate(1960, 5, 1) << 20000.0 << 0.0;
    }
    void spouseAgeAmount() {
        QFETCH(QDate, spouseBirth);
        QFETCH(double, spouseNet);
        QFETCH(double, expected);
        auto family = newFamily(true);
        IndividualTaxData& p = *family->getMainTaxData();
        auto* sch2 = formOf<TaxData_Sch2>(p, 3, true);
        QVERIFY(sch2);
        T1* t1 = p.GetMainFormData();
        t1->setDate(T1::fSpouseBirthDate, spouseBirth);
        t1->setFloat(T1::fSpouseNetIncome, spouseNet);
        p.Calculate(false, 0, IndividualTaxData::CALC_STEP_3, false);
        p.Calculate(false, 0, IndividualTaxData::CALC_STEP_4, false);
        QVERIFY(qAbs(sch2->getFloat(TaxData_Sch2::fAgeAmount) - expected) < 0.001);
    }

    // Only a change made on the Schedule 5 page reaches the T1 in step 0.
    void schedule5CopyInStep0() {
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        auto* sch5 = formOf<TaxData_Sch5>(p, 6, true);
        QVERIFY(sch5);
        T1* t1 = p.GetMainFormData();
        sch5->setFloat(TaxData_Sch5::L303, 1234.0);
        t1->setFloat(T1::L303, 0.0);
        p.Calculate(true, 6, IndividualTaxData::CALC_STEP_0, false);
        QCOMPARE(t1->getFloat(T1::L303), 0.0);
        p.Calculate(false, 7, IndividualTaxData::CALC_STEP_0, false);
        QCOMPARE(t1->getFloat(T1::L303), 0.0);
        p.Calculate(false, 6, IndividualTaxData::CALC_STEP_0, false);
        QCOMPARE(t1->getFloat(T1::L303), 1234.0);
    }

    // A T1 that can claim neither a spouse amount, Schedule 2 nor a T1032 keeps no spouse
    // information.
    void spouseInfoClearedWhenNothingToClaim() {
        auto family = newFamily(false);
        T1* t1 = family->getMainTaxData()->GetMainFormData();
        t1->setText(T1::fSpouseFirstName, "Pat");
        t1->setFloat(T1::fSpouseNetIncome, 100.0);
        family->Calculate(-1, nullptr);
        QCOMPARE(t1->getText(T1::fSpouseFirstName), CString());
        QCOMPARE(t1->getFloat(T1::fSpouseNetIncome), 0.0);
    }

    // A principal residence with a gain brings Schedule 3, which is not counted.
    void t2091GainCreatesSchedule3Uncounted() {
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        STRUCT_FORMDATA_ITEM_2004* item = p.NewFormDataItem(147, 0, true, 0, true);
        QVERIFY(item && item->form);
        item->form->setFloat(TaxData_T2091::fProceeds, 500000.0);
        item->form->setFloat(TaxData_T2091::fCost, 300000.0);
        QVERIFY(!p.HasForm(4));
        QCOMPARE(family->Calculate(-1, nullptr), 0);
        QVERIFY(p.HasForm(4));
        auto* sch3 = formOf<CTaxData_Schedule_3>(p, 4);
        QCOMPARE(sch3->getFloat(CTaxData_Schedule_3::fT2091Gains), 200000.0);
    }

    // Mortgage foreclosures and conditional sales repossessions entered on Schedule 3 are
    // capital gains: half of them is taxable at line 12700, with the schedule's other gains.
    void schedule3RepossessionsReachLine12700_data() {
        QTest::addColumn<double>("foreclosures");
        QTest::addColumn<double>("repossessions");
        QTest::addColumn<double>("shares"); // line 15199
        QTest::addColumn<double>("line12700");
        QTest::newRow("repossession alone") << 0.0 << 5000.0 << 0.0 << 2500.0;
        QTest::newRow("foreclosure alone") << 1234.50 << 0.0 << 0.0 << 617.25;
        QTest::newRow("with a share gain") << 1000.0 << 3000.0 << 2000.0 << 3000.0;
        QTest::newRow("a loss offsets them") << 0.0 << 5000.0 << -6000.0 << 0.0;
    }
    void schedule3RepossessionsReachLine12700() {
        QFETCH(double, foreclosures);
        QFETCH(double, repossessions);
        QFETCH(double, shares);
        QFETCH(double, line12700);
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        auto* sch3 = formOf<CTaxData_Schedule_3>(p, 4, true);
        QVERIFY(sch3);
        sch3->setFloat(CTaxData_Schedule_3::fMortgage, foreclosures);
        sch3->setFloat(CTaxData_Schedule_3::fConditionalSale, repossessions);
        sch3->setFloat(CTaxData_Schedule_3::L15199, shares);
        family->Calculate(-1, nullptr);
        T1* t1 = p.GetMainFormData();
        QCOMPARE(t1->getFloat(T1::L127), line12700);
        QCOMPARE(t1->getFloat(T1::fConditionalSale), repossessions);
        // Again: nothing doubles.
        family->Calculate(-1, nullptr);
        QCOMPARE(t1->getFloat(T1::L127), line12700);
    }

    // The T1212's amount added to income is employment income (line 10100), and half of it
    // is added at line 24900 to the security options deduction the preparer entered.
    void t1212AmountAddedToIncome_data() {
        QTest::addColumn<double>("added");
        QTest::addColumn<double>("entered"); // the preparer's own line 24900 entry
        QTest::addColumn<double>("line10100");
        QTest::addColumn<double>("line24900");
        QTest::newRow("amount added") << 8000.0 << 0.0 << 8000.0 << 4000.0;
        QTest::newRow("with the preparer's entry") << 1000.02 << 250.0 << 1000.02 << 750.01;
        QTest::newRow("nothing added") << 0.0 << 300.0 << 0.0 << 300.0;
    }
    void t1212AmountAddedToIncome() {
        QFETCH(double, added);
        QFETCH(double, entered);
        QFETCH(double, line10100);
        QFETCH(double, line24900);
        auto family = newFamily(false);
        IndividualTaxData& p = *family->getMainTaxData();
        auto* t1212 = formOf<TaxData_T1212New>(p, 18, true);
        QVERIFY(t1212);
        t1212->setFloat(TaxData_T1212New::fAddToT1, added);
        T1* t1 = p.GetMainFormData();
        t1->setFloat(T1::fSecurityOptionsEntered, entered);
        family->Calculate(-1, nullptr);
        QCOMPARE(t1->getFloat(T1::L101), line10100);
        QCOMPARE(t1->getFloat(T1::L249), line24900);
        // Taxable income is net income less the deduction (no other deduction here).
        QCOMPARE(t1->getFloat(T1::L260), std::max(0.0, t1->getFloat(T1::L236) - line24900));
        family->Calculate(-1, nullptr);
        QCOMPARE(t1->getFloat(T1::L101), line10100);
        QCOMPARE(t1->getFloat(T1::L249), line24900);
        // Without the form the preparer's entry stands alone.
        p.RemoveFormData(t1212);
        family->Calculate(-1, nullptr);
        QCOMPARE(t1->getFloat(T1::L249), entered);
    }

    // ---- The pension-plan form ----

    // Without slips step 1 leaves the pension-plan kind at 0; self-employment or an election
    // on CPT20 sets it in step 2, which then makes the form of that kind and counts it, as step
    // 1 does for the slips. Run again, step 2 makes nothing more. A limited partner's income
    // (12200) is not self-employment: no kind, no form.
    void pensionPlanFormMadeInStep2_data() {
        QTest::addColumn<QString>("income");
        QTest::addColumn<int>("province");
        QTest::addColumn<int>("kind");
        QTest::newRow("business, Ontario") << "business" << 9 << 1;
        QTest::newRow("business, Quebec") << "business" << 11 << 2;
        QTest::newRow("CPT20 election") << "election" << 9 << 1;
        QTest::newRow("limited partner") << "limited partner" << 9 << 0;
    }
    void pensionPlanFormMadeInStep2() {
        QFETCH(QString, income);
        QFETCH(int, province);
        QFETCH(int, kind);
        auto family = newFamily(false, unsigned(province));
        IndividualTaxData& p = *family->getMainTaxData();
        if (income == "business") {
            p.GetFormData(125, true)->setFloat(TaxData_T2125_New::L8299, 30000);
        } else if (income == "election") {
            addSlip(p, 2, {{104, 20000}});
            p.GetFormData(57, true)->setFloat(TaxData_CPT20_New::fElectedAmount, 20000);
        } else {
            p.GetFormData(38, true)->setFloat(CTaxData_T5013::fFurther, 10000);
        }
        const T1* t1 = p.GetMainFormData();
        QCOMPARE(p.Calculate(false, 0, Step::CALC_STEP_0, false), 0);
        QCOMPARE(p.Calculate(false, 0, Step::CALC_STEP_1, false), 0);
        QCOMPARE(t1->getInt(T1::fPensionPlanKind), 0);
        QCOMPARE(p.GetCountOfForm(150) + p.GetCountOfForm(148), 0);

        QCOMPARE(p.Calculate(false, 0, Step::CALC_STEP_2, false), kind == 0 ? 0 : 1);
        QCOMPARE(t1->getInt(T1::fPensionPlanKind), kind);
        QCOMPARE(p.GetCountOfForm(150), kind == 1 ? 1 : 0);
        QCOMPARE(p.GetCountOfForm(148), kind == 2 ? 1 : 0);
        QCOMPARE(p.Calculate(false, 0, Step::CALC_STEP_2, false), 0);

        QCOMPARE(family->Calculate(-1, nullptr), 0);
        QCOMPARE(p.GetCountOfForm(150), kind == 1 ? 1 : 0);
        QCOMPARE(p.GetCountOfForm(148), kind == 2 ? 1 : 0);
    }

    // ---- The spouse exchange ----

    // The current person's T1032 decides the couple's election; the form with election 0 holds
    // the split details.
    void t1032Election_data() {
        QTest::addColumn<int>("currentElection");
        QTest::addColumn<int>("otherElectionAfter");
        QTest::addColumn<bool>("detailsFromCurrent");
        QTest::newRow("current transfers") << 0 << 1 << true;
        QTest::newRow("current receives") << 1 << 0 << false;
    }
    void t1032Election() {
        QFETCH(int, currentElection);
        QFETCH(int, otherElectionAfter);
        QFETCH(bool, detailsFromCurrent);
        auto family = newFamily(true);
        QVERIFY(family->NewFormDataItem(118, 0, true, 0, true));
        auto* cur = formOf<TaxData_T1032_New>(*family->getMainTaxData(), 118);
        auto* other = formOf<TaxData_T1032_New>(*family->getSpouseTaxData(), 118);
        QVERIFY(cur && other);
        cur->setElection(currentElection);
        other->setElection(0);
        cur->setText(TaxData_T1032_New::fSharedText, "current details");
        other->setText(TaxData_T1032_New::fSharedText, "other details");
        cur->setFloat(TaxData_T1032_New::fSplitAmount, 3000.0);
        family->Calculate(-1, nullptr);
        QCOMPARE(other->getElection(), otherElectionAfter);
        QCOMPARE(cur->getElection(), currentElection);
        const CString details(detailsFromCurrent ? "current details" : "other details");
        QCOMPARE(cur->getText(TaxData_T1032_New::fSharedText), details);
        QCOMPARE(other->getText(TaxData_T1032_New::fSharedText), details);
        QCOMPARE(other->getFloat(TaxData_T1032_New::fSplitAmount), 3000.0);
    }

    // Each T1032 names the other spouse as the other spouse's T1 stands at every calculation:
    // a rename or a move after the form was made reaches both forms, whichever spouse is
    // current and whichever way the split goes.
    void t1032SpouseFollowsTheSpousesT1_data() {
        QTest::addColumn<int>("current");      // -2 the taxpayer, -1 the spouse
        QTest::addColumn<int>("mainElection"); // the taxpayer's: 0 transfers, 1 receives
        QTest::newRow("taxpayer current, transfers") << -2 << 0;
        QTest::newRow("taxpayer current, receives") << -2 << 1;
        QTest::newRow("spouse current, taxpayer transfers") << -1 << 0;
    }
    void t1032SpouseFollowsTheSpousesT1() {
        QFETCH(int, current);
        QFETCH(int, mainElection);
        using F = TaxData_T1032_New;
        auto family = newFamily(true);
        QVERIFY(family->NewFormDataItem(118, 0, true, 0, true));
        IndividualTaxData& main = *family->getMainTaxData();
        IndividualTaxData& spouse = *family->getSpouseTaxData();
        auto* mine = formOf<F>(main, 118);
        auto* theirs = formOf<F>(spouse, 118);
        mine->setElection(mainElection);
        theirs->setElection(1 - mainElection);
        family->setCurIndv(current);
        family->Calculate(-1, nullptr);

        T1* spouseT1 = spouse.GetMainFormData();
        spouseT1->setText(T1::fFirstName, "Robert");
        spouseT1->setText(T1::fStreet, "77 Elm Road");
        spouseT1->setText(T1::fCity, "Ottawa");
        spouseT1->setText(T1::fPostalCode, "K2P 1L4");
        T1* mainT1 = main.GetMainFormData();
        mainT1->setText(T1::fStreet, "5 Oak Lane");
        mainT1->setText(T1::fPostalCode, "K1A 0B1");
        family->Calculate(-1, nullptr);

        // On the taxpayer's form the spouse stands in the section of the other role.
        const bool mainReceives = mainElection == 1;
        QCOMPARE(mine->getText(mainReceives ? F::fAFirst : F::fBFirst), CString("Robert"));
        QCOMPARE(mine->getText(mainReceives ? F::fAAddress : F::fBAddress),
                 spouseT1->GetFullAddressWithoutPostcode());
        QVERIFY(mine->getText(mainReceives ? F::fAAddress : F::fBAddress).Find("77 Elm Road") == 0);
        QCOMPARE(mine->getText(mainReceives ? F::fAPostal : F::fBPostal), CString("K2P 1L4"));
        QCOMPARE(theirs->getText(mainReceives ? F::fBAddress : F::fAAddress),
                 mainT1->GetFullAddressWithoutPostcode());
        QCOMPARE(theirs->getText(mainReceives ? F::fBPostal : F::fAPostal), CString("K1A 0B1"));
        // Both forms tell the same couple.
        for (int id : {F::fALast, F::fAFirst, F::fASIN, F::fAAddress, F::fAPostal, F::fBLast,
                       F::fBFirst, F::fBSIN, F::fBAddress, F::fBPostal})
            QCOMPARE(mine->getText(id), theirs->getText(id));
    }

    // The pension amount of a split is at most 2,000 on both sides.
    void splitPensionAmountCapped() {
        auto family = newFamily(true);
        IndividualTaxData& main = *family->getMainTaxData();
        IndividualTaxData& spouse = *family->getSpouseTaxData();
        addSlip(main, 2, {{16, 20000.0}});
        QVERIFY(family->NewFormDataItem(118, 0, true, 0, true));
        auto* t1032 = formOf<TaxData_T1032_New>(main, 118);
        t1032->setElection(0);
        t1032->setFloat(TaxData_T1032_New::fSplitAmount, 5000.0);
        family->Calculate(-1, nullptr);
        QCOMPARE(formOf<TaxData_T1032_New>(spouse, 118)->getElection(), 1);
        QCOMPARE(spouse.GetMainFormData()->getFloat(T1::L314), 2000.0);
        QCOMPARE(spouse.GetMainFormData()->getFloat(T1::L116), 5000.0);
        QCOMPARE(main.GetMainFormData()->getFloat(T1::L210), 5000.0);
        QCOMPARE(main.GetMainFormData()->getFloat(T1::L314), 2000.0);
    }

    // Only one spouse holds Schedule 6: it marks that and still gets the spouse's figures. Once
    // the spouse holds one too, neither is marked any more.
    void schedule6OnOneSide() {
        auto family = newFamily(true);
        IndividualTaxData& main = *family->getMainTaxData();
        IndividualTaxData& spouse = *family->getSpouseTaxData();
        auto* sch6 = formOf<TaxData_Sch6>(main, 119, true);
        QVERIFY(sch6 && !spouse.HasForm(119));
        fixtures::addT4(spouse, 12000.0);
        STRUCT_FORMDATA_ITEM_2004* business = spouse.NewFormDataItem(125, 0, true, 0, true);
        business->form->setFloat(TaxData_T2125_New::L9946, 3000.0);
        business->form->setFloat(TaxData_T2125_New::L8299, 3000.0);
        family->Calculate(-1, nullptr);
        QCOMPARE(sch6->getInt(TaxData_Sch6::fSpouseMember), 1);
        QCOMPARE(sch6->getFloat(TaxData_Sch6::fSpouseIncome), 12000.0);
        QCOMPARE(sch6->getFloat(TaxData_Sch6::fSpouseSelfEmployment),
                 spouse.CalculatedSelfEmpIncomeForF5532());

        auto* theirs = formOf<TaxData_Sch6>(spouse, 119, true);
        QVERIFY(theirs);
        family->Calculate(-1, nullptr);
        QCOMPARE(sch6->getInt(TaxData_Sch6::fSpouseMember), 0);
        QCOMPARE(theirs->getInt(TaxData_Sch6::fSpouseMember), 0);
    }

    // The spouse's working income and the spouse's self-employment income grossed up by
    // 0.33 / 0.15, from the figures of the exchange.
    void spouseSelfEmploymentGrossedUp() {
        auto family = newFamily(true);
        IndividualTaxData& main = *family->getMainTaxData();
        IndividualTaxData& spouse = *family->getSpouseTaxData();
        fixtures::addT4(spouse, 12000.0);
        STRUCT_FORMDATA_ITEM_2004* business = spouse.NewFormDataItem(125, 0, true, 0, true);
        business->form->setFloat(TaxData_T2125_New::L9946, 3000.0);
        business->form->setFloat(TaxData_T2125_New::L8299, 3000.0);
        family->Calculate(-1, nullptr);
        const T1& t1 = *main.GetMainFormData();
        QCOMPARE(t1.getFloat(T1::fSpouseSelfEmployment), 3000.0);
        QCOMPARE(t1.getFloat(T1::fSpouseWorkingIncome), 15000.0);
        QCOMPARE(t1.getFloat(T1::fSpouseSelfEmploymentGrossed), 6600.0);
        // The other way round there is no self-employment income to gross up.
        QCOMPARE(spouse.GetMainFormData()->getFloat(T1::fSpouseSelfEmploymentGrossed), 0.0);
    }

    // A spousal plan withdrawal of the main taxpayer is income of the spouse.
    void t2205MovesWithdrawalToSpouse_data() {
        QTest::addColumn<QDate>("spouseBirth");
        QTest::addColumn<int>("amountId");
        QTest::newRow("spouse under 65") << QDate(1978, 7, 15) << int(T1::fT2205AmountUnder65);
        QTest::newRow("spouse 65 or older") << QDate(1950, 7, 15) << int(T1::fT2205Amount65Plus);
    }
    void t2205MovesWithdrawalToSpouse() {
        QFETCH(QDate, spouseBirth);
        QFETCH(int, amountId);
        auto family = newFamily(true);
        IndividualTaxData& main = *family->getMainTaxData();
        IndividualTaxData& spouse = *family->getSpouseTaxData();
        spouse.GetMainFormData()->setDate(T1::fBirthDate, spouseBirth);
        auto* t2205 = formOf<CTaxData_T2205>(main, 124, true);
        QVERIFY(t2205);
        t2205->setFloat(CTaxData_T2205::fWithdrawal, 4000.0);
        t2205->setFloat(CTaxData_T2205::fSecond, 700.0);
        family->Calculate(-1, nullptr);
        QCOMPARE(spouse.GetMainFormData()->getFloat(T1::fAttributedWithdrawal), 4000.0);
        QCOMPARE(main.GetMainFormData()->getFloat(T1::fAttributedWithdrawal), -4000.0);
        QCOMPARE(spouse.GetMainFormData()->getFloat(amountId), 700.0);
        QCOMPARE(t2205->getText(CTaxData_T2205::fSpouseName), CString("John Smith"));
    }

    // Amounts a spouse who immigrated in the year receives on Schedule 2 are prorated by the
    // days in Canada, unless both spouses immigrated.
    void schedule2ProratedForImmigrant_data() {
        QTest::addColumn<bool>("otherImmigrated");
        QTest::addColumn<double>("factor");
        QTest::newRow("only the owner immigrated") << false << 184.0 / 365.0;
        QTest::newRow("both immigrated") << true << 1.0;
    }
    void schedule2ProratedForImmigrant() {
        QFETCH(bool, otherImmigrated);
        QFETCH(double, factor);
        auto family = newFamily(true);
        IndividualTaxData& main = *family->getMainTaxData();
        IndividualTaxData& spouse = *family->getSpouseTaxData();
        auto* sch2 = formOf<TaxData_Sch2>(spouse, 3, true);
        QVERIFY(sch2);
        spouse.GetMainFormData()->setDate(T1::fEntryDate, QDate(2022, 7, 1));
        if (otherImmigrated)
            main.GetMainFormData()->setDate(T1::fEntryDate, QDate(2022, 3, 1));
        addSlip(main, 2, {{16, 3000.0}});
        main.GetMainFormData()->setBool(T1::fDisabled, true);
        family->Calculate(-1, nullptr);
        QVERIFY(qAbs(sch2->getFloat(TaxData_Sch2::fSpousePension) - 2000.0 * factor) < 1e-6);
        QVERIFY(qAbs(sch2->getFloat(TaxData_Sch2::fSpouseDisability) - 8870.0 * factor) < 1e-6);
    }
};

QTEST_GUILESS_MAIN(TestPersonSteps)
#include "tst_personsteps.moc"
