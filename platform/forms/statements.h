#pragma once

#include "ctaxdata_form.h"
#include "formtypes.h"

class DependantInfoStruct;
struct NetfileGenObjParamStru;

// Statements of business, property and employment activities. The multiple ones name
// themselves by a field flagged Description (business name, property, employer).

// What the rental, farming, fishing and business statements hold besides their own
// identification, as the CRA statements ask it: the fiscal period, whether this was the last
// year of the activity, the accounting method (farming and fishing), the tax shelter
// identification number ("TS" and six digits) and the partnership business number (nine
// digits), and up to three other partners or co-owners, each a name, an address and a
// percentage. Answers are stored 1 for the first choice (yes, cash), 2 for the second, 0 when
// not answered.
struct StatementIdentification {
    enum IdentificationId {
        fPeriodStart = 40,
        fPeriodEnd = 41,
        fLastYear = 42,
        fAccounting = 43,
        fTaxShelter = 46,
        fPartnershipNumber = 47
    };
    enum PartnerValue { pName, pAddress, pShare };
    static constexpr int kPartners = 3;
    static constexpr int partnerId(int partner, int value) { return 50 + partner * 10 + value; }
};

class TaxData_T776New : public CTaxData_Form, public StatementIdentification {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T776;
    enum Id {
        fName = 1,
        fSIN = 2,
        fAddress = 3,
        fShare = 4,
        fUnits = 5,
        fRunningRental = 6,
        L8141 = 8141,
        L8230 = 8230,
        L8299 = 8299,
        L9281 = 9281,
        L9369 = 9369,
        L9936 = 9936,
        L9946 = 9946
    };
    TaxData_T776New();
    int Calculate01();
    double getIncome() const { return getFloat(L9946); }
};

class TaxData_T1163New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1163;
    enum Id {
        fFarmProvince = 9,
        fBusinessPostalCode = 10,
        fFirstName = 1,
        fLastName = 2,
        fSIN = 3,
        fFarm = 4,
        fGross = 5,
        fExpenses = 6,
        fNetIncome = 7,
        fShare = 8
    };
    TaxData_T1163New();
    int Calculate01();
    double getIncome() const { return getFloat(fNetIncome); }
};

class TaxData_T2042New : public CTaxData_Form, public StatementIdentification {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2042;
    enum Id {
        fBusinessPostalCode = 5,
        fName = 1,
        fSIN = 2,
        fFarm = 3,
        fShare = 4,
        L9659 = 9659,
        L9898 = 9898,
        L9899 = 9899,
        L9946 = 9946
    };
    TaxData_T2042New();
    int Calculate01();
    double getIncome() const { return getFloat(L9946); }
};

class TaxData_T2121New : public CTaxData_Form, public StatementIdentification {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2121;
    enum Id {
        F5345 = 5345,
        fName = 1,
        fSIN = 2,
        fBusiness = 3,
        fShare = 4,
        L8299 = 8299,
        L9368 = 9368,
        L9369 = 9369,
        L9946 = 9946
    };
    TaxData_T2121New();
    int Calculate01();
    double getIncome() const { return getFloat(L9946); }
};

// Business or professional statement (125) and commission statement (131).
class TaxData_T2125_New : public CTaxData_Form, public StatementIdentification {
public:
    enum Id {
        fT4Income = 14,
        fName = 1,
        fSIN = 2,
        fBusiness = 3,
        fKind = 4,
        fSelector = 5,
        fIndustryCode = 6,
        fShare = 7,
        fAlternativeFlag = 8,
        fAlternative = 9,
        fBusinessAddress = 10,
        fBusinessCity = 11,
        fBusinessProvince = 12,
        fBusinessPostalCode = 13,
        // Internet business activities: the web pages and websites the business earns income
        // from, and the percentage of its gross income they bring.
        fInternetSites = 44,
        fInternetIncomePercent = 45,
        fWebAddress = 90, // the first of kWebAddresses main web page or website addresses
        L8299 = 8299,
        L9368 = 9368,
        L9369 = 9369,
        L9946 = 9946
    };
    static constexpr int kWebAddresses = 5;
    static constexpr int webAddressId(int address) { return fWebAddress + address; }
    // Kind: 0 business, 1 professional.
    explicit TaxData_T2125_New(int type = FormType::T2125);
    int Calculate01();
    double getIncome() const { return getFloat(L9946); }
    // The net income the self-employment figures use: the alternative when its flag is set.
    double getNetIncome() const;
};

// Principal residence designation (147) and the legal representative's one (160).
class TaxData_T2091 : public CTaxData_Form {
public:
    enum Id {
        fFullName = 1,
        fSIN = 2,
        fProperty = 3,
        fProceeds = 4,
        fCost = 5,
        fGain = 6,
        fYears = 7
    };
    explicit TaxData_T2091(int type = FormType::T2091);
    int Calculate01();
    double getGain() const { return getFloat(fGain); }
};

