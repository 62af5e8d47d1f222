// Slip totals, the forms the slips call for, and the calculation helpers of a person.

#include "creditforms.h"
#include "familyfixtures.h"
#include "promptedmodeltest.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxdata_t1new.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <map>

using namespace fixtures;

// Each private slot is one Qt Test case, and each slot ending in _data fills the table of rows
// that the slot of the same name without the suffix runs once per row. Every case builds its
// person with newPerson on a local DependantInfoStruct, so no state carries from one case to the
// next.
class TstSlipCalculation : public PromptedModelTest {
    Q_OBJECT
private slots:
    void freshRecord();
    void noSlipsLeavesTheRecordUntouched();
    void totalsAndRequiredForms_data();
    void totalsAndRequiredForms();
    void preparingTwiceCreatesNoSecondCopy();
    void contributionMonths_data();
    void contributionMonths();
    void pensionableEarnings();
    void workersBenefitTests_data();
    void workersBenefitTests();
    void foreignTaxCreditRoundsEachForm();
    void foreignTaxCreditT1Totals();
    void incomeTests();
};

namespace {
using Rec = STRU_SLIPDATA_CALCULATION;

// Record members by name, for the table.
const std::map<QString, std::function<double(const Rec&)>>& members() {
    // Built once, on the first call, and then kept. It maps each name used in the expect column to
    // a getter. Array members are named by position: t5013Split18 reads t5013[17], and t4psSeventh
    // reads t4ps[6]. Every getter returns a double, so a count or flag such as indianActFlag is
    // compared as 1 or 0.
    static const std::map<QString, std::function<double(const Rec&)>> m = {
        {"t4CountQuebecNoBox16", [](const Rec& r) { return r.t4CountQuebecNoBox16; }},
        {"t4CountOther", [](const Rec& r) { return r.t4CountOther; }},
        {"t4Box14", [](const Rec& r) { return r.t4Box14; }},
        {"t4Box14Quebec", [](const Rec& r) { return r.t4Box14Quebec; }},
        {"t4Box14EIExempt", [](const Rec& r) { return r.t4Box14EIExempt; }},
        {"t4CPPEarnings", [](const Rec& r) { return r.t4CPPEarnings; }},
        {"t4QPPEarnings", [](const Rec& r) { return r.t4QPPEarnings; }},
        {"t4AllEIExempt", [](const Rec& r) { return r.t4AllEIExempt; }},
        {"t4CPPExemptOnQPPSide", [](const Rec& r) { return r.t4CPPExemptOnQPPSide; }},
        {"indianActFlag", [](const Rec& r) { return r.indianActFlag; }},
        {"t4aTaxableScholarship", [](const Rec& r) { return r.t4aTaxableScholarship; }},
        {"t4aBox105Kind1", [](const Rec& r) { return r.t4aBox105Kind1; }},
        {"t4aBox28", [](const Rec& r) { return r.t4aBox28; }},
        {"t4aIncomeTaxDeducted", [](const Rec& r) { return r.t4aIncomeTaxDeducted; }},
        {"t4aBox24First", [](const Rec& r) { return r.t4aBox24[0]; }},
        {"t4aBox24Second", [](const Rec& r) { return r.t4aBox24[1]; }},
        {"t5013First", [](const Rec& r) { return r.t5013[0]; }},
        {"t5013Split18", [](const Rec& r) { return r.t5013[17]; }},
        {"t5013Split19", [](const Rec& r) { return r.t5013[18]; }},
        {"t4apMaxBox21", [](const Rec& r) { return r.t4apMaxBox21; }},
        {"t4apMaxBox21Code0", [](const Rec& r) { return r.t4apMaxBox21Code0; }},
        {"t4rspBox28", [](const Rec& r) { return r.t4rspBox28; }},
        {"t4rspNegBox28", [](const Rec& r) { return r.t4rspNegBox28; }},
        {"t3Box21", [](const Rec& r) { return r.t3Box21; }},
        {"t3Box21LessBox30", [](const Rec& r) { return r.t3Box21LessBox30; }},
        {"t5Box16", [](const Rec& r) { return r.t5Box16; }},
        {"t5SplitFirst", [](const Rec& r) { return r.t5Split[0]; }},
        {"t5SplitSecond", [](const Rec& r) { return r.t5Split[1]; }},
        {"t2202FeesA", [](const Rec& r) { return r.t2202FeesA; }},
        {"t2202FeesB", [](const Rec& r) { return r.t2202FeesB; }},
        {"t2202MonthsA", [](const Rec& r) { return r.t2202MonthsA; }},
        {"t5007Minimum", [](const Rec& r) { return r.t5007Minimum; }},
        {"t4eBox7", [](const Rec& r) { return r.t4eBox7; }},
        {"t4eBox14LessBox18", [](const Rec& r) { return r.t4eBox14LessBox18; }},
        {"t4rifBox16Flagged", [](const Rec& r) { return r.t4rifBox16Flagged; }},
        {"t4rifBox16Other", [](const Rec& r) { return r.t4rifBox16Other; }},
        {"t4rifNegBox22", [](const Rec& r) { return r.t4rifNegBox22; }},
        {"t4aT4rifBox16Sum", [](const Rec& r) { return r.t4aT4rifBox16Sum; }},
        {"t4psSeventh", [](const Rec& r) { return r.t4ps[6]; }},
        {"nr4First", [](const Rec& r) { return r.nr4[0]; }},
        {"t1204Count", [](const Rec& r) { return r.t1204Count; }},
        {"t5006A", [](const Rec& r) { return r.t5006A; }},
    };
    // The same static map is returned every time, so the find and end calls at the caller compare
    // iterators of one object.
    return m;
}

// "type:id=value,id=value;type:..." where a value of t/f sets a flag.
void addSlips(IndividualTaxData& p, const QString& slips) {
    // Slips are separated by ';' and empty parts are skipped, so a trailing ';' adds no slip.
    // Example: "1:10=9,14=1000,1002=t;1:10=9" gives two slips of type 1.
    for (const QString& slip : slips.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = slip.split(':');
        // The slip is created before its fields are looked at. "2" with no colon still adds an
        // empty slip of type 2, and a type that is not a number becomes 0 through toInt.
        CTaxData_Form* s = p.NewSlipData(ENUMTYPE_SLIP(parts[0].toInt()), 0, 0)->slip;
        if (parts.size() < 2)
            continue;
        // Each entry is "id=value". The id is the text before the first '=', and the value is
        // everything after it.
        for (const QString& kv : parts[1].split(',', Qt::SkipEmptyParts)) {
            const int id = kv.section('=', 0, 0).toInt();
            const QString v = kv.section('=', 1);
            // A failed QVERIFY2 here returns only from addSlips, not from the test. Callers must
            // check QTest::currentTestFailed(), as totalsAndRequiredForms does, before using the
            // slips.
            QVERIFY2(s->field(id), qPrintable(QString("no field %1 on slip %2").arg(id).arg(slip)));
            // "t" and "f" always set a flag. Any other value is stored as an integer when the
            // field's kind is Integer, and as a float otherwise. So "1008=0" is stored by whatever
            // kind the slip gives field 1008.
            if (v == "t" || v == "f")
                s->setBool(id, v == "t");
            else if (s->field(id)->kind() == CField::Integer)
                s->setInt(id, v.toInt());
            else
                s->setFloat(id, v.toDouble());
        }
    }
}
} // namespace

