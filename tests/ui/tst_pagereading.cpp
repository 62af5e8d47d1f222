// What a preparer reads and scrolls on the return view's pages, through a real main window,
// offscreen: the wheel scrolls a page without turning the lists it passes over, a mended entry
// takes its message out of the status bar, the heading and the form tree name what is shown,
// and the result page, the dependants interview and the T183 read as texts, not codes; a switch
// reads as a tick and a working figure not at all; the T1032 shows the spouse as the spouse's T1
// has it now, and what the spouse's return or the calculation fills cannot be typed over while
// it does.
#include "authforms.h"
#include "cfamilytaxdata.h"
#include "creditforms.h"
#include "folderview.h"
#include "form_return.h"
#include "formcatalogue.h"
#include "formtypes.h"
#include "genericformpage.h"
#include "interviews.h"
#include "mainwindow.h"
#include "picture.h"
#include "schedules.h"
#include "scriptedprompter.h"
#include "scrolltaxform.h"
#include "statements.h"
#include "tabwndapp.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"
#include "taxdataitems.h"
#include "testapp.h"
#include "uifixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <qtestspontaneevent.h>

#include <functional>
#include <memory>

using namespace uifixture;

// A change made to a return before it is calculated, saved and opened.
using Vary = std::function<void(CFamilyTaxData&)>;
Q_DECLARE_METATYPE(Vary)

namespace {

// One notch of a mouse wheel turned towards the user, over the widget's middle, delivered as the
// window system delivers it: to the widget under the pointer first, then to those around it.
void turnWheelOver(QWidget* w) {
    const QPoint at = w->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(0, -120), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(w, &wheel);
}

// The caption of each shown input of the page, in page order.
QStringList captions(GenericFormPage* page) {
    QStringList out;
    auto* layout = qobject_cast<QFormLayout*>(page->layout());
    for (int r = 0; layout && r < layout->rowCount(); ++r) {
        QLayoutItem* item = layout->itemAt(r, QFormLayout::LabelRole);
        if (auto* l = item ? qobject_cast<QLabel*>(item->widget()) : nullptr)
            out << l->text();
    }
    return out;
}

QStringList headings(QWidget* page) {
    QStringList out;
    for (QLabel* l : page->findChildren<QLabel*>(QStringLiteral("sectionHeading")))
        out << l->text();
    return out;
}

} // namespace

class TstPageReading : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wheelOverAListScrollsThePageAndLeavesTheValue_data();
    void wheelOverAListScrollsThePageAndLeavesTheValue();
    void mendedEntryTakesItsMessageOutOfTheStatusBar();
    void headingAndTreeNameWhatIsShown();
    void resultPageReadsAsWords();
    void dependantsInterviewIsOnePartPerDependant();
    void t183ContactCodesReadAsTexts();
    void switchesReadAsTicks_data();
    void switchesReadAsTicks();
    void codesReadAsWords_data();
    void codesReadAsWords();
    void t1032FollowsTheSpousesReturn();
    void t1032SectionsFollowTheElection_data();
    void t1032SectionsFollowTheElection();
    void typedValuesSurviveTheRecalculation_data();
    void typedValuesSurviveTheRecalculation();
    void spousesAmountsEnteredByHand();
    void pictureOfOn428WithData();

private:
    // A return of a married taxpayer, coupled with the spouse's or on its own, whose T1032
    // carries the election (0 transfers, 1 receives; the spouse's the other) and that holds the
    // forms the spouse's return feeds (on both spouses when coupled), changed by vary before it
    // is calculated. Shown: the taxpayer.
    void openMarriedReturn(bool coupled, int election, const Vary& vary = Vary());
    // The input shows a value the preparer cannot change.
    static bool takesNoEntry(QWidget* input);
    // With a pension split, both spouses hold a T1032: the taxpayer transfers, the spouse
    // receives, and the optimisation chose the split.
    void openReturn(bool coupled, bool pensionSplit = false);
    // Saves the family as a return file and opens it in the main window.
    void openFamily(CFamilyTaxData& family);
    // Shows the current person's single form of the type.
    void showForm(int type);
    // Every caption of the form's pages.
    QStringList allCaptions() const;
    // The input of the field on the form's pages, and its tab made current.
    QWidget* input(int fieldId) const;
    Form_Return* view() const { return m_w->currentReturnView(); }
    FolderView* tree() const { return view()->findChild<FolderView*>("treeFolderView"); }
    QTabWidget* tabs() const { return view()->findChild<QTabWidget*>("tabForm"); }
    GenericFormPage* pageAt(int tab) const;
    QLabel* heading() const { return view()->findChild<QLabel*>("lblFormDesc"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<MainWindow> m_w;
};

void TstPageReading::init() {
    TabWndApp* app = TestApp::app();
    app->m_config.SaveBackup = 0;
    app->m_config.FontSize = "12";
    app->m_config.LeftPaneSize = "270";
    m_dir.reset(new QTemporaryDir);
    m_prompter.reset(new ScriptedPrompter);
    m_w.reset(new MainWindow(app, nullptr));
    app->setMainWidget(m_w.get());
}

void TstPageReading::cleanup() {
    // Preferences a test gave numbers to hold none again.
    TabWndApp::getMainApp()->m_config.BusinessEFileNum = CString();
    TabWndApp::getMainApp()->m_config.T1013RepID = CString();
    const QString problems = m_prompter->problems();
    closeMainWindow(m_w.release());
    m_prompter.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TstPageReading::openReturn(bool coupled, bool pensionSplit) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(coupled));
    if (pensionSplit) {
        family->setCurIndv(-2);
        family->NewFormDataItem(FormType::T1032, 0, true, 0, true);
        for (IndividualTaxData* p : {family->getMainTaxData(), family->getSpouseTaxData()}) {
            auto* f = dynamic_cast<TaxData_T1032_New*>(p->GetFormData(FormType::T1032, false));
            QVERIFY(f);
            const int role = p == family->getMainTaxData() ? 0 : 1;
            f->setInt(TaxData_T1032_New::fRole, role);
            f->setElection(role);
            f->setInt(TaxData_T1032_New::fMember, 1);
        }
        family->Calculate(-1, nullptr);
    }
    openFamily(*family);
}

