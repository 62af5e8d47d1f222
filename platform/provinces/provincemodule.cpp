// One province's forms library. The build compiles this one source once per province with
// VARNOOK_PROVINCE set to the province number (1 to 13) and makes a module of it; the module
// exports GetTaxManager and nothing else.

#include "cprovincialtaxmanager.h"
#include "creditforms.h"
#include "dependantinfostruct.h"
#include "fieldtable.h"
#include "formcatalogue.h"
#include "schedules.h"
#include "taxcalc2022.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <algorithm>
#include <set>

#ifndef VARNOOK_PROVINCE
#error "VARNOOK_PROVINCE must name the province (1 to 13)"
#endif

using namespace fld;

namespace {
constexpr ENUMTYPE_PROVINCE kProvince = VARNOOK_PROVINCE;
static_assert(kProvince >= 1 && kProvince <= 13, "province 1 to 13");
using Jurisdiction = taxcalc2022::Jurisdiction;
constexpr Jurisdiction kJurisdiction = static_cast<Jurisdiction>(int(kProvince));

// The province's forms by role; 0 where the province has none. These agree with the
// province's row of Province_Forms_Info.
struct ProvinceForms {
    ENUMTYPE_FORM tax, credits, sch2, sch11, childCare, dependants, abatement;
};
constexpr ProvinceForms kAllForms[14] = {
    {0, 0, 0, 0, 0, 0, 0},      {45, 0, 47, 48, 0, 0, 0},      {41, 42, 43, 44, 0, 0, 0},
    {86, 87, 90, 91, 0, 0, 0},  {98, 99, 94, 95, 0, 0, 0},     {60, 61, 64, 65, 0, 0, 0},
    {66, 67, 68, 69, 0, 0, 0},  {70, 71, 72, 73, 0, 0, 0},     {74, 75, 76, 77, 0, 0, 0},
    {24, 25, 26, 27, 34, 0, 0}, {78, 88, 79, 80, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 36},
    {84, 85, 82, 83, 0, 81, 0}, {106, 108, 110, 111, 0, 0, 0},
};
constexpr ProvinceForms kForms = kAllForms[kProvince];

// The provincial amount of last year's unused tuition, exchanged with the last-year interview.
constexpr int kProvTuitionId = 11001;

// ---- The provincial forms ----

// The province's name, for the captions of its forms.
const char* provinceName() {
    const PROV_INFO* info = getProvInfo(kProvince);
    return info ? info->name : "";
}

// The lines these forms carry to the T1 (42800, 47900, 44000) are filed by the T1, and the
// other 428 lines they show are the T1's figures worked on: none is filed by the form itself.
class ProvTaxForm : public CTaxData_Form {
public:
    enum Id {
        fTaxable = 1,
        fTaxOnIncome = 2,
        fCredits = 3,
        fCreditsAtRate = 4,
        fTax = 5,
        fReduction = 6,
        fSurtax = 7,
        fHealthPremium = 8,
        fForeignCredit = 9,
        fMinimumTax = 10,
        fBasicPersonal = 11,
        fDividendCredit = 12,
        fBasicTax = 13,
        fAge = 14,
        fSpouse = 15,
        fEligibleDependant = 16,
        fCppEmployment = 17,
        fCppSelf = 18,
        fEiEmployment = 19,
        fEiSelf = 20,
        fPension = 21,
        fDisability = 22,
        fTransfer = 23,
        fMedicalExpenses = 24,
        fMedicalAllowable = 25,
        fMedicalOther = 26,
        fMedicalTotal = 27,
        fDonations = 28,
        fFamilyBenefit = 29,
        fNonRefundable = 30,
        fChildren = 31,
        fImpaired = 32,
        fLift = 33,
        fInfirmDependants = 34,
        fCaregiver = 35,
        fCaregiverSpouse = 36,
        fCaregiverChildren = 37,
        fSeniorSupplement = 38,
        fCanadaEmployment = 39,
        fFirefighters = 40,
        fSearchRescue = 41,
        fAdoption = 42,
        fHomeBuyers = 43,
        fDisabilityTransfer = 44,
        fStudentLoans = 45,
        fTuition = 46,
        fSplitIncomeTax = 47,
        fMinimumTaxCarryover = 48,
        fChildrenCount = 49,
        fChildrenAmount = 50,
        fChildCare = 51,
        fTuitionFromChildren = 52,
        fTuitionFromChildrenEntered = 53,
        fYoungChildrenCount = 54,
        fYoungChildren = 55,
        fAgeTaxCredit = 56
    };
    explicit ProvTaxForm(int type) : CTaxData_Form(type) {
        addFields(table().data(), table().size());
    }

    // What the province's form takes besides the T1: the gifts of Schedule 9, the amounts
    // transferred from the spouse (the province's Schedule 2), the tuition amounts (the
    // province's Schedule 11), split income (T1206) and minimum tax (T691).
    struct OtherForms {
        const TaxData_Sch9* sch9 = nullptr;
        double transfer = 0.0;
        taxcalc2022::ProvincialTuition tuition; // carried in and this year's fees
        int fullTimeMonths = 0;
        int partTimeMonths = 0;
        const TaxData_T1206New* t1206 = nullptr;
        const TaxData_T691New* t691 = nullptr;
    };