// A fresh record starts with the all-exempt flag at 1 and the minimum at 1.0, and its totals at
// zero. These are the values the table rows move away from: one T4 that is not exempt clears the
// flag, and a 0.5 slip lowers the minimum. Element 25 of t5013 also starts at zero.
void TstSlipCalculation::freshRecord() {
    Rec r;
    QCOMPARE(int(r.t4AllEIExempt), 1);
    QCOMPARE(r.t5007Minimum, 1.0);
    QCOMPARE(r.t4Box14, 0.0);
    QCOMPARE(r.t1204Count, 0);
    QCOMPARE(r.t5013[25], 0.0);
}

// With no slips, preparing must change nothing. The caller's record values stay as set, no form is
// added, and the set keeps the one entry put in before the call and gains no other.
void TstSlipCalculation::noSlipsLeavesTheRecordUntouched() {
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    const QList<int> before = formTypes(*p);
    Rec r;
    r.t4Box14 = 7.0; // a caller's value stays as it was
    std::set<ENUMTYPE_FORM> required{999};
    p->PrepareSlipsBeforeCalculate(r, required);
    QCOMPARE(r.t4Box14, 7.0);
    QCOMPARE(int(r.t4AllEIExempt), 1);
    QCOMPARE(r.t5007Minimum, 1.0);
    QCOMPARE(required, std::set<ENUMTYPE_FORM>{999});
    QCOMPARE(formTypes(*p), before);
}

