/*
 * Gives the base provincial tax manager its ownership bookkeeping and a neutral default for each
 * provincial operation. Forms and interview (wizard) objects enter two pointer sets through
 * adoptForm and adoptWizard, which also give each object the manager's page factory. FreeFormData,
 * FreeWizardData and the destructor take objects out of those sets and delete them. SyncDepInfo
 * passes dependant data to matching forms. The other virtual operations return 0, false, true or
 * null, report zero pages, or do nothing, so a province's manager overrides only what it computes.
 */
#include "cprovincialtaxmanager.h"

CProvincialTaxManager::CProvincialTaxManager() = default;

// Every object still in either set is deleted here. FreeFormData and FreeWizardData erase what
// they delete, so nothing is deleted twice.
CProvincialTaxManager::~CProvincialTaxManager() {
    for (CTaxData_Form* f : m_forms)
        delete f;
    for (CTaxData_Form* w : m_wizards)
        delete w;
}

// The sets hold non-const pointers, so the argument is cast only to look it up; nothing is changed
// through it. Null is never adopted, so a null argument gives false.
bool CProvincialTaxManager::ownsObject(const CTaxData_Form* object) const {
    auto* o = const_cast<CTaxData_Form*>(object);
    return m_forms.count(o) || m_wizards.count(o);
}

// The page factory is copied at adoption, so a later setPageFactory reaches only objects adopted
// after it. A null form is skipped and passed back, so a derived NewFormData can return the call's
// result as is. Adopting the same pointer twice keeps one set entry, so the object is deleted
// once.
CTaxData_Form* CProvincialTaxManager::adoptForm(CTaxData_Form* form) {
    if (form) {
        form->setPageFactory(m_pageFactory);
        m_forms.insert(form);
    }
    return form;
}

// Interview objects go into their own set, so FreeWizardData frees all of them without touching
// the forms.
CTaxData_Form* CProvincialTaxManager::adoptWizard(CTaxData_Form* wizard) {
    if (wizard) {
        wizard->setPageFactory(m_pageFactory);
        m_wizards.insert(wizard);
    }
    return wizard;
}

// Sets no default values and reports 0.
int CProvincialTaxManager::SetTaxReturnDefaultValues(TaxData_T1New*, TaxData_Sch5*) {
    return 0;
}

// Every owned form of the given type gets the same pointer. Interview objects are left alone, and
// when no form matches, nothing happens.
void CProvincialTaxManager::SyncDepInfo(ENUMTYPE_FORM type, DependantInfoStruct* deps) {
    for (CTaxData_Form* f : m_forms)
        if (ENUMTYPE_FORM(f->getFormType()) == type)
            f->setDependantInfo(deps);
}

// Knows no form type, so it always returns null, as the declaration allows.
CTaxData_Form* CProvincialTaxManager::NewFormData(ENUMTYPE_FORM, bool) {
    return nullptr;
}

// Only a pointer from the form set is freed, and it is erased before it is deleted. A null, an
// interview object or any other pointer gives false and is left untouched.
bool CProvincialTaxManager::FreeFormData(CTaxData_Form* form, bool) {
    auto it = m_forms.find(form);
    if (it == m_forms.end())
        return false;
    m_forms.erase(it);
    delete form;
    return true;
}

// Reports no pages when a count is asked for and leaves the page list as it is.
int CProvincialTaxManager::ActivateForm(ENUMTYPE_FORM, unsigned* pageCount,
                                        std::list<BaseTaxPage*>&) {
    if (pageCount)
        *pageCount = 0;
    return 0;
}

// Reports 0: no paired form.
ENUMTYPE_FORM CProvincialTaxManager::FindRelatedForm1(ENUMTYPE_FORM) {
    return 0;
}
CTaxData_Form* CProvincialTaxManager::NewWizardData() {
    return nullptr;
}

// Frees every interview object at once, unlike FreeFormData, which frees one form. It reports true
// even when the set was already empty.
bool CProvincialTaxManager::FreeWizardData() {
    for (CTaxData_Form* w : m_wizards)
        delete w;
    m_wizards.clear();
    return true;
}

