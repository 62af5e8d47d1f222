#include "cfamilytaxdata.h"
#include "folderview.h"
#include "form_return.h"
#include "mainwindow.h"
#include "picture.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"
#include "testapp.h"
#include "uifixture.h"
#include "viewintroduction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace uifixture;

namespace {

// Also keeps the folder and filter each file dialog was opened with.
class RecordingPrompter : public ScriptedPrompter {
public:
    struct FileAsk {
        QString caption, dir, filter;
    };
    std::vector<FileAsk> fileAsks;

    QString openFileName(QWidget* p, const QString& caption, const QString& dir,
                         const QString& filter) override {
        fileAsks.push_back({caption, dir, filter});
        return ScriptedPrompter::openFileName(p, caption, dir, filter);
    }
    QString saveFileName(QWidget* p, const QString& caption, const QString& dir,
                         const QString& filter) override {
        fileAsks.push_back({caption, dir, filter});
        return ScriptedPrompter::saveFileName(p, caption, dir, filter);
    }
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* const kSaveQuestion = "Do you want to save changed data to return file before "
                                  "closing?\n\n'Yes' to save it, 'No' to discard changes, or "
                                  "'Cancel' closing";
const char* const kPartialRead = "There are some problem in reading return file, some info may "
                                 "be lost.\nThis is the most recovered!";
// Runs Quit inside the application's event loop, as the program does; true when it ended that
// loop (the program would end).
bool quitEndsTheProgram(MainWindow* w) {
    bool ended = false;
    QTimer::singleShot(0, qApp, [w, &ended] {
        w->findChild<QAction*>(QStringLiteral("actionQuit"))->trigger();
        // An event loop started once the application was told to quit returns at once, with -1.
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
        ended = probe.exec() == -1;
        if (!ended)
            QApplication::exit(1);
    });
    return QApplication::exec() == 0 && ended;
}

const char* const kMaxReturns = "Maximum number of returns are opened already. Please click "
                                "'Close' button on top to close a return first!";

} // namespace

// The main road through the main window: open a return file, edit with a recalculation after
// every change, switch spouses, keep two returns, save, close and open again; and the faults
// mended on that road.
class TstEditCycle : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openShowsT1OnRememberedSide_data();
    void openShowsT1OnRememberedSide();
    void wholeEditCycle();
    void switcherFollowsRenames_data();
    void switcherFollowsRenames();
    void titleMarksUnsavedEditsAndSaveMessageIsVisible();
    void twoReturnsWindowsMenuAndThirdRefused();
    void closingReturnsAndNumbers();
    void returnCommandsFollowTheShownPage();
    void closeWindowClosesOnlyShownReturn();
    void quitClosesEveryReturnAsChosen_data();
    void quitClosesEveryReturnAsChosen();
    void postalCodeMarkedAsTyped_data();
    void postalCodeMarkedAsTyped();
    void partialReadOpensUntitledAndNeverOverwritesSource();
    void failedSaveKeepsPreviousFileAndReportsIt();
    void savedCopyRefreshedWholeAfterAddingOrRemovingItems();
    void openFailures();
    void welcomePageOpensRecentReturns();
    void saveProposalsAndCancel();
    void importPriorYear();
    void coupleTwoFiles();
    void folderChecks();
    void notFiledReport();
    void notFiledReportEmptyFiledAndUncreatable();
    void notFiledReportWithoutABrowserSaysWhereItIs();
    void screenshot();

private:
    Form_Return* view() const { return m_w->currentReturnView(); }
    QString status3() const;
    QString writeFixture(const QString& name, bool coupled, int side = 0);
    // Opens through the command; then the given number of messages is answered with Ok.
    void openByCommand(const QString& path, int okMessages = 0);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingPrompter> m_prompter;
    std::unique_ptr<MainWindow> m_w;
    CT1AppConfig* m_config = nullptr;
};

void TstEditCycle::init() {
    TabWndApp* app = TestApp::app();
    m_config = &app->m_config;
    m_config->SaveBackup = 0;
    m_config->FontSize = "12";
    app->LastOpenPath = CString();
    app->LastImportPath = CString();
    m_dir.reset(new QTemporaryDir);
    m_prompter.reset(new RecordingPrompter);
    m_w.reset(new MainWindow(app, nullptr));
    app->setMainWidget(m_w.get());
}

void TstEditCycle::cleanup() {
    const QString problems = m_prompter->problems();
    closeMainWindow(m_w.release());
    m_prompter.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QString TstEditCycle::status3() const {
    return m_w->findChild<QLabel*>(QStringLiteral("statusLabel3"))->text();
}

QString TstEditCycle::writeFixture(const QString& name, bool coupled, int side) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(coupled));
    family->getPersonalSettings().setCurrentForm(side, 0, 0);
    const QString path = m_dir->filePath(name);
    if (writeReturn(*family, path) != 0)
        return QString();
    return path;
}

void TstEditCycle::openByCommand(const QString& path, int okMessages) {
    m_prompter->openFile(path);
    for (int i = 0; i < okMessages; ++i)
        m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionOpen_File"))->trigger();
}

void TstEditCycle::openShowsT1OnRememberedSide_data() {
    QTest::addColumn<bool>("coupled");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("person");
    QTest::newRow("coupled, taxpayer") << true << 0 << -2;
    QTest::newRow("coupled, spouse") << true << 1 << -1;
    QTest::newRow("single, spouse remembered") << false << 1 << -2;
}

void TstEditCycle::openShowsT1OnRememberedSide() {
    QFETCH(bool, coupled);
    QFETCH(int, side);
    QFETCH(int, person);
    const QString path = writeFixture(QStringLiteral("Tremblay.r22"), coupled, side);
    QVERIFY(!path.isEmpty());
    openByCommand(path);
    QVERIFY(view());
    CFamilyTaxData* family = view()->getFamily();
    QCOMPARE(family->getCurIndv(), person);
    QVERIFY(view()->currentForm());
    QCOMPARE(view()->currentForm(), family->GetFormData(1, false));
    auto* combo = view()->findChild<QComboBox*>(QStringLiteral("comboBox"));
    QCOMPARE(combo->count(), coupled ? 2 : 1);
    QCOMPARE(combo->currentData().toInt(), person);
    QCOMPARE(m_w->statusBar()->currentMessage(), QStringLiteral("File read successfully"));
    // The title names the file; the window carries its whole path.
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Varnook 2022 for EFile - Tremblay.r22[*]"));
    QCOMPARE(m_w->windowFilePath(), QFileInfo(path).absoluteFilePath());
    QVERIFY(!m_w->isWindowModified());
    // The heading names the form shown.
    QCOMPARE(view()->findChild<QLabel*>(QStringLiteral("lblFormDesc"))->text(),
             QStringLiteral("T1 General Income Tax and Benefit Return"));
    QCOMPARE(status3(), family->GetReturnStatusString(0).toQString());
    QVERIFY(!view()->isChanged());
    // The open dialog started in the return folder and offered return files.
    QCOMPARE(m_prompter->fileAsks.at(0).caption, QStringLiteral("Open Return File"));
    QCOMPARE(m_prompter->fileAsks.at(0).dir, m_config->RetPath.toQString());
    QCOMPARE(m_prompter->fileAsks.at(0).filter,
             QStringLiteral("*.r22 Return files (*.r22);;All files (*.*)"));
    QCOMPARE(TestApp::app()->LastOpenPath.toQString(),
             QDir::toNativeSeparators(QFileInfo(path).canonicalPath()));
}

