// The forms a person's return must hold: a new return, re-filing, the forms the slips call for,
// the Schedule 11 and 2 pairs, moving to another province and the objections to adding a form.

#include "authforms.h"
#include "cprovincialtaxmanager.h"
#include "familyfixtures.h"
#include "formcatalogue.h"
#include "promptedmodeltest.h"
#include "schedules.h"
#include "slips.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <QtTest>

using namespace fixtures;

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows its
// namesake reads with QFETCH, so every row is a separate run with its own person.
class TstFormRules : public PromptedModelTest {
    Q_OBJECT
private slots:
    void newReturnHoldsExactlyItsForms_data();
    void newReturnHoldsExactlyItsForms();
    void newReturnIdentity_data();
    void newReturnIdentity();
    void refiledReturnGainsASummaryCopyOnce_data();
    void refiledReturnGainsASummaryCopyOnce();
    void neededForms_data();
    void neededForms();
    void defaultSpouseValues_data();
    void defaultSpouseValues();
    void schedulePairs_data();
    void schedulePairs();
    void movingSwapsTheProvincialForms();
    void movePreview();
    void objectionsToAddingAForm_data();
    void objectionsToAddingAForm();
};

namespace {
// Walks the province's row of Province_Forms_Info in table order and keeps the types of the
// entries whose flag is set, so the expected form list follows the table instead of a hand-kept
// copy.
QList<int> flaggedEntries(ENUMTYPE_PROVINCE province) {
    QList<int> out;
    const PROV_FORMS_INFO& p = Province_Forms_Info[province];
    for (int i = 0; i < p.count; ++i)
        if (p.entries[i].flag)
            out << int(p.entries[i].type);
    return out;
}
} // namespace

void TstFormRules::newReturnHoldsExactlyItsForms_data() {
    QTest::addColumn<int>("province");
    QTest::addColumn<int>("marital");
    // Every province from 1 to 13 is tried single (marital 5); the two coupled rows, Ontario
    // married and Quebec common-law, reach the Schedule 5 branch below.
    for (int p = 1; p <= 13; ++p)
        QTest::addRow("province %d single", p) << p << 5;
    QTest::newRow("Ontario married") << 9 << 0;
    QTest::newRow("Quebec common-law") << 11 << 1;
}

void TstFormRules::newReturnHoldsExactlyItsForms() {
    QFETCH(int, province);
    QFETCH(int, marital);
    DependantInfoStruct deps;
    deps.AllocData(12);
    auto p = newPerson(&deps, ENUMTYPE_PROVINCE(province), marital);

    // Summary, T1, T183, then the province's mandatory forms; a spouse adds Schedule 5.
    QList<int> expected{93, 1, 96};
    expected << flaggedEntries(ENUMTYPE_PROVINCE(province));
    // Marital 0 (married) and 1 (common-law) pass, so for Ontario married the expected list ends
    // with 6, while widowed (2) and single (5) get no Schedule 5.
    if (marital < 2)
        expected << 6;
    QCOMPARE(formTypes(*p), expected);
    // Ids are handed out one by one from 100 in list order, so a return holding five forms carries
    // ids 100 to 104.
    QList<int> ids;
    for (int i = 0; i < expected.size(); ++i)
        ids << 100 + i;
    QCOMPARE(formIds(*p), ids);
    // Each record must own a form whose own type matches the record's type, and no record is
    // shared (sharedId 0).
    for (const STRUCT_FORMDATA_ITEM_2004* item : p->GetFormList()) {
        QVERIFY(item->form);
        QCOMPARE(ENUMTYPE_FORM(item->form->getFormType()), item->formType);
        QCOMPARE(item->sharedId, 0);
    }

    // The interviews whose catalogue row asks for it, in type order.
    QList<int> interviews;
    // Interview types 1 to 6 are taken in ascending order, keeping those whose
    // Global_TaxWizard_Info row sets autoCreate.
    for (int t = 1; t <= 6; ++t)
        if (Global_TaxWizard_Info[t].autoCreate)
            interviews << t;
    QCOMPARE(wizardTypes(*p), interviews);

    QCOMPARE(p->GetProvince(), unsigned(province));
    QCOMPARE(p->GetFileVersion(), 66080u);
    std::list<unsigned> active;
    // A new return has exactly one active provincial manager, the one for its own province.
    p->GetProvMgrs()->GetActiveProvinces(active);
    QCOMPARE(active, std::list<unsigned>{unsigned(province)});
}

