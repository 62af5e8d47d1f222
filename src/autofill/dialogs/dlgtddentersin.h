#pragma once

#include <QDialog>

#include <list>
#include <memory>
#include <string>

class QLineEdit;
class Ui_DlgTDDEnterSin;

// Asks for the SINs of up to ten taxpayers before a download. Ok checks every filled field in
// order and fills the caller's list with the SINs exactly as typed; the first invalid one is
// named in a message and the dialog stays open.
class DlgTDDEnterSin : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFields = 10;

    // Shows the entries already in sins (at most ten) in the fields 1, 2, ...
    DlgTDDEnterSin(std::list<std::string>& sins, QWidget* parent);
    ~DlgTDDEnterSin() override;
    DlgTDDEnterSin(const DlgTDDEnterSin&) = delete;
    DlgTDDEnterSin& operator=(const DlgTDDEnterSin&) = delete;

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui_DlgTDDEnterSin> ui;
    QLineEdit* m_fields[kFields];
    std::list<std::string>& m_sins;
};
