#include "authforms.h"
#include "cfield.h"
#include "cprovincialtaxmanager.h"
#include "creditforms.h"
#include "cwsbasedata.h"
#include "fedformsfactory.h"
#include "fieldtable.h"
#include "formcatalogue.h"
#include "formtypes.h"
#include "formwidgets.h"
#include "genericformpage.h"
#include "mydatastream.h"
#include "ppgwizardpage.h"
#include "schedules.h"
#include "scriptedprompter.h"
#include "scrolltaxform.h"
#include "slips.h"
#include "softassert.h"
#include "statements.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"
#include "wizardbase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>

Q_DECLARE_METATYPE(CTaxData_Form*)
Q_DECLARE_METATYPE(CField*)

namespace {
// The page of a field, shown in the scrolling container the return view uses.
struct Shown {
    QList<BaseTaxPage*> pages;
    std::unique_ptr<QWidget> window;
    GenericFormPage* page = nullptr;
    QLineEdit* line = nullptr;
    QCheckBox* check = nullptr;
};

void show(CTaxData_Form& form, int fieldId, Shown& s) {
    s.window = std::make_unique<QWidget>();
    QVERIFY(form.createTaxPages(s.pages, s.window.get()) >= 1);
    for (BaseTaxPage* p : s.pages) {
        auto* g = qobject_cast<GenericFormPage*>(p);
        QVERIFY(g);
        if (QWidget* w = g->inputFor(fieldId)) {
            s.page = g;
            s.line = qobject_cast<QLineEdit*>(w);
            s.check = qobject_cast<QCheckBox*>(w);
        }
    }
    QVERIFY(s.page);
    auto* layout = new QVBoxLayout(s.window.get());
    layout->addWidget(new ScrollTaxForm("#fafad2", s.window.get(), s.page));
    s.page->syncData();
    s.window->resize(700, 500);
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
}

// One object of every federal form, slip and interview type the catalogue creates.
std::vector<std::unique_ptr<CTaxData_Form>> everyCatalogueObject() {
    std::vector<std::unique_ptr<CTaxData_Form>> all;
    for (ENUMTYPE_FORM t : FederalFormTypes())
        all.emplace_back(AllocFederalForm(t));
    for (ENUMTYPE_SLIP t : SlipTypes())
        all.emplace_back(AllocSlipObject(t));
    for (int t = 1; t <= 5; ++t)
        all.emplace_back(AllocInterviewObject(ENUMTYPE_TAXWIZARD(t)));
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
    return all;
}

// One object of every form each province module makes, and its interview, each with the code of
// its province; the modules stay loaded while this lives.
class ProvincialObjects {
public:
    ProvincialObjects() {
        for (int p = 1; p < int(PROVINCE_COUNT); ++p) {
            const PROV_INFO& info = Global_Provs_Info[size_t(p)];
            auto lib = std::make_unique<QLibrary>(
                QDir(QStringLiteral(PROVINCE_DIR))
                    .absoluteFilePath(getOSLibFilename(QString::fromUtf8(info.libName))));
            auto get = lib->load()
                           ? reinterpret_cast<GetTaxManagerFn>(lib->resolve("GetTaxManager"))
                           : nullptr;
            CProvincialTaxManager* m = get ? get() : nullptr;
            if (!m) {
                failed << lib->fileName();
                continue;
            }
            const PROV_FORMS_INFO& forms = Province_Forms_Info[size_t(p)];
            for (int i = 0; i < forms.count; ++i)
                if (CTaxData_Form* f = m->NewFormData(forms.entries[i].type, true))
                    objects.push_back({info.code, f});
            if (CTaxData_Form* w = m->NewWizardData())
                objects.push_back({info.code, w});
            m_managers.push_back({m, std::move(lib)});
        }
    }
    ~ProvincialObjects() {
        // A manager frees what it made while its module's code is still there.
        for (auto& [manager, lib] : m_managers) {
            delete manager;
            lib->unload();
        }
    }
    std::vector<std::pair<const char*, CTaxData_Form*>> objects;
    QStringList failed;

private:
    std::vector<std::pair<CProvincialTaxManager*, std::unique_ptr<QLibrary>>> m_managers;
};

void type(QLineEdit* line, const QString& text) {
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

// A data object and page of the kind the setup wizards use.
class SampleData : public CWSBaseData {
public:
    CStringField fld_FirstName{0, "", "", 0};
    CFloatField fld_Amount{0, "", "", 0};
    CIntField fld_MaritalStatus{0, "", "", 0};
    CIntField fld_TaxPronv{0, "", "", 0};
    CBoolField fld_Coupled{0, "", "", 0};
    CDateField fld_dob{0, "", "", 0};
    SampleData() {
        addField(fld_FirstName, "fld_FirstName");
        addField(fld_Amount, "fld_Amount");
        addField(fld_MaritalStatus, "fld_MaritalStatus");
        addField(fld_TaxPronv, "fld_TaxPronv");
        addField(fld_Coupled, "fld_Coupled");
        addField(fld_dob, "fld_dob");
        fld_MaritalStatus.set(-1);
    }
};

class SamplePage : public PpgWizardPage {
public:
    SamplePage(SampleData* data, QWidget* parent) : PpgWizardPage(data, nullptr, parent) {
        auto* layout = new QVBoxLayout(this);
        name = new StringLineEdit(this);
        name->setObjectName("fld_FirstName");
        amount = new DoubleLineEdit(this);
        amount->setObjectName("fld_Amount");
        province = new CT1ComboBox(this);
        province->setObjectName("fld_TaxPronv");
        coupled = new StyledCheckBox(this);
        coupled->setObjectName("fld_Coupled");
        dob = new StyledDateEdit(this);
        dob->setObjectName("fld_dob");
        group = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            auto* b = new QRadioButton(this);
            group->addButton(b);
            layout->addWidget(b);
        }
        for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(amount),
                           static_cast<QWidget*>(province), static_cast<QWidget*>(coupled),
                           static_cast<QWidget*>(dob)})
            layout->addWidget(w);
    }
    void AssociateFormData() override {
        bindString(name);
        bindFloat(amount);
        bindBool(coupled);
        bindDate(dob);
        bindRadio(group, "fld_MaritalStatus");
        province->LoadProvs();
        bindCombo(province);
    }
    StringLineEdit* name;
    DoubleLineEdit* amount;
    CT1ComboBox* province;
    StyledCheckBox* coupled;
    StyledDateEdit* dob;
    QButtonGroup* group;
};
} // namespace

class TstFormPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void typingChangesTheFieldAndSignalsOnce_data();
    void typingChangesTheFieldAndSignalsOnce();
    void badInputKeptMarkedAndNotStored_data();
    void badInputKeptMarkedAndNotStored();
    void pastedControlCharactersRefused_data();
    void pastedControlCharactersRefused();
    void calculatedLinesAreReadOnlyAndSkipped();
    void followedFieldsReadOnlyOnCoupledReturns_data();
    void followedFieldsReadOnlyOnCoupledReturns();
    void inputsLeftAloneAreNotStored_data();
    void inputsLeftAloneAreNotStored();
    void captionsAndCodeListsOnEveryPage();
    void noWholeNumberReadsAsACode();
    void listNamesItsOwnBlank();
    void provinceListFollowsTheCatalogue();
    void codeListStoresTheSameNumbers_data();
    void codeListStoresTheSameNumbers();
    void t1ReadsInTheOrderOfItsSteps();
    void screenshots();
    void checkBoxAndRefresh();
    void statementNumbersOnTheirPages_data();
    void statementNumbersOnTheirPages();
    void secretsAndHiddenFieldsOnPages();
    void longTablesSpreadOverPages();
    void wizardPageBindsByName();
    void bindingAFieldTheDataLacksFailsSoftAssert();
};

