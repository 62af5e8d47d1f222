/*
 * Tests the database manager on its own: each test gets a fresh temporary folder and a manager
 * opened there. It covers schema creation and repair on open, damaged or unopenable files,
 * settings reads and writes, the recent-return table, path conversion, startup cleaning, and a
 * second connection used from a worker thread. The helpers read sqlite_master, count rows and run
 * bound statements directly, so checks see the file as stored rather than through the manager.
 * init makes the folder, open() makes the manager, and cleanup closes the manager before the
 * folder goes.
 */
#include "csqlitedbmanager.h"
#include "databasedamage.h"
#include "testhome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <climits>
#include <memory>

namespace {
// The schema as the database must hold it, written out here on purpose: the test fails when
// the code's statements drift from these.
const QStringList kTables = {
    "create table tb_config (id integer primary key autoincrement, name text, value text)",
    "create table tb_taxpayers (id integer primary key autoincrement, name varchar(200), sin "
    "varchar(20), phone varchar(20), email varchar(80))",
    "create table tb_retfile (id integer primary key autoincrement, name1 varchar(100), name2 "
    "varchar(100), uid1 integer, uid2 integer, filepath varchar(200), open_time datetime)",
    "create table tb_taxdata (id integer primary key autoincrement, uid integer, create_time "
    "datetime, data1 text, html1 text, taxyear integer)",
    "create table tb_taxnoa (id integer primary key autoincrement, uid integer, create_time "
    "datetime, data1 text, htmlfile varchar(256), taxyear integer)",
    "create table tb_history (id integer primary key autoincrement, uid integer, eventid "
    "integer, msg varchar(200), event_time datetime DEFAULT NULL)",
};
// The index names and columns the open must create. They are passed through asStored and sorted
// together with the tables before comparison.
const QStringList kIndexes = {
    "create index idx_tb_config_name on tb_config (name)",
    "create index idx_tb_taxpayer_sin on tb_taxpayers (sin)",
    "create index idx_tb_retfile_filepath on tb_retfile (filepath)",
    "create index idx_tb_retfile_names on tb_retfile (name1, name2)",
    "create index idx_tb_retfile_uid on tb_retfile (uid1, uid2)",
    "create index idx_tb_taxdata_uid on tb_taxdata (uid)",
    "create index idx_tb_taxnoa_uid on tb_taxnoa (uid)",
    "create index idx_tb_history_uid on tb_history (uid)",
};

// SQLite keeps the statement text but writes its two leading keywords in capitals.
QString asStored(const QString& stmt) {
    // For example, "create index idx_x on t (a)" becomes "CREATE INDEX idx_x on t (a)". Every
    // later word keeps its case and its single spaces.
    const QStringList words = stmt.split(' ');
    return QStringList({words[0].toUpper(), words[1].toUpper()}).join(' ') + ' ' +
           words.mid(2).join(' ');
}

QStringList schema(QSqlDatabase& db) {
    QSqlQuery q(db);
    // Ordering by statement text lets a sorted expected list compare equal. Names starting with
    // sqlite_ are SQLite's own tables, such as the autoincrement counter.
    q.exec("select sql from sqlite_master where name not like 'sqlite_%' order by sql");
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Returns -1 when the statement fails, for example on a dropped table, which keeps that case apart
// from a real count of 0.
int count(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// QVERIFY in a void helper returns only from the helper. The failure is still recorded against the
// running test.
void exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    QVERIFY(q.prepare(sql));
    for (const QVariant& v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(sql));
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString rawValue(QSqlDatabase& db, int id) {
    QSqlQuery q(db);
    q.prepare("select value from tb_config where id=?");
    q.addBindValue(id);
    q.exec();
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}
} // namespace

class TstSqliteDBManager : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstOpenCreatesSchema();
    void reopenKeepsRows();
    void missingTablesAreRecreatedInPairs();
    void unopenableFile();
    void damagedTableKeepsEveryOtherRow_data();
    void damagedTableKeepsEveryOtherRow();
    void unreadableSchemaFailsOpenAndLeavesFile();
    void closeBeforeOpen();

    void settingInsertTrimsUpdateKeepsAsPassed();
    void settingPathKind();
    void newestRowWins();
    void integerRead_data();
    void integerRead();
    void boolAndIntWrites();
    void namesAndValuesAreBound();

    void recordingSamePathTwice();
    void recordingKeepsLatestOfOldDuplicates();
    void removeReturnFileItemDeletesEveryRowOfPath();
    void windowsPathConversion_data();
    void windowsPathConversion();
    void startUpCleaning();
    void workerConnection();

private:
    // Created fresh in init and reset in cleanup, so no test sees another test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CSqliteDBManager> m_db;
    // openDBFile takes the folder and rewrites this value in place to the full file path in native
    // separators, as firstOpenCreatesSchema checks.
    CString m_path;

    QSqlDatabase& db() { return m_db->getDBHandle(); }
    // A failing QCOMPARE returns only from open(), leaving m_db set but not opened; the calling
    // test still fails.
    void open() {
        m_db = std::make_unique<CSqliteDBManager>();
        m_path = CString(m_dir->path());
        QCOMPARE(m_db->openDBFile(m_path), 0);
    }
};

void TstSqliteDBManager::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The manager is closed and destroyed before the folder is removed, so the file is not held open
// while it is deleted.
void TstSqliteDBManager::cleanup() {
    if (m_db)
        m_db->closeDBFile();
    m_db.reset();
    m_dir.reset();
}

void TstSqliteDBManager::firstOpenCreatesSchema() {
    open();
    QVERIFY(m_db->isOpen());
    const QString file = QDir::toNativeSeparators(m_dir->path() + "/mydata2022e.db");
    QCOMPARE(m_path.toQString(), file);
    QCOMPARE(m_db->dbFilePath().toQString(), file);
    QVERIFY(QFile::exists(file));

    QStringList expected;
    for (const QString& s : kTables + kIndexes)
        expected << asStored(s);
    expected.sort();
    // The schema must match kTables and kIndexes exactly, with no extra entry.
    QCOMPARE(schema(db()), expected);

    for (const char* t :
         {"tb_config", "tb_taxpayers", "tb_retfile", "tb_taxdata", "tb_taxnoa", "tb_history"})
        QVERIFY2(m_db->tableExists(t), t);
    QVERIFY(!m_db->tableExists("tb_nothing"));
    // A name holding a statement is looked up only as a name. It finds nothing, and the next check
    // shows the table is still there.
    QVERIFY(!m_db->tableExists("tb_config; drop table tb_config"));
    QVERIFY(m_db->tableExists("tb_config"));
}

void TstSqliteDBManager::reopenKeepsRows() {
    open();
    QCOMPARE(m_db->saveParameter("FontSize", CString("14"), 0), 0);
    QVERIFY(m_db->insertReturnFileItem("A", "", "/x/a.r22") > 0);
    exec(db(), "insert into tb_taxdata (uid, data1) values (?, ?)", {1, "d"});
    exec(db(), "insert into tb_history (uid, eventid, msg) values (?, ?, ?)", {1, 1018, "m"});
    m_db->closeDBFile();
    m_db.reset();

    open();
    const QStringList before = schema(db());
    CString v;
    // When the name is found, readParameter returns the row id, which is above 0.
    QVERIFY(m_db->readParameter("FontSize", v, 0) > 0);
    QCOMPARE(v, CString("14"));
    QCOMPARE(count(db(), "select count(*) from tb_retfile"), 1);
    QCOMPARE(count(db(), "select count(*) from tb_taxdata"), 1);
    QCOMPARE(count(db(), "select count(*) from tb_history"), 1);
    // The second open neither adds nor changes any schema entry.
    QCOMPARE(schema(db()).size(), kTables.size() + kIndexes.size());
    QCOMPARE(schema(db()), before);
}

// One table is dropped between opens and the results show which tables are rebuilt together.
// Taxpayers go with the return list, and tax data with the notices. A missing settings table
// rebuilds everything except the event log.
void TstSqliteDBManager::missingTablesAreRecreatedInPairs() {
    open();
    m_db->saveParameter("FontSize", CString("14"), 0);
    m_db->insertReturnFileItem("A", "", "/x/a.r22");
    exec(db(), "insert into tb_taxpayers (name, sin) values (?, ?)", {"A", "1"});
    exec(db(), "insert into tb_taxdata (uid, data1) values (?, ?)", {1, "d"});
    exec(db(), "insert into tb_taxnoa (uid, data1) values (?, ?)", {1, "n"});
    exec(db(), "insert into tb_history (uid, eventid, msg) values (?, ?, ?)", {1, 1018, "m"});

    // No taxpayer table: the recent-return list goes with it; nothing else changes.
    exec(db(), "drop table tb_taxpayers");
    m_db->closeDBFile();
    m_db.reset();
    open();
    QCOMPARE(count(db(), "select count(*) from tb_taxpayers"), 0);
    QCOMPARE(count(db(), "select count(*) from tb_retfile"), 0);
    QCOMPARE(count(db(), "select count(*) from tb_config"), 1);
    QCOMPARE(count(db(), "select count(*) from tb_taxdata"), 1);
    QCOMPARE(count(db(), "select count(*) from tb_taxnoa"), 1);
    QCOMPARE(count(db(), "select count(*) from tb_history"), 1);

    // No tax-data table: the notice table goes with it.
    m_db->insertReturnFileItem("A", "", "/x/a.r22");
    exec(db(), "drop table tb_taxdata");
    m_db->closeDBFile();
    m_db.reset();
    open();
    QCOMPARE(count(db(), "select count(*) from tb_taxdata"), 0);
    QCOMPARE(count(db(), "select count(*) from tb_taxnoa"), 0);
    QCOMPARE(count(db(), "select count(*) from tb_retfile"), 1);
    QCOMPARE(count(db(), "select count(*) from tb_history"), 1);

    // No event log: a new empty one; with the settings table gone everything but the event log
    // is made anew, and an existing event log is kept.
    exec(db(), "drop table tb_history");
    exec(db(), "drop table tb_config");
    m_db->closeDBFile();
    m_db.reset();
    open();
    QCOMPARE(count(db(), "select count(*) from tb_history"), 0);
    QCOMPARE(count(db(), "select count(*) from tb_retfile"), 0);
    exec(db(), "insert into tb_history (uid, eventid, msg) values (?, ?, ?)", {2, 1019, "k"});
    // With an event log holding one row, dropping only settings must keep that row.
    exec(db(), "drop table tb_config");
    m_db->closeDBFile();
    m_db.reset();
    open();
    QCOMPARE(count(db(), "select count(*) from tb_history"), 1);
    QCOMPARE(schema(db()).size(), kTables.size() + kIndexes.size());
}

void TstSqliteDBManager::unopenableFile() {
    // A folder that does not exist cannot take the file.
    {
        CSqliteDBManager mgr;
        CString path(m_dir->path() + "/missing/deeper");
        // Both failing cases below return 103.
        QCOMPARE(mgr.openDBFile(path), 103);
        QVERIFY(!mgr.isOpen());
        // The path argument is rewritten to the full file path even when the open fails.
        QCOMPARE(path.toQString(),
                 QDir::toNativeSeparators(m_dir->path() + "/missing/deeper/mydata2022e.db"));
        CString v("keep");
        // On an unopened manager a read returns 0 and leaves its output unchanged, and a close
        // returns 0.
        QCOMPARE(mgr.readParameter("FontSize", v, 0), 0);
        QCOMPARE(v, CString("keep"));
        QCOMPARE(mgr.closeDBFile(), 0);
    }

    // A file that is not a database is not counted as opened either.
    QTemporaryDir other;
    QFile junk(other.path() + "/mydata2022e.db");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    CSqliteDBManager mgr2;
    CString path2(other.path());
    QCOMPARE(mgr2.openDBFile(path2), 103);
    QVERIFY(!mgr2.isOpen());
    QFile check(other.path() + "/mydata2022e.db");
    QVERIFY(check.open(QIODevice::ReadOnly));
    // The file that is not a database is left byte for byte as written.
    QCOMPARE(check.readAll(), QByteArray(4096, 'x'));
}

void TstSqliteDBManager::damagedTableKeepsEveryOtherRow_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("settings") << "tb_config";
    QTest::newRow("taxpayers") << "tb_taxpayers";
    QTest::newRow("downloaded tax data") << "tb_taxdata";
}

