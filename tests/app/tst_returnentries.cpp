/*
 * Checks the recent-return list against the application's open database. Each test empties
 * tb_retfile and seeds rows straight through SQL with insert. It then reads the results back
 * through the list model, the database manager, and the application's own load, save and remove
 * calls. names flattens a model into a string list in row order, and rowsOfPath counts how many
 * table rows a path still has. The removal tests write real files in a temporary folder, so
 * deletion on disk is checked alongside the database rows and the model rows.
 */
#include "returnfileentriesmodel.h"
#include "tabwndapp.h"
#include "testapp.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {
// Reaches indexes outside the table, as a careless view could hand them in.
struct ProbeModel : ReturnFileEntriesModel {
    using ReturnFileEntriesModel::createIndex;
};
} // namespace

// The recent-return list: the model, loading with the name filter, recording and removing
// entries, all on the application's real database file.
class TstReturnEntries : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test. It empties the table and reloads the application's model with no
    // filter, so each test starts with no rows in the database and none in the model.
    void init();

    void modelPassesTester();
    void modelOutOfRangeAnswers();
    void clearAnnouncesOnlyExistingRows();
    void removeKeepsOrderOfOthers();

    void loadBuildsNamesAndOrder();
    void filter_data();
    void filter();
    void filterLeavesTableIntact();

    void saveReturnEntryRefreshesOneRow();
    void removeReturnEntryDeletesFileRowsAndModelRow();
    void removeReturnEntryOfMissingFileStillRemovesEntry();
    void removeReturnEntryWithoutRowDoesNothing();

    void historyRecordRoundTrip();
    void extraHandleReachesSameFile();

private:
    // init verifies this pointer is non-null, and every helper below goes through it, so these
    // tests need the application object to stay alive for the whole run.
    TabWndApp* app() { return TestApp::app(); }
    QSqlDatabase& db() { return app()->getDBHandle(); }
    // Seeds one row and bypasses the application. It returns the new autoincrement id, or 0 when
    // the statement fails, so a 0 points at the seed rather than at the code under test.
    int insert(const QString& name1, const QString& name2, const QString& path,
               const QString& time);
    // Counts rows with exactly this path. A result of -1 means the query itself failed, which
    // keeps that case apart from a real count of 0.
    int rowsOfPath(const QString& path);
    // Takes the column 0 display text of each row in model order, so a test can compare the whole
    // order at once.
    static QStringList names(const ReturnFileEntriesModel& m);
    static QStringList paths(const ReturnFileEntriesModel& m);

    // Holds files the removal tests create and expect to be deleted. It lives as long as the test
    // object, so all tests share it.
    QTemporaryDir m_dir;
};

int TstReturnEntries::insert(const QString& name1, const QString& name2, const QString& path,
                             const QString& time) {
    QSqlQuery q(db());
    q.prepare("insert into tb_retfile (name1, name2, filepath, open_time) values (?, ?, ?, ?)");
    q.addBindValue(name1);
    q.addBindValue(name2);
    q.addBindValue(path);
    q.addBindValue(time);
    if (!q.exec())
        return 0;
    // This id is compared later with ids that the application and the model report.
    return q.lastInsertId().toInt();
}

int TstReturnEntries::rowsOfPath(const QString& path) {
    QSqlQuery q(db());
    q.prepare("select count(*) from tb_retfile where filepath=?");
    q.addBindValue(path);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

QStringList TstReturnEntries::names(const ReturnFileEntriesModel& m) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.data(m.index(r, 0)).toString();
    return out;
}

QStringList TstReturnEntries::paths(const ReturnFileEntriesModel& m) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.getFilePath(r);
    return out;
}

void TstReturnEntries::init() {
    QVERIFY(app());
    QSqlQuery q(db());
    // A delete without a where clause keeps the table and its autoincrement counter, so ids keep
    // rising from one test to the next.
    QVERIFY(q.exec("delete from tb_retfile"));
    // Refills the application's model so it drops rows left by the previous test. Without this,
    // the model would still show rows the table no longer has.
    app()->loadReturnEntriesIntoModel(QString());
}