void TstPageReading::openFamily(CFamilyTaxData& family) {
    const QString path = m_dir->filePath(QStringLiteral("Tremblay.r22"));
    QCOMPARE(writeReturn(family, path), 0);
    QString p = path;
    m_w->openReturnFile(p);
    QVERIFY(view());
    m_w->resize(1270, 760);
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
}

void TstPageReading::openMarriedReturn(bool coupled, int election, const Vary& vary) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(coupled));
    TaxData_T1New* t1 = family->getMainTaxData()->GetMainFormData();
    if (!coupled) {
        // Bob's return is not in the file: Alice's T1 names him.
        t1->setInt(TaxData_T1New::fMaritalStatus, 0);
        t1->setText(TaxData_T1New::fSpouseFirstName, "Bob");
        t1->setText(TaxData_T1New::fSpouseLastName, "Tremblay");
        t1->setText(TaxData_T1New::fSpouseSIN, "130692544");
    }
    t1->setText(TaxData_T1New::fStreet, "12 Main St");
    t1->setText(TaxData_T1New::fCity, "Ottawa");
    t1->setText(TaxData_T1New::fPostalCode, "K1A 0B1");
    for (IndividualTaxData* p : {family->getMainTaxData(), family->getSpouseTaxData()}) {
        if (!p->GetMainFormData())
            continue;
        for (int type : {int(FormType::T1032), int(FormType::Sch2), int(FormType::Sch6),
                         int(FormType::T778), int(FormType::T2205), 26 /* ON Schedule 2 */})
            QVERIFY(p->GetFormData(type, true));
        auto* t1032 = dynamic_cast<TaxData_T1032_New*>(p->GetFormData(FormType::T1032, false));
        const int own = p == family->getMainTaxData() ? election : 1 - election;
        t1032->setInt(TaxData_T1032_New::fRole, own);
        t1032->setElection(own);
    }
    // Bob claims the child care expenses: Alice's T778 takes the amount from his return.
    if (coupled)
        family->getSpouseTaxData()
            ->GetFormData(FormType::T778, false)
            ->setBool(TaxData_T778New::fIndicator, true);
    if (vary)
        vary(*family);
    family->setCurIndv(-2);
    family->Calculate(-1, nullptr);
    openFamily(*family);
}

bool TstPageReading::takesNoEntry(QWidget* input) {
    if (auto* line = qobject_cast<QLineEdit*>(input))
        return line->isReadOnly();
    return !input->isEnabled();
}

void TstPageReading::showForm(int type) {
    STRUCT_FORMDATA_ITEM_2004* item = view()->getFamily()->GetFormDataItem(type, true);
    QVERIFY(item);
    view()->syncFolderView(true, false);
    if (type == FormType::Summary)
        tree()->setCurrentItem(tree()->resultRow());
    else
        tree()->ShowItem(0, item->id);
    QCOMPARE(view()->currentForm(), item->form);
}

QStringList TstPageReading::allCaptions() const {
    QStringList all;
    for (int i = 0; i < tabs()->count(); ++i)
        all << captions(pageAt(i));
    return all;
}

QWidget* TstPageReading::input(int fieldId) const {
    for (int i = 0; i < tabs()->count(); ++i)
        if (QWidget* w = pageAt(i)->inputFor(fieldId)) {
            tabs()->setCurrentIndex(i);
            return w;
        }
    return nullptr;
}

GenericFormPage* TstPageReading::pageAt(int tab) const {
    auto* scroll = qobject_cast<ScrollTaxForm*>(tabs()->widget(tab));
    return scroll ? qobject_cast<GenericFormPage*>(scroll->getCtntWgt()) : nullptr;
}

void TstPageReading::wheelOverAListScrollsThePageAndLeavesTheValue_data() {
    QTest::addColumn<int>("fieldId");
    QTest::newRow("marital status") << int(TaxData_T1New::fMaritalStatus);
    QTest::newRow("language of correspondence") << int(TaxData_T1New::fLanguage);
}

