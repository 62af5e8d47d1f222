#include "taxdata_t1new.h"

#include "dependantinfostruct.h"
#include "feutil.h"
#include "fieldtable.h"
#include "formcatalogue.h"
#include "taxcalc2022.h"
#include "xmltext.h"

#include "mydatastream.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace fld;
using formhelp::atLeastZero;
using formhelp::sum;

namespace {
constexpr int kTaxYear = 2022;
// Rate of the federal non-refundable credits.
constexpr double kCreditRate = 0.15;

double cents(double v) {
    return taxcalc2022::roundCents(v);
}

const FieldDef kIdentity[] = {
    {TaxData_T1New::fSIN, "", "Social insurance number", T, C | SINNUM},
    {TaxData_T1New::fAmended, "", "Amended return (re-filed)", I, CALC | TICK},
    {TaxData_T1New::fSeveralYears, "", "Several years of this taxpayer are filed", B, 0},
    {TaxData_T1New::fPostBankrupt, "", "Return for the period after the bankruptcy", B, 0},
    {TaxData_T1New::fBankrupt, "", "Bankrupt in 2022 (return before the bankruptcy)", B, 0},
    {TaxData_T1New::fBankruptcyDate, "", "Date of bankruptcy", D, 0},
    {TaxData_T1New::fDeceasedDate, "", "Date of death", D, 0},
    {TaxData_T1New::fBirthDate, "", "Date of birth", D, C},
    {TaxData_T1New::fMaritalStatus, "", "Marital status on December 31, 2022", I, C},
    {TaxData_T1New::fFirstName, "", "First name and initial", T, C},
    {TaxData_T1New::fLastName, "", "Last name", T, C},
    {TaxData_T1New::fCareOf, "", "Care of", T, C},
    {TaxData_T1New::fLanguage, "", "Language of correspondence", I, C},
    {TaxData_T1New::fEmail, "", "Email address", T, C},
    {TaxData_T1New::fEmail2, "", "Email address (confirmation)", T, C},
    {TaxData_T1New::fEmailConsent, "", "Consent to receive email notifications", B, C},
    {TaxData_T1New::fPhone, "", "Telephone number", T, C},
    {TaxData_T1New::fStreet, "", "Mailing address: apt. no. - street no. and street name", T, C},
    {TaxData_T1New::fAddressLine2, "", "PO box, RR", T, C},
    {TaxData_T1New::fCity, "", "City", T, C},
    {TaxData_T1New::fMailProvince, "", "Province or territory of the mailing address", I, C},
    {TaxData_T1New::fPostalCode, "", "Postal code", T, C},
    {TaxData_T1New::fNonCanadianAddress, "", "Mailing address is outside Canada", B, C},
    {TaxData_T1New::fCountry, "", "Country of the mailing address", T, C},
    {TaxData_T1New::fProvinceName, "", "Province or territory of residence on Dec. 31, 2022", T,
     CALC},
    {TaxData_T1New::fSelfEmploymentProvince, "", "Province of self-employment", I, H},
    {TaxData_T1New::fEntryDate, "", "Date of entry into Canada in 2022", D, 0},
    {TaxData_T1New::fDepartureDate, "", "Date of departure from Canada in 2022", D, 0},
    // On a coupled return the spouse's own T1 holds these.
    {TaxData_T1New::fSpouseFirstName, "", "Spouse's first name", T, C | SPOUSE},
    {TaxData_T1New::fSpouseLastName, "", "Spouse's last name", T, C | SPOUSE},
    {TaxData_T1New::fSpouseSIN, "", "Spouse's social insurance number", T, C | SINNUM | SPOUSE},
    {TaxData_T1New::fSpouseBirthDate, "", "Spouse's date of birth", D, C | SPOUSE},
    {TaxData_T1New::fSpouseEntryDate, "", "Spouse's date of entry into Canada in 2022", D, SPOUSE},
    {TaxData_T1New::fSpouseHasBusiness, "", "Spouse has self-employment income", I, SPOUSE},
    {TaxData_T1New::fMaritalChange, "", "Claim the change of marital status in 2022", B, 0},
    {TaxData_T1New::fMaritalChangeDate, "", "Date of the change of marital status", D, 0},
    {TaxData_T1New::fSpouseChoice, "", "Spouse-related amounts claimed", I, TICK},
    {TaxData_T1New::fDisabled, "", "Eligible for the disability amount", B, 0},
    {TaxData_T1New::fCitizen, "", "Canadian citizen", I, CField::TickAnswer},
    {TaxData_T1New::fElectionsConsent, "",
     "Authorize the CRA to give information to Elections "
     "Canada",
     I, CField::TickAnswer},
    {TaxData_T1New::fForeignProperty, "", "Owned foreign property costing more than $100,000", B,
     0},
    {TaxData_T1New::fSoldResidence, "", "Disposed of a principal residence in 2022", B, 0},
    {TaxData_T1New::fFirstTimeFiler, "", "First return filed with the CRA", B, 0},
    {TaxData_T1New::fOrganDonor, "", "Consent to organ and tissue donor registration", I,
     CField::TickAnswer},
    {TaxData_T1New::fRuralSupplement, "", "Resided outside a census metropolitan area", B, 0},
    {TaxData_T1New::fPensionPlanKind, "", "Pension plan (1 CPP, 2 QPP)", I, H},
    {TaxData_T1New::fT90Indicator, "", "Income exempt under the Indian Act", I, CALC | TICK},
    {TaxData_T1New::fRentalCount, "", "Rental activities", I, H},
    {TaxData_T1New::fBusinessCount, "", "Business activities", I, H},
    {TaxData_T1New::fProfessionalCount, "", "Professional activities", I, H},
    {TaxData_T1New::fFarmingCount, "", "Farming activities", I, H},
    {TaxData_T1New::fCommissionCount, "", "Commission activities", I, H},
    {TaxData_T1New::fFishingCount, "", "Fishing activities", I, H},
    {TaxData_T1New::fInfirmDep18Plus, "", "Infirm dependants 18 or older", I, H},
    {TaxData_T1New::fChildren0to18, "", "Children under 19", I, H},
    {TaxData_T1New::fInfirmDepAny, "", "Infirm dependants", I, H},
    {TaxData_T1New::fPreparerName, "", "Tax preparer's name", T, 0},
    {TaxData_T1New::fPreparerPhone, "", "Tax preparer's telephone number", T, 0},
    {TaxData_T1New::fPreparerAddress, "", "Tax preparer's address", T, 0},
    {TaxData_T1New::fPreparerCityLine, "", "Tax preparer's city, province and postal code", T, 0},
    {TaxData_T1New::fEFileNumber, "", "EFILE number", T, 0},
    {TaxData_T1New::fFilingStatus, "", "Filing status", I, H},
    {TaxData_T1New::fFilingTime, "", "Time of the last filing", T, H},
    {TaxData_T1New::fFilingResult, "", "Result of the last filing", T, H},
    {TaxData_T1New::fDDInstitution, "", "Direct deposit: institution number", T, H},
    {TaxData_T1New::fDDBranch, "", "Direct deposit: branch number", T, H},
    {TaxData_T1New::fDDAccount, "", "Direct deposit: account number", T, H},
    {TaxData_T1New::fDiscounterText, "", "Discounter", T, H},
    {TaxData_T1New::fOverwriteStatus, "", "Overwrite status", I, H},
    {TaxData_T1New::fRestrictedFarming, "", "Farming is not the chief source of income", B, CALC},
    {TaxData_T1New::fPartnershipText, "", "Description of partnership income", T, H},
    {TaxData_T1New::fAutoFillIndicator, "", "Data downloaded from the CRA", I, H},
    {TaxData_T1New::fAutoFillDate, "", "Date of the CRA download", D, H},
    {TaxData_T1New::fOccupation, "", "Occupation", T, 0},
    {TaxData_T1New::fT1206Flag, "", "Tax on split income applies", I, H},
    {TaxData_T1New::fDaysInYear, "", "Days in the tax year", I, H},
    {TaxData_T1New::fBankruptDays, "", "Days of the return's period", I, H},
    {TaxData_T1New::fDaysInCanada, "", "Days resident in Canada", I, H},
    {TaxData_T1New::fDaysInCanada2, "", "Days resident in Canada (credits)", I, H},
    {TaxData_T1New::fSmallerDays, "", "Days for prorated credits", I, H},
    {TaxData_T1New::fDeceasedFlag, "", "Deceased", I, H},
    {TaxData_T1New::fUnder18Flag, "", "Under 18", I, H},
    {TaxData_T1New::fSpouseRelatedFlag, "", "Spouse amounts apply", I, H},
    {TaxData_T1New::fAnswer49000, "", "Was a fee charged for preparing this return?", I, 0},
    {TaxData_T1New::fBeneficiaryElection, "",
     "Elect to be taxed as beneficiary of a deceased person", B, 0},
    {TaxData_T1New::F52080, "52080", "Amount taxed as beneficiary", M, 0},
    {TaxData_T1New::fHBPRepayment, "", "Home Buyers' Plan amount included on line 12900", M, 0},
    {TaxData_T1New::fLLPRepayment, "", "Lifelong Learning Plan amount included on line 12900", M,
     0},
    {TaxData_T1New::fHBPMinimum, "", "Minimum HBP repayment from the 2021 assessment", M, 0},
    {TaxData_T1New::fLLPMinimum, "", "Minimum LLP repayment from the 2021 assessment", M, 0},
    {TaxData_T1New::fRevokeElection, "", "Revoke the election for a non-calendar fiscal period", I,
     TICK},
    {TaxData_T1New::fRC267Amount, "", "Amount from RC267", M, H},
    {TaxData_T1New::fRC268Amount, "", "Amount from RC268", M, H},
    {TaxData_T1New::fRC269Amount, "", "Amount from RC269", M, H},
    {TaxData_T1New::f31400Further, "", "Further amount limiting line 31400", M, H},
    {TaxData_T1New::fChildren30500, "", "Number of children claimed at line 30500", I, 0},
    {TaxData_T1New::S67650, "67650", "Supporting amount 67650 (T5004)", M, CField::CodeDerived},
    {TaxData_T1New::S67820, "67820", "Supporting amount 67820 (T691)", M, CField::CodeDerived},
    {TaxData_T1New::S67830, "67830", "Supporting amount 67830 (T691)", M, CField::CodeDerived},
    {TaxData_T1New::S67840, "67840", "Supporting amount 67840 (T691)", M, CField::CodeDerived},
    {TaxData_T1New::S67860, "67860", "Supporting amount 67860 (T691)", M, CField::CodeDerived},
    {TaxData_T1New::S68080, "68080", "Supporting amount 68080 (T936)", M, CField::CodeDerived},
    {TaxData_T1New::S68100, "68100", "Supporting amount 68100 (T936)", M, CField::CodeDerived},
    {TaxData_T1New::S68110, "68110", "Supporting amount 68110 (T936)", M, CField::CodeDerived},
    {TaxData_T1New::S68150, "68150", "Supporting amount 68150 (T936)", M, CField::CodeDerived},
    {TaxData_T1New::S67890, "67890", "Supporting amount 67890 (T691)", M, CField::CodeDerived},
    {TaxData_T1New::fChangesAnswer, "",
     "Name, address, phone or direct deposit information changed (question 4)", I, 0},
    {TaxData_T1New::fAccessCode, "", "NETFILE access code", T, 0},
    {TaxData_T1New::L11701, "", "UCCB amount designated to a dependant", M, 0},
    {TaxData_T1New::S5354, "", "Limited-partnership losses of other years (5354)", M, 0},
};

const FieldDef kLines[] = {
    {101, "10100", "Employment income", M, 0},
    {10105, "10105", "Tax-exempt income for emergency services volunteers", M, 0},
    {10120, "10120", "Commissions included on line 10100", M, 0},
    {10130, "10130", "Wage loss replacement contributions", M, 0},
    {104, "10400", "Other employment income", M, 0},
    {113, "11300", "Old age security pension", M, 0},
    {114, "11400", "CPP or QPP benefits", M, 0},
    {11410, "11410", "Disability benefits included on line 11400", M, 0},
    {115, "11500", "Other pensions and superannuation", M, 0},
    {116, "11600", "Elected split-pension amount", M, 0},
    {117, "11700", "Universal child care benefit", M, 0},
    {119, "11900", "Employment insurance and other benefits", M, 0},
    {11905, "11905", "Employment insurance maternity and parental benefits", M, 0},
    {120, "12000", "Taxable amount of dividends from taxable Canadian corporations", M, CALC},
    {180, "12010", "Taxable amount of dividends other than eligible dividends", M, CALC},
    {121, "12100", "Interest and other investment income", M, CALC},
    {122, "12200", "Net partnership income: limited or non-active partners only", M, CALC},
    {125, "12500", "Registered disability savings plan income", M, 0},
    {160, "12599", "Gross rental income", M, CALC},
    {126, "12600", "Net rental income", M, CALC},
    {127, "12700", "Taxable capital gains", M, 0},
    {156, "12799", "Support payments received (total)", M, 0},
    {128, "12800", "Support payments received (taxable amount)", M, 0},
    {129, "12900", "RRSP income", M, 0},
    {130, "13000", "Other income", M, 0},
    {13010, "13010", "Taxable scholarships, fellowships, bursaries and artists' project grants", M,
     0},
    {162, "13499", "Business income (gross)", M, CALC},
    {135, "13500", "Business income (net)", M, CALC},
    {164, "13699", "Professional income (gross)", M, CALC},
    {137, "13700", "Professional income (net)", M, CALC},
    {166, "13899", "Commission income (gross)", M, CALC},
    {139, "13900", "Commission income (net)", M, CALC},
    {168, "14099", "Farming income (gross)", M, CALC},
    {141, "14100", "Farming income (net)", M, CALC},
    {170, "14299", "Fishing income (gross)", M, CALC},
    {143, "14300", "Fishing income (net)", M, CALC},
    {144, "14400", "Workers' compensation benefits", M, 0},
    {145, "14500", "Social assistance payments", M, 0},
    {146, "14600", "Net federal supplements paid", M, 0},
    {147, "14700", "Lines 14400 + 14500 + 14600", M, 0},
    {150, "15000", "Total income", M, 0},

    {206, "20600", "Pension adjustment", M, 0},
    {207, "20700", "Registered pension plan deduction", M, 0},
    {208, "20800", "RRSP deduction", M, CALC},
    {20810, "20810", "PRPP employer contributions", M, 0},
    {210, "21000", "Deduction for elected split-pension amount", M, 0},
    {212, "21200", "Annual union, professional, or like dues", M, 0},
    {213, "21300", "Universal child care benefit repayment", M, 0},
    {214, "21400", "Child care expenses", M, CALC},
    {215, "21500", "Disability supports deduction", M, CALC},
    {TaxData_T1New::fBusinessLossEntered, "",
     "Allowable business investment loss you enter (line 21700 adds the T1212's)", M, 0},
    {217, "21700", "Business investment loss (allowable)", M, 0},
    {219, "21900", "Moving expenses", M, 0},
    {220, "22000", "Support payments made (allowable)", M, 0},
    {221, "22100", "Carrying charges, interest expenses and other expenses", M, CALC},
    {222, "22200", "Deduction for CPP or QPP contributions on self-employment income", M, CALC},
    {22215, "22215", "Deduction for CPP or QPP enhanced contributions on employment income", M,
     CALC},
    {223, "22300", "Deduction for PPIP premiums on self-employment income", M, 0},
    {224, "22400", "Exploration and development expenses", M, CALC},
    {229, "22900", "Other employment expenses", M, CALC},
    {231, "23100", "Clergy residence deduction", M, CALC},
    {TaxData_T1New::fOtherDeductionsEntered, "",
     "Other deductions you enter (line 23200 adds what forms work out)", M, 0},
    {232, "23200", "Other deductions", M, 0},
    {233, "23300", "Total deductions", M, 0},
    {234, "23400", "Net income before adjustments", M, 0},
    {235, "23500", "Social benefits repayment", M, 0},
    {236, "23600", "Net income", M, 0},
    {244, "24400", "Canadian Armed Forces personnel and police deduction", M, 0},
    {248, "24800", "Employee home relocation loan deduction", M, 0},
    {TaxData_T1New::fSecurityOptionsEntered, "",
     "Security options deductions you enter (line 24900 adds the T1212's)", M, 0},
    {249, "24900", "Security options deductions", M, 0},
    {250, "25000", "Other payments deduction", M, 0},
    {251, "25100", "Limited partnership losses of other years", M, 0},
    {252, "25200", "Non-capital losses of other years", M, 0},
    {253, "25300", "Net capital losses of other years", M, 0},
    {254, "25400", "Capital gains deduction", M, CALC},
    {255, "25500", "Northern residents deductions", M, CALC},
    {256, "25600", "Additional deductions", M, 0},
    {257, "25700", "Total deductions from net income", M, 0},
    {260, "26000", "Taxable income", M, 0},

    {300, "30000", "Basic personal amount", M, 0},
    {301, "30100", "Age amount", M, 0},
    {303, "30300", "Spouse or common-law partner amount", M, CALC},
    {305, "30400", "Amount for an eligible dependant", M, CALC},
    {30425, "30425", "Canada caregiver amount for spouse or eligible dependant 18 or older", M,
     CALC},
    {TaxData_T1New::fCaregiverOtherEntered, "",
     "Canada caregiver amount for other infirm dependants you enter (used without such "
     "dependants in the dependant list)",
     M, 0},
    {30450, "30450", "Canada caregiver amount for other infirm dependants 18 or older", M, 0},
    {TaxData_T1New::fCaregiverChildrenEntered, "",
     "Canada caregiver amount for infirm children you enter (used without such children in the "
     "dependant list)",
     M, 0},
    {367, "30500", "Canada caregiver amount for infirm children under 18", M, 0},
    {308, "30800", "Base CPP or QPP contributions through employment", M, CALC},
    {310, "31000", "Base CPP or QPP contributions on self-employment income", M, CALC},
    {312, "31200", "Employment insurance premiums through employment", M, CALC},
    {31205, "31205", "PPIP premiums paid through employment", M, CALC},
    {317, "31217", "Employment insurance premiums on self-employment", M, CALC},
    {TaxData_T1New::fFirefighterEntered, "",
     "Volunteer firefighters' amount you enter (line 31220 claims at most $3,000)", M, 0},
    {362, "31220", "Volunteer firefighters' amount", M, 0},
    {TaxData_T1New::fSearchRescueEntered, "",
     "Search and rescue volunteers' amount you enter (line 31240 claims at most $3,000)", M, 0},
    {31240, "31240", "Search and rescue volunteers' amount", M, 0},
    {363, "31260", "Canada employment amount", M, 0},
    {TaxData_T1New::fHomeBuyersEntered, "",
     "Home buyers' amount you enter (line 31270 claims at most $10,000)", M, 0},
    {369, "31270", "Home buyers' amount", M, 0},
    {398, "31285", "Home accessibility expenses", M, CALC},
    {TaxData_T1New::fAdoptionEntered, "",
     "Adoption expenses you enter (line 31300 claims at most $17,131 a child)", M, 0},
    {313, "31300", "Adoption expenses", M, 0},
    {TaxData_T1New::fDigitalNewsEntered, "",
     "Digital news subscription expenses you enter (line 31350 claims at most $500)", M, 0},
    {31350, "31350", "Digital news subscription expenses", M, 0},
    {314, "31400", "Pension income amount", M, CALC},
    {316, "31600", "Disability amount for self", M, 0},
    {TaxData_T1New::fDisabilityTransferEntered, "",
     "Disability amount transferred from a dependant you enter (line 31800 claims it for the "
     "infirm dependants of the dependant list)",
     M, 0},
    {318, "31800", "Disability amount transferred from a dependant", M, 0},
    {319, "31900", "Interest paid on your student loans", M, 0},
    {323, "32300", "Your tuition, education, and textbook amounts", M, CALC},
    {TaxData_T1New::fTuitionFromChildEntered, "",
     "Tuition amount transferred from a child or grandchild you enter (line 32400 claims at "
     "most $5,000 a child)",
     M, 0},
    {324, "32400", "Tuition amount transferred from a child or grandchild", M, 0},
    {326, "32600", "Amounts transferred from your spouse or common-law partner", M, CALC},
    {330, "33099", "Medical expenses for self, spouse and children under 18", M, 0},
    {331, "33199", "Allowable amount of medical expenses for other dependants", M, 0},
    {332, "33200", "Allowable medical expenses", M, 0},
    {335, "33500", "Total non-refundable credit amounts", M, 0},
    {338, "33800", "Credits at the lowest rate", M, 0},
    {349, "34900", "Donations and gifts", M, CALC},
    {350, "35000", "Total federal non-refundable tax credits", M, 0},

    {404, "40400", "Federal tax on taxable income", M, 0},
    {40424, "40424", "Federal tax on split income", M, CALC},
    {40425, "40425", "Federal dividend tax credit", M, CALC},
    {40427, "40427", "Minimum tax carryover", M, CALC},
    {405, "40500", "Federal foreign tax credit", M, CALC},
    {406, "40600", "Federal tax", M, 0},
    {409, "40900", "Total federal political contributions", M, 0},
    {410, "41000", "Federal political contribution tax credit", M, 0},
    {412, "41200", "Investment tax credit", M, CALC},
    {413, "41300", "Labour-sponsored funds tax credit: net cost of shares", M, 0},
    {414, "41400", "Labour-sponsored funds tax credit", M, 0},
    {416, "41600", "Lines 41000 + 41200 + 41400", M, 0},
    {417, "41700", "Line 40600 minus line 41600", M, 0},
    {418, "41800", "Special taxes", M, 0},
    {420, "42000", "Net federal tax", M, 0},
    {421, "42100", "CPP contributions payable on self-employment and other earnings", M, CALC},
    {42120, "42120", "Employment insurance premiums payable on self-employment", M, CALC},
    {422, "42200", "Social benefits repayment", M, 0},
    {428, "42800", "Provincial or territorial tax", M, 0},
    {429, "42900", "Basic federal tax", M, 0},
    {432, "43200", "Yukon First Nations tax", M, CALC},
    {435, "43500", "Total payable", M, 0},
    {437, "43700", "Total income tax deducted", M, 0},
    {438, "43800", "Tax transfer for residents of Quebec", M, 0},
    {440, "44000", "Refundable Quebec abatement", M, CALC},
    {441, "44100", "Yukon First Nations abatement", M, CALC},
    {448, "44800", "CPP or QPP overpayment", M, CALC},
    {450, "45000", "Employment insurance overpayment", M, CALC},
    {452, "45200", "Refundable medical expense supplement", M, 0},
    {453, "45300", "Canada workers benefit", M, CALC},
    {45350, "45350", "Canada training credit", M, 0},
    {45355, "45355", "Multigenerational home renovation tax credit", M, 0},
    {454, "45400", "Refund of investment tax credit", M, CALC},
    {456, "45600", "Part XII.2 trust tax credit", M, 0},
    {457, "45700", "Employee and partner GST/HST rebate", M, CALC},
    {469, "46900", "Eligible educator school supply tax credit", M, 0},
    {47555, "47555", "Canadian journalism labour tax credit", M, 0},
    {47556, "47556", "Return of fuel charge proceeds to farmers tax credit", M, 0},
    {476, "47600", "Tax paid by instalments", M, 0},
    {479, "47900", "Provincial or territorial credits", M, 0},
    {482, "48200", "Total credits", M, 0},
    {483, "", "Balance (balance owing when positive, refund when negative)", M, 0},
    {484, "48400", "Refund", M, 0},
    {485, "48500", "Balance owing", M, 0},
    {TaxData_T1New::F31217, "31217",
     "Employment insurance premiums on self-employment (supporting)", M, CField::CodeDerived},
    {TaxData_T1New::L31270, "31270", "Home buyers' amount (supporting)", M, CField::CodeDerived},
    {TaxData_T1New::F31300Child1, "31300", "Adoption expenses, child 1", M, CField::CodeDerived},
    {TaxData_T1New::F31300Child1 + 1, "31300", "Adoption expenses, child 2", M,
     CField::CodeDerived},
    {TaxData_T1New::F31300Child1 + 2, "31300", "Adoption expenses, child 3", M,
     CField::CodeDerived},
    {TaxData_T1New::F31300Child1 + 3, "31300", "Adoption expenses, child 4", M,
     CField::CodeDerived},
    {TaxData_T1New::F31300Child1 + 4, "31300", "Adoption expenses, child 5", M,
     CField::CodeDerived},
    {TaxData_T1New::F31300Child1 + 5, "31300", "Adoption expenses, child 6", M,
     CField::CodeDerived},
};

const FieldDef kKept[] = {
    {TaxData_T1New::fT1MCarryLastYear, "", "Moving expenses carried forward from 2021", M, 0},
    {TaxData_T1New::fSplitIncome, "", "Split pension income received", M, H},
    {TaxData_T1New::fSplitDeduction, "", "Split pension income transferred", M, H},
    {TaxData_T1New::fTaxDeductedTransfer, "", "Tax deducted transferred by the pension split", M,
     H},
    {TaxData_T1New::fF5344, "", "T1032 amount 5344", M, H},
    {TaxData_T1New::fAttributedWithdrawal, "", "Spousal plan withdrawals attributed", M, H},
    {TaxData_T1New::fT2205Amount65Plus, "", "Spousal plan amount (65 or older)", M, H},
    {TaxData_T1New::fT2205AmountUnder65, "", "Spousal plan amount (under 65)", M, H},
    {TaxData_T1New::fT2209Adjustments, "", "Foreign tax credit adjustments", M, H},
    {TaxData_T1New::fCPPMonths, "", "Months for CPP contributions", I, H},
    {TaxData_T1New::fQPPMonths, "", "Months for QPP contributions", I, H},
    {TaxData_T1New::fBill51AmountK, "", "CPP amount K", M, H},
    {TaxData_T1New::fT2209Income, "", "Net foreign non-business income (all countries)", M, H},
    {TaxData_T1New::fT2209TaxPaid, "", "Foreign non-business income tax paid (all countries)", M,
     H},
    {TaxData_T1New::fT2209NotCredited, "", "Foreign tax not credited (all countries)", M, H},
    {TaxData_T1New::fT2209BusinessCredit, "", "Federal foreign tax credit on business income", M,
     H},
    {TaxData_T1New::fAbatementBase, "", "Basic federal tax for the Quebec abatement", M, H},
    {TaxData_T1New::fSplitIncomeDeduction, "23200", "Deduction for split income", M,
     H | CField::CodeDerived},
    {TaxData_T1New::fDeductionsFromForms, "23200",
     "Deduction for the refund of unused RRSP contributions", M, H | CField::CodeDerived},
    {TaxData_T1New::fAllowableBusinessLoss, "",
     "Allowable business investment loss (T1212, line 21700)", M, H},
    {TaxData_T1New::fT1170TaxableGain, "", "Taxable capital gains on gifts (T1170, line 12700)", M,
     H},
    {TaxData_T1New::fT1212OptionsDeduction, "",
     "Security options deduction on the T1212's amount added to income (line 24900)", M, H},
    {TaxData_T1New::fSelfEmploymentF5532, "", "Net self-employment income", M, H},
    {TaxData_T1New::fSelfEmploymentForSch6, "", "Self-employment income for Schedule 6", M, H},
    {TaxData_T1New::fProvincialSpecialTax, "42800", "Provincial tax on excess EPSP amounts", M,
     H | CField::CodeDerived},
    {TaxData_T1New::fMortgageForeclosure, "",
     "Mortgage foreclosures and conditional sales repossessions: foreclosures", M, H},
    {TaxData_T1New::fConditionalSale, "",
     "Mortgage foreclosures and conditional sales repossessions: repossessions", M, H},
    {TaxData_T1New::fSlipTaxDeducted, "43700", "Income tax deducted on the slips", M,
     H | CField::CodeDerived},
    {TaxData_T1New::fPensionTaxT4A, "", "Income tax deducted from pensions (T4A)", M, H},
    {TaxData_T1New::fPensionTaxT4RIF, "", "Income tax deducted from RRIF payments (T4RIF)", M, H},
    {TaxData_T1New::fPensionTaxAnnuity, "", "Income tax deducted from annuity payments (T4RSP)", M,
     H},
    {TaxData_T1New::fEligiblePensionIncome, "", "Pension income that qualifies for line 31400", M,
     H},
    {TaxData_T1New::fEligibleDependantEntry, "", "Dependant claimed at line 30400", I, H},
    {TaxData_T1New::fEligibleDependantNetIncome, "",
     "Net income of the dependant claimed at line 30400", M, H},
    {TaxData_T1New::fRRSPLimit, "", "RRSP deduction limit for 2022", M, 0},
    {TaxData_T1New::fUnusedRRSP, "", "Unused RRSP contributions from prior years", M, 0},
    {TaxData_T1New::fUnusedFedTuition, "", "Unused federal tuition amounts from prior years", M, 0},
    {TaxData_T1New::fUnusedProvTuition, "", "Unused provincial tuition amounts from prior years", M,
     CALC},
    {TaxData_T1New::fCNIL, "", "Cumulative net investment loss to the end of 2021", M, 0},
    {TaxData_T1New::fNetCapitalLossesPrior, "", "Net capital losses of prior years", M, 0},
    {TaxData_T1New::fNonCapitalLossesPrior, "", "Non-capital losses of prior years", M, 0},
    {TaxData_T1New::fHBPBalance, "", "Home buyers' plan balance", M, 0},
    {TaxData_T1New::fLLPBalance, "", "Lifelong learning plan balance", M, 0},
    {TaxData_T1New::fMedicalSelf, "", "Medical expenses for self", M, 0},
    {TaxData_T1New::fMedicalSpouse, "", "Medical expenses for spouse", M, 0},
    {TaxData_T1New::fSpouseEmployment, "", "Spouse's employment income", M, H},
    {TaxData_T1New::fSpousePension, "", "Spouse's pension income", M, H},
    {TaxData_T1New::fSpouseOtherIncome, "", "Spouse's other income", M, H},
    {TaxData_T1New::fSpouseSelfEmployment, "", "Spouse's self-employment income", M, H},
    {TaxData_T1New::fSpouseNetIncome, "", "Spouse's net income", M, SPOUSE},
    {TaxData_T1New::fSpouseTaxableIncome, "", "Spouse's taxable income", M, H},
    {TaxData_T1New::fSpouseSplitPension, "", "Spouse's elected split-pension amount", M, H},
    {TaxData_T1New::fSpouseUCCB, "", "Spouse's UCCB", M, H},
    {TaxData_T1New::fSpouseRDSP, "", "Spouse's RDSP income", M, H},
    {TaxData_T1New::fSpouseNetBeforeAdjust, "", "Spouse's net income before adjustments", M, H},
    {TaxData_T1New::fFirstSpouseHomeBuyers, "", "Home buyers' amount the other spouse claims first",
     M, H},
    {TaxData_T1New::fFirstSpouseHomeAccessibility, "",
     "Home accessibility expenses the other spouse claims first", M, H},
    {TaxData_T1New::fSpouseWorkingIncome, "", "Spouse's working income", M, H},
    {TaxData_T1New::fSpouseSelfEmploymentGrossed, "", "Spouse's self-employment income grossed up",
     M, H},
    {TaxData_T1New::fFarmingLoss, "", "Farming income (loss) before the restricted farm loss", M,
     H},
    {TaxData_T1New::fL232Excluded, "", "Part of line 23200 outside the minimum-tax test", M, H},
    {TaxData_T1New::fCPPEmploymentOnly, "", "CPP contributions through employment only", I, H},
    {TaxData_T1New::fNetFederalTax, "", "Net federal tax (line 42000)", M, H},
    {TaxData_T1New::fInterestAdjustment, "", "Interest moved from or to the spouse", M, H},
    {TaxData_T1New::fCapGainAdjustment, "", "Taxable capital gains moved from or to the spouse", M,
     H},
    {TaxData_T1New::fPlanningIncome, "", "Planned further income", M, H},
    {TaxData_T1New::fPlanningDeduction, "", "Planned further deduction", M, H},
};

const FieldDef kAnswers[] = {
    {TaxData_T1New::fRuralRoute, "", "Rural route", T, 0},
    {TaxData_T1New::fDateOfMove, "", "Date of the move into the province of residence", D, 0},
    {TaxData_T1New::fHomeSameAsMailing, "", "Home address same as mailing address", I, 0},
    {TaxData_T1New::fSpouseUCCBRepayment, "", "Spouse's UCCB repayment", M, 0},
    {TaxData_T1New::fPostBankruptNetIncome, "", "Net income after the bankruptcy", M, 0},
    {TaxData_T1New::fPostBankruptProvAmount, "", "Manitoba: income after the bankruptcy", M, 0},
    {TaxData_T1New::fAborLandBC, "", "Resided on Nisga'a or treaty land in BC", I, 0},
    {TaxData_T1New::fAborLandNL, "", "Resided on Labrador Inuit lands", I, 0},
    {TaxData_T1New::fAborLandYT, "", "Resided on First Nation land in Yukon", I, 0},
    {TaxData_T1New::fTlicho, "", "Resided on Tlicho lands", I, 0},
    {TaxData_T1New::fDeline, "", "Resided on Deline lands", I, 0},
    {TaxData_T1New::fFirstNationId, "", "Member of that First Nation", I, 0},
    {TaxData_T1New::fYukonSettlement, "", "Resided on Yukon First Nation settlement land", I, TICK},
    {TaxData_T1New::fYukonFirstNation, "", "Yukon First Nation settlement number", T, 0},
    {TaxData_T1New::fResidenceProvince, "", "Current province or territory of residence", I, 0},
    {TaxData_T1New::fTsawwassenResidence, "", "Resided on Tsawwassen lands", I, 0},
    {TaxData_T1New::fTsawwassenFirstNation, "", "Member of Tsawwassen First Nation", I, 0},
    {TaxData_T1New::fForeignAddress, "", "Resident of Canada with a foreign mailing address", B, 0},
    {TaxData_T1New::fState, "", "State (United States address)", T, 0},
    {TaxData_T1New::fNetfileAccessCode, "", "NETFILE access code", T, 0},
    {TaxData_T1New::fPostBankruptAdjNetIncome, "", "Adjusted net income after the bankruptcy", M,
     0},
    {TaxData_T1New::fNameChanged, "", "Name changed since the last return", B, 0},
};

const FieldTable& table() {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(kIdentity).add(kLines).add(kKept).add(kAnswers);
        using T1 = TaxData_T1New;
        // The steps of the return, in the order the CRA prints them.
        t.section(T1::fSIN, "Step 1 \u2013 Identification and other information")
            .section(T1::L101, "Step 2 \u2013 Total income")
            .section(T1::L206, "Step 3 \u2013 Net income")
            .section(T1::L244, "Step 4 \u2013 Taxable income")
            .section(T1::L300, "Step 5 \u2013 Federal tax: Federal non-refundable tax credits")
            .section(T1::L404, "Step 5 \u2013 Federal tax: Net federal tax")
            .section(T1::L421, "Step 6 \u2013 Refund or balance owing")
            .section(T1::fT1MCarryLastYear, "Carry-forward amounts and other information")
            .section(T1::fRuralRoute, "Additional questions");
        t.choices({T1::fMaritalStatus}, choices::kMaritalStatus)
            .choices({T1::fLanguage}, choices::kLanguage)
            .choices({T1::fMailProvince, T1::fResidenceProvince}, choices::kProvinces)
            .choices({T1::fCitizen, T1::fElectionsConsent, T1::fOrganDonor, T1::fAnswer49000,
                      T1::fHomeSameAsMailing, T1::fAborLandBC, T1::fAborLandNL, T1::fAborLandYT,
                      T1::fTlicho, T1::fDeline, T1::fFirstNationId, T1::fTsawwassenResidence,
                      T1::fTsawwassenFirstNation},
                     choices::kYesNo)
            .choices({T1::fSpouseHasBusiness, T1::fChangesAnswer}, choices::kNoYes);
        // Lines rebuilt from the slips and statements, and the totals and credits the return
        // works out, on every calculation: what is typed there would not last.
        t.calculated({T1::L101, T1::L10120, T1::L104,   T1::L113,   T1::L114, T1::L11410,
                      T1::L115, T1::L116,   T1::L119,   T1::L11905, T1::L125, T1::L127,
                      T1::L129, T1::L130,   T1::L13010, T1::L144,   T1::L145, T1::L146,
                      T1::L206, T1::L207,   T1::L210,   T1::L212,   T1::L219, T1::L418,
                      T1::L437, T1::L47555, T1::L47556, T1::L147,   T1::L150, T1::L217,
                      T1::L232, T1::L233,   T1::L234,   T1::L235,   T1::L236, T1::L257,
                      T1::L260, T1::L300,   T1::L301,   T1::L335,   T1::L338, T1::L350,
                      T1::L363, T1::L404,   T1::L406,   T1::L416,   T1::L417, T1::L420,
                      T1::L422, T1::L428,   T1::L429,   T1::L435,   T1::L479, T1::L482,
                      T1::L483, T1::L484,   T1::L485,   T1::L249,   T1::L316, T1::L330,
                      T1::L331, T1::L332,   T1::L30450, T1::L367,   T1::L362, T1::L31240,
                      T1::L369, T1::L313,   T1::L31350, T1::L318,   T1::L324});
        for (int e = 0; e < TaxData_T1New::kDependantEntries; ++e)
            for (int k = 0; k < TaxData_T1New::kMedicalValues; ++k)
                t.addf(TaxData_T1New::dependantMedicalId(e, k), M, 0, "",
                       "Dependant %d: medical expenses %d", e + 1, k + 1);
        return t;
    }();
    return t;
}