void TstFormRules::newReturnIdentity_data() {
    QTest::addColumn<int>("marital");
    QTest::addColumn<bool>("spouseValues");
    QTest::newRow("married") << 0 << true;
    QTest::newRow("common-law") << 1 << true;
    QTest::newRow("widowed") << 2 << false;
    QTest::newRow("single") << 5 << false;
}

void TstFormRules::newReturnIdentity() {
    QFETCH(int, marital);
    QFETCH(bool, spouseValues);
    DependantInfoStruct deps;
    // With the last argument true, the person is expected to come back with the identity checked
    // below and as a coupled return; province 6 shows up as Nova Scotia in the T1.
    auto p = newPerson(&deps, 6, marital, true);
    TaxData_T1New* t1 = p->GetMainFormData();
    QVERIFY(t1);
    QCOMPARE(t1->getText(TaxData_T1New::fFirstName), CString("Mary Ann"));
    QCOMPARE(t1->getText(TaxData_T1New::fLastName), CString("Smith"));
    QCOMPARE(t1->getText(TaxData_T1New::fSIN), CString("046454286"));
    QCOMPARE(t1->getDate(TaxData_T1New::fBirthDate), QDate(1980, 1, 1));
    QCOMPARE(t1->getText(TaxData_T1New::fProvinceName), CString("Nova Scotia"));
    QCOMPARE(t1->getInt(TaxData_T1New::fMaritalStatus), marital);
    // The spouse fields are filled only for married and common-law; for widowed and single the
    // first name is an empty CString and the birth date is invalid.
    QCOMPARE(t1->getText(TaxData_T1New::fSpouseFirstName),
             spouseValues ? CString("John") : CString());
    QCOMPARE(t1->getDate(TaxData_T1New::fSpouseBirthDate).isValid(), spouseValues);
    // The coupled flag holds whatever the marital status, and every form on the list must report a
    // coupled return as well.
    QVERIFY(p->IsCoupled());
    for (const STRUCT_FORMDATA_ITEM_2004* item : p->GetFormList())
        QVERIFY(item->form->isCoupledReturn());
    QCOMPARE(p->GetS2FormData() != nullptr, true);
}

void TstFormRules::refiledReturnGainsASummaryCopyOnce_data() {
    QTest::addColumn<int>("copiesBefore");
    QTest::addColumn<bool>("refile");
    QTest::addColumn<int>("copiesAfter");
    QTest::addColumn<bool>("copiedFromSummary");
    QTest::newRow("not re-filed") << 0 << false << 0 << false;
    QTest::newRow("re-filed, no copy yet") << 0 << true << 1 << true;
    QTest::newRow("re-filed, copy held") << 1 << true << 1 << false;
    QTest::newRow("re-filed, two copies") << 2 << true << 2 << false;
}

void TstFormRules::refiledReturnGainsASummaryCopyOnce() {
    QFETCH(int, copiesBefore);
    QFETCH(bool, refile);
    QFETCH(int, copiesAfter);
    QFETCH(bool, copiedFromSummary);
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    // Setting the summary's rate first lets the test tell whether a 159 copy was seeded from the
    // summary: 21.5 means copied, 0.0 means not.
    p->GetFormData(93, false)->setFloat(TaxData_T1KSNew::fRate, 21.5);
    // Copies made here are created blank, so their rate stays 0.0 and marks them as not copied.
    for (int i = 0; i < copiesBefore; ++i)
        p->NewFormDataItem(159, 0, true, 0, false);
    p->GetMainFormData()->setInt(TaxData_T1New::fAmended, refile ? 1 : 0);
    // Rows: not re-filed keeps 0 copies; re-filed with none gains one copy holding 21.5; re-filed
    // holding one or two keeps that count, and the held copies stay at 0.0.
    p->MakeSureSomeFormsExist(0, 9);
    QCOMPARE(p->GetCountOfForm(159), copiesAfter);
    std::list<STRUCT_FORMDATA_ITEM_2004*> copies;
    p->GetFormDataList(159, copies);
    for (const STRUCT_FORMDATA_ITEM_2004* c : copies)
        QCOMPARE(c->form->getFloat(TaxData_T1KSNew::fRate), copiedFromSummary ? 21.5 : 0.0);
    // The copy is needed exactly while the return is re-filed.
    QCOMPARE(p->IsFormNeeded(159), refile);
}