    // The tax of the province from the T1's figures and the other forms; the foreign tax credit
    // is the amount entered on the form.
    taxcalc2022::ProvincialResult Calculate01(const TaxData_T1New* t1, const OtherForms& other) {
        // Lines the province's form does not have are left out.
        auto put = [this](int id, double v) {
            if (field(id))
                setFloat(id, v);
        };
        const taxcalc2022::ProvincialResult r = provincialTax(
            t1, other, getFloat(fForeignCredit), amountOrNil(fTuitionFromChildrenEntered));
        put(fTaxable, t1 ? t1->getFloat(TaxData_T1New::L260) : 0.0);
        put(fTaxOnIncome, r.taxOnTaxableIncome);
        put(fBasicPersonal, r.basicPersonalAmount);
        put(fAge, r.ageAmount);
        put(fSeniorSupplement, r.seniorSupplement);
        put(fChildrenAmount, r.childrenAmount);
        if (field(fChildrenCount))
            setInt(fChildrenCount, r.dependentChildren);
        put(fYoungChildren, r.youngChildrenAmount);
        if (field(fYoungChildrenCount))
            setInt(fYoungChildrenCount, r.youngChildrenCount);
        put(fSpouse, r.spouseAmount);
        put(fEligibleDependant, r.eligibleDependantAmount);
        put(fInfirmDependants, r.infirmDependantAmount);
        put(fCaregiver, r.caregiverAmount);
        put(fCaregiverSpouse, r.caregiverSpouseOrDependant);
        put(fCaregiverChildren, r.caregiverChildren);
        put(fCppEmployment, t1 ? t1->getFloat(TaxData_T1New::L308) : 0.0);
        put(fCppSelf, t1 ? t1->getFloat(TaxData_T1New::L310) : 0.0);
        put(fEiEmployment, t1 ? t1->getFloat(TaxData_T1New::L312) : 0.0);
        put(fEiSelf, t1 ? t1->getFloat(TaxData_T1New::L317) : 0.0);
        put(fCanadaEmployment, r.canadaEmploymentAmount);
        put(fFirefighters, r.volunteerFirefighters);
        put(fSearchRescue, r.searchAndRescue);
        put(fChildCare, r.childCare);
        put(fAdoption, r.adoption);
        put(fHomeBuyers, r.homeBuyers);
        put(fPension, r.pensionIncomeAmount);
        put(fDisability, r.disabilityAmount);
        put(fDisabilityTransfer, r.disabilityTransfer);
        put(fStudentLoans, r.studentLoanInterest);
        put(fTuition, r.tuition.claimed);
        put(fTuitionFromChildren, r.tuitionFromChildren);
        put(fTransfer, r.transferFromSpouse);
        put(fMedicalExpenses, r.medicalExpenses);
        put(fMedicalAllowable, r.medicalAllowable);
        put(fMedicalOther, r.medicalOtherDependants);
        put(fMedicalTotal, taxcalc2022::roundCents(r.medicalAllowable + r.medicalOtherDependants));
        put(fCredits, r.totalCreditAmounts);
        put(fCreditsAtRate, r.creditsAtLowestRate);
        put(fDonations, r.donationCredit);
        put(fFamilyBenefit, r.familyTaxBenefit);
        put(fNonRefundable, r.nonRefundableCredits);
        put(fSplitIncomeTax, r.splitIncomeTax);
        put(fDividendCredit, r.dividendTaxCredit);
        put(fMinimumTaxCarryover, r.minimumTaxCarryover);
        put(fBasicTax, r.basicTax);
        put(fSurtax, r.surtax);
        put(fReduction, r.taxReduction);
        put(fAgeTaxCredit, r.ageTaxCredit);
        put(fLift, r.liftCredit);
        put(fHealthPremium, r.healthPremium);
        put(fMinimumTax, r.minimumTax);
        put(fTax, r.provincialTax);
        // Ontario: the dependants the tax reduction counts (one spouse of a couple claims them).
        if (field(fChildren)) {
            const DependantInfoStruct* deps = t1 ? t1->dependantInfo() : nullptr;
            const bool claims = deps && t1->claimsFamilyAmounts();
            setInt(fChildren, claims ? deps->GetDepChildrenNumberBetweenAges(0, 18) : 0);
            setInt(fImpaired, claims ? deps->GetInfirmDependantsNumberNotUnderAge(-1) : 0);
        }
        return r;
    }

