#pragma once

#include "ctaxdata_form.h"
#include "formtypes.h"

class DependantInfoStruct;

// Federal schedules. Each class declares its fields once (in schedules.cpp); the named methods
// are the entry points the person's calculation calls.

class TaxData_Sch1_Old : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch1Old;
    TaxData_Sch1_Old();
};

// Amounts transferred from the spouse.
class TaxData_Sch2 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch2;
    enum Id {
        F36100 = 36100,
        fClaim = 1,
        fOwnFlag = 2,
        fDaysInYear = 3,
        fDaysInCanada = 4,
        fSpouse65 = 5,
        fSpouse18 = 6,
        fCanClaim = 7,
        fImmigrantMember = 8,
        fSpouseAge = 10,
        fSpousePension = 11,
        fSpouseDisability = 12,
        fSpouseTuition = 13,
        fSpouseCaregiver = 14,
        fSpouseTaxable = 15,
        fStairAmount = 16,
        fStairOther = 17,
        fAgeAmount = 18,
        // The spouse's amounts added up, the spouse's income as the transfer counts it, and
        // the credits the spouse claims before any transfer (lines 30000 to 31350 and the
        // tuition they claim); the last is entered when the spouse's return is not in the file.
        fSpouseAmounts = 19,
        fSpouseIncome = 20,
        fSpouseCredits = 21,
        fTotal = 36000
    };
    TaxData_Sch2();
    int Calculate01();
    int serialize(int version, const CString& key, MyDataStream& s) override;
    bool isFieldCalculated(const CField& f) const override;
};

// Capital gains (or losses), with a table of equity rows that can grow.
class CTaxData_Schedule_3 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch3;
    enum Id {
        F11000 = 11000,
        F13200A = 13200,
        F13200B = 13201,
        fGiftAmount3 = 13202,
        F17900 = 17900,
        fDeceased = 1,
        fT2091Gains = 2,
        fT1170A = 3,
        fT1170B = 4,
        fT1Amount = 5,
        fT2017 = 6,
        fSlipGains = 7,
        fEquitySelector = 8,
        fEquityRows = 9,
        fMortgage = 10,
        fConditionalSale = 11,
        // The equity rows the last auto-fill wrote: the first row and how many.
        fAutoFillFirstRow = 12,
        fAutoFillRows = 13,
        L10600 = 10600,
        L10700 = 10700,
        L15199 = 15199,
        L15300 = 15300,
        L15500 = 15500,
        L15800 = 15800,
        L16100 = 16100,
        L16500 = 16500,
        L17400 = 17400,
        L17600 = 17600,
        L17800 = 17800,
        L19700 = 19700,
        L19900 = 19900,
        L12700 = 12700
    };
    // Equity row r, value k: description, units, year acquired, proceeds, cost, outlays, gain.
    enum RowValue { rDescription, rUnits, rYear, rProceeds, rCost, rOutlays, rGain, kRowValues };
    static constexpr int kMaxEquityRows = 2000;
    static int equityId(int row, int value) { return 100000 + row * 10 + value; }

    CTaxData_Schedule_3();
    int equityRowCount() const { return m_rows; }
    // Grows the equity table to n rows (never shrinks); returns the row count.
    int AllocateMoreEquityEntries(int n);

    void CalculateBeforeLine193();
    void CalculateToEnd();
    void getMortgageForClosureAndConditionSale(double& mortgage, double& conditionalSale) const;

    void copyData(const CTaxData_Form* other) override;
    int serialize(int version, const CString& key, MyDataStream& s) override;

private:
    int m_rows = 0;
};

// Investment income, with the payer entries filled from T5 slips.
class TaxData_Sch4 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch4;
    enum Id {
        fEligibleActual = 1,
        fEligibleTaxable = 2,
        fOtherActual = 3,
        fOtherTaxable = 4,
        fInterest = 5,
        fForeign = 6,
        fCarrying = 7,
        fOverflowA = 150,
        fOverflowB = 151,
        fOutTaxableDividends = 20,
        fOutOtherDividends = 21,
        fOutInterest = 22,
        fOutCarrying = 23,
        fOut5 = 24,
        fOut6 = 25,
        fOut7 = 26,
        fOut8 = 27
    };
    static constexpr int kEntriesA = 10, kEntriesB = 4;
    static int entryAmountA(int i) { return 100 + 2 * i; }
    static int entryPayerA(int i) { return 101 + 2 * i; }
    static int entryAmountB(int i) { return 130 + 2 * i; }
    static int entryPayerB(int i) { return 131 + 2 * i; }

    TaxData_Sch4();
    int Calculate01();
};

