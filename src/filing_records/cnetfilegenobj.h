#pragma once

#include "taxdataitems.h"

// Has every form of a person's list that is not sent as a Selected Financial Data record write
// its field-code lines into the generation's context (a NetfileGenObjParamStru).
class CNetfileGenObj : public CEnumTaxFormObj {
public:
    // Always true, so that every form is visited.
    bool doWork(STRUCT_FORMDATA_ITEM_2004* item, void* context) override;
    bool begin(void*) override { return true; }
    bool end(void*) override { return true; }

    // Types that never write ordinary lines: these and every Selected Financial Data type.
    static bool isSkipped(ENUMTYPE_FORM type);
};
