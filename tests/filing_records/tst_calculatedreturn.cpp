// The field-code lines of a return as the calculation leaves it: the figures the derived codes
// read are kept on the T1, and the return summary does not repeat the T1's lines.

#include "cfamilytaxdata.h"
#include "cmultiprovstaxmgr.h"
#include "filingfixture.h"
#include "ppgdatanewreturnbasic.h"
#include "slips.h"

using namespace filingtest;
using T1 = TaxData_T1New;

class TstCalculatedReturn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void restrictedFarmLoss();
};

void TstCalculatedReturn::initTestCase() {
    CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR));
}

void TstCalculatedReturn::restrictedFarmLoss() {
    PPgDataNewReturnBasic wizard;
    wizard.fld_FirstName.set("Alex");
    wizard.fld_LastName.set("Martin");
    wizard.fld_sin.set("046454286");
    wizard.fld_dob.set(QDate(1975, 6, 15));
    wizard.fld_TaxPronv.set(9);
    wizard.fld_MaritalStatus.set(5);
    CFamilyTaxData family;
    family.NewData(&wizard);
    IndividualTaxData& p = *family.getMainTaxData();

    STRUCT_SLIPDATA_ITEM_2004* t4 = p.NewSlipData(SlipType::T4, 0, 0);
    QVERIFY(t4 && t4->slip);
    t4->slip->setFloat(14, 60000);
    t4->slip->setInt(CSlipData_T4::fProvince, 9);
    auto* farm = dynamic_cast<TaxData_T2042New*>(addForm(p, F::T2042));
    QVERIFY(farm);
    farm->setFloat(TaxData_T2042New::L9659, 1000);
    farm->setFloat(TaxData_T2042New::L9898, 7000.40);
    p.GetMainFormData()->setBool(T1::fRestrictedFarming, true);
    family.Calculate(-1, nullptr);

    TaxData_T1New* t1 = p.GetMainFormData();
    QCOMPARE(t1->getFloat(T1::fFarmingLoss), -6000.40);
    // The loss allowed: 2500 plus half of the next 3500.40.
    QCOMPARE(t1->getFloat(T1::L141), -4250.20);
    QVERIFY(p.GetFormData(F::Summary, false));

    const Generation g = generate(p, 1, true);
    bool ok = false;
    const QStringList lines = parsedLines(g.text, &ok);
    QVERIFY(ok);
    QCOMPARE(onlyCodes(lines, {54950}), QStringList{"54950=6000"});
    QCOMPARE(onlyCodes(lines, {15000}), QStringList{"15000=55749"});
    QCOMPARE(g.counter, lines.size());
}

QTEST_MAIN(TstCalculatedReturn)
#include "tst_calculatedreturn.moc"
