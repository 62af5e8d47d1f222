/*
 * Checks the federal form, slip and interview factories against a fixed table of type numbers and
 * demangled class names, then puts every object they make through storing, reading back, copying
 * and field-table rules. The helpers create objects by family through the three Alloc functions,
 * fill every field with a distinct value, and write them with one fixed version number and key, so
 * two objects can be compared byte for byte. The data-driven tests all reuse the kRows table
 * through everyTypeMakesItsOwnClass_data. Further tests cover single-form calculations, catalogue
 * predicates and a local provincial manager whose objects count their own destruction.
 */
#include "authforms.h"
#include "calctrace.h"
#include "cprovincialtaxmanager.h"
#include "creditforms.h"
#include "fedformsfactory.h"
#include "formcatalogue.h"
#include "interviews.h"
#include "mydatastream.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <QtTest>

#include <cxxabi.h>

#include <map>
#include <memory>
#include <set>
#include <typeinfo>

namespace {
using Obj = std::unique_ptr<CTaxData_Form>;

// Demangles the dynamic type's name so tests compare readable C++ class names; if demangling fails
// n is null and the raw mangled name is used, and free is needed because __cxa_demangle allocates
// its buffer when handed nullptr.
QString className(const CTaxData_Form& f) {
    int status = 0;
    char* n = abi::__cxa_demangle(typeid(f).name(), nullptr, nullptr, &status);
    const QString s = QString::fromLatin1(n ? n : typeid(f).name());
    free(n);
    return s;
}

enum Family { FormRow, SlipRow, InterviewRow };

// Any family other than FormRow and SlipRow goes to the interview factory; a null from a factory
// stays a null Obj, which the tests use to spot refused types.
Obj create(int family, unsigned type) {
    switch (family) {
    case FormRow:
        return Obj(AllocFederalForm(type));
    case SlipRow:
        return Obj(AllocSlipObject(type));
    default:
        return Obj(AllocInterviewObject(type));
    }
}

// A value for every field that differs from the field's default and from its neighbours.
void fillAll(CTaxData_Form& f) {
    // n counts fields from 1, so each value depends on position: the third field gets 18 if
    // integer, 286.25 if money, 1950-01-01 plus 39 days if a date, true if boolean, and "Texte é
    // 3" if text, which also puts a non-ASCII character through the stream. A kind outside the
    // five cases leaves the field untouched but still advances n.
    int n = 1;
    for (const auto& field : f.fields()) {
        switch (field->kind()) {
        case CField::Text:
            static_cast<CStringField*>(field.get())
                ->set(CString(QStringLiteral("Texte é %1").arg(n)));
            break;
        case CField::Integer:
            static_cast<CIntField*>(field.get())->set(n * 7 - 3);
            break;
        case CField::Boolean:
            static_cast<CBoolField*>(field.get())->set(n % 2 == 1);
            break;
        case CField::Money:
            static_cast<CFloatField*>(field.get())->set(n * 101.25 - 17.5);
            break;
        case CField::Date:
            static_cast<CDateField*>(field.get())->set(QDate(1950, 1, 1).addDays(n * 13));
            break;
        }
        ++n;
    }
}

// Writers and readers in these tests pass the same version number and key, so two store results
// are equal only when the objects serialize identically.
QByteArray store(CTaxData_Form& f) {
    QByteArray buf;
    MyDataStream out(&buf, QIODevice::WriteOnly);
    f.serialize(66080, CString("key-2022"), out);
    return buf;
}

// Every form, slip and interview class of the catalogues, as the type tables name them.
struct Row {
    int family;
    unsigned type;
    // Expected demangled class name of the object the factory returns for this family and type.
    const char* cls;
};
// Three classes serve several form types (93/159/165, 125/131 and 147/160), and gaps in the
// numbering are types the factories must refuse. The 80 distinct form types here map to 76
// classes, as the catalogue tests check.
const Row kRows[] = {
    {FormRow, 1, "TaxData_T1New"},
    {FormRow, 2, "TaxData_Sch1_Old"},
    {FormRow, 3, "TaxData_Sch2"},
    {FormRow, 4, "CTaxData_Schedule_3"},
    {FormRow, 5, "TaxData_Sch4"},
    {FormRow, 6, "TaxData_Sch5"},
    {FormRow, 7, "TaxData_Sch7"},
    {FormRow, 8, "TaxData_Sch8"},
    {FormRow, 9, "TaxData_Sch9"},
    {FormRow, 11, "TaxData_Sch11"},
    {FormRow, 12, "TaxData_T776New"},
    {FormRow, 13, "TaxData_T778New"},
    {FormRow, 14, "TaxData_T929New"},
    {FormRow, 15, "TaxData_T1163New"},
    {FormRow, 17, "TaxData_T1172New"},
    {FormRow, 18, "TaxData_T1212New"},
    {FormRow, 20, "TaxData_T2038New"},
    {FormRow, 21, "TaxData_T2042New"},
    {FormRow, 23, "TaxData_T2204_New"},
    {FormRow, 28, "CTaxData_GST370"},
    {FormRow, 29, "TaxData_T1206New"},
    {FormRow, 30, "TaxData_T626_New"},
    {FormRow, 31, "TaxData_T691New"},
    {FormRow, 32, "TaxData_T936New"},
    {FormRow, 35, "TaxData_T2209_2036"},
    {FormRow, 37, "TaxData_T2017New"},
    {FormRow, 38, "CTaxData_T5013"},
    {FormRow, 39, "TaxData_T1ANew"},
    {FormRow, 40, "TaxData_T657New"},
    {FormRow, 49, "CTaxData_T2222"},
    {FormRow, 51, "TaxData_T2121New"},
    {FormRow, 52, "CTaxData_T1DD"},
    {FormRow, 53, "CTaxData_RC71"},
    {FormRow, 55, "TaxData_T5004"},
    {FormRow, 57, "TaxData_CPT20_New"},
    {FormRow, 59, "TaxData_T777New"},
    {FormRow, 89, "CTaxData_T1219"},
    {FormRow, 92, "TaxData_TL2_New"},
    {FormRow, 93, "TaxData_T1KSNew"},
    {FormRow, 96, "TaxData_T183New"},
    {FormRow, 97, "CTaxData_T1153"},
    {FormRow, 101, "TaxData_T1135New"},
    {FormRow, 102, "TaxData_T1MNew"},
    {FormRow, 103, "CTaxData_T1223"},
    {FormRow, 105, "TaxData_T746New"},
    {FormRow, 107, "CTaxData_T1229"},
    {FormRow, 113, "CTaxData_T1170"},
    {FormRow, 116, "CTaxData_T1ADJ"},
    {FormRow, 117, "TaxData_T1013New"},
    {FormRow, 118, "TaxData_T1032_New"},
    {FormRow, 119, "TaxData_Sch6"},
    {FormRow, 124, "CTaxData_T2205"},
    {FormRow, 125, "TaxData_T2125_New"},
    {FormRow, 131, "TaxData_T2125_New"},
    {FormRow, 136, "TaxData_RC267New"},
    {FormRow, 137, "TaxData_RC268New"},
    {FormRow, 138, "TaxData_RC269"},
    {FormRow, 139, "TaxData_Sch13"},
    {FormRow, 145, "TaxData_RC359"},
    {FormRow, 147, "TaxData_T2091"},
    {FormRow, 148, "TaxData_RC381"},
    {FormRow, 149, "TaxData_RC383"},
    {FormRow, 150, "TaxData_Sch8_14"},
    {FormRow, 151, "TaxData_UnusedForm"},
    {FormRow, 157, "TaxData_Sch12_2016"},
    {FormRow, 159, "TaxData_T1KSNew"},
    {FormRow, 160, "TaxData_T2091"},
    {FormRow, 165, "TaxData_T1KSNew"},
    {FormRow, 166, "TaxData_Sch14"},
    {FormRow, 171, "TaxData_T90"},
    {FormRow, 173, "TaxData_T224"},
    {FormRow, 174, "TaxData_T225"},
    {FormRow, 179, "TaxData_T777Covid19"},
    {FormRow, 181, "TaxData_T185"},
    {FormRow, 184, "TaxData_RC59_e"},
    {FormRow, 185, "TaxData_RC59X_e"},
    {FormRow, 186, "TaxData_T1044"},
    {FormRow, 193, "TaxData_T2043"},
    {FormRow, 198, "TaxData_T1B"},
    {FormRow, 199, "TaxData_T2039"},
    {SlipRow, 1, "CSlipData_T4"},
    {SlipRow, 2, "TaxData_Slip_T4A"},
    {SlipRow, 3, "TaxData_Slip_T4AP"},
    {SlipRow, 4, "TaxData_Slip_T4RSP"},
    {SlipRow, 5, "TaxData_Slip_T4E"},
    {SlipRow, 6, "CSlipData_T4AOAS"},
    {SlipRow, 7, "TaxData_Slip_T4RIF"},
    {SlipRow, 8, "TaxData_Slip_T5"},
    {SlipRow, 9, "TaxData_Slip_T3"},
    {SlipRow, 10, "CSlipData_T5003"},
    {SlipRow, 11, "CSlipData_T5007"},
    {SlipRow, 13, "TaxData_Slip_T5013"},
    {SlipRow, 14, "TaxData_Slip_T4PS"},
    {SlipRow, 15, "TaxData_Slip_T4ARCA"},
    {SlipRow, 16, "TaxData_Slip_T5006"},
    {SlipRow, 17, "TaxData_Slip_RC62"},
    {SlipRow, 18, "CSlipData_RC210"},
    {SlipRow, 21, "TaxData_Slip_MBShelterAssist"},
    {SlipRow, 22, "TaxData_Slip_PRPP"},
    {SlipRow, 23, "TaxData_Slip_T1204"},
    {SlipRow, 24, "TaxData_Slip_NR4"},
    {SlipRow, 25, "TaxData_Slip_T2202"},
    {InterviewRow, 1, "TaxData_Wizard_General"},
    {InterviewRow, 2, "TaxData_LastYearAmounts"},
    {InterviewRow, 3, "CWizData_Dependant"},
    {InterviewRow, 4, "CWizData_MedExp"},
    {InterviewRow, 5, "TaxData_RRSPContrib"},
};

// A manager made in this process, for the base's own rules.
class Watched : public CTaxData_Form {
public:
    // Destruction increments the counter the test owns, so the test can tell which objects the
    // manager actually deleted.
    Watched(int type, int* gone) : CTaxData_Form(type), m_gone(gone) {}
    ~Watched() override { ++*m_gone; }

private:
    int* m_gone;
};

// Only form type 26 is built and every other type returns null; the test expects objects passed
// through adoptForm and adoptWizard to be counted, owned and eventually deleted by the base
// manager.
class LocalManager : public CProvincialTaxManager {
public:
    explicit LocalManager(int* gone) : m_gone(gone) {}
    // Province 9 matches getFormProv(26) in cataloguesAndPredicates, so the one form this manager
    // makes belongs to its province.
    ENUMTYPE_PROVINCE getProvince() const override { return 9; }
    CTaxData_Form* NewFormData(ENUMTYPE_FORM type, bool) override {
        return type == 26 ? adoptForm(new Watched(26, m_gone)) : nullptr;
    }
    CTaxData_Form* NewWizardData() override { return adoptWizard(new Watched(6, m_gone)); }

private:
    int* m_gone;
};
} // namespace

