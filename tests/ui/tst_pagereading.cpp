// What a preparer reads and scrolls on the return view's pages, through a real main window,
// offscreen: the wheel scrolls a page without turning the lists it passes over, a mended entry
// takes its message out of the status bar, the heading and the form tree name what is shown,
// and the result page, the dependants interview and the T183 read as texts, not codes.
#include "authforms.h"
#include "cfamilytaxdata.h"
#include "folderview.h"
#include "form_return.h"
#include "formcatalogue.h"
#include "formtypes.h"
#include "genericformpage.h"
#include "interviews.h"
#include "mainwindow.h"
#include "picture.h"
#include "scriptedprompter.h"
#include "scrolltaxform.h"
#include "tabwndapp.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"
#include "taxdataitems.h"
#include "testapp.h"
#include "uifixture.h"

#include <QAction>
#include <QApplication>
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

#include <memory>

using namespace uifixture;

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
    void pictureOfOn428WithData();

private:
    void openReturn(bool coupled);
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
    const QString problems = m_prompter->problems();
    closeMainWindow(m_w.release());
    m_prompter.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TstPageReading::openReturn(bool coupled) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(coupled));
    const QString path = m_dir->filePath(QStringLiteral("Tremblay.r22"));
    QCOMPARE(writeReturn(*family, path), 0);
    QString p = path;
    m_w->openReturnFile(p);
    QVERIFY(view());
    m_w->resize(1270, 760);
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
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
