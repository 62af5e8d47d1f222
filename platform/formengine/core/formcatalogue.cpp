#include "formcatalogue.h"

#include "ctaxdata_form.h"

#include <QString>

namespace {
constexpr unsigned M = FI_Multiple, SH = FI_Sharable, SFD = FI_SFD, X = FI_Expired,
                   DEP = FI_NeedsDependants;

// Federal and additional forms, then the provincial forms of each province module.
constexpr FORM_INFO kFormRows[] = {
    {1, "T1", "T1", "T1 General Income Tax and Benefit Return", 0, DEP},
    {2, "S1", "S1OLD", "Schedule 1 (before 2019)", 0, X},
    {3, "S2", "S2",
     "Schedule 2 - Federal Amounts Transferred from Your Spouse or Common-law "
     "Partner",
     0, 0},
    {4, "S3", "S3", "Schedule 3 - Capital Gains (or Losses)", 0, 0},
    {5, "S4", "S4", "Schedule 4 - Statement of Investment Income", 0, 0},
    {6, "S5", "S5", "Schedule 5 - Amounts for Spouse or Common-law Partner and Dependants", 0, DEP},
    {7, "S7", "S7",
     "Schedule 7 - RRSP, PRPP and SPP Unused Contributions, Transfers, and HBP "
     "or LLP Activities",
     0, 0},
    {8, "S8OLD", "S8OLD", "Schedule 8 (before 2014)", 0, X},
    {9, "S9", "S9", "Schedule 9 - Donations and Gifts", 0, 0},
    {11, "S11", "S11",
     "Schedule 11 - Federal Tuition, Education, and Textbook Amounts and "
     "Canada Training Credit",
     0, 0},
    {12, "T776", "T776", "T776 - Statement of Real Estate Rentals", 0, M | SH | SFD},
    {13, "T778", "T778", "T778 - Child Care Expenses Deduction", 0, DEP},
    {14, "T929", "T929", "T929 - Disability Supports Deduction", 0, 0},
    {15, "T1163", "T1163", "T1163 - Statement A - AgriStability and AgriInvest Programs", 0,
     M | SH | SFD},
    {17, "T1172", "T1172", "T1172 - Additional Tax on Accumulated Income Payments from RESPs", 0,
     0},
    {18, "T1212", "T1212",
     "T1212 - Statement of Deductions, Losses and Expenses (Cumulative "
     "Net Investment Loss)",
     0, 0},
    {20, "T2038", "T2038IND", "T2038(IND) - Investment Tax Credit", 0, 0},
    {21, "T2042", "T2042", "T2042 - Statement of Farming Activities", 0, M | SH | SFD},
    {23, "T2204", "T2204", "T2204 - Employee Overpayment of CPP Contributions and EI Premiums", 0,
     0},
    {28, "GST370", "GST370", "GST370 - Employee and Partner GST/HST Rebate Application", 0, 0},
    {29, "T1206", "T1206", "T1206 - Tax on Split Income", 0, 0},
    {30, "T626", "T626", "T626 - Overseas Employment Tax Credit", 0, 0},
    {31, "T691", "T691", "T691 - Alternative Minimum Tax", 0, 0},
    {32, "T936", "T936", "T936 - Calculation of Cumulative Net Investment Loss", 0, 0},
    {35, "T2209", "T2209", "T2209 - Federal Foreign Tax Credits", 0, M},
    {37, "T2017", "T2017", "T2017 - Summary of Reserves on Dispositions of Capital Property", 0, 0},
    {38, "T5013F", "T5013FORM", "T5013 - Partnership Income (form)", 0, M | SFD},
    {39, "T1A", "T1A", "T1A - Request for Loss Carryback", 0, 0},
    {40, "T657", "T657", "T657 - Calculation of Capital Gains Deduction", 0, 0},
    {49, "T2222", "T2222", "T2222 - Northern Residents Deductions", 0, 0},
    {51, "T2121", "T2121", "T2121 - Statement of Fishing Activities", 0, M | SH | SFD},
    {52, "T1DD", "T1DD", "T1-DD(1) - Direct Deposit Request", 0, 0},
    {53, "RC71", "RC71", "RC71 - Statement of Discounting Transaction", 0, 0},
    {55, "T5004", "T5004", "T5004 - Claim for Tax Shelter Loss or Deduction", 0, 0},
    {57, "CPT20", "CPT20", "CPT20 - Election to Pay Canada Pension Plan Contributions", 0, 0},
    {59, "T777", "T777", "T777 - Statement of Employment Expenses", 0, M | SFD},
    {89, "T1219", "T1219", "T1219 - Provincial or Territorial Alternative Minimum Tax", 0, 0},
    {92, "TL2", "TL2", "TL2 - Claim for Meals and Lodging Expenses", 0, M | SFD},
    {93, "T1KS", "T1KS", "Tax Return Summary", 0, 0},
    {96, "T183", "T183",
     "T183 - Information Return for Electronic Filing of an Individual's "
     "Return",
     0, 0},
    {97, "T1153", "T1153", "T1153 - Election to Deduct Discounter's Fee", 0, 0},
    {101, "T1135", "T1135", "T1135 - Foreign Income Verification Statement", 0, SH},
    {102, "T1M", "T1M", "T1-M - Moving Expenses Deduction", 0, M},
    {103, "T1223", "T1223", "T1223 - Clergy Residence Deduction", 0, 0},
    {105, "T746", "T746",
     "T746 - Calculating Your Deduction for Refund of Unused RRSP, PRPP "
     "and SPP Contributions",
     0, 0},
    {107, "T1229", "T1229", "T1229 - Statement of Exploration and Development Expenses", 0, 0},
    {109, "T1273", "T1273", "T1273 - Statement A - Harmonized AgriStability", 0, M | SFD | X},
    {113, "T1170", "T1170", "T1170 - Capital Gains on Gifts of Certain Capital Property", 0, 0},
    {116, "T1ADJ", "T1ADJ", "T1-ADJ - T1 Adjustment Request", 0, M},
    {117, "T1013", "T1013", "T1013 - Authorizing or Cancelling a Representative", 0, 0},
    {118, "T1032", "T1032", "T1032 - Joint Election to Split Pension Income", 0, 0},
    {119, "S6", "S6", "Schedule 6 - Canada Workers Benefit", 0, DEP},
    {124, "T2205", "T2205",
     "T2205 - Amounts from a Spousal or Common-law Partner RRSP, RRIF or "
     "SPP to Include in Income",
     0, 0},
    {125, "T2125", "T2125", "T2125 - Statement of Business or Professional Activities", 0,
     M | SH | SFD},
    {131, "T2125C", "T2125C", "T2125 - Statement of Business Activities (commission)", 0,
     M | SH | SFD},
    {136, "RC267", "RC267", "RC267 - Employee Contributions to a United States Retirement Plan", 0,
     0},
    {137, "RC268", "RC268",
     "RC268 - Employee Contributions to a United States Retirement Plan "
     "(cross-border commuters)",
     0, 0},
    {138, "RC269", "RC269",
     "RC269 - Employee Contributions to a Foreign Pension Plan or Social "
     "Security Arrangement",
     0, 0},
    {139, "S13", "S13",
     "Schedule 13 - Employment Insurance Premiums on Self-employment and Other "
     "Eligible Earnings",
     0, 0},
    {145, "RC359", "RC359", "RC359 - Tax on Excess Employee Profit Sharing Plan Amounts", 0, 0},
    {147, "T2091", "T2091IND", "T2091(IND) - Designation of a Property as a Principal Residence", 0,
     M | SFD},
    {148, "RC381", "RC381",
     "RC381 - Inter-provincial Calculation for CPP and QPP Contributions "
     "and Overpayments",
     0, 0},
    {149, "RC383", "RC383", "RC383 - Tax-Free Savings Account Return", 0, 0},
    {150, "S8", "S8", "Schedule 8 - Canada Pension Plan Contributions and Overpayment", 0, 0},
    {151, "UNUSED", "UNUSED", "Unused form", 0, X},
    {156, "T2203", "T2203", "T2203 - Provincial and Territorial Taxes - Multiple Jurisdictions", 0,
     0},
    {157, "S12", "S12", "Schedule 12 - Multigenerational Home Renovation Tax Credit", 0, 0},
    {159, "T1KS-RF", "T1KSRF", "Tax Return Summary (before re-filing)", 0, 0},
    {160, "T1255", "T1255",
     "T1255 - Designation of a Property as a Principal Residence by the "
     "Legal Representative of a Deceased Individual",
     0, M | SFD},
    {165, "T1KS-LY", "T1KSLY", "Tax Return Summary (last year)", 0, 0},
    {166, "S14", "S14", "Schedule 14 - Climate Action Incentive", 0, 0},
    {171, "T90", "T90", "T90 - Income Exempt from Tax under the Indian Act", 0, 0},
    {173, "T224", "T224", "T224 - Ontario Child Benefit Calculation", 0, 0},
    {174, "T225", "T225", "T225 - Yukon First Nations Tax Credit", 0, 0},
    {179, "T777S", "T777S",
     "T777S - Statement of Employment Expenses for Working at Home Due to "
     "COVID-19",
     0, M | SFD},
    {181, "T185", "T185", "T185 - Pre-Authorized Debit Agreement", 0, 0},
    {184, "RC59", "RC59", "RC59 - Business Consent for Online Access", 0, 0},
    {185, "RC59X", "RC59X", "RC59X - Cancel Business Consent or Delegated Authority", 0, 0},
    {186, "T1044", "T1044", "T1044 - Non-Profit Organization (NPO) Information Return", 0, 0},
    {193, "T2043", "T2043", "T2043 - Return of Fuel Charge Proceeds to Farmers Tax Credit", 0, 0},
    {198, "T1B", "T1B",
     "T1-B - Request to Have Part of Your Income Tax Refund Applied to Your "
     "Tax Liability",
     0, 0},
    {199, "T2039", "T2039", "T2039 - Air Quality Improvement Tax Credit", 0, 0},

    // Provincial and territorial forms (created by the province modules).
    {45, "AB428", "AB428", "AB428 - Alberta Tax and Credits", 1, 0},
    {47, "AB(S2)", "ABS2", "AB(S2) - Provincial Amounts Transferred from Your Spouse", 1, 0},
    {48, "AB(S11)", "ABS11", "AB(S11) - Provincial Tuition and Education Amounts", 1, 0},
    {41, "BC428", "BC428", "BC428 - British Columbia Tax", 2, 0},
    {42, "BC479", "BC479", "BC479 - British Columbia Credits", 2, 0},
    {43, "BC(S2)", "BCS2", "BC(S2) - Provincial Amounts Transferred from Your Spouse", 2, 0},
    {44, "BC(S11)", "BCS11", "BC(S11) - Provincial Tuition and Education Amounts", 2, 0},
    {86, "MB428", "MB428", "MB428 - Manitoba Tax", 3, 0},
    {87, "MB479", "MB479", "MB479 - Manitoba Credits", 3, 0},
    {90, "MB(S2)", "MBS2", "MB(S2) - Provincial Amounts Transferred from Your Spouse", 3, 0},
    {91, "MB(S11)", "MBS11", "MB(S11) - Provincial Tuition and Education Amounts", 3, 0},
    {98, "NB428", "NB428", "NB428 - New Brunswick Tax and Credits", 4, 0},
    {99, "NB479", "NB479", "NB479 - New Brunswick Credits", 4, 0},
    {94, "NB(S2)", "NBS2", "NB(S2) - Provincial Amounts Transferred from Your Spouse", 4, 0},
    {95, "NB(S11)", "NBS11", "NB(S11) - Provincial Tuition and Education Amounts", 4, 0},
    {60, "NL428", "NL428", "NL428 - Newfoundland and Labrador Tax and Credits", 5, 0},
    {61, "NL479", "NL479", "NL479 - Newfoundland and Labrador Credits", 5, 0},
    {64, "NL(S2)", "NLS2", "NL(S2) - Provincial Amounts Transferred from Your Spouse", 5, 0},
    {65, "NL(S11)", "NLS11", "NL(S11) - Provincial Tuition and Education Amounts", 5, 0},
    {66, "NS428", "NS428", "NS428 - Nova Scotia Tax and Credits", 6, 0},
    {67, "NS479", "NS479", "NS479 - Nova Scotia Credits", 6, 0},
    {68, "NS(S2)", "NSS2", "NS(S2) - Provincial Amounts Transferred from Your Spouse", 6, 0},
    {69, "NS(S11)", "NSS11", "NS(S11) - Provincial Tuition and Education Amounts", 6, 0},
    {70, "NT428", "NT428", "NT428 - Northwest Territories Tax", 7, 0},
    {71, "NT479", "NT479", "NT479 - Northwest Territories Credits", 7, 0},
    {72, "NT(S2)", "NTS2", "NT(S2) - Territorial Amounts Transferred from Your Spouse", 7, 0},
    {73, "NT(S11)", "NTS11", "NT(S11) - Territorial Tuition and Education Amounts", 7, 0},
    {74, "NU428", "NU428", "NU428 - Nunavut Tax", 8, 0},
    {75, "NU479", "NU479", "NU479 - Nunavut Credits", 8, 0},
    {76, "NU(S2)", "NUS2", "NU(S2) - Territorial Amounts Transferred from Your Spouse", 8, 0},
    {77, "NU(S11)", "NUS11", "NU(S11) - Territorial Tuition and Education Amounts", 8, 0},
    {24, "ON428", "ON428", "ON428 - Ontario Tax", 9, 0},
    {25, "ON479", "ON479", "ON479 - Ontario Credits", 9, 0},
    {26, "ON(S2)", "ONS2", "ON(S2) - Provincial Amounts Transferred from Your Spouse", 9, 0},
    {27, "ON(S11)", "ONS11", "ON(S11) - Provincial Tuition and Education Amounts", 9, 0},
    {34, "ON479-A", "ON479A", "ON479-A - Childcare Access and Relief from Expenses Tax Credit", 9,
     0},
    {78, "PE428", "PE428", "PE428 - Prince Edward Island Tax and Credits", 10, 0},
    {88, "PE479", "PE479", "PE479 - Prince Edward Island Credits", 10, 0},
    {79, "PE(S2)", "PES2", "PE(S2) - Provincial Amounts Transferred from Your Spouse", 10, 0},
    {80, "PE(S11)", "PES11", "PE(S11) - Provincial Tuition and Education Amounts", 10, 0},
    {36, "QC440", "QC440", "Refundable Quebec Abatement Worksheet", 11, 0},
    {84, "SK428", "SK428", "SK428 - Saskatchewan Tax and Credits", 12, 0},
    {85, "SK479", "SK479", "SK479 - Saskatchewan Credits", 12, 0},
    {82, "SK(S2)", "SKS2", "SK(S2) - Provincial Amounts Transferred from Your Spouse", 12, 0},
    {83, "SK(S11)", "SKS11", "SK(S11) - Provincial Tuition and Education Amounts", 12, 0},
    {81, "SK-DEP", "SKDEP", "Saskatchewan Dependants Worksheet", 12, DEP},
    {106, "YT428", "YT428", "YT428 - Yukon Tax", 13, 0},
    {108, "YT479", "YT479", "YT479 - Yukon Credits", 13, 0},
    {110, "YT(S2)", "YTS2", "YT(S2) - Territorial Amounts Transferred from Your Spouse", 13, 0},
    {111, "YT(S11)", "YTS11", "YT(S11) - Territorial Tuition and Education Amounts", 13, 0},
};

constexpr std::array<FORM_INFO, FORM_TYPE_COUNT> makeFormsInfo() {
    std::array<FORM_INFO, FORM_TYPE_COUNT> a{};
    for (auto& r : a)
        r = FORM_INFO{0, "", "", "", 0, 0};
    for (const auto& r : kFormRows)
        a[r.type] = r;
    return a;
}

constexpr SLIP_INFO kNoSlip{0, "", "", "", false};

// Province form lists: the tax form and the credits form are always held; the Schedule 2 and
// Schedule 11 counterparts and the others only when needed.
constexpr PROV_FORM_ENTRY kAB[] = {{45, 1}, {47, 0}, {48, 0}};
constexpr PROV_FORM_ENTRY kBC[] = {{41, 1}, {42, 1}, {43, 0}, {44, 0}};
constexpr PROV_FORM_ENTRY kMB[] = {{86, 1}, {87, 1}, {90, 0}, {91, 0}};
constexpr PROV_FORM_ENTRY kNB[] = {{98, 1}, {99, 1}, {94, 0}, {95, 0}};
constexpr PROV_FORM_ENTRY kNL[] = {{60, 1}, {61, 1}, {64, 0}, {65, 0}};
constexpr PROV_FORM_ENTRY kNT[] = {{70, 1}, {71, 1}, {72, 0}, {73, 0}};
constexpr PROV_FORM_ENTRY kNS[] = {{66, 1}, {67, 1}, {68, 0}, {69, 0}};
constexpr PROV_FORM_ENTRY kNU[] = {{74, 1}, {75, 1}, {76, 0}, {77, 0}};
constexpr PROV_FORM_ENTRY kON[] = {{24, 1}, {25, 1}, {26, 0}, {27, 0}, {34, 0}};
constexpr PROV_FORM_ENTRY kPE[] = {{78, 1}, {88, 1}, {79, 0}, {80, 0}};
constexpr PROV_FORM_ENTRY kQC[] = {{36, 1}};
constexpr PROV_FORM_ENTRY kSK[] = {{84, 1}, {85, 1}, {82, 0}, {83, 0}, {81, 0}};
constexpr PROV_FORM_ENTRY kYT[] = {{106, 1}, {108, 1}, {110, 0}, {111, 0}};

template <size_t N> constexpr PROV_FORMS_INFO list(const PROV_FORM_ENTRY (&e)[N]) {
    return PROV_FORMS_INFO{e, int(N)};
}
} // namespace