    // The foreign tax credit and the tuition amounts the children designated (58600) are the
    // amounts entered on the form.
    static taxcalc2022::ProvincialResult provincialTax(const TaxData_T1New* t1,
                                                       const OtherForms& other,
                                                       double foreignCredit,
                                                       double tuitionFromChildren) {
        if (!t1)
            return {};
        using T1 = TaxData_T1New;
        taxcalc2022::TaxInput in;
        in.province = kJurisdiction;
        in.age = t1->GetAge();
        in.employmentIncome = t1->getFloat(T1::L101) + t1->getFloat(T1::L104);
        in.eligiblePensionIncome = t1->getFloat(T1::fEligiblePensionIncome);
        in.claimSpouseAmount = formhelp::present(t1->getFloat(T1::L303));
        in.spouseNetIncome = t1->getFloat(T1::fSpouseNetIncome);
        in.claimEligibleDependant = t1->getInt(T1::fEligibleDependantEntry) > 0;
        in.eligibleDependantNetIncome = t1->getFloat(T1::fEligibleDependantNetIncome);
        in.disabled = t1->getBool(T1::fDisabled);
        in.federalCaregiverSpouseOrDependant = t1->getFloat(T1::L30425);
        in.federalCaregiverOthers = t1->getFloat(T1::L30450);
        in.federalCaregiverChildren = t1->getFloat(T1::L367);
        in.medicalExpenses = t1->getFloat(T1::L330);
        in.otherDependants = t1->medicalExpensesOtherDependants();
        in.allowableGifts = other.sch9 ? other.sch9->getFloat(TaxData_Sch9::L340) : 0.0;
        in.provincialTransferFromSpouse = other.transfer;
        in.provincialForeignTaxCredit = foreignCredit;
        // The T1's credit lines as it worked them out.
        in.volunteerFirefighters = t1->getFloat(T1::L362);
        in.searchAndRescue = t1->getFloat(T1::L31240);
        in.homeBuyers = t1->getFloat(T1::L369);
        in.adoption = t1->getFloat(T1::L313);
        for (int slot = 0; slot < 6; ++slot)
            if (formhelp::present(t1->getFloat(T1::F31300Child1 + slot)))
                in.adoptionPerChild.push_back(t1->getFloat(T1::F31300Child1 + slot));
        in.childCareExpenses = t1->getFloat(T1::L214);
        in.tuitionFromChildren = tuitionFromChildren;
        in.disabilityTransfer = t1->getFloat(T1::L318);
        in.studentLoanInterest = t1->getFloat(T1::L319);
        in.provincialTuitionCarriedIn = other.tuition.carriedIn;
        in.tuitionFees = other.tuition.fees;
        in.tuitionFullTimeMonths = other.fullTimeMonths;
        in.tuitionPartTimeMonths = other.partTimeMonths;
        in.splitIncome = other.t1206 ? other.t1206->getFloat(TaxData_T1206New::fOut1) : 0.0;
        in.federalMinimumTaxExcess =
            other.t691 ? other.t691->getFloat(TaxData_T691New::fLine95) : 0.0;
        in.federalMinimumTaxCarryover = t1->getFloat(T1::L40427);
        in.family.hasSpouse = t1->HasSpouse();
        in.family.eligibleDependant = in.claimEligibleDependant;
        in.family.claimsFamilyAmounts = t1->claimsFamilyAmounts();
        in.family.spouse65 = in.family.hasSpouse && t1->IsSpouseAgeNotUnder65();
        if (const DependantInfoStruct* deps = t1->dependantInfo()) {
            in.family.children = deps->GetDepChildrenNumberBetweenAges(0, 18);
            in.family.impairedDependants = deps->GetInfirmDependantsNumberNotUnderAge(-1);
            // The dependant claimed at line 30400 counts once, as the eligible dependant.
            const int claimed =
                in.claimEligibleDependant ? t1->getInt(T1::fEligibleDependantEntry) : 0;
            for (int e = 0; e < deps->GetCount(); ++e) {
                const DependantInfo* d = deps->GetAt(e);
                if (!d || !d->isUsed())
                    continue;
                const int age = DependantInfoStruct::ageAtYearEnd(*d);
                if (d->isChild())
                    ++in.family.childrenOfAnyAge;
                // The disability amounts line 31800 may transfer.
                if (d->infirm)
                    in.infirmDependantAges.push_back(age);
                // The caregiver and infirm dependant amounts: every dependant of 18 or older
                // with an impairment, the one claimed at 58160 less that claim; of a couple,
                // on the return of the spouse who claims the federal amount.
                if (d->infirm && age >= 18 && in.family.claimsFamilyAmounts)
                    in.infirmAdults.push_back({d->netIncome, e + 1 == claimed});
                if (e + 1 == claimed)
                    continue;
                if (d->isChild() && d->birthDate.isValid())
                    in.family.childrenBesidesDependantBorn.push_back(
                        {d->birthDate.year(), d->birthDate.month(), d->birthDate.day()});
                if (d->isChild() && age >= 0 && age <= 18)
                    ++in.family.childrenBesidesDependant;
                else if (d->infirm && age >= 18)
                    ++in.family.impairedAdultsBesidesDependant;
            }
        }
        taxcalc2022::IncomeResult income;
        income.contributions.cppQppBase = t1->getFloat(T1::L308) + t1->getFloat(T1::L310);
        income.contributions.eiPremiums = t1->getFloat(T1::L312) + t1->getFloat(T1::L317);
        income.taxableOtherDividends = t1->getFloat(T1::L180);
        income.taxableEligibleDividends = t1->getFloat(T1::L120) - income.taxableOtherDividends;
        income.netIncome = t1->getFloat(T1::L236);
        income.taxableIncome = t1->getFloat(T1::L260);
        return taxcalc2022::computeProvincialTax(in, income);
    }

    // An amount of a line the province's form may not have; nil without it.
    double amountOrNil(int id) const { return field(id) ? getFloat(id) : 0.0; }

