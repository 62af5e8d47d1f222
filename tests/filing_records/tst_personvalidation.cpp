// How one person's validation collects the slips' and forms' own findings, where the province
// managers' messages land, and the family's wrapper with the record of the couple's checks.

#include "validationfixture.h"

#include "formtypes.h"

#include "cfamilytaxdata.h"
#include "cmultiprovstaxmgr.h"
#include "creditforms.h"
#include "familyfixtures.h"
#include "fedformsfactory.h"
#include "ppgdatanewreturnbasic.h"
#include "schedules.h"
#include "statements.h"

#include <QtTest>

using namespace vfix;
using T1 = TaxData_T1New;

namespace {

// A form or slip that always writes one text and answers as it is told. It has the field table
// of the real class of its type, since the calculation reads those fields.
class TalkingForm : public CTaxData_Form {
public:
    // A real form or slip of the same type is made only to copy its field definitions into this
    // object; when the factory returns null the object gets no fields, and the unique_ptr frees
    // the real object on leaving.
    TalkingForm(int type, int kind, bool answer) : CTaxData_Form(type, kind), m_answer(answer) {
        const std::unique_ptr<CTaxData_Form> real(kind == KindSlip
                                                      ? AllocSlipObject(ENUMTYPE_SLIP(type))
                                                      : AllocFederalForm(ENUMTYPE_FORM(type)));
        if (!real)
            return;
        std::vector<FieldDef> defs;
        for (const auto& f : real->fields())
            defs.push_back({f->id(), f->line(), f->label(), f->kind(), f->flags()});
        addFields(defs.data(), defs.size());
    }
    // The text records which object was asked and with which filing kind; the return value decides
    // whether Validate keeps a record for this object.
    int validate(unsigned char fileKind, std::list<CString>& msgs) override {
        msgs.push_back(CString(QString("type %1 kind %2").arg(getFormType()).arg(fileKind)));
        return m_answer ? 1 : 0;
    }

private:
    bool m_answer;
};

// Gives the new entry the person's next unique id and a TalkingForm that the list entry holds.
void addTalkingForm(IndividualTaxData& p, ENUMTYPE_FORM type, bool answer) {
    auto* item = new STRUCT_FORMDATA_ITEM_2004;
    item->formType = type;
    item->id = p.GetNextUniqueID();
    item->form = new TalkingForm(int(type), CTaxData_Form::KindForm, answer);
    p.GetFormList().push_back(item);
}

void addTalkingSlip(IndividualTaxData& p, ENUMTYPE_SLIP type, bool answer) {
    auto* item = new STRUCT_SLIPDATA_ITEM_2004;
    item->slipType = type;
    item->id = p.GetNextUniqueID();
    item->slip = new TalkingForm(int(type), CTaxData_Form::KindSlip, answer);
    p.GetSlipList().push_back(item);
}

// The part of a validation record the tests compare: kind, type and message texts.
struct Shape {
    int kind, type;
    QStringList msgs;
    bool operator==(const Shape& o) const {
        return kind == o.kind && type == o.type && msgs == o.msgs;
    }
};
QList<Shape> shapes(const Records& r) {
    QList<Shape> out;
    for (auto* rec : r.list)
        out << Shape{rec->kind, rec->type, texts(rec->msgs)};
    return out;
}
// Lets QCOMPARE print Shape lists on failure, as {kind,type,msg|msg}.
char* toString(const Shape& s) {
    return QTest::toString(QString("{%1,%2,%3}").arg(s.kind).arg(s.type).arg(s.msgs.join("|")));
}

} // namespace

class TestPersonValidation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        installPreferences();
        CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR));
    }
    // Clears the settings provider that installPreferences set up in initTestCase.
    void cleanupTestCase() { setModelSettingsProvider({}); }

    void recordsKeptOnlyWhenTheObjectHasSomethingToSay();
    void bankruptSkipsBusinessStatementsButNotT2091();
    void provinceMessagesBetweenT778AndT1170();
    void familyAddsTheCoupleRecordToTheValidatedSpouse_data();
    void familyAddsTheCoupleRecordToTheValidatedSpouse();
};

// Only objects answering 1 get a record, and the messages an object answering 0 writes are
// dropped: T4RSP and T90 leave nothing, while T4 and both T2017 do.
void TestPersonValidation::recordsKeptOnlyWhenTheObjectHasSomethingToSay() {
    DependantInfoStruct deps;
    auto p = cleanPerson(&deps);
    addTalkingSlip(*p, SlipType::T4, true);
    addTalkingSlip(*p, SlipType::T4RSP, false);
    addTalkingForm(*p, FormType::T2017, true);
    addTalkingForm(*p, FormType::T2017, true); // two of a type: two records
    addTalkingForm(*p, FormType::T90, false);
    // The missing T183 shows up only for EFILE (kind 1); the NETFILE run below gets no record for
    // it.
    p->RemoveFormData(p->GetFormData(FormType::T183, false)); // one return-level message

    Records r;
    r.list.push_back(new _STRUCT_FORM_VALIDATE_INFO); // a record from before is counted
    // The count covers the whole list: the earlier record plus three new ones.
    QCOMPARE(p->Validate(2, r.list), 4);
    r.list.pop_front(); // (freed below)
    QCOMPARE(shapes(r), QList<Shape>({{1, 1, {"type 1 kind 2"}},
                                      {2, 37, {"type 37 kind 2"}},
                                      {2, 37, {"type 37 kind 2"}}}));

    Records efile;
    // EFILE gives the same count of 4: three object records plus a return-level record of kind 4
    // at the end.
    QCOMPARE(p->Validate(1, efile.list), 4);
    QCOMPARE(efile.list.back()->kind, 4);
    QCOMPARE(texts(efile.list.back()->msgs),
             QStringList({"Add form T183 - Information Return of Electronic Filing, to the "
                          "tax return."}));
}

