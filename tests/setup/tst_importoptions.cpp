// The prior-year import of the main window with its options dialog, on ".r21" files of last
// year's layout.
#include "cfamilytaxdata.h"
#include "familyfixtures.h"
#include "fedformsfactory.h"
#include "form_return.h"
#include "formwidgets.h"
#include "interviews.h"
#include "mainwindow.h"
#include "schedules.h"
#include "scriptedprompter.h"
#include "setupfixture.h"
#include "statements.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"
#include "testapp.h"
#include "uifixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace setupfixture;

namespace {

constexpr qint32 kLastYearVersion = 66063;

// Last year's return of Marie (and, coupled, Jean): the objects it is written from stay here so
// that the test can compare with them.
struct PriorYear {
    std::vector<std::unique_ptr<CTaxData_Form>> bodies;
    CTaxData_Form* t776 = nullptr;
    CTaxData_Form* sch7 = nullptr;

    CTaxData_Form* make(CTaxData_Form* object, int seed) {
        fixtures::fillFields(*object, seed);
        bodies.emplace_back(object);
        return object;
    }
    CTaxData_Form* form(ENUMTYPE_FORM type, int seed) { return make(AllocFederalForm(type), seed); }
    CTaxData_Form* t1(const char* first, int marital, const char* spouseFirst) {
        CTaxData_Form* t = form(1, 1);
        t->setText(TaxData_T1New::fFirstName, first);
        t->setText(TaxData_T1New::fLastName, "Tremblay");
        t->setText(TaxData_T1New::fSIN, "046454286");
        t->setInt(TaxData_T1New::fMaritalStatus, marital);
        t->setText(TaxData_T1New::fSpouseFirstName, spouseFirst);
        t->setText(TaxData_T1New::fSpouseLastName, "Tremblay");
        t->setText(TaxData_T1New::fSpouseSIN, "193456787");
        return t;
    }

    // Main: the summary, the T1, Schedule 7, a T776 (self-business data), Schedule 3 (which does
    // not carry forward by itself), two slips and two notes.
    QByteArray file(bool coupled) {
        fixtures::Block main;
        main.version = kLastYearVersion;
        main.year = 2021;
        main.nextId = 300;
        sch7 = form(7, 3);
        t776 = form(12, 4);
        main.forms = {{93, 200, 0, form(93, 2)},
                      {1, 201, 0, t1("Marie", coupled ? 0 : 2, "Jean")},
                      {7, 202, 0, sch7},
                      {12, 203, 0, t776},
                      {4, 204, 0, form(4, 5)}};
        main.slips = {{1, 209, 0, make(AllocSlipObject(1), 10)},
                      {8, 210, 0, make(AllocSlipObject(8), 11)}};
        main.notes = {{0, 1, 0, make(new TaxData_TaxNote(), 12)},
                      {0, 2, 0, make(new TaxData_TaxNote(), 13)}};
        fixtures::Block spouse = fixtures::emptySpouse(kLastYearVersion);
        spouse.year = 2021;
        if (coupled) {
            spouse.province = 9;
            spouse.nextId = 400;
            spouse.forms = {{93, 300, 0, form(93, 20)}, {1, 301, 0, t1("Jean", 1, "Marie")}};
        }
        return fixtures::buildFile(main, spouse);
    }
};

struct Choice {
    bool keepNotes = true, selfBusiness = false, keepForms = false, copyAll = false,
         makeCoupled = false;
};

// What the dialog showed when it opened.
struct Shown {
    bool keepNotes = false, selfBusiness = true, keepForms = true, withoutData = false,
         copyAll = true, makeCoupled = true;
    QString title;
};

// Reads the dialog, sets the choice on its widgets and presses "Import Return".
int answerOptions(QDialog* dlg, const Choice& c, Shown* shown = nullptr) {
    auto box = [dlg](const char* name) { return dlg->findChild<QAbstractButton*>(name); };
    if (shown) {
        shown->keepNotes = box("fld_KeepNotes")->isChecked();
        shown->selfBusiness = box("fld_bIncludeSFD")->isChecked();
        shown->keepForms = box("fld_KeepForms")->isChecked();
        shown->withoutData = box("fld_iCopyData_0")->isChecked();
        shown->copyAll = box("fld_iCopyData_1")->isChecked();
        shown->makeCoupled = box("fld_bMakeCoupled")->isChecked();
        shown->title = dlg->windowTitle();
    }
    auto set = [&](const char* name, bool on) {
        if (box(name)->isChecked() != on)
            box(name)->click();
    };
    set("fld_KeepNotes", c.keepNotes);
    set("fld_bIncludeSFD", c.selfBusiness);
    set("fld_KeepForms", c.keepForms);
    box(c.copyAll ? "fld_iCopyData_1" : "fld_iCopyData_0")->click();
    set("fld_bMakeCoupled", c.makeCoupled);
    box("btnImport")->click();
    return dlg->result();
}

} // namespace
Q_DECLARE_METATYPE(Choice)