// For each damaged table the open still succeeds and reports damage. It keeps a copy of the
// damaged file in the same folder, and every other table keeps its row.
void TstSqliteDBManager::damagedTableKeepsEveryOtherRow() {
    QFETCH(QString, table);
    open();
    QVERIFY(!m_db->foundDamage());
    m_db->saveParameter("FontSize", CString("14"), 0);
    m_db->insertReturnFileItem("A", "", "/x/a.r22");
    exec(db(), "insert into tb_taxpayers (name, sin) values (?, ?)", {"A", "1"});
    exec(db(), "insert into tb_taxdata (uid, data1) values (?, ?)", {1, "d"});
    exec(db(), "insert into tb_taxnoa (uid, data1) values (?, ?)", {1, "n"});
    exec(db(), "insert into tb_history (uid, eventid, msg) values (?, ?, ?)", {1, 1018, "m"});
    m_db->closeDBFile();
    m_db.reset();
    const QString file = m_dir->filePath("mydata2022e.db");
    QVERIFY(damageDatabaseTable(file, table));
    // The damaged bytes are captured before reopening, so they can be compared with the copy the
    // open makes.
    const QByteArray damaged = fileBytes(file);

    open();
    QVERIFY(m_db->isOpen());
    QVERIFY(m_db->foundDamage());
    // The copy holds the file as it was before the open could change anything.
    QVERIFY(!m_db->damagedCopyPath().isEmpty());
    QCOMPARE(QFileInfo(m_db->damagedCopyPath()).absolutePath(), m_dir->path());
    QCOMPARE(fileBytes(m_db->damagedCopyPath()), damaged);
    // No table was taken for missing, so nothing was dropped.
    const QStringList all = {"tb_config",  "tb_taxpayers", "tb_retfile",
                             "tb_taxdata", "tb_taxnoa",    "tb_history"};
    for (const QString& t : all) {
        if (t != table)
            QCOMPARE(count(db(), "select count(*) from " + t), 1);
    }
    QCOMPARE(schema(db()).size(), kTables.size() + kIndexes.size());
}

