// Interview records and the forms: reading one interview into the forms, writing the forms back
// into every interview.

#include "cprovincialtaxmanager.h"
#include "creditforms.h"
#include "familyfixtures.h"
#include "interviews.h"
#include "schedules.h"
#include "scriptedprompter.h"
#include "taxdata_t1new.h"

#include <QtTest>

using namespace fixtures;
using T1 = TaxData_T1New;

class TstInterviewData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useBuiltModules(); }
    void init();
    void cleanup();

    void generalQuestionsAndDonations_data();
    void generalQuestionsAndDonations();
    void lastYearAmounts_data();
    void lastYearAmounts();
    void dependantsAreCopiedWithNamesCut();
    void medicalExpenses_data();
    void medicalExpenses();
    void rrspContributions_data();
    void rrspContributions();
    void provincialInterview();
    void otherTypesChangeNothing_data();
    void otherTypesChangeNothing();
    void writingNeverCreatesForms();

private:
    std::unique_ptr<ScriptedPrompter> m_prompter;
    DependantInfoStruct m_deps;
    std::unique_ptr<IndividualTaxData> m_p;
};

void TstInterviewData::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_deps.FreeData();
    m_deps.AllocData(12);
    m_p = newPerson(&m_deps, 9);
}

void TstInterviewData::cleanup() {
    m_p.reset();
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
    m_prompter.reset();
}

void TstInterviewData::generalQuestionsAndDonations_data() {
    QTest::addColumn<double>("charitable");
    QTest::addColumn<bool>("sch9Held");
    QTest::addColumn<bool>("sch9After");
    QTest::newRow("no donations, no Schedule 9") << 0.0 << false << false;
    QTest::newRow("a donation of 25 creates it") << 25.0 << false << true;
    QTest::newRow("a held Schedule 9 receives zeros") << 0.0 << true << true;
}

void TstInterviewData::generalQuestionsAndDonations() {
    QFETCH(double, charitable);
    QFETCH(bool, sch9Held);
    QFETCH(bool, sch9After);
    using W = TaxData_Wizard_General;
    CTaxData_Form* w = m_p->GetWizData(1, false);
    w->setInt(W::fCitizen, 2); // no: an answer, not only a tick
    w->setBool(W::fDisabled, true);
    w->setFloat(W::fInstalments, 400.0);
    w->setFloat(W::fUnionDues, 120.0);
    w->setFloat(W::fCharitable, charitable);
    if (sch9Held)
        m_p->GetFormData(9, true)->setFloat(TaxData_Sch9::fCharitable, 77.0);
    m_p->ReadDataFromWizards(1);
    T1* t1 = m_p->GetMainFormData();
    QCOMPARE(t1->getInt(T1::fCitizen), 2);
    QVERIFY(t1->getBool(T1::fDisabled));
    QCOMPARE(t1->getFloat(T1::L476), 400.0);
    QCOMPARE(t1->getFloat(T1::L212), 120.0);
    QCOMPARE(m_p->HasForm(9), sch9After);
    if (sch9After)
        QCOMPARE(m_p->GetFormData(9, false)->getFloat(TaxData_Sch9::fCharitable), charitable);

    // Writing back: the donations come from Schedule 9, or 0 without one.
    w->setFloat(W::fCharitable, 999.0);
    t1->setFloat(T1::L476, 410.0);
    m_p->WriteDataToWizards(false);
    QCOMPARE(w->getFloat(W::fInstalments), 410.0);
    QCOMPARE(w->getFloat(W::fCharitable), charitable);
}

void TstInterviewData::lastYearAmounts_data() {
    QTest::addColumn<bool>("withForms");
    QTest::newRow("T1 and the provincial amount only") << false;
    QTest::newRow("Schedules 7, 11 and the T1212 too") << true;
}