class TstImportOptions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void presetIsShownAndKept();
    void eachOptionCarriesForward_data();
    void eachOptionCarriesForward();
    void cancelKeepsOnlyTheFolder_data();
    void cancelKeepsOnlyTheFolder();
    void damagedFileOpensNothing();
    void dialogAsTheUserSeesIt();

private:
    QString writePriorYear(PriorYear& py, bool coupled);
    Form_Return* view() const { return m_rig.window->currentReturnView(); }
    // Runs the import command on the file; drive answers the options dialog.
    void importByCommand(const QString& path, const std::function<int(QDialog*)>& drive = {});

    setupfixture::WindowRig m_rig;
};

void TstImportOptions::init() {
    TabWndApp::s_appPurpose = 1;
    TestApp::app()->LastImportPath = CString();
    m_rig.start();
}

void TstImportOptions::cleanup() {
    const QString problems = m_rig.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QString TstImportOptions::writePriorYear(PriorYear& py, bool coupled) {
    QDir(m_rig.dir->path()).mkdir(QStringLiteral("2021"));
    const QString path = m_rig.dir->filePath(QStringLiteral("2021/Tremblay.r21"));
    return writeBytes(path, py.file(coupled)) ? path : QString();
}

void TstImportOptions::importByCommand(const QString& path,
                                       const std::function<int(QDialog*)>& drive) {
    m_rig.prompter->openFile(path);
    if (drive)
        scriptDialog(*m_rig.prompter, drive);
    trigger(m_rig.window, "actionImport_Prior_Year_s_Return");
}

void TstImportOptions::presetIsShownAndKept() {
    PriorYear py;
    const QString path = writePriorYear(py, false);
    Shown shown;
    importByCommand(path, [&](QDialog* dlg) { return answerOptions(dlg, Choice(), &shown); });
    // Only "Keep all tax notes" ticked and "Without any data" chosen.
    QVERIFY(shown.keepNotes);
    QVERIFY(!shown.selfBusiness && !shown.keepForms && !shown.copyAll && !shown.makeCoupled);
    QVERIFY(shown.withoutData);
    QCOMPARE(shown.title, QStringLiteral("Import Prior Year's Return"));

    // Unchanged, the import keeps the notes, drops the slips and the forms that do not carry
    // forward, and keeps of the others only what each carries by itself.
    QCOMPARE(m_rig.window->openReturnCount(), 1);
    QCOMPARE(view()->getTitle(), QStringLiteral("Untitled (unsaved)"));
    IndividualTaxData* main = view()->getFamily()->getMainTaxData();
    QCOMPARE(int(main->GetNoteList().size()), 2);
    QVERIFY(main->GetSlipList().empty());
    QVERIFY(!main->HasForm(4));
    QCOMPARE(main->GetFormData(12, false)->getFloat(TaxData_T776New::L8141), 0.0);
    QCOMPARE(main->GetFormData(7, false)->getFloat(TaxData_Sch7::fContribMarDec), 0.0);
    QVERIFY(!view()->getFamily()->IsCoupledReturn());
    // The ".r21" file is only read.
    QCOMPARE(fileBytes(path), py.file(false));
}

void TstImportOptions::eachOptionCarriesForward_data() {
    QTest::addColumn<bool>("coupledBefore");
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("slips");
    QTest::addColumn<bool>("sch3");
    QTest::addColumn<bool>("t776Whole");
    QTest::addColumn<bool>("sch7Whole");
    QTest::addColumn<bool>("coupledAfter");
    Choice c;
    c.keepNotes = false;
    QTest::newRow("notes dropped") << false << c << 0 << 0 << false << false << false << false;
    c = Choice();
    c.selfBusiness = true;
    QTest::newRow("self-business data") << false << c << 2 << 0 << false << true << false << false;
    c = Choice();
    c.keepForms = true;
    QTest::newRow("keep all forms and slips")
        << false << c << 2 << 2 << true << false << false << false;
    c = Choice();
    c.copyAll = true;
    QTest::newRow("copy all old data") << false << c << 2 << 0 << false << true << true << false;
    c = Choice();
    c.makeCoupled = true;
    QTest::newRow("make coupled") << false << c << 2 << 0 << false << false << false << true;
    QTest::newRow("make coupled, coupled already")
        << true << c << 2 << 0 << false << false << false << true;
    c = Choice();
    QTest::newRow("coupled stays coupled")
        << true << c << 2 << 0 << false << false << false << true;
}

void TstImportOptions::eachOptionCarriesForward() {
    QFETCH(bool, coupledBefore);
    QFETCH(Choice, choice);
    QFETCH(int, notes);
    QFETCH(int, slips);
    QFETCH(bool, sch3);
    QFETCH(bool, t776Whole);
    QFETCH(bool, sch7Whole);
    QFETCH(bool, coupledAfter);
    PriorYear py;
    const QString path = writePriorYear(py, coupledBefore);
    importByCommand(path, [&](QDialog* dlg) { return answerOptions(dlg, choice); });

    QCOMPARE(m_rig.window->openReturnCount(), 1);
    CFamilyTaxData* f = view()->getFamily();
    IndividualTaxData* main = f->getMainTaxData();
    QCOMPARE(int(main->GetNoteList().size()), notes);
    QCOMPARE(int(main->GetSlipList().size()), slips);
    QCOMPARE(main->HasForm(4), sch3);
    // Gross rents are old data the T776 does not carry by itself.
    QVERIFY(py.t776->getFloat(TaxData_T776New::L8141) != 0.0);
    QCOMPARE(main->GetFormData(12, false)->getFloat(TaxData_T776New::L8141) ==
                 py.t776->getFloat(TaxData_T776New::L8141),
             t776Whole);
    QCOMPARE(main->GetFormData(7, false)->getFloat(TaxData_Sch7::fContribMarDec) ==
                 py.sch7->getFloat(TaxData_Sch7::fContribMarDec),
             sch7Whole);
    QCOMPARE(f->IsCoupledReturn(), coupledAfter);
    if (choice.makeCoupled) {
        // Both married; a new spouse comes from the spouse details on Marie's T1.
        QCOMPARE(main->GetMaritalStatus(), 0);
        QCOMPARE(f->getSpouseTaxData()->GetMaritalStatus(), 0);
        QCOMPARE(f->getSpouseTaxData()->GetFirstName(), CString("Jean"));
        QCOMPARE(f->getSpouseTaxData()->GetProvince(), main->GetProvince());
    }
}

void TstImportOptions::cancelKeepsOnlyTheFolder_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Cancel") << "btnCancel";
    QTest::newRow("window closed") << QString();
}

