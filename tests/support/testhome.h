#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders into a fresh temporary folder and switches Qt's standard
// paths to test mode, so no test touches a real user's files. Create it before any
// QApplication.
class TestHome {
public:
    TestHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