void TstSqliteDBManager::unreadableSchemaFailsOpenAndLeavesFile() {
    open();
    m_db->saveParameter("FontSize", CString("14"), 0);
    m_db->closeDBFile();
    m_db.reset();
    const QString file = m_dir->filePath("mydata2022e.db");
    QVERIFY(damageDatabaseTable(file, "sqlite_master"));
    const QByteArray damaged = fileBytes(file);

    CSqliteDBManager mgr;
    CString path(m_dir->path());
    // With the schema table damaged, the open fails with 103 and the file stays identical to its
    // damaged bytes.
    QCOMPARE(mgr.openDBFile(path), 103);
    QVERIFY(!mgr.isOpen());
    QCOMPARE(fileBytes(file), damaged);
}

void TstSqliteDBManager::closeBeforeOpen() {
    CSqliteDBManager mgr;
    QVERIFY(!mgr.isOpen());
    QCOMPARE(mgr.closeDBFile(), 0);
    QSqlDatabase extra = QSqlDatabase::addDatabase("QSQLITE", "unused_extra");
    // An extra handle cannot be opened while the manager has no open file.
    QVERIFY(!mgr.openExtraDBHandle(extra));
    // The local handle is dropped before removeDatabase, so the connection is no longer in use
    // when it is removed.
    extra = QSqlDatabase();
    QSqlDatabase::removeDatabase("unused_extra");
}

