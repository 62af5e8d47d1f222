// Damaged return files: cut at every byte offset and with bytes flipped (fixed seed). Every
// case ends with a failure code or a complete family, never a crash or a hang. Values no return
// holds (shared ids, amounts, dates) make a read in part.
#include "authforms.h"
#include "barcodedata.h"
#include "cfamilytaxdata.h"
#include "familyfixtures.h"
#include "formtypes.h"
#include "interviews.h"
#include "prompter.h"
#include "statements.h"
#include "taxdata_t1new.h"
#include "taxdataitems.h"

#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>

using namespace fixtures;

namespace {
// A small coupled return that still holds every part of the file: both persons with a T1 and
// barcode data, slips (one shared), notes, dependants and view settings. Kept small because every
// one of its byte offsets is read; reading adds the forms a return must hold.
std::unique_ptr<CFamilyTaxData> smallCoupledFamily() {
    auto family = std::make_unique<CFamilyTaxData>(0);
    IndividualTaxData* persons[] = {family->getMainTaxData(), family->getSpouseTaxData()};
    for (IndividualTaxData* p : persons) {
        p->SetProvince(9);
        // Keeps the province module loaded while the test reads thousands of files.
        p->GetProvMgrs()->setMainProvince(9);
        p->GetProvMgrs()->getProvMgr(9, true);
        STRUCT_FORMDATA_ITEM_2004* t1 = p->NewFormDataItem(1, 0, true, 0, false);
        t1->form->setText(TaxData_T1New::fFirstName, "Ana");
        t1->form->setFloat(TaxData_T1New::L150, 51234.56);
        t1->form->setInt(TaxData_T1New::fMaritalStatus, 0);
        // Both persons get barcode data, so the file holds real barcode sections.
        t1->form->setText(TaxData_T1New::fSIN, p == persons[0] ? "130692544" : "193456787");
        p->NewSlipData(9, 0, 0)->slip->setFloat(21, 480.0);
        p->NewNoteData(3)->note->setText(2, "Call in May");
    }
    // One statement: the main block's section also holds a statement block.
    STRUCT_FORMDATA_ITEM_2004* t776 = persons[0]->NewFormDataItem(12, 0, true, 0, false);
    t776->form->setText(TaxData_T776New::fAddress, "40 Bank St");
    t776->form->setFloat(TaxData_T776New::L8141, 9600.0);
    family->setCurIndv(CFamilyTaxData::kCurMain);
    STRUCT_SLIPDATA_ITEM_2004* t5 = persons[0]->NewSlipData(8, 0, 0);
    t5->slip->setFloat(13, 120.5);
    family->ShareTaxSlipWithSpouse(t5->slip, 0);
    family->getDependants()->AllocData(12);
    family->getDependants()->GetAt(0)->firstName = "Lea";
    family->getPersonalSettings().setCurrentForm(1, 1, 104);
    return family;
}

// A single return: a T1, two business statements, two T4 slips and a note after them.
struct SingleReturn {
    std::unique_ptr<CFamilyTaxData> family = std::make_unique<CFamilyTaxData>(0);
    STRUCT_FORMDATA_ITEM_2004* t1 = nullptr;
    STRUCT_FORMDATA_ITEM_2004* business[2] = {};
    STRUCT_SLIPDATA_ITEM_2004* t4[2] = {};

