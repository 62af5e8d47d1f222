#pragma once

#include "cstring.h"
#include "ctaxdata_form.h"
#include "taxtypes.h"

#include <list>
#include <set>

class BaseTaxPage;
class CTaxData_Schedule_3;
class CTaxData_T1219;
class DependantInfoStruct;
class TaxData_Sch11;
class TaxData_Sch2;
class TaxData_Sch4;
class TaxData_Sch5;
class TaxData_Sch9;
class TaxData_T1206New;
class TaxData_T1KSNew;
class TaxData_T1New;
class TaxData_T2017New;
class TaxData_T2203;
class TaxData_T2209_2036;
class TaxData_T691New;

// The tax manager of one province, made by the province's module (GetTaxManager). It creates
// and frees its province's forms and interview data and runs the provincial parts of the
// calculation, validation and pre-filing warnings.
//
// A manager keeps every object it made until the object is given back (FreeFormData,
// FreeWizardData); its destructor frees what is left, so nothing made by a module's code
// outlives the manager, which is deleted before the module is unloaded.
class CProvincialTaxManager {
public:
    CProvincialTaxManager();
    CProvincialTaxManager(const CProvincialTaxManager&) = delete;
    CProvincialTaxManager& operator=(const CProvincialTaxManager&) = delete;

    // Virtual operations, in this order.
    virtual ~CProvincialTaxManager();
    virtual ENUMTYPE_PROVINCE getProvince() const = 0;
    virtual int SetTaxReturnDefaultValues(TaxData_T1New* t1, TaxData_Sch5* sch5);
    virtual void SyncDepInfo(ENUMTYPE_FORM type, DependantInfoStruct* deps);
    // A new form of the province; null for a type it does not know.
    virtual CTaxData_Form* NewFormData(ENUMTYPE_FORM type, bool add);
    // Frees a form this manager made; false for any other object.
    virtual bool FreeFormData(CTaxData_Form* form, bool);
    virtual int ActivateForm(ENUMTYPE_FORM type, unsigned* pageCount,
                             std::list<BaseTaxPage*>& pages);
    // The provincial form paired with a federal one (and back); 0 when none.
    virtual ENUMTYPE_FORM FindRelatedForm1(ENUMTYPE_FORM type);
    virtual CTaxData_Form* NewWizardData();
    virtual bool FreeWizardData();
    virtual int ActivateWizard(unsigned* pageCount);
    virtual void ReadDataFromWizards();
    virtual void WriteDataToWizards();
    virtual void CalcLoggingCredit(TaxData_T1New* t1);
    virtual int CalcProvCredit(TaxData_T1New* t1, TaxData_T2203* t2203, TaxData_Sch5* sch5,
                               std::list<TaxData_T2209_2036*>& t2209);
    virtual int ExchangeDataBeforeCalc(bool fromInterview, int changedType, TaxData_T1New* t1);
    virtual int CalcProvTax_BeforeExchData(TaxData_T1New* t1, TaxData_Sch2* sch2,
                                           CTaxData_Schedule_3* sch3, TaxData_Sch4* sch4,
                                           TaxData_Sch5* sch5, TaxData_Sch9* sch9,
                                           TaxData_Sch11* sch11, TaxData_T1206New* t1206,
                                           std::list<TaxData_T2209_2036*>& t2209,
                                           TaxData_T691New* t691, CTaxData_T1219* t1219);
    virtual int CalcProvTax_AfterExchData(TaxData_T1New* t1, TaxData_T2203* t2203,
                                          TaxData_Sch2* sch2, CTaxData_Schedule_3* sch3,
                                          TaxData_Sch9* sch9, TaxData_T1206New* t1206,
                                          std::list<TaxData_T2209_2036*>& t2209,
                                          TaxData_T691New* t691, CTaxData_T1219* t1219,
                                          TaxData_T2017New* t2017);
    virtual int beforeCalcFormData(int type, CTaxData_Form* form);
    virtual int afterCalcFormData(int type, CTaxData_Form* form);
    virtual int CalcBenefit(bool receivesGSTCredit, TaxData_T1New* t1, TaxData_T1KSNew* summary);
    virtual void ExchangeCoupledInfoAfterCalcTaxableIncome(CProvincialTaxManager* other);
    virtual void ExchangeCoupledInfoForProvTax_MainlyS2(CProvincialTaxManager* other);
    virtual void
    ExchangeCoupledInfoForProvTax_MainlyUnusedLowIncCredit_MXOption(CProvincialTaxManager* other);
    // 0 when the return may be filed electronically, else the reason's code.
    virtual int IsEligibleForElectronicFile();
    virtual bool getProvAmountClaimed(int id, double& value);
    virtual bool getProvAmountClaimed(int id, int& value);
    virtual bool getProvAmountClaimed(int id, CString& value);
    virtual bool setProvAmountClaimed(int id, double value);
    virtual int Validate(std::list<CString>& texts, TaxData_T1New* t1, TaxData_Sch2* sch2,
                         TaxData_Sch5* sch5, TaxData_Sch9* sch9, TaxData_Sch11* sch11,
                         TaxData_T691New* t691, TaxData_T1206New* t1206);
    virtual void ValidateWithCoupled(std::list<CString>& texts, CProvincialTaxManager* other);
    // Fills the list with the warnings to ask before filing.
    virtual bool AnyMsgBeforeNetfile(std::list<CString>& texts, TaxData_T1New* t1,
                                     TaxData_Sch11* sch11);
    virtual void UpdateT1KST2203(TaxData_T1KSNew* summary, TaxData_T2203* t2203, TaxData_Sch5* sch5,
                                 TaxData_Sch9* sch9);
    // Appends the province's bracket thresholds; the list, or null when it added none.
    virtual std::list<double>* GetIncomeThresholds(std::list<double>& thresholds);
    virtual bool IsNonRefTaxCreditAllUsed();

    void setDepInfo(DependantInfoStruct* deps) { m_deps = deps; }
    void setTaxFormInfo(TaxData_T1New* t1, TaxData_Sch5* sch5) {
        m_t1 = t1;
        m_sch5 = sch5;
    }
    // The page builder that objects made by this manager use (the program's own).
    void setPageFactory(CTaxData_Form::PageFactory f) { m_pageFactory = f; }

    DependantInfoStruct* depInfo() const { return m_deps; }
    TaxData_T1New* taxFormT1() const { return m_t1; }
    TaxData_Sch5* taxFormSch5() const { return m_sch5; }
    bool ownsObject(const CTaxData_Form* object) const;
    int liveObjectCount() const { return int(m_forms.size() + m_wizards.size()); }

protected:
    // Takes a new form (or interview data) into the manager's keeping; returns it.
    CTaxData_Form* adoptForm(CTaxData_Form* form);
    CTaxData_Form* adoptWizard(CTaxData_Form* wizard);
    const std::set<CTaxData_Form*>& liveForms() const { return m_forms; }
    const std::set<CTaxData_Form*>& liveWizards() const { return m_wizards; }

private:
    DependantInfoStruct* m_deps = nullptr;
    TaxData_T1New* m_t1 = nullptr;
    TaxData_Sch5* m_sch5 = nullptr;
    CTaxData_Form::PageFactory m_pageFactory = nullptr;
    std::set<CTaxData_Form*> m_forms;
    std::set<CTaxData_Form*> m_wizards;
};

// The one symbol a province module exports, under its plain name.
extern "C" {
using GetTaxManagerFn = CProvincialTaxManager* (*)();
}
