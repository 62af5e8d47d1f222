/*
 * Defines the field layouts and calculations for several statements: rental, farming, fishing,
 * business, principal residence, partnership, employment expenses, moving and child care. Each
 * form class adds its fields in its constructor. The field list comes either from a FieldDef array
 * or from a FieldTable that a function-local static lambda builds once. The table's order (own
 * identification, then period, numbers, amounts, partners) is the order the fields are added.
 * Calculate01 then derives the CALC lines from the entered ones, and most statements scale the
 * result by the preparer's share through shareOf. The partnership form works on up to four
 * activity blocks, and the child care form keeps its children's entries matched with the spouse's
 * form.
 */
#include "statements.h"

#include "fieldtable.h"
#include "netfilegen.h"
#include "taxcalc2022.h"

#include <algorithm>

using namespace fld;
using formhelp::atLeastZero;
using formhelp::sum;

namespace {
// Each choice list here ends with a {0, nullptr} entry; business is 0 and professional 1, the
// values fKind stores.
const FieldChoice kActivityKinds[] = {{0, "Business"}, {1, "Professional"}, {0, nullptr}};
// Yes is stored as 0 and No as 1, the reverse of the statements' answers (1 yes, 2 no); in this
// file it is used only for the T778 higher-income question.
const FieldChoice kYesIsZero[] = {{0, "Yes"}, {1, "No"}, {0, nullptr}};
// Cash is 1 and accrual 2, leaving 0 for an unanswered question; addPeriod and each T5013 activity
// block use it.
const FieldChoice kAccountingMethod[] = {{1, "Cash"}, {2, "Accrual"}, {0, nullptr}};
// The kinds of a partnership's activities; -1 is no activity.
const FieldChoice kPartnershipActivities[] = {
    {-1, ""},       {0, "Business"}, {1, "Professional"}, {2, "Commission"},
    {3, "Farming"}, {4, "Fishing"},  {5, "Rental"},       {0, nullptr}};

// A co-owner's share in per cent; 0 stands for sole ownership.
double shareOf(const CTaxData_Form& f, int id) {
    const double s = f.getFloat(id);
    // A share entered as 40 gives 0.4, so a net of 1000 becomes 400; when formhelp::present
    // rejects the value, the factor is 1 and the whole amount counts.
    return formhelp::present(s) ? s / 100.0 : 1.0;
}

using SI = StatementIdentification;

// The fiscal period and the statement's questions, after its own identification. The period
// and the answers are the activity's, the same for a spouse who shares the statement.
void addPeriod(FieldTable& t, const char* lastYearQuestion, bool accountingMethod) {
    // The period and last-year ids (40 to 42) are the same on every statement, so they come from
    // StatementIdentification rather than from each form's own enum.
    t.add(SI::fPeriodStart, "", "Fiscal period: from", D, S)
        .add(SI::fPeriodEnd, "", "Fiscal period: to", D, S)
        .add(SI::fLastYear, "", lastYearQuestion, I, S)
        .choices({SI::fLastYear}, choices::kYesNo);
    // Only the farming (T2042) and fishing (T2121) tables pass true; the rental and business
    // statements have no accounting-method field.
    if (accountingMethod)
        t.add(SI::fAccounting, "", "Accounting method", I, S)
            .choices({SI::fAccounting}, kAccountingMethod);
}

// The tax shelter identification number and the partnership business number of the
// identification part: the activity's, the same for a spouse who shares the statement and
// again next year.
void addNumbers(FieldTable& t) {
    t.add(SI::fTaxShelter, "", "Tax shelter identification number", T, S | C)
        .add(SI::fPartnershipNumber, "", "Partnership business number", T, S | C);
}

// The other partners (or co-owners) under their own heading; each spouse lists their own.
void addPartners(FieldTable& t, const char* heading, const char* who, const char* percentage) {
    // partnerId gives 50 + 10 × partner + value, so partner 1 uses ids 50 to 52, partner 2 uses 60
    // to 62 and partner 3 uses 70 to 72, all below the T2125 web address ids starting at 90.
    for (int p = 0; p < SI::kPartners; ++p) {
        t.addf(SI::partnerId(p, SI::pName), T, C, "", "%s %d: name", who, p + 1)
            .addf(SI::partnerId(p, SI::pAddress), T, C, "", "%s %d: address", who, p + 1)
            .addf(SI::partnerId(p, SI::pShare), M, C, "", "%s %d: %s", who, p + 1, percentage);
    }
    // The heading is attached to the first partner's name field (id 50), which opens the partners'
    // section.
    t.section(SI::partnerId(0, SI::pName), heading);
}
} // namespace

