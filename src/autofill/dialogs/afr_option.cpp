#include "afr_option.h"

#include "dataafr.h"
#include "ui_afr_option.h"

AFR_Option::AFR_Option(DataAFR* options, QWidget* parent)
    : PpgWizardPage(options, nullptr, parent), ui(new Ui_AFR_Option), m_options(options) {
    if (m_options)
        m_options->fld_iFillOption.set(0);
    ui->setupUi(this);
}

AFR_Option::~AFR_Option() = default;

void AFR_Option::AssociateFormData() {
    bindRadio(ui->fld_iFillOption, QStringLiteral("fld_iFillOption"));
    for (StyledCheckBox* box : {ui->fld_bT4,
                                ui->fld_bT4A,
                                ui->fld_bT4AP,
                                ui->fld_bT4E,
                                ui->fld_bT4AOAS,
                                ui->fld_bT4RIF,
                                ui->fld_bT3,
                                ui->fld_bT5,
                                ui->fld_bTuition,
                                ui->fld_bT2202,
                                ui->fld_bRRSPLimit,
                                ui->fld_bT4RSP,
                                ui->fld_bRRSPContribution,
                                ui->fld_bRC62,
                                ui->fld_bRC210,
                                ui->fld_bT5007,
                                ui->fld_bT5008,
                                ui->fld_bT1204,
                                ui->fld_bPRPP,
                                ui->fld_bInstalment,
                                ui->fld_bHBPLLP,
                                ui->fld_bMBSB})
        bindBool(box);
}

bool AFR_Option::validatePage() {
    PutDataToDoc();
    return m_options && unsigned(m_options->fld_iFillOption.get()) <= 1;
}