void TstPageReading::wheelOverAListScrollsThePageAndLeavesTheValue() {
    QFETCH(int, fieldId);
    openReturn(false);
    TaxData_T1New* t1 = view()->getFamily()->getMainTaxData()->GetMainFormData();
    QComboBox* list = nullptr;
    for (int i = 0; i < tabs()->count() && !list; ++i)
        if (GenericFormPage* page = pageAt(i))
            if ((list = qobject_cast<QComboBox*>(page->inputFor(fieldId))))
                tabs()->setCurrentIndex(i);
    QVERIFY(list);
    const QString choice = list->currentText();
    QVERIFY(!choice.isEmpty());
    const int stored = t1->getInt(fieldId);
    auto* scroll = qobject_cast<ScrollTaxForm*>(tabs()->currentWidget());
    QScrollBar* bar = scroll->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the page must be longer than its window");
    scroll->ensureWidgetVisible(list);
    QCoreApplication::processEvents();
    // The list has no focus: the wheel over it scrolls the page, the value stays.
    tree()->setFocus();
    QVERIFY(!list->hasFocus());
    const int before = bar->value();
    turnWheelOver(list);
    QCOMPARE(list->currentText(), choice);
    QCOMPARE(t1->getInt(fieldId), stored);
    QVERIFY(!list->hasFocus());
    QVERIFY2(bar->value() > before,
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(bar->value())));
    QVERIFY(!view()->isChanged());
    QCOMPARE(m_w->findChild<QAction*>("actionSave_Return")->isEnabled(), true);

    // Given the focus (a click or Tab), the list takes the wheel as ever.
    scroll->ensureWidgetVisible(list);
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(list->hasFocus());
    turnWheelOver(list);
    QVERIFY(list->currentText() != choice);
}

void TstPageReading::mendedEntryTakesItsMessageOutOfTheStatusBar() {
    openReturn(false);
    QLineEdit* birth = fieldInput(view(), TaxData_T1New::fBirthDate);
    QVERIFY(birth);
    typeValue(birth, QStringLiteral("1980-13-45"));
    const QString problem = GenericFormPage::rejectionText(CField::Date);
    QCOMPARE(m_w->statusBar()->currentMessage(), problem);
    typeValue(birth, QStringLiteral("1980-03-15"));
    QCOMPARE(m_w->statusBar()->currentMessage(), QString());
    QCOMPARE(view()->getFamily()->getMainTaxData()->GetMainFormData()->getDate(
                 TaxData_T1New::fBirthDate),
             QDate(1980, 3, 15));
}

void TstPageReading::headingAndTreeNameWhatIsShown() {
    openReturn(true);
    // Opened, the T1 is shown and named.
    QCOMPARE(heading()->text(), QStringLiteral("T1 General Income Tax and Benefit Return"));
    // Each row offers its whole name, however narrow the pane.
    for (QTreeWidgetItem* group : {static_cast<QTreeWidgetItem*>(tree()->formsRow()),
                                   static_cast<QTreeWidgetItem*>(tree()->slipsRow())})
        for (int i = 0; i < group->childCount(); ++i)
            QCOMPARE(group->child(i)->toolTip(0), group->child(i)->text(0));
    QCOMPARE(tree()->slipsRow()->toolTip(0), QStringLiteral("Right click to add more tax slips"));
    QCOMPARE(tree()->startRow()->toolTip(0), QStringLiteral("Start"));
    // Another form: the heading follows.
    QTreeWidgetItem* row = childRow(tree()->formsRow(), QStringLiteral("Schedule"));
    QVERIFY(row);
    tree()->setCurrentItem(row);
    QCOMPARE(heading()->text(), catalogueName(view()->currentForm()));

    // The pane keeps the width the preparer drags it to, also after the view was hidden.
    auto* splitter = view()->findChild<QSplitter*>("splitter");
    splitter->setSizes({420, splitter->width() - 420});
    const int wider = splitter->sizes().value(0);
    QVERIFY(wider > 400);
    emit splitter->splitterMoved(wider, 1);
    m_w->findChild<QAction*>("actionWelcome")->trigger();
    m_w->findChild<QMenu*>("menuWindows")->actions().last()->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(view(), m_w->currentReturnView());
    QCOMPARE(splitter->sizes().value(0), wider);
}

void TstPageReading::resultPageReadsAsWords() {
    openReturn(false);
    tree()->setCurrentItem(tree()->resultRow());
    QVERIFY(view()->currentForm());
    QCOMPARE(view()->currentForm()->getFormType(), 93);
    QStringList all;
    for (int i = 0; i < tabs()->count(); ++i)
        all << captions(pageAt(i));
    // "Refund" once: the line, not the flag that says which line holds the result.
    QCOMPARE(all.filter(QRegularExpression(QStringLiteral("^(\\d+\\s+)?Refund$"))).size(), 1);
    auto* province = qobject_cast<QComboBox*>(pageAt(0)->inputFor(TaxData_T1KSNew::fProvince));
    QVERIFY(province);
    QCOMPARE(province->currentText(), QStringLiteral("Ontario"));
    // Worked out by the calculation: shown, not chosen.
    QVERIFY(!province->isEnabled());
}

