#pragma once

#include "ppgwizardpage.h"

#include <memory>

struct DataAFR;
class Ui_AFR_Message;

// The fill wizard's notice of what auto-fill leaves to the user.
class AFR_Message : public PpgWizardPage {
    Q_OBJECT
public:
    AFR_Message(DataAFR* options, QWidget* parent);
    ~AFR_Message() override;
    AFR_Message(const AFR_Message&) = delete;
    AFR_Message& operator=(const AFR_Message&) = delete;

    void AssociateFormData() override;
    bool validatePage() override;

private:
    std::unique_ptr<Ui_AFR_Message> ui;
};