void TstInterviewData::lastYearAmounts() {
    QFETCH(bool, withForms);
    using W = TaxData_LastYearAmounts;
    if (withForms) {
        m_p->GetFormData(7, true);
        m_p->GetFormData(11, true);
        m_p->GetFormData(18, true);
    }
    const QList<int> before = formTypes(*m_p);
    CTaxData_Form* w = m_p->GetWizData(2, false);
    const int ids[] = {W::fRRSPLimit,         W::fUnusedRRSP, W::fUnusedFedTuition,
                       W::fUnusedProvTuition, W::fCNIL,       W::fNetCapitalLosses,
                       W::fNonCapitalLosses,  W::fHBPBalance, W::fLLPBalance};
    for (int i = 0; i < 9; ++i)
        w->setFloat(ids[i], 1000.0 + i);
    m_p->ReadDataFromWizards(2);
    QCOMPARE(formTypes(*m_p), before);
    T1* t1 = m_p->GetMainFormData();
    for (int i = 0; i < 9; ++i)
        QCOMPARE(t1->getFloat(ids[i]), 1000.0 + i);
    double provincial = 0.0;
    QVERIFY(m_p->GetProvMgrs()->getProvAmountClaimed(W::kProvincialAmountId, provincial));
    QCOMPARE(provincial, 1003.0);
    if (withForms) {
        QCOMPARE(m_p->GetFormData(7, false)->getFloat(TaxData_Sch7::fLimit), 1000.0);
        QCOMPARE(m_p->GetFormData(7, false)->getFloat(TaxData_Sch7::fUnused), 1001.0);
        QCOMPARE(m_p->GetFormData(11, false)->getFloat(TaxData_Sch11::fUnusedFed), 1002.0);
        QCOMPARE(m_p->GetFormData(18, false)->getFloat(TaxData_T1212New::fLastYear), 1004.0);

        // The user changes Schedule 7: writing brings both the interview and the T1 along.
        m_p->GetFormData(7, false)->setFloat(TaxData_Sch7::fLimit, 15000.0);
        m_p->WriteDataToWizards(false);
        QCOMPARE(w->getFloat(W::fRRSPLimit), 15000.0);
        QCOMPARE(t1->getFloat(T1::fRRSPLimit), 15000.0);
    } else {
        t1->setFloat(T1::fRRSPLimit, 2000.0);
        m_p->GetProvMgrs()->setProvAmountClaimed(W::kProvincialAmountId, 55.0);
        m_p->WriteDataToWizards(false);
        QCOMPARE(w->getFloat(W::fRRSPLimit), 2000.0);
        QCOMPARE(w->getFloat(W::fUnusedProvTuition), 55.0);
        QCOMPARE(t1->getFloat(T1::fUnusedProvTuition), 55.0);
    }
}

void TstInterviewData::dependantsAreCopiedWithNamesCut() {
    using W = CWizData_Dependant;
    CTaxData_Form* w = m_p->GetWizData(3, false);
    const QString longName(100, QChar('a'));
    w->setText(W::entryId(0, W::eFirstName), CString(longName));
    w->setText(W::entryId(0, W::eLastName), "Smith");
    w->setDate(W::entryId(0, W::eBirthDate), QDate(2015, 4, 2));
    w->setInt(W::entryId(0, W::eRelationship), 1);
    w->setBool(W::entryId(0, W::eInfirm), true);
    w->setFloat(W::entryId(0, W::eNetIncome), 150.0);
    w->setText(W::entryId(11, W::eFirstName), "Last");
    m_p->ReadDataFromWizards(3);
    const DependantInfo* d = m_deps.GetAt(0);
    QCOMPARE(d->firstName.toQString(), longName.left(79));
    QCOMPARE(d->lastName, CString("Smith"));
    QCOMPARE(d->birthDate, QDate(2015, 4, 2));
    QCOMPARE(d->relationship, 1);
    QVERIFY(d->infirm);
    QCOMPARE(d->netIncome, 150.0);
    QCOMPARE(m_deps.GetAt(11)->firstName, CString("Last"));

    // And back into the interview.
    m_deps.GetAt(1)->firstName = "Tom";
    m_deps.GetAt(1)->birthDate = QDate(2018, 1, 1);
    m_p->WriteDataToWizards(false);
    QCOMPARE(w->getText(W::entryId(1, W::eFirstName)), CString("Tom"));
    QCOMPARE(w->getDate(W::entryId(1, W::eBirthDate)), QDate(2018, 1, 1));
    QCOMPARE(w->getText(W::entryId(0, W::eFirstName)).GetLength(), 79);
}

void TstInterviewData::medicalExpenses_data() {
    QTest::addColumn<int>("marital");
    QTest::addColumn<double>("spouseWritten");
    QTest::newRow("no spouse amount: 0") << 5 << 0.0;
    QTest::newRow("married: the T1's") << 0 << 300.0;
}

