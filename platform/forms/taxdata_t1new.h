#pragma once

#include "ctaxdata_form.h"
#include "formtypes.h"
#include "taxcalc2022.h"

#include <QDate>

#include <list>
#include <set>
#include <vector>

class DependantInfoStruct;

// A bracket table of one jurisdiction: taxable income from which each rate applies.
struct STRUCT_TAX_STAIRS_JURISDICTION {
    struct Stair {
        double from;
        double rate;
    };
    std::vector<Stair> stairs;

    // The Schedule 2 figure of the spouse's taxable income at field 26000 over this table;
    // 0 while the table is empty.
    double CalcAlgoForSpouseF260S2(double taxableIncome, double& otherAmount) const;
};

// The T1 return (type 1). Amount fields carry the T1 line numbers of the return before 2019
// (150 total income, 236 net income, 260 taxable income, 483 the signed result ...), or the
// five-digit line where a line has no such number; these are also the ids the person's values
// by field id use. Ids below 100 are identity and answers, 700 and above the figures the
// calculation keeps for other forms.
class TaxData_T1New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1;
    enum Id {
        fBeneficiaryElection = 92,
        fHBPRepayment = 96,
        fLLPRepayment = 97,
        fHBPMinimum = 98,
        fLLPMinimum = 99,
        fRevokeElection = 760,
        fRC267Amount = 761,
        fRC268Amount = 762,
        fRC269Amount = 763,
        f31400Further = 764,
        fChildren30500 = 765,
        F52080 = 52080,
        F31217 = 31217,
        L31270 = 31270,
        F31300Child1 = 31301,
        S67650 = 67650,
        S67820 = 67820,
        S67830 = 67830,
        S67840 = 67840,
        S67860 = 67860,
        S68080 = 68080,
        S68100 = 68100,
        S68110 = 68110,
        S68150 = 68150,
        S67890 = 67890,
        // Identity, answers and filing record.
        fSIN = 1,
        fAmended = 2,
        fSeveralYears = 3,
        fPostBankrupt = 4,
        fBankrupt = 5,
        fBankruptcyDate = 6,
        fDeceasedDate = 7,
        fBirthDate = 8,
        fMaritalStatus = 9,
        fFirstName = 11,
        fLastName = 12,
        fCareOf = 13,
        fLanguage = 14,
        fEmail = 15,
        fEmail2 = 16,
        fEmailConsent = 18,
        fPhone = 19,
        fStreet = 20,
        fAddressLine2 = 21,
        fCity = 22,
        fMailProvince = 23,
        fPostalCode = 24,
        fNonCanadianAddress = 25,
        fCountry = 26,
        fProvinceName = 27,
        fSelfEmploymentProvince = 28,
        fEntryDate = 29,
        fDepartureDate = 30,
        fSpouseFirstName = 31,
        fSpouseLastName = 32,
        fSpouseSIN = 33,
        fSpouseBirthDate = 34,
        fSpouseEntryDate = 35,
        fSpouseHasBusiness = 36,
        fMaritalChange = 38,
        fMaritalChangeDate = 39,
        fSpouseChoice = 40,
        fDisabled = 41,
        // Answers stored 1 yes, 2 no, 0 not answered.
        fCitizen = 42,
        fElectionsConsent = 43,
        fForeignProperty = 44,
        fSoldResidence = 45,
        fFirstTimeFiler = 46,
        fOrganDonor = 47, // answer, as the citizenship
        fRuralSupplement = 48,
        fPensionPlanKind = 49,
        fT90Indicator = 50,
        fRentalCount = 51,
        fBusinessCount = 52,
        fProfessionalCount = 53,
        fFarmingCount = 54,
        fCommissionCount = 55,
        fFishingCount = 56,
        fInfirmDep18Plus = 57,
        fChildren0to18 = 58,
        fInfirmDepAny = 59,
        fPreparerName = 60,
        fPreparerPhone = 61,
        fPreparerAddress = 62,
        fPreparerCityLine = 63,
        fEFileNumber = 64,
        fFilingStatus = 65,
        fFilingTime = 66,
        fFilingResult = 67,
        fDDInstitution = 68,
        fDDBranch = 69,
        fDDAccount = 70,
        fDiscounterText = 71,
        fOverwriteStatus = 72,
        fRestrictedFarming = 73,
        fPartnershipText = 74,
        fAutoFillIndicator = 75,
        fAutoFillDate = 76,
        fOccupation = 77,
        fT1206Flag = 81,
        fDaysInYear = 84,
        fBankruptDays = 85,
        fDaysInCanada = 86,
        fDaysInCanada2 = 87,
        fSmallerDays = 88,
        fDeceasedFlag = 89,
        fUnder18Flag = 90,
        fSpouseRelatedFlag = 91,
        fAnswer49000 = 93,
        // Page 1: changes of name, address, phone or direct deposit (non-zero: changed), and
        // the NETFILE access code.
        fChangesAnswer = 78,
        fAccessCode = 79,
        // UCCB amount designated to a dependant; limited-partnership losses of other years
        // (supporting amount 5354).
        L11701 = 11701,
        S5354 = 5354,

        // Income.
        L101 = 101,
        L10105 = 10105,
        L10120 = 10120,
        L10130 = 10130,
        L104 = 104,
        L113 = 113,
        L114 = 114,
        L11410 = 11410,
        L115 = 115,
        L116 = 116,
        L117 = 117,
        L119 = 119,
        L11905 = 11905,
        L120 = 120,
        L180 = 180,
        L121 = 121,
        L122 = 122,
        L125 = 125,
        L160 = 160,
        L126 = 126,
        L127 = 127,
        L156 = 156,
        L128 = 128,
        L129 = 129,
        L130 = 130,
        L13010 = 13010,
        L162 = 162,
        L135 = 135,
        L164 = 164,
        L137 = 137,
        L166 = 166,
        L139 = 139,
        L168 = 168,
        L141 = 141,
        L170 = 170,
        L143 = 143,
        L144 = 144,
        L145 = 145,
        L146 = 146,
        L147 = 147,
        L150 = 150,
        // Deductions.
        L206 = 206,
        L207 = 207,
        L208 = 208,
        L20810 = 20810,
        L210 = 210,
        L212 = 212,
        L213 = 213,
        L214 = 214,
        L215 = 215,
        L217 = 217,
        L219 = 219,
        L220 = 220,
        L221 = 221,
        L222 = 222,
        L22215 = 22215,
        L223 = 223,
        L224 = 224,
        L229 = 229,
        L231 = 231,
        L232 = 232,
        L233 = 233,
        L234 = 234,
        L235 = 235,
        L236 = 236,
        L244 = 244,
        L248 = 248,
        L249 = 249,
        L250 = 250,
        L251 = 251,
        L252 = 252,
        L253 = 253,
        L254 = 254,
        L255 = 255,
        L256 = 256,
        L257 = 257,
        L260 = 260,
        // Non-refundable credits.
        L300 = 300,
        L301 = 301,
        L303 = 303,
        L305 = 305,
        L30425 = 30425,
        L30450 = 30450,
        L367 = 367,
        L308 = 308,
        L310 = 310,
        L312 = 312,
        L31205 = 31205,
        L317 = 317,
        L362 = 362,
        L31240 = 31240,
        L363 = 363,
        L369 = 369,
        L398 = 398,
        L313 = 313,
        L31350 = 31350,
        L314 = 314,
        L316 = 316,
        L318 = 318,
        L319 = 319,
        L323 = 323,
        L324 = 324,
        L326 = 326,
        L330 = 330,
        L331 = 331,
        L332 = 332,
        L335 = 335,
        L338 = 338,
        L349 = 349,
        L350 = 350,
        // Tax and credits.
        L404 = 404,
        L40424 = 40424,
        L40425 = 40425,
        L40427 = 40427,
        L405 = 405,
        L406 = 406,
        L409 = 409,
        L410 = 410,
        L412 = 412,
        L413 = 413,
        L414 = 414,
        L416 = 416,
        L417 = 417,
        L418 = 418,
        L420 = 420,
        L421 = 421,
        L42120 = 42120,
        L422 = 422,
        L428 = 428,
        L429 = 429,
        L432 = 432,
        L435 = 435,
        L437 = 437,
        L438 = 438,
        L440 = 440,
        L441 = 441,
        L448 = 448,
        L450 = 450,
        L452 = 452,
        L453 = 453,
        L45350 = 45350,
        L45355 = 45355,
        L454 = 454,
        L456 = 456,
        L457 = 457,
        L469 = 469,
        L47555 = 47555,
        L47556 = 47556,
        L476 = 476,
        L479 = 479,
        L482 = 482,
        L483 = 483,
        L484 = 484,
        L485 = 485,

        // Figures kept for other forms.
        fT1MCarryLastYear = 700,
        fSplitIncome = 701,
        fSplitDeduction = 702,
        fTaxDeductedTransfer = 703,
        fF5344 = 704,
        fAttributedWithdrawal = 705,
        fT2205Amount65Plus = 706,
        fT2205AmountUnder65 = 707,
        fT2209Adjustments = 708,
        fCPPMonths = 709,
        fQPPMonths = 710,
        fBill51AmountK = 711,
        // Totals over the foreign tax credit forms.
        fT2209Income = 712,
        fT2209TaxPaid = 713,
        fT2209NotCredited = 714,
        fT2209BusinessCredit = 715,
        // Basic federal tax the Quebec abatement is worked on (the minimum tax when it applies).
        fAbatementBase = 716,
        // Split income (T1206) deducted from net income, as part of line 23200.
        fSplitIncomeDeduction = 717,
        // Deductions forms work out (T746), as part of line 23200.
        fDeductionsFromForms = 718,
        // Net self-employment income of the statements, and the part of it Schedule 6 counts.
        fSelfEmploymentF5532 = 752,
        fSelfEmploymentForSch6 = 753,
        // Provincial tax worked out on a federal form (RC359), added to line 42800.
        fProvincialSpecialTax = 754,
        // Schedule 3: mortgage foreclosures and conditional sales repossessions.
        fMortgageForeclosure = 755,
        fConditionalSale = 756,
        // Income tax deducted on the slips, before the pension split moves part of it.
        fSlipTaxDeducted = 757,
        // Allowable business investment loss worked out on the T1212, as part of line 21700.
        fAllowableBusinessLoss = 758,
        // Taxable capital gain on gifts of property (T1170); line 12700 without Schedule 3.
        fT1170TaxableGain = 759,
        // Income tax deducted from the pension income that may be split (T1032): T4A slips
        // with a pension, RRIF payments and annuity payments. Only these move with a split.
        fPensionTaxT4A = 732,
        fPensionTaxT4RIF = 733,
        fPensionTaxAnnuity = 734,
        // The pension income that qualifies for line 31400, before the 2,000 limit (the
        // provincial pension amounts have their own limits).
        fEligiblePensionIncome = 735,
        // The dependant claimed at line 30400 (entry of the dependant record, 1 to 12; 0 none)
        // and that dependant's net income.
        fEligibleDependantEntry = 736,
        fEligibleDependantNetIncome = 737,
        // The preparer's own amounts of the credit lines that have a 2022 limit or depend on
        // the dependant record; each line claims what its limit and eligibility allow.
        fCaregiverOtherEntered = 738,
        fCaregiverChildrenEntered = 739,
        fFirefighterEntered = 767,
        fSearchRescueEntered = 795,
        fHomeBuyersEntered = 796,
        fAdoptionEntered = 797,
        fDigitalNewsEntered = 798,
        fDisabilityTransferEntered = 799,
        fTuitionFromChildEntered = 729,
        // Last year's amounts (paired with interview 2 by id).
        fRRSPLimit = 720,
        fUnusedRRSP = 721,
        fUnusedFedTuition = 722,
        fUnusedProvTuition = 723,
        fCNIL = 724,
        fNetCapitalLossesPrior = 725,
        fNonCapitalLossesPrior = 726,
        fHBPBalance = 727,
        fLLPBalance = 728,
        fMedicalSelf = 730,
        fMedicalSpouse = 731,
        // The spouse's figures, filled by the spouse exchange.
        fSpouseEmployment = 740,
        fSpousePension = 741,
        fSpouseOtherIncome = 742,
        fSpouseSelfEmployment = 743,
        fSpouseNetIncome = 744,
        fSpouseTaxableIncome = 745,
        fSpouseSplitPension = 746,
        fSpouseUCCB = 747,
        fSpouseRDSP = 748,
        fSpouseNetBeforeAdjust = 749,
        fSpouseWorkingIncome = 750,
        fSpouseSelfEmploymentGrossed = 751,
        // Figures the filing data reads.
        fFarmingLoss = 766,  // farming income (loss) before the restricted farm loss
        fL232Excluded = 768, // part of line 23200 left out of the minimum-tax test
        // The preparer's own other deductions; line 23200 adds what forms work out to it.
        fOtherDeductionsEntered = 769,
        // Set while the CPP is paid through employment only: no contributions are payable on
        // self-employment or other earnings (line 42100) and the return is not a Quebec one.
        fCPPEmploymentOnly = 787,
        // Net federal tax (line 42000) as the federal tax step left it, for the forms that
        // the provincial and later steps fill.
        fNetFederalTax = 788,
        // The preparer's own allowable business investment loss; line 21700 adds the T1212's.
        fBusinessLossEntered = 789,
        // What-if amounts of the couple optimisation and the tax planning, set only on a copy
        // of the return: interest and taxable capital gains moved between the spouses (signed),
        // and an extra income and an extra deduction.
        fInterestAdjustment = 960,
        fCapGainAdjustment = 961,
        fPlanningIncome = 962,
        fPlanningDeduction = 963,
        // Identity answers the barcode and the return XML read. The answers are stored
        // 1 yes, 2 no, 0 not answered.
        fRuralRoute = 770,
        fDateOfMove = 771,        // into the province of residence
        fHomeSameAsMailing = 772, // answer
        fSpouseUCCBRepayment = 773,
        fPostBankruptNetIncome = 774,
        fPostBankruptProvAmount = 775, // Manitoba's post-bankruptcy amount
        fAborLandBC = 776,             // answer: resided on settlement land in British Columbia
        fAborLandNL = 777,             // answer: in Newfoundland and Labrador
        fAborLandYT = 778,             // answer: in Yukon
        fTlicho = 779,                 // answer
        fDeline = 780,                 // answer
        fFirstNationId = 781,          // answer
        fYukonSettlement = 782,        // above 0: resided on Yukon First Nation settlement land
        fYukonFirstNation = 783,       // the settlement number
        fResidenceProvince = 784,      // current province of residence, 0 none
        fTsawwassenResidence = 785,    // answer
        fTsawwassenFirstNation = 786,  // answer
        // Entries only the return XML's header reads.
        fForeignAddress = 790,           // a foreign address although resident in Canada
        fState = 791,                    // state of a United States mailing address
        fNetfileAccessCode = 792,        // the NETFILE access code of a returning filer
        fPostBankruptAdjNetIncome = 793, // adjusted net income after the bankruptcy
        fNameChanged = 794,              // the name changed since the last return
        // The preparer's own security options deduction, and the half of the T1212's amount
        // added to income that line 24900 adds to it.
        fSecurityOptionsEntered = 860,
        fT1212OptionsDeduction = 861,
        // On the second spouse's return of a coupled return: what the first spouse claims of
        // the limits the couple shares (31270 and 31285); 0 on every other return.
        fFirstSpouseHomeBuyers = 862,
        fFirstSpouseHomeAccessibility = 863,
        // Medical expenses of dependant entry e (0..11), value k (0..4): 800 + 5 e + k (to 859).
        fDependantMedical = 800
    };
    static constexpr int kDependantEntries = 12;
    static constexpr int kMedicalValues = 5;
    static int dependantMedicalId(int entry, int value) {
        return fDependantMedical + entry * kMedicalValues + value;
    }

    TaxData_T1New();

    static STRUCT_TAX_STAIRS_JURISDICTION m_taxStairs;

    void setDependantInfo(DependantInfoStruct* deps) override { m_deps = deps; }
    DependantInfoStruct* dependantInfo() const { return m_deps; }

    // Answers from the return's own values (tax year 2022).
    CString ConstructFullName() const;
    CString GetFullAddressWithoutPostcode() const;
    // The street part of the mailing address, as filed: the street line, then the second
    // address line and "RR " with the rural route, each after one blank; no city or province.
    CString GetStreetAddress() const;
    int GetAge() const;
    int GetSpouseAge() const;
    int GetBirthMonth() const;
    bool IsAgeNotUnder65() const { return GetAge() >= 65; }
    bool IsAgeUnder18() const { return GetAge() < 18; }
    bool IsSpouseAgeNotUnder65() const { return GetSpouseAge() >= 65; }
    bool IsSpouseAgeNotUnder18() const { return GetSpouseAge() >= 18; }
    bool HasSpouse() const;
    bool HasMaritalChange() const;
    bool CanClaimSpouse() const;
    bool canClaimSch2() const { return CanClaimSpouse(); }
    bool canClaimT1032() const { return CanClaimSpouse(); }
    bool IsWidowedInTaxYear() const;
    bool IsImmigrant() const;
    bool IsEmmigrant() const;
    bool IsSpouseImmigrant() const;
    bool shouldProrateAsImmigrant() const { return IsImmigrant() || IsEmmigrant(); }
    bool IsBankrupt() const;
    bool IsPostBankrupt() const;
    int GetBankruptDaysInTaxYear() const;
    int GetBankruptMonthsInTaxYear() const;
    bool IsDeceased() const;
    bool KnowDeceasedDate() const;
    bool IsDeceasedForEfileReporting() const;
    bool IsNonRefTaxCreditAllUsed() const;
    bool isDonorInfoNeeded() const;
    bool isEligibleForCAI() const;
    bool isProvEligibleForCAI() const;
    bool HasSelfEmploymentIncome() const;
    // Self-employment including partnership income.
    bool HasSelfEmploymentIncome2() const;
    double getSelfEmploymentIncomeWithoutLoss() const;
    // Self-employment earnings for the Canada plan (cpp) and for the Quebec plan (qpp).
    void getSelfEmploymentIncomeForCPP(double& cpp, double& qpp) const;
    // The spouse's net income (line 23600) for the spouse amount (true) and for Schedule 2
    // (false).
    double getSpouseNetIncForSpouseCredit(bool forSpouseAmount) const;
    double getBill51AmountK() const { return getFloat(fBill51AmountK); }
    bool isCPT30AnswerNeeded() const;
    // Whether the self-employment election lines 372 and 374 of Schedule 8 apply, given the
    // receiving form's election state.
    int isField372Allowed(int electionState) const;
    int isField374Allowed(int electionState) const;
    void GetIncomeThresholds(std::list<double>& thresholds) const;
    // Whether every calculation clears the spouse's details (clearSpouseInfo): a return that can
    // claim neither a spouse amount, Schedule 2 nor a T1032.
    bool clearsSpouseInfo() const {
        return !CanClaimSpouse() && !canClaimSch2() && !canClaimT1032();
    }
    void clearSpouseInfo();
    // Last year's amounts the calculation copied here from the form that holds them (Schedule 7,
    // Schedule 11, the T1212) when it last ran.
    void setCopiedFromForms(std::set<int> ids) { m_copiedFromForms = std::move(ids); }
    // Besides the calculated lines: the spouse's details while they are cleared, and the
    // amounts copied from a form.
    bool isFieldCalculated(const CField& f) const override;
    void SyncWithSpouseMailingAddr(const TaxData_T1New* other);

    // The tax deducted from the pension income that may be split: the three amounts above.
    double pensionTaxDeducted() const;
    // Of a couple, whether this person claims the amounts for the family's children and
    // dependants where only one spouse may (the one with the higher net income; of equal
    // incomes, the one with the lower SIN). True without a spouse.
    bool claimsFamilyAmounts() const;
    // Medical expenses of line 33099 (self, spouse, children under 18) and, one by one, those of
    // the other dependants of line 33199, from the medical values the return holds.
    double medicalExpensesSelfFamily() const;
    std::vector<taxcalc2022::MedicalDependant> medicalExpensesOtherDependants() const;

    // The age amount: max, less rate x income above the threshold, prorated daysA / daysB;
    // 0 without a claim.
    static double CalculateAgeAmount(bool claim, double netIncome, int daysA, int daysB,
                                     double maxAmount, double threshold, double rate);

    // Calculation steps, in the order the person's calculation calls them.
    void CalculateLine213ByWorkSheet();
    void CalculateTotalIncome(int pass);
    void CalculateNetIncomeBeforeCCT();
    void CalculateNetIncomeAfterCCT(int pass);
    void CalculateTaxableIncome(int pass);
    void CalculateLine314ByWorkSheet();
    // The credit lines worked out from the return's own facts (disability, caregivers, medical
    // expenses) and the 2022 limits of the lines the preparer enters; run first by the step
    // below.
    void CalculateCreditLines();
    // What the return claims of the limits a couple shares, from what is entered (31270) and
    // what Schedule 12 put on 31285: the lesser of that and the limit less what the first
    // spouse claims.
    double homeBuyersClaim() const;
    double homeAccessibilityClaim() const;
    void CalculateField350AndField410_414();
    void CalculateFedTax1stStep();
    void CalculateField404();
    void CalculateField429AndNonResiSurTax();
    void CalculateLine440ByWorkSheet();
    void CalculateField406();
    void CalculateField417(bool minimumTax);
    void CalculateFedTax();
    void CalculateBeforeLine437(int pass);
    void CalculateBalance(int pass);

    // The taxpayer's SIN must be there and the taxpayer's and spouse's SINs, where entered,
    // must be nine digits with a right check digit; the mailing address must have a street,
    // PO box or rural route, a city and, in Canada, a province and postal code (abroad, a
    // country); a Canadian postal code must be one and fit the mailing province: the filing
    // documents carry them.
    int validate(unsigned char fileKind, std::list<CString>& msgs) override;
    // A Canadian postal code that is none, or not one of the mailing province's.
    CString entryProblem(int fieldId) const override;

    // Reads the preparer's other deductions (line 23200) and allowable business investment
    // loss (line 21700) from the line in a file written before each entry had a field of its
    // own.
    int serialize(int version, const CString& key, MyDataStream& s) override;

private:
    // What a body written before the credit lines were worked out had entered on them.
    void takeEnteredCreditLines();
    // The what-if amounts of a planning copy that count as income.
    double whatIfIncome() const;
    DependantInfoStruct* m_deps = nullptr;
    std::set<int> m_copiedFromForms;
};