    SingleReturn() {
        IndividualTaxData* p = family->getMainTaxData();
        p->SetProvince(9);
        p->GetProvMgrs()->setMainProvince(9);
        p->GetProvMgrs()->getProvMgr(9, true);
        t1 = p->NewFormDataItem(FormType::T1, 0, true, 0, false);
        t1->form->setText(TaxData_T1New::fFirstName, "Ana");
        const char* names[] = {"Bakery", "Catering"};
        const double incomes[] = {51000.0, 22000.0};
        for (int i = 0; i < 2; ++i) {
            business[i] = p->NewFormDataItem(FormType::T2125, 0, true, 0, false);
            business[i]->form->setText(TaxData_T2125_New::fBusiness, names[i]);
            t4[i] = p->NewSlipData(SlipType::T4, 0, 0);
            t4[i]->slip->setFloat(14, incomes[i]);
        }
        p->NewNoteData(3)->note->setText(2, "Read after the damage");
    }
};

// Every amount of the person's forms and slips is finite: what a read left out never reaches
// the calculation as infinite or NaN.
bool everyAmountFinite(IndividualTaxData& p) {
    auto sound = [](const CTaxData_Form* object) {
        for (const CField* f : object->fields())
            if (f->kind() == CField::Money &&
                !std::isfinite(static_cast<const CFloatField*>(f)->get()))
                return false;
        return true;
    };
    for (const STRUCT_FORMDATA_ITEM_2004* i : p.GetFormList())
        if (i->form && !sound(i->form))
            return false;
    for (const STRUCT_SLIPDATA_ITEM_2004* i : p.GetSlipList())
        if (i->slip && !sound(i->slip))
            return false;
    return true;
}

// The file with the one date that is `marker` stored as `day` instead: the day number as the
// file holds it, which no QDate need stand for. Empty when the marker is not there exactly once.
QByteArray withDay(QByteArray file, const QDate& marker, qint64 day) {
    char from[8], to[8];
    qToBigEndian<qint64>(marker.toJulianDay(), from);
    qToBigEndian<qint64>(day, to);
    const QByteArray stored(from, 8);
    const int at = file.indexOf(stored);
    if (at < 0 || file.indexOf(stored, at + 1) >= 0)
        return QByteArray();
    return file.replace(at, 8, QByteArray(to, 8));
}

// Answers every message with Ok and refuses every dialog (the password question).
class RefusingPrompter : public Prompter {
public:
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) override {
        ++messages;
        return QMessageBox::Ok;
    }
    int execDialog(QDialog*) override {
        ++dialogs;
        return 0;
    }
    int messages = 0;
    int dialogs = 0;
};
} // namespace

class TestReturnFileDamage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void intactFileReads();
    void cutAtEveryOffset();
    void flippedBytes();
    void sharedItemIdsAreDamage_data();
    void sharedItemIdsAreDamage();
    void amountsBeyondAnyReturnAreDamage_data();
    void amountsBeyondAnyReturnAreDamage();
    void formAmountsBeyondAnyReturnAreDamage_data();
    void formAmountsBeyondAnyReturnAreDamage();
    void dependantIncomeBeyondAnyReturnIsDamage_data();
    void dependantIncomeBeyondAnyReturnIsDamage();
    void datesBeyondAnyReturnAreDamage_data();
    void datesBeyondAnyReturnAreDamage();

private:
    RefusingPrompter m_prompter;
    QByteArray m_file;
    std::unique_ptr<CFamilyTaxData> m_family;
};

void TestReturnFileDamage::initTestCase() {
    Prompter::install(&m_prompter);
    barcode::install();
    m_family = smallCoupledFamily();
    QVERIFY(m_family->IsCoupledReturn());
    m_file = writeFamily(*m_family);
    // Each block's section holds a T1 block; the main one a statement block too.
    QCOMPARE(m_file.count("-EOD"), 3);
    QCOMPARE(m_file.count("030101"), 1);
    QVERIFY(m_file.size() > 1000);
    qInfo("file size %d", int(m_file.size()));
}

void TestReturnFileDamage::cleanupTestCase() {
    IndividualTaxData::setBarcodeWriter(nullptr);
    Prompter::install(nullptr);
}

void TestReturnFileDamage::intactFileReads() {
    int code = -99;
    auto read = readFamily(m_file, code);
    QCOMPARE(code, 0);
    // What the file holds came back; reading added the forms a return must hold.
    IndividualTaxData* persons[] = {m_family->getMainTaxData(), m_family->getSpouseTaxData()};
    IndividualTaxData* readPersons[] = {read->getMainTaxData(), read->getSpouseTaxData()};
    for (int p = 0; p < 2; ++p) {
        QVERIFY(!readPersons[p]->GetMainFormData()->isDataDifferent(persons[p]->GetMainFormData()));
        QCOMPARE(readPersons[p]->GetSlipList().size(), persons[p]->GetSlipList().size());
        QCOMPARE(readPersons[p]->GetNoteList().size(), persons[p]->GetNoteList().size());
        QVERIFY(readPersons[p]->GetFormData(93, false));
    }
    QVERIFY(read->IsCoupledReturn());
    QVERIFY(*read->getDependants() == *m_family->getDependants());
    QVERIFY(read->getPersonalSettings() == m_family->getPersonalSettings());
}

void TestReturnFileDamage::cutAtEveryOffset() {
    // The view settings close the file: a file missing any byte is never read as complete.
    for (int n = 0; n < m_file.size(); ++n) {
        int code = 0;
        auto read = readFamily(m_file.left(n), code);
        if (code == 0)
            QFAIL(qPrintable(QString("a file cut to %1 bytes read as complete").arg(n)));
        QVERIFY2(code == -1, qPrintable(QString("cut at %1: code %2").arg(n).arg(code)));
    }
}