void TstSqliteDBManager::settingInsertTrimsUpdateKeepsAsPassed() {
    open();
    // An insert stores the value trimmed and returns 0. An update stores the text as passed and
    // returns 1. A read returns the value trimmed either way.
    QCOMPARE(m_db->saveParameter("BusinessName", CString("  Tax & Co  "), 0), 0);
    CString v;
    const int id = m_db->readParameter("BusinessName", v, 0);
    QVERIFY(id > 0);
    QCOMPARE(v, CString("Tax & Co"));
    QCOMPARE(rawValue(db(), id), QString("Tax & Co"));

    QCOMPARE(m_db->saveParameter("BusinessName", CString("  Tax & Co  "), 0), 1);
    QCOMPARE(rawValue(db(), id), QString("  Tax & Co  "));
    QCOMPARE(m_db->readParameter("BusinessName", v, 0), id);
    QCOMPARE(v, CString("Tax & Co"));
    QCOMPARE(count(db(), "select count(*) from tb_config"), 1);

    CString untouched("before");
    // A missing name returns 0 and leaves the output as it was.
    QCOMPARE(m_db->readParameter("Nothing", untouched, 0), 0);
    QCOMPARE(untouched, CString("before"));
}

void TstSqliteDBManager::settingPathKind() {
    open();
    const QString given = " C:\\Users\\a/Documents/data ";
    // Kind 1 marks a path. An insert stores it trimmed in native separators, an update stores it
    // as passed, and a read always gives native separators.
    m_db->saveParameter("RetPath", CString(given), 1);
    CString v;
    const int id = m_db->readParameter("RetPath", v, 1);
    QCOMPARE(rawValue(db(), id), QDir::toNativeSeparators(given.trimmed()));
    QCOMPARE(v.toQString(), QDir::toNativeSeparators(given.trimmed()));

    const QString next = "/home/a/Documents/other/";
    QCOMPARE(m_db->saveParameter("RetPath", CString(next), 1), 1);
    QCOMPARE(rawValue(db(), id), next);
    m_db->readParameter("RetPath", v, 1);
    QCOMPARE(v.toQString(), QDir::toNativeSeparators(next));
}

