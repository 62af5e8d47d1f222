#include "cmultiprovstaxmgr.h"

#include "calctrace.h"
#include "cprovincialtaxmanager.h"
#include "formcatalogue.h"
#include "questions.h"
#include "taxdata_t1new.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QSet>

namespace {
QString s_moduleFolder;
bool s_quietRepeats = false;
QSet<QString> s_reportedModules;

void reportUnloadableModule(const QString& path) {
    if (s_quietRepeats && s_reportedModules.contains(path))
        return;
    s_reportedModules.insert(path);
    Questions::current().inform(Questions::Over::NoWindow, QStringLiteral("file path"), path);
}

void traceManager(int province, const char* entry) {
    if (CalcTrace::enabled())
        CalcTrace::record(QStringLiteral("prov[%1]:%2").arg(province).arg(QLatin1String(entry)));
}
} // namespace

CMultiProvsTaxMgr::CMultiProvsTaxMgr(ENUM_MultiProvsTaxMgrMode mode,
                                     DependantInfoStruct* dependants)
    : m_mode(mode), m_dependants(dependants) {}

CMultiProvsTaxMgr::~CMultiProvsTaxMgr() {
    killAll();
}

void CMultiProvsTaxMgr::setModuleFolder(const QString& folder) {
    s_moduleFolder = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
}

QString CMultiProvsTaxMgr::moduleFolder() {
    if (!s_moduleFolder.isEmpty())
        return s_moduleFolder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/provinces");
}

void CMultiProvsTaxMgr::setQuietRepeatedModuleReports(bool quiet) {
    s_quietRepeats = quiet;
    s_reportedModules.clear();
}

void CMultiProvsTaxMgr::forgetReportedModules() {
    s_reportedModules.clear();
}

bool CMultiProvsTaxMgr::getProvLibFilePath(ENUMTYPE_PROVINCE province, QString& path) const {
    const PROV_INFO* info = getProvInfo(province);
    if (!info || info->libName[0] == '\0')
        return false;
    path =
        QDir(moduleFolder()).absoluteFilePath(getOSLibFilename(QString::fromUtf8(info->libName)));
    return true;
}

void CMultiProvsTaxMgr::freeSlot(int province) {
    // The manager frees what it made while its module's code is still there.
    delete m_managers[province];
    m_managers[province] = nullptr;
    if (QLibrary* lib = m_libraries[province]) {
        lib->unload();
        delete lib;
        m_libraries[province] = nullptr;
    }
}

void CMultiProvsTaxMgr::killAll() {
    for (int p = 0; p < PROVINCE_COUNT; ++p)
        freeSlot(p);
}

CProvincialTaxManager* CMultiProvsTaxMgr::getProvMgr(ENUMTYPE_PROVINCE province, bool exclusive) {
    if (!IsProvinceSupported(province))
        return nullptr;
    if (exclusive)
        killAll();
    if (m_managers[province])
        return m_managers[province];

    QString path;
    if (!getProvLibFilePath(province, path))
        return nullptr;
    auto* lib = new QLibrary(path);
    if (!lib->load()) {
        delete lib;
        reportUnloadableModule(path);
        return nullptr;
    }
    auto getTaxManager = reinterpret_cast<GetTaxManagerFn>(lib->resolve("GetTaxManager"));
    CProvincialTaxManager* mgr = getTaxManager ? getTaxManager() : nullptr;
    if (!mgr) {
        lib->unload();
        delete lib;
        return nullptr;
    }
    mgr->setDepInfo(m_dependants);
    mgr->setPageFactory(&CTaxData_Form::buildGenericPages);
    m_managers[province] = mgr;
    m_libraries[province] = lib;
    return mgr;
}

void CMultiProvsTaxMgr::GetActiveProvinces(std::list<unsigned>& provinces) const {
    for (int p = 0; p < PROVINCE_COUNT; ++p)
        if (m_managers[p])
            provinces.push_back(unsigned(p));
}

CMultiProvsTaxMgr::Loaded CMultiProvsTaxMgr::loaded() const {
    Loaded out;
    for (int p = 0; p < PROVINCE_COUNT; ++p)
        if (m_managers[p])
            out.items[out.count++] = {p, m_managers[p]};
    return out;
}