int yearOf(const QDate& d) {
    return dateYear(d);
}
bool inTaxYear(const QDate& d) {
    return dateYear(d) == kTaxYear;
}
int ageOf(const QDate& birth) {
    return birth.isValid() ? kTaxYear - dateYear(birth) : 0;
}
} // namespace

STRUCT_TAX_STAIRS_JURISDICTION TaxData_T1New::m_taxStairs;

double STRUCT_TAX_STAIRS_JURISDICTION::CalcAlgoForSpouseF260S2(double, double&) const {
    return 0.0;
}

TaxData_T1New::TaxData_T1New() : CTaxData_Form(kType) {
    addFields(table().data(), table().size());
}

CString TaxData_T1New::ConstructFullName() const {
    CString first = getText(fFirstName), last = getText(fLastName);
    first.Trim();
    last.Trim();
    if (first.IsEmpty())
        return last;
    return last.IsEmpty() ? first : first + " " + last;
}

CString TaxData_T1New::GetFullAddressWithoutPostcode() const {
    CString out;
    auto append = [&out](CString part) {
        part.Trim();
        if (part.IsEmpty())
            return;
        if (!out.IsEmpty())
            out += ", ";
        out += part;
    };
    append(getText(fStreet));
    append(getText(fAddressLine2));
    append(getText(fCity));
    if (!getBool(fNonCanadianAddress)) {
        const PROV_INFO* p = getProvInfo(ENUMTYPE_PROVINCE(getInt(fMailProvince)));
        if (p)
            append(p->code);
    } else {
        append(getText(fCountry));
    }
    return out;
}

