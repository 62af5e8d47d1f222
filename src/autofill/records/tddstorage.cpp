#include "tddstorage.h"

#include "feutil.h"
#include "tddtaxdataoneperson.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString text(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

// Runs the delete and then the insert as one unit. Returns how many of the two succeeded
// and were kept: 2, or 0 after a rollback.
int replaceRows(QSqlDatabase* db, const QString& deleteSql, const QString& insertSql, int uid,
                const std::initializer_list<std::pair<const char*, QVariant>>& values) {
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
        if (!inTransaction)
            return int(ok) + int(inserted);
        if (inserted && db->commit())
            return 2;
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

int saveSINReturnID(QSqlDatabase* db, const char* sin) {
    QSqlQuery q(*db);
    if (!q.prepare(QStringLiteral("insert into tb_taxpayers (name, sin) values ('', :sin)")))
        return 0;
    q.bindValue(QStringLiteral(":sin"), text(sin));
    if (!q.exec())
        return 0;
    return q.lastInsertId().toInt();
}

int updateDataForSIN(QSqlDatabase* db, int uid, const char* time, const char* itemXml,
                     const char* html, int taxYear) {
    return replaceRows(db, QStringLiteral("delete from tb_taxdata where uid=:uid"),
                       QStringLiteral("insert into tb_taxdata (uid, create_time, data1, html1, "
                                      "taxyear) values (:uid, :time, :xmldata, :htmldata, "
                                      ":year)"),
                       uid,
                       {{":time", text(time)},
                        {":xmldata", text(itemXml)},
                        {":htmldata", text(html)},
                        {":year", taxYear}});
}

int updateNOADataForSIN(QSqlDatabase* db, int uid, const char* time, const char* noticeXml,
                        const char* pathOrMessage, int taxYear) {
    // Only the notice of this tax year is replaced; the year is bound like every value.
    return replaceRows(db, QStringLiteral("delete from tb_taxnoa where uid=:uid and taxyear=:year"),
                       QStringLiteral("insert into tb_taxnoa (uid, create_time, data1, htmlfile, "
                                      "taxyear) values (:uid, :time, :data, :path, :year)"),
                       uid,
                       {{":time", text(time)},
                        {":data", text(noticeXml)},
                        {":path", text(pathOrMessage)},
                        {":year", taxYear}}) == 2
               ? 1
               : 0;
}

int TDDTaxDataOnePerson::saveToSqliteDB(QSqlDatabase* db, FILE* log, const char* sin,
                                        const char* itemXml) {
    CString time;
    getXMLDateTimeString(false, time);
    CString html;
    toHtml(html, sin, time);
    CString name;
    int id = locateIDForSIN(db, sin, name);
    if (id == 0) {
        if (log)
            std::fprintf(log, "cannot locate id=%d\n", 0);
        id = saveSINReturnID(db, sin);
    }
    if (log)
        std::fprintf(log, "save into id=%d\n", id);
    const int stored = updateDataForSIN(db, id, time, itemXml, html, taxYear);
    if (log) {
        std::fprintf(log, "save into db=%d\n", stored);
        std::fflush(log);
    }
    return 0;
}
