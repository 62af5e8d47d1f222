#include "cbasicevent.h"

#include "feutil.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
QString text(const CString& s) {
    return s.toQString();
}

// Separator after each filing event in a taxpayer's status text.
const char* const kStatusSeparator = "\r\n------------------------------\r\n";
} // namespace

CBasicEvent::~CBasicEvent() = default;

int CBasicEvent::findByEventID(QSqlDatabase& db, int eventId, std::list<_STRUCT_EVENT_MSG_>& out) {
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral(
            "select id, uid, eventid, msg from tb_history where eventid=:evid order by id")))
        return 0;
    q.bindValue(QStringLiteral(":evid"), eventId);
    if (!q.exec())
        return 0;
    int count = 0;
    while (q.next()) {
        _STRUCT_EVENT_MSG_ e;
        e.uid = q.value(QStringLiteral("uid")).toInt();
        e.msg = CString(q.value(QStringLiteral("msg")).toString());
        out.push_back(e);
        ++count;
    }
    return count;
}

int CBasicEvent::removeByEventID(QSqlDatabase& db, int eventId) {
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("delete from tb_history where eventid=:evid")))
        return 0;
    q.bindValue(QStringLiteral(":evid"), eventId);
    return q.exec() ? 1 : 0;
}

int CBasicEvent::saveUniqueEvent(QSqlDatabase& db, int uid, int eventId, const CString& msg,
                                 bool timed, bool deleteFirst) {
    if (deleteFirst) {
        QSqlQuery del(db);
        const bool prepared =
            uid != 0 ? del.prepare(QStringLiteral(
                           "delete from tb_history where eventid=:evid and uid=:uid"))
                     : del.prepare(QStringLiteral("delete from tb_history where eventid=:evid"));
        if (prepared) {
            del.bindValue(QStringLiteral(":evid"), eventId);
            if (uid != 0)
                del.bindValue(QStringLiteral(":uid"), uid);
            del.exec();
        }
    }
    QString sql = QStringLiteral(
        "insert into tb_history (uid, eventid, msg, event_time) values (:uid, :evid, :msg, ");
    sql += timed ? QStringLiteral("datetime('now','localtime'))") : QStringLiteral("NULL)");
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return 0;
    q.bindValue(QStringLiteral(":uid"), uid);
    q.bindValue(QStringLiteral(":evid"), eventId);
    q.bindValue(QStringLiteral(":msg"), text(msg));
    if (!q.exec())
        return 0;
    return q.lastInsertId().toInt();
}

int CBasicEvent::saveUniqueEvent(QSqlDatabase& db, int uid, int eventId, const CString& msg,
                                 bool base64, bool timed, bool deleteFirst) {
    const CString stored = base64 ? base64Encode(msg.bytes()) : msg;
    return saveUniqueEvent(db, uid, eventId, stored, timed, deleteFirst);
}

int CBasicEvent::getUniqueEvent(QSqlDatabase& db, int eventId, CString& msg) {
    QSqlQuery q(db);
    if (msg.IsEmpty()) {
        if (!q.prepare(QStringLiteral("select id, uid, eventid, msg from tb_history where "
                                      "eventid=:evid order by id desc")))
            return 0;
        q.bindValue(QStringLiteral(":evid"), eventId);
        if (!q.exec() || !q.next())
            return 0;
        msg = CString(q.value(QStringLiteral("msg")).toString());
        return 1;
    }
    if (!q.prepare(QStringLiteral("select id, uid, eventid from tb_history where "
                                  "eventid=:evid and msg=:msg order by id desc")))
        return 0;
    q.bindValue(QStringLiteral(":evid"), eventId);
    q.bindValue(QStringLiteral(":msg"), text(msg));
    return (q.exec() && q.next()) ? 1 : 0;
}

int CBasicEvent::findUserIDAndUpdateUser(QSqlDatabase& db, const CString& sin, const CString& name,
                                         const CString& phone, const CString& email) {
    int id = 0;
    {
        QSqlQuery q(db);
        if (q.prepare(
                QStringLiteral("select id from tb_taxpayers where sin=:sin order by id desc"))) {
            q.bindValue(QStringLiteral(":sin"), text(sin));
            if (q.exec() && q.next())
                id = q.value(0).toInt();
        }
        q.finish();
    }
    QSqlQuery q(db);
    if (id > 0) {
        if (q.prepare(QStringLiteral("update tb_taxpayers set name=:name, phone=:phone, "
                                     "email=:email where id=:retid"))) {
            q.bindValue(QStringLiteral(":name"), text(name));
            q.bindValue(QStringLiteral(":phone"), text(phone));
            q.bindValue(QStringLiteral(":email"), text(email));
            q.bindValue(QStringLiteral(":retid"), id);
            q.exec();
        }
        return id;
    }
    if (!q.prepare(QStringLiteral("insert into tb_taxpayers (name, sin, phone, email) "
                                  "values (:name, :sin, :phone, :email)")))
        return 0;
    q.bindValue(QStringLiteral(":name"), text(name));
    q.bindValue(QStringLiteral(":sin"), text(sin));
    q.bindValue(QStringLiteral(":phone"), text(phone));
    q.bindValue(QStringLiteral(":email"), text(email));
    if (!q.exec())
        return 0;
    return q.lastInsertId().toInt();
}

int CBasicEvent::findFilingStatusFromUserID(QSqlDatabase& db, const CString& sin, CString& name,
                                            CString& status) {
    int id = 0;
    {
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("select id, name from tb_taxpayers where sin=:sin")))
            return 0;
        q.bindValue(QStringLiteral(":sin"), text(sin));
        if (!q.exec() || !q.next())
            return 0;
        id = q.value(0).toInt();
        name = CString(q.value(1).toString());
    }
    QSqlQuery q(db);
    if (q.prepare(QStringLiteral("select msg from tb_history where uid=:uid and "
                                 "(eventid=1018 or eventid=1019) order by id"))) {
        q.bindValue(QStringLiteral(":uid"), id);
        if (q.exec()) {
            while (q.next()) {
                status += CString(q.value(0).toString());
                status += kStatusSeparator;
            }
        }
    }
    return id;
}
