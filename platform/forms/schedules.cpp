/*
 * Defines the field layouts and calculations of a set of federal T1 schedules, plus single-field
 * layouts for Schedule 1 before 2019 and Schedule 8 before 2014. Each form's constructor registers
 * its fields from a static FieldDef array or a FieldTable built once, and sets a few starting
 * answers. Its Calculate01 (calculate on Schedule 13) reads entered, hidden and spouse-supplied
 * fields, passes them to taxcalc2022 functions, and writes the results into calculated fields
 * coded with T1 line numbers. Some serialize overrides seed a marker value before loading, so a
 * field absent from an older saved stream can be detected and the older meaning carried over.
 * CppContributionForm serves both Schedule 8 and RC381 and picks its field table and plan by form
 * type.
 */
#include "schedules.h"

#include "dependantinfostruct.h"
#include "fieldtable.h"
#include "formcatalogue.h"
#include "mydatastream.h"
#include "taxcalc2022.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace fld;
using formhelp::atLeastZero;
using formhelp::sum;
using taxcalc2022::roundCents;

namespace {
// Choice list for fBasicCWBAnswer. Schedule 6 reads only value 0 ("You") as this return claiming
// the basic amount for a couple. Like the other lists here, it ends with an entry whose label is
// null.
const FieldChoice kCWBClaimant[] = {
    {0, "You"}, {1, "Your spouse or common-law partner"}, {0, nullptr}};
// 2 is the question not yet answered.
const FieldChoice kIncludeExempt[] = {{0, "Yes"}, {1, "No"}, {2, "Not answered"}, {0, nullptr}};
// How many properties are designated as a principal residence; -1 is the question not yet
// answered (the rules read 0 as one property too).
const FieldChoice kDesignatedProperties[] = {
    {-1, ""}, {1, "One property"}, {2, "More than one property"}, {0, nullptr}};
} // namespace

// ---- Schedule 1 (before 2019) ----
namespace {
// Layout of the Schedule 1 form before 2019: one money field and no calculation in this file.
const FieldDef kSch1Old[] = {{1, "", "Federal tax", M, 0}};
}
TaxData_Sch1_Old::TaxData_Sch1_Old() : CTaxData_Form(kType) {
    addFields(kSch1Old);
}

// ---- Schedule 2 ----
namespace {
// Rows flagged SPOUSE carry figures from the spouse's return, H rows are hidden working figures
// set from elsewhere, and CALC rows are written by Calculate01. Only the rows with a line code
// (35200 to 36100) carry a filing code.
const FieldDef kSch2[] = {
    {TaxData_Sch2::fClaim, "", "Claim amounts transferred from the spouse", B, 0},
    {TaxData_Sch2::fOwnFlag, "", "Spouse's amounts entered by hand", B, 0},
    {TaxData_Sch2::fDaysInYear, "", "Days in the year", I, H},
    {TaxData_Sch2::fDaysInCanada, "", "Days in Canada", I, H},
    {TaxData_Sch2::fSpouse65, "", "Spouse is 65 or older", B, H},
    {TaxData_Sch2::fSpouse18, "", "Spouse is 18 or older", B, H},
    {TaxData_Sch2::fCanClaim, "", "Spouse amounts can be claimed", B, H},
    {TaxData_Sch2::fImmigrantMember, "", "Spouse immigrated in 2022", I, H},
    {TaxData_Sch2::fSpouseAge, "35200", "Spouse's age amount (line 30100 of their return)", M,
     SPOUSE},
    {TaxData_Sch2::fSpouseCaregiver, "35300",
     "Spouse's Canada caregiver amount for infirm children under 18 (line 30500)", M, SPOUSE},
    {TaxData_Sch2::fSpousePension, "35500",
     "Spouse's pension income amount (line 31400, maximum $2,000)", M, SPOUSE},
    {TaxData_Sch2::fSpouseDisability, "35700", "Spouse's disability amount (line 31600)", M,
     SPOUSE},
    {TaxData_Sch2::fSpouseTuition, "36000", "Spouse's tuition amount designated to you", M, SPOUSE},
    {TaxData_Sch2::fSpouseAmounts, "", "Total of the spouse's amounts", M, CALC},
    {TaxData_Sch2::fSpouseTaxable, "", "Spouse's taxable income (line 26000 of their return)", M,
     SPOUSE},
    {TaxData_Sch2::fSpouseIncome, "",
     "Spouse's taxable income, or above $50,197 their federal tax on it divided by 15%", M, CALC},
    {TaxData_Sch2::fSpouseCredits, "",
     "Spouse's credits claimed first (lines 30000 to 31350 and their own tuition amount)", M,
     SPOUSE},
    {TaxData_Sch2::fStairAmount, "", "Spouse's taxable income over the lowest bracket", M, H},
    {TaxData_Sch2::fStairOther, "", "Spouse's tax at the lowest rate", M, H},
    {TaxData_Sch2::fAgeAmount, "", "Age amount calculated for the spouse", M, CALC},
    {TaxData_Sch2::fTotal, "", "Amounts transferred from the spouse (line 32600)", M, CALC},
    {TaxData_Sch2::F36100, "36100",
     "Total of the amounts transferred before the spouse's income limit", M, 0},
};
} // namespace
// addFields must run first, because setBool acts on a field that exists only once the table has
// been added.
TaxData_Sch2::TaxData_Sch2() : CTaxData_Form(kType) {
    addFields(kSch2);
    // A new schedule claims the transfer; the preparer unticks it to claim nothing.
    setBool(fClaim, true);
}

// Normally the base class decides, so on a return coupled with the spouse's these fields follow
// the spouse's figures. With fOwnFlag ticked, a spouse field instead reports only its own
// calculated flag, so what the preparer typed is kept.
bool TaxData_Sch2::isFieldCalculated(const CField& f) const {
    // The spouse's amounts entered by hand stay as entered, on a coupled return too.
    if (f.isFromSpouse() && getBool(fOwnFlag))
        return f.isCalculated();
    return CTaxData_Form::isFieldCalculated(f);
}

// Saving needs no special handling. Only loading has to recognise schedules written before
// fSpouseCredits existed.
int TaxData_Sch2::serialize(int version, const CString& key, MyDataStream& s) {
    if (!s.IsLoading())
        return CTaxData_Form::serialize(version, key, s);
    // Until only the unused part moved, the transfer was made whether the claim was ticked or
    // not: a schedule written then keeps claiming it.
    setFloat(fSpouseCredits, std::numeric_limits<double>::quiet_NaN());
    // The base load overwrites the NaN only when the stream carries fSpouseCredits. A NaN still
    // there afterwards marks an older schedule, and it is reset to zero so later sums do not turn
    // into NaN. A failed load (rc not 0) leaves fClaim alone.
    const int rc = CTaxData_Form::serialize(version, key, s);
    if (std::isnan(getFloat(fSpouseCredits))) {
        setFloat(fSpouseCredits, 0.0);
        if (rc == 0)
            setBool(fClaim, true);
    }
    return rc;
}

