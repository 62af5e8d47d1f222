#pragma once

#include <QString>
#include <QWizard>

// The wizard frame: pages are added in order, then initUI sizes the frame and binds every
// page to its data object.
class WizardBase : public QWizard {
    Q_OBJECT
public:
    WizardBase(QWidget* parent, const QString& title);
    void initUI(int width, int height);
    // Runs modally through the prompter (tests answer it).
    int exec() override;
};
