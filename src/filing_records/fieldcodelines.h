#pragma once

class IndividualTaxData;
struct NetfileGenObjParamStru;

namespace fieldcodes {

// The 24 income codes whose absence, with a total income of nil, calls for code 9915.
extern const int kIncomeCodes[24];

// The person's form lines, then the derived codes in their fixed order.
void writeFreeFormatData(IndividualTaxData& person, unsigned char fileKind,
                         NetfileGenObjParamStru& ctx);

// Selected Financial Data records; see IndividualTaxData::WriteNetFileSFD.
unsigned writeSFD(IndividualTaxData& person, unsigned char fileKind, NetfileGenObjParamStru& ctx);
unsigned writeSFDExceptT2091(IndividualTaxData& person, unsigned char fileKind,
                             NetfileGenObjParamStru& ctx);
unsigned writeSFDT2091(IndividualTaxData& person, unsigned char fileKind,
                       NetfileGenObjParamStru& ctx);

} // namespace fieldcodes