void TstFormPages::initTestCase() {
    GenericFormPage::install();
    qRegisterMetaType<CTaxData_Form*>();
    qRegisterMetaType<CField*>();
}

void TstFormPages::typingChangesTheFieldAndSignalsOnce_data() {
    QTest::addColumn<bool>("slip");
    QTest::addColumn<int>("fieldId");
    QTest::newRow("T1 digital news subscriptions")
        << false << int(TaxData_T1New::fDigitalNewsEntered);
    QTest::newRow("T4 box 14") << true << 14;
}

void TstFormPages::typingChangesTheFieldAndSignalsOnce() {
    QFETCH(bool, slip);
    QFETCH(int, fieldId);
    std::unique_ptr<CTaxData_Form> form;
    if (slip)
        form = std::make_unique<CSlipData_T4>();
    else
        form = std::make_unique<TaxData_T1New>();
    Shown s;
    show(*form, fieldId, s);
    QVERIFY(s.line);
    QSignalSpy spy(s.page, &BaseTaxPage::signalCalc);

    type(s.line, "1,234.50");
    QCOMPARE(form->getFloat(fieldId), 1234.5);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<CTaxData_Form*>(), form.get());
    QCOMPARE(spy.at(0).at(1).value<CField*>(), form->field(fieldId));
    QCOMPARE(s.line->text(), QStringLiteral("1234.50"));

    // Leaving the input without a change signals nothing more.
    s.line->clearFocus();
    QTest::keyClick(s.line, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);

    // Text that is no amount is refused: the typed text stays for mending, the field is
    // marked with the reason, and the stored value is unchanged.
    type(s.line, "12a4");
    QCOMPARE(form->getFloat(fieldId), 1234.5);
    QCOMPARE(s.line->text(), QStringLiteral("12a4"));
    QCOMPARE(s.page->inputProblem(fieldId), GenericFormPage::rejectionText(CField::Money));
    QCOMPARE(s.line->toolTip(), GenericFormPage::rejectionText(CField::Money));
    QVERIFY(s.line->palette().color(QPalette::Base) != s.page->palette().color(QPalette::Base));
    QCOMPARE(spy.count(), 1);
    // A refresh while the text is being mended keeps it.
    s.page->refreshDataFromDoc();
    QCOMPARE(s.line->text(), QStringLiteral("12a4"));

    type(s.line, "99");
    QCOMPARE(form->getFloat(fieldId), 99.0);
    QCOMPARE(spy.count(), 2);
    QVERIFY(s.page->inputProblem(fieldId).isEmpty());
    QVERIFY(s.line->toolTip().isEmpty());
    QCOMPARE(s.line->palette().color(QPalette::Base), s.page->palette().color(QPalette::Base));
    for (BaseTaxPage* p : s.pages)
        if (p != s.page)
            delete p;
}

void TstFormPages::badInputKeptMarkedAndNotStored_data() {
    QTest::addColumn<int>("fieldId");
    QTest::addColumn<QString>("good");
    QTest::addColumn<QString>("bad");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letters in an amount") << int(TaxData_T1New::fDigitalNewsEntered) << "250"
                                          << "two hundred" << int(CField::Money) << "250.00";
    QTest::newRow("amount with two points") << int(TaxData_T1New::fDigitalNewsEntered) << "250"
                                            << "2.5.0" << int(CField::Money) << "250.00";
    QTest::newRow("date not in yyyy-mm-dd") << int(TaxData_T1New::fBirthDate) << "1970-05-04"
                                            << "04/05/1970" << int(CField::Date) << "1970-05-04";
    QTest::newRow("date that does not exist") << int(TaxData_T1New::fBirthDate) << "1970-05-04"
                                              << "1970-02-30" << int(CField::Date) << "1970-05-04";
    QTest::newRow("letters in a count") << int(TaxData_T1New::fChildren30500) << "2"
                                        << "two" << int(CField::Integer) << "2";
    // Kind -1: the social insurance number check.
    QTest::newRow("SIN with a wrong check digit") << int(TaxData_T1New::fSIN) << "046 454 286"
                                                  << "046 454 287" << -1 << "046 454 286";
    QTest::newRow("SIN one digit short") << int(TaxData_T1New::fSpouseSIN) << "193456787"
                                         << "19345678" << -1 << "193456787";
    QTest::newRow("SIN with a letter") << int(TaxData_T1New::fSIN) << "046454286"
                                       << "04645428O" << -1 << "046454286";
}

