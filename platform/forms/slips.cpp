#include "slips.h"

#include "fieldtable.h"
#include "mydatastream.h"
#include "taxcalc2022.h"

#include <algorithm>

using namespace fld;

namespace {
// The fields every slip starts with: the issuer (which names the slip) and the recipient's SIN.
FieldTable slipStart(const char* issuer, int sharedFlag = 0) {
    FieldTable t;
    t.add(fSlipIssuer, "", issuer, T, DESC | sharedFlag)
        .add(fSlipSIN, "",
             "Recipient's social "
             "insurance number",
             T);
    // Each spouse's own share: not part of what the two copies share.
    if (sharedFlag)
        t.add(fSlipSharePercent, "", "Sharing percentage", M);
    return t;
}

#define SLIP_TABLE(Class, ...)                                                                     \
    Class::Class() : CTaxData_Form(kType, KindSlip) {                                              \
        static const FieldTable t = [] { __VA_ARGS__ }();                                          \
        addFields(t.data(), t.size());                                                             \
    }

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
    return std::clamp(getFloat(fSlipSharePercent), 0.0, kWhole);
}

void CSharableSlip::setShare(double percent) {
    setFloat(fSlipSharePercent, std::clamp(percent, 0.0, kWhole));
}

bool CSharableSlip::isPartlyClaimed() const {
    return kWhole - share() >= 0.009;
}

void CSharableSlip::keepClaimedPart() {
    const double factor = claimedFactor();
    for (const auto& f : fields())
        if (f->isShared() && f->kind() == CField::Money)
            setFloat(f->id(), taxcalc2022::roundCents(getFloat(f->id()) * factor));
    setFloat(fSlipSharePercent, kWhole);
}

void CSharableSlip::copySharedFromPartner(const CTaxData_Form* partner) {
    CTaxData_Form::copySharedFromPartner(partner);
    if (auto* other = dynamic_cast<const CSharableSlip*>(partner); other && other != this)
        setShare(kWhole - other->share());
}

int CSharableSlip::serialize(int version, const CString& key, MyDataStream& s) {
    if (!s.IsLoading())
        return CTaxData_Form::serialize(version, key, s);
    setFloat(fSlipSharePercent, kShareNotRead);
    const int rc = CTaxData_Form::serialize(version, key, s);
    m_shareMissing = getFloat(fSlipSharePercent) == kShareNotRead;
    if (m_shareMissing)
        initShare();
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
        .add(CSlipData_T4::fKindCode, "", "Kind of income (0 placement agency, 1, 2)", I)
        .add(CSlipData_T4::fKindAmount, "", "Amount of that kind", M)
        .add(CSlipData_T4::fCode, "", "Second code (0 or 1)", I)
        .add(CSlipData_T4::fCodeAmount, "", "Amount of that code", M)
        .add(CSlipData_T4::fT4F, "", "T4F slip (fishing)", B)
        .add(CSlipData_T4::fFlag85, "", "Box 85 premiums paid by the employee", B);
    for (int i = 0; i < 6; ++i)
        t.addf(CSlipData_T4::fFurther1 + i, M, 0, "", "Other information amount %d", i + 1);
    t.add(CSlipData_T4::fBox24Flag, "", "Box 24 amount given", B, H)
        .add(CSlipData_T4::fBox26Flag, "", "Box 26 amount given", B, H);
    return t;
})

bool CSlipData_T4::containIndianItem() const {
    return formhelp::nonZero(getFloat(71));
}

int CSlipData_T4::validate(unsigned char, std::list<CString>& msgs) {
    const auto before = msgs.size();
    const int province = getInt(fProvince);
    if (province < 1 || province > 13)
        msgs.push_back("Province of employment (box 10) is missing or invalid in T4 slip.");
    const double box14 = getFloat(14), box22 = getFloat(22);
    if (box22 > box14 && box22 - box14 >= 0.009)
        msgs.push_back("Income tax deducted (box 22) cannot be more than the employment income "
                       "(box 14) of T4 slip.");
    return msgs.size() > before ? 1 : 0;
}