void TstFormRules::neededForms_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("t2209Held");
    QTest::addColumn<bool>("needed");
    QTest::newRow("T1") << 1 << 0 << true;
    QTest::newRow("summary") << 93 << 0 << true;
    QTest::newRow("ON428") << 24 << 0 << true;
    QTest::newRow("ON(S2) only when needed") << 26 << 0 << false;
    QTest::newRow("Schedule 9 not required") << 9 << 0 << false;
    QTest::newRow("Schedule 4 required by the T5") << 5 << 0 << true;
    QTest::newRow("one T2209 required by the T5") << 35 << 1 << true;
    QTest::newRow("two T2209: neither needed") << 35 << 2 << false;
}

void TstFormRules::neededForms() {
    QFETCH(int, type);
    QFETCH(int, t2209Held);
    QFETCH(bool, needed);
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    // Box 11 at 300 calls for Schedule 4 (type 5) and box 16 at 40 calls for a T2209 (type 35), as
    // the comments beside them say.
    CTaxData_Form* t5 = p->NewSlipData(8, 0, 0)->slip;
    t5->setFloat(11, 300.0); // requires Schedule 4
    t5->setFloat(16, 40.0);  // foreign income: requires a T2209
    // With exactly one T2209 held it counts as needed; with two held, neither counts as needed.
    for (int i = 0; i < t2209Held; ++i)
        p->NewFormDataItem(35, 0, true, 0, false);
    // The T1, summary and ON428 are needed in every case; ON(S2) 26 and Schedule 9 are not, since
    // nothing in this return calls for them.
    QCOMPARE(p->IsFormNeeded(ENUMTYPE_FORM(type)), needed);
}

void TstFormRules::defaultSpouseValues_data() {
    QTest::addColumn<int>("marital");
    QTest::addColumn<int>("sch5Held");
    QTest::addColumn<int>("sch5After");
    QTest::addColumn<int>("claim"); // on the first Schedule 5; -1 when none
    QTest::addColumn<int>("spouseChoice");
    QTest::newRow("single: choice reset") << 5 << 0 << 0 << -1 << 0;
    QTest::newRow("married: Schedule 5 claims") << 0 << 0 << 1 << 1 << 7;
    QTest::newRow("married, two Schedule 5: untouched") << 0 << 2 << 2 << 0 << 7;
}

void TstFormRules::defaultSpouseValues() {
    QFETCH(int, marital);
    QFETCH(int, sch5Held);
    QFETCH(int, sch5After);
    QFETCH(int, claim);
    QFETCH(int, spouseChoice);
    DependantInfoStruct deps;
    // The person is built directly instead of through newPerson, so only the T1 fields set below
    // steer SetTaxReturnDefaultValues.
    IndividualTaxData p(0, &deps);
    TaxData_T1New* t1 = static_cast<TaxData_T1New*>(p.GetFormData(1, true));
    t1->setInt(TaxData_T1New::fMaritalStatus, marital);
    // The spouse choice starts at 7 so the test can see whether the defaults reset it: single
    // resets it to 0, and both married rows keep 7.
    t1->setInt(TaxData_T1New::fSpouseChoice, 7);
    for (int i = 0; i < sch5Held; ++i)
        p.NewFormDataItem(6, 0, true, 0, false);
    // Rows: single with no Schedule 5 gets none; married with none gains one whose spouse claim is
    // 1; married holding two keeps both, and the first one's claim stays 0.
    p.SetTaxReturnDefaultValues();
    QCOMPARE(p.GetCountOfForm(6), sch5After);
    QCOMPARE(t1->getInt(TaxData_T1New::fSpouseChoice), spouseChoice);
    if (claim >= 0) {
        std::list<STRUCT_FORMDATA_ITEM_2004*> s5;
        p.GetFormDataList(6, s5);
        QCOMPARE(s5.front()->form->getInt(TaxData_Sch5::fClaimSpouse), claim);
    }
}

void TstFormRules::schedulePairs_data() {
    QTest::addColumn<int>("province");
    QTest::addColumn<QList<int>>("s11Added");
    QTest::addColumn<QList<int>>("s2Added");
    QTest::newRow("Ontario") << 9 << QList<int>{11, 27} << QList<int>{3, 26};
    QTest::newRow("Alberta") << 1 << QList<int>{11, 48} << QList<int>{3, 47};
    QTest::newRow("Quebec has no counterpart") << 11 << QList<int>{11} << QList<int>{3};
    QTest::newRow("Yukon") << 13 << QList<int>{11, 111} << QList<int>{3, 110};
}