// Fills fSpouseAmounts and fSpouseIncome first and reads them back, so fTotal works from the
// rounded figures. fAgeAmount and fCanClaim are set by other forms before this runs.
int TaxData_Sch2::Calculate01() {
    FORM_TRACE("Calculate01");
    using namespace taxcalc2022;
    // The spouse's amounts, each at most what the spouse could claim; the age amount is the
    // one worked out for the spouse unless the amounts are entered by hand.
    const double age = getBool(fOwnFlag) ? getFloat(fSpouseAge) : getFloat(fAgeAmount);
    // Each amount is floored at zero and, where the schedule has a limit, capped. A pension amount
    // of 2,500 counts only up to kPensionIncomeAmountMax. A disability amount counts only up to
    // the amount plus its supplement. A negative caregiver entry counts as 0.
    const double amounts =
        atLeastZero(age) + atLeastZero(getFloat(fSpouseCaregiver)) +
        std::min(atLeastZero(getFloat(fSpousePension)), kPensionIncomeAmountMax) +
        std::min(atLeastZero(getFloat(fSpouseDisability)),
                 kDisabilityAmount + kDisabilitySupplement) +
        std::min(atLeastZero(getFloat(fSpouseTuition)), kTuitionTransferMax);
    setFloat(fSpouseAmounts, roundCents(amounts));
    setFloat(fSpouseIncome, spouseIncomeForTransfers(getFloat(fSpouseTaxable)));
    // Only the part the spouse does not need to bring their own tax to nil moves.
    const bool claim = getBool(fClaim) && getBool(fCanClaim);
    setFloat(fTotal, claim ? unusedSpouseAmounts(getFloat(fSpouseAmounts), getFloat(fSpouseIncome),
                                                 getFloat(fSpouseCredits))
                           : 0.0);
    return 0;
}

// ---- Schedule 3 ----
namespace {
// The equity rows are not in this table. AllocateMoreEquityEntries adds them at run time under ids
// from equityId. F13200A and F13200B share code 13200, but only F13200B is marked as carrying it.
// The six gift amounts use consecutive ids starting at fGiftAmount3.
const FieldDef kSch3[] = {
    {CTaxData_Schedule_3::fDeceased, "", "Deceased in 2022", I, H},
    {CTaxData_Schedule_3::fT2091Gains, "", "Gains from the principal residence forms", M, CALC},
    {CTaxData_Schedule_3::fT1170A, "", "T1170 capital gains", M, CALC},
    {CTaxData_Schedule_3::fT1170B, "", "T1170 capital gains eligible for the exemption", M, CALC},
    {CTaxData_Schedule_3::fT1Amount, "", "Capital gains from the T1", M, H},
    {CTaxData_Schedule_3::fT2017, "", "Capital gains reserves (T2017)", M, CALC},
    {CTaxData_Schedule_3::fSlipGains, "", "Capital gains from information slips", M, CALC},
    {CTaxData_Schedule_3::fEquitySelector, "", "Equity section", I, H},
    {CTaxData_Schedule_3::fEquityRows, "", "Number of equity rows", I, H},
    {CTaxData_Schedule_3::fMortgage, "", "Mortgage foreclosures", M, 0},
    {CTaxData_Schedule_3::fConditionalSale, "", "Conditional sales repossessions", M, 0},
    {CTaxData_Schedule_3::fAutoFillFirstRow, "", "First auto-filled equity row", I, H},
    {CTaxData_Schedule_3::fAutoFillRows, "", "Auto-filled equity rows", I, H},
    {10600, "10600", "Qualified small business corporation shares", M, 0},
    {10700, "10700", "Qualified farm or fishing property", M, 0},
    {15199, "15199", "Publicly traded shares, mutual fund units and other shares", M, 0},
    {15300, "15300", "Real estate, depreciable property and other properties", M, 0},
    {15500, "15500", "Bonds, debentures, promissory notes and similar properties", M, 0},
    {15800, "15800", "Other mortgage foreclosures and conditional sales repossessions", M, 0},
    {16100, "16100", "Personal-use property", M, 0},
    {16500, "16500", "Listed personal property", M, 0},
    {17400, "17400", "Capital gains from T4PS slips", M, 0},
    {17600, "", "Capital gains from T5013 slips", M, 0},
    {17800, "17800", "Capital loss from a reduction in business investment loss", M, 0},
    {19700, "19700", "Total capital gains or losses", M, CALC},
    {19900, "19900", "Total capital gains (or losses)", M, CALC},
    {12700, "12700", "Taxable capital gains", M, CField::CodeDerived | CALC},
    {CTaxData_Schedule_3::F11000, "11000", "Capital gains on qualified farm or fishing property", M,
     0},
    // Line 13200 is the gain; the proceeds beside it are not filed under the same code.
    {CTaxData_Schedule_3::F13200A, "13200", "Gifts of property: proceeds", M, CField::CodeDerived},
    {CTaxData_Schedule_3::F13200B, "13200", "Gifts of property: gain", M, 0},
    {CTaxData_Schedule_3::fGiftAmount3, "", "Gifts of property: amount 3", M, 0},
    {CTaxData_Schedule_3::fGiftAmount3 + 1, "", "Gifts of property: amount 4", M, 0},
    {CTaxData_Schedule_3::fGiftAmount3 + 2, "", "Gifts of property: amount 5", M, 0},
    {CTaxData_Schedule_3::fGiftAmount3 + 3, "", "Gifts of property: amount 6", M, 0},
    {CTaxData_Schedule_3::fGiftAmount3 + 4, "", "Gifts of property: amount 7", M, 0},
    {CTaxData_Schedule_3::fGiftAmount3 + 5, "", "Gifts of property: amount 8", M, 0},
    {CTaxData_Schedule_3::F17900, "17900", "Properties designated as a principal residence", I, 0,
     kDesignatedProperties},
};
}

// -1 is the entry of kDesignatedProperties that shows the question as unanswered.
CTaxData_Schedule_3::CTaxData_Schedule_3() : CTaxData_Form(kType) {
    addFields(kSch3);
    // The designation question of field 17900 starts unanswered.
    setInt(F17900, -1);
}

// Grows the equity section and never shrinks it, returning the row count that results. A request
// is first clamped to kMaxEquityRows. Example: with 2 rows and n = 5, rows 2 to 4 are added, each
// with kRowValues fields, and fEquityRows becomes 5. A request of 1 returns 2 and adds nothing.
int CTaxData_Schedule_3::AllocateMoreEquityEntries(int n) {
    n = std::min(n, kMaxEquityRows);
    if (n <= m_rows)
        return m_rows;
    static const char* const labels[kRowValues] = {
        "Equity: description",         "Equity: number of units",
        "Equity: year of acquisition", "Equity: proceeds of disposition",
        "Equity: adjusted cost base",  "Equity: outlays and expenses",
        "Equity: gain (or loss)"};
    static const CField::Kind kinds[kRowValues] = {T, M, I, M, M, M, M};
    std::vector<FieldDef> defs;
    // Only the new rows r from m_rows to n-1 are defined, so ids already registered are never
    // added twice.
    for (int r = m_rows; r < n; ++r)
        for (int k = 0; k < kRowValues; ++k)
            defs.push_back(FieldDef{equityId(r, k), "", labels[k], kinds[k], 0});
    addFields(defs.data(), defs.size());
    m_rows = n;
    setInt(fEquityRows, n);
    return m_rows;
}

// Must run before CalculateToEnd, which reads L15199. The gain column of each row is overwritten,
// so a hand-entered gain does not survive.
void CTaxData_Schedule_3::CalculateBeforeLine193() {
    FORM_TRACE("CalculateBeforeLine193");
    double shares = 0.0;
    for (int r = 0; r < m_rows; ++r) {
        const double gain = getFloat(equityId(r, rProceeds)) - getFloat(equityId(r, rCost)) -
                            getFloat(equityId(r, rOutlays));
        setFloat(equityId(r, rGain), gain);
        shares += gain;
    }
    if (m_rows > 0)
        setFloat(L15199, shares);
}

