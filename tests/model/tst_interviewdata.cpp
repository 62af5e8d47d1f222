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
    void typedAmountsOutliveTheExchange_data();
    void typedAmountsOutliveTheExchange();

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

namespace {
// What follows the typing of an amount in a return.
enum Step { AddSch7, AddSch11, AddT1212, AddRrspSlip, EditInterview, Reopen, Copy };
const char* const kStepNames[] = {
    "Schedule 7 added",          "Schedule 11 added",          "T1212 added",
    "RRSP slip added",           "last-year interview edited", "saved and reopened",
    "copied into another return"};
const QList<int> kEveryStep = {AddSch7, AddSch11, AddT1212, AddRrspSlip, EditInterview, Reopen};

// The province's Schedule 11 by province number (ON 27, BC 44).
ENUMTYPE_FORM provincialSch11(int province) {
    return IndividualTaxData::ProvincialSch11Type(ENUMTYPE_PROVINCE(province));
}

// A form added by hand, as the Forms menu adds it, and the return recalculated.
void addByHand(CFamilyTaxData& family, ENUMTYPE_FORM type) {
    if (!family.getMainTaxData()->HasForm(type))
        QVERIFY(family.NewFormDataItem(type, 0, true, 0, true));
    family.Calculate(-1, nullptr);
}
} // namespace

// An amount that last year's interview exchanges with a form, typed where a preparer types it:
// the forms and slips added afterwards, an edit of another answer of the interview, saving and
// reopening keep it on its form, in the interview and in the line it feeds. The return is a
// pensioner of 70 with a pension of 40,000 (T4A box 16). Amounts the T1 alone holds feed no
// line: the T1 is where they are typed.
void TstInterviewData::typedAmountsOutliveTheExchange_data() {
    using W = TaxData_LastYearAmounts;
    QTest::addColumn<int>("province");
    QTest::addColumn<int>("typedOn"); // the form typed on; 0: the interview
    QTest::addColumn<int>("form");    // the form that keeps the amount, and its id there
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("answer"); // the interview's id of the amount
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("feedForm"); // the form of the line fed (none when 0), its line
    QTest::addColumn<int>("feedLine");
    QTest::addColumn<double>("fed");
    QTest::addColumn<QList<int>>("steps");

    const int on11 = provincialSch11(9), bc11 = provincialSch11(2);
    // Schedule 7 rows hold contributions of 3,000 besides: 20800 is the limit when it is below,
    // and the contributions with the unused ones of earlier years when no limit is typed.
    QTest::newRow("RRSP deduction limit on Schedule 7")
        << 9 << 7 << 7 << int(W::fRRSPLimit) << int(W::fRRSPLimit) << 2000.0 << 7
        << int(TaxData_Sch7::L20800) << 2000.0 << kEveryStep;
    QTest::newRow("unused RRSP contributions on Schedule 7")
        << 9 << 7 << 7 << int(W::fUnusedRRSP) << int(W::fUnusedRRSP) << 1500.0 << 7
        << int(TaxData_Sch7::L20800) << 4500.0 << kEveryStep;
    // Federal tax before tuition is 2,359.51: all 5,000 is claimed (750 of tax).
    QTest::newRow("unused federal tuition on Schedule 11")
        << 9 << 11 << 11 << int(W::fUnusedFedTuition) << int(W::fUnusedFedTuition) << 5000.0 << 11
        << int(TaxData_Sch11::L32300) << 5000.0 << kEveryStep;
    // ON: 42800 1,554.84 without it; 5,000 x 5.05 % = 252.50 less: 1,302.34.
    QTest::newRow("ON unused provincial tuition on ON(S11)")
        << 9 << on11 << on11 << int(W::kProvincialAmountId) << int(W::fUnusedProvTuition) << 5000.0
        << 1 << int(T1::L428) << 1302.34 << kEveryStep;
    // BC: 42800 1,162.26 without it; 5,000 x 5.06 % = 253.00 less: 909.26.
    QTest::newRow("BC unused provincial tuition on BC(S11)")
        << 2 << bc11 << bc11 << int(W::kProvincialAmountId) << int(W::fUnusedProvTuition) << 5000.0
        << 1 << int(T1::L428) << 909.26 << kEveryStep;
    QTest::newRow("cumulative net investment loss on the T1212")
        << 9 << 18 << 18 << int(W::fCNIL) << int(W::fCNIL) << 4000.0 << 18
        << int(TaxData_T1212New::fResult) << 4000.0 << kEveryStep;
    QTest::newRow("net capital losses on the T1")
        << 9 << 1 << 1 << int(W::fNetCapitalLosses) << int(W::fNetCapitalLosses) << 6000.0 << 0 << 0
        << 0.0 << kEveryStep;
    QTest::newRow("non-capital losses on the T1")
        << 9 << 1 << 1 << int(W::fNonCapitalLosses) << int(W::fNonCapitalLosses) << 7000.0 << 0 << 0
        << 0.0 << kEveryStep;
    QTest::newRow("HBP balance on the T1")
        << 9 << 1 << 1 << int(W::fHBPBalance) << int(W::fHBPBalance) << 8000.0 << 0 << 0 << 0.0
        << kEveryStep;
    QTest::newRow("LLP balance on the T1")
        << 9 << 1 << 1 << int(W::fLLPBalance) << int(W::fLLPBalance) << 9000.0 << 0 << 0 << 0.0
        << kEveryStep;

    // Each way the interview is read into the forms, alone.
    const struct {
        const char* name;
        QList<int> steps;
    } alone[] = {
        {"ON(S11), then Schedule 7 by an RRSP slip", {AddRrspSlip}},
        {"ON(S11), then the T1212", {AddT1212}},
        {"ON(S11), then an edit of the interview", {EditInterview}},
        {"ON(S11), then saved and reopened", {Reopen}},
    };
    for (const auto& a : alone)
        QTest::newRow(a.name) << 9 << on11 << on11 << int(W::kProvincialAmountId)
                              << int(W::fUnusedProvTuition) << 5000.0 << 1 << int(T1::L428)
                              << 1302.34 << a.steps;

    // Without ON(S11) the amount is answered in the interview; ON(S11) takes it when the
    // federal Schedule 11 brings it, and claims it all (58560). A return is copied whole when
    // two returns are coupled.
    QTest::newRow("ON unused provincial tuition in the interview, no ON(S11)")
        << 9 << 0 << on11 << int(W::kProvincialAmountId) << int(W::fUnusedProvTuition) << 5000.0
        << on11 << 2 << 5000.0
        << QList<int>{Reopen, Copy, AddSch7, EditInterview, AddSch11, Reopen};
}

