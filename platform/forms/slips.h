#pragma once

#include "ctaxdata_form.h"
#include "formtypes.h"

// Information slips (kind slip). Box amounts have the box number as field id; the other
// values have ids from 1000 up. The issuer's name (1000) names the slip in lists. On slips that
// can be shared with the spouse (joint investments) the issuer and the amounts are the shared
// part.

#define VN_DECLARE_SLIP(Class, Type)                                                               \
    class Class : public CTaxData_Form {                                                           \
    public:                                                                                        \
        static constexpr ENUMTYPE_SLIP kType = SlipType::Type;                                     \
        Class();                                                                                   \
    }

enum SlipCommonId { fSlipIssuer = 1000, fSlipSIN = 1099 };
// The recipient's share in percent on the slips spouses can share (100 for a slip of one's own).
enum SlipShareId { fSlipSharePercent = 1090 };

// A slip that spouses can share (joint investments). Each spouse's copy holds the same shared
// amounts and the share of them that this person claims, in per cent; the linked copy holds the
// rest. The slip totals count the amounts by that share.
class CSharableSlip : public CTaxData_Form {
public:
    static constexpr double kWhole = 100.0;
    static constexpr double kNewlyShared = 50.0;

    // The share in per cent, held to 0..100 whatever was typed on the page.
    double share() const;
    void setShare(double percent);
    // The part of the shared amounts this person claims (share / 100).
    double claimedFactor() const { return share() / kWhole; }
    bool isPartlyClaimed() const { return partlyClaimed(getFloat(fSlipSharePercent)); }
    // Whether a slip with this value in its share field is claimed only in part.
    static bool partlyClaimed(double sharePercent);
    // Leaves in this object only the claimed part of the shared amounts (share then 100).
    void keepClaimedPart();
    // True after reading a file written before slips had a share; the caller decides it.
    bool shareMissingInFile() const { return m_shareMissing; }
    void clearShareMissing() { m_shareMissing = false; }

    // The shared amounts of the partner, and the rest of its share.
    void copySharedFromPartner(const CTaxData_Form* partner) override;
    int serialize(int version, const CString& key, MyDataStream& s) override;

protected:
    CSharableSlip(int type) : CTaxData_Form(type, KindSlip) {}
    // Called by each class after its fields are added: a slip starts claimed whole.
    void initShare() { setFloat(fSlipSharePercent, kWhole); }

private:
    bool m_shareMissing = false;
};

class CSlipData_T4 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T4;
    enum Id {
        fProvince = 10,
        fCPPExempt = 1001,
        fEIExempt = 1002,
        fPPIPExempt = 1003,
        fKindCode = 1004,
        fKindAmount = 1005,
        fCode = 1006,
        fCodeAmount = 1007,
        fT4F = 1008,
        fFlag85 = 1009,
        fEmploymentCode = 29,
        fFurther1 = 1010,
        fFurther2 = 1011,
        fFurther3 = 1012,
        fFurther4 = 1013,
        fFurther5 = 1014,
        fFurther6 = 1015,
        // Set with a downloaded box 24 or 26 amount.
        fBox24Flag = 1016,
        fBox26Flag = 1017
    };
    CSlipData_T4();
    // Income exempt under the Indian Act (box 71).
    bool containIndianItem() const;
    int validate(unsigned char fileKind, std::list<CString>& msgs) override;
};

class TaxData_Slip_T4A : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T4A;
    enum Id {
        fFlag1 = 1001,
        fFlag2 = 1002,
        fFlag3 = 1003,
        fFlag4 = 1004,
        fFlag5 = 1005,
        fFlag6 = 1006,
        fFlag7 = 1007,
        fBox105Kind = 1008,
        fBox124Code = 1009,
        fIndianExempt = 1010,
        fFurther = 1020 // ten further amounts: 1020..1029
    };
    TaxData_Slip_T4A();
};

