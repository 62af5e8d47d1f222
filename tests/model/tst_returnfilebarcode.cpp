// The barcode section of a saved return file: written with real barcode data, read past when
// the file is opened, in the current form and in the older one without block lengths, and
// refused when its counts or lengths cannot be right.
#include "barcodedata.h"
#include "cfamilytaxdata.h"
#include "familyfixtures.h"
#include "formcatalogue.h"
#include "modelsettings.h"
#include "scriptedprompter.h"
#include "statements.h"
#include "taxdata_t1new.h"

#include <QtEndian>
#include <QtTest>

using namespace fixtures;

namespace {

const QByteArray kMark(8, 'b');
const QString kDamaged =
    QStringLiteral("The file being opened may be damaged, please verify the data after opening.");

// A coupled return whose both persons get barcode data: the main person one statement block,
// the spouse none.
std::unique_ptr<CFamilyTaxData> eligibleFamily() {
    auto family = newCoupledFamily();
    IndividualTaxData* main = family->getMainTaxData();
    main->GetMainFormData()->setText(TaxData_T1New::fSIN, "130692544");
    // Exactly one statement: the rental one.
    std::list<STRUCT_FORMDATA_ITEM_2004*> statements;
    for (STRUCT_FORMDATA_ITEM_2004* item : main->GetFormList())
        if (IsSFDForm(item->formType))
            statements.push_back(item);
    for (STRUCT_FORMDATA_ITEM_2004* item : statements)
        main->RemoveFormData(item->form, false);
    CTaxData_Form* t776 = main->NewFormDataItem(FormType::T776, 0, true, 0, false)->form;
    t776->setText(TaxData_T776New::fAddress, "40 Bank St");
    t776->setFloat(TaxData_T776New::L8141, 12000);
    // As a user leaves it: calculated.
    family->Calculate(-1, nullptr);
    return family;
}

qint32 intAt(const QByteArray& bytes, int at) {
    return qFromBigEndian<qint32>(bytes.constData() + at);
}

void putIntAt(QByteArray& bytes, int at, qint32 v) {
    qToBigEndian<qint32>(v, bytes.data() + at);
}

// Where the main block's section starts (its leading mark) and its parts.
struct Section {
    int mark = -1;
    int t1Length = 0;
    int countAt = 0;
    int firstBlockAt = 0;
};

Section mainSection(const QByteArray& file) {
    Section s;
    s.mark = file.indexOf(kMark);
    s.t1Length = intAt(file, s.mark + 8);
    s.countAt = s.mark + 12 + s.t1Length;
    s.firstBlockAt = s.countAt + 4;
    return s;
}

// The same file as an older version wrote it: the main block's version 66063, its statement
// block without a length in front.
QByteArray asOldFormat(QByteArray file) {
    const Section s = mainSection(file);
    putIntAt(file, 0, 66063);
    file.remove(s.firstBlockAt, 4);
    return file;
}

bool sameContent(CFamilyTaxData& a, CFamilyTaxData& b) {
    IndividualTaxData* pa[] = {a.getMainTaxData(), a.getSpouseTaxData()};
    IndividualTaxData* pb[] = {b.getMainTaxData(), b.getSpouseTaxData()};
    for (int i = 0; i < 2; ++i) {
        if (pa[i]->GetFormList().size() != pb[i]->GetFormList().size() ||
            pa[i]->GetSlipList().size() != pb[i]->GetSlipList().size() ||
            pa[i]->GetNoteList().size() != pb[i]->GetNoteList().size())
            return false;
        auto fb = pb[i]->GetFormList().begin();
        for (STRUCT_FORMDATA_ITEM_2004* item : pa[i]->GetFormList()) {
            if (item->formType != (*fb)->formType || item->form->isDataDifferent((*fb)->form))
                return false;
            ++fb;
        }
    }
    return *a.getDependants() == *b.getDependants() &&
           a.getPersonalSettings() == b.getPersonalSettings();
}

} // namespace

class TstReturnFileBarcode : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savedReturnReadsBack();
    void fileWithEmptySectionsOpens();
    void oldFormatFoundByLookAhead();
    void oldFormatWithoutEndMarkIsRefused();
    void countsAndLengthsChecked_data();
    void countsAndLengthsChecked();

private:
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void TstReturnFileBarcode::init() {
    setModelSettingsProvider([](ModelSettings& m) { m.EfileSoftwareCode = "VNK"; });
    barcode::install();
    m_prompter = std::make_unique<ScriptedPrompter>();
    Prompter::install(m_prompter.get());
}

void TstReturnFileBarcode::cleanup() {
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
    Prompter::install(nullptr);
    IndividualTaxData::setBarcodeWriter(nullptr);
    setModelSettingsProvider({});
}

