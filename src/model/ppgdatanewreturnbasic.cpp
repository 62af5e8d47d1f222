#include "ppgdatanewreturnbasic.h"

PPgDataNewReturnBasic::PPgDataNewReturnBasic() {
    fld_MaritalStatus.set(-1);
    addField(fld_FirstName, "fld_FirstName");
    addField(fld_LastName, "fld_LastName");
    addField(fld_sin, "fld_sin");
    addField(fld_dob, "fld_dob");
    addField(fld_TaxPronv, "fld_TaxPronv");
    addField(fld_MaritalStatus, "fld_MaritalStatus");
    addField(fld_FirstNameSpouse, "fld_FirstNameSpouse");
    addField(fld_LastNameSpouse, "fld_LastNameSpouse");
    addField(fld_Coupled, "fld_Coupled");
    addField(fld_SpouseNonResident, "fld_SpouseNonResident");
    addField(fld_sinSpouse, "fld_sinSpouse");
    addField(fld_dobSpouse, "fld_dobSpouse");
    addField(fld_TaxPronvSpouse, "fld_TaxPronvSpouse");
    addField(fld_bSch3, "fld_bSch3");
    addField(fld_bSch4, "fld_bSch4");
    addField(fld_bSch6, "fld_bSch6");
    addField(fld_bSch7, "fld_bSch7");
    addField(fld_bSch11, "fld_bSch11");
    addField(fld_bT776, "fld_bT776");
    for (CStringField* f : {&fld_FirstName, &fld_LastName, &fld_sin, &fld_FirstNameSpouse,
                            &fld_LastNameSpouse, &fld_sinSpouse})
        f->setMaxLength(kTextWidth);
}

int PPgDataNewReturnBasic::Calculate() {
    return 0;
}