const std::array<FORM_INFO, FORM_TYPE_COUNT> Global_Forms_Info = makeFormsInfo();

const std::array<SLIP_INFO, SLIP_TYPE_COUNT> Global_Slips_Info = {{
    kNoSlip,
    {1, "T4", "T4 - Statement of Remuneration Paid", "T4", false},
    {2, "T4A", "T4A - Statement of Pension, Retirement, Annuity, and Other Income", "T4A", false},
    {3, "T4A(P)", "T4A(P) - Statement of Canada Pension Plan Benefits", "T4AP", false},
    {4, "T4RSP", "T4RSP - Statement of RRSP Income", "T4RSP", false},
    {5, "T4E", "T4E - Statement of Employment Insurance and Other Benefits", "T4E", false},
    {6, "T4A(OAS)", "T4A(OAS) - Statement of Old Age Security", "T4AOAS", false},
    {7, "T4RIF", "T4RIF - Statement of Income from a Registered Retirement Income Fund", "T4RIF",
     false},
    {8, "T5", "T5 - Statement of Investment Income", "T5", true},
    {9, "T3", "T3 - Statement of Trust Income Allocations and Designations", "T3", true},
    {10, "T5003", "T5003 - Statement of Tax Shelter Information", "T5003", true},
    {11, "T5007", "T5007 - Statement of Benefits", "T5007", false},
    kNoSlip,
    {13, "T5013", "T5013 - Statement of Partnership Income", "T5013", true},
    {14, "T4PS", "T4PS - Statement of Employees Profit Sharing Plan Allocations and Payments",
     "T4PS", false},
    {15, "T4A-RCA",
     "T4A-RCA - Statement of Distributions from a Retirement Compensation "
     "Arrangement",
     "T4ARCA", false},
    {16, "T5006",
     "T5006 - Statement of Registered Labour-Sponsored Venture Capital "
     "Corporation Class A Shares",
     "T5006", true},
    {17, "RC62", "RC62 - Universal Child Care Benefit Statement", "RC62", false},
    {18, "RC210", "RC210 - Working Income Tax Benefit Advance Payments Statement", "RC210", false},
    kNoSlip,
    kNoSlip,
    {21, "MB Shelter", "Manitoba Shelter Benefit Statement", "MBSHELTER", false},
    {22, "PRPP", "PRPP - Pooled Registered Pension Plan Payments", "PRPP", false},
    {23, "T1204", "T1204 - Government Service Contract Payments", "T1204", false},
    {24, "NR4", "NR4 - Statement of Amounts Paid or Credited to Non-Residents of Canada", "NR4",
     false},
    {25, "T2202", "T2202 - Tuition and Enrolment Certificate", "T2202", false},
}};

