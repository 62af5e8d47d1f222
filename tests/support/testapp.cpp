#include "testapp.h"

#include "tabwndapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>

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

QString runFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/run";
}

bool writeRunIni(const QByteArray& text) {
    const QString run = runFolder();
    if (!QDir().mkpath(run))
        return false;
    QFile ini(run + "/gr_path.ini");
    return ini.open(QIODevice::WriteOnly | QIODevice::Truncate) && ini.write(text) == text.size();
}

QStringList settingsRows(QSqlDatabase db) {
    QSqlQuery q(db);
    q.exec("select name, value from tb_config order by id");
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + "=" + q.value(1).toString();
    return out;
}

void setUpProgram(QProcess& p, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("TMPDIR", home + "/tmp");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.setProgram(QCoreApplication::applicationDirPath() + "/varnook");
}