class TstFedForms : public QObject {
    Q_OBJECT
private slots:
    void everyTypeMakesItsOwnClass_data();
    void everyTypeMakesItsOwnClass();
    void catalogueHoldsExactlyTheTableTypes();
    void sharedClassesAreExactlyTheTableOnes();
    void roundTripGivesAnEqualObject_data();
    void roundTripGivesAnEqualObject();
    void fieldTablesAreConsistent_data();
    void fieldTablesAreConsistent();
    void schedule3EquityRowsSurviveRoundTripAndCopy();
    void personValueIdsExist();
    void cataloguesAndPredicates();
    void provinceFormListsBelongToTheirProvince();
    void t1Answers_data();
    void t1Answers();
    void t1StepsAddUpAndTrace();
    void efilerPasswordIsNeverStored();
    void managerFreesWhatItMade();
};

void TstFedForms::everyTypeMakesItsOwnClass_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("cls");
    // The tag joins family word and type, such as "form 125" or "slip 8", so equal type numbers in
    // different families stay apart.
    for (const Row& r : kRows)
        QTest::addRow("%s %u",
                      r.family == FormRow   ? "form"
                      : r.family == SlipRow ? "slip"
                                            : "interview",
                      r.type)
            << r.family << r.type << QString::fromLatin1(r.cls);
}

