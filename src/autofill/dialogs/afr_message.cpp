#include "afr_message.h"

#include "dataafr.h"
#include "ui_afr_message.h"

AFR_Message::AFR_Message(DataAFR* options, QWidget* parent)
    : PpgWizardPage(options, nullptr, parent), ui(new Ui_AFR_Message) {
    ui->setupUi(this);
}

AFR_Message::~AFR_Message() = default;

void AFR_Message::AssociateFormData() {}

bool AFR_Message::validatePage() {
    return true;
}
