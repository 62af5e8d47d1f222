/*
 * Builds the field tables of the tax slips and keeps the share of slips that two spouses can
 * split. Each slip constructor builds one static FieldTable the first time it runs. The table
 * starts from slipStart's issuer and SIN fields and adds boxes captioned from a FieldChoice list
 * ending in {0, nullptr}; addFields then installs it, and sharable slips call initShare after
 * that. In a CSharableSlip the fields built with the S flag are shared by both spouses' copies,
 * while fSlipSharePercent holds this person's part, kept within 0 to kWhole. copySharedFromPartner
 * gives a copy the complement of its partner's share, and keepClaimedPart rescales a copy to its
 * claimed part.
 */
#include "slips.h"

#include "fieldtable.h"
#include "mydatastream.h"
#include "taxcalc2022.h"

#include <algorithm>

using namespace fld;

namespace {
// The fields every slip starts with: the issuer (which names the slip) and the recipient's SIN.
FieldTable slipStart(const char* issuer, int sharedFlag = 0) {
    // Every slip's table begins with these fields, so the issuer and the SIN come before all the
    // boxes in field order.
    FieldTable t;
    // The issuer carries the caller's shared flag along with DESC, but the SIN never does, so each
    // spouse's copy keeps its own recipient number.
    t.add(fSlipIssuer, "", issuer, T, DESC | sharedFlag)
        .add(fSlipSIN, "", "Recipient's social insurance number", T, SINNUM);
    // Each spouse's own share: not part of what the two copies share.
    if (sharedFlag)
        t.add(fSlipSharePercent, "", "Sharing percentage", M);
    // A slip built with a shared flag of 0 gets no share field at all; only the sharable slips
    // below pass S.
    return t;
}

// Writes a slip's whole constructor. The table body is passed as variadic arguments so that the
// commas inside it survive the macro and join up again as the lambda's body. The function-local
// static is built on the first construction and reused by every later instance of that slip.
#define SLIP_TABLE(Class, ...)                                                                     \
    Class::Class() : CTaxData_Form(kType, KindSlip) {                                              \
        static const FieldTable t = [] { __VA_ARGS__ }();                                          \
        addFields(t.data(), t.size());                                                             \
    }

// Same as SLIP_TABLE but for slips two spouses can split. initShare is called only after addFields
// has installed the table, share field included.
#define SHARABLE_SLIP_TABLE(Class, ...)                                                            \
    Class::Class() : CSharableSlip(kType) {                                                        \
        static const FieldTable t = [] { __VA_ARGS__ }();                                          \
        addFields(t.data(), t.size());                                                             \
        initShare();                                                                               \
    }

// A value the share field cannot hold after a read: the file had no share.
constexpr double kShareNotRead = -1.0;
} // namespace

// ---- Sharable slips ----
double CSharableSlip::share() const {
    // Clamps on the way out, so a stored value outside the range reads as a bound. For example,
    // the -1 load marker reads as 0, and anything above kWhole reads as kWhole.
    return std::clamp(getFloat(fSlipSharePercent), 0.0, kWhole);
}

// The write is clamped as well, so setShare itself can never store the kShareNotRead marker.
void CSharableSlip::setShare(double percent) {
    setFloat(fSlipSharePercent, std::clamp(percent, 0.0, kWhole));
}

// True only when the clamped share falls short of kWhole by at least 0.009. A share at or above
// kWhole, or less than 0.009 below it, counts as the whole slip.
bool CSharableSlip::partlyClaimed(double sharePercent) {
    return kWhole - std::clamp(sharePercent, 0.0, kWhole) >= 0.009;
}

// Rescales the shared money fields to the claimed part and marks the slip as whole. After this
// call the slip holds only this person's amounts.
void CSharableSlip::keepClaimedPart() {
    // The factor is taken once, before the loop and before the share is set to kWhole further
    // down, so every field is scaled by the same value.
    const double factor = claimedFactor();
    // Only fields that are both shared and of Money kind are scaled. Texts, flags and integer
    // fields stay as they are. The share field is skipped too, because slipStart adds it without
    // the shared flag. Each product is rounded to cents by taxcalc2022::roundCents.
    for (const auto& f : fields())
        if (f->isShared() && f->kind() == CField::Money)
            setFloat(f->id(), taxcalc2022::roundCents(getFloat(f->id()) * factor));
    // With the amounts already cut down to the claimed part, the share is set to kWhole so that
    // the rescaled slip is not scaled a second time by its own share.
    setFloat(fSlipSharePercent, kWhole);
}

// The two spouses' copies of one slip split it between them, so after the shared fields are copied
// this copy takes what the partner does not claim.
void CSharableSlip::copySharedFromPartner(const CTaxData_Form* partner) {
    // The base copy goes first, so the share set below is not overwritten by anything the base
    // class copies.
    CTaxData_Form::copySharedFromPartner(partner);
    // The share is set only when the partner really is a sharable slip and not this same object. A
    // self-copy would otherwise replace the share with its own complement. Example: a partner
    // share of p gives this copy kWhole − p, which setShare clamps into range.
    if (auto* other = dynamic_cast<const CSharableSlip*>(partner); other && other != this)
        setShare(kWhole - other->share());
}

