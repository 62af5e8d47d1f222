#include "databasedamage.h"
#include "preferencedlg.h"
#include "scriptedprompter.h"
#include "secretstore.h"
#include "tabwndapp.h"
#include "testapp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

#include <unistd.h>

namespace {
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString settingValue(const char* name) {
    QSqlQuery q(TestApp::app()->getDBHandle());
    q.prepare("select value from tb_config where name=? order by id desc");
    q.addBindValue(QString::fromLatin1(name));
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}
} // namespace

// Start-up and the settings writes over a damaged or read-only local database.
class TstDatabaseFaults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void damagedFileIsReportedAndCopiedBeforeAnyWrite();
    void unreadableSchemaEndsStartUpAndLeavesFile();
    void readOnlyDatabaseSaysSoOnce_data();
    void readOnlyDatabaseSaysSoOnce();

private:
    QString dbFile() const { return TestApp::app()->m_dbPath.toQString(); }
    // Closes the application's database and starts afresh from an empty one.
    void freshDatabase();
    MemorySecretStore m_secrets;
    std::function<void()> m_restore;
};

void TstDatabaseFaults::init() {
    TestApp::app()->setSecretStore(&m_secrets);
}

void TstDatabaseFaults::cleanup() {
    TestApp::app()->setSecretStore(nullptr);
    if (m_restore)
        m_restore();
    m_restore = nullptr;
    freshDatabase();
}

void TstDatabaseFaults::freshDatabase() {
    TabWndApp* app = TestApp::app();
    const QString file = dbFile();
    app->m_dbManager.closeDBFile();
    const QFileInfo info(file);
    if (info.isFile())
        for (const QString& f : info.dir().entryList({info.fileName() + "*"}, QDir::Files))
            QFile::remove(info.dir().filePath(f));
    QCOMPARE(app->initApp(), 0);
}

void TstDatabaseFaults::damagedFileIsReportedAndCopiedBeforeAnyWrite() {
    TabWndApp* app = TestApp::app();
    QVERIFY(app->m_dbManager.saveParameter("FontSize", CString("15"), 0) >= 0);
    QVERIFY(app->m_dbManager.insertReturnFileItem("A", "", "/nowhere/a.r22") > 0);
    const QString file = dbFile();
    app->m_dbManager.closeDBFile();
    QVERIFY(damageDatabaseTable(file, "tb_config"));
    const QByteArray damaged = fileBytes(file);

    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    QCOMPARE(app->initApp(), 0);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    const QString copy = app->m_dbManager.damagedCopyPath();
    QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(file).absolutePath());
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("The local database %1 is damaged. A copy of it as it was "
                                        "is kept in %2. The program goes on with the settings "
                                        "and recent returns it can still read.")
                             .arg(file, QDir::toNativeSeparators(copy))});
    // Start-up removed the entry whose file is gone; the copy still holds the file as it was.
    QCOMPARE(fileBytes(copy), damaged);
}

void TstDatabaseFaults::unreadableSchemaEndsStartUpAndLeavesFile() {
    TabWndApp* app = TestApp::app();
    const QString file = dbFile();
    app->m_dbManager.closeDBFile();
    QVERIFY(damageDatabaseTable(file, "sqlite_master"));
    const QByteArray damaged = fileBytes(file);

    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    QCOMPARE(app->initApp(), 101);
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("Program cannot read/write config file %1.").arg(file)});
    QCOMPARE(fileBytes(file), damaged);
    QCOMPARE(QFileInfo(file).dir().entryList({"*.damaged-*"}), QStringList());
}

void TstDatabaseFaults::readOnlyDatabaseSaysSoOnce_data() {
    QTest::addColumn<QString>("how");
    // SQLite's own switch answers as a read-only file does, for root too.
    QTest::newRow("database refuses writes") << "query_only";
    QTest::newRow("file without write permission") << "file";
    QTest::newRow("folder without write permission") << "folder";
}

void TstDatabaseFaults::readOnlyDatabaseSaysSoOnce() {
    QFETCH(QString, how);
    if (how != "query_only" && ::geteuid() == 0)
        QSKIP("permissions do not bind root; the run as an unprivileged user covers this");
    TabWndApp* app = TestApp::app();
    app->m_config.BusinessName = "Before";
    app->saveConfigDB();
    QCOMPARE(settingValue("BusinessName"), QStringLiteral("Before"));
    const QString file = dbFile();
    const QString folder = QFileInfo(file).absolutePath();
    if (how == "query_only") {
        QSqlQuery q(app->getDBHandle());
        QVERIFY(q.exec("PRAGMA query_only = 1"));
    } else {
        app->m_dbManager.closeDBFile();
        const QString target = how == "file" ? file : folder;
        const QFile::Permissions before = QFile::permissions(target);
        QVERIFY(QFile::setPermissions(target, before & ~(QFile::WriteOwner | QFile::WriteUser |
                                                         QFile::WriteGroup | QFile::WriteOther)));
        m_restore = [target, before] { QFile::setPermissions(target, before); };
        QCOMPARE(app->initApp(), 0);
    }

    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    const QString told =
        QStringLiteral("The settings could not be stored in the local database %1 (the file or "
                       "its folder may be read-only, or the disk full). They count until the "
                       "program closes.")
            .arg(dbFile());
    for (int apply = 0; apply < 2; ++apply) {
        app->m_config.BusinessName = "After";
        PreferenceDlg dlg(nullptr);
        dlg.findChild<QPushButton*>("btnApply")->click();
        QCOMPARE(app->m_config.BusinessName, CString("After"));
    }
    QCOMPARE(settingValue("BusinessName"), QStringLiteral("Before"));
    app->m_config.FontSize = "16";
    app->ExitInstance();
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    QCOMPARE(prompter.texts(), QStringList{told});
}

VARNOOK_TEST_MAIN(TstDatabaseFaults)
#include "tst_databasefaults.moc"