// With the bankrupt flag set, T776 and T2125 are skipped while T2091, the designated T1255 and
// T2017 are still validated, leaving three kind-2 records in list order.
void TestPersonValidation::bankruptSkipsBusinessStatementsButNotT2091() {
    DependantInfoStruct deps;
    auto p = cleanPerson(&deps);
    t1Of(*p)->setBool(T1::fBankrupt, true);
    addTalkingForm(*p, FormType::T776, true);  // T776
    addTalkingForm(*p, FormType::T2125, true); // T2125
    addTalkingForm(*p, FormType::T2091, true); // T2091
    addTalkingForm(*p, FormType::T1255, true); // T2091 (designated)
    addTalkingForm(*p, FormType::T2017, true); // not a business statement
    Records r;
    p->Validate(1, r.list);
    QList<int> types;
    for (auto* rec : r.list)
        if (rec->kind == 2)
            types << rec->type;
    QCOMPARE(types, QList<int>({147, 160, 37}));

    t1Of(*p)->setBool(T1::fBankrupt, false);
    Records all;
    p->Validate(1, all.list);
    // With the flag cleared, all five forms yield a kind-2 record.
    QCOMPARE(all.count(2), 5);
}

// The province manager's message lands between the T778 rule's message and the T1170 rule's
// message in the return-level list.
void TestPersonValidation::provinceMessagesBetweenT778AndT1170() {
    DependantInfoStruct deps;
    auto p = cleanPerson(&deps, 9);
    p->GetProvMgrs()->setMainProvince(9);
    QVERIFY(p->GetProvMgrs()->getProvMgr(9, true));
    TaxData_T1New* t1 = t1Of(*p);
    // These values are set so that the T778 check fires, as the first expected text shows.
    t1->setInt(T1::fMaritalStatus, 0);
    t1->setFloat(T1::L236, 1000.0);
    t1->setFloat(T1::fSpouseNetIncome, 2000.0);
    addForm(*p, FormType::T778);          // T778: rule 24
    addForm(*p, FormType::T1170);         // T1170: rule 25
    QVERIFY(addForm(*p, FormType::ONS2)); // Ontario's Schedule 2 without the federal one
    Records r;
    p->Validate(1, r.list);
    QCOMPARE(r.returnLevel(),
             QStringList({"The chekbox selection for who has higher net income in form T778 is "
                          "wrongfully selected.",
                          "Provincial Schedule 2 needs federal Schedule 2 in the tax return.",
                          "Please add form federal Schedule 3 to your tax return when you have "
                          "form T1170 in tax return already."}));
}

void TestPersonValidation::familyAddsTheCoupleRecordToTheValidatedSpouse_data() {
    QTest::addColumn<bool>("spouseSide");
    QTest::addColumn<bool>("withCoupled");
    QTest::addColumn<QString>("name");
    QTest::newRow("main with couple checks") << false << true << "Marie Tremblay";
    QTest::newRow("main alone") << false << false << "Marie Tremblay";
    QTest::newRow("spouse with couple checks") << true << true << "Jean Tremblay";
    QTest::newRow("spouse alone") << true << false << "Jean Tremblay";
}

// ValidateTaxReturn names the validated person in got and returns that person's own records, plus
// one couple record (kind 5, type 0) when withCoupled is set.
void TestPersonValidation::familyAddsTheCoupleRecordToTheValidatedSpouse() {
    QFETCH(bool, spouseSide);
    QFETCH(bool, withCoupled);
    QFETCH(QString, name);
    CFamilyTaxData family(0);
    PPgDataNewReturnBasic answers;
    fixtures::fillCoupled(answers);
    family.NewData(&answers);
    // Both claim field 30500: the couple's check finds it whichever side runs it.
    for (IndividualTaxData* person : {family.getMainTaxData(), family.getSpouseTaxData()})
        person->GetMainFormData()->setFloat(T1::L305, 100.0);
    family.getMainTaxData()->GetMainFormData()->setFloat(T1::L303, 0.0);

    IndividualTaxData* person = spouseSide ? family.getSpouseTaxData() : family.getMainTaxData();
    Records own;
    // The person's own validation, run on a separate list, gives the baseline count the family
    // call must match.
    const int ownRecords = person->Validate(1, own.list);

    Records r;
    CString got;
    const int result = family.ValidateTaxReturn(1, r.list, got, spouseSide, withCoupled);
    QCOMPARE(got.toQString(), name);
    QCOMPARE(int(r.list.size()), ownRecords + (withCoupled ? 1 : 0));
    const QStringList couple = {"You and your spouse can NOT claim the amount at field 30500 at "
                                "the same time."};
    if (withCoupled) {
        QCOMPARE(r.list.back()->kind, 5);
        QCOMPARE(r.list.back()->type, 0);
        QCOMPARE(texts(r.list.back()->msgs), couple);
    }
    // The result adds one per couple message to the person's own record count.
    QCOMPARE(result, ownRecords + (withCoupled ? couple.size() : 0));
}

QTEST_MAIN(TestPersonValidation)
#include "tst_personvalidation.moc"
