#include "dlgoptimizereturn.h"

#include "cfamilytaxdata.h"
#include "creditforms.h"
#include "datashareamtdlg.h"
#include "formtypes.h"
#include "mywaitcursor.h"
#include "schedules.h"
#include "ui_dlgoptimizereturn.h"

namespace {
QString amountText(double v) {
    return QStringLiteral("%1").arg(v, 0, 'f', 2);
}

QString fullName(IndividualTaxData* person) {
    CString name;
    if (person)
        person->getFedStringClaimed(FedValue::FullName, name);
    return name.toQString();
}

QString statusOf(IndividualTaxData* person) {
    return person ? person->GetReturnStatusString(0).toQString() : QString();
}

TaxData_T1032_New* t1032Of(IndividualTaxData* p) {
    return p ? dynamic_cast<TaxData_T1032_New*>(p->GetFormData(FormType::T1032, true)) : nullptr;
}

TaxData_Sch9* sch9Of(IndividualTaxData* p) {
    return p ? dynamic_cast<TaxData_Sch9*>(p->GetFormData(FormType::Sch9, true)) : nullptr;
}
} // namespace

DlgOptimizeReturn::DlgOptimizeReturn(CFamilyTaxData* copy, DataShareAmtDlg* data, QWidget* parent)
    : QDialog(parent), ui(new Ui_DlgOptimizeReturn), m_pFamily(copy), m_pData(data) {
    if (m_pData) {
        m_maxPension = m_pData->fld_Pension_1.get();
        m_totalDonation = m_pData->fld_Donation_1.get() + m_pData->fld_Donation_2.get() +
                          m_pData->fld_Donation_3.get();
    }
    if (m_pFamily) {
        TaxData_T1032_New* a = t1032Of(m_pFamily->getMainTaxData());
        TaxData_T1032_New* b = t1032Of(m_pFamily->getSpouseTaxData());
        if (a && b)
            m_pensionSplit = m_bestPensionSplit = a->getFloat(TaxData_T1032_New::fSplitAmount);
        if (m_pData && sch9Of(m_pFamily->getMainTaxData()) && sch9Of(m_pFamily->getSpouseTaxData()))
            m_donation1 = m_bestDonation1 =
                m_pData->fld_Donation_1.get() + 0.5 * m_pData->fld_Donation_3.get();
        m_bestFamily = m_pFamily->GetFamilyReturnStatusString().toQString();
        m_best1 = statusOf(m_pFamily->getMainTaxData());
        m_best2 = statusOf(m_pFamily->getSpouseTaxData());
    }
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Optimize Tax Return"));
    connect(ui->sldPensionSplit, &QSlider::valueChanged, this,
            &DlgOptimizeReturn::onSliderPensionChanged);
    connect(ui->sldDonation, &QSlider::valueChanged, this,
            &DlgOptimizeReturn::onSliderDonationChanged);
    connect(ui->btnReCalc, &QPushButton::clicked, this, &DlgOptimizeReturn::on_btnReCalc);
}

DlgOptimizeReturn::~DlgOptimizeReturn() = default;

void DlgOptimizeReturn::setReturnAsItStands(CFamilyTaxData* family) {
    if (!family)
        return;
    m_currentFamily = family->GetFamilyReturnStatusString().toQString();
    m_current1 = statusOf(family->getMainTaxData());
    m_current2 = statusOf(family->getSpouseTaxData());
}