void TstEditCycle::wholeEditCycle() {
    const QString path = writeFixture(QStringLiteral("Tremblay.r22"), true, 0);
    openByCommand(path);
    QVERIFY(view());
    CFamilyTaxData* family = view()->getFamily();
    auto* tree = view()->findChild<FolderView*>(QStringLiteral("treeFolderView"));
    auto* combo = view()->findChild<QComboBox*>(QStringLiteral("comboBox"));
    auto* line1 = view()->findChild<QLabel*>(QStringLiteral("lblResultLine1"));
    auto* line3 = view()->findChild<QLabel*>(QStringLiteral("lblResultLine3"));

    // Edit amounts on a page: the T4's employment income and the tax deducted.
    QTreeWidgetItem* t4Row = childRow(tree->slipsRow(), QStringLiteral("T4"));
    QVERIFY(t4Row);
    tree->setCurrentItem(t4Row);
    CTaxData_Form* t4 = view()->currentForm();
    QVERIFY(t4 && t4->getKind() == CTaxData_Form::KindSlip);
    auto* t1 = dynamic_cast<TaxData_T1New*>(family->GetFormData(1, false));
    QVERIFY(t1);
    const QString statusBefore = status3();
    QLineEdit* box = fieldInput(view(), 14);
    QVERIFY(box);
    typeValue(box, QStringLiteral("60000"));
    QCOMPARE(t4->getFloat(14), 60000.0);
    QCOMPARE(t1->getFloat(TaxData_T1New::L101), 60000.0);
    QCOMPARE(status3(), family->GetReturnStatusString(0).toQString());
    QVERIFY2(status3() != statusBefore, qPrintable(status3()));

    const QString lineBefore = line1->text();
    box = fieldInput(view(), 22);
    QVERIFY(box);
    typeValue(box, QStringLiteral("9000"));
    QCOMPARE(t1->getFloat(TaxData_T1New::L437), 9000.0);
    // The result lines and the status bar follow the recalculated return.
    CString main, spouse, both;
    family->getFamilyResult(main, spouse, both);
    QCOMPARE(line1->text(), main.toQString());
    QCOMPARE(line3->text(), both.toQString());
    QVERIFY2(line1->text() != lineBefore, qPrintable(lineBefore + " / " + line1->text()));
    QCOMPARE(status3(), family->GetReturnStatusString(0).toQString());
    // The page shows the stored values.
    QCOMPARE(box->text(), t4->field(22)->toText());
    QVERIFY(view()->isChanged());

    // Switch to the spouse and back: each side returns to the item shown last there.
    combo->setCurrentIndex(1);
    QCOMPARE(family->getCurIndv(), -1);
    QCOMPARE(view()->currentForm(), family->GetFormData(1, false)); // first form row: the T1
    QVERIFY(tree->formsRow()->childCount() >= 2);
    QTreeWidgetItem* spouseRow = tree->formsRow()->child(1);
    tree->setCurrentItem(spouseRow);
    CTaxData_Form* spouseForm = view()->currentForm();
    QVERIFY(spouseForm && spouseForm != family->GetFormData(1, false));
    combo->setCurrentIndex(0);
    QCOMPARE(family->getCurIndv(), -2);
    QCOMPARE(view()->currentForm(), t4);
    QCOMPARE(tree->currentItem()->parent(), static_cast<QTreeWidgetItem*>(tree->slipsRow()));
    combo->setCurrentIndex(1);
    QCOMPARE(view()->currentForm(), spouseForm);
    combo->setCurrentIndex(0);
    QCOMPARE(view()->currentForm(), t4);

    // Save, with the backup copy.
    m_config->SaveBackup = 1;
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return"))->trigger();
    QCOMPARE(m_w->statusBar()->currentMessage(), QStringLiteral("File saved"));
    QVERIFY(!view()->isChanged());
    const QString backup = m_dir->filePath(QStringLiteral("Tremblay_backup.r22"));
    QVERIFY(QFile::exists(backup));
    QCOMPARE(fileBytes(backup), fileBytes(path));
    std::unique_ptr<CFamilyTaxData> onDisk(readReturn(path));
    QVERIFY(onDisk);
    QVERIFY(*onDisk == *family);

    // A further edit; closing asks the exact question. Cancel keeps the return open.
    box = fieldInput(view(), 18);
    QVERIFY(box);
    typeValue(box, QStringLiteral("850"));
    m_prompter->answer(QMessageBox::Cancel);
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    QCOMPARE(m_prompter->texts().last(), QString::fromUtf8(kSaveQuestion));
    QCOMPARE(m_w->openReturnCount(), 1);
    // Yes saves, then closes; the welcome view is shown again.
    m_prompter->answer(QMessageBox::Yes);
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    QCOMPARE(m_w->openReturnCount(), 0);
    QVERIFY(!view());
    QCOMPARE(m_w->windowTitle(),
             QStringLiteral("Varnook 2022 for EFile - Release date: 2023-04-17"));
    QVERIFY(!m_w->findChild<QAction*>(QStringLiteral("actionSave_Return"))->isEnabled());

    // Opening again shows what was saved, on the side shown at the save.
    openByCommand(path);
    QVERIFY(view());
    family = view()->getFamily();
    QCOMPARE(family->getCurIndv(), -2);
    tree = view()->findChild<FolderView*>(QStringLiteral("treeFolderView"));
    tree->setCurrentItem(childRow(tree->slipsRow(), QStringLiteral("T4")));
    QCOMPARE(fieldInput(view(), 14)->text(), view()->currentForm()->field(14)->toText());
    QCOMPARE(view()->currentForm()->getFloat(14), 60000.0);
    QCOMPARE(view()->currentForm()->getFloat(22), 9000.0);
    QCOMPARE(view()->currentForm()->getFloat(18), 850.0);
    QVERIFY(!view()->isChanged());
}

void TstEditCycle::switcherFollowsRenames_data() {
    QTest::addColumn<int>("side"); // 0 the taxpayer, 1 the spouse
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("taxpayer's first name") << 0 << int(TaxData_T1New::fFirstName) << "Alicia"
                                           << QStringList{"Alicia Tremblay", "Bob Tremblay"};
    QTest::newRow("spouse's last name") << 1 << int(TaxData_T1New::fLastName) << "Gagnon"
                                        << QStringList{"Alice Tremblay", "Bob Gagnon"};
}