void TstSqliteDBManager::newestRowWins() {
    open();
    exec(db(), "insert into tb_config (name, value) values (?, ?)", {"FontSize", "10"});
    exec(db(), "insert into tb_config (name, value) values (?, ?)", {"FontSize", "16"});
    exec(db(), "insert into tb_config (name, value) values (?, ?)", {"Other", "x"});
    CString v;
    // When several rows share a name, the highest id is read and updated. The older row and rows
    // of other names keep their values.
    QCOMPARE(m_db->readParameter("FontSize", v, 0), 2);
    QCOMPARE(v, CString("16"));
    QCOMPARE(m_db->saveParameter("FontSize", CString("18"), 0), 1);
    QCOMPARE(rawValue(db(), 1), QString("10"));
    QCOMPARE(rawValue(db(), 2), QString("18"));
    QCOMPARE(rawValue(db(), 3), QString("x"));
}

void TstSqliteDBManager::integerRead_data() {
    // Each row pairs a stored text with the int and the bool a read must give. The bool is false
    // exactly where the int is 0, as in "0.5" and "wide".
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<bool>("asBool");
    QTest::newRow("fraction truncated") << "12.9" << 12 << true;
    QTest::newRow("negative toward zero") << "-3.7" << -3 << true;
    QTest::newRow("zero") << "0" << 0 << false;
    QTest::newRow("one") << "1" << 1 << true;
    QTest::newRow("other non-zero") << "7" << 7 << true;
    QTest::newRow("below one") << "0.5" << 0 << false;
    QTest::newRow("blanks") << "  42  " << 42 << true;
    QTest::newRow("money text") << "$1,250.75" << 1250 << true;
    QTest::newRow("not a number") << "wide" << 0 << false;
    QTest::newRow("leading number") << "640px" << 640 << true;
    QTest::newRow("huge") << "1e30" << INT_MAX << true;
}

