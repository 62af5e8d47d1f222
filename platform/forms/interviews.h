#pragma once

#include "ctaxdata_form.h"
#include "formtypes.h"

// Interview data (kind interview, types 1 to 5) and tax notes. An interview value carries the
// same field id as the form value it is exchanged with (the T1, Schedules 7, 9 and 11, the
// T1212), so reading and writing an interview pairs values by id.

class TaxData_Wizard_General : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_TAXWIZARD kType = WizardType::General;
    // Choices and amounts with the T1's ids; the donations with Schedule 9's.
    enum Id {
        fCitizen = 42,
        fElectionsConsent = 43,
        fForeignProperty = 44,
        fSoldResidence = 45,
        fFirstTimeFiler = 46,
        fInstalments = 476,
        fPoliticalContributions = 409,
        fUnionDues = 212,
        fDisabled = 41,
        fRuralSupplement = 48,
        fCharitable = 9001,
        fGovernment = 9002
    };
    TaxData_Wizard_General();
};

class TaxData_LastYearAmounts : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_TAXWIZARD kType = WizardType::LastYearAmounts;
    // The T1's ids 720 to 728; 720 and 721 also on Schedule 7, 722 on Schedule 11, 724 on the
    // T1212; 723 is the province managers' amount 11001.
    enum Id {
        fRRSPLimit = 720,
        fUnusedRRSP = 721,
        fUnusedFedTuition = 722,
        fUnusedProvTuition = 723,
        fCNIL = 724,
        fNetCapitalLosses = 725,
        fNonCapitalLosses = 726,
        fHBPBalance = 727,
        fLLPBalance = 728,
        // The repayments the last assessment requires for 2022 (the T1's ids 98 and 99).
        fHBPRequired = 98,
        fLLPRequired = 99
    };
    static constexpr int kProvincialAmountId = 11001;
    TaxData_LastYearAmounts();
};

class CWizData_Dependant : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_TAXWIZARD kType = WizardType::Dependants;
    static constexpr int kEntries = 12;
    static constexpr int kNameLength = 79;
    // Per entry: two names, four values, two texts, one more value.
    enum EntryValue {
        eFirstName,
        eLastName,
        eBirthDate,
        eRelationship,
        eInfirm,
        eNetIncome,
        eSIN,
        eNote,
        eLivesWith,
        kEntryValues
    };
    static int entryId(int entry, int value) { return 100 + entry * 10 + value; }
    CWizData_Dependant();
};

class CWizData_MedExp : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_TAXWIZARD kType = WizardType::MedicalExpenses;
    enum Id {
        fFirstName = 1,
        fLastName = 2,
        fBirthDate = 3,
        fSpouseFirstName = 4,
        fSpouseLastName = 5,
        fSpouseBirthDate = 6,
        fMedicalSelf = 730,
        fMedicalSpouse = 731,
        fOther = 7
    };
    // Per dependant entry: two names, two values, and five medical values with the T1's ids.
    enum EntryValue { eFirstName, eLastName, eBirthDate, eRelationship, kEntryValues };
    static constexpr int kEntries = 12;
    static int entryId(int entry, int value) { return 100 + entry * 10 + value; }
    CWizData_MedExp();
};

class TaxData_RRSPContrib : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_TAXWIZARD kType = WizardType::RrspContributions;
    // Schedule 7's ids.
    enum Id {
        fContribMarDec = 801,
        fContribJanMar = 802,
        fHBP = 24600,
        fLLP = 24620,
        fTransfers = 24640,
        fDesignated = 803
    };
    TaxData_RRSPContrib();
};

class TaxData_TaxNote : public CTaxData_Form {
public:
    enum Id { fTitle = 1, fText = 2 };
    TaxData_TaxNote();
};