// Partnership income (form): up to four activities, each of its own kind.
class CTaxData_T5013 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T5013;
    enum Id {
        fPartnership = 1,
        fAccount = 2,
        fProvince = 3,
        fSIN = 4,
        fPeriodStart = 5, // the partnership's fiscal period
        fPeriodEnd = 6,
        fTaxShelter = 7, // the tax shelter identification number on the partnership's slip
        fFurther = 200
    };
    // Activity kinds; -1 means the activity is not used.
    enum Activity {
        aNone = -1,
        aBusiness = 0,
        aProfessional = 1,
        aCommission = 2,
        aFarming = 3,
        aFishing = 4,
        aRental = 5
    };
    // An activity's accounting method and last-year answer are stored as the statements'
    // answers: 1 cash or yes, 2 accrual or no, 0 not answered.
    enum BlockValue { bKind, bGross, bExpenses, bNet, bShare, bAccounting, bLastYear };
    static constexpr int kActivities = 4;
    static constexpr int kFurtherAmounts = 12;
    static int blockId(int activity, int value) { return 100 + activity * 10 + value; }

    CTaxData_T5013();
    int Calculate01();
    int activityKind(int activity) const;
    int HaveBusinessIncome() const { return countKind(aBusiness); }
    int HaveProfessionalIncome() const { return countKind(aProfessional); }
    int HaveCommissionIncome() const { return countKind(aCommission); }
    int HaveFarmIncome() const { return countKind(aFarming); }
    int HaveFishIncome() const { return countKind(aFishing); }
    int HaveRentalIncome() const { return countKind(aRental); }
    // Selected Financial Data records: one per activity in use.
    int GetCountOfSFDForms() const;
    bool IsThisSFD(int activity) const { return activityKind(activity) != aNone; }
    // Writes the lines of one activity's Selected Financial Data record; 0.
    int ConvertToNetfile(unsigned char fileKind, int activity, NetfileGenObjParamStru& ctx);
    // The barcode's blocks: one per activity in use, as the records.
    int GetCountOfBarcodeSFDForms() const;
    // The self-employment net incomes of the activities, losses counted as 0.
    double GetTotalNonLossNetIncome() const;

private:
    int countKind(int kind) const;
};

class TaxData_T777New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T777;
    enum Id { fEmployer = 1, fSlipTotal = 2, fResult = 22900 };
    TaxData_T777New();
    int Calculate01();
    double getResult() const { return getFloat(fResult); }
};

class TaxData_T777Covid19 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T777S;
    enum Id {
        fDescription = 1,
        fDays = 2,
        fFlatRate = 3,
        fSlipTotal = 4,
        fExpenses = 5,
        fResult = 6
    };
    TaxData_T777Covid19();
    int Calculate01();
    double getResult() const { return getFloat(fResult); }
};

class TaxData_TL2_New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::TL2;
    enum Id {
        fFirstName = 1,
        fLastName = 2,
        fSIN = 3,
        fEmployer = 4,
        fMeals = 5,
        fLodging = 6,
        fResult = 7
    };
    TaxData_TL2_New();
    int Calculate01();
    double getResult() const { return getFloat(fResult); }
};

class TaxData_T1MNew : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1M;
    enum Id {
        fTaxYear = 1,
        fFirstName = 2,
        fLastName = 3,
        fSIN = 4,
        fOldAddress = 5,
        fExpenses = 6,
        fEligibleIncome = 7,
        fUnusedLastYear = 8,
        fCarryForward = 9,
        L21900 = 21900
    };
    TaxData_T1MNew();
    int Calculate01();
    double getResult() const { return getFloat(L21900); }
};

// Child care expenses; the children's entries are kept the same in both spouses' forms.
class TaxData_T778New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T778;
    enum Id {
        fIndicator2 = 6,
        fHigherIncome = 7,
        // Set by the spouse exchange of a coupled return: the other spouse claims (its
        // indicator).
        fSpouseClaims = 8,
        fIndicator = 1,
        fEarnedIncome = 2,
        fT1Input = 3,
        fSpouseAmount = 4,
        fOwnAmount = 5,
        L21400 = 21400
    };
    enum ChildValue { cName, cBirthDate, cExpenses, cWeeks, kChildValues };
    static constexpr int kChildren = 6;
    static int childId(int child, int value) { return 10 + child * 10 + value; }

    TaxData_T778New();
    void setDependantInfo(DependantInfoStruct* deps) override { m_deps = deps; }
    int Calculate01();
    void SyncWithSpouseT778(const TaxData_T778New* other);
    bool isFieldCalculated(const CField& f) const override;

private:
    DependantInfoStruct* m_deps = nullptr;
};