class TaxData_Slip_T4AP : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T4AP;
    enum Id { fFlag = 1001, fCode = 1002, fFurther = 1003, fIndianExempt = 1004 };
    TaxData_Slip_T4AP();
};

class TaxData_Slip_T4RSP : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T4RSP;
    enum Id { fFlag = 1001, fBox24Flag = 1002 };
    TaxData_Slip_T4RSP();
};

class TaxData_Slip_T4E : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T4E;
    enum Id { fFurther1 = 1001, fFurther2 = 1002, fFurther3 = 1003, fIndianExempt = 1004 };
    TaxData_Slip_T4E();
};

VN_DECLARE_SLIP(CSlipData_T4AOAS, T4AOAS);

class TaxData_Slip_T4RIF : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T4RIF;
    enum Id { fSpousal = 1001, fPension = 1002, fFurther = 1003 };
    TaxData_Slip_T4RIF();
};

class TaxData_Slip_T5 : public CSharableSlip {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T5;
    enum Id {
        fRoyaltyFlag = 1001,
        fAnnuityFlag = 1002,
        fFurther = 1003 // four further amounts: 1003..1006
    };
    TaxData_Slip_T5();
};

class TaxData_Slip_T3 : public CSharableSlip {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T3;
    enum Id {
        fFlag = 1001,   // five flags: 1001..1005
        fFurther = 1006 // seven further amounts: 1006..1012
    };
    TaxData_Slip_T3();
};

class CSlipData_T5003 : public CSharableSlip {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T5003;
    enum Id { fShelterId = 1001, fAmount = 1002 };
    CSlipData_T5003();
};

class CSlipData_T5007 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T5007;
    enum Id { fKind = 1001, fValue = 1002, fIndianExempt = 1003 };
    CSlipData_T5007();
};

class TaxData_Slip_T5013 : public CSharableSlip {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T5013;
    enum Id { fShare = 5, fFlag = 1001, fAccountNumber = 1002, fTaxShelterId = 1003 };
    TaxData_Slip_T5013();
    // The amount boxes, in slip order (25 of them).
    static const int kAmountBoxes[25];
};

class TaxData_Slip_T4PS : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T4PS;
    TaxData_Slip_T4PS();
    static const int kAmountBoxes[13];
};

VN_DECLARE_SLIP(TaxData_Slip_T4ARCA, T4ARCA);
class TaxData_Slip_T5006 : public CSharableSlip {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T5006;
    TaxData_Slip_T5006();
};
VN_DECLARE_SLIP(TaxData_Slip_RC62, RC62);
VN_DECLARE_SLIP(CSlipData_RC210, RC210);
VN_DECLARE_SLIP(TaxData_Slip_MBShelterAssist, ManitobaShelter);
class TaxData_Slip_PRPP : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::PRPP;
    // Box 16 holds the employee's contributions of the year, box 18 the employer's.
    enum Id {
        fContractNumber = 1001,
        fVersion = 1002,
        fEmployeePriorYear = 1003,
        fEmployeeExempt = 1004,
        fEmployeePriorYearExempt = 1005
    };
    TaxData_Slip_PRPP();
};
VN_DECLARE_SLIP(TaxData_Slip_T1204, T1204);

class TaxData_Slip_NR4 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::NR4;
    enum Id { fRate = 1001 };
    TaxData_Slip_NR4();
};

class TaxData_Slip_T2202 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_SLIP kType = SlipType::T2202;
    static constexpr int kSessions = 4;
    enum SessionValue { sPartTimeMonths, sFullTimeMonths, sFees, kSessionValues };
    static int sessionId(int session, int value) { return 100 + session * 10 + value; }
    // The session's period texts, beside its values.
    enum SessionText { sFromPeriod = kSessionValues, sToPeriod };
    // Boxes 10 to 15 are texts (program, institution codes); their ids are the box numbers.
    TaxData_Slip_T2202();
};

#undef VN_DECLARE_SLIP
