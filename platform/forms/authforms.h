#pragma once

#include "ctaxdata_form.h"
#include "formtypes.h"
#include "templateexpander.h"

#include <list>

class QIODevice;

// Authorisation, filing and banking forms. Where a form needs the EFILER password for a
// request it holds it in memory only: it is no field, so it is never stored, copied, compared
// or shown.

class CTaxData_T1DD : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1DD;
    enum Id {
        fFirstName = 1,
        fLastName = 2,
        fSIN = 3,
        fStreet = 4,
        fLine2 = 5,
        fCity = 6,
        fProvince = 7,
        fT1Text = 8,
        fInstitution = 9,
        fBranch = 10,
        fAccount = 11
    };
    CTaxData_T1DD();
    int Calculate01();
    int validate(unsigned char fileKind, std::list<CString>& msgs) override;
};

class CTaxData_RC71 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::RC71;
    enum Id {
        fDiscounterName = 1,
        fDiscounterCode = 2,
        fAddress = 3,
        fPhone = 4,
        fFirstName = 5,
        fLastName = 6,
        fSIN = 7,
        fClientAddress = 8,
        fFullName = 9,
        fT1Text = 10,
        fAmount = 11,
        fESignRequest = 10005
    };
    CTaxData_RC71();
    int Calculate01();
    // Sending the RC71 for e-signature and asking the signature's status.
    std::vector<FormPageCommand> pageCommands() const override;
};

// Holds the EFILER password for the time a calculation and a filing need it.
class EfilerPasswordHolder {
public:
    void setEfilerPassword(const CString& password) { m_password = password; }
    const CString& efilerPassword() const { return m_password; }
    void clearEfilerPassword();

protected:
    ~EfilerPasswordHolder() { clearEfilerPassword(); }

private:
    CString m_password;
};

// The EFILE number and the representative identifier, which the calculation writes from
// Preferences when they hold one: told at every calculation, so that the form's page shows
// them read-only then.
class PreferencesNumbers {
public:
    void setFromPreferences(bool efileNumber, bool repId) {
        m_efileNumber = efileNumber;
        m_repId = repId;
    }

protected:
    // Whether the field is the EFILE number or the identifier (by the form's ids) while
    // Preferences hold it.
    bool fromPreferences(const CField& f, int efileNumberId, int repIdId) const {
        return (m_efileNumber && f.id() == efileNumberId) || (m_repId && f.id() == repIdId);
    }

private:
    bool m_efileNumber = false;
    bool m_repId = false;
};

class TaxData_T183New : public CTaxData_Form,
                        public EfilerPasswordHolder,
                        public PreferencesNumbers {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T183;
    enum Id {
        fReFile = 1,
        fT1Text = 2,
        fBusinessName = 3,
        fEFileNumber = 4,
        fRepID = 5,
        fSoftwareCode = 6,
        fPreAssessment = 7,
        fPostAssessment = 8,
        fSignTimeText = 11,
        fSignTimeSet = 12,
        fFirstName = 13,
        fLastName = 14,
        fSIN = 15,
        fFullName = 16,
        fT1Amount = 20, // five: 20..24
        fHasT1DD = 25,
        fDCN = 26,
        fPreparerAuthorized = 27, // the preparer may represent the taxpayer
        fAuthorizationExpiry = 28,
        fNOARetrieval = 29, // the preparer may retrieve the notice of assessment
        fESignRequest = 10002,
        fSignDate = 10003
    };
    TaxData_T183New();
    int Calculate01();
    bool isFieldCalculated(const CField& f) const override;
    // The document control number must be there: EFILE sends it as the return's control
    // number.
    int validate(unsigned char fileKind, std::list<CString>& msgs) override;
    // Sending the T183 for e-signature and asking the signature's status.
    std::vector<FormPageCommand> pageCommands() const override;
    bool hasSignDate() const { return getDate(fSignDate).isValid(); }
    // The document control number.
    CString getDCN() const { return getText(fDCN); }
};

class CTaxData_T1153 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1153;
    enum Id {
        fBusinessName = 1,
        fDiscounterCode = 2,
        fBusinessAddress = 3,
        fEFileNumber = 4,
        fBusinessCity = 5,
        fBusinessProvince = 6,
        fBusinessPostcode = 7,
        fFullName = 8,
        fSIN = 9,
        fStreet = 10,
        fAmount = 11,
        fCity = 12,
        fProvinceName = 13,
        fT1Text = 14
    };
    CTaxData_T1153();
};

