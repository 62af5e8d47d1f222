// One person's return: the item lists, ids and shared links, visits, copying and comparison.

#include "individualtaxdata.h"

#include "cprovincialtaxmanager.h"
#include "ctaxdata_form.h"
#include "fedformsfactory.h"
#include "formcatalogue.h"
#include "interviews.h"
#include "statements.h"
#include "taxdata_t1new.h"

#include <algorithm>

// Counts every item it is handed, null ones included, and gives each form the coupled flag read
// from the bool that context points to. With no context, only the count moves. It always answers
// true, so a walk with it never stops early.
bool CSetCoupledFlagObj::doWork(STRUCT_FORMDATA_ITEM_2004* item, void* context) {
    ++m_count;
    if (item && item->form && context)
        item->form->setCoupledReturn(*static_cast<bool*>(context));
    return true;
}

// The dependants pointer goes both to the province managers and to m_dependants. NewFormDataItem
// later hands it to each form that needs dependants.
IndividualTaxData::IndividualTaxData(ENUM_MultiProvsTaxMgrMode mode,
                                     DependantInfoStruct* dependants)
    : m_provMgrs(mode, dependants), m_dependants(dependants) {}

IndividualTaxData::~IndividualTaxData() {
    FreeData();
}

// Forms go back through releaseFormObject before m_provMgrs.FreeData runs. That way an object the
// province managers made is returned to them while they still exist. Each list is cleared after
// its loop, so a second call, such as the destructor after operator=, frees nothing twice.
void IndividualTaxData::FreeData() {
    for (STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        releaseFormObject(item->form);
        delete item;
    }
    m_forms.clear();
    for (STRUCT_NOTEDATA_ITEM_2004* item : m_notes) {
        delete item->note;
        delete item;
    }
    m_notes.clear();
    for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips) {
        delete item->slip;
        delete item;
    }
    m_slips.clear();
    // A provincial interview item makes the managers free all of their interview data, not only
    // that item's object.
    for (STRUCT_WIZDATA_ITEM_2004* item : m_wizards)
        releaseWizardItem(item);
    m_wizards.clear();
    m_provMgrs.FreeData();
}

// ---- Private helpers ----

STRUCT_FORMDATA_ITEM_2004* IndividualTaxData::findFormItem(const CTaxData_Form* form) const {
    if (!form)
        return nullptr;
    for (STRUCT_FORMDATA_ITEM_2004* item : m_forms)
        if (item->form == form)
            return item;
    return nullptr;
}

STRUCT_SLIPDATA_ITEM_2004* IndividualTaxData::findSlipItem(const CTaxData_Form* slip) const {
    if (!slip)
        return nullptr;
    for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips)
        if (item->slip == slip)
            return item;
    return nullptr;
}

CTaxData_Form* IndividualTaxData::singleForm(ENUMTYPE_FORM type) const {
    const STRUCT_FORMDATA_ITEM_2004* item = m_forms.single(type);
    return item ? item->form : nullptr;
}

// Null has two meanings here: the type is already held, or neither the catalogue nor the managers
// could make it. The new item takes the counter's next id and shared id 0.
CTaxData_Form* IndividualTaxData::createIfMissing(ENUMTYPE_FORM type) {
    if (GetCountOfForm(type) > 0)
        return nullptr;
    STRUCT_FORMDATA_ITEM_2004* item = NewFormDataItem(type, GetNextUniqueID(), true, 0, true);
    return item ? item->form : nullptr;
}

void IndividualTaxData::releaseFormObject(CTaxData_Form* form) {
    if (!form)
        return;
    // The managers answer false for an object they did not make, and only then is it deleted here.
    if (!m_provMgrs.FreeFormData(form, true))
        delete form;
}

void IndividualTaxData::releaseWizardItem(STRUCT_WIZDATA_ITEM_2004* item) {
    if (!item)
        return;
    if (item->wizType == WizardType::Provincial) {
        // The provincial interview belongs to the province managers, which free all of theirs.
        m_provMgrs.FreeWizardData();
    } else {
        delete item->data;
    }
    // The item record is deleted in both branches; only the object's owner differs.
    delete item;
}

// An item not in the list is left untouched, object included. A listed item is unlinked before its
// object is released, so the list never holds a freed item.
void IndividualTaxData::removeFormItem(STRUCT_FORMDATA_ITEM_2004* item) {
    auto it = std::find(m_forms.begin(), m_forms.end(), item);
    if (it == m_forms.end())
        return;
    m_forms.erase(it);
    releaseFormObject(item->form);
    delete item;
}

