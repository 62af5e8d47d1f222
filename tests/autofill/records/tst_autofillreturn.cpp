// Applying a downloaded tax-data record to a real return: the slips, schedules and carry-forward
// amounts it writes, what the options let through, the recalculated refund, and that a second
// application replaces what the first one made.

#include "cfamilytaxdata.h"
#include "dataafr.h"
#include "familyfixtures.h"
#include "individualtaxdata.h"
#include "interviews.h"
#include "mydatastream.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxdata_t1new.h"
#include "taxdataitems.h"
#include "tddtaxdataoneperson.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>
#include <tinyxml.h>

namespace {

using T1 = TaxData_T1New;
using Sch3 = CTaxData_Schedule_3;

QByteArray fixture(const char* name) {
    QFile f(QDir(qEnvironmentVariable("VARNOOK_FIXTURES")).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<TDDTaxDataOnePerson> parse(const QByteArray& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.constData());
    auto person = std::make_unique<TDDTaxDataOnePerson>(0);
    if (!doc.RootElement() || person->parseXMLData(doc.RootElement()) != 0)
        return nullptr;
    return person;
}

// A record of the given summary and slip elements.
std::unique_ptr<TDDTaxDataOnePerson> record(const char* summary, const char* slips) {
    return parse(QByteArray("<Item><IndividualTaxpayerIdentifier>x</IndividualTaxpayerIdentifier>"
                            "<Summary>") +
                 summary + "</Summary><Slips>" + slips + "</Slips></Item>");
}

const char* const kT4 = "<T4Slip><EmployerName>Acme</EmployerName><A boxNumber=\"10\">ON</A>"
                        "<A boxNumber=\"14\">60000.00</A><A boxNumber=\"16\">3220.50</A>"
                        "<A boxNumber=\"18\">948.00</A><A boxNumber=\"22\">10000.00</A></T4Slip>";

// The fill option and the ticked boxes, by field name.
void choose(DataAFR& d, int option, const QStringList& ticked = {}) {
    d.fld_iFillOption.set(option);
    for (const QString& name : ticked)
        d.getField(name)->setText("1");
}

QByteArray body(CTaxData_Form* f) {
    QByteArray bytes;
    MyDataStream s(&bytes, QIODevice::WriteOnly);
    f->serialize(IndividualTaxData::kFileVersion, CString(fixtures::kKey), s);
    return bytes;
}

// The person's forms, slips and interviews in list order, each as its type, its auto-filled
// mark and its serialised body; ids and the id counter are left out, as a second application
// takes new ids by design.
QList<QByteArray> contents(IndividualTaxData& p) {
    QList<QByteArray> out;
    for (auto* f : p.GetFormList())
        out << "form " + QByteArray::number(f->formType) + body(f->form);
    for (auto* s : p.GetSlipList())
        out << "slip " + QByteArray::number(s->slipType) + body(s->slip);
    for (auto* w : p.GetWizList())
        out << "interview " + QByteArray::number(w->wizType) + body(w->data);
    return out;
}

template <class T> QList<T*> formsOf(IndividualTaxData& p, ENUMTYPE_FORM type) {
    QList<T*> out;
    for (auto* f : p.GetFormList())
        if (f->formType == type)
            out << dynamic_cast<T*>(f->form);
    return out;
}

TaxData_LastYearAmounts* lastYear(IndividualTaxData& p) {
    for (auto* w : p.GetWizList())
        if (w->wizType == WizardType::LastYearAmounts)
            return dynamic_cast<TaxData_LastYearAmounts*>(w->data);
    return nullptr;
}

QList<int> slipTypes(IndividualTaxData& p) {
    QList<int> out;
    for (auto* s : p.GetSlipList())
        out << int(s->slipType);
    return out;
}

} // namespace

class TstAutoFillReturn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void appliesEveryPart();
    void refundFollowsTheOptions_data();
    void refundFollowsTheOptions();
    void secondApplicationReplacesTheFirst();
    void optionsLimitWhatIsDroppedAndAdded();
    void schedule7AndRepaymentsNeedAnAmount_data();
    void schedule7AndRepaymentsNeedAnAmount();
};

