// Forms whose figures reach the T1: a return is built, one form's figure entered, the family
// recalculated, and the T1 line the form feeds, the federal and provincial tax and the balance
// read back. Every expected figure is worked out by hand from the 2022 rules; the arithmetic is
// in the comment of each row.
//
// The base return of most rows is the Ontario employee of the whole-return tests: T4 60,000
// (CPP 3,220.50, EI 948.00, tax deducted 10,000), net and taxable income 59,576.25, tax on
// taxable income 9,452.30, federal credits 2,914.46 (42000 = 6,537.84), Ontario tax 3,404.23
// (basic 2,804.23 and the health premium 600), balance -57.93.

#include "cfamilytaxdata.h"
#include "cmultiprovstaxmgr.h"
#include "creditforms.h"
#include "ctaxdata_form.h"
#include "familyfixtures.h"
#include "fieldtable.h"
#include "individualtaxdata.h"
#include "mydatastream.h"
#include "ppgdatanewreturnbasic.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxcalc2022.h"
#include "taxdata_t1new.h"
#include "taxdataitems.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using T1 = TaxData_T1New;

qint64 cents(double v) {
    return std::llround(v * 100.0);
}
#define COMPARE_CENTS(actual, expected) QCOMPARE(cents(actual), cents(expected))

// Enters a person's figures; called on a fresh return before the calculation.
using Entry = std::function<void(IndividualTaxData&)>;

CTaxData_Form* addSlip(IndividualTaxData& p, ENUMTYPE_SLIP type,
                       std::vector<std::pair<int, double>> boxes) {
    STRUCT_SLIPDATA_ITEM_2004* item = p.NewSlipData(type, 0, 0);
    if (!item || !item->slip)
        return nullptr;
    for (const auto& [box, amount] : boxes) {
        if (type == 1 && box == CSlipData_T4::fProvince)
            item->slip->setInt(box, int(amount));
        else
            item->slip->setFloat(box, amount);
    }
    return item->slip;
}

// The Ontario T4 of the base return (box 10 is the province of employment).
void baseT4(IndividualTaxData& p) {
    addSlip(p, 1, {{10, 9}, {14, 60000}, {16, 3220.50}, {18, 948.00}, {22, 10000}});
}

CTaxData_Form* form(IndividualTaxData& p, ENUMTYPE_FORM type) {
    return p.GetFormData(type, true);
}

std::unique_ptr<CFamilyTaxData> newReturn(int province, int birthYear, bool coupled = false,
                                          int spouseBirthYear = 1982) {
    PPgDataNewReturnBasic wizard;
    wizard.fld_FirstName.set("Alex");
    wizard.fld_LastName.set("Martin");
    wizard.fld_sin.set("046454286");
    wizard.fld_dob.set(QDate(birthYear, 6, 15));
    wizard.fld_TaxPronv.set(province);
    wizard.fld_MaritalStatus.set(coupled ? 0 : 5);
    if (coupled) {
        wizard.fld_FirstNameSpouse.set("Sam");
        wizard.fld_LastNameSpouse.set("Martin");
        wizard.fld_sinSpouse.set("000000000");
        wizard.fld_dobSpouse.set(QDate(spouseBirthYear, 3, 1));
        wizard.fld_TaxPronvSpouse.set(province);
        wizard.fld_Coupled.set(true);
    }
    auto family = std::make_unique<CFamilyTaxData>();
    family->NewData(&wizard);
    return family;
}

// A T4 of the base return that also reports its pensionable earnings (box 26), as Schedule 8
// reads them.
void baseT4WithEarnings(IndividualTaxData& p) {
    addSlip(p, 1, {{10, 9}, {14, 60000}, {16, 3220.50}, {18, 948.00}, {22, 10000}, {26, 60000}});
}

struct Row {
    int province = 9;
    int birthYear = 1980;
    Entry enter;
    int line = 0; // the T1 line the form feeds
    double lineValue = 0;
    double taxableIncome = 0; // 26000
    double federalTax = 0;    // 42000
    double provincialTax = 0; // 42800
    double result = 0;        // signed: balance owing positive, refund negative
    // A line of another form the row checks as well (none when formType is 0).
    ENUMTYPE_FORM formType = 0;
    int formLine = 0;
    double formValue = 0;
};

// The workers benefit of a coupled return whose main taxpayer holds Schedule 6.
struct CoupleBenefitRow {
    Entry main;
    Entry spouse;
    double exemption = 0;       // working income left out
    double familyNetIncome = 0; // adjusted family net income the benefit is reduced on
    double basic = 0;
    double supplement = 0;
    double benefit = 0; // 45300
};

// CPP or QPP contributions on self-employment and other earnings, and what they move.
struct ContributionRow {
    int province = 9;
    int birthYear = 1980;
    Entry enter;
    // The pension-plan form the return holds after the calculation (Schedule 8 150, RC381 148,
    // none 0), and what the first calculation answers: the forms it added or removed.
    ENUMTYPE_FORM planForm = 150;
    int formsTouched = 0;
    double l22200 = 0, l31000 = 0, l42100 = 0, l44800 = 0;
    double netIncome = 0;      // 23600
    double federalTax = 0;     // 42000
    double provincialTax = -1; // 42800, checked when not negative
    bool checkResult = false;
    double result = 0;
};

// The limits a couple shares, on a coupled return of two employees of the base return.
struct SharedLimitRow {
    double mainHomeBuyers = 0, spouseHomeBuyers = 0;       // entered for 31270
    double mainAccessibility = 0, spouseAccessibility = 0; // Schedule 12
    double main31270 = 0, spouse31270 = 0, main31285 = 0, spouse31285 = 0;
    double mainFederalTax = 0, spouseFederalTax = 0; // 42000
    bool spouseCurrent = false;
};

} // namespace

Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(CoupleBenefitRow)
Q_DECLARE_METATYPE(ContributionRow)
Q_DECLARE_METATYPE(SharedLimitRow)

class TstFormLines2022 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void formReachesT1_data();
    void formReachesT1();
    void sharedSlipCountsByShare_data();
    void sharedSlipCountsByShare();
    void shareFollowsThePartner();
    void shareSurvivesTheReturnFile();
    void slipOfAnOlderFileGetsAShare_data();
    void slipOfAnOlderFileGetsAShare();
    void pensionSplitMovesTheTransferorsTax_data();
    void pensionSplitMovesTheTransferorsTax();
    void otherDeductionsOfAnOlderFileKept();
    void creditEntriesOfAnOlderFileKept();
    void spousalPlanWithdrawalReachesTheContributor_data();
    void spousalPlanWithdrawalReachesTheContributor();
    void spouseTransfersOnlyTheUnusedPart_data();
    void spouseTransfersOnlyTheUnusedPart();
    void minimumTaxLeavesOutTheSpouseTransfer();
    void schedule2AsThePreparerLeavesIt();
    void pensionSplitCoupleTransfersTheUnusedPart();
    void ontarioReductionOfACouple();
    void caregiverAmountOfACouple();
    void workersBenefitOfAFamily();
    void workersBenefitOfACouple_data();
    void workersBenefitOfACouple();
    void selfEmploymentContributions_data();
    void selfEmploymentContributions();
    void limitsTheCoupleShares_data();
    void limitsTheCoupleShares();
};

void TstFormLines2022::initTestCase() {
    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR));
}