// The status bar of a main window shows the reason too.
void TstFormPages::badInputKeptMarkedAndNotStored() {
    QFETCH(int, fieldId);
    QFETCH(QString, good);
    QFETCH(QString, bad);
    QFETCH(int, kind);
    QFETCH(QString, shown);
    TaxData_T1New t1;
    QMainWindow main;
    QList<BaseTaxPage*> pages;
    QVERIFY(t1.createTaxPages(pages, &main) >= 1);
    GenericFormPage* page = nullptr;
    for (BaseTaxPage* p : pages)
        if (qobject_cast<GenericFormPage*>(p)->inputFor(fieldId))
            page = qobject_cast<GenericFormPage*>(p);
    QVERIFY(page);
    main.setCentralWidget(page);
    main.statusBar(); // made on first use
    main.resize(900, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto* line = qobject_cast<QLineEdit*>(page->inputFor(fieldId));
    QVERIFY(line);
    type(line, good);
    QCOMPARE(line->text(), shown);
    QByteArray before;
    {
        MyDataStream s(&before, QIODevice::WriteOnly);
        t1.field(fieldId)->write(s);
    }
    QSignalSpy spy(page, &BaseTaxPage::signalCalc);

    type(line, bad);
    QByteArray after;
    {
        MyDataStream s(&after, QIODevice::WriteOnly);
        t1.field(fieldId)->write(s);
    }
    QCOMPARE(after, before);
    QCOMPARE(line->text(), bad);
    const QString reason = kind < 0 ? GenericFormPage::sinRejectionText(bad)
                                    : GenericFormPage::rejectionText(CField::Kind(kind));
    QCOMPARE(page->inputProblem(fieldId), reason);
    QCOMPARE(line->toolTip(), reason);
    QCOMPARE(main.statusBar()->currentMessage(), reason);
    QCOMPARE(spy.count(), 0);
    // Saving the page's inputs does not store the refused text either.
    page->saveDataToDoc();
    QCOMPARE(t1.field(fieldId)->toText(), shown);

    // Emptying the field is taken: an unknown value is no typing slip.
    line->setFocus();
    line->clear();
    QTest::keyClick(line, Qt::Key_Return);
    QVERIFY(page->inputProblem(fieldId).isEmpty());
    QCOMPARE(t1.field(fieldId)->toText(),
             kind == int(CField::Integer) ? QStringLiteral("0") : QString());
    for (BaseTaxPage* p : pages)
        if (p != page)
            delete p;
}

void TstFormPages::pastedControlCharactersRefused_data() {
    QTest::addColumn<int>("fieldId");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("line break in the street") << int(TaxData_T1New::fStreet) << "12 Main St\nApt 4";
    QTest::newRow("carriage return in the name") << int(TaxData_T1New::fFirstName) << "Marie\r";
    QTest::newRow("tab in the e-mail") << int(TaxData_T1New::fEmail) << "marie@example.ca\t";
    QTest::newRow("escape in the city") << int(TaxData_T1New::fCity) << "Ottawa\x1b";
}

// Text pasted with a character no filing document may carry is refused like any bad entry;
// keys cannot type such characters.
void TstFormPages::pastedControlCharactersRefused() {
    QFETCH(int, fieldId);
    QFETCH(QString, pasted);
    TaxData_T1New t1;
    t1.setText(fieldId, "kept");
    QWidget parent;
    QList<BaseTaxPage*> pages;
    QVERIFY(t1.createTaxPages(pages, &parent) >= 1);
    GenericFormPage* page = nullptr;
    for (BaseTaxPage* p : pages)
        if (qobject_cast<GenericFormPage*>(p)->inputFor(fieldId))
            page = qobject_cast<GenericFormPage*>(p);
    QVERIFY(page);
    auto* line = qobject_cast<QLineEdit*>(page->inputFor(fieldId));
    QVERIFY(line);
    QSignalSpy spy(page, &BaseTaxPage::signalCalc);
    line->setText(pasted);
    emit line->editingFinished();
    QCOMPARE(t1.getText(fieldId), CString("kept"));
    QCOMPARE(page->inputProblem(fieldId), GenericFormPage::rejectionText(CField::Text));
    QCOMPARE(GenericFormPage::rejectionText(CField::Text),
             QStringLiteral("A line break, tab or other control character cannot be filed with "
                            "the CRA: remove it"));
    QCOMPARE(spy.count(), 0);
    qDeleteAll(pages);
}

// Over every form and slip the catalogue builds: a calculated line is read-only, shaded and
// out of the tab order, and typing into it changes nothing.
void TstFormPages::calculatedLinesAreReadOnlyAndSkipped() {
    int calculated = 0;
    QWidget parent;
    for (const auto& made : everyCatalogueObject()) {
        QList<BaseTaxPage*> pages;
        made->createTaxPages(pages, &parent);
        for (BaseTaxPage* p : pages) {
            auto* g = qobject_cast<GenericFormPage*>(p);
            if (!g)
                continue;
            for (const auto& f : made->fields()) {
                auto* line = qobject_cast<QLineEdit*>(g->inputFor(f->id()));
                if (!line)
                    continue;
                const QString where = QStringLiteral("%1 field %2")
                                          .arg(QString::fromUtf8(catalogueShortCode(made.get())))
                                          .arg(f->id());
                const bool calculatedNow = made->isFieldCalculated(*f);
                QVERIFY2(line->isReadOnly() == calculatedNow, qPrintable(where));
                QVERIFY2((line->focusPolicy() == Qt::NoFocus) == calculatedNow, qPrintable(where));
                if (calculatedNow) {
                    ++calculated;
                    QVERIFY2(line->palette().color(QPalette::Base) !=
                                 g->palette().color(QPalette::Base),
                             qPrintable(where));
                }
            }
        }
        qDeleteAll(pages);
    }
    QVERIFY(calculated > 0);

    // Typing into a shown total of the T1 does nothing.
    TaxData_T1New t1;
    t1.setFloat(TaxData_T1New::L150, 500.0);
    Shown s;
    show(t1, TaxData_T1New::L150, s);
    QVERIFY(s.line);
    QTest::keyClicks(s.line, "9");
    QTest::keyClick(s.line, Qt::Key_Return);
    QCOMPARE(t1.getFloat(TaxData_T1New::L150), 500.0);
    QCOMPARE(s.line->text(), QStringLiteral("500.00"));
    for (BaseTaxPage* p : s.pages)
        if (p != s.page)
            delete p;
}

void TstFormPages::followedFieldsReadOnlyOnCoupledReturns_data() {
    QTest::addColumn<int>("formType");
    QTest::addColumn<int>("fieldId");
    QTest::addColumn<bool>("coupled");
    QTest::addColumn<int>("answerId"); // a field set to 1 before the page is made; 0: none
    QTest::addColumn<bool>("readOnly");

    using T1 = TaxData_T1New;
    using F = TaxData_T1032_New;
    const int t1 = FormType::T1, t1032 = FormType::T1032;
    // The spouse's identity and figures on the T1 come from the spouse's T1 when the two are
    // coupled; on a return of its own the preparer enters them.
    for (bool coupled : {false, true}) {
        const char* kind = coupled ? "coupled" : "own return";
        QTest::addRow("T1 spouse's first name, %s", kind)
            << t1 << int(T1::fSpouseFirstName) << coupled << 0 << coupled;
        QTest::addRow("T1 spouse's date of birth, %s", kind)
            << t1 << int(T1::fSpouseBirthDate) << coupled << 0 << coupled;
        QTest::addRow("T1 spouse has self-employment income, %s", kind)
            << t1 << int(T1::fSpouseHasBusiness) << coupled << 0 << coupled;
        QTest::addRow("T1 spouse's net income, %s", kind)
            << t1 << int(T1::fSpouseNetIncome) << coupled << 0 << coupled;
        QTest::addRow("Schedule 2 spouse's age amount, %s", kind)
            << int(FormType::Sch2) << int(TaxData_Sch2::fSpouseAge) << coupled << 0 << coupled;
        QTest::addRow("Schedule 6 spouse's working income, %s", kind)
            << int(FormType::Sch6) << int(TaxData_Sch6::fSpouseIncome) << coupled << 0 << coupled;
        QTest::addRow("Schedule 6 spouse's disability, %s", kind)
            << int(FormType::Sch6) << int(TaxData_Sch6::fSpouseDisabled) << coupled << 0 << coupled;
        QTest::addRow("T2205 contributor spouse, %s", kind)
            << int(FormType::T2205) << int(CTaxData_T2205::fSpouseName) << coupled << 0 << coupled;
    }
    // What the preparer enters by hand, and the claimant's own child care form, stay open.
    QTest::newRow("Schedule 2 spouse's age amount, coupled, entered by hand")
        << int(FormType::Sch2) << int(TaxData_Sch2::fSpouseAge) << true
        << int(TaxData_Sch2::fOwnFlag) << false;
    QTest::newRow("T778 amount claimed by the spouse, coupled, this spouse claims")
        << int(FormType::T778) << int(TaxData_T778New::fSpouseAmount) << true
        << int(TaxData_T778New::fIndicator) << false;
    // The exchange fills the spouse's disability from the spouse's Schedule 6 only: while this
    // spouse alone holds one, the preparer answers it; the incomes come from the spouse's T1.
    QTest::newRow("Schedule 6 spouse's disability, coupled, only this spouse holds one")
        << int(FormType::Sch6) << int(TaxData_Sch6::fSpouseDisabled) << true
        << int(TaxData_Sch6::fSpouseMember) << false;
    QTest::newRow("Schedule 6 spouse's working income, coupled, only this spouse holds one")
        << int(FormType::Sch6) << int(TaxData_Sch6::fSpouseIncome) << true
        << int(TaxData_Sch6::fSpouseMember) << true;
    // The T778's amount comes from the spouse's return only when the spouse claims.
    QTest::newRow("T778 amount claimed by the spouse, own return")
        << int(FormType::T778) << int(TaxData_T778New::fSpouseAmount) << false << 0 << false;
    QTest::newRow("T778 amount claimed by the spouse, coupled, neither claims")
        << int(FormType::T778) << int(TaxData_T778New::fSpouseAmount) << true << 0 << false;
    QTest::newRow("T778 amount claimed by the spouse, coupled, the spouse claims")
        << int(FormType::T778) << int(TaxData_T778New::fSpouseAmount) << true
        << int(TaxData_T778New::fSpouseClaims) << true;
    QTest::newRow("T778 amount claimed by the spouse, own return, the spouse claims")
        << int(FormType::T778) << int(TaxData_T778New::fSpouseAmount) << false
        << int(TaxData_T778New::fSpouseClaims) << false;
    // On any return the T2204 works its EI premiums and self-employment earnings out unless
    // they are entered by hand.
    using T2204 = TaxData_T2204_New;
    for (bool byHand : {false, true}) {
        const char* how = byHand ? "entered by hand" : "worked out";
        const int answer = byHand ? int(T2204::fIndicator) : 0;
        QTest::addRow("T2204 EI premiums through employment, %s", how)
            << int(FormType::T2204) << int(T2204::fField) << false << answer << !byHand;
        QTest::addRow("T2204 self-employment earnings, %s", how)
            << int(FormType::T2204) << int(T2204::fSelfEmployment) << false << answer << !byHand;
    }

    // The T1032: the person's own section comes from its return; the spouse's section from the
    // spouse's return when coupled, else the preparer enters it. Election 0 transfers
    // (section A is the person's), 1 receives (section B is).
    QTest::newRow("T1032 receiving address, own return, transfers")
        << t1032 << int(F::fBAddress) << false << 0 << false;
    QTest::newRow("T1032 receiving postal code, own return, transfers")
        << t1032 << int(F::fBPostal) << false << 0 << false;
    QTest::newRow("T1032 receiving tax deducted, own return, transfers")
        << t1032 << int(F::fTaxDeductedB) << false << 0 << false;
    QTest::newRow("T1032 receiving address, coupled, transfers")
        << t1032 << int(F::fBAddress) << true << 0 << true;
    QTest::newRow("T1032 receiving postal code, coupled, transfers")
        << t1032 << int(F::fBPostal) << true << 0 << true;
    QTest::newRow("T1032 receiving tax deducted, coupled, transfers")
        << t1032 << int(F::fTaxDeductedB) << true << 0 << true;
    QTest::newRow("T1032 transferring address, own return, transfers")
        << t1032 << int(F::fAAddress) << false << 0 << true;
    QTest::newRow("T1032 receiving address, own return, receives")
        << t1032 << int(F::fBAddress) << false << int(F::fElection) << true;
    QTest::newRow("T1032 transferring address, own return, receives")
        << t1032 << int(F::fAAddress) << false << int(F::fElection) << false;
    QTest::newRow("T1032 transferring postal code, own return, receives")
        << t1032 << int(F::fAPostal) << false << int(F::fElection) << false;
    QTest::newRow("T1032 transferring tax deducted, own return, receives")
        << t1032 << int(F::fTaxDeductedA) << false << int(F::fElection) << false;
    QTest::newRow("T1032 transferring address, coupled, receives")
        << t1032 << int(F::fAAddress) << true << int(F::fElection) << true;
    QTest::newRow("T1032 transferring tax deducted, coupled, receives")
        << t1032 << int(F::fTaxDeductedA) << true << int(F::fElection) << true;
    QTest::newRow("T1032 receiving spouse's name, own return, transfers")
        << t1032 << int(F::fBLast) << false << 0 << true;
    QTest::newRow("T1032 you are, transfers") << t1032 << int(F::fRole) << false << 0 << false;
    QTest::newRow("T1032 you are, receives")
        << t1032 << int(F::fRole) << true << int(F::fElection) << true;
}

// A field the spouse's return fills on a coupled return shows read-only there, as a calculated
// one does, and takes nothing typed; on a return of its own the preparer enters it. So does a
// field the calculation fills under the form's own answers, exactly while they say so.
void TstFormPages::followedFieldsReadOnlyOnCoupledReturns() {
    QFETCH(int, formType);
    QFETCH(int, fieldId);
    QFETCH(bool, coupled);
    QFETCH(int, answerId);
    QFETCH(bool, readOnly);

    std::unique_ptr<CTaxData_Form> form(AllocFederalForm(formType));
    QVERIFY(form);
    form->setCoupledReturn(coupled);
    if (answerId != 0)
        QVERIFY(form->field(answerId)->setText(QStringLiteral("1")));
    Shown s;
    show(*form, fieldId, s);
    QWidget* input = s.page->inputFor(fieldId);
    QVERIFY(input);
    QCOMPARE(input->toolTip() == QLatin1String("Calculated"), readOnly);
    if (!s.line) {
        QCOMPARE(input->isEnabled(), !readOnly);
    } else {
        QCOMPARE(s.line->isReadOnly(), readOnly);
        QCOMPARE(s.line->focusPolicy() == Qt::NoFocus, readOnly);
        QCOMPARE(s.line->palette().color(QPalette::Base) != s.page->palette().color(QPalette::Base),
                 readOnly);
        CField* f = form->field(fieldId);
        const QString before = f->toText();
        const QString typed = f->kind() == CField::Money  ? QStringLiteral("12.34")
                              : f->kind() == CField::Date ? QStringLiteral("1960-02-03")
                                                          : QStringLiteral("Zq");
        type(s.line, typed);
        // What cannot be typed cannot be stored either.
        s.line->setText(typed);
        s.page->saveDataToDoc();
        QCOMPARE(f->toText(), readOnly ? before : typed);
    }
    for (BaseTaxPage* p : s.pages)
        if (p != s.page)
            delete p;
}

void TstFormPages::inputsLeftAloneAreNotStored_data() {
    QTest::addColumn<int>("fieldId");
    QTest::addColumn<double>("held");
    // A split the couple optimisation found in steps of a tenth, as the sum leaves it.
    QTest::newRow("amount beyond the cents")
        << int(TaxData_T1032_New::fSplitAmount) << 13.949999999999747;
    QTest::newRow("amount below a cent") << int(TaxData_T1032_New::fSplitAmount) << 0.004;
    QTest::newRow("amount in cents") << int(TaxData_T1032_New::fSplitAmount) << 13.95;
}

// Storing a page (as every command does before it runs) keeps a value its input shows but was
// not edited exactly as held, so that checking a return changes nothing.
void TstFormPages::inputsLeftAloneAreNotStored() {
    QFETCH(int, fieldId);
    QFETCH(double, held);
    TaxData_T1032_New form;
    form.setFloat(fieldId, held);
    Shown s;
    show(form, fieldId, s);
    QVERIFY(s.line);
    QVERIFY(!s.line->isReadOnly());
    QSignalSpy spy(s.page, &BaseTaxPage::signalCalc);

    // Exactly: a comparison with tolerance would take the cut for the value.
    s.page->saveDataToDoc();
    QVERIFY(form.getFloat(fieldId) == held);
    // Leaving the input without a change stores nothing either.
    s.line->setFocus();
    emit s.line->editingFinished();
    QVERIFY(form.getFloat(fieldId) == held);
    QCOMPARE(spy.count(), 0);

    // An edit still stores what it says, whether left or stored with the page.
    s.line->setText(QStringLiteral("20.5"));
    s.page->saveDataToDoc();
    QCOMPARE(form.getFloat(fieldId), 20.5);
    type(s.line, QStringLiteral("21"));
    QCOMPARE(form.getFloat(fieldId), 21.0);
    QCOMPARE(spy.count(), 1);
    for (BaseTaxPage* p : s.pages)
        if (p != s.page)
            delete p;
}

// Over every catalogue form, slip and interview: each input has a caption that names it once
// in its headed part of the page and carries the CRA line or box number where the field has
// one, and each code field is a list whose entries cover its values.
void TstFormPages::captionsAndCodeListsOnEveryPage() {
    QWidget parent;
    int lists = 0;
    for (const auto& made : everyCatalogueObject()) {
        QList<BaseTaxPage*> pages;
        made->createTaxPages(pages, &parent);
        const QString code = QString::fromUtf8(catalogueShortCode(made.get()));
        for (BaseTaxPage* p : pages) {
            auto* g = qobject_cast<GenericFormPage*>(p);
            if (!g)
                continue;
            QVERIFY2(!g->getTitle().isEmpty(), qPrintable(code));
            // No internal code names a page: an interview's tab shows its name.
            QVERIFY2(!g->getTitle().contains(QRegularExpression(QStringLiteral("^WIZ\\d"))),
                     qPrintable(g->getTitle()));
            auto* layout = qobject_cast<QFormLayout*>(g->layout());
            QVERIFY(layout);
            QSet<QString> seen;
            QString part;
            for (const auto& f : made->fields()) {
                if (f->section())
                    part = QString::fromUtf8(f->section());
                QWidget* input = g->inputFor(f->id());
                if (!input)
                    continue;
                const QString where = QStringLiteral("%1 field %2").arg(code).arg(f->id());
                auto* label = qobject_cast<QLabel*>(layout->labelForField(input));
                QVERIFY2(label, qPrintable(where));
                const QString text = label->text().trimmed();
                QVERIFY2(!text.isEmpty(), qPrintable(where));
                // A caption says what the box or line is, not only its number.
                static const QRegularExpression bare(QStringLiteral("^(Box|Field|Line) \\d+$"));
                QVERIFY2(!bare.match(QString::fromUtf8(f->label())).hasMatch(),
                         qPrintable(where + ": " + text));
                // Every social insurance number gets the SIN check.
                if (text.contains(QLatin1String("social insurance number"), Qt::CaseInsensitive))
                    QVERIFY2(f->isSocialInsuranceNumber(), qPrintable(where));
                if (f->line()[0] != '\0')
                    QVERIFY2(text.startsWith(QString::fromUtf8(f->line())), qPrintable(where));
                QVERIFY2(!seen.contains(part + '\n' + text), qPrintable(where + ": " + text));
                seen.insert(part + '\n' + text);
                auto* combo = qobject_cast<QComboBox*>(input);
                QCOMPARE(combo != nullptr, f->choices() != nullptr);
                if (!combo)
                    continue;
                ++lists;
                int none = 0; // the value for no answer yet
                for (const FieldChoice* c = f->choices(); c->text; ++c) {
                    const int at = combo->findData(c->value);
                    QVERIFY2(at >= 0, qPrintable(where));
                    QCOMPARE(combo->itemText(at), QString::fromUtf8(c->text));
                    if (c->text[0] == '\0')
                        none = c->value;
                }
                QVERIFY2(combo->findData(none) >= 0, qPrintable(where));
                int empty = 0;
                for (int i = 0; i < combo->count(); ++i)
                    empty += combo->itemText(i).isEmpty() ? 1 : 0;
                QVERIFY2(empty <= 1, qPrintable(where));
            }
        }
        qDeleteAll(pages);
    }
    QVERIFY(lists > 0);
}

// Over every federal form, slip and interview and every form and interview of every province
// module: a whole number a page shows is a tick, a list of words, or one of the counts below,
// which read as the number they are; and no caption explains codes.
void TstFormPages::noWholeNumberReadsAsACode() {
    // Form code and caption, each matched whole.
    static const std::pair<const char*, const char*> counts[] = {
        {"T1", "Number of children claimed at line 30500"},
        {"S8", "Months for CPP"},
        {"RC381", "Months for QPP"},
        {"S3", "Equity: year of acquisition"},
        {"S11", "Months of (part|full)-time attendance"},
        {"T776", "Number of units"},
        {"T778", "Child \\d: weeks"},
        {"T2091|T1255", "Years designated as principal residence"},
        {"T777S", "Days worked from home"},
        {"T2202", "Session \\d: months (part|full)-time"},
        {"[A-Z]{2}\\(S11\\)", "Months of (full|part)-time study"},
        {"WIZ6", "Months resident in the province"},
        {"NS428|PE428", "Amount for young children: number of months"},
        {"NU428", "Number of young children less than six years of age"},
        {"ON428|SK428", "Number of dependent children born in 2004 or later"},
        {"ON428", "Number of dependants with a mental or physical impairment"},
        {"SK-DEP", "Dependent children under 18"},
    };
    const auto isCount = [](const QString& code, const QString& label) {
        for (const auto& [form, caption] : counts)
            if (QRegularExpression(QStringLiteral("^(%1)$").arg(QLatin1String(form)))
                    .match(code)
                    .hasMatch() &&
                QRegularExpression(QStringLiteral("^(%1)$").arg(QLatin1String(caption)))
                    .match(label)
                    .hasMatch())
                return true;
        return false;
    };
    // "(0 or 1 one, 2 several)", "(-1 none, 0 business ...)", "(1 Schedule 8, 2 RC381)".
    static const QRegularExpression legend(QStringLiteral("\\(-?\\d+ (or |[A-Za-z])"));

    QStringList codes;
    int counted = 0;
    const auto walk = [&](const char* where, const CTaxData_Form& form) {
        const QString code = QString::fromUtf8(catalogueShortCode(&form));
        for (const auto& f : form.fields()) {
            if (f->isHidden())
                continue;
            const QString label = QString::fromUtf8(f->label());
            const QString at = QStringLiteral("%1 %2 field %3 \"%4\"")
                                   .arg(QLatin1String(where), code)
                                   .arg(f->id())
                                   .arg(label);
            if (legend.match(label).hasMatch())
                codes << at + QStringLiteral(": a caption that explains codes");
            if (f->kind() != CField::Integer || f->isTick() || f->choices())
                continue;
            if (isCount(code, label))
                ++counted;
            else
                codes << at;
        }
    };
    for (const auto& made : everyCatalogueObject()) {
        // Schedule 3's rows of shares come with the first one.
        if (auto* sch3 = dynamic_cast<CTaxData_Schedule_3*>(made.get()))
            sch3->AllocateMoreEquityEntries(1);
        walk("federal", *made);
    }
    ProvincialObjects provincial;
    QVERIFY2(provincial.failed.isEmpty(), qPrintable(provincial.failed.join(", ")));
    QVERIFY(provincial.objects.size() > 13);
    for (const auto& [province, form] : provincial.objects)
        walk(province, *form);
    // One line each: a long failure message would be cut short.
    for (const QString& c : codes)
        qWarning("a bare number: %s", qPrintable(c));
    QCOMPARE(codes.size(), 0);
    QVERIFY(counted > 0);
}

// A list whose value for no answer yet is not 0 shows that value as its blank entry, and only
// that one; picking an answer stores its number, picking the blank the value for no answer.
void TstFormPages::listNamesItsOwnBlank() {
    CTaxData_Schedule_3 sch3; // starts unanswered: -1
    Shown s;
    show(sch3, CTaxData_Schedule_3::F17900, s);
    auto* combo = qobject_cast<QComboBox*>(s.page->inputFor(CTaxData_Schedule_3::F17900));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QString());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, (QStringList{"", "One property", "More than one property"}));
    const auto pick = [combo](const QString& text) {
        combo->setCurrentIndex(combo->findText(text));
        emit combo->activated(combo->currentIndex());
    };
    pick(QStringLiteral("More than one property"));
    QCOMPARE(sch3.getInt(CTaxData_Schedule_3::F17900), 2);
    pick(QString());
    QCOMPARE(sch3.getInt(CTaxData_Schedule_3::F17900), -1);
    for (BaseTaxPage* p : s.pages)
        if (p != s.page)
            delete p;

    // A partnership's activity: none is the blank, and business (0) an answer like the others.
    CTaxData_T5013 t5013;
    const int first = CTaxData_T5013::blockId(0, CTaxData_T5013::bKind);
    const int second = CTaxData_T5013::blockId(1, CTaxData_T5013::bKind);
    t5013.setInt(first, CTaxData_T5013::aBusiness);
    Shown t;
    show(t5013, first, t);
    QCOMPARE(qobject_cast<QComboBox*>(t.page->inputFor(first))->currentText(),
             QStringLiteral("Business"));
    QComboBox* none = nullptr;
    for (BaseTaxPage* p : t.pages)
        if (QWidget* w = qobject_cast<GenericFormPage*>(p)->inputFor(second))
            none = qobject_cast<QComboBox*>(w);
    QVERIFY(none);
    QCOMPARE(none->currentText(), QString());
    for (BaseTaxPage* p : t.pages)
        if (p != t.page)
            delete p;
}

