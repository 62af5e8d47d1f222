#include "cfamilytaxdata.h"

#include "cmultiprovstaxmgr.h"
#include "ctaxdata_form.h"
#include "formcatalogue.h"
#include "ppgdatanewreturnbasic.h"
#include "questions.h"
#include "slips.h"
#include "statements.h"
#include "struct_form_validate_info.h"
#include "taxdata_t1new.h"

namespace {

bool hasSpouse(ENUMTYPE_MARITAL_STATUS status) {
    return status == 0 || status == 1;
}

double amountOf(IndividualTaxData* person, int id) {
    double v = 0.0;
    person->getFedAmountClaimed(id, v);
    return v;
}

void setSlipShare(CTaxData_Form* slip, double percent) {
    if (auto* sharable = dynamic_cast<CSharableSlip*>(slip))
        sharable->setShare(percent);
}
} // namespace

// ---- Life ----

CFamilyTaxData::CFamilyTaxData(ENUM_MultiProvsTaxMgrMode mode) : m_mode(mode) {
    m_main = new IndividualTaxData(mode, &m_dependants);
    m_spouse = new IndividualTaxData(mode, &m_dependants);
}

CFamilyTaxData::~CFamilyTaxData() {
    FreeData();
    delete m_main;
    delete m_spouse;
}

void CFamilyTaxData::FreeData() {
    m_dependants.FreeData();
    m_main->FreeData();
    m_spouse->FreeData();
    m_current = kCurMain;
}

bool CFamilyTaxData::softCopy(const CFamilyTaxData& other) {
    const bool mainCopied = m_main->softCopy(*other.m_main);
    const bool spouseCopied = m_spouse->softCopy(*other.m_spouse);
    m_current = other.m_current;
    return mainCopied && spouseCopied;
}

CFamilyTaxData& CFamilyTaxData::operator=(const CFamilyTaxData& other) {
    if (this == &other)
        return *this;
    *m_main = *other.m_main;
    *m_spouse = *other.m_spouse;
    m_current = other.m_current;
    m_dependants = other.m_dependants;
    return *this;
}

bool CFamilyTaxData::operator==(const CFamilyTaxData& other) const {
    return *m_main == *other.m_main && *m_spouse == *other.m_spouse &&
           m_dependants == other.m_dependants;
}

// ---- Current person ----

int CFamilyTaxData::setCurIndv(int index) {
    if (index >= kCurMain && index < kDependantSlots)
        m_current = index;
    return m_current;
}

IndividualTaxData* CFamilyTaxData::_getIndvTaxData(int index) const {
    if (index == kCurMain)
        return m_main;
    if (index == kCurSpouse)
        return m_spouse;
    if (index >= 0 && index < kDependantSlots)
        return m_dependantSlots[index];
    return nullptr;
}

IndividualTaxData* CFamilyTaxData::getNonCurIndvTaxData() const {
    if (m_current == kCurMain)
        return m_spouse;
    if (m_current == kCurSpouse)
        return m_main;
    return nullptr;
}

bool CFamilyTaxData::IsCoupledReturn() const {
    return m_spouse->GetMainFormData() != nullptr;
}

void CFamilyTaxData::GetActiveProvinces(std::list<unsigned>& provinces) const {
    const IndividualTaxData* p = m_current == kCurSpouse ? m_spouse : m_main;
    p->GetProvMgrs()->GetActiveProvinces(provinces);
}

// ---- Couple operations ----

bool CFamilyTaxData::CoupleTaxReturn(CFamilyTaxData* other) {
    if (!other || other == this)
        return false;
    *m_spouse = *other->m_main;
    m_main->SetCoupledReturn(true);
    m_spouse->SetCoupledReturn(true);

    const ENUMTYPE_MARITAL_STATUS mainStatus = m_main->GetMaritalStatus();
    const ENUMTYPE_MARITAL_STATUS spouseStatus = m_spouse->GetMaritalStatus();
    if (hasSpouse(mainStatus)) {
        m_spouse->SetMaritalStatus(mainStatus);
    } else if (hasSpouse(spouseStatus)) {
        m_main->SetMaritalStatus(spouseStatus);
    } else {
        m_main->SetMaritalStatus(0);
        m_spouse->SetMaritalStatus(0);
    }
    return true;
}

