/*
 * Runs Qt Test checks against one return view (Form_Return) hosted in a real MainWindow. init
 * resets part of the shared app config, creates a temporary folder, a scripted prompter and a
 * shown window, and opens one fixture return through openFixture. Each test then reaches the
 * view's widgets by object name through the tree, tabs and splitter helpers, or drives it with
 * menu actions and custom events. cleanup destroys the window and flushes deferred deletes before
 * it checks the prompter's recorded problems, so teardown runs even when that check fails. The
 * _data functions feed rows to their data-driven tests of the same name.
 */
#include "authforms.h"
#include "basetaxpage.h"
#include "ccurrentstatusview.h"
#include "cfamilytaxdata.h"
#include "folderview.h"
#include "form_return.h"
#include "formcatalogue.h"
#include "individualtaxdata.h"
#include "mainwindow.h"
#include "myevent.h"
#include "scriptedprompter.h"
#include "scrolltaxform.h"
#include "statements.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"
#include "testapp.h"
#include "uifixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using namespace uifixture;

namespace {

// A form object that has no pages.
class NoPagesForm : public CTaxData_Form {
public:
    // Passes 1 to the base and adds nothing to the page list, so showTaxForm meets a form that
    // yields zero pages, the case showTaxFormEdges expects to return -1.
    NoPagesForm() : CTaxData_Form(1) {}
    int createTaxPages(QList<BaseTaxPage*>&, QWidget*) override { return 0; }
};

// Returns the tab texts in index order, or an empty list for zero tabs, so whole tab sets can be
// compared before and after a change.
QStringList tabTitles(QTabWidget* tabs) {
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

} // namespace

// One return view inside the main window: its form, what the tree rows show, the pane, the
// appearance, the saving details and the page events.
class TstReturnView : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test function, including once per data
    // row, so every test starts from a freshly opened fixture.
    void init();
    void cleanup();

    void form();
    void treeRowsShow_data();
    void treeRowsShow();
    void helpPagesAreInstalled();
    void notesRowKeepsTabs();
    void showTaxFormEdges();
    void pageTabsOutliveTheirOwnSignal();
    void shownFormRemovedByCalculation();
    void leftPane_data();
    void leftPane();
    void toggleViewMode();
    void fontSizeChanges();
    void backgroundColour();
    void switchingToTheSamePersonDoesNothing();
    void backupFile_data();
    void backupFile();
    void eventT1013FillsRepresentative();
    void eventForwardToForm();
    void eventAddressToT2125();
    void eventMailingAddressToSpouse();
    void otherEvents();
    void currentStatusView();

private:
    // Must run after m_dir and m_w exist. Returns nullptr when the fixture can't be written,
    // otherwise whatever view the window reports as current after opening.
    Form_Return* openFixture(bool coupled, const QString& name = QStringLiteral("Tremblay.r22"));
    // These helpers search under m_view on every call, so they follow m_view when a test reassigns
    // it, and return nullptr if no child has that object name.
    FolderView* tree() const {
        return m_view->findChild<FolderView*>(QStringLiteral("treeFolderView"));
    }
    QTabWidget* tabs() const { return m_view->findChild<QTabWidget*>(QStringLiteral("tabForm")); }
    QSplitter* splitter() const {
        return m_view->findChild<QSplitter*>(QStringLiteral("splitter"));
    }

    // Fixtures and backups are written here; cleanup releases it only after the window, so the
    // open return files are gone first.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Supplies scripted answers and colours to the window's questions and records what was asked;
    // cleanup fails the test if problems() is not empty.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<MainWindow> m_w;
    // Not owned: it points at a widget inside m_w and goes stale when that return is closed or the
    // window is reset.
    Form_Return* m_view = nullptr;
    // Points at the application's shared config. Changes outlive the test unless init resets them,
    // and init resets only four fields; the T1013 fields set later persist.
    CT1AppConfig* m_config = nullptr;
};