// A province list stores the catalogue's province numbers, every one of them.
void TstFormPages::provinceListFollowsTheCatalogue() {
    int n = 0;
    for (const FieldChoice* c = choices::kProvinces; c->text; ++c, ++n) {
        QVERIFY(c->value >= 1 && c->value < int(PROVINCE_COUNT));
        QCOMPARE(QByteArray(c->text), QByteArray(Global_Provs_Info[size_t(c->value)].name));
    }
    QCOMPARE(n, int(PROVINCE_COUNT) - 1);
}

void TstFormPages::codeListStoresTheSameNumbers_data() {
    QTest::addColumn<bool>("slip");
    QTest::addColumn<int>("fieldId");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<int>("stored");
    QTest::newRow("marital status")
        << false << int(TaxData_T1New::fMaritalStatus) << "Living common-law" << 1;
    QTest::newRow("language") << false << int(TaxData_T1New::fLanguage) << "French" << 1;
    QTest::newRow("mailing province")
        << false << int(TaxData_T1New::fMailProvince) << "Ontario" << 9;
    QTest::newRow("fee question, no") << false << int(TaxData_T1New::fAnswer49000) << "No" << 2;
    // Answers: yes or no, with an empty entry for not answered.
    QTest::newRow("citizenship, no") << false << int(TaxData_T1New::fCitizen) << "No" << 2;
    QTest::newRow("Elections Canada, yes")
        << false << int(TaxData_T1New::fElectionsConsent) << "Yes" << 1;
    QTest::newRow("T4 province") << true << int(CSlipData_T4::fProvince) << "Yukon" << 13;
    QTest::newRow("T4 employment code")
        << true << int(CSlipData_T4::fEmploymentCode) << "13 Barbers or hairdressers" << 13;
}

