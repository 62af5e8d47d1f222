#pragma once

#include <QDialog>

// Base of the program's own dialogs: afterCreateUI runs once the form is set up, and exec goes
// through the prompter so that tests can answer it.
class BaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit BaseDialog(QWidget* parent = nullptr) : QDialog(parent) {}
    // Fills the widgets from the dialog's inputs; called by the derived constructor after
    // setupUi.
    virtual void afterCreateUI() {}
    int exec() override;
};