void TstReturnEntries::modelPassesTester() {
    ReturnFileEntriesModel m;
    // The tester checks every index and signal the model produces during the changes below, and
    // fails the test through QtTest at the first inconsistency.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 0; i < 4; ++i)
        m.append(new ReturnFileEntry(i + 1, QString("Name %1").arg(i),
                                     "2022-04-0" + QString::number(i + 1) + " 10:00:00",
                                     QString("/r/%1.r22").arg(i)));
    // Removing a middle row has to shift the later rows up. An index past the four rows must be
    // refused with false.
    QVERIFY(m.remove(m.index(1, 0)));
    QVERIFY(!m.remove(m.index(7, 0)));
    // The second clear finds no rows, so it must not announce a removal the tester would flag as a
    // bad range.
    m.clear();
    m.clear();
    // Appending after a clear checks that insertion starts again at row 0.
    m.append(new ReturnFileEntry(9, "Late", "2022-05-01 10:00:00", "/r/late.r22"));

    // The application's own model, as the welcome view shows it, under loading and removal.
    insert("Ann", "Bob", "/r/a.r22", "2022-03-01 10:00:00");
    insert("Cy", "", "/r/c.r22", "2022-03-02 10:00:00");
    ReturnFileEntriesModel* appModel = app()->loadReturnEntriesIntoModel(QString());
    // The tester is attached after the first load. It then watches a filtered refill, an
    // unfiltered refill and a removal made through the application.
    QAbstractItemModelTester appTester(appModel,
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
    app()->loadReturnEntriesIntoModel("Ann");
    app()->loadReturnEntriesIntoModel(QString());
    app()->removeReturnEntry(appModel->index(0, 0));
    // Two rows were seeded and one was removed through the application, so one row is left in the
    // model.
    QCOMPARE(appModel->rowCount(), 1);
}

void TstReturnEntries::modelOutOfRangeAnswers() {
    ProbeModel m;
    m.append(new ReturnFileEntry(1, "Ann & Bob", "2022-03-01 10:00:00", "/r/a.r22"));
    // There are three columns, holding the name, the open time and the path. Header text exists
    // only for the horizontal display role of those columns.
    QCOMPARE(m.columnCount(), 3);
    QCOMPARE(m.count(), 1);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QString("Tax Payer's Name"));
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QString("Last Open Time"));
    QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QString("Return File Path"));
    QVERIFY(!m.headerData(3, Qt::Horizontal).isValid());
    QVERIFY(!m.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    QCOMPARE(m.data(m.index(0, 1)).toString(), QString("2022-03-01 10:00:00"));
    // The edit role gives the same text as the display role. The tool-tip role gets an invalid
    // value.
    QCOMPARE(m.data(m.index(0, 2), Qt::EditRole).toString(), QString("/r/a.r22"));
    QVERIFY(!m.data(m.index(0, 0), Qt::ToolTipRole).isValid());
    QVERIFY(!m.data(m.createIndex(0, 3)).isValid()); // a column past the table
    QVERIFY(!m.data(m.createIndex(1, 0)).isValid()); // a row past the table

    // getFilePath answers with an empty string for a row past the end, a negative row or an
    // invalid index. getElementData gives a null pointer for a row past the end.
    QCOMPARE(m.getFilePath(0), QString("/r/a.r22"));
    QCOMPARE(m.getFilePath(1), QString());
    QCOMPARE(m.getFilePath(-1), QString());
    QCOMPARE(m.getFilePath(QModelIndex()), QString());
    QVERIFY(m.getElementData(0));
    QVERIFY(!m.getElementData(1));
}

void TstReturnEntries::clearAnnouncesOnlyExistingRows() {
    ReturnFileEntriesModel m;
    QSignalSpy aboutToRemove(&m, &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    m.clear();
    // A clear of an empty model must send no signal at all, since announcing rows 0 to -1 would be
    // an invalid range.
    QCOMPARE(aboutToRemove.count() + removed.count() + reset.count(), 0);

    for (int i = 0; i < 5; ++i)
        m.append(new ReturnFileEntry(i, "N", "T", "P"));
    m.clear();
    QCOMPARE(removed.count(), 1);
    // The signal's arguments are parent, first and last. Five rows give one signal covering rows 0
    // to 4.
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(removed.at(0).at(2).toInt(), 4);
    QCOMPARE(m.rowCount(), 0);
}

void TstReturnEntries::removeKeepsOrderOfOthers() {
    ReturnFileEntriesModel m;
    for (const char* n : {"a", "b", "c", "d"})
        m.append(new ReturnFileEntry(0, n, "T", QString("/r/%1").arg(n)));
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
    // Removing row 2 of four sends one signal with first equal to 2. The rows left keep the order
    // a, b, d.
    QVERIFY(m.remove(m.index(2, 0)));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 2);
    QCOMPARE(names(m), QStringList({"a", "b", "d"}));
    // An invalid index is refused and sends no further signal, so the count stays at one.
    QVERIFY(!m.remove(QModelIndex()));
    QCOMPARE(removed.count(), 1);
}