// ---- T776 ----
namespace {
// The rental statement's own identification, added before the shared period and number fields so
// that it leads the table.
const FieldDef kT776[] = {
    {TaxData_T776New::fName, "", "Your name", T, CALC},
    {TaxData_T776New::fSIN, "", "Your social insurance number", T, SINNUM | CALC},
    {TaxData_T776New::fAddress, "", "Address of the property", T, DESC | S | C | CALC},
    {TaxData_T776New::fShare, "", "Your percentage of ownership", M, C},
    {TaxData_T776New::fUnits, "", "Number of units", I, S | C},
    {TaxData_T776New::fRunningRental, "", "Rental income before this statement", M, H},
};
// Each amount's id equals its line code, so L8141 is field 8141 and carries code "8141".
const FieldDef kT776Amounts[] = {
    {TaxData_T776New::L8141, "8141", "Gross rents", M, S},
    {TaxData_T776New::L8230, "8230", "Other related income", M, S},
    {TaxData_T776New::L8299, "8299", "Gross income", M, S | CALC},
    {TaxData_T776New::L9281, "9281", "Total expenses", M, S},
    {TaxData_T776New::L9369, "9369", "Net income (loss) before adjustments", M, S | CALC},
    {TaxData_T776New::L9936, "9936", "Capital cost allowance", M, 0},
    {TaxData_T776New::L9946, "9946", "Your net income (loss)", M, CField::CodeRounded | CALC},
};
const FieldTable& t776Table() {
    // The lambda runs once, on first call, and every T776 form shares the result, so the table
    // must not depend on any one form's data.
    static const FieldTable t = [] {
        FieldTable t;
        t.add(kT776);
        addPeriod(t, "Was this the final year of your rental operation?", false);
        addNumbers(t);
        // Amounts are added after the identification numbers and before the partners, which keeps
        // the statement's field order.
        t.add(kT776Amounts);
        addPartners(t, "Details of other co-owners and partners", "Co-owner or partner",
                    "percentage of ownership");
        return t;
    }();
    return t;
}
} // namespace
TaxData_T776New::TaxData_T776New() : CTaxData_Form(kType) {
    // The table's storage is handed over by pointer and count; the static table outlives every
    // form, so the pointer stays valid.
    addFields(t776Table().data(), t776Table().size());
}

int TaxData_T776New::Calculate01() {
    FORM_TRACE("Calculate01");
    // The three lines must run in this order because each one reads the line set just before it.
    setFloat(L8299, getFloat(L8141) + getFloat(L8230));
    setFloat(L9369, getFloat(L8299) - getFloat(L9281));
    // Capital cost allowance is taken off before the share is applied: gross rents 10000 plus
    // other income 500 gives 10500, less expenses 4000 gives 6500, less allowance 1500 gives 5000,
    // and a 50 per cent share gives 2500.
    setFloat(L9946, (getFloat(L9369) - getFloat(L9936)) * shareOf(*this, fShare));
    return 0;
}

