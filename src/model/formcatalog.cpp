// The catalogue that turns a form or slip type into a new object, the first filling of a new
// form from what the return already knows, and the display name of a form item.

#include "individualtaxdata.h"

#include "authforms.h"
#include "creditforms.h"
#include "ctaxdata_form.h"
#include "fedformsfactory.h"
#include "formcatalogue.h"
#include "modelsettings.h"
#include "schedules.h"
#include "statements.h"
#include "taxdata_t1new.h"

#include <QDateTime>

CTaxData_Form* IndividualTaxData::AllocFedFormData(ENUMTYPE_FORM type) {
    return AllocFederalForm(type);
}

CTaxData_Form* IndividualTaxData::AllocSlipData(ENUMTYPE_SLIP type) {
    return AllocSlipObject(type);
}

namespace {
// The filer's name on the statements: first name, one blank, last name.
CString fullName(const TaxData_T1New& t1) {
    return t1.getText(TaxData_T1New::fFirstName) + " " + t1.getText(TaxData_T1New::fLastName);
}

template <class C> C* as(CTaxData_Form* f) {
    return dynamic_cast<C*>(f);
}
} // namespace

void IndividualTaxData::InitNewFormData(CTaxData_Form* form) {
    if (!form)
        return;
    auto* t1 = dynamic_cast<TaxData_T1New*>(singleForm(FormType::T1));
    if (!t1)
        return;
    const ENUMTYPE_FORM type = ENUMTYPE_FORM(form->getFormType());
    switch (type) {
    case FormType::T1:
        if (form == t1)
            CopyTaxPreparerInfo();
        break;
    case FormType::Sch5:
        if (auto* s5 = as<TaxData_Sch5>(form))
            if (t1->CanClaimSpouse())
                s5->setInt(TaxData_Sch5::fClaimSpouse, 1);
        break;
    case FormType::Sch7:
    case FormType::Sch11:
    case FormType::T1212:
        ReadDataFromWizards(WizardType::LastYearAmounts);
        break;
    case FormType::T776:
        if (auto* f = as<TaxData_T776New>(form)) {
            f->setText(TaxData_T776New::fName, fullName(*t1));
            f->setText(TaxData_T776New::fSIN, t1->getText(TaxData_T1New::fSIN));
        }
        break;
    case FormType::T2042:
        if (auto* f = as<TaxData_T2042New>(form)) {
            f->setText(TaxData_T2042New::fName, fullName(*t1));
            f->setText(TaxData_T2042New::fSIN, t1->getText(TaxData_T1New::fSIN));
        }
        break;
    case FormType::T2121:
        if (auto* f = as<TaxData_T2121New>(form)) {
            f->setText(TaxData_T2121New::fName, fullName(*t1));
            f->setText(TaxData_T2121New::fSIN, t1->getText(TaxData_T1New::fSIN));
        }
        break;
    case FormType::T2125:
    case FormType::T2125Commission:
        if (auto* f = as<TaxData_T2125_New>(form)) {
            f->setText(TaxData_T2125_New::fName, fullName(*t1));
            f->setText(TaxData_T2125_New::fSIN, t1->getText(TaxData_T1New::fSIN));
            if (type == FormType::T2125Commission)
                f->setInt(TaxData_T2125_New::fKind, 0);
        }
        break;
    case FormType::T1163:
        if (auto* f = as<TaxData_T1163New>(form)) {
            f->setText(TaxData_T1163New::fFirstName, t1->getText(TaxData_T1New::fFirstName));
            f->setText(TaxData_T1163New::fLastName, t1->getText(TaxData_T1New::fLastName));
            f->setText(TaxData_T1163New::fSIN, t1->getText(TaxData_T1New::fSIN));
        }
        break;
    case FormType::TL2:
        if (auto* f = as<TaxData_TL2_New>(form))
            f->setText(TaxData_TL2_New::fSIN, t1->getText(TaxData_T1New::fSIN));
        break;
    case FormType::T1135:
        if (auto* f = as<TaxData_T1135New>(form)) {
            CString first, initial;
            GetFirstName(first, initial);
            f->setText(TaxData_T1135New::fFirstName, first);
            f->setText(TaxData_T1135New::fInitial, initial);
            f->setText(TaxData_T1135New::fLastName, t1->getText(TaxData_T1New::fLastName));
            f->setText(TaxData_T1135New::fSIN, t1->getText(TaxData_T1New::fSIN));
            f->setText(TaxData_T1135New::fStreet, t1->getText(TaxData_T1New::fStreet));
            f->setText(TaxData_T1135New::fCity, t1->getText(TaxData_T1New::fCity));
            if (!t1->getBool(TaxData_T1New::fNonCanadianAddress))
                f->setInt(TaxData_T1135New::fProvince, t1->getInt(TaxData_T1New::fMailProvince));
            f->setText(TaxData_T1135New::fPostalCode, t1->getText(TaxData_T1New::fPostalCode));
            f->setText(TaxData_T1135New::fPhone, t1->getText(TaxData_T1New::fPhone));
            f->setText(TaxData_T1135New::fCountry, "CAN");
            f->setDate(TaxData_T1135New::fPeriodStart, QDate(2022, 1, 1));
        }
        break;
    case FormType::RC71:
        if (auto* f = as<CTaxData_RC71>(form)) {
            const ModelSettings s = currentModelSettings();
            f->setText(CTaxData_RC71::fDiscounterName, s.BusinessName);
            f->setText(CTaxData_RC71::fDiscounterCode, s.DiscounterCode);
            f->setText(CTaxData_RC71::fAddress, s.BusinessAddr + ", " + s.BusinessCity + ", " +
                                                    s.BusinessProv + ", " + s.BusinessPostcode);
            f->setText(CTaxData_RC71::fPhone, s.BusinessPhone);
        }
        break;
    case FormType::T183:
        if (auto* f = as<TaxData_T183New>(form)) {
            const ModelSettings s = currentModelSettings();
            f->setText(TaxData_T183New::fBusinessName, s.BusinessName);
            f->setText(TaxData_T183New::fEFileNumber, s.BusinessEFileNum);
            f->setInt(TaxData_T183New::fPreAssessment, s.PreAssessment);
            f->setInt(TaxData_T183New::fPostAssessment, s.PostAssessment);
            f->setDate(TaxData_T183New::fSignDate, QDate());
        }
        break;
    case FormType::T1153:
        if (auto* f = as<CTaxData_T1153>(form)) {
            const ModelSettings s = currentModelSettings();
            f->setText(CTaxData_T1153::fBusinessName, s.BusinessName);
            f->setText(CTaxData_T1153::fDiscounterCode, s.DiscounterCode);
            f->setText(CTaxData_T1153::fBusinessAddress, s.BusinessAddr);
            f->setText(CTaxData_T1153::fEFileNumber, s.BusinessEFileNum);
            f->setText(CTaxData_T1153::fBusinessCity, s.BusinessCity);
            f->setText(CTaxData_T1153::fBusinessProvince, s.BusinessProv);
            f->setText(CTaxData_T1153::fBusinessPostcode, s.BusinessPostcode);
        }
        break;
    case FormType::T1ADJ:
        // Only the person's single T1ADJ is dated: adding a second one leaves both as they were.
        if (auto* f = as<CTaxData_T1ADJ>(singleForm(FormType::T1ADJ))) {
            const QDateTime now = QDateTime::currentDateTime();
            f->setDate(CTaxData_T1ADJ::fDate, now.date());
            f->setText(CTaxData_T1ADJ::fTime, now.time().toString(QStringLiteral("HH:mm:ss")));
        }
        break;
    case FormType::T1013:
        if (auto* f = as<TaxData_T1013New>(form)) {
            f->setDate(TaxData_T1013New::fDate, QDate::currentDate());
            f->setText(TaxData_T1013New::fPhone, t1->getText(TaxData_T1New::fPhone));
        }
        break;
    case FormType::Sch6:
        if (auto* f = as<TaxData_Sch6>(form))
            f->setInt(TaxData_Sch6::fSpouseChoice, t1->CanClaimSpouse() ? 0 : 1);
        break;
    default:
        break;
    }
}

void formDisplayName(bool withSharedMark, STRUCT_FORMDATA_ITEM_2004* item, CString& text) {
    if (!item)
        return;
    if (withSharedMark && item->sharedId > 0)
        text = "S-";
    const FORM_INFO* info = getFormInfo(item->formType);
    const CString registryName = info ? CString(info->name) : CString();
    CString name = registryName;
    if (IsMultipleForm(item->formType)) {
        const CString description = item->form ? item->form->getDescription() : CString();
        if (!description.IsEmpty())
            name.Format("%s - %s (%d)", registryName.GetString(), description.GetString(),
                        item->id);
    }
    text += name;
}