// Each row gives the slips in addSlips syntax, then the record members expected after one
// preparation. The created column lists form types in the order they were added. The required
// column lists the set's contents, which come out ascending because std::set orders them.
void TstSlipCalculation::totalsAndRequiredForms_data() {
    QTest::addColumn<QString>("slips");
    QTest::addColumn<QString>("expect");      // member=value pairs
    QTest::addColumn<QList<int>>("created");  // forms added, in order
    QTest::addColumn<QList<int>>("required"); // the set, ascending

    QTest::newRow("Quebec T4 with box 16: CPP side")
        << "1:10=11,14=40000,16=2000,26=40000"
        << "t4CountOther=1 t4CountQuebecNoBox16=0 t4CPPEarnings=40000 t4QPPEarnings=0 "
           "t4Box14Quebec=40000"
        << QList<int>{150} << QList<int>{150};
    QTest::newRow("Quebec T4 without box 16: QPP side")
        << "1:10=11,14=40000,26=40000,17=2100"
        << "t4CountQuebecNoBox16=1 t4CountOther=0 t4QPPEarnings=40000 t4CPPEarnings=0"
        << QList<int>{148} << QList<int>{148};
    QTest::newRow("box 17 wins over box 16")
        << "1:10=9,14=30000,16=1500,17=900"
        << "t4Box14=30000" << QList<int>{148} << QList<int>{148};
    QTest::newRow("one EI-exempt T4 of two clears the flag")
        << "1:10=9,14=1000,1002=t;1:10=9,14=2000"
        << "t4AllEIExempt=0 t4Box14EIExempt=1000 t4Box14=3000" << QList<int>{} << QList<int>{};
    QTest::newRow("all T4 EI-exempt keeps the flag")
        << "1:10=9,1002=t;1:10=9,1002=t"
        << "t4AllEIExempt=1" << QList<int>{} << QList<int>{};
    QTest::newRow("T4 with tax, CPP and EI: T2204")
        << "1:10=9,14=50000,16=3000,18=900,26=50000"
        << "t4CPPEarnings=50000" << QList<int>{150, 23} << QList<int>{23, 150};
    QTest::newRow("T4 Indian Act income: T90")
        << "1:10=9,71=5000"
        << "indianActFlag=1" << QList<int>{171} << QList<int>{171};
    // 700 of kind 0 gives 200 taxable, and 400 gives 0. This fits a 500 exemption with the result
    // floored at 0: 700 - 500 = 200, and 400 - 500 gives 0.
    QTest::newRow("scholarship 700 of kind 0")
        << "2:105=700,1008=0"
        << "t4aTaxableScholarship=200" << QList<int>{} << QList<int>{};
    QTest::newRow("scholarship 400 of kind 0")
        << "2:105=400"
        << "t4aTaxableScholarship=0" << QList<int>{} << QList<int>{};
    // Two kind 0 slips of 400 and 300 give 200, not 0 + 0. The amounts are totalled across slips
    // before the 500 comes off: 700 - 500 = 200.
    QTest::newRow("scholarships of kind 0 add up over slips")
        << "2:105=400;2:105=300"
        << "t4aTaxableScholarship=200" << QList<int>{} << QList<int>{};
    QTest::newRow("kind 1 never counts")
        << "2:105=900,1008=1"
        << "t4aTaxableScholarship=0 t4aBox105Kind1=900" << QList<int>{} << QList<int>{};
    QTest::newRow("kind 2 counts whole")
        << "2:105=300,1008=2"
        << "t4aTaxableScholarship=300" << QList<int>{} << QList<int>{};
    // Only the part of box 106 above 10000 moves into box 28: 10500 - 10000 = 500, added to the
    // slip's 100 for 600.
    QTest::newRow("box 106 of 10500 adds 500 to box 28")
        << "2:106=10500,28=100"
        << "t4aBox28=600" << QList<int>{} << QList<int>{};
    QTest::newRow("box 106 of 10000 adds nothing") << "2:106=10000"
                                                   << "t4aBox28=0" << QList<int>{} << QList<int>{};
    // 1310 = 1000 from box 18, plus 300 from box 105 (800 less 500, as in the scholarship rows),
    // plus 10 from box 28. Box 22's 50 is not added.
    QTest::newRow("T4A income with tax deducted")
        << "2:22=50,18=1000,105=800,28=10"
        << "t4aIncomeTaxDeducted=1310" << QList<int>{} << QList<int>{};
    QTest::newRow("T4A box 24 split by the flag")
        << "2:24=100,1001=t;2:24=40"
        << "t4aBox24First=100 t4aBox24Second=40" << QList<int>{} << QList<int>{};
    // Forms 17 and 9 are added in that order, while the set lists them ascending. This is why the
    // created and required columns are kept apart.
    QTest::newRow("T4A box 40 and 46") << "2:40=100,46=30"
                                       << "" << QList<int>{17, 9} << QList<int>{9, 17};
    // Field 5 scales the slip's amounts as a percentage. At 50, box 104's 1000 gives 500 and box
    // 122's 300 gives 150. The next row, with field 5 at 100 and flag 1001 set, puts the whole 300
    // in the second split.
    QTest::newRow("T5013 slip at a half share")
        << "13:5=50,104=1000,122=300"
        << "t5013First=500 t5013Split18=150 t5013Split19=0" << QList<int>{5} << QList<int>{5};
    QTest::newRow("T5013 slip split amount by its flag")
        << "13:5=100,122=300,1001=t"
        << "t5013Split18=0 t5013Split19=300" << QList<int>{5} << QList<int>{5};
    // 100.005 is above 100 by less than the margin the row name states, so the first slip's 100
    // stays the largest.
    QTest::newRow("largest T4A(P) box 21 needs 0.009 more")
        << "3:14=500,21=100;3:14=500,21=100.005"
        << "t4apMaxBox21=100 t4apMaxBox21Code0=100" << QList<int>{} << QList<int>{};
    QTest::newRow("T4A(P) box 21 without benefits not looked at")
        << "3:21=300"
        << "t4apMaxBox21=0" << QList<int>{} << QList<int>{};
    QTest::newRow("negative T4RSP box 28")
        << "4:28=-50"
        << "t4rspBox28=0 t4rspNegBox28=50" << QList<int>{} << QList<int>{};
    QTest::newRow("T4RSP home buyers' plan: Schedule 7") << "4:25=4000"
                                                         << "" << QList<int>{7} << QList<int>{7};
    // Forms 4 and 32 are both added, but only 4 goes into the set. A form can be created without
    // being required.
    QTest::newRow("T3 capital gains: Schedule 3 and T936")
        << "9:21=800,30=100"
        << "t3Box21=800 t3Box21LessBox30=700" << QList<int>{4, 32} << QList<int>{4};
    QTest::newRow("T5 foreign income and dividends")
        << "8:16=120,11=300"
        << "t5Box16=120" << QList<int>{5, 35} << QList<int>{5, 35};
    QTest::newRow("T5 annuity split by flag")
        << "8:19=100,1002=t;8:19=60"
        << "t5SplitFirst=100 t5SplitSecond=60" << QList<int>{5} << QList<int>{5};
    QTest::newRow("T2202 fees by session")
        << "25:100=4,102=2000,110=0,111=8,112=5000"
        << "t2202FeesA=2000 t2202FeesB=5000 t2202MonthsA=4" << QList<int>{11} << QList<int>{11};
    QTest::newRow("T5007 minimum of kind 3") << "11:1001=3,1002=0.5;11:1001=3,1002=0.995"
                                             << "t5007Minimum=0.5" << QList<int>{} << QList<int>{};
    // The net is summed per slip, and a negative difference adds nothing: (1000 - 200) + the
    // second slip's (300 - 500) gives 800, not 600.
    QTest::newRow("T4E last box 7 and net benefits")
        << "5:7=11,14=1000,18=200;5:14=300,18=500"
        << "t4eBox7=11 t4eBox14LessBox18=800" << QList<int>{} << QList<int>{};
    QTest::newRow("T4RIF by pension flag and negative box 22")
        << "7:16=100,1002=t;7:16=50,22=-20"
        << "t4rifBox16Flagged=100 t4rifBox16Other=50 "
           "t4rifNegBox22=20"
        << QList<int>{} << QList<int>{};
    QTest::newRow("T4A and T4RIF with box 16")
        << "2:16=10,22=7;7:16=5,28=3"
        << "t4aT4rifBox16Sum=10" << QList<int>{} << QList<int>{};
    QTest::newRow("T4PS seventh amount: Schedule 3")
        << "14:34=70"
        << "t4psSeventh=70" << QList<int>{4} << QList<int>{4};
    // 1000 at a rate of 0.25 gives 250.
    QTest::newRow("NR4 at its rate") << "24:16=1000,1001=0.25"
                                     << "nr4First=250" << QList<int>{} << QList<int>{};
    // Two type 23 slips give a count of 2. The type 16 slip gives 100 - 30 = 70.
    QTest::newRow("T1204 count and T5006 net")
        << "23:82=10;23:84=5;16:19=100,20=30"
        << "t1204Count=2 t5006A=70" << QList<int>{} << QList<int>{};
}