void TstReturnView::init() {
    // The 12pt font, #d0f1ff background and 270 pane width set here are the defaults that later
    // tests expect.
    m_config = &TestApp::app()->m_config;
    m_config->FontSize = "12";
    m_config->BKColor = "#d0f1ff";
    m_config->LeftPaneSize = "270";
    // Off by default, so only backupFile's rows make a save write a backup.
    m_config->SaveBackup = 0;
    m_dir.reset(new QTemporaryDir);
    m_prompter.reset(new ScriptedPrompter);
    m_w.reset(new MainWindow(TestApp::app(), nullptr));
    // A fixed size keeps the splitter wider than the 300 pixels that leftPane needs.
    m_w->resize(1270, 760);
    m_w->show();
    m_view = openFixture(false);
}

void TstReturnView::cleanup() {
    // QVERIFY returns from the function on failure, so the problems are captured now and checked
    // only after the window, prompter and folder are released.
    const QString problems = m_prompter->problems();
    m_w.reset();
    // Widgets queued with deleteLater during teardown are destroyed here, while the prompter and
    // the folder still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_prompter.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

Form_Return* TstReturnView::openFixture(bool coupled, const QString& name) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(coupled));
    QString path = m_dir->filePath(name);
    if (writeReturn(*family, path) != 0)
        return nullptr;
    m_w->openReturnFile(path);
    return m_w->currentReturnView();
}

void TstReturnView::form() {
    QVERIFY(m_view);
    QCOMPARE(m_view->objectName(), QStringLiteral("Form_Return"));
    // The view itself stays at 10pt; the configured 12pt reaches the pages and the tree only
    // through their style sheets, as checked below.
    QCOMPARE(m_view->font().pointSize(), 10);
    QCOMPARE(m_view->name(), QStringLiteral("Return 1"));
    QCOMPARE(m_view->menuAction()->objectName(), QStringLiteral("Return 1"));
    QCOMPARE(m_view->menuAction()->parent(), static_cast<QObject*>(m_w.get()));
    QCOMPARE(m_view->findChild<QLabel*>(QStringLiteral("label_3"))->text(),
             QStringLiteral("<html><head/><body><p><span style=\" font-size:12pt;\">Switch tax "
                            "return by selecting name</span></p></body></html>"));
    QVERIFY(tree()->isHeaderHidden());
    QCOMPARE(tree()->columnCount(), 1);
    QCOMPARE(splitter()->orientation(), Qt::Horizontal);
    QCOMPARE(splitter()->widget(0)->objectName(), QStringLiteral("frame"));
    QCOMPARE(splitter()->widget(0)->maximumWidth(), 600);
    QVERIFY(tabs()->styleSheet().startsWith(
        "QTabWidget::pane {border-top: 2px solid #1B1B1B;background: QLinearGradient("));
    QVERIFY(tabs()->styleSheet().endsWith("QTabBar::tab:!selected {margin-top: 2px;}"));
    // The T1's pages, each in a scroll container, titled by the page.
    CTaxData_Form* t1 = m_view->getFamily()->GetFormData(1, false);
    // After opening, the view shows form 1. The tab count equals the page count, and tab i wraps
    // page i in a ScrollTaxForm titled by that page.
    QCOMPARE(m_view->currentForm(), t1);
    QCOMPARE(tabs()->count(), m_view->pages().size());
    QVERIFY(tabs()->count() > 0);
    for (int i = 0; i < tabs()->count(); ++i) {
        auto* scroll = qobject_cast<ScrollTaxForm*>(tabs()->widget(i));
        QVERIFY(scroll);
        QCOMPARE(scroll->getCtntWgt(), static_cast<QWidget*>(m_view->pages().at(i)));
        QCOMPARE(tabs()->tabText(i), m_view->pages().at(i)->getTitle());
        QVERIFY(m_view->pages().at(i)->styleSheet().startsWith(
            "QWidget {font-size: 12pt;margin-top: 1px;margin-bottom: 1px;}"));
    }
    QCOMPARE(tree()->styleSheet(),
             QStringLiteral("QTreeWidget {color:black;background-color:#d0f1ff;font-size:12pt;}"));
    // The result lines are the family's.
    CString a, b, c;
    // getFamilyResult fills three strings; only the first two are shown in labels and compared.
    m_view->getFamily()->getFamilyResult(a, b, c);
    QCOMPARE(m_view->findChild<QLabel*>(QStringLiteral("lblResultLine1"))->text(), a.toQString());
    QCOMPARE(m_view->findChild<QLabel*>(QStringLiteral("lblResultLine2"))->text(), b.toQString());
    CString sin;
    // Field 1 of the fixture is read through the view and must match the value the fixture writes.
    QVERIFY(m_view->getFedStringClaimed(1, sin));
    QCOMPARE(sin.toQString(), QStringLiteral("046454286"));
}