class TaxData_T1135New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1135;
    enum Id {
        fFirstName = 1,
        fInitial = 2,
        fLastName = 3,
        fSIN = 4,
        fStreet = 5,
        fCity = 6,
        fProvince = 7,
        fPostalCode = 8,
        fPhone = 9,
        fCountry = 10,
        fPeriodStart = 11,
        fPeriodEnd = 12,
        fAmended = 13,
        fFilingStatus = 14,
        fFilingTime = 15,
        fConfirmation = 16,
        fEntityType = 17,
        fMember = 18,
        fFullName = 19,
        fOverwrite = 20,
        fCategory = 30,
        fForeignCountry = 31,
        fMaxCost = 32,
        fYearEndCost = 33,
        fIncome = 34,
        fGain = 35
    };
    TaxData_T1135New();
    int calculate() override;
    // The taxpayer's SIN, names and Canadian mailing address the statement is filed with.
    int validate(unsigned char fileKind, std::list<CString>& msgs) override;
    // Reporting entity type 0 is an individual.
    bool isIndividual() const { return getInt(fEntityType) == 0; }
    // Writes the statement between its first and its end part: the template texts
    // "t1135part2" and "t1135part3" of the map, filled with the form's values. 0 when written,
    // else the template expander's code.
    int getT1135XMLContent(QIODevice* out, TemplateKeys& keys);
};

class CTaxData_T1ADJ : public CTaxData_Form, public PreferencesNumbers {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1ADJ;
    enum Id {
        fDate = 1,
        fRepID = 2,
        fEFileNumber = 3,
        fTaxYear = 4,
        fName = 5,
        fSIN = 6,
        fChange = 7,
        fLine = 8,
        fAmount = 9,
        fTime = 10
    };
    CTaxData_T1ADJ();
    int Calculate01();
    bool isFieldCalculated(const CField& f) const override;
};

class TaxData_T1013New : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1013;
    enum Id {
        fDate = 1,
        fPhone = 2,
        fRepID = 3,
        fRepFirstName = 4,
        fRepLastName = 5,
        fGroupID = 6,
        fGroupName = 7,
        fBusinessNumber = 8,
        fBusinessName = 9,
        fMailAddress = 10,
        fRepPhone = 11,
        fSoftwareCode = 12,
        fFirstName = 13,
        fLastName = 14,
        fSIN = 15,
        fTaxpayerPhone = 16,
        fFilingStatus = 17,
        fFilingTime = 18,
        fConfirmation = 19,
        fErrorText = 20,
        fLevel = 21,
        fOnlineAccess = 22,
        fSignDate = 10004
    };
    TaxData_T1013New();
    int calculate() override;
    // The taxpayer's SIN and names the authorisation is filed under.
    int validate(unsigned char fileKind, std::list<CString>& msgs) override;
    bool hasSignDate() const { return getDate(fSignDate).isValid(); }

    // The EFILER number the request goes out under; held for the request, never stored.
    void setTransmitterNumber(const CString& number) { m_transmitter = number; }
    const CString& transmitterNumber() const { return m_transmitter; }
    // Writes the request body from the template texts "t1013part1", "t1013part2" and
    // "t1013partend" of the map (the release keys filled by the caller, the rest by the form).
    // 0 when written; kNotOnline for an authorisation without online access; else the template
    // expander's code.
    int getT1013XMLContent(QIODevice* out, TemplateKeys& keys);
    static constexpr int kNotOnline = 10;

private:
    CString m_transmitter;
};

// Pre-authorised debit agreement.
class TaxData_T185 : public CTaxData_Form, public EfilerPasswordHolder {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T185;
    enum Id {
        fBusinessName = 1,
        fEFileNumber = 2,
        fSoftwareCode = 3,
        fFirstName = 4,
        fLastName = 5,
        fSIN = 6,
        fAmount = 7,
        fOwnAmount = 8,
        fConfirmation = 9,
        fSendingDate = 10,
        fNote = 11,
        fInstitution = 12,
        fBranch = 13,
        fAccount = 14,
        fPaymentDate = 15
    };
    TaxData_T185();
    int calculate() override;
    // Appends the agreement's errors; returns their number.
    int ValidatePAD(unsigned char fileKind, std::list<CString>& messages) const;
    // Writes the debit request from the PAD templates of the resources; the summary goes to
    // text. 0 when written, else the template expander's code.
    int getT185PadXMLContent(QIODevice* out, CString& text);
};

class TaxData_RC59_e : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::RC59;
    enum Id {
        fBusinessNumber = 1,
        fBusinessName = 2,
        fRepID = 3,
        fLevel = 4,
        fExpiry = 5,
        fSignDate = 6
    };
    TaxData_RC59_e();
};

class TaxData_RC59X_e : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::RC59X;
    enum Id { fBusinessNumber = 1, fBusinessName = 2, fRepID = 3, fCancelAll = 4, fSignDate = 5 };
    TaxData_RC59X_e();
};

class TaxData_T1044 : public CTaxData_Form {
public:
    static constexpr ENUMTYPE_FORM kType = FormType::T1044;
    enum Id { fName = 1, fBusinessNumber = 2, fPeriodEnd = 3, fRevenue = 4 };
    TaxData_T1044();
};