// Depends on CalculateBeforeLine193 having refreshed L15199, and on the slip, T2091, T1170 and
// T2017 fields having been filled by other forms.
void CTaxData_Schedule_3::CalculateToEnd() {
    FORM_TRACE("CalculateToEnd");
    // The mortgage foreclosures and conditional sales repossessions entered above line 15800
    // are gains of the same kind.
    setFloat(L19700, sum(*this, {L10600, L10700, L15199, L15300, L15500, L15800, fMortgage,
                                 fConditionalSale, L16100, L16500, L17400, L17600, fSlipGains,
                                 fT2091Gains, fT1170A, fT2017}));
    setFloat(L19900, roundCents(getFloat(L19700) - getFloat(L17800)));
    setFloat(L12700, taxcalc2022::taxableCapitalGains(getFloat(L19900)));
}

void CTaxData_Schedule_3::getMortgageForClosureAndConditionSale(double& mortgage,
                                                                double& conditionalSale) const {
    mortgage = getFloat(fMortgage);
    conditionalSale = getFloat(fConditionalSale);
}

// The rows are grown before the base copy so that the other form's equity fields find matching ids
// here. Rows beyond the other form's count stay as they are, because the count never shrinks.
void CTaxData_Schedule_3::copyData(const CTaxData_Form* other) {
    if (auto* o = dynamic_cast<const CTaxData_Schedule_3*>(other))
        AllocateMoreEquityEntries(o->m_rows);
    CTaxData_Form::copyData(other);
}

// The stream layout is a 32-bit row count followed by the base body, and both saving and loading
// keep that order.
int CTaxData_Schedule_3::serialize(int version, const CString& key, MyDataStream& s) {
    // The row count goes first so the rows exist before the body is matched by id.
    if (!s.IsLoading()) {
        s << qint32(m_rows);
    } else {
        qint32 rows = 0;
        s >> rows;
        // A count outside 0 to kMaxEquityRows, or a failed read, marks the stream corrupt and
        // returns -1 before any row is allocated or the body is read.
        if (!s.ok() || rows < 0 || rows > kMaxEquityRows) {
            s.setStatus(QDataStream::ReadCorruptData);
            return -1;
        }
        AllocateMoreEquityEntries(rows);
    }
    return CTaxData_Form::serialize(version, key, s);
}

// ---- Schedule 4 ----
namespace {
// Builds the Schedule 4 table once, on first use, as a function-local static; C++ initialises that
// static only once even when called from several threads. add calls chain because each returns the
// table. The numbered entries come from addf with a format label.
const FieldTable& sch4Table() {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(TaxData_Sch4::fEligibleActual, "", "Eligible dividends (actual)", M, CALC)
            .add(TaxData_Sch4::fEligibleTaxable, "", "Eligible dividends (taxable)", M, CALC)
            .add(TaxData_Sch4::fOtherActual, "", "Other dividends (actual)", M, CALC)
            .add(TaxData_Sch4::fOtherTaxable, "", "Other dividends (taxable)", M, CALC)
            .add(TaxData_Sch4::fInterest, "", "Interest and investment income from slips", M, CALC)
            .add(TaxData_Sch4::fForeign, "", "Foreign investment income", M, CALC)
            .add(TaxData_Sch4::fCarrying, "22100", "Carrying charges and interest expenses", M,
                 CField::CodeDerived);
        // Entry labels are numbered from 1, while ids come from entryAmountA(i) and entryPayerA(i)
        // with i counted from 0.
        for (int i = 0; i < TaxData_Sch4::kEntriesA; ++i) {
            t.addf(TaxData_Sch4::entryAmountA(i), M, CALC, "", "Interest entry %d: amount", i + 1);
            t.addf(TaxData_Sch4::entryPayerA(i), T, CALC, "", "Interest entry %d: payer", i + 1);
        }
        for (int i = 0; i < TaxData_Sch4::kEntriesB; ++i) {
            t.addf(TaxData_Sch4::entryAmountB(i), M, CALC, "", "Dividend entry %d: amount", i + 1);
            t.addf(TaxData_Sch4::entryPayerB(i), T, CALC, "", "Dividend entry %d: payer", i + 1);
        }
        t.add(TaxData_Sch4::fOverflowA, "", "Other interest", M, CALC)
            .add(TaxData_Sch4::fOverflowB, "", "Other dividends", M, CALC)
            .add(TaxData_Sch4::fOutTaxableDividends, "12000", "Taxable amount of dividends", M,
                 CField::CodeDerived | CALC)
            .add(TaxData_Sch4::fOutOtherDividends, "12010",
                 "Taxable amount of dividends other than eligible dividends", M,
                 CField::CodeDerived | CALC)
            .add(TaxData_Sch4::fOutInterest, "12100", "Interest and other investment income", M,
                 CField::CodeDerived | CALC)
            .add(TaxData_Sch4::fOutCarrying, "22100", "Carrying charges", M,
                 CField::CodeDerived | CALC)
            .add(TaxData_Sch4::fOut5, "", "Actual eligible dividends", M, H)
            .add(TaxData_Sch4::fOut6, "", "Actual other dividends", M, H)
            .add(TaxData_Sch4::fOut7, "", "Foreign investment income", M, H)
            .add(TaxData_Sch4::fOut8, "", "Investment income total", M, H);
        return t;
    }();
    return t;
}
} // namespace

// Both calls return the same static table, so data() and size() describe one consistent array.
TaxData_Sch4::TaxData_Sch4() : CTaxData_Form(kType) {
    addFields(sch4Table().data(), sch4Table().size());
}

int TaxData_Sch4::Calculate01() {
    FORM_TRACE("Calculate01");
    double interest = getFloat(fInterest) + getFloat(fOverflowA);
    for (int i = 0; i < kEntriesA; ++i)
        interest += getFloat(entryAmountA(i));
    // The taxable amounts as the slips state them (the payer entries list the T5 slips'
    // other-than-eligible dividends); without a stated taxable amount, the actual amount
    // grossed up.
    const double eligible = formhelp::present(getFloat(fEligibleTaxable))
                                ? getFloat(fEligibleTaxable)
                                : taxcalc2022::taxableEligibleDividends(getFloat(fEligibleActual));
    double otherDividends = getFloat(fOtherTaxable) + getFloat(fOverflowB);
    for (int i = 0; i < kEntriesB; ++i)
        otherDividends += getFloat(entryAmountB(i));
    if (!formhelp::present(otherDividends))
        otherDividends = taxcalc2022::taxableOtherDividends(getFloat(fOtherActual));
    setFloat(fOutOtherDividends, roundCents(otherDividends));
    setFloat(fOutTaxableDividends, roundCents(eligible + otherDividends));
    setFloat(fOutInterest, roundCents(interest + getFloat(fForeign)));
    setFloat(fOutCarrying, getFloat(fCarrying));
    setFloat(fOut5, getFloat(fEligibleActual));
    setFloat(fOut6, getFloat(fOtherActual));
    setFloat(fOut7, getFloat(fForeign));
    // Reads back the two rounded outputs, so the total matches the lines as stored.
    setFloat(fOut8, getFloat(fOutTaxableDividends) + getFloat(fOutInterest));
    return 0;
}