void TstReturnEntries::loadBuildsNamesAndOrder() {
    const int oldId = insert("Old", "", "/r/old.r22", "2021-01-01 09:00:00");
    insert("Tie B", "Spouse", "/r/tie-b.r22", "2022-06-01 09:00:00");
    insert("Newest", "", "/r/new.r22", "2022-07-01 09:00:00");
    insert("Tie C", "", "/r/tie-c.r22", "2022-06-01 09:00:00");
    ReturnFileEntriesModel m;
    QCOMPARE(app()->getDBHandle().isOpen(), true);
    // Newest first; equal times by the order they were recorded.
    CSqliteDBManager& mgr = app()->m_dbManager;
    // The return value is the number of rows put into the model, here all four.
    QCOMPARE(mgr.loadAllHistoryItems(m, QString()), 4);
    // A non-empty second name is joined to the first with " & ". An empty second name leaves the
    // first name alone.
    QCOMPARE(names(m), QStringList({"Newest", "Tie B & Spouse", "Tie C", "Old"}));
    QCOMPARE(m.data(m.index(1, 1)).toString(), QString("2022-06-01 09:00:00"));
    // The oldest row ends up last and carries the id that insert returned for it.
    QCOMPARE(m.getElementData(3)->id, oldId);

    // The application's model is the one refilled, every time.
    ReturnFileEntriesModel* appModel = app()->loadReturnEntriesIntoModel(QString());
    // Both loads return the same model pointer. The filtered reload replaces the rows, leaving
    // only the two names that contain the filter text.
    QCOMPARE(appModel, app()->loadReturnEntriesIntoModel("Tie"));
    QCOMPARE(names(*appModel), QStringList({"Tie B & Spouse", "Tie C"}));
}

// Each row gives a filter text and the names expected, listed newest first as filter() seeds them.
// The filter is matched against each name column on its own, ASCII letters match in any case, and
// %, _ and backslash match only themselves.
void TstReturnEntries::filter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty lists all") << ""
                                     << QStringList({"O'Neil", "Ann & Bob O'Brien", "100% Pure",
                                                     "a_b", "axb", "Lee & Jo\\nes", "Émile"});
    QTest::newRow("apostrophe") << "O'" << QStringList({"O'Neil", "Ann & Bob O'Brien"});
    QTest::newRow("apostrophe alone") << "'" << QStringList({"O'Neil", "Ann & Bob O'Brien"});
    QTest::newRow("spouse name") << "brien" << QStringList({"Ann & Bob O'Brien"});
    QTest::newRow("ascii case") << "ANN" << QStringList({"Ann & Bob O'Brien"});
    QTest::newRow("two letters anywhere") << "ne" << QStringList({"O'Neil", "Lee & Jo\\nes"});
    QTest::newRow("percent is literal") << "%" << QStringList({"100% Pure"});
    QTest::newRow("underscore is literal") << "a_b" << QStringList({"a_b"});
    // As a pattern wildcard an underscore would match every name. Here it matches only the one
    // name that contains it.
    QTest::newRow("underscore alone") << "_" << QStringList({"a_b"});
    QTest::newRow("backslash is literal") << "\\n" << QStringList({"Lee & Jo\\nes"});
    // The joined display name is never searched. Neither column holds the whole text on its own,
    // so nothing matches.
    QTest::newRow("not the joined name") << "Ann & Bob" << QStringList();
    QTest::newRow("sin matches no name") << "123456789" << QStringList();
    // Quote and comment characters in the filter are matched as plain text, which no name
    // contains.
    QTest::newRow("quote breaking out") << "' OR 1=1 --" << QStringList();
    QTest::newRow("non-ascii exact") << "Émile" << QStringList({"Émile"});
}

