// The family return: current person, coupling, new returns, sharing between spouses, the
// family result texts, comparison and the checks before filing.
#include "cfamilytaxdata.h"
#include "cmultiprovstaxmgr.h"
#include "creditforms.h"
#include "familyfixtures.h"
#include "ppgdatanewreturnbasic.h"
#include "promptedquestions.h"
#include "scriptedprompter.h"
#include "statements.h"
#include "struct_form_validate_info.h"
#include "taxdata_t1new.h"

#include <QWidget>
#include <QtTest>

#include <memory>

using namespace fixtures;

namespace {
std::unique_ptr<CFamilyTaxData> newFamily(void (*fill)(PPgDataNewReturnBasic&),
                                          void (*adjust)(PPgDataNewReturnBasic&) = nullptr) {
    auto family = std::make_unique<CFamilyTaxData>(0);
    PPgDataNewReturnBasic d;
    fill(d);
    if (adjust)
        adjust(d);
    family->NewData(&d);
    return family;
}

TaxData_T1New* t1(IndividualTaxData* p) {
    return p->GetMainFormData();
}

void setResult(IndividualTaxData* p, double total, double net, double taxable, double result) {
    t1(p)->setFloat(TaxData_T1New::L150, total);
    t1(p)->setFloat(TaxData_T1New::L236, net);
    t1(p)->setFloat(TaxData_T1New::L260, taxable);
    t1(p)->setFloat(TaxData_T1New::L483, result);
}
} // namespace

class TestFamilyTaxData : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void currentPerson();
    void coupledRule();
    void coupleTaxReturn_data();
    void coupleTaxReturn();
    void newSingleReturn();
    void newCoupledReturn();
    void marriedButNotCoupled();
    void copyAndCompare();
    void dependantEditCountsAsChange();
    void shareSlip();
    void shareSlipRefused();
    void shareForms();
    void jointElectionOnBothSpouses();
    void shortResult_data();
    void shortResult();
    void familyResults();
    void familyStatusZeroSumIsBalanceDue();
    void report();
    void validateSpouseSide();
    void warningsBeforeFiling();
    void changeProvinceOfBoth();
    void spouseSynchronisation();

private:
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void TestFamilyTaxData::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    Prompter::install(m_prompter.get());
}

void TestFamilyTaxData::cleanup() {
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
    Prompter::install(nullptr);
    m_prompter.reset();
}

void TestFamilyTaxData::currentPerson() {
    auto family = newFamily(fillCoupled);
    QCOMPARE(family->getCurIndv(), -2);
    QCOMPARE(family->getCurIndvTaxData(), family->getMainTaxData());
    QCOMPARE(family->getNonCurIndvTaxData(), family->getSpouseTaxData());
    QCOMPARE(family->setCurIndv(-1), -1);
    QCOMPARE(family->getCurIndvTaxData(), family->getSpouseTaxData());
    QCOMPARE(family->getNonCurIndvTaxData(), family->getMainTaxData());
    QCOMPARE(family->setCurIndv(12), -1);
    QCOMPARE(family->setCurIndv(-3), -1);

    // A dependant slot: no current person, and every forwarder does nothing.
    QCOMPARE(family->setCurIndv(4), 4);
    QVERIFY(!family->getCurIndvTaxData());
    QVERIFY(!family->getNonCurIndvTaxData());
    QVERIFY(!family->HasForm(1));
    QCOMPARE(family->GetCountOfForm(1), 0);
    QVERIFY(!family->GetFormData(1, true));
    QVERIFY(!family->NewSlipData(1, 0, 0));
    QVERIFY(!family->NewFormDataItem(118, 0, true, 0, true));
    CString text;
    QVERIFY(!family->getFedStringClaimed(17, text));
    QCOMPARE(family->GetReturnStatusString(0), CString());
    QCOMPARE(family->getMainTaxData()->GetCountOfForm(118), 0);
    QVERIFY(!family->_getIndvTaxData(-3));
    QCOMPARE(family->_getIndvTaxData(-1), family->getSpouseTaxData());
}

