// The checks that compare the two spouses of a coupled return.

#include "validationfixture.h"

#include "formtypes.h"

#include "cmultiprovstaxmgr.h"
#include "creditforms.h"
#include "schedules.h"
#include "statements.h"

#include <QtTest>

#include <functional>
#include <vector>

using namespace vfix;
using T1 = TaxData_T1New;

namespace msg {
const char* const Widowed = "If you are widowed in the tax year, please check the box under "
                            "marital status to indicate marital status changed in the tax year, "
                            "so spouse related amount can be filed.";
const char* const UCCBSpouse = "UCCB must be claimed by your spouse because your spouse has lower "
                               "net income.";
const char* const UCCBYou = "UCCB must be claimed by you because you have lower net income.";
const char* const SpouseAmount =
    "Both spouses claimed spouse amount in schedule 5, only one should "
    "claim it.";
const char* const F30500 = "You and your spouse can NOT claim the amount at field 30500 at the "
                           "same time.";
const char* const HomeBuyers = "The total of Home Buyer's Amount in field 31270 in both returns is "
                               "more than $5,000.";
const char* const Sch2 = "To claim an amount in field 36000 of Schedule 2, there has to be an "
                         "even larger amount in field 32700 of spouse Schedule 11.";
const char* const CWB = "Only one person between Married or Common-law couple can claim basic CWB "
                        "benefit in schedule 6.";
const char* const T778 = "One tax return should claim it has higher net income in form T778 for "
                         "child care expenses.";
const char* const T1032 = "Please make sure form T1032 (Election to Split Pension) is presented "
                          "in both coupled returns.";
} // namespace msg

namespace {
using Setup =
    std::function<void(IndividualTaxData& me, T1& mine, IndividualTaxData& spouse, T1& theirs)>;
struct Case {
    const char* name;
    Setup setup;
    QStringList expected;
};

QString adoption(int child) {
    return QString("The total of field 31300 (adoption) for child %1 in both returns is more than "
                   "$17131.00.")
        .arg(child);
}

const std::vector<Case>& cases() {
    using namespace msg;
    using P = IndividualTaxData;
    static const std::vector<Case> c = {
        {"nothing to compare", [](P&, T1&, P&, T1&) {}, {}},
        {"both widowed without the change box: one message",
         [](P&, T1& a, P&, T1& b) {
             a.setInt(T1::fMaritalStatus, 2);
             b.setInt(T1::fMaritalStatus, 2);
         },
         {Widowed}},
        {"spouse widowed without the change box",
         [](P&, T1&, P&, T1& b) { b.setInt(T1::fMaritalStatus, 2); },
         {Widowed}},
        {"widowed in the tax year",
         [](P&, T1& a, P&, T1&) {
             a.setInt(T1::fMaritalStatus, 2);
             a.setDate(T1::fMaritalChangeDate, QDate(2022, 5, 1));
         },
         {}},
        {"UCCB difference equal to the amount",
         [](P&, T1& a, P&, T1& b) {
             a.setFloat(T1::L117, 1000.0);
             a.setFloat(T1::L236, 51000.0);
             b.setFloat(T1::L236, 49000.0);
         },
         {}},
        {"UCCB difference above the amount",
         [](P&, T1& a, P&, T1& b) {
             a.setFloat(T1::L117, 1000.0);
             a.setFloat(T1::L236, 51000.0);
             b.setFloat(T1::L236, 48999.0);
         },
         {UCCBSpouse}},
        {"UCCB of the spouse, who earns more",
         [](P&, T1& a, P&, T1& b) {
             a.setFloat(T1::fSpouseUCCB, 1000.0);
             a.setFloat(T1::L236, 49000.0);
             b.setFloat(T1::L117, 1000.0);
             b.setFloat(T1::L236, 51001.0);
         },
         {UCCBYou}},
        {"UCCB while the T1 says single",
         [](P&, T1& a, P&, T1& b) {
             a.setInt(T1::fMaritalStatus, 5);
             a.setFloat(T1::L117, 1000.0);
             a.setFloat(T1::L236, 60000.0);
             b.setFloat(T1::L236, 10000.0);
         },
         {}},
        {"both claim the spouse amount and 30500",
         [](P&, T1& a, P&, T1& b) {
             for (T1* t : {&a, &b}) {
                 t->setFloat(T1::L303, 100.0);
                 t->setFloat(T1::L305, 100.0);
             }
         },
         {SpouseAmount, F30500}},
        {"one claims the spouse amount",
         [](P&, T1& a, P&, T1& b) {
             a.setFloat(T1::L303, 100.0);
             b.setFloat(T1::L303, 0.005);
         },
         {}},
        {"adoption 10,000 and 7,131",
         [](P&, T1& a, P&, T1& b) {
             a.setFloat(T1::F31300Child1 + 2, 10000.0);
             b.setFloat(T1::F31300Child1 + 2, 7131.0);
         },
         {}},
        {"adoption 10,000 and 7,131.01 in slots 3 and 6",
         [](P&, T1& a, P&, T1& b) {
             for (int slot : {2, 5}) {
                 a.setFloat(T1::F31300Child1 + slot, 10000.0);
                 b.setFloat(T1::F31300Child1 + slot, 7131.01);
             }
         },
         {adoption(3), adoption(6)}},
        {"home buyers 5,000 each",
         [](P&, T1& a, P&, T1& b) {
             a.setFloat(T1::L31270, 5000.0);
             b.setFloat(T1::L31270, 5000.0);
         },
         {}},
        {"home buyers 5,000 and 5,000.01",
         [](P&, T1& a, P&, T1& b) {
             a.setFloat(T1::L31270, 5000.0);
             b.setFloat(T1::L31270, 5000.01);
         },
         {HomeBuyers}},
        {"Schedule 2 without the spouse's Schedule 11",
         [](P& me, T1&, P&, T1&) {
             addForm(me, FormType::Sch2)->setFloat(TaxData_Sch2::fSpouseTuition, 100.0);
         },
         {Sch2}},
        {"Schedule 2 within the spouse's transfer",
         [](P& me, T1&, P& spouse, T1&) {
             addForm(me, FormType::Sch2)->setFloat(TaxData_Sch2::fSpouseTuition, 100.0);
             addForm(spouse, FormType::Sch11)->setFloat(TaxData_Sch11::fTransferable, 200.0);
         },
         {}},
        {"both claim the basic CWB",
         [](P& me, T1&, P& spouse, T1&) {
             addForm(me, FormType::Sch6);
             addForm(spouse, FormType::Sch6);
         },
         {CWB}},
        {"one claims the basic CWB",
         [](P& me, T1&, P& spouse, T1&) {
             addForm(me, FormType::Sch6);
             addForm(spouse, FormType::Sch6)->setInt(TaxData_Sch6::fBasicCWBAnswer, 1);
         },
         {}},
        {"both T778 say higher",
         [](P& me, T1&, P& spouse, T1&) {
             addForm(me, FormType::T778);
             addForm(spouse, FormType::T778);
         },
         {T778}},
        {"T778 answers differ",
         [](P& me, T1&, P& spouse, T1&) {
             addForm(me, FormType::T778);
             addForm(spouse, FormType::T778)->setInt(TaxData_T778New::fHigherIncome, 1);
         },
         {}},
        {"only one T778", [](P& me, T1&, P&, T1&) { addForm(me, FormType::T778); }, {}},
        {"T1032 on the spouse's side only",
         [](P&, T1&, P& spouse, T1&) { addForm(spouse, FormType::T1032); },
         {T1032}},
        {"T1032 in both",
         [](P& me, T1&, P& spouse, T1&) {
             addForm(me, FormType::T1032);
             addForm(spouse, FormType::T1032);
         },
         {}},
    };
    return c;
}
} // namespace