CProvincialTaxManager* CMultiProvsTaxMgr::getModeOneProvMgr() const {
    for (CProvincialTaxManager* m : m_managers)
        if (m)
            return m;
    return nullptr;
}

CProvincialTaxManager* CMultiProvsTaxMgr::mainProvinceManager() const {
    for (CProvincialTaxManager* m : m_managers)
        if (m && m->getProvince() == m_mainProvince)
            return m;
    return nullptr;
}

// ---- Single-form and interview calls: the first loaded manager ----

CTaxData_Form* CMultiProvsTaxMgr::NewFormData(ENUMTYPE_FORM type, bool add) {
    CProvincialTaxManager* m = getModeOneProvMgr();
    return m ? m->NewFormData(type, add) : nullptr;
}

bool CMultiProvsTaxMgr::FreeFormData(CTaxData_Form* form, bool flag) {
    for (auto& [p, m] : loaded())
        if (m->FreeFormData(form, flag))
            return true;
    return false;
}

int CMultiProvsTaxMgr::ActivateForm(ENUMTYPE_FORM type, unsigned* pageCount,
                                    std::list<BaseTaxPage*>& pages) {
    const ENUMTYPE_PROVINCE province = getFormProv(type);
    if (province == 0)
        return 0;
    CProvincialTaxManager* m = getProvMgr(province, false);
    return m ? m->ActivateForm(type, pageCount, pages) : 0;
}

ENUMTYPE_FORM CMultiProvsTaxMgr::FindRelatedForm1(ENUMTYPE_FORM type) {
    CProvincialTaxManager* m = getModeOneProvMgr();
    return m ? m->FindRelatedForm1(type) : 0;
}

CTaxData_Form* CMultiProvsTaxMgr::NewWizardData() {
    CProvincialTaxManager* m = getModeOneProvMgr();
    return m ? m->NewWizardData() : nullptr;
}

bool CMultiProvsTaxMgr::FreeWizardData() {
    bool all = true;
    for (auto& [p, m] : loaded())
        all = m->FreeWizardData() && all;
    return all;
}

int CMultiProvsTaxMgr::ActivateWizard(unsigned* pageCount) {
    CProvincialTaxManager* m = getModeOneProvMgr();
    return m ? m->ActivateWizard(pageCount) : 0;
}

// ---- Calculation calls: every loaded manager, the last answer ----

void CMultiProvsTaxMgr::ReadDataFromWizards() {
    for (auto& [p, m] : loaded()) {
        traceManager(p, "ReadDataFromWizards");
        m->ReadDataFromWizards();
    }
}

void CMultiProvsTaxMgr::WriteDataToWizards() {
    for (auto& [p, m] : loaded()) {
        traceManager(p, "WriteDataToWizards");
        m->WriteDataToWizards();
    }
}

void CMultiProvsTaxMgr::setTaxFormInfo(TaxData_T1New* t1, TaxData_Sch5* sch5) {
    for (auto& [p, m] : loaded()) {
        traceManager(p, "setTaxFormInfo");
        m->setTaxFormInfo(t1, sch5);
    }
}

void CMultiProvsTaxMgr::CalcLoggingCredit(TaxData_T1New* t1) {
    for (auto& [p, m] : loaded()) {
        traceManager(p, "CalcLoggingCredit");
        m->CalcLoggingCredit(t1);
    }
}

int CMultiProvsTaxMgr::CalcProvCredit(TaxData_T1New* t1, TaxData_T2203* t2203, TaxData_Sch5* sch5,
                                      std::list<TaxData_T2209_2036*>& t2209) {
    if (t1)
        t1->setFloat(TaxData_T1New::L479, 0.0);
    int result = 0;
    for (auto& [p, m] : loaded()) {
        traceManager(p, "CalcProvCredit");
        result = m->CalcProvCredit(t1, t2203, sch5, t2209);
    }
    return result;
}

int CMultiProvsTaxMgr::ExchangeDataBeforeCalc(bool fromInterview, int changedType,
                                              TaxData_T1New* t1) {
    int result = 0;
    for (auto& [p, m] : loaded()) {
        traceManager(p, "ExchangeDataBeforeCalc");
        result = m->ExchangeDataBeforeCalc(fromInterview, changedType, t1);
    }
    return result;
}

