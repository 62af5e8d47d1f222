// Printing with the real report engine in a real virtual machine: the PDF's text against the
// return, the print flags, one form alone, the condensed print's barcodes read back, and paths
// with non-ASCII characters. One machine per process, so everything here shares one.
#include "barcodedata.h"
#include "cfamilytaxdata.h"
#include "creservedarea.h"
#include "familyfixtures.h"
#include "formcatalogue.h"
#include "formtypes.h"
#include "javavmenv.h"
#include "mydatastream.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"
#include "testapp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& pdf) {
    return pdfText(pdf).count(QLatin1Char('\f'));
}

// The amount of the T1 field of a CRA line, as the return view shows it; empty when none.
QString t1Amount(IndividualTaxData& person, const char* line) {
    CTaxData_Form* t1 = person.GetFormData(FormType::T1, false);
    for (const auto& f : t1->fields())
        if (qstrcmp(f->line(), line) == 0 && f->kind() == CField::Money)
            return f->toText();
    return QString();
}

// A line of the PDF's text that holds the CRA line number and, at its end, the amount.
bool hasLine(const QString& text, const QString& line, const QString& amount) {
    const QRegularExpression re(QStringLiteral("(^|\\n)\\s*%1\\s[^\\n]*\\s%2[ \\t]*(\\n|$)")
                                    .arg(line, QRegularExpression::escape(amount)));
    return re.match(text).hasMatch();
}

// A barcode section as the return file holds it: 0 without blocks, else the T1 block, the
// number of statement blocks and those blocks, each block with its length.
QByteArray barcodeSection(const QList<QByteArray>& blocks) {
    QByteArray section;
    MyDataStream s(&section, QIODevice::WriteOnly);
    if (blocks.isEmpty()) {
        s << qint32(0);
        return section;
    }
    auto block = [&s](const QByteArray& b) {
        s << qint32(b.size());
        s.writeRawData(b.constData(), b.size());
    };
    block(blocks.first());
    s << qint32(blocks.size() - 1);
    for (int i = 1; i < blocks.size(); ++i)
        block(blocks[i]);
    return section;
}

// The blocks of a barcode section.
QList<QByteArray> sectionBlocks(QByteArray section) {
    QList<QByteArray> blocks;
    MyDataStream s(&section, QIODevice::ReadOnly);
    auto block = [&s, &blocks]() {
        qint32 n = 0;
        s >> n;
        QByteArray b(n, '\0');
        s.readRawData(b.data(), n);
        blocks << b;
    };
    qint32 t1 = 0;
    s >> t1;
    if (t1 < 1)
        return blocks;
    s.device()->seek(0);
    block();
    qint32 count = 0;
    s >> count;
    for (qint32 i = 0; i < count; ++i)
        block();
    return blocks;
}

// Replaces the main person's barcode section of a saved return file.
QByteArray withBarcodeBlocks(QByteArray file, const QList<QByteArray>& blocks) {
    const QByteArray marker(8, 'b');
    const int at = file.indexOf(marker);
    const int end = at < 0 ? -1 : file.indexOf(marker, at + 8);
    if (end < 0)
        return QByteArray();
    return file.replace(at + 8, end - at - 8, barcodeSection(blocks));
}