void TstFedForms::everyTypeMakesItsOwnClass() {
    QFETCH(int, family);
    QFETCH(uint, type);
    QFETCH(QString, cls);
    Obj o = create(family, type);
    QVERIFY(o);
    QCOMPARE(className(*o), cls);
    QCOMPARE(uint(o->getFormType()), type);
    const int kind = family == FormRow   ? CTaxData_Form::KindForm
                     : family == SlipRow ? CTaxData_Form::KindSlip
                                         : CTaxData_Form::KindWizard;
    // Each family must report its own kind constant, so a factory returning the wrong family of
    // object fails here even when the type number matches.
    QCOMPARE(o->getKind(), kind);
    QVERIFY(!o->fields().empty());
    // Every object is named in its catalogue.
    QVERIFY(!catalogueName(o.get()).isEmpty());
    // The test treats "?" as the short code of an object the catalogue does not know.
    QVERIFY(QByteArray(catalogueShortCode(o.get())) != "?");
}

void TstFedForms::catalogueHoldsExactlyTheTableTypes() {
    std::set<unsigned> forms, slips;
    // Interview rows are routed into forms as 0 and that 0 is erased afterwards, so forms keeps
    // only the 80 form types and slips only the slip types.
    for (const Row& r : kRows)
        (r.family == FormRow   ? forms
         : r.family == SlipRow ? slips
                               : forms)
            .insert(r.family == InterviewRow ? 0 : r.type);
    forms.erase(0);
    QCOMPARE(forms.size(), size_t(80));
    QCOMPARE(std::set<unsigned>(FederalFormTypes().begin(), FederalFormTypes().end()), forms);
    QCOMPARE(std::set<unsigned>(SlipTypes().begin(), SlipTypes().end()), slips);
    // None of these numbers is a form row; 26 is a provincial type (getFormProv gives 9), so the
    // federal factory must refuse it too.
    for (unsigned t : {0u, 10u, 16u, 26u, 27u, 81u, 177u, 178u, 200u, 1000u})
        QVERIFY2(!Obj(AllocFederalForm(t)), qPrintable(QString::number(t)));
    for (unsigned t : {0u, 12u, 19u, 20u, 26u})
        QVERIFY(!Obj(AllocSlipObject(t)));
    for (unsigned t : {0u, 6u, 7u})
        QVERIFY(!Obj(AllocInterviewObject(t)));
}

