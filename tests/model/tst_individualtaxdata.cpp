// A person's item lists: ids from one counter, single-form look-ups, removal with the related
// form, shared links, visits, copies and comparison.

#include "authforms.h"
#include "cprovincialtaxmanager.h"
#include "familyfixtures.h"
#include "formcatalogue.h"
#include "interviews.h"
#include "promptedmodeltest.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxdata_t1new.h"

#include <QtTest>

using namespace fixtures;

// Qt Test fixture whose private slots each run as one test case; a slot ending in _data fills the
// rows that QFETCH reads in the slot of the same name without that suffix.
class TstIndividualTaxData : public PromptedModelTest {
    Q_OBJECT
private slots:
    void idsComeFromOneCounter_data();
    void idsComeFromOneCounter();
    void typesNeverCreated_data();
    void typesNeverCreated();
    void newItemIsListedBeforeItsFirstFilling();
    void singleFormLookups_data();
    void singleFormLookups();
    void removalTakesTheRelatedForm_data();
    void removalTakesTheRelatedForm();
    void removingUnlistedObjectsDoesNothing();
    void sharedLinks();
    void selfBusinessAndIncomeKinds_data();
    void selfBusinessAndIncomeKinds();
    void visitsFollowTheirStopRules();
    void softCopyStopsAtATypeMismatch();
    void deepCopyAndComparison();
    void interviewsAndNotes();
    void freeDataGivesProvincialObjectsBack();
};

void TstIndividualTaxData::idsComeFromOneCounter_data() {
    QTest::addColumn<QString>("steps"); // f<id> form with id, s<id> slip with id
    // The ids expected on the created items, in the order of the steps.
    QTest::addColumn<QList<int>>("ids");
    // Value the counter must report after all steps; a kept caller id does not move it.
    QTest::addColumn<int>("next");
    QTest::newRow("first without id") << "f0" << QList<int>{100} << 101;
    // The caller's 250 is used as is, and the counter stays at 101 rather than jumping past 250.
    QTest::newRow("given id kept") << "f0 f250" << QList<int>{100, 250} << 101;
    // -5 is not kept: the first form gets 100 from the counter and the next gets 101, leaving 102.
    QTest::newRow("negative id takes the counter") << "f-5 f0" << QList<int>{100, 101} << 102;
    QTest::newRow("forms and slips share it") << "f0 s0 f0" << QList<int>{100, 101, 102} << 103;
    QTest::newRow("given slip id kept") << "s7 s0" << QList<int>{7, 100} << 101;
}

// Replays the steps on a fresh person, collecting each new item's id, then checks the ids and the
// counter's next value.
void TstIndividualTaxData::idsComeFromOneCounter() {
    QFETCH(QString, steps);
    QFETCH(QList<int>, ids);
    QFETCH(int, next);
    DependantInfoStruct deps;
    IndividualTaxData p(0, &deps);
    // A fresh person's counter starts at 100, the base every expected id in the rows is built on.
    QCOMPARE(p.PeekNextUniqueID(), 100);
    QList<int> got;
    for (const QString& step : steps.split(' ')) {
        // Drops the leading letter, so "f-5" gives -5 and "s0" gives 0.
        const int id = step.mid(1).toInt();
        if (step[0] == 'f') {
            // Type 12 is used for every form step, so the only thing that changes between steps is
            // the id.
            STRUCT_FORMDATA_ITEM_2004* item = p.NewFormDataItem(12, id, true, 0, false);
            QVERIFY(item);
            got << item->id;
        } else {
            // The third argument stays 0 throughout; only the slip type and id matter here.
            STRUCT_SLIPDATA_ITEM_2004* item = p.NewSlipData(1, id, 0);
            QVERIFY(item);
            got << item->id;
        }
    }
    QCOMPARE(got, ids);
    QCOMPARE(p.PeekNextUniqueID(), next);
}

void TstIndividualTaxData::typesNeverCreated_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("created");
    QTest::newRow("177") << 177 << false;
    QTest::newRow("178") << 178 << false;
    QTest::newRow("unknown 10") << 10 << false;
    // In province 9, type 84 belongs to another province, so it is refused even though it is a
    // real provincial form.
    QTest::newRow("provincial of another province") << 84 << false;
    QTest::newRow("own province's form") << 24 << true;
    QTest::newRow("federal") << 6 << true;
}

