// A province module for tests: its forms leave a mark in the family's dependant record when
// they are destroyed, and it asks two pre-filing warnings.

#include "cprovincialtaxmanager.h"
#include "dependantinfostruct.h"

namespace {
class MarkingForm : public CTaxData_Form {
public:
    MarkingForm(int type, DependantInfoStruct* deps) : CTaxData_Form(type), m_deps(deps) {}
    ~MarkingForm() override {
        if (m_deps)
            m_deps->AllocData(m_deps->GetCount() + 1);
    }

private:
    DependantInfoStruct* m_deps;
};

class FakeManager : public CProvincialTaxManager {
public:
    ENUMTYPE_PROVINCE getProvince() const override { return 0; }
    CTaxData_Form* NewFormData(ENUMTYPE_FORM type, bool) override {
        return type ? adoptForm(new MarkingForm(int(type), depInfo())) : nullptr;
    }
    CTaxData_Form* NewWizardData() override { return adoptWizard(new MarkingForm(6, depInfo())); }
    bool AnyMsgBeforeNetfile(std::list<CString>& texts, TaxData_T1New*, TaxData_Sch11*) override {
        texts.push_back("First provincial warning.");
        texts.push_back("Second provincial warning.");
        return true;
    }
    int IsEligibleForElectronicFile() override { return 7; }
};
} // namespace

extern "C" __attribute__((visibility("default"))) CProvincialTaxManager* GetTaxManager() {
    return new FakeManager();
}