// ---- T1163 ----
namespace {
// Unlike the other statements, T1163 has no shared period, number or partner fields; its array is
// added whole.
const FieldDef kT1163[] = {
    {TaxData_T1163New::fFirstName, "", "First name", T, CALC},
    {TaxData_T1163New::fLastName, "", "Last name", T, CALC},
    {TaxData_T1163New::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {TaxData_T1163New::fFarm, "", "Farm name", T, DESC | S | C},
    {TaxData_T1163New::fGross, "9659", "Gross farming income", M, S},
    {TaxData_T1163New::fExpenses, "9898", "Farming expenses", M, S},
    {TaxData_T1163New::fShare, "", "Your percentage of the partnership", M, C},
    {TaxData_T1163New::fNetIncome, "9946", "Your net income (loss)", M, CField::CodeRounded | CALC},
    {TaxData_T1163New::fFarmProvince, "", "Province of the main farmstead", I, 0,
     choices::kProvinces},
    {TaxData_T1163New::fBusinessPostalCode, "", "Postal code of the farm", T, 0},
};
}
TaxData_T1163New::TaxData_T1163New() : CTaxData_Form(kType) {
    addFields(kT1163);
}

int TaxData_T1163New::Calculate01() {
    FORM_TRACE("Calculate01");
    // Gross 20000 less expenses 12000 with a 25 per cent share gives 2000; with no share entered
    // it gives 8000.
    setFloat(fNetIncome, (getFloat(fGross) - getFloat(fExpenses)) * shareOf(*this, fShare));
    return 0;
}

// ---- T2042 ----
namespace {
const FieldDef kT2042[] = {
    {TaxData_T2042New::fName, "", "Your name", T, CALC},
    {TaxData_T2042New::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {TaxData_T2042New::fFarm, "", "Farm name", T, DESC | S | C},
    {TaxData_T2042New::fShare, "", "Your percentage of the partnership", M, C},
};
// The farm's postal code sits with the amounts, so it comes after the shared identification fields
// in the table.
const FieldDef kT2042Amounts[] = {
    {TaxData_T2042New::L9659, "9659", "Gross income", M, S},
    {TaxData_T2042New::L9898, "9898", "Total farm expenses", M, S},
    {TaxData_T2042New::L9899, "9899", "Net income (loss) before adjustments", M, S | CALC},
    {TaxData_T2042New::L9946, "9946", "Your net income (loss)", M, CField::CodeRounded | CALC},
    {TaxData_T2042New::fBusinessPostalCode, "", "Postal code of the farm", T, 0},
};
const FieldTable& t2042Table() {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(kT2042);
        // true adds the accounting-method question, which the farming statement asks.
        addPeriod(t, "Was this your last year of farming?", true);
        addNumbers(t);
        t.add(kT2042Amounts);
        addPartners(t, "Details of other partners", "Partner", "percentage of the partnership");
        return t;
    }();
    return t;
}
} // namespace
TaxData_T2042New::TaxData_T2042New() : CTaxData_Form(kType) {
    addFields(t2042Table().data(), t2042Table().size());
}

int TaxData_T2042New::Calculate01() {
    FORM_TRACE("Calculate01");
    // L9899 is set first because the share calculation on the next line reads it.
    setFloat(L9899, getFloat(L9659) - getFloat(L9898));
    setFloat(L9946, getFloat(L9899) * shareOf(*this, fShare));
    return 0;
}

// ---- T2121 ----
namespace {
// Fishing's own identification fields: the business name is the description that tells multiple
// T2121 statements apart.
const FieldDef kT2121[] = {
    {TaxData_T2121New::fName, "", "Your name", T, CALC},
    {TaxData_T2121New::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {TaxData_T2121New::fBusiness, "", "Name of the fishing business", T, DESC | S | C},
    {TaxData_T2121New::fShare, "", "Your percentage of the partnership", M, C},
};
const FieldDef kT2121Amounts[] = {
    {TaxData_T2121New::L8299, "8299", "Gross income", M, S},
    {TaxData_T2121New::L9368, "9368", "Total expenses", M, S},
    {TaxData_T2121New::L9369, "9369", "Net income (loss) before adjustments", M, S | CALC},
    {TaxData_T2121New::L9946, "9946", "Your net income (loss)", M, CField::CodeRounded | CALC},
    {TaxData_T2121New::F5345, "5345", "Income with tax withheld", M, 0},
};
const FieldTable& t2121Table() {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(kT2121);
        // Fishing asks the accounting method too.
        addPeriod(t, "Was this your last year of fishing?", true);
        addNumbers(t);
        t.add(kT2121Amounts);
        addPartners(t, "Details of other partners", "Partner", "percentage of the partnership");
        return t;
    }();
    return t;
}
} // namespace
TaxData_T2121New::TaxData_T2121New() : CTaxData_Form(kType) {
    addFields(t2121Table().data(), t2121Table().size());
}

int TaxData_T2121New::Calculate01() {
    FORM_TRACE("Calculate01");
    // Gross 30000 less expenses 18000 gives 12000, and a 50 per cent share makes L9946 6000.
    setFloat(L9369, getFloat(L8299) - getFloat(L9368));
    setFloat(L9946, getFloat(L9369) * shareOf(*this, fShare));
    return 0;
}

// ---- T2125 ----
namespace {
// fKind holds the preparer's choice from kActivityKinds, while the hidden fSelector is kept apart
// from it.
const FieldDef kT2125[] = {
    {TaxData_T2125_New::fName, "", "Your name", T, CALC},
    {TaxData_T2125_New::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {TaxData_T2125_New::fBusiness, "", "Business name", T, DESC | S | C},
    {TaxData_T2125_New::fKind, "", "Kind of activity", I, S | C, kActivityKinds},
    // Which income section the statement works with: the program's, not the preparer's (the
    // kind of activity above is the preparer's choice).
    {TaxData_T2125_New::fSelector, "", "Income section", I, H},
    {TaxData_T2125_New::fIndustryCode, "9000", "Industry code", T, S | C},
    {TaxData_T2125_New::fShare, "", "Your percentage of the partnership", M, C},
    {TaxData_T2125_New::fAlternativeFlag, "", "Use the adjusted net income", B, 0},
    {TaxData_T2125_New::fAlternative, "", "Adjusted net income", M, 0},
    {TaxData_T2125_New::fBusinessAddress, "", "Business address", T, 0},
    {TaxData_T2125_New::fBusinessCity, "", "Business city", T, 0},
    {TaxData_T2125_New::fBusinessProvince, "", "Business province or territory", I, 0,
     choices::kProvinces},
    {TaxData_T2125_New::fBusinessPostalCode, "", "Business postal code", T, 0},
};
// The web-site amount is split from the income percentage so that the web address fields added in
// the loop fall between them.
const FieldDef kT2125Internet[] = {
    {TaxData_T2125_New::fInternetSites, "",
     "Internet web pages and websites the business earns income from", M, 0},
};
const FieldDef kT2125InternetIncome[] = {
    {TaxData_T2125_New::fInternetIncomePercent, "",
     "Percentage of gross income generated from the web pages and websites", M, 0},
};
const FieldDef kT2125Amounts[] = {
    {TaxData_T2125_New::L8299, "8299", "Gross business or professional income", M, S},
    {TaxData_T2125_New::L9368, "9368", "Total business expenses", M, S},
    {TaxData_T2125_New::L9369, "9369", "Net income (loss) before adjustments", M, S | CALC},
    {TaxData_T2125_New::L9946, "9946", "Your net income (loss)", M, CField::CodeRounded | CALC},
    {TaxData_T2125_New::fT4Income, "", "Income also reported on a T4 slip", I, TICK},
};
const FieldTable& t2125Table() {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(kT2125);
        // No accounting-method field on the business statement.
        addPeriod(t, "Was 2022 your last year of business?", false);
        addNumbers(t);
        t.add(kT2125Internet);
        // webAddressId(i) is 90 + i, so the five addresses take ids 90 to 94.
        for (int i = 0; i < TaxData_T2125_New::kWebAddresses; ++i)
            t.addf(TaxData_T2125_New::webAddressId(i), T, 0, "",
                   "Main web page or website address %d", i + 1);
        t.add(kT2125InternetIncome);
        t.add(kT2125Amounts);
        addPartners(t, "Details of other partners", "Partner", "percentage of the partnership");
        return t;
    }();
    return t;
}
} // namespace
// The type is passed on to CTaxData_Form, so the same layout serves the business statement and the
// commission statement; it defaults to T2125.
TaxData_T2125_New::TaxData_T2125_New(int type) : CTaxData_Form(type) {
    addFields(t2125Table().data(), t2125Table().size());
}

int TaxData_T2125_New::Calculate01() {
    FORM_TRACE("Calculate01");
    // L9369 must be set before L9946 reads it.
    setFloat(L9369, getFloat(L8299) - getFloat(L9368));
    setFloat(L9946, getFloat(L9369) * shareOf(*this, fShare));
    return 0;
}

double TaxData_T2125_New::getNetIncome() const {
    // The alternative amount is returned as entered, with no share applied: with the flag set and
    // 7000 entered, 7000 is returned whatever L9946 holds.
    return getBool(fAlternativeFlag) ? getFloat(fAlternative) : getFloat(L9946);
}

// ---- T2091 ----
namespace {
// The ids are not in table order: fYears (7) comes before fGain (6), since the table order, not
// the id, sets the layout.
const FieldDef kT2091[] = {
    {TaxData_T2091::fFullName, "", "Name", T, CALC},
    {TaxData_T2091::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {TaxData_T2091::fProperty, "6030", "Description of the property", T, DESC},
    {TaxData_T2091::fProceeds, "6040", "Proceeds of disposition", M, 0},
    {TaxData_T2091::fCost, "6050", "Adjusted cost base", M, 0},
    {TaxData_T2091::fYears, "6070", "Years designated as principal residence", I, 0},
    {TaxData_T2091::fGain, "6060", "Capital gain", M, CField::CodeAtLeastOne | CALC},
};
}
TaxData_T2091::TaxData_T2091(int type) : CTaxData_Form(type) {
    addFields(kT2091);
}

int TaxData_T2091::Calculate01() {
    FORM_TRACE("Calculate01");
    // A loss gives 0: proceeds 300000 and cost 350000 give 0, not −50000.
    setFloat(fGain, atLeastZero(getFloat(fProceeds) - getFloat(fCost)));
    return 0;
}

// ---- T5013 form ----
namespace {
// Every activity block takes ten ids from blockId, 100 + 10 × activity + value, so activity 1 uses
// 100 to 106 and activity 4 uses 130 to 136.
const FieldTable& t5013Table() {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(CTaxData_T5013::fPartnership, "", "Partnership name", T, DESC | C)
            .add(CTaxData_T5013::fAccount, "", "Partnership account number", T, C)
            .add(CTaxData_T5013::fTaxShelter, "", "Tax shelter identification number", T, C)
            .add(CTaxData_T5013::fProvince, "", "Province", I, H)
            .add(CTaxData_T5013::fSIN, "", "Social insurance number", T, H | SINNUM)
            .add(CTaxData_T5013::fPeriodStart, "", "Fiscal period of the partnership: from", D)
            .add(CTaxData_T5013::fPeriodEnd, "", "Fiscal period of the partnership: to", D);
        for (int a = 0; a < CTaxData_T5013::kActivities; ++a) {
            t.addf(CTaxData_T5013::blockId(a, CTaxData_T5013::bKind), I, C, "", "Activity %d: kind",
                   a + 1);
            t.addf(CTaxData_T5013::blockId(a, CTaxData_T5013::bGross), M, 0, "",
                   "Activity %d: gross income", a + 1);
            t.addf(CTaxData_T5013::blockId(a, CTaxData_T5013::bExpenses), M, 0, "",
                   "Activity %d: expenses", a + 1);
            t.addf(CTaxData_T5013::blockId(a, CTaxData_T5013::bNet), M, CALC, "",
                   "Activity %d: your net income (loss)", a + 1);
            t.addf(CTaxData_T5013::blockId(a, CTaxData_T5013::bShare), M, C, "",
                   "Activity %d: your percentage", a + 1);
            t.addf(CTaxData_T5013::blockId(a, CTaxData_T5013::bAccounting), I, 0, "",
                   "Activity %d: accounting method", a + 1);
            t.addf(CTaxData_T5013::blockId(a, CTaxData_T5013::bLastYear), I, 0, "",
                   "Activity %d: was this the last year of the activity?", a + 1);
            // Choices are attached per block, since each activity's kind, method and answer fields
            // have their own ids.
            t.choices({CTaxData_T5013::blockId(a, CTaxData_T5013::bKind)}, kPartnershipActivities)
                .choices({CTaxData_T5013::blockId(a, CTaxData_T5013::bAccounting)},
                         kAccountingMethod)
                .choices({CTaxData_T5013::blockId(a, CTaxData_T5013::bLastYear)}, choices::kYesNo);
        }
        // The further amounts take ids 200 to 211, above the last activity block.
        for (int i = 0; i < CTaxData_T5013::kFurtherAmounts; ++i)
            t.addf(CTaxData_T5013::fFurther + i, M, 0, "", "Other partnership amount %d", i + 1);
        return t;
    }();
    return t;
}
} // namespace

CTaxData_T5013::CTaxData_T5013() : CTaxData_Form(kType) {
    addFields(t5013Table().data(), t5013Table().size());
    // After the fields exist, every block's kind is set to aNone, so a new form has no activity in
    // use; kPartnershipActivities offers −1 as the empty choice.
    for (int a = 0; a < kActivities; ++a)
        setInt(blockId(a, bKind), aNone);
}

int CTaxData_T5013::activityKind(int activity) const {
    // An index outside 0 to 3 reads as aNone, so callers such as IsThisSFD and ConvertToNetfile
    // treat it as an unused activity instead of reading another block's ids.
    if (activity < 0 || activity >= kActivities)
        return aNone;
    return getInt(blockId(activity, bKind));
}

int CTaxData_T5013::Calculate01() {
    FORM_TRACE("Calculate01");
    for (int a = 0; a < kActivities; ++a) {
        // Unused blocks are skipped, so their net field keeps whatever it held.
        if (activityKind(a) == aNone)
            continue;
        const double net = getFloat(blockId(a, bGross)) - getFloat(blockId(a, bExpenses));
        // Each activity uses its own share: gross 10000, expenses 4000 and a 30 per cent share
        // give 1800.
        setFloat(blockId(a, bNet), net * shareOf(*this, blockId(a, bShare)));
    }
    return 0;
}

// Counts the activities of one kind; the Have* methods return this count, so two business
// activities give 2, not true.
int CTaxData_T5013::countKind(int kind) const {
    int n = 0;
    for (int a = 0; a < kActivities; ++a)
        n += activityKind(a) == kind ? 1 : 0;
    return n;
}

namespace {
// The statement codes of one activity's record: gross income, expenses, net income.
struct ActivityCodes {
    int gross, expenses, net;
};
// Farming reports on 9659, 9898 and 9946, rental on 8299, 9281 and 9946; every other kind falls to
// the business codes 8299, 9368 and 9946.
ActivityCodes activityCodes(int kind) {
    switch (kind) {
    case CTaxData_T5013::aFarming:
        return {9659, 9898, 9946};
    case CTaxData_T5013::aRental:
        return {8299, 9281, 9946};
    default:
        return {8299, 9368, 9946};
    }
}
} // namespace

int CTaxData_T5013::ConvertToNetfile(unsigned char, int activity, NetfileGenObjParamStru& ctx) {
    const int kind = activityKind(activity);
    // An activity not in use writes nothing and still returns 0.
    if (kind == aNone)
        return 0;
    const ActivityCodes c = activityCodes(kind);
    // Gross income and expenses are written with writeTruncated, while the net goes through
    // writeRounded; all three come from the activity's own block.
    netfile::writeTruncated(ctx, c.gross, getFloat(blockId(activity, bGross)), true);
    netfile::writeTruncated(ctx, c.expenses, getFloat(blockId(activity, bExpenses)), true);
    netfile::writeRounded(ctx, c.net, getFloat(blockId(activity, bNet)));
    return 0;
}

int CTaxData_T5013::GetCountOfSFDForms() const {
    int n = 0;
    for (int a = 0; a < kActivities; ++a)
        n += IsThisSFD(a) ? 1 : 0;
    return n;
}

int CTaxData_T5013::GetCountOfBarcodeSFDForms() const {
    // The barcode has one block per record, so this count always equals the record count.
    return GetCountOfSFDForms();
}

double CTaxData_T5013::GetTotalNonLossNetIncome() const {
    double s = 0.0;
    for (int a = 0; a < kActivities; ++a) {
        const int k = activityKind(a);
        // Rental activities and unused blocks are left out: business 5000, farming −2000 and
        // rental 3000 give 5000, as the farming loss counts as 0.
        if (k != aNone && k != aRental)
            s += atLeastZero(getFloat(blockId(a, bNet)));
    }
    return s;
}

// ---- T777 ----
namespace {
const FieldTable& t777Table() {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(TaxData_T777New::fEmployer, "", "Employer", T, DESC)
            .add(TaxData_T777New::fSlipTotal, "", "Amounts from slips", M, H);
        // lines and labels are paired by index and must both keep ten entries, matching the loop
        // count here and in Calculate01.
        static const char* const lines[] = {"8860", "8871", "9060", "9180", "9200",
                                            "9220", "9224", "9270", "9281", "9945"};
        static const char* const labels[] = {"Accounting and legal fees",
                                             "Advertising and promotion",
                                             "Allowable motor vehicle expenses",
                                             "Food, beverages and entertainment",
                                             "Lodging",
                                             "Parking",
                                             "Supplies",
                                             "Other expenses",
                                             "Work-space-in-the-home expenses",
                                             "Capital cost allowance"};
        for (int i = 0; i < 10; ++i)
            t.add(10 + i, lines[i], labels[i], M);
        t.add(TaxData_T777New::fResult, "22900", "Total employment expenses", M, CALC);
        return t;
    }();
    return t;
}
} // namespace