    // The credits the person claims before any amount moves to the spouse (Schedule 2 of the
    // province): the basic personal, spouse or dependant, caregiver, CPP/QPP and EI amounts, the
    // T1 lines the form takes up to 58357, and the tuition amount claimed.
    double creditsUsedFirst() const {
        double total = 0.0;
        for (int id : {fBasicPersonal, fSpouse, fEligibleDependant, fInfirmDependants,
                       fCaregiverSpouse, fCaregiver, fCaregiverChildren, fCppEmployment, fCppSelf,
                       fEiEmployment, fEiSelf, fCanadaEmployment, fFirefighters, fSearchRescue,
                       fChildCare, fAdoption, fHomeBuyers, fTuition})
            if (field(id)) // the lines the province's form has
                total += getFloat(id);
        return total;
    }

private:
    static const FieldTable& table() {
        static const FieldTable t = [] {
            constexpr bool ontario = kJurisdiction == Jurisdiction::ON;
            constexpr bool surtax = ontario || kJurisdiction == Jurisdiction::PE;
            const char* name = provinceName();
            const int LC = CField::CodeDerived | CField::Calculated;
            FieldTable t;
            t.add(fTaxable, "", "Taxable income (line 26000 of your return)", M, CField::Calculated)
                .addf(fTaxOnIncome, M, CField::Calculated, "", "%s tax on taxable income", name)
                .add(fBasicPersonal, "58040", "Basic personal amount", M, LC)
                .add(fAge, "58080", "Age amount (if you were born in 1957 or earlier)", M, LC)
                .add(fSpouse, "58120", "Spouse or common-law partner amount", M, LC)
                .add(fEligibleDependant, "58160", "Amount for an eligible dependant", M, LC);
            // The amounts for dependants of 18 or older with an impairment, on the lines of the
            // province's form: British Columbia, Ontario and Yukon have one caregiver amount
            // after 58160, the others 58200 here and the caregiver amount after 58360.
            constexpr bool ownCaregiverLine =
                kJurisdiction == Jurisdiction::BC || ontario || kJurisdiction == Jurisdiction::YT;
            if (kJurisdiction == Jurisdiction::BC)
                t.add(fCaregiver, "58175", "BC caregiver amount", M, LC);
            else if (ontario)
                t.add(fCaregiver, "58185", "Ontario caregiver amount", M, LC);
            else if (kJurisdiction == Jurisdiction::YT)
                t.add(fCaregiverSpouse, "58170",
                      "Caregiver amount for spouse or common-law partner, or eligible dependant "
                      "age 18 or older (line 30425 of your return)",
                      M, LC)
                    .add(fCaregiver, "58180",
                         "Caregiver amount for infirm dependants age 18 or older (line 30450 of "
                         "your return)",
                         M, LC)
                    .add(fCaregiverChildren, "58189",
                         "Caregiver amount for infirm children under 18 years of age (line 30500 "
                         "of your return)",
                         M, LC);
            else
                t.add(fInfirmDependants, "58200", "Amount for infirm dependants age 18 or older", M,
                      LC);
            if (kJurisdiction == Jurisdiction::SK)
                t.add(fChildrenCount, "58209", "Number of dependent children born in 2004 or later",
                      I, LC)
                    .add(fChildrenAmount, "58210",
                         "Amount for dependent children born in 2004 or later", M, LC)
                    .add(fSeniorSupplement, "58220",
                         "Senior supplementary amount (if you were born in 1957 or earlier)", M,
                         LC);
            // The amount for young children: by the month in Nova Scotia and Prince Edward
            // Island, by the child in Nunavut.
            const taxcalc2022::ProvincialCreditFigures figures =
                taxcalc2022::provincialCreditFigures(kJurisdiction);
            if (figures.youngChildMonth >= 0.009)
                t.add(fYoungChildrenCount, "58229", "Amount for young children: number of months",
                      I, LC)
                    .add(fYoungChildren, "58230", "Amount for young children", M, LC);
            else if (figures.youngChildYear >= 0.009)
                t.add(fYoungChildrenCount, "63710",
                      "Number of young children less than six years of age", I, LC)
                    .add(fYoungChildren, "58230",
                         "Amount for young children less than six years of age", M, LC);
            t.add(fCppEmployment, "58240", "CPP or QPP contributions: amount from line 30800", M,
                  LC)
                .add(fCppSelf, "58280", "CPP or QPP contributions: amount from line 31000", M, LC)
                .add(fEiEmployment, "58300",
                     "Employment insurance premiums: amount from line 31200", M, LC)
                .add(fEiSelf, "58305", "Employment insurance premiums: amount from line 31217", M,
                     LC);
            // The T1 lines the province's form takes as they stand.
            const taxcalc2022::ProvincialT1Lines lines =
                taxcalc2022::provincialT1Lines(kJurisdiction);
            if (lines.canadaEmployment)
                t.add(fCanadaEmployment, "58310",
                      "Canada employment amount (amount from line 31260 of your return)", M, LC);
            if (lines.volunteerFirefighters)
                t.add(fFirefighters, "58315", "Volunteer firefighters' amount", M, LC);
            if (lines.searchAndRescue)
                t.add(fSearchRescue, "58316", "Search and rescue volunteers' amount", M, LC);
            if (lines.childCare)
                t.add(fChildCare, "58320", "Child care amount", M, LC);
            if (lines.adoption)
                t.add(fAdoption, "58330",
                      kJurisdiction == Jurisdiction::YT
                          ? "Adoption expenses (amount from line 31300 of your return)"
                          : "Adoption expenses",
                      M, LC);
            if (lines.homeBuyers)
                t.add(fHomeBuyers, "58357", "First-time home buyers' amount", M, LC);
            t.add(fPension, "58360", "Pension income amount", M, LC);
            if (!ownCaregiverLine)
                t.add(fCaregiver, "58400", "Caregiver amount", M, LC);
            // The jurisdictions that ended the tuition credit take only the unused amounts.
            const char* tuition =
                !taxcalc2022::provincialCreditFigures(kJurisdiction).tuitionThisYear
                    ? "Your unused tuition and education amounts"
                : kJurisdiction == Jurisdiction::YT
                    ? "Your tuition, education, and textbook amounts"
                    : "Your tuition and education amounts";
            t.add(fDisability, "58440", "Disability amount for self", M, LC)
                .add(fDisabilityTransfer, "58480", "Disability amount transferred from a dependant",
                     M, LC)
                .add(fStudentLoans, "58520",
                     "Interest paid on your student loans (amount from line 31900 of your return)",
                     M, LC)
                .add(fTuition, "58560", tuition, M, LC);
            // The provincial amounts each child designated on the back of their certificate.
            if (figures.tuitionTransferMax >= 0.009) {
                const char* fromChild =
                    kJurisdiction == Jurisdiction::BC || kJurisdiction == Jurisdiction::NB
                        ? "Tuition amounts transferred from a child or grandchild"
                    : kJurisdiction == Jurisdiction::YT
                        ? "Tuition amount transferred from a child or grandchild"
                    : kJurisdiction == Jurisdiction::NU
                        ? "Tuition, education, and textbook amounts transferred from a child or "
                          "grandchild"
                        : "Tuition and education amounts transferred from a child or grandchild";
                t.add(fTuitionFromChildrenEntered, "",
                      "Tuition amounts the children designated to you (line 58600 claims at most "
                      "$5,000 a child)",
                      M, 0)
                    .add(fTuitionFromChildren, "58600", fromChild, M, LC);
            }
            t.add(fTransfer, "58640", "Amounts transferred from your spouse or common-law partner",
                  M, LC)
                .add(fMedicalExpenses, "58689", "Medical expenses: amount from line 33099", M, LC)
                .add(fMedicalAllowable, "", "Allowable amount of medical expenses", M,
                     CField::Calculated)
                .add(fMedicalOther, "58729",
                     "Allowable amount of medical expenses for other dependants", M, LC)
                .add(fMedicalTotal, "58769", "Allowable medical expenses", M, LC)
                .add(fCredits, "58800", "Total amount", M, LC)
                .add(fCreditsAtRate, "58840", "Total amount at the lowest tax rate", M, LC)
                .add(fDonations, "58969", "Donations and gifts", M, LC);
            if (kJurisdiction == Jurisdiction::MB)
                t.add(fFamilyBenefit, "", "Family tax benefit (Schedule MB428-A)", M,
                      CField::Calculated);
            // The minimum tax carryover has its own line on these forms.
            const bool carryoverLine =
                ontario || kJurisdiction == Jurisdiction::NT || kJurisdiction == Jurisdiction::MB;
            t.addf(fNonRefundable, M, LC, "61500", "%s non-refundable tax credits", name)
                .addf(fSplitIncomeTax, M, LC, "61510",
                      "%s tax on split income (complete Form T1206)", name)
                .addf(fDividendCredit, M, LC, "61520", "%s dividend tax credit", name)
                .addf(fMinimumTaxCarryover, M, carryoverLine ? LC : CField::Calculated,
                      carryoverLine ? "61540" : "", "%s minimum tax carryover", name)
                .addf(fBasicTax, M, CField::Calculated, "", "Basic %s tax", name);
            if (surtax)
                t.addf(fSurtax, M, CField::Calculated, "", "%s surtax", name);
            if (ontario)
                t.add(fChildren, "60969", "Number of dependent children born in 2004 or later", I,
                      LC)
                    .add(fImpaired, "60970",
                         "Number of dependants with a mental or physical impairment", I, LC)
                    .add(fReduction, "", "Ontario tax reduction", M, CField::Calculated);
            else if (kJurisdiction == Jurisdiction::BC)
                t.add(fReduction, "", "BC tax reduction", M, CField::Calculated);
            else if (kJurisdiction == Jurisdiction::NS || kJurisdiction == Jurisdiction::NB ||
                     kJurisdiction == Jurisdiction::PE || kJurisdiction == Jurisdiction::NL)
                t.add(fReduction, "", "Low-income tax reduction", M, CField::Calculated);
            if (figures.ageTaxCredit >= 0.009)
                t.add(fAgeTaxCredit, "", "Age tax credit", M, CField::Calculated);
            t.add(fForeignCredit, "", "Provincial foreign tax credit (Form T2036)", M, 0);
            if (ontario)
                t.add(fLift, "62140", "Low-income individuals and families tax (LIFT) credit", M,
                      LC)
                    .add(fHealthPremium, "", "Ontario health premium", M, CField::Calculated);
            t.addf(fMinimumTax, M, CField::Calculated, "",
                   "%s additional tax for minimum tax purposes", name)
                .addf(fTax, M, LC, "42800", "%s tax", name);
            t.section(fTaxable, "Part A \u2013 Tax on taxable income")
                .section(fBasicPersonal, "Part B \u2013 Non-refundable tax credits")
                .section(fSplitIncomeTax, "Part C \u2013 Tax");
            return t;
        }();
        return t;
    }
};

// The spouse's provincial amounts that may move (the province's Schedule 2). In a coupled
// return the spouse's figures come from the spouse's own provincial form and only the unused
// part moves; otherwise the preparer enters the total.
class ProvSch2Form : public CTaxData_Form {
public:
    enum Id {
        fAge = 1,
        fPension = 2,
        fDisability = 3,
        fTuition = 4,
        fTotal = 5,
        fSpouseTaxable = 6,
        fSpouseCredits = 7,
        fChildren = 8
    };
    explicit ProvSch2Form(int type) : CTaxData_Form(type) {
        // On a coupled return the spouse's provincial form gives all but the tuition amount.
        static const FieldDef defs[] = {
            {fAge, "", "Spouse's age amount", M, SPOUSE},
            {fPension, "", "Spouse's pension income amount", M, SPOUSE},
            {fDisability, "", "Spouse's disability amount", M, SPOUSE},
            {fTuition, "", "Spouse's tuition amount", M, 0},
            {fChildren, "", "Spouse's amount for children (Saskatchewan, Nunavut)", M, SPOUSE},
            {fSpouseTaxable, "", "Spouse's taxable income (line 26000 of their return)", M, SPOUSE},
            {fSpouseCredits, "", "Spouse's provincial credits claimed first", M, SPOUSE},
            {fTotal, "", "Provincial amounts transferred from the spouse", M, SPOUSE},
        };
        addFields(defs);
    }
    // The unused part of the spouse's amounts.
    void calculate(double spouseAmounts) {
        setFloat(fTotal, taxcalc2022::unusedSpouseAmounts(spouseAmounts, getFloat(fSpouseTaxable),
                                                          getFloat(fSpouseCredits)));
    }
};

class ProvCreditsForm : public CTaxData_Form {
public:
    enum Id { fCreditA = 1, fCreditB = 2, fCreditC = 3, fTotal = 4 };
    explicit ProvCreditsForm(int type) : CTaxData_Form(type) {
        static const FieldDef defs[] = {
            {fCreditA, "", "Property or rent credit", M, 0},
            {fCreditB, "", "Low-income credit", M, 0},
            {fCreditC, "", "Other credits", M, 0},
            {fTotal, "47900", "Provincial or territorial credits", M,
             CField::CodeDerived | CField::Calculated},
        };
        addFields(defs);
    }
    double Calculate01() {
        setFloat(fTotal, formhelp::sum(*this, {fCreditA, fCreditB, fCreditC}));
        return getFloat(fTotal);
    }
};

// The province's tuition and education amounts. The unused amount of earlier years is what last
// year's interview (or the download) hands over; this year's fees and months are the federal
// Schedule 11's; the claim and the amount carried forward are worked out with the province's
// tax form (58560), and the amount carried forward stays in the return for next year.
class ProvSch11Form : public CTaxData_Form {
public:
    enum Id {
        fUnused = kProvTuitionId,
        fFees = 1,
        fClaimed = 2,
        fCarryForward = 3,
        fEducation = 4,
        fFullTimeMonths = 5,
        fPartTimeMonths = 6
    };
    explicit ProvSch11Form(int type) : CTaxData_Form(type) {
        const int CALC = CField::Calculated;
        static const FieldDef defs[] = {
            {fUnused, "", "Unused provincial tuition amounts from prior years", M, 0},
            {fFees, "", "Eligible tuition fees (federal Schedule 11)", M, CALC},
            {fFullTimeMonths, "", "Months of full-time study", I, CALC},
            {fPartTimeMonths, "", "Months of part-time study", I, CALC},
            {fEducation, "", "Education amount", M, CALC},
            {fClaimed, "58560", "Provincial tuition amount claimed", M, CField::CodeDerived | CALC},
            {fCarryForward, "", "Unused amount carried forward", M, C | CALC},
        };
        addFields(defs);
    }
    // This year's fees and months from the federal Schedule 11 (none without it).
    void takeFederal(const TaxData_Sch11* sch11) {
        setFloat(fFees,
                 sch11 ? formhelp::sum(*sch11, {TaxData_Sch11::fTuitionA, TaxData_Sch11::fTuitionB,
                                                TaxData_Sch11::fThird})
                       : 0.0);
        setInt(fFullTimeMonths, sch11 ? sch11->getInt(TaxData_Sch11::fFullTimeMonths) : 0);
        setInt(fPartTimeMonths, sch11 ? sch11->getInt(TaxData_Sch11::fPartTimeMonths) : 0);
    }
    void putResult(const taxcalc2022::ProvincialTuition& t) {
        setFloat(fEducation, t.education);
        setFloat(fClaimed, t.claimed);
        setFloat(fCarryForward, t.carryForward);
    }
};

class ProvChildCareForm : public CTaxData_Form {
public:
    enum Id { fExpenses = 1, fCredit = 2 };
    explicit ProvChildCareForm(int type) : CTaxData_Form(type) {
        static const FieldDef defs[] = {
            {fExpenses, "", "Child care expenses deducted", M, 0},
            {fCredit, "", "Child care tax credit", M, 0},
        };
        addFields(defs);
    }
};

class ProvDependantsForm : public CTaxData_Form {
public:
    enum Id { fCount = 1, fAmount = 2 };
    explicit ProvDependantsForm(int type) : CTaxData_Form(type) {
        static const FieldDef defs[] = {
            {fCount, "", "Dependent children under 18", I, 0},
            {fAmount, "", "Dependent child amount", M, 0},
        };
        addFields(defs);
    }
    void setDependantInfo(DependantInfoStruct* deps) override {
        m_deps = deps;
        if (deps)
            setInt(fCount, deps->GetDepChildrenNumberBetweenAges(0, 17));
    }

private:
    DependantInfoStruct* m_deps = nullptr;
};

class ProvAbatementForm : public CTaxData_Form {
public:
    enum Id { fBasicFederalTax = 1, fAbatement = 2 };
    explicit ProvAbatementForm(int type) : CTaxData_Form(type) {
        static const FieldDef defs[] = {
            {fBasicFederalTax, "", "Basic federal tax", M, CField::Calculated},
            {fAbatement, "44000", "Refundable Quebec abatement", M,
             CField::CodeDerived | CField::Calculated},
        };
        addFields(defs);
    }
};

// The provincial interview (type 6).
class ProvInterview : public CTaxData_Form {
public:
    enum Id { fResident = 1, fRentPaid = 2, fPropertyTax = 3, fStudentResidence = 4, fMonths = 5 };
    ProvInterview() : CTaxData_Form(6, KindWizard) {
        static const FieldDef defs[] = {
            {fResident, "", "Resident of the province on December 31, 2022", B, 0},
            {fRentPaid, "", "Rent paid in 2022", M, 0},
            {fPropertyTax, "", "Property tax paid in 2022", M, 0},
            {fStudentResidence, "", "Lived in a student residence", B, 0},
            {fMonths, "", "Months resident in the province", I, 0},
        };
        addFields(defs);
    }
};

// ---- The manager ----

class ProvinceTaxManager : public CProvincialTaxManager {
public:
    ENUMTYPE_PROVINCE getProvince() const override { return kProvince; }

