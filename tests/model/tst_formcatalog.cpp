// The form and slip catalogue, the first filling of a new form and the display name of a form
// item.

#include "authforms.h"
#include "creditforms.h"
#include "familyfixtures.h"
#include "formcatalogue.h"
#include "interviews.h"
#include "modelsettings.h"
#include "schedules.h"
#include "scriptedprompter.h"
#include "statements.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <QtTest>

#include <typeinfo>

using namespace fixtures;
using T1 = TaxData_T1New;

// Each test slot runs between init and cleanup, which give it a fresh person, a settings provider
// and a scripted prompter, and afterwards require that the prompter logged no problems.
class TstFormCatalog : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests, unlike init, which runs again before every data row.
    void initTestCase() { useBuiltModules(); }
    void init();
    void cleanup();

    void catalogueCoversItsTypes();
    void sharedClassesKeepTheirType_data();
    void sharedClassesKeepTheirType();
    void slipCatalogue();
    void firstFilling_data();
    void firstFilling();
    void foreignPropertyStatement_data();
    void foreignPropertyStatement();
    void lastYearAmountsReachNewSchedules();
    void firstFillingNeedsASingleT1();
    void displayNames_data();
    void displayNames();

private:
    // Recreated for each test; cleanup reads its problems before releasing it.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Passed by address to newPerson, so it has to stay alive as long as m_p.
    DependantInfoStruct m_deps;
    std::unique_ptr<IndividualTaxData> m_p;
};

// BusinessCity is left empty on purpose: the RC71 row expects "1 Main St, , ON, K1A 0B1", which
// keeps the empty part between its separators, and the T1153 row expects field 5 to be empty.
void TstFormCatalog::init() {
    m_prompter = std::make_unique<ScriptedPrompter>();
    // PreAssessment 1 and PostAssessment 0 come back as fields 7 and 8 in the T183 row.
    setModelSettingsProvider([](ModelSettings& s) {
        s.BusinessName = "Tax Co";
        s.BusinessAddr = "1 Main St";
        s.BusinessCity = "";
        s.BusinessProv = "ON";
        s.BusinessPostcode = "K1A 0B1";
        s.BusinessPhone = "555-1000";
        s.BusinessEFileNum = "E1234";
        s.DiscounterCode = "D42";
        s.PreAssessment = 1;
        s.PostAssessment = 0;
    });
    // The name "Mary Ann Smith" and the SIN 046454286 that the rows expect are not set here; only
    // the address and phone below are.
    m_p = newPerson(&m_deps, 9);
    T1* t1 = m_p->GetMainFormData();
    t1->setText(T1::fStreet, "12 Elm St");
    t1->setText(T1::fCity, "Ottawa");
    t1->setInt(T1::fMailProvince, 9);
    t1->setText(T1::fPostalCode, "K2P 1A1");
    t1->setText(T1::fPhone, "613-555-0100");
}

// The person is reset before the problem check, so any prompt raised while it is destroyed still
// fails the test.
void TstFormCatalog::cleanup() {
    m_p.reset();
    setModelSettingsProvider(nullptr);
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
    m_prompter.reset();
}

// For each type from 0 to 210 that allocates, the form must report that same type, be of form kind
// and have registry info with province 0. The count pins the total, and the list below confirms
// that some numbers in the range give null.
void TstFormCatalog::catalogueCoversItsTypes() {
    // 80 type numbers, every one of them a federal or additional form of the registry.
    int count = 0;
    for (ENUMTYPE_FORM type = 0; type <= 210; ++type) {
        // The unique_ptr frees every allocated form, including forms whose checks fail.
        std::unique_ptr<CTaxData_Form> f(IndividualTaxData::AllocFedFormData(type));
        if (!f)
            continue;
        ++count;
        QCOMPARE(ENUMTYPE_FORM(f->getFormType()), type);
        QCOMPARE(f->getKind(), int(CTaxData_Form::KindForm));
        // getFormInfo is tested for null before its province is read; the message names the
        // failing type.
        QVERIFY2(getFormInfo(type) && getFormInfo(type)->province == 0,
                 qPrintable(QString::number(type)));
    }
    QCOMPARE(count, 80);
    for (ENUMTYPE_FORM type : {0u, 10u, 24u, 177u, 178u, 200u})
        QVERIFY(!IndividualTaxData::AllocFedFormData(type));
}

// Each row pairs two type numbers built from one class. The class names must match, yet each
// object keeps its own number: for example 93 and 159 give one class with getFormType 93 and 159.
void TstFormCatalog::sharedClassesKeepTheirType_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::newRow("summary 93 and its copy 159") << 93 << 159;
    QTest::newRow("summary 93 and last year's 165") << 93 << 165;
    QTest::newRow("T2125 business and commission") << 125 << 131;
    QTest::newRow("T2091 and T1255") << 147 << 160;
}