void TstFormLines2022::formReachesT1_data() {
    QTest::addColumn<Row>("row");
    Row r;

    // Gifts of 150, all in the first 200: 15 % = 22.50 on 34900.
    // 42000 = 6,537.84 - 22.50 = 6,515.34. Ontario's donation credit 5.05 % x 150 = 7.58
    // (7.575): 42800 = 3,404.23 - 7.58 = 3,396.65; balance -57.93 - 22.50 - 7.58 = -88.01.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 9)->setFloat(TaxData_Sch9::fCharitable, 150);
    };
    r.line = T1::L349, r.lineValue = 22.50;
    r.taxableIncome = 59576.25, r.federalTax = 6515.34, r.provincialTax = 3396.65;
    r.result = -88.01;
    QTest::newRow("donations: below 200 at 15 %") << r;

    // Gifts of 1,000: 15 % x 200 = 30.00 + 29 % x 800 = 232.00; 34900 = 262.00.
    // 42000 = 6,537.84 - 262.00 = 6,275.84. (Before, the gifts themselves went to 34900 and
    // the balance fell by 1,000.) Ontario: 5.05 % x 200 = 10.10 + 11.16 % x 800 = 89.28;
    // 99.38: 42800 = 3,404.23 - 99.38 = 3,304.85; balance -57.93 - 262.00 - 99.38 = -419.31.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 9)->setFloat(TaxData_Sch9::fCharitable, 1000);
    };
    r.line = T1::L349, r.lineValue = 262.00;
    r.taxableIncome = 59576.25, r.federalTax = 6275.84, r.provincialTax = 3304.85;
    r.result = -419.31;
    QTest::newRow("donations: 1,000 at 15 % and 29 %") << r;

    // Gifts of 50,000 limited to 75 % of net income 59,576.25 = 44,682.19 (44,682.1875).
    // 34900 = 30.00 + 29 % x 44,482.19 (12,899.8351 = 12,899.84) = 12,929.84.
    // Tax 9,452.30 less credits 2,914.46 + 12,929.84: nil; 42000 = 0.
    // Ontario: 10.10 + 11.16 % x 44,482.19 (4,964.21) = 4,974.31, above the basic Ontario tax
    // 2,804.23: only the health premium, 600, is left on 42800.
    // Balance 0 + 600 - 10,000 = -9,400.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 9)->setFloat(TaxData_Sch9::fCharitable, 50000);
    };
    r.line = T1::L349, r.lineValue = 12929.84;
    r.taxableIncome = 59576.25, r.federalTax = 0, r.provincialTax = 600;
    r.result = -9400;
    QTest::newRow("donations: limited to 75 % of net income") << r;

    // In the year of death the limit is the whole net income: the 50,000 all count.
    // 34900 = 30.00 + 29 % x 49,800 (14,442.00) = 14,472.00; 42000 and the balance as above.
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        p.GetMainFormData()->setDate(T1::fDeceasedDate, QDate(2022, 12, 31));
        form(p, 9)->setFloat(TaxData_Sch9::fCharitable, 50000);
    };
    r.lineValue = 14472.00;
    QTest::newRow("donations: year of death, limited to net income") << r;

    // The high earner of the whole-return tests: T4 250,000 (maxima 3,499.80 and 952.74, tax
    // 90,000), RRSP 10,000; taxable income 239,539.50, 42000 = 54,528.87, Ontario 33,959.19,
    // balance -1,511.94. Gifts of 20,000: 15 % x 200 = 30.00; of the 19,800 left, the
    // 17,831.50 of taxable income above 221,708 at 33 % = 5,884.40 (5,884.395), the other
    // 1,968.50 at 29 % = 570.87 (570.865); 34900 = 6,485.27.
    // 42000 = 54,528.87 - 6,485.27 = 48,043.60.
    // Ontario: 10.10 + 11.16 % x 19,800 (2,209.68) = 2,219.78; basic 23,305.58 - 2,219.78 =
    //   21,085.80; surtax 20 % x 16,094.80 (3,218.96) + 36 % x 14,698.80 (5,291.57) =
    //   8,510.53; premium 900; 42800 = 30,496.33.
    // Balance 48,043.60 + 30,496.33 - 90,000 = -11,460.07.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        addSlip(p, 1, {{10, 9}, {14, 250000}, {16, 3499.80}, {18, 952.74}, {22, 90000}});
        form(p, 7)->setFloat(TaxData_Sch7::fContribMarDec, 10000);
        form(p, 9)->setFloat(TaxData_Sch9::fCharitable, 20000);
    };
    r.line = T1::L349, r.lineValue = 6485.27;
    r.taxableIncome = 239539.50, r.federalTax = 48043.60, r.provincialTax = 30496.33;
    r.result = -11460.07;
    QTest::newRow("donations: 33 % above 221,708") << r;

    // CPP death benefit of 12,000 (T4A(P) box 18, also in box 20): 11400 = box 20 - box 18 =
    // 0; the beneficiary reports all of it on 13000 = 12,000 (the 10,000 exclusion is an
    // employer's death benefit's, not this one's).
    // NI = TI = 72,000 - 423.75 = 71,576.25.
    // Fed: 7,529.55 + 20.5 % x 21,379.25 (4,382.75) = 11,912.30 - 2,914.46 = 8,997.84.
    // ON: 2,334.41 + 9.15 % x 25,350.25 (2,319.55) = 4,653.96 - 751.73 = 3,902.23; premium
    //   600; 42800 = 4,502.23. Balance 8,997.84 + 4,502.23 - 10,000 = 3,500.07.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        addSlip(p, 3, {{18, 12000}, {20, 12000}});
    };
    r.line = T1::L130, r.lineValue = 12000;
    r.taxableIncome = 71576.25, r.federalTax = 8997.84, r.provincialTax = 4502.23;
    r.result = 3500.07;
    QTest::newRow("T4A(P) death benefit in full on 13000") << r;

    // T4A(P) disability benefit 6,000 (box 16 and box 20) for 6 months (box 21): CPP counts 6
    // months, the maximum is 3,499.80 x 6 / 12 = 1,749.90, the other 1,470.60 of the 3,220.50
    // deducted comes back on 44800. Base 1,749.90 x 4.95 / 5.70 = 1,519.66 (30800),
    // enhanced x 0.75 / 5.70 = 230.25 (22215).
    // Total 66,000; NI = TI = 66,000 - 230.25 = 65,769.75.
    // Fed: 7,529.55 + 20.5 % x 15,572.75 (3,192.41) = 10,721.96; credits (14,398 + 1,519.66
    //   + 948 + 1,287 = 18,152.66) x 15 % = 2,722.90; 42000 = 7,999.06.
    // ON: 2,334.41 + 9.15 % x 19,543.75 (1,788.25) = 4,122.66; credits (11,141 + 1,519.66 +
    //   948 = 13,608.66) x 5.05 % = 687.24; basic 3,435.42; premium 600; 42800 = 4,035.42.
    // Balance 12,034.48 - (10,000 + 1,470.60) = 563.88.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        addSlip(p, 3, {{16, 6000}, {20, 6000}, {21, 6}});
    };
    r.line = T1::L448, r.lineValue = 1470.60;
    r.taxableIncome = 65769.75, r.federalTax = 7999.06, r.provincialTax = 4035.42;
    r.result = 563.88;
    QTest::newRow("T4A(P) disability months left out of CPP") << r;

    // Split income: T5 interest 10,000 (12100) that the T1206 names as split income. It is
    // deducted (23200) and taxed at 33 % = 3,300.00 on 40424, and at Ontario's 13.16 % =
    // 1,316.00 on ON428 61510.
    // NI = TI = 70,000 - 423.75 - 10,000 = 59,576.25 (as the base).
    // 42000 = 9,452.30 + 3,300.00 - 2,914.46 = 9,837.84; 42800 = 3,404.23 + 1,316.00 =
    // 4,720.23 (basic tax 4,120.23, below the surtax); balance -57.93 + 3,300 + 1,316 =
    // 4,558.07.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        addSlip(p, 8, {{13, 10000}});
        form(p, 29)->setFloat(TaxData_T1206New::fSplitOther, 10000);
    };
    r.line = T1::L40424, r.lineValue = 3300;
    r.taxableIncome = 59576.25, r.federalTax = 9837.84, r.provincialTax = 4720.23;
    r.result = 4558.07;
    QTest::newRow("tax on split income") << r;

    // Split income named on the T1206 is at most what the T1 reports: 25,000 entered, 10,000
    // of interest reported; the same figures as the row above.
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        addSlip(p, 8, {{13, 10000}});
        form(p, 29)->setFloat(TaxData_T1206New::fSplitOther, 25000);
    };
    QTest::newRow("tax on split income: limited to the income") << r;

    // Refund of unused RRSP contributions of 2,000 (T746): deducted on 23200.
    // NI = TI = 59,576.25 - 2,000 = 57,576.25.
    // Fed: 7,529.55 + 20.5 % x 7,379.25 (1,512.75) = 9,042.30 - 2,914.46 = 6,127.84.
    // ON: 2,334.41 + 9.15 % x 11,350.25 (1,038.55) = 3,372.96 - 751.73 = 2,621.23; premium
    //   600; 42800 = 3,221.23. Balance 6,127.84 + 3,221.23 - 10,000 = -650.93.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 105)->setFloat(TaxData_T746New::fRefund, 2000);
    };
    r.line = T1::fDeductionsFromForms, r.lineValue = 2000;
    r.taxableIncome = 57576.25, r.federalTax = 6127.84, r.provincialTax = 3221.23;
    r.result = -650.93;
    QTest::newRow("T746 deduction") << r;

    // Gross business investment loss of 4,000 on the T1212 (21699): half of it, 2,000, is the
    // allowable loss deducted on 21700. NI = TI = 59,576.25 - 2,000 = 57,576.25; from there as
    // the T746 row: 42000 = 6,127.84, 42800 = 3,221.23, balance -650.93.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 18)->setFloat(TaxData_T1212New::fGrossBusinessLoss, 4000);
    };
    r.line = T1::fAllowableBusinessLoss, r.lineValue = 2000;
    r.taxableIncome = 57576.25, r.federalTax = 6127.84, r.provincialTax = 3221.23;
    r.result = -650.93;
    QTest::newRow("T1212 allowable business investment loss") << r;

    // The same loss is line 21700 itself: the T1 files the figure it deducts.
    r.line = T1::L217, r.lineValue = 2000;
    QTest::newRow("T1212 allowable loss on line 21700") << r;

    // An allowable loss of 1,000 entered on the T1 and a T1212 gross loss of 2,000 (allowable
    // 1,000): 21700 = 2,000 and the same figures.
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        p.GetMainFormData()->setFloat(T1::fBusinessLossEntered, 1000);
        form(p, 18)->setFloat(TaxData_T1212New::fGrossBusinessLoss, 2000);
    };
    QTest::newRow("entered and T1212 allowable losses on 21700") << r;

    // Capital gain of 10,000 on gifts of property (T1170), no Schedule 3: half, 5,000, on 12700.
    // NI = TI = 64,576.25. Fed: 7,529.55 + 20.5 % x 14,379.25 (2,947.75) = 10,477.30 -
    //   2,914.46 = 7,562.84. ON: 2,334.41 + 9.15 % x 18,350.25 (1,679.05) = 4,013.46 - 751.73
    //   = 3,261.73; premium 600; 42800 = 3,861.73. Balance 7,562.84 + 3,861.73 - 10,000 =
    //   1,424.57.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 113)->setFloat(CTaxData_T1170::fGain, 10000);
    };
    r.line = T1::L127, r.lineValue = 5000;
    r.taxableIncome = 64576.25, r.federalTax = 7562.84, r.provincialTax = 3861.73;
    r.result = 1424.57;
    QTest::newRow("T1170 gain without Schedule 3") << r;

    // With a Schedule 3 the gain reaches 12700 through it, once: the same figures.
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 4);
        form(p, 113)->setFloat(CTaxData_T1170::fGain, 10000);
    };
    QTest::newRow("T1170 gain with Schedule 3 counted once") << r;

    // Resource pools of 10,000 on the T1229, each claimed on 22400 at its 2022 rate.
    // Canadian development (30 %) and foreign exploration and development (30 %): 3,000.
    //   NI = TI = 56,576.25; from there as the foreign plan rows: 42000 = 5,922.84,
    //   42800 = 3,129.73, balance -947.43.
    // Canadian oil and gas property (10 %): 1,000. NI = TI = 58,576.25.
    //   Fed: 7,529.55 + 20.5 % x 8,379.25 (1,717.75) = 9,247.30 - 2,914.46 = 6,332.84.
    //   ON: 2,334.41 + 9.15 % x 12,350.25 (1,130.05) = 3,464.46 - 751.73 = 2,712.73; premium
    //   600; 42800 = 3,312.73. Balance 6,332.84 + 3,312.73 - 10,000 = -354.43.
    struct Pool {
        int field;
        double claim, taxable, fed, prov, result;
        const char* name;
    };
    const Pool pools[] = {
        {CTaxData_T1229::fCDEPool, 3000, 56576.25, 5922.84, 3129.73, -947.43,
         "T1229 Canadian development expense"},
        {CTaxData_T1229::fCOGPEPool, 1000, 58576.25, 6332.84, 3312.73, -354.43,
         "T1229 Canadian oil and gas property expense"},
        {CTaxData_T1229::fFEDEPool, 3000, 56576.25, 5922.84, 3129.73, -947.43,
         "T1229 foreign exploration and development expense"},
    };
    for (const Pool& pool : pools) {
        r = Row{};
        const int field = pool.field;
        r.enter = [field](IndividualTaxData& p) {
            baseT4(p);
            form(p, 107)->setFloat(field, 10000);
        };
        r.line = T1::L224, r.lineValue = pool.claim;
        r.taxableIncome = pool.taxable, r.federalTax = pool.fed, r.provincialTax = pool.prov;
        r.result = pool.result;
        QTest::newRow(pool.name) << r;
    }

    // Contributions of 3,000 to a foreign plan (RC267, RC268 or RC269): deducted on 20700.
    // NI = TI = 56,576.25. Fed: 20.5 % x 6,379.25 (1,307.75) = 8,837.30 - 2,914.46 =
    //   5,922.84. ON: 9.15 % x 10,350.25 (947.05) = 3,281.46 - 751.73 + 600 = 3,129.73.
    // Balance 5,922.84 + 3,129.73 - 10,000 = -947.43.
    const std::pair<ENUMTYPE_FORM, const char*> foreignPlans[] = {
        {136, "RC267 deduction"}, {137, "RC268 deduction"}, {138, "RC269 deduction"}};
    for (const auto& [type, name] : foreignPlans) {
        r = Row{};
        const ENUMTYPE_FORM planForm = type;
        r.enter = [planForm](IndividualTaxData& p) {
            baseT4(p);
            // The contributions are the first value of each of the three forms.
            form(p, planForm)->setFloat(TaxData_RC267New::fContributions, 3000);
        };
        r.line = T1::L207, r.lineValue = 3000;
        r.taxableIncome = 56576.25, r.federalTax = 5922.84, r.provincialTax = 3129.73;
        r.result = -947.43;
        QTest::newRow(name) << r;
    }

    // Excess employee profit-sharing plan amount of 1,000 (RC359): federal tax at 33 % =
    // 330.00 on 41800, Ontario tax at 13.16 % = 131.60 added to 42800.
    // 42000 = 6,537.84 + 330.00 = 6,867.84; 42800 = 3,404.23 + 131.60 = 3,535.83;
    // balance -57.93 + 461.60 = 403.67.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 145)->setFloat(TaxData_RC359::fExcess, 1000);
    };
    r.line = T1::L418, r.lineValue = 330;
    r.taxableIncome = 59576.25, r.federalTax = 6867.84, r.provincialTax = 3535.83;
    r.result = 403.67;
    QTest::newRow("RC359 federal and provincial tax") << r;

    // Yukon First Nations tax 400 (43200) and abatement 300 (44100) typed on the T1 of a
    // Yukon resident: 43500 rises by 400 and 48200 by 300.
    // YT: 6.4 % x 50,197 (3,212.61) + 9 % x 9,379.25 (844.13) = 4,056.74; credits (14,398 +
    //   CPP base 4.95 % x 56,500 (2,796.75) + EI 948 + the Canada employment amount 1,287 =
    //   19,429.75) x 6.4 % = 1,243.50; 42800 = 2,813.24. Balance 6,537.84 + 2,813.24 + 400 -
    //   10,000 - 300 = -548.92.
    r = Row{};
    r.province = 13;
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        p.GetMainFormData()->setFloat(T1::L432, 400);
        p.GetMainFormData()->setFloat(T1::L441, 300);
    };
    r.line = T1::L432, r.lineValue = 400;
    r.taxableIncome = 59576.25, r.federalTax = 6537.84, r.provincialTax = 2813.24;
    r.result = -548.92;
    QTest::newRow("Yukon First Nations tax in Yukon") << r;

    // The same entries on an Ontario return are cleared: the base return's balance, -57.93.
    r.province = 9;
    r.lineValue = 0;
    r.provincialTax = 3404.23, r.result = -57.93;
    QTest::newRow("Yukon First Nations tax cleared outside Yukon") << r;
    r.line = T1::L441;
    QTest::newRow("Yukon First Nations abatement cleared outside Yukon") << r;

    // Ontario, capital gain 200,000 (taxable 100,000) and nothing else; T691 present.
    // Regular: 7,529.55 + 20.5 % x 49,803 (10,209.62) = 17,739.17 - 2,159.70 = 15,579.47.
    // Minimum: adjusted 100,000 + 3/5 x 100,000 = 160,000; 15 % x (160,000 - 40,000) =
    //   18,000.00 - 2,159.70 = 15,840.30, above the regular tax: 41700 and 42000 = 15,840.30.
    // ON: 2,334.41 + 4,229.86 + 11.16 % x 7,546 (842.13) = 7,406.40 - 562.62 = 6,843.78;
    //   surtax 20 % x 1,852.78 (370.56) + 36 % x 456.78 (164.44) = 535.00; premium 750;
    //   the additional tax for minimum tax purposes: (15,840.30 - 15,579.47 = 260.83) x
    //   33.67 % = 87.82, with the surtax it brings (on 6,931.60: 388.12 + 196.06 = 584.18 -
    //   535.00 = 49.18) 137.00; 42800 = 8,265.78. Balance 15,840.30 + 8,265.78 = 24,106.08
    //   (23,708.25 without).
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        fixtures::addCapitalGain(p, 200000);
        form(p, 31);
    };
    r.line = T1::L417, r.lineValue = 15840.30;
    r.taxableIncome = 100000, r.federalTax = 15840.30, r.provincialTax = 8265.78;
    r.result = 24106.08;
    QTest::newRow("minimum tax above the regular tax") << r;

    // The same in Quebec: the abatement is 16.5 % of the minimum tax, 2,613.65 (2,613.6495)
    // instead of 16.5 % x 15,579.47. Balance 15,840.30 - 2,613.65 = 13,226.65.
    r.province = 11;
    r.line = T1::L440, r.lineValue = 2613.65;
    r.provincialTax = 0, r.result = 13226.65;
    QTest::newRow("minimum tax in Quebec: abatement on it") << r;

    // Base return with a minimum tax carryover of 500 from earlier years. Minimum tax 15 % x
    // (59,576.25 - 40,000) = 2,936.44 - 2,914.46 = 21.98, below the regular 6,537.84: the
    // whole 500 is recovered on 40427. 42000 = 6,037.84; Ontario's minimum tax carryover (ON428
    // 61540) 500 x 33.67 % = 168.35: 42800 = 3,404.23 - 168.35 = 3,235.88; balance -557.93 -
    // 168.35 = -726.28.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 31)->setFloat(TaxData_T691New::fPriorCarryOver, 500);
    };
    r.line = T1::L40427, r.lineValue = 500;
    r.taxableIncome = 59576.25, r.federalTax = 6037.84, r.provincialTax = 3235.88;
    r.result = -726.28;
    QTest::newRow("minimum tax carryover recovered") << r;

    // Other deductions of 1,000 entered on the T1 and a T1B claim of 1,000: 23200 = 2,000.
    // NI = TI = 57,576.25; from there as the T746 row: 42000 = 6,127.84, 42800 = 3,221.23,
    // balance -650.93. Without a T1B the entry itself is line 23200; a negative T1B claim counts
    // as none; a T746 refund deduction joins the entry on the same line.
    struct OtherDeductions {
        double entered, t1b, t746;
        bool withT1B;
        const char* name;
    };
    const OtherDeductions others[] = {
        {1000, 1000, 0, true, "T1B adds to the other deductions on 23200"},
        {2000, 0, 0, false, "other deductions entered, no T1B: 23200 is the entry"},
        {2000, -500, 0, true, "T1B negative claim counts as none"},
        {500, 0, 1500, false, "T746 deduction joins the entry on 23200"},
    };
    for (const OtherDeductions& o : others) {
        r = Row{};
        r.enter = [o](IndividualTaxData& p) {
            baseT4(p);
            p.GetMainFormData()->setFloat(T1::fOtherDeductionsEntered, o.entered);
            if (o.withT1B)
                form(p, 198)->setFloat(TaxData_T1B::fRequested, o.t1b);
            if (o.t746 != 0)
                form(p, 105)->setFloat(TaxData_T746New::fRefund, o.t746);
        };
        r.line = T1::L232, r.lineValue = 2000;
        r.taxableIncome = 57576.25, r.federalTax = 6127.84, r.provincialTax = 3221.23;
        r.result = -650.93;
        QTest::newRow(o.name) << r;
    }

    // The plan holder of a spousal RRSP (the spouse is not in this file): the T4RSP of 5,000 is
    // on 12900 and the 5,000 the T2205 attributes to the contributor is deducted on 23200, so
    // NI = TI = 59,576.25 and every figure is the base return's: balance -57.93.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        addSlip(p, 4, {{16, 5000}});
        form(p, 124)->setFloat(CTaxData_T2205::fWithdrawal, 5000);
    };
    r.line = T1::L232, r.lineValue = 5000;
    r.taxableIncome = 59576.25, r.federalTax = 6537.84, r.provincialTax = 3404.23;
    r.result = -57.93;
    QTest::newRow("T2205 plan holder deducts the attributed withdrawal") << r;

    // The same with 2,000 of it a pension part: the holder's own slip already counts it, so it
    // is not added to 13000 again (it was, before, and the balance rose by 2,000 of income).
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        addSlip(p, 4, {{16, 5000}});
        auto* t2205 = form(p, 124);
        t2205->setFloat(CTaxData_T2205::fWithdrawal, 5000);
        t2205->setFloat(CTaxData_T2205::fSecond, 2000);
    };
    r.line = T1::L130, r.lineValue = 0;
    QTest::newRow("T2205 pension part not counted twice for the holder") << r;

    // The T1 flag of CPP paid through employment only: set for the Ontario employee (base
    // figures), cleared in Quebec (the minimum-tax return in Quebec above: balance 13,226.65).
    r = Row{};
    r.enter = baseT4;
    r.line = T1::fCPPEmploymentOnly, r.lineValue = 1;
    r.taxableIncome = 59576.25, r.federalTax = 6537.84, r.provincialTax = 3404.23;
    r.result = -57.93;
    QTest::newRow("CPP through employment only: Ontario employee") << r;
    r = Row{};
    r.province = 11;
    r.enter = [](IndividualTaxData& p) {
        fixtures::addCapitalGain(p, 200000);
        form(p, 31);
    };
    r.line = T1::fCPPEmploymentOnly, r.lineValue = 0;
    r.taxableIncome = 100000, r.federalTax = 15840.30, r.provincialTax = 0;
    r.result = 13226.65;
    QTest::newRow("CPP through employment only: cleared in Quebec") << r;
    // Contributions payable on self-employment (Schedule 8, 42100) clear it too: the employee
    // with a business of 10,000 of the contribution rows below (42100 = 558.60; TI 69,260.20,
    // 42000 = 8,486.66, 42800 = 4,278.06, balance 3,323.32).
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4WithEarnings(p);
        form(p, 125)->setFloat(TaxData_T2125_New::L8299, 10000);
    };
    r.line = T1::fCPPEmploymentOnly, r.lineValue = 0;
    r.taxableIncome = 69260.20, r.federalTax = 8486.66, r.provincialTax = 4278.06;
    r.result = 3323.32;
    QTest::newRow("CPP through employment only: cleared by 42100") << r;

    // The net federal tax kept in the T1 after the federal tax step: with the RC359 row's
    // federal tax on the excess amount, 6,537.84 + 330.00 = 6,867.84; balance 403.67.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 145)->setFloat(TaxData_RC359::fExcess, 1000);
    };
    r.line = T1::fNetFederalTax, r.lineValue = 6867.84;
    r.taxableIncome = 59576.25, r.federalTax = 6867.84, r.provincialTax = 3535.83;
    r.result = 403.67;
    QTest::newRow("net federal tax kept in the T1") << r;

    // ---- Medical expenses (33099, 33199, 33200): the expenses above the lesser of 3 % of net
    // income and 2,479. Base return: 3 % x 59,576.25 = 1,787.29.
    // Expenses of 3,000 for self: 33200 = 1,212.71. Fed: credits (19,429.75 + 1,212.71 =
    //   20,642.46) x 15 % = 3,096.37; 42000 = 6,355.93. ON: the same floor (below 2,521):
    //   credits (14,885.75 + 1,212.71 = 16,098.46) x 5.05 % = 812.97; 2,742.99 + 600 =
    //   3,342.99. Balance 6,355.93 + 3,342.99 - 10,000 = -301.08.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        p.GetMainFormData()->setFloat(T1::fMedicalSelf, 3000);
    };
    r.line = T1::L332, r.lineValue = 1212.71;
    r.taxableIncome = 59576.25, r.federalTax = 6355.93, r.provincialTax = 3342.99;
    r.result = -301.08;
    QTest::newRow("medical expenses above 3 % of net income") << r;
    // Expenses of 1,500, below the floor: nothing allowed; the base return's figures.
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        p.GetMainFormData()->setFloat(T1::fMedicalSelf, 1500);
    };
    r.lineValue = 0;
    r.federalTax = 6537.84, r.provincialTax = 3404.23, r.result = -57.93;
    QTest::newRow("medical expenses below the floor") << r;
    // The high earner (NI 239,539.50, 3 % = 7,186.19): the floor is 2,479; expenses of 5,000
    //   leave 2,521. Fed: credits (17,998.04 + 2,521 = 20,519.04) x 15 % = 3,077.86; 42000 =
    //   57,228.58 - 3,077.86 = 54,150.72. ON: floor 2,521, 2,479 allowed: credits (15,133.04 +
    //   2,479 = 17,612.04) x 5.05 % = 889.41; basic 24,069.80 - 889.41 = 23,180.39; surtax
    //   20 % x 18,189.39 (3,637.88) + 36 % x 16,793.39 (6,045.62) = 9,683.50; premium 900;
    //   42800 = 33,763.89. Balance 54,150.72 + 33,763.89 - 90,000 = -2,085.39.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        addSlip(p, 1, {{10, 9}, {14, 250000}, {16, 3499.80}, {18, 952.74}, {22, 90000}});
        form(p, 7)->setFloat(TaxData_Sch7::fContribMarDec, 10000);
        p.GetMainFormData()->setFloat(T1::fMedicalSelf, 5000);
    };
    r.line = T1::L332, r.lineValue = 2521;
    r.taxableIncome = 239539.50, r.federalTax = 54150.72, r.provincialTax = 33763.89;
    r.result = -2085.39;
    QTest::newRow("medical expenses above the 2,479 cap") << r;
    // A parent of 70 with a net income of 10,000 and expenses of 2,000: the parent's own floor
    //   3 % x 10,000 = 300; 33199 = 1,700. Fed: credits (19,429.75 + 1,700 = 21,129.75) x
    //   15 % = 3,169.46; 42000 = 6,282.84. ON: the same 1,700: (14,885.75 + 1,700 =
    //   16,585.75) x 5.05 % = 837.58; 2,718.38 + 600 = 3,318.38.
    //   Balance 6,282.84 + 3,318.38 - 10,000 = -398.78.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        fixtures::addDependant(p, 0, 1952, 3, false, 10000);
        p.GetMainFormData()->setFloat(T1::dependantMedicalId(0, 0), 2000);
    };
    r.line = T1::L331, r.lineValue = 1700;
    r.taxableIncome = 59576.25, r.federalTax = 6282.84, r.provincialTax = 3318.38;
    r.result = -398.78;
    QTest::newRow("medical expenses of another dependant") << r;

    // ---- Credit lines from the return's own facts.
    // Disability amount for self from the disability answer: 31600 = 8,870. Fed: credits
    //   (19,429.75 + 8,870 = 28,299.75) x 15 % = 4,244.96; 42000 = 5,207.34. ON: disability
    //   9,001: (14,885.75 + 9,001 = 23,886.75) x 5.05 % = 1,206.28; 2,349.68 + 600 = 2,949.68.
    //   Balance 5,207.34 + 2,949.68 - 10,000 = -1,842.98.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        p.GetMainFormData()->setBool(T1::fDisabled, true);
    };
    r.line = T1::L316, r.lineValue = 8870;
    r.taxableIncome = 59576.25, r.federalTax = 5207.34, r.provincialTax = 2949.68;
    r.result = -1842.98;
    QTest::newRow("disability amount from the disability answer") << r;
    // Amount for an eligible dependant: single, a child of 10 without income claimed on
    //   Schedule 5: 30400 = 14,398. Fed: (19,429.75 + 14,398 = 33,827.75) x 15 % = 5,074.16;
    //   42000 = 4,378.14. ON: 9,460: (14,885.75 + 9,460 = 24,345.75) x 5.05 % = 1,229.46;
    //   basic 2,326.50; the reduction for one child 2 x (257 + 475) = 1,464 is below it;
    //   42800 = 2,926.50. Balance 4,378.14 + 2,926.50 - 10,000 = -2,695.36.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        fixtures::addDependant(p, 0, 2012, 1, false, 0);
        form(p, 6)->setInt(TaxData_Sch5::fClaim30400, 1);
    };
    r.line = T1::L305, r.lineValue = 14398;
    r.taxableIncome = 59576.25, r.federalTax = 4378.14, r.provincialTax = 2926.50;
    r.result = -2695.36;
    QTest::newRow("eligible dependant from the dependant list") << r;
    // Without such a dependant in the list the amount entered stands, up to the basic
    //   personal amount: 20,000 entered, 14,398 claimed; the same figures.
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        auto* sch5 = form(p, 6);
        sch5->setInt(TaxData_Sch5::fClaim30400, 1);
        sch5->setFloat(TaxData_Sch5::fDependantAmountEntered, 20000);
    };
    // Ontario has no entry of its own: its amount needs the dependant (9,460 not claimed):
    //   42800 = 3,404.23; balance -57.93 - 2,159.70 = -2,217.63.
    r.provincialTax = 3404.23, r.result = -2217.63;
    QTest::newRow("eligible dependant entered, limited") << r;
    // Canada caregiver amount for an infirm parent of 70 with a net income of 20,000: 7,525 -
    //   (20,000 - 17,670) = 5,195 on 30450. Fed: (19,429.75 + 5,195 = 24,624.75) x 15 % =
    //   3,693.71; 42000 = 5,758.59. ON: the Ontario caregiver amount 5,252 - (20,000 -
    //   17,965) = 3,217 on 58185: (14,885.75 + 3,217 = 18,102.75) x 5.05 % = 914.19; basic
    //   3,555.96 - 914.19 = 2,641.77 (the Ontario tax reduction for one dependant with an
    //   impairment, 2 x 732 = 1,464, is below it); 42800 = 3,241.77.
    //   Balance 5,758.59 + 3,241.77 - 10,000 = -999.64.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        fixtures::addDependant(p, 0, 1952, 3, true, 20000);
    };
    r.line = T1::L30450, r.lineValue = 5195;
    r.taxableIncome = 59576.25, r.federalTax = 5758.59, r.provincialTax = 3241.77;
    r.result = -999.64;
    QTest::newRow("caregiver amount for an infirm adult dependant") << r;
    // The same parent with a net income of 26,000: above 17,670 + 7,525 (and Ontario's 17,965
    //   + 5,252): nil; base figures.
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        fixtures::addDependant(p, 0, 1952, 3, true, 26000);
    };
    r.lineValue = 0;
    r.federalTax = 6537.84, r.provincialTax = 3404.23, r.result = -57.93;
    QTest::newRow("caregiver amount nil above 25,195") << r;
    // An infirm child of 10: 30500 = 2,350. Fed: (19,429.75 + 2,350 = 21,779.75) x 15 % =
    //   3,266.96; 42000 = 6,185.34; ON as the base. Balance -410.43.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        fixtures::addDependant(p, 0, 2012, 1, true, 0);
    };
    r.line = T1::L367, r.lineValue = 2350;
    r.taxableIncome = 59576.25, r.federalTax = 6185.34, r.provincialTax = 3404.23;
    r.result = -410.43;
    QTest::newRow("caregiver amount for an infirm child") << r;

    // ---- Credit lines the preparer enters, held to their 2022 limits.
    // Digital news subscriptions of 700: 500 claimed. Fed: (19,929.75) x 15 % = 2,989.46;
    //   42000 = 6,462.84; balance -132.93.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        p.GetMainFormData()->setFloat(T1::fDigitalNewsEntered, 700);
    };
    r.line = T1::L31350, r.lineValue = 500;
    r.taxableIncome = 59576.25, r.federalTax = 6462.84, r.provincialTax = 3404.23;
    r.result = -132.93;
    QTest::newRow("digital news subscriptions at most 500") << r;
    // Volunteer firefighters' amount of 3,500: 3,000 claimed. Fed: (22,429.75) x 15 % =
    //   3,364.46; 42000 = 6,087.84; balance -507.93.
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        p.GetMainFormData()->setFloat(T1::fFirefighterEntered, 3500);
    };
    r.line = T1::L362, r.lineValue = 3000;
    r.federalTax = 6087.84, r.result = -507.93;
    QTest::newRow("volunteer firefighters' amount at most 3,000") << r;
    // Disability amount transferred from a dependant, 8,870 entered without an infirm
    //   dependant in the list: nothing may be claimed; the base figures.
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        p.GetMainFormData()->setFloat(T1::fDisabilityTransferEntered, 8870);
    };
    r.line = T1::L318, r.lineValue = 0;
    r.federalTax = 6537.84, r.result = -57.93;
    QTest::newRow("disability transfer needs an infirm dependant") << r;

    // ---- Schedule 11: only what brings federal tax to nil is claimed. A T4 of 20,000 (CPP
    // 940.50, of which 816.75 base; EI 316.00; tax 1,500): NI = TI = 19,876.25, below the first
    // bracket, so the tuition claim's income is the taxable income; the credits before tuition
    // are 14,398 + 816.75 + 316 + 1,287 = 16,817.75: room 3,058.50.
    // Tuition of 10,000: 32300 = 3,058.50 (6,941.50 carried forward). Fed: 15 % x 19,876.25 =
    //   2,981.44 less (16,817.75 + 3,058.50 = 19,876.25) x 15 % = 2,981.44: nil. ON: 1,003.75 -
    //   (11,141 + 816.75 + 316 = 12,273.75) x 5.05 % (619.82) = 383.93; reduction 514 - 383.93
    //   = 130.07; LIFT (875) takes the 253.86 left; 42800 = 0. Balance 0 - 1,500 = -1,500.
    auto student = [](IndividualTaxData& p, double tuition) {
        addSlip(p, 1, {{10, 9}, {14, 20000}, {16, 940.50}, {18, 316}, {22, 1500}});
        form(p, 11)->setFloat(TaxData_Sch11::fTuitionA, tuition);
    };
    r = Row{};
    r.enter = [student](IndividualTaxData& p) { student(p, 10000); };
    r.line = T1::L323, r.lineValue = 3058.50;
    r.taxableIncome = 19876.25, r.federalTax = 0, r.provincialTax = 0;
    r.result = -1500;
    r.formType = TaxData_Sch11::kType, r.formLine = TaxData_Sch11::fCarryForward;
    r.formValue = 6941.50;
    QTest::newRow("tuition claimed only down to nil tax") << r;
    // Tuition of 2,000, within the room: all of it, nothing carried forward. Fed: 2,981.44 -
    //   (18,817.75 x 15 % = 2,822.66) = 158.78; balance 158.78 - 1,500 = -1,341.22.
    r.enter = [student](IndividualTaxData& p) { student(p, 2000); };
    r.lineValue = 2000;
    r.federalTax = 158.78, r.result = -1341.22;
    r.formValue = 0;
    QTest::newRow("tuition within the room claimed whole") << r;

    // ---- Minimum tax: the basic minimum tax credit leaves out 15 % of the pension amount.
    // Capital gain 200,000 (taxable 100,000) and a pension of 2,000 (T4A box 16): TI 102,000.
    // Regular: 17,819.53 + 26 % x 1,608 (418.08) = 18,237.61 - (14,398 + 2,000) x 15 %
    //   (2,459.70) = 15,777.91.
    // Minimum: 102,000 + 3/5 x 100,000 = 162,000; 15 % x 122,000 = 18,300.00 - (2,459.70 -
    //   15 % x 2,000 = 2,159.70) = 16,140.30, above the regular tax: 41700 and 42000.
    // ON: 6,564.27 + 11.16 % x 9,546 (1,065.33) = 7,629.60; credits (11,141 + pension 1,541
    //   = 12,682) x 5.05 % = 640.44; basic 6,989.16; surtax 20 % x 1,998.16 (399.63) + 36 % x
    //   602.16 (216.78) = 616.41; premium 750; the additional tax for minimum tax purposes:
    //   the federal minimum tax is 16,140.30 - 15,777.91 = 362.39 above the regular tax, x
    //   33.67 % = 122.02, with the surtax it brings (on 7,111.18: 424.04 + 260.70 = 684.74 -
    //   616.41 = 68.33) 190.35; 42800 = 8,545.92.
    // Balance 16,140.30 + 8,545.92 = 24,686.22.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        fixtures::addCapitalGain(p, 200000);
        addSlip(p, 2, {{16, 2000}});
        form(p, 31);
    };
    r.line = T1::L417, r.lineValue = 16140.30;
    r.taxableIncome = 102000, r.federalTax = 16140.30, r.provincialTax = 8545.92;
    r.result = 24686.22;
    QTest::newRow("minimum tax credit without the pension amount") << r;
    // Capital gain 200,000 (TI 100,000) with an infirm child of 10: 30500 = 2,350; the child's
    // disability amount transferred (8,870 entered, below the 14,044 the child allows) and
    // 5,000 of tuition transferred from the child entered.
    // Regular: 17,739.17 - (14,398 + 2,350 + 8,870 + 5,000 = 30,618) x 15 % (4,592.70) =
    //   13,146.47.
    // Minimum: 18,000.00 - (4,592.70 - 15 % x (8,870 + 5,000) = 2,080.50: 2,512.20) =
    //   15,487.80, above the regular tax: 41700 and 42000 (with the transfers credited:
    //   13,407.30).
    // ON: the disability transfer reaches 58480 in the share of the child's federal amount
    //   (8,870 of 14,044) of Ontario's 9,001: 5,684.89; credits (11,141 + 5,684.89 =
    //   16,825.89) x 5.05 % = 849.71; basic 7,406.40 - 849.71 = 6,556.69; surtax 20 % x
    //   1,565.69 (313.14) + 36 % x 169.69 (61.09) = 374.23; the tax reduction for the child,
    //   2 x (257 + 475 + 475) = 2,414, is below the tax; the additional tax for minimum tax
    //   purposes (15,487.80 - 13,146.47 = 2,341.33) x 33.67 % = 788.33 with the surtax it
    //   brings (on 7,345.02: 470.80 + 344.89 = 815.69 - 374.23 = 441.46): 1,229.79; premium
    //   750; 42800 = 6,556.69 + 374.23 + 750 + 1,229.79 = 8,910.71.
    // Balance 15,487.80 + 8,910.71 = 24,398.51.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        fixtures::addCapitalGain(p, 200000);
        fixtures::addDependant(p, 0, 2012, 1, true, 0);
        p.GetMainFormData()->setFloat(T1::fDisabilityTransferEntered, 8870);
        p.GetMainFormData()->setFloat(T1::fTuitionFromChildEntered, 5000);
        form(p, 31);
    };
    r.line = T1::L417, r.lineValue = 15487.80;
    r.taxableIncome = 100000, r.federalTax = 15487.80, r.provincialTax = 8910.71;
    r.result = 24398.51;
    QTest::newRow("minimum tax credit without the transferred disability and tuition") << r;

    // ---- Canada workers benefit (Schedule 6, 45300) of a single employee of 42: 27 % of
    // working income over 3,000, at most 1,428, less 15 % of adjusted net income over 23,495.
    // T4 5,000 (CPP 85.50, EI 79.00): 27 % x 2,000 = 540; no tax. Balance -540.
    // T4 10,000 (CPP 370.50, EI 158.00; NI 9,951.25): 1,428. Balance -1,428.
    // T4 28,000 (CPP 1,396.50: base 1,212.75, enhanced 183.75; EI 442.40; tax 2,000):
    //   NI = TI = 27,816.25; 1,428 - 15 % x 4,321.25 (648.19) = 779.81. Fed: 15 % = 4,172.44 -
    //   (14,398 + 1,212.75 + 442.40 + 1,287 = 17,340.15) x 15 % (2,601.02) = 1,571.42. ON:
    //   1,404.72 - (12,796.15 x 5.05 % = 646.21) = 758.51, all taken by LIFT (875); premium
    //   300. Balance 1,571.42 + 300 - 2,000 - 779.81 = -908.39.
    // T4 35,000 (CPP 1,795.50: base 1,559.25, enhanced 236.25; EI 553.00; tax 3,000):
    //   NI = 34,763.75, above 33,015: nil. Fed: 5,214.56 - (17,797.25 x 15 % = 2,669.59) =
    //   2,544.97. ON: 1,755.57 - (13,253.25 x 5.05 % = 669.29) = 1,086.28; LIFT 875 - 5 % x
    //   2,263.75 (113.19) = 761.81; 324.47 + premium 300 = 624.47.
    //   Balance 2,544.97 + 624.47 - 3,000 = 169.44.
    const struct {
        double income, cpp, ei, tax, benefit, taxable, fed, prov, result;
        bool disabled;
        const char* name;
    } workers[] = {
        {5000, 85.50, 79.00, 0, 540, 4988.75, 0, 0, -540, false, "workers benefit phasing in"},
        {10000, 370.50, 158.00, 0, 1428, 9951.25, 0, 0, -1428, false,
         "workers benefit at its maximum"},
        {28000, 1396.50, 442.40, 2000, 779.81, 27816.25, 1571.42, 300, -908.39, false,
         "workers benefit phasing out"},
        {35000, 1795.50, 553.00, 3000, 0, 34763.75, 2544.97, 624.47, 169.44, false,
         "workers benefit nil above 33,015"},
        // With the disability supplement: 737 (27 % x 8,850 above 1,150, at most 737; net
        // income below 33,018); 31600 leaves no tax. Balance -(1,428 + 737) = -2,165.
        {10000, 370.50, 158.00, 0, 2165, 9951.25, 0, 0, -2165, true,
         "workers benefit with the disability supplement"},
    };
    for (const auto& w : workers) {
        r = Row{};
        const double income = w.income, cpp = w.cpp, ei = w.ei, tax = w.tax;
        const bool disabled = w.disabled;
        r.enter = [=](IndividualTaxData& p) {
            addSlip(p, 1, {{10, 9}, {14, income}, {16, cpp}, {18, ei}, {22, tax}});
            form(p, 119);
            p.GetMainFormData()->setBool(T1::fDisabled, disabled);
        };
        r.line = T1::L453, r.lineValue = w.benefit;
        r.taxableIncome = w.taxable, r.federalTax = w.fed, r.provincialTax = w.prov;
        r.result = w.result;
        QTest::newRow(w.name) << r;
    }
}