void TstAutoFillReturn::initTestCase() {
    fixtures::useBuiltModules();
    QVERIFY(parse(fixture("autofill.xml")));
}

void TstAutoFillReturn::appliesEveryPart() {
    auto family = fixtures::newFamily(false, 9);
    IndividualTaxData& p = *family->getMainTaxData();
    CTaxData_Form* handT5 = fixtures::addSlip(p, SlipType::T5, {{13, 40.0}}, "Bank");
    QVERIFY(lastYear(p));
    auto data = parse(fixture("autofill.xml"));
    DataAFR options;
    choose(options, 0);
    QCOMPARE(family->AutoFillReturn(*data, &options), 0);

    // Slips: the hand-entered one stays first; the record's slips with a slip class follow in
    // record order, marked; T5008 and RRSP receipts make none.
    QCOMPARE(slipTypes(p), (QList<int>{8, 1, 13, 23}));
    QCOMPARE(p.GetSlipList().front()->slip, handT5);
    QVERIFY(!handT5->isAutoFilled());
    for (auto* s : p.GetSlipList())
        QCOMPARE(s->slip->isAutoFilled(), s->slip != handT5);
    CTaxData_Form* t4 = (*std::next(p.GetSlipList().begin()))->slip;
    QCOMPARE(t4->getText(fSlipIssuer).toQString(), QString("Acme & Co"));
    QCOMPARE(t4->getInt(CSlipData_T4::fProvince), 9);
    QCOMPARE(t4->getFloat(14), 60000.0);

    // Schedule 3: one row per T5008, in record order.
    const auto sch3 = formsOf<Sch3>(p, FormType::Sch3);
    QCOMPARE(sch3.size(), 1);
    QCOMPARE(sch3[0]->equityRowCount(), 2);
    QCOMPARE(sch3[0]->getInt(Sch3::fEquityRows), 2);
    QCOMPARE(sch3[0]->getText(Sch3::equityId(0, Sch3::rDescription)).toQString(),
             QString("ACME SHARES"));
    QCOMPARE(sch3[0]->getFloat(Sch3::equityId(0, Sch3::rUnits)), 10.0);
    QCOMPARE(sch3[0]->getFloat(Sch3::equityId(0, Sch3::rProceeds)), 1500.0);
    QCOMPARE(sch3[0]->getFloat(Sch3::equityId(0, Sch3::rCost)), 1000.0);
    QCOMPARE(sch3[0]->getText(Sch3::equityId(1, Sch3::rDescription)).toQString(),
             QString("XYZ FUND"));
    QCOMPARE(sch3[0]->getFloat(Sch3::L15199), 300.0); // 500 gain, 200 loss, recalculated

    // One business statement for the T1204: boxes 82 and 84 as gross income.
    const auto t2125 = formsOf<TaxData_T2125_New>(p, FormType::T2125);
    QCOMPARE(t2125.size(), 1);
    QVERIFY(t2125[0]->isAutoFilled());
    QCOMPARE(t2125[0]->getText(TaxData_T2125_New::fBusiness).toQString(),
             QString("Government Service Contract"));
    QCOMPARE(t2125[0]->getInt(TaxData_T2125_New::fKind), 0);
    QCOMPARE(t2125[0]->getFloat(TaxData_T2125_New::L8299), 1000.0);

    // Schedule 7: receipts with an indicator below 0.1 are the taxpayer's own.
    const auto sch7 = formsOf<TaxData_Sch7>(p, FormType::Sch7);
    QCOMPARE(sch7.size(), 1);
    QCOMPARE(sch7[0]->getFloat(TaxData_Sch7::fContribJanMar), 300.0);
    QCOMPARE(sch7[0]->getFloat(TaxData_Sch7::fContribMarDec), 1300.0);
    QCOMPARE(sch7[0]->getFloat(TaxData_Sch7::fSpouseContribJanMar), 0.0);
    QCOMPARE(sch7[0]->getFloat(TaxData_Sch7::fSpouseContribMarDec), 500.0);
    QCOMPARE(sch7[0]->getFloat(TaxData_Sch7::fLimit), 15000.0);
    QCOMPARE(sch7[0]->getFloat(TaxData_Sch7::fUnused), 250.0);

    // Tuition of 2021 (not 2020), on Schedule 11, the interview and the T1.
    auto* s11 = dynamic_cast<TaxData_Sch11*>(p.GetFormData(FormType::Sch11, false));
    QVERIFY(s11);
    QCOMPARE(s11->getFloat(TaxData_Sch11::fUnusedFed), 2500.0);
    QCOMPARE(s11->getFloat(TaxData_Sch11::fTrainingLimit), 750.0);
    TaxData_LastYearAmounts* ly = lastYear(p);
    QCOMPARE(ly->getFloat(TaxData_LastYearAmounts::fUnusedFedTuition), 2500.0);
    QCOMPARE(ly->getFloat(TaxData_LastYearAmounts::fUnusedProvTuition), 1800.0);
    QCOMPARE(ly->getFloat(TaxData_LastYearAmounts::fRRSPLimit), 15000.0);
    QCOMPARE(ly->getFloat(TaxData_LastYearAmounts::fUnusedRRSP), 250.0);
    // Repayments of 2022, not 2021.
    QCOMPARE(ly->getFloat(TaxData_LastYearAmounts::fHBPRequired), 600.0);
    QCOMPARE(ly->getFloat(TaxData_LastYearAmounts::fLLPRequired), 400.0);

    TaxData_T1New* t1 = p.GetMainFormData();
    QCOMPARE(t1->getFloat(476), 500.0);
    QCOMPARE(t1->getFloat(T1::fUnusedFedTuition), 2500.0);
    QCOMPARE(t1->getFloat(T1::fUnusedProvTuition), 1800.0);
    QCOMPARE(t1->getFloat(T1::fHBPMinimum), 600.0);
    QCOMPARE(t1->getFloat(T1::fLLPMinimum), 400.0);
    QCOMPARE(t1->getInt(T1::fAutoFillIndicator), 1);
    QCOMPARE(t1->getDate(T1::fAutoFillDate), QDate::currentDate());
}