// ---- Schedule 5 ----
namespace {
// fDependantEntry is CALC and hidden. serialize uses it as its marker, and Calculate01 stores the
// chosen 1-based entry in it, or 0 when none is chosen.
const FieldDef kSch5[] = {
    {TaxData_Sch5::fClaimSpouse, "", "Claim the spouse amount", I, TICK},
    {TaxData_Sch5::fSmallerDays, "", "Days for prorating", I, H},
    {TaxData_Sch5::fDaysInCanada, "", "Days in Canada", I, H},
    {TaxData_Sch5::fBankruptDays, "", "Days of the return's period", I, H},
    {TaxData_Sch5::fDaysInYear, "", "Days in the year", I, H},
    {TaxData_Sch5::fNetIncome, "", "Net income", M, H},
    {TaxData_Sch5::fT1AmountB, "", "Taxable income", M, H},
    {TaxData_Sch5::fT1AmountC, "", "Net income before adjustments", M, H},
    {TaxData_Sch5::fMaritalChange, "", "Marital status changed in 2022", B, H},
    {TaxData_Sch5::fHasSpouse, "", "Has a spouse", B, H},
    {TaxData_Sch5::fCanClaimSpouse, "", "Spouse amount can be claimed", B, H},
    {TaxData_Sch5::fSpouseNetIncome, "", "Spouse's net income", M, CALC},
    {TaxData_Sch5::L303, "30300", "Spouse or common-law partner amount", M,
     CField::CodeDerived | CALC},
    {TaxData_Sch5::fDependantAmountEntered, "",
     "Amount for an eligible dependant you enter (used without an eligible dependant in the "
     "dependant list)",
     M, 0},
    {TaxData_Sch5::L305, "30400", "Amount for an eligible dependant", M,
     CField::CodeDerived | CALC},
    // Which entry of the dependant list the calculation chose: its own working figure.
    {TaxData_Sch5::fDependantEntry, "", "Dependant claimed at line 30400 (entry number)", I,
     CALC | H},
    {TaxData_Sch5::fDependantNetIncome, "", "That dependant's net income", M, CALC},
    {TaxData_Sch5::fCaregiverEntered, "",
     "Canada caregiver amount for spouse or eligible dependant you enter (line 30425 claims at "
     "most $7,525)",
     M, 0},
    {TaxData_Sch5::L30425, "30425", "Canada caregiver amount for spouse or eligible dependant", M,
     CField::CodeDerived | CALC},
    {TaxData_Sch5::L30450, "30450", "Canada caregiver amount for other infirm dependants", M,
     CField::CodeDerived},
    {TaxData_Sch5::fClaim30400, "", "Claim the amount for an eligible dependant at line 30400", I,
     TICK},
    {TaxData_Sch5::fTopCheckbox, "", "The condition at the top of the schedule applies", B, 0},
    {TaxData_Sch5::F55295, "55295", "Social insurance number of the eligible dependant", T, SINNUM},
};

// A dependant for whom line 30400 may be claimed: a child or grandchild under 18, a parent or
// grandparent, or a relative with an impairment.
bool eligibleDependant(const DependantInfo& d) {
    // ageAtYearEnd is computed for every entry, but an unused entry fails before any relationship
    // test. A negative age never passes the under-18 child test.
    const int age = DependantInfoStruct::ageAtYearEnd(d);
    return d.isUsed() && ((d.isChild() && age >= 0 && age < 18) || d.relationship == 3 || d.infirm);
}
} // namespace
TaxData_Sch5::TaxData_Sch5() : CTaxData_Form(kType) {
    addFields(kSch5);
}

// Saving needs no special handling. Only loading has to tell whether fDependantEntry was in the
// stream.
int TaxData_Sch5::serialize(int version, const CString& key, MyDataStream& s) {
    if (!s.IsLoading())
        return CTaxData_Form::serialize(version, key, s);
    // Lines 30400 and 30425 were entered by hand until the calculation worked them out: an
    // entry on a schedule written then becomes the preparer's amount, and stands for a claim.
    setInt(fDependantEntry, -1);
    const int rc = CTaxData_Form::serialize(version, key, s);
    // A -1 left after loading means the stream had no fDependantEntry, so it comes from a schedule
    // written before that field. The rc check keeps a failed load from being turned into claims.
    if (getInt(fDependantEntry) == -1) {
        setInt(fDependantEntry, 0);
        if (rc == 0) {
            setFloat(fDependantAmountEntered, getFloat(L305));
            setFloat(fCaregiverEntered, getFloat(L30425));
            // The claim is ticked only when an amount was present and the question was unticked or
            // unanswered. A claim already answered is left as it was.
            if (formhelp::present(getFloat(L305)) && getInt(fClaim30400) <= 0)
                setInt(fClaim30400, 1);
        }
    }
    return rc;
}

int TaxData_Sch5::Calculate01() {
    FORM_TRACE("Calculate01");
    using namespace taxcalc2022;
    // 30300: the claimant's basic personal amount less the spouse's net income.
    const bool claim = getInt(fClaimSpouse) != 0 && getBool(fCanClaimSpouse);
    setFloat(L303, claim ? spouseAmount(getFloat(fNetIncome), getFloat(fSpouseNetIncome)) : 0.0);

    // 30400: for one dependant of a person without a spouse on 31 December (or for whom the
    // condition at the top of the schedule holds), the dependant the amount is largest for.
    int entry = 0;
    double amount = 0.0, dependantIncome = 0.0;
    bool infirmAdult = false;
    const bool may =
        !claim && getInt(fClaim30400) > 0 && (!getBool(fHasSpouse) || getBool(fTopCheckbox));
    // A null dependant list skips the loop, which is handled the same as having no eligible
    // dependant. The entered-amount fallback below then applies.
    for (int e = 0; may && m_deps && e < m_deps->GetCount(); ++e) {
        const DependantInfo* d = m_deps->GetAt(e);
        if (!d || !eligibleDependant(*d))
            continue;
        const int age = DependantInfoStruct::ageAtYearEnd(*d);
        // The infirm flag sent to eligibleDependantAmount holds only for a dependant under 18.
        // Infirm adults instead go through the caregiver branch below.
        const double a =
            eligibleDependantAmount(getFloat(fNetIncome), d->netIncome, d->infirm && age < 18);
        // The first eligible dependant is always taken, and a later one replaces it only with a
        // strictly larger amount, so ties keep the earlier entry. Example: amounts 10,000 and
        // 12,000 store entry 2, since entries are 1-based.
        if (entry == 0 || a > amount) {
            entry = e + 1;
            amount = a;
            dependantIncome = d->netIncome;
            infirmAdult = d->infirm && age >= 18;
        }
    }
    // A claim without such a dependant in the record keeps the amount entered, at most the
    // basic personal amount.
    if (may && entry == 0)
        amount = std::min(atLeastZero(getFloat(fDependantAmountEntered)),
                          basicPersonalAmount(getFloat(fNetIncome)));
    // When the claim is not allowed, this writes 0 with entry 0, which clears any earlier choice.
    setFloat(L305, amount);
    setInt(fDependantEntry, entry);
    setFloat(fDependantNetIncome, entry ? dependantIncome : 0.0);
    // 30425: for that dependant, when infirm and 18 or older, the caregiver amount above what
    // line 30400 claims; otherwise as entered, at most 7,525.
    if (infirmAdult)
        setFloat(L30425, roundCents(atLeastZero(caregiverAmountAdult(dependantIncome) - amount)));
    else
        setFloat(L30425, std::min(atLeastZero(getFloat(fCaregiverEntered)), kCaregiverAdultMax));
    return 0;
}