// ---- Items ----

STRUCT_FORMDATA_ITEM_2004* IndividualTaxData::NewFormDataItem(ENUMTYPE_FORM type, int id, bool add,
                                                              int sharedId, bool init) {
    // The T1134 (only ever sent for e-delivery) and type 178 are never made as forms.
    if (type == FormType::T1134 || type == FormType::NeverCreated178)
        return nullptr;
    // The federal catalogue is asked first. Only a type it cannot make goes to the province
    // managers, which also receive the add flag.
    CTaxData_Form* form = AllocFedFormData(type);
    if (!form)
        form = m_provMgrs.NewFormData(type, add);
    if (!form)
        return nullptr;
    // A new form takes the person's current coupled flag, so it agrees with forms already updated
    // by SetCoupledReturn.
    form->setCoupledReturn(m_coupled);
    if (FormNeedsDependants(type))
        form->setDependantInfo(m_dependants);
    auto* item = new STRUCT_FORMDATA_ITEM_2004;
    item->formType = type;
    // An id below 1 draws from the counter. For example, id 0 with the counter at 100 gives the
    // item id 100 and leaves the counter at 101.
    item->id = id < 1 ? GetNextUniqueID() : id;
    item->sharedId = sharedId;
    item->form = form;
    // With add false, the item is in no list, so FreeData never frees it; the caller holds the
    // only pointer to it and its object.
    if (add)
        m_forms.push_back(item);
    // Initialisation runs after the item is listed.
    if (init)
        InitNewFormData(form);
    return item;
}

STRUCT_FORMDATA_ITEM_2004* IndividualTaxData::GetFormDataItem(ENUMTYPE_FORM type, bool create) {
    if (STRUCT_FORMDATA_ITEM_2004* item = m_forms.single(type))
        return item;
    // When two or more forms of the type are held, single gives null and the count is not 0. The
    // call then answers null even with create.
    if (create && m_forms.count(type) == 0)
        return NewFormDataItem(type, 0, true, 0, true);
    return nullptr;
}

CTaxData_Form* IndividualTaxData::GetFormData(ENUMTYPE_FORM type, bool create) {
    STRUCT_FORMDATA_ITEM_2004* item = GetFormDataItem(type, create);
    return item ? item->form : nullptr;
}

// Answers the first item matching both type and id, and never creates one.
CTaxData_Form* IndividualTaxData::GetFormData(ENUMTYPE_FORM type, int id) {
    for (STRUCT_FORMDATA_ITEM_2004* item : m_forms)
        if (item->formType == type && item->id == id)
            return item->form;
    return nullptr;
}

// Items are appended; whatever the list already holds stays.
void IndividualTaxData::GetFormDataList(ENUMTYPE_FORM type,
                                        std::list<STRUCT_FORMDATA_ITEM_2004*>& list) {
    for (STRUCT_FORMDATA_ITEM_2004* item : m_forms)
        if (item->formType == type)
            list.push_back(item);
}

void IndividualTaxData::GetSlipDataList(ENUMTYPE_SLIP type,
                                        std::list<STRUCT_SLIPDATA_ITEM_2004*>& list) {
    for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips)
        if (item->slipType == type)
            list.push_back(item);
}

TaxData_T1New* IndividualTaxData::GetMainFormData() {
    return formCast<TaxData_T1New>(singleForm(FormType::T1));
}

// Slips come only from the catalogue, never from the province managers, and are always listed.
// Unlike forms and interviews, they receive no coupled flag.
STRUCT_SLIPDATA_ITEM_2004* IndividualTaxData::NewSlipData(ENUMTYPE_SLIP type, int id,
                                                          int sharedId) {
    CTaxData_Form* slip = AllocSlipData(type);
    if (!slip)
        return nullptr;
    auto* item = new STRUCT_SLIPDATA_ITEM_2004;
    item->slipType = type;
    item->id = id <= 0 ? GetNextUniqueID() : id;
    item->sharedId = sharedId;
    item->slip = slip;
    m_slips.push_back(item);
    return item;
}

// With create and an id of 0 or below, the new slip takes the counter's next id. A second call
// with that same id therefore finds nothing and creates another slip.
CTaxData_Form* IndividualTaxData::GetSlipData(ENUMTYPE_SLIP type, int id, bool create) {
    for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips)
        if (item->slipType == type && item->id == id)
            return item->slip;
    if (!create)
        return nullptr;
    STRUCT_SLIPDATA_ITEM_2004* item = NewSlipData(type, id, 0);
    return item ? item->slip : nullptr;
}