// A name changed on a T1 page is the name the person switcher shows at once; the person shown
// stays.
void TstEditCycle::switcherFollowsRenames() {
    QFETCH(int, side);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, entries);
    openByCommand(writeFixture(QStringLiteral("Renamed.r22"), true, side));
    QVERIFY(view());
    auto* combo = view()->findChild<QComboBox*>(QStringLiteral("comboBox"));
    QCOMPARE(combo->currentIndex(), side);
    QCOMPARE(view()->currentForm(), view()->getFamily()->GetFormData(1, false));
    QLineEdit* input = fieldInput(view(), field);
    QVERIFY(input);
    typeValue(input, typed);

    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, entries);
    QCOMPARE(combo->currentIndex(), side);
    QCOMPARE(view()->getFamily()->getCurIndv(), side == 0 ? -2 : -1);
    // Switching still works on the renamed entries.
    combo->setCurrentIndex(1 - side);
    QCOMPARE(view()->getFamily()->getCurIndv(), side == 0 ? -1 : -2);
}

// The title carries the unsaved mark from the first edit until the save, and the save's
// message has room in the status bar beside the permanent labels.
void TstEditCycle::titleMarksUnsavedEditsAndSaveMessageIsVisible() {
    const QString path = writeFixture(QStringLiteral("Marked.r22"), false);
    openByCommand(path);
    QVERIFY(view());
    m_w->resize(1024, 700);
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    QVERIFY(m_w->windowTitle().endsWith(QStringLiteral("[*]")));
    QVERIFY(!m_w->isWindowModified());

    auto* tree = view()->findChild<FolderView*>(QStringLiteral("treeFolderView"));
    QTreeWidgetItem* t4Row = childRow(tree->slipsRow(), QStringLiteral("T4"));
    QVERIFY(t4Row);
    tree->setCurrentItem(t4Row);
    QLineEdit* box = fieldInput(view(), 14);
    QVERIFY(box);
    typeValue(box, QStringLiteral("41000"));
    QVERIFY(m_w->isWindowModified());
    // Typing the stored value again changes nothing, and the mark stays until a save.
    typeValue(fieldInput(view(), 14), QStringLiteral("41000"));
    QVERIFY(m_w->isWindowModified());

    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return"))->trigger();
    QCOMPARE(m_w->statusBar()->currentMessage(), QStringLiteral("File saved"));
    QVERIFY(!m_w->isWindowModified());
    QApplication::processEvents();
    int labelsLeft = m_w->statusBar()->width();
    for (QLabel* label : m_w->statusBar()->findChildren<QLabel*>(
             QRegularExpression(QStringLiteral("^statusLabel\\d$"))))
        labelsLeft = qMin(labelsLeft, label->geometry().left());
    const int needed =
        m_w->statusBar()->fontMetrics().horizontalAdvance(QStringLiteral("File saved"));
    QVERIFY2(labelsLeft > needed,
             qPrintable(QStringLiteral("%1 <= %2").arg(labelsLeft).arg(needed)));
}

void TstEditCycle::twoReturnsWindowsMenuAndThirdRefused() {
    const QString a = writeFixture(QStringLiteral("Alpha.r22"), false);
    const QString b = writeFixture(QStringLiteral("Beta.r22"), true);
    openByCommand(a);
    Form_Return* first = view();
    openByCommand(b);
    Form_Return* second = view();
    QVERIFY(first && second && first != second);
    QCOMPARE(m_w->openReturnCount(), 2);

    // A third is refused before anything is read; no file dialog comes.
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionOpen_File"))->trigger();
    QCOMPARE(m_prompter->texts().last(), QString::fromUtf8(kMaxReturns));
    QCOMPARE(m_w->openReturnCount(), 2);
    for (const char* name :
         {"actionImport_Prior_Year_s_Return", "actionCouple_Returns_2to1", "actionNew"}) {
        m_prompter->answer(QMessageBox::Ok);
        m_w->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        QCOMPARE(m_prompter->texts().last(), QString::fromUtf8(kMaxReturns));
    }
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionFind_Return_Files"))->trigger();
    QCOMPARE(m_prompter->texts().last(), QStringLiteral("Please close a return file to proceed!"));

    // The Windows menu lists Welcome and both returns; choosing one shows it.
    QList<QAction*> entries = m_w->findChild<QMenu*>(QStringLiteral("menuWindows"))->actions();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(1)->objectName(), QStringLiteral("Return 1"));
    QCOMPARE(entries.at(1)->text(), QStringLiteral("Return 1 - ") + first->getTitle());
    QCOMPARE(entries.at(2)->text(), QStringLiteral("Return 2 - ") + second->getTitle());
    entries.at(1)->trigger();
    QCOMPARE(view(), first);
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Varnook 2022 for EFile - Alpha.r22[*]"));
    QCOMPARE(m_w->windowFilePath(), QFileInfo(a).absoluteFilePath());
    entries.at(0)->trigger();
    QVERIFY(!view());
    QCOMPARE(m_w->windowFilePath(), QString());
    QVERIFY(!m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->isEnabled());
    entries.at(2)->trigger();
    QCOMPARE(view(), second);
    QVERIFY(m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->isEnabled());
}

void TstEditCycle::closingReturnsAndNumbers() {
    const QString a = writeFixture(QStringLiteral("Alpha.r22"), false);
    const QString b = writeFixture(QStringLiteral("Beta.r22"), false);
    openByCommand(a);
    Form_Return* first = view();
    openByCommand(b);
    Form_Return* second = view();
    // Closing return 1 of two shows return 2.
    m_w->findChild<QAction*>(QStringLiteral("Return 1"))->trigger();
    QCOMPARE(view(), first);
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    QCOMPARE(view(), second);
    QCOMPARE(m_w->openReturnCount(), 1);
    // The next return opened is numbered 2 again.
    openByCommand(a);
    QStringList names;
    for (QAction* e : m_w->findChild<QMenu*>(QStringLiteral("menuWindows"))->actions())
        names << e->text().left(8);
    QCOMPARE(names, QStringList({"Welcome", "Return 2", "Return 2"}));
    // Closing the last shows the welcome view and greys the per-return commands.
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    QCOMPARE(m_w->openReturnCount(), 0);
    QCOMPARE(m_w->findChild<QStackedWidget*>()->currentWidget(),
             static_cast<QWidget*>(m_w->welcomePage()));
    QVERIFY(!m_w->findChild<QAction*>(QStringLiteral("actionValidate_Return"))->isEnabled());
    QVERIFY(status3().isEmpty());
}

// The commands on a return are offered while one is shown and greyed on the welcome page, also
// when a return is still open behind it; Save As answers its key.
void TstEditCycle::returnCommandsFollowTheShownPage() {
    const QString a = writeFixture(QStringLiteral("Alpha.r22"), false);
    openByCommand(a);
    for (QAction* c : m_w->returnCommands())
        QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
    m_w->findChild<QAction*>(QStringLiteral("actionWelcome"))->trigger();
    for (QAction* c : m_w->returnCommands())
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    m_w->findChild<QAction*>(QStringLiteral("Return 1"))->trigger();
    QVERIFY(m_w->findChild<QAction*>(QStringLiteral("actionAdd_T4A_slip"))->isEnabled());

    // The key of Save As asks for a name.
    QAction* saveAs = m_w->findChild<QAction*>(QStringLiteral("actionSave_Return_As"));
    QVERIFY(!saveAs->shortcut().isEmpty());
    m_w->show();
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    const int asked = int(m_prompter->fileAsks.size());
    m_prompter->saveFile(QString());
    QTest::keySequence(m_w.get(), saveAs->shortcut());
    QCOMPARE(int(m_prompter->fileAsks.size()), asked + 1);
    QCOMPARE(m_prompter->fileAsks.back().caption, QStringLiteral("Save Return File"));
}

