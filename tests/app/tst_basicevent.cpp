#include "cbasicevent.h"
#include "csqlitedbmanager.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const CString kSep("\r\n------------------------------\r\n");

int count(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}
} // namespace

class TstBasicEvent : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void separatorIsThirtyHyphens();
    void deleteFirstWithUidZeroClearsEveryUid();
    void deleteFirstWithUidClearsOnlyThatUid();
    void refilingKeepsOneRowPerEvent();
    void timedAndUntimed();
    void base64Message();
    void taxpayerFoundOrAdded();
    void filingStatus();
    void uniqueEventLookups();
    void findAndRemoveByEventID();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CSqliteDBManager> m_mgr;
    QSqlDatabase& db() { return m_mgr->getDBHandle(); }
};

void TstBasicEvent::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_mgr = std::make_unique<CSqliteDBManager>();
    CString path(m_dir->path());
    QCOMPARE(m_mgr->openDBFile(path), 0);
}

void TstBasicEvent::cleanup() {
    m_mgr->closeDBFile();
    m_mgr.reset();
    m_dir.reset();
}

void TstBasicEvent::separatorIsThirtyHyphens() {
    QCOMPARE(kSep.GetLength(), 34);
    QCOMPARE(kSep.Mid(2, 30), CString(QByteArray(30, '-')));
}

void TstBasicEvent::deleteFirstWithUidZeroClearsEveryUid() {
    CBasicEvent::saveUniqueEvent(db(), 5, 1018, "five", false, false);
    CBasicEvent::saveUniqueEvent(db(), 6, 1018, "six", false, false);
    CBasicEvent::saveUniqueEvent(db(), 6, 1019, "other event", false, false);
    const int id = CBasicEvent::saveUniqueEvent(db(), 0, 1018, "general", false, true);
    QVERIFY(id > 0);
    QCOMPARE(count(db(), "select count(*) from tb_history where eventid=1018"), 1);
    QCOMPARE(count(db(), "select uid from tb_history where eventid=1018"), 0);
    QCOMPARE(count(db(), "select count(*) from tb_history where eventid=1019"), 1);
}

void TstBasicEvent::deleteFirstWithUidClearsOnlyThatUid() {
    CBasicEvent::saveUniqueEvent(db(), 5, 1018, "five old", false, false);
    CBasicEvent::saveUniqueEvent(db(), 6, 1018, "six", false, false);
    CBasicEvent::saveUniqueEvent(db(), 5, 1019, "five other event", false, false);
    CBasicEvent::saveUniqueEvent(db(), 5, 1018, "five new", false, true);
    std::list<_STRUCT_EVENT_MSG_> rows;
    QCOMPARE(CBasicEvent::findByEventID(db(), 1018, rows), 2);
    QCOMPARE(rows.front().uid, 6);
    QCOMPARE(rows.front().msg, CString("six"));
    QCOMPARE(rows.back().uid, 5);
    QCOMPARE(rows.back().msg, CString("five new"));
    QCOMPARE(count(db(), "select count(*) from tb_history where eventid=1019"), 1);

    // Without delete-first the rows pile up.
    CBasicEvent::saveUniqueEvent(db(), 5, 1018, "five again", false, false);
    QCOMPARE(count(db(), "select count(*) from tb_history where eventid=1018 and uid=5"), 2);
}

void TstBasicEvent::refilingKeepsOneRowPerEvent() {
    for (const char* round : {"first", "second"}) {
        const int uid = CBasicEvent::findUserIDAndUpdateUser(db(), "046454286", "Ann Lee", "", "");
        QVERIFY(uid > 0);
        CBasicEvent::saveUniqueEvent(db(), uid, 1018, CString("status ") + round, false, true);
        CBasicEvent::saveUniqueEvent(db(), uid, 1019, CString("accepted ") + round, false, true);
    }
    QCOMPARE(count(db(), "select count(*) from tb_taxpayers"), 1);
    QCOMPARE(count(db(), "select count(*) from tb_history"), 2);
    CString name, status;
    QVERIFY(CBasicEvent::findFilingStatusFromUserID(db(), "046454286", name, status) > 0);
    QCOMPARE(status, "status second" + kSep + "accepted second" + kSep);
}

void TstBasicEvent::timedAndUntimed() {
    const int untimed = CBasicEvent::saveUniqueEvent(db(), 1, 1018, "u", false, false);
    const int timed = CBasicEvent::saveUniqueEvent(db(), 1, 1019, "t", true, false);
    QVERIFY(untimed > 0);
    QCOMPARE(timed, untimed + 1);
    QSqlQuery q(db());
    q.prepare("select event_time from tb_history where id=?");
    q.addBindValue(untimed);
    q.exec();
    QVERIFY(q.next());
    QVERIFY(q.value(0).isNull());
    q.prepare("select event_time from tb_history where id=?");
    q.addBindValue(timed);
    q.exec();
    QVERIFY(q.next());
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                .match(q.value(0).toString())
                .hasMatch());
}

void TstBasicEvent::base64Message() {
    CBasicEvent::saveUniqueEvent(db(), 2, 1018, "Émilie's status", true, false, false);
    CBasicEvent::saveUniqueEvent(db(), 2, 1019, "plain", false, false, false);
    std::list<_STRUCT_EVENT_MSG_> rows;
    CBasicEvent::findByEventID(db(), 1018, rows);
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows.front().msg.bytes(), QByteArray("Émilie's status").toBase64());
    CBasicEvent::findByEventID(db(), 1019, rows);
    QCOMPARE(rows.back().msg, CString("plain"));
}