const std::array<TAXWIZARD_INFO, TAXWIZARD_TYPE_COUNT> Global_TaxWizard_Info = {{
    {0, "", 0},
    {1, "General Questions", 1},
    {2, "Last Year's Amounts", 1},
    {3, "Dependants", 1},
    {4, "Medical Expenses", 1},
    {5, "RRSP Contributions", 1},
    {6, "Provincial Questions", 1},
}};

const std::array<PROV_INFO, PROVINCE_COUNT> Global_Provs_Info = {{
    {0, "", "", ""},
    {1, "Alberta", "AB", "prov_ab"},
    {2, "British Columbia", "BC", "prov_bc"},
    {3, "Manitoba", "MB", "prov_mb"},
    {4, "New Brunswick", "NB", "prov_nb"},
    {5, "Newfoundland and Labrador", "NL", "prov_nl"},
    {6, "Nova Scotia", "NS", "prov_ns"},
    {7, "Northwest Territories", "NT", "prov_nt"},
    {8, "Nunavut", "NU", "prov_nu"},
    {9, "Ontario", "ON", "prov_on"},
    {10, "Prince Edward Island", "PE", "prov_pe"},
    {11, "Quebec", "QC", "prov_qc"},
    {12, "Saskatchewan", "SK", "prov_sk"},
    {13, "Yukon", "YT", "prov_yt"},
}};