void TstAutoFillReturn::refundFollowsTheOptions_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<double>("refund");
    QTest::addColumn<double>("employment");
    // An Ontario T4 of 60,000 with 10,000 deducted leaves a refund of 57.93 (worked out in
    // tst_taxreturn2022: payable 9,942.07); the 500 of instalments add to it. An empty return
    // pays no tax, so instalments alone come back whole.
    QTest::newRow("everything") << 0 << QStringList() << 557.93 << 60000.0;
    QTest::newRow("everything, whatever is ticked")
        << 0 << QStringList{"fld_bT5"} << 557.93 << 60000.0;
    QTest::newRow("the T4 only") << 1 << QStringList{"fld_bT4"} << 57.93 << 60000.0;
    QTest::newRow("the instalments only") << 1 << QStringList{"fld_bInstalment"} << 500.0 << 0.0;
    QTest::newRow("nothing ticked") << 1 << QStringList() << 0.0 << 0.0;
    // -1 (never chosen) acts as 1: the boxes decide.
    QTest::newRow("option never chosen") << -1 << QStringList{"fld_bT4"} << 57.93 << 60000.0;
}

void TstAutoFillReturn::refundFollowsTheOptions() {
    QFETCH(int, option);
    QFETCH(QStringList, ticked);
    QFETCH(double, refund);
    QFETCH(double, employment);
    auto family = fixtures::newFamily(false, 9);
    family->Calculate(-1, nullptr);
    TaxData_T1New* t1 = family->getMainTaxData()->GetMainFormData();
    QCOMPARE(t1->getFloat(T1::L484), 0.0);
    auto data = record("<InstalmentAmount>500.00</InstalmentAmount>", kT4);
    QVERIFY(data);
    DataAFR options;
    choose(options, option, ticked);
    family->AutoFillReturn(*data, &options);
    QCOMPARE(qRound(t1->getFloat(T1::L101) * 100), qRound(employment * 100));
    QCOMPARE(qRound(t1->getFloat(T1::L484) * 100), qRound(refund * 100));
    QCOMPARE(t1->getFloat(T1::L485), 0.0);
    QCOMPARE(t1->getInt(T1::fAutoFillIndicator), 1);
}