void TstSlipCalculation::totalsAndRequiredForms() {
    QFETCH(QString, slips);
    QFETCH(QString, expect);
    QFETCH(QList<int>, created);
    QFETCH(QList<int>, required);
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    const QList<int> before = formTypes(*p);
    addSlips(*p, slips);
    // addSlips stops at the first unknown field id. Going on would check totals of a person whose
    // slips were only partly added.
    if (QTest::currentTestFailed())
        return;
    Rec r;
    std::set<ENUMTYPE_FORM> set;
    p->PrepareSlipsBeforeCalculate(r, set);
    // Pairs are separated by spaces. A name missing from members() fails the case, and values
    // match within 1e-9.
    for (const QString& pair : expect.split(' ', Qt::SkipEmptyParts)) {
        const QString name = pair.section('=', 0, 0);
        const auto it = members().find(name);
        QVERIFY2(it != members().end(), qPrintable(name));
        const double got = it->second(r);
        QVERIFY2(qAbs(got - pair.section('=', 1).toDouble()) < 1e-9,
                 qPrintable(QString("%1 is %2").arg(pair).arg(got)));
    }
    // Only the types past the count the person had before the slips were added are compared, in
    // the order formTypes lists them.
    QCOMPARE(formTypes(*p).mid(before.size()), created);
    QList<int> got;
    for (ENUMTYPE_FORM t : set)
        got << int(t);
    QCOMPARE(got, required);
}