int CFamilyTaxData::ChangeProvince(ENUMTYPE_PROVINCE from, ENUMTYPE_PROVINCE to, int both) {
    if (both != 0 && IsCoupledReturn()) {
        // Each spouse leaves the province of its own return: a spouse who lived elsewhere must
        // not keep that province's forms.
        m_main->ChangeProvince(m_main->GetProvince(), to);
        return m_spouse->ChangeProvince(m_spouse->GetProvince(), to);
    }
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->ChangeProvince(from, to) : 0;
}

std::unique_ptr<IndividualTaxData> CFamilyTaxData::DeCoupleTaxReturn(bool keepSpouse) {
    std::unique_ptr<IndividualTaxData> discarded;
    if (keepSpouse) {
        discarded.reset(m_main);
        m_main = m_spouse;
    } else {
        // Emptied alone, the record would keep its province and counters, and the saved single
        // return could not be read back: it is replaced whole, like the one above.
        discarded.reset(m_spouse);
    }
    // The new empty spouse shares the family's dependant record, as every person does.
    m_spouse = new IndividualTaxData(0, &m_dependants);
    m_main->SetCoupledReturn(false);
    setCurIndv(kCurMain);
    return discarded;
}

namespace {
// The optional forms the new-return answers ask for, in their order.
void addOptionalForms(IndividualTaxData* person, const PPgDataNewReturnBasic& d,
                      ENUMTYPE_MARITAL_STATUS status) {
    if (d.fld_bSch7.get())
        person->GetFormData(FormType::Sch7, true);
    if (d.fld_bT776.get())
        person->GetFormData(FormType::T776, true);
    if (d.fld_bSch11.get())
        person->GetS11FormData();
    if (hasSpouse(status))
        person->GetS2FormData();
    if (d.fld_bSch6.get())
        person->GetFormData(FormType::Sch6, true);
}
} // namespace

int CFamilyTaxData::NewData(PPgDataNewReturnBasic* data) {
    if (!data)
        return 0;
    const ENUMTYPE_MARITAL_STATUS status = data->fld_MaritalStatus.get();
    const bool coupled = hasSpouse(status) && data->fld_Coupled.get();

    m_main->NewData(ENUMTYPE_PROVINCE(data->fld_TaxPronv.get()), data->fld_FirstName.get(),
                    data->fld_LastName.get(), data->fld_sin.get(), data->fld_dob.get(), status,
                    data->fld_FirstNameSpouse.get(), data->fld_LastNameSpouse.get(),
                    data->fld_sinSpouse.get(), data->fld_dobSpouse.get(), coupled);
    addOptionalForms(m_main, *data, status);

    if (coupled) {
        m_spouse->NewData(ENUMTYPE_PROVINCE(data->fld_TaxPronvSpouse.get()),
                          data->fld_FirstNameSpouse.get(), data->fld_LastNameSpouse.get(),
                          data->fld_sinSpouse.get(), data->fld_dobSpouse.get(), status,
                          data->fld_FirstName.get(), data->fld_LastName.get(), data->fld_sin.get(),
                          data->fld_dob.get(), true);
        addOptionalForms(m_spouse, *data, status);
    }

    m_dependants.AllocData(kDependantSlots);
    return Calculate(-1, nullptr);
}

bool CFamilyTaxData::IsTaxFormSharedWithSpouse(CTaxData_Form* form) const {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur && IsCoupledReturn() && cur->GetSharedFormID(form) > 0;
}