void TstAutoFillReturn::secondApplicationReplacesTheFirst() {
    // A return with a hand-entered slip and a hand-entered Schedule 3 row before the fill.
    auto prepare = [] {
        auto family = fixtures::newFamily(false, 9);
        IndividualTaxData& p = *family->getMainTaxData();
        fixtures::addSlip(p, SlipType::T5, {{13, 40.0}}, "Bank");
        auto* s3 = dynamic_cast<Sch3*>(p.GetFormData(FormType::Sch3, true));
        s3->AllocateMoreEquityEntries(1);
        s3->setText(Sch3::equityId(0, Sch3::rDescription), "Cottage shares");
        s3->setFloat(Sch3::equityId(0, Sch3::rProceeds), 2000.0);
        return family;
    };
    auto data = parse(fixture("autofill.xml"));
    DataAFR options;
    choose(options, 0);
    auto once = prepare();
    once->AutoFillReturn(*data, &options);
    auto twice = prepare();
    twice->AutoFillReturn(*data, &options);
    twice->AutoFillReturn(*data, &options);

    IndividualTaxData& p = *twice->getMainTaxData();
    const auto sch3 = formsOf<Sch3>(p, FormType::Sch3);
    QCOMPARE(sch3.size(), 1);
    QCOMPARE(sch3[0]->equityRowCount(), 3); // the hand row and the two T5008 rows, once
    QCOMPARE(sch3[0]->getText(Sch3::equityId(0, Sch3::rDescription)).toQString(),
             QString("Cottage shares"));
    QCOMPARE(formsOf<TaxData_T2125_New>(p, FormType::T2125).size(), 1);
    QCOMPARE(slipTypes(p), (QList<int>{8, 1, 13, 23}));
    QCOMPARE(contents(p), contents(*once->getMainTaxData()));
    QCOMPARE(p.GetMainFormData()->getFloat(T1::L150),
             once->getMainTaxData()->GetMainFormData()->getFloat(T1::L150));

    // A record with fewer T5008 slips takes the earlier rows' place; hand rows stay.
    auto fewer = record("", "<T5008Slip><A boxNumber=\"17\">NEW</A><A boxNumber=\"21\">10</A>"
                            "</T5008Slip>");
    twice->AutoFillReturn(*fewer, &options);
    QCOMPARE(sch3[0]->getText(Sch3::equityId(0, Sch3::rDescription)).toQString(),
             QString("Cottage shares"));
    QCOMPARE(sch3[0]->getText(Sch3::equityId(1, Sch3::rDescription)).toQString(), QString("NEW"));
    QCOMPARE(sch3[0]->getText(Sch3::equityId(2, Sch3::rDescription)).toQString(), QString());
    QCOMPARE(sch3[0]->getFloat(Sch3::equityId(2, Sch3::rProceeds)), 0.0);
    // No T1204 this time: the earlier statement goes with the earlier slips.
    QCOMPARE(formsOf<TaxData_T2125_New>(p, FormType::T2125).size(), 0);
}

