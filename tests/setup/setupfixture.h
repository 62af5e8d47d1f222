#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CFamilyTaxData;
class MainWindow;
class QDialog;
class QTemporaryDir;
class QWidget;
class ScriptedPrompter;

// Shared steps of the return-setup command tests: real return files in a folder, opened and
// driven through the main window with the scripted prompter.
namespace setupfixture {

// A test's main window with its scripted prompter and a temporary folder: made new for each
// test function and taken down after it.
struct WindowRig {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScriptedPrompter> prompter;
    MainWindow* window = nullptr;

    WindowRig();
    ~WindowRig();
    // A new folder, prompter and main window, the window being the application's main widget.
    void start();
    // Closes the window and frees the rest; what the prompter found wrong (empty when nothing).
    QString finish();
};

// Writes the family into path as the program saves it; false when it could not.
bool saveFamily(CFamilyTaxData& family, const QString& path);
// The bytes of a file (empty when it cannot be read).
QByteArray fileBytes(const QString& path);
// Writes bytes into a file; false when it could not.
bool writeBytes(const QString& path, const QByteArray& bytes);
// Scripts the next modal dialog: it is shown, drive works its real widgets and returns the
// dialog's result (-1: read the dialog's own result once drive is done).
void scriptDialog(ScriptedPrompter& prompter, const std::function<int(QDialog*)>& drive);
// The texts of the message boxes shown so far, in order.
QStringList messages(const ScriptedPrompter& prompter);
// Triggers a main-window command by its object name.
void trigger(MainWindow* w, const char* action);
// Opens a return file through the Open command.
void openByCommand(MainWindow* w, ScriptedPrompter& prompter, const QString& path);
// With VARNOOK_SCREENSHOT_DIR set, keeps a picture of the widget there as name.png; true when
// the widget drew itself whole.
bool screenshot(QWidget* widget, const QString& name);

} // namespace setupfixture