void TstFormLines2022::formReachesT1() {
    QFETCH(Row, row);
    std::unique_ptr<CFamilyTaxData> family = newReturn(row.province, row.birthYear);
    IndividualTaxData& p = *family->getMainTaxData();
    row.enter(p);
    family->Calculate(-1, nullptr);

    for (int pass = 0; pass < 2; ++pass) {
        const T1* t1 = p.GetMainFormData();
        QVERIFY(t1);
        COMPARE_CENTS(t1->getFloat(row.line), row.lineValue);
        COMPARE_CENTS(t1->getFloat(T1::L260), row.taxableIncome);
        COMPARE_CENTS(t1->getFloat(T1::L420), row.federalTax);
        COMPARE_CENTS(t1->getFloat(T1::L428), row.provincialTax);
        COMPARE_CENTS(t1->getFloat(T1::L483), row.result);
        if (row.formType != 0) {
            const CTaxData_Form* other = p.GetFormData(row.formType, false);
            QVERIFY(other);
            COMPARE_CENTS(other->getFloat(row.formLine), row.formValue);
        }
        // A second calculation changes nothing.
        family->Calculate(-1, nullptr);
    }
}

// ---- Slips shared between spouses ----

void TstFormLines2022::sharedSlipCountsByShare_data() {
    QTest::addColumn<double>("share");
    QTest::addColumn<double>("mainInterest");
    QTest::addColumn<double>("spouseInterest");
    QTest::addColumn<double>("mainResult");

    // Base return of a married person plus a joint T5 of interest 1,000, shared. The spouse
    // has only the interest, so the spouse amount is 14,398 less the spouse's net income.
    // Half each: TI 60,076.25; fed 7,529.55 + 20.5 % x 9,879.25 (2,025.25) = 9,554.80; credits
    //   2,914.46 + 15 % x (14,398 - 500 = 13,898) (2,084.70) = 4,999.16; 42000 = 4,555.64.
    //   ON 2,334.41 + 9.15 % x 13,850.25 (1,267.30) = 3,601.71; credits (11,141 + the Ontario
    //   spouse amount 9,460 (the spouse's 500 is below 946) + 2,796.75 + 948 = 24,345.75) x
    //   5.05 % = 1,229.46; 2,372.25 + 600 = 2,972.25.
    //   Balance 4,555.64 + 2,972.25 - 10,000 = -2,472.11.
    QTest::newRow("newly shared: 50 % each") << 50.0 << 500.0 << 500.0 << -2472.11;
    // 70 % claimed here: TI 60,276.25; fed 20.5 % x 10,079.25 (2,066.25) = 9,595.80; credits
    //   2,914.46 + 15 % x (14,398 - 300) (2,114.70) = 5,029.16; 42000 = 4,566.64.
    //   ON 9.15 % x 14,050.25 (1,285.60) = 3,620.01 - 1,229.46 + 600 = 2,990.55.
    //   Balance 4,566.64 + 2,990.55 - 10,000 = -2,442.81. The spouse claims the other 30 %.
    QTest::newRow("70 % here, 30 % on the spouse's") << 70.0 << 700.0 << 300.0 << -2442.81;
}