void TstPageReading::dependantsInterviewIsOnePartPerDependant() {
    openReturn(false);
    QTreeWidgetItem* row = childRow(tree()->wizardRow(), QStringLiteral("Dependant"));
    QVERIFY(row);
    tree()->setCurrentItem(row);
    QVERIFY(dynamic_cast<CWizData_Dependant*>(view()->currentForm()));
    QStringList parts, rows;
    for (int i = 0; i < tabs()->count(); ++i) {
        parts << headings(pageAt(i));
        rows << captions(pageAt(i));
    }
    QStringList expected;
    for (int d = 1; d <= CWizData_Dependant::kEntries; ++d)
        expected << QStringLiteral("Dependant %1").arg(d);
    // One headed part per dependant, none cut over two pages; its rows name the value only.
    QCOMPARE(parts, expected);
    QVERIFY(rows.filter(QStringLiteral("Dependant")).isEmpty());
    QCOMPARE(rows.count(QStringLiteral("First name")), CWizData_Dependant::kEntries);
    QCOMPARE(rows.mid(0, 4),
             QStringList({"First name", "Last name", "Date of birth", "Relationship"}));
}

void TstPageReading::t183ContactCodesReadAsTexts() {
    TabWndApp::getMainApp()->m_config.PreAssessment = 0;
    TabWndApp::getMainApp()->m_config.PostAssessment = -1;
    openReturn(false);
    STRUCT_FORMDATA_ITEM_2004* t183 = view()->getFamily()->GetFormDataItem(FormType::T183, true);
    QVERIFY(t183);
    view()->syncFolderView(true, false);
    tree()->ShowItem(0, t183->id);
    QCOMPARE(view()->currentForm(), t183->form);
    QComboBox* pre = nullptr;
    QComboBox* post = nullptr;
    for (int i = 0; i < tabs()->count(); ++i) {
        if (!pre)
            pre = qobject_cast<QComboBox*>(pageAt(i)->inputFor(TaxData_T183New::fPreAssessment));
        if (!post)
            post = qobject_cast<QComboBox*>(pageAt(i)->inputFor(TaxData_T183New::fPostAssessment));
    }
    QVERIFY(pre && post);
    QCOMPARE(pre->currentText(), QStringLiteral("Contact Tax Preparer"));
    QCOMPARE(post->currentText(), QStringLiteral("No contact chosen"));
    // Choosing a text stores the code the filing sends.
    post->setCurrentIndex(post->findText(QStringLiteral("Contact Taxpayer")));
    emit post->activated(post->currentIndex());
    QCOMPARE(t183->form->getInt(TaxData_T183New::fPostAssessment), 1);
    TabWndApp::getMainApp()->m_config.PreAssessment = -1;
    TabWndApp::getMainApp()->m_config.PostAssessment = -1;
}

void TstPageReading::switchesReadAsTicks_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("leftOut"); // working figures no page shows
    QTest::newRow("T1032: split chosen by the optimisation")
        << int(FormType::T1032) << int(TaxData_T1032_New::fMember) << 1
        << QStringList{"Split details", "Split detail 1", "Split detail 2", "Split detail 3",
                       "Split detail 4"};
    QTest::newRow("result: GST/HST credit to the spouse")
        << int(FormType::Summary) << int(TaxData_T1KSNew::fGSTSwitch) << 0 << QStringList{};
    QTest::newRow("result: no Canada child benefit estimate")
        << int(FormType::Summary) << int(TaxData_T1KSNew::fCCBSwitch) << 1 << QStringList{};
    QTest::newRow("T185: amount entered by hand")
        << int(FormType::T185) << int(TaxData_T185::fOwnAmount) << 0 << QStringList{};
    QTest::newRow("Schedule 5: the claimant's own figures")
        << int(FormType::Sch5) << int(TaxData_Sch5::fClaimSpouse) << 1
        << QStringList{"Eligible dependant's net income", "Caregiver dependant's net income",
                       "Taxable income", "Net income before adjustments"};
}

// A switch is a tick on its page, ticked when on; ticking it stores it and recalculates. The
// figures a form only works with have no caption on it.
void TstPageReading::switchesReadAsTicks() {
    QFETCH(int, form);
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(QStringList, leftOut);
    openReturn(true, true);
    showForm(form);
    CTaxData_Form* shown = view()->currentForm();
    shown->setInt(field, value);
    view()->refreshCurTabDataFromDoc();
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return"))->trigger();

    auto* tick = qobject_cast<QCheckBox*>(input(field));
    QVERIFY2(tick, "not a tick box");
    QCOMPARE(tick->isChecked(), value != 0);
    QVERIFY(tick->isEnabled());
    for (const QString& caption : leftOut)
        QVERIFY2(!allCaptions().contains(caption), qPrintable(caption));
    QVERIFY(!view()->isChanged());

    tick->click();
    QCOMPARE(shown->getInt(field), value != 0 ? 0 : 1);
    QCOMPARE(tick->isChecked(), value == 0);
    QVERIFY(view()->isChanged());
    QVERIFY(m_w->isWindowModified());
}