// Reports zero interview pages when a count is asked for.
int CProvincialTaxManager::ActivateWizard(unsigned* pageCount) {
    if (pageCount)
        *pageCount = 0;
    return 0;
}

void CProvincialTaxManager::ReadDataFromWizards() {}
void CProvincialTaxManager::WriteDataToWizards() {}
void CProvincialTaxManager::CalcLoggingCredit(TaxData_T1New*) {}
int CProvincialTaxManager::CalcProvCredit(TaxData_T1New*, TaxData_T2203*, TaxData_Sch5*,
                                          std::list<TaxData_T2209_2036*>&) {
    return 0;
}
int CProvincialTaxManager::ExchangeDataBeforeCalc(bool, int, TaxData_T1New*) {
    return 0;
}
int CProvincialTaxManager::CalcProvTax_BeforeExchData(TaxData_T1New*, TaxData_Sch2*,
                                                      CTaxData_Schedule_3*, TaxData_Sch4*,
                                                      TaxData_Sch5*, TaxData_Sch9*, TaxData_Sch11*,
                                                      TaxData_T1206New*,
                                                      std::list<TaxData_T2209_2036*>&,
                                                      TaxData_T691New*, CTaxData_T1219*) {
    return 0;
}
int CProvincialTaxManager::CalcProvTax_AfterExchData(TaxData_T1New*, TaxData_T2203*, TaxData_Sch2*,
                                                     CTaxData_Schedule_3*, TaxData_Sch9*,
                                                     TaxData_T1206New*,
                                                     std::list<TaxData_T2209_2036*>&,
                                                     TaxData_T691New*, CTaxData_T1219*,
                                                     TaxData_T2017New*) {
    return 0;
}
int CProvincialTaxManager::beforeCalcFormData(int, CTaxData_Form*) {
    return 0;
}
int CProvincialTaxManager::afterCalcFormData(int, CTaxData_Form*) {
    return 0;
}
int CProvincialTaxManager::CalcBenefit(bool, TaxData_T1New*, TaxData_T1KSNew*) {
    return 0;
}
void CProvincialTaxManager::ExchangeCoupledInfoAfterCalcTaxableIncome(CProvincialTaxManager*) {}
void CProvincialTaxManager::ExchangeCoupledInfoForProvTax_MainlyS2(CProvincialTaxManager*) {}
void CProvincialTaxManager::ExchangeCoupledInfoForProvTax_MainlyUnusedLowIncCredit_MXOption(
    CProvincialTaxManager*) {}
// Reports 0, which the declaration reads as eligible.
int CProvincialTaxManager::IsEligibleForElectronicFile() {
    return 0;
}
// The base knows no provincial amount. Each getter reports false and does not touch the value, and
// the setter stores nothing.
bool CProvincialTaxManager::getProvAmountClaimed(int, double&) {
    return false;
}
bool CProvincialTaxManager::getProvAmountClaimed(int, int&) {
    return false;
}
bool CProvincialTaxManager::getProvAmountClaimed(int, CString&) {
    return false;
}
bool CProvincialTaxManager::setProvAmountClaimed(int, double) {
    return false;
}
int CProvincialTaxManager::Validate(std::list<CString>&, TaxData_T1New*, TaxData_Sch2*,
                                    TaxData_Sch5*, TaxData_Sch9*, TaxData_Sch11*, TaxData_T691New*,
                                    TaxData_T1206New*) {
    return 0;
}
void CProvincialTaxManager::ValidateWithCoupled(std::list<CString>&, CProvincialTaxManager*) {}
// Adds no warnings and returns true.
bool CProvincialTaxManager::AnyMsgBeforeNetfile(std::list<CString>&, TaxData_T1New*,
                                                TaxData_Sch11*) {
    return true;
}
void CProvincialTaxManager::UpdateT1KST2203(TaxData_T1KSNew*, TaxData_T2203*, TaxData_Sch5*,
                                            TaxData_Sch9*) {}
// Adds no thresholds, so it returns null, as declared for that case.
std::list<double>* CProvincialTaxManager::GetIncomeThresholds(std::list<double>&) {
    return nullptr;
}
// Reports true.
bool CProvincialTaxManager::IsNonRefTaxCreditAllUsed() {
    return true;
}
