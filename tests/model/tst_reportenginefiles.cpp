// The report engine's type files and the files each form, slip and note writes about itself:
// their lines, which objects write which files, and nothing at all without a Java folder.
#include "familyfixtures.h"
#include "individualtaxdata.h"
#include "modelsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n');
}
} // namespace

class TestReportEngineFiles : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    ReportEngineFolders m_folders;

    QString java(const QString& name) const { return m_dir.filePath("java/" + name); }
    QString xml(const QString& name) const { return m_dir.filePath("xml/" + name); }
    QString bform(const QString& name) const { return m_dir.filePath("bform/" + name); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        fixtures::useBuiltModules();
        m_folders = {CString(m_dir.filePath("java")), CString(m_dir.filePath("xml")),
                     CString(m_dir.filePath("bform"))};
        // Every file is written: nothing to report.
        QCOMPARE(IndividualTaxData::WriteJavaXMLFile(m_folders), QStringList());
        QCOMPARE(IndividualTaxData::WriteJavaSlipFile(m_folders), QStringList());
        QCOMPARE(IndividualTaxData::WriteJavaNoteFile(m_folders), QStringList());
    }

    void formTypeFile() {
        const QStringList l = lines(java("TaxFormType.java"));
        QCOMPARE(l.mid(0, 6),
                 (QStringList{"package varnook.makereport;", "import java.io.*;",
                              "import java.util.Vector;", "", "public class TaxFormType", "{"}));
        QCOMPARE(l.value(6), QStringLiteral("static final int CONST_T1 = 1;"));
        QCOMPARE(l.filter(QRegularExpression("^static final int CONST_ON428 = \\d+;$")).size(), 1);
        QVERIFY(l.contains("pdfFiles = new InfoFileItem[201];"));
        QVERIFY(l.contains("pdfFiles[  0] = null;"));
        QVERIFY(l.contains("pdfFiles[  1] = new InfoFileItem(CONST_T1, \"T1\", \"T1 General Income "
                           "Tax and Benefit Return\", \"T1.xml\");"));
        // Three-wide row numbers; rows that name no form have no constant and an empty slot.
        QVERIFY(l.filter(QRegularExpression("^pdfFiles\\[ \\d\\d\\] = ")).size() == 90);
        QVERIFY(l.contains("pdfFiles[200] = null;"));
        QVERIFY(l.contains("for (int j=0; j<201; j++)"));
        // Expired forms keep their constant and their row.
        QVERIFY(l.contains("static final int CONST_S8OLD = 8;"));
        QCOMPARE(l.mid(l.size() - 4), (QStringList{"", "}", "", ""}));
    }

    void slipAndNoteTypeFiles() {
        const QStringList slips = lines(java("SlipDataType.java"));
        QCOMPARE(slips.value(4), QStringLiteral("public class SlipDataType"));
        QVERIFY(slips.contains("static final int CONST_T4 = 1;"));
        QCOMPARE(slips.mid(slips.size() - 6),
                 (QStringList{"", "SlipDataType()", "{", "}", "}", ""}));
        QCOMPARE(lines(java("NoteDataType.java")),
                 (QStringList{"package varnook.makereport;", "import java.io.*;",
                              "import java.util.Vector;", "", "public class NoteDataType", "{",
                              "static final int CONST_NOTE_GENERAL= 1;", "", "NoteDataType()", "{",
                              "}", "}", ""}));
    }

    // Which files each kind of object gets.
    void perObjectFiles_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("javaFile");
        QTest::addColumn<bool>("xmlFile");
        QTest::addColumn<bool>("bformFile");
        QTest::newRow("T1") << "T1" << true << true << true;
        QTest::newRow("a provincial form") << "ON428" << true << true << true;
        QTest::newRow("131, Java only") << "T2125C" << true << false << false;
        QTest::newRow("159, Java only") << "T1KSRF" << true << false << false;
        QTest::newRow("165, Java only") << "T1KSLY" << true << false << false;
        QTest::newRow("an expired form") << "S8OLD" << false << false << false;
        QTest::newRow("a slip") << "T4" << true << false << true;
        QTest::newRow("the note") << "NoteData_General" << true << false << false;
    }
    void perObjectFiles() {
        QFETCH(QString, id);
        QFETCH(bool, javaFile);
        QFETCH(bool, xmlFile);
        QFETCH(bool, bformFile);
        QCOMPARE(QFile::exists(java(id + ".java")), javaFile);
        QCOMPARE(QFile::exists(xml(id + ".xml")), xmlFile);
        QCOMPARE(QFile::exists(bform(id + ".xml")), bformFile);
    }

    // A form's Java file lists its fields with line, label, kind, flags, the heading of the
    // part each begins and the texts of a code field's values, escaped for Java.
    void formJavaFile() {
        const QString text = lines(java("T1.java")).join('\n');
        QVERIFY(text.startsWith("package varnook.makereport;"));
        QVERIFY(text.contains("public final class T1"));
        QVERIFY(text.contains(QRegularExpression(
            "new FieldLayout\\(\\d+, 3, \"15000\", \"[^\"]+\", \\d+, null, null\\),")));
        QVERIFY(text.contains(QRegularExpression(
            "new FieldLayout\\(\\d+, 0, \"\", \"Social insurance number\", \\d+, "
            "\"Step 1 \\\\u2013 Identification and other information\", null\\),")));
        // A value list once, however many fields use it.
        const QRegularExpression married("private static final Choice\\[\\] (CHOICES_\\d+) = "
                                         "\\{\\nnew Choice\\(0, \"Married\"\\),");
        const QRegularExpressionMatch m = married.match(text);
        QVERIFY(m.hasMatch());
        QVERIFY(text.contains(QRegularExpression(
            "new FieldLayout\\(\\d+, 1, \"\", \"Marital status on December 31, 2022\", \\d+, "
            "null, " +
            m.captured(1) + "\\),")));
        QCOMPARE(text.count("new Choice(9, \"Ontario\")"), 1);
        QVERIFY(!text.contains(QRegularExpression("[^\\x01-\\x7f]")));
        QVERIFY(text.contains("public static final int BODY_LEAD = 0;"));
        // Schedule 3 writes its row count before the fields: the engine skips those bytes.
        const QString s3 = lines(java("S3.java")).join('\n');
        QVERIFY(s3.contains("public static final int BODY_LEAD = 4;"));
        QVERIFY(s3.contains("public static final int BODY_TRAIL = 0;"));
    }

    // The developer action's writers take their folders from the configuration.
    void configuredFolders_data() {
        QTest::addColumn<bool>("withJavaFolder");
        QTest::newRow("configured") << true;
        QTest::newRow("no Java folder") << false;
    }
    void configuredFolders() {
        QFETCH(bool, withJavaFolder);
        QTemporaryDir other;
        setModelSettingsProvider([&](ModelSettings& m) {
            m.JAVAPROJPATH = withJavaFolder ? CString(other.filePath("java")) : CString();
            m.XMLPATH = CString(other.filePath("xml"));
            m.BFORM_XMLPATH = CString(other.filePath("bform"));
        });
        IndividualTaxData::WriteJavaSlipFile();
        IndividualTaxData::WriteJavaNoteFile();
        setModelSettingsProvider({});
        QCOMPARE(QFile::exists(other.filePath("java/SlipDataType.java")), withJavaFolder);
        QCOMPARE(QFile::exists(other.filePath("java/NoteData_General.java")), withJavaFolder);
        QCOMPARE(QFile::exists(other.filePath("bform/T4.xml")), withJavaFolder);
    }

    void nothingWithoutJavaFolder() {
        QTemporaryDir other;
        const ReportEngineFolders folders{CString(), CString(other.filePath("xml")),
                                          CString(other.filePath("bform"))};
        IndividualTaxData::WriteJavaXMLFile(folders);
        IndividualTaxData::WriteJavaSlipFile(folders);
        IndividualTaxData::WriteJavaNoteFile(folders);
        QCOMPARE(QDir(other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestReportEngineFiles)
#include "tst_reportenginefiles.moc"
