// Which forms a person's return must hold: the forms of a new return, the forms every return
// holds, the forms the slips call for, the Schedule 11 and Schedule 2 pairs, the move to another
// province, and the objections to adding a form.

#include "individualtaxdata.h"

#include "cprovincialtaxmanager.h"
#include "formcatalogue.h"
#include "schedules.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {
// Provincial counterparts of Schedule 11 and Schedule 2 by province (Quebec has neither).
constexpr ENUMTYPE_FORM kProvSch11[14] = {0,
                                          FormType::ABS11,
                                          FormType::BCS11,
                                          FormType::MBS11,
                                          FormType::NBS11,
                                          FormType::NLS11,
                                          FormType::NSS11,
                                          FormType::NTS11,
                                          FormType::NUS11,
                                          FormType::ONS11,
                                          FormType::PES11,
                                          0,
                                          FormType::SKS11,
                                          FormType::YTS11};
constexpr ENUMTYPE_FORM kProvSch2[14] = {0,
                                         FormType::ABS2,
                                         FormType::BCS2,
                                         FormType::MBS2,
                                         FormType::NBS2,
                                         FormType::NLS2,
                                         FormType::NSS2,
                                         FormType::NTS2,
                                         FormType::NUS2,
                                         FormType::ONS2,
                                         FormType::PES2,
                                         0,
                                         FormType::SKS2,
                                         FormType::YTS2};

const PROV_FORMS_INFO* provinceForms(ENUMTYPE_PROVINCE province) {
    if (province >= ENUMTYPE_PROVINCE(PROVINCE_COUNT))
        return nullptr;
    const PROV_FORMS_INFO& p = Province_Forms_Info[province];
    return p.entries && p.count > 0 ? &p : nullptr;
}
} // namespace

ENUMTYPE_FORM IndividualTaxData::ProvincialSch11Type(ENUMTYPE_PROVINCE province) {
    return province < 14 ? kProvSch11[province] : 0;
}

ENUMTYPE_FORM IndividualTaxData::ProvincialSch2Type(ENUMTYPE_PROVINCE province) {
    return province < 14 ? kProvSch2[province] : 0;
}

void IndividualTaxData::NewData(ENUMTYPE_PROVINCE province, const CString& firstName,
                                const CString& lastName, const CString& sin, QDate dob,
                                ENUMTYPE_MARITAL_STATUS maritalStatus,
                                const CString& spouseFirstName, const CString& spouseLastName,
                                const CString& spouseSin, QDate spouseDob, bool coupled) {
    m_fileVersion = kFileVersion;
    m_coupled = coupled;
    m_province = province;
    m_provMgrs.setMainProvince(province);
    m_provMgrs.getProvMgr(province, true);

    MakeSureSomeFormsExist(1, province);

    if (TaxData_T1New* t1 = GetMainFormData()) {
        t1->setDate(TaxData_T1New::fBirthDate, dob);
        t1->setText(TaxData_T1New::fLastName, lastName);
        t1->setText(TaxData_T1New::fFirstName, firstName);
        const PROV_INFO* p = getProvInfo(province);
        t1->setText(TaxData_T1New::fProvinceName, p ? CString(p->name) : CString());
        t1->setText(TaxData_T1New::fSIN, sin);
        t1->setInt(TaxData_T1New::fMaritalStatus, maritalStatus);
        if (maritalStatus == 0 || maritalStatus == 1) {
            t1->setText(TaxData_T1New::fSpouseSIN, spouseSin);
            t1->setText(TaxData_T1New::fSpouseFirstName, spouseFirstName);
            t1->setText(TaxData_T1New::fSpouseLastName, spouseLastName);
            t1->setDate(TaxData_T1New::fSpouseBirthDate, spouseDob);
        }
    }

    for (ENUMTYPE_TAXWIZARD row = 1; row <= 6; ++row) {
        const TAXWIZARD_INFO& info = Global_TaxWizard_Info[row];
        if (info.autoCreate && !GetWizData(info.type, false))
            NewWizData(info.type);
    }

    SetTaxReturnDefaultValues();
    m_provMgrs.SetTaxReturnDefaultValues(GetMainFormData(),
                                         dynamic_cast<TaxData_Sch5*>(singleForm(FormType::Sch5)));
}