// A non-empty help column marks a section row that shows a help page. An empty one marks a row
// that shows a form, whose expected form treeRowsShow picks.
void TstReturnView::treeRowsShow_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("help");
    QTest::newRow("Start") << "Start"
                           << "dorv_start.html";
    QTest::newRow("Tax Slips") << "Tax Slips"
                               << "dorv_slip.html";
    QTest::newRow("Express Wizard") << "Express Wizard"
                                    << "dorv_wiz.html";
    QTest::newRow("Tax Forms") << "Tax Forms"
                               << "dorv_form.html";
    QTest::newRow("Result") << "Result"
                            << "";
    QTest::newRow("form row") << "form"
                              << "";
    QTest::newRow("slip row") << "slip"
                              << "";
    QTest::newRow("interview row") << "interview"
                                   << "";
}

// For section rows the view drops its current form and pages and shows a single Quick Help tab
// holding a QTextBrowser on the named file under resourceFolder()/help/dorv. Other rows must make
// the matching form current and put its catalogue name in lblFormDesc.
void TstReturnView::treeRowsShow() {
    QFETCH(QString, row);
    QFETCH(QString, help);
    FolderView* t = tree();
    CFamilyTaxData* family = m_view->getFamily();
    IndividualTaxData* person = family->getCurIndvTaxData();
    QTreeWidgetItem* item = nullptr;
    CTaxData_Form* expected = nullptr;
    if (row == "Start") {
        item = t->startRow();
    } else if (row == "Tax Slips") {
        item = t->slipsRow();
    } else if (row == "Express Wizard") {
        item = t->wizardRow();
    } else if (row == "Tax Forms") {
        item = t->formsRow();
    } else if (row == "Result") {
        item = t->resultRow();
        // The Result row is expected to show the family's form 93, not a form of the current
        // person.
        expected = family->GetFormData(93, false);
    } else if (row == "form") {
        // child(0) is the form 1 row already shown after init (pageTabsOutliveTheirOwnSignal
        // relies on this), so child(1) makes the view switch to a different form.
        item = t->formsRow()->child(1);
        expected = static_cast<TreeItemForm*>(item)->getData_FormInfo()->form;
    } else if (row == "slip") {
        item = t->slipsRow()->child(0);
        // Slip and interview rows show the first entry of the current person's slip and wizard
        // lists.
        expected = person->GetSlipList().front()->slip;
    } else {
        item = t->wizardRow()->child(0);
        expected = person->GetWizList().front()->data;
    }
    t->setCurrentItem(item);
    if (!help.isEmpty()) {
        QVERIFY(!m_view->currentForm());
        QCOMPARE(tabTitles(tabs()), QStringList({"Quick Help"}));
        auto* scroll = qobject_cast<ScrollTaxForm*>(tabs()->widget(0));
        auto* browser = qobject_cast<QTextBrowser*>(scroll->getCtntWgt());
        QVERIFY(browser);
        const QString dir =
            QDir::cleanPath(TabWndApp::resourceFolder() + QStringLiteral("/help/dorv"));
        QCOMPARE(browser->source(),
                 QUrl(QStringLiteral("file:///%1/%2").arg(dir, help), QUrl::TolerantMode));
        QVERIFY(m_view->pages().isEmpty());
        return;
    }
    QVERIFY(expected);
    QCOMPARE(m_view->currentForm(), expected);
    QVERIFY(tabs()->count() > 0);
    QCOMPARE(m_view->findChild<QLabel*>(QStringLiteral("lblFormDesc"))->text(),
             catalogueName(expected));
}

// Separates a missing help resource from a view fault: if a file is absent, this fails instead of
// only treeRowsShow's URL check.
void TstReturnView::helpPagesAreInstalled() {
    const QString dir = QDir::cleanPath(TabWndApp::resourceFolder() + QStringLiteral("/help/dorv"));
    for (const char* page :
         {"dorv_start.html", "dorv_slip.html", "dorv_wiz.html", "dorv_form.html"})
        QVERIFY2(QFile::exists(dir + "/" + page), page);
}