// Picking a text stores the number the field always held, signals once, and a stored number
// outside the list is shown and kept, not replaced.
void TstFormPages::codeListStoresTheSameNumbers() {
    QFETCH(bool, slip);
    QFETCH(int, fieldId);
    QFETCH(QString, pick);
    QFETCH(int, stored);
    std::unique_ptr<CTaxData_Form> form;
    if (slip)
        form = std::make_unique<CSlipData_T4>();
    else
        form = std::make_unique<TaxData_T1New>();
    QList<BaseTaxPage*> pages;
    QWidget parent;
    form->createTaxPages(pages, &parent);
    QComboBox* combo = nullptr;
    GenericFormPage* page = nullptr;
    for (BaseTaxPage* p : pages)
        if (QWidget* w = qobject_cast<GenericFormPage*>(p)->inputFor(fieldId)) {
            combo = qobject_cast<QComboBox*>(w);
            page = qobject_cast<GenericFormPage*>(p);
        }
    QVERIFY(combo);
    QSignalSpy spy(page, &BaseTaxPage::signalCalc);
    const int at = combo->findText(pick);
    QVERIFY(at >= 0);
    combo->setCurrentIndex(at);
    emit combo->activated(at);
    QCOMPARE(form->getInt(fieldId), stored);
    QCOMPARE(spy.count(), 1);

    form->setInt(fieldId, 77);
    page->refreshDataFromDoc();
    QCOMPARE(combo->currentText(), QStringLiteral("77"));
    page->saveDataToDoc();
    QCOMPARE(form->getInt(fieldId), 77);
    QCOMPARE(spy.count(), 1);
    qDeleteAll(pages);
}