bool CFamilyTaxData::ShareTaxFormWithSpouse(CTaxData_Form* form, int spouseFormId) {
    IndividualTaxData* cur = getCurIndvTaxData();
    IndividualTaxData* other = getNonCurIndvTaxData();
    if (!cur || !other || !form)
        return false;
    const ENUMTYPE_FORM type = ENUMTYPE_FORM(form->getFormType());
    if (!IsFormSharable(type))
        return false;
    const int id = cur->GetFormID(form);
    if (id <= 0)
        return false;

    int linkId = 0;
    if (!IsSFDForm(type)) {
        STRUCT_FORMDATA_ITEM_2004* partner = other->GetFormDataItem(type, true);
        if (!partner || !partner->form)
            return false;
        other->SetSharedForm(partner->form, id);
        linkId = partner->id;
    } else if (spouseFormId != 0) {
        CTaxData_Form* partner = other->GetFormData(type, spouseFormId);
        if (!partner)
            return false;
        other->SetSharedForm(partner, id);
        linkId = spouseFormId;
    } else {
        linkId = other->GetNextUniqueID();
        STRUCT_FORMDATA_ITEM_2004* item = other->NewFormDataItem(type, linkId, true, id, true);
        if (!item || !item->form)
            return false;
        item->form->copyData(form);
    }
    return cur->SetSharedForm(form, linkId);
}

void CFamilyTaxData::UnShareTaxFormWithSpouse(CTaxData_Form* form) {
    IndividualTaxData* cur = getCurIndvTaxData();
    IndividualTaxData* other = getNonCurIndvTaxData();
    if (!cur || !form)
        return;
    const int sharedId = cur->GetSharedFormID(form);
    if (other && sharedId > 0) {
        if (CTaxData_Form* partner =
                other->GetFormData(ENUMTYPE_FORM(form->getFormType()), sharedId))
            other->SetSharedForm(partner, 0);
    }
    cur->SetSharedForm(form, 0);
}

bool CFamilyTaxData::IsTaxSlipSharedWithSpouse(CTaxData_Form* slip) const {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur && IsCoupledReturn() && cur->GetSharedSlipID(slip) > 0;
}

bool CFamilyTaxData::ShareTaxSlipWithSpouse(CTaxData_Form* slip, int spouseSlipId) {
    IndividualTaxData* cur = getCurIndvTaxData();
    IndividualTaxData* other = getNonCurIndvTaxData();
    if (!cur || !other || !slip)
        return false;
    const ENUMTYPE_SLIP type = ENUMTYPE_SLIP(slip->getFormType());
    if (!IsSlipSharable(type))
        return false;
    const int id = cur->GetSlipID(slip);
    if (id < 1)
        return false;

    int linkId = 0;
    CTaxData_Form* partner = nullptr;
    if (spouseSlipId != 0) {
        partner = other->GetSlipData(type, spouseSlipId, false);
        if (!partner)
            return false;
        other->SetSharedSlip(partner, id);
        linkId = spouseSlipId;
    } else {
        linkId = other->GetNextUniqueID();
        STRUCT_SLIPDATA_ITEM_2004* item = other->NewSlipData(type, linkId, id);
        if (!item || !item->slip)
            return false;
        item->slip->copyData(slip);
        partner = item->slip;
    }
    // A newly shared slip is claimed half by each spouse.
    setSlipShare(slip, CSharableSlip::kNewlyShared);
    setSlipShare(partner, CSharableSlip::kNewlyShared);
    return cur->SetSharedSlip(slip, linkId);
}

void CFamilyTaxData::UnShareTaxSlipWithSpouse(CTaxData_Form* slip) {
    IndividualTaxData* cur = getCurIndvTaxData();
    IndividualTaxData* other = getNonCurIndvTaxData();
    if (!cur || !slip)
        return;
    const int sharedId = cur->GetSharedSlipID(slip);
    if (other && sharedId > 0) {
        if (CTaxData_Form* partner =
                other->GetSlipData(ENUMTYPE_SLIP(slip->getFormType()), sharedId, false)) {
            other->SetSharedSlip(partner, 0);
            setSlipShare(partner, CSharableSlip::kWhole);
        }
    }
    // Each copy is now a slip of its own, claimed whole.
    if (sharedId > 0)
        setSlipShare(slip, CSharableSlip::kWhole);
    cur->SetSharedSlip(slip, 0);
}

