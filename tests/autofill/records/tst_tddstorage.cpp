#include "csqlitedbmanager.h"
#include "tddstorage.h"
#include "tddtaxdataoneperson.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <tinyxml.h>

namespace {

const char* const kSin = "046454286";

QByteArray itemXml() {
    QFile f(QDir(qEnvironmentVariable("VARNOOK_FIXTURES")).filePath("person.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstTDDStorage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstDownloadCreatesTaxpayer();
    void laterDownloadReplacesEveryYear();
    void sameSinOnSeveralRows();
    void noticeReplacesOneYear();
    void failedInsertKeepsStoredRows_data();
    void failedInsertKeepsStoredRows();
    void refusedStorageIsTold_data();
    void refusedStorageIsTold();
    void setOffTableShipsWithTheProgram();

private:
    // Stores the fixture person through the record and returns the log's text; "result not 1"
    // when the record says it stored nothing, unless result is given to take its answer and
    // why its reason.
    QByteArray store(int* result = nullptr, QString* why = nullptr);
    int count(const QString& sql);
    QString single(const QString& sql);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CSqliteDBManager> m_db;
};

void TstTDDStorage::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<CSqliteDBManager>();
    CString path(m_dir->path());
    QCOMPARE(m_db->openDBFile(path), 0);
}

void TstTDDStorage::cleanup() {
    m_db->closeDBFile();
    m_db.reset();
    m_dir.reset();
}

QByteArray TstTDDStorage::store(int* result, QString* why) {
    const QByteArray xml = itemXml();
    TiXmlDocument doc;
    doc.Parse(xml.constData());
    TDDTaxDataOnePerson person(2022);
    if (!doc.RootElement() || person.parseXMLData(doc.RootElement()) != 0)
        return "unparsed";
    const QString logPath = m_dir->filePath("tddlog2.txt");
    QFile::remove(logPath);
    FILE* log = std::fopen(QFile::encodeName(logPath).constData(), "w");
    if (!log)
        return "no log";
    const int stored = person.saveToSqliteDB(&m_db->getDBHandle(), log, kSin, xml.constData());
    std::fclose(log);
    if (why)
        *why = person.storeFailure;
    QFile f(logPath);
    f.open(QIODevice::ReadOnly);
    if (result) {
        *result = stored;
        return f.readAll();
    }
    return stored == 1 && person.storeFailure.isEmpty() ? f.readAll() : QByteArray("result not 1");
}

int TstTDDStorage::count(const QString& sql) {
    QSqlQuery q(m_db->getDBHandle());
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

QString TstTDDStorage::single(const QString& sql) {
    QSqlQuery q(m_db->getDBHandle());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

void TstTDDStorage::firstDownloadCreatesTaxpayer() {
    QCOMPARE(store(), QByteArray("cannot locate id=0\nsave into id=1\nsave into db=2\n"));
    QCOMPARE(single("select name || '|' || sin || '|' || ifnull(phone, 'null') from tb_taxpayers"),
             QStringLiteral("|046454286|null"));
    QCOMPARE(count("select count(*) from tb_taxdata where uid=1 and taxyear=2022"), 1);
    QCOMPARE(single("select data1 from tb_taxdata").toUtf8(), itemXml());
    const QString html = single("select html1 from tb_taxdata");
    QVERIFY(html.startsWith("<body>\n<h3>SIN: ******286, update time: "));
    QVERIFY(!html.contains(QLatin1String(kSin)));
    const QString time = single("select create_time from tb_taxdata");
    QVERIFY(html.contains(time));
    QVERIFY(QDateTime::fromString(time, Qt::ISODate).isValid());
}

void TstTDDStorage::laterDownloadReplacesEveryYear() {
    QVERIFY(count("select count(*) from tb_taxpayers") == 0);
    QSqlQuery q(m_db->getDBHandle());
    QVERIFY(q.exec("insert into tb_taxpayers (name, sin, phone) values ('Ann', '046454286', '1')"));
    QVERIFY(q.exec("insert into tb_taxdata (uid, data1, taxyear) values (1, 'old', 2021)"));
    QVERIFY(q.exec("insert into tb_taxdata (uid, data1, taxyear) values (7, 'other', 2022)"));
    QCOMPARE(store(), QByteArray("save into id=1\nsave into db=2\n"));
    QCOMPARE(count("select count(*) from tb_taxdata where uid=1"), 1);
    QCOMPARE(count("select taxyear from tb_taxdata where uid=1"), 2022);
    QCOMPARE(single("select data1 from tb_taxdata where uid=7"), QStringLiteral("other"));
    // The taxpayer row is reused as it was.
    QCOMPARE(single("select name || phone from tb_taxpayers"), QStringLiteral("Ann1"));
    QCOMPARE(count("select count(*) from tb_taxpayers"), 1);
}

void TstTDDStorage::sameSinOnSeveralRows() {
    QSqlQuery q(m_db->getDBHandle());
    QVERIFY(q.exec("insert into tb_taxpayers (name, sin) values ('First', '046454286')"));
    QVERIFY(q.exec("insert into tb_taxpayers (name, sin) values ('Second', '046454286')"));
    CString name;
    QCOMPARE(locateIDForSIN(&m_db->getDBHandle(), kSin, name), 1);
    QCOMPARE(name, CString("First"));
    QCOMPARE(locateIDForSIN(&m_db->getDBHandle(), "000000000", name), 0);
    QCOMPARE(name, CString("First"));
    QCOMPARE(store(), QByteArray("save into id=1\nsave into db=2\n"));
    QCOMPARE(count("select uid from tb_taxdata"), 1);
}

void TstTDDStorage::noticeReplacesOneYear() {
    QSqlDatabase* db = &m_db->getDBHandle();
    const int uid = saveSINReturnID(db, kSin);
    QCOMPARE(uid, 1);
    QCOMPARE(updateNOADataForSIN(db, uid, "t1", "<n>2021</n>", "/p/2021.html", 2021), 1);
    QCOMPARE(updateNOADataForSIN(db, uid, "t1", "<n>old</n>", "/p/old.html", 2022), 1);
    QCOMPARE(updateNOADataForSIN(db, 2, "t1", "<n>other</n>", "/p/other.html", 2022), 1);
    QCOMPARE(updateNOADataForSIN(db, uid, "t2", "<n>new</n>", "No T1 notice", 2022), 1);
    QCOMPARE(count("select count(*) from tb_taxnoa"), 3);
    QCOMPARE(single("select data1 || htmlfile || create_time from tb_taxnoa where uid=1 and "
                    "taxyear=2022"),
             QStringLiteral("<n>new</n>No T1 noticet2"));
    QCOMPARE(single("select data1 from tb_taxnoa where uid=1 and taxyear=2021"),
             QStringLiteral("<n>2021</n>"));
    QCOMPARE(single("select data1 from tb_taxnoa where uid=2"), QStringLiteral("<n>other</n>"));
}

void TstTDDStorage::failedInsertKeepsStoredRows_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("tax data") << "tb_taxdata";
    QTest::newRow("notice") << "tb_taxnoa";
}

void TstTDDStorage::failedInsertKeepsStoredRows() {
    QFETCH(QString, table);
    QSqlDatabase* db = &m_db->getDBHandle();
    QSqlQuery q(*db);
    QVERIFY(q.exec(QStringLiteral("insert into %1 (uid, data1, taxyear) values (1, 'kept', 2022)")
                       .arg(table)));
    // Every further insert fails, as on a full disk.
    QVERIFY(q.exec(QStringLiteral("create trigger refuse before insert on %1 begin "
                                  "select raise(abort, 'refused'); end")
                       .arg(table)));
    if (table == QLatin1String("tb_taxdata")) {
        QCOMPARE(updateDataForSIN(db, 1, "t", "<new/>", "<body></body>", 2022), 0);
    } else {
        QCOMPARE(updateNOADataForSIN(db, 1, "t", "<new/>", "/p.html", 2022), 0);
    }
    QCOMPARE(single(QStringLiteral("select group_concat(data1) from %1").arg(table)),
             QStringLiteral("kept"));
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(q.exec(QStringLiteral("drop trigger refuse")));
    if (table == QLatin1String("tb_taxdata"))
        QCOMPARE(updateDataForSIN(db, 1, "t", "<new/>", "<body></body>", 2022), 2);
    else
        QCOMPARE(updateNOADataForSIN(db, 1, "t", "<new/>", "/p.html", 2022), 1);
    QCOMPARE(single(QStringLiteral("select group_concat(data1) from %1").arg(table)),
             QStringLiteral("<new/>"));
}

void TstTDDStorage::refusedStorageIsTold_data() {
    QTest::addColumn<QString>("table"); // the table whose inserts fail, as on a full disk
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("why");
    QTest::newRow("taxpayer row") << "tb_taxpayers"
                                  << QByteArray(
                                         "cannot locate id=0\nsave into id=0\nsave into db=0\n")
                                  << "no taxpayer row could be made for it (refused";
    QTest::newRow("tax-data row") << "tb_taxdata"
                                  << QByteArray(
                                         "cannot locate id=0\nsave into id=1\nsave into db=0\n")
                                  << "the local database refused it (refused";
}

// A record that was not stored says so and why, and no row is left that points at no taxpayer.
void TstTDDStorage::refusedStorageIsTold() {
    QFETCH(QString, table);
    QFETCH(QByteArray, log);
    QFETCH(QString, why);
    QSqlQuery q(m_db->getDBHandle());
    QVERIFY(q.exec(QStringLiteral("create trigger refuse before insert on %1 begin "
                                  "select raise(abort, 'refused'); end")
                       .arg(table)));
    int result = -1;
    QString said;
    QCOMPARE(store(&result, &said), log);
    QCOMPARE(result, 0);
    QVERIFY2(said.startsWith(why), qPrintable(said));
    QCOMPARE(count("select count(*) from tb_taxdata"), 0);
}

void TstTDDStorage::setOffTableShipsWithTheProgram() {
    QCOMPARE(TDDTaxDataOnePerson::GetPhoneForSetOffCode("PFRA").toQString(),
             QStringLiteral("Toll-Free       800-282-6249 Ext      "));
}

QTEST_MAIN(TstTDDStorage)
#include "tst_tddstorage.moc"
