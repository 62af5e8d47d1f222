#include "interviews.h"

#include "fieldtable.h"
#include "taxdata_t1new.h"

using namespace fld;

namespace {
const FieldDef kGeneral[] = {
    {TaxData_Wizard_General::fCitizen, "", "Are you a Canadian citizen?", I, CField::TickAnswer,
     choices::kYesNo},
    {TaxData_Wizard_General::fElectionsConsent, "",
     "May the CRA give your information to "
     "Elections Canada?",
     I, CField::TickAnswer, choices::kYesNo},
    {TaxData_Wizard_General::fForeignProperty, "",
     "Did you own foreign property costing more "
     "than $100,000?",
     B, 0},
    {TaxData_Wizard_General::fSoldResidence, "", "Did you dispose of your principal residence?", B,
     0},
    {TaxData_Wizard_General::fFirstTimeFiler, "", "Is this your first return?", B, 0},
    {TaxData_Wizard_General::fInstalments, "", "Tax paid by instalments", M, 0},
    {TaxData_Wizard_General::fPoliticalContributions, "", "Federal political contributions", M, 0},
    {TaxData_Wizard_General::fCharitable, "", "Charitable donations", M, 0},
    {TaxData_Wizard_General::fGovernment, "", "Gifts to governments", M, 0},
    {TaxData_Wizard_General::fUnionDues, "", "Union or professional dues", M, 0},
    {TaxData_Wizard_General::fDisabled, "", "Do you have a disability tax credit certificate?", B,
     0},
    {TaxData_Wizard_General::fRuralSupplement, "",
     "Do you live outside a census metropolitan "
     "area?",
     B, 0},
};

const FieldDef kLastYear[] = {
    {TaxData_LastYearAmounts::fRRSPLimit, "", "RRSP deduction limit for 2022", M, 0},
    {TaxData_LastYearAmounts::fUnusedRRSP, "", "Unused RRSP contributions", M, 0},
    {TaxData_LastYearAmounts::fUnusedFedTuition, "", "Unused federal tuition amounts", M, 0},
    {TaxData_LastYearAmounts::fUnusedProvTuition, "", "Unused provincial tuition amounts", M, 0},
    {TaxData_LastYearAmounts::fCNIL, "", "Cumulative net investment loss", M, 0},
    {TaxData_LastYearAmounts::fNetCapitalLosses, "", "Net capital losses of prior years", M, 0},
    {TaxData_LastYearAmounts::fNonCapitalLosses, "", "Non-capital losses of prior years", M, 0},
    {TaxData_LastYearAmounts::fHBPBalance, "", "Home buyers' plan balance", M, 0},
    {TaxData_LastYearAmounts::fLLPBalance, "", "Lifelong learning plan balance", M, 0},
    {TaxData_LastYearAmounts::fHBPRequired, "", "Required HBP repayment for 2022", M, 0},
    {TaxData_LastYearAmounts::fLLPRequired, "", "Required LLP repayment for 2022", M, 0},
};

const FieldDef kRRSP[] = {
    {TaxData_RRSPContrib::fContribMarDec, "", "Contributions from March 2 to December 31, 2022", M,
     0},
    {TaxData_RRSPContrib::fContribJanMar, "", "Contributions from January 1 to March 1, 2023", M,
     0},
    {TaxData_RRSPContrib::fHBP, "", "Home buyers' plan repayment", M, 0},
    {TaxData_RRSPContrib::fLLP, "", "Lifelong learning plan repayment", M, 0},
    {TaxData_RRSPContrib::fTransfers, "", "Transfers", M, 0},
    {TaxData_RRSPContrib::fDesignated, "", "RRSP deduction to claim", M, 0},
};

const FieldDef kNote[] = {
    {TaxData_TaxNote::fTitle, "", "Title", T, DESC},
    {TaxData_TaxNote::fText, "", "Note", T, 0},
};
} // namespace

TaxData_Wizard_General::TaxData_Wizard_General() : CTaxData_Form(kType, KindWizard) {
    addFields(kGeneral);
}

TaxData_LastYearAmounts::TaxData_LastYearAmounts() : CTaxData_Form(kType, KindWizard) {
    addFields(kLastYear);
}

CWizData_Dependant::CWizData_Dependant() : CTaxData_Form(kType, KindWizard) {
    static const FieldTable t = [] {
        FieldTable t;
        static const char* const labels[kEntryValues] = {
            "First name",    "Last name",  "Date of birth",           "Relationship",
            "Infirm",        "Net income", "Social insurance number", "Note",
            "Lived with you"};
        // Each dependant is a headed part of the page, so its rows need not repeat its number.
        static const char* const headings[kEntries] = {
            "Dependant 1", "Dependant 2",  "Dependant 3",  "Dependant 4",
            "Dependant 5", "Dependant 6",  "Dependant 7",  "Dependant 8",
            "Dependant 9", "Dependant 10", "Dependant 11", "Dependant 12"};
        static const CField::Kind kinds[kEntryValues] = {T, T, D, I, B, M, T, T, B};
        static const int flags[kEntryValues] = {0, 0, 0, 0, 0, 0, SINNUM, 0, 0};
        static const FieldChoice relationships[] = {
            {1, "Child"}, {2, "Grandchild"}, {3, "Parent"}, {4, "Other"}, {0, nullptr}};
        for (int e = 0; e < kEntries; ++e) {
            for (int v = 0; v < kEntryValues; ++v)
                t.add(entryId(e, v), "", labels[v], kinds[v], flags[v]);
            t.choices({entryId(e, 3)}, relationships);
            t.section(entryId(e, 0), headings[e]);
        }
        return t;
    }();
    addFields(t.data(), t.size());
}

CWizData_MedExp::CWizData_MedExp() : CTaxData_Form(kType, KindWizard) {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(fFirstName, "", "Your first name", T, H)
            .add(fLastName, "", "Your last name", T, H)
            .add(fBirthDate, "", "Your date of birth", D, H)
            .add(fSpouseFirstName, "", "Spouse's first name", T, H)
            .add(fSpouseLastName, "", "Spouse's last name", T, H)
            .add(fSpouseBirthDate, "", "Spouse's date of birth", D, H)
            .add(fMedicalSelf, "", "Your medical expenses", M)
            .add(fMedicalSpouse, "", "Spouse's medical expenses", M)
            .add(fOther, "", "Other medical amount", M, H);
        for (int e = 0; e < kEntries; ++e) {
            t.addf(entryId(e, eFirstName), T, H, "", "Dependant %d: first name", e + 1);
            t.addf(entryId(e, eLastName), T, H, "", "Dependant %d: last name", e + 1);
            t.addf(entryId(e, eBirthDate), D, H, "", "Dependant %d: date of birth", e + 1);
            t.addf(entryId(e, eRelationship), I, H, "", "Dependant %d: relationship", e + 1);
            for (int k = 0; k < TaxData_T1New::kMedicalValues; ++k)
                t.addf(TaxData_T1New::dependantMedicalId(e, k), M, 0, "",
                       "Dependant %d: medical expenses %d", e + 1, k + 1);
        }
        return t;
    }();
    addFields(t.data(), t.size());
}

TaxData_RRSPContrib::TaxData_RRSPContrib() : CTaxData_Form(kType, KindWizard) {
    addFields(kRRSP);
}

TaxData_TaxNote::TaxData_TaxNote() : CTaxData_Form(0, KindNote) {
    addFields(kNote);
}