void TstSqliteDBManager::integerRead() {
    QFETCH(QString, stored);
    QFETCH(int, asInt);
    QFETCH(bool, asBool);
    open();
    exec(db(), "insert into tb_config (name, value) values (?, ?)", {"V", stored});
    // The starting values differ from the expected ones, so an output the read never set fails the
    // check.
    int i = -99;
    QVERIFY(m_db->readParameter("V", i) > 0);
    QCOMPARE(i, asInt);
    bool b = !asBool;
    QVERIFY(m_db->readParameter("V", b) > 0);
    QCOMPARE(b, asBool);

    int absent = 42;
    // A missing name returns 0 and leaves both the int and the bool outputs unchanged.
    QCOMPARE(m_db->readParameter("Absent", absent), 0);
    QCOMPARE(absent, 42);
    bool absentFlag = true;
    QCOMPARE(m_db->readParameter("Absent", absentFlag), 0);
    QVERIFY(absentFlag);
}

void TstSqliteDBManager::boolAndIntWrites() {
    open();
    // The int and bool overloads store -1, 1 and 0 as text. A second save of the same name updates
    // the row and returns 1.
    QCOMPARE(m_db->saveParameter("PreAssessment", -1), 0);
    QCOMPARE(m_db->saveParameter("ShowRelMsg", true), 0);
    QCOMPARE(m_db->saveParameter("FilingReport", false), 0);
    CString v;
    m_db->readParameter("PreAssessment", v, 0);
    QCOMPARE(v, CString("-1"));
    m_db->readParameter("ShowRelMsg", v, 0);
    QCOMPARE(v, CString("1"));
    m_db->readParameter("FilingReport", v, 0);
    QCOMPARE(v, CString("0"));
    QCOMPARE(m_db->saveParameter("ShowRelMsg", false), 1);
    bool b = true;
    m_db->readParameter("ShowRelMsg", b);
    QVERIFY(!b);
}

void TstSqliteDBManager::namesAndValuesAreBound() {
    open();
    const CString name("it's'; drop table tb_config; --");
    const CString value("O'Brien \"quoted\" ; delete from tb_config");
    // Quotes and statements in names and values are stored and matched as text. The second save
    // finds the same row and updates it, leaving one row and the table intact.
    QCOMPARE(m_db->saveParameter(name, value, 0), 0);
    CString v;
    QVERIFY(m_db->readParameter(name, v, 0) > 0);
    QCOMPARE(v, value);
    QCOMPARE(m_db->saveParameter(name, value, 0), 1);
    QVERIFY(m_db->tableExists("tb_config"));
    QCOMPARE(count(db(), "select count(*) from tb_config"), 1);

    const char* path = "/x/it's; drop table tb_retfile.r22";
    QVERIFY(m_db->updateOrInsertHistoryItem("O'Neil", "", path) > 0);
    QCOMPARE(m_db->locateHistoryItemByFilepath(path), 1);
    QVERIFY(m_db->tableExists("tb_retfile"));
}

void TstSqliteDBManager::recordingSamePathTwice() {
    open();
    const int first = m_db->updateOrInsertHistoryItem("Ann", "Bob", "/r/a.r22");
    QVERIFY(first > 0);
    // The first row's time is set back so the update's new time can be seen to move forward.
    exec(db(), "update tb_retfile set open_time=? where id=?", {"2020-01-01 10:00:00", first});
    const int second = m_db->updateOrInsertHistoryItem("Ann B", "", "/r/a.r22");
    // Recording an existing path updates that row in place: the same id comes back, and the names
    // are replaced, an empty second name included.
    QCOMPARE(second, first);
    QSqlQuery q(db());
    q.exec("select name1, name2, filepath, open_time from tb_retfile");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("Ann B"));
    QCOMPARE(q.value(1).toString(), QString(""));
    QCOMPARE(q.value(2).toString(), QString("/r/a.r22"));
    // Fixed-width "yyyy-mm-dd hh:mm:ss" text sorts in time order, so a plain string comparison
    // shows the time moved forward.
    QVERIFY(q.value(3).toString() > QString("2020-01-01 10:00:00"));
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                .match(q.value(3).toString())
                .hasMatch());
    QVERIFY(!q.next());

    // A path differing only in letter case is another file.
    QVERIFY(m_db->updateOrInsertHistoryItem("C", "", "/r/A.r22") != first);
    QCOMPARE(count(db(), "select count(*) from tb_retfile"), 2);
}

