#include "prompter.h"

#include "promptedquestions.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>

namespace {
Prompter s_default;
Prompter* s_current = nullptr;
} // namespace

Prompter::~Prompter() = default;

QMessageBox::StandardButton Prompter::message(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    const int r = box.exec();
    return static_cast<QMessageBox::StandardButton>(r);
}

int Prompter::execDialog(QDialog* dialog) {
    return dialog->QDialog::exec();
}

QString Prompter::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString Prompter::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString Prompter::existingDirectory(QWidget* parent, const QString& caption, const QString& dir) {
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QColor Prompter::color(const QColor& initial, QWidget* parent, const QString& title) {
    return QColorDialog::getColor(initial, parent, title);
}

bool Prompter::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

Prompter* Prompter::instance() {
    return s_current ? s_current : &s_default;
}

void Prompter::install(Prompter* p) {
    s_current = p;
    // The questions of code without widgets go to the prompter installed here too.
    PromptedQuestions::install();
}

QMessageBox::StandardButton promptMessage(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& title, const QString& text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton def) {
    return Prompter::instance()->message(parent, icon, title, text, buttons, def);
}

int promptExec(QDialog* dialog) {
    return Prompter::instance()->execDialog(dialog);
}