// The id is stored exactly as given, without the counter, and nothing stops two notes sharing an
// id. GetNoteData then finds only the first of them.
STRUCT_NOTEDATA_ITEM_2004* IndividualTaxData::NewNoteData(int id) {
    auto* item = new STRUCT_NOTEDATA_ITEM_2004;
    item->id = id;
    item->note = AllocNoteData();
    m_notes.push_back(item);
    return item;
}

TaxData_TaxNote* IndividualTaxData::GetNoteData(int id, bool create) {
    for (STRUCT_NOTEDATA_ITEM_2004* item : m_notes)
        if (item->id == id)
            return item->note;
    return create ? NewNoteData(id)->note : nullptr;
}

TaxData_TaxNote* IndividualTaxData::AllocNoteData() {
    return new TaxData_TaxNote();
}

// Interview objects are listed with no id. GetWizData finds them by type, answering the first item
// of that type.
STRUCT_WIZDATA_ITEM_2004* IndividualTaxData::NewWizData(ENUMTYPE_TAXWIZARD type) {
    // The provincial interview is the province managers'; the library makes the others.
    CTaxData_Form* data =
        type == WizardType::Provincial ? m_provMgrs.NewWizardData() : AllocInterviewObject(type);
    if (!data)
        return nullptr;
    // Interview objects get the coupled flag here; SetCoupledReturn later updates forms only.
    data->setCoupledReturn(m_coupled);
    auto* item = new STRUCT_WIZDATA_ITEM_2004;
    item->wizType = type;
    item->data = data;
    m_wizards.push_back(item);
    return item;
}

CTaxData_Form* IndividualTaxData::GetWizData(ENUMTYPE_TAXWIZARD type, bool create) {
    for (STRUCT_WIZDATA_ITEM_2004* item : m_wizards)
        if (item->wizType == type)
            return item->data;
    if (!create)
        return nullptr;
    STRUCT_WIZDATA_ITEM_2004* item = NewWizData(type);
    return item ? item->data : nullptr;
}

// The related type is worked out from the item's type before the form is removed. The related form
// is taken only when exactly one form of that type is held.
void IndividualTaxData::RemoveFormData(CTaxData_Form* form, bool withRelated) {
    STRUCT_FORMDATA_ITEM_2004* item = findFormItem(form);
    if (!item)
        return;
    CTaxData_Form* related = nullptr;
    if (withRelated) {
        const ENUMTYPE_FORM relatedType = m_provMgrs.FindRelatedForm1(item->formType);
        // A related type of 0 means the province managers name none.
        if (relatedType != 0 && GetCountOfForm(relatedType) == 1)
            related = singleForm(relatedType);
        // When the related type is the form's own type, the only form of it is the form itself, so
        // it must not be removed twice.
        if (related == form)
            related = nullptr;
    }
    removeFormItem(item);
    if (related)
        removeFormItem(findFormItem(related));
}

// Slips are deleted directly, since the province managers never make them.
void IndividualTaxData::RemoveSlipData(CTaxData_Form* slip) {
    STRUCT_SLIPDATA_ITEM_2004* item = findSlipItem(slip);
    if (!item)
        return;
    m_slips.remove(item);
    delete item->slip;
    delete item;
}

// Only the first item holding the object is removed.
void IndividualTaxData::RemoveNoteData(CTaxData_Form* note) {
    if (!note)
        return;
    for (auto it = m_notes.begin(); it != m_notes.end(); ++it) {
        if ((*it)->note == note) {
            STRUCT_NOTEDATA_ITEM_2004* item = *it;
            m_notes.erase(it);
            delete item->note;
            delete item;
            return;
        }
    }
}

// ---- Ids and sharing ----

int IndividualTaxData::GetNextUniqueID() {
    // Post-increment: the caller gets the current value and the counter moves on. Ids drawn from
    // the counter start at 100 and are not handed out twice unless SetNextUniqueID or a copy
    // resets it.
    return m_nextId++;
}

// Answers 0 when the object is not one of this person's form items; the same holds for the three
// id getters below.
int IndividualTaxData::GetFormID(const CTaxData_Form* form) const {
    STRUCT_FORMDATA_ITEM_2004* item = findFormItem(form);
    return item ? item->id : 0;
}

