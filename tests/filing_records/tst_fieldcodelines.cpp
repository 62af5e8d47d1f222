// The field-code lines of a person's return: the lines, the field-code map and the counter of one
// generation, the value encodings, the form pass and the derived codes.

#include "filingfixture.h"
#include "schedules.h"
#include "statements.h"
#include "taxdata_t1new.h"

using namespace filingtest;
using T1 = TaxData_T1New;

Q_DECLARE_METATYPE(QList<int>)

class TstFieldCodeLines : public QObject {
    Q_OBJECT
private slots:
    void fixturePerson();
    void encodings_data();
    void encodings();
    void firstValueStays();
    void textIsEscapedAndKeptWhole();
    void formPass();
    void summaryWritesNoLines();
    void derivedRows_data();
    void derivedRows();
};

namespace {

QString describe(const NetfileFieldMap& map) {
    QStringList out;
    for (const auto& [code, v] : map)
        out << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(code)
                   .arg(v.type)
                   .arg(v.dValue, 0, 'f', 8)
                   .arg(v.iValue)
                   .arg(QString::fromStdString(v.text));
    return out.join(' ');
}

} // namespace

void TstFieldCodeLines::fixturePerson() {
    DependantInfoStruct deps;
    auto p = filingtest::fixturePerson(&deps);
    QVERIFY(p);
    const Generation g = generate(*p, 1, true);

    // The T1's lines in its table order, Schedule 3 (the T2125 and the T776 go as records),
    // then the derived codes: rows 1, 2, 3, 18, 21 and 24. The tuition claim is filed once, by
    // the T1's line 32300; Schedule 11, which works it out, does not file it again.
    const QByteArray expected =
        line(10100, "52000") + line(12000, "1380") + line(12100, "310") + line(12599, "14400") +
        line(12600, "3200") + line(12700, "1250") + line(13499, "48000") + line(13500, "20500") +
        line(15000, "78642") + line(22100, "150") + line(32300, "2400") + line(15199, "2501") +
        line(19900, "2501") + line(50340, "1") + line(50339, "1") + line(12599, "14400") +
        line(12600, "3201") + line(13499, "48000") + line(13500, "20501") + line(67820, "1") +
        line(67860, "1") + line(68080, "-350") + line(49000, "1");
    QCOMPARE(g.text, expected);
    QCOMPARE(g.counter, 23);

    NetfileFieldMap want;
    auto amount = [&want](int code, double v) {
        STRUCT_NETFILE_TIA_FIELD_TYPE t;
        t.type = 1;
        t.dValue = v;
        want[code] = t;
    };
    amount(10100, 52000.40);
    amount(12000, 1380);
    amount(12100, 310.75);
    amount(12599, 14400);
    amount(12600, 3200.55); // the T1's value stays; row 2 wrote it again
    amount(12700, 1250.50);
    amount(13499, 48000);
    amount(13500, 20500.50);
    amount(15000, 78642.70);
    amount(22100, 150);
    amount(15199, 2501);
    amount(19900, 2501);
    amount(32300, 2400.99);
    amount(50340, 1.0);
    amount(50339, 1.0);
    amount(67820, 1.0);
    amount(67860, 1.0);
    amount(68080, -350.70);
    STRUCT_NETFILE_TIA_FIELD_TYPE answer;
    answer.type = 3;
    answer.iValue = 1;
    want[49000] = answer;
    QCOMPARE(describe(g.map), describe(want));

    // Without a file (the barcode's use): no line, the same map and counter.
    const Generation quiet = generate(*p, 1, false);
    QVERIFY(quiet.text.isEmpty());
    QCOMPARE(quiet.counter, g.counter);
    QCOMPARE(describe(quiet.map), describe(g.map));

    bool ok = false;
    QCOMPARE(parsedLines(g.text, &ok).size(), 23);
    QVERIFY(ok);
}

