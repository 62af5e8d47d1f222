// Carrying last year's return into this year: which forms, slips and notes survive, which forms
// are replaced, which amounts stay, and whether an uncoupled return becomes a coupled one.
#include "cfamilytaxdata.h"
#include "individualtaxdata.h"
#include "struct_import_lastyear_param.h"

#include "ctaxdata_form.h"
#include "formcatalogue.h"
#include "interviews.h"
#include "taxcalc2022.h"
#include "taxdata_t1new.h"

#include <utility>
#include <vector>

namespace {

bool droppedEveryYear(ENUMTYPE_FORM type) {
    switch (type) {
    case FormType::Sch8Old:
    case FormType::ON479A:
    case FormType::Retired58:
    case FormType::Retired100:
    case FormType::Retired114:
    case FormType::Retired120:
    case FormType::Retired133:
    case FormType::Retired134:
    case FormType::Retired141:
    case FormType::SummaryBeforeRefile:
        return true;
    default:
        return false;
    }
}

// Whether a form goes into the new year: a form the province's return must hold always does;
// otherwise the form itself decides.
bool canCarry(const CTaxData_Form& form, ENUMTYPE_PROVINCE province) {
    return IsFormMandatory(1, province, ENUMTYPE_FORM(form.getFormType())) != 0 ||
           form.canCarryForward();
}

void releaseForm(IndividualTaxData& person, CTaxData_Form* form) {
    if (form && !person.GetProvMgrs()->FreeFormData(form, true))
        delete form;
}

// Brings one form or slip into the new year. With keepAll its contents stay as they are;
// otherwise it keeps only what it carries forward: a new object of its class takes that from
// last year's (CTaxData_Form::carryForward) and becomes its contents.
void carryObject(IndividualTaxData& person, CTaxData_Form* object, bool isSlip, bool keepAll) {
    if (!object || keepAll)
        return;
    CTaxData_Form* fresh = nullptr;
    if (isSlip) {
        fresh = IndividualTaxData::AllocSlipData(ENUMTYPE_SLIP(object->getFormType()));
    } else if (STRUCT_FORMDATA_ITEM_2004* item = person.NewFormDataItem(
                   ENUMTYPE_FORM(object->getFormType()), 1, false, 0, false)) {
        fresh = item->form;
        delete item;
    }
    if (!fresh)
        return;
    fresh->carryForward(object);
    object->copyData(fresh);
    if (isSlip)
        delete fresh;
    else
        releaseForm(person, fresh);
}
} // namespace

void IndividualTaxData::Build2003DataTo2004(STRUCT_IMPORT_LASTYEAR_PARAM* params) {
    if (!params || (!HasForm(FormType::T1) && !HasForm(FormType::NonResident)))
        return;
    const bool keepNotes = params->bKeepNotes != 0;
    const bool copySelfBusiness = params->bIncludeSFD != 0;
    const bool keepAll = params->bKeepForms != 0;
    const bool copyAll = params->bCopyData != 0;

    // Last year's results stay visible in the prior-year summary.
    CTaxData_Form* summary = GetFormData(FormType::Summary, true);
    CTaxData_Form* priorSummary = GetFormData(FormType::SummaryLastYear, true);
    if (summary && priorSummary)
        priorSummary->copyData(summary);

    // Forms are marked by type and id: removing one may take its related form with it.
    std::vector<std::pair<ENUMTYPE_FORM, int>> removals;
    int newSch8 = 0;
    for (STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        CTaxData_Form* form = item->form;
        if (!form)
            continue;
        const ENUMTYPE_FORM type = item->formType;
        if (type == FormType::SummaryLastYear) {
            // Holds last year's results, made above: it stays as it is.
            continue;
        }
        if (!keepAll && !canCarry(*form, m_province)) {
            removals.emplace_back(type, item->id);
        } else if (droppedEveryYear(type)) {
            removals.emplace_back(type, item->id);
        } else if (type == FormType::RC381) {
            removals.emplace_back(type, item->id);
            ++newSch8;
        } else {
            carryObject(*this, form, false, copyAll || (IsSFDForm(type) && copySelfBusiness));
        }
    }
    for (const auto& [type, id] : removals)
        RemoveFormData(GetFormData(type, id), true);
    for (int i = 0; i < newSch8; ++i)
        NewFormDataItem(FormType::Sch8, 0, true, 0, false);

    const double t1mCarry = m_t1mCarryAmount;
    if (t1mCarry >= 0.009 && t1mCarry < taxcalc2022::kT1MCarryLimit &&
        taxcalc2022::kT1MCarryLimit - t1mCarry >= 0.009) {
        if (TaxData_T1New* t1 = GetMainFormData())
            t1->setFloat(TaxData_T1New::fT1MCarryLastYear, t1mCarry);
    }

    if (keepAll) {
        for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips)
            carryObject(*this, item->slip, true, copyAll);
    } else {
        std::vector<CTaxData_Form*> slips;
        for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips)
            slips.push_back(item->slip);
        for (CTaxData_Form* slip : slips)
            RemoveSlipData(slip);
    }

    if (!keepNotes) {
        std::vector<CTaxData_Form*> notes;
        for (STRUCT_NOTEDATA_ITEM_2004* item : m_notes)
            notes.push_back(item->note);
        for (CTaxData_Form* note : notes)
            RemoveNoteData(note);
    }
}

void CFamilyTaxData::Build2003DataTo2004(STRUCT_IMPORT_LASTYEAR_PARAM* params) {
    if (!params)
        return;
    m_main->Build2003DataTo2004(params);
    const bool wasCoupled = IsCoupledReturn();
    if (params->bMakeCoupled != 0) {
        m_main->SetMaritalStatus(0);
        m_main->SetCoupledReturn(true);
        if (wasCoupled) {
            m_spouse->Build2003DataTo2004(params);
            m_spouse->SetMaritalStatus(0);
        } else {
            m_spouse->NewData(m_main->GetProvince(), m_main->GetSpouseFirstName(),
                              m_main->GetSpouseLastName(), m_main->GetSpouseSIN(),
                              m_main->GetSpouseDOB(), 0, m_main->GetFirstName(),
                              m_main->GetLastName(), m_main->GetSIN(), m_main->GetDOB(), true);
        }
    } else if (wasCoupled) {
        m_spouse->Build2003DataTo2004(params);
    }
}