// Saving goes straight to the base class. Loading brackets the base read so it can tell whether
// the file carried a share at all.
int CSharableSlip::serialize(int version, const CString& key, MyDataStream& s) {
    if (!s.IsLoading())
        return CTaxData_Form::serialize(version, key, s);
    // Seeds the share with the marker before reading. This uses setFloat rather than setShare,
    // because setShare would clamp -1 to 0.
    setFloat(fSlipSharePercent, kShareNotRead);
    const int rc = CTaxData_Form::serialize(version, key, s);
    // If the read left the marker in place, the file had no share field. Any share actually read
    // replaces -1, so the exact comparison is enough.
    m_shareMissing = getFloat(fSlipSharePercent) == kShareNotRead;
    // m_shareMissing is recomputed on every load, so it always describes the most recent read.
    if (m_shareMissing)
        initShare();
    // The base result is returned whatever happened to the share, so a failed read is still
    // reported to the caller.
    return rc;
}

// ---- T4 ----
// The boxes' captions as the slip prints them.
const FieldChoice kT4Boxes[] = {
    {14, "Employment income"},
    {16, "Employee's CPP contributions"},
    {17, "Employee's QPP contributions"},
    {18, "Employee's EI premiums"},
    {20, "RPP contributions"},
    {22, "Income tax deducted"},
    {24, "EI insurable earnings"},
    {26, "CPP/QPP pensionable earnings"},
    {30, "Housing, board and lodging"},
    {32, "Travel in a prescribed zone"},
    {34, "Personal use of employer's automobile or motor vehicle"},
    {36, "Interest-free and low-interest loans"},
    {38, "Security options benefits"},
    {39, "Security options deduction 110(1)(d)"},
    {40, "Other taxable allowances and benefits"},
    {41, "Security options deduction 110(1)(d.1)"},
    {42, "Employment commissions"},
    {43, "Canadian Armed Forces personnel and police deduction"},
    {44, "Union dues"},
    {46, "Charitable donations"},
    {52, "Pension adjustment"},
    {55, "Employee's PPIP premiums"},
    {56, "PPIP insurable earnings"},
    {57, "Employment income \u2013 March 15 to May 9"},
    {58, "Employment income \u2013 May 10 to July 4"},
    {59, "Employment income \u2013 July 5 to August 29"},
    {60, "Employment income \u2013 August 30 to September 26"},
    {66, "Eligible retiring allowances"},
    {67, "Non-eligible retiring allowances"},
    {68, "Indian (exempt income) \u2013 Eligible retiring allowances"},
    {69, "Indian (exempt income) \u2013 Non-eligible retiring allowances"},
    {71, "Indian (exempt income) \u2013 Employment"},
    {74, "Pensionable service periods before 1990 \u2013 Contributor"},
    {75, "Pensionable service periods before 1990 \u2013 Non-contributor"},
    {77, "Workers' compensation benefits repaid to the employer"},
    {78, "Fishers \u2013 Gross income"},
    {79, "Fishers \u2013 Net partnership amount"},
    {80, "Fishers \u2013 Shareperson amount"},
    {81, "Placement or employment agency workers \u2013 Gross income"},
    {82, "Drivers of taxis and other passenger-carrying vehicles \u2013 Gross income"},
    {83, "Barbers or hairdressers \u2013 Gross income"},
    {84, "Public transit pass"},
    {85, "Employee-paid premiums for private health services plans"},
    {86, "Security options election"},
    {87, "Emergency services volunteer exempt amount"},
    {88, "Indian (exempt income) \u2013 Self-employment"},
    {0, nullptr}};

// The kinds of gross income of boxes 81, 82 and 83.
const FieldChoice kT4GrossIncomeKinds[] = {
    {0, "Placement or employment agency workers"},
    {1, "Drivers of taxis and other passenger-carrying vehicles"},
    {2, "Barbers or hairdressers"},
    {0, nullptr}};