void TstSqliteDBManager::recordingKeepsLatestOfOldDuplicates() {
    open();
    const QString ins =
        "insert into tb_retfile (name1, name2, filepath, open_time) values (?, ?, ?, ?)";
    exec(db(), ins, {"A", "", "/r/b.r22", "2021-03-01 09:00:00"});
    exec(db(), ins, {"B", "", "/r/b.r22", "2022-05-01 09:00:00"});
    exec(db(), ins, {"C", "", "/r/b.r22", "2020-01-01 09:00:00"});
    exec(db(), ins, {"D", "", "/r/other.r22", "2019-01-01 09:00:00"});
    // Of three rows sharing one path, the one with the newest open time, id 2, is kept and
    // updated. The other two are deleted and the other path is untouched.
    QCOMPARE(m_db->updateOrInsertHistoryItem("New", "Spouse", "/r/b.r22"), 2);
    QCOMPARE(count(db(), "select count(*) from tb_retfile where filepath='/r/b.r22'"), 1);
    // count() returns the first column of the first row, here that row's id, 2.
    QCOMPARE(count(db(), "select id from tb_retfile where filepath='/r/b.r22'"), 2);
    QCOMPARE(count(db(), "select count(*) from tb_retfile where name1='New' and name2='Spouse'"),
             1);
    QCOMPARE(count(db(), "select count(*) from tb_retfile"), 2);
}

void TstSqliteDBManager::removeReturnFileItemDeletesEveryRowOfPath() {
    open();
    m_db->insertReturnFileItem("A", "", "/r/c.r22");
    m_db->insertReturnFileItem("B", "", "/r/c.r22");
    m_db->insertReturnFileItem("C", "", "/r/d.r22");
    // removeReturnFileItem returns 0 after deleting both rows of the path.
    // removeHistoryItemByIDFromDB returns 1 for the single row it deletes by id.
    QCOMPARE(m_db->removeReturnFileItem("/r/c.r22"), 0);
    QCOMPARE(count(db(), "select count(*) from tb_retfile"), 1);
    QCOMPARE(m_db->removeHistoryItemByIDFromDB(3), 1);
    QCOMPARE(count(db(), "select count(*) from tb_retfile"), 0);
    // locateHistoryItemByFilepath gives 0 when no row has the path.
    QCOMPARE(m_db->locateHistoryItemByFilepath("/r/c.r22"), 0);
}

void TstSqliteDBManager::windowsPathConversion_data() {
    // A path is converted only when it uses backslashes and has a Documents folder in any letter
    // case. The part from that folder on moves under the home folder with forward slashes and the
    // result is 1. For example, "D:\Users\x\Documents\Tax\a.r22" becomes home +
    // "/Documents/Tax/a.r22". Otherwise the path is unchanged and the result is 0.
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("expected"); // relative to the home folder when converted
    QTest::newRow("windows") << "D:\\Users\\x\\Documents\\Tax\\a.r22" << 1 << "Documents/Tax/a.r22";
    QTest::newRow("any case") << "C:\\Users\\y\\DOCUMENTS\\b.r22" << 1 << "DOCUMENTS/b.r22";
    QTest::newRow("needs the backslash")
        << "/home/z/Documents/c.r22" << 0 << "/home/z/Documents/c.r22";
    QTest::newRow("no documents") << "E:\\returns\\d.r22" << 0 << "E:\\returns\\d.r22";
}

