// Damaged return files: cut at every byte offset and with bytes flipped (fixed seed). Every
// case ends with a failure code or a complete family, never a crash or a hang.
#include "cfamilytaxdata.h"
#include "familyfixtures.h"
#include "prompter.h"

#include <QtTest>

#include <random>

using namespace fixtures;

namespace {
// Answers every message with Ok and refuses every dialog (the password question).
class RefusingPrompter : public Prompter {
public:
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&,
                                        const QString&, QMessageBox::StandardButtons,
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
    m_family = newCoupledFamily();
    QVERIFY(m_family->IsCoupledReturn());
    m_file = writeFamily(*m_family);
    QVERIFY(m_file.size() > 1000);
}

void TestReturnFileDamage::cleanupTestCase() { Prompter::install(nullptr); }

void TestReturnFileDamage::intactFileReads() {
    int code = -99;
    auto read = readFamily(m_file, code);
    QCOMPARE(code, 0);
    QVERIFY(*read == *m_family);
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
    for (int round = 0; round < 3000; ++round) {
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