// ---- Schedule 6 ----
namespace {
// The H and SPOUSE rows are filled from outside this form before Calculate01 runs. Only
// fOwnAmount, fInNetfile, the Indian Act amounts, the claimant choice and the 381xx lines are
// entered here.
const FieldDef kSch6[] = {
    // Set when the form is made (whether a spouse amount can be claimed) and handed to the
    // spouse's form: a working figure.
    {TaxData_Sch6::fSpouseChoice, "", "Spouse choice", I, H},
    {TaxData_Sch6::fIndicator1, "", "Full-time student more than 13 weeks", I, CALC | TICK},
    {TaxData_Sch6::fIndicator2, "", "Eligible spouse", I, CALC | TICK},
    {TaxData_Sch6::fIndicator3, "", "Eligible dependant", I, CALC | TICK},
    {TaxData_Sch6::fWorkingIncome, "", "Working income", M, CALC},
    {TaxData_Sch6::fOwnAmount, "", "Amount entered", M, 0},
    {TaxData_Sch6::fSmaller, "", "Adjusted amount", M, H},
    {TaxData_Sch6::fSelfEmployment, "", "Self-employment income", M, CALC},
    {TaxData_Sch6::fSpouseIncome, "", "Spouse's working income", M, SPOUSE},
    {TaxData_Sch6::fSpouseSelfEmployment, "", "Spouse's self-employment income", M, SPOUSE},
    {TaxData_Sch6::fSpouseMember, "", "Only this spouse claims", I, H},
    {TaxData_Sch6::fSpouseAmount1, "", "Spouse's Schedule 6 amount 1", M, H},
    {TaxData_Sch6::fSpouseAmount2, "", "Spouse's Schedule 6 amount 2", M, H},
    {TaxData_Sch6::fSpouseAmount3, "", "Spouse's Schedule 6 amount 3", M, H},
    {TaxData_Sch6::fSpouseInt, "", "Spouse's Schedule 6 choice", I, H},
    {TaxData_Sch6::fMainProvince, "", "Province", I, H},
    {TaxData_Sch6::fAnswerS, "", "Spouse claims the benefit", I, TICK},
    {TaxData_Sch6::fInNetfile, "", "Send with the return", B, 0},
    {TaxData_Sch6::fT90Amount1, "", "Exempt income under the Indian Act", M, 0},
    {TaxData_Sch6::fT90Amount2, "", "Exempt self-employment income under the Indian Act", M, 0},
    {TaxData_Sch6::fAdjustedNetIncome, "", "Your adjusted net income", M, CALC},
    {TaxData_Sch6::fSpouseAdjustedNetIncome, "", "Spouse's adjusted net income", M, CALC},
    {TaxData_Sch6::fFamily, "", "Worked out for a family (spouse or eligible dependant)", B, CALC},
    {TaxData_Sch6::fSpouseDisabled, "", "Spouse is eligible for the disability tax credit", B,
     SPOUSE},
    {TaxData_Sch6::fWorkingIncomeExemption, "",
     "Working income of the spouse with the lower working income left out (at most $14,336)", M,
     CALC},
    {TaxData_Sch6::fFamilyNetIncome, "", "Adjusted family net income", M, CALC},
    {TaxData_Sch6::fBasicAmount, "", "Basic amount", M, CALC},
    {TaxData_Sch6::fDisabilitySupplement, "", "Disability supplement", M, CALC},
    {TaxData_Sch6::L453, "45300", "Canada workers benefit", M, CField::CodeDerived | CALC},
    {TaxData_Sch6::fBasicCWBAnswer, "", "Basic CWB claimed by", I, 0, kCWBClaimant},
    {TaxData_Sch6::F38105, "38105", "Include tax-exempt income in the calculation", I, 0,
     kIncludeExempt},
    {TaxData_Sch6::F38107, "38107", "Your tax-exempt working income", M, 0},
    {TaxData_Sch6::F38109, "38109",
     "Your spouse's or common-law partner's tax-exempt working income", M, 0},
};
}
// 2 is the "Not answered" entry of kIncludeExempt. Calculate01 adds tax-exempt income only for 0,
// so an unanswered question leaves it out.
TaxData_Sch6::TaxData_Sch6() : CTaxData_Form(kType) {
    addFields(kSch6);
    // The tax-exempt income question starts unanswered.
    setInt(F38105, 2);
}

// When fSpouseMember is 1, fSpouseDisabled reports only its own calculated flag instead of the
// base rule. Every other field follows the base class.
bool TaxData_Sch6::isFieldCalculated(const CField& f) const {
    if (f.id() == fSpouseDisabled && getInt(fSpouseMember) == 1)
        return f.isCalculated();
    return CTaxData_Form::isFieldCalculated(f);
}

// Builds one WorkersBenefitInput from this form's fields and writes the benefit and its working
// figures. A family is either a spouse (fIndicator2) or a dependant counted by
// GetDepNumberBetweenAges(0, 18) in the dependant list.
int TaxData_Sch6::Calculate01() {
    FORM_TRACE("Calculate01");
    const bool spouse = getBool(fIndicator2);
    const bool dependants = m_deps && m_deps->GetDepNumberBetweenAges(0, 18) > 0;
    taxcalc2022::WorkersBenefitInput in;
    in.family = spouse || dependants;
    // Tax-exempt working income counts when the preparer answers to include it.
    const bool exempt = getInt(F38105) == 0;
    // Each spouse's working income, then the family's.
    double working = getFloat(fWorkingIncome) + atLeastZero(getFloat(fSelfEmployment));
    if (exempt)
        working += getFloat(fT90Amount1) + getFloat(fT90Amount2) + getFloat(F38107);
    const double spouseWorking = getFloat(fSpouseIncome) +
                                 atLeastZero(getFloat(fSpouseSelfEmployment)) +
                                 (exempt ? getFloat(F38109) : 0.0);
    // The spouse's working income counts only when there is a spouse. ownWorkingIncome always
    // keeps this return's figure alone.
    in.workingIncome = spouse ? working + spouseWorking : working;
    in.ownWorkingIncome = working;
    // The family's adjusted net income leaves out the lower of the two working incomes, up to
    // the exemption; the basic amount and the disability supplement are both reduced on it.
    in.adjustedNetIncome = spouse ? taxcalc2022::workersBenefitFamilyNetIncome(
                                        getFloat(fAdjustedNetIncome),
                                        getFloat(fSpouseAdjustedNetIncome), working, spouseWorking)
                                  : getFloat(fAdjustedNetIncome);
    // The exemption figure is recorded for display only. The family net income passed on already
    // comes from workersBenefitFamilyNetIncome.
    setFloat(fWorkingIncomeExemption,
             spouse ? taxcalc2022::workersBenefitSecondEarnerExemption(working, spouseWorking)
                    : 0.0);
    setFloat(fFamilyNetIncome, in.adjustedNetIncome);
    // Of a couple only the spouse named claims the basic amount; a person under 19 without a
    // spouse or dependant has no claim to it.
    in.claimsBasic =
        (!spouse || getInt(fBasicCWBAnswer) == 0) && !(getBool(fIndicator3) && !in.family);
    in.disabled = getBool(fIndicator1);
    // The spouse's disability flag is ignored without a spouse, even if it was filled in.
    in.spouseDisabled = spouse && getBool(fSpouseDisabled);
    const taxcalc2022::WorkersBenefit b = taxcalc2022::canadaWorkersBenefit(in);
    setBool(fFamily, in.family);
    setFloat(fBasicAmount, b.basic);
    setFloat(fDisabilitySupplement, b.disabilitySupplement);
    setFloat(L453, b.total);
    return 0;
}