// ---- T4A ----
SLIP_TABLE(TaxData_Slip_T4A, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({16,  18,  20,  22,  24,  26,  28,  30,  32,  34,  40,  42,  46,  48,  104,
             105, 106, 107, 108, 109, 110, 111, 115, 116, 117, 118, 119, 122, 123, 124,
             125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 142, 143, 144,
             146, 147, 148, 149, 150, 151, 152, 154, 156, 158, 180, 190, 194, 195, 196,
             197, 198, 199, 200, 201, 202, 203, 204, 205, 210, 211});
    for (int i = 0; i < 7; ++i)
        t.addf(TaxData_Slip_T4A::fFlag1 + i, B, 0, "", "Indicator %d", i + 1);
    t.add(TaxData_Slip_T4A::fBox105Kind, "105", "Box 105 kind (0 scholarship, 1 exempt, 2 other)",
          I)
        .add(TaxData_Slip_T4A::fBox124Code, "124", "Box 124 code", I)
        .add(TaxData_Slip_T4A::fIndianExempt, "", "Exempt under the Indian Act", B);
    for (int i = 0; i < 10; ++i)
        t.addf(TaxData_Slip_T4A::fFurther + i, M, 0, "", "Other information amount %d", i + 1);
    t.boxes({37});
    return t;
})

// ---- T4A(P) ----
SLIP_TABLE(TaxData_Slip_T4AP, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({14, 15, 16, 17, 18, 19, 20, 21, 22, 23})
        .add(TaxData_Slip_T4AP::fFlag, "", "Retroactive payment", B)
        .add(TaxData_Slip_T4AP::fCode, "", "Benefit code", I)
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

SLIP_TABLE(TaxData_Slip_T4RSP, {
    FieldTable t = slipStart("Issuer's name");
    t.boxes({16, 18, 20, 22, 25, 26, 27, 28, 30, 34, 35, 40}, 0, kT4RSPBoxes)
        .add(TaxData_Slip_T4RSP::fFlag, "", "Annuity payments from a spousal plan", B)
        .add(TaxData_Slip_T4RSP::fBox24Flag, "24", "Contributor spouse (box 24)", B);
    t.boxes({37});
    return t;
})

// ---- T4E ----
SLIP_TABLE(TaxData_Slip_T4E, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({7, 14, 15, 17, 18, 20, 21, 22, 23, 24, 26, 30, 33, 37})
        .add(TaxData_Slip_T4E::fFurther1, "", "Other information amount 1", M)
        .add(TaxData_Slip_T4E::fFurther2, "", "Other information amount 2", M)
        .add(TaxData_Slip_T4E::fFurther3, "", "Other information amount 3", M)
        .add(TaxData_Slip_T4E::fIndianExempt, "", "Exempt under the Indian Act", B);
    return t;
})