    CTaxData_Form* NewFormData(ENUMTYPE_FORM type, bool) override {
        CTaxData_Form* f = nullptr;
        if (type == 0)
            return nullptr;
        if (type == kForms.tax)
            f = new ProvTaxForm(int(type));
        else if (type == kForms.credits)
            f = new ProvCreditsForm(int(type));
        else if (type == kForms.sch2)
            f = new ProvSch2Form(int(type));
        else if (type == kForms.sch11) {
            f = new ProvSch11Form(int(type));
            f->setFloat(ProvSch11Form::fUnused, m_provTuition);
        } else if (type == kForms.childCare)
            f = new ProvChildCareForm(int(type));
        else if (type == kForms.dependants) {
            f = new ProvDependantsForm(int(type));
            f->setDependantInfo(depInfo());
        } else if (type == kForms.abatement)
            f = new ProvAbatementForm(int(type));
        return adoptForm(f);
    }

    ENUMTYPE_FORM FindRelatedForm1(ENUMTYPE_FORM type) override {
        if (type == 3)
            return kForms.sch2;
        if (type == 11)
            return kForms.sch11;
        if (type == 13)
            return kForms.childCare;
        if (type != 0 && type == kForms.sch2)
            return 3;
        if (type != 0 && type == kForms.sch11)
            return 11;
        if (type != 0 && type == kForms.childCare)
            return 13;
        return 0;
    }

