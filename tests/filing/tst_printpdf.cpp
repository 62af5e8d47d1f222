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
#include "schedules.h"
#include "slips.h"
#include "softassert.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"
#include "testapp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {
// Runs a tool of poppler-utils; its standard output.
QString poppler(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& pdf) {
    return poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int pdfPages(const QString& pdf) {
    return pdfText(pdf).count(QLatin1Char('\f'));
}

// The text without any blank or line break: what a caption wrapped over two rows and its value
// read as, whatever the columns between them.
QString squeezed(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (!c.isSpace())
            out += c;
    return out;
}

QString maskedSin(const QString& sin) {
    return QStringLiteral("*** *** ") + sin.right(3);
}

// What the print shows of a field, as the return view shows it; empty when the field carries
// no value. The T1's identification also shows the answer a page shows for 0.
QString shownValue(const CField& f, bool identification) {
    switch (f.kind()) {
    case CField::Integer: {
        const int v = f.toText().toInt();
        if (f.flags() & CField::Tick)
            return v != 0 ? QStringLiteral("Yes") : QString();
        const char* text = nullptr;
        bool ownBlank = false; // the list names its value for no answer yet
        for (const FieldChoice* c = f.choices(); c && c->text; ++c) {
            if (c->value == v)
                text = c->text;
            ownBlank = ownBlank || c->text[0] == '\0';
        }
        if (v == 0 && !ownBlank)
            return identification && text ? QString::fromUtf8(text) : QString();
        return text ? QString::fromUtf8(text) : QString::number(v);
    }
    case CField::Boolean:
        return f.toText() == QLatin1String("1") ? QStringLiteral("Yes") : QString();
    case CField::Text: {
        const QString t = f.toText().trimmed();
        if (t.isEmpty())
            return QString();
        if (f.flags() & CField::Secret)
            return QStringLiteral("********");
        return f.isSocialInsuranceNumber() ? maskedSin(t) : t;
    }
    default: // money and dates read as the page shows them
        return f.toText();
    }
}

// Every shown field of the object with its value: "line caption value", and the fields the
// print must leave out (hidden, or without a value) by caption.
void shownFields(const CTaxData_Form& object, QStringList& shown, QStringList& left) {
    int parts = 0;
    for (const auto& f : object.fields()) {
        parts += f->section() ? 1 : 0;
        const QString value =
            f->isHidden() ? QString()
                          : shownValue(*f, object.getKind() == CTaxData_Form::KindForm &&
                                               object.getFormType() == FormType::T1 && parts <= 1);
        if (value.isEmpty())
            left << QString::fromUtf8(f->label());
        else
            shown << QString::fromUtf8(f->line()) + QString::fromUtf8(f->label()) + value;
    }
}

QString withDescription(const char* name, const CTaxData_Form& object) {
    const QString description = object.getDescription().toQString();
    return QString::fromUtf8(name) +
           (description.isEmpty() ? QString() : QStringLiteral(" - ") + description);
}

// Standard error of this process, the virtual machine's included, kept in a file while the
// object lives.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const QString& file) : m_file(file) {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd =
            ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StandardErrorCapture() { restore(); }
    QString text() {
        restore();
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QString m_file;
    int m_saved = -1;
};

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
    s.seek(0);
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
    QString m_slips;
    std::unique_ptr<CFamilyTaxData> m_singleFamily;
    std::unique_ptr<CFamilyTaxData> m_coupledFamily;
    std::unique_ptr<CFamilyTaxData> m_slipsFamily;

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

        // A coupled Ontario return with slips of three kinds, donations and names in letters
        // beyond Latin-1.
        m_slipsFamily = fixtures::newFamily(true, 9);
        IndividualTaxData& main = *m_slipsFamily->getMainTaxData();
        IndividualTaxData& spouse = *m_slipsFamily->getSpouseTaxData();
        const std::pair<IndividualTaxData*, const char*> names[] = {{&main, "Zo\u00eb"},
                                                                    {&spouse, "H\u00e9l\u00e8ne"}};
        for (const auto& [person, first] : names) {
            CTaxData_Form* t1 = person->GetFormData(FormType::T1, false);
            t1->setText(TaxData_T1New::fFirstName, CString(first));
            t1->setText(TaxData_T1New::fLastName, CString("Nguy\u1ec5n"));
        }
        fixtures::addT4(main, 95000.0, "Caf\u00e9 \u00c9toile")->setInt(CSlipData_T4::fProvince, 9);
        fixtures::addSlip(main, SlipType::T4A, {{16, 12000.0}, {22, 1800.0}},
                          "R\u00e9gime de retraite");
        fixtures::addSlip(main, SlipType::T5, {{13, 840.5}, {24, 1200.0}, {25, 1656.0}},
                          "Banque du Qu\u00e9bec");
        CTaxData_Form* sch9 = main.GetFormData(FormType::Sch9, true);
        QVERIFY(sch9);
        sch9->setFloat(TaxData_Sch9::fCharitable, 1250.0);
        fixtures::addT4(spouse, 31000.0, "\u00c9cole Sainte-Th\u00e9r\u00e8se");
        m_slipsFamily->Calculate(-1, nullptr);
        m_slips = save(*m_slipsFamily, QStringLiteral("slips.r22"));
        QVERIFY(!m_slips.isEmpty());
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
            // The return's summary, printed first, shows the same figure.
            const QString summary = text.left(text.indexOf(QLatin1String("T1 General Income")));
            QVERIFY2(summary.contains(QLatin1String("Tax Return Summary")), line);
            QVERIFY2(hasLine(summary, QLatin1String(line), amount), line);
        }
        const QString refund = t1Amount(person, "48400");
        const QString owing = t1Amount(person, "48500");
        QVERIFY(refund.isEmpty() != owing.isEmpty());
        QVERIFY(refund.isEmpty() ? hasLine(text, "48500", owing) : hasLine(text, "48400", refund));
        QVERIFY(text.contains(name));
        QVERIFY(text.contains(sinShown));
        QVERIFY(!text.contains(sinHidden));
        QCOMPARE(text.count(QLatin1String("Tax Return Summary")), 1);
        QVERIFY2(text.contains(title), qPrintable(title));
    }

    // Every form and slip of a person prints under its title, with every line and box that
    // carries a value as the return view shows it (line or box, caption, value; a code field
    // by its text) and nothing hidden or empty; names print as typed in an embedded font; the
    // summary stands once, first; every page ends with the name, the masked SIN and "Page N
    // of M".
    void everyValueWithItsCaption_data() {
        QTest::addColumn<bool>("spouse");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("main: T4, T4A, T5, Schedule 9, ON428")
            << false << QStringLiteral("Zo\u00eb Nguy\u1ec5n")
            << QStringList{"T4 - Statement of Remuneration Paid - Caf\u00e9 \u00c9toile",
                           "T4A - Statement of Pension, Retirement, Annuity, and Other Income",
                           "T5 - Statement of Investment Income - Banque du Qu\u00e9bec",
                           "Schedule 9", "ON428"}
            << QStringList{"14Employment income95000.00", "10Province of employmentOntario",
                           "Marital status on December 31, 2022Married",
                           "13Interest from Canadian sources840.50",
                           "Total eligible amount of charitable donations1250.00"}
            << QStringList{"Days in the tax year", "Union dues",
                           "Foreign tax paid",     "Kind of gross income (boxes 81 to 83)",
                           "Months for QPP",       "Election state"};
        QTest::newRow("spouse: T4") << true << QStringLiteral("H\u00e9l\u00e8ne Nguy\u1ec5n")
                                    << QStringList{"T4 - Statement of Remuneration Paid - "
                                                   "\u00c9cole Sainte-Th\u00e9r\u00e8se",
                                                   "ON428"}
                                    << QStringList{"14Employment income31000.00"}
                                    << QStringList{"Days in the tax year", "Union dues"};
    }
    void everyValueWithItsCaption() {
        QFETCH(bool, spouse);
        QFETCH(QString, name);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        IndividualTaxData& person =
            spouse ? *m_slipsFamily->getSpouseTaxData() : *m_slipsFamily->getMainTaxData();
        QString pdf;
        QCOMPARE(print(m_slips, spouse, 0, 0, 0, m_dir.path(), pdf), 0);
        const QString text = pdfText(pdf);
        const QString flat = squeezed(text);

        // The fixture's own choices are there, as a check of the walk below.
        for (const QString& title : titles)
            QVERIFY2(flat.contains(squeezed(title)), qPrintable(title));
        for (const QString& line : lines)
            QVERIFY2(flat.contains(squeezed(line)), qPrintable(line));

        QStringList left;
        // Each form's lines follow its title in the form's own order.
        auto check = [&](const QString& title, const CTaxData_Form& object) {
            int at = flat.indexOf(squeezed(title));
            QVERIFY2(at >= 0, qPrintable(title));
            QStringList shown;
            shownFields(object, shown, left);
            for (const QString& row : shown) {
                const QString wanted = squeezed(row);
                const int next = flat.indexOf(wanted, at);
                QVERIFY2(next >= 0,
                         qPrintable(QStringLiteral("%1: %2 (%3)")
                                        .arg(title, row,
                                             flat.contains(wanted) ? "out of order" : "missing")));
                at = next + wanted.size();
            }
        };
        for (const STRUCT_FORMDATA_ITEM_2004* item : person.GetFormList())
            check(withDescription(getFormInfo(item->formType)->name, *item->form), *item->form);
        for (const STRUCT_SLIPDATA_ITEM_2004* item : person.GetSlipList())
            check(withDescription(getSlipInfo(item->slipType)->name, *item->slip), *item->slip);
        QVERIFY(!person.GetSlipList().empty());
        // Hidden lines and lines without a value are left out.
        for (const QString& caption : absent) {
            QVERIFY(left.contains(caption));
            QVERIFY2(!text.contains(caption), qPrintable(caption));
        }

        QCOMPARE(text.count(QLatin1String("Tax Return Summary")), 1);
        QVERIFY(text.indexOf(QLatin1String("Tax Return Summary")) <
                text.indexOf(QLatin1String("T1 General Income Tax and Benefit Return")));
        QVERIFY2(text.contains(name), qPrintable(name));
        QStringList pages = text.split(QLatin1Char('\f'));
        pages.removeLast(); // after the last page's end
        QVERIFY(pages.size() >= 2);
        const QString sin = maskedSin(
            person.GetFormData(FormType::T1, false)->getText(TaxData_T1New::fSIN).toQString());
        for (int i = 0; i < pages.size(); ++i) {
            const QString page = pages[i];
            QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())),
                     qPrintable(page));
            QVERIFY2(page.contains(name) && page.contains(sin), qPrintable(page));
        }

        // Every font is embedded, as a subset.
        const QStringList fonts = poppler(QStringLiteral("pdffonts"), {pdf})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                      .mid(2);
        QVERIFY(!fonts.isEmpty());
        const QRegularExpression row(
            QStringLiteral("^[A-Z]{6}\\+DejaVuSans\\S*\\s.*\\syes\\s+yes\\s+yes\\s+\\d+\\s+\\d+$"));
        for (const QString& font : fonts)
            QVERIFY2(row.match(font).hasMatch(), qPrintable(font));

        // The first two pages as the client sees them; set VARNOOK_SCREENSHOT_DIR to keep them.
        const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
        if (!spouse && !keep.isEmpty())
            for (int page = 1; page <= 2; ++page) {
                const QString base = QDir(keep).filePath(QStringLiteral("print-page-%1").arg(page));
                QProcess::execute(
                    QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page), QStringLiteral("-singlefile"), pdf, base});
                QVERIFY(QFileInfo(base + QStringLiteral(".png")).size() > 0);
            }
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
    // reads every form's body and prints each form the program keeps when it opens the file,
    // the forms following one another on the pages.
    void testPrintReturn() {
        const QString old = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        TabWndApp::createTestPrintFile();
        QDir::setCurrent(old);
        const QString file = m_dir.filePath(QStringLiteral("testprint.r22"));
        QVERIFY(QFile::exists(file));
        QString pdf;
        QCOMPARE(print(file, false, 0, 0, 0, m_dir.path(), pdf), 0);
        // The same return in memory: the forms of the types a reader keeps.
        CFamilyTaxData family(0);
        family.CreateTestPrintFile();
        const IndividualTaxData& person = *family.getMainTaxData();
        QStringList kept;
        for (const STRUCT_FORMDATA_ITEM_2004* item : person.GetFormList())
            if (!person.isDataTypeSerializationSkipped(item->formType))
                kept << QString::fromUtf8(getFormInfo(item->formType)->name);
        QVERIFY(kept.size() > 100);
        QVERIFY(kept.size() < int(person.GetFormList().size()));

        // A long title wraps.
        const QString text = squeezed(pdfText(pdf));
        for (const QString& title : kept)
            QVERIFY2(text.contains(squeezed(title)), qPrintable(title));
        QVERIFY(pdfPages(pdf) < kept.size());
    }

    // What the engine cannot print ends the job with its code, and the next job still prints.
    // Only a PDF file that cannot be written gives -117, whose message speaks of a PDF held
    // open by another program.
    void failures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("spouse");
        QTest::addColumn<QString>("out"); // under the test folder
        QTest::addColumn<int>("code");
        // The engine tells a file it cannot read with an exception: its text is the reason.
        QTest::newRow("no such file") << "missing.r22" << false << "" << -125;
        QTest::newRow("not a return file") << "garbage.r22" << false << "" << -125;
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

    // A fault the engine meets in the return prints nothing, not part of the return: the job
    // fails, no PDF (nor part of one) is left, and the engine says why.
    void faultPrintsNothing_data() {
        QTest::addColumn<int>("formType");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("employer"); // of a T4, printed after the forms
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("code");
        // Faults are told as the engine's exception (-125), with its class and message as the
        // reason; not as the -116 of a folder name or the -117 of a PDF held open elsewhere.
        QTest::newRow("a form the engine has no layout for")
            << 10 << QString() << QString() << "the engine has no layout for form type 10" << -125;
        QTest::newRow("a name the font has no sign for")
            << 0 << QStringLiteral("\u674e") << QString() << "the character U+674E" << -125;
        // Met while a page is open: the fault is told, not the failure of closing that page
        // after its document.
        QTest::newRow("an employer the font has no sign for, on a page begun")
            << 0 << QString() << QStringLiteral("\u674e") << "the character U+674E" << -125;
    }
    void faultPrintsNothing() {
        QFETCH(int, formType);
        QFETCH(QString, lastName);
        QFETCH(QString, employer);
        QFETCH(QString, reason);
        QFETCH(int, code);
        auto family = fixtures::newFamily(false, 9);
        if (!lastName.isEmpty())
            family->getMainTaxData()
                ->GetFormData(FormType::T1, false)
                ->setText(TaxData_T1New::fLastName, CString(lastName));
        if (!employer.isEmpty())
            fixtures::addT4(*family->getMainTaxData(), 41000.0, employer.toUtf8().constData());
        family->Calculate(-1, nullptr);
        QTemporaryDir out;
        const QString file = save(*family, QStringLiteral("fault.r22"));
        QVERIFY(!file.isEmpty());
        if (formType != 0) {
            // The first form record (the summary) turned into a type the program has no form
            // for; its body stays as it was.
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            MyDataStream s(&f);
            qint32 version = 0, year = 0, marker = 0, reserved = 0, nextId = 0, province = 0;
            qint32 forms = 0;
            s >> version >> year >> marker >> reserved;
            CReservedArea area;
            QVERIFY(area.readFromArchive(s));
            s >> nextId >> province >> forms;
            QVERIFY(s.ok() && forms > 0);
            QByteArray type;
            {
                MyDataStream w(&type, QIODevice::WriteOnly);
                w << qint32(formType);
            }
            QVERIFY(f.seek(s.pos()));
            QCOMPARE(f.write(type), qint64(4));
        }
        QString pdf = QStringLiteral("kept");
        int answer = 0;
        QString said;
        {
            StandardErrorCapture err(m_dir.filePath(QStringLiteral("stderr.txt")));
            answer = print(file, false, 0, 0, 0, out.path(), pdf);
            said = err.text();
        }
        QCOMPARE(answer, code);
        QCOMPARE(pdf, QStringLiteral("kept"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
        QVERIFY2(said.contains(QLatin1String("Report engine: ")) && said.contains(reason),
                 qPrintable(said));
        const QString why = JavaVMEnv::getInstance()->lastError().toQString();
        QVERIFY2(why.contains(QLatin1String("varnook.report.ReportException: ")) &&
                     why.contains(reason),
                 qPrintable(why));
        QCOMPARE(print(m_single, false, 0, 0, 0, out.path(), pdf), 0);
    }
    // A birth date no return holds (the year 10^9) is damage in a return file: the return opens
    // in part without it, and once saved again it prints.
    void dateBeyondAnyReturnIsLeftOut() {
        auto family = fixtures::newFamily(false, 9);
        family->getMainTaxData()
            ->GetFormData(FormType::T1, false)
            ->setDate(TaxData_T1New::fBirthDate, QDate(1000000000, 1, 1));
        const QString damaged = save(*family, QStringLiteral("born-in-year-1e9.r22"));
        QVERIFY(!damaged.isEmpty());
        int code = 0;
        std::unique_ptr<CFamilyTaxData> read(
            CFamilyTaxData::serializeFromFile(CString(damaged), code, 1));
        QVERIFY(read);
        QCOMPARE(code, -1);
        QCOMPARE(read->getMainTaxData()
                     ->GetFormData(FormType::T1, false)
                     ->getDate(TaxData_T1New::fBirthDate),
                 QDate());
        const QString saved = save(*read, QStringLiteral("birth-date-left-out.r22"));
        QVERIFY(!saved.isEmpty());
        QTemporaryDir out;
        QString pdf;
        QCOMPARE(print(saved, false, 0, 0, 0, out.path(), pdf), 0);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }
    // The runtime's environment serves the thread that started it alone: a job from another
    // thread is refused with a failed check instead of crashing the runtime, and the machine
    // goes on printing for its own thread.
    void jobFromAnotherThreadIsRefused() {
        QCOMPARE(JavaVMEnv::getInstance()->Init(), 0);
        static QString failed;
        failed.clear();
        const SoftAssert::Handler before =
            SoftAssert::setHandler([](const QString& what) { failed = what; });
        int answer = 0;
        QString pdf = QStringLiteral("kept");
        std::unique_ptr<QThread> worker(QThread::create([&] {
            CString path(m_single);
            CString result(pdf);
            const QByteArray out = m_dir.path().toUtf8();
            answer = JavaVMEnv::getInstance()->doJob(path, false, 0, 0, 0, out.constData(), result);
        }));
        worker->start();
        QVERIFY(worker->wait(60000));
        SoftAssert::setHandler(before);
        QCOMPARE(answer, -101);
        QVERIFY2(failed.contains(QLatin1String("outside the thread that started")),
                 qPrintable(failed));
        QCOMPARE(print(m_single, false, 0, 0, 0, m_dir.path(), pdf), 0);
    }
};

VARNOOK_TEST_MAIN_NOT_STARTED(TestPrintPdf)
#include "tst_printpdf.moc"