// Each type goes through the same creation call; a refused type must give null, add nothing and
// leave the counter untouched.
void TstIndividualTaxData::typesNeverCreated() {
    QFETCH(int, type);
    QFETCH(bool, created);
    DependantInfoStruct deps;
    auto p = emptyPerson(&deps, 9);
    STRUCT_FORMDATA_ITEM_2004* item = p->NewFormDataItem(ENUMTYPE_FORM(type), 0, true, 0, true);
    QCOMPARE(item != nullptr, created);
    // The test needs a count of 1 exactly when the item was made, and 0 otherwise.
    QCOMPARE(p->GetCountOfForm(0), created ? 1 : 0);
    // A refused type takes no id.
    QCOMPARE(p->PeekNextUniqueID(), created ? 101 : 100);
}

// Shows that an item is put in the list before its form is first filled, which decides whether the
// T1ADJ date is set.
void TstIndividualTaxData::newItemIsListedBeforeItsFirstFilling() {
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    // The T1ADJ dates only the person's single T1ADJ: listed first, it finds itself.
    STRUCT_FORMDATA_ITEM_2004* listed = p->NewFormDataItem(116, 0, true, 0, true);
    QVERIFY(listed);
    QCOMPARE(listed->form->getDate(CTaxData_T1ADJ::fDate), QDate::currentDate());
    // Not listed: the caller owns it, and the first filling finds no single T1ADJ to date.
    auto* loose = p->NewFormDataItem(116, 0, false, 0, true);
    QVERIFY(loose);
    QVERIFY(!loose->form->getDate(CTaxData_T1ADJ::fDate).isValid());
    // Only the listed item counts; the loose one is outside the list.
    QCOMPARE(p->GetCountOfForm(116), 1);
    // The unlisted item and its form belong to the caller, so both must be deleted here or they
    // leak.
    delete loose->form;
    delete loose;
    // A second listed T1ADJ leaves both undated by the first filling.
    listed->form->setDate(CTaxData_T1ADJ::fDate, QDate(2000, 1, 1));
    STRUCT_FORMDATA_ITEM_2004* second = p->NewFormDataItem(116, 0, true, 0, true);
    QCOMPARE(listed->form->getDate(CTaxData_T1ADJ::fDate), QDate(2000, 1, 1));
    QVERIFY(!second->form->getDate(CTaxData_T1ADJ::fDate).isValid());
}

void TstIndividualTaxData::singleFormLookups_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("countAfter");
    // With none held, the creating look-up makes the form and takes one id from the counter.
    QTest::newRow("none: created") << 6 << 0 << true << 1;
    QTest::newRow("one: it") << 6 << 1 << true << 1;
    // Two items of a type held singly make the look-up ambiguous, so it gives null and creates no
    // third.
    QTest::newRow("two of a single type: null, nothing added") << 6 << 2 << false << 2;
    QTest::newRow("two summaries: null") << 93 << 2 << false << 2;
    // Type 12 may be held many times, yet a single-form look-up over two of them still gives null.
    QTest::newRow("two of a multiple type: null too") << 12 << 2 << false << 2;
}

// Creates held items of one type, then checks the creating look-up, the count and the counter,
// then the non-creating and by-id look-ups.
void TstIndividualTaxData::singleFormLookups() {
    QFETCH(int, type);
    QFETCH(int, held);
    QFETCH(bool, found);
    QFETCH(int, countAfter);
    DependantInfoStruct deps;
    IndividualTaxData p(0, &deps);
    for (int i = 0; i < held; ++i)
        QVERIFY(p.NewFormDataItem(ENUMTYPE_FORM(type), 0, true, 0, false));
    const int nextBefore = p.PeekNextUniqueID();
    CTaxData_Form* f = p.GetFormData(ENUMTYPE_FORM(type), true);
    QCOMPARE(f != nullptr, found);
    QCOMPARE(p.GetCountOfForm(ENUMTYPE_FORM(type)), countAfter);
    // The counter moves by one only in the held == 0 row, where the look-up had to create.
    QCOMPARE(p.PeekNextUniqueID(), nextBefore + (held == 0 ? 1 : 0));
    // Without creation the look-up succeeds only when exactly one item of the type is listed.
    QCOMPARE(p.GetFormData(ENUMTYPE_FORM(type), false) != nullptr, countAfter == 1);
    // Look-up by id finds the first item with that type and id.
    const int firstId = p.GetFormList().front()->id;
    QCOMPARE(p.GetFormData(ENUMTYPE_FORM(type), firstId), p.GetFormList().front()->form);
    // 9999 was never handed out, so the by-id look-up finds nothing.
    QVERIFY(!p.GetFormData(ENUMTYPE_FORM(type), 9999));
}

