// Moving values between the interview records and the forms. Interview values carry the field
// ids of the form values they pair with, so most of the exchange copies by id.

#include "individualtaxdata.h"

#include "creditforms.h"
#include "dependantinfostruct.h"
#include "feutil.h"
#include "fieldtable.h"
#include "interviews.h"
#include "schedules.h"
#include "taxdata_t1new.h"

#include <set>

namespace {
using T1 = TaxData_T1New;

// Copies the value of one id from one object to another; nothing when either lacks it.
void copyById(const CTaxData_Form* from, CTaxData_Form* to, int id) {
    if (from && to)
        to->copyField(*from, id);
}

void copyIds(const CTaxData_Form* from, CTaxData_Form* to, std::initializer_list<int> ids) {
    for (int id : ids)
        copyById(from, to, id);
}

constexpr int kNameLength = CWizData_Dependant::kNameLength;

CString cut(const CString& text) {
    return text.GetLength() > kNameLength ? text.Left(kNameLength) : text;
}

int dependantEntries(const DependantInfoStruct* deps) {
    return deps ? std::min(CWizData_Dependant::kEntries, deps->GetCount()) : 0;
}
} // namespace

// Without the province's Schedule 11 the managers keep the amount in memory only, and the
// interviews are not in the return file: the T1's copy, which every exchange keeps in step, is
// what is left of it, and the next exchange would otherwise write zero over it.
void IndividualTaxData::restoreProvincialAmount() {
    const TaxData_T1New* t1 = GetMainFormData();
    const ENUMTYPE_FORM provincial = ProvincialSch11Type(m_province);
    if (!t1 || (provincial != 0 && HasForm(provincial)))
        return;
    m_provMgrs.setProvAmountClaimed(TaxData_LastYearAmounts::kProvincialAmountId,
                                    t1->getFloat(T1::fUnusedProvTuition));
}