// The federal forms a return may be required to hold (by the slips or by re-filing).
const FEDERAL_FORM_ENTRY Federal_Forms_Info[] = {{4},  {5},  {7},   {9},   {11},  {17},
                                                 {23}, {35}, {148}, {150}, {159}, {171}};
const int Federal_Forms_Num = int(sizeof(Federal_Forms_Info) / sizeof(Federal_Forms_Info[0]));

const std::array<PROV_FORMS_INFO, PROVINCE_COUNT> Province_Forms_Info = {{
    PROV_FORMS_INFO{nullptr, 0},
    list(kAB),
    list(kBC),
    list(kMB),
    list(kNB),
    list(kNL),
    list(kNS),
    list(kNT),
    list(kNU),
    list(kON),
    list(kPE),
    list(kQC),
    list(kSK),
    list(kYT),
}};

const FORM_INFO* getFormInfo(ENUMTYPE_FORM type) {
    if (type == 0 || type >= ENUMTYPE_FORM(FORM_TYPE_COUNT) || Global_Forms_Info[type].type == 0)
        return nullptr;
    return &Global_Forms_Info[type];
}

const SLIP_INFO* getSlipInfo(ENUMTYPE_SLIP type) {
    if (type == 0 || type >= ENUMTYPE_SLIP(SLIP_TYPE_COUNT) || Global_Slips_Info[type].type == 0)
        return nullptr;
    return &Global_Slips_Info[type];
}