void TstEditCycle::closeWindowClosesOnlyShownReturn() {
    m_w->show();
    openByCommand(writeFixture(QStringLiteral("Alpha.r22"), false));
    Form_Return* changed = view();
    typeValue(fieldInput(changed, TaxData_T1New::fPhone), QStringLiteral("416-555-0101"));
    QVERIFY(changed->isChanged());
    openByCommand(writeFixture(QStringLiteral("Beta.r22"), false));
    Form_Return* unchanged = view();

    // The shown return is unchanged: it is closed, the window stays with the changed one.
    QVERIFY(!m_w->close());
    QVERIFY(m_w->isVisible());
    QCOMPARE(m_w->openReturnCount(), 1);
    QCOMPARE(view(), changed);
    Q_UNUSED(unchanged);

    // With the welcome view shown nothing is closed.
    m_w->findChild<QAction*>(QStringLiteral("actionWelcome"))->trigger();
    QVERIFY(!m_w->close());
    QCOMPARE(m_w->openReturnCount(), 1);

    // Shown and changed: its own question; No closes it, and the window closes next time.
    m_w->findChild<QAction*>(QStringLiteral("Return 1"))->trigger();
    m_prompter->answer(QMessageBox::No);
    QVERIFY(!m_w->close());
    QCOMPARE(m_prompter->texts().last(), QString::fromUtf8(kSaveQuestion));
    QCOMPARE(m_w->openReturnCount(), 0);
    QVERIFY(m_w->close());
}

void TstEditCycle::quitClosesEveryReturnAsChosen_data() {
    // The returns in the order they are opened (Alpha, then Beta, which is then shown):
    // "unchanged", "changed" (the phone typed in) or "unwritable" (changed, and its taxpayer
    // has lost the province, so it cannot be written).
    QTest::addColumn<QStringList>("returns");
    QTest::addColumn<QStringList>("answers");
    // The return each question was asked over, in order.
    QTest::addColumn<QStringList>("askedOver");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<QStringList>("stayOpen");
    // The returns whose file holds the typed phone afterwards.
    QTest::addColumn<QStringList>("saved");
    QTest::newRow("one unchanged: no question")
        << QStringList{"unchanged"} << QStringList{} << QStringList{} << true << QStringList{}
        << QStringList{};
    QTest::newRow("one changed, Yes saves")
        << QStringList{"changed"} << QStringList{"Yes"} << QStringList{"Alpha"} << true
        << QStringList{} << QStringList{"Alpha"};
    QTest::newRow("one changed, No discards")
        << QStringList{"changed"} << QStringList{"No"} << QStringList{"Alpha"} << true
        << QStringList{} << QStringList{};
    QTest::newRow("one changed, Cancel stays")
        << QStringList{"changed"} << QStringList{"Cancel"} << QStringList{"Alpha"} << false
        << QStringList{"Alpha"} << QStringList{};
    QTest::newRow("one changed, its save fails")
        << QStringList{"unwritable"} << QStringList{"Yes", "Ok"} << QStringList{"Alpha", "Alpha"}
        << false << QStringList{"Alpha"} << QStringList{};
    QTest::newRow("two changed, Yes and No")
        << QStringList{"changed", "changed"} << QStringList{"Yes", "No"}
        << QStringList{"Beta", "Alpha"} << true << QStringList{} << QStringList{"Beta"};
    QTest::newRow("two changed, No and Cancel")
        << QStringList{"changed", "changed"} << QStringList{"No", "Cancel"}
        << QStringList{"Beta", "Alpha"} << false << QStringList{"Alpha"} << QStringList{};
    QTest::newRow("shown unchanged, the other changed, Yes")
        << QStringList{"changed", "unchanged"} << QStringList{"Yes"} << QStringList{"Alpha"} << true
        << QStringList{} << QStringList{"Alpha"};
    QTest::newRow("two, the second's save fails")
        << QStringList{"unwritable", "changed"} << QStringList{"Yes", "Yes", "Ok"}
        << QStringList{"Beta", "Alpha", "Alpha"} << false << QStringList{"Alpha"}
        << QStringList{"Beta"};
}

// Quit asks each open return in turn, the shown one first, and does what was chosen for it;
// the program ends only when every return is closed.
void TstEditCycle::quitClosesEveryReturnAsChosen() {
    QFETCH(QStringList, returns);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, askedOver);
    QFETCH(bool, quits);
    QFETCH(QStringList, stayOpen);
    QFETCH(QStringList, saved);
    m_w->show();
    const QStringList names{"Alpha", "Beta"};
    QHash<QWidget*, QString> nameOf;
    QHash<QString, QString> pathOf;
    for (int i = 0; i < returns.size(); ++i) {
        const QString path = writeFixture(names[i] + QStringLiteral(".r22"), false);
        openByCommand(path);
        QVERIFY(view());
        nameOf[view()] = names[i];
        pathOf[names[i]] = path;
        if (returns[i] != QLatin1String("unchanged"))
            typeValue(fieldInput(view(), TaxData_T1New::fPhone), QStringLiteral("416-555-0101"));
        if (returns[i] == QLatin1String("unwritable"))
            view()->getFamily()->getMainTaxData()->SetProvince(0);
    }
    const size_t before = m_prompter->seen().size();
    const QHash<QString, QMessageBox::StandardButton> buttons{{"Yes", QMessageBox::Yes},
                                                              {"No", QMessageBox::No},
                                                              {"Cancel", QMessageBox::Cancel},
                                                              {"Ok", QMessageBox::Ok}};
    for (const QString& a : answers)
        m_prompter->answer(buttons.value(a));

    QCOMPARE(quitEndsTheProgram(m_w.get()), quits);

    QStringList asked;
    for (size_t i = before; i < m_prompter->seen().size(); ++i)
        asked << nameOf.value(m_prompter->seen()[i].parent, QStringLiteral("?"));
    QCOMPARE(asked, askedOver);
    if (!askedOver.isEmpty() && answers.first() != QLatin1String("Ok"))
        QCOMPARE(m_prompter->seen()[before].text, QString::fromUtf8(kSaveQuestion));
    if (answers.endsWith(QStringLiteral("Ok")))
        // A failed save says why, and the return stays with its changes.
        QCOMPARE(m_prompter->texts().last(),
                 Form_Return::saveFailedText(CString(pathOf.value(askedOver.last()))));
    QCOMPARE(m_w->isVisible(), !quits);
    QCOMPARE(m_w->openReturnCount(), stayOpen.size());
    if (!stayOpen.isEmpty()) {
        QCOMPARE(nameOf.value(view()), stayOpen.first());
        QVERIFY(view()->isChanged());
    }
    for (int i = 0; i < returns.size(); ++i) {
        std::unique_ptr<CFamilyTaxData> onDisk(readReturn(pathOf.value(names[i])));
        QVERIFY(onDisk);
        const QString phone =
            onDisk->GetFormData(1, false)->getText(TaxData_T1New::fPhone).toQString();
        QCOMPARE(phone, saved.contains(names[i]) ? QStringLiteral("416-555-0101") : QString());
    }
}