void TstImportOptions::cancelKeepsOnlyTheFolder() {
    QFETCH(QString, button);
    PriorYear py;
    const QString path = writePriorYear(py, false);
    // A return already open stays as it was.
    const QString open = m_rig.dir->filePath(QStringLiteral("Open.r22"));
    std::unique_ptr<CFamilyTaxData> family(uifixture::newFamily(false));
    QVERIFY(saveFamily(*family, open));
    openByCommand(m_rig.window, *m_rig.prompter, open);
    CFamilyTaxData before(0);
    before = *view()->getFamily();

    importByCommand(path, [&](QDialog* dlg) {
        dlg->findChild<QAbstractButton*>("fld_KeepForms")->click();
        if (button.isEmpty())
            dlg->close();
        else
            dlg->findChild<QPushButton*>(button)->click();
        return -1;
    });
    QCOMPARE(m_rig.window->openReturnCount(), 1);
    QVERIFY(*view()->getFamily() == before);
    QCOMPARE(TestApp::app()->LastImportPath.toQString(),
             QDir::toNativeSeparators(QFileInfo(path).canonicalPath()));
}

void TstImportOptions::damagedFileOpensNothing() {
    const QString path = m_rig.dir->filePath(QStringLiteral("Damaged.r21"));
    QVERIFY(writeBytes(path, QByteArray("not a return file at all")));
    m_rig.prompter->openFile(path);
    m_rig.prompter->answer(QMessageBox::Ok);
    m_rig.prompter->answer(QMessageBox::Ok);
    trigger(m_rig.window, "actionImport_Prior_Year_s_Return");
    QCOMPARE(messages(*m_rig.prompter),
             (QStringList{"The file being opened may be damaged, please verify the data after "
                          "opening.",
                          "Import prior year's return file failed, error = -1."}));
    QCOMPARE(m_rig.window->openReturnCount(), 0);
    QVERIFY(TestApp::app()->LastImportPath.IsEmpty());
}

void TstImportOptions::dialogAsTheUserSeesIt() {
    PriorYear py;
    const QString path = writePriorYear(py, false);
    bool drawn = false;
    importByCommand(path, [&](QDialog* dlg) {
        drawn = screenshot(dlg, QStringLiteral("importoptions"));
        return int(QDialog::Rejected);
    });
    QVERIFY(drawn);
}

VARNOOK_TEST_MAIN(TstImportOptions)
#include "tst_importoptions.moc"