void IndividualTaxData::ReadDataFromWizards(int type) {
    switch (type) {
    case WizardType::General: {
        CTaxData_Form* w = GetWizData(WizardType::General, false);
        TaxData_T1New* t1 = GetMainFormData();
        if (!w)
            return;
        using W = TaxData_Wizard_General;
        copyIds(w, t1,
                {W::fCitizen, W::fElectionsConsent, W::fForeignProperty, W::fSoldResidence,
                 W::fFirstTimeFiler, W::fInstalments, W::fPoliticalContributions});
        if (formhelp::nonZero(w->getFloat(W::fCharitable)) ||
            formhelp::nonZero(w->getFloat(W::fGovernment)) || HasForm(FormType::Sch9)) {
            createIfMissing(FormType::Sch9);
            copyIds(w, singleForm(FormType::Sch9), {W::fCharitable, W::fGovernment});
        }
        copyIds(w, t1, {W::fUnionDues, W::fDisabled, W::fRuralSupplement});
        break;
    }
    case WizardType::LastYearAmounts: {
        auto* w = formCast<TaxData_LastYearAmounts>(GetWizData(WizardType::LastYearAmounts, false));
        if (!w)
            return;
        using W = TaxData_LastYearAmounts;
        copyIds(w, GetMainFormData(),
                {W::fRRSPLimit, W::fUnusedRRSP, W::fUnusedFedTuition, W::fUnusedProvTuition,
                 W::fCNIL, W::fNetCapitalLosses, W::fNonCapitalLosses, W::fHBPBalance,
                 W::fLLPBalance});
        copyIds(w, singleForm(FormType::Sch7), {W::fRRSPLimit, W::fUnusedRRSP});
        copyIds(w, singleForm(FormType::Sch11), {W::fUnusedFedTuition});
        m_provMgrs.setProvAmountClaimed(W::kProvincialAmountId, w->getFloat(W::fUnusedProvTuition));
        copyIds(w, singleForm(FormType::T1212), {W::fCNIL});
        break;
    }
    case WizardType::Dependants: {
        auto* w = GetWizData(WizardType::Dependants, false);
        if (!w || !m_dependants)
            return;
        using W = CWizData_Dependant;
        for (int e = 0; e < dependantEntries(m_dependants); ++e) {
            DependantInfo* d = m_dependants->GetAt(e);
            d->firstName = cut(w->getText(W::entryId(e, W::eFirstName)));
            d->lastName = cut(w->getText(W::entryId(e, W::eLastName)));
            d->birthDate = w->getDate(W::entryId(e, W::eBirthDate));
            d->relationship = w->getInt(W::entryId(e, W::eRelationship));
            d->infirm = w->getBool(W::entryId(e, W::eInfirm));
            d->netIncome = w->getFloat(W::entryId(e, W::eNetIncome));
            d->sin = w->getText(W::entryId(e, W::eSIN));
        }
        break;
    }
    case WizardType::MedicalExpenses: {
        auto* w = GetWizData(WizardType::MedicalExpenses, false);
        TaxData_T1New* t1 = GetMainFormData();
        if (!w || !m_dependants || !t1)
            return;
        copyIds(w, t1, {CWizData_MedExp::fMedicalSelf, CWizData_MedExp::fMedicalSpouse});
        for (int e = 0; e < CWizData_MedExp::kEntries; ++e)
            for (int k = 0; k < T1::kMedicalValues; ++k)
                copyById(w, t1, T1::dependantMedicalId(e, k));
        break;
    }
    case WizardType::RrspContributions: {
        auto* w = formCast<TaxData_RRSPContrib>(GetWizData(WizardType::RrspContributions, false));
        if (!w)
            return;
        using W = TaxData_RRSPContrib;
        if (formhelp::nonZero(w->getFloat(W::fContribMarDec)) ||
            formhelp::nonZero(w->getFloat(W::fContribJanMar)) || HasForm(FormType::Sch7)) {
            createIfMissing(FormType::Sch7);
            copyIds(w, singleForm(FormType::Sch7),
                    {W::fContribMarDec, W::fContribJanMar, W::fHBP, W::fLLP, W::fTransfers});
        }
        if (formhelp::nonZero(w->getFloat(W::fDesignated)))
            copyById(w, singleForm(FormType::Sch7), W::fDesignated);
        break;
    }
    case WizardType::Provincial:
        m_provMgrs.ReadDataFromWizards();
        break;
    default:
        break;
    }
}

