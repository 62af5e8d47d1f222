#pragma once

#include "testhome.h"

#include <QString>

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