void TstFormRules::schedulePairs() {
    QFETCH(int, province);
    QFETCH(QList<int>, s11Added);
    QFETCH(QList<int>, s2Added);
    DependantInfoStruct deps;
    auto p = newPerson(&deps, ENUMTYPE_PROVINCE(province));
    // Each getter appends the federal schedule and then the province's counterpart, checked below
    // as tail slices: Ontario gains 11 and 27, then 3 and 26, while Quebec gains only 11 and then
    // 3.
    const QList<int> before = formTypes(*p);
    QVERIFY(p->GetS11FormData());
    QCOMPARE(formTypes(*p).mid(before.size()), s11Added);
    QVERIFY(p->GetS2FormData());
    QCOMPARE(formTypes(*p).mid(before.size() + s11Added.size()), s2Added);
    // Asking again adds nothing.
    p->GetS11FormData();
    p->GetS2FormData();
    QCOMPARE(formTypes(*p).size(), before.size() + s11Added.size() + s2Added.size());
}

void TstFormRules::movingSwapsTheProvincialForms() {
    DependantInfoStruct deps;
    deps.AllocData(12);
    auto p = newPerson(&deps, 9);
    p->GetS2FormData(); // adds ON(S2) 26
    // Values go into a federal schedule, the T1 and Ontario form 24, so the move can be checked
    // for what it keeps and what it drops.
    p->GetFormData(6, true)->setFloat(TaxData_Sch5::L303, 2350.0);
    p->GetMainFormData()->setFloat(TaxData_T1New::L101, 48000.0);
    p->GetFormData(24, false)->setFloat(5, 999.0);
    QVERIFY(p->GetWizData(6, false));
    QCOMPARE(formTypes(*p), (QList<int>{93, 1, 96, 24, 25, 3, 26, 6}));
    // The next id is read before the move, so the ids of the incoming provincial forms can be
    // predicted.
    const int next = p->PeekNextUniqueID();

    QCOMPARE(p->ChangeProvince(9, 12), 0);
    QCOMPARE(p->GetProvince(), 12u);
    // The Ontario forms are gone with their data, the federal ones stay with theirs, and
    // Saskatchewan's mandatory forms come in empty with new ids.
    QCOMPARE(formTypes(*p), (QList<int>{93, 1, 96, 3, 6, 84, 85}));
    // Saskatchewan's 84 and 85 sit after the five kept forms and take the ids next and next + 1.
    QCOMPARE(formIds(*p).mid(5), (QList<int>{next, next + 1}));
    QCOMPARE(p->GetFormData(6, false)->getFloat(TaxData_Sch5::L303), 2350.0);
    QCOMPARE(p->GetMainFormData()->getFloat(TaxData_T1New::L101), 48000.0);
    // Form 84 starts at 0; the 999 held in Ontario form 24 is not carried over.
    QCOMPARE(p->GetFormData(84, false)->getFloat(5), 0.0);
    std::list<unsigned> active;
    p->GetProvMgrs()->GetActiveProvinces(active);
    QCOMPARE(active, std::list<unsigned>{12});
    QCOMPARE(p->GetProvMgrs()->getMainProvince(), 12u);
    // The provincial interview comes from the new province's manager.
    CProvincialTaxManager* sk = p->GetProvMgrs()->getProvMgr(12, false);
    CTaxData_Form* interview = p->GetWizData(6, false);
    QVERIFY(interview);
    // The interview must belong to Saskatchewan's manager, which holds three live objects after
    // the move.
    QVERIFY(sk->ownsObject(interview));
    QCOMPARE(sk->liveObjectCount(), 3);

    // And back: the Saskatchewan forms go, Ontario's mandatory ones return; Schedule 2 stays
    // without a provincial counterpart until it is asked for.
    p->ChangeProvince(12, 9);
    // ON(S2) 26 does not come back, because it was only added on request and is not a mandatory
    // Ontario form.
    QCOMPARE(formTypes(*p), (QList<int>{93, 1, 96, 3, 6, 24, 25}));
}