void TstEditCycle::postalCodeMarkedAsTyped_data() {
    QTest::addColumn<QString>("typed");
    // What the input says while the value stands; empty: nothing.
    QTest::addColumn<QString>("problem");
    const QString notACode = "Not a Canadian postal code: enter it as A1A 1A1, e.g. K1A 0B1";
    QTest::newRow("five digits") << "12345" << notACode;
    QTest::newRow("Manitoba's in Ontario")
        << "R3C 4T3"
        << "This postal code is not one of the province or territory of the mailing address";
    QTest::newRow("Ontario's") << "k1a 0b1" << QString();
}

// A postal code that validation would refuse is shaded with the reason as soon as it is typed,
// as a refused SIN is; it is kept as typed, and the shading goes once it is mended or the
// address is marked as outside Canada.
void TstEditCycle::postalCodeMarkedAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    std::unique_ptr<CFamilyTaxData> family(newFamily(false));
    TaxData_T1New* t1 = family->getMainTaxData()->GetMainFormData();
    t1->setText(TaxData_T1New::fStreet, "12 Main St");
    t1->setText(TaxData_T1New::fCity, "Ottawa");
    t1->setInt(TaxData_T1New::fMailProvince, 9);
    const QString path = m_dir->filePath(QStringLiteral("Tremblay.r22"));
    QCOMPARE(writeReturn(*family, path), 0);
    m_w->resize(1270, 760);
    m_w->show();
    openByCommand(path);
    QLineEdit* input = fieldInput(view(), TaxData_T1New::fPostalCode);
    QVERIFY(input);
    const QColor plain = input->palette().color(QPalette::Base);
    const QColor shaded(0xff, 0xd6, 0xd6);

    typeValue(input, typed);
    // Taken as typed: validation reports it too.
    QCOMPARE(view()->getFamily()->getMainTaxData()->GetMainFormData()->getText(
                 TaxData_T1New::fPostalCode),
             CString(typed));
    QCOMPARE(input->toolTip(), problem);
    QCOMPARE(input->palette().color(QPalette::Base), problem.isEmpty() ? plain : shaded);
    if (problem.isEmpty())
        return;
    QCOMPARE(m_w->statusBar()->currentMessage(), problem);
    if (typed == QLatin1String("12345")) {
        for (QWidget* w = input->parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                area->ensureWidgetVisible(input);
                break;
            }
        QVERIFY(picture::keep(m_w.get(), QStringLiteral("t1-postalcode.png")));
    }

    // Marked as outside Canada, the same text is a foreign code.
    auto* abroad = view()->findChild<QCheckBox*>(
        QStringLiteral("fld_%1").arg(int(TaxData_T1New::fNonCanadianAddress)));
    QVERIFY(abroad);
    abroad->click();
    input = fieldInput(view(), TaxData_T1New::fPostalCode);
    QCOMPARE(input->toolTip(), QString());
    QCOMPARE(input->palette().color(QPalette::Base), plain);
    abroad = view()->findChild<QCheckBox*>(
        QStringLiteral("fld_%1").arg(int(TaxData_T1New::fNonCanadianAddress)));
    abroad->click();
    input = fieldInput(view(), TaxData_T1New::fPostalCode);
    QCOMPARE(input->toolTip(), problem);

    // Mended: the shading and the status bar's reason go.
    typeValue(input, QStringLiteral("K1A 0B1"));
    QCOMPARE(input->toolTip(), QString());
    QCOMPARE(input->palette().color(QPalette::Base), plain);
    QCOMPARE(m_w->statusBar()->currentMessage(), QString());
}

void TstEditCycle::partialReadOpensUntitledAndNeverOverwritesSource() {
    const QString good = writeFixture(QStringLiteral("Whole.r22"), true);
    QByteArray bytes = fileBytes(good);
    // Cut inside the spouse's block: the taxpayer reads whole, the rest does not.
    const QString cut = m_dir->filePath(QStringLiteral("Cut.r22"));
    {
        QFile f(cut);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes.left(bytes.size() * 3 / 4));
    }
    const QByteArray cutBytes = fileBytes(cut);
    openByCommand(cut, 1);
    QVERIFY(view());
    QCOMPARE(m_prompter->texts().last(), QString::fromUtf8(kPartialRead));
    QCOMPARE(m_w->statusBar()->currentMessage(), QStringLiteral("File open failed"));
    QCOMPARE(view()->getTitle(), QStringLiteral("Untitled (unsaved)"));
    // Untitled: the title names no file, and the window carries none.
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Varnook 2022 for EFile - Untitled (unsaved)[*]"));
    QCOMPARE(m_w->windowFilePath(), QString());
    QVERIFY(!view()->hasFileToSave());
    QCOMPARE(TestApp::app()->LastOpenPath.toQString(),
             QDir::toNativeSeparators(QFileInfo(cut).canonicalPath()));

    // Save asks for a new name; cancelling leaves the return untitled and the source as it was.
    m_prompter->saveFile(QString());
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return"))->trigger();
    QCOMPARE(m_prompter->fileAsks.back().caption, QStringLiteral("Save Return File"));
    QCOMPARE(view()->getTitle(), QStringLiteral("Untitled (unsaved)"));
    QCOMPARE(m_w->statusBar()->currentMessage(), QStringLiteral("File open failed"));
    QCOMPARE(fileBytes(cut), cutBytes);

    // Nor does Save As take the file it was read from.
    m_prompter->saveFile(cut).answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return_As"))->trigger();
    QVERIFY(m_prompter->texts().last().contains(
        QStringLiteral("is the file this return was read from")));
    QCOMPARE(view()->getTitle(), QStringLiteral("Untitled (unsaved)"));
    QCOMPARE(fileBytes(cut), cutBytes);
}