void TstInterviewData::typedAmountsOutliveTheExchange() {
    QFETCH(int, province);
    QFETCH(int, typedOn);
    QFETCH(int, form);
    QFETCH(int, field);
    QFETCH(int, answer);
    QFETCH(double, amount);
    QFETCH(int, feedForm);
    QFETCH(int, feedLine);
    QFETCH(double, fed);
    QFETCH(QList<int>, steps);
    using W = TaxData_LastYearAmounts;

    std::unique_ptr<CFamilyTaxData> family = newFamily(false, unsigned(province));
    auto person = [&] { return family->getMainTaxData(); };
    person()->GetMainFormData()->setDate(T1::fBirthDate, QDate(1952, 6, 15));
    addSlip(*person(), SlipType::T4A, {{16, 40000}});
    family->Calculate(-1, nullptr);

    // The form is added by hand (the federal Schedule 11 brings the province's) and the amount
    // typed on it; or the amount is answered in the interview.
    CTaxData_Form* typed = person()->GetWizData(W::kType, false);
    int typedField = answer;
    if (typedOn != 0) {
        if (typedOn == provincialSch11(province))
            addByHand(*family, FormType::Sch11);
        else if (typedOn != FormType::T1)
            addByHand(*family, ENUMTYPE_FORM(typedOn));
        typed = person()->GetFormData(typedOn, false);
        typedField = field;
    }
    QVERIFY(typed);
    if (typedOn == FormType::Sch7) {
        typed->setFloat(TaxData_Sch7::fContribMarDec, 3000.0);
        family->Calculate(-1, typed);
    }
    typed->setFloat(typedField, amount);
    family->Calculate(-1, typed);

    auto check = [&](const char* after) {
        const QByteArray where = QByteArray("after ") + after;
        CTaxData_Form* keeper = person()->GetFormData(form, false);
        if (typedOn != 0)
            QVERIFY2(keeper, where.constData());
        if (keeper)
            QVERIFY2(qFuzzyCompare(keeper->getFloat(field), amount),
                     (where + ": on its form " + QByteArray::number(keeper->getFloat(field)))
                         .constData());
        CTaxData_Form* interview = person()->GetWizData(W::kType, false);
        QVERIFY2(interview, where.constData());
        QVERIFY2(qFuzzyCompare(interview->getFloat(answer), amount),
                 (where + ": in the interview " + QByteArray::number(interview->getFloat(answer)))
                     .constData());
        if (CTaxData_Form* feeds = feedForm ? person()->GetFormData(feedForm, false) : nullptr)
            QVERIFY2(qRound64(feeds->getFloat(feedLine) * 100) == qRound64(fed * 100),
                     (where + ": the line fed " + QByteArray::number(feeds->getFloat(feedLine)))
                         .constData());
    };
    check("typing");
    if (QTest::currentTestFailed())
        return;

    for (int step : steps) {
        switch (step) {
        case AddSch7:
            addByHand(*family, FormType::Sch7);
            break;
        case AddSch11:
            addByHand(*family, FormType::Sch11);
            break;
        case AddT1212:
            addByHand(*family, FormType::T1212);
            break;
        case AddRrspSlip:
            // A T4RSP with a plan withdrawal in box 27 brings Schedule 7.
            family->Calculate(-1, addSlip(*person(), SlipType::T4RSP, {{27, 1000}}));
            QVERIFY(person()->HasForm(FormType::Sch7));
            break;
        case EditInterview: {
            CTaxData_Form* w = person()->GetWizData(W::kType, false);
            w->setFloat(W::fHBPRequired, 250.0);
            family->Calculate(-1, w);
            break;
        }
        case Reopen: {
            const QByteArray bytes = writeFamily(*family);
            int code = -1;
            family = readFamily(bytes, code);
            QCOMPARE(code, 0);
            family->Calculate(-1, nullptr);
            break;
        }
        case Copy: {
            auto copy = std::make_unique<CFamilyTaxData>(family->getMode());
            *copy = *family;
            family = std::move(copy);
            family->Calculate(-1, nullptr);
            break;
        }
        }
        check(kStepNames[step]);
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TstInterviewData)
#include "tst_interviewdata.moc"