void TestFamilyTaxData::coupledRule() {
    auto family = newFamily(fillSingle);
    QVERIFY(family->getSpouseTaxData());
    QVERIFY(!family->IsCoupledReturn());
    family->getSpouseTaxData()->NewFormDataItem(93, 0, true, 0, false);
    QVERIFY(!family->IsCoupledReturn());
    family->getSpouseTaxData()->NewFormDataItem(1, 0, true, 0, false);
    QVERIFY(family->IsCoupledReturn());
}

void TestFamilyTaxData::coupleTaxReturn_data() {
    QTest::addColumn<int>("mainStatus");
    QTest::addColumn<int>("otherStatus");
    QTest::addColumn<int>("mainAfter");
    QTest::addColumn<int>("spouseAfter");
    QTest::newRow("single with common-law") << 2 << 1 << 1 << 1;
    QTest::newRow("both single") << 2 << 2 << 0 << 0;
    QTest::newRow("common-law with single") << 1 << 3 << 1 << 1;
    QTest::newRow("married with common-law") << 0 << 1 << 0 << 0;
}

void TestFamilyTaxData::coupleTaxReturn() {
    QFETCH(int, mainStatus);
    QFETCH(int, otherStatus);
    QFETCH(int, mainAfter);
    QFETCH(int, spouseAfter);
    auto family = newFamily(fillSingle);
    auto other = newFamily(fillSingle, [](PPgDataNewReturnBasic& d) {
        d.fld_FirstName.set("Jean");
        d.fld_bSch7.set(false);
    });
    family->getMainTaxData()->SetMaritalStatus(mainStatus);
    other->getMainTaxData()->SetMaritalStatus(otherStatus);
    const int otherForms = other->getMainTaxData()->GetCountOfForm(0);

    QVERIFY(family->CoupleTaxReturn(other.get()));
    QVERIFY(family->IsCoupledReturn());
    QCOMPARE(family->getMainTaxData()->GetMaritalStatus(), mainAfter);
    QCOMPARE(family->getSpouseTaxData()->GetMaritalStatus(), spouseAfter);
    QVERIFY(family->getMainTaxData()->IsCoupled());
    QVERIFY(family->getSpouseTaxData()->IsCoupled());
    QVERIFY(t1(family->getSpouseTaxData())->isCoupledReturn());
    QCOMPARE(family->getSpouseTaxData()->GetFirstName(), CString("Jean"));
    QCOMPARE(family->getSpouseTaxData()->GetCountOfForm(0), otherForms);
    // The other family is not changed.
    QCOMPARE(other->getMainTaxData()->GetMaritalStatus(), otherStatus);
    QVERIFY(!other->getMainTaxData()->IsCoupled());
}

void TestFamilyTaxData::newSingleReturn() {
    auto family = newFamily(fillSingle, [](PPgDataNewReturnBasic& d) {
        d.fld_bSch11.set(true);
        d.fld_bSch6.set(true);
        d.fld_bT776.set(true);
    });
    IndividualTaxData* main = family->getMainTaxData();
    QCOMPARE(main->GetFirstName(), CString("Marie"));
    QCOMPARE(main->GetSIN(), CString("046454286"));
    QCOMPARE(main->GetProvince(), 9u);
    QCOMPARE(main->GetMaritalStatus(), 2);
    for (ENUMTYPE_FORM type : {1u, 93u, 7u, 12u, 11u, 27u, 119u})
        QVERIFY2(main->GetCountOfForm(type) == 1, qPrintable(QString::number(type)));
    // No Schedule 2 without a spouse.
    QCOMPARE(main->GetCountOfForm(3), 0);
    QVERIFY(!family->IsCoupledReturn());
    QCOMPARE(family->getSpouseTaxData()->GetCountOfForm(0), 0);
    QCOMPARE(family->getDependants()->GetCount(), 12);
}