void TstFormLines2022::sharedSlipCountsByShare() {
    QFETCH(double, share);
    QFETCH(double, mainInterest);
    QFETCH(double, spouseInterest);
    QFETCH(double, mainResult);

    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    baseT4(main);
    auto* t5 = dynamic_cast<CSharableSlip*>(addSlip(main, 8, {{13, 1000}}));
    QVERIFY(t5);
    QCOMPARE(t5->share(), 100.0);
    QVERIFY(family->ShareTaxSlipWithSpouse(t5, 0));
    auto* twin =
        dynamic_cast<CSharableSlip*>(spouse.GetSlipData(8, main.GetSharedSlipID(t5), false));
    QVERIFY(twin);
    QCOMPARE(t5->share(), 50.0);
    QCOMPARE(twin->share(), 50.0);

    t5->setShare(share);
    family->Calculate(1, t5);
    QCOMPARE(twin->share(), 100.0 - share);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L121), mainInterest);
    COMPARE_CENTS(spouse.GetMainFormData()->getFloat(T1::L121), spouseInterest);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L483), mainResult);
    // The slip itself keeps the whole amounts.
    COMPARE_CENTS(t5->getFloat(13), 1000.0);
    COMPARE_CENTS(twin->getFloat(13), 1000.0);

    // Unshared, each copy is a slip of its own, counted whole.
    family->UnShareTaxSlipWithSpouse(t5);
    QCOMPARE(t5->share(), 100.0);
    QCOMPARE(twin->share(), 100.0);
    family->Calculate(-1, nullptr);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L121), 1000.0);
    COMPARE_CENTS(spouse.GetMainFormData()->getFloat(T1::L121), 1000.0);
}

void TstFormLines2022::shareFollowsThePartner() {
    TaxData_Slip_T5 a, b;
    a.setFloat(13, 800);
    a.setShare(65);
    b.setShare(10);
    b.copySharedFromPartner(&a);
    QCOMPARE(b.getFloat(13), 800.0);
    QCOMPARE(b.share(), 35.0);
    // A share is a per cent of the slip: out-of-range entries are held to 0..100.
    a.setShare(140);
    QCOMPARE(a.share(), 100.0);
    a.setShare(-5);
    QCOMPARE(a.share(), 0.0);
    // Typed on the page, past the setter: still read as 0..100.
    a.setFloat(fSlipSharePercent, -40);
    QCOMPARE(a.claimedFactor(), 0.0);
    a.setFloat(fSlipSharePercent, 250);
    QCOMPARE(a.claimedFactor(), 1.0);
    QVERIFY(!a.isPartlyClaimed());
    // The partnership slip's own box 5 is not the spouses' share.
    TaxData_Slip_T5013 p, q;
    p.setFloat(TaxData_Slip_T5013::fShare, 40);
    p.setShare(25);
    q.copySharedFromPartner(&p);
    QCOMPARE(q.share(), 75.0);
    QCOMPARE(q.getFloat(TaxData_Slip_T5013::fShare), 0.0);
}

