#include "batchprompter.h"

#include <QDialog>

void BatchPrompter::say(const QString& title, const QString& text) {
    const QByteArray line =
        (title.isEmpty() ? text : title + QStringLiteral(": ") + text).simplified().toUtf8();
    std::fprintf(m_out, "%s\n", line.constData());
    std::fflush(m_out);
}

QMessageBox::StandardButton BatchPrompter::declining(QMessageBox::StandardButtons buttons) {
    for (const QMessageBox::StandardButton b :
         {QMessageBox::No, QMessageBox::NoToAll, QMessageBox::Cancel, QMessageBox::Abort,
          QMessageBox::Close, QMessageBox::Discard, QMessageBox::Ignore, QMessageBox::Ok}) {
        if (buttons.testFlag(b))
            return b;
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButton BatchPrompter::message(QWidget*, QMessageBox::Icon,
                                                   const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton) {
    say(title, text);
    return declining(buttons);
}

int BatchPrompter::execDialog(QDialog* dialog) {
    say(dialog ? dialog->windowTitle() : QString(), QStringLiteral("(no answer in batch mode)"));
    return QDialog::Rejected;
}

QString BatchPrompter::openFileName(QWidget*, const QString& caption, const QString&,
                                    const QString&) {
    say(caption, QStringLiteral("(no file chosen in batch mode)"));
    return QString();
}

QString BatchPrompter::saveFileName(QWidget*, const QString& caption, const QString&,
                                    const QString&) {
    say(caption, QStringLiteral("(no file chosen in batch mode)"));
    return QString();
}

QString BatchPrompter::existingDirectory(QWidget*, const QString& caption, const QString&) {
    say(caption, QStringLiteral("(no folder chosen in batch mode)"));
    return QString();
}

QColor BatchPrompter::color(const QColor&, QWidget*, const QString& title) {
    say(title, QStringLiteral("(no colour chosen in batch mode)"));
    return QColor();
}

bool BatchPrompter::openUrl(const QUrl& url) {
    say(QString(), QStringLiteral("not opened in batch mode: ") + url.toString());
    return false;
}
