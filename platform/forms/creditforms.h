/*
 * Declares the classes of the federal deduction, credit and special-tax forms. Each derives from
 * CTaxData_Form and carries a kType constant. The factory reads that constant to build the class
 * with its no-argument constructor, and a compile-time check makes the class's catalogue row match
 * it. All classes but the unused-type one also declare an Id enum naming their fields. Those ids
 * are the keys passed to the base's getInt, getFloat and setInt, as T1032's inline accessors show.
 * Forms are run in one of three ways: through the virtual calculate(), through a plain
 * Calculate01, or through several named steps that the caller invokes itself.
 */
#pragma once

#include "ctaxdata_form.h"
#include "formtypes.h"

// Deduction, credit and special-tax forms. Where a form's entry point is a plain
// "Calculate01" the form adds its inputs into its result; the 2022 rules come with the tax
// tables.

class TaxData_T929New : public CTaxData_Form {
public:
    // kType is what the factory's HasOwnType looks for. Because it is present, make<C> calls new
    // C(). The static_assert in the factory also fails if the catalogue lists this class under any
    // number other than FormType::T929.
    static constexpr ENUMTYPE_FORM kType = FormType::T929;
    // Enumerators are field keys and need not be contiguous or ordered: 1, 2 and 21500 sit side by
    // side. Two names given one value would read and write the same field, since getFloat and
    // setInt take only the number.
    enum Id { fIncome = 1, fExpenses = 2, L21500 = 21500 };
    TaxData_T929New();
    int Calculate01();
};

class TaxData_T1172New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1172;
    // The personal and amount fields run 1..11 without a gap, and F68270 and F68280 stand apart
    // from them. A new field needs a value unused in this enum.
    enum Id {
        F68270 = 68270,
        F68280 = 68280,
        fProvince = 1,
        fFirstName = 2,
        fLastName = 3,
        fAddress = 4,
        fSIN = 5,
        fPayments = 6,
        fAmountA = 7,
        fAmountB = 8,
        fAmountC = 9,
        fIndicatorA = 10,
        fIndicatorB = 11
    };
    TaxData_T1172New();
    int Calculate01();
    // The amount that goes to the T1, chosen by the two indicators.
    double selectedAmount() const;
};

// Cumulative net investment loss. Id 724 pairs with the last-year interview.
class TaxData_T1212New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1212;
    // fExpenses..fGrossBusinessLoss occupy 1..5, so fLastYear = 724 and F65210 cannot clash with
    // them.
    enum Id {
        F65210 = 65210,
        fLastYear = 724,
        fExpenses = 1,
        fIncome = 2,
        fAddToT1 = 3,
        fResult = 4,
        fGrossBusinessLoss = 5
    };
    TaxData_T1212New();
    int Calculate01();
};

// Investment tax credit.
class TaxData_T2038New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2038;
    enum Id {
        fT1229A = 1,
        fT1229B = 2,
        fLineC = 3,
        fT1Amount = 4,
        fLineD = 5,
        fT691Amount = 6,
        fT1AmountB = 7,
        fResult = 8,
        fResultMinTax = 9,
        fThird = 10
    };
    TaxData_T2038New();
    // No calculate() override is declared here. The form's work is split into three public steps,
    // and the caller runs them.
    void CalculateToLineC();
    void CalculateToLineD();
    void CalculateToEnd(bool minimumTax);
};

class TaxData_T2204_New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2204;
    // The ids run 1..9, then jump to 11, with 44800 and 45000 outside that run; 10 is not used.
    enum Id {
        fFlagA = 1,
        fFlagB = 2,
        fEITotal = 3,
        fInsurable = 4,
        fCPPTotal = 5,
        fPensionable = 6,
        fSelfEmployment = 7,
        fSch13 = 8,
        fIndicator = 9,
        L450 = 45000,
        fField = 11,
        L448 = 44800
    };
    TaxData_T2204_New();
    // This is an override of the base's virtual calculate(). It can therefore be reached through a
    // CTaxData_Form pointer, unlike the forms that only declare a Calculate01.
    int calculate() override;
    // The EI premiums through employment and the self-employment earnings are worked out
    // unless the amounts are entered by hand.
    bool isFieldCalculated(const CField& f) const override;
};

class CTaxData_GST370 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::GST370;
    enum Id { fFirstName = 1, fLastName = 2, fSIN = 3, fTaxYear = 4, fExpenses = 5, L457 = 45700 };
    CTaxData_GST370();
    int Calculate01();
};