int CFamilyTaxData::SyncMailingAddrToSpouseReturn() {
    IndividualTaxData* cur = getCurIndvTaxData();
    IndividualTaxData* other = getNonCurIndvTaxData();
    if (!cur || !other || !IsCoupledReturn())
        return 0;
    TaxData_T1New* mine = cur->GetMainFormData();
    TaxData_T1New* theirs = other->GetMainFormData();
    if (!mine || !theirs)
        return 0;
    theirs->SyncWithSpouseMailingAddr(mine);
    return 1;
}

int CFamilyTaxData::SyncT778ToSpouseReturn() {
    if (!IsCoupledReturn())
        return 0;
    IndividualTaxData* cur = getCurIndvTaxData();
    IndividualTaxData* other = getNonCurIndvTaxData();
    if (!cur || !other)
        return 1;
    auto* mine = dynamic_cast<TaxData_T778New*>(cur->GetFormData(FormType::T778, false));
    auto* theirs = dynamic_cast<TaxData_T778New*>(other->GetFormData(FormType::T778, false));
    if (!mine || !theirs)
        return 1;
    theirs->SyncWithSpouseT778(mine);
    return 0;
}

int CFamilyTaxData::CopyTaxPreparerInfo() {
    if (IndividualTaxData* cur = getCurIndvTaxData())
        cur->CopyTaxPreparerInfo();
    if (IndividualTaxData* other = getNonCurIndvTaxData())
        other->CopyTaxPreparerInfo();
    return 0;
}

// ---- Results and status texts ----

void getShortResult(const CString& name, double amount, CString& text) {
    if (amount > 0)
        text.Format("%s [Bal. Due: %.2f]", name.GetString(), amount);
    else
        // A zero amount shows as 0.00, not -0.00.
        text.Format("%s [Refund: %.2f]", name.GetString(), amount == 0.0 ? 0.0 : -amount);
}

void CFamilyTaxData::getFamilyFullName(CString& main, CString& spouse) const {
    main.Empty();
    m_main->getFedStringClaimed(FedValue::FullName, main);
    spouse.Empty();
    if (IsCoupledReturn())
        m_spouse->getFedStringClaimed(FedValue::FullName, spouse);
}

void CFamilyTaxData::getFamilyResult(CString& main, CString& spouse, CString& family) const {
    CString name;
    m_main->getFedStringClaimed(FedValue::FirstName, name);
    const double mainAmount = amountOf(m_main, 483);
    getShortResult(name, mainAmount, main);
    if (!IsCoupledReturn()) {
        spouse.Empty();
        family.Empty();
        return;
    }
    name.Empty();
    m_spouse->getFedStringClaimed(FedValue::FirstName, name);
    const double spouseAmount = amountOf(m_spouse, 483);
    getShortResult(name, spouseAmount, spouse);
    getShortResult(CString("Family"), mainAmount + spouseAmount, family);
}

CString CFamilyTaxData::GetReturnFileNameWithoutSuffix() const {
    CString name = m_main->GetReturnFileNameWithoutSuffix();
    if (IsCoupledReturn())
        name += CString("_") + m_spouse->GetReturnFileNameWithoutSuffix();
    return name;
}

void CFamilyTaxData::GetFamilyReturnStatus(double& main, double& spouse, double& total) const {
    main = spouse = total = 0.0;
    if (IsCoupledReturn()) {
        if (!m_main->GetMainFormData())
            return;
        main = amountOf(m_main, 483);
        spouse = amountOf(m_spouse, 483);
        total = main + spouse;
        return;
    }
    main = amountOf(m_main, 483);
    total = main;
}