void TstEditCycle::failedSaveKeepsPreviousFileAndReportsIt() {
    // A return that cannot be written (its taxpayer has lost the province).
    openByCommand(writeFixture(QStringLiteral("Source.r22"), false));
    QVERIFY(view());
    view()->getFamily()->getMainTaxData()->SetProvince(0);

    // Saving it over a good file fails: the good file stays as it was.
    const QString good = writeFixture(QStringLiteral("Good.r22"), false);
    const QByteArray before = fileBytes(good);
    m_prompter->saveFile(good);
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return_As"))->trigger();
    QCOMPARE(m_prompter->texts().last(),
             Form_Return::saveFailedText(CString(QDir(m_dir->path()).filePath("Good.r22"))));
    QCOMPARE(m_w->statusBar()->currentMessage(), QStringLiteral("File save failed"));
    QCOMPARE(fileBytes(good), before);

    // A good return saved into a folder that does not exist: reported, nothing claimed.
    m_prompter->answer(QMessageBox::No);
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    QCOMPARE(m_w->openReturnCount(), 0);
    openByCommand(good);
    typeValue(fieldInput(view(), TaxData_T1New::fPhone), QStringLiteral("416-555-0101"));
    m_prompter->saveFile(m_dir->filePath(QStringLiteral("missing/Other.r22")));
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return_As"))->trigger();
    QCOMPARE(m_w->statusBar()->currentMessage(), QStringLiteral("File save failed"));
    QVERIFY(view()->isChanged());

    // Closing after a failed save keeps the return open, so the changes are not lost.
    m_prompter->answer(QMessageBox::Yes);
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    QCOMPARE(m_w->openReturnCount(), 1);
    QVERIFY(view()->isChanged());
}

void TstEditCycle::savedCopyRefreshedWholeAfterAddingOrRemovingItems() {
    openByCommand(writeFixture(QStringLiteral("Alpha.r22"), false));
    CFamilyTaxData* family = view()->getFamily();
    STRUCT_SLIPDATA_ITEM_2004* added = family->NewSlipData(8, 0, 0);
    QVERIFY(added);
    QVERIFY(view()->isChanged());
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return"))->trigger();
    QCOMPARE(m_w->statusBar()->currentMessage(), QStringLiteral("File saved"));
    QVERIFY(!view()->isChanged());

    family->RemoveSlipData(added->slip);
    QVERIFY(view()->isChanged());
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return"))->trigger();
    QVERIFY(!view()->isChanged());
    // A saved, unchanged return closes without a question.
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    QCOMPARE(m_w->openReturnCount(), 0);
}

void TstEditCycle::openFailures() {
    m_w->statusBar()->showMessage(QStringLiteral("before"));
    openByCommand(m_dir->filePath(QStringLiteral("none.r22")), 1);
    QCOMPARE(m_prompter->texts().last(), QStringLiteral("Open return file failed!"));
    QCOMPARE(m_w->openReturnCount(), 0);

    // A refused read password: the same message, the status bar as it was.
    std::unique_ptr<CFamilyTaxData> family(newFamily(false));
    family->getMainTaxData()->SetReadPassword("secret");
    if (auto* summary = family->GetFormData(93, false))
        summary->setText(TaxData_T1KSNew::fPassword, "secret");
    const QString locked = m_dir->filePath(QStringLiteral("Locked.r22"));
    QCOMPARE(writeReturn(*family, locked), 0);
    m_prompter->openFile(locked);
    m_prompter->dialog([](QDialog*) { return int(QDialog::Rejected); });
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionOpen_File"))->trigger();
    QCOMPARE(m_prompter->texts().last(), QStringLiteral("Open return file failed!"));
    QCOMPARE(m_w->openReturnCount(), 0);
    QCOMPARE(m_w->statusBar()->currentMessage(), QStringLiteral("before"));

    // A cancelled dialog reads nothing.
    openByCommand(QString());
    QCOMPARE(m_w->openReturnCount(), 0);
}

// The welcome page of the window lists the return just opened once it is shown again, and opens
// it by button, double click or Return, up to the limit of two open returns.
void TstEditCycle::welcomePageOpensRecentReturns() {
    const QString path = writeFixture(QStringLiteral("Recent.r22"), false);
    openByCommand(path);
    QCOMPARE(m_w->openReturnCount(), 1);
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    QCOMPARE(m_w->openReturnCount(), 0);

    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    auto* table = m_w->welcomePage()->findChild<QTableView*>(QStringLiteral("tableView"));
    QVERIFY(table && table->model());
    const QString listed = QDir::toNativeSeparators(m_dir->path()) + QStringLiteral("/Recent.r22");
    auto rowOfReturn = [&] {
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, 2).data().toString() == listed)
                return r;
        return -1;
    };
    int row = rowOfReturn();
    QVERIFY2(row >= 0, qPrintable(listed));
    QCOMPARE(table->model()->index(row, 0).data().toString(), QStringLiteral("Alice Tremblay"));

    table->selectRow(row);
    QTest::mouseClick(m_w->welcomePage()->findChild<QPushButton*>(QStringLiteral("openButton")),
                      Qt::LeftButton);
    QCOMPARE(m_w->openReturnCount(), 1);
    QVERIFY(view());
    QCOMPARE(view()->getTitle(), QDir::toNativeSeparators(path));

    // Shown again, the list is reloaded; a double click on the file already open shows its
    // view rather than a second one that would save over it.
    Form_Return* first = view();
    m_w->findChild<QAction*>(QStringLiteral("actionWelcome"))->trigger();
    row = rowOfReturn();
    QVERIFY(row >= 0);
    const QPoint at = table->visualRect(table->model()->index(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_w->openReturnCount(), 1);
    QCOMPARE(view(), first);
    openByCommand(writeFixture(QStringLiteral("Other.r22"), false));
    QCOMPARE(m_w->openReturnCount(), 2);

    // The Return key with two returns open: the limit is told and nothing opens.
    m_w->findChild<QAction*>(QStringLiteral("actionWelcome"))->trigger();
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    table->selectRow(rowOfReturn());
    table->setFocus();
    m_prompter->answer(QMessageBox::Ok);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(m_prompter->texts().last(), QString::fromLatin1(kMaxReturns));
    QCOMPARE(m_w->openReturnCount(), 2);
}