// Tax on split income.
class TaxData_T1206New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1206;
    // Three separate groups share this enum: the 683xx ids, 1..13 for the inputs, outputs and
    // federal lines, and 14..16 after fFederalTax.
    enum Id {
        F68330 = 68330,
        F68340 = 68340,
        F68360 = 68360,
        fIn1 = 1,
        fIn2 = 2,
        fIn3 = 3,
        fOut1 = 4,
        fOut2 = 5,
        fOut3 = 6,
        fForSch11 = 7,
        fForT1 = 8,
        fFed1 = 9,
        fFed2 = 10,
        fFed3 = 11,
        fFed4 = 12,
        fFederalTax = 13,
        fFlag = 14,
        fSplitDividends = 15,
        fSplitOther = 16
    };
    TaxData_T1206New();
    // Two public steps with no calculate() override; the caller decides when each runs.
    void CalculateTOSI();
    void CalculateFederal();
};

class TaxData_T626_New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T626;
    enum Id { fIncome = 1, fCredit = 2 };
    TaxData_T626_New();
    int calculate() override;
};

// Alternative minimum tax.
class TaxData_T691New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T691;
    // fT1Input and fT2038 each open a block of consecutive ids, 1..10 and 20..23. fSch3A = 11 and
    // fLine95 = 24 are the first ids after those blocks, so widening either block would overlap
    // the next field.
    enum Id {
        F6782 = 6782,
        F6783 = 6783,
        F6784 = 6784,
        F6786 = 6786,
        fT1Input = 1, // ten T1 amounts: 1..10
        fSch3A = 11,
        fSch3B = 12,
        fT1170A = 13,
        fT1170B = 14,
        fT1206A = 15,
        fT1206B = 16,
        fLine65 = 17,
        fCarryOver = 18,
        fLine102 = 19,
        fT2038 = 20, // four: 20..23
        fLine95 = 24,
        fResult = 25,
        fT2209A = 26,
        fT2209B = 27,
        fT2209C = 28,
        // Indicators and guards alternate in pairs: 30/31, 32/33 and 34/35. The id 29 lies between
        // fT2209C = 28 and fIndicator1 and is not used.
        fIndicator1 = 30,
        fGuard1 = 31,
        fIndicator2 = 32,
        fGuard2 = 33,
        fIndicator3 = 34,
        fGuard3 = 35,
        fForT1 = 36,
        fPriorCarryOver = 37,
        fRegularTax = 38,
        fForQuebec = 39,
        fCarryForward = 40
    };
    TaxData_T691New();
    void CalculateToLine65andMinitaxCarryOverAndLine102();
    void CalculateToLine95();
    void CalculateToEnd();
};

class TaxData_T936New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T936;
    enum Id {
        F68080 = 68080,
        F68100 = 68100,
        F68110 = 68110,
        F68140 = 68140,
        F68150 = 68150,
        fInput = 1,
        // kInputs is a count held in the Id enum, not a field of its own. With fInput = 1 the
        // inputs are 1..8, since fInput + kInputs − 1 = 8, and fResult = 9 follows directly. The
        // value 8 is also the id of the eighth input.
        kInputs = 8,
        fResult = 9,
        fAccumulatedCapitalLoss = 10
    };
    TaxData_T936New();
    int Calculate01();
};

// Federal foreign tax credit (one per country).
class TaxData_T2209_2036 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2209;
    // Ids 1..18 run without a gap and the slip ids take 20..23, so 19 is free.
    enum Id {
        fCountry = 1,
        fIncome = 2,
        fTaxPaid = 3,
        fIncomeBase = 4,
        fKeepBase = 5,
        fT1Amount = 6,
        fSum = 7,
        fSumLess = 8,
        fAdjusted = 9,
        fFed1 = 10,
        fFed2 = 11,
        fFed3 = 12,
        fProv1 = 13,
        fProv2 = 14,
        fProv3 = 15,
        fProv4 = 16,
        fFurther1 = 17,
        fFurther2 = 18,
        fSlip1 = 20,
        fSlip2 = 21,
        fSlip3 = 22,
        fSlip4 = 23
    };
    TaxData_T2209_2036();
    void Adjust15Percent();
    int Calculate01();
};

class TaxData_T2017New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2017;
    enum Id {
        F66843 = 66843,
        F66844 = 66844,
        F66850 = 66850,
        F66883 = 66883,
        F66905 = 66905,
        fReserve = 1,
        fResult = 2
    };
    TaxData_T2017New();
    int Calculate01();
};

// Loss carry-back.
class TaxData_T1ANew : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1A;
    enum Id {
        fFullName = 1,
        fAddress = 2,
        fSIN = 3,
        fFirstName = 4,
        fLastName = 5,
        fPhone = 6,
        // The ten amount ids end at 29, directly before fSum = 30, so an eleventh amount would
        // share fSum's id. The nine income ids 10..18 leave 19 free before the first amount.
        fIncome = 10, // nine: 10..18
        fAmount = 20, // ten: 20..29
        fSum = 30,
        fIndicator = 31,
        fSch3Loss = 32,
        fLoss = 33,
        fYear1 = 34,
        fYear2 = 35,
        fYear3 = 36,
        fResult = 37
    };
    TaxData_T1ANew();
    int Calculate01();
};