void TstIndividualTaxData::removalTakesTheRelatedForm_data() {
    QTest::addColumn<QList<int>>("held");
    QTest::addColumn<int>("removeIndex");
    QTest::addColumn<QList<int>>("left");
    // Province 9: Schedule 2 pairs with ON(S2) 26, Schedule 11 with ON(S11) 27, T778 with 34.
    QTest::newRow("federal takes the provincial") << QList<int>{1, 3, 26} << 1 << QList<int>{1};
    QTest::newRow("provincial takes the federal") << QList<int>{1, 3, 26} << 2 << QList<int>{1};
    // With two candidate partners, removing type 3 leaves both 26 items in place.
    QTest::newRow("two related: both stay") << QList<int>{3, 26, 26} << 0 << QList<int>{26, 26};
    // Type 11's partner 27 is not held, so only the removed form goes.
    QTest::newRow("no related form held") << QList<int>{11, 6} << 0 << QList<int>{6};
    QTest::newRow("form without a related type") << QList<int>{6, 26} << 0 << QList<int>{26};
    // Removing 13 (T778) takes 34 with it; type 1 is unrelated and stays.
    QTest::newRow("T778 takes ON479-A") << QList<int>{13, 34, 1} << 0 << QList<int>{1};
}

// Builds the held list in province 9, removes the item at removeIndex, and checks both the list
// left and the provincial manager's live objects.
void TstIndividualTaxData::removalTakesTheRelatedForm() {
    QFETCH(QList<int>, held);
    QFETCH(int, removeIndex);
    QFETCH(QList<int>, left);
    DependantInfoStruct deps;
    auto p = emptyPerson(&deps, 9);
    for (int type : held)
        QVERIFY(p->NewFormDataItem(ENUMTYPE_FORM(type), 0, true, 0, false));
    // Walks the list to the item at removeIndex, because list iterators are not random access.
    auto it = p->GetFormList().begin();
    std::advance(it, removeIndex);
    p->RemoveFormData((*it)->form, true);
    QCOMPARE(formTypes(*p), left);
    // The provincial forms went back to the manager that made them.
    CProvincialTaxManager* mgr = p->GetProvMgrs()->getProvMgr(9, false);
    // The manager's live count must equal the number of province-9 types left, so each removed
    // provincial form must have gone back to it.
    QCOMPARE(mgr->liveObjectCount(), int(std::count_if(left.begin(), left.end(), [](int t) {
                 return getFormProv(ENUMTYPE_FORM(t)) == 9;
             })));
}

// Removal calls with foreign or null objects must leave the person's lists and the foreign objects
// unchanged.
void TstIndividualTaxData::removingUnlistedObjectsDoesNothing() {
    DependantInfoStruct deps;
    IndividualTaxData p(0, &deps);
    p.NewSlipData(1, 0, 0);
    p.NewNoteData(5);
    p.NewFormDataItem(6, 0, true, 0, false);
    // These three objects are never added to the person, so it must not free or delist them.
    CSlipData_T4 strangerSlip;
    TaxData_TaxNote strangerNote;
    TaxData_Sch5 strangerForm;
    strangerSlip.setFloat(14, 12.5);
    p.RemoveSlipData(&strangerSlip);
    p.RemoveSlipData(nullptr);
    p.RemoveNoteData(&strangerNote);
    p.RemoveFormData(&strangerForm, true);
    p.RemoveFormData(nullptr, true);
    QCOMPARE(p.GetCountOfSlip(1), 1);
    QCOMPARE(p.GetNoteList().size(), size_t(1));
    QCOMPARE(p.GetCountOfForm(0), 1);
    QCOMPARE(strangerSlip.getFloat(14), 12.5); // still alive, not deleted
    // An object outside the lists reports id 0.
    QCOMPARE(p.GetSlipID(&strangerSlip), 0);
    QCOMPARE(p.GetFormID(&strangerForm), 0);
    // Links can only be set on listed objects, so both calls return false.
    QVERIFY(!p.SetSharedSlip(&strangerSlip, 3));
    QVERIFY(!p.SetSharedForm(&strangerForm, 3));

    // The slip item keeps its slip as a CTaxData_Form pointer, the kind that RemoveSlipData
    // accepts.
    CTaxData_Form* listed = p.GetSlipList().front()->slip;
    p.RemoveSlipData(listed);
    QCOMPARE(p.GetCountOfSlip(1), 0);
    // Looks the note up without creating one, then removes it, emptying the note list.
    p.RemoveNoteData(p.GetNoteData(5, false));
    QVERIFY(p.GetNoteList().empty());
}