int IndividualTaxData::GetSharedFormID(const CTaxData_Form* form) const {
    STRUCT_FORMDATA_ITEM_2004* item = findFormItem(form);
    return item ? item->sharedId : 0;
}

int IndividualTaxData::GetSlipID(const CTaxData_Form* slip) const {
    STRUCT_SLIPDATA_ITEM_2004* item = findSlipItem(slip);
    return item ? item->id : 0;
}

int IndividualTaxData::GetSharedSlipID(const CTaxData_Form* slip) const {
    STRUCT_SLIPDATA_ITEM_2004* item = findSlipItem(slip);
    return item ? item->sharedId : 0;
}

// False when the object is not held; the item's id is not changed, only its shared id.
bool IndividualTaxData::SetSharedForm(const CTaxData_Form* form, int sharedId) {
    STRUCT_FORMDATA_ITEM_2004* item = findFormItem(form);
    if (!item)
        return false;
    item->sharedId = sharedId;
    return true;
}

bool IndividualTaxData::SetSharedSlip(const CTaxData_Form* slip, int sharedId) {
    STRUCT_SLIPDATA_ITEM_2004* item = findSlipItem(slip);
    if (!item)
        return false;
    item->sharedId = sharedId;
    return true;
}

// Only slips are asked about shared components; forms are not.
bool IndividualTaxData::HasSharedComponent() const {
    for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips)
        if (item->slip && item->slip->hasSharedComponent())
            return true;
    return false;
}

// The stored flag reaches forms and interviews made later. Among existing objects only forms are
// updated; slips and interview data keep the flag they had.
void IndividualTaxData::SetCoupledReturn(bool coupled) {
    m_coupled = coupled;
    for (STRUCT_FORMDATA_ITEM_2004* item : m_forms)
        if (item->form)
            item->form->setCoupledReturn(coupled);
}

// ---- Counting and predicates ----

bool IndividualTaxData::HasForm(ENUMTYPE_FORM type) const {
    return m_forms.count(type) > 0;
}

// kEveryForm is 0, so a count for type 0 is the size of the whole list.
int IndividualTaxData::GetCountOfForm(ENUMTYPE_FORM type) const {
    if (type == kEveryForm)
        return int(m_forms.size());
    return m_forms.count(type);
}

int IndividualTaxData::GetCountOfSlip(ENUMTYPE_SLIP type) const {
    return m_slips.count(type);
}

bool IndividualTaxData::isSelfEmploymentForm(ENUMTYPE_FORM type) {
    switch (type) {
    case FormType::T1163:
    case FormType::OldSelfEmployment19:
    case FormType::T2042:
    case FormType::OldSelfEmployment22:
    case FormType::OldSelfEmployment33:
    case FormType::T2121:
    case FormType::T1273:
    case FormType::T2125:
    case FormType::T2125Commission:
        return true;
    default:
        return false;
    }
}

// Each self-employment form adds one and each partnership form adds its activity count. For
// example, one T2125 plus a T5013 with 0 activities gives a sum of 1, which is true. A lone T5013
// with 0 activities gives 0, which is false.
bool IndividualTaxData::HaveSelfBusiness() const {
    int sum = 0;
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        if (isSelfEmploymentForm(item->formType))
            ++sum;
        else if (item->formType == FormType::T5013)
            if (auto* t5013 = formCast<CTaxData_T5013>(item->form))
                sum += t5013->GetCountOfSFDForms();
    }
    return sum > 0;
}

// T1163, T2042 and T1273 count directly. A partnership form counts only when its own farm answer
// is above 0.
bool IndividualTaxData::HaveFarmIncome() const {
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        if (item->formType == FormType::T1163 || item->formType == FormType::T2042 ||
            item->formType == FormType::T1273)
            return true;
        if (item->formType == FormType::T5013)
            if (auto* t5013 = formCast<CTaxData_T5013>(item->form))
                if (t5013->HaveFarmIncome() > 0)
                    return true;
    }
    return false;
}

bool IndividualTaxData::HaveRentalIncome() const {
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        if (item->formType == FormType::T776)
            return true;
        if (item->formType == FormType::T5013)
            if (auto* t5013 = formCast<CTaxData_T5013>(item->form))
                if (t5013->HaveRentalIncome() > 0)
                    return true;
    }
    return false;
}