int CMultiProvsTaxMgr::CalcProvTax_BeforeExchData(TaxData_T1New* t1, TaxData_Sch2* sch2,
                                                  CTaxData_Schedule_3* sch3, TaxData_Sch4* sch4,
                                                  TaxData_Sch5* sch5, TaxData_Sch9* sch9,
                                                  TaxData_Sch11* sch11, TaxData_T1206New* t1206,
                                                  std::list<TaxData_T2209_2036*>& t2209,
                                                  TaxData_T691New* t691, CTaxData_T1219* t1219) {
    int result = 0;
    for (auto& [p, m] : loaded()) {
        traceManager(p, "CalcProvTax_BeforeExchData");
        result = m->CalcProvTax_BeforeExchData(t1, sch2, sch3, sch4, sch5, sch9, sch11, t1206,
                                               t2209, t691, t1219);
    }
    return result;
}

int CMultiProvsTaxMgr::CalcProvTax_AfterExchData(TaxData_T1New* t1, TaxData_T2203* t2203,
                                                 TaxData_Sch2* sch2, CTaxData_Schedule_3* sch3,
                                                 TaxData_Sch9* sch9, TaxData_T1206New* t1206,
                                                 std::list<TaxData_T2209_2036*>& t2209,
                                                 TaxData_T691New* t691, CTaxData_T1219* t1219,
                                                 TaxData_T2017New* t2017) {
    if (t1)
        t1->setFloat(TaxData_T1New::L428, 0.0);
    int result = 0;
    for (auto& [p, m] : loaded()) {
        traceManager(p, "CalcProvTax_AfterExchData");
        result = m->CalcProvTax_AfterExchData(t1, t2203, sch2, sch3, sch9, t1206, t2209, t691,
                                              t1219, t2017);
    }
    return result;
}

int CMultiProvsTaxMgr::beforeCalcFormData(int type, CTaxData_Form* form) {
    for (auto& [p, m] : loaded()) {
        traceManager(p, "beforeCalcFormData");
        m->beforeCalcFormData(type, form);
    }
    return 0;
}

int CMultiProvsTaxMgr::afterCalcFormData(int type, CTaxData_Form* form) {
    for (auto& [p, m] : loaded()) {
        traceManager(p, "afterCalcFormData");
        m->afterCalcFormData(type, form);
    }
    return 0;
}

int CMultiProvsTaxMgr::CalcBenefit(bool receivesGSTCredit, TaxData_T1New* t1,
                                   TaxData_T1KSNew* summary) {
    int result = 0;
    for (auto& [p, m] : loaded()) {
        traceManager(p, "CalcBenefit");
        result = m->CalcBenefit(receivesGSTCredit, t1, summary);
    }
    return result;
}

// ---- Spouse exchange: this set's first manager with the other set's first ----

void CMultiProvsTaxMgr::ExchangeCoupledInfoAfterCalcTaxableIncome(CMultiProvsTaxMgr* other) {
    CProvincialTaxManager* mine = getModeOneProvMgr();
    CProvincialTaxManager* theirs = other ? other->getModeOneProvMgr() : nullptr;
    if (!mine || !theirs)
        return;
    traceManager(int(mine->getProvince()), "ExchangeCoupledInfoAfterCalcTaxableIncome");
    mine->ExchangeCoupledInfoAfterCalcTaxableIncome(theirs);
}

void CMultiProvsTaxMgr::ExchangeCoupledInfoForProvTax_MainlyS2(CMultiProvsTaxMgr* other) {
    CProvincialTaxManager* mine = getModeOneProvMgr();
    CProvincialTaxManager* theirs = other ? other->getModeOneProvMgr() : nullptr;
    if (!mine || !theirs)
        return;
    traceManager(int(mine->getProvince()), "ExchangeCoupledInfoForProvTax_MainlyS2");
    mine->ExchangeCoupledInfoForProvTax_MainlyS2(theirs);
}