void TstSqliteDBManager::windowsPathConversion() {
    QFETCH(QString, given);
    QFETCH(int, result);
    QFETCH(QString, expected);
    CString p(given);
    QCOMPARE(CSqliteDBManager::covertToUnixPath(p), result);
    QCOMPARE(p.toQString(), result ? QDir::homePath() + "/" + expected : expected);
}

void TstSqliteDBManager::startUpCleaning() {
    TestHome home; // the Windows-style row resolves under this home folder
    QVERIFY(QDir().mkpath(home.path() + "/Documents/Tax"));
    QFile winFile(home.path() + "/Documents/Tax/a.r22");
    QVERIFY(winFile.open(QIODevice::WriteOnly));
    winFile.close();
    const QString present = m_dir->path() + "/present.r22";
    QFile f(present);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    open();
    const QString winPath = "D:\\Users\\x\\Documents\\Tax\\a.r22";
    m_db->insertReturnFileItem("Kept", "", present.toUtf8().constData());
    m_db->insertReturnFileItem("Gone", "", (m_dir->path() + "/gone.r22").toUtf8().constData());
    m_db->insertReturnFileItem("Folder", "", m_dir->path().toUtf8().constData());
    m_db->insertReturnFileItem("Win", "", winPath.toUtf8().constData());
    m_db->insertReturnFileItem("WinGone", "", "D:\\Users\\x\\Documents\\Tax\\zz.r22");

    // Three rows go: the missing file, the folder, and the backslash path whose converted file is
    // absent. The existing file stays, and so does the backslash path whose converted file exists
    // under the test home.
    QCOMPARE(m_db->removeNonExistHistoryItems(), 3);
    QSqlQuery q(db());
    q.exec("select name1, filepath from tb_retfile order by id");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("Kept"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("Win"));
    QCOMPARE(q.value(1).toString(), winPath); // the stored text is not rewritten
    QVERIFY(!q.next());
}

namespace {
// Writes one download record through its own connection, as the download workers do.
class Worker : public QThread {
public:
    // The worker holds only a reference, so the manager must outlive the thread; workerConnection
    // ensures this by waiting for it.
    explicit Worker(const CSqliteDBManager& mgr) : m_mgr(mgr) {}
    bool opened = false;
    bool inserted = false;
    bool closed = false;

protected:
    // The connection is created, used and removed on the thread that runs it. The inner block ends
    // the QSqlDatabase copy before removeDatabase, as Qt requires.
    void run() override {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase("QSQLITE", CSqliteDBManager::kWorkerConnectionName);
            opened = m_mgr.openExtraDBHandle(db);
            QSqlQuery q(db);
            q.prepare("insert into tb_taxdata (uid, data1, taxyear) values (?, ?, ?)");
            q.addBindValue(7);
            q.addBindValue("<xml/>");
            q.addBindValue(2022);
            inserted = q.exec();
            // Ends the statement before the connection is closed.
            q.finish();
            m_mgr.closeExtraDBHandle(db);
            closed = !db.isOpen();
        }
        QSqlDatabase::removeDatabase(CSqliteDBManager::kWorkerConnectionName);
    }

private:
    const CSqliteDBManager& m_mgr;
};
} // namespace

void TstSqliteDBManager::workerConnection() {
    open();
    Worker w(*m_db);
    w.start();
    // Waits up to ten seconds. The flags are read only after the thread has finished.
    QVERIFY(w.wait(10000));
    QVERIFY(w.opened);
    QVERIFY(w.inserted);
    QVERIFY(w.closed);
    QCOMPARE(count(db(), "select count(*) from tb_taxdata where uid=7 and taxyear=2022"), 1);
}

int main(int argc, char** argv) {
    // Creates the application object, then runs the tests with the command line passed on to
    // QtTest.
    QApplication app(argc, argv);
    TstSqliteDBManager t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_sqlitedbmanager.moc"