void TstEditCycle::saveProposalsAndCancel() {
    const QString a = writeFixture(QStringLiteral("Alpha.r22"), false);
    const QString b = writeFixture(QStringLiteral("Beta.r22"), false);
    m_w->coupleReturnFiles(a, b);
    QVERIFY(view());
    QCOMPARE(view()->getTitle(), QStringLiteral("Untitled (unsaved)"));
    QCOMPARE(view()->menuAction()->text(), QStringLiteral("Return 1 - Untitled (unsaved)"));
    const QString expected = m_config->RetPath.toQString() + QStringLiteral("/") +
                             view()->getFamily()->GetReturnFileNameWithoutSuffix().toQString() +
                             QStringLiteral(".r22");
    m_w->statusBar()->showMessage(QStringLiteral("before"));
    m_prompter->saveFile(QString());
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return"))->trigger();
    QCOMPARE(m_prompter->fileAsks.back().dir, expected);
    QCOMPARE(m_prompter->fileAsks.back().filter, QStringLiteral("Return file (*.r22)"));
    QCOMPARE(view()->getTitle(), QStringLiteral("Untitled (unsaved)"));
    QCOMPARE(m_w->statusBar()->currentMessage(), QStringLiteral("before"));

    // Save As of a titled return proposes the return folder, not the return's own folder.
    const QString target = m_dir->filePath(QStringLiteral("Couple.r22"));
    m_prompter->saveFile(target);
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return_As"))->trigger();
    QVERIFY(QFile::exists(target));
    QVERIFY(view()->hasFileToSave());
    m_prompter->saveFile(QString());
    m_w->findChild<QAction*>(QStringLiteral("actionSave_Return_As"))->trigger();
    QCOMPARE(m_prompter->fileAsks.back().dir, expected);
    QCOMPARE(view()->menuAction()->text(), QStringLiteral("Return 1 - ") +
                                               QDir::toNativeSeparators(m_dir->path()) +
                                               QDir::separator() + QStringLiteral("Couple.r22"));
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Varnook 2022 for EFile - Couple.r22[*]"));
    QCOMPARE(m_w->windowFilePath(), QFileInfo(target).absoluteFilePath());
    // The saved return is in the recent-return list.
    QSqlQuery q(TestApp::app()->getDBHandle());
    QVERIFY(q.prepare(QStringLiteral("select count(*) from tb_retfile where filepath=:p")));
    q.bindValue(QStringLiteral(":p"), m_dir->path() + QStringLiteral("/Couple.r22"));
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toInt(), 1);

    // A never-saved return asks the discard question; No keeps it.
    m_w->coupleReturnFiles(a, b);
    m_prompter->answer(QMessageBox::No);
    m_w->findChild<QAction*>(QStringLiteral("actionClose_Return"))->trigger();
    QCOMPARE(m_prompter->texts().last(),
             QStringLiteral(
                 "You haven't save this return file, confirm 'Yes' to discard this return file?"));
    QCOMPARE(m_w->openReturnCount(), 2);
}

void TstEditCycle::importPriorYear() {
    // Without a last import folder the dialog starts in the return folder with 2021 for 2022,
    // when that folder exists.
    const QString retPath = m_config->RetPath.toQString();
    QVERIFY(retPath.contains("2022"));
    QString prior = retPath;
    prior.replace("2022", "2021");
    m_prompter->openFile(QString());
    m_w->findChild<QAction*>(QStringLiteral("actionImport_Prior_Year_s_Return"))->trigger();
    QCOMPARE(m_prompter->fileAsks.back().dir, retPath);
    QCOMPARE(m_prompter->fileAsks.back().caption, QStringLiteral("Import Return File"));
    QCOMPARE(m_prompter->fileAsks.back().filter,
             QStringLiteral("*.r21 Return files (*.r21);;All files (*.*)"));
    QVERIFY(QDir().mkpath(prior));
    m_prompter->openFile(QString());
    m_w->findChild<QAction*>(QStringLiteral("actionImport_Prior_Year_s_Return"))->trigger();
    QCOMPARE(m_prompter->fileAsks.back().dir, prior);

    m_prompter->openFile(m_dir->filePath(QStringLiteral("none.r21")));
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionImport_Prior_Year_s_Return"))->trigger();
    QCOMPARE(m_prompter->texts().last(),
             QStringLiteral("Import prior year's return file failed, error = 107."));
    QCOMPARE(m_w->openReturnCount(), 0);

    const QString lastYear = writeFixture(QStringLiteral("Tremblay.r21"), false);
    m_prompter->openFile(lastYear);
    // The import options as preset.
    m_prompter->dialog([](QDialog* options) {
        options->findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
        return options->result();
    });
    m_w->findChild<QAction*>(QStringLiteral("actionImport_Prior_Year_s_Return"))->trigger();
    QCOMPARE(m_w->openReturnCount(), 1);
    QCOMPARE(view()->getTitle(), QStringLiteral("Untitled (unsaved)"));
    QCOMPARE(TestApp::app()->LastImportPath.toQString(),
             QDir::toNativeSeparators(QFileInfo(lastYear).canonicalPath()));
    QVERIFY(view()->getFamily()->GetFormData(1, false));
}

void TstEditCycle::coupleTwoFiles() {
    const QString a = writeFixture(QStringLiteral("Alpha.r22"), false);
    const QString b = writeFixture(QStringLiteral("Beta.r22"), false);
    const QByteArray aBytes = fileBytes(a), bBytes = fileBytes(b);
    m_prompter->answer(QMessageBox::Ok);
    m_w->coupleReturnFiles(m_dir->filePath("none.r22"), b);
    QCOMPARE(m_prompter->texts().last(),
             QStringLiteral("First return file cannot be read properly, Couple return failed."));
    m_prompter->answer(QMessageBox::Ok);
    m_w->coupleReturnFiles(a, m_dir->filePath("none.r22"));
    QCOMPARE(m_prompter->texts().last(),
             QStringLiteral("Second return file cannot be read properly, Couple return failed."));
    QCOMPARE(m_w->openReturnCount(), 0);

    m_w->coupleReturnFiles(a, b);
    QVERIFY(view());
    QVERIFY(view()->getFamily()->IsCoupledReturn());
    QCOMPARE(view()->findChild<QComboBox*>(QStringLiteral("comboBox"))->count(), 2);
    QCOMPARE(fileBytes(a), aBytes);
    QCOMPARE(fileBytes(b), bBytes);
}

void TstEditCycle::folderChecks() {
    TabWndApp* app = TestApp::app();
    openByCommand(writeFixture(QStringLiteral("Alpha.r22"), false));
    const CString run = app->m_runPath;
    const CString pdf = m_config->RetPdfPath;
    app->m_runPath = "/proc/varnook-run";
    m_config->RetPdfPath = "/proc/varnook-pdf";
    for (const char* name : {"actionInternetFiling", "actionSubmit_E_Auth_former_T1013",
                             "actionSubmit_PAD_Pre_authorized_Debit", "actionFile_T1135_Online",
                             "actionSet_Return_for_ReFile"}) {
        m_prompter->answer(QMessageBox::Ok);
        m_w->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        QCOMPARE(m_prompter->texts().last(),
                 QStringLiteral("NetFile/EFile cannot be created and saved into the folder, "
                                "please check firewall and anti-virus software settings to "
                                "unblock Varnook."));
        QCOMPARE(m_prompter->titles().last(), QStringLiteral("Varnook 2022 for EFile"));
    }
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionGenerate_Print_pdf_Files"))->trigger();
    QCOMPARE(m_prompter->texts().last(),
             QStringLiteral("Varnook cannot open or create the file folder for printable tax "
                            "form (.pdf) file."));
    app->m_runPath = run;
    m_config->RetPdfPath = pdf;
    // With the folders in place Internet Filing runs its checks (EFILE does not take this
    // return's SIN).
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionInternetFiling"))->trigger();
    QCOMPARE(m_prompter->texts().last(),
             QStringLiteral("Tax return which has SIN number starting with '0' is not eligible "
                            "for EFILE."));
    // Printing goes on to validate the return (which has errors); declined, it ends there.
    m_prompter->answer(QMessageBox::No).answer(QMessageBox::No);
    m_w->findChild<QAction*>(QStringLiteral("actionGenerate_Print_pdf_Files"))->trigger();
    QCOMPARE(m_prompter->texts().last(),
             QStringLiteral("Do you still want to generate the printable file? Click 'Yes' "
                            "button to continue print."));
    // Support upload of a return without a file.
    m_w->coupleReturnFiles(writeFixture(QStringLiteral("Beta.r22"), false),
                           writeFixture(QStringLiteral("Gamma.r22"), false));
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionSend_Return_File_to_Belmarch"))->trigger();
    QCOMPARE(m_prompter->texts().last(), QStringLiteral("Please save return to a file first."));
}

