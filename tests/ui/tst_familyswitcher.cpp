// The return view's person switcher, as the family fills it.
#include "cfamilytaxdata.h"
#include "familyfixtures.h"
#include "ppgdatanewreturnbasic.h"
#include "taxdata_t1new.h"

#include <QComboBox>
#include <QtTest>

#include <memory>

namespace {
std::unique_ptr<CFamilyTaxData> newFamily(void (*fill)(PPgDataNewReturnBasic&),
                                          bool withoutMainName = false) {
    auto family = std::make_unique<CFamilyTaxData>(0);
    PPgDataNewReturnBasic d;
    fill(d);
    if (withoutMainName) {
        d.fld_FirstName.set("");
        d.fld_LastName.set("");
    }
    family->NewData(&d);
    return family;
}
} // namespace

class TstFamilySwitcher : public QObject {
    Q_OBJECT
private slots:
    void comboBox();
};

void TstFamilySwitcher::comboBox() {
    auto family = newFamily(fixtures::fillCoupled, true);
    QComboBox box;
    box.addItem("stale");
    QCOMPARE(family->fillComboBox(&box, true), 2);
    QCOMPARE(box.itemText(0), QString("(self)"));
    QCOMPARE(box.itemData(0).toInt(), -2);
    QCOMPARE(box.itemText(1), QString("Jean Tremblay"));
    QCOMPARE(box.itemData(1).toInt(), -1);
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(family->getCurIndv(), -1);

    TaxData_T1New* spouse = family->getSpouseTaxData()->GetMainFormData();
    spouse->setText(TaxData_T1New::fFirstName, "");
    spouse->setText(TaxData_T1New::fLastName, "");
    QCOMPARE(family->fillComboBox(&box, false), 2);
    QCOMPARE(box.itemText(1), QString("(spouse/common-law)"));
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(family->getCurIndv(), -2);

    auto single = newFamily(fixtures::fillSingle);
    QCOMPARE(single->fillComboBox(&box, false), 1);
    QCOMPARE(box.itemText(0), QString("Marie Tremblay"));
}

QTEST_MAIN(TstFamilySwitcher)
#include "tst_familyswitcher.moc"