bool IndividualTaxData::canBeCoupledReturn() {
    TaxData_T1New* t1 = GetMainFormData();
    // Needs exactly one T1; without it the person cannot be coupled.
    return t1 && (t1->HasSpouse() || t1->IsWidowedInTaxYear());
}

ENUMTYPE_MARITAL_STATUS IndividualTaxData::GetMaritalStatus() {
    TaxData_T1New* t1 = GetMainFormData();
    // -1 stands for "no single T1".
    return t1 ? t1->getInt(TaxData_T1New::fMaritalStatus) : -1;
}

void IndividualTaxData::SetMaritalStatus(ENUMTYPE_MARITAL_STATUS status) {
    if (TaxData_T1New* t1 = GetMainFormData())
        t1->setInt(TaxData_T1New::fMaritalStatus, status);
}

// Every edition may print.
bool IndividualTaxData::AllowForPrint(unsigned char) const {
    return true;
}

// ---- Visitors ----

bool IndividualTaxData::EnumTaxForms(CEnumTaxFormObj* visitor, void* context) {
    // With a visitor, begin and end each run exactly once, even on an empty list or when doWork
    // stops the walk. The answer is end's, not the walk's.
    if (!visitor)
        return false;
    visitor->begin(context);
    for (STRUCT_FORMDATA_ITEM_2004* item : m_forms)
        if (!visitor->doWork(item, context))
            break;
    return visitor->end(context);
}

bool IndividualTaxData::EnumTaxSlips(CEnumTaxSlipObj* visitor, void* context) {
    if (!visitor)
        return false;
    visitor->begin(context);
    for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips)
        if (!visitor->doWork(item, context))
            break;
    return visitor->end(context);
}

// Notes and interviews get no begin or end call. The interview walk also ignores doWork's answer
// and always visits every item.
void IndividualTaxData::EnumTaxNotes(CEnumTaxNoteObj* visitor, void* context) {
    if (!visitor)
        return;
    for (STRUCT_NOTEDATA_ITEM_2004* item : m_notes)
        if (!visitor->doWork(item, context))
            break;
}

void IndividualTaxData::EnumTaxWizards(CEnumTaxWizardObj* visitor, void* context) {
    if (!visitor)
        return;
    for (STRUCT_WIZDATA_ITEM_2004* item : m_wizards)
        visitor->doWork(item, context);
}

// ---- Copy and compare ----

bool IndividualTaxData::softCopy(const IndividualTaxData& other) {
    // Version and counter are copied before the shapes are compared, so they change even when the
    // copy is refused.
    m_fileVersion = other.m_fileVersion;
    m_nextId = other.m_nextId;
    // The copy goes into existing objects and creates or frees nothing. Province and list sizes
    // must match, and forms and slips must have the same types in the same order. A type mismatch
    // part way through leaves earlier items already overwritten and answers false.
    if (m_province != other.m_province || m_forms.size() != other.m_forms.size() ||
        m_slips.size() != other.m_slips.size() || m_notes.size() != other.m_notes.size())
        return false;
    auto f = m_forms.begin();
    for (const STRUCT_FORMDATA_ITEM_2004* o : other.m_forms) {
        if ((*f)->formType != o->formType)
            return false;
        if ((*f)->form && o->form)
            (*f)->form->copyData(o->form);
        ++f;
    }
    auto s = m_slips.begin();
    for (const STRUCT_SLIPDATA_ITEM_2004* o : other.m_slips) {
        if ((*s)->slipType != o->slipType)
            return false;
        if ((*s)->slip && o->slip)
            (*s)->slip->copyData(o->slip);
        ++s;
    }
    // Notes are paired by position, not by id. Interview data is not copied at all.
    auto n = m_notes.begin();
    for (const STRUCT_NOTEDATA_ITEM_2004* o : other.m_notes) {
        if ((*n)->note && o->note)
            (*n)->note->copyData(o->note);
        ++n;
    }
    return true;
}