CString TaxData_T1New::GetStreetAddress() const {
    CString a = getText(fStreet);
    auto add = [&a](const CString& part) {
        a.TrimRight();
        if (!a.IsEmpty())
            a += " ";
        a += part;
    };
    if (!getText(fAddressLine2).IsEmpty())
        add(getText(fAddressLine2));
    if (!getText(fRuralRoute).IsEmpty())
        add(CString("RR ") + getText(fRuralRoute));
    return a;
}

int TaxData_T1New::GetAge() const {
    return ageOf(getDate(fBirthDate));
}
int TaxData_T1New::GetSpouseAge() const {
    return ageOf(getDate(fSpouseBirthDate));
}
int TaxData_T1New::GetBirthMonth() const {
    const QDate d = getDate(fBirthDate);
    return d.isValid() ? d.month() : 0;
}

bool TaxData_T1New::HasSpouse() const {
    const int s = getInt(fMaritalStatus);
    return s == 0 || s == 1;
}
bool TaxData_T1New::HasMaritalChange() const {
    return getBool(fMaritalChange) && inTaxYear(getDate(fMaritalChangeDate));
}
bool TaxData_T1New::CanClaimSpouse() const {
    return HasSpouse() || HasMaritalChange();
}
bool TaxData_T1New::IsWidowedInTaxYear() const {
    return getInt(fMaritalStatus) == 2 && inTaxYear(getDate(fMaritalChangeDate));
}
bool TaxData_T1New::IsImmigrant() const {
    return inTaxYear(getDate(fEntryDate));
}
bool TaxData_T1New::IsEmmigrant() const {
    return inTaxYear(getDate(fDepartureDate));
}
bool TaxData_T1New::IsSpouseImmigrant() const {
    return inTaxYear(getDate(fSpouseEntryDate));
}
bool TaxData_T1New::IsBankrupt() const {
    return getBool(fBankrupt);
}
bool TaxData_T1New::IsPostBankrupt() const {
    return getBool(fPostBankrupt);
}