// The T1's pages carry the CRA steps as headings in the form's order, each step's lines
// under it; a page that starts inside a step repeats its heading.
void TstFormPages::t1ReadsInTheOrderOfItsSteps() {
    TaxData_T1New t1;
    QList<BaseTaxPage*> pages;
    QWidget parent;
    t1.createTaxPages(pages, &parent);
    QStringList headings;
    QString current;
    // The step each line must sit under.
    const QMap<int, QString> stepOf = {
        {TaxData_T1New::L31350, "Step 5"}, {TaxData_T1New::L150, "Step 2"},
        {TaxData_T1New::L236, "Step 3"},   {TaxData_T1New::L260, "Step 4"},
        {TaxData_T1New::L485, "Step 6"},   {TaxData_T1New::fSIN, "Step 1"}};
    int checked = 0;
    for (int i = 0; i < pages.size(); ++i) {
        auto* layout = qobject_cast<QFormLayout*>(pages[i]->layout());
        QVERIFY(layout);
        for (int row = 0; row < layout->rowCount(); ++row) {
            QLayoutItem* item = layout->itemAt(row, QFormLayout::SpanningRole);
            if (item && item->widget() &&
                item->widget()->objectName() == QLatin1String("sectionHeading")) {
                const QString text = qobject_cast<QLabel*>(item->widget())->text();
                if (text.endsWith(QStringLiteral(" (continued)")))
                    QCOMPARE(text, current + QStringLiteral(" (continued)"));
                else
                    headings << (current = text);
                continue;
            }
            QLayoutItem* field = layout->itemAt(row, QFormLayout::FieldRole);
            if (!field || !field->widget())
                continue;
            const int id = field->widget()->objectName().mid(4).toInt();
            if (stepOf.contains(id)) {
                QVERIFY2(current.startsWith(stepOf[id]), qPrintable(current));
                ++checked;
            }
        }
    }
    QCOMPARE(checked, stepOf.size());
    const QStringList steps = {"Step 1", "Step 2", "Step 3", "Step 4",
                               "Step 5", "Step 5", "Step 6"};
    QVERIFY(headings.size() >= steps.size());
    for (int i = 0; i < steps.size(); ++i)
        QVERIFY2(headings[i].startsWith(steps[i]), qPrintable(headings.join(" | ")));
    qDeleteAll(pages);
}