const TAXWIZARD_INFO* getTaxWizardInfo(ENUMTYPE_TAXWIZARD type) {
    if (type == 0 || type >= ENUMTYPE_TAXWIZARD(TAXWIZARD_TYPE_COUNT))
        return nullptr;
    return &Global_TaxWizard_Info[type];
}

const PROV_INFO* getProvInfo(ENUMTYPE_PROVINCE province) {
    if (province == 0 || province >= ENUMTYPE_PROVINCE(PROVINCE_COUNT))
        return nullptr;
    return &Global_Provs_Info[province];
}

namespace {
bool hasFlag(ENUMTYPE_FORM type, unsigned flag) {
    const FORM_INFO* f = getFormInfo(type);
    return f && (f->flags & flag);
}
} // namespace

bool IsMultipleForm(ENUMTYPE_FORM type) {
    return hasFlag(type, FI_Multiple);
}
bool IsFormSharable(ENUMTYPE_FORM type) {
    return hasFlag(type, FI_Sharable);
}
bool IsSFDForm(ENUMTYPE_FORM type) {
    return hasFlag(type, FI_SFD);
}
bool IsFormExpired(ENUMTYPE_FORM type) {
    return hasFlag(type, FI_Expired);
}
bool FormNeedsDependants(ENUMTYPE_FORM type) {
    return hasFlag(type, FI_NeedsDependants);
}