// T4 fields: province and employment code are integers offered as choices from the shared province
// and T4 code lists. Three box-28 exemptions share the printed number "28". The boxes are
// captioned from kT4Boxes. The gross-income kind, the hidden second code, six other-information
// amounts and two hidden flags for boxes 24 and 26 follow.
SLIP_TABLE(CSlipData_T4, {
    FieldTable t = slipStart("Employer's name");
    t.add(CSlipData_T4::fProvince, "10", "Province of employment", I)
        .add(CSlipData_T4::fEmploymentCode, "29", "Employment code", I)
        .add(CSlipData_T4::fCPPExempt, "28", "Exempt \u2013 CPP/QPP", B)
        .add(CSlipData_T4::fEIExempt, "28", "Exempt \u2013 EI", B)
        .add(CSlipData_T4::fPPIPExempt, "28", "Exempt \u2013 PPIP", B)
        .boxes({14, 16, 17, 18, 20, 22, 24, 26, 30, 32, 34, 36, 38, 39, 40, 41,
                42, 43, 44, 46, 52, 55, 56, 57, 58, 59, 60, 66, 67, 68, 69, 71,
                74, 75, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88},
               0, kT4Boxes)
        .choices({CSlipData_T4::fProvince}, choices::kProvinces)
        .choices({CSlipData_T4::fEmploymentCode}, choices::kT4EmploymentCode)
        .add(CSlipData_T4::fKindCode, "", "Kind of gross income (boxes 81 to 83)", I)
        .add(CSlipData_T4::fKindAmount, "", "Amount of that kind", M)
        // A code no slip prints: the slip totals split an amount by it as it stands, and no
        // page asks for it (the same for the T4A's, T4A(P)'s and T5007's codes below).
        .add(CSlipData_T4::fCode, "", "Second code", I, H)
        .add(CSlipData_T4::fCodeAmount, "", "Amount of that code", M)
        .add(CSlipData_T4::fT4F, "", "T4F slip (fishing)", B)
        .add(CSlipData_T4::fFlag85, "", "Box 85 premiums paid by the employee", B)
        .choices({CSlipData_T4::fKindCode}, kT4GrossIncomeKinds);
    for (int i = 0; i < 6; ++i)
        t.addf(CSlipData_T4::fFurther1 + i, M, 0, "", "Other information amount %d", i + 1);
    t.add(CSlipData_T4::fBox24Flag, "", "Box 24 amount given", B, H)
        .add(CSlipData_T4::fBox26Flag, "", "Box 26 amount given", B, H);
    return t;
})

bool CSlipData_T4::containIndianItem() const {
    // Box 71 is the Indian (exempt income) employment box in kT4Boxes; the slip counts as having
    // such an item only when formhelp::nonZero accepts that box's amount.
    return formhelp::nonZero(getFloat(71));
}

// The first argument is not used. Messages are appended to msgs, which may already hold messages
// from other forms.
int CSlipData_T4::validate(unsigned char, std::list<CString>& msgs) {
    // The size before the checks lets the result count only the messages this call adds, not ones
    // already in the list.
    const auto before = msgs.size();
    const int province = getInt(fProvince);
    // Province must be a code from 1 to 13. A zero, that is a province never chosen, fails along
    // with any code outside that range.
    if (province < 1 || province > 13)
        msgs.push_back("Province of employment (box 10) is missing or invalid in T4 slip.");
    const double box14 = getFloat(14), box22 = getFloat(22);
    // Box 22 may exceed box 14 by less than 0.009 without a message. Example: box 14 at 1000.00
    // and box 22 at 1000.005 pass, but 1000.01 fails.
    if (box22 > box14 && box22 - box14 >= 0.009)
        msgs.push_back("Income tax deducted (box 22) cannot be more than the employment income "
                       "(box 14) of T4 slip.");
    // Returns 1 when this slip added at least one message, and 0 otherwise.
    return msgs.size() > before ? 1 : 0;
}

// ---- T4A ----
const FieldChoice kT4ABoxes[] = {
    {16, "Pension or superannuation"},
    {18, "Lump-sum payments"},
    {20, "Self-employed commissions"},
    {22, "Income tax deducted"},
    {24, "Annuities"},
    {26, "Eligible retiring allowances"},
    {28, "Other income"},
    {30, "Patronage allocations"},
    {32, "Registered pension plan contributions (past service)"},
    {34, "Pension adjustment"},
    {40, "RESP accumulated income payments"},
    {42, "RESP educational assistance payments"},
    {46, "Charitable donations"},
    {48, "Fees for services"},
    {104, "Research grants"},
    {105, "Scholarships, bursaries, fellowships, artists' project grants and prizes"},
    {106, "Death benefits"},
    {107, "Payments from a registered disability savings plan"},
    {108, "Lump-sum payments from a registered pension plan that you cannot transfer"},
    {109, "Periodic payments from an unregistered plan"},
    {110, "Lump-sum payments accrued to December 31, 1971"},
    {111, "Income averaging annuity contract (IAAC)"},
    {115, "Deferred profit sharing plan (DPSP) \u2013 Receipt of shares"},
    {116, "Medical travel assistance"},
    {117, "Loan benefits"},
    {118, "Medical premium benefits"},
    {119, "Premiums paid to a group term life insurance plan"},
    {122, "Lump-sum payments from a deferred profit sharing plan (DPSP) that you cannot transfer"},
    {123, "Payments from a revoked deferred profit sharing plan (DPSP)"},
    {124, "Board and lodging at special work sites"},
    {125, "Disability benefits paid out of a superannuation or pension plan"},
    {126, "Pre-1990 past service contributions while a contributor"},
    {127, "Veterans' benefits"},
    {128, "Veterans' benefits eligible for pension splitting"},
    {129, "Tax deferred cooperative share"},
    {130, "Apprenticeship incentive grant or apprenticeship completion grant"},
    {131, "Registered disability savings plan (RDSP) \u2013 Non-taxable portion"},
    {132, "Wage Earner Protection Program"},
    {133, "Variable pension benefits"},
    {134, "Tax-free savings account (TFSA) taxable amount"},
    {135, "Recipient-paid premiums for private health services plans"},
    {136, "Parents of Murdered or Missing Children grant"},
    {142, "Indian (exempt income) \u2013 Eligible retiring allowances"},
    {143, "Indian (exempt income) \u2013 Non-eligible retiring allowances"},
    {144, "Indian (exempt income) \u2013 Other income"},
    {146, "Indian (exempt income) \u2013 Pension or superannuation"},
    {147, "Indian (exempt income) \u2013 Lump-sum payments"},
    {148, "Indian (exempt income) \u2013 Self-employed commissions"},
    {149, "Indian (exempt income) \u2013 Annuities"},
    {150, "Labour Adjustment Benefits Act and Appropriation Acts"},
    {151, "Indian (exempt income) \u2013 Research grants"},
    {152, "SUBP qualified under the Income Tax Act"},
    {154, "Cash award or prize from payer"},
    {156, "Bankruptcy settlement"},
    {158, "Lump-sum payments that you cannot transfer that are not reported elsewhere"},
    {180,
     "Lump-sum payments from a pooled registered pension plan (PRPP) that you cannot transfer"},
    {190, "Lump-sum payments from an unregistered plan on or after 1972"},
    {194, "Pooled registered pension plan (PRPP) annuity payments"},
    {195, "Indian (exempt income) \u2013 PRPP payments"},
    {196, "Tuition assistance for adult basic education"},
    {197, "Canada Emergency Response Benefit (CERB)"},
    {198, "Canada Emergency Student Benefit (CESB)"},
    {199, "Canada Emergency Response Benefit (CERB) \u2013 Indian (exempt income)"},
    {200, "Provincial/territorial COVID-19 financial assistance payments"},
    {201, "Repayment of COVID-19 financial assistance"},
    {202, "Canada Recovery Benefit (CRB)"},
    {203, "Canada Recovery Sickness Benefit (CRSB)"},
    {204, "Canada Recovery Caregiving Benefit (CRCB)"},
    {205, "Canada Worker Lockdown Benefit (CWLB)"},
    {210, "Postdoctoral fellowship payments"},
    {211, "Indian (exempt income) \u2013 COVID-19 benefits"},
    {0, nullptr}};

