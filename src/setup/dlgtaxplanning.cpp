#include "dlgtaxplanning.h"

#include "cfamilytaxdata.h"
#include "formtypes.h"
#include "mywaitcursor.h"
#include "schedules.h"
#include "taxdata_t1new.h"
#include "ui_dlgtaxplanning.h"

namespace {
QString wholeText(double v) {
    return QStringLiteral("%1").arg(v, 0, 'f', 0);
}

CString fullName(IndividualTaxData* person) {
    CString name;
    if (person)
        person->getFedStringClaimed(FedValue::FullName, name);
    return name;
}

QString line(const QString& name, const QString& status) {
    return QStringLiteral("%1 - %2").arg(name, status);
}
} // namespace

DlgTaxPlanning::DlgTaxPlanning(CFamilyTaxData* family, QWidget* parent)
    : QDialog(parent), ui(new Ui_DlgTaxPlanning), m_pFamily(family) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Tax Planning"));
    for (QLineEdit* e : {ui->edtRRSPMax, ui->edtDonationMax, ui->edtIncomeMax, ui->edtDeductionMax})
        connect(e, &QLineEdit::editingFinished, this, &DlgTaxPlanning::onLineEditFinished);
    connect(ui->sldRRSP, &QSlider::valueChanged, this, &DlgTaxPlanning::onSliderRRSPChanged);
    connect(ui->sldDonation, &QSlider::valueChanged, this,
            &DlgTaxPlanning::onSliderDonationChanged);
    connect(ui->sldIncome, &QSlider::valueChanged, this, &DlgTaxPlanning::onSliderIncomeChanged);
    connect(ui->sldDeduction, &QSlider::valueChanged, this,
            &DlgTaxPlanning::onSliderDeductionChanged);
    InitSomeValues();
    onLineEditFinished();
}

DlgTaxPlanning::~DlgTaxPlanning() = default;

void DlgTaxPlanning::resultLines(QLabel* first, QLabel* second, QLabel* family) const {
    IndividualTaxData* person = m_pFamily ? m_pFamily->getCurIndvTaxData() : nullptr;
    first->setText(line(m_strName1.toQString(),
                        person ? person->GetReturnStatusString(0).toQString() : QString()));
    if (!m_bCoupled) {
        second->setText(QString());
        family->setText(QString());
        return;
    }
    IndividualTaxData* other = m_pFamily->getNonCurIndvTaxData();
    second->setText(line(m_strName2.toQString(),
                         other ? other->GetReturnStatusString(0).toQString() : QString()));
    family->setText(line(QStringLiteral("Family Result"),
                         m_pFamily->GetFamilyReturnStatusString().toQString()));
}

void DlgTaxPlanning::InitSomeValues() {
    if (!m_pFamily)
        return;
    m_bCoupled = m_pFamily->IsCoupledReturn();
    IndividualTaxData* person = m_pFamily->getCurIndvTaxData();
    m_strName1 = fullName(person);
    if (m_bCoupled)
        m_strName2 = fullName(m_pFamily->getNonCurIndvTaxData());
    resultLines(ui->lblResult1_2, ui->lblResult2_2, ui->lblResult3_2);
    if (!person)
        return;
    if (auto* sch7 = dynamic_cast<TaxData_Sch7*>(person->GetFormData(FormType::Sch7, false))) {
        m_maxRRSP = sch7->getFloat(TaxData_Sch7::fLimit);
        m_curRRSP = sch7->getFloat(TaxData_Sch7::fContribMarDec) +
                    sch7->getFloat(TaxData_Sch7::fContribJanMar);
    }
    ui->edtRRSPMax->setText(wholeText(m_maxRRSP));
    if (auto* sch9 = dynamic_cast<TaxData_Sch9*>(person->GetFormData(FormType::Sch9, false))) {
        m_maxDonation = m_curDonation = sch9->donationsAmount();
        ui->edtDonationMax->setText(wholeText(m_maxDonation));
    }
    showCurResult();
}

void DlgTaxPlanning::readMaximum(QLineEdit* edit, QSlider* slider, double& maximum,
                                 double& amount) {
    maximum = edit->text().toDouble();
    if (maximum < 0.0)
        maximum = 0.0;
    edit->setText(wholeText(maximum));
    if (amount > maximum)
        amount = maximum;
    // Either call may move the slider, which runs its step and a recalculation.
    slider->setRange(0, int(maximum));
    slider->setValue(int(amount));
}

void DlgTaxPlanning::onLineEditFinished() {
    readMaximum(ui->edtRRSPMax, ui->sldRRSP, m_maxRRSP, m_curRRSP);
    readMaximum(ui->edtDonationMax, ui->sldDonation, m_maxDonation, m_curDonation);
    readMaximum(ui->edtIncomeMax, ui->sldIncome, m_maxIncome, m_curIncome);
    readMaximum(ui->edtDeductionMax, ui->sldDeduction, m_maxDeduction, m_curDeduction);
}

void DlgTaxPlanning::sliderMoved(double& amount, QLabel* current, int value) {
    amount = value;
    current->setText(wholeText(amount));
    calc();
}

void DlgTaxPlanning::onSliderRRSPChanged(int value) {
    sliderMoved(m_curRRSP, ui->lblCurRRSP, value);
}

void DlgTaxPlanning::onSliderDonationChanged(int value) {
    sliderMoved(m_curDonation, ui->lblCurDonation, value);
}

void DlgTaxPlanning::onSliderIncomeChanged(int value) {
    sliderMoved(m_curIncome, ui->lblCurIncome, value);
}

void DlgTaxPlanning::onSliderDeductionChanged(int value) {
    sliderMoved(m_curDeduction, ui->lblCurDeduction, value);
}

void DlgTaxPlanning::calc() {
    IndividualTaxData* person = m_pFamily ? m_pFamily->getCurIndvTaxData() : nullptr;
    if (!person)
        return;
    MyWaitCursor wait;
    // A person with two or more of a schedule has no single one to write into: skipped.
    if (CTaxData_Form* sch7 = person->GetFormData(FormType::Sch7, true)) {
        sch7->setFloat(TaxData_Sch7::fLimit, m_maxRRSP);
        sch7->setFloat(TaxData_Sch7::fContribMarDec, m_curRRSP);
        sch7->setFloat(TaxData_Sch7::fContribJanMar, 0.0);
        m_pFamily->Calculate(0, sch7);
    }
    // A donation of 0 creates no Schedule 9, but clears one the copy has, so that the After
    // results never keep a donation the slider no longer shows.
    if (CTaxData_Form* sch9 = person->GetFormData(FormType::Sch9, m_curDonation > 0.0)) {
        sch9->setFloat(TaxData_Sch9::fCharitable, m_curDonation);
        sch9->setFloat(TaxData_Sch9::fGovernment, 0.0);
        m_pFamily->Calculate(0, sch9);
    }
    if (CTaxData_Form* t1 = person->GetMainFormData()) {
        t1->setFloat(TaxData_T1New::fPlanningIncome, m_curIncome);
        t1->setFloat(TaxData_T1New::fPlanningDeduction, m_curDeduction);
        m_pFamily->Calculate(0, t1);
    }
    showCurResult();
}

void DlgTaxPlanning::showCurResult() {
    resultLines(ui->lblResult1_1, ui->lblResult2_1, ui->lblResult3_1);
}