int TaxData_T1New::GetBankruptDaysInTaxYear() const {
    static const int days = QDate(kTaxYear, 12, 31).dayOfYear();
    const QDate d = getDate(fBankruptcyDate);
    if (!inTaxYear(d) || (!IsBankrupt() && !IsPostBankrupt()))
        return days;
    // The return before the bankruptcy covers the days up to the day before it; the one after
    // covers the rest of the year.
    return IsBankrupt() ? d.dayOfYear() - 1 : days - d.dayOfYear() + 1;
}

int TaxData_T1New::GetBankruptMonthsInTaxYear() const {
    const QDate d = getDate(fBankruptcyDate);
    if (!inTaxYear(d) || (!IsBankrupt() && !IsPostBankrupt()))
        return 12;
    return IsBankrupt() ? d.month() - 1 : 12 - d.month() + 1;
}

bool TaxData_T1New::IsDeceased() const {
    return getDate(fDeceasedDate).isValid();
}
bool TaxData_T1New::KnowDeceasedDate() const {
    return getDate(fDeceasedDate).isValid();
}
bool TaxData_T1New::IsDeceasedForEfileReporting() const {
    const QDate d = getDate(fDeceasedDate);
    return d.isValid() && yearOf(d) <= kTaxYear;
}

bool TaxData_T1New::IsNonRefTaxCreditAllUsed() const {
    return getFloat(L404) + 0.009 >= getFloat(L350);
}