void IndividualTaxData::WriteDataToWizards(bool) {
    TaxData_T1New* t1 = GetMainFormData();

    if (CTaxData_Form* w = GetWizData(WizardType::Dependants, false); w && m_dependants) {
        using W = CWizData_Dependant;
        for (int e = 0; e < dependantEntries(m_dependants); ++e) {
            const DependantInfo* d = m_dependants->GetAt(e);
            w->setText(W::entryId(e, W::eFirstName), d->firstName);
            w->setText(W::entryId(e, W::eLastName), d->lastName);
            w->setDate(W::entryId(e, W::eBirthDate), d->birthDate);
            w->setInt(W::entryId(e, W::eRelationship), d->relationship);
            w->setBool(W::entryId(e, W::eInfirm), d->infirm);
            w->setFloat(W::entryId(e, W::eNetIncome), d->netIncome);
            w->setText(W::entryId(e, W::eSIN), d->sin);
        }
    }

    if (CTaxData_Form* w = GetWizData(WizardType::MedicalExpenses, false); w && m_dependants) {
        using W = CWizData_MedExp;
        w->setText(W::fFirstName, GetFirstName());
        w->setText(W::fLastName, GetLastName());
        w->setDate(W::fBirthDate, GetDOB());
        w->setText(W::fSpouseFirstName, GetSpouseFirstName());
        w->setText(W::fSpouseLastName, GetSpouseLastName());
        w->setDate(W::fSpouseBirthDate, GetSpouseDOB());
        copyById(t1, w, W::fMedicalSelf);
        w->setFloat(W::fOther, 0.0);
        if (t1 && t1->CanClaimSpouse())
            copyById(t1, w, W::fMedicalSpouse);
        else
            w->setFloat(W::fMedicalSpouse, 0.0);
        for (int e = 0; e < W::kEntries; ++e) {
            if (const DependantInfo* d = m_dependants->GetAt(e)) {
                w->setText(W::entryId(e, W::eFirstName), d->firstName);
                w->setText(W::entryId(e, W::eLastName), d->lastName);
                w->setDate(W::entryId(e, W::eBirthDate), d->birthDate);
                w->setInt(W::entryId(e, W::eRelationship), d->relationship);
            }
        }
        // Every entry's medical expenses, in one pass over their ids.
        if (t1)
            w->copyFields(*t1, T1::dependantMedicalId(0, 0),
                          T1::dependantMedicalId(W::kEntries - 1, T1::kMedicalValues - 1) + 1);
    }

    m_provMgrs.WriteDataToWizards();

    if (CTaxData_Form* w = GetWizData(WizardType::General, false)) {
        using W = TaxData_Wizard_General;
        copyIds(t1, w,
                {W::fCitizen, W::fElectionsConsent, W::fForeignProperty, W::fSoldResidence,
                 W::fFirstTimeFiler, W::fInstalments, W::fPoliticalContributions, W::fUnionDues,
                 W::fDisabled, W::fRuralSupplement});
        if (CTaxData_Form* sch9 = singleForm(FormType::Sch9)) {
            copyIds(sch9, w, {W::fCharitable, W::fGovernment});
        } else {
            w->setFloat(W::fCharitable, 0.0);
            w->setFloat(W::fGovernment, 0.0);
        }
    }

    // The T1's lines that follow a form, which its page shows read-only.
    std::set<int> copied;
    if (auto* w =
            formCast<TaxData_LastYearAmounts>(GetWizData(WizardType::LastYearAmounts, false))) {
        using W = TaxData_LastYearAmounts;
        // Each amount comes from its form when the form is there; the T1's copy follows it.
        auto fromForm = [&](CTaxData_Form* form, int id) {
            if (!form)
                return;
            copyById(form, w, id);
            copyById(form, t1, id);
            copied.insert(id);
        };
        CTaxData_Form* sch7 = singleForm(FormType::Sch7);
        fromForm(sch7, W::fRRSPLimit);
        fromForm(sch7, W::fUnusedRRSP);
        fromForm(singleForm(FormType::Sch11), W::fUnusedFedTuition);
        double provincial = 0.0;
        if (m_provMgrs.getProvAmountClaimed(W::kProvincialAmountId, provincial)) {
            w->setFloat(W::fUnusedProvTuition, provincial);
            if (t1)
                t1->setFloat(T1::fUnusedProvTuition, provincial);
        } else {
            copyById(t1, w, W::fUnusedProvTuition);
        }
        fromForm(singleForm(FormType::T1212), W::fCNIL);
        if (!sch7)
            copyIds(t1, w, {W::fRRSPLimit, W::fUnusedRRSP});
        if (!singleForm(FormType::Sch11))
            copyById(t1, w, W::fUnusedFedTuition);
        if (!singleForm(FormType::T1212))
            copyById(t1, w, W::fCNIL);
        copyIds(t1, w,
                {W::fNetCapitalLosses, W::fNonCapitalLosses, W::fHBPBalance, W::fLLPBalance});
    }
    if (t1)
        t1->setCopiedFromForms(std::move(copied));

    if (CTaxData_Form* w = GetWizData(WizardType::RrspContributions, false)) {
        using W = TaxData_RRSPContrib;
        if (CTaxData_Form* sch7 = singleForm(FormType::Sch7))
            copyIds(sch7, w,
                    {W::fContribMarDec, W::fContribJanMar, W::fHBP, W::fLLP, W::fTransfers,
                     W::fDesignated});
    }
}