void TstFormCatalog::sharedClassesKeepTheirType() {
    QFETCH(int, a);
    QFETCH(int, b);
    std::unique_ptr<CTaxData_Form> fa(IndividualTaxData::AllocFedFormData(ENUMTYPE_FORM(a)));
    std::unique_ptr<CTaxData_Form> fb(IndividualTaxData::AllocFedFormData(ENUMTYPE_FORM(b)));
    QVERIFY(fa && fb);
    QCOMPARE(typeid(*fa).name(), typeid(*fb).name());
    QCOMPARE(fa->getFormType(), a);
    QCOMPARE(fb->getFormType(), b);
}

// From 0 to 27, the numbers 0, 12, 19, 20, 26 and 27 give no slip; all the others must be slips
// that report their own number.
void TstFormCatalog::slipCatalogue() {
    QList<int> made;
    for (ENUMTYPE_SLIP type = 0; type <= 27; ++type) {
        std::unique_ptr<CTaxData_Form> s(IndividualTaxData::AllocSlipData(type));
        if (!s)
            continue;
        made << int(type);
        QCOMPARE(s->getKind(), int(CTaxData_Form::KindSlip));
        QCOMPARE(ENUMTYPE_SLIP(s->getFormType()), type);
    }
    QCOMPARE(made, (QList<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                               13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25}));
}

// A value after '=' may be empty: "10003=" requires field 10003 to exist and hold empty text.
// Marital 5 versus 0 flips Schedule 6's field 1 from 1 to 0.
void TstFormCatalog::firstFilling_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("marital");
    QTest::addColumn<QString>("expect"); // id=value pairs separated by '|'
    QTest::newRow("T776") << 12 << 5 << "1=Mary Ann Smith|2=046454286";
    QTest::newRow("T2042") << 21 << 5 << "1=Mary Ann Smith|2=046454286";
    QTest::newRow("T2121") << 51 << 5 << "1=Mary Ann Smith|2=046454286";
    QTest::newRow("T2125") << 125 << 5 << "1=Mary Ann Smith|2=046454286";
    QTest::newRow("T2125 commission is a business")
        << 131 << 5 << "1=Mary Ann Smith|2=046454286|4=0";
    QTest::newRow("T1163 names apart") << 15 << 5 << "1=Mary Ann|2=Smith|3=046454286";
    QTest::newRow("TL2") << 92 << 5 << "3=046454286";
    QTest::newRow("RC71 keeps every separator")
        << 53 << 5 << "1=Tax Co|2=D42|3=1 Main St, , ON, K1A 0B1|4=555-1000";
    QTest::newRow("T183") << 96 << 5 << "3=Tax Co|4=E1234|7=1|8=0|10003=";
    QTest::newRow("T1153") << 97 << 5 << "1=Tax Co|2=D42|3=1 Main St|4=E1234|5=|6=ON|7=K1A 0B1";
    // Both dated rows expect today's date in ISO form, so the first filling stamps the current
    // date.
    QTest::newRow("T1013 date and telephone")
        << 117 << 5 << "1=" + QDate::currentDate().toString(Qt::ISODate) + "|2=613-555-0100";
    QTest::newRow("Schedule 6, no spouse") << 119 << 5 << "1=1";
    QTest::newRow("Schedule 6, spouse") << 119 << 0 << "1=0";
    QTest::newRow("Schedule 5, spouse") << 6 << 0 << "1=1";
    QTest::newRow("T1ADJ dated") << 116 << 5 << "1=" + QDate::currentDate().toString(Qt::ISODate);
}

// The forms of this type that the person already holds are removed first, so the item created
// below is a fresh one and its first filling is what gets checked.
void TstFormCatalog::firstFilling() {
    QFETCH(int, type);
    QFETCH(int, marital);
    QFETCH(QString, expect);
    m_p->GetMainFormData()->setInt(T1::fMaritalStatus, marital);
    // T183 and Schedule 5 may already be there: start without them.
    std::list<STRUCT_FORMDATA_ITEM_2004*> held;
    m_p->GetFormDataList(ENUMTYPE_FORM(type), held);
    for (auto* item : held)
        m_p->RemoveFormData(item->form, true);
    STRUCT_FORMDATA_ITEM_2004* item = m_p->NewFormDataItem(ENUMTYPE_FORM(type), 0, true, 0, true);
    QVERIFY(item);
    for (const QString& pair : expect.split('|')) {
        // The id is the text before the first '='; section('=', 1) keeps everything after it. A
        // missing or non-numeric id makes toInt give 0.
        const int id = pair.section('=', 0, 0).toInt();
        const CField* f = item->form->field(id);
        QVERIFY2(f, qPrintable(pair));
        QCOMPARE(f->toText(), pair.section('=', 1));
    }
}

void TstFormCatalog::foreignPropertyStatement_data() {
    QTest::addColumn<bool>("abroad");
    QTest::addColumn<int>("province");
    QTest::newRow("Canadian address") << false << 9;
    QTest::newRow("address outside Canada: no province code") << true << 0;
}