// Two separate preparations, each with a fresh record and set. The second must find the forms the
// first one added and must not add copies, so each type still counts once.
void TstSlipCalculation::preparingTwiceCreatesNoSecondCopy() {
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    addSlips(*p, "1:10=9,14=50000,16=3000,18=900,26=50000,46=10;9:21=100;8:16=5");
    for (int pass = 0; pass < 2; ++pass) {
        Rec r;
        std::set<ENUMTYPE_FORM> set;
        p->PrepareSlipsBeforeCalculate(r, set);
    }
    for (ENUMTYPE_FORM t : {150u, 23u, 9u, 4u, 32u, 35u})
        QCOMPARE(p->GetCountOfForm(t), 1);
}

// The expected months follow the tax year of 2022: a death in 2021 does not shorten the year,
// while a death in March 2022 leaves 3 months.
void TstSlipCalculation::contributionMonths_data() {
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("death");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<int>("cpp");
    QTest::addColumn<int>("qpp");
    // CPP counts the months up to the 70th birthday, January to May for 5. QPP keeps all 12, as it
    // also does at 71 and 75.
    QTest::newRow("70, born in May") << QDate(1952, 5, 10) << QDate() << 0 << 5 << 12;
    QTest::newRow("71") << QDate(1951, 5, 10) << QDate() << 0 << 0 << 12;
    QTest::newRow("75: QPP still counts") << QDate(1947, 2, 1) << QDate() << 0 << 0 << 12;
    QTest::newRow("died in March 2022") << QDate(1970, 1, 1) << QDate(2022, 3, 4) << 0 << 3 << 3;
    QTest::newRow("died in 2021 does not limit")
        << QDate(1970, 1, 1) << QDate(2021, 3, 4) << 0 << 12 << 12;
    // An 18th birthday in October leaves November and December, so 2 months for both plans. At 17
    // there are none.
    QTest::newRow("18, born in October") << QDate(2004, 10, 2) << QDate() << 0 << 2 << 2;
    QTest::newRow("17") << QDate(2005, 1, 1) << QDate() << 0 << 0 << 0;
    QTest::newRow("four months left out") << QDate(1980, 1, 1) << QDate() << 4 << 8 << 8;
    // 14 months left out of 12: CPP stops at 0, but the QPP count goes to 12 - 14 = -2.
    QTest::newRow("too many left out") << QDate(1980, 1, 1) << QDate() << 14 << 0 << -2;
}