void TstBasicEvent::taxpayerFoundOrAdded() {
    const int id = CBasicEvent::findUserIDAndUpdateUser(db(), "123456782", "Bob O'Hara",
                                                        "613-555-0100", "bob@example.com");
    QVERIFY(id > 0);
    QCOMPARE(CBasicEvent::findUserIDAndUpdateUser(db(), "123456782", "Robert", "", ""), id);
    QCOMPARE(count(db(), "select count(*) from tb_taxpayers"), 1);
    QSqlQuery q(db());
    q.exec("select name, sin, phone, email from tb_taxpayers");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("Robert"));
    QCOMPARE(q.value(1).toString(), QString("123456782"));
    QCOMPARE(q.value(2).toString(), QString(""));
    QCOMPARE(q.value(3).toString(), QString(""));

    // With older rows of the SIN (left by the downloads) the newest row is the taxpayer's.
    QSqlQuery ins(db());
    ins.prepare("insert into tb_taxpayers (name, sin) values (?, ?)");
    ins.addBindValue("Newer");
    ins.addBindValue("123456782");
    QVERIFY(ins.exec());
    const int newer = ins.lastInsertId().toInt();
    QCOMPARE(CBasicEvent::findUserIDAndUpdateUser(db(), "123456782", "Rob", "", ""), newer);

    QVERIFY(CBasicEvent::findUserIDAndUpdateUser(db(), "999999998", "Other", "", "") > newer);
}

void TstBasicEvent::filingStatus() {
    CString name("unchanged"), status("prior ");
    QCOMPARE(CBasicEvent::findFilingStatusFromUserID(db(), "000000000", name, status), 0);
    QCOMPARE(name, CString("unchanged"));
    QCOMPARE(status, CString("prior "));

    const int uid = CBasicEvent::findUserIDAndUpdateUser(db(), "046454286", "Ann Lee", "", "");
    QCOMPARE(CBasicEvent::findFilingStatusFromUserID(db(), "046454286", name, status), uid);
    QCOMPARE(name, CString("Ann Lee"));
    QCOMPARE(status, CString("prior "));

    CBasicEvent::saveUniqueEvent(db(), uid, 1018, "Balance owing $12.00", false, true);
    CBasicEvent::saveUniqueEvent(db(), uid, 2000, "not a filing event", false, false);
    CBasicEvent::saveUniqueEvent(db(), uid + 1, 1019, "someone else", false, false);
    CBasicEvent::saveUniqueEvent(db(), uid, 1019, "Accepted 12345", true, true);
    status.Empty();
    QCOMPARE(CBasicEvent::findFilingStatusFromUserID(db(), "046454286", name, status), uid);
    QCOMPARE(status, "Balance owing $12.00" + kSep + "Accepted 12345" + kSep);
}

void TstBasicEvent::uniqueEventLookups() {
    CString msg;
    QCOMPARE(CBasicEvent::getUniqueEvent(db(), 1018, msg), 0);
    QVERIFY(msg.IsEmpty());

    CBasicEvent::saveUniqueEvent(db(), 1, 1018, "older", false, false);
    CBasicEvent::saveUniqueEvent(db(), 2, 1018, "it's newest", false, false);
    QCOMPARE(CBasicEvent::getUniqueEvent(db(), 1018, msg), 1);
    QCOMPARE(msg, CString("it's newest"));

    CString probe("older");
    QCOMPARE(CBasicEvent::getUniqueEvent(db(), 1018, probe), 1);
    QCOMPARE(probe, CString("older"));
    CString missing("' or '1'='1");
    QCOMPARE(CBasicEvent::getUniqueEvent(db(), 1018, missing), 0);
    QCOMPARE(missing, CString("' or '1'='1"));
}

void TstBasicEvent::findAndRemoveByEventID() {
    std::list<_STRUCT_EVENT_MSG_> rows;
    rows.push_back({9, "kept"});
    QCOMPARE(CBasicEvent::findByEventID(db(), 1018, rows), 0);
    QCOMPARE(rows.size(), size_t(1));

    CBasicEvent::saveUniqueEvent(db(), 3, 1018, "a", false, false);
    CBasicEvent::saveUniqueEvent(db(), 4, 1018, "b", true, false);
    CBasicEvent::saveUniqueEvent(db(), 4, 1019, "c", false, false);
    QCOMPARE(CBasicEvent::findByEventID(db(), 1018, rows), 2);
    QCOMPARE(rows.size(), size_t(3));
    auto it = std::next(rows.begin());
    QCOMPARE(it->uid, 3);
    QCOMPARE(it->msg, CString("a"));
    ++it;
    QCOMPARE(it->uid, 4);
    QCOMPARE(it->msg, CString("b"));

    QCOMPARE(CBasicEvent::removeByEventID(db(), 1018), 1);
    QCOMPARE(count(db(), "select count(*) from tb_history"), 1);
    QCOMPARE(CBasicEvent::removeByEventID(db(), 1018), 1);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TstBasicEvent t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_basicevent.moc"