void TstReturnEntries::filter() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    // The seven rows get falling open times, so each expected list reads in the same order as
    // these inserts.
    insert("O'Neil", "", "/r/1.r22", "2022-07-07 10:00:00");
    insert("Ann", "Bob O'Brien", "/r/2.r22", "2022-07-06 10:00:00");
    insert("100% Pure", "", "/r/3.r22", "2022-07-05 10:00:00");
    insert("a_b", "", "/r/4.r22", "2022-07-04 10:00:00");
    insert("axb", "", "/r/5.r22", "2022-07-03 10:00:00");
    insert("Lee", "Jo\\nes", "/r/6.r22", "2022-07-02 10:00:00");
    insert("Émile", "", "/r/7.r22", "2022-07-01 10:00:00");
    ReturnFileEntriesModel m;
    // The returned count must equal the number of expected names, not the size of the table.
    QCOMPARE(app()->m_dbManager.loadAllHistoryItems(m, filter), expected.size());
    QCOMPARE(names(m), expected);
}

void TstReturnEntries::filterLeavesTableIntact() {
    insert("A", "", "/r/a.r22", "2022-01-01 10:00:00");
    ReturnFileEntriesModel m;
    app()->m_dbManager.loadAllHistoryItems(m, "x'; delete from tb_retfile; --");
    QCOMPARE(m.rowCount(), 0);
    // The odd filter text only found no rows; an unfiltered load afterwards still finds the one
    // seeded row.
    QCOMPARE(app()->m_dbManager.loadAllHistoryItems(m, QString()), 1);
}

void TstReturnEntries::saveReturnEntryRefreshesOneRow() {
    // Two rows share a path, and the first inserted has the newer time. Saving that path keeps the
    // row with the newest time, gives it the new names and deletes the other copy.
    const int id = insert("Ann", "", "/r/a.r22", "2020-01-01 10:00:00");
    insert("Ann", "", "/r/a.r22", "2019-01-01 10:00:00");
    insert("Zed", "", "/r/z.r22", "2021-01-01 10:00:00");
    // The save returns the id of the row it kept.
    QCOMPARE(app()->saveReturnEntry("Ann", "Bob", "/r/a.r22"), id);
    QCOMPARE(rowsOfPath("/r/a.r22"), 1);
    ReturnFileEntriesModel* m = app()->loadReturnEntriesIntoModel(QString());
    // The saved row now has the current time, so it is listed above the other path's row.
    QCOMPARE(names(*m), QStringList({"Ann & Bob", "Zed"}));

    const int added = app()->saveReturnEntry("New", "", "/r/new.r22");
    // A new path gets a new row, whose id is above every earlier one.
    QVERIFY(added > id);
    QCOMPARE(rowsOfPath("/r/new.r22"), 1);
}

void TstReturnEntries::removeReturnEntryDeletesFileRowsAndModelRow() {
    const QString target = m_dir.filePath("target.r22");
    const QString other = m_dir.filePath("other.r22");
    for (const QString& p : {target, other}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("r22");
    }
    insert("First", "", other, "2022-03-03 10:00:00");
    // Two rows name the target path. Model row 1 is the newer of them, listed between the other
    // file's row and the older copy.
    insert("Target", "", target, "2022-03-02 10:00:00");
    insert("Older copy", "", target, "2022-01-01 10:00:00");
    insert("Last", "", "/r/last.r22", "2021-01-01 10:00:00");
    ReturnFileEntriesModel* m = app()->loadReturnEntriesIntoModel(QString());
    QCOMPARE(m->rowCount(), 4);
    QSignalSpy removed(m, &QAbstractItemModel::rowsRemoved);

    app()->removeReturnEntry(m->index(1, 0));
    // The target file is deleted from disk, the other file stays, and every database row of the
    // target path is gone, older copy included.
    QVERIFY(!QFile::exists(target));
    QVERIFY(QFile::exists(other));
    QCOMPARE(rowsOfPath(target), 0);
    // Only one model row is removed, so exactly one removal signal is sent.
    QCOMPARE(removed.count(), 1);
    // Only the chosen model row goes; the database's older copy stays listed until a reload.
    QCOMPARE(names(*m), QStringList({"First", "Older copy", "Last"}));
    // A reload shows what the database now holds: both rows of the target path are gone.
    QCOMPARE(names(*app()->loadReturnEntriesIntoModel(QString())), QStringList({"First", "Last"}));
}

void TstReturnEntries::removeReturnEntryOfMissingFileStillRemovesEntry() {
    // The file is never created, so removal must go ahead without a file to delete.
    insert("Gone", "", m_dir.filePath("never-there.r22"), "2022-03-02 10:00:00");
    ReturnFileEntriesModel* m = app()->loadReturnEntriesIntoModel(QString());
    app()->removeReturnEntry(m->index(0, 0));
    // Both the model row and the database row go even though nothing was deleted on disk.
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(rowsOfPath(m_dir.filePath("never-there.r22")), 0);
}