// Both dates are set on the T1 first, and each month count is then read with the same number of
// months left out.
void TstSlipCalculation::contributionMonths() {
    QFETCH(QDate, birth);
    QFETCH(QDate, death);
    QFETCH(int, leftOut);
    QFETCH(int, cpp);
    QFETCH(int, qpp);
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    p->GetMainFormData()->setDate(TaxData_T1New::fBirthDate, birth);
    p->GetMainFormData()->setDate(TaxData_T1New::fDeceasedDate, death);
    QCOMPARE(p->GetCPPMonths(0, leftOut), cpp);
    QCOMPARE(p->GetQPPMonths(0, leftOut), qpp);
}

// The person is made in province 11, and the five slips below each take a different path through
// the pensionable earnings.
void TstSlipCalculation::pensionableEarnings() {
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 11);
    addSlips(*p, "1:10=9,26=70000;"             // capped at 64900
                 "1:10=11,16=100,26=70000;"     // Quebec, box 16, no box 17: whole
                 "1:10=11,16=100,17=5,26=1000;" // Quebec, box 16 and 17: nothing
                 "1:10=11,26=30000;"            // Quebec without box 16: QPP side
                 "1:10=9,14=9000,1001=t");      // exempt, no CPT20 election
    // 64900 from the capped slip plus the whole 70000 of the Quebec slip with box 16. The slip
    // with boxes 16 and 17, the QPP-side slip and the exempt slip add nothing.
    QCOMPARE(p->getF50339(1.0), 64900.0 + 70000.0);
    // The result is the smaller of the argument and the 30000 of the Quebec slip without box 16:
    // 25000 stays, and 1e9 is cut to 30000.
    QCOMPARE(p->getF5548(25000.0), 25000.0);
    QCOMPARE(p->getF5548(1e9), 30000.0);
    // An election on the CPT20 brings in box 14 of exempt slips.
    CTaxData_Form* cpt20 = p->GetFormData(57, true);
    cpt20->setInt(TaxData_CPT20_New::fElectionKind, 1);
    cpt20->setFloat(TaxData_CPT20_New::fElectedAmount, 100.0);
    // The election brings in the exempt slip's box 14 of 9000 on top of the 134900 from before.
    QCOMPARE(p->getF50339(0.0), 64900.0 + 70000.0 + 9000.0);
}

void TstSlipCalculation::workersBenefitTests_data() {
    QTest::addColumn<int>("province");
    QTest::addColumn<int>("marital");
    QTest::addColumn<double>("employment");
    QTest::addColumn<double>("netIncome");
    QTest::addColumn<bool>("v1");
    QTest::addColumn<bool>("v2");
    // 2760.005 passes the first test but not the second, while 2760.01 passes both. The second
    // test needs the amount to be above its minimum by at least 0.009.
    QTest::newRow("AB single, 2760.005: not above the minimum by 0.009")
        << 1 << 5 << 2760.005 << 10000.0 << true << false;
    QTest::newRow("AB single, 2760.01") << 1 << 5 << 2760.01 << 10000.0 << true << true;
    QTest::newRow("AB single, limit reached") << 1 << 5 << 5000.0 << 32317.0 << false << false;
    // Marital status 1 with no employment income still passes the first test, so for this status
    // only the net income is compared with the family limit of the next row.
    QTest::newRow("common-law: net income alone decides")
        << 9 << 1 << 0.0 << 20000.0 << true << false;
    QTest::newRow("common-law above the family limit")
        << 9 << 1 << 0.0 << 25700.01 << false << false;
    QTest::newRow("single below the minimum working income")
        << 9 << 5 << 2999.0 << 10000.0 << false << false;
    QTest::newRow("single at the minimum") << 9 << 5 << 3000.0 << 10000.0 << true << false;
    QTest::newRow("Nunavut single") << 8 << 5 << 7000.0 << 39000.0 << false << true;
}