void TstPageReading::codesReadAsWords_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("leftOut");
    QTest::newRow("Schedule 8: the CPP's figures, not the QPP's")
        << int(FormType::Sch8) << QStringList{"Months for CPP", "Self-employment earnings (CPP)"}
        << QStringList{"Months for QPP", "Self-employment earnings (QPP)",
                       "QPP contributions deducted (box 17)", "QPP pensionable earnings",
                       "Election state"};
    QTest::newRow("business statement: no income section")
        << int(FormType::T2125) << QStringList{"Kind of activity"} << QStringList{"Income section"};
    QTest::newRow("Schedule 3: the designation question in words")
        << int(FormType::Sch3)
        << QStringList{"17900  Properties designated as a principal residence"}
        << QStringList{"17900  Designated properties (0 or 1 one, 2 several)"};
}

// An Ontario client's forms read as words: a code is a list of its texts, a figure the
// calculation keeps for itself or that belongs to the other pension plan has no caption, and no
// whole number a preparer cannot read stands on a page.
void TstPageReading::codesReadAsWords() {
    QFETCH(int, form);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, leftOut);
    std::unique_ptr<CFamilyTaxData> family(newFamily(false));
    IndividualTaxData* p = family->getMainTaxData();
    // CPP deducted at work brings Schedule 8.
    CTaxData_Form* t4 = p->GetSlipList().front()->slip;
    t4->setFloat(14, 60000.0);
    t4->setFloat(16, 3499.80);
    t4->setFloat(26, 60000.0);
    family->GetFormDataItem(FormType::T2125, true)
        ->form->setText(TaxData_T2125_New::fBusiness, "Maple Crafts");
    family->GetFormDataItem(FormType::Sch3, true);
    family->Calculate(-1, nullptr);
    QVERIFY(p->GetFormData(FormType::Sch8, false));
    openFamily(*family);
    showForm(form);

    const QStringList all = allCaptions();
    for (const QString& caption : leftOut)
        QVERIFY2(!all.contains(caption), qPrintable(caption));
    for (const QString& caption : shown)
        QVERIFY2(all.contains(caption), qPrintable(caption));
    // A whole number in a line of its own is a count the preparer reads as such.
    for (const auto& f : view()->currentForm()->fields())
        if (f->kind() == CField::Integer && qobject_cast<QLineEdit*>(input(f->id())))
            QVERIFY2(QString::fromUtf8(f->label()).startsWith(QLatin1String("Months for")),
                     f->label());
    if (form == int(FormType::Sch3)) {
        auto* answer = qobject_cast<QComboBox*>(input(CTaxData_Schedule_3::F17900));
        QVERIFY(answer);
        QCOMPARE(answer->currentText(), QString()); // not answered yet
        answer->setCurrentIndex(answer->findText(QStringLiteral("One property")));
        emit answer->activated(answer->currentIndex());
        QCOMPARE(view()->currentForm()->getInt(CTaxData_Schedule_3::F17900), 1);
        QVERIFY(view()->isChanged());
    }
}

// The receiving spouse's name, address and postal code on the taxpayer's T1032 are those the
// spouse's T1 holds now, not those it held when the form was made.
void TstPageReading::t1032FollowsTheSpousesReturn() {
    openReturn(true, true);
    auto* combo = view()->findChild<QComboBox*>(QStringLiteral("comboBox"));
    combo->setCurrentIndex(1);
    QCOMPARE(view()->getFamily()->getCurIndv(), -1);
    tree()->setCurrentItem(tree()->formsRow()->child(0));
    QCOMPARE(view()->currentForm()->getFormType(), int(FormType::T1));
    typeValue(fieldInput(view(), TaxData_T1New::fFirstName), QStringLiteral("Robert"));
    typeValue(fieldInput(view(), TaxData_T1New::fStreet), QStringLiteral("77 Elm Road"));
    typeValue(fieldInput(view(), TaxData_T1New::fCity), QStringLiteral("Ottawa"));
    typeValue(fieldInput(view(), TaxData_T1New::fPostalCode), QStringLiteral("K2P 1L4"));

    combo->setCurrentIndex(0);
    QCOMPARE(view()->getFamily()->getCurIndv(), -2);
    QTreeWidgetItem* row = childRow(tree()->formsRow(), QStringLiteral("T1032"));
    QVERIFY(row);
    tree()->setCurrentItem(row);
    QCOMPARE(view()->currentForm()->getFormType(), int(FormType::T1032));
    using F = TaxData_T1032_New;
    QCOMPARE(fieldInput(view(), F::fBFirst)->text(), QStringLiteral("Robert"));
    QCOMPARE(fieldInput(view(), F::fBLast)->text(), QStringLiteral("Tremblay"));
    QVERIFY2(fieldInput(view(), F::fBAddress)
                 ->text()
                 .startsWith(QLatin1String("77 Elm Road, "
                                           "Ottawa")),
             qPrintable(fieldInput(view(), F::fBAddress)->text()));
    QCOMPARE(fieldInput(view(), F::fBPostal)->text(), QStringLiteral("K2P 1L4"));
    // And the spouse's own T1032 names the taxpayer as the transferring spouse.
    auto* theirs = dynamic_cast<F*>(
        view()->getFamily()->getSpouseTaxData()->GetFormData(FormType::T1032, false));
    QCOMPARE(theirs->getText(F::fAFirst), CString("Alice"));
    QCOMPARE(theirs->getText(F::fBFirst), CString("Robert"));
    QCOMPARE(theirs->getText(F::fBPostal), CString("K2P 1L4"));

    // An address changed on the taxpayer's side reaches the spouse's form the same way.
    tree()->setCurrentItem(tree()->formsRow()->child(0));
    typeValue(fieldInput(view(), TaxData_T1New::fPostalCode), QStringLiteral("K1A 0B1"));
    QCOMPARE(theirs->getText(F::fAPostal), CString("K1A 0B1"));

    tree()->setCurrentItem(row);
    m_w->resize(1100, 720);
    QCoreApplication::processEvents();
    QVERIFY(picture::keep(pageAt(0), QStringLiteral("t1032-page.png")));
}

