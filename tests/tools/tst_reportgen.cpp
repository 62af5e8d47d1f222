// reportgen, run as the build runs it: the return-file constants it writes for the engine's
// reader are the program's own, and whatever keeps a file from being written (a province
// module folder that is empty or holds a damaged module, a layout file that cannot be written)
// fails it with exit code 1 and a message, never an abort.
#include "cfield.h"
#include "creservedarea.h"
#include "ctaxdata_form.h"
#include "formtypes.h"
#include "returnfileformat.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString err;
};
} // namespace

class TestReportGen : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    Run run(const QString& out, const QString& provinces, const QString& xml = QString()) {
        QProcess p;
        p.start(QStringLiteral(REPORTGEN),
                {out + QStringLiteral("/java"), xml.isEmpty() ? out + QStringLiteral("/xml") : xml,
                 out + QStringLiteral("/bform"), provinces, out + QStringLiteral("/sources.txt")});
        Run r;
        if (!p.waitForFinished(120000))
            return r;
        r.exitCode = p.exitCode();
        r.status = p.exitStatus();
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    // A copy of the build's province modules.
    QString moduleCopy(const QString& name) {
        const QString folder = path(name);
        QDir().mkpath(folder);
        const QDir built(QStringLiteral(PROVINCE_DIR));
        for (const QString& f : built.entryList(QDir::Files))
            if (!QFile::copy(built.filePath(f), QDir(folder).filePath(f)))
                return QString();
        return folder;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The constants of the engine's reader, written from the program's reader and writer.
    void returnFileFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        using namespace ReturnFileFormat;
        QTest::newRow("version") << "FILE_VERSION" << int(kFileVersion);
        QTest::newRow("notes") << "WITH_NOTES" << int(kWithNotes);
        QTest::newRow("barcode") << "WITH_BARCODE" << int(kWithBarcode);
        QTest::newRow("form ids") << "WITH_FORM_IDS" << int(kWithFormIds);
        QTest::newRow("slip shared ids") << "WITH_SLIP_SHARED_IDS" << int(kWithSlipSharedIds);
        QTest::newRow("reserved") << "WITH_RESERVED" << int(kWithReserved);
        QTest::newRow("marker") << "WITH_MARKER" << int(kWithMarker);
        QTest::newRow("block lengths") << "WITH_BLOCK_LENGTHS" << int(kWithBlockLengths);
        QTest::newRow("records") << "MAX_RECORDS" << int(kMaxRecordsPerList);
        QTest::newRow("fields") << "MAX_FIELDS" << CTaxData_Form::kMaxFieldsInBody;
        QTest::newRow("slots") << "MAX_RESERVED_SLOTS" << CReservedArea::kMaxSlots;
        QTest::newRow("slot text") << "MAX_SLOT_TEXT" << CReservedArea::kMaxSlotText;
        QTest::newRow("field text") << "MAX_FIELD_TEXT" << CStringField::kMaxStoredLength;
        QTest::newRow("marker length") << "MARKER_LENGTH" << kMarkerLength;
        QTest::newRow("marker byte") << "MARKER_BYTE" << int(kBarcodeMarker);
        QTest::newRow("money") << "KIND_MONEY" << int(CField::Money);
        QTest::newRow("date") << "KIND_DATE" << int(CField::Date);
        QTest::newRow("hidden") << "FLAG_HIDDEN" << int(CField::Hidden);
        QTest::newRow("SIN") << "FLAG_SIN" << int(CField::SocialInsuranceNumber);
        QTest::newRow("summary") << "SUMMARY_FORM" << int(FormType::Summary);
    }
    void returnFileFormat() {
        QFETCH(QString, name);
        QFETCH(int, value);
        const QString out = path(QStringLiteral("good"));
        if (!QFile::exists(out + QStringLiteral("/sources.txt"))) {
            const Run r = run(out, QStringLiteral(PROVINCE_DIR));
            QCOMPARE(r.status, QProcess::NormalExit);
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        }
        QFile f(out + QStringLiteral("/java/ReturnFileFormat.java"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("public static final int %1 = (-?\\d+);").arg(name))
                .match(text);
        QVERIFY2(m.hasMatch(), qPrintable(name));
        QCOMPARE(m.captured(1).toInt(), value);
        // The records a reader drops, as the program drops them.
        QVERIFY(text.contains(QStringLiteral("DROPPED_FORMS = {")));
        QFile list(out + QStringLiteral("/sources.txt"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray sources = list.readAll();
        for (const char* source : {"ReturnFileFormat.java", "SlipTitles.java", "T4.java",
                                   "ON428.java", "TaxFormType.java"})
            QVERIFY2(sources.contains(source), source);
    }

    // What keeps a file from being written fails the build with a message.
    void failures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("empty province folder") << "empty"
                                               << "the module of Ontario";
        QTest::newRow("missing province folder") << "missing"
                                                 << "does not exist";
        QTest::newRow("damaged module") << "damaged"
                                        << "the module of Ontario";
        QTest::newRow("a layout file that cannot be written") << "layout"
                                                              << "T1.xml was not written";
    }
    void failures() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QString out = path(kind);
        QString provinces = QStringLiteral(PROVINCE_DIR);
        QString xml;
        if (kind == QLatin1String("empty")) {
            provinces = path(QStringLiteral("no-modules"));
            QDir().mkpath(provinces);
        } else if (kind == QLatin1String("missing")) {
            provinces = path(QStringLiteral("nowhere"));
        } else if (kind == QLatin1String("damaged")) {
            provinces = moduleCopy(QStringLiteral("damaged-modules"));
            QVERIFY(!provinces.isEmpty());
            QFile on(QDir(provinces).filePath(QStringLiteral("libprov_on.so")));
            QVERIFY(on.open(QIODevice::WriteOnly | QIODevice::Truncate));
            on.write("not a library");
        } else {
            // A folder where the T1's layout file should go.
            xml = out + QStringLiteral("/xml");
            QVERIFY(QDir().mkpath(xml + QStringLiteral("/T1.xml")));
        }
        const Run r = run(out, provinces, xml);
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("reportgen: ")) && r.err.contains(said),
                 qPrintable(r.err));
        QVERIFY(!QFile::exists(out + QStringLiteral("/sources.txt")));
    }
};

QTEST_GUILESS_MAIN(TestReportGen)
#include "tst_reportgen.moc"
