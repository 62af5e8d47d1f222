#include "datadlgchangeprov.h"

DataDlgChangeProv::DataDlgChangeProv() {
    fld_NewTaxProv.set(0);
    fld_ChgBoth.set(0);
    addField(fld_NewTaxProv, "fld_NewTaxProv");
    addField(fld_ChgBoth, "fld_ChgBoth");
}

int DataDlgChangeProv::Calculate() {
    return 0;
}