void TstPageReading::t1032SectionsFollowTheElection_data() {
    using F = TaxData_T1032_New;
    QTest::addColumn<bool>("coupled");
    QTest::addColumn<int>("election");
    QTest::addColumn<QList<int>>("readOnly");
    QTest::addColumn<QList<int>>("entered");
    const QList<int> names{F::fALast, F::fAFirst, F::fASIN, F::fBLast, F::fBFirst, F::fBSIN};
    const QList<int> a{F::fAAddress, F::fAPostal, F::fTaxDeductedA};
    const QList<int> b{F::fBAddress, F::fBPostal, F::fTaxDeductedB};
    // Coupled, both sections come from the two returns.
    QTest::newRow("coupled, taxpayer transfers")
        << true << 0 << names + a + b << QList<int>{F::fRole};
    QTest::newRow("coupled, taxpayer receives")
        << true << 1 << names + a + b + QList<int>{F::fRole} << QList<int>();
    // On its own, the spouse's section is the preparer's but for the name and SIN, which
    // follow the T1.
    QTest::newRow("own return, taxpayer transfers")
        << false << 0 << names + a << b + QList<int>{F::fRole};
    QTest::newRow("own return, taxpayer receives")
        << false << 1 << names + b + QList<int>{F::fRole} << a;
}

// Every input of the T1032 that the next recalculation would overwrite is read-only, as the
// names and SINs are; what the preparer enters stays through the recalculation.
void TstPageReading::t1032SectionsFollowTheElection() {
    QFETCH(bool, coupled);
    QFETCH(int, election);
    QFETCH(QList<int>, readOnly);
    QFETCH(QList<int>, entered);
    openMarriedReturn(coupled, election);
    showForm(FormType::T1032);
    CTaxData_Form* form = view()->currentForm();
    for (int id : readOnly) {
        QWidget* w = input(id);
        QVERIFY2(w && takesNoEntry(w), qPrintable(QString::number(id)));
        QCOMPARE(w->toolTip(), QStringLiteral("Calculated"));
    }
    for (int id : entered) {
        QWidget* w = input(id);
        QVERIFY2(w && !takesNoEntry(w), qPrintable(QString::number(id)));
        auto* line = qobject_cast<QLineEdit*>(w);
        if (!line)
            continue;
        const QString typed = form->field(id)->kind() == CField::Money
                                  ? QStringLiteral("123.45")
                                  : QStringLiteral("9 Birch Lane, Kingston");
        typeValue(line, typed);
        QCOMPARE(form->field(id)->toText(), typed);
        QCOMPARE(line->text(), typed);
    }
}