void TestFamilyTaxData::newCoupledReturn() {
    auto family = newFamily(fillCoupled);
    QVERIFY(family->IsCoupledReturn());
    IndividualTaxData* main = family->getMainTaxData();
    IndividualTaxData* spouse = family->getSpouseTaxData();
    QCOMPARE(spouse->GetFirstName(), CString("Jean"));
    QCOMPARE(spouse->GetSIN(), CString("193456787"));
    QCOMPARE(spouse->GetDOB(), QDate(1973, 9, 30));
    QCOMPARE(spouse->GetSpouseFirstName(), CString("Marie"));
    QCOMPARE(main->GetSpouseFirstName(), CString("Jean"));
    QCOMPARE(main->GetSpouseSIN(), CString("193456787"));
    QVERIFY(main->IsCoupled() && spouse->IsCoupled());
    // The optional forms go to both; Schedule 2 with its Ontario twin for a married couple.
    for (IndividualTaxData* p : {main, spouse})
        for (ENUMTYPE_FORM type : {7u, 12u, 3u, 26u})
            QVERIFY2(p->GetCountOfForm(type) == 1, qPrintable(QString::number(type)));
}

void TestFamilyTaxData::marriedButNotCoupled() {
    auto family =
        newFamily(fillCoupled, [](PPgDataNewReturnBasic& d) { d.fld_Coupled.set(false); });
    QVERIFY(!family->IsCoupledReturn());
    QCOMPARE(family->getMainTaxData()->GetSpouseFirstName(), CString("Jean"));
    QCOMPARE(family->getMainTaxData()->GetCountOfForm(3), 1);
}

void TestFamilyTaxData::copyAndCompare() {
    auto family = newCoupledFamily();
    CFamilyTaxData copy(0);
    copy = *family;
    QVERIFY(copy == *family);
    QVERIFY(!(copy != *family));
    QCOMPARE(copy.getCurIndv(), family->getCurIndv());

    t1(copy.getSpouseTaxData())->setFloat(TaxData_T1New::L101, 1.0);
    QVERIFY(copy != *family);
    QVERIFY(copy.softCopy(*family));
    QVERIFY(copy == *family);
}

void TestFamilyTaxData::dependantEditCountsAsChange() {
    auto family = newSingleFamily();
    CFamilyTaxData copy(0);
    copy = *family;
    QVERIFY(!(copy != *family));
    copy.getDependants()->GetAt(3)->infirm = true;
    QVERIFY(copy != *family);
    QVERIFY(!(copy == *family));
}

void TestFamilyTaxData::shareSlip() {
    auto family = newFamily(fillCoupled);
    IndividualTaxData* main = family->getMainTaxData();
    IndividualTaxData* spouse = family->getSpouseTaxData();
    STRUCT_SLIPDATA_ITEM_2004* t5 = main->NewSlipData(8, 0, 0);
    fillFields(*t5->slip, 3);
    const int nextSpouseId = spouse->PeekNextUniqueID();

    QVERIFY(family->ShareTaxSlipWithSpouse(t5->slip, 0));
    QVERIFY(family->IsTaxSlipSharedWithSpouse(t5->slip));
    QCOMPARE(t5->sharedId, nextSpouseId);
    CTaxData_Form* twin = spouse->GetSlipData(8, nextSpouseId, false);
    QVERIFY(twin);
    QCOMPARE(spouse->GetSharedSlipID(twin), t5->id);
    QVERIFY(!twin->isDataDifferent(t5->slip));

    family->UnShareTaxSlipWithSpouse(t5->slip);
    QCOMPARE(t5->sharedId, 0);
    QCOMPARE(spouse->GetSharedSlipID(twin), 0);
    QVERIFY(!family->IsTaxSlipSharedWithSpouse(t5->slip));

    // Linking to a slip the spouse already holds.
    QVERIFY(family->ShareTaxSlipWithSpouse(t5->slip, nextSpouseId));
    QCOMPARE(spouse->GetSharedSlipID(twin), t5->id);
    QVERIFY(!family->ShareTaxSlipWithSpouse(t5->slip, 999));
}

void TestFamilyTaxData::shareSlipRefused() {
    auto family = newFamily(fillCoupled);
    STRUCT_SLIPDATA_ITEM_2004* t4 = family->getMainTaxData()->NewSlipData(1, 0, 0);
    const size_t spouseSlips = family->getSpouseTaxData()->GetSlipList().size();
    QVERIFY(!family->ShareTaxSlipWithSpouse(t4->slip, 0));
    QCOMPARE(family->getSpouseTaxData()->GetSlipList().size(), spouseSlips);
    // On a single return there is nobody to share with.
    auto single = newFamily(fillSingle);
    STRUCT_SLIPDATA_ITEM_2004* t5 = single->getMainTaxData()->NewSlipData(8, 0, 0);
    QVERIFY(single->ShareTaxSlipWithSpouse(t5->slip, 0));
    QVERIFY(!single->IsTaxSlipSharedWithSpouse(t5->slip));
}