void TestReturnFileDamage::flippedBytes() {
    std::mt19937 rng(20220415u);
    std::uniform_int_distribution<int> offset(0, m_file.size() - 1);
    std::uniform_int_distribution<int> mask(1, 255);
    std::uniform_int_distribution<int> howMany(1, 4);
    int complete = 0, failed = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray damaged = m_file;
        for (int k = howMany(rng); k > 0; --k) {
            const int at = offset(rng);
            damaged[at] = char(damaged[at] ^ mask(rng));
        }
        int code = 0;
        auto read = readFamily(damaged, code);
        QVERIFY2(code == 0 || code == -1 || code == 112,
                 qPrintable(QString("round %1: code %2").arg(round).arg(code)));
        if (code == 0) {
            // A complete family: both blocks, the dependants and the view settings were read.
            QVERIFY(read->getMainTaxData()->GetProvince() != 0);
            QCOMPARE(read->getDependants()->GetCount() >= 12, true);
            ++complete;
        } else {
            ++failed;
        }
    }
    qInfo("flipped files: %d read complete, %d refused", complete, failed);
    QVERIFY(failed > 0);
}

void TestReturnFileDamage::sharedItemIdsAreDamage_data() {
    QTest::addColumn<QString>("sharing");
    QTest::newRow("a slip takes the T1's id") << "form and slip";
    QTest::newRow("two business statements") << "two forms";
    QTest::newRow("two T4 slips") << "two slips";
}

// Items are found by their ids; a file in which two items share one is read in part: the first
// keeps the id, the later record is left out, and everything after it is read.
void TestReturnFileDamage::sharedItemIdsAreDamage() {
    QFETCH(QString, sharing);
    SingleReturn written;
    if (sharing == "form and slip")
        written.t4[1]->id = written.t1->id;
    else if (sharing == "two forms")
        written.business[1]->id = written.business[0]->id;
    else
        written.t4[1]->id = written.t4[0]->id;

    int code = 0;
    auto read = readFamily(writeFamily(*written.family), code);
    QCOMPARE(code, -1);
    IndividualTaxData* p = read->getMainTaxData();
    std::set<int> ids;
    for (const STRUCT_FORMDATA_ITEM_2004* i : p->GetFormList())
        QVERIFY2(ids.insert(i->id).second, qPrintable(QString::number(i->id)));
    for (const STRUCT_SLIPDATA_ITEM_2004* i : p->GetSlipList())
        QVERIFY2(ids.insert(i->id).second, qPrintable(QString::number(i->id)));
    std::list<STRUCT_FORMDATA_ITEM_2004*> business;
    p->GetFormDataList(FormType::T2125, business);
    std::list<STRUCT_SLIPDATA_ITEM_2004*> t4;
    p->GetSlipDataList(SlipType::T4, t4);
    QCOMPARE(int(business.size()), sharing == "two forms" ? 1 : 2);
    QCOMPARE(int(t4.size()), sharing == "two forms" ? 2 : 1);
    QCOMPARE(p->GetMainFormData()->getText(TaxData_T1New::fFirstName), CString("Ana"));
    QCOMPARE(business.front()->form->getText(TaxData_T2125_New::fBusiness), CString("Bakery"));
    QCOMPARE(t4.front()->slip->getFloat(14), 51000.0);
    QCOMPARE(int(p->GetNoteList().size()), 1);
    // What a shared id broke: a copy finds each item by its type and id, so the copy that tells
    // unsaved changes matched the second record with the first and never equalled the return.
    CFamilyTaxData copy(0);
    copy = *read;
    QVERIFY(copy == *read);
}

void TestReturnFileDamage::amountsBeyondAnyReturnAreDamage_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("taken");
    QTest::newRow("10^80") << 1e80 << false;
    QTest::newRow("minus 10^16") << -1e16 << false;
    QTest::newRow("just beyond a quadrillion") << 1.000001e15 << false;
    QTest::newRow("a quadrillion") << 1e15 << true;
    QTest::newRow("a large income") << 987654321.99 << true;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
    QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << false;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
}