QList<QByteArray> decodeBarcodes(const QString& pdf) {
    QProcess decode;
    decode.start(QStringLiteral(JAVA_EXECUTABLE),
                 {QStringLiteral("-cp"), QStringLiteral(DECODER_CLASSPATH),
                  QStringLiteral("DecodeBarcodes"), pdf});
    QList<QByteArray> decoded;
    if (!decode.waitForFinished(120000) || decode.exitCode() != 0)
        return {QByteArrayLiteral("decoder failed")};
    for (const QByteArray& line : decode.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            decoded << QByteArray::fromHex(line);
    return decoded;
}
} // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_single;
    QString m_coupled;
    std::unique_ptr<CFamilyTaxData> m_singleFamily;
    std::unique_ptr<CFamilyTaxData> m_coupledFamily;

    QString save(CFamilyTaxData& family, const QString& name) {
        const QString path = m_dir.filePath(name);
        return family.saveToFile(CString(path), 1) == 0 ? path : QString();
    }

    // One job; the PDF's path, or empty with the code in the failure message.
    int print(const QString& returnFile, bool spouse, int mode, int formId, int flags,
              const QString& folder, QString& pdf) {
        if (const int init = JavaVMEnv::getInstance()->Init())
            return init;
        CString path(returnFile);
        CString result(pdf);
        const QByteArray out = folder.toUtf8();
        const int code = JavaVMEnv::getInstance()->doJob(path, spouse, mode, formId, flags,
                                                         out.constData(), result);
        pdf = result.toQString();
        return code;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        fixtures::useBuiltModules();
        // Saved files carry the barcode data, as the program saves them.
        barcode::install();
        CT1AppConfig& c = TabWndApp::getMainApp()->m_config;
        c.JVMPATH = CString(QStringLiteral(JVM_LIBRARY));
        c.JAVACLASSPATH = CString(QStringLiteral(ENGINE_JAR ":" LIBRARY_JARS));
        c.PDFPATH = CString(m_dir.filePath(QStringLiteral("pdf")));
        c.XMLPATH = CString(m_dir.filePath(QStringLiteral("xml")));
        c.RetPdfPath = CString(m_dir.filePath(QStringLiteral("retpdf")));

        m_singleFamily = fixtures::newFamily(false, 9);
        // A SIN that can be filed on paper, so the return has barcode data.
        m_singleFamily->getMainTaxData()
            ->GetFormData(FormType::T1, false)
            ->setText(TaxData_T1New::fSIN, CString("527000004"));
        fixtures::addT4(*m_singleFamily->getMainTaxData(), 72000.0);
        m_singleFamily->Calculate(-1, nullptr);
        m_single = save(*m_singleFamily, QStringLiteral("single.r22"));
        QVERIFY(!m_single.isEmpty());

        m_coupledFamily = fixtures::newFamily(true, 9);
        fixtures::addT4(*m_coupledFamily->getMainTaxData(), 95000.0);
        fixtures::addT4(*m_coupledFamily->getSpouseTaxData(), 31000.0, "Beta");
        // Capital gains bring Schedule 3, whose body holds more than its fields.
        fixtures::addSlip(*m_coupledFamily->getMainTaxData(), 9, {{21, 2000.0}, {23, 80.0}},
                          "Trust");
        m_coupledFamily->Calculate(-1, nullptr);
        m_coupled = save(*m_coupledFamily, QStringLiteral("coupled.r22"));
        QVERIFY(!m_coupled.isEmpty());
    }

    // The first Init creates the machine; later ones answer 0 at once and read no setting
    // again.
    void initOnceThenAtOnce() {
        QVERIFY(!JavaVMEnv::getInstance()->isInitialised());
        QCOMPARE(JavaVMEnv::getInstance()->Init(), 0);
        CT1AppConfig& c = TabWndApp::getMainApp()->m_config;
        const CString kept = c.JAVACLASSPATH;
        c.JAVACLASSPATH = CString("/nowhere.jar");
        c.JVMPATH = CString("/nowhere/libjvm.so");
        QCOMPARE(JavaVMEnv::getInstance()->Init(), 0);
        QCOMPARE(JavaVMEnv::getInstance()->Init(), 0);
        c.JAVACLASSPATH = kept;
        c.JVMPATH = CString(QStringLiteral(JVM_LIBRARY));
    }

    // The T1's lines in the PDF carry the amounts the return view shows, for a single return
    // and for each person of a coupled one.
    void amountsMatchTheReturn_data() {
        QTest::addColumn<bool>("coupled");
        QTest::addColumn<bool>("spouse");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sinShown");
        QTest::addColumn<QString>("sinHidden");
        QTest::addColumn<QString>("title");
        const QString t1 = QStringLiteral("T1 General Income Tax and Benefit Return");
        QTest::newRow("single") << false << false << "Mary Smith"
                                << "*** *** 004"
                                << "527000004" << t1;
        QTest::newRow("coupled, main") << true << false << "Mary Smith"
                                       << "*** *** 286"
                                       << "046454286"
                                       << "Schedule 3 - Capital Gains (or Losses)";
        QTest::newRow("coupled, spouse") << true << true << "John Smith"
                                         << "*** *** 787"
                                         << "193456787" << t1;
    }
    void amountsMatchTheReturn() {
        QFETCH(bool, coupled);
        QFETCH(bool, spouse);
        QFETCH(QString, name);
        QFETCH(QString, sinShown);
        QFETCH(QString, sinHidden);
        QFETCH(QString, title);
        CFamilyTaxData& family = coupled ? *m_coupledFamily : *m_singleFamily;
        IndividualTaxData& person = spouse ? *family.getSpouseTaxData() : *family.getMainTaxData();
        QString pdf;
        QCOMPARE(print(coupled ? m_coupled : m_single, spouse, 0, 0, 0, m_dir.path(), pdf), 0);
        QVERIFY(QFileInfo(pdf).isAbsolute());
        QVERIFY(QFileInfo(pdf).size() > 0);
        const QString text = pdfText(pdf);
        for (const char* line : {"15000", "26000", "42000", "42800"}) {
            const QString amount = t1Amount(person, line);
            QVERIFY2(!amount.isEmpty(), line);
            QVERIFY2(hasLine(text, QLatin1String(line), amount),
                     qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(line), amount)));
            // The result summary shows the same figure.
            const QString summary = text.mid(text.indexOf(QLatin1String("Result summary")));
            QVERIFY2(hasLine(summary.left(summary.indexOf(QLatin1Char('\f'))), QLatin1String(line),
                             amount),
                     line);
        }
        const QString refund = t1Amount(person, "48400");
        const QString owing = t1Amount(person, "48500");
        QVERIFY(refund.isEmpty() != owing.isEmpty());
        QVERIFY(refund.isEmpty() ? hasLine(text, "48500", owing) : hasLine(text, "48400", refund));
        QVERIFY(text.contains(name));
        QVERIFY(text.contains(sinShown));
        QVERIFY(!text.contains(sinHidden));
        QVERIFY(text.contains(QLatin1String("Result summary")));
        QVERIFY2(text.contains(title), qPrintable(title));
    }

    // The print flags choose the client letter, the invoice and the full SIN.
    void printFlags_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("none") << 0 << QStringList{"*** *** 004"}
                              << QStringList{"Dear Mary Smith", "Invoice", "527 000 004"};
        QTest::newRow("client letter")
            << 36 << QStringList{"Dear Mary Smith", "Client Letter"} << QStringList{"Invoice"};
        QTest::newRow("only one of the letter's bits")
            << 4 << QStringList{} << QStringList{"Dear Mary Smith"};
        QTest::newRow("invoice") << 8 << QStringList{"Invoice", "Preparation of the 2022 return"}
                                 << QStringList{"Dear Mary Smith"};
        QTest::newRow("full SIN") << 16 << QStringList{"527 000 004"} << QStringList{"*** *** 004"};
        QTest::newRow("all three") << 60 << QStringList{"Dear Mary Smith", "Invoice", "527 000 004"}
                                   << QStringList{"*** *** 004"};
    }
    void printFlags() {
        QFETCH(int, flags);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QString pdf;
        QCOMPARE(print(m_single, false, 0, 0, flags, m_dir.path(), pdf), 0);
        const QString text = pdfText(pdf);
        for (const QString& s : present)
            QVERIFY2(text.contains(s), qPrintable(s));
        for (const QString& s : absent)
            QVERIFY2(!text.contains(s), qPrintable(s));
    }

    // A form id prints that form alone; an id the person does not have prints nothing.
    void oneForm() {
        IndividualTaxData& person = *m_singleFamily->getMainTaxData();
        QString otherTitle;
        int t1Id = 0;
        for (const STRUCT_FORMDATA_ITEM_2004* item : person.GetFormList())
            if (item->formType == FormType::T1)
                t1Id = item->id;
            else if (otherTitle.isEmpty() && getFormInfo(item->formType))
                otherTitle = QString::fromUtf8(getFormInfo(item->formType)->name);
        QVERIFY(t1Id > 0);
        QVERIFY(!otherTitle.isEmpty());
        QString whole, one;
        QCOMPARE(print(m_single, false, 0, 0, 0, m_dir.path(), whole), 0);
        QVERIFY(pdfText(whole).contains(otherTitle));
        QCOMPARE(print(m_single, false, 0, t1Id, 0, m_dir.path(), one), 0);
        QVERIFY(one != whole);
        const QString text = pdfText(one);
        QVERIFY(text.contains(QLatin1String("T1 General Income Tax and Benefit Return")));
        QVERIFY2(!text.contains(otherTitle), qPrintable(otherTitle));
        QVERIFY(pdfPages(one) < pdfPages(whole));

        QString none = QStringLiteral("kept");
        // No such form is no write failure: not the -117 of a PDF held open elsewhere.
        QCOMPARE(print(m_single, false, 0, 999999, 0, m_dir.path(), none), -126);
        QCOMPARE(none, QStringLiteral("kept"));
    }

    // The condensed print draws one PDF417 symbol per barcode block, which read back to the
    // blocks' bytes.
    void condensedBarcodes_data() {
        QTest::addColumn<QList<QByteArray>>("blocks");
        QTest::newRow("none") << QList<QByteArray>{};
        QTest::newRow("the T1's alone") << QList<QByteArray>{"T1 2022 527000004 15000=72000.00"};
        QByteArray binary;
        for (int i = 0; i < 256; ++i)
            binary.append(char(i));
        QTest::newRow("three, one of them every byte value")
            << QList<QByteArray>{QByteArray(600, 'A'), binary, "last"};
    }
    void condensedBarcodes() {
        QFETCH(QList<QByteArray>, blocks);
        QFile in(m_single);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = withBarcodeBlocks(in.readAll(), blocks);
        QVERIFY(!bytes.isEmpty());
        const QString file = m_dir.filePath(QStringLiteral("barcodes.r22"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        // The program reads the section back the same way.
        int code = -1;
        std::unique_ptr<CFamilyTaxData> read(
            CFamilyTaxData::serializeFromFile(CString(file), code, 1));
        QCOMPARE(code, 0);

        QString pdf;
        QCOMPARE(print(file, false, 1, 0, 0, m_dir.path(), pdf), 0);
        const QList<QByteArray> decoded = decodeBarcodes(pdf);
        QCOMPARE(decoded, blocks);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QLatin1String("Condensed Barcode Print")));
        QVERIFY(text.contains(QLatin1String("*** *** 004")));
    }

    // The condensed print of returns as the program saves them: one symbol per block of each
    // person's barcode data, read back equal.
    void condensedBarcodesOfSavedReturns_data() {
        QTest::addColumn<bool>("coupled");
        QTest::addColumn<bool>("spouse");
        QTest::addColumn<bool>("withoutBarcode");
        QTest::newRow("single") << false << false << false;
        // A SIN starting with 0 cannot be filed on paper: no data, no symbol.
        QTest::newRow("coupled, main, no barcode data") << true << false << true;
        QTest::newRow("coupled, spouse") << true << true << false;
    }
    void condensedBarcodesOfSavedReturns() {
        QFETCH(bool, coupled);
        QFETCH(bool, spouse);
        QFETCH(bool, withoutBarcode);
        CFamilyTaxData& family = coupled ? *m_coupledFamily : *m_singleFamily;
        IndividualTaxData& person = spouse ? *family.getSpouseTaxData() : *family.getMainTaxData();
        QByteArray section;
        {
            MyDataStream s(&section, QIODevice::WriteOnly);
            barcode::writeSection(person, s);
        }
        const QList<QByteArray> blocks = sectionBlocks(section);
        QCOMPARE(blocks.isEmpty(), withoutBarcode);
        QString pdf;
        QCOMPARE(print(coupled ? m_coupled : m_single, spouse, 1, 0, 0, m_dir.path(), pdf), 0);
        QCOMPARE(decodeBarcodes(pdf), blocks);
    }

    // Folders and file names with non-ASCII characters reach the engine whole; an empty output
    // folder means the RetPdfPath setting.
    void pathsAndFolders() {
        const QString folder = m_dir.filePath(QStringLiteral("Données/Été"));
        const QString file = m_dir.filePath(QStringLiteral("Dupré-Brontë.r22"));
        QVERIFY(QFile::copy(m_single, file));
        QString pdf;
        QCOMPARE(print(file, false, 0, 0, 0, folder, pdf), 0);
        QCOMPARE(QFileInfo(pdf).dir().absolutePath(), QDir(folder).absolutePath());
        QVERIFY(QFileInfo(pdf).fileName().startsWith(QStringLiteral("Dupré-Brontë")));
        QVERIFY(QFileInfo(pdf).size() > 0);

        QCOMPARE(print(m_single, false, 0, 0, 0, QString(), pdf), 0);
        QCOMPARE(QFileInfo(pdf).dir().absolutePath(),
                 QDir(m_dir.filePath(QStringLiteral("retpdf"))).absolutePath());
    }

    // The developer's test-print return holds one form of every type, each filled: the engine
    // reads every form's body and prints a page for each.
    void testPrintReturn() {
        const QString old = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        TabWndApp::createTestPrintFile();
        QDir::setCurrent(old);
        const QString file = m_dir.filePath(QStringLiteral("testprint.r22"));
        QVERIFY(QFile::exists(file));
        QString pdf;
        QCOMPARE(print(file, false, 0, 0, 0, m_dir.path(), pdf), 0);
        // The number of form records, from the file's head.
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        MyDataStream s(&in);
        qint32 version = 0, year = 0, marker = 0, reserved = 0, nextId = 0, province = 0;
        qint32 forms = 0;
        s >> version >> year >> marker >> reserved;
        CReservedArea area;
        QVERIFY(area.readFromArchive(s));
        s >> nextId >> province >> forms;
        QVERIFY(s.ok());
        QVERIFY(forms > 100);

        const QString text = pdfText(pdf);
        int titled = 0;
        for (int type = 1; type < FORM_TYPE_COUNT; ++type)
            if (const FORM_INFO* info = getFormInfo(type))
                titled += text.contains(QString::fromUtf8(info->name)) ? 1 : 0;
        QCOMPARE(titled, int(forms));
        QVERIFY(pdfPages(pdf) >= forms);
    }

    // What the engine cannot print ends the job with its code, and the next job still prints.
    // Only a PDF file that cannot be written gives -117, whose message speaks of a PDF held
    // open by another program.
    void failures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("spouse");
        QTest::addColumn<QString>("out"); // under the test folder
        QTest::addColumn<int>("code");
        QTest::newRow("no such file") << "missing.r22" << false << "" << -116;
        QTest::newRow("not a return file") << "garbage.r22" << false << "" << -116;
        QTest::newRow("spouse of a single return") << "single.r22" << true << "" << -126;
        QTest::newRow("output folder under a file")
            << "single.r22" << false << "garbage.r22/pdf" << -117;
    }
    void failures() {
        QFETCH(QString, file);
        QFETCH(bool, spouse);
        QFETCH(QString, out);
        QFETCH(int, code);
        QFile garbage(m_dir.filePath(QStringLiteral("garbage.r22")));
        QVERIFY(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
        garbage.write(QByteArray(64, '\x7f'));
        garbage.close();
        QString pdf = QStringLiteral("kept");
        QCOMPARE(print(m_dir.filePath(file), spouse, 0, 0, 0,
                       out.isEmpty() ? m_dir.path() : m_dir.filePath(out), pdf),
                 code);
        QCOMPARE(pdf, QStringLiteral("kept"));
        QCOMPARE(print(m_single, false, 0, 0, 0, m_dir.path(), pdf), 0);
    }
};

VARNOOK_TEST_MAIN_NOT_STARTED(TestPrintPdf)
#include "tst_printpdf.moc"