// Checks that shared-link ids are stored beside the own ids, that 0 clears a link, and how the
// coupled flag spreads.
void TstIndividualTaxData::sharedLinks() {
    DependantInfoStruct deps;
    IndividualTaxData p(0, &deps);
    STRUCT_FORMDATA_ITEM_2004* form = p.NewFormDataItem(12, 0, true, 0, false);
    STRUCT_SLIPDATA_ITEM_2004* slip = p.NewSlipData(8, 0, 0);
    // 0 means no link.
    QCOMPARE(p.GetSharedFormID(form->form), 0);
    QVERIFY(p.SetSharedForm(form->form, 204));
    QVERIFY(p.SetSharedSlip(slip->slip, 205));
    // Linking leaves the counter ids alone: the form kept 100 and the slip 101.
    QCOMPARE(p.GetFormID(form->form), 100);
    QCOMPARE(p.GetSharedFormID(form->form), 204);
    QCOMPARE(p.GetSlipID(slip->slip), 101);
    QCOMPARE(p.GetSharedSlipID(slip->slip), 205);
    // Setting 0 still succeeds and clears the link.
    QVERIFY(p.SetSharedForm(form->form, 0));
    QCOMPARE(p.GetSharedFormID(form->form), 0);

    // A shared component is looked for on the slips only: a T5 has one, a T4 and a T776
    // form do not count.
    IndividualTaxData other(0, &deps);
    other.NewFormDataItem(12, 0, true, 0, false);
    other.NewSlipData(1, 0, 0);
    // Neither of this person's items carries a link, so no shared component is found.
    QVERIFY(!other.HasSharedComponent());
    QVERIFY(p.HasSharedComponent());

    // The coupled flag goes to every form, not to slips or interview data.
    STRUCT_WIZDATA_ITEM_2004* wiz = p.NewWizData(1);
    p.SetCoupledReturn(true);
    QVERIFY(p.IsCoupled());
    QVERIFY(form->form->isCoupledReturn());
    QVERIFY(!slip->slip->isCoupledReturn());
    QVERIFY(!wiz->data->isCoupledReturn());
    // New forms and interviews take the person's flag.
    QVERIFY(p.NewFormDataItem(6, 0, true, 0, false)->form->isCoupledReturn());
    QVERIFY(p.NewWizData(2)->data->isCoupledReturn());
}

void TstIndividualTaxData::selfBusinessAndIncomeKinds_data() {
    QTest::addColumn<QList<int>>("forms");
    // Each T5013 form has kActivities slots; this many from the front are set to farming, the rest
    // to none.
    QTest::addColumn<int>("t5013Activities"); // activities in use on each T5013 form
    QTest::addColumn<bool>("selfBusiness");
    QTest::addColumn<bool>("farm");
    QTest::addColumn<bool>("rental");
    QTest::newRow("nothing") << QList<int>{1} << 0 << false << false << false;
    // All activity slots set to none, so a T5013 counts as neither business nor farm.
    QTest::newRow("T5013 without SFD records") << QList<int>{38} << 0 << false << false << false;
    QTest::newRow("two T2125") << QList<int>{125, 125} << 0 << true << false << false;
    // A single farming activity makes the T5013 count as both self business and farm income.
    QTest::newRow("T5013 with farming") << QList<int>{38} << 1 << true << true << false;
    // A T2042 alone counts as both self business and farm income.
    QTest::newRow("T2042") << QList<int>{21} << 0 << true << true << false;
    QTest::newRow("T776 is rental, not business") << QList<int>{12} << 0 << false << false << true;
}