CString CFamilyTaxData::GetFamilyReturnStatusString() const {
    if (!IsCoupledReturn())
        return m_main->GetReturnStatusString(0);
    if (!m_main->GetMainFormData())
        return CString("No tax return is opened.");
    const double total = amountOf(m_main, 150) + amountOf(m_spouse, 150);
    const double net = amountOf(m_main, 236) + amountOf(m_spouse, 236);
    const double taxable = amountOf(m_main, 260) + amountOf(m_spouse, 260);
    const double x = amountOf(m_main, 483) + amountOf(m_spouse, 483);
    CString text;
    if (x < 0)
        text.Format("[Total Income]=%.2f [Net Income]=%.2f [Taxable Income]=%.2f [Refund]=%.2f",
                    total, net, taxable, -x);
    else
        text.Format(
            "[Total Income]=%.2f [Net Income]=%.2f [Taxable Income]=%.2f [Balance Due]=%.2f", total,
            net, taxable, x);
    return text;
}

void CFamilyTaxData::getReport(int, QString& text) const {
    auto report = [&text](TaxData_T1New* t1) {
        if (!t1)
            return;
        const int status = t1->getInt(TaxData_T1New::fFilingStatus);
        if (status == 1 || status == 3)
            return;
        text += t1->ConstructFullName().toQString();
        text +=
            status == 2 ? QStringLiteral(": (amended)") : QStringLiteral(": (not filed/unknown)");
        text += QStringLiteral("  ");
    };
    report(m_main->GetMainFormData());
    if (IsCoupledReturn())
        report(m_spouse->GetMainFormData());
}

// ---- Checks before filing ----

bool CFamilyTaxData::AnyMsgBeforeNetfile(unsigned char fileKind, bool refile) {
    // The questions are asked over the main window, as the province managers' are.
    Questions& ask = Questions::current();
    constexpr Questions::Over parent = Questions::Over::MainWindow;
    const QString warning = QStringLiteral("Varnook Warning Message");
    if (!refile &&
        !ask.warnYesNo(
            parent, QStringLiteral("Varnook 2022"),
            QStringLiteral("Each return must be efiled with a unique DCN? Please confirm this "
                           "return has a unique DCN in form T183 and proceed.")))
        return false;

    const bool coupled = IsCoupledReturn();
    if (!coupled && m_main->HasSharedComponent() &&
        !ask.warnYesNo(
            parent, warning,
            QStringLiteral("This single return file has shared tax slips or tax forms. Make sure "
                           "other returns claim the rest of the shared part.")))
        return false;

    const QString onlyOne = QStringLiteral("As married or common-law, each child eligible for "
                                           "field 30500 can only be claimed by one person.");
    const int infirmChildren = m_dependants.GetDepChildrenNumberBetweenAges_Infirm(0, 17, true);
    double amount = 0.0;
    const bool mainClaims = m_main->getFedAmountClaimed(FedValue::CaregiverChildren, amount);
    if (coupled) {
        const bool spouseClaims =
            m_spouse->getFedAmountClaimed(FedValue::CaregiverChildren, amount);
        if (mainClaims && spouseClaims && !ask.warnYesNo(parent, warning, onlyOne))
            return false;
    } else if (hasSpouse(m_main->GetMaritalStatus())) {
        if (mainClaims && !ask.warnYesNo(parent, warning, onlyOne))
            return false;
    } else if (infirmChildren > 0 && !mainClaims &&
               !ask.warnYesNo(
                   parent, warning,
                   QStringLiteral("You may be eligible to claim Canada caregiver amount for "
                                  "infirm children under age 18 at field 30500."))) {
        return false;
    }

    if (MaySchedule6Needed() &&
        !ask.warnYesNo(
            parent, warning,
            QStringLiteral("You may want to include Schedule 6 to calculate Canada Workers "
                           "Benefit. Press 'OK' button to skip Schedule 6.")))
        return false;

    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->AnyMsgBeforeNetfile(fileKind, refile) : false;
}

void CFamilyTaxData::CreateTestPrintFile() {
    m_main->CreateTestPrintFile();
}

// ---- Forwarders to the current person ----

bool CFamilyTaxData::HasForm(ENUMTYPE_FORM type) const {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur && cur->HasForm(type);
}

int CFamilyTaxData::GetCountOfForm(ENUMTYPE_FORM type) const {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->GetCountOfForm(type) : 0;
}

CTaxData_Form* CFamilyTaxData::GetFormData(ENUMTYPE_FORM type, bool create) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->GetFormData(type, create) : nullptr;
}