void IndividualTaxData::MakeSureSomeFormsExist(unsigned char flags, ENUMTYPE_PROVINCE province) {
    createIfMissing(FormType::Summary);
    createIfMissing(FormType::T1);

    TaxData_T1New* t1 = GetMainFormData();
    if (t1 && t1->getInt(TaxData_T1New::fAmended) != 0) {
        const int copies = GetCountOfForm(FormType::SummaryBeforeRefile);
        if (copies == 0 || (copies == 1 && !singleForm(FormType::SummaryBeforeRefile))) {
            createIfMissing(FormType::SummaryBeforeRefile);
            CTaxData_Form* copy = singleForm(FormType::SummaryBeforeRefile);
            CTaxData_Form* summary = singleForm(FormType::Summary);
            if (copy && summary)
                copy->copyData(summary);
        }
    }

    if (flags & 1)
        createIfMissing(FormType::T183);

    // The slips are totalled once for all candidates: creating forms changes neither the slips
    // nor the T1 values their totals read, so every candidate gets the same answer.
    std::optional<std::set<ENUMTYPE_FORM>> slipForms;
    for (int i = 0; i < Federal_Forms_Num; ++i)
        if (isFormNeeded(Federal_Forms_Info[i].type, slipForms))
            createIfMissing(Federal_Forms_Info[i].type);

    if (province <= 13)
        if (const PROV_FORMS_INFO* p = provinceForms(province))
            for (int i = 0; i < p->count; ++i)
                if (isFormNeeded(p->entries[i].type, slipForms))
                    createIfMissing(p->entries[i].type);
}

bool IndividualTaxData::IsFormNeeded(ENUMTYPE_FORM type) {
    std::optional<std::set<ENUMTYPE_FORM>> slipForms;
    return isFormNeeded(type, slipForms);
}

bool IndividualTaxData::isFormNeeded(ENUMTYPE_FORM type,
                                     std::optional<std::set<ENUMTYPE_FORM>>& slipForms) {
    if (type == FormType::SummaryBeforeRefile) {
        TaxData_T1New* t1 = GetMainFormData();
        const bool refile = t1 && t1->getInt(TaxData_T1New::fAmended) != 0;
        if (refile || IsFormMandatory(1, m_province, FormType::SummaryBeforeRefile) == 1)
            return true;
    } else if (IsFormMandatory(1, m_province, type)) {
        return true;
    }
    if (!slipForms) {
        // Totalling the slips also creates the forms they require, as it does before a
        // calculation; this happens at the first candidate that is not mandatory.
        STRU_SLIPDATA_CALCULATION totals;
        slipForms.emplace();
        PrepareSlipsBeforeCalculate(totals, *slipForms);
    }
    if (slipForms->count(type) == 0)
        return false;
    // Of two or more foreign tax credit forms any one may be removed.
    if (type == FormType::T2209)
        return GetCountOfForm(FormType::T2209) <= 1;
    return true;
}

void IndividualTaxData::SetTaxReturnDefaultValues() {
    TaxData_T1New* t1 = GetMainFormData();
    if (!t1)
        return;
    if (!t1->CanClaimSpouse()) {
        t1->setInt(TaxData_T1New::fSpouseChoice, 0);
        return;
    }
    createIfMissing(FormType::Sch5);
    if (auto* s5 = dynamic_cast<TaxData_Sch5*>(singleForm(FormType::Sch5)))
        s5->setInt(TaxData_Sch5::fClaimSpouse, 1);
}

CTaxData_Form* IndividualTaxData::GetS11FormData() {
    createIfMissing(FormType::Sch11);
    if (const ENUMTYPE_FORM prov = ProvincialSch11Type(m_province))
        createIfMissing(prov);
    return singleForm(FormType::Sch11);
}

CTaxData_Form* IndividualTaxData::GetS2FormData() {
    createIfMissing(FormType::Sch2);
    if (const ENUMTYPE_FORM prov = ProvincialSch2Type(m_province))
        createIfMissing(prov);
    return singleForm(FormType::Sch2);
}

