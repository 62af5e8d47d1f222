#include "promptedquestions.h"

#include "cyesnocontinuedlg.h"
#include "dlggeneralinput.h"
#include "prompter.h"

#include <QPointer>
#include <QWidget>

namespace {

PromptedQuestions s_asker;
QPointer<QWidget> s_mainWindow;

QWidget* parentFor(Questions::Over over) {
    return over == Questions::Over::MainWindow ? s_mainWindow.data() : nullptr;
}

} // namespace

bool PromptedQuestions::warnYesNo(Over over, const QString& title, const QString& text) {
    return CYesNoContinueDlg::warnYesNoMsg(parentFor(over), title, text);
}

void PromptedQuestions::inform(Over over, const QString& title, const QString& text) {
    promptMessage(parentFor(over), QMessageBox::Information, title, text, QMessageBox::Ok,
                  QMessageBox::Ok);
}

bool PromptedQuestions::continueOrCancel(Over over, const QString& title,
                                         const std::vector<Line>& lines, const QSize& size) {
    CYesNoContinueDlg dlg(title, parentFor(over));
    for (const Line& l : lines)
        dlg.setMsg(l.number, l.text, l.link);
    if (!size.isEmpty())
        dlg.resize(size);
    return dlg.exec() == 1;
}

bool PromptedQuestions::input(Over over, const QString& title, const std::vector<Line>& messages,
                              bool secret, QString& answer) {
    dlgGeneralInput dlg(title, parentFor(over), secret);
    for (const Line& m : messages)
        dlg.setMsg(m.number, m.text);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    answer = dlg.getInput();
    return true;
}

void PromptedQuestions::install() {
    Questions::install(&s_asker);
}

void PromptedQuestions::setMainWindow(QWidget* window) {
    s_mainWindow = window;
}

QWidget* PromptedQuestions::mainWindow() {
    return s_mainWindow.data();
}
