// The system keychain through QtKeychain. Run plainly, no secret service is reachable and the
// passwords must stay in memory for the run; run by run-with-secret-service.sh (which sets
// VARNOOK_SECRET_SERVICE=1) a private secret service on a private session bus keeps them.
#include "csqlitedbmanager.h"
#include "ct1appconfig.h"
#include "secretstore.h"
#include "testapp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
bool withService() {
    return qgetenv("VARNOOK_SECRET_SERVICE") == "1";
}

QString storedSettings(QSqlDatabase& db) {
    return settingsRows(db).join('\n');
}
} // namespace

class TstKeychain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void storeOperations();
    void configurationThroughKeychain();

private:
    QTemporaryDir m_dir;
    const QString m_service = QStringLiteral("Varnook 2022 test");
};

void TstKeychain::initTestCase() {
    QVERIFY(m_dir.isValid());
    if (!withService())
        QVERIFY(qgetenv("DBUS_SESSION_BUS_ADDRESS").endsWith("/no-bus"));
}

void TstKeychain::storeOperations() {
    KeychainSecretStore store(m_service);
    QStringList notices;
    store.setNoticeHandler([&notices](const QString& l) { notices << l; });
    QElapsedTimer t;
    t.start();
    QString v = "untouched";

    if (!withService()) {
        QCOMPARE(store.read("TreskoPswd", v), SecretStore::Status::Unavailable);
        QVERIFY(notices.isEmpty()); // a failed read is not worth a run-log line
        QCOMPARE(store.write("TreskoPswd", "pw"), SecretStore::Status::Unavailable);
        QCOMPARE(store.write("TreskoPswd", QString()), SecretStore::Status::Unavailable);
        QCOMPARE(v, QString("untouched"));
        QCOMPARE(notices, QStringList{SecretStore::unavailableNotice()});
        QVERIFY2(t.elapsed() < 5000, "a missing keychain service must fail at once");
        return;
    }

    QCOMPARE(store.write("TreskoPswd", QString()), SecretStore::Status::Ok); // nothing there
    QCOMPARE(store.read("TreskoPswd", v), SecretStore::Status::NotFound);
    QCOMPARE(v, QString("untouched"));
    QCOMPARE(store.write("TreskoPswd", "first pw"), SecretStore::Status::Ok);
    QCOMPARE(store.write("TreskoPswd", "Pässwörd 2 'x'"), SecretStore::Status::Ok);
    QCOMPARE(store.write("BusinessEFilePassword", "efile pw"), SecretStore::Status::Ok);
    QCOMPARE(store.read("TreskoPswd", v), SecretStore::Status::Ok);
    QCOMPARE(v, QString("Pässwörd 2 'x'"));
    QCOMPARE(store.read("BusinessEFilePassword", v), SecretStore::Status::Ok);
    QCOMPARE(v, QString("efile pw"));

    // Another service name does not see these entries.
    KeychainSecretStore other(m_service + " other");
    QString o;
    QCOMPARE(other.read("TreskoPswd", o), SecretStore::Status::NotFound);

    QCOMPARE(store.write("TreskoPswd", QString()), SecretStore::Status::Ok);
    QCOMPARE(store.read("TreskoPswd", v), SecretStore::Status::NotFound);
    QCOMPARE(store.write("BusinessEFilePassword", QString()), SecretStore::Status::Ok);
    QVERIFY(notices.isEmpty());
}

void TstKeychain::configurationThroughKeychain() {
    CSqliteDBManager db;
    CString path(m_dir.path());
    QCOMPARE(db.openDBFile(path), 0);
    const QByteArray ini = (m_dir.path() + "/none.ini").toUtf8();

    KeychainSecretStore store(m_service);
    int notices = 0;
    store.setNoticeHandler([&notices](const QString&) { ++notices; });
    CString lastOpen, lastImport;
    {
        CT1AppConfig cfg;
        cfg.readConfigFile(ini.constData());
        cfg.readFromDB(db, store, lastOpen, lastImport);
        cfg.BusinessEFilePassword = "Efile-Secret-1";
        cfg.TreskoPswd = "Tresko-Secret-2";
        cfg.saveToDB(db, store);
        QCOMPARE(cfg.BusinessEFilePassword, CString("Efile-Secret-1"));
        QCOMPARE(cfg.TreskoPswd, CString("Tresko-Secret-2"));
    }
    QVERIFY(!storedSettings(db.getDBHandle()).contains("Secret"));

    CT1AppConfig next;
    next.readConfigFile(ini.constData());
    next.readFromDB(db, store, lastOpen, lastImport);
    if (withService()) {
        QCOMPARE(notices, 0);
        QCOMPARE(next.BusinessEFilePassword, CString("Efile-Secret-1"));
        QCOMPARE(next.TreskoPswd, CString("Tresko-Secret-2"));
        next.BusinessEFilePassword.Empty();
        next.TreskoPswd.Empty();
        next.saveToDB(db, store);
    } else {
        // Kept for that run only, said once.
        QCOMPARE(notices, 1);
        QVERIFY(next.BusinessEFilePassword.IsEmpty());
        QVERIFY(next.TreskoPswd.IsEmpty());
    }
    db.closeDBFile();
}

int main(int argc, char** argv) {
    // The plain run never reaches a real user's session bus; set before Qt connects to one.
    QTemporaryDir noBus;
    if (!withService())
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                QByteArray("unix:path=") + noBus.path().toUtf8() + "/no-bus");
    QApplication app(argc, argv);
    TstKeychain t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_keychain.moc"
