#pragma once

#include "taxslip.h"

// The nineteen kinds of downloaded slip. Members named boxN hold the text of box N; the same
// text is also in boxValues.

class TaxSlipT4 : public TaxSlip {
public:
    TaxSlipT4();
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString employerName, provinceCode, cppQppExemptCode, eiExemptCode, ppipExemptCode;
};

class TaxSlipT4A : public TaxSlip {
public:
    TaxSlipT4A();
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString payerName;
};

class TaxSlipT4AP : public TaxSlip {
public:
    TaxSlipT4AP() : TaxSlip(SlipType::T4AP) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString box13, box14, box15, box16, box17, box18, box19, box20, box21, box22, box23;
};

class TaxSlipT4RSP : public TaxSlip {
public:
    TaxSlipT4RSP();
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString payerName, box16, box18, box20, box22, box24, box25, box26, box27, box28, box30;
};

class TaxSlipT4E : public TaxSlip {
public:
    TaxSlipT4E() : TaxSlip(SlipType::T4E) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString box7, box14, box15, box17, box18, box20, box21, box22, box23, box26, box30, box33,
        box37;
};

class TaxSlipT4AOAS : public TaxSlip {
public:
    TaxSlipT4AOAS() : TaxSlip(SlipType::T4AOAS) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString box18, box19, box20, box21, box22, box23;
};

class TaxSlipT4RIF : public TaxSlip {
public:
    TaxSlipT4RIF();
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString payerName, box16, box18, box20, box22, box24, box26, box28;
};

class TaxSlipT5 : public TaxSlip {
public:
    TaxSlipT5();
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString payerName;
};

class TaxSlipT3 : public TaxSlip {
public:
    TaxSlipT3() : TaxSlip(SlipType::T3) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString trustName, box21, box23, box25, box26, box30, box32, box34, box39, box49, box50, box51;
};

class TaxSlipT5007 : public TaxSlip {
public:
    TaxSlipT5007() : TaxSlip(SlipType::T5007) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString payerName, box10, box11;
};

// Partnership slips carry no issuer name: the payer name is the only name taken.
class TaxSlipT5013 : public TaxSlip {
public:
    TaxSlipT5013();
    int parseNoneBoxTagValue(const char* tagName, const char* text) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString payerName;
};

class TaxSlipRC62 : public TaxSlip {
public:
    TaxSlipRC62() : TaxSlip(SlipType::RC62) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString box10, box12;
};

class TaxSlipRC210 : public TaxSlip {
public:
    TaxSlipRC210() : TaxSlip(SlipType::RC210) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString box10;
};

class TaxSlipT5008 : public TaxSlip {
public:
    TaxSlipT5008() : TaxSlip(SlipType::T5008) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    CString box11, box13, box15, box16, box17, box18, box19, box20, box21, box22, box23;

protected:
    const char* fallbackName() const override;
};

class TaxSlipRRSPReceipt : public TaxSlip {
public:
    TaxSlipRRSPReceipt() : TaxSlip(SlipType::RRSPReceipt) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    CString rrspIssuerName, rrspNumber, rrspContractNumber, spouseContributionIndicator,
        priorYearContributionAmount, currentYearContributionAmount;

protected:
    const char* fallbackName() const override;
};

class TaxSlipMBRentalAssistSlip : public TaxSlip {
public:
    TaxSlipMBRentalAssistSlip() : TaxSlip(SlipType::ManitobaShelter) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString payerName, shelterBenefitAmount;
};

class TaxSlipPRPP : public TaxSlip {
public:
    TaxSlipPRPP() : TaxSlip(SlipType::PRPP) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString contractNumber, employeeCurrentYearAmount, employeeCurrentYearExemptAmount,
        employerAmount, employeePriorYearAmount, employeePriorYearExemptAmount,
        prppVersionDescription;
};

class TaxSlipT1204 : public TaxSlip {
public:
    TaxSlipT1204() : TaxSlip(SlipType::T1204) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    CString payerName, box82, box84;
};

// Tuition slips: at most four sessions, read from the TuitionSessionPeriods wrapper.
class TaxSlipT2202 : public TaxSlip {
public:
    static constexpr int kMaxSessions = 4;
    TaxSlipT2202() : TaxSlip(SlipType::T2202) {}
    int parseXMLData(TiXmlElement* slipElement) override;
    int toHtml(CString& out, int position) override;
    int copyToSlipData(CTaxData_Form* slip) override;
    int sessionCount = 0;
    CString fromPeriod[kMaxSessions], toPeriod[kMaxSessions], partTimeMonths[kMaxSessions],
        fullTimeMonths[kMaxSessions], eligibleFees[kMaxSessions];
};