void TstSlipCalculation::workersBenefitTests() {
    QFETCH(int, province);
    QFETCH(int, marital);
    QFETCH(double, employment);
    QFETCH(double, netIncome);
    QFETCH(bool, v1);
    QFETCH(bool, v2);
    DependantInfoStruct deps;
    deps.AllocData(12);
    auto p = newPerson(&deps, ENUMTYPE_PROVINCE(province), marital);
    TaxData_T1New* t1 = p->GetMainFormData();
    t1->setFloat(TaxData_T1New::L101, employment);
    t1->setFloat(TaxData_T1New::L236, netIncome);
    QCOMPARE(p->MaySchedule6Needed(), v1);
    QCOMPARE(p->MaySchedule6Needed_v2(), v2);
    // Under 19 or an immigrant of the year: never.
    t1->setDate(TaxData_T1New::fEntryDate, QDate(2022, 3, 1));
    QVERIFY(!p->MaySchedule6Needed());
    QVERIFY(!p->MaySchedule6Needed_v2());
}

// Both forms pay well under 15% of their 1000 of income, so the adjustment is 0. Each credit is
// rounded on its own form before the two are added: 10.5 becomes 11 and 20.5 becomes 21, for 32.
void TstSlipCalculation::foreignTaxCreditRoundsEachForm() {
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    p->GetMainFormData()->setFloat(TaxData_T1New::L429, 5000.0);
    for (double paid : {10.5, 20.5}) {
        CTaxData_Form* f = p->NewFormDataItem(35, 0, true, 0, false)->form;
        f->setFloat(TaxData_T2209_2036::fTaxPaid, paid);
        f->setFloat(TaxData_T2209_2036::fIncome, 1000.0);
    }
    QCOMPARE(p->CalculateT2209Adjust15Percent(), 0.0);
    p->CalculateT2209FedPart();
    QCOMPARE(p->GetMainFormData()->getFloat(TaxData_T1New::L405), 11.0 + 21.0);
    // PrepareT2209List fills the list in the order the loop above created the forms, so back() is
    // the form that paid 20.5.
    std::list<TaxData_T2209_2036*> list;
    p->PrepareT2209List(list);
    QCOMPARE(list.size(), size_t(2));
    QCOMPARE(list.front()->getFloat(TaxData_T2209_2036::fSumLess), 5000.0);
    p->CalculateT2209FromFedToProv();
    QCOMPARE(list.back()->getFloat(TaxData_T2209_2036::fProv3), 20.5);
}