void TstReturnFileBarcode::savedReturnReadsBack() {
    auto family = eligibleFamily();
    const QByteArray file = writeFamily(*family);
    // The main block carries its T1 block and one statement block.
    const Section s = mainSection(file);
    QVERIFY(s.mark > 0);
    QVERIFY(s.t1Length > 486);
    QCOMPARE(file.mid(s.mark + 12, 4), QByteArray("0120"));
    QCOMPARE(intAt(file, s.countAt), 1);
    const qint32 blockLength = intAt(file, s.firstBlockAt);
    QCOMPARE(file.mid(s.firstBlockAt + 4, 6), QByteArray("030101"));
    QCOMPARE(file.mid(s.firstBlockAt + 4 + blockLength, 8), kMark);

    int code = -99;
    auto read = readFamily(file, code);
    QCOMPARE(code, 0);
    QVERIFY(sameContent(*family, *read));
    // Opened (and so calculated) and saved again: the same barcode data.
    read->Calculate(-1, nullptr);
    const QByteArray again = writeFamily(*read);
    const int length = 8 + 4 + s.t1Length + 4 + 4 + blockLength + 8;
    QCOMPARE(again.mid(mainSection(again).mark, length), file.mid(s.mark, length));
}

void TstReturnFileBarcode::fileWithEmptySectionsOpens() {
    // Written as before the barcode data existed: each section holds the int 0 alone.
    IndividualTaxData::setBarcodeWriter(nullptr);
    auto family = eligibleFamily();
    const QByteArray file = writeFamily(*family);
    QCOMPARE(file.mid(file.indexOf(kMark), 20), kMark + QByteArray(4, '\0') + kMark);
    barcode::install();
    int code = -99;
    auto read = readFamily(file, code);
    QCOMPARE(code, 0);
    QVERIFY(sameContent(*family, *read));
}

void TstReturnFileBarcode::oldFormatFoundByLookAhead() {
    auto family = eligibleFamily();
    const QByteArray file = asOldFormat(writeFamily(*family));
    int code = -99;
    auto read = readFamily(file, code);
    QCOMPARE(code, 0);
    QVERIFY(sameContent(*family, *read));
    QCOMPARE(read->getMainTaxData()->GetFileVersion(), 66063u);
}

void TstReturnFileBarcode::oldFormatWithoutEndMarkIsRefused() {
    auto family = eligibleFamily();
    QByteArray file = asOldFormat(writeFamily(*family));
    // The statement text grows past the look-ahead: no end mark is found.
    const Section s = mainSection(file);
    file.insert(s.firstBlockAt, QByteArray(3200, 'x'));
    m_prompter->answer(QMessageBox::Ok);
    int code = -99;
    auto read = readFamily(file, code);
    QCOMPARE(code, -1);
    QCOMPARE(m_prompter->texts(), QStringList{kDamaged});
    // What came before the section is kept; the spouse block was never taken from the wrong
    // place.
    QCOMPARE(read->getMainTaxData()->GetCountOfForm(FormType::T776), 1);
    QVERIFY(!read->getSpouseTaxData()->GetMainFormData());
}

void TstReturnFileBarcode::countsAndLengthsChecked_data() {
    QTest::addColumn<int>("what"); // 0 count up, 1 count down, 2 T1 length, 3 block length
    QTest::addColumn<qint32>("value");
    QTest::addColumn<bool>("message"); // the damaged-file message of the section itself
    // The reader takes the end mark for a length; it is beyond the bytes left.
    QTest::newRow("more blocks counted than written") << 0 << 2 << true;
    // The block text stands where the end mark must be.
    QTest::newRow("fewer blocks counted than written") << 1 << 0 << false;
    QTest::newRow("T1 length beyond the file") << 2 << 0x7fffffff << true;
    QTest::newRow("block length beyond the file") << 3 << 0x7ffffff0 << true;
    QTest::newRow("block length one short") << 3 << -1 << false;
}

void TstReturnFileBarcode::countsAndLengthsChecked() {
    QFETCH(int, what);
    QFETCH(qint32, value);
    QFETCH(bool, message);
    auto family = eligibleFamily();
    QByteArray file = writeFamily(*family);
    const Section s = mainSection(file);
    switch (what) {
    case 0:
    case 1:
        putIntAt(file, s.countAt, value);
        break;
    case 2:
        putIntAt(file, s.mark + 8, value);
        break;
    case 3:
        putIntAt(file, s.firstBlockAt, value < 0 ? intAt(file, s.firstBlockAt) + value : value);
        break;
    }
    if (message)
        m_prompter->answer(QMessageBox::Ok);
    int code = -99;
    auto read = readFamily(file, code);
    QCOMPARE(code, -1);
    QVERIFY(!read->getSpouseTaxData()->GetMainFormData());
}

QTEST_MAIN(TstReturnFileBarcode)
#include "tst_returnfilebarcode.moc"