void TstAutoFillReturn::optionsLimitWhatIsDroppedAndAdded() {
    auto family = fixtures::newFamily(false, 9);
    IndividualTaxData& p = *family->getMainTaxData();
    fixtures::addT4(p, 1000.0, "By hand");
    CTaxData_Form* earlierT5 = fixtures::addSlip(p, SlipType::T5, {{13, 5.0}}, "Earlier fill");
    earlierT5->setAutoFilled(true);
    CTaxData_Form* earlierT4 = fixtures::addSlip(p, SlipType::T4, {{14, 5.0}}, "Earlier fill");
    earlierT4->setAutoFilled(true);
    auto data = parse(fixture("autofill.xml"));

    // Nothing ticked: nothing dropped or added, only the T1's mark.
    DataAFR none;
    choose(none, 1);
    family->AutoFillReturn(*data, &none);
    QCOMPARE(slipTypes(p), (QList<int>{1, 8, 1}));
    QVERIFY(formsOf<Sch3>(p, FormType::Sch3).isEmpty());
    QVERIFY(formsOf<TaxData_Sch7>(p, FormType::Sch7).isEmpty());
    QCOMPARE(p.GetMainFormData()->getInt(T1::fAutoFillIndicator), 1);
    QCOMPARE(p.GetMainFormData()->getFloat(476), 0.0);

    // T4 ticked: the earlier T4 is replaced, the earlier T5 and the hand T4 stay.
    DataAFR t4;
    choose(t4, 1, {"fld_bT4", "fld_bRRSPContribution"});
    family->AutoFillReturn(*data, &t4);
    QCOMPARE(slipTypes(p), (QList<int>{1, 8, 1}));
    QCOMPARE((*std::next(p.GetSlipList().begin()))->slip, earlierT5);
    QCOMPARE(p.GetSlipList().back()->slip->getFloat(14), 60000.0);
    QVERIFY(formsOf<Sch3>(p, FormType::Sch3).isEmpty());
    QVERIFY(formsOf<TaxData_T2125_New>(p, FormType::T2125).isEmpty());
    // The receipts are governed by their own box, not by a slip type.
    QCOMPARE(formsOf<TaxData_Sch7>(p, FormType::Sch7).size(), 1);
}

void TstAutoFillReturn::schedule7AndRepaymentsNeedAnAmount_data() {
    QTest::addColumn<QByteArray>("summary");
    QTest::addColumn<QByteArray>("slips");
    QTest::addColumn<bool>("schedule7");
    QTest::addColumn<double>("hbp");
    const QByteArray receipt = "<RRSPContributionReceiptSlip><CurrentYearRRSPContributionAmount>"
                               "%1</CurrentYearRRSPContributionAmount>"
                               "</RRSPContributionReceiptSlip>";
    QTest::newRow("receipts below a cent")
        << QByteArray() << QString(receipt).arg("0.008").toUtf8() << false << 0.0;
    QTest::newRow("a receipt of a cent")
        << QByteArray() << QString(receipt).arg("0.009").toUtf8() << true << 0.0;
    QTest::newRow("a negative limit")
        << QByteArray("<RegisteredRetirementSavingsPlan><DeductionLimitAmount>-50"
                      "</DeductionLimitAmount></RegisteredRetirementSavingsPlan>")
        << QByteArray() << false << 0.0;
    QTest::newRow("repayments of other years only")
        << QByteArray("<HomeBuyerPlan><HomeBuyerPlanRequiredRepaymentAmount><RequiredRepayment "
                      "year=\"2021\">800</RequiredRepayment><RequiredRepayment year=\"2023\">900"
                      "</RequiredRepayment></HomeBuyerPlanRequiredRepaymentAmount></HomeBuyerPlan>")
        << QByteArray() << false << 0.0;
    QTest::newRow("a repayment for 2022")
        << QByteArray("<HomeBuyerPlan><HomeBuyerPlanRequiredRepaymentAmount><RequiredRepayment "
                      "year=\"2022\">800</RequiredRepayment></HomeBuyerPlanRequiredRepaymentAmount>"
                      "</HomeBuyerPlan>")
        << QByteArray() << false << 800.0;
}

void TstAutoFillReturn::schedule7AndRepaymentsNeedAnAmount() {
    QFETCH(QByteArray, summary);
    QFETCH(QByteArray, slips);
    QFETCH(bool, schedule7);
    QFETCH(double, hbp);
    auto family = fixtures::newFamily(false, 9);
    IndividualTaxData& p = *family->getMainTaxData();
    p.GetMainFormData()->setFloat(T1::fHBPMinimum, 123.0);
    auto data = record(summary.constData(), slips.constData());
    QVERIFY(data);
    DataAFR options;
    choose(options, 0);
    family->AutoFillReturn(*data, &options);
    QCOMPARE(formsOf<TaxData_Sch7>(p, FormType::Sch7).size(), schedule7 ? 1 : 0);
    // Without a 2022 repayment the amount entered before stays.
    QCOMPARE(p.GetMainFormData()->getFloat(T1::fHBPMinimum), hbp > 0 ? hbp : 123.0);
}

QTEST_MAIN(TstAutoFillReturn)
#include "tst_autofillreturn.moc"