void TstFieldCodeLines::encodings_data() {
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("lineValue"); // empty: nothing produced
    QTest::addColumn<double>("mapValue");

    QTest::newRow("rounded 1234.50") << "rounded" << 1234.50 << "1235" << 1234.50;
    QTest::newRow("rounded -1234.50") << "rounded" << -1234.50 << "-1235" << -1234.50;
    QTest::newRow("rounded 2.5") << "rounded" << 2.5 << "3" << 2.5;
    QTest::newRow("rounded -2.5") << "rounded" << -2.5 << "-3" << -2.5;
    QTest::newRow("rounded 0.99999999") << "rounded" << 0.99999999 << "1" << 1.0;
    QTest::newRow("rounded 1.00000001") << "rounded" << 1.00000001 << "1" << 1.00000001;
    QTest::newRow("rounded 0.40") << "rounded" << 0.40 << "1" << 1.0;
    QTest::newRow("rounded 0") << "rounded" << 0.0 << "1" << 1.0;
    QTest::newRow("rounded -0.5") << "rounded" << -0.5 << "1" << 1.0;
    QTest::newRow("rounded beyond 32 bits")
        << "rounded" << 5000000000.4 << "5000000000" << 5000000000.4;
    QTest::newRow("truncated 1234.99") << "truncated" << 1234.99 << "1234" << 1234.99;
    QTest::newRow("truncated -1234.99") << "truncated" << -1234.99 << "-1234" << -1234.99;
    QTest::newRow("truncated a hair below whole")
        << "truncated" << 1234.9999995 << "1235" << 1234.9999995;
    QTest::newRow("truncated 0.40") << "truncated" << 0.40 << "1" << 1.0;
    QTest::newRow("when present 1234.99") << "present" << 1234.99 << "1234" << 1234.99;
    QTest::newRow("when present -1.5") << "present" << -1.5 << "-1" << -1.5;
    QTest::newRow("when present 0.40") << "present" << 0.40 << "" << 0.0;
    QTest::newRow("when present -0.99") << "present" << -0.99 << "" << 0.0;
    QTest::newRow("when present 0") << "present" << 0.0 << "" << 0.0;
}

void TstFieldCodeLines::encodings() {
    QFETCH(QString, encoding);
    QFETCH(double, amount);
    QFETCH(QString, lineValue);
    QFETCH(double, mapValue);

    QByteArray text;
    QBuffer buf(&text);
    buf.open(QIODevice::WriteOnly);
    NetfileFieldMap map;
    int counter = 0;
    NetfileGenObjParamStru ctx;
    ctx.out = &buf;
    ctx.lineCounter = &counter;
    ctx.fieldMap = &map;
    if (encoding == "rounded")
        netfile::writeRounded(ctx, 12345, amount);
    else
        netfile::writeTruncated(ctx, 12345, amount, encoding == "present");

    if (lineValue.isEmpty()) {
        QVERIFY(text.isEmpty());
        QCOMPARE(counter, 0);
        QVERIFY(map.empty());
        return;
    }
    QCOMPARE(text, line(12345, lineValue.toLatin1().constData()));
    QCOMPARE(counter, 1);
    QCOMPARE(map.at(12345).type, 1);
    QCOMPARE(map.at(12345).dValue, mapValue);
}

void TstFieldCodeLines::firstValueStays() {
    QByteArray text;
    QBuffer buf(&text);
    buf.open(QIODevice::WriteOnly);
    NetfileFieldMap map;
    int counter = 0;
    NetfileGenObjParamStru ctx;
    ctx.out = &buf;
    ctx.lineCounter = &counter;
    ctx.fieldMap = &map;
    netfile::writeTruncated(ctx, 13499, 100.0, true);
    netfile::writeRounded(ctx, 13499, 250.0);
    netfile::writeIndicator(ctx, 13499, 7);

    QCOMPARE(text, line(13499, "100") + line(13499, "250") + line(13499, "7"));
    QCOMPARE(counter, 3);
    QCOMPARE(map.size(), size_t(1));
    QCOMPARE(map.at(13499).type, 1);
    QCOMPARE(map.at(13499).dValue, 100.0);
}

