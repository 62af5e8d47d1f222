#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QUrl>

#include <functional>

class QDialog;
class QWidget;

// Every modal question, message, file chooser, colour chooser, browser hand-off and the modal
// run of the program's own dialogs goes through here. The default shows the real thing; tests
// install a scripted prompter that records each prompt and answers in order.
class Prompter {
public:
    virtual ~Prompter();

    // A message box; returns the pressed button.
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton);
    // Runs a dialog modally; returns its exec() result.
    virtual int execDialog(QDialog* dialog);
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter);
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir);
    virtual QColor color(const QColor& initial, QWidget* parent, const QString& title);
    virtual bool openUrl(const QUrl& url);

    // The prompter in use; never null.
    static Prompter* instance();
    // Installs a prompter (not owned); null restores the default. Either way the questions of
    // code without widgets (Questions) are then asked through it.
    static void install(Prompter* p);
};

// Shorthands used throughout the program.
QMessageBox::StandardButton promptMessage(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& title, const QString& text,
                                          QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                          QMessageBox::StandardButton def = QMessageBox::NoButton);
int promptExec(QDialog* dialog);

// Where no web browser could be started: the file or address to open by hand (a local file by
// its path, any other address whole, exactly as the browser would have been given it); what the
// preparer is told up to it, for what ("the help page"); and the two, the address on a
// paragraph of its own.
QString addressToOpenByHand(const QUrl& url);
QString noBrowserLead(const QString& what, const QUrl& url);
QString noBrowserText(const QString& what, const QUrl& url);
// Hands the address to the desktop's browser through the prompter. Where none could be started,
// an information box over parent says so, with the address to open by hand; it is titled with
// the edition's title (installOpenUrlTitle), else as parent's window. Returns whether a browser
// was started. Not for an address that holds a secret: the box goes through the prompter, which
// may record it.
bool promptOpenUrl(const QUrl& url, QWidget* parent,
                   const QString& what = QStringLiteral("the linked page"));
// Gives promptOpenUrl's box its title: the application hands over its edition's title, which
// the widgets do not know.
void installOpenUrlTitle(std::function<QString()> title);
