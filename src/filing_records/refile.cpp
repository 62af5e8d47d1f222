// Re-filing a return that was filed and assessed: the rules that forbid it, freezing the
// summary as filed, taking the mark away, and the check before the amended return is sent.

#include "refile.h"

#include "individualtaxdata.h"

#include "formtypes.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

bool foundFieldNumberInReFileCompareMap(const std::map<int, _ReFileFieldCompareStru>& map,
                                        int* numbers, int count) {
    if (!numbers)
        return false;
    for (int i = 0; i < count; ++i)
        if (map.count(numbers[i]))
            return true;
    return false;
}

int IndividualTaxData::IsEligibleForReFile(unsigned char, std::list<CString>& messages) {
    if (TaxData_T1New* t1 = GetMainFormData()) {
        if (t1->IsBankrupt() || t1->IsPostBankrupt()) {
            messages.emplace_back("Re-File cannot change a return with regard to bankruptcy.");
            return int(messages.size());
        }
        if (t1->getDate(TaxData_T1New::fEntryDate).isValid() ||
            t1->getDate(TaxData_T1New::fDepartureDate).isValid())
            messages.emplace_back(
                "Re-File is not allowed for tax return of an immigrant or emmigrant in the tax "
                "year.");
    }
    return int(messages.size());
}

int IndividualTaxData::prepareForReFile() {
    auto* asFiled =
        dynamic_cast<TaxData_T1KSNew*>(GetFormData(FormType::SummaryBeforeRefile, true));
    auto* current = dynamic_cast<TaxData_T1KSNew*>(GetFormData(FormType::Summary, false));
    if (!asFiled || !current)
        return -1;
    *asFiled = *current;
    if (TaxData_T1New* t1 = GetMainFormData())
        t1->setInt(TaxData_T1New::fAmended, 1);
    updateFilingStatus(FormType::T1, 2, CString());
    return 0;
}

void IndividualTaxData::UnsetReFile() {
    if (TaxData_T1New* t1 = GetMainFormData())
        t1->setInt(TaxData_T1New::fAmended, 0);
}

int IndividualTaxData::DoSurveyBeforeReFile(std::list<CString>& messages) {
    if (!dynamic_cast<TaxData_T1KSNew*>(GetFormData(FormType::SummaryBeforeRefile, false)) ||
        !dynamic_cast<TaxData_T1KSNew*>(GetFormData(FormType::Summary, false)))
        messages.emplace_back("Re-File data return file doesn't function properly, please send "
                              "return file to Varnook support for help.");
    return int(messages.size());
}