void TstFieldCodeLines::textIsEscapedAndKeptWhole() {
    const QByteArray values[] = {"Smith & Sons <Ltd> \"North\" O'Neil",
                                 "</comm:FieldValue><comm:FieldCode>1</comm:FieldCode>",
                                 "A business name well beyond thirty-two bytes, \xc3\xa9t\xc3\xa9"};
    int code = 9000;
    for (const QByteArray& v : values) {
        QByteArray text;
        QBuffer buf(&text);
        buf.open(QIODevice::WriteOnly);
        NetfileFieldMap map;
        int counter = 0;
        NetfileGenObjParamStru ctx;
        ctx.out = &buf;
        ctx.lineCounter = &counter;
        ctx.fieldMap = &map;
        netfile::writeText(ctx, code, CString(v));

        bool ok = false;
        const QStringList lines = parsedLines(text, &ok);
        QVERIFY2(ok, text.constData());
        QCOMPARE(lines, QStringList{QString::number(code) + '=' + QString::fromUtf8(v)});
        QCOMPARE(map.at(code).type, 4);
        QCOMPARE(QByteArray::fromStdString(map.at(code).text), v);
        QCOMPARE(counter, 1);
        ++code;
    }
}

namespace {
// A form that records what its writer was handed.
class RecordingForm : public CTaxData_Form {
public:
    RecordingForm(int type, QStringList* calls) : CTaxData_Form(type), m_calls(calls) {}
    using CTaxData_Form::writeNetfileData;
    int writeNetfileData(unsigned char kind, NetfileGenObjParamStru& ctx) override {
        *m_calls << QStringLiteral("%1 kind %2 t2209 %3")
                        .arg(getFormType())
                        .arg(kind)
                        .arg(ctx.t2209Counter);
        return 0;
    }

private:
    QStringList* m_calls;
};
} // namespace

void TstFieldCodeLines::formPass() {
    DependantInfoStruct deps;
    auto p = emptyPerson(&deps);
    QStringList calls;
    for (ENUMTYPE_FORM type :
         {F::T1, F::OldSelfEmployment19, F::T2209, F::OldSelfEmployment22, F::T2209, F::T776,
          F::OldSelfEmployment33, F::T1273, F::T2125, F::T5013, F::Sch4, F::T2209}) {
        auto* item = new STRUCT_FORMDATA_ITEM_2004;
        item->formType = type;
        item->id = p->GetNextUniqueID();
        item->form = new RecordingForm(type, &calls);
        p->GetFormList().push_back(item);
    }
    auto* empty = new STRUCT_FORMDATA_ITEM_2004;
    empty->formType = F::Sch3;
    p->GetFormList().push_back(empty);

    NetfileFieldMap map;
    int counter = 0;
    NetfileGenObjParamStru ctx;
    ctx.fileKind = 2;
    ctx.lineCounter = &counter;
    ctx.fieldMap = &map;
    p->WriteNetfileFreeFormatData(1, ctx);

    // Statements, the partnership form (a Selected Financial Data type in the catalogue) and
    // types 19, 22, 33 and 109 are left out; the k-th T2209 sees k - 1; every writer gets the
    // context's own filing kind.
    QCOMPARE(calls, (QStringList{"1 kind 2 t2209 0", "35 kind 2 t2209 0", "35 kind 2 t2209 1",
                                 "5 kind 2 t2209 2", "35 kind 2 t2209 2"}));
    QCOMPARE(ctx.t2209Counter, 3);
}