// Groups every catalogue form type by its class: 80 types minus two extra for T1KSNew and one each
// for T2125_New and T2091 leaves 76 classes, and any other class with several types fails the
// loop.
void TstFedForms::sharedClassesAreExactlyTheTableOnes() {
    std::map<QString, std::set<unsigned>> byClass;
    for (unsigned t : FederalFormTypes())
        byClass[className(*Obj(AllocFederalForm(t)))].insert(t);
    QCOMPARE(byClass.size(), size_t(76));
    QCOMPARE(byClass["TaxData_T1KSNew"], (std::set<unsigned>{93, 159, 165}));
    QCOMPARE(byClass["TaxData_T2125_New"], (std::set<unsigned>{125, 131}));
    QCOMPARE(byClass["TaxData_T2091"], (std::set<unsigned>{147, 160}));
    for (const auto& [cls, types] : byClass)
        if (types.size() > 1)
            QVERIFY2(cls == "TaxData_T1KSNew" || cls == "TaxData_T2125_New" ||
                         cls == "TaxData_T2091",
                     qPrintable(cls));
}

void TstFedForms::roundTripGivesAnEqualObject_data() {
    everyTypeMakesItsOwnClass_data();
}

void TstFedForms::roundTripGivesAnEqualObject() {
    QFETCH(int, family);
    QFETCH(uint, type);
    Obj a = create(family, type);
    fillAll(*a);
    // The auto-filled flag is set for slips only before storing, so for that family it travels
    // through the stream too.
    a->setAutoFilled(family == SlipRow);
    QByteArray bytes = store(*a);

    Obj b = create(family, type);
    // A fresh object must differ from the filled one; otherwise the equality checks after reading
    // would prove nothing.
    QVERIFY(b->isDataDifferent(a.get()));
    MyDataStream in(&bytes, QIODevice::ReadOnly);
    // serialize reads or writes according to the stream's mode; 0 is success, and atEnd proves the
    // reader consumed exactly what the writer produced.
    QCOMPARE(b->serialize(66080, CString("key-2022"), in), 0);
    QVERIFY(in.atEnd());
    QVERIFY(!a->isDataDifferent(b.get()));
    QVERIFY(!b->isDataDifferent(a.get()));
    // Byte equality also catches stored data that isDataDifferent does not compare.
    QCOMPARE(store(*b), store(*a));

    // A copy is equal too, and one changed value makes it different.
    Obj c = create(family, type);
    c->copyData(a.get());
    QVERIFY(!c->isDataDifferent(a.get()));
    // Clearing the first filled value of the copy must make it differ, showing each field takes
    // part in the comparison.
    for (const auto& f : c->fields())
        if (!f->isEmpty()) {
            f->clear();
            break;
        }
    QVERIFY(c->isDataDifferent(a.get()));
}

void TstFedForms::fieldTablesAreConsistent_data() {
    everyTypeMakesItsOwnClass_data();
}