bool TaxData_T1New::isDonorInfoNeeded() const {
    return getMainTaxProvince() == 9;
}

bool TaxData_T1New::isProvEligibleForCAI() const {
    const int p = getMainTaxProvince();
    return p == 1 || p == 3 || p == 9 || p == 12;
}

bool TaxData_T1New::isEligibleForCAI() const {
    return isProvEligibleForCAI() && !IsDeceased() && !IsImmigrant() && !IsEmmigrant();
}

bool TaxData_T1New::HasSelfEmploymentIncome() const {
    for (int id : {L135, L137, L139, L141, L143})
        if (formhelp::nonZero(getFloat(id)))
            return true;
    return false;
}

bool TaxData_T1New::HasSelfEmploymentIncome2() const {
    return HasSelfEmploymentIncome() || formhelp::nonZero(getFloat(L122));
}

double TaxData_T1New::getSelfEmploymentIncomeWithoutLoss() const {
    double s = 0.0;
    for (int id : {L135, L137, L139, L141, L143})
        s += atLeastZero(getFloat(id));
    return s;
}

void TaxData_T1New::getSelfEmploymentIncomeForCPP(double& cpp, double& qpp) const {
    // Pensionable net self-employment earnings: the partnership and self-employment lines,
    // losses set against income (the contributions floor the total with the elected earnings).
    const double income = sum(*this, {L122, L135, L137, L139, L141, L143});
    const bool quebec = getMainTaxProvince() == int(PROVINCE_QUEBEC);
    cpp = quebec ? 0.0 : income;
    qpp = quebec ? income : 0.0;
}