// Selecting the notes row must leave the shown tabs and current form untouched.
void TstReturnView::notesRowKeepsTabs() {
    const QStringList before = tabTitles(tabs());
    CTaxData_Form* shown = m_view->currentForm();
    tree()->setCurrentItem(tree()->notesRow());
    QCOMPARE(tabTitles(tabs()), before);
    QCOMPARE(m_view->currentForm(), shown);
}

void TstReturnView::showTaxFormEdges() {
    // A null form returns 0 and leaves the existing tabs in place.
    QCOMPARE(m_view->showTaxForm(nullptr), 0);
    QVERIFY(tabs()->count() > 0);
    NoPagesForm empty;
    // A pageless form returns -1 but still becomes current, with no tabs and an empty description.
    QCOMPARE(m_view->showTaxForm(&empty), -1);
    QCOMPARE(tabs()->count(), 0);
    QCOMPARE(m_view->currentForm(), static_cast<CTaxData_Form*>(&empty));
    QVERIFY(m_view->findChild<QLabel*>(QStringLiteral("lblFormDesc"))->text().isEmpty());
    // Nothing to store from a form without pages.
    m_view->saveCurFormDataToDoc();
    // empty lives on the stack; showing form 1 again stops the view from holding its address after
    // the function returns.
    m_view->showTaxForm(m_view->getFamily()->GetFormData(1, false));
}

// The handler connected below switches the view to the form 1 row while the slip page is still
// emitting signalCalc from the typed value. The page must survive that emission and be destroyed
// only once deferred deletes are flushed, which the two QPointer checks confirm.
void TstReturnView::pageTabsOutliveTheirOwnSignal() {
    tree()->setCurrentItem(tree()->slipsRow()->child(0));
    // fieldInput finds the input for field 14 on the shown slip page; typing into it emits
    // signalCalc.
    QLineEdit* box = fieldInput(m_view, 14);
    QVERIFY(box);
    QPointer<BaseTaxPage> page = m_view->pages().at(tabs()->currentIndex());
    // While the page's own signal is handled the view shows another item.
    connect(page.data(), &BaseTaxPage::signalCalc, m_view,
            [this] { tree()->setCurrentItem(tree()->formsRow()->child(0)); });
    typeValue(box, QStringLiteral("1234"));
    QVERIFY(!page.isNull());
    QCOMPARE(m_view->currentForm(), m_view->getFamily()->GetFormData(1, false));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page.isNull());
}

void TstReturnView::shownFormRemovedByCalculation() {
    // Every calculation removes form 166: the view must stop showing it, not reach into it.
    STRUCT_FORMDATA_ITEM_2004* item = m_view->getFamily()->NewFormDataItem(166, 0, true, 0, true);
    QVERIFY(item);
    QVERIFY(m_view->showTaxForm(item->form) > 0);
    QPointer<QWidget> page = m_view->pages().at(0);
    // After this save the view must hold no form, tabs or pages. Its old page is only queued for
    // deletion, which the flush below completes.
    m_view->saveCurFormDataToDoc();
    QVERIFY(!m_view->getFamily()->HasForm(166));
    QVERIFY(!m_view->currentForm());
    QCOMPARE(tabs()->count(), 0);
    QVERIFY(m_view->pages().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page.isNull());
}

// 10 and 300 are applied as given. 5 and 5000, the latter wider than the whole splitter, both end
// at 270, the LeftPaneSize set by init.
void TstReturnView::leftPane_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::newRow("5") << 5 << 270;
    QTest::newRow("10") << 10 << 10;
    QTest::newRow("300") << 300 << 300;
    QTest::newRow("wider than the splitter") << 5000 << 270;
}