void TstFormLines2022::shareSurvivesTheReturnFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const CString path(dir.filePath("shared.r22"));
    {
        std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true);
        IndividualTaxData& main = *family->getMainTaxData();
        baseT4(main);
        auto* t5 = dynamic_cast<CSharableSlip*>(addSlip(main, 8, {{13, 1000}}));
        QVERIFY(t5 && family->ShareTaxSlipWithSpouse(t5, 0));
        t5->setShare(70);
        family->Calculate(1, t5);
        QCOMPARE(family->saveToFile(path, 1), 0);
    }
    int code = 0;
    std::unique_ptr<CFamilyTaxData> read(CFamilyTaxData::serializeFromFile(path, code));
    QVERIFY2(read, qPrintable(QString::number(code)));
    auto shareOf = [](IndividualTaxData* p) {
        for (STRUCT_SLIPDATA_ITEM_2004* item : p->GetSlipList())
            if (auto* s = dynamic_cast<CSharableSlip*>(item->slip))
                return s->share();
        return -1.0;
    };
    QCOMPARE(shareOf(read->getMainTaxData()), 70.0);
    QCOMPARE(shareOf(read->getSpouseTaxData()), 30.0);
}

namespace {
// A T5 as files wrote it before slips had a share: the same fields without it.
class T5WithoutShare : public CTaxData_Form {
public:
    T5WithoutShare() : CTaxData_Form(8, KindSlip) {
        static const FieldDef defs[] = {
            {fSlipIssuer, "", "Payer's name", CField::Text, CField::Description | CField::Shared},
            {13, "13", "Box 13", CField::Money, CField::Shared},
        };
        addFields(defs);
    }
};
} // namespace

void TstFormLines2022::slipOfAnOlderFileGetsAShare_data() {
    QTest::addColumn<int>("sharedId");
    QTest::addColumn<double>("share");
    // Linked with the spouse's copy: both had counted it whole; now half each.
    QTest::newRow("linked") << 7 << 50.0;
    QTest::newRow("not linked") << 0 << 100.0;
}

void TstFormLines2022::slipOfAnOlderFileGetsAShare() {
    QFETCH(int, sharedId);
    QFETCH(double, share);

    QByteArray body;
    {
        QBuffer out(&body);
        QVERIFY(out.open(QIODevice::WriteOnly));
        MyDataStream s(&out);
        T5WithoutShare old;
        old.setText(fSlipIssuer, "Bank");
        old.setFloat(13, 1000);
        QCOMPARE(old.serialize(0, CString(), s), 0);
    }

    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980);
    IndividualTaxData& p = *family->getMainTaxData();
    STRUCT_SLIPDATA_ITEM_2004* item = p.NewSlipData(8, 0, sharedId);
    QVERIFY(item && item->slip);
    QBuffer in(&body);
    QVERIFY(in.open(QIODevice::ReadOnly));
    MyDataStream s(&in);
    QCOMPARE(item->slip->serialize(0, CString(), s), 0);
    auto* t5 = dynamic_cast<CSharableSlip*>(item->slip);
    QVERIFY(t5 && t5->shareMissingInFile());
    QCOMPARE(t5->getFloat(13), 1000.0);

    p.DoSthAfterReading(0);
    QCOMPARE(t5->share(), share);
    QVERIFY(!t5->shareMissingInFile());
}

namespace {
// A T1 as files wrote it before the preparer's other deductions and business investment loss
// had fields of their own: the entries stood on lines 23200 and 21700 themselves.
class T1WithoutEntry : public CTaxData_Form {
public:
    T1WithoutEntry() : CTaxData_Form(1) {
        static const FieldDef defs[] = {
            {T1::L217, "21700", "Business investment loss (allowable)", CField::Money, 0},
            {T1::L232, "23200", "Other deductions", CField::Money, 0},
        };
        addFields(defs);
    }
};

QByteArray bodyOf(CTaxData_Form& form) {
    QByteArray body;
    QBuffer out(&body);
    out.open(QIODevice::WriteOnly);
    MyDataStream s(&out);
    form.serialize(0, CString(), s);
    return body;
}

bool readBody(CTaxData_Form& form, QByteArray body) {
    QBuffer in(&body);
    in.open(QIODevice::ReadOnly);
    MyDataStream s(&in);
    return form.serialize(0, CString(), s) == 0;
}
} // namespace

// The entry of an older file is kept: the calculation, which now works line 23200 out, starts
// from it. A file of this version keeps its entry as it is, and the worked-out line is not
// taken for an entry and added twice.
void TstFormLines2022::otherDeductionsOfAnOlderFileKept() {
    T1WithoutEntry old;
    old.setFloat(T1::L232, 1500);
    old.setFloat(T1::L217, 500);
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980);
    IndividualTaxData& p = *family->getMainTaxData();
    baseT4(p);
    T1& t1 = *p.GetMainFormData();
    QVERIFY(readBody(t1, bodyOf(old)));
    COMPARE_CENTS(t1.getFloat(T1::fOtherDeductionsEntered), 1500);
    COMPARE_CENTS(t1.getFloat(T1::fBusinessLossEntered), 500);
    family->Calculate(-1, nullptr);
    // NI = TI = 59,576.25 - 1,500 - 500 = 57,576.25.
    COMPARE_CENTS(t1.getFloat(T1::L232), 1500);
    COMPARE_CENTS(t1.getFloat(T1::L217), 500);
    COMPARE_CENTS(t1.getFloat(T1::L260), 57576.25);

    // This version's file: entry 1,500 and a T746 refund of 2,000, 23200 = 3,500.
    form(p, 105)->setFloat(TaxData_T746New::fRefund, 2000);
    family->Calculate(-1, nullptr);
    COMPARE_CENTS(t1.getFloat(T1::L232), 3500);
    const QByteArray current = bodyOf(t1);
    T1 reread;
    QVERIFY(readBody(reread, current));
    COMPARE_CENTS(reread.getFloat(T1::fOtherDeductionsEntered), 1500);
    COMPARE_CENTS(reread.getFloat(T1::L232), 3500);
    // A damaged body brings no entry of its own.
    T1 damaged;
    QVERIFY(!readBody(damaged, current.left(current.size() / 2)));
    QVERIFY(!std::isnan(damaged.getFloat(T1::fOtherDeductionsEntered)));
    QVERIFY(!std::isnan(damaged.getFloat(T1::fBusinessLossEntered)));
}

namespace {
// A form as files wrote it before the credit lines were worked out: only the given fields, on
// which the preparer typed.
class OlderBody : public CTaxData_Form {
public:
    OlderBody(int type, std::initializer_list<FieldDef> defs) : CTaxData_Form(type) {
        const std::vector<FieldDef> table(defs);
        addFields(table.data(), table.size());
    }
};
} // namespace

// The entries an older file holds on lines the calculation now works out move to the
// preparer's own fields, so the calculation starts from them and nothing entered is lost.
void TstFormLines2022::creditEntriesOfAnOlderFileKept() {
    OlderBody oldT1(1, {{T1::L31350, "31350", "Digital news", CField::Money, 0},
                        {T1::L316, "31600", "Disability amount", CField::Money, 0},
                        {T1::L330, "33099", "Medical expenses", CField::Money, 0}});
    oldT1.setFloat(T1::L31350, 300);
    oldT1.setFloat(T1::L316, 8870);
    oldT1.setFloat(T1::L330, 1500);
    T1 t1;
    QVERIFY(readBody(t1, bodyOf(oldT1)));
    COMPARE_CENTS(t1.getFloat(T1::fDigitalNewsEntered), 300);
    QVERIFY(t1.getBool(T1::fDisabled));
    COMPARE_CENTS(t1.getFloat(T1::fMedicalSelf), 1500);

    OlderBody oldSch2(3, {{TaxData_Sch2::fClaim, "", "Claim", CField::Boolean, 0},
                          {TaxData_Sch2::fSpousePension, "", "Pension", CField::Money, 0}});
    oldSch2.setFloat(TaxData_Sch2::fSpousePension, 2000);
    TaxData_Sch2 sch2;
    sch2.setBool(TaxData_Sch2::fClaim, false);
    QVERIFY(readBody(sch2, bodyOf(oldSch2)));
    // The transfer was made whether ticked or not: it stays claimed.
    QVERIFY(sch2.getBool(TaxData_Sch2::fClaim));

    OlderBody oldSch5(6, {{TaxData_Sch5::L305, "30400", "Eligible dependant", CField::Money, 0},
                          {TaxData_Sch5::L30425, "30425", "Caregiver", CField::Money, 0}});
    oldSch5.setFloat(TaxData_Sch5::L305, 5000);
    oldSch5.setFloat(TaxData_Sch5::L30425, 1000);
    TaxData_Sch5 sch5;
    QVERIFY(readBody(sch5, bodyOf(oldSch5)));
    QCOMPARE(sch5.getInt(TaxData_Sch5::fClaim30400), 1);
    COMPARE_CENTS(sch5.getFloat(TaxData_Sch5::fDependantAmountEntered), 5000);
    COMPARE_CENTS(sch5.getFloat(TaxData_Sch5::fCaregiverEntered), 1000);

    // A body of this version keeps what it holds: an entry of 0 is not taken from the line.
    T1 current;
    current.setFloat(T1::L31350, 500);
    current.setFloat(T1::fDigitalNewsEntered, 0);
    T1 reread;
    QVERIFY(readBody(reread, bodyOf(current)));
    COMPARE_CENTS(reread.getFloat(T1::fDigitalNewsEntered), 0);
    QVERIFY(!reread.getBool(T1::fDisabled));
}

// ---- Pension split ----

void TstFormLines2022::pensionSplitMovesTheTransferorsTax_data() {
    QTest::addColumn<double>("spouseT4");    // the transferring spouse's employment income
    QTest::addColumn<double>("spouseT4Tax"); // and the tax deducted from it
    QTest::addColumn<double>("pension");     // T4A box 16
    QTest::addColumn<double>("pensionTax");  // T4A box 22
    QTest::addColumn<double>("split");       // split-pension amount
    QTest::addColumn<double>("moved");       // tax deducted that moves with the split

    // The spouse (70) transfers half of a pension of 20,000 with 3,000 of tax deducted; the
    // main person receives it (election 1). 3,000 x 10,000 / 20,000 = 1,500.
    QTest::newRow("pension only") << 0.0 << 0.0 << 20000.0 << 3000.0 << 10000.0 << 1500.0;
    // The spouse also has a T4 of 75,000 with 15,000 withheld and a pension of 30,000 with 4,500
    // withheld, and splits 15,000: only the pension's tax moves, 4,500 x 15,000 / 30,000 =
    // 2,250 (before, a share of all 19,500 moved: 9,750, 7,500 too much).
    QTest::newRow("T4 and pension") << 75000.0 << 15000.0 << 30000.0 << 4500.0 << 15000.0 << 2250.0;
}

void TstFormLines2022::pensionSplitMovesTheTransferorsTax() {
    QFETCH(double, spouseT4);
    QFETCH(double, spouseT4Tax);
    QFETCH(double, pension);
    QFETCH(double, pensionTax);
    QFETCH(double, split);
    QFETCH(double, moved);
    // Each T1032 holds the tax deducted from the transferring spouse's pensions in its
    // section A member and from the receiving spouse's pensions in section B, whichever return
    // it is on; the receiving main person has a T4 only, so section B is 0.
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1952, true, 1952);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    baseT4(main);
    addSlip(spouse, 2, {{16, pension}, {22, pensionTax}});
    if (spouseT4 != 0)
        addSlip(spouse, 1, {{10, 9}, {14, spouseT4}, {22, spouseT4Tax}});
    auto* mine = dynamic_cast<TaxData_T1032_New*>(form(main, 118));
    auto* theirs = dynamic_cast<TaxData_T1032_New*>(form(spouse, 118));
    QVERIFY(mine && theirs);
    mine->setElection(1);
    mine->setFloat(TaxData_T1032_New::fSplitAmount, split);
    family->Calculate(-1, nullptr);

    QCOMPARE(theirs->getElection(), 0);
    COMPARE_CENTS(mine->getFloat(TaxData_T1032_New::fTaxDeductedA), pensionTax);
    COMPARE_CENTS(mine->getFloat(TaxData_T1032_New::fTaxDeductedB), 0);
    COMPARE_CENTS(theirs->getFloat(TaxData_T1032_New::fTaxDeductedA), pensionTax);
    COMPARE_CENTS(theirs->getFloat(TaxData_T1032_New::fTaxDeductedB), 0);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::fTaxDeductedTransfer), moved);
    COMPARE_CENTS(spouse.GetMainFormData()->getFloat(T1::fTaxDeductedTransfer), -moved);
    // The tax moves with the pension on line 43700: 10,000 + the part here, the spouse's slips
    // less it there; the balance of each follows it.
    for (int pass = 0; pass < 2; ++pass) {
        const T1* mainT1 = main.GetMainFormData();
        const T1* spouseT1 = spouse.GetMainFormData();
        COMPARE_CENTS(mainT1->getFloat(T1::L437), 10000 + moved);
        COMPARE_CENTS(spouseT1->getFloat(T1::L437), spouseT4Tax + pensionTax - moved);
        COMPARE_CENTS(mainT1->getFloat(T1::L483),
                      mainT1->getFloat(T1::L435) - mainT1->getFloat(T1::L482));
        QVERIFY(mainT1->getFloat(T1::L482) >= 10000 + moved);
        // A second calculation changes nothing.
        family->Calculate(-1, nullptr);
    }
}

// ---- Spousal plan withdrawals between spouses ----

void TstFormLines2022::spousalPlanWithdrawalReachesTheContributor_data() {
    QTest::addColumn<int>("spouseBirthYear");
    QTest::addColumn<double>("pensionPart");
    QTest::addColumn<double>("spouse12900");
    QTest::addColumn<double>("spouse11500");
    QTest::addColumn<double>("spouse13000");

    // The holder (the base employee) has a T4RSP of 5,000 and a T2205 attributing all of it to
    // the contributor spouse, who has no other income. The holder keeps 12900 = 5,000 from the
    // slip and deducts 5,000 on 23200: NI = TI = 59,576.25. The contributor's 15000 = 5,000.
    QTest::newRow("RRSP withdrawal: 12900") << 1982 << 0.0 << 5000.0 << 0.0 << 0.0;
    // 2,000 of it from a spousal RRIF: pension income of a contributor under 65 on 13000.
    QTest::newRow("pension part, contributor under 65: 13000")
        << 1982 << 2000.0 << 3000.0 << 0.0 << 2000.0;
    // A contributor of 65 or older has it on 11500.
    QTest::newRow("pension part, contributor 65 or older: 11500")
        << 1950 << 2000.0 << 3000.0 << 2000.0 << 0.0;
}

