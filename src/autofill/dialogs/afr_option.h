#pragma once

#include "ppgwizardpage.h"

#include <memory>

struct DataAFR;
class Ui_AFR_Option;

// The fill wizard's option page: everything, or only the ticked parts of the record.
class AFR_Option : public PpgWizardPage {
    Q_OBJECT
public:
    // Sets the option set to "everything" before the page first shows it.
    AFR_Option(DataAFR* options, QWidget* parent);
    ~AFR_Option() override;
    AFR_Option(const AFR_Option&) = delete;
    AFR_Option& operator=(const AFR_Option&) = delete;

    void AssociateFormData() override;
    // Stores the page; refuses (without a message) while neither choice is made.
    bool validatePage() override;

private:
    std::unique_ptr<Ui_AFR_Option> ui;
    DataAFR* m_options;
};