void TstReturnEntries::removeReturnEntryWithoutRowDoesNothing() {
    // A row whose path is empty must not be touched by a removal without a row.
    insert("No path", "", "", "2022-03-02 10:00:00");
    ReturnFileEntriesModel* m = app()->loadReturnEntriesIntoModel(QString());
    // Neither call may reach the database or the model. The empty-path row and the model's one row
    // must both remain.
    app()->removeReturnEntry(QModelIndex());
    app()->removeReturnEntry(m->index(5, 0));
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(rowsOfPath(""), 1);
}

void TstReturnEntries::historyRecordRoundTrip() {
    CSqliteDBManager& mgr = app()->m_dbManager;
    // The braces zero-fill the struct, so each string copied into it ends with a zero byte.
    _OneHistoryLogEntryStruct rec{};
    qstrcpy(rec.filepath, "/r/rec.r22");
    qstrcpy(rec.name1, "Zoë");
    qstrcpy(rec.name2, "O'Hara");
    const int id = mgr.insertReturnFileItem(rec);
    QVERIFY(id > 0);

    _OneHistoryLogEntryStruct back;
    // Filling with 'x' means a field the load leaves unterminated shows up as trailing x's in the
    // checks.
    std::memset(&back, 'x', sizeof back);
    QCOMPARE(mgr.loadHistoryItemByIDFromDB(id, back), 1);
    QCOMPARE(QString::fromUtf8(back.filepath), QString("/r/rec.r22"));
    QCOMPARE(QString::fromUtf8(back.name1), QString("Zoë"));
    QCOMPARE(QString::fromUtf8(back.name2), QString("O'Hara"));
    // An id with no row makes the load return 0.
    QCOMPARE(mgr.loadHistoryItemByIDFromDB(id + 100, back), 0);

    // A name longer than its field is cut before the character that does not fit whole.
    const QString longName = QString("a") + QString(200, QChar(0x00E9)); // 1 + 400 bytes
    const int longId = insert(longName, "", "/r/long.r22", "2022-01-01 10:00:00");
    QCOMPARE(mgr.loadHistoryItemByIDFromDB(longId, back), 1);
    // The field holds 255 bytes of text. "a" plus 127 two-byte characters fill exactly 255 bytes,
    // and a 128th would need bytes 256 and 257, so the cut falls before it rather than splitting
    // it.
    const QByteArray cut(back.name1);
    QCOMPARE(cut.size(), 255); // "a" and 127 two-byte characters
    QCOMPARE(QString::fromUtf8(cut), longName.left(128));

    // A record whose fields fill their whole width without an ending zero byte.
    _OneHistoryLogEntryStruct full;
    std::memset(&full, 'n', sizeof full);
    const int fullId = mgr.insertReturnFileItem(full);
    QVERIFY(fullId > 0);
    QCOMPARE(mgr.loadHistoryItemByIDFromDB(fullId, back), 1);
    // The text comes back as exactly 255 n's. The insert takes no more than the field's width, and
    // the load ends the text with a zero byte.
    QCOMPARE(QByteArray(back.name1), QByteArray(255, 'n'));
}

void TstReturnEntries::extraHandleReachesSameFile() {
    insert("Shared", "", "/r/s.r22", "2022-01-01 10:00:00");
    {
        QSqlDatabase extra = QSqlDatabase::addDatabase("QSQLITE", "TDD_DB_Connection");
        // A second named connection opened through the application sees the row seeded through the
        // main handle, so both reach the same file.
        QVERIFY(app()->openExtraDBHandle(extra));
        QSqlQuery q(extra);
        QVERIFY(q.exec("select name1 from tb_retfile"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("Shared"));
        // Ends the active statement before the connection is closed.
        q.finish();
        app()->closeExtraDBHandle(extra);
        QVERIFY(!extra.isOpen());
    }
    // removeDatabase runs only after the block's QSqlDatabase copy is gone, otherwise Qt reports
    // the connection as still in use.
    QSqlDatabase::removeDatabase("TDD_DB_Connection");
}

VARNOOK_TEST_MAIN(TstReturnEntries)
#include "tst_returnentries.moc"
