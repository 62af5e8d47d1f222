#pragma once

#include "cstring.h"
#include "taxtypes.h"

#include <QString>

#include <list>

class BaseTaxPage;
class CProvincialTaxManager;
class CTaxData_Form;
class CTaxData_Schedule_3;
class CTaxData_T1219;
class DependantInfoStruct;
class QLibrary;
class QWidget;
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

// A person's fourteen province slots (0 to 13). Each slot can hold the tax manager of its
// province together with the module it came from; a module is loaded on demand, by absolute
// path, from the program's own provinces/ folder.
//
// The set owns its managers and modules. A manager is deleted (freeing every object it made
// that was not given back) before its module is unloaded. Callers give back the objects of a
// province before an exclusive load of another one replaces it.
class CMultiProvsTaxMgr {
public:
    CMultiProvsTaxMgr(ENUM_MultiProvsTaxMgrMode mode, DependantInfoStruct* dependants);
    virtual ~CMultiProvsTaxMgr();
    CMultiProvsTaxMgr(const CMultiProvsTaxMgr&) = delete;
    CMultiProvsTaxMgr& operator=(const CMultiProvsTaxMgr&) = delete;

    void setMainProvince(ENUMTYPE_PROVINCE province) { m_mainProvince = province; }
    ENUMTYPE_PROVINCE getMainProvince() const { return m_mainProvince; }
    ENUM_MultiProvsTaxMgrMode getMode() const { return m_mode; }

    // The absolute path of the province's module; false when the province has none.
    bool getProvLibFilePath(ENUMTYPE_PROVINCE province, QString& path) const;
    // The province's manager, loading its module when needed; with exclusive set, every
    // other manager and module goes first. Null when the manager cannot be had.
    CProvincialTaxManager* getProvMgr(ENUMTYPE_PROVINCE province, bool exclusive);
    void killAll();
    void FreeData() { killAll(); }
    void GetActiveProvinces(std::list<unsigned>& provinces) const;
    CProvincialTaxManager* getModeOneProvMgr() const;

    // Forwarded operations (rules of each in the .cpp).
    CTaxData_Form* NewFormData(ENUMTYPE_FORM type, bool add);
    bool FreeFormData(CTaxData_Form* form, bool flag);
    int ActivateForm(ENUMTYPE_FORM type, unsigned* pageCount, std::list<BaseTaxPage*>& pages);
    ENUMTYPE_FORM FindRelatedForm1(ENUMTYPE_FORM type);
    CTaxData_Form* NewWizardData();
    bool FreeWizardData();
    int ActivateWizard(unsigned* pageCount);
    void ReadDataFromWizards();
    void WriteDataToWizards();
    void setTaxFormInfo(TaxData_T1New* t1, TaxData_Sch5* sch5);
    void CalcLoggingCredit(TaxData_T1New* t1);
    int CalcProvCredit(TaxData_T1New* t1, TaxData_T2203* t2203, TaxData_Sch5* sch5,
                       std::list<TaxData_T2209_2036*>& t2209);
    int ExchangeDataBeforeCalc(bool fromInterview, int changedType, TaxData_T1New* t1);
    int CalcProvTax_BeforeExchData(TaxData_T1New* t1, TaxData_Sch2* sch2, CTaxData_Schedule_3* sch3,
                                   TaxData_Sch4* sch4, TaxData_Sch5* sch5, TaxData_Sch9* sch9,
                                   TaxData_Sch11* sch11, TaxData_T1206New* t1206,
                                   std::list<TaxData_T2209_2036*>& t2209, TaxData_T691New* t691,
                                   CTaxData_T1219* t1219);
    int CalcProvTax_AfterExchData(TaxData_T1New* t1, TaxData_T2203* t2203, TaxData_Sch2* sch2,
                                  CTaxData_Schedule_3* sch3, TaxData_Sch9* sch9,
                                  TaxData_T1206New* t1206, std::list<TaxData_T2209_2036*>& t2209,
                                  TaxData_T691New* t691, CTaxData_T1219* t1219,
                                  TaxData_T2017New* t2017);
    int beforeCalcFormData(int type, CTaxData_Form* form);
    int afterCalcFormData(int type, CTaxData_Form* form);
    int CalcBenefit(bool receivesGSTCredit, TaxData_T1New* t1, TaxData_T1KSNew* summary);
    void ExchangeCoupledInfoAfterCalcTaxableIncome(CMultiProvsTaxMgr* other);
    void ExchangeCoupledInfoForProvTax_MainlyS2(CMultiProvsTaxMgr* other);
    void ExchangeCoupledInfoForProvTax_MainlyUnusedLowIncCredit_MXOption(CMultiProvsTaxMgr* other);
    int IsEligibleForElectronicFile();
    bool getProvAmountClaimed(int id, double& value);
    bool getProvAmountClaimed(int id, int& value);
    bool getProvAmountClaimed(int id, CString& value);
    bool setProvAmountClaimed(int id, double value);
    int Validate(std::list<CString>& texts, TaxData_T1New* t1, TaxData_Sch2* sch2,
                 TaxData_Sch5* sch5, TaxData_Sch9* sch9, TaxData_Sch11* sch11,
                 TaxData_T691New* t691, TaxData_T1206New* t1206);
    void ValidateWithCoupled(std::list<CString>& texts, CMultiProvsTaxMgr* other);
    bool AnyMsgBeforeNetfile(TaxData_T1New* t1, TaxData_Sch11* sch11);
    void UpdateT1KST2203(TaxData_T1KSNew* summary, TaxData_T2203* t2203, TaxData_Sch5* sch5,
                         TaxData_Sch9* sch9);
    std::list<double>* GetIncomeThresholds(std::list<double>& thresholds);
    bool IsNonRefTaxCreditAllUsed();
    int SetTaxReturnDefaultValues(TaxData_T1New* t1, TaxData_Sch5* sch5);

    // The folder the modules are loaded from; by default "provinces" beside the executable.
    // Tests point it elsewhere; an empty text restores the default.
    static void setModuleFolder(const QString& folder);
    static QString moduleFolder();
    // A module that cannot be loaded shows its path at each attempt. With repeats quieted (the
    // main window's way: one return's calculation tries again and again), a path is shown once
    // until the reported paths are forgotten (at the start of each command).
    static void setQuietRepeatedModuleReports(bool quiet);
    static void forgetReportedModules();

private:
    void freeSlot(int province);
    // The loaded managers in slot order (without a list made on the heap: the calculation asks
    // several times a step).
    struct Loaded {
        struct Entry {
            int province;
            CProvincialTaxManager* manager;
        };
        Entry items[PROVINCE_COUNT];
        int count = 0;
        Entry* begin() { return items; }
        Entry* end() { return items + count; }
    };
    Loaded loaded() const;
    CProvincialTaxManager* mainProvinceManager() const;

    CProvincialTaxManager* m_managers[PROVINCE_COUNT] = {};
    QLibrary* m_libraries[PROVINCE_COUNT] = {};
    ENUM_MultiProvsTaxMgrMode m_mode;
    ENUMTYPE_PROVINCE m_mainProvince = 0;
    DependantInfoStruct* m_dependants;
};