IndividualTaxData& IndividualTaxData::operator=(const IndividualTaxData& other) {
    // Without this guard, FreeData would destroy the source before anything is read from it.
    if (this == &other)
        return *this;
    FreeData();
    m_fileVersion = other.m_fileVersion;
    m_nextId = other.m_nextId;
    m_province = other.m_province;
    // The main province and its manager are set up before any form is made, so the managers
    // already hold that province when NewFormDataItem asks them for provincial forms.
    m_provMgrs.setMainProvince(m_province);
    m_provMgrs.getProvMgr(m_province, true);
    for (const STRUCT_FORMDATA_ITEM_2004* o : other.m_forms) {
        STRUCT_FORMDATA_ITEM_2004* item =
            NewFormDataItem(o->formType, o->id, true, o->sharedId, true);
        if (item && o->form)
            item->form->copyData(o->form);
    }
    for (const STRUCT_SLIPDATA_ITEM_2004* o : other.m_slips) {
        STRUCT_SLIPDATA_ITEM_2004* item = NewSlipData(o->slipType, o->id, o->sharedId);
        if (item && o->slip)
            item->slip->copyData(o->slip);
    }
    for (const STRUCT_NOTEDATA_ITEM_2004* o : other.m_notes) {
        STRUCT_NOTEDATA_ITEM_2004* item = NewNoteData(o->id);
        // A note item is always created; only its content depends on the source having an object.
        if (o->note)
            item->note->copyData(o->note);
    }
    // Interviews are recreated by type and may come back null, for example when the managers make
    // no provincial interview.
    for (const STRUCT_WIZDATA_ITEM_2004* o : other.m_wizards) {
        STRUCT_WIZDATA_ITEM_2004* item = NewWizData(o->wizType);
        if (item && o->data)
            item->data->copyData(o->data);
    }
    // Runs last, once the T1 and the province's forms have all been copied.
    restoreProvincialAmount();
    return *this;
}

// Compares only forms, slips and notes. Province, interviews, counter and flags play no part.
bool IndividualTaxData::operator==(const IndividualTaxData& other) const {
    if (m_forms.size() != other.m_forms.size() || m_slips.size() != other.m_slips.size() ||
        m_notes.size() != other.m_notes.size())
        return false;
    for (const STRUCT_FORMDATA_ITEM_2004* o : other.m_forms) {
        const bool multiple = IsMultipleForm(o->formType);
        auto it = std::find_if(m_forms.begin(), m_forms.end(), [&](const auto* i) {
            // Forms of a multiple type are paired by type and id, others by type alone. For
            // example, multiple forms with ids 105 and 106 against ids 105 and 107 compare
            // unequal, while two single T1 forms with different ids can compare equal.
            return i->formType == o->formType && (!multiple || i->id == o->id);
        });
        // A null object on either side makes the two persons unequal.
        if (it == m_forms.end() || !o->form || !(*it)->form ||
            o->form->isDataDifferent((*it)->form))
            return false;
    }
    for (const STRUCT_SLIPDATA_ITEM_2004* o : other.m_slips) {
        auto it = std::find_if(m_slips.begin(), m_slips.end(), [&](const auto* i) {
            // Slips are always paired by type and id.
            return i->slipType == o->slipType && i->id == o->id;
        });
        if (it == m_slips.end() || !o->slip || !(*it)->slip ||
            o->slip->isDataDifferent((*it)->slip))
            return false;
    }
    for (const STRUCT_NOTEDATA_ITEM_2004* o : other.m_notes) {
        auto it = std::find_if(m_notes.begin(), m_notes.end(),
                               [&](const auto* i) { return i->id == o->id; });
        if (it == m_notes.end() || !o->note || !(*it)->note ||
            o->note->isDataDifferent((*it)->note))
            return false;
    }
    return true;
}

// ---- Province forwarders ----

ENUMTYPE_FORM IndividualTaxData::FindExtraFormToBeAdded(ENUMTYPE_FORM type) {
    return m_provMgrs.FindRelatedForm1(type);
}

// Answers the related form only when exactly one of its type is held; otherwise, or for a related
// type of 0, it answers null.
CTaxData_Form* IndividualTaxData::_FindExtraFormToBeRemoved(CTaxData_Form* form) {
    if (!form)
        return nullptr;
    const ENUMTYPE_FORM related = m_provMgrs.FindRelatedForm1(ENUMTYPE_FORM(form->getFormType()));
    return related ? singleForm(related) : nullptr;
}

// The dependants argument is ignored; the person's own pointer is passed on.
void IndividualTaxData::SyncDepInfo(ENUMTYPE_FORM formType, DependantInfoStruct*) {
    if (formType != FormType::SKDependants)
        return;
    // Asks for the manager of province 12 without creating it, so nothing happens when the person
    // has none.
    if (CProvincialTaxManager* sk = m_provMgrs.getProvMgr(12, false))
        sk->SyncDepInfo(FormType::SKDependants, m_dependants);
}
