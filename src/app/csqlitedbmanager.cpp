#include "csqlitedbmanager.h"

#include "feutil.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <climits>
#include <cmath>
#include <vector>

namespace {
// The schema. The statements are kept exactly as older database files were created with them.
const char* const kCreateConfig =
    "create table tb_config (id integer primary key autoincrement, name text, value text)";
const char* const kIndexConfig = "create index idx_tb_config_name on tb_config (name)";
const char* const kCreateTaxpayers =
    "create table tb_taxpayers (id integer primary key autoincrement, name varchar(200), "
    "sin varchar(20), phone varchar(20), email varchar(80))";
const char* const kIndexTaxpayers = "create index idx_tb_taxpayer_sin on tb_taxpayers (sin)";
const char* const kCreateRetfile =
    "create table tb_retfile (id integer primary key autoincrement, name1 varchar(100), "
    "name2 varchar(100), uid1 integer, uid2 integer, filepath varchar(200), open_time datetime)";
const char* const kIndexRetfilePath =
    "create index idx_tb_retfile_filepath on tb_retfile (filepath)";
const char* const kIndexRetfileNames =
    "create index idx_tb_retfile_names on tb_retfile (name1, name2)";
const char* const kIndexRetfileUid = "create index idx_tb_retfile_uid on tb_retfile (uid1, uid2)";
const char* const kCreateTaxdata =
    "create table tb_taxdata (id integer primary key autoincrement, uid integer, "
    "create_time datetime, data1 text, html1 text, taxyear integer)";
const char* const kIndexTaxdata = "create index idx_tb_taxdata_uid on tb_taxdata (uid)";
const char* const kCreateTaxnoa =
    "create table tb_taxnoa (id integer primary key autoincrement, uid integer, "
    "create_time datetime, data1 text, htmlfile varchar(256), taxyear integer)";
const char* const kIndexTaxnoa = "create index idx_tb_taxnoa_uid on tb_taxnoa (uid)";
const char* const kCreateHistory =
    "create table tb_history (id integer primary key autoincrement, uid integer, "
    "eventid integer, msg varchar(200), event_time datetime DEFAULT NULL)";
const char* const kIndexHistory = "create index idx_tb_history_uid on tb_history (uid)";

QString text(const CString& s) {
    return s.toQString();
}

// Decimal text to int, truncated toward zero; out-of-range values are held at the limits.
int toInt(const CString& s) {
    const double d = std::trunc(myStringToDouble(s));
    if (d >= double(INT_MAX))
        return INT_MAX;
    if (d <= double(INT_MIN))
        return INT_MIN;
    return int(d);
}
} // namespace

CSqliteDBManager::CSqliteDBManager() = default;

