#include "prompter.h"

#include "promptedquestions.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QWidget>

namespace {
Prompter s_default;
Prompter* s_current = nullptr;
std::function<QString()> s_openUrlTitle;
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

QString addressToOpenByHand(const QUrl& url) {
    // A file by its path as the file manager shows it; a web address exactly as the browser
    // would have been given it, so that a signed address still holds when pasted.
    if (url.isLocalFile())
        return QDir::toNativeSeparators(QDir::cleanPath(url.toLocalFile()));
    return url.toString(QUrl::FullyEncoded);
}

QString noBrowserLead(const QString& what, const QUrl& url) {
    if (url.isLocalFile())
        return QCoreApplication::translate("Prompter", "No web browser could be started to show "
                                                       "%1. Open this file in a web browser:")
            .arg(what);
    return QCoreApplication::translate("Prompter", "No web browser could be started to show %1. "
                                                   "Open this address in a web browser:")
        .arg(what);
}

QString noBrowserText(const QString& what, const QUrl& url) {
    return noBrowserLead(what, url) + QStringLiteral("\n\n") + addressToOpenByHand(url);
}

bool promptOpenUrl(const QUrl& url, QWidget* parent, const QString& what) {
    if (Prompter::instance()->openUrl(url))
        return true;
    const QString title = s_openUrlTitle ? s_openUrlTitle()
                          : parent       ? parent->window()->windowTitle()
                                         : QString();
    promptMessage(parent, QMessageBox::Information, title, noBrowserText(what, url),
                  QMessageBox::Ok);
    return false;
}

void installOpenUrlTitle(std::function<QString()> title) {
    s_openUrlTitle = std::move(title);
}
