#include "datappgsignupemail.h"

DataPpgSignupEmail::DataPpgSignupEmail() {
    fld_signup.set(-1);
    addField(fld_signup, "fld_signup");
}

int DataPpgSignupEmail::Calculate() {
    return 0;
}
