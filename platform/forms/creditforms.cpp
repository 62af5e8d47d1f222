/*
 * Registers the fields and runs the calculations of a set of federal credit and deduction forms.
 * Each form's constructor passes addFields either a fixed FieldDef array or a FieldTable that a
 * function-local static builds once, on first use; loops in those builders create runs of numbered
 * ids such as fT1Input + i. Calculation entry points read values with getFloat and getInt and
 * write results with setFloat and setInt, and SUM_ENTRY generates the one-line entry points that
 * store the sum of the listed fields. Several forms split the work into steps (T2038, T691, T2209,
 * T1032, T1206) that must run in the order in which one step's writes feed the next step's reads.
 * Some amounts come from the taxcalc2022 functions.
 */
#include "creditforms.h"

#include "fieldtable.h"
#include "taxcalc2022.h"

#include <algorithm>

using namespace fld;

namespace {
// Who makes the pension split election: the pensioner transfers, the spouse receives.
const FieldChoice kPensionSplitRoles[] = {
    {0, "Transferring spouse or common-law partner (pensioner)"},
    {1, "Receiving spouse or common-law partner (pension transferee)"},
    {0, nullptr}};
} // namespace
using formhelp::atLeastZero;
using formhelp::sum;

// An entry point that adds the listed inputs into the result.
#define SUM_ENTRY(Class, Entry, result, ...)                                                       \
    int Class::Entry() {                                                                           \
        FORM_TRACE(#Entry);                                                                        \
        setFloat(result, sum(*this, {__VA_ARGS__}));                                               \
        return 0;                                                                                  \
    }

// ---- T929 ----
namespace {
const FieldDef kT929[] = {
    {TaxData_T929New::fIncome, "", "Earned income", M, H},
    {TaxData_T929New::fExpenses, "", "Disability supports expenses", M, 0},
    {TaxData_T929New::L21500, "21500", "Disability supports deduction", M,
     CField::CodeDerived | CALC},
};
}
// Passes the form type to the base, then registers kT929's three rows in table order.
TaxData_T929New::TaxData_T929New() : CTaxData_Form(kType) {
    addFields(kT929);
}
// The deduction is the smaller of the expenses and the earned income held at no less than zero.
// With both amounts positive, income of 3,200 and expenses of 5,000 give 3,200, while income of
// 40,000 and expenses of 1,200 give 1,200.
int TaxData_T929New::Calculate01() {
    FORM_TRACE("Calculate01");
    setFloat(L21500, std::min(getFloat(fExpenses), atLeastZero(getFloat(fIncome))));
    return 0;
}

// ---- T1172 ----
namespace {
// Only fIndicatorA and fIndicatorB decide which amount selectedAmount returns. fAmountB and
// fAmountC are entered, and fAmountA is written from fPayments.
const FieldDef kT1172[] = {
    {TaxData_T1172New::fProvince, "", "Province", I, H},
    {TaxData_T1172New::fFirstName, "", "First name", T, CALC},
    {TaxData_T1172New::fLastName, "", "Last name", T, CALC},
    {TaxData_T1172New::fAddress, "", "Address", T, CALC},
    {TaxData_T1172New::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {TaxData_T1172New::fPayments, "", "Accumulated income payments", M, CALC},
    {TaxData_T1172New::fAmountA, "", "Additional tax", M, CALC},
    {TaxData_T1172New::fAmountB, "", "Additional tax (Quebec)", M, 0},
    {TaxData_T1172New::fAmountC, "", "Additional tax (non-resident)", M, 0},
    {TaxData_T1172New::fIndicatorA, "", "Resident of Quebec", I, TICK},
    {TaxData_T1172New::fIndicatorB, "", "Non-resident", I, TICK},
    {TaxData_T1172New::F68270, "68270", "Accumulated income payments received", M, 0},
    {TaxData_T1172New::F68280, "68280",
     "Accumulated income payments transferred to an RRSP, SPP or RDSP", M, 0},
};
}
TaxData_T1172New::TaxData_T1172New() : CTaxData_Form(kType) {
    addFields(kT1172);
}
// The general additional tax is the payments themselves; no rate is applied here.
int TaxData_T1172New::Calculate01() {
    FORM_TRACE("Calculate01");
    setFloat(fAmountA, getFloat(fPayments));
    return 0;
}
// The Quebec tick is checked first, so when both ticks are set the Quebec amount wins over the
// non-resident one. With neither tick set, the general amount fAmountA is returned.
double TaxData_T1172New::selectedAmount() const {
    if (getInt(fIndicatorA))
        return getFloat(fAmountB);
    if (getInt(fIndicatorB))
        return getFloat(fAmountC);
    return getFloat(fAmountA);
}

// ---- T1212 ----
namespace {
// Calculate01 reads only the first three rows; the amount added to income, F65210 and the business
// investment loss are not read.
const FieldDef kT1212[] = {
    {TaxData_T1212New::fLastYear, "", "Cumulative net investment loss to the end of 2021", M, C},
    {TaxData_T1212New::fExpenses, "", "Investment expenses", M, 0},
    {TaxData_T1212New::fIncome, "", "Investment income", M, 0},
    {TaxData_T1212New::fAddToT1, "", "Amount added to income", M, 0},
    {TaxData_T1212New::fResult, "", "Cumulative net investment loss to the end of 2022", M, CALC},
    {TaxData_T1212New::F65210, "65210", "Net investment loss for 2022", M, 0},
    {TaxData_T1212New::fGrossBusinessLoss, "21699", "Gross business investment loss", M, 0},
};
}
TaxData_T1212New::TaxData_T1212New() : CTaxData_Form(kType) {
    addFields(kT1212);
}
// Last year's balance plus the expenses, less the income, with no floor. For example, 1,000 + 500
// − 300 gives 1,200, while income of 2,000 instead gives −500.
int TaxData_T1212New::Calculate01() {
    FORM_TRACE("Calculate01");
    setFloat(fResult, getFloat(fLastYear) + getFloat(fExpenses) - getFloat(fIncome));
    return 0;
}

// ---- T2038 ----
namespace {
// fT1229A and fT1229B feed line C, and fT1Amount caps line D. fT691Amount, fT1AmountB and fThird
// are not read by the steps here.
const FieldDef kT2038[] = {
    {TaxData_T2038New::fT1229A, "", "Exploration expenses renounced (T1229)", M, CALC},
    {TaxData_T2038New::fT1229B, "", "Flow-through mining expenditure (T1229)", M, CALC},
    {TaxData_T2038New::fLineC, "", "Investment tax credit available", M, CALC},
    {TaxData_T2038New::fT1Amount, "", "Federal tax", M, H},
    {TaxData_T2038New::fLineD, "", "Credit that can be applied", M, CALC},
    {TaxData_T2038New::fT691Amount, "", "Minimum tax", M, H},
    {TaxData_T2038New::fT1AmountB, "", "Other federal credits", M, H},
    {TaxData_T2038New::fResult, "41200", "Investment tax credit", M, CField::CodeDerived | CALC},
    {TaxData_T2038New::fResultMinTax, "", "Investment tax credit under minimum tax", M, CALC},
    {TaxData_T2038New::fThird, "45400", "Refund of investment tax credit", M, CField::CodeDerived},
};
}
TaxData_T2038New::TaxData_T2038New() : CTaxData_Form(kType) {
    addFields(kT2038);
}
// First of three steps that run in order. Line C is the sum of the two T1229 amounts, and the next
// step reads it: 2,000 + 1,000 gives 3,000.
void TaxData_T2038New::CalculateToLineC() {
    FORM_TRACE("CalculateToLineC");
    setFloat(fLineC, getFloat(fT1229A) + getFloat(fT1229B));
}
// Line D caps line C at the federal tax held at no less than zero, so fT1Amount must be set before
// this step. Line C of 3,000 with federal tax of 2,500 gives 2,500; with federal tax of 4,000 it
// gives 3,000.
void TaxData_T2038New::CalculateToLineD() {
    FORM_TRACE("CalculateToLineD");
    setFloat(fLineD, std::min(getFloat(fLineC), atLeastZero(getFloat(fT1Amount))));
}
// Both results copy line D, which the previous step must already have written. The minimum-tax
// result is 0 unless the caller passes true, so a line D of 2,500 gives 2,500 and 2,500, or 2,500
// and 0.
void TaxData_T2038New::CalculateToEnd(bool minimumTax) {
    FORM_TRACE("CalculateToEnd");
    setFloat(fResult, getFloat(fLineD));
    setFloat(fResultMinTax, minimumTax ? getFloat(fLineD) : 0.0);
}

// ---- T2204 ----
namespace {
// fEITotal and fField feed both paths of calculate. The CPP rows, the self-employment rows and
// L448 are not read there.
const FieldDef kT2204[] = {
    {TaxData_T2204_New::fFlagA, "", "Has EI insurable earnings", I, H},
    {TaxData_T2204_New::fFlagB, "", "Has CPP pensionable earnings", I, H},
    {TaxData_T2204_New::fEITotal, "", "EI premiums deducted", M, CALC},
    {TaxData_T2204_New::fInsurable, "", "EI insurable earnings", M, CALC},
    {TaxData_T2204_New::fCPPTotal, "", "CPP contributions deducted", M, CALC},
    {TaxData_T2204_New::fPensionable, "", "CPP pensionable earnings", M, CALC},
    {TaxData_T2204_New::fSelfEmployment, "", "Self-employment earnings", M, 0},
    {TaxData_T2204_New::fSch13, "", "EI premiums on self-employment", M, CALC},
    {TaxData_T2204_New::fIndicator, "", "Amounts entered by hand", I, TICK},
    {TaxData_T2204_New::fField, "31200", "Employment insurance premiums through employment", M,
     CField::CodeDerived},
    {TaxData_T2204_New::L450, "45000", "Employment insurance overpayment", M,
     CField::CodeDerived | CALC},
    {TaxData_T2204_New::L448, "44800", "CPP overpayment", M, CField::CodeDerived},
};
}
TaxData_T2204_New::TaxData_T2204_New() : CTaxData_Form(kType) {
    addFields(kT2204);
}
// While the indicator is clear, the EI premiums through employment and the self-employment
// earnings are reported as calculated, whatever their table flags. Once amounts are entered by
// hand, the base rules decide again.
bool TaxData_T2204_New::isFieldCalculated(const CField& f) const {
    if ((f.id() == fField || f.id() == fSelfEmployment) && getInt(fIndicator) == 0)
        return true;
    return CTaxData_Form::isFieldCalculated(f);
}
int TaxData_T2204_New::calculate() {
    FORM_TRACE("calculate");
    // EI premiums deducted count up to the year's maximum (31200); the rest comes back (45000).
    if (getInt(fIndicator) != 0) {
        // With amounts entered by hand, the overpayment is the premiums deducted less the
        // hand-entered amount, rounded to cents and floored at zero: 1,200 less 1,000 gives 200,
        // and 900 less 1,000 gives 0. Returning here leaves the hand-entered fField as it is.
        setFloat(L450, atLeastZero(taxcalc2022::roundCents(getFloat(fEITotal) - getFloat(fField))));
        return 0;
    }
    // Otherwise the shared contribution calculation receives only the province and the premiums
    // deducted; every other TaxInput member keeps its default. Both fField and the overpayment are
    // taken from its result, which overwrites any earlier fField.
    taxcalc2022::TaxInput in;
    in.province = taxcalc2022::jurisdictionFromNumber(getMainTaxProvince());
    in.eiPremiums = getFloat(fEITotal);
    const taxcalc2022::ContributionResult r = taxcalc2022::computeContributions(in);
    setFloat(fField, r.eiPremiums);
    setFloat(L450, r.eiOverpayment);
    return 0;
}

// ---- GST370 ----
namespace {
const FieldDef kGST370[] = {
    {CTaxData_GST370::fFirstName, "", "First name", T, CALC},
    {CTaxData_GST370::fLastName, "", "Last name", T, CALC},
    {CTaxData_GST370::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {CTaxData_GST370::fTaxYear, "", "Tax year", T, CALC},
    {CTaxData_GST370::fExpenses, "", "Eligible expenses including GST/HST", M, 0},
    {CTaxData_GST370::L457, "45700", "Employee and partner GST/HST rebate", M, CField::CodeDerived},
};
}
CTaxData_GST370::CTaxData_GST370() : CTaxData_Form(kType) {
    addFields(kGST370);
}
// Computes nothing, so L457 and the identity fields keep whatever values they hold.
int CTaxData_GST370::Calculate01() {
    FORM_TRACE("Calculate01");
    return 0;
}

// ---- T1206 ----
namespace {
// fIn1 to fIn3 hold the T1 amounts that cap the split income in CalculateTOSI. The coded 683x0
// rows are not read by either step here.
const FieldDef kT1206[] = {
    {TaxData_T1206New::fSplitDividends, "", "Taxable dividends that are split income", M, 0},
    {TaxData_T1206New::fSplitOther, "", "Interest and partnership income that is split income", M,
     0},
    {TaxData_T1206New::fIn1, "12000", "Taxable dividends", M, H | CField::CodeDerived},
    {TaxData_T1206New::fIn2, "12100", "Interest and other investment income", M,
     H | CField::CodeDerived},
    {TaxData_T1206New::fIn3, "12200", "Net partnership income", M, H | CField::CodeDerived},
    {TaxData_T1206New::fOut1, "", "Total split income", M, CALC},
    {TaxData_T1206New::fOut2, "", "Split income included in net income", M, CALC},
    {TaxData_T1206New::fOut3, "23200", "Deduction for split income", M, CField::CodeDerived | CALC},
    {TaxData_T1206New::fForSch11, "", "Split income for the tuition claim", M, H},
    {TaxData_T1206New::fForT1, "40424", "Federal tax on split income", M,
     CField::CodeDerived | CALC},
    {TaxData_T1206New::fFed1, "", "Federal dividend tax credit on split income", M, CALC},
    {TaxData_T1206New::fFed2, "", "Federal foreign tax credit on split income", M, CALC},
    {TaxData_T1206New::fFed3, "", "Disability amount", M, CALC},
    {TaxData_T1206New::fFed4, "", "Other credits", M, CALC},
    {TaxData_T1206New::fFederalTax, "", "Federal tax on split income", M, CALC},
    {TaxData_T1206New::fFlag, "", "Split income applies", I, H},
    {TaxData_T1206New::F68330, "68330", "Taxable amount of dividends included in split income", M,
     0},
    {TaxData_T1206New::F68340, "68340",
     "Taxable amount of other than eligible dividends included in split income", M, 0},
    {TaxData_T1206New::F68360, "68360", "Split income deducted at line 23200", M, 0},
};
}
TaxData_T1206New::TaxData_T1206New() : CTaxData_Form(kType) {
    addFields(kT1206);
}
void TaxData_T1206New::CalculateTOSI() {
    FORM_TRACE("CalculateTOSI");
    // Split income is at most what the return reports on the lines it comes from.
    const double dividends =
        std::min(atLeastZero(getFloat(fSplitDividends)), atLeastZero(getFloat(fIn1)));
    const double other = std::min(atLeastZero(getFloat(fSplitOther)),
                                  atLeastZero(getFloat(fIn2)) + atLeastZero(getFloat(fIn3)));
    const double total = taxcalc2022::roundCents(dividends + other);
    // The same total goes to the total, the amount in net income, the deduction and the tuition
    // amount, so these four fields always match after this step.
    setFloat(fOut1, total);
    setFloat(fOut2, total);
    // Taxed here at the top rate, so taken out of the income the brackets tax.
    setFloat(fOut3, total);
    setFloat(fForSch11, total);
    // The tax is the shared split-income function applied to the rounded total. The flag follows
    // whether present holds for that total.
    setFloat(fForT1, taxcalc2022::taxOnSplitIncome(total));
    setInt(fFlag, formhelp::present(total) ? 1 : 0);
}
// Copies the tax that CalculateTOSI wrote, so it must run after that step; run first, it copies
// whatever fForT1 already holds.
void TaxData_T1206New::CalculateFederal() {
    FORM_TRACE("CalculateFederal");
    setFloat(fFederalTax, getFloat(fForT1));
}

// ---- T626 ----
namespace {
const FieldDef kT626[] = {
    {TaxData_T626_New::fIncome, "", "Qualifying foreign employment income", M, 0},
    {TaxData_T626_New::fCredit, "", "Overseas employment tax credit", M, 0},
};
}
TaxData_T626_New::TaxData_T626_New() : CTaxData_Form(kType) {
    addFields(kT626);
}
// Changes no field; both amounts stay as entered.
int TaxData_T626_New::calculate() {
    FORM_TRACE("calculate");
    return 0;
}

// ---- T691 ----
namespace {
// The table is built once, the first time a T691 is made, and every later T691 uses it. Since
// C++11, initialising the function-local static is thread-safe.
const FieldTable& t691Table() {
    static const FieldTable t = [] {
        FieldTable t;
        // Ten numbered inputs take ids fT1Input to fT1Input + 9, labelled from 1. The T691Input
        // enum below indexes exactly these ten slots, so the two must change together.
        for (int i = 0; i < 10; ++i)
            t.addf(TaxData_T691New::fT1Input + i, M, H, "", "T1 amount %d", i + 1);
        t.add(TaxData_T691New::fSch3A, "", "Capital gains", M, CALC)
            .add(TaxData_T691New::fSch3B, "", "Capital gains eligible for the deduction", M, CALC)
            .add(TaxData_T691New::fT1170A, "", "Capital gains on gifts", M, CALC)
            .add(TaxData_T691New::fT1170B, "", "Gifts of certain capital property", M, CALC)
            .add(TaxData_T691New::fT1206A, "", "Split income", M, CALC)
            .add(TaxData_T691New::fT1206B, "", "Tax on split income", M, CALC)
            .add(TaxData_T691New::fLine65, "", "Adjusted taxable income", M, CALC)
            .add(TaxData_T691New::fCarryOver, "", "Minimum tax carryover", M, CALC)
            .add(TaxData_T691New::fLine102, "", "Minimum tax before credits", M, CALC);
        // Four investment-credit inputs take ids fT2038 to fT2038 + 3; CalculateToLine95 reads
        // only the first.
        for (int i = 0; i < 4; ++i)
            t.addf(TaxData_T691New::fT2038 + i, M, H, "", "Investment tax credit amount %d", i + 1);
        t.add(TaxData_T691New::fLine95, "", "Minimum tax above the federal tax", M, CALC)
            .add(TaxData_T691New::fResult, "", "Minimum tax", M, CALC)
            .add(TaxData_T691New::fT2209A, "", "Foreign tax credit for minimum tax", M, CALC)
            .add(TaxData_T691New::fT2209B, "", "Foreign taxes paid", M, CALC)
            .add(TaxData_T691New::fT2209C, "", "Foreign income", M, CALC)
            .add(TaxData_T691New::fIndicator1, "", "Minimum tax indicator 1", I, H)
            .add(TaxData_T691New::fGuard1, "", "Minimum tax value 1", M, H)
            .add(TaxData_T691New::fIndicator2, "", "Minimum tax indicator 2", I, H)
            .add(TaxData_T691New::fGuard2, "", "Minimum tax value 2", M, H)
            .add(TaxData_T691New::fIndicator3, "", "Minimum tax indicator 3", I, H)
            .add(TaxData_T691New::fGuard3, "", "Minimum tax value 3", M, H)
            .add(TaxData_T691New::fForT1, "", "Minimum tax for the T1", M, H)
            .add(TaxData_T691New::fPriorCarryOver, "", "Minimum tax carryover from prior years", M,
                 C)
            .add(TaxData_T691New::fRegularTax, "", "Basic federal tax before the carryover", M, H)
            .add(TaxData_T691New::fForQuebec, "", "Minimum tax for the Quebec abatement", M, H)
            .add(TaxData_T691New::fCarryForward, "", "Minimum tax carryover to later years", M,
                 CALC);
        // These four coded rows are added without a flags argument, so they take add's default.
        t.add(TaxData_T691New::F6782, "6782", "Carrying charges on tax shelters and partnerships",
              M)
            .add(TaxData_T691New::F6783, "6783",
                 "Rental and leasing losses from capital cost allowance", M)
            .add(TaxData_T691New::F6784, "6784", "Limited or non-active partnership losses", M)
            .add(TaxData_T691New::F6786, "6786", "Resource expenses and depletion allowances", M);
        return t;
    }();
    return t;
}
} // namespace

// Every T691 registers the same shared table by pointer and count.
TaxData_T691New::TaxData_T691New() : CTaxData_Form(kType) {
    addFields(t691Table().data(), t691Table().size());
}
// The T1 inputs, in the order the person's calculation fills them.
namespace {
// Each name is an offset from fT1Input: iTotal is 0 and iCredits is 9, which covers the table's
// ten inputs.
enum T691Input {
    iTotal,
    iNet,
    iTaxable,
    iGains,
    iDividends,
    iOtherDividends,
    iCarrying,
    iExploration,
    iOther,
    iCredits
};
}
void TaxData_T691New::CalculateToLine65andMinitaxCarryOverAndLine102() {
    FORM_TRACE("CalculateToLine65andMinitaxCarryOverAndLine102");
    // The eligible part of the dividends is the total less the other dividends. For example,
    // 10,000 with 4,000 other gives a gross-up computed on 6,000 and 4,000. The adjusted income
    // then comes from taxable income, gains and that gross-up, and the minimum tax comes from that
    // income and the credits slot.
    const double dividends = getFloat(fT1Input + iDividends);
    const double other = getFloat(fT1Input + iOtherDividends);
    const double grossUp = taxcalc2022::dividendGrossUp(dividends - other, other);
    setFloat(fLine65, taxcalc2022::minimumTaxAdjustedIncome(getFloat(fT1Input + iTaxable),
                                                            getFloat(fT1Input + iGains), grossUp));
    // The basic minimum tax credit: the federal credits that also reduce minimum tax.
    setFloat(fLine102, taxcalc2022::minimumTax(getFloat(fLine65), getFloat(fT1Input + iCredits)));
    // The minimum tax counts as applying only when it passes the regular tax by at least 0.009, so
    // a smaller difference counts as none: 5,000 against 4,999.995 gives 0 for the Quebec amount.
    // fRegularTax must be set before this step.
    const bool applies = getFloat(fLine102) - getFloat(fRegularTax) >= 0.009;
    setFloat(fForQuebec, applies ? getFloat(fLine102) : 0.0);
}
// Reads fLine102, so it runs after CalculateToLine65andMinitaxCarryOverAndLine102. Minimum tax of
// 5,000 against 4,200 in the first investment-credit input gives 800; an input above 5,000 gives
// 0.
void TaxData_T691New::CalculateToLine95() {
    FORM_TRACE("CalculateToLine95");
    // The minimum tax above the federal tax (first investment-credit input): what the
    // taxpayer pays more, and may recover in the next seven years.
    setFloat(fLine95, atLeastZero(taxcalc2022::roundCents(getFloat(fLine102) - getFloat(fT2038))));
}
// Runs after CalculateToLine95, whose excess it reads. A year with an excess owes the minimum tax
// and recovers no carryover. A year without one owes none and recovers prior carryover up to the
// room between regular and minimum tax. For example, regular tax of 6,000, minimum tax of 5,000
// and a prior carryover of 1,500 give 1,000 applied and 500 carried forward. With an excess of 800
// and the same prior amount, nothing is applied and 2,300 goes forward.
void TaxData_T691New::CalculateToEnd() {
    FORM_TRACE("CalculateToEnd");
    const double excess = getFloat(fLine95);
    setFloat(fResult, formhelp::present(excess) ? getFloat(fLine102) : 0.0);
    setFloat(fForT1, getFloat(fResult));
    // A carryover is recovered only in a year the regular tax is above the minimum tax.
    const double room = atLeastZero(getFloat(fRegularTax) - getFloat(fLine102));
    const double prior = atLeastZero(getFloat(fPriorCarryOver));
    const double applied = formhelp::present(excess) ? 0.0 : std::min(prior, room);
    setFloat(fCarryOver, taxcalc2022::roundCents(applied));
    setFloat(fCarryForward, taxcalc2022::roundCents(prior - applied + excess));
}

// ---- T936 ----
namespace {
const FieldTable& t936Table() {
    static const FieldTable t = [] {
        FieldTable t;
        // kInputs numbered inputs take ids from fInput, labelled from 1, followed by the result
        // and the capital loss.
        for (int i = 0; i < TaxData_T936New::kInputs; ++i)
            t.addf(TaxData_T936New::fInput + i, M, CALC, "", "Investment income or expense %d",
                   i + 1);
        t.add(TaxData_T936New::fResult, "", "Cumulative net investment loss", M, CALC);
        // Rows added without a flags argument take add's default.
        t.add(TaxData_T936New::fAccumulatedCapitalLoss, "", "Accumulated capital loss", M);
        t.add(TaxData_T936New::F68080, "68080",
              "Farming and fishing losses of a limited or non-active partner", M)
            .add(TaxData_T936New::F68100, "68100", "Other investment expenses", M)
            .add(TaxData_T936New::F68110, "68110", "Other investment income (line 13000)", M)
            .add(TaxData_T936New::F68140, "68140",
                 "Taxable capital gains from limited or non-active partnerships", M)
            .add(TaxData_T936New::F68150, "68150", "Other taxable capital gains of partnerships",
                 M);
        return t;
    }();
    return t;
}
} // namespace
TaxData_T936New::TaxData_T936New() : CTaxData_Form(kType) {
    addFields(t936Table().data(), t936Table().size());
}
// Adds every numbered input as stored, so an input held as a negative lowers the result: inputs of
// 1,000, −400 and 0 give 600. fAccumulatedCapitalLoss and the coded rows are not part of the sum.
int TaxData_T936New::Calculate01() {
    FORM_TRACE("Calculate01");
    double s = 0.0;
    for (int i = 0; i < kInputs; ++i)
        s += getFloat(fInput + i);
    setFloat(fResult, s);
    return 0;
}

// ---- T2209 ----
namespace {
// The four slip rows hold foreign income and tax from T5 and T3 slips, which both steps add to the
// entered amounts. fSumLess caps the credit in Calculate01.
const FieldDef kT2209[] = {
    {TaxData_T2209_2036::fCountry, "", "Country", T, DESC},
    {TaxData_T2209_2036::fIncome, "", "Net foreign non-business income", M, 0},
    {TaxData_T2209_2036::fTaxPaid, "", "Non-business income tax paid to a foreign country", M, 0},
    {TaxData_T2209_2036::fIncomeBase, "", "Net income for the credit", M, CALC},
    {TaxData_T2209_2036::fKeepBase, "", "Net income for the credit entered by hand", B, 0},
    {TaxData_T2209_2036::fT1Amount, "", "Basic federal tax", M, H},
    {TaxData_T2209_2036::fSum, "", "Federal tax before the credit", M, H},
    {TaxData_T2209_2036::fSumLess, "", "Federal tax less other credits", M, H},
    {TaxData_T2209_2036::fAdjusted, "", "Foreign tax above 15% of the income", M, CALC},
    {TaxData_T2209_2036::fFed1, "40500", "Federal foreign tax credit", M,
     CField::CodeDerived | CALC},
    {TaxData_T2209_2036::fFed2, "", "Federal foreign tax credit (business)", M, 0},
    {TaxData_T2209_2036::fFed3, "", "Foreign tax not credited", M, CALC},
    {TaxData_T2209_2036::fProv1, "", "Foreign income for the provincial credit", M, CALC},
    {TaxData_T2209_2036::fProv2, "", "Foreign tax for the provincial credit", M, CALC},
    {TaxData_T2209_2036::fProv3, "", "Federal credit claimed", M, CALC},
    {TaxData_T2209_2036::fProv4, "", "Net income for the provincial credit", M, CALC},
    {TaxData_T2209_2036::fFurther1, "", "Foreign income for minimum tax", M, H},
    {TaxData_T2209_2036::fFurther2, "", "Foreign tax for minimum tax", M, H},
    {TaxData_T2209_2036::fSlip1, "", "Foreign income from T5 slips", M, CALC},
    {TaxData_T2209_2036::fSlip2, "", "Foreign tax from T5 slips", M, CALC},
    {TaxData_T2209_2036::fSlip3, "", "Foreign income from T3 slips", M, CALC},
    {TaxData_T2209_2036::fSlip4, "", "Foreign tax from T3 slips", M, CALC},
};
}
TaxData_T2209_2036::TaxData_T2209_2036() : CTaxData_Form(kType) {
    addFields(kT2209);
}
// Foreign tax above 15% of the foreign income cannot be credited. The excess is the tax paid
// (entered plus both slip amounts) less 15% of the total income floored at zero, and is itself
// floored at zero. For example, 2,000 paid on income of 10,000 gives 2,000 − 1,500 = 500.
// Calculate01 subtracts this value, so this step must come first.
void TaxData_T2209_2036::Adjust15Percent() {
    FORM_TRACE("Adjust15Percent");
    const double paid = getFloat(fTaxPaid) + getFloat(fSlip2) + getFloat(fSlip4);
    const double income = getFloat(fIncome) + getFloat(fSlip1) + getFloat(fSlip3);
    setFloat(fAdjusted, atLeastZero(paid - 0.15 * atLeastZero(income)));
}
// The creditable tax is what was paid less that excess, capped by the federal tax left after other
// credits; the part not credited goes to fFed3. For example, 2,000 paid, 500 adjusted and 1,200 of
// federal tax left give a credit of 1,200 and 300 not credited. fSumLess must be filled before
// this step.
int TaxData_T2209_2036::Calculate01() {
    FORM_TRACE("Calculate01");
    const double paid =
        getFloat(fTaxPaid) + getFloat(fSlip2) + getFloat(fSlip4) - getFloat(fAdjusted);
    setFloat(fFed1, std::min(atLeastZero(paid), atLeastZero(getFloat(fSumLess))));
    setFloat(fFed3, atLeastZero(paid - getFloat(fFed1)));
    return 0;
}

// ---- T2017 ----
namespace {
const FieldDef kT2017[] = {
    {TaxData_T2017New::fReserve, "", "Reserves on dispositions of capital property", M, 0},
    {TaxData_T2017New::fResult, "", "Capital gains from reserves", M, CALC},
    {TaxData_T2017New::F66843, "66843",
     "Qualified farm or fishing property: reserve claimed for 2022", M, 0},
    {TaxData_T2017New::F66844, "66844",
     "Qualified farm or fishing property: reserve brought in from 2021", M, 0},
    {TaxData_T2017New::F66850, "66850", "Other property: reserve brought in from 2021", M, 0},
    {TaxData_T2017New::F66883, "66883", "Other property: reserve claimed for 2022", M, 0},
    {TaxData_T2017New::F66905, "66905", "Other property: capital gain from the reserve", M, 0},
};
}
TaxData_T2017New::TaxData_T2017New() : CTaxData_Form(kType) {
    addFields(kT2017);
}
// The result is the sum of fReserve alone; the five coded reserve rows are not read.
SUM_ENTRY(TaxData_T2017New, Calculate01, fResult, fReserve)

// ---- T1A ----
namespace {
const FieldTable& t1aTable() {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(TaxData_T1ANew::fFullName, "", "Name", T, CALC)
            .add(TaxData_T1ANew::fAddress, "", "Address", T, CALC)
            .add(TaxData_T1ANew::fSIN, "", "Social insurance number", T, SINNUM | CALC)
            .add(TaxData_T1ANew::fFirstName, "", "First name", T, H)
            .add(TaxData_T1ANew::fLastName, "", "Last name", T, H)
            .add(TaxData_T1ANew::fPhone, "", "Telephone number", T, CALC);
        // Nine income amounts and ten deduction amounts take ids in runs from fIncome and fAmount,
        // each labelled from 1.
        for (int i = 0; i < 9; ++i)
            t.addf(TaxData_T1ANew::fIncome + i, M, H, "", "Income amount %d", i + 1);
        for (int i = 0; i < 10; ++i)
            t.addf(TaxData_T1ANew::fAmount + i, M, H, "", "Deduction amount %d", i + 1);
        t.add(TaxData_T1ANew::fSum, "", "Other income", M, H)
            .add(TaxData_T1ANew::fIndicator, "", "Other income entered by hand", I, TICK)
            .add(TaxData_T1ANew::fSch3Loss, "", "Net capital loss", M, CALC)
            .add(TaxData_T1ANew::fLoss, "", "Non-capital loss for the year", M)
            .add(TaxData_T1ANew::fYear1, "", "Loss applied to 2019", M)
            .add(TaxData_T1ANew::fYear2, "", "Loss applied to 2020", M)
            .add(TaxData_T1ANew::fYear3, "", "Loss applied to 2021", M)
            .add(TaxData_T1ANew::fResult, "", "Total loss carried back", M, CALC);
        return t;
    }();
    return t;
}
} // namespace
TaxData_T1ANew::TaxData_T1ANew() : CTaxData_Form(kType) {
    addFields(t1aTable().data(), t1aTable().size());
}
// The loss carried back is the sum of the three years' amounts: 1,000, 2,000 and 500 give 3,500.
// The year's loss in fLoss is not an input of that sum.
SUM_ENTRY(TaxData_T1ANew, Calculate01, fResult, fYear1, fYear2, fYear3)

// ---- T657 ----
namespace {
// Only L254 has a line code here; Calculate01 reads none of these rows.
const FieldDef kT657[] = {
    {TaxData_T657New::fSch3, "", "Capital gains from Schedule 3", M, H},
    {TaxData_T657New::fT2017, "", "Capital gains from reserves", M, H},
    {TaxData_T657New::fT936, "", "Cumulative net investment loss", M, H},
    {TaxData_T657New::fOther, "", "Capital gains deduction claimed in prior years", M, 0},
    {TaxData_T657New::fT1A, "", "Net capital losses of other years", M, H},
    {TaxData_T657New::fT1B, "", "Allowable business investment losses", M, H},
    {TaxData_T657New::L254, "25400", "Capital gains deduction", M, CField::CodeDerived},
};
}
TaxData_T657New::TaxData_T657New() : CTaxData_Form(kType) {
    addFields(kT657);
}
// Changes no field, so the capital gains deduction keeps the value it holds.
int TaxData_T657New::Calculate01() {
    FORM_TRACE("Calculate01");
    return 0;
}

// ---- T2222 ----
namespace {
// The four day counts use fDays1 and the three ids after it, so those four ids belong to this
// table.
const FieldDef kT2222[] = {
    {CTaxData_T2222::fIncome, "", "Net income", M, H},
    {CTaxData_T2222::fResidency, "", "Residency deduction", M, CALC},
    {CTaxData_T2222::fTravel, "", "Travel deduction", M, CALC},
    {CTaxData_T2222::L255, "25500", "Northern residents deductions", M, CField::CodeDerived | CALC},
    {CTaxData_T2222::fDays1, "", "Days in the prescribed zone (residency)", M, 0},
    {CTaxData_T2222::fDays1 + 1, "", "Days in the prescribed zone (residency, shared)", M, 0},
    {CTaxData_T2222::fDays1 + 2, "", "Days in the intermediate zone (residency)", M, 0},
    {CTaxData_T2222::fDays1 + 3, "", "Days in the intermediate zone (residency, shared)", M, 0},
};
}
CTaxData_T2222::CTaxData_T2222() : CTaxData_Form(kType) {
    addFields(kT2222);
}
// The deduction is the residency part plus the travel part: 8,000 and 1,500 give 9,500. Net income
// and the day counts are not read.
SUM_ENTRY(CTaxData_T2222, Calculate01, L255, fResidency, fTravel)

// ---- T5004 ----
namespace {
const FieldDef kT5004[] = {
    {TaxData_T5004::fStreet, "", "Address", T, CALC},
    {TaxData_T5004::fFullName, "", "Name", T, CALC},
    {TaxData_T5004::fShelter, "", "Tax shelter identification number", T, 0},
    {TaxData_T5004::fAmount, "", "Loss or deduction claimed", M, 0},
    {TaxData_T5004::F6765, "6765", "Total tax shelter losses and deductions claimed", M, 0},
};
}
TaxData_T5004::TaxData_T5004() : CTaxData_Form(kType) {
    addFields(kT5004);
}
int TaxData_T5004::Calculate01() {
    FORM_TRACE("Calculate01");
    return 0;
}

// ---- CPT20 ----
namespace {
const FieldTable& cpt20Table() {
    static const FieldTable t = [] {
        FieldTable t;
        // The chained adds register the identity, plan and election rows; choices attaches the
        // no/yes list to fElectionKind only.
        t.add(TaxData_CPT20_New::fFirstName, "", "First name", T, CALC)
            .add(TaxData_CPT20_New::fLastName, "", "Last name", T, CALC)
            .add(TaxData_CPT20_New::fAddress, "", "Address", T, CALC)
            .add(TaxData_CPT20_New::fSIN, "", "Social insurance number", T, SINNUM | CALC)
            .add(TaxData_CPT20_New::fT1Text, "", "Occupation", T, H)
            .add(TaxData_CPT20_New::fPlan, "", "Contribution form (1 Schedule 8, 2 RC381)", I, H)
            .add(TaxData_CPT20_New::fPlanAmount, "", "Contributions on the contribution form", M, H)
            .add(TaxData_CPT20_New::fElectedAmount, "", "Elected employment earnings", M)
            .add(TaxData_CPT20_New::fElectionKind, "", "Election on employment income", I)
            .choices({TaxData_CPT20_New::fElectionKind}, choices::kNoYes);
        // Each employer n from 1 to kEntries gets three fields at entryId(n, 0), (n, 1) and (n,
        // 2): earnings, contributions and pensionable earnings. clearEntry and setEntryN write the
        // same slots.
        for (int n = 1; n <= TaxData_CPT20_New::kEntries; ++n) {
            t.addf(TaxData_CPT20_New::entryId(n, 0), M, CALC, "", "Employer %d: earnings", n);
            t.addf(TaxData_CPT20_New::entryId(n, 1), M, CALC, "", "Employer %d: contributions", n);
            t.addf(TaxData_CPT20_New::entryId(n, 2), M, CALC, "",
                   "Employer %d: pensionable earnings", n);
        }
        return t;
    }();
    return t;
}
} // namespace
TaxData_CPT20_New::TaxData_CPT20_New() : CTaxData_Form(kType) {
    addFields(cpt20Table().data(), cpt20Table().size());
}
// Changes no field.
int TaxData_CPT20_New::calculate() {
    FORM_TRACE("calculate");
    return 0;
}
// Zeroes all three amounts of every employer, kEntries × 3 fields in all.
void TaxData_CPT20_New::clearEntry() {
    for (int n = 1; n <= kEntries; ++n)
        for (int k = 0; k < 3; ++k)
            setFloat(entryId(n, k), 0.0);
}
// Employers are numbered from 1. An n of 0, a negative n or one above kEntries writes nothing and
// gives no signal.
void TaxData_CPT20_New::setEntryN(int n, double a, double b, double c) {
    if (n < 1 || n > kEntries)
        return;
    setFloat(entryId(n, 0), a);
    setFloat(entryId(n, 1), b);
    setFloat(entryId(n, 2), c);
}
// True when present holds for the elected employment earnings.
bool TaxData_CPT20_New::hadElectedIncomeToPayCPP() const {
    return formhelp::present(getFloat(fElectedAmount));
}
// Needs both an elected amount and an election kind of 1; an elected amount with kind 0 gives
// false.
bool TaxData_CPT20_New::hadElectedF399IncomeToPayCPP() const {
    return hadElectedIncomeToPayCPP() && getInt(fElectionKind) == 1;
}

// ---- T1219 ----
namespace {
const FieldDef kT1219[] = {
    {CTaxData_T1219::fIn1, "", "Adjusted taxable income", M, 0},
    {CTaxData_T1219::fIn2, "", "Minimum tax", M, 0},
    {CTaxData_T1219::fIn3, "", "Provincial tax", M, 0},
    {CTaxData_T1219::fIn4, "", "Provincial credits", M, 0},
    {CTaxData_T1219::fResult, "", "Provincial minimum tax", M, 0},
};
}
// Registers the four inputs and the result; no entry point here writes them.
CTaxData_T1219::CTaxData_T1219() : CTaxData_Form(kType) {
    addFields(kT1219);
}

// ---- T1223 ----
namespace {
const FieldDef kT1223[] = {
    {CTaxData_T1223::fFirstName, "", "First name", T, CALC},
    {CTaxData_T1223::fLastName, "", "Last name", T, CALC},
    {CTaxData_T1223::fTaxYear, "", "Tax year", T, CALC},
    {CTaxData_T1223::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {CTaxData_T1223::fAddress, "", "Address", T, CALC},
    {CTaxData_T1223::fRemuneration, "", "Remuneration from the office or employment", M, CALC},
    {CTaxData_T1223::fHousing, "", "Fair rental value or rent paid", M, 0},
    {CTaxData_T1223::L231, "23100", "Clergy residence deduction", M, CField::CodeDerived | CALC},
};
}
CTaxData_T1223::CTaxData_T1223() : CTaxData_Form(kType) {
    addFields(kT1223);
}
// The deduction is the smaller of the housing value and the remuneration held at no less than
// zero. For example, housing of 18,000 against remuneration of 12,000 gives 12,000.
int CTaxData_T1223::Calculate01() {
    FORM_TRACE("Calculate01");
    setFloat(L231, std::min(getFloat(fHousing), atLeastZero(getFloat(fRemuneration))));
    return 0;
}

// ---- T746 ----
namespace {
const FieldDef kT746[] = {
    {TaxData_T746New::fRefund, "", "Refund of unused contributions", M, 0},
    {TaxData_T746New::fResult, "", "Deduction", M, CALC},
};
}
TaxData_T746New::TaxData_T746New() : CTaxData_Form(kType) {
    addFields(kT746);
}
// The deduction is the sum of fRefund alone.
SUM_ENTRY(TaxData_T746New, Calculate01, fResult, fRefund)

// ---- T1229 ----
namespace {
const FieldDef kT1229[] = {
    {CTaxData_T1229::fExpenses, "", "Exploration and development expenses", M, 0},
    {CTaxData_T1229::fDepletion, "", "Depletion allowance", M, 0},
    {CTaxData_T1229::fForT1, "22400", "Exploration and development expenses claimed", M,
     CField::CodeDerived | CALC},
    {CTaxData_T1229::fT2038A, "", "Expenses eligible for the investment tax credit", M, 0},
    {CTaxData_T1229::fT2038B, "", "Flow-through mining expenditure", M, 0},
    {CTaxData_T1229::fCDEPool, "", "Cumulative Canadian development expense", M, 0},
    {CTaxData_T1229::fCDEClaim, "", "Canadian development expense claimed (line 22400)", M, CALC},
    {CTaxData_T1229::fCOGPEPool, "", "Cumulative Canadian oil and gas property expense", M, 0},
    {CTaxData_T1229::fCOGPEClaim, "", "Canadian oil and gas property expense claimed (line 22400)",
     M, CALC},
    {CTaxData_T1229::fFEDEPool, "", "Cumulative foreign exploration and development expense", M, 0},
    {CTaxData_T1229::fFEDEClaim, "",
     "Foreign exploration and development expense claimed (line 22400)", M, CALC},
};
}
CTaxData_T1229::CTaxData_T1229() : CTaxData_Form(kType) {
    addFields(kT1229);
}
// fForT1 adds only the expenses and the depletion allowance: 4,000 and 1,000 give 5,000. Each
// pool's claim comes from its own taxcalc2022 function and goes to its own field, apart from
// fForT1. fT2038A and fT2038B are not read.
int CTaxData_T1229::Calculate01() {
    FORM_TRACE("Calculate01");
    setFloat(fForT1, getFloat(fExpenses) + getFloat(fDepletion));
    setFloat(fCDEClaim, taxcalc2022::developmentExpenseClaim(getFloat(fCDEPool)));
    setFloat(fCOGPEClaim, taxcalc2022::oilGasPropertyExpenseClaim(getFloat(fCOGPEPool)));
    setFloat(fFEDEClaim, taxcalc2022::foreignResourceExpenseClaim(getFloat(fFEDEPool)));
    return 0;
}

// ---- T1170 ----
namespace {
const FieldDef kT1170[] = {
    {CTaxData_T1170::fGifts, "", "Fair market value of the gifts", M, 0},
    {CTaxData_T1170::fGain, "", "Capital gain on the gifts", M, 0},
    {CTaxData_T1170::fAmountA, "", "Capital gains", M, CALC},
    {CTaxData_T1170::fAmountB, "", "Capital gains eligible for the exemption", M, 0},
    {CTaxData_T1170::fForT1, "", "Taxable capital gains on the gifts (line 12700)", M, CALC},
};
}
CTaxData_T1170::CTaxData_T1170() : CTaxData_Form(kType) {
    addFields(kT1170);
}
// The gain is copied to the capital gains line, and the taxable part comes from
// taxableCapitalGains on that copy. The gifts' value and fAmountB are not read.
int CTaxData_T1170::Calculate01() {
    FORM_TRACE("Calculate01");
    setFloat(fAmountA, getFloat(fGain));
    setFloat(fForT1, taxcalc2022::taxableCapitalGains(getFloat(fAmountA)));
    return 0;
}

// ---- T1032 ----
namespace {
// fElection and fRole share one choice list, with 0 for the transferring pensioner and 1 for the
// receiving spouse. isFieldCalculated and the calculation steps compare against these same two
// values.
const FieldDef kT1032[] = {
    {TaxData_T1032_New::fElection, "", "Election", I, 0, kPensionSplitRoles},
    {TaxData_T1032_New::fSplitAmount, "", "Split-pension amount", M, S},
    {TaxData_T1032_New::fMember, "", "Split chosen by the optimisation", I, TICK},
    {TaxData_T1032_New::fALast, "", "Transferring spouse: last name", T, CALC},
    {TaxData_T1032_New::fAFirst, "", "Transferring spouse: first name", T, CALC},
    {TaxData_T1032_New::fASIN, "", "Transferring spouse: social insurance number", T,
     SINNUM | CALC},
    // The addresses and the tax deducted of both sections follow the election: see
    // isFieldCalculated.
    {TaxData_T1032_New::fAAddress, "", "Transferring spouse: address", T, 0},
    {TaxData_T1032_New::fAPostal, "", "Transferring spouse: postal code", T, 0},
    {TaxData_T1032_New::fBLast, "", "Receiving spouse: last name", T, CALC},
    {TaxData_T1032_New::fBFirst, "", "Receiving spouse: first name", T, CALC},
    {TaxData_T1032_New::fBSIN, "", "Receiving spouse: social insurance number", T, SINNUM | CALC},
    {TaxData_T1032_New::fBAddress, "", "Receiving spouse: address", T, 0},
    {TaxData_T1032_New::fBPostal, "", "Receiving spouse: postal code", T, 0},
    {TaxData_T1032_New::fAgeA, "", "Age of the transferring spouse", I, H},
    {TaxData_T1032_New::fAgeB, "", "Age of the receiving spouse", I, H},
    {TaxData_T1032_New::fEligiblePension, "", "Eligible pension income", M, S | CALC},
    {TaxData_T1032_New::fSecondValue, "", "Pension income of the receiving spouse", M, S | CALC},
    {TaxData_T1032_New::fMaxSplit, "", "Maximum split-pension amount", M, S | CALC},
    {TaxData_T1032_New::fPensionIncome, "", "Pension income after the split", M, CALC},
    {TaxData_T1032_New::fTaxDeductedA, "", "Tax deducted from the transferring spouse's pension", M,
     0},
    {TaxData_T1032_New::fTaxDeductedB, "", "Tax deducted from the receiving spouse's pension", M,
     0},
    {TaxData_T1032_New::F5344, "", "Elected split-pension amount from slips", M, CALC},
    {TaxData_T1032_New::fPensionAmount, "", "Pension amount", M, CALC},
    {TaxData_T1032_New::fTransfer, "", "Tax deducted transferred", M, CALC},
    {TaxData_T1032_New::fIncomeTax, "", "Income tax after the split", M, CALC},
    {TaxData_T1032_New::fSharedText, "", "Split details", T, S | H},
    {TaxData_T1032_New::fShared1, "", "Split detail 1", M, S | H},
    {TaxData_T1032_New::fShared2, "", "Split detail 2", M, S | H},
    {TaxData_T1032_New::fShared3, "", "Split detail 3", I, S | H},
    {TaxData_T1032_New::fShared4, "", "Split detail 4", I, S | H},
    {TaxData_T1032_New::F68026, "68026", "Eligible pension income reported at line 13000", M, 0},
    {TaxData_T1032_New::F68040, "68040", "Income tax deducted from the pension income", M, 0},
    {TaxData_T1032_New::F68050, "68050", "Income tax deducted that stays with the pensioner", M, 0},
    {TaxData_T1032_New::fRole, "", "You are", I, 0, kPensionSplitRoles},
};
}
TaxData_T1032_New::TaxData_T1032_New() : CTaxData_Form(kType) {
    addFields(kT1032);
}
// Only elections 0 and 1 choose; any other value leaves every field to the base rules. A receiving
// spouse's fRole counts as calculated because CalculateMaxSplitInc sets it. For a receiving spouse
// on a return that is not coupled, section A's address and tax are entered and section B's are
// calculated; on a coupled return, both sections are calculated.
bool TaxData_T1032_New::isFieldCalculated(const CField& f) const {
    const int election = getElection();
    if (election != 0 && election != 1)
        return CTaxData_Form::isFieldCalculated(f);
    const bool receives = election == 1;
    switch (f.id()) {
    case fRole:
        // The receiving spouse is not the pensioner (CalculateMaxSplitInc).
        return receives;
    case fAAddress:
    case fAPostal:
    case fTaxDeductedA:
        // The person's own section comes from its return; the spouse's from the spouse's
        // return when the two are coupled, and is entered otherwise.
        return !receives || isCoupledReturn();
    case fBAddress:
    case fBPostal:
    case fTaxDeductedB:
        return receives || isCoupledReturn();
    default:
        return CTaxData_Form::isFieldCalculated(f);
    }
}
// Half the eligible pension, held at no less than zero, is the most that can be split: 30,000
// gives 15,000. This step comes before CalculatePensionInc, which caps the split by this amount.
void TaxData_T1032_New::CalculateMaxSplitInc() {
    FORM_TRACE("CalculateMaxSplitInc");
    // The spouse who receives the split (election 1) is not the pensioner, whatever the
    // answer on this form held; the pensioner's own answer stays as given.
    if (getElection() == 1)
        setInt(fRole, 1);
    setFloat(fMaxSplit, atLeastZero(getFloat(fEligiblePension)) / 2.0);
}
// The split is the requested amount, held at no less than zero and capped by the maximum: 20,000
// requested against a maximum of 15,000 gives 15,000. Only the receiving spouse (election 1) gets
// the split in F5344; otherwise F5344 is 0.
void TaxData_T1032_New::CalculatePensionInc() {
    FORM_TRACE("CalculatePensionInc");
    const double split = std::min(atLeastZero(getFloat(fSplitAmount)), getFloat(fMaxSplit));
    setFloat(fPensionIncome, split);
    setFloat(fPensionAmount, split);
    setFloat(F5344, getElection() == 1 ? split : 0.0);
}
// Reads fPensionIncome, so it runs after CalculatePensionInc. For example, 3,000 deducted on a
// 30,000 pension with 15,000 split gives 1,500 transferred. An eligible pension of 0.009 or less
// gives 0 and avoids a division by zero.
void TaxData_T1032_New::CalculateIncomeTax() {
    FORM_TRACE("CalculateIncomeTax");
    // The tax moves with the pension it was deducted from: the transferring spouse's.
    const double deducted = getFloat(fTaxDeductedA);
    const double pension = getFloat(fEligiblePension);
    const double part = pension > 0.009 ? deducted * getFloat(fPensionIncome) / pension : 0.0;
    setFloat(fTransfer, part);
}
// Copies the transferred tax, so it must run after CalculateIncomeTax.
void TaxData_T1032_New::CalculateIncomeTaxAfterAdjustment() {
    FORM_TRACE("CalculateIncomeTaxAfterAdjustment");
    setFloat(fIncomeTax, getFloat(fTransfer));
}

// ---- T2205 ----
namespace {
const FieldDef kT2205[] = {
    {CTaxData_T2205::fTaxYear, "", "Tax year", T, CALC},
    {CTaxData_T2205::fFullName, "", "Name", T, CALC},
    {CTaxData_T2205::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {CTaxData_T2205::fText, "", "Plan holder", T, CALC},
    {CTaxData_T2205::fSpouseName, "", "Contributor spouse", T, SPOUSE},
    {CTaxData_T2205::fWithdrawal, "", "Amount to include in the contributor's income", M, 0},
    {CTaxData_T2205::fSecond, "", "Pension part of that amount", M, 0},
};
}
CTaxData_T2205::CTaxData_T2205() : CTaxData_Form(kType) {
    addFields(kT2205);
}
// Changes no field; the amounts stay as entered.
int CTaxData_T2205::Calculate01() {
    FORM_TRACE("Calculate01");
    return 0;
}

// ---- RC267, RC268, RC269 ----
namespace {
// RC267 and RC268 have the same four rows, and their calculations below match as well.
const FieldDef kRC267[] = {
    {TaxData_RC267New::fContributions, "", "Contributions to the United States plan", M, 0},
    {TaxData_RC267New::fInput, "", "RRSP deduction limit", M, H},
    {TaxData_RC267New::fDeduction, "", "Deduction", M, CALC},
    {TaxData_RC267New::fOther, "", "Pension adjustment", M, 0},
};
const FieldDef kRC268[] = {
    {TaxData_RC268New::fContributions, "", "Contributions to the United States plan", M, 0},
    {TaxData_RC268New::fInput, "", "RRSP deduction limit", M, H},
    {TaxData_RC268New::fDeduction, "", "Deduction", M, CALC},
    {TaxData_RC268New::fOther, "", "Pension adjustment", M, 0},
};
const FieldDef kRC269[] = {
    {TaxData_RC269::fContributions, "", "Contributions to the foreign plan", M, 0},
    {TaxData_RC269::fTotal, "", "Foreign employment income", M, H},
    {TaxData_RC269::fT1A, "", "Employment income", M, H},
    {TaxData_RC269::fT1B, "", "RRSP deduction limit", M, H},
    {TaxData_RC269::fOut1, "", "Deduction", M, CALC},
    {TaxData_RC269::fOut2, "", "Pension adjustment", M, 0},
    {TaxData_RC269::fOut3, "", "Foreign income", M, 0},
};
} // namespace
TaxData_RC267New::TaxData_RC267New() : CTaxData_Form(kType) {
    addFields(kRC267);
}
// The deduction is the contributions as entered; the deduction limit and the pension adjustment
// are not read.
int TaxData_RC267New::calculate() {
    FORM_TRACE("calculate");
    setFloat(fDeduction, getFloat(fContributions));
    return 0;
}
TaxData_RC268New::TaxData_RC268New() : CTaxData_Form(kType) {
    addFields(kRC268);
}
// Same rule as RC267: the deduction copies the contributions.
int TaxData_RC268New::calculate() {
    FORM_TRACE("calculate");
    setFloat(fDeduction, getFloat(fContributions));
    return 0;
}
TaxData_RC269::TaxData_RC269() : CTaxData_Form(kType) {
    addFields(kRC269);
}
// The deduction is the sum of the contributions alone; the income inputs are not read.
SUM_ENTRY(TaxData_RC269, Calculate01, fOut1, fContributions)

// ---- RC359 ----
namespace {
// fProvince holds a number that Calculate01 turns into a jurisdiction for the provincial tax.
const FieldDef kRC359[] = {
    {TaxData_RC359::fProvince, "", "Province", I, H},
    {TaxData_RC359::fExcess, "", "Excess employee profit sharing plan amount", M, 0},
    {TaxData_RC359::fResultA, "41800", "Federal tax on the excess amount", M,
     CField::CodeDerived | CALC},
    {TaxData_RC359::fResultB, "42800", "Provincial tax on the excess amount", M,
     CField::CodeDerived | CALC},
};
}
TaxData_RC359::TaxData_RC359() : CTaxData_Form(kType) {
    addFields(kRC359);
}
// Both taxes come from taxcalc2022 on the same excess. The provincial one also needs the
// jurisdiction made from fProvince, so that field must be set before this step.
int TaxData_RC359::Calculate01() {
    FORM_TRACE("Calculate01");
    const double excess = getFloat(fExcess);
    setFloat(fResultA, taxcalc2022::excessEpspFederalTax(excess));
    setFloat(fResultB, taxcalc2022::excessEpspProvincialTax(
                           taxcalc2022::jurisdictionFromNumber(getInt(fProvince)), excess));
    return 0;
}

// ---- RC383 ----
namespace {
const FieldDef kRC383[] = {
    {TaxData_RC383::fOwn, "", "Excess amount", M, 0},
    {TaxData_RC383::fTotal1, "", "Non-resident contributions", M, CALC},
    {TaxData_RC383::fTotal2, "", "Prohibited investments", M, CALC},
    {TaxData_RC383::fTotal3, "", "Non-qualified investments", M, 0},
    {TaxData_RC383::fTotal4, "", "Advantages", M, 0},
    {TaxData_RC383::fResult, "", "Tax payable", M, 0},
    {TaxData_RC383::F58750, "58750",
     "Tax-exempt employment income elected for enhanced CPP contributions", M, 0},
    {TaxData_RC383::F58810, "58810",
     "Tax-exempt self-employment earnings elected for enhanced CPP contributions", M, 0},
};
}
TaxData_RC383::TaxData_RC383() : CTaxData_Form(kType) {
    addFields(kRC383);
}
// Changes no field; every amount stays as entered.
int TaxData_RC383::Calculate01() {
    FORM_TRACE("Calculate01");
    return 0;
}

// ---- Unused form ----
namespace {
// A single text row with id 1.
const FieldDef kUnused[] = {{1, "", "Text", T, 0}};
}
TaxData_UnusedForm::TaxData_UnusedForm() : CTaxData_Form(kType) {
    addFields(kUnused);
}

// ---- T90 ----
namespace {
const FieldDef kT90[] = {
    {TaxData_T90::fNeeded, "", "Exempt income is reported", I, H},
    {TaxData_T90::fTotalA, "", "Exempt income from slips", M, CALC},
    {TaxData_T90::fTotalB, "", "Exempt benefits from slips", M, CALC},
    {TaxData_T90::F10000, "10000", "Exempt employment income", M, 0},
    {TaxData_T90::fAmountA, "", "Exempt working income", M, CALC},
    {TaxData_T90::fAmountB, "", "Exempt self-employment income", M, 0},
    {TaxData_T90::F10026, "10026", "Other tax-exempt working income", M, 0},
};
}
TaxData_T90::TaxData_T90() : CTaxData_Form(kType) {
    addFields(kT90);
}
int TaxData_T90::Calculate01() {
    FORM_TRACE("Calculate01");
    setFloat(fAmountA, getFloat(fTotalA) + getFloat(F10000));
    return 0;
}

// ---- T224, T225, T2043, T1B, T2039 ----
namespace {
// T224, T225, T2043 and T2039 each have one amount that their SUM_ENTRY adds alone; T1B adds its
// claim to the T1 amount.
const FieldDef kT224[] = {
    {TaxData_T224::fAge, "", "Age", I, H},
    {TaxData_T224::fAmount, "", "Amount", M, 0},
    {TaxData_T224::fResult, "", "Benefit", M, CALC},
};
const FieldDef kT225[] = {
    {TaxData_T225::fAge, "", "Age", I, H},
    {TaxData_T225::fAmount, "", "Amount", M, 0},
    {TaxData_T225::fResult, "", "Credit", M, CALC},
};
const FieldDef kT2043[] = {
    {TaxData_T2043::fAmount, "", "Eligible farming expenses", M, 0},
    {TaxData_T2043::fResult, "47556", "Return of fuel charge proceeds to farmers", M,
     CField::CodeDerived | CALC},
};
const FieldDef kT1B[] = {
    {TaxData_T1B::fT1Amount, "", "Other deductions entered on the T1", M, H},
    {TaxData_T1B::fRequested, "", "Deduction claimed on this form", M, 0},
    {TaxData_T1B::fResult, "23200", "Other deductions", M, CField::CodeDerived | CALC},
};
const FieldDef kT2039[] = {
    {TaxData_T2039::fAmount, "", "Qualifying expenditures", M, 0},
    {TaxData_T2039::fResult, "", "Air quality improvement tax credit", M, CALC},
};
const FieldDef kT2203[] = {
    {TaxData_T2203::fProvince, "", "Other jurisdiction", I, 0},
    {TaxData_T2203::fIncomeShare, "", "Income allocated to the jurisdiction", M, 0},
    {TaxData_T2203::fTax, "", "Tax of the jurisdiction", M, 0},
};
} // namespace
TaxData_T224::TaxData_T224() : CTaxData_Form(kType) {
    addFields(kT224);
}
// The benefit is the sum of fAmount alone; fAge is not read.
SUM_ENTRY(TaxData_T224, Calculate01, fResult, fAmount)
TaxData_T225::TaxData_T225() : CTaxData_Form(kType) {
    addFields(kT225);
}
// Same rule as T224: the credit is the sum of fAmount alone.
SUM_ENTRY(TaxData_T225, Calculate01, fResult, fAmount)
TaxData_T2043::TaxData_T2043() : CTaxData_Form(kType) {
    addFields(kT2043);
}
// The proceeds returned are the sum of the expenses entry alone.
SUM_ENTRY(TaxData_T2043, Calculate01, fResult, fAmount)
TaxData_T1B::TaxData_T1B() : CTaxData_Form(kType) {
    addFields(kT1B);
}
// The T1's other deductions with this form's deduction added; a negative claim counts as none.
int TaxData_T1B::Calculate01() {
    FORM_TRACE("Calculate01");
    // For example, 4,000 already on the T1 with 1,500 claimed gives 5,500.
    setFloat(fResult, getFloat(fT1Amount) + atLeastZero(getFloat(fRequested)));
    return 0;
}
TaxData_T2039::TaxData_T2039() : CTaxData_Form(kType) {
    addFields(kT2039);
}
// The credit is the sum of the qualifying expenditures alone.
SUM_ENTRY(TaxData_T2039, Calculate01, fResult, fAmount)
TaxData_T2203::TaxData_T2203() : CTaxData_Form(kType) {
    // Registers the jurisdiction, the income allocated to it and its tax; no entry point here
    // computes them.
    addFields(kT2203);
}