bool IsSlipSharable(ENUMTYPE_SLIP type) {
    const SLIP_INFO* s = getSlipInfo(type);
    return s && s->sharable;
}

int IsFormMandatory(unsigned char, ENUMTYPE_PROVINCE province, ENUMTYPE_FORM type) {
    if (type == 1 || type == 93)
        return 1;
    if (province == 0 || province >= ENUMTYPE_PROVINCE(PROVINCE_COUNT))
        return 0;
    const PROV_FORMS_INFO& p = Province_Forms_Info[province];
    for (int i = 0; i < p.count; ++i)
        if (p.entries[i].type == type && p.entries[i].flag)
            return 1;
    return 0;
}

ENUMTYPE_PROVINCE getFormProv(ENUMTYPE_FORM type) {
    const FORM_INFO* f = getFormInfo(type);
    return f ? f->province : 0;
}

ENUMTYPE_PROVINCE getProvince(const char* text) {
    const QString t = QString::fromUtf8(text ? text : "").trimmed();
    if (t.isEmpty())
        return 0;
    for (const PROV_INFO& p : Global_Provs_Info)
        if (p.province > 0 && (t.compare(QLatin1String(p.code), Qt::CaseInsensitive) == 0 ||
                               t.compare(QString::fromUtf8(p.name), Qt::CaseInsensitive) == 0))
            return p.province;
    return 0;
}