void TstFedForms::fieldTablesAreConsistent() {
    QFETCH(int, family);
    QFETCH(uint, type);
    Obj o = create(family, type);
    std::set<int> ids;
    int descriptions = 0;
    // Field ids must be unique within an object, every label non-empty, and at most one field
    // flagged as the description, which must be Text.
    for (const auto& f : o->fields()) {
        QVERIFY2(ids.insert(f->id()).second,
                 qPrintable(QStringLiteral("duplicate id %1").arg(f->id())));
        QVERIFY(f->label()[0] != '\0');
        if (f->flags() & CField::Description) {
            ++descriptions;
            QCOMPARE(f->kind(), CField::Text);
        }
    }
    QVERIFY(descriptions <= 1);
    if (family == FormRow) {
        // The T1032 is not linked with the spouse's, but its split details are the part the
        // spouse exchange copies.
        QCOMPARE(o->hasSharedComponent(), IsFormSharable(type) || type == 118);
        if (IsMultipleForm(type))
            QCOMPARE(descriptions, 1); // a multiple form is told apart by its description
    }
    if (family == SlipRow) {
        QCOMPARE(o->hasSharedComponent(), IsSlipSharable(type));
        // Every slip has exactly one description field.
        QCOMPARE(descriptions, 1);
    }
    // The description is the trimmed text of that field; empty when there is none.
    if (CField* d = o->descriptionField()) {
        d->setText(QStringLiteral("  Maple Street 12 "));
        QCOMPARE(o->getDescription(), CString("Maple Street 12"));
    } else {
        QVERIFY(o->getDescription().IsEmpty());
    }
}

void TstFedForms::schedule3EquityRowsSurviveRoundTripAndCopy() {
    CTaxData_Schedule_3 a;
    // The return is the row count after growing, so asking for 2 after 3 leaves 3.
    QCOMPARE(a.AllocateMoreEquityEntries(3), 3);
    QCOMPARE(a.AllocateMoreEquityEntries(2), 3); // never shrinks
    a.setText(CTaxData_Schedule_3::equityId(2, CTaxData_Schedule_3::rDescription), "ACME shares");
    a.setFloat(CTaxData_Schedule_3::equityId(2, CTaxData_Schedule_3::rProceeds), 5000);
    a.setFloat(CTaxData_Schedule_3::equityId(2, CTaxData_Schedule_3::rCost), 3000);
    // Row 2 has proceeds 5000 and cost 3000, so the two steps, run in this order, give 2000 on
    // L19900 and half of it, 1000, on L12700.
    a.CalculateBeforeLine193();
    a.CalculateToEnd();
    QCOMPARE(a.getFloat(CTaxData_Schedule_3::L19900), 2000.0);
    QCOMPARE(a.getFloat(CTaxData_Schedule_3::L12700), 1000.0);

    QByteArray bytes = store(a);
    CTaxData_Schedule_3 b;
    MyDataStream in(&bytes, QIODevice::ReadOnly);
    QCOMPARE(b.serialize(66080, "key-2022", in), 0);
    // The row count travels in the stream: a fresh object grows to 3 rows when reading.
    QCOMPARE(b.equityRowCount(), 3);
    QVERIFY(!a.isDataDifferent(&b));

    CTaxData_Schedule_3 c;
    c.copyData(&a);
    QCOMPARE(c.equityRowCount(), 3);
    QVERIFY(!c.isDataDifferent(&a));

    // A row count that cannot be right is refused.
    QByteArray bad;
    {
        MyDataStream out(&bad, QIODevice::WriteOnly);
        // A stream holding only a row count of 1 << 30 (1073741824) must fail with -1 and leave
        // zero rows.
        out << qint32(1 << 30);
    }
    CTaxData_Schedule_3 d;
    MyDataStream badIn(&bad, QIODevice::ReadOnly);
    QCOMPARE(d.serialize(66080, "key-2022", badIn), -1);
    QCOMPARE(d.equityRowCount(), 0);
}