void TstFormLines2022::spousalPlanWithdrawalReachesTheContributor() {
    QFETCH(int, spouseBirthYear);
    QFETCH(double, pensionPart);
    QFETCH(double, spouse12900);
    QFETCH(double, spouse11500);
    QFETCH(double, spouse13000);

    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true, spouseBirthYear);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    baseT4(main);
    addSlip(main, 4, {{16, 5000}});
    auto* t2205 = form(main, 124);
    t2205->setFloat(CTaxData_T2205::fWithdrawal, 5000);
    t2205->setFloat(CTaxData_T2205::fSecond, pensionPart);

    for (int pass = 0; pass < 2; ++pass) {
        family->Calculate(-1, nullptr);
        const T1& holder = *main.GetMainFormData();
        const T1& contributor = *spouse.GetMainFormData();
        COMPARE_CENTS(holder.getFloat(T1::L129), 5000);
        COMPARE_CENTS(holder.getFloat(T1::L115), 0);
        COMPARE_CENTS(holder.getFloat(T1::L130), 0);
        COMPARE_CENTS(holder.getFloat(T1::L232), 5000);
        COMPARE_CENTS(holder.getFloat(T1::L260), 59576.25);
        COMPARE_CENTS(contributor.getFloat(T1::L129), spouse12900);
        COMPARE_CENTS(contributor.getFloat(T1::L115), spouse11500);
        COMPARE_CENTS(contributor.getFloat(T1::L130), spouse13000);
        COMPARE_CENTS(contributor.getFloat(T1::L232), 0);
        COMPARE_CENTS(contributor.getFloat(T1::L150), 5000);
        COMPARE_CENTS(contributor.getFloat(T1::L236), 5000);
        if (spouseBirthYear == 1982) {
            // The holder claims the spouse amount on the contributor's net income: 15 % x
            // (14,398 - 5,000) = 1,409.70. 42000 = 9,452.30 - 2,914.46 - 1,409.70 = 5,128.14.
            // Ontario spouse amount 10,406 - 5,000 = 5,406: credits (11,141 + 5,406 + 2,796.75
            // + 948 = 20,291.75) x 5.05 % = 1,024.73; 3,555.96 - 1,024.73 + 600 = 3,131.23.
            // Balance 8,259.37 - 10,000 = -1,740.63.
            COMPARE_CENTS(holder.getFloat(T1::L420), 5128.14);
            COMPARE_CENTS(holder.getFloat(T1::L483), -1740.63);
            // The contributor's 5,000 is below the basic personal amounts: nothing owed.
            COMPARE_CENTS(contributor.getFloat(T1::L483), 0);
        }
    }
}

// ---- Amounts transferred from the spouse (Schedule 2, 32600) ----

void TstFormLines2022::spouseTransfersOnlyTheUnusedPart_data() {
    QTest::addColumn<double>("spousePension");
    QTest::addColumn<double>("line32600");
    QTest::addColumn<double>("federalTax");
    QTest::addColumn<double>("provincialTax");
    QTest::addColumn<double>("result");

    // The base employee (born 1980) and a spouse of 70 with a pension (T4A box 16) and
    // nothing else, the returns prepared together. The spouse's age amount 7,898 and pension
    // amount 2,000 (9,898) move less what the spouse uses: taxable income less the spouse's
    // basic personal amount 14,398.
    // Pension 10,000: nothing used, 9,898 moves; the spouse amount 14,398 - 10,000 = 4,398 is
    //   claimed too. Fed: (19,429.75 + 4,398 + 9,898 = 33,725.75) x 15 % = 5,058.86; 42000 =
    //   4,393.44. ON: spouse amount 10,406 - 10,000 = 406; Ontario's Schedule 2: the spouse's
    //   5,440 + 1,541 = 6,981 less (10,000 - 11,141 < 0) = 6,981; credits (11,141 + 406 +
    //   2,796.75 + 948 + 6,981 = 22,272.75) x 5.05 % = 1,124.77; 2,431.19 + 600 = 3,031.19.
    //   Balance 4,393.44 + 3,031.19 - 10,000 = -2,575.37.
    QTest::newRow("spouse's amounts all unused")
        << 10000.0 << 9898.0 << 4393.44 << 3031.19 << -2575.37;
    // Pension 14,398, the spouse's basic personal amount: still nothing used; no spouse
    //   amount. Fed: (19,429.75 + 9,898 = 29,327.75) x 15 % = 4,399.16; 42000 = 5,053.14.
    //   ON: 14,398 - 11,141 = 3,257 used; 6,981 - 3,257 = 3,724: (14,885.75 + 3,724 =
    //   18,609.75) x 5.05 % = 939.79; 2,616.17 + 600 = 3,216.17. Balance -1,730.69.
    QTest::newRow("at the spouse's basic personal amount")
        << 14398.0 << 9898.0 << 5053.14 << 3216.17 << -1730.69;
    // Pension 20,000: 20,000 - 14,398 = 5,602 used; 9,898 - 5,602 = 4,296 moves. Fed:
    //   (19,429.75 + 4,296 = 23,725.75) x 15 % = 3,558.86; 42000 = 5,893.44. ON: 20,000 -
    //   11,141 = 8,859 used, above 6,981: nothing; 3,404.23. Balance -702.33.
    QTest::newRow("part of the spouse's amounts used")
        << 20000.0 << 4296.0 << 5893.44 << 3404.23 << -702.33;
    // Pension 30,000: 15,602 used, above 9,898: nothing moves; the base return's figures.
    QTest::newRow("spouse's amounts all used") << 30000.0 << 0.0 << 6537.84 << 3404.23 << -57.93;
}

void TstFormLines2022::spouseTransfersOnlyTheUnusedPart() {
    QFETCH(double, spousePension);
    QFETCH(double, line32600);
    QFETCH(double, federalTax);
    QFETCH(double, provincialTax);
    QFETCH(double, result);
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true, 1952);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    baseT4(main);
    addSlip(spouse, 2, {{16, spousePension}});
    family->Calculate(-1, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        const T1* t1 = main.GetMainFormData();
        COMPARE_CENTS(t1->getFloat(T1::L326), line32600);
        COMPARE_CENTS(t1->getFloat(T1::L420), federalTax);
        COMPARE_CENTS(t1->getFloat(T1::L428), provincialTax);
        COMPARE_CENTS(t1->getFloat(T1::L483), result);
        // The spouse (born 1980's amounts are none) receives nothing.
        COMPARE_CENTS(spouse.GetMainFormData()->getFloat(T1::L326), 0);
        family->Calculate(-1, nullptr);
    }
}

// Minimum tax leaves out the amounts transferred from the spouse. The main taxpayer (born
// 1980) has a capital gain of 200,000 (TI 100,000) and T691; the spouse of 70 a pension of
// 10,000: 32600 = 9,898 (7,898 + 2,000, all unused) and the spouse amount 14,398 - 10,000 =
// 4,398.
// Regular: 17,739.17 - (14,398 + 4,398 + 9,898 = 28,694) x 15 % (4,304.10) = 13,435.07.
// Minimum: 18,000.00 - (4,304.10 - 15 % x 9,898 (1,484.70) = 2,819.40) = 15,180.60, above the
//   regular tax: 41700 and 42000.
// ON: 7,406.40 - (11,141 + the spouse amount 406 + Ontario's Schedule 2 6,981 = 18,528) x
//   5.05 % (935.66) = 6,470.74; surtax 20 % x 1,479.74 (295.95) + 36 % x 83.74 (30.15) =
//   326.10; premium 750; the additional tax for minimum tax purposes: (15,180.60 - 13,435.07 =
//   1,745.53) x 33.67 % = 587.72, with the surtax it brings (on 7,058.46: 413.49 + 241.73 =
//   655.22 - 326.10 = 329.12) 916.84; 42800 = 8,463.68. Balance 15,180.60 + 8,463.68 =
//   23,644.28.
void TstFormLines2022::minimumTaxLeavesOutTheSpouseTransfer() {
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true, 1952);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    fixtures::addCapitalGain(main, 200000);
    form(main, 31);
    addSlip(spouse, 2, {{16, 10000}});
    family->Calculate(-1, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        const T1* t1 = main.GetMainFormData();
        COMPARE_CENTS(t1->getFloat(T1::L326), 9898);
        COMPARE_CENTS(t1->getFloat(T1::L417), 15180.60);
        COMPARE_CENTS(t1->getFloat(T1::L420), 15180.60);
        COMPARE_CENTS(t1->getFloat(T1::L428), 8463.68);
        COMPARE_CENTS(t1->getFloat(T1::L483), 23644.28);
        family->Calculate(-1, nullptr);
    }
}

// Amounts entered by hand stay as entered, and an unticked claim transfers nothing.
void TstFormLines2022::schedule2AsThePreparerLeavesIt() {
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true, 1952);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    baseT4(main);
    addSlip(spouse, 2, {{16, 10000}});
    auto* sch2 = dynamic_cast<TaxData_Sch2*>(form(main, 3));
    QVERIFY(sch2);
    QVERIFY(sch2->getBool(TaxData_Sch2::fClaim)); // a new schedule claims the transfer
    family->Calculate(-1, nullptr);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L326), 9898);

    // By hand: an age amount of 5,000 and a pension amount of 1,000, the spouse's taxable
    // income 16,000 and credits 14,398 entered: 6,000 less (16,000 - 14,398 = 1,602) = 4,398.
    sch2->setBool(TaxData_Sch2::fOwnFlag, true);
    sch2->setFloat(TaxData_Sch2::fSpouseAge, 5000);
    sch2->setFloat(TaxData_Sch2::fSpousePension, 1000);
    sch2->setFloat(TaxData_Sch2::fSpouseTaxable, 16000);
    sch2->setFloat(TaxData_Sch2::fSpouseCredits, 14398);
    for (int pass = 0; pass < 2; ++pass) {
        family->Calculate(-1, nullptr);
        COMPARE_CENTS(sch2->getFloat(TaxData_Sch2::fSpouseAge), 5000);
        COMPARE_CENTS(sch2->getFloat(TaxData_Sch2::fSpousePension), 1000);
        COMPARE_CENTS(sch2->getFloat(TaxData_Sch2::fSpouseTaxable), 16000);
        COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L326), 4398);
    }

    // The claim unticked: nothing moves, federal or Ontario; the base return's federal tax
    // less the spouse amount 15 % x 4,398 (659.70): 42000 = 5,878.14.
    sch2->setBool(TaxData_Sch2::fClaim, false);
    family->Calculate(-1, nullptr);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L326), 0);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L420), 5878.14);
    // Ontario: the spouse amount 406 only: (14,885.75 + 406 = 15,291.75) x 5.05 % = 772.23;
    // 2,783.73 + 600 = 3,383.73.
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L428), 3383.73);
}

// A pension-split couple: each spouse's return takes only the other's unused amounts, and
// the split moves the tax deducted from the pension.
void TstFormLines2022::pensionSplitCoupleTransfersTheUnusedPart() {
    // The main taxpayer (70) has a pension of 60,000 with 9,000 deducted and transfers 20,000
    // to the spouse (68), who has no other income.
    // The spouse: NI 20,000; age 7,898, pension 2,000 (the split qualifies from 65): 9,898
    //   less (20,000 - 14,398 = 5,602) = 4,296 moves to the main taxpayer (it was all 9,898).
    //   Fed 3,000 below (14,398 + 7,898 + 2,000) x 15 % = 3,644.40: nil. ON 1,010 - (11,141 +
    //   5,440 + 1,541 = 18,122) x 5.05 % (915.16) = 94.84, taken by the basic reduction (514);
    //   no premium at 20,000. Tax deducted 9,000 x 20,000 / 60,000 = 3,000: result -3,000.
    // The main taxpayer: NI 40,000; age 7,898 - 15 % x 174 (26.10) = 7,871.90, pension 2,000
    //   (what is kept), from the spouse 4,296; the spouse uses (40,000 - 14,398) more than the
    //   main taxpayer's 9,871.90: nothing moves to the spouse. Fed 6,000 - (14,398 + 7,871.90 +
    //   2,000 + 4,296 = 28,565.90) x 15 % (4,284.89) = 1,715.11. ON: 2,020 - 915.16 = 1,104.84
    //   (Ontario's Schedule 2: the spouse's 6,981 less 20,000 - 11,141 = 8,859: nothing) +
    //   premium 450 = 1,554.84. Tax deducted 9,000 - 3,000 = 6,000.
    //   Result 1,715.11 + 1,554.84 - 6,000 = -2,730.05.
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1952, true, 1954);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    addSlip(main, 2, {{16, 60000}, {22, 9000}});
    auto* mine = dynamic_cast<TaxData_T1032_New*>(form(main, 118));
    QVERIFY(mine && form(spouse, 118));
    mine->setElection(0);
    mine->setFloat(TaxData_T1032_New::fSplitAmount, 20000);
    family->Calculate(-1, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        const T1& m = *main.GetMainFormData();
        const T1& sp = *spouse.GetMainFormData();
        COMPARE_CENTS(m.getFloat(T1::L236), 40000);
        COMPARE_CENTS(sp.getFloat(T1::L236), 20000);
        COMPARE_CENTS(m.getFloat(T1::L326), 4296);
        COMPARE_CENTS(sp.getFloat(T1::L326), 0);
        COMPARE_CENTS(m.getFloat(T1::L420), 1715.11);
        COMPARE_CENTS(m.getFloat(T1::L428), 1554.84);
        COMPARE_CENTS(m.getFloat(T1::L437), 6000);
        COMPARE_CENTS(m.getFloat(T1::L483), -2730.05);
        COMPARE_CENTS(sp.getFloat(T1::L420), 0);
        COMPARE_CENTS(sp.getFloat(T1::L428), 0);
        COMPARE_CENTS(sp.getFloat(T1::L437), 3000);
        COMPARE_CENTS(sp.getFloat(T1::L483), -3000);
        // The receiving spouse's T1032 answers that it is not the pensioner.
        QCOMPARE(
            dynamic_cast<TaxData_T1032_New*>(form(spouse, 118))->getInt(TaxData_T1032_New::fRole),
            1);
        family->Calculate(-1, nullptr);
    }
}

