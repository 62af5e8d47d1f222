#include "tddstorage.h"

#include "feutil.h"
#include "tddtaxdataoneperson.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString text(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

void tell(QString* why, const QSqlError& error) {
    if (why)
        *why = error.text().trimmed();
}

// Runs the delete and then the insert as one unit. Returns how many of the two succeeded
// and were kept: 2, or 0 after a rollback.
int replaceRows(QSqlDatabase* db, const QString& deleteSql, const QString& insertSql, int uid,
                const std::initializer_list<std::pair<const char*, QVariant>>& values,
                QString* why) {
    const bool inTransaction = db->transaction();
    bool ok = false;
    {
        QSqlQuery del(*db);
        ok = del.prepare(deleteSql);
        if (ok) {
            del.bindValue(QStringLiteral(":uid"), uid);
            for (const auto& v : values) {
                if (deleteSql.contains(QLatin1String(v.first)))
                    del.bindValue(QLatin1String(v.first), v.second);
            }
            ok = del.exec();
        }
        if (!ok)
            tell(why, del.lastError());
    }
    if (ok || !inTransaction) {
        QSqlQuery ins(*db);
        bool inserted = ins.prepare(insertSql);
        if (inserted) {
            ins.bindValue(QStringLiteral(":uid"), uid);
            for (const auto& v : values)
                ins.bindValue(QLatin1String(v.first), v.second);
            inserted = ins.exec();
        }
        if (!inserted)
            tell(why, ins.lastError());
        if (!inTransaction)
            return int(ok) + int(inserted);
        if (inserted && db->commit())
            return 2;
        if (inserted)
            tell(why, db->lastError());
    }
    db->rollback();
    return 0;
}

} // namespace

int locateIDForSIN(QSqlDatabase* db, const char* sin, CString& name) {
    QSqlQuery q(*db);
    if (!q.prepare(QStringLiteral("select id, name from tb_taxpayers where sin=:sin")))
        return 0;
    q.bindValue(QStringLiteral(":sin"), text(sin));
    if (!q.exec() || !q.next())
        return 0;
    name = CString(q.value(1).toString());
    return q.value(0).toInt();
}

int saveSINReturnID(QSqlDatabase* db, const char* sin, QString* why) {
    QSqlQuery q(*db);
    if (!q.prepare(QStringLiteral("insert into tb_taxpayers (name, sin) values ('', :sin)"))) {
        tell(why, q.lastError());
        return 0;
    }
    q.bindValue(QStringLiteral(":sin"), text(sin));
    if (!q.exec()) {
        tell(why, q.lastError());
        return 0;
    }
    return q.lastInsertId().toInt();
}

int updateDataForSIN(QSqlDatabase* db, int uid, const char* time, const char* itemXml,
                     const char* html, int taxYear, QString* why) {
    return replaceRows(db, QStringLiteral("delete from tb_taxdata where uid=:uid"),
                       QStringLiteral("insert into tb_taxdata (uid, create_time, data1, html1, "
                                      "taxyear) values (:uid, :time, :xmldata, :htmldata, "
                                      ":year)"),
                       uid,
                       {{":time", text(time)},
                        {":xmldata", text(itemXml)},
                        {":htmldata", text(html)},
                        {":year", taxYear}},
                       why);
}

int updateNOADataForSIN(QSqlDatabase* db, int uid, const char* time, const char* noticeXml,
                        const char* pathOrMessage, int taxYear, QString* why) {
    // Only the notice of this tax year is replaced; the year is bound like every value.
    return replaceRows(db, QStringLiteral("delete from tb_taxnoa where uid=:uid and taxyear=:year"),
                       QStringLiteral("insert into tb_taxnoa (uid, create_time, data1, htmlfile, "
                                      "taxyear) values (:uid, :time, :data, :path, :year)"),
                       uid,
                       {{":time", text(time)},
                        {":data", text(noticeXml)},
                        {":path", text(pathOrMessage)},
                        {":year", taxYear}},
                       why) == 2
               ? 1
               : 0;
}

int TDDTaxDataOnePerson::saveToSqliteDB(QSqlDatabase* db, FILE* log, const char* sin,
                                        const char* itemXml) {
    storeFailure.clear();
    CString time;
    getXMLDateTimeString(false, time);
    CString html;
    toHtml(html, sin, time);
    CString name;
    int id = locateIDForSIN(db, sin, name);
    QString why;
    if (id == 0) {
        if (log)
            std::fprintf(log, "cannot locate id=%d\n", 0);
        id = saveSINReturnID(db, sin, &why);
    }
    if (log)
        std::fprintf(log, "save into id=%d\n", id);
    // A row of no taxpayer would never be listed: nothing is stored without one.
    const int stored = id != 0 ? updateDataForSIN(db, id, time, itemXml, html, taxYear, &why) : 0;
    if (log) {
        std::fprintf(log, "save into db=%d\n", stored);
        std::fflush(log);
    }
    if (stored == 2)
        return 1;
    storeFailure = id == 0 ? QStringLiteral("no taxpayer row could be made for it (%1)").arg(why)
                           : QStringLiteral("the local database refused it (%1)").arg(why);
    return 0;
}
