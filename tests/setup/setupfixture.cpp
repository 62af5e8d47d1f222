#include "setupfixture.h"

#include "picture.h"

#include "cfamilytaxdata.h"
#include "mainwindow.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "uifixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

namespace setupfixture {

WindowRig::WindowRig() = default;
WindowRig::~WindowRig() = default;

void WindowRig::start() {
    dir = std::make_unique<QTemporaryDir>();
    prompter = std::make_unique<ScriptedPrompter>();
    window = new MainWindow(TestApp::app(), nullptr);
    TestApp::app()->setMainWidget(window);
}

QString WindowRig::finish() {
    const QString problems = prompter->problems();
    uifixture::closeMainWindow(window);
    window = nullptr;
    prompter.reset();
    dir.reset();
    return problems;
}

bool saveFamily(CFamilyTaxData& family, const QString& path) {
    return family.saveToFile(CString(path), TabWndApp::s_appPurpose) == 0;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void scriptDialog(ScriptedPrompter& prompter, const std::function<int(QDialog*)>& drive) {
    prompter.dialog([drive](QDialog* dlg) {
        dlg->show();
        QCoreApplication::processEvents();
        int result = drive(dlg);
        if (result < 0)
            result = dlg->isVisible() ? int(QDialog::Rejected) : dlg->result();
        dlg->hide();
        return result;
    });
}

QStringList messages(const ScriptedPrompter& prompter) {
    QStringList out;
    for (const ScriptedPrompter::Seen& s : prompter.seen())
        if (s.kind == ScriptedPrompter::Kind::Message)
            out << s.text;
    return out;
}

void trigger(MainWindow* w, const char* action) {
    w->findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

void openByCommand(MainWindow* w, ScriptedPrompter& prompter, const QString& path) {
    prompter.openFile(path);
    trigger(w, "actionOpen_File");
}

bool screenshot(QWidget* widget, const QString& name) {
    QCoreApplication::processEvents();
    if (widget->grab().size() != widget->size())
        return false;
    return picture::keep(widget, name + QStringLiteral(".png"));
}

} // namespace setupfixture