// ---- Schedule 7 ----
namespace {
// The two contribution periods share code 24500 as derived entries, and L24500 holds their total
// under the same code.
const FieldDef kSch7[] = {
    {TaxData_Sch7::fLimit, "", "RRSP deduction limit for 2022", M, 0},
    {TaxData_Sch7::fUnused, "", "Unused RRSP contributions from prior years", M, 0},
    // Line 24500 is the total of the two periods' contributions.
    {TaxData_Sch7::fContribMarDec, "24500", "Contributions from March 2 to December 31, 2022", M,
     CField::CodeDerived},
    {TaxData_Sch7::fContribJanMar, "24500", "Contributions from January 1 to March 1, 2023", M,
     CField::CodeDerived},
    {TaxData_Sch7::L24500, "24500", "Total contributions", M, CALC},
    {TaxData_Sch7::fDesignated, "", "RRSP deduction you choose to claim", M, 0},
    {TaxData_Sch7::L24600, "24600", "Repayments under the home buyers' plan", M, 0},
    {TaxData_Sch7::L24620, "24620", "Repayments under the lifelong learning plan", M, 0},
    {TaxData_Sch7::L24640, "24640", "Transfers", M, 0},
    {TaxData_Sch7::fSlipHBP, "", "HBP withdrawals (T4RSP box 25)", M, CALC},
    {TaxData_Sch7::fSlipLLP, "", "LLP withdrawals (T4RSP box 27)", M, CALC},
    {TaxData_Sch7::fEarnedIncome, "", "Earned income", M, H},
    {TaxData_Sch7::fCarryForward, "", "Unused contributions available for 2023", M, C | CALC},
    {TaxData_Sch7::fHBPParticipant, "", "Participates in the home buyers' plan", I, TICK},
    {TaxData_Sch7::fLLPParticipant, "", "Participates in the lifelong learning plan", I, TICK},
    {TaxData_Sch7::L20800, "20800", "RRSP deduction", M, CField::CodeDerived | CALC},
    {TaxData_Sch7::fSpouseContribMarDec, "", "Spousal contributions March 2 to December 31", M, 0},
    {TaxData_Sch7::fSpouseContribJanMar, "", "Spousal contributions January 1 to March 1, 2023", M,
     0},
};
}
TaxData_Sch7::TaxData_Sch7() : CTaxData_Form(kType) {
    addFields(kSch7);
}

// Example: 1,000 unused plus 5,000 contributed, less 500 of HBP repayments, gives 5,500 available.
// A designated 4,000 caps the deduction at 4,000, and a limit of 3,000 with no transfers caps it
// at 3,000. That leaves 2,500 to carry forward.
int TaxData_Sch7::Calculate01() {
    FORM_TRACE("Calculate01");
    setFloat(L24500, roundCents(getFloat(fContribMarDec) + getFloat(fContribJanMar)));
    const double available =
        atLeastZero(getFloat(fUnused) + getFloat(L24500) - sum(*this, {L24600, L24620, L24640}));
    // A designated amount or a limit that is not present sets no cap. With neither, the whole
    // available amount is deducted.
    double deduction = available;
    if (formhelp::present(getFloat(fDesignated)))
        deduction = std::min(deduction, getFloat(fDesignated));
    if (formhelp::present(getFloat(fLimit)))
        deduction = std::min(deduction, getFloat(fLimit) + getFloat(L24640));
    setFloat(L20800, deduction);
    setFloat(fCarryForward, available - deduction);
    return 0;
}

// ---- Schedule 8 (before 2014) ----
namespace {
// Layout of Schedule 8 before 2014: one money field and no calculation in this file.
const FieldDef kSch8Old[] = {{1, "", "CPP contributions", M, 0}};
}
TaxData_Sch8::TaxData_Sch8() : CTaxData_Form(kType) {
    addFields(kSch8Old);
}

// ---- Schedule 9 ----
namespace {
const FieldDef kSch9[] = {
    {TaxData_Sch9::fCharitable, "", "Total eligible amount of charitable donations", M, 0},
    {TaxData_Sch9::fGovernment, "", "Gifts to Canada, a province or a territory", M, 0},
    {TaxData_Sch9::fSlipT4, "", "Donations on T4 slips", M, CALC},
    {TaxData_Sch9::fSlipT4A, "", "Donations on T4A slips", M, CALC},
    {TaxData_Sch9::fNetIncome, "", "Net income", M, H},
    {TaxData_Sch9::fDeceased, "", "Deceased", I, H},
    {TaxData_Sch9::fT1Amount, "", "Taxable capital gains", M, H},
    {TaxData_Sch9::fTaxableIncome, "26000", "Taxable income", M, H | CField::CodeDerived},
    {TaxData_Sch9::fTotal, "", "Total gifts", M, CALC},
    {TaxData_Sch9::fAdjustment, "", "Gifts moved from or to the spouse", M, H},
    {TaxData_Sch9::L340, "34000", "Allowable charitable donations and government gifts", M, CALC},
    {TaxData_Sch9::L349, "34900", "Donations and gifts", M, CField::CodeDerived | CALC},
    {TaxData_Sch9::L33700, "33700", "Gifts of certified property", M, 0},
    {TaxData_Sch9::L33900, "33900", "Gifts of ecologically sensitive land", M, 0},
};
}
TaxData_Sch9::TaxData_Sch9() : CTaxData_Form(kType) {
    addFields(kSch9);
}

int TaxData_Sch9::Calculate01() {
    FORM_TRACE("Calculate01");
    // fAdjustment can move gifts to the spouse, so the rounded total is floored at zero rather
    // than going negative.
    setFloat(fTotal, atLeastZero(roundCents(
                         sum(*this, {fCharitable, fGovernment, fSlipT4, fSlipT4A, fAdjustment}))));
    setFloat(L340, taxcalc2022::allowableDonations(getFloat(fTotal), getFloat(fNetIncome),
                                                   getBool(fDeceased)));
    // The credit, not the gifts, is what line 34900 of the T1 adds to line 35000.
    setFloat(L349, taxcalc2022::donationCredit(getFloat(L340), getFloat(fTaxableIncome)));
    return 0;
}

// ---- Schedule 11 ----
namespace {
const FieldDef kSch11[] = {
    {TaxData_Sch11::fUnusedFed, "", "Unused federal tuition amounts from prior years", M, 0},
    {TaxData_Sch11::fTuitionA, "", "Eligible tuition fees (full-time)", M, 0},
    {TaxData_Sch11::fTuitionB, "", "Eligible tuition fees (part-time)", M, 0},
    {TaxData_Sch11::fThird, "", "Tuition fees from other certificates", M, 0},
    {TaxData_Sch11::fIndicatorA, "", "Fees (full-time) entered by hand", B, 0},
    {TaxData_Sch11::fIndicatorB, "", "Fees (part-time) entered by hand", B, 0},
    {TaxData_Sch11::fPartTimeMonths, "", "Months of part-time attendance", I, CALC},
    {TaxData_Sch11::fFullTimeMonths, "", "Months of full-time attendance", I, CALC},
    {TaxData_Sch11::fT1AmountA, "", "Tax before credits", M, H},
    {TaxData_Sch11::fIncomeValue, "", "Income for the tuition claim", M, H},
    {TaxData_Sch11::fCreditsSum, "", "Other non-refundable credits", M, H},
    {TaxData_Sch11::fT1206Amount, "", "Split income", M, H},
    {TaxData_Sch11::fTrainingLimit, "", "Canada training credit limit", M, 0},
    {TaxData_Sch11::L32300, "32300", "Tuition amount claimed", M, CField::CodeDerived | CALC},
    {TaxData_Sch11::fTransferable, "", "Amount you designate to a spouse, parent or grandparent", M,
     0},
    {TaxData_Sch11::fTransferred, "32700", "Transferred to a spouse, parent or grandparent", M,
     CField::CodeDerived | CALC},
    {TaxData_Sch11::fCarryForward, "", "Unused amount carried forward", M, C | CALC},
};
}
TaxData_Sch11::TaxData_Sch11() : CTaxData_Form(kType) {
    addFields(kSch11);
}