// No return comes near a quadrillion dollars: an amount beyond it in a file is damage. It is
// not taken, so it is neither calculated nor printed, and the file is read in part.
void TestReturnFileDamage::amountsBeyondAnyReturnAreDamage() {
    QFETCH(double, amount);
    QFETCH(bool, taken);
    SingleReturn written;
    written.t4[1]->slip->setFloat(14, amount);

    int code = 0;
    auto read = readFamily(writeFamily(*written.family), code);
    QCOMPARE(code, taken ? 0 : -1);
    IndividualTaxData* p = read->getMainTaxData();
    std::list<STRUCT_SLIPDATA_ITEM_2004*> t4;
    p->GetSlipDataList(SlipType::T4, t4);
    QCOMPARE(int(t4.size()), 2);
    QCOMPARE(t4.back()->slip->getFloat(14), taken ? amount : 0.0);
    QCOMPARE(int(p->GetNoteList().size()), 1);
    read->Calculate(-1, nullptr);
    QCOMPARE(p->GetMainFormData()->getFloat(TaxData_T1New::L101), 51000.0 + (taken ? amount : 0));
    QVERIFY(everyAmountFinite(*p));
}

void TestReturnFileDamage::formAmountsBeyondAnyReturnAreDamage_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("taken");
    QTest::newRow("10^80") << 1e80 << false;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
    QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << false;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
    QTest::newRow("gross sales") << 1234.5 << true;
}

// A form's amounts follow the slips' rule.
void TestReturnFileDamage::formAmountsBeyondAnyReturnAreDamage() {
    QFETCH(double, amount);
    QFETCH(bool, taken);
    SingleReturn written;
    written.business[1]->form->setFloat(TaxData_T2125_New::L8299, amount);

    int code = 0;
    auto read = readFamily(writeFamily(*written.family), code);
    QCOMPARE(code, taken ? 0 : -1);
    IndividualTaxData* p = read->getMainTaxData();
    std::list<STRUCT_FORMDATA_ITEM_2004*> business;
    p->GetFormDataList(FormType::T2125, business);
    QCOMPARE(int(business.size()), 2);
    QCOMPARE(business.back()->form->getText(TaxData_T2125_New::fBusiness), CString("Catering"));
    QCOMPARE(business.back()->form->getFloat(TaxData_T2125_New::L8299), taken ? amount : 0.0);
    QCOMPARE(int(p->GetNoteList().size()), 1);
    read->Calculate(-1, nullptr);
    QVERIFY(everyAmountFinite(*p));
}

void TestReturnFileDamage::dependantIncomeBeyondAnyReturnIsDamage_data() {
    QTest::addColumn<double>("income");
    QTest::addColumn<bool>("taken");
    QTest::newRow("10^81") << 1e81 << false;
    QTest::newRow("minus 10^81") << -1e81 << false;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
    QTest::newRow("1,234.50") << 1234.5 << true;
}

// The family's dependant record follows the forms' rule for its net incomes: one beyond it is
// not taken, so it reaches neither Schedule 5 nor the other credits, and the file is read in
// part; the rest of the record and the view settings after it are read.
void TestReturnFileDamage::dependantIncomeBeyondAnyReturnIsDamage() {
    QFETCH(double, income);
    QFETCH(bool, taken);
    SingleReturn written;
    DependantInfoStruct* deps = written.family->getDependants();
    deps->AllocData(12);
    for (int e = 0; e < 2; ++e) {
        DependantInfo* d = deps->GetAt(e);
        d->firstName = e == 0 ? "Lea" : "Paul";
        d->birthDate = e == 0 ? QDate(2012, 3, 4) : QDate(1941, 6, 7);
        d->relationship = e == 0 ? 1 : 3;
        d->infirm = e == 1;
    }
    deps->GetAt(0)->netIncome = income;
    deps->GetAt(1)->netIncome = 8200.0;
    written.family->getPersonalSettings().setCurrentForm(0, 1, 104);

    int code = 0;
    auto read = readFamily(writeFamily(*written.family), code);
    QCOMPARE(code, taken ? 0 : -1);
    const DependantInfo* lea = read->getDependants()->GetAt(0);
    const DependantInfo* paul = read->getDependants()->GetAt(1);
    QVERIFY(lea && paul);
    QCOMPARE(lea->firstName, CString("Lea"));
    QCOMPARE(lea->birthDate, QDate(2012, 3, 4));
    QCOMPARE(lea->netIncome, taken ? income : 0.0);
    QCOMPARE(paul->firstName, CString("Paul"));
    QCOMPARE(paul->netIncome, 8200.0);
    QVERIFY(read->getPersonalSettings() == written.family->getPersonalSettings());
    read->Calculate(-1, nullptr);
    QVERIFY(everyAmountFinite(*read->getMainTaxData()));
}