// Pictures of the T4 and T4A slips and the first T1 pages; kept in the folder
// VARNOOK_SCREENSHOT_DIR names, when set.
void TstFormPages::screenshots() {
    CSlipData_T4 t4;
    t4.setText(fSlipIssuer, "Maple Works");
    t4.setInt(CSlipData_T4::fProvince, 9);
    t4.setFloat(14, 60000.0);
    t4.setFloat(16, 3499.80);
    t4.setFloat(18, 952.00);
    t4.setFloat(22, 9000.0);
    TaxData_T1New t1;
    t1.setText(TaxData_T1New::fFirstName, "Alice");
    t1.setText(TaxData_T1New::fLastName, "Tremblay");
    t1.setInt(TaxData_T1New::fMailProvince, 9);
    t1.setFloat(TaxData_T1New::L101, 60000.0);
    t1.setFloat(TaxData_T1New::L150, 60000.0);
    TaxData_Slip_T4A t4a;
    t4a.setText(fSlipIssuer, "Lakeview Pension Plan");
    t4a.setText(fSlipSIN, "046 454 286");
    t4a.setFloat(16, 24000.0);
    t4a.setFloat(22, 3600.0);
    t4a.setFloat(48, 1250.0);
    t4a.setFloat(105, 2000.0);
    const QString dir = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    // The T1's second page shows where one step ends and the next begins.
    const std::pair<CTaxData_Form*, int> shots[] = {{&t4, 0}, {&t1, 1}, {&t4a, 0}};
    const char* const names[] = {"t4-slip.png", "t1-page.png", "t4a-slip.png"};
    for (size_t i = 0; i < std::size(shots); ++i) {
        QList<BaseTaxPage*> pages;
        QWidget window;
        shots[i].first->createTaxPages(pages, &window);
        QVERIFY(pages.size() > shots[i].second);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new ScrollTaxForm("#fafad2", &window, pages[shots[i].second]));
        pages[shots[i].second]->syncData();
        window.resize(1100, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        QVERIFY(!shot.isNull());
        if (!dir.isEmpty())
            QVERIFY(shot.save(dir + QLatin1Char('/') + QLatin1String(names[i])));
        for (BaseTaxPage* p : pages)
            if (p != pages[shots[i].second])
                delete p;
    }
}

void TstFormPages::checkBoxAndRefresh() {
    TaxData_T1New t1;
    Shown s;
    show(t1, TaxData_T1New::fSeveralYears, s);
    QVERIFY(s.check);
    QSignalSpy spy(s.page, &BaseTaxPage::signalCalc);
    QTest::mouseClick(s.check, Qt::LeftButton, {}, QPoint(4, s.check->height() / 2));
    QVERIFY(t1.getBool(TaxData_T1New::fSeveralYears));
    QCOMPARE(spy.count(), 1);

    // A value set in the data shows after a refresh, without a signal.
    t1.setBool(TaxData_T1New::fSeveralYears, false);
    t1.setText(TaxData_T1New::fFirstName, "Léa");
    for (BaseTaxPage* p : s.pages)
        p->refreshDataFromDoc();
    QVERIFY(!s.check->isChecked());
    QCOMPARE(qobject_cast<QLineEdit*>(s.page->inputFor(TaxData_T1New::fFirstName))->text(),
             QString::fromUtf8("Léa"));
    QCOMPARE(spy.count(), 1);

    // saveDataToDoc stores what is on screen without signalling.
    auto* name = qobject_cast<QLineEdit*>(s.page->inputFor(TaxData_T1New::fFirstName));
    name->setText("Noé");
    s.page->saveDataToDoc();
    QCOMPARE(t1.getText(TaxData_T1New::fFirstName), CString(QString::fromUtf8("Noé")));
    QCOMPARE(spy.count(), 1);
    for (BaseTaxPage* p : s.pages)
        if (p != s.page)
            delete p;
}