void TstFormRules::movePreview() {
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    p->GetS2FormData();
    const QList<int> before = formTypes(*p);
    const int next = p->PeekNextUniqueID();

    std::list<STRUCT_FORMDATA_ITEM_2004*> add;
    // Previewing province 2 yields records for forms 41 and 42 with fresh ids but no form objects;
    // the ids are used up, since the next id moves on by two, yet the person's list is left
    // unchanged.
    p->findAddFormForProv(2, add);
    QCOMPARE(add.size(), size_t(2));
    QCOMPARE(add.front()->formType, 41u);
    QCOMPARE(add.front()->id, next);
    QCOMPARE(add.back()->formType, 42u);
    QCOMPARE(add.back()->id, next + 1);
    QVERIFY(!add.front()->form);
    QCOMPARE(p->PeekNextUniqueID(), next + 2);
    // The preview records belong to the caller, who must delete them.
    for (auto* item : add)
        delete item;

    std::list<STRUCT_FORMDATA_ITEM_2004*> remove;
    // The removal preview lists Ontario's 24, 25 and 26 with pointers to the person's own forms
    // but takes nothing off the list, so afterwards the list still equals the snapshot.
    p->findRemoveFormForProv(9, remove);
    QList<int> removed;
    for (auto* item : remove) {
        removed << int(item->formType);
        QCOMPARE(item->form, p->GetFormData(item->formType, item->id));
        delete item; // the record only; the form stays the person's
    }
    QCOMPARE(removed, (QList<int>{24, 25, 26}));
    QCOMPARE(formTypes(*p), before);

    // A province whose forms the person already holds adds nothing.
    std::list<STRUCT_FORMDATA_ITEM_2004*> none;
    // The person already holds province 9's forms, so the preview adds nothing.
    p->findAddFormForProv(9, none);
    QVERIFY(none.empty());
    QVERIFY(!p->_isNonResidentReturn());
}

void TstFormRules::objectionsToAddingAForm_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("marital");
    QTest::addColumn<QStringList>("texts");
    // The texts are compared exactly, so any change to wording, spacing or punctuation in the
    // objections breaks these rows.
    const QString spouse =
        "'Amount transferred from spouse' cannot be claimed because the marital status is not "
        "married or living with common-law partner.\n\nHowever, if the marital status changed "
        "during the tax year, spouse-transferring amount can still be claimed. Please first "
        "check the checkbox on page 1 of form T1 to claim the marital status change.";
    const QString t1032 =
        "If tax payer is not married or common-law, T1032 cannot be added to tax return.";
    const QString t5013 =
        "Varnook has two types of T5013 (slip or form) to report Partnership Income. This T5013 "
        "form will generate Selected Financial Data record in your NETFILE. If you just want to "
        "report partnership income in field 12200 of T1, please add T5013 slip from tax slips "
        ".\n\nDo you want to continue?";
    QTest::newRow("Schedule 2, single") << 3 << 5 << QStringList{spouse};
    QTest::newRow("Schedule 2, married") << 3 << 0 << QStringList{};
    QTest::newRow("ON(S2), single") << 26 << 5 << QStringList{spouse};
    QTest::newRow("MB(S2), single") << 90 << 5 << QStringList{spouse};
    // Unlike ON(S2) and MB(S2), the NB and YT counterparts raise no objection even for a single
    // person.
    QTest::newRow("NB(S2) never objected") << 94 << 5 << QStringList{};
    QTest::newRow("YT(S2) never objected") << 110 << 5 << QStringList{};
    QTest::newRow("T1032, single") << 118 << 5 << QStringList{t1032};
    QTest::newRow("T1032, common-law") << 118 << 1 << QStringList{};
    // The T5013 form raises its question even for a married person; it does not depend on marital
    // status.
    QTest::newRow("T5013 form asks always") << 38 << 0 << QStringList{t5013};
    QTest::newRow("other form") << 6 << 5 << QStringList{};
}

void TstFormRules::objectionsToAddingAForm() {
    QFETCH(int, type);
    QFETCH(int, marital);
    QFETCH(QStringList, texts);
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9, marital);
    // The list starts with "earlier" to show that CanAddNewForm appends its objections after what
    // the caller already holds instead of replacing them.
    std::list<CString> objections{CString("earlier")};
    p->CanAddNewForm(ENUMTYPE_FORM(type), objections);
    QStringList got;
    for (const CString& t : objections)
        got << t.toQString();
    QCOMPARE(got, QStringList{"earlier"} + texts);
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstFormRules)
#include "tst_formrules.moc"