void TestReturnFileDamage::datesBeyondAnyReturnAreDamage_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("day");
    QTest::addColumn<bool>("taken");
    const char* const fields[] = {"T1 birth date", "T1 date of death", "T1013 signing date",
                                  "statement period end", "dependant birth date"};
    const struct {
        const char* name;
        qint64 day;
        bool taken;
    } days[] = {
        {"none", 0, true},
        {"1 January of year 1", QDate(1, 1, 1).toJulianDay(), true},
        {"born in 1890", QDate(1890, 2, 14).toJulianDay(), true},
        {"end of the tax year", QDate(2022, 12, 31).toJulianDay(), true},
        {"signed in 2031", QDate(2031, 4, 30).toJulianDay(), true},
        {"31 December 9999", QDate(9999, 12, 31).toJulianDay(), true},
        {"year 10000", QDate(10000, 1, 1).toJulianDay(), false},
        {"year 10^9", QDate(1000000000, 1, 1).toJulianDay(), false},
        {"31 December of 1 BC", QDate(-1, 12, 31).toJulianDay(), false},
        {"a day no date has", std::numeric_limits<qint64>::max(), false},
    };
    for (const char* field : fields)
        for (const auto& d : days)
            QTest::addRow("%s, %s", field, d.name) << QString(field) << d.day << d.taken;
}

// Dates follow one rule in every field that holds one: none, or a day of the years 1 to 9999.
// Any other day is damage: it is not taken (the field stays empty) and the file is read in part.
void TestReturnFileDamage::datesBeyondAnyReturnAreDamage() {
    QFETCH(QString, field);
    QFETCH(qint64, day);
    QFETCH(bool, taken);
    const QDate marker(1777, 7, 7);
    SingleReturn written;
    IndividualTaxData* p = written.family->getMainTaxData();
    STRUCT_FORMDATA_ITEM_2004* t1013 = p->NewFormDataItem(FormType::T1013, 0, true, 0, false);
    written.family->getDependants()->AllocData(12);
    written.family->getDependants()->GetAt(0)->firstName = "Lea";
    // Where the date is, and how to read it back.
    std::function<QDate(CFamilyTaxData&)> readBack;
    auto formDate = [](int type, int id, bool last) {
        return [type, id, last](CFamilyTaxData& f) {
            std::list<STRUCT_FORMDATA_ITEM_2004*> forms;
            f.getMainTaxData()->GetFormDataList(type, forms);
            return forms.empty() ? QDate(1, 2, 3)
                                 : (last ? forms.back() : forms.front())->form->getDate(id);
        };
    };
    if (field == "T1 birth date") {
        written.t1->form->setDate(TaxData_T1New::fBirthDate, marker);
        readBack = formDate(FormType::T1, TaxData_T1New::fBirthDate, false);
    } else if (field == "T1 date of death") {
        written.t1->form->setDate(TaxData_T1New::fDeceasedDate, marker);
        readBack = formDate(FormType::T1, TaxData_T1New::fDeceasedDate, false);
    } else if (field == "T1013 signing date") {
        t1013->form->setDate(TaxData_T1013New::fSignDate, marker);
        readBack = formDate(FormType::T1013, TaxData_T1013New::fSignDate, false);
    } else if (field == "statement period end") {
        written.business[1]->form->setDate(StatementIdentification::fPeriodEnd, marker);
        readBack = formDate(FormType::T2125, StatementIdentification::fPeriodEnd, true);
    } else {
        written.family->getDependants()->GetAt(0)->birthDate = marker;
        readBack = [](CFamilyTaxData& f) { return f.getDependants()->GetAt(0)->birthDate; };
    }
    const QByteArray file = withDay(writeFamily(*written.family), marker, day);
    QVERIFY(!file.isEmpty());

    int code = 0;
    auto read = readFamily(file, code);
    QCOMPARE(code, taken ? 0 : -1);
    QCOMPARE(readBack(*read), taken && day != 0 ? QDate::fromJulianDay(day) : QDate());
    // Everything around the date was read.
    IndividualTaxData* r = read->getMainTaxData();
    QCOMPARE(r->GetMainFormData()->getText(TaxData_T1New::fFirstName), CString("Ana"));
    QVERIFY(r->GetFormData(FormType::T1013, false));
    QCOMPARE(r->GetSlipList().size(), p->GetSlipList().size());
    QCOMPARE(int(r->GetNoteList().size()), 1);
    QCOMPARE(read->getDependants()->GetAt(0)->firstName, CString("Lea"));
    read->Calculate(-1, nullptr);
    QVERIFY(everyAmountFinite(*r));
}

QTEST_MAIN(TestReturnFileDamage)
#include "tst_returnfiledamage.moc"
