#pragma once

#include "taxtypes.h"

#include <QString>

#include <array>

class CTaxData_Form;

// The catalogues of form, slip, interview and province types, indexed by type number.

enum FormInfoFlag : unsigned {
    FI_None = 0,
    FI_Multiple = 1,        // may occur several times in one return
    FI_Sharable = 2,        // may be linked with the spouse's twin
    FI_SFD = 4,             // a Selected Financial Data form
    FI_Expired = 8,         // no longer used; kept so old files still read
    FI_NeedsDependants = 16 // gets the family's dependant record
};

struct FORM_INFO {
    ENUMTYPE_FORM type;         // 0 in rows that name no form
    const char* shortCode;      // "T1", "S2", "ON428"
    const char* identifier;     // stable identifier of the form in print and data files
    const char* name;           // the name shown in lists and the form tree
    ENUMTYPE_PROVINCE province; // 0 for federal forms
    unsigned flags;
};

struct SLIP_INFO {
    ENUMTYPE_SLIP type;
    const char* shortName; // "T4"
    const char* name;      // "T4 - Statement of Remuneration Paid"
    const char* identifier;
    bool sharable;
};

struct TAXWIZARD_INFO {
    ENUMTYPE_TAXWIZARD type;
    const char* name;
    unsigned char autoCreate; // created with every new return
};

struct PROV_INFO {
    ENUMTYPE_PROVINCE province;
    const char* name;    // "Ontario"
    const char* code;    // "ON"
    const char* libName; // base name of the province module; empty: none
};

// One entry of a province's form list; flag 1 marks a form a return of that province always
// holds.
struct PROV_FORM_ENTRY {
    ENUMTYPE_FORM type;
    unsigned char flag;
};

struct PROV_FORMS_INFO {
    const PROV_FORM_ENTRY* entries;
    int count;
};

struct FEDERAL_FORM_ENTRY {
    ENUMTYPE_FORM type;
};

constexpr int FORM_TYPE_COUNT = 200; // form types 0..199
constexpr int SLIP_TYPE_COUNT = 26;  // slip types 0..25
constexpr int TAXWIZARD_TYPE_COUNT = 7;

extern const std::array<FORM_INFO, FORM_TYPE_COUNT> Global_Forms_Info;
extern const std::array<SLIP_INFO, SLIP_TYPE_COUNT> Global_Slips_Info;
extern const std::array<TAXWIZARD_INFO, TAXWIZARD_TYPE_COUNT> Global_TaxWizard_Info;
extern const std::array<PROV_INFO, PROVINCE_COUNT> Global_Provs_Info;
extern const FEDERAL_FORM_ENTRY Federal_Forms_Info[];
extern const int Federal_Forms_Num;
extern const std::array<PROV_FORMS_INFO, PROVINCE_COUNT> Province_Forms_Info;

// Checked look-ups: null outside the catalogue or for a number that names nothing.
const FORM_INFO* getFormInfo(ENUMTYPE_FORM type);
const SLIP_INFO* getSlipInfo(ENUMTYPE_SLIP type);
const TAXWIZARD_INFO* getTaxWizardInfo(ENUMTYPE_TAXWIZARD type);
const PROV_INFO* getProvInfo(ENUMTYPE_PROVINCE province);

bool IsMultipleForm(ENUMTYPE_FORM type);
bool IsFormSharable(ENUMTYPE_FORM type);
bool IsSlipSharable(ENUMTYPE_SLIP type);
bool IsSFDForm(ENUMTYPE_FORM type);
bool IsFormExpired(ENUMTYPE_FORM type);
bool FormNeedsDependants(ENUMTYPE_FORM type);
// 1 when the form is mandatory for a return of the province (the T1, the summary and the
// province's flagged forms), else 0. The first argument is the edition code; it does not change
// the rule.
int IsFormMandatory(unsigned char purpose, ENUMTYPE_PROVINCE province, ENUMTYPE_FORM type);
// The province a form type belongs to; 0 for federal forms and unknown types.
ENUMTYPE_PROVINCE getFormProv(ENUMTYPE_FORM type);
bool IsProvinceSupported(ENUMTYPE_PROVINCE province);
// The province a text names: its two-letter code or its name, any case, blanks around ignored;
// 0 when it names none.
ENUMTYPE_PROVINCE getProvince(const char* text);
// The platform file name of a module with the given base name ("libprov_on.so").
QString getOSLibFilename(const QString& baseName);

// The catalogue short code of an object by its kind (form, slip, interview); "?" when unknown.
const char* catalogueShortCode(const CTaxData_Form* object);
// The catalogue name of an object by its kind; empty when unknown.
QString catalogueName(const CTaxData_Form* object);

// The farm income stabilization form a province's returns use: 15 (T1163), 109 (T1273), or 0
// where the province runs a program of its own.
ENUMTYPE_FORM GetCAISFormTypeFromProv(ENUMTYPE_PROVINCE province);