// How box 105 is taxed: a scholarship with the basic exemption, fully exempt, or taxable.
const FieldChoice kT4ABox105Kinds[] = {{0, "Scholarship or bursary (basic exemption applies)"},
                                       {1, "Exempt (qualifying student)"},
                                       {2, "Other (taxable in full)"},
                                       {0, nullptr}};

// T4A fields: the boxes captioned from kT4ABoxes, then seven indicator flags and the box 105 kind,
// whose three choices decide how a scholarship is taxed. Next come the hidden box 124 code, the
// Indian Act flag and ten other-information amounts. Box 37 is not in the caption list, so it is
// added on its own with its caption.
SLIP_TABLE(TaxData_Slip_T4A, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({16,  18,  20,  22,  24,  26,  28,  30,  32,  34,  40,  42,  46,  48,  104,
             105, 106, 107, 108, 109, 110, 111, 115, 116, 117, 118, 119, 122, 123, 124,
             125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 142, 143, 144,
             146, 147, 148, 149, 150, 151, 152, 154, 156, 158, 180, 190, 194, 195, 196,
             197, 198, 199, 200, 201, 202, 203, 204, 205, 210, 211},
            0, kT4ABoxes);
    for (int i = 0; i < 7; ++i)
        t.addf(TaxData_Slip_T4A::fFlag1 + i, B, 0, "", "Indicator %d", i + 1);
    t.add(TaxData_Slip_T4A::fBox105Kind, "105", "Kind of box 105 amount", I, 0)
        .add(TaxData_Slip_T4A::fBox124Code, "124", "Box 124 code", I, H)
        .add(TaxData_Slip_T4A::fIndianExempt, "", "Exempt under the Indian Act", B)
        .choices({TaxData_Slip_T4A::fBox105Kind}, kT4ABox105Kinds);
    for (int i = 0; i < 10; ++i)
        t.addf(TaxData_Slip_T4A::fFurther + i, M, 0, "", "Other information amount %d", i + 1);
    t.add(37, "37", "Advanced life deferred annuity purchase", M);
    return t;
})

// ---- T4A(P) ----
const FieldChoice kT4APBoxes[] = {{14, "Retirement benefit"},
                                  {15, "Survivor benefit"},
                                  {16, "Disability benefit"},
                                  {17, "Child benefit"},
                                  {18, "Death benefit"},
                                  {19, "Post-retirement benefit"},
                                  {20, "Taxable CPP benefits"},
                                  {21, "Number of months for disability benefit"},
                                  {22, "Income tax deducted"},
                                  {23, "Non-taxable benefits (Indian exempt income)"},
                                  {0, nullptr}};

// T4A(P) fields. Box 21 holds a month count, but it is built through the same boxes call as the
// amount boxes.
SLIP_TABLE(TaxData_Slip_T4AP, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 0, kT4APBoxes)
        .add(TaxData_Slip_T4AP::fFlag, "", "Retroactive payment", B)
        .add(TaxData_Slip_T4AP::fCode, "", "Benefit code", I, H)
        .add(TaxData_Slip_T4AP::fFurther, "", "Other information amount", M)
        .add(TaxData_Slip_T4AP::fIndianExempt, "", "Exempt under the Indian Act", B);
    return t;
})