void TstFedForms::personValueIdsExist() {
    // The ids the person's values by field id read and write.
    TaxData_T1New t1;
    // The T1 must have every id that person values are read from and written to by field id.
    for (int id : {1, 2, 3, 4, 11, 12, 15, 16, 19, 150, 236, 260, 367, 483, 484, 485})
        QVERIFY2(t1.field(id), qPrintable(QString::number(id)));
    QCOMPARE(t1.field(2)->kind(), CField::Integer);
    QCOMPARE(t1.field(367)->line(), "30500");
    QVERIFY(TaxData_Sch5().field(303));
    QCOMPARE(TaxData_T183New().field(10002)->kind(), CField::Text);
    QCOMPARE(TaxData_T183New().field(10003)->kind(), CField::Date);
    QCOMPARE(TaxData_T1013New().field(10004)->kind(), CField::Date);
    QCOMPARE(TaxData_T1032_New().field(10321)->kind(), CField::Money);
    QVERIFY(TaxData_T1032_New().field(10322));
    QCOMPARE(CTaxData_RC71().field(10005)->kind(), CField::Text);

    // Interview values share the id of the form value they are exchanged with.
    TaxData_LastYearAmounts last;
    // Every interview value needs a field with the same id on the form it is exchanged with: T1
    // for last-year amounts, Sch7 for RRSP contributions, T1 or Sch9 for the general interview.
    for (const auto& f : last.fields())
        QVERIFY(t1.field(f->id()));
    QVERIFY(TaxData_Sch7().field(720) && TaxData_Sch7().field(721));
    QVERIFY(TaxData_Sch11().field(722) && TaxData_T1212New().field(724));
    TaxData_RRSPContrib rrsp;
    TaxData_Sch7 s7;
    for (const auto& f : rrsp.fields())
        QVERIFY(s7.field(f->id()));
    TaxData_Wizard_General general;
    TaxData_Sch9 s9;
    for (const auto& f : general.fields())
        QVERIFY(t1.field(f->id()) || s9.field(f->id()));
    CWizData_MedExp med;
    // 12 dependants by 5 values gives 60 medical ids, each present on both the interview and the
    // T1; the dependant interview holds 12 × 9 = 108 fields.
    for (int e = 0; e < 12; ++e)
        for (int k = 0; k < 5; ++k)
            QVERIFY(med.field(TaxData_T1New::dependantMedicalId(e, k)) &&
                    t1.field(TaxData_T1New::dependantMedicalId(e, k)));
    CWizData_Dependant dep;
    QCOMPARE(int(dep.fields().size()), 12 * 9);

    // The summary's T1 part carries the T1's ids.
    TaxData_T1KSNew ks;
    for (int id : {150, 236, 260, 420, 428, 483, 484, 485, 11, 12, 1})
        QVERIFY2(ks.field(id), qPrintable(QString::number(id)));
    ks.setFloat(150, 1.0);
    ks.setFloat(TaxData_T1KSNew::fGSTSwitch, 1);
    // Resetting the T1 part clears the T1 ids (150 returns to 0) but keeps the summary's own GST
    // switch at 1.
    ks.resetT1Part();
    QCOMPARE(ks.getFloat(150), 0.0);
    QCOMPARE(ks.getInt(TaxData_T1KSNew::fGSTSwitch), 1);
}

void TstFedForms::cataloguesAndPredicates() {
    QCOMPARE(Global_Provs_Info[11].code, "QC");
    QCOMPARE(Global_Provs_Info[9].name, "Ontario");
    QVERIFY(!IsProvinceSupported(0));
    QVERIFY(!IsProvinceSupported(14));
    // Provinces 1 to 13 are supported and 0 and 14 are not; provinceFormListsBelongToTheirProvince
    // walks the same range.
    for (unsigned p = 1; p <= 13; ++p)
        QVERIFY(IsProvinceSupported(p));
    QCOMPARE(getOSLibFilename("prov_on"), QStringLiteral("libprov_on.so"));
    QCOMPARE(Global_TaxWizard_Info[6].type, 6u);
    QCOMPARE(Global_Slips_Info[1].shortName, "T4");
    QVERIFY(!getSlipInfo(12) && !getSlipInfo(26));

    for (unsigned t : {12u, 15u, 21u, 35u, 38u, 51u, 59u, 92u, 102u, 125u, 131u, 147u, 160u, 179u})
        QVERIFY2(IsMultipleForm(t), qPrintable(QString::number(t)));
    for (unsigned t : {1u, 6u, 93u, 96u, 118u})
        QVERIFY(!IsMultipleForm(t));
    QVERIFY(IsSFDForm(125) && IsSFDForm(12) && IsSFDForm(109) && !IsSFDForm(1));
    QVERIFY(IsFormExpired(2) && IsFormExpired(151) && !IsFormExpired(1));
    QVERIFY(IsSlipSharable(8) && !IsSlipSharable(1));
    // The third argument is the form type and the second the province: ON428 (24) is mandatory in
    // 9 but not in 2, where it is not a provincial form.
    QCOMPARE(IsFormMandatory(1, 9, 1), 1);
    QCOMPARE(IsFormMandatory(1, 9, 93), 1);
    QCOMPARE(IsFormMandatory(1, 9, 24), 1); // ON428
    QCOMPARE(IsFormMandatory(1, 9, 26), 0); // ON(S2) only when needed
    QCOMPARE(IsFormMandatory(1, 2, 24), 0); // not a form of that province
    QCOMPARE(IsFormMandatory(1, 9, 159), 0);
    QCOMPARE(getFormProv(26), 9u);
    QCOMPARE(getFormProv(1), 0u);
    QCOMPARE(getFormProv(5000), 0u);
    QVERIFY(FormNeedsDependants(6) && !FormNeedsDependants(7));

    // Every federal form of the catalogue is named, and the federal list holds only them.
    for (unsigned t : FederalFormTypes()) {
        const FORM_INFO* info = getFormInfo(t);
        QVERIFY2(info && info->name[0] && info->province == 0, qPrintable(QString::number(t)));
    }
    // Every entry of the federal info table must also be buildable, so table and factory cannot
    // drift apart.
    for (int i = 0; i < Federal_Forms_Num; ++i)
        QVERIFY(Obj(AllocFederalForm(Federal_Forms_Info[i].type)));
}