int IndividualTaxData::ChangeProvince(ENUMTYPE_PROVINCE from, ENUMTYPE_PROVINCE to) {
    m_province = to;

    // Loading the new province replaces every loaded manager, and a manager frees whatever it
    // made when it goes. So every object a manager made is given back first: the old province's
    // forms, any other provincial form, and the provincial interview (made again below by the
    // new province's manager).
    std::list<CProvincialTaxManager*> managers;
    std::list<unsigned> active;
    m_provMgrs.GetActiveProvinces(active);
    for (unsigned p : active)
        if (CProvincialTaxManager* m = m_provMgrs.getProvMgr(p, false))
            managers.push_back(m);
    auto managerMade = [&](const CTaxData_Form* f) {
        return std::any_of(managers.begin(), managers.end(),
                           [f](const CProvincialTaxManager* m) { return m->ownsObject(f); });
    };
    for (auto it = m_forms.begin(); it != m_forms.end();) {
        STRUCT_FORMDATA_ITEM_2004* item = *it;
        if (item->form && (getFormProv(item->formType) == from || managerMade(item->form))) {
            it = m_forms.erase(it);
            releaseFormObject(item->form);
            delete item;
        } else {
            ++it;
        }
    }
    bool hadProvInterview = false;
    for (auto it = m_wizards.begin(); it != m_wizards.end();) {
        if ((*it)->wizType == WizardType::Provincial) {
            hadProvInterview = true;
            releaseWizardItem(*it);
            it = m_wizards.erase(it);
        } else {
            ++it;
        }
    }

    m_provMgrs.setMainProvince(to);
    m_provMgrs.getProvMgr(to, true);

    if (const PROV_FORMS_INFO* p = provinceForms(to))
        for (int i = 0; i < p->count; ++i)
            if (p->entries[i].flag)
                createIfMissing(p->entries[i].type);
    if (hadProvInterview)
        NewWizData(WizardType::Provincial);
    return 0;
}

void IndividualTaxData::findAddFormForProv(ENUMTYPE_PROVINCE province,
                                           std::list<STRUCT_FORMDATA_ITEM_2004*>& items) {
    const PROV_FORMS_INFO* p = provinceForms(province);
    if (!p)
        return;
    for (int i = 0; i < p->count; ++i) {
        if (!p->entries[i].flag || HasForm(p->entries[i].type))
            continue;
        auto* item = new STRUCT_FORMDATA_ITEM_2004;
        item->formType = p->entries[i].type;
        item->id = GetNextUniqueID();
        items.push_back(item);
    }
}

void IndividualTaxData::findRemoveFormForProv(ENUMTYPE_PROVINCE province,
                                              std::list<STRUCT_FORMDATA_ITEM_2004*>& items) {
    for (const STRUCT_FORMDATA_ITEM_2004* own : m_forms) {
        if (!own->form)
            continue;
        const ENUMTYPE_FORM type = ENUMTYPE_FORM(own->form->getFormType());
        if (getFormProv(type) != province)
            continue;
        auto* item = new STRUCT_FORMDATA_ITEM_2004(*own);
        item->formType = type;
        items.push_back(item);
    }
}

void IndividualTaxData::CanAddNewForm(ENUMTYPE_FORM type, std::list<CString>& objections) {
    TaxData_T1New* t1 = GetMainFormData();
    const bool canClaimSpouse = t1 && t1->CanClaimSpouse();
    static const ENUMTYPE_FORM kSch2Types[] = {FormType::Sch2, FormType::ONS2, FormType::BCS2,
                                               FormType::ABS2, FormType::NLS2, FormType::NSS2,
                                               FormType::NTS2, FormType::NUS2, FormType::PES2,
                                               FormType::SKS2, FormType::MBS2};
    const bool isSch2 =
        std::find(std::begin(kSch2Types), std::end(kSch2Types), type) != std::end(kSch2Types);
    if (isSch2 && !canClaimSpouse)
        objections.push_back(
            "'Amount transferred from spouse' cannot be claimed because the marital status is "
            "not married or living with common-law partner.\n\nHowever, if the marital status "
            "changed during the tax year, spouse-transferring amount can still be claimed. "
            "Please first check the checkbox on page 1 of form T1 to claim the marital status "
            "change.");
    if (type == FormType::T1032 && !canClaimSpouse)
        objections.push_back(
            "If tax payer is not married or common-law, T1032 cannot be added to tax return.");
    if (type == FormType::T5013)
        objections.push_back(
            "Varnook has two types of T5013 (slip or form) to report Partnership Income. This "
            "T5013 form will generate Selected Financial Data record in your NETFILE. If you just "
            "want to report partnership income in field 12200 of T1, please add T5013 slip from "
            "tax slips .\n\nDo you want to continue?");
}