// ---- T4RSP ----
const FieldChoice kT4RSPBoxes[] = {
    {16, "Annuity payments"},
    {18, "Refund of premiums"},
    {20, "Refund of excess contributions"},
    {22, "Withdrawal and commutation payments"},
    {25, "LLP withdrawal"},
    {26, "Amounts deemed received on deregistration"},
    {27, "HBP withdrawal"},
    {28, "Other income or deductions"},
    {30, "Income tax deducted"},
    {34, "Amounts deemed received on death"},
    {35, "Transfers on breakdown of marriage or common-law partnership"},
    {40, "Tax-paid amount"},
    {0, nullptr}};

// T4RSP fields. Box 24 is a flag rather than an amount, so it is added apart from the boxes, and
// box 37 is added separately because kT4RSPBoxes has no caption for it.
SLIP_TABLE(TaxData_Slip_T4RSP, {
    FieldTable t = slipStart("Issuer's name");
    t.boxes({16, 18, 20, 22, 25, 26, 27, 28, 30, 34, 35, 40}, 0, kT4RSPBoxes)
        .add(TaxData_Slip_T4RSP::fFlag, "", "Annuity payments from a spousal plan", B)
        .add(TaxData_Slip_T4RSP::fBox24Flag, "24", "Contributor spouse (box 24)", B);
    t.add(37, "37", "Advanced life deferred annuity purchase", M);
    return t;
})

// ---- T4E ----
const FieldChoice kT4EBoxes[] = {{7, "Repayment rate"},
                                 {14, "Total benefits paid"},
                                 {15, "Regular and other benefits paid"},
                                 {17, "Employment benefits and support measures paid"},
                                 {18, "Tuition assistance paid"},
                                 {20, "Taxable benefits repaid"},
                                 {21, "Non-taxable Indian (exempt income) benefits"},
                                 {22, "Income tax deducted"},
                                 {23, "Quebec income tax deducted"},
                                 {24, "Non-resident tax deducted"},
                                 {26, "Employment insurance benefits repaid to the employer"},
                                 {30, "Amount of benefits repayable"},
                                 {33, "Training support benefits"},
                                 {37, "Benefits paid in a previous year"},
                                 {0, nullptr}};

// T4E fields. Box 7, the repayment rate, is built through the same boxes call as the amounts.
SLIP_TABLE(TaxData_Slip_T4E, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({7, 14, 15, 17, 18, 20, 21, 22, 23, 24, 26, 30, 33, 37}, 0, kT4EBoxes)
        .add(TaxData_Slip_T4E::fFurther1, "", "Other information amount 1", M)
        .add(TaxData_Slip_T4E::fFurther2, "", "Other information amount 2", M)
        .add(TaxData_Slip_T4E::fFurther3, "", "Other information amount 3", M)
        .add(TaxData_Slip_T4E::fIndianExempt, "", "Exempt under the Indian Act", B);
    return t;
})

// ---- T4A(OAS) ----
const FieldChoice kT4AOASBoxes[] = {{18, "Taxable pension paid"},
                                    {19, "Gross pension paid"},
                                    {20, "Overpayment recovered"},
                                    {21, "Net supplements paid"},
                                    {22, "Income tax deducted"},
                                    {23, "Non-taxable pension (Indian exempt income)"},
                                    {0, nullptr}};

// T4A(OAS) fields: only the issuer, the SIN and the six boxes.
SLIP_TABLE(CSlipData_T4AOAS, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({18, 19, 20, 21, 22, 23}, 0, kT4AOASBoxes);
    return t;
})

// ---- T4RIF ----
const FieldChoice kT4RIFBoxes[] = {
    {16, "Taxable amounts"},
    {18, "Amounts deemed received on death"},
    {20, "Excess amount"},
    {22, "Other income or deductions"},
    {24, "Excess amount or amount transferred"},
    {28, "Income tax deducted"},
    {35, "Transfers on breakdown of marriage or common-law partnership"},
    {0, nullptr}};

// T4RIF fields. The spousal-fund flag and the pension-amount flag follow the boxes, and box 37 is
// added on its own as on the T4A and T4RSP.
SLIP_TABLE(TaxData_Slip_T4RIF, {
    FieldTable t = slipStart("Issuer's name");
    t.boxes({16, 18, 20, 22, 24, 28, 35}, 0, kT4RIFBoxes)
        .add(TaxData_Slip_T4RIF::fSpousal, "", "Payments from a spousal fund", B)
        .add(TaxData_Slip_T4RIF::fPension, "", "Qualifies for the pension amount", B)
        .add(TaxData_Slip_T4RIF::fFurther, "", "Other information amount", M);
    t.add(37, "37", "Advanced life deferred annuity purchase", M);
    return t;
})

