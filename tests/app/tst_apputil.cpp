#include "apputil.h"
#include "jsonutil.h"
#include "mywaitcursor.h"
#include "testapp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Every file below the folder, relative path and content.
QMap<QString, QByteArray> tree(const QString& root) {
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        out.insert(QDir(root).relativeFilePath(p), f.readAll());
    }
    return out;
}

QString padTo(int length) {
    // {"k":"aaa..."} of exactly the given length.
    return QString("{\"k\":\"%1\"}").arg(QString(length - 8, 'a'));
}
} // namespace

// JSON replies, folder copy, splitting and the wait cursor.
class TstAppUtil : public QObject {
    Q_OBJECT
private slots:
    void parseResult_data();
    void parseResult();
    void parseKeepsObjectUnlessNewOne();
    void params_data();
    void params();
    void copyNestedTree();
    void copyIntoExistingDestination();
    void copyMissingSource();
    void explodePieces_data();
    void explodePieces();
    void waitCursorsNest();
};

void TstAppUtil::parseResult_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("code");
    QTest::newRow("object") << "{\"a\":1}" << 0;
    QTest::newRow("array") << "[1,2]" << 0;
    QTest::newRow("empty object") << "{}" << 0;
    QTest::newRow("bare number") << "12" << 99;
    QTest::newRow("bare string") << "\"x\"" << 99;
    QTest::newRow("empty text") << "" << 99;
    QTest::newRow("broken") << "{\"a\":" << 99;
    QTest::newRow("1024 characters") << padTo(1024) << 0;
    QTest::newRow("1025 characters") << padTo(1025) << 99;
}

void TstAppUtil::parseResult() {
    QFETCH(QString, json);
    QFETCH(int, code);
    JsonUtil j;
    QCOMPARE(j.resultCode(), 0);
    QCOMPARE(j.parseString(json), code);
    QCOMPARE(j.resultCode(), code);
}

void TstAppUtil::parseKeepsObjectUnlessNewOne() {
    JsonUtil j;
    QCOMPARE(j.parseString("{\"status\":\"ok\",\"n\":3}"), 0);
    QString s;
    int n = 0;
    QCOMPARE(j.parseString("[1,2,3]"), 0);
    QCOMPARE(j.getStrParam("status", s), 0);
    QCOMPARE(s, QStringLiteral("ok"));
    QCOMPARE(j.parseString("not json"), 99);
    QCOMPARE(j.parseString(padTo(2000)), 99);
    QCOMPARE(j.getIntParam("n", n), 0);
    QCOMPARE(n, 3);
    QCOMPARE(j.parseString("{\"other\":1}"), 0);
    n = -5;
    QCOMPARE(j.getIntParam("n", n), 99);
    QCOMPARE(n, -5);
}

void TstAppUtil::params_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("intCode");
    QTest::addColumn<int>("intValue");
    QTest::addColumn<int>("strCode");
    QTest::addColumn<QString>("strValue");
    // Untouched out values stay at -7 and "unset".
    QTest::newRow("number") << "num" << 0 << 42 << 0 << "";
    QTest::newRow("number as text") << "numText" << 0 << 0 << 0 << "12";
    QTest::newRow("text") << "text" << 0 << 0 << 0 << "Côté";
    QTest::newRow("null") << "nothing" << 0 << 0 << 0 << "";
    QTest::newRow("missing") << "absent" << 99 << -7 << 99 << "unset";
}

void TstAppUtil::params() {
    QFETCH(QString, key);
    QFETCH(int, intCode);
    QFETCH(int, intValue);
    QFETCH(int, strCode);
    QFETCH(QString, strValue);
    JsonUtil j;
    QCOMPARE(j.parseString("{\"num\":42,\"numText\":\"12\",\"text\":\"Côté\",\"nothing\":null}"),
             0);
    int i = -7;
    QString s = "unset";
    QCOMPARE(j.getIntParam(key, i), intCode);
    QCOMPARE(j.resultCode(), intCode);
    QCOMPARE(i, intValue);
    QCOMPARE(j.getStrParam(key, s), strCode);
    QCOMPARE(s, strValue);
}

void TstAppUtil::copyNestedTree() {
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    writeFile(src + "/top.txt", "top");
    writeFile(src + "/a/one.txt", "one");
    writeFile(src + "/a/b/c/deep.bin", QByteArray("\0\1\2", 3));
    writeFile(src + "/.hidden/cfg", "h");
    QDir().mkpath(src + "/empty");
    const QString dst = dir.filePath("out/nested/dst");
    QVERIFY(copyPath(src, dst, false));
    QCOMPARE(tree(dst), tree(src));
    QVERIFY(QDir(dst + "/empty").exists());
}

void TstAppUtil::copyIntoExistingDestination() {
    QTemporaryDir dir;
    const QString src = dir.filePath("src");
    const QString dst = dir.filePath("dst");
    writeFile(src + "/new.txt", "new");
    writeFile(src + "/sub/x.txt", "x");
    writeFile(dst + "/old.txt", "old");
    writeFile(dst + "/sub/x.txt", "older x");
    const auto before = tree(dst);

    QVERIFY(!copyPath(src, dst, false));
    QCOMPARE(tree(dst), before);

    QVERIFY(copyPath(src, dst, true));
    QCOMPARE(tree(dst), tree(src));
}

void TstAppUtil::copyMissingSource() {
    QTemporaryDir dir;
    QVERIFY(!copyPath(dir.filePath("none"), dir.filePath("dst"), true));
    QVERIFY(!QFileInfo::exists(dir.filePath("dst")));
}

void TstAppUtil::explodePieces_data() {
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("empty piece") << ","
                                 << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("ends with delimiter") << ","
                                         << "a,b," << QStringList{"a", "b", ""};
    QTest::newRow("starts with delimiter") << ","
                                           << ",a" << QStringList{"", "a"};
    QTest::newRow("empty text") << ","
                                << "" << QStringList{""};
    QTest::newRow("empty delimiter") << ""
                                     << "a,b" << QStringList{};
    QTest::newRow("no delimiter") << ","
                                  << "abc" << QStringList{"abc"};
    QTest::newRow("long delimiter") << "::"
                                    << "a::b:c::" << QStringList{"a", "b:c", ""};
    QTest::newRow("no overlap") << "aa"
                                << "aaa" << QStringList{"", "a"};
    QTest::newRow("delimiter past the end") << "abc"
                                            << "xab" << QStringList{"xab"};
}

void TstAppUtil::explodePieces() {
    QFETCH(QString, delimiter);
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QStringList got;
    for (const std::string& p : explode(delimiter.toStdString(), text.toStdString()))
        got << QString::fromStdString(p);
    QCOMPARE(got, pieces);
}

void TstAppUtil::waitCursorsNest() {
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        MyWaitCursor outer;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
        {
            MyWaitCursor inner;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
        QGuiApplication::restoreOverrideCursor();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstAppUtil)
#include "tst_apputil.moc"