    CTaxData_Form* NewWizardData() override { return adoptWizard(new ProvInterview()); }

    void ReadDataFromWizards() override {
        ProvInterview* w = interview();
        ProvCreditsForm* credits = form<ProvCreditsForm>(kForms.credits);
        if (w && credits)
            credits->setFloat(ProvCreditsForm::fCreditA,
                              w->getFloat(ProvInterview::fRentPaid) +
                                  w->getFloat(ProvInterview::fPropertyTax));
    }

    void WriteDataToWizards() override {
        ProvInterview* w = interview();
        if (w)
            w->setInt(ProvInterview::fMonths, w->getBool(ProvInterview::fResident) ? 12 : 0);
    }

    int CalcProvCredit(TaxData_T1New* t1, TaxData_T2203*, TaxData_Sch5*,
                       std::list<TaxData_T2209_2036*>&) override {
        ProvCreditsForm* credits = form<ProvCreditsForm>(kForms.credits);
        if (t1 && credits)
            t1->setFloat(TaxData_T1New::L479,
                         t1->getFloat(TaxData_T1New::L479) + credits->Calculate01());
        return 0;
    }

    int CalcProvTax_BeforeExchData(TaxData_T1New* t1, TaxData_Sch2* sch2, CTaxData_Schedule_3*,
                                   TaxData_Sch4*, TaxData_Sch5*, TaxData_Sch9* sch9,
                                   TaxData_Sch11* sch11, TaxData_T1206New* t1206,
                                   std::list<TaxData_T2209_2036*>&, TaxData_T691New* t691,
                                   CTaxData_T1219*) override {
        // This year's tuition fees and months come from the federal Schedule 11.
        if (ProvSch11Form* s11 = form<ProvSch11Form>(kForms.sch11))
            s11->takeFederal(sch11);
        // The provisional figure for the spouse exchange: this province's tax in line 42800.
        if (t1 && isResidence(t1))
            t1->setFloat(TaxData_T1New::L428, calculateTax(t1, sch2, sch9, t1206, t691));
        return 0;
    }