TaxData_T777New::TaxData_T777New() : CTaxData_Form(kType) {
    addFields(t777Table().data(), t777Table().size());
}

int TaxData_T777New::Calculate01() {
    FORM_TRACE("Calculate01");
    double s = 0.0;
    // Sums ids 10 to 19, the same range the table created; fSlipTotal is not included in the
    // total.
    for (int i = 0; i < 10; ++i)
        s += getFloat(10 + i);
    setFloat(fResult, s);
    return 0;
}

// ---- T777S ----
namespace {
const FieldDef kT777C[] = {
    {TaxData_T777Covid19::fDescription, "", "Employer", T, DESC},
    {TaxData_T777Covid19::fDays, "9935", "Days worked from home", I, 0},
    {TaxData_T777Covid19::fFlatRate, "", "Use the temporary flat rate method", B, 0},
    {TaxData_T777Covid19::fSlipTotal, "", "Amounts from slips", M, H},
    {TaxData_T777Covid19::fExpenses, "", "Detailed expenses", M, 0},
    {TaxData_T777Covid19::fResult, "9939", "Home office expenses", M, CALC},
};
}
TaxData_T777Covid19::TaxData_T777Covid19() : CTaxData_Form(kType) {
    addFields(kT777C);
}

// With the flag set, days times the per-day rate is capped at the maximum, and a negative day
// count counts as 0; if the rate were 2 and the cap 500, 300 days would give 500. Without the
// flag, the detailed expenses are used as entered.
int TaxData_T777Covid19::Calculate01() {
    FORM_TRACE("Calculate01");
    // The flat rate is $2 a day, at most $500.
    setFloat(fResult, getBool(fFlatRate) ? std::min(taxcalc2022::kHomeOfficeFlatRateMax,
                                                    taxcalc2022::kHomeOfficeFlatRatePerDay *
                                                        std::max(0, getInt(fDays)))
                                         : getFloat(fExpenses));
    return 0;
}