void TstFormPages::statementNumbersOnTheirPages_data() {
    // The statements' tax shelter and partnership numbers and the business statement's web
    // addresses: each on a page under its caption, and what is typed there is kept.
    QTest::addColumn<int>("formType");
    QTest::addColumn<int>("fieldId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    using SI = StatementIdentification;
    namespace F = FormType;
    const std::pair<ENUMTYPE_FORM, const char*> statements[] = {{F::T776, "T776"},
                                                                {F::T2042, "T2042"},
                                                                {F::T2121, "T2121"},
                                                                {F::T2125, "T2125"},
                                                                {F::T2125Commission, "commission"}};
    for (const auto& [type, name] : statements) {
        QTest::addRow("%s: tax shelter number", name)
            << int(type) << int(SI::fTaxShelter) << "Tax shelter identification number"
            << "TS123456";
        QTest::addRow("%s: partnership number", name)
            << int(type) << int(SI::fPartnershipNumber) << "Partnership business number"
            << "123456789";
    }
    QTest::newRow("T2125: first web address") << int(F::T2125) << TaxData_T2125_New::webAddressId(0)
                                              << "Main web page or website address 1"
                                              << "www.cliniqueroy.ca";
    QTest::newRow("T2125: fifth web address") << int(F::T2125) << TaxData_T2125_New::webAddressId(4)
                                              << "Main web page or website address 5"
                                              << "https://shop.cliniqueroy.ca/";
    QTest::newRow("partnership: tax shelter number")
        << int(F::T5013) << int(CTaxData_T5013::fTaxShelter) << "Tax shelter identification number"
        << "TS777888";
}

void TstFormPages::statementNumbersOnTheirPages() {
    QFETCH(int, formType);
    QFETCH(int, fieldId);
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    std::unique_ptr<CTaxData_Form> form(AllocFederalForm(ENUMTYPE_FORM(formType)));
    QVERIFY(form);
    Shown s;
    show(*form, fieldId, s);
    QVERIFY(s.line);
    auto* layout = qobject_cast<QFormLayout*>(s.page->layout());
    QVERIFY(layout);
    auto* label = qobject_cast<QLabel*>(layout->labelForField(s.line));
    QVERIFY(label);
    QCOMPARE(label->text().trimmed(), caption);
    QSignalSpy spy(s.page, &BaseTaxPage::signalCalc);
    type(s.line, typed);
    QCOMPARE(form->getText(fieldId).toQString(), typed);
    QCOMPARE(spy.count(), 1);
    for (BaseTaxPage* p : s.pages)
        if (p != s.page)
            delete p;
}

void TstFormPages::secretsAndHiddenFieldsOnPages() {
    TaxData_T1KSNew summary;
    summary.setText(TaxData_T1KSNew::fPassword, "pw");
    QList<BaseTaxPage*> pages;
    QWidget parent;
    summary.createTaxPages(pages, &parent);
    QLineEdit* pw = nullptr;
    for (BaseTaxPage* p : pages)
        if (auto* w = qobject_cast<GenericFormPage*>(p)->inputFor(TaxData_T1KSNew::fPassword))
            pw = qobject_cast<QLineEdit*>(w);
    QVERIFY(pw);
    QCOMPARE(pw->echoMode(), QLineEdit::Password);
    // Hidden fields get no input.
    for (BaseTaxPage* p : pages)
        QVERIFY(!qobject_cast<GenericFormPage*>(p)->inputFor(TaxData_T1KSNew::fMarker));

    // The EFILER password of a T183 is no field, so no page shows it.
    TaxData_T183New t183;
    t183.setEfilerPassword("s3cretPW");
    QList<BaseTaxPage*> t183Pages;
    t183.createTaxPages(t183Pages, &parent);
    for (BaseTaxPage* p : t183Pages)
        for (QLineEdit* e : p->findChildren<QLineEdit*>())
            QVERIFY(!e->text().contains("s3cretPW"));
}

void TstFormPages::longTablesSpreadOverPages() {
    TaxData_T1New t1;
    QList<BaseTaxPage*> pages;
    QWidget parent;
    const int n = t1.createTaxPages(pages, &parent);
    QCOMPARE(n, pages.size());
    QVERIFY(n > 1);
    QCOMPARE(pages.first()->getTitle(), QStringLiteral("T1 (1/%1)").arg(n));
    int inputs = 0;
    for (BaseTaxPage* p : pages) {
        QCOMPARE(p->form(), &t1);
        const int here = p->findChildren<QLineEdit*>().size() +
                         p->findChildren<QCheckBox*>().size() +
                         p->findChildren<QComboBox*>().size();
        QVERIFY(here <= GenericFormPage::kFieldsPerPage);
        inputs += here;
    }
    int visible = 0;
    for (const auto& f : t1.fields())
        visible += f->isHidden() ? 0 : 1;
    QCOMPARE(inputs, visible);

    CSlipData_T4 t4;
    QList<BaseTaxPage*> slipPages;
    QVERIFY(t4.createTaxPages(slipPages, &parent) >= 1);
    QVERIFY(slipPages.first()->getTitle().startsWith(QStringLiteral("T4")));
    TaxData_Sch5 s5;
    QList<BaseTaxPage*> s5Pages;
    QCOMPARE(s5.createTaxPages(s5Pages, &parent), 1);
    QCOMPARE(s5Pages.first()->getTitle(), QStringLiteral("S5"));
}

void TstFormPages::wizardPageBindsByName() {
    ScriptedPrompter prompter;
    Prompter::install(&prompter);
    SampleData data;
    data.fld_dob.set(QDate(1980, 1, 1));
    data.fld_TaxPronv.set(9);
    WizardBase wizard(nullptr, "Create a new tax return");
    auto* page = new SamplePage(&data, &wizard);
    wizard.addPage(page);
    wizard.initUI(700, 470);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Create a new tax return"));
    QCOMPARE(wizard.size(), QSize(700, 470));

    // Preset values reach the widgets; -1 leaves the radio group without a choice.
    QCOMPARE(page->dob->date(), QDate(1980, 1, 1));
    QCOMPARE(page->province->curSelData(), 9);
    QCOMPARE(page->group->checkedId(), -1);
    QCOMPARE(data.fld_MaritalStatus.get(), -1);

    // A change signal stores its widget; the radio buttons have the ids 0, 1, 2.
    page->group->buttons().at(2)->click();
    QCOMPARE(data.fld_MaritalStatus.get(), 2);
    page->province->SetCurSelData(11);
    QCOMPARE(data.fld_TaxPronv.get(), 11);
    page->coupled->setChecked(true);
    QVERIFY(data.fld_Coupled.get());

    // validatePage stores text still being edited.
    page->name->setText("Amélie");
    page->amount->setText("1,500.25");
    QVERIFY(data.fld_FirstName.get().IsEmpty());
    QVERIFY(page->validatePage());
    QCOMPARE(data.fld_FirstName.get(), CString(QString::fromUtf8("Amélie")));
    QCOMPARE(data.fld_Amount.get(), 1500.25);
    QCOMPARE(data.getField("fld_Amount"), static_cast<CField*>(&data.fld_Amount));
    QVERIFY(!data.getField("fld_None"));

    // The data object writes and reads itself by name.
    QByteArray buf;
    {
        MyDataStream out(&buf, QIODevice::WriteOnly);
        QCOMPARE(data.Serialize(out), 0);
    }
    SampleData back;
    MyDataStream in(&buf, QIODevice::ReadOnly);
    QCOMPARE(back.Serialize(in), 0);
    QCOMPARE(back.fld_FirstName.get(), data.fld_FirstName.get());
    QCOMPARE(back.fld_MaritalStatus.get(), 2);
    QCOMPARE(back.fld_dob.get(), QDate(1980, 1, 1));

    // The wizard runs through the prompter.
    prompter.dialog([](QDialog*) { return 1; });
    QCOMPARE(wizard.exec(), 1);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    Prompter::install(nullptr);
}

QTEST_MAIN(TstFormPages)
namespace {
QStringList g_softFailures;
void recordSoftFailure(const QString& what) {
    g_softFailures << what;
}

// A page whose second widget is named for a field the data object does not have.
class MisnamedPage : public PpgWizardPage {
public:
    MisnamedPage(SampleData* data, QWidget* parent) : PpgWizardPage(data, nullptr, parent) {
        setObjectName("MisnamedPage");
        name = new StringLineEdit(this);
        name->setObjectName("fld_FirstName");
        other = new StringLineEdit(this);
        other->setObjectName("fld_LastName");
    }
    void AssociateFormData() override {
        bound = bindString(name);
        misbound = bindString(other);
    }
    StringLineEdit* name;
    StringLineEdit* other;
    bool bound = false;
    bool misbound = true;
};
} // namespace

void TstFormPages::bindingAFieldTheDataLacksFailsSoftAssert() {
    SampleData data;
    MisnamedPage page(&data, nullptr);
    g_softFailures.clear();
    const SoftAssert::Handler previous = SoftAssert::setHandler(&recordSoftFailure);
    page.ensureAssociated();
    SoftAssert::setHandler(previous);
    QVERIFY(page.bound);
    QVERIFY(!page.misbound);
    QCOMPARE(g_softFailures,
             QStringList{"page MisnamedPage binds fld_LastName, which its data object lacks"});
}

#include "tst_formpages.moc"
