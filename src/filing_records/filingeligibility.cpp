// Whether a person's return may be filed electronically at all, and through which channel.

#include "cfamilytaxdata.h"
#include "individualtaxdata.h"

#include "formtypes.h"

#include "authforms.h"
#include "formcatalogue.h"
#include "statements.h"
#include "taxdata_t1new.h"
#include "validatemsg.h"

using namespace validation;
using T1 = TaxData_T1New;

namespace {
constexpr unsigned char kEfile = 1;
constexpr unsigned char kNetfile = 2;
} // namespace

int IndividualTaxData::IsEligibleForElectronicFile(unsigned char kind,
                                                   std::list<CString>& messages) {
    TaxData_T1New* t1 = GetMainFormData();
    auto add = [&messages](const char* text) { messages.emplace_back(text); };
    if (!IsProvinceSupported(m_province))
        add("Varnook cannot generate NETFILE/EFILE for your province. It will be supported in "
            "the future.");
    if (t1) {
        const CString sin = t1->getText(T1::fSIN);
        const CString start = sin.Left(2);
        if (kind == kNetfile && (start.CompareNoCase("09") == 0 || start.CompareNoCase("08") == 0))
            add("Tax return which has SIN number starting with 09 or 08 is not eligible for "
                "Netfile.");
        if (kind == kNetfile && t1->getInt(T1::fNonCanadianAddress) != 0)
            add("Return with non-Canadian mail address is not eligible for NetFile.");
        if (kind == kEfile && sin.GetLength() > 0 && sin.GetAt(0) == '0')
            add("Tax return which has SIN number starting with '0' is not eligible for EFILE.");
        const int seProvince = t1->getInt(T1::fSelfEmploymentProvince);
        if (seProvince != 0 && seProvince != t1->getMainTaxProvince())
            add("The tax return is not eligible to use Netfile/Efile, because the self-employment "
                "province is not the same as the tax province.");
        if (t1->IsEmmigrant())
            add("This tax return is not eligible for NETFILE/EFILE, because tax payer is an "
                "emigrant.");
        if (kind == kNetfile && t1->IsDeceased())
            add("This tax return is not eligible to for NETFILE/EFILE, because the tax payer is "
                "deceased.");
        if (kind == kNetfile && (t1->IsBankrupt() || t1->IsPostBankrupt()))
            add("This tax return is not eligible for NetFile/EFile, because the tax payer is in "
                "bankruptcy.");
        if (kind == kEfile && t1->IsBankrupt() && t1->getInt(T1::fRevokeElection) != 0)
            add("This tax return is not eligible for EFILE because you chose to revoke the "
                "previously filed election to keep a fiscal period that does not end on a Dec. 31 "
                "fiscal period.");
        if (kind == kEfile && t1->IsPostBankrupt())
            add("This tax return is not eligible for NetFile/EFile, because the tax payer is in "
                "bankruptcy.");
        const bool a = nonZero(t1->getFloat(T1::fRC267Amount));
        const bool b = nonZero(t1->getFloat(T1::fRC268Amount));
        const bool c = nonZero(t1->getFloat(T1::fRC269Amount));
        if (kind == kNetfile && ((a && b) || ((a || b) && c)))
            add("This return is not eligible for Netfile, because there are combination of "
                "RC267/RC268/RC269 in tax return.");
        if (m_province != PROVINCE_QUEBEC && nonZero(t1->getFloat(T1::L440)))
            add("This tax return is not eligible for NETFILE/EFILE, because tax payer is not a "
                "Quebec resident, and indicated on line 440 of T1 that multiple jurisdiction "
                "applies.");
    }
    if (CTaxData_Form* t1dd = singleForm(FormType::T1DD))
        if (t1dd->getText(CTaxData_T1DD::fAccount).GetLength() > 12)
            add("Netfile can not be created because the direct deposit account number is more "
                "than 12 digits.");
    if (GetCountOfForm(FormType::T2209) > 3)
        add("This return is not eligible for Netfile or Efile, because it contains more than 3 "
            "T2209 forms.");
    if (GetCountOfSFDForms() > 12)
        add("The tax return is not eligible for NETFILE/EFILE, because tax return has more than 12 "
            "self-business and/or work expenses forms.");
    const int mainProvince = t1 ? t1->getMainTaxProvince() : 0;
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        if (item->formType == FormType::T1163 && item->form &&
            item->form->getInt(TaxData_T1163New::fFarmProvince) != mainProvince)
            add("This tax return is not eligible for NETFILE, since the province of main "
                "farmstead in form T1163 is not same as the province of residence on Dec. 31.");
        else if (item->formType == FormType::T1273)
            add("Varnook doesn't support NETFILE or EFILE for tax return with CAIS form T1273.");
    }
    return m_provMgrs.IsEligibleForElectronicFile();
}