double TaxData_T1New::getSpouseNetIncForSpouseCredit(bool) const {
    // The spouse amount and the amounts transferred from the spouse both count the spouse's net
    // income of line 23600: the spouse exchange fills it in a coupled return, the preparer
    // enters it otherwise.
    return getFloat(fSpouseNetIncome);
}

bool TaxData_T1New::isCPT30AnswerNeeded() const {
    const int age = GetAge();
    return age >= 65 && age < 70 && getMainTaxProvince() != int(PROVINCE_QUEBEC);
}

int TaxData_T1New::isField372Allowed(int electionState) const {
    return HasSelfEmploymentIncome() && electionState != 0 ? 1 : 0;
}

int TaxData_T1New::isField374Allowed(int electionState) const {
    return HasSelfEmploymentIncome() && electionState == 0 ? 1 : 0;
}

void TaxData_T1New::GetIncomeThresholds(std::list<double>& thresholds) const {
    for (double t : taxcalc2022::federalBracketThresholds())
        thresholds.push_back(t);
}

namespace {
const int kSpouseInfo[] = {
    TaxData_T1New::fSpouseFirstName,     TaxData_T1New::fSpouseLastName,
    TaxData_T1New::fSpouseSIN,           TaxData_T1New::fSpouseBirthDate,
    TaxData_T1New::fSpouseEntryDate,     TaxData_T1New::fSpouseHasBusiness,
    TaxData_T1New::fSpouseEmployment,    TaxData_T1New::fSpousePension,
    TaxData_T1New::fSpouseOtherIncome,   TaxData_T1New::fSpouseSelfEmployment,
    TaxData_T1New::fSpouseNetIncome,     TaxData_T1New::fSpouseTaxableIncome,
    TaxData_T1New::fSpouseSplitPension,  TaxData_T1New::fSpouseUCCB,
    TaxData_T1New::fSpouseRDSP,          TaxData_T1New::fSpouseNetBeforeAdjust,
    TaxData_T1New::fSpouseWorkingIncome, TaxData_T1New::fSpouseSelfEmploymentGrossed,
    TaxData_T1New::fMedicalSpouse};
} // namespace

void TaxData_T1New::clearSpouseInfo() {
    for (int id : kSpouseInfo)
        if (CField* f = field(id))
            f->clear();
}

bool TaxData_T1New::isFieldCalculated(const CField& f) const {
    if (m_copiedFromForms.count(f.id()))
        return true;
    if (clearsSpouseInfo() &&
        std::find(std::begin(kSpouseInfo), std::end(kSpouseInfo), f.id()) != std::end(kSpouseInfo))
        return true;
    return CTaxData_Form::isFieldCalculated(f);
}

void TaxData_T1New::SyncWithSpouseMailingAddr(const TaxData_T1New* other) {
    if (!other || other == this)
        return;
    for (int id : {fCareOf, fStreet, fAddressLine2, fCity, fMailProvince, fPostalCode,
                   fNonCanadianAddress, fCountry})
        if (CField* f = field(id))
            f->copyFrom(*other->field(id));
}

double TaxData_T1New::CalculateAgeAmount(bool claim, double netIncome, int daysA, int daysB,
                                         double maxAmount, double threshold, double rate) {
    if (!claim || daysB <= 0)
        return 0.0;
    const double amount = taxcalc2022::ageAmount(netIncome, maxAmount, threshold, rate);
    return daysA == daysB ? amount : cents(amount * double(daysA) / double(daysB));
}

int TaxData_T1New::serialize(int version, const CString& key, MyDataStream& s) {
    if (!s.IsLoading())
        return CTaxData_Form::serialize(version, key, s);
    // Until the entries had fields of their own, lines 23200, 21700 and 24900 (and the credit lines
    // with a limit) held the preparer's figures: a body without such a field brings its entry
    // on the line, which the calculation now works out.
    const std::pair<int, int> entries[] = {
        {fOtherDeductionsEntered, L232},    {fBusinessLossEntered, L217},
        {fSecurityOptionsEntered, L249},    {fCaregiverOtherEntered, L30450},
        {fCaregiverChildrenEntered, L367},  {fFirefighterEntered, L362},
        {fSearchRescueEntered, L31240},     {fHomeBuyersEntered, L369},
        {fAdoptionEntered, L313},           {fDigitalNewsEntered, L31350},
        {fDisabilityTransferEntered, L318}, {fTuitionFromChildEntered, L324}};
    for (const auto& [entry, line] : entries)
        setFloat(entry, std::numeric_limits<double>::quiet_NaN());
    // The figure every body written since the credit lines were worked out carries.
    setFloat(fEligiblePensionIncome, std::numeric_limits<double>::quiet_NaN());
    const int rc = CTaxData_Form::serialize(version, key, s);
    if (std::isnan(getFloat(fEligiblePensionIncome))) {
        setFloat(fEligiblePensionIncome, 0.0);
        if (rc == 0)
            takeEnteredCreditLines();
    }
    for (const auto& [entry, line] : entries)
        if (std::isnan(getFloat(entry)))
            setFloat(entry, rc == 0 ? getFloat(line) : 0.0);
    return rc;
}