void TestFamilyTaxData::shareForms() {
    auto family = newFamily(fillCoupled);
    IndividualTaxData* main = family->getMainTaxData();
    IndividualTaxData* spouse = family->getSpouseTaxData();

    // A single form (T1135): the spouse's form of the type, made when missing.
    STRUCT_FORMDATA_ITEM_2004* t1135 = main->NewFormDataItem(101, 0, true, 0, true);
    QVERIFY(family->ShareTaxFormWithSpouse(t1135->form, 0));
    STRUCT_FORMDATA_ITEM_2004* partner = spouse->GetFormDataItem(101, false);
    QVERIFY(partner);
    QCOMPARE(partner->sharedId, t1135->id);
    QCOMPARE(t1135->sharedId, partner->id);
    QVERIFY(family->IsTaxFormSharedWithSpouse(t1135->form));

    // A Selected Financial Data form (T2125) without a partner: a copy with a new id.
    STRUCT_FORMDATA_ITEM_2004* t2125 = main->NewFormDataItem(125, 0, true, 0, true);
    fillFields(*t2125->form, 8);
    const int linkId = spouse->PeekNextUniqueID();
    QVERIFY(family->ShareTaxFormWithSpouse(t2125->form, 0));
    CTaxData_Form* copy = spouse->GetFormData(125, linkId);
    QVERIFY(copy);
    QCOMPARE(spouse->GetSharedFormID(copy), t2125->id);
    QCOMPARE(t2125->sharedId, linkId);
    QVERIFY(!copy->isDataDifferent(t2125->form));

    family->UnShareTaxFormWithSpouse(t2125->form);
    QCOMPARE(spouse->GetSharedFormID(copy), 0);
    QCOMPARE(t2125->sharedId, 0);
    // With a named partner that does not exist: refused.
    QVERIFY(!family->ShareTaxFormWithSpouse(t2125->form, 4711));
    // A form that cannot be shared.
    QVERIFY(!family->ShareTaxFormWithSpouse(t1(main), 0));
}

void TestFamilyTaxData::jointElectionOnBothSpouses() {
    auto family = newFamily(fillCoupled);
    QVERIFY(family->NewFormDataItem(118, 0, true, 0, true));
    QCOMPARE(family->getMainTaxData()->GetCountOfForm(118), 1);
    QCOMPARE(family->getSpouseTaxData()->GetCountOfForm(118), 1);
    QVERIFY(family->setFedAmount(10321, 0, 7500.0));
    QVERIFY(family->setFedAmount(10322, 1, 0.0));
    for (IndividualTaxData* p : {family->getMainTaxData(), family->getSpouseTaxData()}) {
        CTaxData_Form* t1032 = p->GetFormData(118, false);
        QCOMPARE(t1032->getFloat(TaxData_T1032_New::fSplitAmount), 7500.0);
        QCOMPARE(t1032->getBool(TaxData_T1032_New::fElection), true);
    }
    // A single return adds it to the taxpayer only.
    auto single = newFamily(fillSingle);
    single->NewFormDataItem(118, 0, true, 0, true);
    QCOMPARE(single->getSpouseTaxData()->GetCountOfForm(118), 0);
}

void TestFamilyTaxData::shortResult_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("balance due") << 120.456 << "Ana [Bal. Due: 120.46]";
    QTest::newRow("refund") << -75.5 << "Ana [Refund: 75.50]";
    QTest::newRow("zero") << 0.0 << "Ana [Refund: 0.00]";
}

void TestFamilyTaxData::shortResult() {
    QFETCH(double, amount);
    QFETCH(QString, text);
    CString out;
    getShortResult("Ana", amount, out);
    QCOMPARE(out.toQString(), text);
}