void DlgOptimizeReturn::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_pFamily)
        return;
    const QString name1 = fullName(m_pFamily->getMainTaxData());
    const QString name2 = fullName(m_pFamily->getSpouseTaxData());
    for (QLabel* l : {ui->lblName1, ui->lblFullName1, ui->lblBestFullName1, ui->lblSliderFullName1})
        l->setText(name1);
    for (QLabel* l : {ui->lblName2, ui->lblFullName2, ui->lblBestFullName2, ui->lblSliderFullName2})
        l->setText(name2);
    ui->lblResult1->setText(m_current1);
    ui->lblResult2->setText(m_current2);
    ui->lblFamilyResult->setText(m_currentFamily);
    ui->lblMaxPension->setText(amountText(m_maxPension));
    ui->sldPensionSplit->setRange(0, int(m_maxPension));
    ui->lblMaxDonation->setText(amountText(m_totalDonation));
    ui->sldDonation->setRange(0, int(m_totalDonation));
    updateResult();
    // The best lines are those of the split that "Set T1032 and Close" writes, taken before the
    // sliders (whole dollars) recalculated the copy.
    ui->lblBestResultTitle->setText(
        QStringLiteral("Best Result: pension split = [%1]").arg(amountText(m_bestPensionSplit)));
    ui->lblBestResult1->setText(m_best1);
    ui->lblBestResult2->setText(m_best2);
    ui->lblFamilyBest->setText(m_bestFamily);
}

void DlgOptimizeReturn::updateResult() {
    ui->sldPensionSplit->setValue(int(m_pensionSplit));
    ui->edtPension->setText(amountText(m_pensionSplit));
    ui->sldDonation->setValue(int(m_donation1));
    ui->edtDonation1->setText(amountText(m_donation1));
    ui->edtDonation2->setText(amountText(m_totalDonation - m_donation1));
    if (!m_pFamily)
        return;
    ui->lblSliderResultTitle->setText(QStringLiteral("Result at the sliders: pension split = [%1]")
                                          .arg(amountText(m_pensionSplit)));
    ui->lblSliderResult1->setText(statusOf(m_pFamily->getMainTaxData()));
    ui->lblSliderResult2->setText(statusOf(m_pFamily->getSpouseTaxData()));
    ui->lblFamilySlider->setText(m_pFamily->GetFamilyReturnStatusString().toQString());
}

void DlgOptimizeReturn::ReCalculate() {
    if (!m_pFamily || !m_pData)
        return;
    TaxData_Sch9* sa = sch9Of(m_pFamily->getMainTaxData());
    TaxData_Sch9* sb = sch9Of(m_pFamily->getSpouseTaxData());
    if (sa)
        sa->setFloat(TaxData_Sch9::fAdjustment, m_donation1 - m_pData->fld_Donation_1.get());
    if (sb)
        sb->setFloat(TaxData_Sch9::fAdjustment,
                     m_totalDonation - m_donation1 - m_pData->fld_Donation_2.get());
    m_pFamily->Calculate(0, sa);
    TaxData_T1032_New* a = t1032Of(m_pFamily->getMainTaxData());
    TaxData_T1032_New* b = t1032Of(m_pFamily->getSpouseTaxData());
    if (a && b) {
        a->setFloat(TaxData_T1032_New::fSplitAmount, m_pensionSplit);
        b->setFloat(TaxData_T1032_New::fSplitAmount, m_pensionSplit);
    }
    m_pFamily->Calculate(0, a);
}

void DlgOptimizeReturn::onSliderPensionChanged(int value) {
    MyWaitCursor wait;
    // The slider holds whole dollars; at the best split's position it stands for that split to
    // the cent, which is what "Set T1032 and Close" writes.
    m_pensionSplit = value == int(m_bestPensionSplit) ? m_bestPensionSplit : value;
    ReCalculate();
    updateResult();
}

void DlgOptimizeReturn::onSliderDonationChanged(int value) {
    MyWaitCursor wait;
    m_donation1 = value;
    ReCalculate();
    updateResult();
}

void DlgOptimizeReturn::on_btnReCalc() {
    MyWaitCursor wait;
    m_donation1 = m_bestDonation1;
    ui->sldDonation->setValue(int(m_donation1));
    m_pensionSplit = m_bestPensionSplit;
    ui->sldPensionSplit->setValue(int(m_pensionSplit));
    ReCalculate();
    updateResult();
}

void DlgOptimizeReturn::on_btnOptimize_clicked() {
    accept();
}

void DlgOptimizeReturn::on_btnClose_clicked() {
    reject();
}