// Ontario tax reduction of a couple with two children: each spouse claims the basic 257, only
// the spouse with the higher net income the amounts for the children.
void TstFormLines2022::ontarioReductionOfACouple() {
    // The main taxpayer: a T4 of 30,000 (CPP 1,510.50, base 1,311.75; EI 474.00; tax 3,000):
    //   NI = 29,801.25. Spouse: interest 10,000. The main taxpayer claims the children:
    //   Ontario 1,504.96 - (11,141 + spouse amount 10,406 - 10,000 = 406 + 1,311.75 + 474 =
    //   13,332.75) x 5.05 % (673.30) = 831.66; reduction 2 x (257 + 2 x 475 = 1,207) = 2,414,
    //   limited to the tax: 831.66; 42800 = the premium 300.
    // The spouse: 5.05 % x 10,000 = 505.00 below 11,141 x 5.05 % = 562.62: nil anyway; the
    //   reduction line is 0 and the children are not counted there.
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true, 1982);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    addSlip(main, 1, {{10, 9}, {14, 30000}, {16, 1510.50}, {18, 474}, {22, 3000}});
    addSlip(spouse, 8, {{13, 10000}});
    fixtures::addDependant(main, 0, 2012, 1, false, 0);
    fixtures::addDependant(main, 1, 2014, 1, false, 0);
    family->Calculate(-1, nullptr);
    constexpr ENUMTYPE_FORM kOntarioTax = 24;
    constexpr int kReduction = 6, kChildren = 31;
    CTaxData_Form* mine = main.GetFormData(kOntarioTax, false);
    CTaxData_Form* theirs = spouse.GetFormData(kOntarioTax, false);
    QVERIFY(mine && theirs);
    QCOMPARE(mine->getInt(kChildren), 2);
    QCOMPARE(theirs->getInt(kChildren), 0);
    COMPARE_CENTS(mine->getFloat(kReduction), 831.66);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L428), 300);
    COMPARE_CENTS(theirs->getFloat(kReduction), 0);

    // Once the spouse earns more (interest 40,000), the spouse claims the children and the
    // main taxpayer only the basic 514: the main taxpayer's tax 1,504.96 - (11,141 + 0 +
    // 1,311.75 + 474 = 12,926.75) x 5.05 % (652.80) = 852.16, above 514: no reduction; LIFT
    // (875) takes it; 42800 = 300.
    // The spouse: 5.05 % x 40,000 = 2,020.00 - (11,141 + spouse amount 10,406 - 29,801.25 < 0)
    //   x 5.05 % (562.62) = 1,457.38; reduction 2,414 - 1,457.38 = 956.62.
    dynamic_cast<CTaxData_Form*>(spouse.GetSlipList().front()->slip)->setFloat(13, 40000);
    family->Calculate(-1, nullptr);
    QCOMPARE(mine->getInt(kChildren), 0);
    QCOMPARE(theirs->getInt(kChildren), 2);
    COMPARE_CENTS(mine->getFloat(kReduction), 0);
    COMPARE_CENTS(theirs->getFloat(kReduction), 956.62);
}

// A couple shares its dependant record: the caregiver amounts for an infirm dependant of 18 or
// older are claimed once, on the return of the spouse with the higher net income, so the
// family's claim for that dependant stays within its maximum.
void TstFormLines2022::caregiverAmountOfACouple() {
    // A parent born 1950 with an impairment and a net income of 10,000: below the federal
    // threshold (17,670) and Ontario's (17,965), so the full 7,525 federal and 5,252 Ontario.
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true, 1982);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    addSlip(main, 1, {{10, 9}, {14, 30000}, {16, 1510.50}, {18, 474}, {22, 3000}});
    addSlip(spouse, 8, {{13, 10000}});
    fixtures::addDependant(main, 0, 1950, 3, true, 10000);
    family->Calculate(-1, nullptr);
    constexpr ENUMTYPE_FORM kOntarioTax = 24;
    constexpr int kOntarioCaregiver = 35; // 58185
    CTaxData_Form* mine = main.GetFormData(kOntarioTax, false);
    CTaxData_Form* theirs = spouse.GetFormData(kOntarioTax, false);
    QVERIFY(mine && theirs);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L30450), 7525);
    COMPARE_CENTS(mine->getFloat(kOntarioCaregiver), 5252);
    COMPARE_CENTS(spouse.GetMainFormData()->getFloat(T1::L30450), 0);
    COMPARE_CENTS(theirs->getFloat(kOntarioCaregiver), 0);

    // Once the spouse has the higher net income (interest 40,000), the spouse claims them.
    dynamic_cast<CTaxData_Form*>(spouse.GetSlipList().front()->slip)->setFloat(13, 40000);
    family->Calculate(-1, nullptr);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L30450), 0);
    COMPARE_CENTS(mine->getFloat(kOntarioCaregiver), 0);
    COMPARE_CENTS(spouse.GetMainFormData()->getFloat(T1::L30450), 7525);
    COMPARE_CENTS(theirs->getFloat(kOntarioCaregiver), 5252);
}

// The workers benefit of a couple: the family's working and adjusted net income, the basic
// amount on the return of the spouse who claims it.
void TstFormLines2022::workersBenefitOfAFamily() {
    // The main taxpayer: a T4 of 10,000 (CPP 370.50, EI 158.00; NI 9,951.25); the spouse: a T4
    // of 20,000 (CPP 940.50, EI 316.00; NI 19,876.25). Family: working income 30,000, 27 % x
    // 27,000 above 2,461: 2,461; adjusted net income 29,827.50 less the lower working income,
    // the main taxpayer's 10,000 (below 14,336): 19,827.50, below 26,805: no reduction; 45300 =
    // 2,461 on the main taxpayer's return (no tax there). (Without the exemption: 15 % x
    // 3,022.50 = 453.38 less, 2,007.62.)
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true, 1982);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    addSlip(main, 1, {{10, 9}, {14, 10000}, {16, 370.50}, {18, 158}});
    addSlip(spouse, 1, {{10, 9}, {14, 20000}, {16, 940.50}, {18, 316}});
    form(main, 119);
    family->Calculate(-1, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L453), 2461);
        COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L483), -2461);
        family->Calculate(-1, nullptr);
    }
    // The spouse claims the basic amount instead: none on the main taxpayer's return.
    form(main, 119)->setInt(TaxData_Sch6::fBasicCWBAnswer, 1);
    family->Calculate(-1, nullptr);
    COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L453), 0);
}

void TstFormLines2022::workersBenefitOfACouple_data() {
    QTest::addColumn<CoupleBenefitRow>("row");
    auto t4 = [](double income, double cpp, double ei) {
        return [=](IndividualTaxData& p) {
            addSlip(p, 1, {{10, 9}, {14, income}, {16, cpp}, {18, ei}, {26, income}});
        };
    };
    auto disabled = [](Entry e) {
        return [=](IndividualTaxData& p) {
            e(p);
            p.GetMainFormData()->setBool(T1::fDisabled, true);
        };
    };
    CoupleBenefitRow r;

    // Main T4 10,000 (NI 9,951.25), spouse T4 20,000 (NI 19,876.25): working income 30,000,
    // basic 2,461; 29,827.50 - 10,000 (the main taxpayer's, the lower) = 19,827.50, below
    // 26,805: 45300 = 2,461 (it was 2,461 - 15 % x 3,022.50 = 2,007.62).
    r = CoupleBenefitRow{};
    r.main = t4(10000, 370.50, 158), r.spouse = t4(20000, 940.50, 316);
    r.exemption = 10000, r.familyNetIncome = 19827.50, r.basic = 2461, r.benefit = 2461;
    QTest::newRow("lower earner's whole working income") << r;

    // Main T4 20,000 (NI 19,876.25), spouse T4 30,000 (CPP 1,510.50, enhanced 198.75; NI
    // 29,801.25): 49,677.50 - 14,336 = 35,341.50; 15 % x (35,341.50 - 26,805 = 8,536.50) =
    // 1,280.48 (1,280.475); 45300 = 2,461 - 1,280.48 = 1,180.52 (it was 15 % x 22,872.50 =
    // 3,430.88 above 2,461: nil).
    r = CoupleBenefitRow{};
    r.main = t4(20000, 940.50, 316), r.spouse = t4(30000, 1510.50, 474);
    r.exemption = 14336, r.familyNetIncome = 35341.50, r.basic = 1180.52, r.benefit = 1180.52;
    QTest::newRow("both above the exemption") << r;

    // The main taxpayer is eligible for the disability amount: T4 10,000 (NI 9,951.25); spouse
    // T4 40,000 (CPP 2,080.50, enhanced 273.75; NI 39,726.25). 49,677.50 - 10,000 = 39,677.50:
    // basic 2,461 - 15 % x 12,872.50 (1,930.88) = 530.12; supplement 27 % x (10,000 - 1,150) =
    // 2,389.50, at most 737, below 43,210: 737; 45300 = 1,267.12 (both were nil on 49,677.50).
    r = CoupleBenefitRow{};
    r.main = disabled(t4(10000, 370.50, 158)), r.spouse = t4(40000, 2080.50, 632);
    r.exemption = 10000, r.familyNetIncome = 39677.50, r.basic = 530.12, r.supplement = 737;
    r.benefit = 1267.12;
    QTest::newRow("disability supplement reduced on the same income") << r;

    // The supplement is phased in on the person's own working income, not the family's: main
    // T4 2,000 (no CPP; EI 31.60; NI 2,000), spouse T4 20,000 (NI 19,876.25): 21,876.25 -
    // 2,000 = 19,876.25: basic 2,461; supplement 27 % x (2,000 - 1,150) = 229.50; 45300 =
    // 2,690.50.
    r = CoupleBenefitRow{};
    r.main = disabled(t4(2000, 0, 31.60)), r.spouse = t4(20000, 940.50, 316);
    r.exemption = 2000, r.familyNetIncome = 19876.25, r.basic = 2461, r.supplement = 229.50;
    r.benefit = 2690.50;
    QTest::newRow("supplement on own working income") << r;

    // As the disability row, the spouse claiming the basic amount: the supplement alone, 737.
    r = CoupleBenefitRow{};
    r.main = [=](IndividualTaxData& p) {
        disabled(t4(10000, 370.50, 158))(p);
        form(p, 119)->setInt(TaxData_Sch6::fBasicCWBAnswer, 1);
    };
    r.spouse = t4(40000, 2080.50, 632);
    r.exemption = 10000, r.familyNetIncome = 39677.50, r.supplement = 737, r.benefit = 737;
    QTest::newRow("spouse claims the basic amount") << r;
}

void TstFormLines2022::workersBenefitOfACouple() {
    QFETCH(CoupleBenefitRow, row);
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true, 1982);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    auto* sch6 = dynamic_cast<TaxData_Sch6*>(form(main, 119));
    QVERIFY(sch6);
    row.main(main);
    row.spouse(spouse);
    family->Calculate(-1, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        COMPARE_CENTS(sch6->getFloat(TaxData_Sch6::fWorkingIncomeExemption), row.exemption);
        COMPARE_CENTS(sch6->getFloat(TaxData_Sch6::fFamilyNetIncome), row.familyNetIncome);
        COMPARE_CENTS(sch6->getFloat(TaxData_Sch6::fBasicAmount), row.basic);
        COMPARE_CENTS(sch6->getFloat(TaxData_Sch6::fDisabilitySupplement), row.supplement);
        COMPARE_CENTS(main.GetMainFormData()->getFloat(T1::L453), row.benefit);
        COMPARE_CENTS(spouse.GetMainFormData()->getFloat(T1::L453), 0);
        family->Calculate(-1, nullptr);
    }
}

