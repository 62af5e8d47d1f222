#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

TestHome::TestHome() {
    const QString p = m_dir.path();
    qputenv("HOME", p.toUtf8());
    qputenv("XDG_CONFIG_HOME", (p + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (p + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (p + "/.cache").toUtf8());
    const QString run = p + "/run";
    QDir().mkpath(run);
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", run.toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}