class TaxData_T657New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T657;
    enum Id { fSch3 = 1, fT2017 = 2, fT936 = 3, fOther = 4, fT1A = 5, fT1B = 6, L254 = 25400 };
    TaxData_T657New();
    int Calculate01();
};

class CTaxData_T2222 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2222;
    // fDays1 is listed first but has the largest small value, 11; ids 4..10 are not used.
    enum Id { fDays1 = 11, fIncome = 1, fResidency = 2, fTravel = 3, L255 = 25500 };
    CTaxData_T2222();
    int Calculate01();
};

class TaxData_T5004 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T5004;
    enum Id { F6765 = 6765, fStreet = 1, fFullName = 2, fShelter = 3, fAmount = 4 };
    TaxData_T5004();
    int Calculate01();
};

// Election to pay CPP contributions.
class TaxData_CPT20_New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::CPT20;
    enum Id {
        fFirstName = 1,
        fLastName = 2,
        fAddress = 3,
        fSIN = 4,
        fT1Text = 5,
        fPlan = 6,
        fPlanAmount = 7,
        fElectedAmount = 8,
        fElectionKind = 9
    };
    // Six entries, matching the n range that entryId and setEntryN accept.
    static constexpr int kEntries = 6;
    // Each entry owns a band of ten ids starting at 100 + 10·(n−1). For example, n = 3 with value
    // 2 gives 100 + 20 + 2 = 122. For values 0..9, entry 1 covers 100..109 and entry 6 covers
    // 150..159, all above the fixed fields 1..9. entryId itself does not check n: n = 0 gives 90 +
    // value.
    static int entryId(int n, int value) { return 100 + (n - 1) * 10 + value; } // n 1..6

    TaxData_CPT20_New();
    int calculate() override;
    void clearEntry();
    // n is 1..6; other numbers change nothing.
    void setEntryN(int n, double a, double b, double c);
    bool hadElectedIncomeToPayCPP() const;
    // Elected on employment income (kind 1).
    bool hadElectedF399IncomeToPayCPP() const;
};

class CTaxData_T1219 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1219;
    // Only field ids and a type are declared. The class has no calculation method of its own.
    enum Id { fIn1 = 1, fIn2 = 2, fIn3 = 3, fIn4 = 4, fResult = 5 };
    CTaxData_T1219();
};

class CTaxData_T1223 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1223;
    enum Id {
        fFirstName = 1,
        fLastName = 2,
        fTaxYear = 3,
        fSIN = 4,
        fAddress = 5,
        fRemuneration = 6,
        fHousing = 7,
        L231 = 23100
    };
    CTaxData_T1223();
    int Calculate01();
};

class TaxData_T746New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T746;
    enum Id { fRefund = 1, fResult = 2 };
    TaxData_T746New();
    int Calculate01();
};

class CTaxData_T1229 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1229;
    enum Id {
        fExpenses = 1,
        fDepletion = 2,
        fForT1 = 3,
        fT2038A = 4,
        fT2038B = 5,
        // Cumulative pools at the end of 2022 and what may be claimed of them this year.
        fCDEPool = 6,
        fCDEClaim = 7,
        fCOGPEPool = 8,
        fCOGPEClaim = 9,
        fFEDEPool = 10,
        fFEDEClaim = 11
    };
    CTaxData_T1229();
    int Calculate01();
};

class CTaxData_T1170 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1170;
    enum Id { fGifts = 1, fGain = 2, fAmountA = 3, fAmountB = 4, fForT1 = 5 };
    CTaxData_T1170();
    int Calculate01();
};