void TstFieldCodeLines::summaryWritesNoLines() {
    DependantInfoStruct deps;
    auto p = emptyPerson(&deps);
    addForm(*p, F::T1);
    for (ENUMTYPE_FORM summary : {F::Summary, F::SummaryBeforeRefile, F::SummaryLastYear})
        addForm(*p, summary);
    QVERIFY(applySetup(*p, {set(F::T1, T1::fMaritalStatus, "5"), set(F::T1, T1::L150, "700.5"),
                            set(F::Summary, T1::L150, "700.5"),
                            set(F::SummaryBeforeRefile, T1::L150, "900"),
                            set(F::SummaryLastYear, T1::L121, "12")}));
    bool ok = false;
    const QStringList lines = parsedLines(generate(*p, 1, true).text, &ok);
    QVERIFY(ok);
    QCOMPARE(lines, (QStringList{"15000=700", "49000=1"}));
}

void TstFieldCodeLines::derivedRows_data() {
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("lines"); // of those codes, in order
    QTest::addColumn<int>("mapType");       // of the first code; 0 none
    QTest::addColumn<double>("mapValue");

    const QString married = set(F::T1, T1::fMaritalStatus, "0");
    const QString widowed = set(F::T1, T1::fMaritalStatus, "2");

    QTest::newRow("1 employment") << QStringList{set(F::T1, T1::L101, "0.01")} << 1
                                  << QList<int>{50340, 50339} << QStringList{"50340=1", "50339=1"}
                                  << 1 << 1.0;
    QTest::newRow("1 kept out by Schedule 8")
        << QStringList{set(F::T1, T1::L101, "500"), add(F::Sch8)} << 1 << QList<int>{50340, 50339}
        << QStringList{} << 0 << 0.0;
    QTest::newRow("1 kept out by RC381")
        << QStringList{set(F::T1, T1::L101, "500"), add(F::RC381)} << 1 << QList<int>{50340, 50339}
        << QStringList{} << 0 << 0.0;
    QTest::newRow("2 rental of 0")
        << QStringList{add(F::T776)} << 1 << QList<int>{12599, 12600, 9915}
        << QStringList{"12599=1", "12600=1"} << 1 << 1.0;
    QTest::newRow("2 kept out") << QStringList{set(F::T1, T1::L126, "500")} << 1
                                << QList<int>{12599} << QStringList{} << 0 << 0.0;
    // The T1 writes 13499 itself; the row writes it again and the T1's value stays.
    QTest::newRow("3 business, written twice")
        << QStringList{add(F::T2125), set(F::T1, T1::L162, "1234.50"),
                       set(F::T1, T1::L135, "-1234.50")}
        << 1 << QList<int>{13499, 13500}
        << QStringList{"13499=1234", "13500=-1234", "13499=1235", "13500=-1235"} << 1 << 1234.50;
    QTest::newRow("3 kept out by a professional T2125")
        << QStringList{add(F::T2125), set(F::T2125, TaxData_T2125_New::fKind, "1")} << 1
        << QList<int>{13499, 13500, 13699, 13700} << QStringList{"13699=1", "13700=1"} << 0 << 0.0;
    QTest::newRow("4 fishing") << QStringList{add(F::T2121)} << 1 << QList<int>{14299, 14300}
                               << QStringList{"14299=1", "14300=1"} << 1 << 1.0;
    QTest::newRow("5 farming") << QStringList{add(F::T2042), set(F::T1, T1::L168, "2.5")} << 1
                               << QList<int>{14099, 14100}
                               << QStringList{"14099=2", "14099=3", "14100=1"} << 1 << 2.5;
    QTest::newRow("6 commission") << QStringList{add(F::T2125Commission)} << 1
                                  << QList<int>{13899, 13900} << QStringList{"13899=1", "13900=1"}
                                  << 1 << 1.0;
    QTest::newRow("8 nil income") << QStringList{set(F::T1, T1::L150, "0.005")} << 1
                                  << QList<int>{9915} << QStringList{"9915=1"} << 3 << 1.0;
    QTest::newRow("8 kept out by an income code")
        << QStringList{set(F::T1, T1::L150, "0"), set(F::T1, T1::L121, "5")} << 1
        << QList<int>{9915} << QStringList{} << 0 << 0.0;
    QTest::newRow("8 kept out by total income") << QStringList{set(F::T1, T1::L150, "0.01")} << 1
                                                << QList<int>{9915} << QStringList{} << 0 << 0.0;
    QTest::newRow("9 spouse, 30400") << QStringList{married, set(F::T1, T1::L305, "2000")} << 1
                                     << QList<int>{55290} << QStringList{"55290=1"} << 3 << 1.0;
    QTest::newRow("9 kept out when single") << QStringList{set(F::T1, T1::L305, "2000")} << 1
                                            << QList<int>{55290} << QStringList{} << 0 << 0.0;
    QTest::newRow("10 self-employed spouse indicator")
        << QStringList{set(F::T1, T1::fSpouseHasBusiness, "1")} << 1 << QList<int>{55220}
        << QStringList{"55220=1"} << 3 << 1.0;
    QTest::newRow("10 code 30300 in the map")
        << QStringList{set(F::T1, T1::L303, "100")} << 1 << QList<int>{55220}
        << QStringList{"55220=1"} << 3 << 1.0;
    QTest::newRow("10 kept out with a spouse")
        << QStringList{married, set(F::T1, T1::fSpouseHasBusiness, "1")} << 1 << QList<int>{55220}
        << QStringList{} << 0 << 0.0;
    QTest::newRow("11 code 32600") << QStringList{set(F::T1, T1::L326, "500")} << 1
                                   << QList<int>{57730} << QStringList{"57730=1"} << 3 << 1.0;
    QTest::newRow("11 kept out with a spouse")
        << QStringList{married, set(F::T1, T1::L326, "500")} << 1 << QList<int>{57730}
        << QStringList{} << 0 << 0.0;
    QTest::newRow("12 gains below a dollar")
        << QStringList{set(F::T1, T1::L127, "0.50")} << 1 << QList<int>{12700}
        << QStringList{"12700=1"} << 1 << 1.0;
    QTest::newRow("12 kept out: the T1 wrote 12700")
        << QStringList{set(F::T1, T1::L127, "1250.50")} << 1 << QList<int>{12700}
        << QStringList{"12700=1250"} << 1 << 1250.50;
    const QStringList sch6Widowed{widowed, add(F::Sch6),
                                  set(F::Sch6, TaxData_Sch6::fInNetfile, "1")};
    QTest::newRow("13 widowed with Schedule 6")
        << sch6Widowed << 1 << QList<int>{55220} << QStringList{"55220=1"} << 3 << 1.0;
    QTest::newRow("13 kept out by answer S")
        << sch6Widowed + QStringList{set(F::Sch6, TaxData_Sch6::fAnswerS, "1")} << 1
        << QList<int>{55220} << QStringList{} << 0 << 0.0;
    QTest::newRow("13 kept out after row 10")
        << sch6Widowed + QStringList{set(F::T1, T1::fSpouseHasBusiness, "1")} << 1
        << QList<int>{55220} << QStringList{"55220=1"} << 3 << 1.0;
    QTest::newRow("14 nothing without CWB or RMES")
        << QStringList{set(F::T1, T1::fSelfEmploymentForSch6, "2500")} << 1 << QList<int>{55320}
        << QStringList{} << 0 << 0.0;
    QTest::newRow("14 CWB with both flags")
        << QStringList{set(F::T1, T1::L453, "1500"), set(F::T1, T1::fDisabled, "1"), add(F::Sch6),
                       set(F::Sch6, TaxData_Sch6::fIndicator2, "1"),
                       set(F::T1, T1::fSelfEmploymentForSch6, "2500")}
        << 1 << QList<int>{55320} << QStringList{"55320=1"} << 1 << 1.0;
    QTest::newRow("14 RMES: the 5532 amount")
        << QStringList{set(F::T1, T1::L452, "300"),
                       set(F::T1, T1::fSelfEmploymentForSch6, "2500.99")}
        << 1 << QList<int>{55320} << QStringList{"55320=2500"} << 1 << 2500.99;
    QTest::newRow("14 CWB without flag B, 5532 below a dollar")
        << QStringList{set(F::T1, T1::L453, "1500"), set(F::T1, T1::fDisabled, "1"), add(F::Sch6),
                       set(F::T1, T1::fSelfEmploymentForSch6, "0.5")}
        << 1 << QList<int>{55320} << QStringList{} << 0 << 0.0;
    QTest::newRow("15 T778") << QStringList{add(F::T778), set(F::T1, T1::L214, "1000"),
                                            set(F::T778, TaxData_T778New::fOwnAmount, "1200.75")}
                             << 1 << QList<int>{55300} << QStringList{"55300=1200"} << 1 << 1200.75;
    QTest::newRow("15 kept out without a deduction")
        << QStringList{add(F::T778), set(F::T778, TaxData_T778New::fOwnAmount, "1200.75")} << 1
        << QList<int>{55300} << QStringList{} << 0 << 0.0;
    QTest::newRow("16 tax shelter") << QStringList{set(F::T1, T1::S67650, "99.99")} << 1
                                    << QList<int>{67650} << QStringList{"67650=99"} << 1 << 99.99;
    QTest::newRow("16 kept out by a T5004")
        << QStringList{add(F::T5004), set(F::T1, T1::S67650, "99.99")} << 1 << QList<int>{67650}
        << QStringList{} << 0 << 0.0;
    QTest::newRow("17 minimum tax 67830")
        << QStringList{set(F::T1, T1::S67830, "10")} << 1 << QList<int>{67830}
        << QStringList{"67830=10"} << 1 << 10.0;
    QTest::newRow("17 to 20 kept out by a T691")
        << QStringList{add(F::T691), set(F::T1, T1::S67830, "10"), set(F::T1, T1::L221, "150"),
                       set(F::T1, T1::S67840, "5")}
        << 1 << QList<int>{67830, 67820, 67860, 67840, 67890} << QStringList{} << 0 << 0.0;
    QTest::newRow("18 line 22100")
        << QStringList{set(F::T1, T1::L221, "150")} << 1 << QList<int>{67820, 67860}
        << QStringList{"67820=1", "67860=1"} << 1 << 1.0;
    QTest::newRow("18 line 23200 beyond its excluded part")
        << QStringList{set(F::T1, T1::L232, "500"), set(F::T1, T1::fL232Excluded, "100")} << 1
        << QList<int>{67820, 67860} << QStringList{"67820=1", "67860=1"} << 1 << 1.0;
    QTest::newRow("19 line 23200 all excluded")
        << QStringList{set(F::T1, T1::L232, "500"), set(F::T1, T1::fL232Excluded, "500")} << 1
        << QList<int>{67820, 67860} << QStringList{} << 0 << 0.0;
    QTest::newRow("19 amounts") << QStringList{set(F::T1, T1::S67820, "1234.99"),
                                               set(F::T1, T1::S67860, "-1234.99")}
                                << 1 << QList<int>{67820, 67860}
                                << QStringList{"67820=1234", "67860=-1234"} << 1 << 1234.99;
    QTest::newRow("20") << QStringList{set(F::T1, T1::S67840, "5"), set(F::T1, T1::S67890, "6.5")}
                        << 1 << QList<int>{67840, 67890} << QStringList{"67840=5", "67890=6"} << 1
                        << 5.0;
    QTest::newRow("21 negative amount")
        << QStringList{set(F::T1, T1::S68080, "-350.70"), set(F::T1, T1::S68110, "12")} << 1
        << QList<int>{68080, 68100, 68110} << QStringList{"68080=-350", "68110=12"} << 1 << -350.70;
    QTest::newRow("21, 22 kept out by a T936")
        << QStringList{add(F::T936), set(F::T1, T1::S68080, "-350.70"),
                       set(F::T1, T1::S68150, "250")}
        << 1 << QList<int>{68080, 5365} << QStringList{} << 0 << 0.0;
    QTest::newRow("22 code 5365") << QStringList{set(F::T1, T1::S68150, "250.50")} << 1
                                  << QList<int>{5365, 68150} << QStringList{"5365=250"} << 1
                                  << 250.50;
    QTest::newRow("22 kept out below a dollar") << QStringList{set(F::T1, T1::S68150, "0.50")} << 1
                                                << QList<int>{5365} << QStringList{} << 0 << 0.0;
    QTest::newRow("22 kept out when negative") << QStringList{set(F::T1, T1::S68150, "-250")} << 1
                                               << QList<int>{5365} << QStringList{} << 0 << 0.0;
    const QStringList farm{add(F::T2042), set(F::T1, T1::fRestrictedFarming, "1")};
    QTest::newRow("23 restricted farm loss")
        << farm + QStringList{set(F::T1, T1::fFarmingLoss, "-2500.60")} << 1 << QList<int>{54950}
        << QStringList{"54950=2500"} << 1 << 2500.0;
    QTest::newRow("23 kept out below a dollar")
        << farm + QStringList{set(F::T1, T1::fFarmingLoss, "-0.75")} << 1 << QList<int>{54950}
        << QStringList{} << 0 << 0.0;
    QTest::newRow("23 kept out without the claim")
        << QStringList{add(F::T2042), set(F::T1, T1::fFarmingLoss, "-5000")} << 1
        << QList<int>{54950} << QStringList{} << 0 << 0.0;
    QTest::newRow("24 EFILE") << QStringList{} << 1 << QList<int>{49000} << QStringList{"49000=1"}
                              << 3 << 1.0;
    QTest::newRow("24 answer 1") << QStringList{set(F::T1, T1::fAnswer49000, "1")} << 1
                                 << QList<int>{49000} << QStringList{"49000=2"} << 3 << 2.0;
    QTest::newRow("24 RC71") << QStringList{add(F::RC71), set(F::T1, T1::fAnswer49000, "1")} << 1
                             << QList<int>{49000} << QStringList{"49000=3"} << 3 << 3.0;
    QTest::newRow("24 kept out for NETFILE")
        << QStringList{set(F::T1, T1::S68080, "-350.70")} << 2 << QList<int>{68080, 49000}
        << QStringList{"68080=-350"} << 1 << -350.70;
}

