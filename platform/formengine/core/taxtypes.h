#pragma once

// Plain numbers shared by every subsystem and by the forms libraries' catalogues.
using ENUMTYPE_FORM = unsigned int;      // form type number
using ENUMTYPE_SLIP = unsigned int;      // slip type 1..25
using ENUMTYPE_PROVINCE = unsigned int;  // 1..13 (11 Quebec), 0 none
using ENUMTYPE_TAXWIZARD = unsigned int; // interview type 1..6
using ENUMTYPE_FROM = int;               // changed item: 0 form, 1 slip, 2 interview, -1 none
using ENUMTYPE_MARITAL_STATUS = int;     // 0 married, 1 common-law, 2 and above no spouse
using ENUM_MultiProvsTaxMgrMode = int;   // 0 is the only mode used

constexpr ENUMTYPE_PROVINCE PROVINCE_QUEBEC = 11;
constexpr int PROVINCE_COUNT = 14; // slots 0..13
