#include "authforms.h"

#include "feutil.h"
#include "fieldtable.h"
#include "xmltext.h"

#include <cstring>

using namespace fld;

namespace {
const FieldChoice kAuthLevels[] = {{1, "Level 1"}, {2, "Level 2"}, {0, nullptr}};
// The categories of specified foreign property, in the statement's order.
const FieldChoice kForeignPropertyCategories[] = {
    {1, "Funds held outside Canada"},
    {2, "Shares of non-resident corporations (other than foreign affiliates)"},
    {3, "Indebtedness owed by non-residents"},
    {4, "Interests in non-resident trusts"},
    {5, "Real property outside Canada (other than personal use and real estate used in an "
        "active business)"},
    {6, "Other property outside Canada"},
    {7, "Property held in an account with a Canadian registered securities dealer or a "
        "Canadian trust company"},
    {0, nullptr}};
// Whom the CRA contacts for a review, as the preferences name the choice; -1 is no choice.
const FieldChoice kReviewContacts[] = {
    {0, "Contact Tax Preparer"}, {1, "Contact Taxpayer"}, {-1, "No contact chosen"}, {0, nullptr}};
} // namespace

void EfilerPasswordHolder::clearEfilerPassword() {
    QByteArray& b = m_password.bytes();
    if (!b.isEmpty())
        std::memset(b.data(), 0, size_t(b.size())); // the bytes, not only the length
    m_password.Empty();
}

