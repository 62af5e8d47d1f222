// Damaged return files: cut at every byte offset and with bytes flipped (fixed seed). Every
// case ends with a failure code or a complete family, never a crash or a hang.
#include "barcodedata.h"
#include "cfamilytaxdata.h"
#include "familyfixtures.h"
#include "interviews.h"
#include "prompter.h"
#include "statements.h"
#include "taxdata_t1new.h"

#include <QtTest>

#include <random>

using namespace fixtures;

namespace {
// A small coupled return that still holds every part of the file: both persons with a T1 and
// barcode data, slips (one shared), notes, dependants and view settings. Kept small because every
// one of its byte offsets is read; reading adds the forms a return must hold.
std::unique_ptr<CFamilyTaxData> smallCoupledFamily() {
    auto family = std::make_unique<CFamilyTaxData>(0);
    IndividualTaxData* persons[] = {family->getMainTaxData(), family->getSpouseTaxData()};
    for (IndividualTaxData* p : persons) {
        p->SetProvince(9);
        // Keeps the province module loaded while the test reads thousands of files.
        p->GetProvMgrs()->setMainProvince(9);
        p->GetProvMgrs()->getProvMgr(9, true);
        STRUCT_FORMDATA_ITEM_2004* t1 = p->NewFormDataItem(1, 0, true, 0, false);
        t1->form->setText(TaxData_T1New::fFirstName, "Ana");
        t1->form->setFloat(TaxData_T1New::L150, 51234.56);
        t1->form->setInt(TaxData_T1New::fMaritalStatus, 0);
        // Both persons get barcode data, so the file holds real barcode sections.
        t1->form->setText(TaxData_T1New::fSIN, p == persons[0] ? "130692544" : "193456787");
        p->NewSlipData(9, 0, 0)->slip->setFloat(21, 480.0);
        p->NewNoteData(3)->note->setText(2, "Call in May");
    }
    // One statement: the main block's section also holds a statement block.
    STRUCT_FORMDATA_ITEM_2004* t776 = persons[0]->NewFormDataItem(12, 0, true, 0, false);
    t776->form->setText(TaxData_T776New::fAddress, "40 Bank St");
    t776->form->setFloat(TaxData_T776New::L8141, 9600.0);
    family->setCurIndv(CFamilyTaxData::kCurMain);
    STRUCT_SLIPDATA_ITEM_2004* t5 = persons[0]->NewSlipData(8, 0, 0);
    t5->slip->setFloat(13, 120.5);
    family->ShareTaxSlipWithSpouse(t5->slip, 0);
    family->getDependants()->AllocData(12);
    family->getDependants()->GetAt(0)->firstName = "Lea";
    family->getPersonalSettings().setCurrentForm(1, 1, 104);
    return family;
}

// Answers every message with Ok and refuses every dialog (the password question).
class RefusingPrompter : public Prompter {
public:
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) override {
        ++messages;
        return QMessageBox::Ok;
    }
    int execDialog(QDialog*) override {
        ++dialogs;
        return 0;
    }
    int messages = 0;
    int dialogs = 0;
};
} // namespace

class TestReturnFileDamage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void intactFileReads();
    void cutAtEveryOffset();
    void flippedBytes();

private:
    RefusingPrompter m_prompter;
    QByteArray m_file;
    std::unique_ptr<CFamilyTaxData> m_family;
};

void TestReturnFileDamage::initTestCase() {
    Prompter::install(&m_prompter);
    barcode::install();
    m_family = smallCoupledFamily();
    QVERIFY(m_family->IsCoupledReturn());
    m_file = writeFamily(*m_family);
    // Each block's section holds a T1 block; the main one a statement block too.
    QCOMPARE(m_file.count("-EOD"), 3);
    QCOMPARE(m_file.count("030101"), 1);
    QVERIFY(m_file.size() > 1000);
    qInfo("file size %d", int(m_file.size()));
}

void TestReturnFileDamage::cleanupTestCase() {
    IndividualTaxData::setBarcodeWriter(nullptr);
    Prompter::install(nullptr);
}

void TestReturnFileDamage::intactFileReads() {
    int code = -99;
    auto read = readFamily(m_file, code);
    QCOMPARE(code, 0);
    // What the file holds came back; reading added the forms a return must hold.
    IndividualTaxData* persons[] = {m_family->getMainTaxData(), m_family->getSpouseTaxData()};
    IndividualTaxData* readPersons[] = {read->getMainTaxData(), read->getSpouseTaxData()};
    for (int p = 0; p < 2; ++p) {
        QVERIFY(!readPersons[p]->GetMainFormData()->isDataDifferent(persons[p]->GetMainFormData()));
        QCOMPARE(readPersons[p]->GetSlipList().size(), persons[p]->GetSlipList().size());
        QCOMPARE(readPersons[p]->GetNoteList().size(), persons[p]->GetNoteList().size());
        QVERIFY(readPersons[p]->GetFormData(93, false));
    }
    QVERIFY(read->IsCoupledReturn());
    QVERIFY(*read->getDependants() == *m_family->getDependants());
    QVERIFY(read->getPersonalSettings() == m_family->getPersonalSettings());
}

void TestReturnFileDamage::cutAtEveryOffset() {
    // The view settings close the file: a file missing any byte is never read as complete.
    for (int n = 0; n < m_file.size(); ++n) {
        int code = 0;
        auto read = readFamily(m_file.left(n), code);
        if (code == 0)
            QFAIL(qPrintable(QString("a file cut to %1 bytes read as complete").arg(n)));
        QVERIFY2(code == -1, qPrintable(QString("cut at %1: code %2").arg(n).arg(code)));
    }
}

void TestReturnFileDamage::flippedBytes() {
    std::mt19937 rng(20220415u);
    std::uniform_int_distribution<int> offset(0, m_file.size() - 1);
    std::uniform_int_distribution<int> mask(1, 255);
    std::uniform_int_distribution<int> howMany(1, 4);
    int complete = 0, failed = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray damaged = m_file;
        for (int k = howMany(rng); k > 0; --k) {
            const int at = offset(rng);
            damaged[at] = char(damaged[at] ^ mask(rng));
        }
        int code = 0;
        auto read = readFamily(damaged, code);
        QVERIFY2(code == 0 || code == -1 || code == 112,
                 qPrintable(QString("round %1: code %2").arg(round).arg(code)));
        if (code == 0) {
            // A complete family: both blocks, the dependants and the view settings were read.
            QVERIFY(read->getMainTaxData()->GetProvince() != 0);
            QCOMPARE(read->getDependants()->GetCount() >= 12, true);
            ++complete;
        } else {
            ++failed;
        }
    }
    qInfo("flipped files: %d read complete, %d refused", complete, failed);
    QVERIFY(failed > 0);
}

QTEST_MAIN(TestReturnFileDamage)
#include "tst_returnfiledamage.moc"