// Adds the row's forms, fills every T5013 activity slot, then checks the three income-kind
// queries.
void TstIndividualTaxData::selfBusinessAndIncomeKinds() {
    QFETCH(QList<int>, forms);
    QFETCH(int, t5013Activities);
    QFETCH(bool, selfBusiness);
    QFETCH(bool, farm);
    QFETCH(bool, rental);
    DependantInfoStruct deps;
    IndividualTaxData p(0, &deps);
    for (int type : forms) {
        STRUCT_FORMDATA_ITEM_2004* item = p.NewFormDataItem(ENUMTYPE_FORM(type), 0, true, 0, false);
        if (type == 38) {
            // Every slot is written, so slots the row does not use are set to aNone rather than
            // left at their initial value.
            for (int a = 0; a < CTaxData_T5013::kActivities; ++a)
                item->form->setInt(CTaxData_T5013::blockId(a, CTaxData_T5013::bKind),
                                   a < t5013Activities ? CTaxData_T5013::aFarming
                                                       : CTaxData_T5013::aNone);
        }
    }
    QCOMPARE(p.HaveSelfBusiness(), selfBusiness);
    QCOMPARE(p.HaveFarmIncome(), farm);
    QCOMPARE(p.HaveRentalIncome(), rental);
}

namespace {
// Records begin, each item's form type and end, in call order, so the test can check which items
// were visited.
struct RecordingFormVisitor : CEnumTaxFormObj {
    QStringList calls;
    // -1 never matches, so by default every item is visited.
    int stopAt = -1; // doWork returns false at this index
    bool endResult = true;
    bool doWork(STRUCT_FORMDATA_ITEM_2004* item, void*) override {
        calls << QString::number(item->formType);
        // After "begin" and this item are appended, size - 2 is the item's zero-based index: with
        // stopAt 1, the second item gives 3 - 2 = 1 and returns false.
        return calls.size() - 2 != stopAt;
    }
    bool begin(void*) override {
        calls << "begin";
        return false; // not looked at
    }
    bool end(void*) override {
        calls << "end";
        // Set to false in the stopped case, which is paired with EnumTaxForms returning false.
        return endResult;
    }
};

struct CountingNoteVisitor : CEnumTaxNoteObj {
    int calls = 0;
    // Returns true only for the first note, so a visit that stops on false ends after two of the
    // three notes.
    bool doWork(STRUCT_NOTEDATA_ITEM_2004*, void*) override { return ++calls < 2; }
};

struct CountingWizardVisitor : CEnumTaxWizardObj {
    int calls = 0;
    bool doWork(STRUCT_WIZDATA_ITEM_2004*, void*) override {
        ++calls;
        return false; // not looked at
    }
};
} // namespace

// Form visits stop when doWork returns false yet still call end; note visits stop the same way;
// the wizard visit in this test reaches both items although doWork returns false.
void TstIndividualTaxData::visitsFollowTheirStopRules() {
    DependantInfoStruct deps;
    IndividualTaxData p(0, &deps);
    for (int type : {6, 12, 9})
        p.NewFormDataItem(ENUMTYPE_FORM(type), 0, true, 0, false);
    RecordingFormVisitor all;
    QVERIFY(p.EnumTaxForms(&all, nullptr));
    QCOMPARE(all.calls, (QStringList{"begin", "6", "12", "9", "end"}));
    RecordingFormVisitor stopped;
    stopped.stopAt = 1;
    stopped.endResult = false;
    QVERIFY(!p.EnumTaxForms(&stopped, nullptr));
    // The visit stops after type 12, type 9 is skipped, and end is still called.
    QCOMPARE(stopped.calls, (QStringList{"begin", "6", "12", "end"}));

    for (int id : {1, 2, 3})
        p.NewNoteData(id);
    CountingNoteVisitor notes;
    p.EnumTaxNotes(&notes, nullptr);
    QCOMPARE(notes.calls, 2);
    p.NewWizData(1);
    p.NewWizData(2);
    CountingWizardVisitor wizards;
    p.EnumTaxWizards(&wizards, nullptr);
    // Both interview items are visited even though doWork returns false for each.
    QCOMPARE(wizards.calls, 2);

    // The flag value is passed through the void pointer that reaches the visitor.
    CSetCoupledFlagObj coupler;
    bool on = true;
    p.EnumTaxForms(&coupler, &on);
    // The visitor reports that it touched all three forms.
    QCOMPARE(coupler.count(), 3);
    for (const STRUCT_FORMDATA_ITEM_2004* item : p.GetFormList())
        QVERIFY(item->form->isCoupledReturn());
}

