// What the return model needs of a person's filing data: the barcode section of the person
// block (written empty without a barcode writer, read back and skipped) and the preparation
// for re-filing.

#include "familyfixtures.h"
#include "mydatastream.h"
#include "promptedmodeltest.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <QBuffer>
#include <QtTest>

using namespace fixtures;

class TstPersonFiling : public PromptedModelTest {
    Q_OBJECT
private slots:
    void writesTheNotEligibleMark();
    void readSkipsTheSection_data();
    void readSkipsTheSection();
    void prepareForReFile_data();
    void prepareForReFile();
};

namespace {
const QByteArray kMark(8, 'b');

void putInt(QByteArray& out, qint32 v) {
    QDataStream s(&out, QIODevice::Append);
    s.setByteOrder(QDataStream::BigEndian);
    s << v;
}
} // namespace

void TstPersonFiling::writesTheNotEligibleMark() {
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    QByteArray buf;
    {
        QBuffer dev(&buf);
        dev.open(QIODevice::WriteOnly);
        MyDataStream s(&dev);
        p->WriteBarcode(true, s);
    }
    QCOMPARE(buf, QByteArray(4, '\0'));
}

void TstPersonFiling::readSkipsTheSection_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("section"); // everything after the leading mark
    QTest::addColumn<int>("stopsAt");        // bytes of the section consumed
    QTest::addColumn<bool>("readable");      // false: the read must stop as damaged

    QByteArray empty;
    putInt(empty, 0);
    QTest::newRow("not eligible") << 66080 << empty + kMark + "tail" << 4 << true;

    QByteArray negative;
    putInt(negative, -3);
    QTest::newRow("negative length") << 66080 << negative + kMark << 4 << true;

    QByteArray noSfd;
    putInt(noSfd, 5);
    noSfd += "T1T1T";
    putInt(noSfd, 0);
    QTest::newRow("T1 block, no SFD") << 66080 << noSfd + kMark << 13 << true;

    QByteArray blocks;
    putInt(blocks, 3);
    blocks += "abc";
    putInt(blocks, 2);
    putInt(blocks, 4);
    blocks += "sfd1";
    putInt(blocks, 0);
    QTest::newRow("two SFD blocks, one empty") << 66064 << blocks + kMark << 7 + 4 + 8 + 4 << true;

    // Older blocks hold no lengths: the reader looks for the end mark.
    QByteArray old;
    putInt(old, 3);
    old += "abc";
    putInt(old, 1);
    const int before = old.size();
    old += "free data of unknown length";
    const int markAt = old.size();
    QTest::newRow("old block: placed at the end mark")
        << 66063 << old + kMark + "next" << markAt << true;
    // No end mark found: the rest of the block cannot be found, the read stops.
    QTest::newRow("old block: mark with nothing after it is not taken")
        << 66000 << old + kMark << before << false;
    QTest::newRow("old block: no mark within the look-ahead")
        << 66000 << old + QByteArray(3100, 'x') + kMark + "next" << before << false;

    // Lengths are bounded by the bytes left.
    QByteArray longT1;
    putInt(longT1, 40);
    longT1 += "short";
    QTest::newRow("T1 length beyond the bytes left") << 66080 << longT1 + kMark << 4 << false;
    QByteArray longBlock;
    putInt(longBlock, 3);
    longBlock += "abc";
    putInt(longBlock, 1);
    putInt(longBlock, 0x62626262);
    QTest::newRow("block length beyond the bytes left")
        << 66080 << longBlock + "sfd" + kMark << 15 << false;
}

void TstPersonFiling::readSkipsTheSection() {
    QFETCH(int, version);
    QFETCH(QByteArray, section);
    QFETCH(int, stopsAt);
    QFETCH(bool, readable);
    DependantInfoStruct deps;
    IndividualTaxData p(0, &deps);
    p.SetFileVersion(unsigned(version));
    QBuffer dev(&section);
    dev.open(QIODevice::ReadOnly);
    MyDataStream s(&dev);
    QCOMPARE(p.ReadBarcode(s), readable);
    QCOMPARE(int(s.pos()), stopsAt);
}

void TstPersonFiling::prepareForReFile_data() {
    QTest::addColumn<int>("summaries");
    QTest::addColumn<int>("copiesBefore");
    QTest::addColumn<int>("result");
    QTest::newRow("summary, no copy yet") << 1 << 0 << 0;
    QTest::newRow("summary and a copy") << 1 << 1 << 0;
    QTest::newRow("no summary") << 0 << 0 << -1;
    QTest::newRow("two copies") << 1 << 2 << -1;
}

void TstPersonFiling::prepareForReFile() {
    QFETCH(int, summaries);
    QFETCH(int, copiesBefore);
    QFETCH(int, result);
    DependantInfoStruct deps;
    IndividualTaxData p(0, &deps);
    TaxData_T1New* t1 = static_cast<TaxData_T1New*>(p.GetFormData(1, true));
    t1->setInt(TaxData_T1New::fFilingStatus, 1);
    for (int i = 0; i < summaries; ++i)
        p.NewFormDataItem(93, 0, true, 0, false)->form->setFloat(TaxData_T1KSNew::fRate, 18.0);
    for (int i = 0; i < copiesBefore; ++i)
        p.NewFormDataItem(159, 0, true, 0, false);
    QCOMPARE(p.prepareForReFile(), result);
    if (result != 0)
        return;
    QCOMPARE(p.GetCountOfForm(159), 1);
    QCOMPARE(p.GetFormData(159, false)->getFloat(TaxData_T1KSNew::fRate), 18.0);
    QCOMPARE(t1->getInt(TaxData_T1New::fAmended), 1);
    QCOMPARE(t1->getInt(TaxData_T1New::fFilingStatus), 2);
    QVERIFY(p.IsFormNeeded(159));
}

QTEST_MAIN(TstPersonFiling)
#include "tst_personfiling.moc"