void TstReturnView::leftPane() {
    QFETCH(int, width);
    QFETCH(int, expected);
    // The right pane gets the remainder. If total were 1000 and width 10, the sizes would become
    // 10 and 990.
    const int total = splitter()->sizes().value(0) + splitter()->sizes().value(1);
    QVERIFY(total > 300);
    QVERIFY(m_view->setLeftpaneWidth(width));
    QCOMPARE(splitter()->sizes().value(0), expected);
    QCOMPARE(splitter()->sizes().value(1), total - expected);
    // The setting is read each time the view is shown ("abc" reads as 0).
    m_config->LeftPaneSize = CString(QString::number(width));
    // Leaving for the welcome page and returning through the view's menu action shows the view
    // again, which applies LeftPaneSize anew.
    m_w->findChild<QAction*>(QStringLiteral("actionWelcome"))->trigger();
    m_view->menuAction()->trigger();
    QCOMPARE(splitter()->sizes().value(0), expected);
    m_config->LeftPaneSize = "abc";
    m_w->findChild<QAction*>(QStringLiteral("actionWelcome"))->trigger();
    m_view->menuAction()->trigger();
    // A value that reads as 0 is handled like the too-small row 5 and falls back to 270.
    QCOMPARE(splitter()->sizes().value(0), 270);
    // A save keeps the width in the setting.
    m_view->setLeftpaneWidth(width);
    // Stores the width actually applied, not the one requested. For row 5000 the setting becomes
    // "270".
    m_view->saveLeftPaneSize();
    QCOMPARE(m_config->LeftPaneSize.toQString(), QString::number(expected));
}

void TstReturnView::toggleViewMode() {
    QAction* toggle = m_w->findChild<QAction*>(QStringLiteral("actionMaximize_View"));
    // The first trigger collapses the left pane and relabels the action; the second restores 270
    // and the original label.
    toggle->trigger();
    // Collapsed as far as the pane's minimum width lets it.
    QVERIFY(splitter()->sizes().value(0) <= 10);
    QCOMPARE(toggle->text(), QStringLiteral("Restore View"));
    QCOMPARE(toggle->iconText(), QStringLiteral("&Toggle"));
    toggle->trigger();
    QCOMPARE(splitter()->sizes().value(0), 270);
    QCOMPARE(toggle->text(), QStringLiteral("Maximize View"));
    // Called directly from the restored state, toggleViewMode returns false, then true on the next
    // call.
    QVERIFY(!m_view->toggleViewMode());
    QVERIFY(m_view->toggleViewMode());
}

void TstReturnView::fontSizeChanges() {
    // Asking for the current size returns 0; the page list is captured only after this call.
    QCOMPARE(m_view->changeFontSize(12), 0);
    const QList<BaseTaxPage*> before = m_view->pages();
    QCOMPARE(m_view->pages(), before);

    Form_Return* second = openFixture(false, QStringLiteral("Second.r22"));
    QVERIFY(second && second != m_view);
    // Making m_view current first means actionLarge changes only it: 12 becomes 14, while second
    // stays at 12.
    m_view->menuAction()->trigger();
    m_w->findChild<QAction*>(QStringLiteral("actionLarge"))->trigger();
    QCOMPARE(m_view->fontSize(), 14);
    QCOMPARE(second->fontSize(), 12);
    QVERIFY(m_view->pages().at(0)->styleSheet().startsWith("QWidget {font-size: 14pt;"));
    // New pages replace the old ones when the size changes, so the page list differs from before.
    QVERIFY(m_view->pages() != before);
    // The tree keeps its size until the colour and size are applied again.
    QVERIFY(tree()->styleSheet().contains("font-size:12pt"));
    m_view->refreshViewForColorFontSize();
    QVERIFY(tree()->styleSheet().contains("font-size:14pt"));

    // A return opened later gets the window's size. (A saved, unchanged return closes without
    // a question.)
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    // Closing the current return (m_view) leaves one open, and the next opened return takes the
    // window's 14pt instead of the config's 12.
    QCOMPARE(m_w->openReturnCount(), 1);
    Form_Return* third = openFixture(false, QStringLiteral("Third.r22"));
    QCOMPARE(third->fontSize(), 14);
}

