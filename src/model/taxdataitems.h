#pragma once

#include "taxtypes.h"

class CTaxData_Form;
class TaxData_TaxNote;

// One entry of a person's form list. The person owns the record and the form object.
struct STRUCT_FORMDATA_ITEM_2004 {
    ENUMTYPE_FORM formType = 0;
    int id = 0;       // unique within the person (forms and slips share one counter)
    int sharedId = 0; // id of the linked form in the spouse's return; 0 = not shared
    CTaxData_Form* form = nullptr;
};

// One entry of a person's slip list.
struct STRUCT_SLIPDATA_ITEM_2004 {
    ENUMTYPE_SLIP slipType = 0;
    int id = 0;
    int sharedId = 0; // id of the linked slip in the spouse's return; 0 = not shared
    CTaxData_Form* slip = nullptr;
};

// One tax note; its id is chosen by the caller.
struct STRUCT_NOTEDATA_ITEM_2004 {
    int id = 0;
    TaxData_TaxNote* note = nullptr;
};

// One interview record (type 1..6).
struct STRUCT_WIZDATA_ITEM_2004 {
    ENUMTYPE_TAXWIZARD wizType = 0;
    CTaxData_Form* data = nullptr;
};

// Visitors over a person's items (IndividualTaxData::EnumTaxForms and friends). begin runs
// once (its result is not looked at), then doWork on each item in list order until one returns
// false, then end, whose result the visit returns. The lists must not change during a visit.
class CEnumTaxFormObj {
public:
    virtual bool doWork(STRUCT_FORMDATA_ITEM_2004* item, void* context) = 0;
    virtual bool begin(void* context) = 0;
    virtual bool end(void* context) = 0;
    virtual ~CEnumTaxFormObj() = default;
};

class CEnumTaxSlipObj {
public:
    virtual bool doWork(STRUCT_SLIPDATA_ITEM_2004* item, void* context) = 0;
    virtual bool begin(void* context) = 0;
    virtual bool end(void* context) = 0;
    virtual ~CEnumTaxSlipObj() = default;
};

// doWork on each note until one returns false.
class CEnumTaxNoteObj {
public:
    virtual bool doWork(STRUCT_NOTEDATA_ITEM_2004* item, void* context) = 0;
    virtual ~CEnumTaxNoteObj() = default;
};

// doWork on every interview item; the result is not looked at.
class CEnumTaxWizardObj {
public:
    virtual bool doWork(STRUCT_WIZDATA_ITEM_2004* item, void* context) = 0;
    virtual ~CEnumTaxWizardObj() = default;
};

// Sets every visited form's coupled flag to the bool the context points to.
class CSetCoupledFlagObj : public CEnumTaxFormObj {
public:
    bool doWork(STRUCT_FORMDATA_ITEM_2004* item, void* context) override;
    bool begin(void*) override { return true; }
    bool end(void*) override { return true; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};