void TstEditCycle::notFiledReport() {
    TabWndApp* app = TestApp::app();
    QSqlQuery wipe(app->getDBHandle());
    QVERIFY(wipe.exec(QStringLiteral("delete from tb_retfile")));
    const QString path = writeFixture(QStringLiteral("Alpha.r22"), false);
    const QString gone = m_dir->filePath(QStringLiteral("Gone.r22"));
    QVERIFY(app->m_dbManager.updateOrInsertHistoryItem("Alice Tremblay", "", CString(path)) > 0);
    QVERIFY(app->m_dbManager.updateOrInsertHistoryItem("Nobody", "", CString(gone)) > 0);
    {
        // The gone file is the newer entry: it comes first.
        QSqlQuery q(app->getDBHandle());
        QVERIFY(q.prepare(QStringLiteral(
            "update tb_retfile set open_time=datetime('now','localtime','+1 minute') "
            "where filepath=:p")));
        q.bindValue(QStringLiteral(":p"), gone);
        QVERIFY(q.exec());
    }
    app->loadReturnEntriesIntoModel(QString());
    m_prompter->url(true);
    m_w->findChild<QAction*>(QStringLiteral("actionFind_Returns_Not_Filed_Online"))->trigger();
    const QString url = m_prompter->texts().last();
    QVERIFY(url.startsWith(QStringLiteral("file:///")));
    QString reportPath = QUrl(url).toLocalFile();
    QVERIFY2(QFileInfo(reportPath).fileName().contains(QRegularExpression("^filing\\d{12}\\.txt$")),
             qPrintable(reportPath));
    const QString report = QString::fromUtf8(fileBytes(reportPath));
    std::unique_ptr<CFamilyTaxData> family(readReturn(path));
    QString notFiled;
    family->getReport(0, notFiled);
    QVERIFY(!notFiled.isEmpty());
    QCOMPARE(report, QStringLiteral("0000 ") + gone + "\n===> file open failed\n\n" +
                         QStringLiteral("0001 ") + path + "\n===> " + notFiled + "\n\n" +
                         "Summary: Total files scaned: 2;  Not-filed files: 1\n\n");
}

// An empty list gives the summary alone; a filed return is counted but not listed; a report
// that cannot be created is told and nothing is scanned or opened.
void TstEditCycle::notFiledReportEmptyFiledAndUncreatable() {
    TabWndApp* app = TestApp::app();
    QSqlQuery wipe(app->getDBHandle());
    QVERIFY(wipe.exec(QStringLiteral("delete from tb_retfile")));
    app->loadReturnEntriesIntoModel(QString());
    auto runReport = [this]() {
        m_prompter->url(true);
        m_w->findChild<QAction*>(QStringLiteral("actionFind_Returns_Not_Filed_Online"))->trigger();
        return QString::fromUtf8(fileBytes(QUrl(m_prompter->texts().last()).toLocalFile()));
    };
    QCOMPARE(runReport(),
             QStringLiteral("Summary: Total files scaned: 0;  Not-filed files: 0\n\n"));

    std::unique_ptr<CFamilyTaxData> filed(newFamily(false));
    filed->getMainTaxData()->GetMainFormData()->setInt(TaxData_T1New::fFilingStatus, 1);
    const QString path = m_dir->filePath(QStringLiteral("Filed.r22"));
    QCOMPARE(writeReturn(*filed, path), 0);
    QVERIFY(app->m_dbManager.updateOrInsertHistoryItem("Alice Tremblay", "", CString(path)) > 0);
    app->loadReturnEntriesIntoModel(QString());
    QCOMPARE(runReport(),
             QStringLiteral("Summary: Total files scaned: 1;  Not-filed files: 0\n\n"));

    const CString run = app->m_runPath;
    app->m_runPath = "/proc/varnook-run";
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionFind_Returns_Not_Filed_Online"))->trigger();
    app->m_runPath = run;
    QVERIFY2(m_prompter->texts().last().contains(QRegularExpression(
                 "^cannot create report file /proc/varnook-run/filing\\d{12}\\.txt$")),
             qPrintable(m_prompter->texts().last()));
    QCOMPARE(m_prompter->seen().back().kind, ScriptedPrompter::Kind::Message);
}

// Where the desktop can start no browser, the preparer is told which file holds the report.
void TstEditCycle::notFiledReportWithoutABrowserSaysWhereItIs() {
    QSqlQuery wipe(TestApp::app()->getDBHandle());
    QVERIFY(wipe.exec(QStringLiteral("delete from tb_retfile")));
    TestApp::app()->loadReturnEntriesIntoModel(QString());
    m_prompter->url(false).answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionFind_Returns_Not_Filed_Online"))->trigger();
    QCOMPARE(int(m_prompter->seen().size()), 2);
    const QString report = QDir::cleanPath(QUrl(m_prompter->seen().front().text).toLocalFile());
    QVERIFY2(QFileInfo(report).isFile(), qPrintable(report));
    QVERIFY2(QFileInfo(report).fileName().startsWith("filing"), qPrintable(report));
    const auto& told = m_prompter->seen().back();
    QCOMPARE(told.kind, ScriptedPrompter::Kind::Message);
    QCOMPARE(told.parent, static_cast<QWidget*>(m_w.get()));
    QCOMPARE(told.text, "No web browser could be started to show the report. Open this file in a "
                        "web browser:\n\n" +
                            QDir::toNativeSeparators(report));
}

void TstEditCycle::screenshot() {
    openByCommand(writeFixture(QStringLiteral("Tremblay.r22"), true));
    auto* tree = view()->findChild<FolderView*>(QStringLiteral("treeFolderView"));
    tree->setCurrentItem(childRow(tree->slipsRow(), QStringLiteral("T4")));
    typeValue(fieldInput(view(), 14), QStringLiteral("60000"));
    typeValue(fieldInput(view(), 22), QStringLiteral("9000"));
    tree->setCurrentItem(tree->formsRow()->child(0));
    m_w->resize(1270, 760);
    m_w->show();
    QCoreApplication::processEvents();
    const QImage shot = m_w->grab().toImage();
    QVERIFY(!shot.isNull());
    QCOMPARE(shot.size(), m_w->size() * m_w->devicePixelRatioF());
    // Set VARNOOK_SCREENSHOT to a file name to keep the picture.
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT");
    if (!keep.isEmpty())
        QVERIFY(shot.save(keep));
}

VARNOOK_TEST_MAIN(TstEditCycle)
#include "tst_editcycle.moc"