class TestCoupledChecks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR)); }
    void check_data();
    void check();
    void provincesCompareLast();
};

void TestCoupledChecks::check_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

void TestCoupledChecks::check() {
    QFETCH(int, index);
    const Case& c = cases()[size_t(index)];
    DependantInfoStruct deps;
    auto me = cleanPerson(&deps);
    auto spouse = cleanPerson(&deps);
    t1Of(*me)->setInt(T1::fMaritalStatus, 0);
    t1Of(*spouse)->setInt(T1::fMaritalStatus, 0);
    c.setup(*me, *t1Of(*me), *spouse, *t1Of(*spouse));
    std::list<CString> list{"kept"};
    // The filing kind plays no part.
    for (unsigned char kind : {1, 2}) {
        list.resize(1);
        QCOMPARE(me->ValidateWithCoupled(kind, list, spouse.get()), 1 + c.expected.size());
        QCOMPARE(texts(list), QStringList("kept") + c.expected);
    }
}

void TestCoupledChecks::provincesCompareLast() {
    DependantInfoStruct deps;
    std::unique_ptr<IndividualTaxData> people[2] = {cleanPerson(&deps), cleanPerson(&deps)};
    for (auto& p : people) {
        p->GetProvMgrs()->setMainProvince(9);
        QVERIFY(p->GetProvMgrs()->getProvMgr(9, true));
        t1Of(*p)->setInt(T1::fMaritalStatus, 0);
        CTaxData_Form* provSch2 = addForm(*p, FormType::ONS2); // Ontario's amounts from the spouse
        QVERIFY(provSch2);
        provSch2->setFloat(5, 100.0);
    }
    addForm(*people[0], FormType::T1032);
    std::list<CString> list;
    people[0]->ValidateWithCoupled(1, list, people[1].get());
    QCOMPARE(texts(list), QStringList({msg::T1032, "Both spouses claimed provincial amounts "
                                                   "transferred from the spouse, only one should "
                                                   "claim them."}));
}

QTEST_MAIN(TestCoupledChecks)
#include "tst_coupledchecks.moc"