void TstFedForms::provinceFormListsBelongToTheirProvince() {
    // Province 0 has an empty list; seen spans all provinces, so a type listed under two provinces
    // fails, and each list needs at least one flagged entry.
    QCOMPARE(Province_Forms_Info[0].count, 0);
    std::set<unsigned> seen;
    for (unsigned p = 1; p <= 13; ++p) {
        const PROV_FORMS_INFO& list = Province_Forms_Info[p];
        QVERIFY(list.count > 0);
        bool flagged = false;
        for (int i = 0; i < list.count; ++i) {
            const unsigned type = list.entries[i].type;
            QCOMPARE(getFormProv(type), p);
            QVERIFY(seen.insert(type).second);
            QVERIFY(!Obj(AllocFederalForm(type))); // provincial types are the managers'
            flagged = flagged || list.entries[i].flag;
        }
        QVERIFY(flagged);
    }
}

void TstFedForms::t1Answers_data() {
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<int>("marital");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("spouse");
    QTest::addColumn<bool>("over65");
    // Age is 2022 minus the birth year: 1957-12-31 gives 65, 1958-01-01 gives 64. Marital values 0
    // and 1 have a spouse, 2 and 5 do not, and only 65 counts as 65 or over.
    QTest::newRow("married 65") << QDate(1957, 12, 31) << 0 << 65 << true << true;
    QTest::newRow("common-law 64") << QDate(1958, 1, 1) << 1 << 64 << true << false;
    QTest::newRow("widowed") << QDate(1980, 5, 5) << 2 << 42 << false << false;
    QTest::newRow("single") << QDate(2004, 7, 1) << 5 << 18 << false << false;
}

void TstFedForms::t1Answers() {
    QFETCH(QDate, birth);
    QFETCH(int, marital);
    QFETCH(int, age);
    QFETCH(bool, spouse);
    QFETCH(bool, over65);
    TaxData_T1New t1;
    t1.setDate(TaxData_T1New::fBirthDate, birth);
    t1.setInt(TaxData_T1New::fMaritalStatus, marital);
    QCOMPARE(t1.GetAge(), age);
    QCOMPARE(t1.GetBirthMonth(), birth.month());
    QCOMPARE(t1.HasSpouse(), spouse);
    QCOMPARE(t1.CanClaimSpouse(), spouse);
    QCOMPARE(t1.IsAgeNotUnder65(), over65);
    // A marital change in 2022 that is claimed lets a spouse amount be claimed.
    t1.setBool(TaxData_T1New::fMaritalChange, true);
    t1.setDate(TaxData_T1New::fMaritalChangeDate, QDate(2022, 8, 1));
    QVERIFY(t1.CanClaimSpouse());
    QCOMPARE(t1.IsWidowedInTaxYear(), marital == 2);
}