// ---- T5 ----
const FieldChoice kT5Boxes[] = {
    {10, "Actual amount of dividends other than eligible dividends"},
    {11, "Taxable amount of dividends other than eligible dividends"},
    {12, "Dividend tax credit for dividends other than eligible dividends"},
    {13, "Interest from Canadian sources"},
    {14, "Other income from Canadian sources"},
    {15, "Foreign income"},
    {16, "Foreign tax paid"},
    {17, "Royalties from Canadian sources"},
    {18, "Capital gains dividends"},
    {19, "Accrued income: Annuities"},
    {24, "Actual amount of eligible dividends"},
    {25, "Taxable amount of eligible dividends"},
    {26, "Dividend tax credit for eligible dividends"},
    {0, nullptr}};

// A sharable slip: the issuer, every box, both flags and the four other-information amounts carry
// S. This leaves only the SIN and the share percent as each copy's own fields.
SHARABLE_SLIP_TABLE(TaxData_Slip_T5, {
    FieldTable t = slipStart("Payer's name", S);
    t.boxes({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 24, 25, 26}, S, kT5Boxes)
        .add(TaxData_Slip_T5::fRoyaltyFlag, "", "Box 17 royalties from a work or invention", B, S)
        .add(TaxData_Slip_T5::fAnnuityFlag, "", "Annuity income qualifies for the pension amount",
             B, S);
    for (int i = 0; i < 4; ++i)
        t.addf(TaxData_Slip_T5::fFurther + i, M, S, "", "Other information amount %d", i + 1);
    return t;
})

// ---- T3 ----
const FieldChoice kT3Boxes[] = {
    {21, "Capital gains"},
    {23, "Actual amount of dividends other than eligible dividends"},
    {24, "Foreign business income"},
    {25, "Foreign non-business income"},
    {26, "Other income"},
    {30, "Capital gains eligible for deduction"},
    {31, "Pension income qualifying for the pension income amount"},
    {32, "Taxable amount of dividends other than eligible dividends"},
    {33, "Foreign business income tax paid"},
    {34, "Foreign non-business income tax paid"},
    {35, "Eligible death benefits"},
    {37, "Insurance segregated fund capital losses"},
    {38, "Part XII.2 tax credit"},
    {39, "Dividend tax credit for dividends other than eligible dividends"},
    {41, "Investment tax credit"},
    {42, "Amount resulting in cost base adjustment"},
    {45, "Other credits"},
    {46, "Pension income qualifying for an eligible annuity for a minor"},
    {47, "Retiring allowance qualifying for transfer to an RPP or RRSP"},
    {48, "Eligible amount of charitable donations"},
    {49, "Actual amount of eligible dividends"},
    {50, "Taxable amount of eligible dividends"},
    {51, "Dividend tax credit for eligible dividends"},
    {0, nullptr}};

// T3 fields, all shared except the SIN and the share: 23 boxes, five indicators and seven
// other-information amounts.
SHARABLE_SLIP_TABLE(TaxData_Slip_T3, {
    FieldTable t = slipStart("Trust's name", S);
    t.boxes({21, 23, 24, 25, 26, 30, 31, 32, 33, 34, 35, 37,
             38, 39, 41, 42, 45, 46, 47, 48, 49, 50, 51},
            S, kT3Boxes);
    for (int i = 0; i < 5; ++i)
        t.addf(TaxData_Slip_T3::fFlag + i, B, S, "", "Indicator %d", i + 1);
    for (int i = 0; i < 7; ++i)
        t.addf(TaxData_Slip_T3::fFurther + i, M, S, "", "Other information amount %d", i + 1);
    return t;
})

// ---- T5003 ----
SHARABLE_SLIP_TABLE(CSlipData_T5003, {
    FieldTable t = slipStart("Tax shelter's name", S);
    t.add(CSlipData_T5003::fShelterId, "", "Tax shelter identification number", T, S)
        .add(CSlipData_T5003::fAmount, "", "Amount", M, S);
    return t;
})

// ---- T5007 ----
const FieldChoice kT5007Boxes[] = {
    {10, "Workers' compensation benefits"}, {11, "Social assistance payments"}, {0, nullptr}};

// T5007 fields, with a hidden benefit kind, an other value and the Indian Act flag after the two
// boxes.
SLIP_TABLE(CSlipData_T5007, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({10, 11}, 0, kT5007Boxes)
        .add(CSlipData_T5007::fKind, "", "Kind of benefit", I, H)
        .add(CSlipData_T5007::fValue, "", "Other value", M)
        .add(CSlipData_T5007::fIndianExempt, "", "Exempt under the Indian Act", B);
    return t;
})

// ---- T5013 slip ----
const FieldChoice kT5013Boxes[] = {
    {104, "Limited partner's business income (loss)"},
    {105, "Limited partner's farming income (loss)"},
    {106, "Limited partner's fishing income (loss)"},
    {107, "Limited partner's rental income (loss)"},
    {108, "Limited partnership loss available for carryforward"},
    {109, "Limited partner's at-risk amount"},
    {110, "Limited partner's adjusted at-risk amount"},
    {111, "Limited partner's business income (loss) from a partnership"},
    {113, "Limited partner's farming income (loss) from a partnership"},
    {114, "Limited partner's fishing income (loss) from a partnership"},
    {115, "Limited partner's rental income (loss) from a partnership"},
    {116, "Business income (loss)"},
    {117, "Gross commission income"},
    {118, "Professional income (loss)"},
    {119, "Gross professional income"},
    {120, "Commission income (loss)"},
    {121, "Gross farming income"},
    {122, "Farming income (loss)"},
    {124, "Fishing income (loss)"},
    {125, "Gross fishing income"},
    {126, "Gross rental income"},
    {128, "Interest from Canadian sources"},
    {129, "Actual amount of dividends other than eligible dividends"},
    {130, "Foreign dividend and interest income"},
    {132, "Actual amount of eligible dividends"},
    {0, nullptr}};