// The unused prior amounts, the current year's fees from all three sources, the room and the
// designated transfer go to tuitionClaim, which splits them into claimed, transferred and carried
// forward.
int TaxData_Sch11::Calculate01() {
    FORM_TRACE("Calculate01");
    // Only what brings the federal tax to nil is claimed: the income value less the credits
    // claimed before tuition; the rest is transferred as designated or carried forward.
    const double room = atLeastZero(getFloat(fIncomeValue) - getFloat(fCreditsSum));
    const taxcalc2022::TuitionClaim c =
        taxcalc2022::tuitionClaim(getFloat(fUnusedFed), sum(*this, {fTuitionA, fTuitionB, fThird}),
                                  room, getFloat(fTransferable));
    setFloat(L32300, c.claimed);
    setFloat(fTransferred, c.transferred);
    setFloat(fCarryForward, c.carryForward);
    return 0;
}

// ---- Schedule 12 ----
namespace {
const FieldDef kSch12[] = {
    {TaxData_Sch12_2016::fExpenses, "", "Eligible renovation expenses", M, 0},
    {TaxData_Sch12_2016::fResult, "45355", "Multigenerational home renovation tax credit", M,
     CField::CodeDerived | CALC},
};
}
TaxData_Sch12_2016::TaxData_Sch12_2016() : CTaxData_Form(kType) {
    addFields(kSch12);
}

int TaxData_Sch12_2016::Calculate01() {
    FORM_TRACE("Calculate01");
    setFloat(fResult, getFloat(fExpenses));
    return 0;
}

// ---- Schedule 13 ----
namespace {
const FieldDef kSch13[] = {
    {TaxData_Sch13::fSelfEmployment, "", "Self-employment earnings", M, CALC},
    {TaxData_Sch13::fT1Sum, "", "Other eligible earnings", M, CALC},
    {TaxData_Sch13::fIndicator, "", "Opted out of the special benefits", B, 0},
    {TaxData_Sch13::F54493, "54493", "Employment income eligible for EI premiums", M, 0},
    {TaxData_Sch13::F54494, "54494", "Exempt income under the Indian Act", M, 0},
    {TaxData_Sch13::fResultA, "31217", "EI premiums on self-employment", M, CField::CodeDerived},
    {TaxData_Sch13::fResultB, "42120", "EI premiums payable", M, CField::CodeDerived},
    {TaxData_Sch13::fForT2204, "", "Premiums for the overpayment form", M, H},
    {TaxData_Sch13::F53550, "53550", "Insurable employment earnings on which EI premiums were paid",
     M, 0},
};
}
TaxData_Sch13::TaxData_Sch13() : CTaxData_Form(kType) {
    addFields(kSch13);
}

// Copies the premiums payable into the hidden figure handed to the overpayment form. fResultB is
// not worked out in this file, so it must be filled before this runs.
int TaxData_Sch13::calculate() {
    FORM_TRACE("calculate");
    setFloat(fForT2204, getFloat(fResultB));
    return 0;
}

// ---- Schedule 14 ----
namespace {
const FieldDef kSch14[] = {
    {TaxData_Sch14::fHasSpouse, "", "Has a spouse", I, H},
    {TaxData_Sch14::fAge, "", "Age", I, H},
    {TaxData_Sch14::fClaimed, "", "Claim the climate action incentive", B, 0},
    {TaxData_Sch14::fRural, "", "Resided outside a census metropolitan area", B, 0},
    {TaxData_Sch14::fAmount, "", "Climate action incentive", M, 0},
};
}
TaxData_Sch14::TaxData_Sch14() : CTaxData_Form(kType) {
    addFields(kSch14);
}

// The schedule's fields are kept as entered; Calculate01 writes nothing.
int TaxData_Sch14::Calculate01() {
    FORM_TRACE("Calculate01");
    return 0;
}

// ---- Schedule 8 and RC381 ----
namespace {
// One layout shared by Schedule 8 and RC381, holding both plans' figures. cppTable hides what each
// form does not show.
const FieldDef kCpp[] = {
    {CppContributionForm::fCPPMonths, "", "Months for CPP", I, CALC},
    {CppContributionForm::fQPPMonths, "", "Months for QPP", I, CALC},
    {CppContributionForm::fSEAmountA, "", "Self-employment earnings (CPP)", M, CALC},
    {CppContributionForm::fSEAmountB, "", "Self-employment earnings (QPP)", M, CALC},
    {CppContributionForm::fCPT20A, "", "Elected employment earnings (CPT20)", M, CALC},
    {CppContributionForm::fCPT20B, "", "Elected contributions (CPT20)", M, CALC},
    {CppContributionForm::fAge, "", "Age", I, H},
    {CppContributionForm::fDeceased, "", "Deceased", I, H},
    {CppContributionForm::fCPT30Needed, "", "Election to stop contributing applies", I, H},
    // The state of an election to stop contributing: a figure the calculation and the CPT20
    // work with, not one a preparer reads.
    {CppContributionForm::fElectionState, "", "Election state", I, H},
    {CppContributionForm::f372Allowed, "", "Line 372 applies", I, H},
    {CppContributionForm::f374Allowed, "", "Line 374 applies", I, H},
    {CppContributionForm::fIncomeFlag, "", "Has employment income", I, H},
    {CppContributionForm::fSlipFlagA, "", "Exempt slip on the CPP side", I, H},
    {CppContributionForm::fSlipFlagB, "", "Exempt slip on the QPP side", I, H},
    {CppContributionForm::fCountA, "", "Slips with QPP", I, H},
    {CppContributionForm::fCountB, "", "Slips with CPP", I, H},
    {CppContributionForm::fBox16, "", "CPP contributions deducted (box 16)", M, CALC},
    {CppContributionForm::fBox17, "", "QPP contributions deducted (box 17)", M, CALC},
    {CppContributionForm::fCPPEarnings, "", "CPP pensionable earnings", M, CALC},
    {CppContributionForm::fQPPEarnings, "", "QPP pensionable earnings", M, CALC},
    {CppContributionForm::fF5548, "", "Pensionable earnings in Quebec", M, H},
    {CppContributionForm::fF50339, "", "Pensionable earnings outside Quebec", M, H},
    {CppContributionForm::fT1Flag, "", "Partial year", I, H},
    {CppContributionForm::fMonthsLeft, "", "Months without contributions", I, H},
    {CppContributionForm::fTotal, "", "Total pensionable earnings", M, H},
    {CppContributionForm::fBill51K, "", "Amount K", M, H},
    {CppContributionForm::fElectionFlag, "", "Election to pay contributions", I, TICK},
    {CppContributionForm::fElectedAmount, "", "Elected amount", M, 0},
    {CppContributionForm::fOut1, "30800", "Base contributions through employment", M,
     CField::CodeDerived | CALC},
    {CppContributionForm::fOut2, "22215", "Enhanced contributions through employment", M,
     CField::CodeDerived | CALC},
    {CppContributionForm::fOut3, "31000", "Base contributions on self-employment", M,
     CField::CodeDerived | CALC},
    {CppContributionForm::fOut4, "22200", "Deduction for contributions on self-employment", M,
     CField::CodeDerived | CALC},
    {CppContributionForm::fOut5, "42100", "Contributions payable on self-employment", M,
     CField::CodeDerived | CALC},
    {CppContributionForm::fOut6, "44800", "Overpayment", M, CField::CodeDerived | CALC},
    {CppContributionForm::fUnderDeduction, "", "Contributions not deducted", M, 0},
    {CppContributionForm::F50372, "50372",
     "Pensionable earnings after an election to stop contributing (CPT30)", M, 0},
    {CppContributionForm::F50374, "50374", "Pensionable earnings after the election was revoked", M,
     0},
};

// Both forms keep the figures of both plans for the calculation, and each shows those of its
// own plan: Schedule 8 no QPP figure, the RC381 (the QPP worked out beside the CPP) not the
// months that Schedule 8 shows for the CPP.
const FieldTable& cppTable(bool rc381) {
    // Schedule 8 hides the QPP months, self-employment, box 17 and earnings fields.
    static const FieldTable sch8 = [] {
        FieldTable t;
        t.add(kCpp).hidden({CppContributionForm::fQPPMonths, CppContributionForm::fSEAmountB,
                            CppContributionForm::fBox17, CppContributionForm::fQPPEarnings});
        return t;
    }();
    // RC381 hides only the CPP months and keeps the CPP figures visible beside the QPP ones.
    static const FieldTable qpp = [] {
        FieldTable t;
        t.add(kCpp).hidden({CppContributionForm::fCPPMonths});
        return t;
    }();
    return rc381 ? qpp : sch8;
}
} // namespace

