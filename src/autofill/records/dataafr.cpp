#include "dataafr.h"

#include "formtypes.h"

DataAFR::DataAFR() {
    fld_iFillOption.set(-1);
    addField(fld_iFillOption, "fld_iFillOption");
    addField(fld_bT4, "fld_bT4");
    addField(fld_bT4A, "fld_bT4A");
    addField(fld_bT4AP, "fld_bT4AP");
    addField(fld_bT4E, "fld_bT4E");
    addField(fld_bT4AOAS, "fld_bT4AOAS");
    addField(fld_bT4RIF, "fld_bT4RIF");
    addField(fld_bT3, "fld_bT3");
    addField(fld_bT5, "fld_bT5");
    addField(fld_bTuition, "fld_bTuition");
    addField(fld_bT2202, "fld_bT2202");
    addField(fld_bRRSPLimit, "fld_bRRSPLimit");
    addField(fld_bT4RSP, "fld_bT4RSP");
    addField(fld_bRRSPContribution, "fld_bRRSPContribution");
    addField(fld_bRC62, "fld_bRC62");
    addField(fld_bRC210, "fld_bRC210");
    addField(fld_bT5007, "fld_bT5007");
    addField(fld_bT5008, "fld_bT5008");
    addField(fld_bT1204, "fld_bT1204");
    addField(fld_bPRPP, "fld_bPRPP");
    addField(fld_bInstalment, "fld_bInstalment");
    addField(fld_bHBPLLP, "fld_bHBPLLP");
    addField(fld_bMBSB, "fld_bMBSB");
}

int DataAFR::Calculate() {
    return 0;
}

bool DataAFR::allowRRSPContribution() const {
    return all() || fld_bRRSPContribution.get();
}

bool DataAFR::allowRRSPLimit() const {
    return all() || fld_bRRSPLimit.get();
}

bool DataAFR::allowHBPLLP() const {
    return all() || fld_bHBPLLP.get();
}

bool DataAFR::allowTuition() const {
    return all() || fld_bTuition.get();
}

bool DataAFR::allowInstalment() const {
    return all() || fld_bInstalment.get();
}

bool DataAFR::allowApplySlip(ENUMTYPE_SLIP type) const {
    if (all())
        return true;
    switch (type) {
    case SlipType::T4:
        return fld_bT4.get();
    case SlipType::T4A:
        return fld_bT4A.get();
    case SlipType::T4AP:
        return fld_bT4AP.get();
    case SlipType::T4RSP:
        return fld_bT4RSP.get();
    case SlipType::T4E:
        return fld_bT4E.get();
    case SlipType::T4AOAS:
        return fld_bT4AOAS.get();
    case SlipType::T4RIF:
        return fld_bT4RIF.get();
    case SlipType::T5:
        return fld_bT5.get();
    case SlipType::T3:
        return fld_bT3.get();
    case SlipType::T5007:
        return fld_bT5007.get();
    case SlipType::RC62:
        return fld_bRC62.get();
    case SlipType::RC210:
        return fld_bRC210.get();
    case SlipType::T5008:
        return fld_bT5008.get();
    case SlipType::ManitobaShelter:
        return fld_bMBSB.get();
    case SlipType::PRPP:
        return fld_bPRPP.get();
    case SlipType::T1204:
        return fld_bT1204.get();
    case SlipType::T2202:
        return fld_bT2202.get();
    default:
        return false;
    }
}
