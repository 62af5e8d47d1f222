#include "testapp.h"

#include "tabwndapp.h"

#include <QDir>

TestApp::TestApp(int& argc, char** argv, Start start) {
    const QString tmp = m_home.path() + "/tmp";
    QDir().mkpath(tmp);
    qputenv("TMPDIR", tmp.toUtf8());
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TabWndApp* app = TabWndApp::initMainApp(argc, argv);
    if (start == Started)
        m_startResult = app->initApp();
}

TestApp::~TestApp() {
    delete TabWndApp::getMainApp();
}

TabWndApp* TestApp::app() {
    return TabWndApp::getMainApp();
}