// The type decides the table: RC381 gets the QPP view, and any other type gets the Schedule 8
// view.
CppContributionForm::CppContributionForm(int type) : CTaxData_Form(type) {
    const FieldTable& t = cppTable(type == FormType::RC381);
    addFields(t.data(), t.size());
}

int CppContributionForm::Calculate01() {
    FORM_TRACE("Calculate01");
    // Contributions deducted by employers, split into the base part (credit, 30800) and the
    // enhanced part (deduction, 22215); what exceeds the year's maximum comes back (44800).
    taxcalc2022::TaxInput in;
    // The province is taken from this form's main tax province, and it later decides which plan
    // self-employment contributions go to.
    in.province = taxcalc2022::jurisdictionFromNumber(getMainTaxProvince());
    in.cppContributions = getFloat(fBox16);
    in.qppContributions = getFloat(fBox17);
    // Months that do not count (under 18, over 70, a disability pension) shrink the year's
    // maximum; what was deducted above it comes back too.
    double aboveMonths = 0.0;
    // Form type 148 reads the QPP month count, and every other type reads the CPP one.
    const int months = getInt(getFormType() == 148 ? fQPPMonths : fCPPMonths);
    // Only counts from 0 to 11 prorate. A count of 12, a negative count, or one above 12 leaves
    // the deducted contributions as they are.
    if (months >= 0 && months < 12) {
        const double cppMax = taxcalc2022::pensionPlanMaximum(false, months);
        const double qppMax = taxcalc2022::pensionPlanMaximum(true, months);
        // Example: if 2,000 was deducted and pensionPlanMaximum gives 1,600 for the months that
        // count, 400 is added to the overpayment and 1,600 goes on to computeContributions.
        aboveMonths =
            atLeastZero(in.cppContributions - cppMax) + atLeastZero(in.qppContributions - qppMax);
        in.cppContributions = std::min(in.cppContributions, cppMax);
        in.qppContributions = std::min(in.qppContributions, qppMax);
    }
    taxcalc2022::ContributionResult r = taxcalc2022::computeContributions(in);
    r.cppOverpayment = roundCents(r.cppOverpayment + aboveMonths);
    setFloat(fOut1, r.cppQppBase);
    setFloat(fOut2, r.cppQppEnhanced);

    // Contributions on self-employment and other earnings, on what the employment left room
    // for. A resident of Quebec pays QPP contributions with the Quebec return: only the credit
    // and the deduction come to the T1.
    const bool quebec = in.province == taxcalc2022::Jurisdiction::QC;
    const bool rc381 = getFormType() == FormType::RC381;
    taxcalc2022::SelfEmployedPensionInput se;
    se.qpp = quebec;
    se.months = getInt(quebec ? fQPPMonths : fCPPMonths);
    se.deceased = getBool(fDeceased);
    se.selfEmployment = getFloat(fSEAmountA) + getFloat(fSEAmountB);
    // The rc381 test comes first, so F50371, a field only RC381 adds, is read only on that form. A
    // zero there keeps the self-employment totals.
    if (quebec && rc381 && formhelp::nonZero(getFloat(TaxData_RC381::F50371)))
        se.selfEmployment = getFloat(TaxData_RC381::F50371);
    se.electedEarnings = atLeastZero(getFloat(fCPT20A));
    // Quebec pensionable earnings count as employment earnings only on RC381.
    se.employmentEarnings = getFloat(fF50339) + (rc381 ? getFloat(fF5548) : 0.0);
    // What goes to the self-employment calculation as already deducted is capped at the full-year
    // maximum of each plan.
    se.cppDeducted =
        std::min(atLeastZero(in.cppContributions), taxcalc2022::pensionPlanMaximum(false, 12));
    se.qppDeducted =
        std::min(atLeastZero(in.qppContributions), taxcalc2022::pensionPlanMaximum(true, 12));
    se.overpayment = r.cppOverpayment;
    const taxcalc2022::SelfEmployedPension p = taxcalc2022::selfEmployedPension(se);
    setFloat(fOut3, p.credit);
    setFloat(fOut4, p.deduction);
    setFloat(fOut5, p.payable);
    setFloat(fOut6, p.overpaymentLeft);
    return 0;
}

// If contributions were deducted but both month counts are 0, Calculate01 would prorate the year's
// maximum as if no month counted. This sets this form's plan months to a full 12 instead.
void CppContributionForm::mockCPPQPPMonthIfNeeded() {
    const bool contributions = formhelp::present(getFloat(fBox16) + getFloat(fBox17));
    if (contributions && getInt(fCPPMonths) == 0 && getInt(fQPPMonths) == 0)
        setInt(getFormType() == FormType::RC381 ? fQPPMonths : fCPPMonths, 12);
}

// The outputs are not in field order: b is fOut3 (31000) and c is fOut2 (22215).
void CppContributionForm::getCPPRelatedAmounts(double& a, double& b, double& c, double& d,
                                               double& e, double& f) const {
    a = getFloat(fOut1);
    b = getFloat(fOut3);
    c = getFloat(fOut2);
    d = getFloat(fOut4);
    e = getFloat(fOut5);
    f = getFloat(fOut6);
}

namespace {
// The one field RC381 adds to the shared CPP table. CppContributionForm::Calculate01 reads it only
// on an RC381.
const FieldDef kRC381[] = {
    {TaxData_RC381::F50371, "50371",
     "Net business income from the Quebec return, resident of Quebec (when it differs)", M, 0},
};
}

TaxData_Sch8_14::TaxData_Sch8_14() : CppContributionForm(kType) {}
TaxData_RC381::TaxData_RC381() : CppContributionForm(kType) {
    addFields(kRC381);
}
