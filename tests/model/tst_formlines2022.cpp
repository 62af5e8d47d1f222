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
#include "fieldtable.h"
#include "individualtaxdata.h"
#include "mydatastream.h"
#include "ppgdatanewreturnbasic.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxdata_t1new.h"
#include "taxdataitems.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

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

void capitalGain(IndividualTaxData& p, double gain) {
    auto* sch3 = dynamic_cast<CTaxData_Schedule_3*>(form(p, 4));
    if (!sch3)
        return;
    using S3 = CTaxData_Schedule_3;
    sch3->AllocateMoreEquityEntries(1);
    sch3->setFloat(S3::equityId(0, S3::rProceeds), 50000 + gain);
    sch3->setFloat(S3::equityId(0, S3::rCost), 50000);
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
};

} // namespace

Q_DECLARE_METATYPE(Row)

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
    void spousalPlanWithdrawalReachesTheContributor_data();
    void spousalPlanWithdrawalReachesTheContributor();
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
    // deducted (23200) and taxed at 33 % = 3,300.00 on 40424.
    // NI = TI = 70,000 - 423.75 - 10,000 = 59,576.25 (as the base); Ontario as the base.
    // 42000 = 9,452.30 + 3,300.00 - 2,914.46 = 9,837.84; balance -57.93 + 3,300 = 3,242.07.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        addSlip(p, 8, {{13, 10000}});
        form(p, 29)->setFloat(TaxData_T1206New::fSplitOther, 10000);
    };
    r.line = T1::L40424, r.lineValue = 3300;
    r.taxableIncome = 59576.25, r.federalTax = 9837.84, r.provincialTax = 3404.23;
    r.result = 3242.07;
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
    //   CPP base 4.95 % x 56,500 (2,796.75) + EI 948 = 18,142.75) x 6.4 % = 1,161.14;
    //   42800 = 2,895.60. Balance 6,537.84 + 2,895.60 + 400 - 10,000 - 300 = -466.56.
    r = Row{};
    r.province = 13;
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        p.GetMainFormData()->setFloat(T1::L432, 400);
        p.GetMainFormData()->setFloat(T1::L441, 300);
    };
    r.line = T1::L432, r.lineValue = 400;
    r.taxableIncome = 59576.25, r.federalTax = 6537.84, r.provincialTax = 2895.60;
    r.result = -466.56;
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
    //   42800 = 8,128.78. Balance 15,840.30 + 8,128.78 = 23,969.08 (23,708.25 without).
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        capitalGain(p, 200000);
        form(p, 31);
    };
    r.line = T1::L417, r.lineValue = 15840.30;
    r.taxableIncome = 100000, r.federalTax = 15840.30, r.provincialTax = 8128.78;
    r.result = 23969.08;
    QTest::newRow("minimum tax above the regular tax") << r;

    // The same in Quebec: the abatement is 16.5 % of the minimum tax, 2,613.65 (2,613.6495)
    // instead of 16.5 % x 15,579.47. Balance 15,840.30 - 2,613.65 = 13,226.65.
    r.province = 11;
    r.line = T1::L440, r.lineValue = 2613.65;
    r.provincialTax = 0, r.result = 13226.65;
    QTest::newRow("minimum tax in Quebec: abatement on it") << r;

    // Base return with a minimum tax carryover of 500 from earlier years. Minimum tax 15 % x
    // (59,576.25 - 40,000) = 2,936.44 - 2,914.46 = 21.98, below the regular 6,537.84: the
    // whole 500 is recovered on 40427. 42000 = 6,037.84; balance -557.93.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        baseT4(p);
        form(p, 31)->setFloat(TaxData_T691New::fPriorCarryOver, 500);
    };
    r.line = T1::L40427, r.lineValue = 500;
    r.taxableIncome = 59576.25, r.federalTax = 6037.84, r.provincialTax = 3404.23;
    r.result = -557.93;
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
        capitalGain(p, 200000);
        form(p, 31);
    };
    r.line = T1::fCPPEmploymentOnly, r.lineValue = 0;
    r.taxableIncome = 100000, r.federalTax = 15840.30, r.provincialTax = 0;
    r.result = 13226.65;
    QTest::newRow("CPP through employment only: cleared in Quebec") << r;
    // Contributions of 500 payable on self-employment (Schedule 8, 42100) clear it too; 43500
    // rises by 500: balance -57.93 + 500 = 442.07.
    r = Row{};
    r.enter = [](IndividualTaxData& p) {
        form(p, 150)->setFloat(CppContributionForm::fOut5, 500);
        baseT4(p);
    };
    r.line = T1::fCPPEmploymentOnly, r.lineValue = 0;
    r.taxableIncome = 59576.25, r.federalTax = 6537.84, r.provincialTax = 3404.23;
    r.result = 442.07;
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

QTEST_MAIN(TstFormLines2022)
#include "tst_formlines2022.moc"