void TstSlipCalculation::foreignTaxCreditT1Totals() {
    using F = TaxData_T2209_2036;
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    TaxData_T1New* t1 = p->GetMainFormData();
    t1->setFloat(TaxData_T1New::L429, 100.4);
    CTaxData_Form* a = p->NewFormDataItem(35, 0, true, 0, false)->form;
    CTaxData_Form* b = p->NewFormDataItem(35, 0, true, 0, false)->form;
    a->setFloat(F::fIncome, 1000.0);
    a->setFloat(F::fTaxPaid, 160.5);
    a->setFloat(F::fFed2, 10.5);
    b->setFloat(F::fIncome, 400.0);
    b->setFloat(F::fTaxPaid, 30.25);
    b->setFloat(F::fFed2, 2.5);

    // a: 160.5 - 15% of 1000 = 10.5 above the limit; b: 30.25 is below 60.
    QCOMPARE(p->CalculateT2209Adjust15Percent(), 10.5);
    p->CalculateT2209FedPart();
    // a: 150 paid, credit capped at the tax of 100.4, 49.6 not credited; b: 30.25 in full.
    QCOMPARE(a->getFloat(F::fFed1), 100.4);
    QCOMPARE(b->getFloat(F::fFed1), 30.25);
    QCOMPARE(t1->getFloat(TaxData_T1New::fT2209Income), 1400.0);
    QCOMPARE(t1->getFloat(TaxData_T1New::fT2209TaxPaid), 190.75);
    QCOMPARE(t1->getFloat(TaxData_T1New::fT2209NotCredited), 49.6);
    // Each form's credit in whole dollars: 100 + 30, not 130.65 rounded to 131.
    QCOMPARE(t1->getFloat(TaxData_T1New::L405), 130.0);
    // 11 + 3 (half away from zero), not 13.
    QCOMPARE(t1->getFloat(TaxData_T1New::fT2209BusinessCredit), 14.0);

    // With both business amounts negative, rounding half away from zero gives -11 + -3 = -14.
    a->setFloat(F::fFed2, -10.5);
    b->setFloat(F::fFed2, -2.5);
    p->CalculateT2209FedPart();
    QCOMPARE(t1->getFloat(TaxData_T1New::fT2209BusinessCredit), -14.0);
    // Opposite signs cancel after rounding: 11 + -11 = 0.
    a->setFloat(F::fFed2, 10.5);
    b->setFloat(F::fFed2, -10.5);
    p->CalculateT2209FedPart();
    QCOMPARE(t1->getFloat(TaxData_T1New::fT2209BusinessCredit), 0.0);
}

// The statement types below take their kind from the fKind field, so one type-125 form can count
// as business income or as professional income.
void TstSlipCalculation::incomeTests() {
    DependantInfoStruct deps;
    auto p = newPerson(&deps, 9);
    QVERIFY(!p->HaveBusinessIncome());
    QVERIFY(!p->isSpouseRelated());
    // A T2125 with 1000 on L9946 counts as business income until fKind is set to 1, which moves it
    // to professional income.
    CTaxData_Form* business = p->NewFormDataItem(125, 0, true, 0, true)->form;
    business->setFloat(TaxData_T2125_New::L9946, 1000.0);
    QVERIFY(p->HaveBusinessIncome());
    QVERIFY(!p->HaveProfessionalIncome());
    business->setInt(TaxData_T2125_New::fKind, 1);
    QVERIFY(!p->HaveBusinessIncome());
    QVERIFY(p->HaveProfessionalIncome());
    QVERIFY(!p->HaveCommissionIncome());
    // A form of type 131 starts with fKind 0, and its presence alone makes the person have
    // commission income.
    QCOMPARE(p->NewFormDataItem(131, 0, true, 0, true)->form->getInt(TaxData_T2125_New::fKind), 0);
    QVERIFY(p->HaveCommissionIncome());
    // The type 21 statement's loss of 500 is left out of the self-employment total checked below,
    // but the form still counts in GetCountOfSFDForms.
    p->NewFormDataItem(21, 0, true, 0, true)->form->setFloat(TaxData_T2042New::L9946, -500.0);
    CTaxData_Form* t5013 = p->NewFormDataItem(38, 0, true, 0, true)->form;
    // A T5013 activity is set through blockId: block 0 gets the fishing kind and a net of 250.
    // This is what makes HaveFishIncome true.
    t5013->setInt(CTaxData_T5013::blockId(0, CTaxData_T5013::bKind), CTaxData_T5013::aFishing);
    t5013->setFloat(CTaxData_T5013::blockId(0, CTaxData_T5013::bNet), 250.0);
    QVERIFY(p->HaveFishIncome());
    // Losses of statements are left out; the partnership adds its non-loss income.
    QCOMPARE(p->CalculatedSelfEmpIncomeForF5532(), 1000.0 + 250.0);
    // Statements 125, 131, 21 count one each, the partnership its activities.
    QCOMPARE(p->GetCountOfSFDForms(), 4);

    // Marital status 1, the same value the common-law rows of workersBenefitTests use, makes the
    // person spouse-related.
    p->GetMainFormData()->setInt(TaxData_T1New::fMaritalStatus, 1);
    QVERIFY(p->isSpouseRelated());
}

// QTEST_MAIN builds the program's main, which runs every private slot of TstSlipCalculation in the
// order declared.
QTEST_MAIN(TstSlipCalculation)
#include "tst_slipcalculation.moc"
