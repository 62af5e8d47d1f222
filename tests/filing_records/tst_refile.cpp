// Re-filing: the rules that forbid it, freezing the summary as filed, taking the mark away, and
// the check before an amended return is sent.

#include "validationfixture.h"

#include "formtypes.h"

#include "cfamilytaxdata.h"
#include "familyfixtures.h"
#include "ppgdatanewreturnbasic.h"
#include "refile.h"
#include "taxdata_t1ksnew.h"

#include <QtTest>

using namespace vfix;
using T1 = TaxData_T1New;

namespace {
const char* const kBankrupt = "Re-File cannot change a return with regard to bankruptcy.";
const char* const kMoved = "Re-File is not allowed for tax return of an immigrant or emmigrant in "
                           "the tax year.";
const char* const kSurvey = "Re-File data return file doesn't function properly, please send "
                            "return file to Varnook support for help.";

std::unique_ptr<IndividualTaxData> filedPerson(DependantInfoStruct* deps, double rate) {
    auto p = cleanPerson(deps);
    t1Of(*p)->setInt(T1::fFilingStatus, 1);
    addForm(*p, FormType::Summary)->setFloat(TaxData_T1KSNew::fRate, rate);
    return p;
}
} // namespace

class TestReFile : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void prepareFreezesTheSummary();
    void prepareWithoutSummaryChangesNothing();
    void unsetKeepsStatusAndFrozenSummary();
    void survey_data();
    void survey();
    void compareMapLookUp();
    void familyWorksOnTheCurrentPerson();
};

void TestReFile::rules_data() {
    QTest::addColumn<bool>("bankrupt");
    QTest::addColumn<bool>("postBankrupt");
    QTest::addColumn<QDate>("entry");
    QTest::addColumn<QDate>("departure");
    QTest::addColumn<QStringList>("expected");
    const QDate none;
    QTest::newRow("ordinary") << false << false << none << none << QStringList();
    QTest::newRow("bankrupt and immigrant: one message")
        << true << false << QDate(2022, 3, 1) << none << QStringList(kBankrupt);
    QTest::newRow("post-bankrupt") << false << true << none << none << QStringList(kBankrupt);
    QTest::newRow("immigrant") << false << false << QDate(2022, 3, 1) << none
                               << QStringList(kMoved);
    QTest::newRow("emigrant") << false << false << none << QDate(2022, 10, 1)
                              << QStringList(kMoved);
}

void TestReFile::rules() {
    QFETCH(bool, bankrupt);
    QFETCH(bool, postBankrupt);
    QFETCH(QDate, entry);
    QFETCH(QDate, departure);
    QFETCH(QStringList, expected);
    DependantInfoStruct deps;
    auto p = cleanPerson(&deps);
    TaxData_T1New* t1 = t1Of(*p);
    t1->setBool(T1::fBankrupt, bankrupt);
    t1->setBool(T1::fPostBankrupt, postBankrupt);
    t1->setDate(T1::fEntryDate, entry);
    t1->setDate(T1::fDepartureDate, departure);
    std::list<CString> list{"a", "b"};
    QCOMPARE(p->IsEligibleForReFile(1, list), 2 + expected.size());
    QCOMPARE(texts(list), QStringList({"a", "b"}) + expected);
}

void TestReFile::prepareFreezesTheSummary() {
    DependantInfoStruct deps;
    auto p = filedPerson(&deps, 18.5);
    QCOMPARE(p->GetCountOfForm(FormType::SummaryBeforeRefile), 0);
    QCOMPARE(p->prepareForReFile(), 0);
    QCOMPARE(p->GetCountOfForm(FormType::SummaryBeforeRefile), 1);
    QCOMPARE(p->GetFormData(FormType::SummaryBeforeRefile, false)->getFloat(TaxData_T1KSNew::fRate),
             18.5);
    QCOMPARE(t1Of(*p)->getInt(T1::fAmended), 1);
    QCOMPARE(t1Of(*p)->getInt(T1::fFilingStatus), 2);

    // Preparing again overwrites the frozen figures with the current ones.
    p->GetFormData(FormType::Summary, false)->setFloat(TaxData_T1KSNew::fRate, 20.0);
    QCOMPARE(p->prepareForReFile(), 0);
    QCOMPARE(p->GetCountOfForm(FormType::SummaryBeforeRefile), 1);
    QCOMPARE(p->GetFormData(FormType::SummaryBeforeRefile, false)->getFloat(TaxData_T1KSNew::fRate),
             20.0);
}

