#pragma once

#include "prompter.h"

#include <cstdio>

// The prompter of the batch mode, where nobody is there to answer: every message is written
// to standard error and gets the answer that declines (No, else Cancel, else the only button),
// a dialog is rejected, a file chooser gets no file and no browser is opened. So a damaged or
// password-protected file in a batch list ends in its error line instead of a wait.
class BatchPrompter : public Prompter {
public:
    explicit BatchPrompter(FILE* out = stderr) : m_out(out) {}

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    int execDialog(QDialog* dialog) override;
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString&) override;
    QString saveFileName(QWidget*, const QString& caption, const QString&, const QString&) override;
    QString existingDirectory(QWidget*, const QString& caption, const QString&) override;
    QColor color(const QColor& initial, QWidget*, const QString& title) override;
    bool openUrl(const QUrl& url) override;

    // The answer message() gives for a set of buttons.
    static QMessageBox::StandardButton declining(QMessageBox::StandardButtons buttons);

private:
    void say(const QString& title, const QString& text);
    FILE* m_out;
};