void TstFormLines2022::selfEmploymentContributions_data() {
    QTest::addColumn<ContributionRow>("row");
    ContributionRow r;

    // Self-employment alone makes the calculation add Schedule 8 itself (counted), as the
    // slips do for an employee.
    // A business of 30,000 (T2125), no employment: (30,000 - 3,500) x 11.4 % = 3,021.00 on
    // 42100; base x 86.8421 % = 2,623.50, enhanced 397.50; 31000 = 1,311.75; 22200 = 397.50 +
    // 1,311.75 = 1,709.25. NI = TI = 28,290.75.
    // Fed: 15 % x 28,290.75 = 4,243.61 - (14,398 + 1,311.75 = 15,709.75) x 15 % (2,356.46) =
    //   1,887.15. ON: 5.05 % x 28,290.75 = 1,428.68 - (11,141 + 1,311.75 = 12,452.75) x 5.05 %
    //   (628.86) = 799.82 (58280 follows 31000); premium 300; 42800 = 1,099.82.
    // Balance 1,887.15 + 3,021.00 + 1,099.82 = 6,007.97.
    r = ContributionRow{};
    r.formsTouched = 1;
    r.enter = [](IndividualTaxData& p) { form(p, 125)->setFloat(TaxData_T2125_New::L8299, 30000); };
    r.l22200 = 1709.25, r.l31000 = 1311.75, r.l42100 = 3021.00;
    r.netIncome = 28290.75, r.federalTax = 1887.15, r.provincialTax = 1099.82;
    r.checkResult = true, r.result = 6007.97;
    QTest::newRow("business") << r;

    // The same 30,000 from a profession (13700), a farm (T2042, 14100), fishing (T2121, 14300)
    // and a partnership's business (T5013, 13500): the same lines.
    r.enter = [](IndividualTaxData& p) {
        CTaxData_Form* f = form(p, 125);
        f->setInt(TaxData_T2125_New::fKind, 1);
        f->setFloat(TaxData_T2125_New::L8299, 30000);
    };
    QTest::newRow("profession") << r;
    r.enter = [](IndividualTaxData& p) { form(p, 21)->setFloat(TaxData_T2042New::L9659, 30000); };
    QTest::newRow("farming") << r;
    r.enter = [](IndividualTaxData& p) { form(p, 51)->setFloat(TaxData_T2121New::L8299, 30000); };
    QTest::newRow("fishing") << r;
    r.enter = [](IndividualTaxData& p) {
        CTaxData_Form* f = form(p, 38);
        f->setInt(CTaxData_T5013::blockId(0, CTaxData_T5013::bKind), CTaxData_T5013::aBusiness);
        f->setFloat(CTaxData_T5013::blockId(0, CTaxData_T5013::bGross), 30000);
    };
    QTest::newRow("partnership business") << r;

    // The base employee (T4 60,000, box 26 60,000, CPP 3,220.50) with a business of 10,000:
    // the CPP deducted covers 3,220.50 x 17.54386 = 56,500.00, leaving 61,400 - 56,500 = 4,900;
    // the exemption went to the employment: 4,900 x 11.4 % = 558.60 (42100); base 485.10,
    // enhanced 73.50; 31000 = 242.55; 22200 = 316.05.
    // NI = TI = 70,000 - 423.75 - 316.05 = 69,260.20.
    // Fed: 7,529.55 + 20.5 % x 19,063.20 (3,907.96) = 11,437.51 - (14,398 + 2,796.75 + 242.55 +
    //   948 + 1,287 = 19,672.30) x 15 % (2,950.85) = 8,486.66.
    // ON: 2,334.41 + 9.15 % x 23,034.20 (2,107.63) = 4,442.04 - (11,141 + 2,796.75 + 242.55 +
    //   948 = 15,128.30) x 5.05 % (763.98) = 3,678.06; LIFT nil; premium 600; 42800 = 4,278.06.
    // Balance 8,486.66 + 558.60 + 4,278.06 - 10,000 = 3,323.32.
    r = ContributionRow{};
    r.enter = [](IndividualTaxData& p) {
        baseT4WithEarnings(p);
        form(p, 125)->setFloat(TaxData_T2125_New::L8299, 10000);
    };
    r.l22200 = 316.05, r.l31000 = 242.55, r.l42100 = 558.60;
    r.netIncome = 69260.20, r.federalTax = 8486.66, r.provincialTax = 4278.06;
    r.checkResult = true, r.result = 3323.32;
    QTest::newRow("employee with a business") << r;
    // The same T4 without box 26: the contributions deducted show the exemption used.
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 125)->setFloat(TaxData_T2125_New::L8299, 10000);
    };
    QTest::newRow("employee with a business, box 26 blank") << r;
    // The 10,000 as a limited partner's income (T5013, 12200), which Schedule 8 counts too.
    r.enter = [](IndividualTaxData& p) {
        baseT4WithEarnings(p);
        form(p, 38)->setFloat(CTaxData_T5013::fFurther, 10000);
    };
    QTest::newRow("employee with partnership income on 12200") << r;

    // Other employment income of 20,000 (T4A box 104, 10400), elected on (CPT20, 50373): (20,000
    // - 3,500) x 11.4 % = 1,881.00; base 1,633.50, enhanced 247.50; 31000 = 816.75; 22200 =
    // 1,064.25. NI = 18,935.75.
    // Fed: 15 % x 18,935.75 = 2,840.36 - (14,398 + 816.75 + 1,287 = 16,501.75) x 15 %
    //   (2,475.26) = 365.10.
    // The election alone makes Schedule 8.
    r = ContributionRow{};
    r.formsTouched = 1;
    r.enter = [](IndividualTaxData& p) {
        addSlip(p, 2, {{104, 20000}});
        form(p, 57)->setFloat(TaxData_CPT20_New::fElectedAmount, 20000);
    };
    r.l22200 = 1064.25, r.l31000 = 816.75, r.l42100 = 1881.00;
    r.netIncome = 18935.75, r.federalTax = 365.10;
    QTest::newRow("earnings elected on (CPT20)") << r;

    // An employee already at the maximum (T4 80,000, CPP 3,499.80 covers 61,400): nothing is
    // asked on the business of 10,000. NI = TI = 90,000 - 460.50 = 89,539.50.
    // Fed: 7,529.55 + 20.5 % x 39,342.50 (8,065.21) = 15,594.76 - (14,398 + 3,039.30 + 952.74
    //   + 1,287 = 19,677.04) x 15 % (2,951.56) = 12,643.20.
    r = ContributionRow{};
    r.enter = [](IndividualTaxData& p) {
        addSlip(p, 1,
                {{10, 9}, {14, 80000}, {16, 3499.80}, {18, 952.74}, {22, 15000}, {26, 80000}});
        form(p, 125)->setFloat(TaxData_T2125_New::L8299, 10000);
    };
    r.netIncome = 89539.50, r.federalTax = 12643.20;
    QTest::newRow("employment at the maximum") << r;

    // 70 in June (born June 1952): 6 months count: maximum 32,450, exemption 1,750, earnings
    // 15,000: 13,250 x 11.4 % = 1,510.50; base 1,311.75, enhanced 198.75; 31000 = 655.88
    // (655.875); 22200 = 854.63. NI = 29,145.37.
    // Fed: 15 % x 29,145.37 = 4,371.81 - (14,398 + age 7,898 + 655.88 = 22,951.88) x 15 %
    //   (3,442.78) = 929.03.
    r = ContributionRow{};
    r.birthYear = 1952;
    r.formsTouched = 1;
    r.enter = [](IndividualTaxData& p) { form(p, 125)->setFloat(TaxData_T2125_New::L8299, 30000); };
    r.l22200 = 854.63, r.l31000 = 655.88, r.l42100 = 1510.50;
    r.netIncome = 29145.37, r.federalTax = 929.03;
    QTest::newRow("70 in June: six months") << r;

    // A CPP disability pension for 6 months (T4A(P) box 21; 6,000 on 11400): the same six
    // months as turning 70 in June: 854.63, 655.88 and 1,510.50. NI = 36,000 - 854.63 =
    // 35,145.37. Fed: 15 % x 35,145.37 = 5,271.81 - (14,398 + 655.88 = 15,053.88) x 15 %
    // (2,258.08) = 3,013.73.
    r.birthYear = 1980;
    r.enter = [](IndividualTaxData& p) {
        addSlip(p, 3, {{16, 6000}, {20, 6000}, {21, 6}});
        form(p, 125)->setFloat(TaxData_T2125_New::L8299, 30000);
    };
    r.netIncome = 35145.37, r.federalTax = 3013.73;
    QTest::newRow("disability pension: six months") << r;

    // Older than 70: no month counts, nothing is asked and no Schedule 8 is made. Fed: 15 % x
    // 30,000 = 4,500 - (14,398 + 7,898 = 22,296) x 15 % (3,344.40) = 1,155.60.
    r.birthYear = 1950;
    r.planForm = 0, r.formsTouched = 0;
    r.enter = [](IndividualTaxData& p) { form(p, 125)->setFloat(TaxData_T2125_New::L8299, 30000); };
    r.l22200 = 0, r.l31000 = 0, r.l42100 = 0;
    r.netIncome = 30000, r.federalTax = 1155.60;
    QTest::newRow("older than 70") << r;

    // A resident of Quebec (RC381): QPP, paid with the Quebec return, so 42100 stays 0:
    // 26,500 x 12.3 % = 3,259.50; base x 87.8049 % = 2,862.00, enhanced 397.50; 31000 =
    // 1,431.00; 22200 = 1,828.50. NI = 28,171.50.
    // Fed: 15 % x 28,171.50 = 4,225.73 (4,225.725) - (14,398 + 1,431 = 15,829) x 15 %
    //   (2,374.35) = 1,851.38; abatement 16.5 % = 305.48; no 42800.
    // Balance 1,851.38 - 305.48 = 1,545.90.
    r = ContributionRow{};
    r.province = 11;
    r.planForm = 148, r.formsTouched = 1;
    r.enter = [](IndividualTaxData& p) { form(p, 125)->setFloat(TaxData_T2125_New::L8299, 30000); };
    r.l22200 = 1828.50, r.l31000 = 1431.00;
    r.netIncome = 28171.50, r.federalTax = 1851.38, r.provincialTax = 0;
    r.checkResult = true, r.result = 1545.90;
    QTest::newRow("resident of Quebec") << r;
    // A Schedule 8 the preparer added is removed for the RC381 made in its place: the same lines.
    r.formsTouched = 2;
    r.enter = [](IndividualTaxData& p) {
        form(p, 150);
        form(p, 125)->setFloat(TaxData_T2125_New::L8299, 30000);
    };
    QTest::newRow("resident of Quebec holding Schedule 8") << r;

    // The Quebec return's net business income, 20,000, entered at 50371: 16,500 x 12.3 % =
    // 2,029.50; base 1,782.00, enhanced 247.50; 31000 = 891.00; 22200 = 1,138.50.
    // NI = 28,861.50. Fed: 15 % x 28,861.50 = 4,329.23 (4,329.225) - (14,398 + 891 = 15,289) x
    // 15 % (2,293.35) = 2,035.88; abatement 335.92; balance 1,699.96.
    r.formsTouched = 0;
    r.enter = [](IndividualTaxData& p) {
        form(p, 148)->setFloat(TaxData_RC381::F50371, 20000);
        form(p, 125)->setFloat(TaxData_T2125_New::L8299, 30000);
    };
    r.l22200 = 1138.50, r.l31000 = 891.00;
    r.netIncome = 28861.50, r.federalTax = 2035.88;
    r.result = 1699.96;
    QTest::newRow("Quebec return's business income entered") << r;
}

void TstFormLines2022::selfEmploymentContributions() {
    QFETCH(ContributionRow, row);
    std::unique_ptr<CFamilyTaxData> family = newReturn(row.province, row.birthYear);
    IndividualTaxData& p = *family->getMainTaxData();
    row.enter(p);
    // The first calculation makes the pension-plan form and says so; the second changes nothing.
    QCOMPARE(family->Calculate(-1, nullptr), row.formsTouched);
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(p.GetCountOfForm(150), row.planForm == 150 ? 1 : 0);
        QCOMPARE(p.GetCountOfForm(148), row.planForm == 148 ? 1 : 0);
        const T1& t1 = *p.GetMainFormData();
        COMPARE_CENTS(t1.getFloat(T1::L222), row.l22200);
        COMPARE_CENTS(t1.getFloat(T1::L310), row.l31000);
        COMPARE_CENTS(t1.getFloat(T1::L421), row.l42100);
        COMPARE_CENTS(t1.getFloat(T1::L448), row.l44800);
        COMPARE_CENTS(t1.getFloat(T1::L236), row.netIncome);
        COMPARE_CENTS(t1.getFloat(T1::L420), row.federalTax);
        if (row.provincialTax >= 0)
            COMPARE_CENTS(t1.getFloat(T1::L428), row.provincialTax);
        if (row.checkResult)
            COMPARE_CENTS(t1.getFloat(T1::L483), row.result);
        QCOMPARE(family->Calculate(-1, nullptr), 0);
    }
}

void TstFormLines2022::limitsTheCoupleShares_data() {
    QTest::addColumn<SharedLimitRow>("row");
    // Two employees of the base return (42000 = 6,537.84 each, enough tax for any credit here).
    SharedLimitRow r;

    // 6,000 and 6,000: the main taxpayer keeps 6,000, the spouse claims the 4,000 left.
    // 42000: 6,537.84 - 15 % x 6,000 = 5,637.84; 6,537.84 - 15 % x 4,000 = 5,937.84.
    r = SharedLimitRow{};
    r.mainHomeBuyers = 6000, r.spouseHomeBuyers = 6000;
    r.main31270 = 6000, r.spouse31270 = 4000;
    r.mainFederalTax = 5637.84, r.spouseFederalTax = 5937.84;
    QTest::newRow("home buyers: the second gets what is left") << r;
    // The same whichever person is being edited.
    r.spouseCurrent = true;
    QTest::newRow("home buyers: spouse being edited") << r;

    // The main taxpayer's 12,000 is held to 10,000 (42000 = 6,537.84 - 1,500 = 5,037.84): the
    // spouse's 5,000 finds nothing left.
    r = SharedLimitRow{};
    r.mainHomeBuyers = 12000, r.spouseHomeBuyers = 5000;
    r.main31270 = 10000, r.spouse31270 = 0;
    r.mainFederalTax = 5037.84, r.spouseFederalTax = 6537.84;
    QTest::newRow("home buyers: first takes the whole limit") << r;

    // The main taxpayer claims nothing: the spouse's 8,000 stands (6,537.84 - 1,200 =
    // 5,337.84).
    r = SharedLimitRow{};
    r.spouseHomeBuyers = 8000;
    r.spouse31270 = 8000;
    r.mainFederalTax = 6537.84, r.spouseFederalTax = 5337.84;
    QTest::newRow("home buyers: first claims nothing") << r;

    // Home accessibility expenses (Schedule 12) of 15,000 and 10,000: 15,000 and 5,000.
    // 42000: 6,537.84 - 2,250 = 4,287.84; 6,537.84 - 750 = 5,787.84.
    r = SharedLimitRow{};
    r.mainAccessibility = 15000, r.spouseAccessibility = 10000;
    r.main31285 = 15000, r.spouse31285 = 5000;
    r.mainFederalTax = 4287.84, r.spouseFederalTax = 5787.84;
    QTest::newRow("home accessibility: the second gets what is left") << r;

    // 25,000 held to 20,000 (6,537.84 - 3,000 = 3,537.84); the spouse's 4,000: nothing.
    r = SharedLimitRow{};
    r.mainAccessibility = 25000, r.spouseAccessibility = 4000;
    r.main31285 = 20000, r.spouse31285 = 0;
    r.mainFederalTax = 3537.84, r.spouseFederalTax = 6537.84;
    QTest::newRow("home accessibility: first above the limit") << r;
}

void TstFormLines2022::limitsTheCoupleShares() {
    QFETCH(SharedLimitRow, row);
    std::unique_ptr<CFamilyTaxData> family = newReturn(9, 1980, true, 1982);
    IndividualTaxData& main = *family->getMainTaxData();
    IndividualTaxData& spouse = *family->getSpouseTaxData();
    baseT4(main);
    baseT4(spouse);
    auto enter = [](IndividualTaxData& p, double homeBuyers, double accessibility) {
        p.GetMainFormData()->setFloat(T1::fHomeBuyersEntered, homeBuyers);
        if (accessibility > 0)
            form(p, 157)->setFloat(TaxData_Sch12_2016::fExpenses, accessibility);
    };
    enter(main, row.mainHomeBuyers, row.mainAccessibility);
    enter(spouse, row.spouseHomeBuyers, row.spouseAccessibility);
    if (row.spouseCurrent)
        family->setCurIndv(CFamilyTaxData::kCurSpouse);
    family->Calculate(-1, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        const T1& m = *main.GetMainFormData();
        const T1& s = *spouse.GetMainFormData();
        COMPARE_CENTS(m.getFloat(T1::L369), row.main31270);
        COMPARE_CENTS(s.getFloat(T1::L369), row.spouse31270);
        COMPARE_CENTS(m.getFloat(T1::L398), row.main31285);
        COMPARE_CENTS(s.getFloat(T1::L398), row.spouse31285);
        COMPARE_CENTS(m.getFloat(T1::L420), row.mainFederalTax);
        COMPARE_CENTS(s.getFloat(T1::L420), row.spouseFederalTax);
        family->Calculate(-1, nullptr);
    }
    // Once the couple is no longer calculated together, the spouse's return claims its own
    // amounts up to the whole limits again.
    std::unique_ptr<IndividualTaxData> leftOut = family->DeCoupleTaxReturn(true);
    family->Calculate(-1, nullptr);
    const T1& alone = *family->getMainTaxData()->GetMainFormData();
    COMPARE_CENTS(alone.getFloat(T1::L369),
                  std::min(row.spouseHomeBuyers, taxcalc2022::kHomeBuyersMax));
    COMPARE_CENTS(alone.getFloat(T1::L398),
                  std::min(row.spouseAccessibility, taxcalc2022::kHomeAccessibilityMax));
}

QTEST_MAIN(TstFormLines2022)
#include "tst_formlines2022.moc"
