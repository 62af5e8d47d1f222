#pragma once

#include "testhome.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QProcess;
class TabWndApp;

// The one application object of a test program, with HOME, the XDG folders and the temporary
// folder (which holds the single-instance guard's key file) inside a fresh temporary folder,
// and Qt's standard paths in test mode. Started, it has also run the application's start-up,
// so folders, run log, database and configuration are in place.
class TestApp {
public:
    enum Start { Started, NotStarted };

    TestApp(int& argc, char** argv, Start start = Started);
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    // Null once the program under test has ended the application object.
    static TabWndApp* app();
    QString home() const { return m_home.path(); }
    // Start-up's result when started, else -1.
    int startResult() const { return m_startResult; }

private:
    TestHome m_home;
    int m_startResult = -1;
};

// The run folder, which holds the configuration file gr_path.ini.
QString runFolder();
// Writes the run folder's configuration file, which start-up reads; false when it could not.
[[nodiscard]] bool writeRunIni(const QByteArray& text);

// "name=value" of every row of the settings table, in row order.
QStringList settingsRows(QSqlDatabase db);

// Sets p up to run the built program offscreen with HOME, the XDG folders and the temporary
// folder inside home, working in home.
void setUpProgram(QProcess& p, const QString& home);

// main() of a QtTest program whose tests need the application object.
#define VARNOOK_TEST_MAIN_WITH(TestObject, start)                                                  \
    int main(int argc, char** argv) {                                                              \
        TestApp testApp(argc, argv, start);                                                        \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
#define VARNOOK_TEST_MAIN(TestObject) VARNOOK_TEST_MAIN_WITH(TestObject, TestApp::Started)
#define VARNOOK_TEST_MAIN_NOT_STARTED(TestObject)                                                  \
    VARNOOK_TEST_MAIN_WITH(TestObject, TestApp::NotStarted)
