#include "databasedamage.h"

#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

bool damageDatabaseTable(const QString& file, const QString& table) {
    const QString connection = QStringLiteral("databasedamage");
    QList<int> pages;
    int pageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next())
                pageSize = q.value(0).toInt();
            QSqlQuery r(db);
            r.prepare(QStringLiteral("select rootpage from sqlite_master where tbl_name=?"));
            r.addBindValue(table);
            if (r.exec())
                while (r.next())
                    pages << r.value(0).toInt();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    QFile f(file);
    if (pageSize <= 0 || !f.open(QIODevice::ReadWrite))
        return false;
    if (table == QLatin1String("sqlite_master"))
        return f.seek(100) && f.write(QByteArray(pageSize - 100, '\xff')) == pageSize - 100;
    for (const int page : pages)
        if (!f.seek(qint64(page - 1) * pageSize) ||
            f.write(QByteArray(pageSize, '\xff')) != pageSize)
            return false;
    return !pages.isEmpty();
}