void TstPageReading::typedValuesSurviveTheRecalculation_data() {
    QTest::addColumn<bool>("coupled");
    QTest::addColumn<Vary>("vary");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("readOnly"); // inputs that must be read-only
    QTest::addColumn<QList<int>>("open");     // inputs that must take what is typed

    using T1 = TaxData_T1New;
    using F = TaxData_T1032_New;
    using S6 = TaxData_Sch6;
    using T778 = TaxData_T778New;
    using T2204 = TaxData_T2204_New;
    const auto person = [](CFamilyTaxData& f, bool spouse) {
        return spouse ? f.getSpouseTaxData() : f.getMainTaxData();
    };
    // The taxpayer's forms of the types.
    const auto add = [](const QList<int>& types) {
        return Vary([types](CFamilyTaxData& f) {
            for (int type : types)
                QVERIFY(f.getMainTaxData()->GetFormData(ENUMTYPE_FORM(type), true));
        });
    };

    // The forms the spouse's return feeds, as the exchange fills them (Bob claims the child
    // care expenses).
    QTest::newRow("coupled: T1032")
        << true << Vary() << int(FormType::T1032)
        << QList<int>{F::fALast, F::fAAddress, F::fBAddress, F::fTaxDeductedB}
        << QList<int>{F::fSplitAmount};
    QTest::newRow("coupled: Schedule 2")
        << true << Vary() << int(FormType::Sch2)
        << QList<int>{TaxData_Sch2::fSpouseAge, TaxData_Sch2::fSpouseTaxable} << QList<int>();
    QTest::newRow("coupled: Schedule 6, both spouses hold one")
        << true << Vary() << int(FormType::Sch6)
        << QList<int>{S6::fSpouseIncome, S6::fSpouseSelfEmployment, S6::fSpouseDisabled}
        << QList<int>{S6::fOwnAmount};
    QTest::newRow("coupled: T778, the spouse claims")
        << true << Vary() << int(FormType::T778) << QList<int>{T778::fSpouseAmount}
        << QList<int>{T778::fOwnAmount};
    QTest::newRow("coupled: T2205")
        << true << Vary() << int(FormType::T2205) << QList<int>{CTaxData_T2205::fSpouseName}
        << QList<int>{CTaxData_T2205::fWithdrawal};
    QTest::newRow("coupled: Ontario Schedule 2")
        << true << Vary() << 26 << QList<int>{1 /* age */, 6 /* spouse's taxable income */}
        << QList<int>{4 /* tuition */};
    QTest::newRow("coupled: T1") << true << Vary() << int(FormType::T1)
                                 << QList<int>{T1::fSpouseFirstName, T1::fSpouseNetIncome}
                                 << QList<int>{T1::fRRSPLimit, T1::fUnusedFedTuition, T1::fCNIL};

    // Where the exchange does not fill them, the preparer does.
    QTest::newRow("coupled: Schedule 6, only the taxpayer holds one")
        << true << Vary([person](CFamilyTaxData& f) {
               IndividualTaxData* bob = person(f, true);
               bob->RemoveFormData(bob->GetFormData(FormType::Sch6, false));
               QVERIFY(!bob->HasForm(FormType::Sch6));
           })
        << int(FormType::Sch6) << QList<int>{S6::fSpouseIncome} << QList<int>{S6::fSpouseDisabled};
    QTest::newRow("coupled: T778, neither claims") << true << Vary([person](CFamilyTaxData& f) {
        person(f, true)->GetFormData(FormType::T778, false)->setBool(T778::fIndicator, false);
    }) << int(FormType::T778) << QList<int>() << QList<int>{T778::fSpouseAmount};
    QTest::newRow("coupled: T778, both claim") << true << Vary([person](CFamilyTaxData& f) {
        person(f, false)->GetFormData(FormType::T778, false)->setBool(T778::fIndicator, true);
    }) << int(FormType::T778) << QList<int>() << QList<int>{T778::fSpouseAmount};

    // Last year's amounts follow the form that holds them, on any return.
    QTest::newRow("coupled: T1 with Schedules 7 and 11 and the T1212")
        << true << add({FormType::Sch7, FormType::Sch11, FormType::T1212}) << int(FormType::T1)
        << QList<int>{T1::fRRSPLimit, T1::fUnusedRRSP, T1::fUnusedFedTuition, T1::fCNIL}
        << QList<int>{T1::fNetCapitalLossesPrior, T1::fHBPBalance};
    QTest::newRow("coupled: T1 with Schedule 11 only")
        << true << add({FormType::Sch11}) << int(FormType::T1) << QList<int>{T1::fUnusedFedTuition}
        << QList<int>{T1::fRRSPLimit, T1::fCNIL};

    // The T2204's amounts, unless entered by hand.
    QTest::newRow("coupled: T2204, worked out")
        << true << add({FormType::T2204}) << int(FormType::T2204)
        << QList<int>{T2204::fField, T2204::fSelfEmployment} << QList<int>();
    QTest::newRow("coupled: T2204, entered by hand") << true << Vary([add](CFamilyTaxData& f) {
        add({FormType::T2204})(f);
        f.getMainTaxData()->GetFormData(FormType::T2204, false)->setInt(T2204::fIndicator, 1);
    }) << int(FormType::T2204) << QList<int>() << QList<int>{T2204::fField, T2204::fSelfEmployment};

    // The numbers Preferences hold.
    const auto preferences = [add](int type) {
        return Vary([add, type](CFamilyTaxData& f) {
            TabWndApp::getMainApp()->m_config.BusinessEFileNum = "Q1234";
            TabWndApp::getMainApp()->m_config.T1013RepID = "RPX7Y8Z9";
            add({type})(f);
        });
    };
    QTest::newRow("coupled: T183, Preferences hold the numbers")
        << true << preferences(FormType::T183) << int(FormType::T183)
        << QList<int>{TaxData_T183New::fEFileNumber, TaxData_T183New::fRepID} << QList<int>();
    QTest::newRow("coupled: T183, Preferences hold none")
        << true << add({FormType::T183}) << int(FormType::T183) << QList<int>()
        << QList<int>{TaxData_T183New::fEFileNumber, TaxData_T183New::fRepID};
    QTest::newRow("coupled: T1-ADJ, Preferences hold the numbers")
        << true << preferences(FormType::T1ADJ) << int(FormType::T1ADJ)
        << QList<int>{CTaxData_T1ADJ::fEFileNumber, CTaxData_T1ADJ::fRepID} << QList<int>();
    QTest::newRow("coupled: T1-ADJ, Preferences hold none")
        << true << add({FormType::T1ADJ}) << int(FormType::T1ADJ) << QList<int>()
        << QList<int>{CTaxData_T1ADJ::fEFileNumber, CTaxData_T1ADJ::fRepID};

    // A return that can claim nothing of a spouse has the spouse's details cleared at every
    // calculation.
    const QList<int> spouseDetails{T1::fSpouseFirstName, T1::fSpouseBirthDate, T1::fSpouseNetIncome,
                                   T1::fMedicalSpouse};
    QTest::newRow("own return, married: T1")
        << false << Vary() << int(FormType::T1) << QList<int>() << spouseDetails;
    QTest::newRow("own return, divorced: T1") << false << Vary([](CFamilyTaxData& f) {
        f.getMainTaxData()->GetMainFormData()->setInt(T1::fMaritalStatus, 3);
    }) << int(FormType::T1) << spouseDetails << QList<int>();
}

