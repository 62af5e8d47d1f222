#pragma once

// Small helpers shared by the person-return tests.

#include "cmultiprovstaxmgr.h"
#include "dependantinfostruct.h"
#include "individualtaxdata.h"

#include <QDate>
#include <QList>

#include <memory>

namespace persontest {

// Loads the real province modules of the build.
inline void useBuiltModules() {
    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR));
}

// A person as CFamilyTaxData::NewData makes one: single unless a marital status below 2 is
// given.
inline std::unique_ptr<IndividualTaxData> newPerson(DependantInfoStruct* deps,
                                                    ENUMTYPE_PROVINCE province,
                                                    ENUMTYPE_MARITAL_STATUS marital = 5,
                                                    bool coupled = false) {
    auto p = std::make_unique<IndividualTaxData>(0, deps);
    p->NewData(province, "Mary Ann", "Smith", "046454286", QDate(1980, 1, 1), marital, "John",
               "Smith", "000000000", QDate(1979, 6, 15), coupled);
    return p;
}

// An empty person whose province managers hold the province's manager.
inline std::unique_ptr<IndividualTaxData> emptyPerson(DependantInfoStruct* deps,
                                                      ENUMTYPE_PROVINCE province) {
    auto p = std::make_unique<IndividualTaxData>(0, deps);
    p->SetProvince(province);
    p->GetProvMgrs()->setMainProvince(province);
    p->GetProvMgrs()->getProvMgr(province, true);
    return p;
}

inline QList<int> formTypes(const IndividualTaxData& p) {
    QList<int> out;
    for (const STRUCT_FORMDATA_ITEM_2004* item : p.GetFormList())
        out.push_back(int(item->formType));
    return out;
}

inline QList<int> formIds(const IndividualTaxData& p) {
    QList<int> out;
    for (const STRUCT_FORMDATA_ITEM_2004* item : p.GetFormList())
        out.push_back(item->id);
    return out;
}

inline QList<int> wizardTypes(const IndividualTaxData& p) {
    QList<int> out;
    for (const STRUCT_WIZDATA_ITEM_2004* item : p.GetWizList())
        out.push_back(int(item->wizType));
    return out;
}

} // namespace persontest