// The 25 boxes match, one for one, the entries captioned in kT5013Boxes. The constructor builds
// the table from this array, so both use the same list.
const int TaxData_Slip_T5013::kAmountBoxes[25] = {104, 105, 106, 107, 108, 109, 110, 111, 113,
                                                  114, 115, 116, 117, 118, 119, 120, 121, 122,
                                                  124, 125, 126, 128, 129, 130, 132};

// Written out by hand rather than with SHARABLE_SLIP_TABLE because the table is built from
// kAmountBoxes. The steps are the same: build the static table once, add the fields, then call
// initShare.
TaxData_Slip_T5013::TaxData_Slip_T5013() : CSharableSlip(kType) {
    static const FieldTable t = [] {
        FieldTable t = slipStart("Partnership's name", S);
        // Box 5, the recipient's percentage share of the partnership, is added without S. Like the
        // slip's split share, it belongs to each copy.
        t.add(fShare, "5", "Recipient's share of the partnership (%)", M)
            .add(fAccountNumber, "", "Partnership's account number", T, S)
            .add(fTaxShelterId, "", "Tax shelter identification number", T, S);
        // Each box goes in through its own boxes call with the shared flag, so the table follows
        // kAmountBoxes's order.
        for (int b : kAmountBoxes)
            t.boxes({b}, S, kT5013Boxes);
        // The limited-partnership flag for box 122 comes after every box and is shared with the
        // partner's copy.
        t.add(fFlag, "", "Box 122 is a limited partnership loss", B, S);
        return t;
    }();
    addFields(t.data(), t.size());
    // Called after addFields, as in the macro, once the share field exists.
    initShare();
}

// ---- T4PS ----
const FieldChoice kT4PSBoxes[] = {
    {24, "Actual amount of eligible dividends"},
    {25, "Taxable amount of eligible dividends"},
    {26, "Dividend tax credit for eligible dividends"},
    {30, "Actual amount of dividends other than eligible dividends"},
    {31, "Taxable amount of dividends other than eligible dividends"},
    {32, "Dividend tax credit for dividends other than eligible dividends"},
    {34, "Capital gains or losses"},
    {35, "Other employment income"},
    {36, "Foreign non-business income"},
    {37, "Foreign capital gains or losses"},
    {38, "Foreign non-business income tax paid"},
    {40, "Employee contributions"},
    {41, "Allocated amount of the profit sharing plan"},
    {0, nullptr}};

// The 13 boxes match the captions in kT4PSBoxes, and the constructor's table is built from this
// array.
const int TaxData_Slip_T4PS::kAmountBoxes[13] = {24, 25, 26, 30, 31, 32, 34,
                                                 35, 36, 37, 38, 40, 41};

// Not sharable: it uses the plain slip base and never calls initShare, so no field carries S.
TaxData_Slip_T4PS::TaxData_Slip_T4PS() : CTaxData_Form(kType, KindSlip) {
    static const FieldTable t = [] {
        FieldTable t = slipStart("Trustee's name");
        // Adds one box per call, in the order of kAmountBoxes, with no flags.
        for (int b : kAmountBoxes)
            t.boxes({b}, 0, kT4PSBoxes);
        return t;
    }();
    addFields(t.data(), t.size());
}

// ---- T4A-RCA ----
const FieldChoice kT4ARCABoxes[] = {{14, "Amounts paid out of the plan"},
                                    {15, "Amounts paid to a non-resident"},
                                    {16, "Refund of contributions"},
                                    {17, "Income tax deducted"},
                                    {18, "Distributions of property"},
                                    {19, "Amounts paid to a beneficiary on death"},
                                    {20, "Other amounts"},
                                    {0, nullptr}};

// T4A-RCA fields: the issuer, the SIN and seven boxes.
SLIP_TABLE(TaxData_Slip_T4ARCA, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({14, 15, 16, 17, 18, 19, 20}, 0, kT4ARCABoxes);
    return t;
})

// ---- T5006 ----
const FieldChoice kT5006Boxes[] = {
    {19, "Federal net cost of shares"},    {20, "Federal tax credit already claimed"},
    {21, "Provincial net cost of shares"}, {22, "Provincial tax credit already claimed"},
    {23, "Provincial tax credit"},         {0, nullptr}};

// A sharable slip whose five boxes are all shared; only the SIN and the share percent belong to
// each copy.
SHARABLE_SLIP_TABLE(TaxData_Slip_T5006, {
    FieldTable t = slipStart("Corporation's name", S);
    t.boxes({19, 20, 21, 22, 23}, S, kT5006Boxes);
    return t;
})