// ---- TL2 ----
namespace {
const FieldDef kTL2[] = {
    {TaxData_TL2_New::fFirstName, "", "First name", T, CALC},
    {TaxData_TL2_New::fLastName, "", "Last name", T, CALC},
    {TaxData_TL2_New::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {TaxData_TL2_New::fEmployer, "", "Employer", T, DESC},
    {TaxData_TL2_New::fMeals, "9180", "Meals", M, 0},
    {TaxData_TL2_New::fLodging, "9200", "Lodging", M, 0},
    {TaxData_TL2_New::fResult, "9945", "Total meals and lodging expenses", M, CALC},
};
}
TaxData_TL2_New::TaxData_TL2_New() : CTaxData_Form(kType) {
    addFields(kTL2);
}

int TaxData_TL2_New::Calculate01() {
    FORM_TRACE("Calculate01");
    // Meals 300 plus lodging 700 gives 1000.
    setFloat(fResult, getFloat(fMeals) + getFloat(fLodging));
    return 0;
}

// ---- T1-M ----
namespace {
const FieldDef kT1M[] = {
    {TaxData_T1MNew::fTaxYear, "", "Tax year", T, CALC},
    {TaxData_T1MNew::fFirstName, "", "First name", T, CALC},
    {TaxData_T1MNew::fLastName, "", "Last name", T, CALC},
    {TaxData_T1MNew::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {TaxData_T1MNew::fOldAddress, "", "Address before the move", T, DESC},
    {TaxData_T1MNew::fExpenses, "", "Total moving expenses", M, 0},
    {TaxData_T1MNew::fEligibleIncome, "", "Net eligible income at the new location", M, 0},
    {TaxData_T1MNew::fUnusedLastYear, "", "Unused moving expenses from last year", M, C},
    {TaxData_T1MNew::L21900, "21900", "Allowable moving expenses", M, CField::CodeDerived | CALC},
    {TaxData_T1MNew::fCarryForward, "", "Moving expenses to carry forward", M, CALC},
};
}
TaxData_T1MNew::TaxData_T1MNew() : CTaxData_Form(kType) {
    addFields(kT1M);
}

int TaxData_T1MNew::Calculate01() {
    FORM_TRACE("Calculate01");
    // Expenses 8000 plus 1000 unused from last year make 9000 available; with eligible income of
    // 6000, 6000 is deducted and 3000 carried forward.
    const double available = getFloat(fExpenses) + getFloat(fUnusedLastYear);
    // A negative eligible income counts as 0, so the whole available amount is carried forward.
    const double deduction = std::min(available, atLeastZero(getFloat(fEligibleIncome)));
    setFloat(L21900, deduction);
    setFloat(fCarryForward, available - deduction);
    return 0;
}

// ---- T778 ----
namespace {
const FieldTable& t778Table() {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(TaxData_T778New::fIndicator, "", "Spouse with the higher income claims", B)
            .add(TaxData_T778New::fEarnedIncome, "", "Earned income", M, CALC)
            .add(TaxData_T778New::fT1Input, "", "Income of the spouse with the higher income", M, H)
            .add(TaxData_T778New::fSpouseClaims, "", "The spouse claims", B, H)
            .add(TaxData_T778New::fSpouseAmount, "", "Amount claimed by the spouse", M, SPOUSE)
            .add(TaxData_T778New::fOwnAmount, "", "Other child care expenses", M);
        // childId gives 10 + 10 × child + value, so child 1 uses ids 20 to 23 and child 6 uses 70
        // to 73.
        for (int c = 0; c < TaxData_T778New::kChildren; ++c) {
            t.addf(TaxData_T778New::childId(c, TaxData_T778New::cName), T, 0, "", "Child %d: name",
                   c + 1);
            t.addf(TaxData_T778New::childId(c, TaxData_T778New::cBirthDate), D, 0, "",
                   "Child %d: date of birth", c + 1);
            t.addf(TaxData_T778New::childId(c, TaxData_T778New::cExpenses), M, 0, "",
                   "Child %d: child care expenses", c + 1);
            t.addf(TaxData_T778New::childId(c, TaxData_T778New::cWeeks), I, 0, "",
                   "Child %d: weeks", c + 1);
        }
        // The deduction line sits after the children's blocks, and the spouse-related questions
        // follow it.
        t.add(TaxData_T778New::L21400, "21400", "Child care expenses deduction", M,
              CField::CodeDerived | CALC);
        t.add(TaxData_T778New::fIndicator2, "", "The spouse was unable to care for the children", B)
            .add(TaxData_T778New::fHigherIncome, "", "You have the higher net income", I)
            .choices({TaxData_T778New::fHigherIncome}, kYesIsZero);
        return t;
    }();
    return t;
}
} // namespace

TaxData_T778New::TaxData_T778New() : CTaxData_Form(kType) {
    addFields(t778Table().data(), t778Table().size());
}

bool TaxData_T778New::isFieldCalculated(const CField& f) const {
    // On a coupled return the spouse who claims (the indicator) hands the amount to the other;
    // the claimant's own form keeps what was entered, and so does a form whose spouse does not
    // claim.
    if (f.isFromSpouse() && (getBool(fIndicator) || !getBool(fSpouseClaims)))
        return f.isCalculated();
    // In the remaining cases, where this spouse does not claim and the other does, and for fields
    // not from the spouse, the base class decides.
    return CTaxData_Form::isFieldCalculated(f);
}

int TaxData_T778New::Calculate01() {
    FORM_TRACE("Calculate01");
    // Own amount 500 plus children's 3000 and 2000 gives 5500; less the spouse's 1500 this is
    // 4000, and with earned income of 3000 the deduction is 3000.
    double expenses = getFloat(fOwnAmount);
    for (int c = 0; c < kChildren; ++c)
        expenses += getFloat(childId(c, cExpenses));
    // Subtracting the spouse's claim can go below zero, so the result is floored at 0 before the
    // earned-income cap.
    expenses = atLeastZero(expenses - getFloat(fSpouseAmount));
    setFloat(L21400, std::min(expenses, atLeastZero(getFloat(fEarnedIncome))));
    return 0;
}

void TaxData_T778New::SyncWithSpouseT778(const TaxData_T778New* other) {
    // A null partner or the form itself is ignored, so calling it on one's own form copies
    // nothing.
    if (!other || other == this)
        return;
    // Every value of all six children is overwritten by the other form's value; this works because
    // both forms are built from the same t778Table and share the child ids.
    for (int c = 0; c < kChildren; ++c)
        for (int k = 0; k < kChildValues; ++k)
            field(childId(c, k))->copyFrom(*other->field(childId(c, k)));
}