// Every input of the form that the next recalculation would overwrite is read-only; whatever
// is typed into any other input of the form stays through the recalculation that follows.
void TstPageReading::typedValuesSurviveTheRecalculation() {
    QFETCH(bool, coupled);
    QFETCH(Vary, vary);
    QFETCH(int, type);
    QFETCH(QList<int>, readOnly);
    QFETCH(QList<int>, open);
    openMarriedReturn(coupled, 0, vary);
    showForm(type);
    CTaxData_Form* form = view()->currentForm();
    for (int id : readOnly) {
        QWidget* w = input(id);
        QVERIFY2(w && takesNoEntry(w), qPrintable(QStringLiteral("field %1").arg(id)));
        QCOMPARE(w->toolTip(), QStringLiteral("Calculated"));
    }
    for (int id : open) {
        QWidget* w = input(id);
        QVERIFY2(w && !takesNoEntry(w), qPrintable(QStringLiteral("field %1").arg(id)));
        // A tick the preparer gives stays given.
        if (auto* tick = qobject_cast<QCheckBox*>(w)) {
            tick->click();
            QCOMPARE(view()->currentForm(), form);
            QCOMPARE(tick->isChecked(), form->getInt(id) != 0);
            QVERIFY2(tick->isChecked(), qPrintable(QStringLiteral("field %1").arg(id)));
        }
    }
    for (const auto& f : form->fields()) {
        QWidget* w = input(f->id());
        auto* line = qobject_cast<QLineEdit*>(w);
        if (!line || takesNoEntry(line) || f->isSocialInsuranceNumber())
            continue;
        const QString where = QStringLiteral("form %1 field %2 (%3)")
                                  .arg(type)
                                  .arg(f->id())
                                  .arg(QString::fromUtf8(f->label()));
        QString typed;
        switch (f->kind()) {
        case CField::Money:
            typed = QStringLiteral("4321.09");
            break;
        case CField::Date:
            typed = QStringLiteral("2001-02-03");
            break;
        case CField::Integer:
            typed = QStringLiteral("3");
            break;
        default:
            typed = QStringLiteral("Zq");
        }
        typeValue(line, typed);
        // The edit may have made or removed forms: the shown one is still this one.
        QCOMPARE(view()->currentForm(), form);
        QVERIFY2(f->toText() == typed,
                 qPrintable(QStringLiteral("%1 holds %2").arg(where, f->toText())));
    }
}

// On a coupled return the spouse's amounts on Schedule 2 come from the spouse's return unless
// the preparer enters them by hand: ticking that opens them, unticking closes them again and
// the spouse's figures come back.
void TstPageReading::spousesAmountsEnteredByHand() {
    openMarriedReturn(true, 0);
    showForm(FormType::Sch2);
    CTaxData_Form* sch2 = view()->currentForm();
    auto* age = qobject_cast<QLineEdit*>(input(TaxData_Sch2::fSpouseAge));
    QVERIFY(age);
    QVERIFY(age->isReadOnly());
    const QString fromSpouse = age->text();
    auto* byHand = qobject_cast<QCheckBox*>(input(TaxData_Sch2::fOwnFlag));
    QVERIFY(byHand);

    byHand->click();
    QVERIFY(sch2->getBool(TaxData_Sch2::fOwnFlag));
    QVERIFY(!age->isReadOnly());
    QVERIFY(age->focusPolicy() != Qt::NoFocus);
    QVERIFY(age->toolTip().isEmpty());
    typeValue(age, QStringLiteral("1234.00"));
    QCOMPARE(sch2->getFloat(TaxData_Sch2::fSpouseAge), 1234.0);
    QCOMPARE(age->text(), QStringLiteral("1234.00"));

    byHand->click();
    QVERIFY(age->isReadOnly());
    QCOMPARE(age->focusPolicy(), Qt::NoFocus);
    QCOMPARE(age->toolTip(), QStringLiteral("Calculated"));
    QCOMPARE(age->text(), fromSpouse);
}

// The ON428 of a return with income, as the return view shows it.
void TstPageReading::pictureOfOn428WithData() {
    openReturn(false);
    tree()->setCurrentItem(childRow(tree()->slipsRow(), QStringLiteral("T4")));
    typeValue(fieldInput(view(), 14), QStringLiteral("60000"));
    typeValue(fieldInput(view(), 22), QStringLiteral("9000"));
    QTreeWidgetItem* row = childRow(tree()->formsRow(), QStringLiteral("ON428"));
    QVERIFY(row);
    tree()->setCurrentItem(row);
    QCOMPARE(view()->currentForm()->getFormType(), 24);
    QVERIFY(view()->currentForm()->getFloat(2) > 1000.0); // tax on taxable income
    m_w->resize(1100, 720);
    QCoreApplication::processEvents();
    // The whole page, as scrolling it shows it.
    QVERIFY(picture::keep(pageAt(tabs()->currentIndex()), QStringLiteral("on428-page.png")));
}

VARNOOK_TEST_MAIN(TstPageReading)
#include "tst_pagereading.moc"