void TestReFile::prepareWithoutSummaryChangesNothing() {
    DependantInfoStruct deps;
    auto p = cleanPerson(&deps);
    t1Of(*p)->setInt(T1::fFilingStatus, 1);
    QCOMPARE(p->prepareForReFile(), -1);
    QCOMPARE(t1Of(*p)->getInt(T1::fAmended), 0);
    QCOMPARE(t1Of(*p)->getInt(T1::fFilingStatus), 1);
    // The as-filed summary is made before the current one is looked for, and stays.
    QCOMPARE(p->GetCountOfForm(FormType::SummaryBeforeRefile), 1);
}

void TestReFile::unsetKeepsStatusAndFrozenSummary() {
    DependantInfoStruct deps;
    auto p = filedPerson(&deps, 18.5);
    QCOMPARE(p->prepareForReFile(), 0);
    p->GetFormData(FormType::Summary, false)->setFloat(TaxData_T1KSNew::fRate, 30.0);
    p->UnsetReFile();
    QCOMPARE(t1Of(*p)->getInt(T1::fAmended), 0);
    QCOMPARE(t1Of(*p)->getInt(T1::fFilingStatus), 2);
    QCOMPARE(p->GetFormData(FormType::SummaryBeforeRefile, false)->getFloat(TaxData_T1KSNew::fRate),
             18.5);
}

void TestReFile::survey_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("asFiled");
    QTest::addColumn<bool>("passes");
    QTest::newRow("both, different figures") << 1 << 1 << true;
    QTest::newRow("no as-filed summary") << 1 << 0 << false;
    QTest::newRow("no current summary") << 0 << 1 << false;
    QTest::newRow("two as-filed summaries") << 1 << 2 << false;
}

void TestReFile::survey() {
    QFETCH(int, current);
    QFETCH(int, asFiled);
    QFETCH(bool, passes);
    DependantInfoStruct deps;
    auto p = cleanPerson(&deps);
    for (int i = 0; i < current; ++i)
        addForm(*p, FormType::Summary)->setFloat(TaxData_T1KSNew::fRate, 1.0);
    for (int i = 0; i < asFiled; ++i)
        addForm(*p, FormType::SummaryBeforeRefile)->setFloat(TaxData_T1KSNew::fRate, 2.0);
    std::list<CString> list{"earlier"};
    QCOMPARE(p->DoSurveyBeforeReFile(list), passes ? 1 : 2);
    QCOMPARE(texts(list), passes ? QStringList("earlier") : QStringList({"earlier", kSurvey}));
}

void TestReFile::compareMapLookUp() {
    const std::map<int, _ReFileFieldCompareStru> map = {{15000, {}}, {26000, {}}};
    int numbers[] = {10100, 26000};
    QVERIFY(foundFieldNumberInReFileCompareMap(map, numbers, 2));
    QVERIFY(!foundFieldNumberInReFileCompareMap(map, numbers, 1));
    QVERIFY(!foundFieldNumberInReFileCompareMap(map, numbers, 0));
    QVERIFY(!foundFieldNumberInReFileCompareMap(map, numbers, -3));
}

void TestReFile::familyWorksOnTheCurrentPerson() {
    CFamilyTaxData family(0);
    PPgDataNewReturnBasic answers;
    fixtures::fillCoupled(answers);
    family.NewData(&answers);
    IndividualTaxData* spouse = family.getSpouseTaxData();
    IndividualTaxData* main = family.getMainTaxData();
    spouse->GetMainFormData()->setDate(T1::fEntryDate, QDate(2022, 2, 1));
    family.setCurIndv(CFamilyTaxData::kCurSpouse);

    std::list<CString> list;
    QCOMPARE(family.IsEligibleForReFile(1, list), 1);
    QCOMPARE(family.prepareForReFile(), 0);
    QCOMPARE(spouse->GetMainFormData()->getInt(T1::fAmended), 1);
    QCOMPARE(main->GetMainFormData()->getInt(T1::fAmended), 0);
    QCOMPARE(family.DoSurveyBeforeReFile(list), 1);
    family.UnsetReFile();
    QCOMPARE(spouse->GetMainFormData()->getInt(T1::fAmended), 0);
    QCOMPARE(spouse->GetMainFormData()->getInt(T1::fFilingStatus), 2);
}

QTEST_MAIN(TestReFile)
#include "tst_refile.moc"