// Joint election to split pension income. The election is 1 for the spouse who receives the
// split (section B) and 0 for the one who transfers it (section A).
class TaxData_T1032_New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1032;
    enum Id {
        // fRole = 60 and the election pair 10321/10322 lie outside the 1..54 block that holds the
        // sections and amounts.
        fRole = 60,
        F68026 = 68026,
        F68040 = 68040,
        F68050 = 68050,
        fSplitAmount = 10321,
        fElection = 10322,
        fMember = 1,
        fALast = 10,
        fAFirst = 11,
        fASIN = 12,
        fAAddress = 13,
        fAPostal = 14,
        fBLast = 20,
        fBFirst = 21,
        fBSIN = 22,
        fBAddress = 23,
        fBPostal = 24,
        fAgeA = 30,
        fAgeB = 31,
        fEligiblePension = 40,
        fSecondValue = 41,
        fMaxSplit = 42,
        fPensionIncome = 43,
        // Tax deducted from the pensions of the transferring spouse (section A) and of the
        // receiving spouse (section B).
        fTaxDeductedA = 44,
        fTaxDeductedB = 45,
        F5344 = 46,
        fPensionAmount = 47,
        fTransfer = 48,
        fIncomeTax = 49,
        fSharedText = 50,
        fShared1 = 51,
        fShared2 = 52,
        fShared3 = 53,
        fShared4 = 54
    };
    TaxData_T1032_New();
    // Reads and writes fElection (10322) through the base's int accessors. No range is checked
    // here, so any int is stored.
    int getElection() const { return getInt(fElection); }
    void setElection(int e) { setInt(fElection, e); }
    void CalculateMaxSplitInc();
    void CalculatePensionInc();
    void CalculateIncomeTax();
    void CalculateIncomeTaxAfterAdjustment();
    // Returns the field whose id is F5344. The enum gives that name the value 46, so this reads
    // field 46 as a float.
    double getF5344() const { return getFloat(F5344); }
    // The sections' addresses and tax deducted: the person's own always, the spouse's on a
    // coupled return; "You are" on the receiving spouse's form.
    bool isFieldCalculated(const CField& f) const override;
};

class CTaxData_T2205 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2205;
    enum Id {
        fTaxYear = 1,
        fFullName = 2,
        fSIN = 3,
        fText = 4,
        fSpouseName = 5,
        fWithdrawal = 6,
        fSecond = 7
    };
    CTaxData_T2205();
    int Calculate01();
};

class TaxData_RC267New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::RC267;
    // RC268 declares the same ids with the same values. The two classes still have their own kType
    // and catalogue rows, so changing one enum does not change the other.
    enum Id { fContributions = 1, fInput = 2, fDeduction = 3, fOther = 4 };
    TaxData_RC267New();
    int calculate() override;
};

class TaxData_RC268New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::RC268;
    enum Id { fContributions = 1, fInput = 2, fDeduction = 3, fOther = 4 };
    TaxData_RC268New();
    int calculate() override;
};

class TaxData_RC269 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::RC269;
    enum Id { fContributions = 1, fTotal = 2, fT1A = 3, fT1B = 4, fOut1 = 5, fOut2 = 6, fOut3 = 7 };
    TaxData_RC269();
    int Calculate01();
};

class TaxData_RC359 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::RC359;
    enum Id { fProvince = 1, fExcess = 2, fResultA = 3, fResultB = 4 };
    TaxData_RC359();
    int Calculate01();
};

class TaxData_RC383 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::RC383;
    enum Id {
        F58750 = 58750,
        F58810 = 58810,
        fOwn = 1,
        fTotal1 = 2,
        fTotal2 = 3,
        fTotal3 = 4,
        fTotal4 = 5,
        fResult = 6
    };
    TaxData_RC383();
    int Calculate01();
};

class TaxData_UnusedForm : public CTaxData_Form {
public:
    // Declares no field ids and no calculation method, only its type.
    static constexpr ENUMTYPE_FORM kType = FormType::Unused;
    TaxData_UnusedForm();
};

class TaxData_T90 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T90;
    // The form's own fields use 1..5. F10000 and F10026 are far outside that range.
    enum Id {
        F10026 = 10026,
        fNeeded = 1,
        fTotalA = 2,
        fTotalB = 3,
        fAmountA = 4,
        fAmountB = 5,
        F10000 = 10000
    };
    TaxData_T90();
    int Calculate01();
};

class TaxData_T224 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T224;
    enum Id { fAge = 1, fAmount = 2, fResult = 3 };
    TaxData_T224();
    int Calculate01();
};

class TaxData_T225 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T225;
    // Same ids and values as T224, but it is a separate class with its own type.
    enum Id { fAge = 1, fAmount = 2, fResult = 3 };
    TaxData_T225();
    int Calculate01();
};

class TaxData_T2043 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2043;
    enum Id { fAmount = 1, fResult = 2 };
    TaxData_T2043();
    int Calculate01();
};

class TaxData_T1B : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1B;
    enum Id { fT1Amount = 1, fRequested = 2, fResult = 3 };
    TaxData_T1B();
    int Calculate01();
};

class TaxData_T2039 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2039;
    enum Id { fAmount = 1, fResult = 2 };
    TaxData_T2039();
    int Calculate01();
};

// Multiple jurisdictions; no catalogue creates it, the province calls name it.
class TaxData_T2203 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T2203;
    // Only field ids and a type are declared here, with no calculation method.
    enum Id { fProvince = 1, fIncomeShare = 2, fTax = 3 };
    TaxData_T2203();
};