void TstReturnView::backgroundColour() {
    // The scripted colour is the answer to the colour question that actionBackground_Color asks
    // through the prompter.
    m_prompter->colour(QColor(0x12, 0x34, 0x56));
    m_w->findChild<QAction*>(QStringLiteral("actionBackground_Color"))->trigger();
    QCOMPARE(tree()->styleSheet(),
             QStringLiteral("QTreeWidget {color:black;background-color:#123456;font-size:12pt;}"));
    auto* scroll = qobject_cast<ScrollTaxForm*>(tabs()->widget(0));
    // The colour reaches both the tree's style sheet and the Window role of the scroll container's
    // palette.
    QCOMPARE(scroll->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
}

void TstReturnView::switchingToTheSamePersonDoesNothing() {
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    // m_view is reassigned because the single return was just closed.
    m_view = openFixture(true, QStringLiteral("Couple.r22"));
    auto* combo = m_view->findChild<QComboBox*>(QStringLiteral("comboBox"));
    tree()->setCurrentItem(tree()->slipsRow()->child(0));
    CTaxData_Form* shown = m_view->currentForm();
    const QList<BaseTaxPage*> pages = m_view->pages();
    // Emitting the current index again must not rebuild anything: the same form and the same page
    // pointers stay, and the family's current-person value is -2 afterwards.
    emit combo->currentIndexChanged(combo->currentIndex());
    QCOMPARE(m_view->currentForm(), shown);
    QCOMPARE(m_view->pages(), pages);
    QCOMPARE(m_view->getFamily()->getCurIndv(), -2);
}

// Columns: file name, SaveBackup value, whether the file exists before saving, and the expected
// backup name. "a.b.r22" gives "a_backup.b.r22": the suffix goes in before the first dot. No
// backup is made with the setting off or for a new file.
void TstReturnView::backupFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("backup");
    QTest::newRow("two dots") << "a.b.r22" << 1 << true << "a_backup.b.r22";
    QTest::newRow("setting off") << "a.b.r22" << 0 << true << "";
    QTest::newRow("new file") << "c.r22" << 1 << false << "";
}

void TstReturnView::backupFile() {
    QFETCH(QString, name);
    QFETCH(int, setting);
    QFETCH(bool, exists);
    QFETCH(QString, backup);
    const QString target = m_dir->filePath(name);
    // A pre-existing target holds "old", so a backup has something to replace.
    if (exists) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    m_config->SaveBackup = setting;
    QFileInfo info(target);
    m_view->setFilepath(&info);
    CString written;
    // Saving with a backup wished returns 0 and reports the full path written.
    QCOMPARE(m_view->saveReturnFile(written, true), 0);
    QCOMPARE(written.toQString(), m_dir->path() + "/" + name);
    QStringList files = QDir(m_dir->path()).entryList({"*_backup*"}, QDir::Files);
    if (backup.isEmpty()) {
        QVERIFY2(files.isEmpty(), qPrintable(files.join(',')));
    } else {
        QCOMPARE(files, QStringList({backup}));
        QFile b(m_dir->filePath(backup)), r(target);
        QVERIFY(b.open(QIODevice::ReadOnly) && r.open(QIODevice::ReadOnly));
        // The backup's bytes must equal the return as saved by this call, not the "old" content.
        QCOMPARE(b.readAll(), r.readAll());
    }
    QVERIFY(!m_view->backupFailed());
    // Without the wish for a backup none is written.
    QFile::remove(m_dir->filePath(backup));
    if (!backup.isEmpty()) {
        // This overload saves without asking for a backup, so the removed backup must not
        // reappear.
        QCOMPARE(m_view->saveReturnFile(false), 0);
        QVERIFY(!QFile::exists(m_dir->filePath(backup)));
    }
}