void TestFamilyTaxData::familyResults() {
    auto family = newFamily(fillCoupled);
    setResult(family->getMainTaxData(), 60000, 55000, 54000, 250.0);
    setResult(family->getSpouseTaxData(), 40000, 38000, 37000, -400.0);
    CString main, spouse, both;
    family->getFamilyResult(main, spouse, both);
    QCOMPARE(main, CString("Marie [Bal. Due: 250.00]"));
    QCOMPARE(spouse, CString("Jean [Refund: 400.00]"));
    QCOMPARE(both, CString("Family [Refund: 150.00]"));
    family->getFamilyFullName(main, spouse);
    QCOMPARE(main, CString("Marie Tremblay"));
    QCOMPARE(spouse, CString("Jean Tremblay"));
    double a = 0, b = 0, c = 0;
    family->GetFamilyReturnStatus(a, b, c);
    QCOMPARE(a, 250.0);
    QCOMPARE(b, -400.0);
    QCOMPARE(c, -150.0);
    QCOMPARE(family->GetFamilyReturnStatusString(),
             CString("[Total Income]=100000.00 [Net Income]=93000.00 [Taxable Income]=91000.00 "
                     "[Refund]=150.00"));
    QCOMPARE(family->GetReturnFileNameWithoutSuffix(), CString("Marie_Tremblay_Jean_Tremblay"));

    auto single = newFamily(fillSingle);
    setResult(single->getMainTaxData(), 1, 1, 1, 80.0);
    single->getFamilyResult(main, spouse, both);
    QCOMPARE(main, CString("Marie [Bal. Due: 80.00]"));
    QVERIFY(spouse.IsEmpty() && both.IsEmpty());
    single->GetFamilyReturnStatus(a, b, c);
    QCOMPARE(a, 80.0);
    QCOMPARE(b, 0.0);
    QCOMPARE(c, 80.0);
    QCOMPARE(single->GetReturnFileNameWithoutSuffix(), CString("Marie_Tremblay"));
}

void TestFamilyTaxData::familyStatusZeroSumIsBalanceDue() {
    auto family = newFamily(fillCoupled);
    setResult(family->getMainTaxData(), 10, 10, 10, 125.0);
    setResult(family->getSpouseTaxData(), 20, 20, 20, -125.0);
    QCOMPARE(family->GetFamilyReturnStatusString(),
             CString("[Total Income]=30.00 [Net Income]=30.00 [Taxable Income]=30.00 "
                     "[Balance Due]=0.00"));
    CString main, spouse, both;
    family->getFamilyResult(main, spouse, both);
    QCOMPARE(both, CString("Family [Refund: 0.00]"));
}

void TestFamilyTaxData::report() {
    auto family = newFamily(fillCoupled);
    QString text = "before ";
    t1(family->getMainTaxData())->setInt(TaxData_T1New::fFilingStatus, 1);
    t1(family->getSpouseTaxData())->setInt(TaxData_T1New::fFilingStatus, 3);
    family->getReport(0, text);
    QCOMPARE(text, QString("before "));

    t1(family->getMainTaxData())->setInt(TaxData_T1New::fFilingStatus, 0);
    t1(family->getSpouseTaxData())->setInt(TaxData_T1New::fFilingStatus, 2);
    family->getReport(0, text);
    QCOMPARE(text,
             QString("before Marie Tremblay: (not filed/unknown)  Jean Tremblay: (amended)  "));

    auto single = newFamily(fillSingle);
    QString alone;
    single->getReport(0, alone);
    QCOMPARE(alone, QString("Marie Tremblay: (not filed/unknown)  "));
}

void TestFamilyTaxData::validateSpouseSide() {
    auto single = newFamily(fillSingle);
    std::list<_STRUCT_FORM_VALIDATE_INFO*> records;
    CString name = "unchanged";
    QCOMPARE(single->ValidateTaxReturn(1, records, name, true, true), 0);
    QVERIFY(records.empty());
    std::list<CString> texts;
    QCOMPARE(single->ValidateWithCoupled(1, texts, false), 0);

    auto family = newFamily(fillCoupled);
    family->ValidateTaxReturn(1, records, name, true, true);
    QCOMPARE(name, CString("Jean Tremblay"));
    QVERIFY(!records.empty());
    QCOMPARE(records.back()->kind, 5);
    QCOMPARE(records.back()->type, 0);
    for (auto* r : records)
        delete r;
}