// The T1 first name " Mary Ann " is trimmed and split: "Mary" goes to the first name and "Ann" to
// the initial. A non-Canadian address gives province 0, while street, city and country "CAN" are
// still copied.
void TstFormCatalog::foreignPropertyStatement() {
    QFETCH(bool, abroad);
    QFETCH(int, province);
    m_p->GetMainFormData()->setBool(T1::fNonCanadianAddress, abroad);
    m_p->GetMainFormData()->setText(T1::fFirstName, " Mary Ann ");
    using F = TaxData_T1135New;
    CTaxData_Form* f = m_p->NewFormDataItem(101, 0, true, 0, true)->form;
    QCOMPARE(f->getText(F::fFirstName), CString("Mary"));
    QCOMPARE(f->getText(F::fInitial), CString("Ann"));
    QCOMPARE(f->getText(F::fLastName), CString("Smith"));
    QCOMPARE(f->getText(F::fSIN), CString("046454286"));
    QCOMPARE(f->getText(F::fStreet), CString("12 Elm St"));
    QCOMPARE(f->getText(F::fCity), CString("Ottawa"));
    QCOMPARE(f->getInt(F::fProvince), province);
    QCOMPARE(f->getText(F::fPostalCode), CString("K2P 1A1"));
    QCOMPARE(f->getText(F::fPhone), CString("613-555-0100"));
    QCOMPARE(f->getText(F::fCountry), CString("CAN"));
    QCOMPARE(f->getDate(F::fPeriodStart), QDate(2022, 1, 1));
}

// The amounts are set on the wizard data before any of the three schedules exists; GetFormData
// with true then creates each schedule, and it must already carry the amount, such as 12000 on
// Schedule 7's limit.
void TstFormCatalog::lastYearAmountsReachNewSchedules() {
    CTaxData_Form* w = m_p->GetWizData(2, false);
    QVERIFY(w);
    w->setFloat(TaxData_LastYearAmounts::fRRSPLimit, 12000.0);
    w->setFloat(TaxData_LastYearAmounts::fUnusedFedTuition, 800.0);
    w->setFloat(TaxData_LastYearAmounts::fCNIL, 300.0);
    QCOMPARE(m_p->GetFormData(7, true)->getFloat(TaxData_Sch7::fLimit), 12000.0);
    QCOMPARE(m_p->GetFormData(11, true)->getFloat(TaxData_Sch11::fUnusedFed), 800.0);
    QCOMPARE(m_p->GetFormData(18, true)->getFloat(TaxData_T1212New::fLastYear), 300.0);
}

// Filling copies personal data only from a single T1. A person with none leaves the T776 name
// empty, and a person with two, holding SINs "1" and "2", leaves the TL2 SIN empty instead of
// picking one.
void TstFormCatalog::firstFillingNeedsASingleT1() {
    DependantInfoStruct deps;
    IndividualTaxData none(0, &deps);
    CTaxData_Form* f = none.NewFormDataItem(12, 0, true, 0, true)->form;
    QVERIFY(f->getText(TaxData_T776New::fName).IsEmpty());

    IndividualTaxData two(0, &deps);
    two.NewFormDataItem(1, 0, true, 0, false)->form->setText(T1::fSIN, "1");
    two.NewFormDataItem(1, 0, true, 0, false)->form->setText(T1::fSIN, "2");
    QVERIFY(
        two.NewFormDataItem(92, 0, true, 0, true)->form->getText(TaxData_TL2_New::fSIN).IsEmpty());
}

// The output always starts as "pre:". A shared and marked item restarts it with "S-". Type 12
// trims its description and appends it with the id in parentheses, but only when the description
// is not empty.
void TstFormCatalog::displayNames_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("sharedId");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("text");
    const QString t776 = "T776 - Statement of Real Estate Rentals";
    QTest::newRow("multiple without description") << 12 << 104 << 0 << "" << true << "pre:" + t776;
    QTest::newRow("multiple with description")
        << 12 << 104 << 0 << "  5 Oak Ave " << true << "pre:" + t776 + " - 5 Oak Ave (104)";
    QTest::newRow("shared and marked: the text starts over")
        << 12 << 104 << 200 << "" << true << "S-" + t776;
    QTest::newRow("shared, not marked: the caller's text stays")
        << 12 << 104 << 200 << "" << false << "pre:" + t776;
    QTest::newRow("single form") << 6 << 101 << 0 << "" << true
                                 << "pre:Schedule 5 - Amounts for Spouse or Common-law Partner "
                                    "and Dependants";
}

void TstFormCatalog::displayNames() {
    QFETCH(int, type);
    QFETCH(int, id);
    QFETCH(int, sharedId);
    QFETCH(QString, description);
    QFETCH(bool, mark);
    QFETCH(QString, text);
    std::unique_ptr<CTaxData_Form> form(IndividualTaxData::AllocFedFormData(ENUMTYPE_FORM(type)));
    // Some forms may have no description field; the row's description is then ignored.
    if (CField* d = form->descriptionField())
        d->setText(description);
    // The item only borrows the form; the unique_ptr still owns it and frees it when the test
    // ends.
    STRUCT_FORMDATA_ITEM_2004 item{ENUMTYPE_FORM(type), id, sharedId, form.get()};
    CString out("pre:");
    formDisplayName(mark, &item, out);
    QCOMPARE(out.toQString(), text);
}

QTEST_MAIN(TstFormCatalog)
#include "tst_formcatalog.moc"