STRUCT_FORMDATA_ITEM_2004* CFamilyTaxData::GetFormDataItem(ENUMTYPE_FORM type, bool create) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->GetFormDataItem(type, create) : nullptr;
}

STRUCT_FORMDATA_ITEM_2004* CFamilyTaxData::NewFormDataItem(ENUMTYPE_FORM type, int id, bool add,
                                                           int sharedId, bool init) {
    IndividualTaxData* cur = getCurIndvTaxData();
    if (!cur)
        return nullptr;
    STRUCT_FORMDATA_ITEM_2004* item = cur->NewFormDataItem(type, id, add, sharedId, init);
    // The pension-split election is one joint choice: both spouses hold the form.
    if (type == FormType::T1032 && IsCoupledReturn()) {
        if (IndividualTaxData* other = getNonCurIndvTaxData()) {
            STRUCT_FORMDATA_ITEM_2004* twin = other->NewFormDataItem(type, id, add, sharedId, init);
            if (twin && !add) {
                // Nobody would own an unlisted twin.
                if (!other->GetProvMgrs()->FreeFormData(twin->form, true))
                    delete twin->form;
                delete twin;
            }
        }
    }
    return item;
}

STRUCT_SLIPDATA_ITEM_2004* CFamilyTaxData::NewSlipData(ENUMTYPE_SLIP type, int id, int sharedId) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->NewSlipData(type, id, sharedId) : nullptr;
}

STRUCT_NOTEDATA_ITEM_2004* CFamilyTaxData::NewNoteData(int id) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->NewNoteData(id) : nullptr;
}

void CFamilyTaxData::RemoveNoteData(CTaxData_Form* note) {
    if (IndividualTaxData* cur = getCurIndvTaxData())
        cur->RemoveNoteData(note);
}

void CFamilyTaxData::RemoveSlipData(CTaxData_Form* slip) {
    if (IndividualTaxData* cur = getCurIndvTaxData())
        cur->RemoveSlipData(slip);
}

void CFamilyTaxData::RemoveFormData(CTaxData_Form* form, bool) {
    if (IndividualTaxData* cur = getCurIndvTaxData())
        cur->RemoveFormData(form, true);
}

ENUMTYPE_FORM CFamilyTaxData::FindExtraFormToBeAdded(ENUMTYPE_FORM type) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->FindExtraFormToBeAdded(type) : 0;
}

CString CFamilyTaxData::GetReturnStatusString(int unused) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->GetReturnStatusString(unused) : CString();
}

CString CFamilyTaxData::GetNetfileNameWithoutSuffix() {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur ? cur->GetNetfileNameWithoutSuffix() : CString();
}

bool CFamilyTaxData::getFedStringClaimed(int id, CString& value) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur && cur->getFedStringClaimed(id, value);
}

bool CFamilyTaxData::getFedAmountClaimed(int id, double& value) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur && cur->getFedAmountClaimed(id, value);
}

bool CFamilyTaxData::getFedAmountClaimed(int id, int& value) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur && cur->getFedAmountClaimed(id, value);
}

bool CFamilyTaxData::setFedString(int id, const CString& text) {
    IndividualTaxData* cur = getCurIndvTaxData();
    return cur && cur->setFedString(id, text);
}

bool CFamilyTaxData::setFedAmount(int id, int flag, double value) {
    IndividualTaxData* cur = getCurIndvTaxData();
    if (!cur)
        return false;
    const bool result = cur->setFedAmount(id, flag, value);
    if ((id == FedValue::T1032Amount || id == FedValue::T1032Election) && IsCoupledReturn()) {
        if (IndividualTaxData* other = getNonCurIndvTaxData())
            other->setFedAmount(id, flag, value);
    }
    return result;
}

void CFamilyTaxData::updateFilingStatus(ENUMTYPE_FORM type, int status, const CString& text) {
    if (IndividualTaxData* cur = getCurIndvTaxData())
        cur->updateFilingStatus(type, status, text);
}