// ---- T4A(OAS) ----
SLIP_TABLE(CSlipData_T4AOAS, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({18, 19, 20, 21, 22, 23});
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

SLIP_TABLE(TaxData_Slip_T4RIF, {
    FieldTable t = slipStart("Issuer's name");
    t.boxes({16, 18, 20, 22, 24, 28, 35}, 0, kT4RIFBoxes)
        .add(TaxData_Slip_T4RIF::fSpousal, "", "Payments from a spousal fund", B)
        .add(TaxData_Slip_T4RIF::fPension, "", "Qualifies for the pension amount", B)
        .add(TaxData_Slip_T4RIF::fFurther, "", "Other information amount", M);
    t.boxes({37});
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
SHARABLE_SLIP_TABLE(TaxData_Slip_T3, {
    FieldTable t = slipStart("Trust's name", S);
    t.boxes({21, 23, 24, 25, 26, 30, 31, 32, 33, 34, 35, 37,
             38, 39, 41, 42, 45, 46, 47, 48, 49, 50, 51},
            S);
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
SLIP_TABLE(CSlipData_T5007, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({10, 11})
        .add(CSlipData_T5007::fKind, "", "Kind of benefit", I)
        .add(CSlipData_T5007::fValue, "", "Other value", M)
        .add(CSlipData_T5007::fIndianExempt, "", "Exempt under the Indian Act", B);
    return t;
})

// ---- T5013 slip ----
const int TaxData_Slip_T5013::kAmountBoxes[25] = {104, 105, 106, 107, 108, 109, 110, 111, 113,
                                                  114, 115, 116, 117, 118, 119, 120, 121, 122,
                                                  124, 125, 126, 128, 129, 130, 132};

TaxData_Slip_T5013::TaxData_Slip_T5013() : CSharableSlip(kType) {
    static const FieldTable t = [] {
        FieldTable t = slipStart("Partnership's name", S);
        t.add(fShare, "5", "Recipient's share of the partnership (%)", M)
            .add(fAccountNumber, "", "Partnership's account number", T, S)
            .add(fTaxShelterId, "", "Tax shelter identification number", T, S);
        for (int b : kAmountBoxes)
            t.addf(b, M, S, std::to_string(b).c_str(), "Box %d", b);
        t.add(fFlag, "", "Box 122 is a limited partnership loss", B, S);
        return t;
    }();
    addFields(t.data(), t.size());
    initShare();
}

// ---- T4PS ----
const int TaxData_Slip_T4PS::kAmountBoxes[13] = {24, 25, 26, 30, 31, 32, 34,
                                                 35, 36, 37, 38, 40, 41};

TaxData_Slip_T4PS::TaxData_Slip_T4PS() : CTaxData_Form(kType, KindSlip) {
    static const FieldTable t = [] {
        FieldTable t = slipStart("Trustee's name");
        for (int b : kAmountBoxes)
            t.addf(b, M, 0, std::to_string(b).c_str(), "Box %d", b);
        return t;
    }();
    addFields(t.data(), t.size());
}

// ---- T4A-RCA ----
SLIP_TABLE(TaxData_Slip_T4ARCA, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({14, 15, 16, 17, 18, 19, 20});
    return t;
})

// ---- T5006 ----
SHARABLE_SLIP_TABLE(TaxData_Slip_T5006, {
    FieldTable t = slipStart("Corporation's name", S);
    t.boxes({19, 20, 21, 22, 23}, S);
    return t;
})

// ---- RC62, RC210, Manitoba shelter, PRPP, T1204 ----
SLIP_TABLE(TaxData_Slip_RC62, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({10, 12});
    return t;
})
SLIP_TABLE(CSlipData_RC210, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({10});
    return t;
})
SLIP_TABLE(TaxData_Slip_MBShelterAssist, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({10});
    return t;
})
SLIP_TABLE(TaxData_Slip_PRPP, {
    FieldTable t = slipStart("Administrator's name");
    t.boxes({16, 18, 20, 22, 24});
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
    t.boxes({82, 84});
    return t;
})

// ---- NR4 ----
SLIP_TABLE(TaxData_Slip_NR4, {
    FieldTable t = slipStart("Payer's name");
    t.boxes({16, 17, 26, 27}).add(TaxData_Slip_NR4::fRate, "", "Rate", M);
    return t;
})

// ---- T2202 ----
SLIP_TABLE(TaxData_Slip_T2202, {
    FieldTable t = slipStart("Educational institution");
    for (int s = 0; s < TaxData_Slip_T2202::kSessions; ++s) {
        t.addf(TaxData_Slip_T2202::sessionId(s, TaxData_Slip_T2202::sPartTimeMonths), I, 0, "",
               "Session %d: months part-time", s + 1);
        t.addf(TaxData_Slip_T2202::sessionId(s, TaxData_Slip_T2202::sFullTimeMonths), I, 0, "",
               "Session %d: months full-time", s + 1);
        t.addf(TaxData_Slip_T2202::sessionId(s, TaxData_Slip_T2202::sFees), M, 0, "",
               "Session %d: eligible tuition fees", s + 1);
    }
    for (int s = 0; s < TaxData_Slip_T2202::kSessions; ++s) {
        t.addf(TaxData_Slip_T2202::sessionId(s, TaxData_Slip_T2202::sFromPeriod), T, 0, "",
               "Session %d: from (YY/MM)", s + 1);
        t.addf(TaxData_Slip_T2202::sessionId(s, TaxData_Slip_T2202::sToPeriod), T, 0, "",
               "Session %d: to (YY/MM)", s + 1);
    }
    for (int box = 10; box <= 15; ++box)
        t.addf(box, T, 0, "", "Box %d", box);
    return t;
})