int TaxData_T1New::validate(unsigned char, std::list<CString>& msgs) {
    const auto before = msgs.size();
    const CString sin = getText(fSIN);
    if (sin.toQString().trimmed().isEmpty())
        msgs.push_back("Enter the tax payer's social insurance number on page 1 of form T1.");
    else if (!CheckSIN(sin))
        msgs.push_back("The tax payer's social insurance number on page 1 of form T1 is not "
                       "valid: enter its nine digits.");
    const CString spouse = getText(fSpouseSIN);
    if (!spouse.toQString().trimmed().isEmpty() && !CheckSIN(spouse))
        msgs.push_back("The spouse's social insurance number on page 1 of form T1 is not valid: "
                       "enter its nine digits.");
    // The filed return carries the mailing address: each part it needs must be there.
    const auto blank = [this](int id) { return getText(id).toQString().trimmed().isEmpty(); };
    const bool abroad = getBool(fNonCanadianAddress);
    if (blank(fStreet) && blank(fAddressLine2) && blank(fRuralRoute))
        msgs.push_back("Enter the mailing address (street, PO box or rural route) on page 1 of "
                       "form T1.");
    if (blank(fCity))
        msgs.push_back("Enter the city of the mailing address on page 1 of form T1.");
    if (abroad) {
        if (blank(fCountry))
            msgs.push_back("Enter the country of the mailing address on page 1 of form T1.");
    } else {
        if (!getProvInfo(ENUMTYPE_PROVINCE(getInt(fMailProvince))))
            msgs.push_back("Enter the province or territory of the mailing address on page 1 of "
                           "form T1.");
        if (blank(fPostalCode))
            msgs.push_back("Enter the postal code of the mailing address on page 1 of form T1.");
    }
    // A Canadian mailing address is filed with its postal code as typed.
    const CString postcode = getText(fPostalCode);
    if (!abroad && !blank(fPostalCode)) {
        const PostalCodeCheck check = checkPostalCode(postcode, getInt(fMailProvince));
        if (check == kNotAPostalCode)
            msgs.push_back("The postal code on page 1 of form T1 is not a Canadian postal code "
                           "(A1A 1A1).");
        else if (check == kPostalCodeOtherProvince)
            msgs.push_back("The postal code on page 1 of form T1 does not belong to the province "
                           "or territory of the mailing address.");
    }
    return msgs.size() > before ? 1 : 0;
}

CString TaxData_T1New::entryProblem(int fieldId) const {
    if (fieldId != fPostalCode || getBool(fNonCanadianAddress) ||
        getText(fPostalCode).toQString().trimmed().isEmpty())
        return CString();
    switch (checkPostalCode(getText(fPostalCode), getInt(fMailProvince))) {
    case kNotAPostalCode:
        return CString("Not a Canadian postal code: enter it as A1A 1A1, e.g. K1A 0B1");
    case kPostalCodeOtherProvince:
        return CString("This postal code is not one of the province or territory of the mailing "
                       "address");
    default:
        return CString();
    }
}

void TaxData_T1New::takeEnteredCreditLines() {
    // Lines 31600 and 33099 were entered by hand until the calculation worked them out from
    // the disability answer and the medical expenses: an entry carries over to them.
    if (formhelp::present(getFloat(L316)))
        setBool(fDisabled, true);
    if (formhelp::present(getFloat(L330)) && !formhelp::present(getFloat(fMedicalSelf)) &&
        !formhelp::present(getFloat(fMedicalSpouse)))
        setFloat(fMedicalSelf, getFloat(L330));
}

double TaxData_T1New::whatIfIncome() const {
    return getFloat(fInterestAdjustment) + getFloat(fCapGainAdjustment) + getFloat(fPlanningIncome);
}

// The steps compute the 2022 lines as the CRA's T1 and Schedule 1 do, each computed line
// rounded to cents. The figures other forms feed (slip totals, Schedules 3, 4, 5, 7, 8, T2204,
// the provincial tax) are in the T1 before the step that reads them runs.

void TaxData_T1New::CalculateLine213ByWorkSheet() {
    FORM_TRACE("CalculateLine213ByWorkSheet");
}

void TaxData_T1New::CalculateTotalIncome(int) {
    FORM_TRACE("CalculateTotalIncome");
    setFloat(L147, cents(sum(*this, {L144, L145, L146})));
    // 12010 is the non-eligible part of 12000, not a further amount.
    setFloat(L150, cents(sum(*this, {L101, L104,   L113, L114, L115, L116, L117, L119,
                                     L120, L121,   L122, L125, L126, L127, L128, L129,
                                     L130, L13010, L135, L137, L139, L141, L143, L147}) +
                         whatIfIncome()));
}

void TaxData_T1New::CalculateNetIncomeBeforeCCT() {
    FORM_TRACE("CalculateNetIncomeBeforeCCT");
    setFloat(L233, cents(sum(*this, {L207, L208, L20810, L210, L212, L213, L215, L217, L219, L220,
                                     L221, L222, L22215, L223, L224, L229, L231, L232}) +
                         getFloat(fPlanningDeduction)));
    setFloat(L234, atLeastZero(cents(getFloat(L150) - getFloat(L233))));
}

void TaxData_T1New::CalculateNetIncomeAfterCCT(int) {
    FORM_TRACE("CalculateNetIncomeAfterCCT");
    setFloat(L233, cents(sum(*this, {L207, L208, L20810, L210, L212, L213, L214, L215, L217, L219,
                                     L220, L221, L222, L22215, L223, L224, L229, L231, L232}) +
                         getFloat(fPlanningDeduction)));
    setFloat(L234, atLeastZero(cents(getFloat(L150) - getFloat(L233))));
    // Social benefits repayment: the old age security recovery.
    setFloat(L235, taxcalc2022::oasRecovery(getFloat(L234), getFloat(L113)));
    setFloat(L422, getFloat(L235));
    setFloat(L236, atLeastZero(cents(getFloat(L234) - getFloat(L235))));
}

void TaxData_T1New::CalculateTaxableIncome(int) {
    FORM_TRACE("CalculateTaxableIncome");
    setFloat(L257, cents(sum(*this, {L244, L248, L249, L250, L251, L252, L253, L254, L255, L256})));
    setFloat(L260, atLeastZero(cents(getFloat(L236) - getFloat(L257))));
}

void TaxData_T1New::CalculateLine314ByWorkSheet() {
    FORM_TRACE("CalculateLine314ByWorkSheet");
    // Pensions of line 11500 and the elected split pension qualify; OAS and CPP do not.
    setFloat(fEligiblePensionIncome, cents(getFloat(L115) + getFloat(L116)));
    setFloat(L314, taxcalc2022::pensionIncomeAmount(getFloat(fEligiblePensionIncome)));
}

double TaxData_T1New::pensionTaxDeducted() const {
    return cents(sum(*this, {fPensionTaxT4A, fPensionTaxT4RIF, fPensionTaxAnnuity}));
}

bool TaxData_T1New::claimsFamilyAmounts() const {
    if (!HasSpouse())
        return true;
    const double own = getFloat(L236), spouse = getFloat(fSpouseNetIncome);
    if (own - spouse >= 0.009)
        return true;
    if (spouse - own >= 0.009)
        return false;
    return getText(fSIN).Compare(getText(fSpouseSIN)) <= 0;
}

namespace {
// The medical expenses of dependant entry e: its five values.
double dependantMedical(const TaxData_T1New& t1, int e) {
    double total = 0.0;
    for (int k = 0; k < TaxData_T1New::kMedicalValues; ++k)
        total += t1.getFloat(TaxData_T1New::dependantMedicalId(e, k));
    return total;
}
// Children under 18 at the end of the year go with the claimant's own expenses (line 33099).
bool withOwnExpenses(const DependantInfo& d) {
    const int age = DependantInfoStruct::ageAtYearEnd(d);
    return d.isChild() && age >= 0 && age < 18;
}
} // namespace

double TaxData_T1New::medicalExpensesSelfFamily() const {
    double total = getFloat(fMedicalSelf) + (CanClaimSpouse() ? getFloat(fMedicalSpouse) : 0.0);
    for (int e = 0; m_deps && e < kDependantEntries; ++e)
        if (const DependantInfo* d = m_deps->GetAt(e); d && d->isUsed() && withOwnExpenses(*d))
            total += dependantMedical(*this, e);
    return cents(atLeastZero(total));
}

std::vector<taxcalc2022::MedicalDependant> TaxData_T1New::medicalExpensesOtherDependants() const {
    std::vector<taxcalc2022::MedicalDependant> out;
    for (int e = 0; m_deps && e < kDependantEntries; ++e) {
        const DependantInfo* d = m_deps->GetAt(e);
        if (!d || !d->isUsed() || withOwnExpenses(*d))
            continue;
        const double expenses = dependantMedical(*this, e);
        if (formhelp::present(expenses))
            out.push_back({expenses, d->netIncome});
    }
    return out;
}