    int CalcProvTax_AfterExchData(TaxData_T1New* t1, TaxData_T2203*, TaxData_Sch2* sch2,
                                  CTaxData_Schedule_3*, TaxData_Sch9* sch9, TaxData_T1206New* t1206,
                                  std::list<TaxData_T2209_2036*>&, TaxData_T691New* t691,
                                  CTaxData_T1219*, TaxData_T2017New*) override {
        // The set has cleared line 42800; the manager of the province of residence adds its tax.
        if (t1 && isResidence(t1))
            t1->setFloat(TaxData_T1New::L428,
                         taxcalc2022::roundCents(t1->getFloat(TaxData_T1New::L428) +
                                                 calculateTax(t1, sch2, sch9, t1206, t691)));
        return 0;
    }

    void ExchangeCoupledInfoForProvTax_MainlyS2(CProvincialTaxManager* other) override {
        // This return's provincial Schedule 2 takes the spouse's provincial amounts from the
        // spouse's own provincial form: only the part the spouse does not use moves.
        auto* spouse = dynamic_cast<ProvinceTaxManager*>(other);
        ProvSch2Form* sch2 = form<ProvSch2Form>(kForms.sch2);
        ProvTaxForm* theirs = spouse ? spouse->form<ProvTaxForm>(kForms.tax) : nullptr;
        if (!sch2 || !theirs)
            return;
        // Saskatchewan's senior supplementary amount moves with the age amount.
        sch2->setFloat(
            ProvSch2Form::fAge,
            taxcalc2022::roundCents(theirs->getFloat(ProvTaxForm::fAge) +
                                    theirs->amountOrNil(ProvTaxForm::fSeniorSupplement)));
        // Nunavut's moves the amount for young children, Saskatchewan's its amount for children.
        sch2->setFloat(
            ProvSch2Form::fChildren,
            taxcalc2022::roundCents(theirs->amountOrNil(ProvTaxForm::fChildrenAmount) +
                                    (kJurisdiction == Jurisdiction::NU
                                         ? theirs->amountOrNil(ProvTaxForm::fYoungChildren)
                                         : 0.0)));
        sch2->setFloat(ProvSch2Form::fPension, theirs->getFloat(ProvTaxForm::fPension));
        sch2->setFloat(ProvSch2Form::fDisability, theirs->getFloat(ProvTaxForm::fDisability));
        sch2->setFloat(ProvSch2Form::fSpouseTaxable, theirs->getFloat(ProvTaxForm::fTaxable));
        sch2->setFloat(ProvSch2Form::fSpouseCredits, theirs->creditsUsedFirst());
        sch2->calculate(formhelp::sum(*sch2, {ProvSch2Form::fAge, ProvSch2Form::fChildren,
                                              ProvSch2Form::fPension, ProvSch2Form::fDisability,
                                              ProvSch2Form::fTuition}));
    }

    int CalcBenefit(bool, TaxData_T1New*, TaxData_T1KSNew* summary) override {
        if (summary) {
            summary->setFloat(TaxData_T1KSNew::fProvBenefit1, 0.0);
            summary->setFloat(TaxData_T1KSNew::fProvBenefit2, 0.0);
        }
        return 0;
    }

    bool getProvAmountClaimed(int id, double& value) override {
        if (id != kProvTuitionId)
            return false;
        // The amount typed on the province's Schedule 11 is the one to hand on; the member holds
        // it only while the return has no such form.
        if (const ProvSch11Form* s11 = form<ProvSch11Form>(kForms.sch11))
            m_provTuition = s11->getFloat(ProvSch11Form::fUnused);
        value = m_provTuition;
        return true;
    }

    bool setProvAmountClaimed(int id, double value) override {
        if (id != kProvTuitionId)
            return false;
        m_provTuition = value;
        if (ProvSch11Form* s11 = form<ProvSch11Form>(kForms.sch11))
            s11->setFloat(ProvSch11Form::fUnused, value);
        return true;
    }

    void UpdateT1KST2203(TaxData_T1KSNew* summary, TaxData_T2203*, TaxData_Sch5*,
                         TaxData_Sch9*) override {
        if (!summary)
            return;
        ProvTaxForm* tax = form<ProvTaxForm>(kForms.tax);
        ProvCreditsForm* credits = form<ProvCreditsForm>(kForms.credits);
        summary->setFloat(TaxData_T1KSNew::fProvincialTax,
                          tax ? tax->getFloat(ProvTaxForm::fTax) : 0.0);
        summary->setFloat(TaxData_T1KSNew::fProvincialCredits,
                          credits ? credits->getFloat(ProvCreditsForm::fTotal) : 0.0);
    }