void TstFedForms::t1StepsAddUpAndTrace() {
    TaxData_T1New t1;
    t1.setText(TaxData_T1New::fFirstName, "Mary Ann");
    t1.setText(TaxData_T1New::fLastName, "Lee");
    QCOMPARE(t1.ConstructFullName(), CString("Mary Ann Lee"));
    t1.setText(TaxData_T1New::fStreet, "12 Main St");
    t1.setText(TaxData_T1New::fCity, "Ottawa");
    t1.setInt(TaxData_T1New::fMailProvince, 9);
    // Street and city are joined by commas and province 9 is written as its code "ON".
    QCOMPARE(t1.GetFullAddressWithoutPostcode(), CString("12 Main St, Ottawa, ON"));
    t1.setDate(TaxData_T1New::fEntryDate, QDate(2022, 3, 1));
    QVERIFY(t1.IsImmigrant() && t1.shouldProrateAsImmigrant());
    // Without bankruptcy all 365 days count; a bankruptcy on 2022-02-01 leaves the 31 days of
    // January.
    QCOMPARE(t1.GetBankruptDaysInTaxYear(), 365);
    t1.setBool(TaxData_T1New::fBankrupt, true);
    t1.setDate(TaxData_T1New::fBankruptcyDate, QDate(2022, 2, 1));
    QCOMPARE(t1.GetBankruptDaysInTaxYear(), 31);
    // 7898 − (49826 − 39826) × 0.15 = 7898 − 1500 = 6398; with the first argument false the amount
    // is 0.
    QCOMPARE(TaxData_T1New::CalculateAgeAmount(true, 49826, 365, 365, 7898, 39826, 0.15), 6398.0);
    QCOMPARE(TaxData_T1New::CalculateAgeAmount(false, 0, 365, 365, 7898, 39826, 0.15), 0.0);

    t1.setFloat(TaxData_T1New::L101, 60000);
    t1.setFloat(TaxData_T1New::L121, 500);
    t1.setFloat(TaxData_T1New::L208, 5000);
    t1.setFloat(TaxData_T1New::L437, 9000);
    // Clearing first keeps entries from earlier tests out; take returns entries in call order,
    // each named by the form's code and the method.
    CalcTrace::clear();
    CalcTrace::setEnabled(true);
    t1.CalculateTotalIncome(1);
    t1.CalculateNetIncomeAfterCCT(1);
    t1.CalculateTaxableIncome(1);
    t1.CalculateBeforeLine437(1);
    t1.CalculateBalance(1);
    CalcTrace::setEnabled(false);
    QCOMPARE(CalcTrace::take(),
             QStringList({"T1:CalculateTotalIncome", "T1:CalculateNetIncomeAfterCCT",
                          "T1:CalculateTaxableIncome", "T1:CalculateBeforeLine437",
                          "T1:CalculateBalance"}));
    // 60000 + 500 = 60500 on id 150, less 5000 gives 55500 on 236 and 260; the 9000 on L437 ends
    // as −9000 on 483, 9000 on 484 and 0 on 485.
    QCOMPARE(t1.getFloat(150), 60500.0);
    QCOMPARE(t1.getFloat(236), 55500.0);
    QCOMPARE(t1.getFloat(260), 55500.0);
    QCOMPARE(t1.getFloat(483), -9000.0);
    QCOMPARE(t1.getFloat(484), 9000.0);
    QCOMPARE(t1.getFloat(485), 0.0);

    // Other forms name themselves by their catalogue code.
    CalcTrace::setEnabled(true);
    TaxData_Sch7 s7;
    s7.Calculate01();
    // The prefix follows the type given to the constructor, so this T2125_New built with 131
    // traces as "T2125C".
    TaxData_T2125_New commission(131);
    commission.Calculate01();
    TaxData_T1032_New t1032;
    t1032.CalculateMaxSplitInc();
    CalcTrace::setEnabled(false);
    QCOMPARE(CalcTrace::take(),
             QStringList({"S7:Calculate01", "T2125C:Calculate01", "T1032:CalculateMaxSplitInc"}));
}

void TstFedForms::efilerPasswordIsNeverStored() {
    TaxData_T183New t183;
    t183.setText(TaxData_T183New::fBusinessName, "Prep Co");
    // The password is kept only in memory: no field text, stored byte or copy holds it, and copies
    // still compare equal, so it is not part of the compared data.
    t183.setEfilerPassword("s3cretPW");
    QCOMPARE(t183.efilerPassword(), CString("s3cretPW"));
    for (const auto& f : t183.fields())
        QVERIFY(!f->toText().contains("s3cretPW"));
    QVERIFY(!store(t183).contains("s3cretPW"));
    TaxData_T183New copy;
    copy.copyData(&t183);
    QVERIFY(copy.efilerPassword().IsEmpty());
    QVERIFY(!copy.isDataDifferent(&t183));

    TaxData_T185 pad;
    pad.setEfilerPassword("padPW");
    QVERIFY(!store(pad).contains("padPW"));
    pad.clearEfilerPassword();
    QVERIFY(pad.efilerPassword().IsEmpty());
    std::list<CString> msgs;
    // With the password cleared the PAD check answers 3 and fills msgs.
    QCOMPARE(pad.ValidatePAD(1, msgs), 3);
}

void TstFedForms::managerFreesWhatItMade() {
    // gone counts destroyed Watched objects: two forms and one interview are made and type 27 is
    // refused, giving three live objects.
    int gone = 0;
    auto* m = new LocalManager(&gone);
    CTaxData_Form* a = m->NewFormData(26, true);
    CTaxData_Form* b = m->NewFormData(26, true);
    CTaxData_Form* w = m->NewWizardData();
    QVERIFY(a && b && w);
    QVERIFY(!m->NewFormData(27, true));
    QCOMPARE(m->liveObjectCount(), 3);
    QVERIFY(m->ownsObject(a));

    // Only its own objects are taken back.
    TaxData_Sch7 foreign;
    // FreeFormData refuses objects the manager did not make and ones it already freed; freeing a
    // destroys it at once, so gone becomes 1.
    QVERIFY(!m->FreeFormData(&foreign, true));
    QVERIFY(m->FreeFormData(a, true));
    QCOMPARE(gone, 1);
    QVERIFY(!m->FreeFormData(a, true)); // already given back

    // What is left goes with the manager.
    delete m;
    QCOMPARE(gone, 3);
}

QTEST_MAIN(TstFedForms)
#include "tst_fedforms.moc"