bool IsProvinceSupported(ENUMTYPE_PROVINCE province) {
    const PROV_INFO* p = getProvInfo(province);
    return p && p->libName[0] != '\0';
}

QString getOSLibFilename(const QString& baseName) {
#if defined(Q_OS_WIN)
    return baseName + QStringLiteral(".dll");
#else
    // The build gives every province module this name on every other platform.
    return QStringLiteral("lib") + baseName + QStringLiteral(".so");
#endif
}

const char* catalogueShortCode(const CTaxData_Form* object) {
    if (!object)
        return "?";
    const ENUMTYPE_FORM type = ENUMTYPE_FORM(object->getFormType());
    switch (object->getKind()) {
    case CTaxData_Form::KindSlip: {
        const SLIP_INFO* s = getSlipInfo(type);
        return s ? s->shortName : "?";
    }
    case CTaxData_Form::KindWizard: {
        static const char* const codes[] = {"?", "WIZ1", "WIZ2", "WIZ3", "WIZ4", "WIZ5", "WIZ6"};
        return type < 7 ? codes[type] : "?";
    }
    case CTaxData_Form::KindNote:
        return "NOTE";
    default: {
        const FORM_INFO* f = getFormInfo(type);
        return f ? f->shortCode : "?";
    }
    }
}

QString catalogueName(const CTaxData_Form* object) {
    if (!object)
        return QString();
    const ENUMTYPE_FORM type = ENUMTYPE_FORM(object->getFormType());
    switch (object->getKind()) {
    case CTaxData_Form::KindSlip: {
        const SLIP_INFO* s = getSlipInfo(type);
        return s ? QString::fromUtf8(s->name) : QString();
    }
    case CTaxData_Form::KindWizard: {
        const TAXWIZARD_INFO* w = getTaxWizardInfo(type);
        return w ? QString::fromUtf8(w->name) : QString();
    }
    case CTaxData_Form::KindNote:
        return QStringLiteral("Tax Note");
    default: {
        const FORM_INFO* f = getFormInfo(type);
        return f ? QString::fromUtf8(f->name) : QString();
    }
    }
}

ENUMTYPE_FORM GetCAISFormTypeFromProv(ENUMTYPE_PROVINCE province) {
    switch (province) {
    case 1:  // Alberta
    case 9:  // Ontario
    case 10: // Prince Edward Island
    case 12: // Saskatchewan
        return 109;
    case PROVINCE_QUEBEC:
        return 0;
    default:
        return province >= 1 && province <= 13 ? 15 : 0;
    }
}