void TaxData_T1New::CalculateCreditLines() {
    using namespace taxcalc2022;
    const double netIncome = getFloat(L236);
    // Disability amount for self, from the disability answer.
    setFloat(L316, getBool(fDisabled) ? disabilityAmount(GetAge()) : 0.0);

    // Caregiver amounts from the dependant record: 30450 for each infirm dependant of 18 or
    // older not claimed at line 30400, claimed by one spouse, so a couple's claim for a
    // dependant they share stays within its maximum; 30500 for infirm children under 18, also
    // claimed by one spouse (the preparer may name how many this return claims).
    double adults = 0.0, disabilityTransfer = 0.0;
    int infirmAdults = 0, infirmChildren = 0, children = 0;
    const int claimed = getInt(fEligibleDependantEntry);
    for (int e = 0; m_deps && e < kDependantEntries; ++e) {
        const DependantInfo* d = m_deps->GetAt(e);
        if (!d || !d->isUsed())
            continue;
        const int age = DependantInfoStruct::ageAtYearEnd(*d);
        if (d->isChild())
            ++children;
        if (!d->infirm)
            continue;
        disabilityTransfer += disabilityAmount(age);
        if (age >= 18 && e + 1 != claimed) {
            ++infirmAdults;
            adults += caregiverAmountAdult(d->netIncome);
        } else if (age >= 0 && age < 18 && d->isChild())
            ++infirmChildren;
    }
    // Without such dependants in the record, the amount the preparer enters, up to one
    // dependant's maximum (or the children named for 30500).
    const int named = getInt(fChildren30500);
    setFloat(L30450, infirmAdults > 0 ? (claimsFamilyAmounts() ? cents(adults) : 0.0)
                                      : std::min(atLeastZero(getFloat(fCaregiverOtherEntered)),
                                                 kCaregiverAdultMax));
    if (infirmChildren > 0) {
        int count = 0;
        if (named > 0)
            count = std::min(named, infirmChildren);
        else if (claimsFamilyAmounts())
            count = infirmChildren;
        setFloat(L367, cents(count * kCaregiverChildAmount));
    } else {
        setFloat(L367, std::min(atLeastZero(getFloat(fCaregiverChildrenEntered)),
                                kCaregiverChildAmount * std::max(1, named)));
    }

    // The lines the preparer enters, held to their 2022 limits.
    auto claim = [this](int line, int entered, double max) {
        setFloat(line, std::min(atLeastZero(getFloat(entered)), atLeastZero(max)));
    };
    claim(L362, fFirefighterEntered, kVolunteerAmount);
    claim(L31240, fSearchRescueEntered, kVolunteerAmount);
    // A couple shares the limits of 31270 and 31285: the second spouse claims what the first
    // leaves of them.
    setFloat(L369, homeBuyersClaim());
    claim(L31350, fDigitalNewsEntered, kDigitalNewsMax);
    claim(L318, fDisabilityTransferEntered, cents(disabilityTransfer));
    claim(L324, fTuitionFromChildEntered, kTuitionTransferMax * std::max(1, children));
    setFloat(L398, homeAccessibilityClaim());
    // Adoption: each child's expenses up to the limit; without the children's figures, one.
    double adoption = 0.0;
    bool perChild = false;
    for (int slot = 0; slot < 6; ++slot) {
        const double v = getFloat(F31300Child1 + slot);
        if (formhelp::present(v)) {
            perChild = true;
            adoption += std::min(v, kAdoptionMaxPerChild);
        }
    }
    claim(L313, fAdoptionEntered, perChild ? cents(adoption) : kAdoptionMaxPerChild);

    // Medical expenses: line 33099 above the lesser of 3 % of net income and 2,479, and each
    // other dependant's expenses above that dependant's own floor (33199).
    setFloat(L330, medicalExpensesSelfFamily());
    setFloat(L331, otherDependantsMedical(medicalExpensesOtherDependants()));
    setFloat(L332, cents(allowableMedicalExpenses(getFloat(L330), netIncome) + getFloat(L331)));
}

double TaxData_T1New::homeBuyersClaim() const {
    return std::min(atLeastZero(getFloat(fHomeBuyersEntered)),
                    atLeastZero(taxcalc2022::kHomeBuyersMax - getFloat(fFirstSpouseHomeBuyers)));
}

double TaxData_T1New::homeAccessibilityClaim() const {
    return std::min(
        atLeastZero(getFloat(L398)),
        atLeastZero(taxcalc2022::kHomeAccessibilityMax - getFloat(fFirstSpouseHomeAccessibility)));
}

void TaxData_T1New::CalculateField350AndField410_414() {
    FORM_TRACE("CalculateField350AndField410_414");
    CalculateCreditLines();
    const double netIncome = getFloat(L236);
    setFloat(L300, taxcalc2022::basicPersonalAmount(netIncome));
    setFloat(L301, IsAgeNotUnder65() ? taxcalc2022::ageAmount(netIncome) : 0.0);
    setFloat(L363, taxcalc2022::canadaEmploymentAmount(getFloat(L101) + getFloat(L104)));
    taxcalc2022::TaxInput ppip;
    ppip.qpipPremiums = getFloat(L31205);
    setFloat(L31205, taxcalc2022::computeContributions(ppip).qpipPremiums);
    setFloat(L335,
             cents(sum(*this, {L300,   L301,   L303, L305, L30425, L30450, L367, L308, L310,
                               L312,   L31205, L317, L362, L31240, L363,   L369, L398, L313,
                               L31350, L314,   L316, L318, L319,   L323,   L324, L326, L332})));
    setFloat(L338, cents(getFloat(L335) * kCreditRate));
    setFloat(L350, cents(getFloat(L338) + getFloat(L349)));
    setFloat(L416, cents(sum(*this, {L410, L412, L414})));
}

void TaxData_T1New::CalculateFedTax1stStep() {
    FORM_TRACE("CalculateFedTax1stStep");
    // Schedule 1: tax on taxable income over the five brackets, and the dividend tax credit on
    // the taxable eligible (12000 less 12010) and other (12010) dividends.
    setFloat(L404, taxcalc2022::federalTaxOnIncome(getFloat(L260)));
    const double other = getFloat(L180);
    setFloat(L40425, taxcalc2022::federalDividendTaxCredit(getFloat(L120) - other, other));
}

void TaxData_T1New::CalculateField404() {
    FORM_TRACE("CalculateField404");
}

void TaxData_T1New::CalculateField429AndNonResiSurTax() {
    FORM_TRACE("CalculateField429AndNonResiSurTax");
    // Schedule 1: tax on taxable income and on split income, less the credits and the minimum
    // tax carried over from earlier years.
    setFloat(L429, atLeastZero(cents(getFloat(L404) + getFloat(L40424) - getFloat(L350) -
                                     getFloat(L40425) - getFloat(L40427))));
    setFloat(fAbatementBase, getFloat(L429));
}

void TaxData_T1New::CalculateLine440ByWorkSheet() {
    FORM_TRACE("CalculateLine440ByWorkSheet");
    setFloat(L440, getMainTaxProvince() == int(PROVINCE_QUEBEC)
                       ? taxcalc2022::quebecAbatement(getFloat(fAbatementBase))
                       : 0.0);
}

void TaxData_T1New::CalculateField406() {
    FORM_TRACE("CalculateField406");
    setFloat(L406, atLeastZero(cents(getFloat(L429) - getFloat(L405))));
}

void TaxData_T1New::CalculateField417(bool) {
    FORM_TRACE("CalculateField417");
    setFloat(L416, cents(sum(*this, {L410, L412, L414})));
    setFloat(L417, atLeastZero(cents(getFloat(L406) - getFloat(L416))));
}

void TaxData_T1New::CalculateFedTax() {
    FORM_TRACE("CalculateFedTax");
    setFloat(L420, cents(getFloat(L417) + getFloat(L418)));
}

void TaxData_T1New::CalculateBeforeLine437(int) {
    FORM_TRACE("CalculateBeforeLine437");
    setFloat(L435, cents(sum(*this, {L420, L421, L42120, L422, L428, L432})));
}

void TaxData_T1New::CalculateBalance(int) {
    FORM_TRACE("CalculateBalance");
    setFloat(L482, cents(sum(*this, {L437, L438, L440, L441, L448, L450, L452, L453, L45350, L45355,
                                     L454, L456, L457, L469, L47555, L47556, L476, L479})));
    // The signed result: balance owing when positive, refund when negative.
    const double balance = cents(getFloat(L435) - getFloat(L482));
    setFloat(L483, balance);
    setFloat(L484, atLeastZero(-balance));
    setFloat(L485, atLeastZero(balance));
}