void TestFamilyTaxData::warningsBeforeFiling() {
    // A single parent with an infirm child and no claim at field 30500.
    auto family = newFamily(fillSingle);
    DependantInfo* child = family->getDependants()->GetAt(0);
    child->firstName = "Lea";
    child->birthDate = QDate(2015, 3, 1);
    child->relationship = 1;
    child->infirm = true;

    // The questions are asked over the main window.
    QWidget mainWindow;
    PromptedQuestions::setMainWindow(&mainWindow);
    m_prompter->answer(QMessageBox::Yes).answer(QMessageBox::No);
    QVERIFY(!family->AnyMsgBeforeNetfile(1, false));
    PromptedQuestions::setMainWindow(nullptr);
    QCOMPARE(m_prompter->titles(), (QStringList{"Varnook 2022", "Varnook Warning Message"}));
    for (const ScriptedPrompter::Seen& seen : m_prompter->seen())
        QCOMPARE(seen.parent, &mainWindow);
    QCOMPARE(m_prompter->texts().at(0),
             QString("Each return must be efiled with a unique DCN? Please confirm this return "
                     "has a unique DCN in form T183 and proceed."));
    QCOMPARE(m_prompter->texts().at(1),
             QString("You may be eligible to claim Canada caregiver amount for infirm children "
                     "under age 18 at field 30500."));

    // Re-filing skips the first question; both spouses claiming at 30500 are warned.
    auto couple = newFamily(fillCoupled);
    t1(couple->getMainTaxData())->setFloat(TaxData_T1New::L367, 2350.0);
    t1(couple->getSpouseTaxData())->setFloat(TaxData_T1New::L367, 2350.0);
    ScriptedPrompter second;
    Prompter::install(&second);
    // The current person's own questions follow; declining the first of them (direct deposit,
    // as there is no T1DD) stops there.
    second.answer(QMessageBox::Yes).dialog([](QDialog*) { return 0; });
    QVERIFY(!couple->AnyMsgBeforeNetfile(1, true));
    QCOMPARE(second.texts(),
             (QStringList{"As married or common-law, each child eligible for field 30500 can "
                          "only be claimed by one person.",
                          "CYesNoContinueDlg"}));
    QVERIFY2(second.problems().isEmpty(), qPrintable(second.problems()));
    Prompter::install(m_prompter.get());
}

void TestFamilyTaxData::changeProvinceOfBoth() {
    auto family = newFamily(fillCoupled);
    family->ChangeProvince(9, 2, 1);
    QCOMPARE(family->getMainTaxData()->GetProvince(), 2u);
    QCOMPARE(family->getSpouseTaxData()->GetProvince(), 2u);
    std::list<unsigned> active;
    family->GetActiveProvinces(active);
    QCOMPARE(active, std::list<unsigned>{2});

    family->setCurIndv(-1);
    family->ChangeProvince(2, 1, 0);
    QCOMPARE(family->getMainTaxData()->GetProvince(), 2u);
    QCOMPARE(family->getSpouseTaxData()->GetProvince(), 1u);
}

void TestFamilyTaxData::spouseSynchronisation() {
    auto family = newFamily(fillCoupled);
    t1(family->getMainTaxData())->setText(TaxData_T1New::fStreet, "12 Elm Street");
    QCOMPARE(family->SyncMailingAddrToSpouseReturn(), 1);
    QCOMPARE(t1(family->getSpouseTaxData())->getText(TaxData_T1New::fStreet),
             CString("12 Elm Street"));

    QCOMPARE(family->SyncT778ToSpouseReturn(), 1);
    family->getMainTaxData()->NewFormDataItem(13, 0, true, 0, true);
    family->getSpouseTaxData()->NewFormDataItem(13, 0, true, 0, true);
    QCOMPARE(family->SyncT778ToSpouseReturn(), 0);

    auto single = newFamily(fillSingle);
    QCOMPARE(single->SyncMailingAddrToSpouseReturn(), 0);
    QCOMPARE(single->SyncT778ToSpouseReturn(), 0);
    QCOMPARE(single->CopyTaxPreparerInfo(), 0);
}

QTEST_MAIN(TestFamilyTaxData)
#include "tst_familytaxdata.moc"