void TstFieldCodeLines::derivedRows() {
    QFETCH(QStringList, setup);
    QFETCH(int, kind);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, lines);
    QFETCH(int, mapType);
    QFETCH(double, mapValue);

    DependantInfoStruct deps;
    auto p = emptyPerson(&deps);
    addForm(*p, F::T1);
    // A single person with some income, so that only the row under test has cause to fire.
    QVERIFY(applySetup(
        *p,
        QStringList{set(F::T1, T1::fMaritalStatus, "5"), set(F::T1, T1::L150, "50000")} + setup));
    const Generation g = generate(*p, kind, true);
    bool ok = false;
    const QStringList all = parsedLines(g.text, &ok);
    QVERIFY(ok);
    QCOMPARE(onlyCodes(all, codes), lines);
    QCOMPARE(g.counter, all.size());

    const auto it = g.map.find(codes.first());
    if (mapType == 0) {
        QVERIFY(it == g.map.end());
        return;
    }
    QVERIFY(it != g.map.end());
    QCOMPARE(it->second.type, mapType);
    QCOMPARE(mapType == 3 ? double(it->second.iValue) : it->second.dValue, mapValue);
}

QTEST_GUILESS_MAIN(TstFieldCodeLines)
#include "tst_fieldcodelines.moc"