// Spouse and dependant amounts.
class TaxData_Sch5 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch5;
    enum Id {
        fClaim30400 = 21,
        fTopCheckbox = 22,
        F55295 = 55295,
        fClaimSpouse = 1,
        // The dependant claimed at line 30400 (entry of the dependant record, 1 to 12) and
        // that dependant's net income, worked out from the dependant record.
        fDependantEntry = 23,
        fDependantNetIncome = 24,
        // The preparer's own amounts of lines 30400 (used without an eligible dependant in the
        // dependant record) and 30425.
        fDependantAmountEntered = 25,
        fCaregiverEntered = 26,
        fSmallerDays = 10,
        fDaysInCanada = 11,
        fBankruptDays = 12,
        fDaysInYear = 13,
        // The claimant's own net income, taxable income and net income before adjustments,
        // as the T1 has them: working figures, not lines of the schedule.
        fNetIncome = 14,
        fT1AmountB = 15,
        fT1AmountC = 16,
        fMaritalChange = 17,
        fHasSpouse = 18,
        fCanClaimSpouse = 19,
        fSpouseNetIncome = 20,
        L303 = 303,
        L305 = 305,
        L30425 = 30425,
        L30450 = 30450
    };
    TaxData_Sch5();
    void setDependantInfo(DependantInfoStruct* deps) override { m_deps = deps; }
    int Calculate01();
    int serialize(int version, const CString& key, MyDataStream& s) override;

private:
    DependantInfoStruct* m_deps = nullptr;
};

// Canada workers benefit.
class TaxData_Sch6 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch6;
    enum Id {
        fBasicCWBAnswer = 19,
        F38105 = 38105,
        F38107 = 38107,
        F38109 = 38109,
        fSpouseChoice = 1,
        fIndicator1 = 2,
        fIndicator2 = 3,
        fIndicator3 = 4,
        fWorkingIncome = 5,
        fOwnAmount = 6,
        fSmaller = 7,
        fSelfEmployment = 8,
        fSpouseIncome = 9,
        fSpouseSelfEmployment = 10,
        fSpouseMember = 11,
        fSpouseAmount1 = 12,
        fSpouseAmount2 = 13,
        fSpouseAmount3 = 14,
        fSpouseInt = 15,
        fMainProvince = 16,
        fAnswerS = 17,
        fInNetfile = 18,
        fT90Amount1 = 20,
        fT90Amount2 = 21,
        // Adjusted net income of this person and of the spouse, whether the benefit is worked
        // out for a family, whether the spouse is eligible for the disability tax credit, and
        // the two parts of the benefit.
        fAdjustedNetIncome = 22,
        fSpouseAdjustedNetIncome = 23,
        fFamily = 24,
        fSpouseDisabled = 25,
        fBasicAmount = 26,
        fDisabilitySupplement = 27,
        // Of a couple: the working income left out of the family's adjusted net income, and
        // the adjusted family net income the benefit is reduced on.
        fWorkingIncomeExemption = 28,
        fFamilyNetIncome = 29,
        L453 = 45300
    };
    TaxData_Sch6();
    void setDependantInfo(DependantInfoStruct* deps) override { m_deps = deps; }
    bool isInNetfile() const { return getBool(fInNetfile); }
    int Calculate01();
    // The spouse's disability comes from the spouse's Schedule 6: while only this spouse holds
    // one (the spouse member the exchange sets), the preparer answers it.
    bool isFieldCalculated(const CField& f) const override;

private:
    DependantInfoStruct* m_deps = nullptr;
};

// RRSP contributions. Ids 720 and 721 pair with the last-year interview, 801 to 803 and the
// 246xx lines with the RRSP interview.
class TaxData_Sch7 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch7;
    enum Id {
        fSpouseContribMarDec = 804,
        fSpouseContribJanMar = 805,
        fLimit = 720,
        fUnused = 721,
        fContribMarDec = 801,
        fContribJanMar = 802,
        fDesignated = 803,
        L24500 = 24500,
        L24600 = 24600,
        L24620 = 24620,
        L24640 = 24640,
        fSlipHBP = 810,
        fSlipLLP = 811,
        fEarnedIncome = 812,
        fCarryForward = 813,
        fHBPParticipant = 820,
        fLLPParticipant = 821,
        L20800 = 20800
    };
    TaxData_Sch7();
    int Calculate01();
};

class TaxData_Sch8 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch8Old;
    TaxData_Sch8();
};