void CMultiProvsTaxMgr::ExchangeCoupledInfoForProvTax_MainlyUnusedLowIncCredit_MXOption(
    CMultiProvsTaxMgr* other) {
    CProvincialTaxManager* mine = getModeOneProvMgr();
    CProvincialTaxManager* theirs = other ? other->getModeOneProvMgr() : nullptr;
    if (!mine || !theirs)
        return;
    traceManager(int(mine->getProvince()),
                 "ExchangeCoupledInfoForProvTax_MainlyUnusedLowIncCredit_MXOption");
    mine->ExchangeCoupledInfoForProvTax_MainlyUnusedLowIncCredit_MXOption(theirs);
}

// ---- Questions ----

int CMultiProvsTaxMgr::IsEligibleForElectronicFile() {
    for (auto& [p, m] : loaded())
        if (const int code = m->IsEligibleForElectronicFile())
            return code;
    return 0;
}

bool CMultiProvsTaxMgr::getProvAmountClaimed(int id, double& value) {
    CProvincialTaxManager* m = mainProvinceManager();
    return m && m->getProvAmountClaimed(id, value);
}

bool CMultiProvsTaxMgr::getProvAmountClaimed(int id, int& value) {
    CProvincialTaxManager* m = mainProvinceManager();
    return m && m->getProvAmountClaimed(id, value);
}

bool CMultiProvsTaxMgr::getProvAmountClaimed(int id, CString& value) {
    CProvincialTaxManager* m = mainProvinceManager();
    return m && m->getProvAmountClaimed(id, value);
}

bool CMultiProvsTaxMgr::setProvAmountClaimed(int id, double value) {
    CProvincialTaxManager* m = mainProvinceManager();
    return m && m->setProvAmountClaimed(id, value);
}

int CMultiProvsTaxMgr::Validate(std::list<CString>& texts, TaxData_T1New* t1, TaxData_Sch2* sch2,
                                TaxData_Sch5* sch5, TaxData_Sch9* sch9, TaxData_Sch11* sch11,
                                TaxData_T691New* t691, TaxData_T1206New* t1206) {
    int result = 0;
    for (auto& [p, m] : loaded())
        result = m->Validate(texts, t1, sch2, sch5, sch9, sch11, t691, t1206);
    return result;
}

void CMultiProvsTaxMgr::ValidateWithCoupled(std::list<CString>& texts, CMultiProvsTaxMgr* other) {
    CProvincialTaxManager* mine = getModeOneProvMgr();
    if (!mine)
        return;
    mine->ValidateWithCoupled(texts, other ? other->getModeOneProvMgr() : nullptr);
}

bool CMultiProvsTaxMgr::AnyMsgBeforeNetfile(TaxData_T1New* t1, TaxData_Sch11* sch11) {
    for (auto& [p, m] : loaded()) {
        std::list<CString> texts;
        m->AnyMsgBeforeNetfile(texts, t1, sch11);
        for (const CString& text : texts)
            if (!Questions::current().warnYesNo(Questions::Over::MainWindow,
                                                QStringLiteral("Varnook Warning Message"),
                                                text.toQString()))
                return false;
    }
    return true;
}

void CMultiProvsTaxMgr::UpdateT1KST2203(TaxData_T1KSNew* summary, TaxData_T2203* t2203,
                                        TaxData_Sch5* sch5, TaxData_Sch9* sch9) {
    for (auto& [p, m] : loaded()) {
        traceManager(p, "UpdateT1KST2203");
        m->UpdateT1KST2203(summary, t2203, sch5, sch9);
    }
}

std::list<double>* CMultiProvsTaxMgr::GetIncomeThresholds(std::list<double>& thresholds) {
    CProvincialTaxManager* m = getModeOneProvMgr();
    return m ? m->GetIncomeThresholds(thresholds) : nullptr;
}

bool CMultiProvsTaxMgr::IsNonRefTaxCreditAllUsed() {
    CProvincialTaxManager* m = getModeOneProvMgr();
    return m && m->IsNonRefTaxCreditAllUsed();
}

int CMultiProvsTaxMgr::SetTaxReturnDefaultValues(TaxData_T1New* t1, TaxData_Sch5* sch5) {
    int result = 0;
    for (auto& [p, m] : loaded())
        result = m->SetTaxReturnDefaultValues(t1, sch5);
    return result;
}
