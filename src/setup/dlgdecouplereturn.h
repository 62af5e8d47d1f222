#pragma once

#include <QDialog>

#include <memory>

class CFamilyTaxData;
class IndividualTaxData;
class Ui_DlgDeCoupleReturn;

// Asks whose return a coupled return keeps; Ok takes the other person's data out of the
// family. The person record the choice takes out is kept here until the dialog goes, since the
// return view may still show it until it has been rebuilt.
class DlgDeCoupleReturn : public QDialog {
    Q_OBJECT
public:
    DlgDeCoupleReturn(CFamilyTaxData* family, QWidget* parent);
    ~DlgDeCoupleReturn() override;
    DlgDeCoupleReturn(const DlgDeCoupleReturn&) = delete;
    DlgDeCoupleReturn& operator=(const DlgDeCoupleReturn&) = delete;

private slots:
    void on_buttonBox_accepted();

private:
    std::unique_ptr<Ui_DlgDeCoupleReturn> ui;
    CFamilyTaxData* m_family;
    std::unique_ptr<IndividualTaxData> m_discarded;
};