void TstReturnView::eventT1013FillsRepresentative() {
    m_config->T1013RepID = "RP1234";
    m_config->T1013RepFirstName = "Dana";
    m_config->T1013RepLastName = "Ng";
    m_config->T1013GroupID = "G77";
    m_config->T1013GroupName = "Ng Group";
    m_config->T1013BusiNumber = "123456789";
    m_config->T1013BusiName = "Ng Tax";
    m_config->T1013MailAddr = "1 Main St";
    m_config->T1013Phone = "555-0100";
    m_config->T1013Fax = "555-0199";
    // With the T1 shown only the pages reload.
    MyEvent other(Form_Return::EventFillT1013Rep);
    QVERIFY(QCoreApplication::sendEvent(m_view, &other));
    auto* t1013 = dynamic_cast<TaxData_T1013New*>(m_view->getFamily()->GetFormData(117, true));
    QVERIFY(t1013);
    QVERIFY(t1013->getText(TaxData_T1013New::fRepID).IsEmpty());

    // With the form created as 117 shown, the same event copies the config values into it and
    // reloads its page, so the input shows RP1234.
    m_view->showTaxForm(t1013);
    MyEvent fill(Form_Return::EventFillT1013Rep);
    QVERIFY(QCoreApplication::sendEvent(m_view, &fill));
    QCOMPARE(t1013->getText(TaxData_T1013New::fRepID).toQString(), QStringLiteral("RP1234"));
    QCOMPARE(t1013->getText(TaxData_T1013New::fRepLastName).toQString(), QStringLiteral("Ng"));
    QCOMPARE(t1013->getText(TaxData_T1013New::fBusinessName).toQString(), QStringLiteral("Ng Tax"));
    QCOMPARE(t1013->getText(TaxData_T1013New::fRepPhone).toQString(), QStringLiteral("555-0100"));
    QCOMPARE(fieldInput(m_view, TaxData_T1013New::fRepID)->text(), QStringLiteral("RP1234"));
}

void TstReturnView::eventForwardToForm() {
    CFamilyTaxData* family = m_view->getFamily();
    QVERIFY(!family->HasForm(7));
    // The prompt's text is built from the catalogue name of form 7.
    const QString question = QStringLiteral("Do you want to go to form [%1]")
                                 .arg(QString::fromUtf8(getFormInfo(7)->name));
    // Answering No leaves form 7 absent. Yes adds it, shows it and selects a tree row of form type
    // 7.
    m_prompter->answer(QMessageBox::No);
    EventForwardEdit no(7);
    QVERIFY(QCoreApplication::sendEvent(m_view, &no));
    QCOMPARE(m_prompter->texts().last(), question);
    QVERIFY(!family->HasForm(7));

    m_prompter->answer(QMessageBox::Yes);
    EventForwardEdit yes(7);
    QVERIFY(QCoreApplication::sendEvent(m_view, &yes));
    QVERIFY(family->HasForm(7));
    QCOMPARE(m_view->currentForm(), family->GetFormData(7, false));
    auto* row = static_cast<TreeItemForm*>(tree()->currentItem());
    QCOMPARE(row->getData_FormInfo()->formType, 7u);

    // A plain event of that number carries no form: dropped without a question.
    MyEvent bare(Form_Return::EventForwardToForm);
    QVERIFY(QCoreApplication::sendEvent(m_view, &bare));
}

void TstReturnView::eventAddressToT2125() {
    CFamilyTaxData* family = m_view->getFamily();
    CTaxData_Form* t1 = family->GetFormData(1, false);
    t1->setText(TaxData_T1New::fStreet, "12 Elm St");
    t1->setText(TaxData_T1New::fCity, "Kingston");
    t1->setInt(TaxData_T1New::fMailProvince, 9);
    t1->setText(TaxData_T1New::fPostalCode, "K7L 1A1");
    // A null form returns -1 and form 1 itself returns -100; the event below fills the form
    // created as 125.
    QCOMPARE(m_view->onSyncAddrToFormData(nullptr), -1);
    QCOMPARE(m_view->onSyncAddrToFormData(t1), -100);
    STRUCT_FORMDATA_ITEM_2004* item = family->NewFormDataItem(125, 0, true, 0, true);
    QVERIFY(item);
    m_view->showTaxForm(item->form);
    MyEvent ev(Form_Return::EventT1AddressToT2125);
    QVERIFY(QCoreApplication::sendEvent(m_view, &ev));
    auto* t2125 = static_cast<TaxData_T2125_New*>(item->form);
    // The business address gets form 1's full address without the postcode; city, province and
    // postal code are copied field by field, and the shown page is reloaded.
    QCOMPARE(t2125->getText(TaxData_T2125_New::fBusinessAddress).toQString(),
             static_cast<TaxData_T1New*>(t1)->GetFullAddressWithoutPostcode().toQString());
    QCOMPARE(t2125->getText(TaxData_T2125_New::fBusinessCity).toQString(),
             QStringLiteral("Kingston"));
    QCOMPARE(t2125->getInt(TaxData_T2125_New::fBusinessProvince), 9);
    QCOMPARE(t2125->getText(TaxData_T2125_New::fBusinessPostalCode).toQString(),
             QStringLiteral("K7L 1A1"));
    QCOMPARE(fieldInput(m_view, TaxData_T2125_New::fBusinessCity)->text(),
             QStringLiteral("Kingston"));
}