// Donations and gifts. Ids 9001 and 9002 pair with the general interview.
class TaxData_Sch9 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch9;
    enum Id {
        L33700 = 33700,
        L33900 = 33900,
        fCharitable = 9001,
        fGovernment = 9002,
        fSlipT4 = 3,
        fSlipT4A = 4,
        fNetIncome = 5,
        fDeceased = 6,
        fT1Amount = 7,
        fTaxableIncome = 8,
        fTotal = 9,
        // Donations moved from or to the spouse (signed), set only on a planning copy.
        fAdjustment = 10,
        L340 = 34000,
        L349 = 34900
    };
    TaxData_Sch9();
    int Calculate01();
    // The gifts entered on the schedule (charitable and government), slips left out.
    double donationsAmount() const { return getFloat(fCharitable) + getFloat(fGovernment); }
};

// Tuition. Id 722 pairs with the last-year interview.
class TaxData_Sch11 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch11;
    enum Id {
        fUnusedFed = 722,
        fTuitionA = 1,
        fTuitionB = 2,
        fThird = 3,
        fT1AmountA = 4,
        fIncomeValue = 5,
        fCreditsSum = 6,
        fT1206Amount = 7,
        fTrainingLimit = 8,
        fTransferable = 9,
        fCarryForward = 10,
        fIndicatorA = 11,
        fIndicatorB = 12,
        fPartTimeMonths = 13,
        fFullTimeMonths = 14,
        // What the transfer of fTransferable may be: at most 5,000 less this year's claim.
        fTransferred = 15,
        L32300 = 32300
    };
    TaxData_Sch11();
    int Calculate01();
    // The unused amount carried forward to next year.
    double getF59140() const { return getFloat(fCarryForward); }
};

class TaxData_Sch12_2016 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch12;
    enum Id { fExpenses = 1, fResult = 2 };
    TaxData_Sch12_2016();
    int Calculate01();
};

// EI premiums on self-employment.
class TaxData_Sch13 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch13;
    enum Id {
        F53550 = 53550,
        fSelfEmployment = 1,
        fT1Sum = 2,
        fIndicator = 3,
        fResultA = 4,
        fResultB = 5,
        fForT2204 = 6,
        F54493 = 54493,
        F54494 = 54494
    };
    TaxData_Sch13();
    int calculate() override;
};

class TaxData_Sch14 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch14;
    enum Id { fHasSpouse = 1, fAge = 2, fClaimed = 3, fRural = 4, fAmount = 5 };
    TaxData_Sch14();
    bool isClaimed() const { return getBool(fClaimed); }
    int Calculate01();
};

// Fields and entry points shared by Schedule 8 and RC381 (CPP and QPP contributions).
class CppContributionForm : public CTaxData_Form {
public:
    enum Id {
        F50372 = 50372,
        F50374 = 50374,
        fCPPMonths = 1,
        fQPPMonths = 2,
        fSEAmountA = 3,
        fSEAmountB = 4,
        fCPT20A = 5,
        fCPT20B = 6,
        fAge = 7,
        fDeceased = 8,
        fCPT30Needed = 9,
        fElectionState = 10,
        f372Allowed = 11,
        f374Allowed = 12,
        fIncomeFlag = 13,
        fSlipFlagA = 14,
        fSlipFlagB = 15,
        fCountA = 16,
        fCountB = 17,
        fBox16 = 18,
        fBox17 = 19,
        fCPPEarnings = 20,
        fQPPEarnings = 21,
        fF5548 = 24,
        fF50339 = 25,
        fT1Flag = 26,
        fMonthsLeft = 27,
        fTotal = 28,
        fBill51K = 29,
        fElectionFlag = 30,
        fElectedAmount = 31,
        fOut1 = 32,
        fOut2 = 33,
        fOut3 = 34,
        fOut4 = 35,
        fOut5 = 36,
        fOut6 = 37,
        fUnderDeduction = 38
    };
    int Calculate01();
    // Months of 0 with contributions present count as a whole year.
    void mockCPPQPPMonthIfNeeded();
    // The T1 lines, in order: 30800 and 31000 (base contributions on employment and on
    // self-employment), 22215 and 22200 (enhanced contributions), 42100 (payable on
    // self-employment), 44800 (overpayment).
    void getCPPRelatedAmounts(double& a, double& b, double& c, double& d, double& e,
                              double& f) const;

protected:
    explicit CppContributionForm(int type);
};

class TaxData_Sch8_14 : public CppContributionForm {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::Sch8;
    TaxData_Sch8_14();
    double getEmpUnderDeduction() const { return getFloat(fUnderDeduction); }
};

class TaxData_RC381 : public CppContributionForm {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::RC381;
    // A resident of Quebec: the net business income of the Quebec return, when it differs
    // from the T1's self-employment income.
    enum { F50371 = 50371 };
    TaxData_RC381();
    double getUnderDeduction() const { return getFloat(fUnderDeduction); }
};