// The third forms differ in type (11 against 7), so the copy fills the first two, leaves the third
// alone and returns false.
void TstIndividualTaxData::softCopyStopsAtATypeMismatch() {
    DependantInfoStruct deps;
    IndividualTaxData target(0, &deps);
    IndividualTaxData source(0, &deps);
    for (int type : {6, 9, 11})
        target.NewFormDataItem(ENUMTYPE_FORM(type), 0, true, 0, false);
    for (int type : {6, 9, 7})
        source.NewFormDataItem(ENUMTYPE_FORM(type), 0, true, 0, false);
    auto nth = [](IndividualTaxData& p, int n) {
        auto it = p.GetFormList().begin();
        std::advance(it, n);
        return (*it)->form;
    };
    nth(source, 0)->setFloat(TaxData_Sch5::L303, 111.0);
    nth(source, 1)->setFloat(TaxData_Sch9::fCharitable, 222.0);
    // The version and the counter are copied even when the form copy fails part-way.
    source.SetFileVersion(65999);
    source.SetNextUniqueID(777);
    nth(target, 2)->setFloat(TaxData_Sch11::fTuitionA, 5.0);

    QVERIFY(!target.softCopy(source));
    QCOMPARE(target.GetFileVersion(), 65999u);
    QCOMPARE(target.PeekNextUniqueID(), 777);
    QCOMPARE(nth(target, 0)->getFloat(TaxData_Sch5::L303), 111.0);
    QCOMPARE(nth(target, 1)->getFloat(TaxData_Sch9::fCharitable), 222.0);
    // The mismatched third form keeps the target's own value.
    QCOMPARE(nth(target, 2)->getFloat(TaxData_Sch11::fTuitionA), 5.0);

    // Different counts: only the version and the counter.
    IndividualTaxData fewer(0, &deps);
    // An empty source has a different form count: no form is copied, but the counter still is.
    fewer.SetNextUniqueID(500);
    QVERIFY(!target.softCopy(fewer));
    QCOMPARE(target.PeekNextUniqueID(), 500);
}

// Builds a province-9 person with a linked rental form, a slip and a note, assigns it to another
// person and checks what is copied and what equality compares.
void TstIndividualTaxData::deepCopyAndComparison() {
    DependantInfoStruct deps;
    auto a = newPerson(&deps, 9);
    STRUCT_FORMDATA_ITEM_2004* rental = a->NewFormDataItem(12, 0, true, 0, true);
    rental->form->setFloat(TaxData_T776New::L8141, 1200.0);
    a->SetSharedForm(rental->form, 333);
    a->NewSlipData(1, 0, 0)->slip->setFloat(14, 50000.0);
    a->NewNoteData(3)->note->setText(TaxData_TaxNote::fText, "call back");
    a->SetReadPassword("secret");

    IndividualTaxData b(0, &deps);
    b = *a;
    QVERIFY(b == *a);
    QVERIFY(!(b != *a));
    QCOMPARE(formTypes(b), formTypes(*a));
    QCOMPARE(formIds(b), formIds(*a));
    QCOMPARE(b.PeekNextUniqueID(), a->PeekNextUniqueID());
    QCOMPARE(b.GetProvince(), 9u);
    QCOMPARE(b.GetSharedFormID(b.GetFormData(12, rental->id)), 333);
    QCOMPARE(wizardTypes(b), wizardTypes(*a));
    QVERIFY(b.GetReadPassword().IsEmpty()); // not copied
    std::list<unsigned> provinces;
    b.GetProvMgrs()->GetActiveProvinces(provinces);
    QCOMPARE(provinces, std::list<unsigned>{9});
    // The provincial forms are the copy's own.
    QVERIFY(b.GetFormData(24, false) != a->GetFormData(24, false));

    // Interview data is not compared.
    b.GetWizData(1, false)->setFloat(TaxData_Wizard_General::fInstalments, 99.0);
    QVERIFY(b == *a);
    // Any form, slip or note value is.
    b.GetFormData(12, rental->id)->setFloat(TaxData_T776New::L8141, 1.0);
    QVERIFY(b != *a);
    // Each changed value is put back before the next check, so only one difference is present at a
    // time.
    b.GetFormData(12, rental->id)->setFloat(TaxData_T776New::L8141, 1200.0);
    b.GetNoteData(3, false)->setText(TaxData_TaxNote::fText, "done");
    QVERIFY(!(b == *a));
    b.GetNoteData(3, false)->setText(TaxData_TaxNote::fText, "call back");
    QVERIFY(b == *a);
    // A multiple form is matched by its id as well.
    STRUCT_FORMDATA_ITEM_2004* extraA = a->NewFormDataItem(12, 900, true, 0, false);
    STRUCT_FORMDATA_ITEM_2004* extraB = b.NewFormDataItem(12, 901, true, 0, false);
    QVERIFY(extraA && extraB);
    QVERIFY(b != *a);
}

