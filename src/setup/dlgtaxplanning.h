#pragma once

#include "cstring.h"

#include <QDialog>
#include <memory>

class CFamilyTaxData;
class IndividualTaxData;
class QLabel;
class QLineEdit;
class QSlider;
class Ui_DlgTaxPlanning;

// What-if planning for the person shown: another RRSP contribution, a donation, an extra income
// and an extra deduction, each moved with a slider between 0 and a maximum. Every move writes
// the four amounts into a throw-away copy of the family and recalculates it; the results before
// and after stand side by side. Nothing reaches the return.
class DlgTaxPlanning : public QDialog {
    Q_OBJECT
public:
    DlgTaxPlanning(CFamilyTaxData* family, QWidget* parent);
    ~DlgTaxPlanning() override;
    DlgTaxPlanning(const DlgTaxPlanning&) = delete;
    DlgTaxPlanning& operator=(const DlgTaxPlanning&) = delete;

    void InitSomeValues();
    void calc();
    void showCurResult();

private slots:
    void onLineEditFinished();
    void onSliderRRSPChanged(int value);
    void onSliderDonationChanged(int value);
    void onSliderIncomeChanged(int value);
    void onSliderDeductionChanged(int value);

private:
    void resultLines(QLabel* first, QLabel* second, QLabel* family) const;
    void readMaximum(QLineEdit* edit, QSlider* slider, double& maximum, double& amount);
    void sliderMoved(double& amount, QLabel* current, int value);

    std::unique_ptr<Ui_DlgTaxPlanning> ui;
    CFamilyTaxData* m_pFamily;
    double m_maxRRSP = 0.0;
    double m_maxDonation = 0.0;
    double m_maxIncome = 0.0;
    double m_maxDeduction = 0.0;
    double m_curRRSP = 0.0;
    double m_curDonation = 0.0;
    double m_curIncome = 0.0;
    double m_curDeduction = 0.0;
    bool m_bCoupled = false;
    CString m_strName1;
    CString m_strName2;
};
