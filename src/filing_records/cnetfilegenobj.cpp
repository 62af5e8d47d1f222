#include "cnetfilegenobj.h"

#include "ctaxdata_form.h"
#include "formcatalogue.h"
#include "formtypes.h"
#include "netfilegen.h"

bool CNetfileGenObj::isSkipped(ENUMTYPE_FORM type) {
    switch (type) {
    case FormType::OldSelfEmployment19:
    case FormType::OldSelfEmployment22:
    case FormType::OldSelfEmployment33:
    case FormType::T1273:
        return true;
    default:
        return IsSFDForm(type);
    }
}

bool CNetfileGenObj::doWork(STRUCT_FORMDATA_ITEM_2004* item, void* context) {
    auto* ctx = static_cast<NetfileGenObjParamStru*>(context);
    if (!item || !item->form || !ctx || isSkipped(item->formType))
        return true;
    item->form->writeNetfileData(ctx->fileKind, *ctx);
    // The writer of the k-th T2209 sees k - 1.
    if (item->formType == FormType::T2209)
        ++ctx->t2209Counter;
    return true;
}