// Maps interview types 1 to 5 to their classes, places type 6 with the provincial manager, and
// checks that notes and slips are created on demand.
void TstIndividualTaxData::interviewsAndNotes() {
    DependantInfoStruct deps;
    auto p = emptyPerson(&deps, 9);
    QVERIFY(dynamic_cast<TaxData_Wizard_General*>(p->NewWizData(1)->data));
    QVERIFY(dynamic_cast<TaxData_LastYearAmounts*>(p->NewWizData(2)->data));
    QVERIFY(dynamic_cast<CWizData_Dependant*>(p->NewWizData(3)->data));
    QVERIFY(dynamic_cast<CWizData_MedExp*>(p->NewWizData(4)->data));
    QVERIFY(dynamic_cast<TaxData_RRSPContrib*>(p->NewWizData(5)->data));
    STRUCT_WIZDATA_ITEM_2004* prov = p->NewWizData(6);
    QVERIFY(prov);
    // Type 6 comes from the province-9 manager rather than being allocated directly.
    QVERIFY(p->GetProvMgrs()->getProvMgr(9, false)->ownsObject(prov->data));
    // Types 0 and 7 are outside the accepted range and give null.
    QVERIFY(!p->NewWizData(7));
    QVERIFY(!p->NewWizData(0));
    QCOMPARE(wizardTypes(*p), (QList<int>{1, 2, 3, 4, 5, 6}));
    // The third listed interview is type 3, showing that items are listed in the order they were
    // made.
    QCOMPARE(p->GetWizData(3, true), (*std::next(p->GetWizList().begin(), 2))->data);

    // Province 6 without a manager gives nothing.
    IndividualTaxData bare(0, &deps);
    QVERIFY(!bare.NewWizData(6));
    QVERIFY(!bare.GetWizData(6, true));

    // Notes keep the caller's id and take none from the counter.
    QVERIFY(!p->GetNoteData(42, false));
    TaxData_TaxNote* note = p->GetNoteData(42, true);
    QVERIFY(note);
    QCOMPARE(p->GetNoteData(42, true), note);
    // Six interviews and a note have been made, yet the counter is still at 100, so neither took
    // an id.
    QCOMPARE(p->PeekNextUniqueID(), 100);
    // AllocNoteData does not list the note, so the caller must delete it.
    TaxData_TaxNote* loose = p->AllocNoteData();
    QCOMPARE(p->GetNoteList().size(), size_t(1));
    delete loose;

    // A slip type the catalogue lacks gives nothing.
    QVERIFY(!p->NewSlipData(12, 0, 0));
    QVERIFY(!p->GetSlipData(19, 0, true));
    // The first T4 is created on demand and takes 100 from the counter.
    CTaxData_Form* t4 = p->GetSlipData(1, 0, true);
    QVERIFY(t4);
    QCOMPARE(p->GetSlipID(t4), 100);
    QCOMPARE(p->GetSlipData(1, 100, true), t4);
}

// FreeData must empty the form and interview lists and deactivate every province, while keeping
// the province setting and the counter.
void TstIndividualTaxData::freeDataGivesProvincialObjectsBack() {
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 12);
    p->NewFormDataItem(81, 0, true, 0, true);
    CProvincialTaxManager* mgr = p->GetProvMgrs()->getProvMgr(12, false);
    QVERIFY(mgr->liveObjectCount() >= 3); // SK428, SK479, SK-DEP and the interview
    p->FreeData();
    QVERIFY(p->GetFormList().empty());
    QVERIFY(p->GetWizList().empty());
    std::list<unsigned> provinces;
    p->GetProvMgrs()->GetActiveProvinces(provinces);
    QVERIFY(provinces.empty());
    // The counter and province stay.
    QCOMPARE(p->GetProvince(), 12u);
    // Form 81 took at least one id before FreeData, so a counter above 100 shows it was not reset.
    QVERIFY(p->PeekNextUniqueID() > 100);
}

QTEST_MAIN(TstIndividualTaxData)
#include "tst_individualtaxdata.moc"
