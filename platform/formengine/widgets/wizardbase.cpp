#include "wizardbase.h"

#include "ppgwizardpage.h"
#include "prompter.h"

WizardBase::WizardBase(QWidget* parent, const QString& title) : QWizard(parent) {
    setWindowTitle(title);
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
}

void WizardBase::initUI(int width, int height) {
    resize(width, height);
    for (int id : pageIds())
        if (auto* p = qobject_cast<PpgWizardPage*>(page(id)))
            p->ensureAssociated();
}

int WizardBase::exec() {
    return promptExec(this);
}