CSqliteDBManager::~CSqliteDBManager() {
    m_db = QSqlDatabase();
    if (m_added)
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

void CSqliteDBManager::getDBFilename(CString& name) const {
    name = CString("mydata");
    name += "2022";
    name += "e";
    name += ".db";
}

void CSqliteDBManager::runSchemaStatement(const char* sql) {
    // Schema statements are not checked: a failed one leaves the table as it was.
    QSqlQuery q(m_db);
    if (q.prepare(QString::fromLatin1(sql)))
        q.exec();
}

void CSqliteDBManager::ensureSchema() {
    bool fresh = false;
    if (!tableExists("tb_config")) {
        runSchemaStatement(kCreateConfig);
        runSchemaStatement(kIndexConfig);
        fresh = true;
    }
    // The taxpayers and the recent returns go together, as do the two download tables.
    if (fresh || !tableExists("tb_taxpayers")) {
        runSchemaStatement("drop table if exists tb_taxpayers");
        runSchemaStatement("drop table if exists tb_retfile");
        runSchemaStatement(kCreateTaxpayers);
        runSchemaStatement(kIndexTaxpayers);
        runSchemaStatement(kCreateRetfile);
        runSchemaStatement(kIndexRetfilePath);
        runSchemaStatement(kIndexRetfileNames);
        runSchemaStatement(kIndexRetfileUid);
    }
    if (fresh || !tableExists("tb_taxdata")) {
        runSchemaStatement("drop table if exists tb_taxdata");
        runSchemaStatement(kCreateTaxdata);
        runSchemaStatement(kIndexTaxdata);
        runSchemaStatement("drop table if exists tb_taxnoa");
        runSchemaStatement(kCreateTaxnoa);
        runSchemaStatement(kIndexTaxnoa);
    }
    // The event log is never dropped.
    if (!tableExists("tb_history")) {
        runSchemaStatement(kCreateHistory);
        runSchemaStatement(kIndexHistory);
    }
}

int CSqliteDBManager::openDBFile(CString& path) {
    m_open = false;
    try {
        CString name;
        getDBFilename(name);
        path = CString(QDir::toNativeSeparators(text(path) + QLatin1Char('/') + text(name)));
        m_dbPath = path;

        if (m_added) {
            m_db.close();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
            m_added = false;
        }
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        m_added = true;
        m_db.setDatabaseName(text(path));
        if (!m_db.open())
            return 103;
        // SQLite opens any file lazily; a file that is not a database fails here.
        {
            QSqlQuery probe(m_db);
            if (!probe.prepare(QStringLiteral("select count(*) from sqlite_master")) ||
                !probe.exec()) {
                probe.finish();
                m_db.close();
                return 103;
            }
        }
        ensureSchema();
        m_open = true;
        return 0;
    } catch (...) {
        m_open = false;
        return 99;
    }
}

bool CSqliteDBManager::tableExists(const char* table) {
    try {
        // A table name cannot be bound; only a plain identifier is put into the statement.
        static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        const QString name = QString::fromUtf8(table ? table : "");
        if (!ident.match(name).hasMatch())
            return false;
        QSqlQuery q(m_db);
        return q.prepare(QStringLiteral("select count(*) from ") + name) && q.exec();
    } catch (...) {
        return false;
    }
}

int CSqliteDBManager::closeDBFile() {
    if (m_open && m_db.isOpen())
        m_db.close();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Settings

int CSqliteDBManager::readParameter(const char* name, CString& value, int kind) {
    try {
        if (!m_db.isOpen())
            return 0;
        QSqlQuery q(m_db);
        if (!q.prepare(QStringLiteral(
                "select id, value from tb_config where name=:name order by id desc")))
            return 0;
        q.bindValue(QStringLiteral(":name"), QString::fromUtf8(name));
        if (!q.exec() || !q.next())
            return 0;
        QString v = q.value(QStringLiteral("value")).toString().trimmed();
        if (kind == 1)
            v = QDir::toNativeSeparators(v);
        value = CString(v);
        return q.value(QStringLiteral("id")).toInt();
    } catch (...) {
        return -100;
    }
}

int CSqliteDBManager::readParameter(const char* name, int& value) {
    CString s;
    const int id = readParameter(name, s, 0);
    if (id > 0)
        value = toInt(s);
    return id;
}

int CSqliteDBManager::readParameter(const char* name, bool& value) {
    int v = 0;
    const int id = readParameter(name, v);
    if (id > 0)
        value = v != 0;
    return id;
}

int CSqliteDBManager::saveParameter(const char* name, const CString& value, int kind) {
    try {
        if (!m_db.isOpen())
            return 0;
        CString newest;
        const int id = readParameter(name, newest, 0);
        QSqlQuery q(m_db);
        if (id < 1) {
            QString v = text(value).trimmed();
            if (kind == 1)
                v = QDir::toNativeSeparators(v);
            if (q.prepare(
                    QStringLiteral("insert into tb_config (name, value) values (:name,:value)"))) {
                q.bindValue(QStringLiteral(":name"), QString::fromUtf8(name));
                q.bindValue(QStringLiteral(":value"), v);
                q.exec();
            }
            return 0;
        }
        // An update keeps the value exactly as given.
        if (!q.prepare(QStringLiteral("update tb_config set value=? where id=?")))
            return 0;
        q.addBindValue(text(value));
        q.addBindValue(id);
        return q.exec() ? 1 : 0;
    } catch (...) {
        return -100;
    }
}

int CSqliteDBManager::saveParameter(const char* name, int value) {
    CString s;
    s.Format("%d", value);
    return saveParameter(name, s, 0);
}

int CSqliteDBManager::saveParameter(const char* name, bool value) {
    return saveParameter(name, CString(value ? "1" : "0"), 0);
}

int CSqliteDBManager::updateTP(int, const CString&, const CString&) {
    return 0;
}
int CSqliteDBManager::insertTP(const CString&, const CString&) {
    return 0;
}
int CSqliteDBManager::findTPByName(const CString&) {
    return 0;
}
int CSqliteDBManager::findTPBySIN(const CString&) {
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Recent return files

int CSqliteDBManager::updateOrInsertHistoryItem(const CString& name1, const CString& name2,
                                                const CString& path) {
    try {
        const int id = locateHistoryItemByFilepath(path);
        if (id > 0) {
            QSqlQuery q(m_db);
            if (!q.prepare(QStringLiteral(
                    "update tb_retfile set name1=:name1, name2=:name2, filepath=:path, "
                    "open_time=datetime('now','localtime') where id=:id")))
                return 0;
            q.bindValue(QStringLiteral(":name1"), text(name1));
            q.bindValue(QStringLiteral(":name2"), text(name2));
            q.bindValue(QStringLiteral(":path"), text(path));
            q.bindValue(QStringLiteral(":id"), id);
            return q.exec() ? id : 0;
        }
        return insertReturnFileItem(name1, name2, path);
    } catch (...) {
        return 0;
    }
}

int CSqliteDBManager::locateHistoryItemByFilepath(const CString& path) {
    try {
        std::vector<int> ids;
        {
            QSqlQuery q(m_db);
            if (!q.prepare(QStringLiteral(
                    "select id from tb_retfile where filepath=:path order by open_time desc")))
                return 0;
            q.bindValue(QStringLiteral(":path"), text(path));
            if (!q.exec())
                return 0;
            while (q.next())
                ids.push_back(q.value(0).toInt());
        }
        if (ids.empty())
            return 0;
        for (size_t i = 1; i < ids.size(); ++i)
            removeHistoryItemByIDFromDB(ids[i]);
        return ids.front();
    } catch (...) {
        return -100;
    }
}

int CSqliteDBManager::insertReturnFileItem(const char* name1, const char* name2, const char* path) {
    try {
        QSqlQuery q(m_db);
        if (!q.prepare(
                QStringLiteral("insert into tb_retfile (name1, name2, filepath, open_time) values "
                               "(:name1,:name2, :path, datetime('now','localtime'))")))
            return 0;
        q.bindValue(QStringLiteral(":name1"), QString::fromUtf8(name1));
        q.bindValue(QStringLiteral(":name2"), QString::fromUtf8(name2));
        q.bindValue(QStringLiteral(":path"), QString::fromUtf8(path));
        if (!q.exec())
            return 0;
        return q.lastInsertId().toInt();
    } catch (...) {
        return 0;
    }
}

int CSqliteDBManager::removeReturnFileItem(const char* path) {
    try {
        QSqlQuery q(m_db);
        if (q.prepare(QStringLiteral("delete from tb_retfile where filepath=:path"))) {
            q.bindValue(QStringLiteral(":path"), QString::fromUtf8(path));
            q.exec();
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

int CSqliteDBManager::removeHistoryItemByIDFromDB(int id) {
    try {
        QSqlQuery q(m_db);
        if (q.prepare(QStringLiteral("delete from tb_retfile where id=:id"))) {
            q.bindValue(QStringLiteral(":id"), id);
            q.exec();
        }
        return 1;
    } catch (...) {
        return -100;
    }
}

int CSqliteDBManager::covertToUnixPath(CString& path) {
    const QString p = text(path);
    const int pos = p.indexOf(QLatin1String("Documents\\"), 0, Qt::CaseInsensitive);
    if (pos < 0)
        return 0;
    QString unixPath = QStringLiteral("%1/%2").arg(QDir::homePath(), p.mid(pos));
    unixPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path = CString(unixPath);
    return 1;
}

int CSqliteDBManager::removeNonExistHistoryItems() {
    try {
        std::vector<int> gone;
        {
            QSqlQuery q(m_db);
            if (!q.prepare(QStringLiteral("select id, filepath from tb_retfile")) || !q.exec())
                return 0;
            while (q.next()) {
                // Only a copy is converted; the stored text stays as it was.
                CString p(q.value(1).toString());
                covertToUnixPath(p);
                if (!QFileInfo(text(p)).isFile())
                    gone.push_back(q.value(0).toInt());
            }
        }
        for (const int id : gone)
            removeHistoryItemByIDFromDB(id);
        return int(gone.size());
    } catch (...) {
        return -100;
    }
}

bool CSqliteDBManager::openExtraDBHandle(QSqlDatabase& db) const {
    // Without a file SQLite would open an empty temporary database instead.
    if (m_dbPath.IsEmpty())
        return false;
    db.setDatabaseName(text(m_dbPath));
    return db.open();
}

void CSqliteDBManager::closeExtraDBHandle(QSqlDatabase& db) const {
    db.close();
}