// ---- T1-DD ----
namespace {
const FieldDef kT1DD[] = {
    {CTaxData_T1DD::fFirstName, "", "First name", T, CALC},
    {CTaxData_T1DD::fLastName, "", "Last name", T, CALC},
    {CTaxData_T1DD::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {CTaxData_T1DD::fStreet, "", "Address", T, CALC},
    {CTaxData_T1DD::fLine2, "", "Address line 2", T, CALC},
    {CTaxData_T1DD::fCity, "", "City", T, CALC},
    {CTaxData_T1DD::fProvince, "", "Province or territory", I, CALC, choices::kProvinces},
    {CTaxData_T1DD::fT1Text, "", "Telephone number", T, CALC},
    {CTaxData_T1DD::fInstitution, "", "Institution number", T, 0},
    {CTaxData_T1DD::fBranch, "", "Branch number", T, 0},
    {CTaxData_T1DD::fAccount, "", "Account number", T, 0},
};
}
CTaxData_T1DD::CTaxData_T1DD() : CTaxData_Form(kType) {
    addFields(kT1DD);
}

namespace {
bool blank(const CString& text) {
    return text.toQString().trimmed().isEmpty();
}

// The messages of a form's identity: its SIN (nine digits with a right check digit) and the
// taxpayer's first and last name, each prefixed with the form's name.
void checkIdentity(const char* form, const CString& sin, const CString& first, const CString& last,
                   std::list<CString>& msgs) {
    const QString f = QString::fromLatin1(form);
    if (blank(sin))
        msgs.push_back(CString(f + ": the taxpayer's social insurance number is missing."));
    else if (!CheckSIN(sin))
        msgs.push_back(CString(f + ": the taxpayer's social insurance number is not valid: enter "
                                   "its nine digits."));
    if (blank(first))
        msgs.push_back(CString(f + ": the taxpayer's first name is missing."));
    if (blank(last))
        msgs.push_back(CString(f + ": the taxpayer's last name is missing."));
}

bool digitsOnly(const CString& text, int minLength, int maxLength) {
    const QByteArray& b = text.bytes();
    if (b.size() < minLength || b.size() > maxLength)
        return false;
    for (char c : b)
        if (c < '0' || c > '9')
            return false;
    return true;
}
} // namespace

int CTaxData_T1DD::validate(unsigned char, std::list<CString>& msgs) {
    const auto before = msgs.size();
    if (!digitsOnly(getText(fInstitution), 3, 3))
        msgs.push_back("Direct deposit institution number must be 3 digits.");
    if (!digitsOnly(getText(fBranch), 5, 5))
        msgs.push_back("Direct deposit branch number must be 5 digits.");
    // Longer account numbers are refused by the eligibility check, with its own message.
    if (!digitsOnly(getText(fAccount), 1, getText(fAccount).GetLength()))
        msgs.push_back("Direct deposit account number must be digits only.");
    return msgs.size() > before ? 1 : 0;
}
int CTaxData_T1DD::Calculate01() {
    FORM_TRACE("Calculate01");
    return 0;
}

// ---- RC71 ----
namespace {
const FieldDef kRC71[] = {
    {CTaxData_RC71::fDiscounterName, "", "Discounter's name", T, 0},
    {CTaxData_RC71::fDiscounterCode, "", "Discounter code", T, 0},
    {CTaxData_RC71::fAddress, "", "Discounter's address", T, 0},
    {CTaxData_RC71::fPhone, "", "Discounter's telephone number", T, 0},
    {CTaxData_RC71::fFirstName, "", "Client's first name", T, CALC},
    {CTaxData_RC71::fLastName, "", "Client's last name", T, CALC},
    {CTaxData_RC71::fSIN, "", "Client's social insurance number", T, SINNUM | CALC},
    {CTaxData_RC71::fClientAddress, "", "Client's address", T, CALC},
    {CTaxData_RC71::fFullName, "", "Client's name", T, CALC},
    {CTaxData_RC71::fT1Text, "", "Client's telephone number", T, CALC},
    {CTaxData_RC71::fAmount, "", "Expected refund", M, CALC},
    {CTaxData_RC71::fESignRequest, "", "E-signature request", T, H},
};
}
CTaxData_RC71::CTaxData_RC71() : CTaxData_Form(kType) {
    addFields(kRC71);
}
int CTaxData_RC71::Calculate01() {
    FORM_TRACE("Calculate01");
    return 0;
}
std::vector<FormPageCommand> CTaxData_RC71::pageCommands() const {
    // The return view's events for the RC71.
    return {{"Send RC71 for E-Signature", 1871}, {"Get E-Signature Status", 1872}};
}

// ---- T183 ----
namespace {
const FieldTable& t183Table() {
    static const FieldTable t = [] {
        FieldTable t;
        t.add(TaxData_T183New::fReFile, "", "Amended return", I, H)
            .add(TaxData_T183New::fT1Text, "", "Language of correspondence", T, H)
            .add(TaxData_T183New::fBusinessName, "", "Electronic filer's name", T, CALC)
            .add(TaxData_T183New::fEFileNumber, "", "EFILE number", T)
            .add(TaxData_T183New::fRepID, "", "Representative identifier", T)
            .add(TaxData_T183New::fSoftwareCode, "", "Software code", T, H)
            .add(TaxData_T183New::fPreAssessment, "", "Pre-assessment review contact", I)
            .add(TaxData_T183New::fPostAssessment, "", "Post-assessment review contact", I)
            .add(TaxData_T183New::fSignDate, "", "Date signed", D)
            .add(TaxData_T183New::fSignTimeText, "", "Time signed electronically", T, H)
            .add(TaxData_T183New::fSignTimeSet, "", "Signed electronically", I, H)
            .add(TaxData_T183New::fESignRequest, "", "E-signature request", T, H)
            .add(TaxData_T183New::fFirstName, "", "First name", T, CALC)
            .add(TaxData_T183New::fLastName, "", "Last name", T, CALC)
            .add(TaxData_T183New::fSIN, "", "Social insurance number", T, SINNUM | CALC)
            .add(TaxData_T183New::fFullName, "", "Name", T, H);
        static const char* const amounts[] = {"Total income", "Net income", "Taxable income",
                                              "Refund", "Balance owing"};
        for (int i = 0; i < 5; ++i)
            t.add(TaxData_T183New::fT1Amount + i, "", amounts[i], M, CALC);
        t.add(TaxData_T183New::fHasT1DD, "", "Direct deposit requested", I, H)
            .add(TaxData_T183New::fDCN, "", "Document control number", T)
            .add(TaxData_T183New::fPreparerAuthorized, "", "Authorize the preparer to represent", B)
            .add(TaxData_T183New::fAuthorizationExpiry, "", "Authorization expiry date", D)
            .add(TaxData_T183New::fNOARetrieval, "", "Notice of assessment retrieval allowed", B);
        t.choices({TaxData_T183New::fPreAssessment, TaxData_T183New::fPostAssessment},
                  kReviewContacts);
        return t;
    }();
    return t;
}
} // namespace
TaxData_T183New::TaxData_T183New() : CTaxData_Form(kType) {
    addFields(t183Table().data(), t183Table().size());
}
int TaxData_T183New::Calculate01() {
    FORM_TRACE("Calculate01");
    return 0;
}
bool TaxData_T183New::isFieldCalculated(const CField& f) const {
    return fromPreferences(f, fEFileNumber, fRepID) || CTaxData_Form::isFieldCalculated(f);
}
std::vector<FormPageCommand> TaxData_T183New::pageCommands() const {
    // The return view's events for the T183.
    return {{"Send T183 for E-Signature", 1831}, {"Get E-Signature Status", 1832}};
}
int TaxData_T183New::validate(unsigned char, std::list<CString>& msgs) {
    if (!blank(getDCN()))
        return 0;
    msgs.push_back("T183: enter the document control number of this return.");
    return 1;
}

// ---- T1153 ----
namespace {
const FieldDef kT1153[] = {
    {CTaxData_T1153::fBusinessName, "", "Discounter's name", T, 0},
    {CTaxData_T1153::fDiscounterCode, "", "Discounter code", T, 0},
    {CTaxData_T1153::fBusinessAddress, "", "Discounter's address", T, 0},
    {CTaxData_T1153::fEFileNumber, "", "EFILE number", T, 0},
    {CTaxData_T1153::fBusinessCity, "", "Discounter's city", T, 0},
    {CTaxData_T1153::fBusinessProvince, "", "Discounter's province", T, 0},
    {CTaxData_T1153::fBusinessPostcode, "", "Discounter's postal code", T, 0},
    {CTaxData_T1153::fFullName, "", "Client's name", T, CALC},
    {CTaxData_T1153::fSIN, "", "Client's social insurance number", T, SINNUM | CALC},
    {CTaxData_T1153::fStreet, "", "Client's address", T, CALC},
    {CTaxData_T1153::fAmount, "", "Discounter's fee", M, CALC},
    {CTaxData_T1153::fCity, "", "Client's city", T, CALC},
    {CTaxData_T1153::fProvinceName, "", "Client's province", T, CALC},
    {CTaxData_T1153::fT1Text, "", "Client's telephone number", T, CALC},
};
}
CTaxData_T1153::CTaxData_T1153() : CTaxData_Form(kType) {
    addFields(kT1153);
}

// ---- T1135 ----
namespace {
const FieldDef kT1135[] = {
    {TaxData_T1135New::fFirstName, "", "First name", T, 0},
    {TaxData_T1135New::fInitial, "", "Initial", T, 0},
    {TaxData_T1135New::fLastName, "", "Last name", T, CALC},
    {TaxData_T1135New::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {TaxData_T1135New::fStreet, "", "Address", T, 0},
    {TaxData_T1135New::fCity, "", "City", T, 0},
    {TaxData_T1135New::fProvince, "", "Province or territory", I, 0, choices::kProvinces},
    {TaxData_T1135New::fPostalCode, "", "Postal code", T, 0},
    {TaxData_T1135New::fPhone, "", "Telephone number", T, 0},
    {TaxData_T1135New::fCountry, "", "Country code", T, 0},
    {TaxData_T1135New::fPeriodStart, "", "Reporting period from", D, 0},
    {TaxData_T1135New::fPeriodEnd, "", "Reporting period to", D, 0},
    {TaxData_T1135New::fAmended, "", "Amended statement", I, TICK},
    {TaxData_T1135New::fFilingStatus, "", "Filing status", I, H},
    {TaxData_T1135New::fFilingTime, "", "Time of the last filing", T, H},
    {TaxData_T1135New::fConfirmation, "", "Confirmation number", T, H},
    // The statement of a person's return is an individual's (0): nothing to choose.
    {TaxData_T1135New::fEntityType, "", "Reporting entity", I, H},
    {TaxData_T1135New::fMember, "", "Partnership member", I, H},
    {TaxData_T1135New::fFullName, "", "Name", T, H},
    {TaxData_T1135New::fOverwrite, "", "Overwrite status", I, H},
    {TaxData_T1135New::fCategory, "", "Category of property", I, S, kForeignPropertyCategories},
    {TaxData_T1135New::fForeignCountry, "", "Country of the property", T, S},
    {TaxData_T1135New::fMaxCost, "", "Maximum cost amount in the year", M, S},
    {TaxData_T1135New::fYearEndCost, "", "Cost amount at year end", M, S},
    {TaxData_T1135New::fIncome, "", "Income (loss)", M, S},
    {TaxData_T1135New::fGain, "", "Gain (loss) on disposition", M, S},
};
}
TaxData_T1135New::TaxData_T1135New() : CTaxData_Form(kType) {
    addFields(kT1135);
}
int TaxData_T1135New::calculate() {
    FORM_TRACE("calculate");
    return 0;
}
int TaxData_T1135New::validate(unsigned char, std::list<CString>& msgs) {
    const auto before = msgs.size();
    checkIdentity("T1135", getText(fSIN), getText(fFirstName), getText(fLastName), msgs);
    if (blank(getText(fStreet)))
        msgs.push_back("T1135: the mailing address is missing.");
    if (blank(getText(fCity)))
        msgs.push_back("T1135: the city of the mailing address is missing.");
    // The statement's address is Canadian unless another country is named.
    const QString country = getText(fCountry).toQString().trimmed().toUpper();
    if (country.isEmpty() || country == QLatin1String("CA") || country == QLatin1String("CAN")) {
        const int province = getInt(fProvince);
        if (province < 1 || province > 13)
            msgs.push_back("T1135: the province or territory of the mailing address is missing.");
        const CString postcode = getText(fPostalCode);
        if (blank(postcode))
            msgs.push_back("T1135: the postal code is missing.");
        else if (checkPostalCode(postcode, province) == kNotAPostalCode)
            msgs.push_back("T1135: the postal code is not a Canadian postal code (A1A 1A1).");
        else if (checkPostalCode(postcode, province) == kPostalCodeOtherProvince)
            msgs.push_back("T1135: the postal code does not belong to the province or territory "
                           "of the mailing address.");
    }
    return msgs.size() > before ? 1 : 0;
}

// ---- T1-ADJ ----
namespace {
const FieldDef kT1ADJ[] = {
    {CTaxData_T1ADJ::fDate, "", "Date of the request", D, 0},
    {CTaxData_T1ADJ::fTime, "", "Time of the request", T, H},
    {CTaxData_T1ADJ::fRepID, "", "Representative identifier", T, 0},
    {CTaxData_T1ADJ::fEFileNumber, "", "EFILE number", T, 0},
    {CTaxData_T1ADJ::fTaxYear, "", "Tax year", T, CALC},
    {CTaxData_T1ADJ::fName, "", "Name", T, CALC},
    {CTaxData_T1ADJ::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {CTaxData_T1ADJ::fChange, "", "Change requested", T, DESC},
    {CTaxData_T1ADJ::fLine, "", "Line", T, 0},
    {CTaxData_T1ADJ::fAmount, "", "Revised amount", M, 0},
};
}
CTaxData_T1ADJ::CTaxData_T1ADJ() : CTaxData_Form(kType) {
    addFields(kT1ADJ);
}
int CTaxData_T1ADJ::Calculate01() {
    FORM_TRACE("Calculate01");
    return 0;
}
bool CTaxData_T1ADJ::isFieldCalculated(const CField& f) const {
    return fromPreferences(f, fEFileNumber, fRepID) || CTaxData_Form::isFieldCalculated(f);
}

// ---- T1013 ----
namespace {
const FieldDef kT1013[] = {
    {TaxData_T1013New::fDate, "", "Date", D, 0},
    {TaxData_T1013New::fPhone, "", "Telephone number", T, 0},
    {TaxData_T1013New::fRepID, "", "Representative identifier", T, 0},
    {TaxData_T1013New::fRepFirstName, "", "Representative's first name", T, 0},
    {TaxData_T1013New::fRepLastName, "", "Representative's last name", T, 0},
    {TaxData_T1013New::fGroupID, "", "Group identifier", T, 0},
    {TaxData_T1013New::fGroupName, "", "Group name", T, 0},
    {TaxData_T1013New::fBusinessNumber, "", "Business number", T, 0},
    {TaxData_T1013New::fBusinessName, "", "Business name", T, 0},
    {TaxData_T1013New::fMailAddress, "", "Mailing address", T, 0},
    {TaxData_T1013New::fRepPhone, "", "Representative's telephone number", T, 0},
    {TaxData_T1013New::fSoftwareCode, "", "Software code", T, H},
    {TaxData_T1013New::fFirstName, "", "Taxpayer's first name", T, CALC},
    {TaxData_T1013New::fLastName, "", "Taxpayer's last name", T, CALC},
    {TaxData_T1013New::fSIN, "", "Taxpayer's social insurance number", T, SINNUM | CALC},
    {TaxData_T1013New::fTaxpayerPhone, "", "Taxpayer's telephone number", T, CALC},
    {TaxData_T1013New::fSignDate, "", "Date signed", D, 0},
    {TaxData_T1013New::fFilingStatus, "", "Filing status", I, H},
    {TaxData_T1013New::fFilingTime, "", "Time of the last filing", T, H},
    {TaxData_T1013New::fConfirmation, "", "Confirmation number", T, H},
    {TaxData_T1013New::fErrorText, "", "Last filing error", T, H},
    {TaxData_T1013New::fLevel, "", "Authorization level", I, 0, kAuthLevels},
    {TaxData_T1013New::fOnlineAccess, "", "Online access authorization", B, 0},
};
}
TaxData_T1013New::TaxData_T1013New() : CTaxData_Form(kType) {
    addFields(kT1013);
}
int TaxData_T1013New::calculate() {
    FORM_TRACE("calculate");
    return 0;
}
int TaxData_T1013New::validate(unsigned char, std::list<CString>& msgs) {
    const auto before = msgs.size();
    checkIdentity("T1013", getText(fSIN), getText(fFirstName), getText(fLastName), msgs);
    return msgs.size() > before ? 1 : 0;
}

// ---- T185 ----
namespace {
const FieldDef kT185[] = {
    {TaxData_T185::fBusinessName, "", "Electronic filer's name", T, CALC},
    {TaxData_T185::fEFileNumber, "", "EFILE number", T, CALC},
    {TaxData_T185::fSoftwareCode, "", "Software code", T, H},
    {TaxData_T185::fFirstName, "", "First name", T, CALC},
    {TaxData_T185::fLastName, "", "Last name", T, CALC},
    {TaxData_T185::fSIN, "", "Social insurance number", T, SINNUM | CALC},
    {TaxData_T185::fAmount, "", "Amount to debit", M, 0},
    {TaxData_T185::fOwnAmount, "", "Amount entered by hand", I, TICK},
    {TaxData_T185::fConfirmation, "", "Confirmation number", T, H},
    {TaxData_T185::fSendingDate, "", "Date sent", D, H},
    {TaxData_T185::fNote, "", "Note", T, 0},
    {TaxData_T185::fInstitution, "", "Institution number", T, 0},
    {TaxData_T185::fBranch, "", "Branch number", T, 0},
    {TaxData_T185::fAccount, "", "Account number", T, 0},
    {TaxData_T185::fPaymentDate, "", "Date of the debit", D, 0},
};
}
TaxData_T185::TaxData_T185() : CTaxData_Form(kType) {
    addFields(kT185);
}
int TaxData_T185::calculate() {
    FORM_TRACE("calculate");
    return 0;
}

int TaxData_T185::ValidatePAD(unsigned char, std::list<CString>& messages) const {
    const size_t before = messages.size();
    if (!formhelp::present(getFloat(fAmount)))
        messages.push_back("T185: the amount to debit is missing.");
    if (getText(fInstitution).IsEmpty() || getText(fBranch).IsEmpty() ||
        getText(fAccount).IsEmpty())
        messages.push_back("T185: the bank account is incomplete.");
    if (!getDate(fPaymentDate).isValid())
        messages.push_back("T185: the date of the debit is missing.");
    return int(messages.size() - before);
}

// ---- RC59, RC59X, T1044 ----
namespace {
const FieldDef kRC59[] = {
    {TaxData_RC59_e::fBusinessNumber, "", "Business number", T, 0},
    {TaxData_RC59_e::fBusinessName, "", "Business name", T, 0},
    {TaxData_RC59_e::fRepID, "", "Representative identifier", T, 0},
    {TaxData_RC59_e::fLevel, "", "Authorization level", I, 0, kAuthLevels},
    {TaxData_RC59_e::fExpiry, "", "Expiry date", D, 0},
    {TaxData_RC59_e::fSignDate, "", "Date signed", D, 0},
};
const FieldDef kRC59X[] = {
    {TaxData_RC59X_e::fBusinessNumber, "", "Business number", T, 0},
    {TaxData_RC59X_e::fBusinessName, "", "Business name", T, 0},
    {TaxData_RC59X_e::fRepID, "", "Representative identifier", T, 0},
    {TaxData_RC59X_e::fCancelAll, "", "Cancel all authorizations", B, 0},
    {TaxData_RC59X_e::fSignDate, "", "Date signed", D, 0},
};
const FieldDef kT1044[] = {
    {TaxData_T1044::fName, "", "Name of the organization", T, 0},
    {TaxData_T1044::fBusinessNumber, "", "Business number", T, 0},
    {TaxData_T1044::fPeriodEnd, "", "End of the fiscal period", D, 0},
    {TaxData_T1044::fRevenue, "", "Total revenue", M, 0},
};
} // namespace
TaxData_RC59_e::TaxData_RC59_e() : CTaxData_Form(kType) {
    addFields(kRC59);
}
TaxData_RC59X_e::TaxData_RC59X_e() : CTaxData_Form(kType) {
    addFields(kRC59X);
}
TaxData_T1044::TaxData_T1044() : CTaxData_Form(kType) {
    addFields(kT1044);
}