void TstReturnView::eventMailingAddressToSpouse() {
    // Not coupled: the family reports 0 and nothing is said.
    MyEvent single(Form_Return::EventMailingAddressToSpouse);
    QVERIFY(QCoreApplication::sendEvent(m_view, &single));
    QCOMPARE(m_prompter->seen().size(), size_t(0));

    // A second, coupled return is opened while m_view stays the single one, so the event below
    // goes to couple.
    Form_Return* couple = openFixture(true, QStringLiteral("Couple.r22"));
    couple->getFamily()->GetFormData(1, false)->setText(TaxData_T1New::fCity, "Ottawa");
    // Ok answers the confirmation shown after the copy; afterwards the spouse's form 1 holds the
    // new city.
    m_prompter->answer(QMessageBox::Ok);
    MyEvent copy(Form_Return::EventMailingAddressToSpouse);
    QVERIFY(QCoreApplication::sendEvent(couple, &copy));
    QCOMPARE(m_prompter->texts().last(),
             QStringLiteral("Mailing address is copied into spouse's return!"));
    QCOMPARE(couple->getFamily()
                 ->getSpouseTaxData()
                 ->GetFormData(1, false)
                 ->getText(TaxData_T1New::fCity)
                 .toQString(),
             QStringLiteral("Ottawa"));
}

void TstReturnView::otherEvents() {
    // The e-signature events lead to printing and the Tresko service (tst_printjobs).
    MyEvent copyPreparer(Form_Return::EventCopyPreparerInfo);
    // Neither event may ask a question here.
    QVERIFY(QCoreApplication::sendEvent(m_view, &copyPreparer));
    QCOMPARE(m_prompter->seen().size(), size_t(0));
    // Events of other numbers are the widget's own.
    MyEvent unknown(1500);
    // Events with other numbers go to the widget's own handling; the return value is not checked,
    // only that no prompt appears.
    QCoreApplication::sendEvent(m_view, &unknown);
    QCOMPARE(m_prompter->seen().size(), size_t(0));
}

void TstReturnView::currentStatusView() {
    CCurrentStatusView v;
    // A fresh view reports no kind as current.
    QVERIFY(!v.IsFormNow() && !v.IsSlipNow() && !v.IsNoteNow() && !v.IsWizardNow());
    // Only the kind given to Set is current. A form reports its type and a slip type of 0, and
    // IsFormNow(125, 104) matches both numbers while 105 fails.
    v.Set(0, CURRENTVIEW_FORM, 125, 104);
    QVERIFY(v.IsFormNow());
    QVERIFY(v.IsFormNow(125, 104));
    QVERIFY(!v.IsFormNow(125, 105));
    QVERIFY(!v.IsSlipNow());
    QCOMPARE(v.GetFormType(), 125);
    QCOMPARE(v.GetSlipType(), 0);
    // Switching to a slip swaps the reports: slip type 8 and form type 0.
    v.Set(2, CURRENTVIEW_SLIP, 8, 110);
    QVERIFY(v.IsSlipNow(8, 110));
    QCOMPARE(v.GetSlipType(), 8);
    QCOMPARE(v.GetFormType(), 0);
    // A note is matched on Set's last argument (7); a wizard on its third (3).
    v.Set(1, CURRENTVIEW_NOTE, 0, 7);
    QVERIFY(v.IsNoteNow(7));
    QVERIFY(!v.IsNoteNow(8));
    v.Set(1, CURRENTVIEW_WIZARD, 3, 0);
    QVERIFY(v.IsWizardNow(3));
    // Clear leaves no kind current and zero types.
    v.Clear();
    QVERIFY(!v.IsWizardNow());
    QCOMPARE(v.GetSlipType(), 0);
}

VARNOOK_TEST_MAIN(TstReturnView)
#include "tst_returnview.moc"