void TstInterviewData::medicalExpenses() {
    QFETCH(int, marital);
    QFETCH(double, spouseWritten);
    using W = CWizData_MedExp;
    CTaxData_Form* w = m_p->GetWizData(4, false);
    w->setFloat(W::fMedicalSelf, 1200.0);
    w->setFloat(W::fMedicalSpouse, 300.0);
    w->setFloat(T1::dependantMedicalId(3, 2), 45.0);
    m_p->ReadDataFromWizards(4);
    T1* t1 = m_p->GetMainFormData();
    QCOMPARE(t1->getFloat(T1::fMedicalSelf), 1200.0);
    QCOMPARE(t1->getFloat(T1::fMedicalSpouse), 300.0);
    QCOMPARE(t1->getFloat(T1::dependantMedicalId(3, 2)), 45.0);

    t1->setInt(T1::fMaritalStatus, marital);
    t1->setText(T1::fSpouseFirstName, "John");
    m_deps.GetAt(3)->firstName = "Kid";
    w->setFloat(W::fOther, 9.0);
    m_p->WriteDataToWizards(false);
    QCOMPARE(w->getText(W::fFirstName), CString("Mary Ann"));
    QCOMPARE(w->getDate(W::fBirthDate), QDate(1980, 1, 1));
    QCOMPARE(w->getText(W::fSpouseFirstName), CString("John"));
    QCOMPARE(w->getFloat(W::fMedicalSelf), 1200.0);
    QCOMPARE(w->getFloat(W::fMedicalSpouse), spouseWritten);
    QCOMPARE(w->getFloat(W::fOther), 0.0);
    QCOMPARE(w->getText(W::entryId(3, W::eFirstName)), CString("Kid"));
    QCOMPARE(w->getFloat(T1::dependantMedicalId(3, 2)), 45.0);
}

void TstInterviewData::rrspContributions_data() {
    QTest::addColumn<double>("contribution");
    QTest::addColumn<double>("designated");
    QTest::addColumn<bool>("sch7Held");
    QTest::addColumn<bool>("sch7After");
    QTest::newRow("nothing") << 0.0 << 500.0 << false << false;
    QTest::newRow("a contribution creates Schedule 7") << 2500.0 << 500.0 << false << true;
    QTest::newRow("a held Schedule 7 receives them") << 0.0 << 0.0 << true << true;
}

void TstInterviewData::rrspContributions() {
    QFETCH(double, contribution);
    QFETCH(double, designated);
    QFETCH(bool, sch7Held);
    QFETCH(bool, sch7After);
    using W = TaxData_RRSPContrib;
    if (sch7Held)
        m_p->GetFormData(7, true)->setFloat(TaxData_Sch7::fDesignated, 42.0);
    CTaxData_Form* w = m_p->GetWizData(5, false);
    w->setFloat(W::fContribJanMar, contribution);
    w->setFloat(W::fHBP, 100.0);
    w->setFloat(W::fDesignated, designated);
    m_p->ReadDataFromWizards(5);
    QCOMPARE(m_p->HasForm(7), sch7After);
    if (!sch7After)
        return;
    CTaxData_Form* sch7 = m_p->GetFormData(7, false);
    QCOMPARE(sch7->getFloat(TaxData_Sch7::fContribJanMar), contribution);
    QCOMPARE(sch7->getFloat(TaxData_Sch7::L24600), 100.0);
    // A zero deduction to claim leaves Schedule 7's own.
    QCOMPARE(sch7->getFloat(TaxData_Sch7::fDesignated), sch7Held ? 42.0 : designated);
    sch7->setFloat(TaxData_Sch7::L24640, 33.0);
    m_p->WriteDataToWizards(false);
    QCOMPARE(w->getFloat(W::fTransfers), 33.0);
}

void TstInterviewData::provincialInterview() {
    CTaxData_Form* w = m_p->GetWizData(6, false);
    QVERIFY(w);
    w->setFloat(2, 800.0); // rent paid
    w->setFloat(3, 200.0); // property tax
    w->setBool(1, true);   // resident
    m_p->ReadDataFromWizards(6);
    QCOMPARE(m_p->GetFormData(25, false)->getFloat(1), 1000.0);
    m_p->WriteDataToWizards(false);
    QCOMPARE(w->getInt(5), 12);
}

void TstInterviewData::otherTypesChangeNothing_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("0") << 0;
    QTest::newRow("7") << 7;
    QTest::newRow("-1") << -1;
}

void TstInterviewData::otherTypesChangeNothing() {
    QFETCH(int, type);
    for (STRUCT_WIZDATA_ITEM_2004* item : m_p->GetWizList())
        for (const auto& f : item->data->fields())
            if (f->kind() == CField::Money)
                f->setText("5");
    IndividualTaxData before(0, &m_deps);
    before = *m_p;
    m_p->ReadDataFromWizards(type);
    QVERIFY(*m_p == before);
    QCOMPARE(formTypes(*m_p), formTypes(before));
}

void TstInterviewData::writingNeverCreatesForms() {
    const QList<int> before = formTypes(*m_p);
    m_p->WriteDataToWizards(true);
    QCOMPARE(formTypes(*m_p), before);
    // Without interviews, reading finds nothing to read.
    IndividualTaxData bare(0, &m_deps);
    bare.GetFormData(1, true);
    bare.ReadDataFromWizards(1);
    bare.ReadDataFromWizards(5);
    QCOMPARE(formTypes(bare), QList<int>{1});
}

QTEST_MAIN(TstInterviewData)
#include "tst_interviewdata.moc"