// ---- RC62, RC210, Manitoba shelter, PRPP, T1204 ----
const FieldChoice kRC62Boxes[] = {{10, "Universal child care benefit (UCCB)"},
                                  {12, "UCCB amount that relates to previous years"},
                                  {0, nullptr}};

const FieldChoice kRC210Boxes[] = {{10, "Advance Canada workers benefit (ACWB) payments"},
                                   {0, nullptr}};

const FieldChoice kMBShelterBoxes[] = {{10, "Shelter assistance payments"}, {0, nullptr}};

// The PRPP captions. Box 22 covers contributions made in the first 60 days of the year; the slip
// adds the prior-year and exempt-income amounts as separate fields.
const FieldChoice kPRPPBoxes[] = {{16, "Employee contributions"},
                                  {18, "Employer contributions"},
                                  {20, "Contributions made by a spouse or common-law partner"},
                                  {22, "Contributions made in the first 60 days of the year"},
                                  {24, "Income tax deducted"},
                                  {0, nullptr}};

const FieldChoice kT1204Boxes[] = {
    {82, "Service fees paid"}, {84, "Mixed services and goods payments"}, {0, nullptr}};

// Five small slips, each only the issuer, the SIN and the boxes of its caption list. The PRPP slip
// also adds its contract number, version and three extra contribution amounts.
SLIP_TABLE(TaxData_Slip_RC62, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({10, 12}, 0, kRC62Boxes);
    return t;
})
SLIP_TABLE(CSlipData_RC210, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({10}, 0, kRC210Boxes);
    return t;
})
SLIP_TABLE(TaxData_Slip_MBShelterAssist, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({10}, 0, kMBShelterBoxes);
    return t;
})
SLIP_TABLE(TaxData_Slip_PRPP, {
    FieldTable t = slipStart("Administrator's name");
    t.boxes({16, 18, 20, 22, 24}, 0, kPRPPBoxes);
    t.add(TaxData_Slip_PRPP::fContractNumber, "", "Contract number", T)
        .add(TaxData_Slip_PRPP::fVersion, "", "Slip version", T)
        .add(TaxData_Slip_PRPP::fEmployeePriorYear, "", "Employee contributions, prior year", M)
        .add(TaxData_Slip_PRPP::fEmployeeExempt, "", "Employee contributions from exempt income", M)
        .add(TaxData_Slip_PRPP::fEmployeePriorYearExempt, "",
             "Employee contributions from exempt income, prior year", M);
    return t;
})
SLIP_TABLE(TaxData_Slip_T1204, {
    FieldTable t = slipStart("Department's name");
    t.boxes({82, 84}, 0, kT1204Boxes);
    return t;
})

// ---- NR4 ----
const FieldChoice kNR4Boxes[] = {{16, "Gross income"},
                                 {17, "Non-resident tax withheld"},
                                 {26, "Gross income (second income code)"},
                                 {27, "Non-resident tax withheld (second income code)"},
                                 {0, nullptr}};

// NR4 fields. The exchange-rate field comes after the four boxes, with the Money kind.
SLIP_TABLE(TaxData_Slip_NR4, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({16, 17, 26, 27}, 0, kNR4Boxes)
        .add(TaxData_Slip_NR4::fRate, "", "Exchange rate to Canadian dollars", M);
    return t;
})

// ---- T2202 ----
SLIP_TABLE(TaxData_Slip_T2202, {
    FieldTable t = slipStart("Educational institution");
    for (int s = 0; s < TaxData_Slip_T2202::kSessions; ++s) {
        // sessionId places each value of session s in its own field. The first loop adds every
        // session's part-time months, full-time months and fees before any period fields exist.
        t.addf(TaxData_Slip_T2202::sessionId(s, TaxData_Slip_T2202::sPartTimeMonths), I, 0, "",
               "Session %d: months part-time", s + 1);
        t.addf(TaxData_Slip_T2202::sessionId(s, TaxData_Slip_T2202::sFullTimeMonths), I, 0, "",
               "Session %d: months full-time", s + 1);
        // Fees are Money fields, while the two month counts are integers.
        t.addf(TaxData_Slip_T2202::sessionId(s, TaxData_Slip_T2202::sFees), M, 0, "",
               "Session %d: eligible tuition fees", s + 1);
    }
    for (int s = 0; s < TaxData_Slip_T2202::kSessions; ++s) {
        // The second loop adds the from and to periods of every session as texts in YY/MM form. In
        // field order, all periods therefore follow all the months and fees.
        t.addf(TaxData_Slip_T2202::sessionId(s, TaxData_Slip_T2202::sFromPeriod), T, 0, "",
               "Session %d: from (YY/MM)", s + 1);
        t.addf(TaxData_Slip_T2202::sessionId(s, TaxData_Slip_T2202::sToPeriod), T, 0, "",
               "Session %d: to (YY/MM)", s + 1);
    }
    // Texts of the certificate, as the downloaded slip gives them.
    t.add(10, "10", "Certificate information", T)
        .add(11, "11", "School type", T)
        .add(12, "12", "Flying school or club", T)
        .add(13, "13", "Name of program or course", T)
        .add(14, "14", "Student number", T)
        .add(15, "15", "Filer account number", T);
    return t;
})