    int Validate(std::list<CString>& texts, TaxData_T1New*, TaxData_Sch2* sch2, TaxData_Sch5*,
                 TaxData_Sch9*, TaxData_Sch11* sch11, TaxData_T691New*,
                 TaxData_T1206New*) override {
        // The provincial transfer and tuition forms carry on from their federal schedules.
        const auto before = texts.size();
        if (form<ProvSch2Form>(kForms.sch2) && !sch2)
            texts.push_back("Provincial Schedule 2 needs federal Schedule 2 in the tax return.");
        if (ProvSch11Form* s11 = form<ProvSch11Form>(kForms.sch11))
            if (formhelp::present(s11->getFloat(ProvSch11Form::fClaimed)) && !sch11)
                texts.push_back("Provincial tuition amount is claimed, please add federal "
                                "Schedule 11 to the tax return.");
        return int(texts.size() - before);
    }

    std::list<double>* GetIncomeThresholds(std::list<double>& thresholds) override {
        for (double t : taxcalc2022::provincialBracketThresholds(
                 taxcalc2022::jurisdictionFromNumber(int(kProvince))))
            thresholds.push_back(t);
        return &thresholds;
    }

    int IsEligibleForElectronicFile() override {
        // Each provincial form is filed once: a return holding two of a type cannot be sent.
        std::set<int> seen;
        for (CTaxData_Form* f : liveForms())
            if (!seen.insert(f->getFormType()).second)
                return 1;
        return 0;
    }

    void ValidateWithCoupled(std::list<CString>& texts, CProvincialTaxManager* other) override {
        // Only a manager of the same module can be looked into.
        auto* spouse = dynamic_cast<ProvinceTaxManager*>(other);
        if (!spouse)
            return;
        ProvSch2Form* mine = form<ProvSch2Form>(kForms.sch2);
        ProvSch2Form* theirs = spouse->form<ProvSch2Form>(kForms.sch2);
        if (mine && theirs && formhelp::present(mine->getFloat(ProvSch2Form::fTotal)) &&
            formhelp::present(theirs->getFloat(ProvSch2Form::fTotal)))
            texts.push_back("Both spouses claimed provincial amounts transferred from the "
                            "spouse, only one should claim them.");
    }

private:
    // The single live form of the type, or null (none or several).
    template <class F> F* form(ENUMTYPE_FORM type) const {
        if (type == 0)
            return nullptr;
        F* found = nullptr;
        for (CTaxData_Form* f : liveForms()) {
            if (ENUMTYPE_FORM(f->getFormType()) != type)
                continue;
            if (found)
                return nullptr;
            found = static_cast<F*>(f);
        }
        return found;
    }

    ProvInterview* interview() const {
        return liveWizards().size() == 1 ? static_cast<ProvInterview*>(*liveWizards().begin())
                                         : nullptr;
    }

    // Only the province of residence on 31 December taxes the return; a manager loaded for
    // another province (self-employment elsewhere) adds nothing.
    static bool isResidence(const TaxData_T1New* t1) {
        return t1->getMainTaxProvince() == int(kProvince);
    }

    // The province's tax for line 42800, kept on its tax form when the return holds it. Quebec
    // residents file a provincial return of their own: nothing on the T1, and the Quebec form
    // shows the abatement of the federal tax.
    double calculateTax(TaxData_T1New* t1, const TaxData_Sch2* sch2, const TaxData_Sch9* sch9,
                        const TaxData_T1206New* t1206, const TaxData_T691New* t691) {
        if (kProvince == PROVINCE_QUEBEC) {
            if (ProvAbatementForm* qc = form<ProvAbatementForm>(kForms.abatement)) {
                qc->setFloat(ProvAbatementForm::fBasicFederalTax,
                             t1->getFloat(TaxData_T1New::L429));
                qc->setFloat(ProvAbatementForm::fAbatement, t1->getFloat(TaxData_T1New::L440));
            }
            return 0.0;
        }
        // The provincial transfer goes with the federal one: claimed on Schedule 2.
        double transfer = 0.0;
        const ProvSch2Form* provSch2 = form<ProvSch2Form>(kForms.sch2);
        if (provSch2 && sch2 && sch2->getBool(TaxData_Sch2::fClaim) &&
            sch2->getBool(TaxData_Sch2::fCanClaim))
            transfer = provSch2->getFloat(ProvSch2Form::fTotal);
        ProvTaxForm::OtherForms other;
        other.sch9 = sch9;
        other.transfer = transfer;
        other.t1206 = t1206;
        other.t691 = t691;
        // The tuition amounts are claimed on the province's Schedule 11, which keeps what is
        // left for next year.
        ProvSch11Form* s11 = form<ProvSch11Form>(kForms.sch11);
        if (s11) {
            other.tuition.carriedIn = s11->getFloat(ProvSch11Form::fUnused);
            other.tuition.fees = s11->getFloat(ProvSch11Form::fFees);
            other.fullTimeMonths = s11->getInt(ProvSch11Form::fFullTimeMonths);
            other.partTimeMonths = s11->getInt(ProvSch11Form::fPartTimeMonths);
        }
        taxcalc2022::ProvincialResult r;
        if (ProvTaxForm* tax = form<ProvTaxForm>(kForms.tax))
            r = tax->Calculate01(t1, other);
        else
            r = ProvTaxForm::provincialTax(t1, other, 0.0, 0.0);
        if (s11)
            s11->putResult(r.tuition);
        return r.provincialTax;
    }

    double m_provTuition = 0.0;
};
} // namespace

extern "C" __attribute__((visibility("default"))) CProvincialTaxManager* GetTaxManager() {
    return new ProvinceTaxManager();
}
