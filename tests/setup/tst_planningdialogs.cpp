// The Optimize and Tax Planning commands of the main window on real returns: the shareable
// amounts wizard, the optimisation dialog and what reaches the open return, and the tax
// planning dialog, which must leave the return exactly as it was.

#include "cfamilytaxdata.h"
#include "creditforms.h"
#include "datashareamtdlg.h"
#include "dlgoptimizereturn.h"
#include "dlgtaxplanning.h"
#include "familyfixtures.h"
#include "form_return.h"
#include "formtypes.h"
#include "formwidgets.h"
#include "mainwindow.h"
#include "schedules.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"
#include "taxdataitems.h"
#include "testapp.h"
#include "uifixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWizard>
#include <QtTest>

#include <memory>

namespace {

// Returns null when the person has no T1032, which the no-T1032 test relies on; the dynamic_cast
// also gives null if the form data is of another type.
TaxData_T1032_New* t1032Of(IndividualTaxData* p) {
    return dynamic_cast<TaxData_T1032_New*>(p->GetFormData(FormType::T1032, false));
}

// The snapshot is built in the same mode as the source and then assigned from it. Tests compare
// the return after a command against it, so it has to be taken before the command runs.
std::unique_ptr<CFamilyTaxData> copyOf(const CFamilyTaxData& f) {
    auto copy = std::make_unique<CFamilyTaxData>(f.getMode());
    *copy = f;
    return copy;
}

// Every field that differs between the two families, as "person form-type field-id" lines.
QStringList differences(CFamilyTaxData& a, CFamilyTaxData& b) {
    // Stays empty when the two families match; each entry names side 0 for the main person or side
    // 1 for the spouse.
    QStringList out;
    const std::pair<IndividualTaxData*, IndividualTaxData*> persons[] = {
        {a.getMainTaxData(), b.getMainTaxData()}, {a.getSpouseTaxData(), b.getSpouseTaxData()}};
    int side = 0;
    for (const auto& p : persons) {
        const auto& la = p.first->GetFormList();
        const auto& lb = p.second->GetFormList();
        // A count mismatch is reported, but the loop below still compares the forms both lists
        // have, pair by pair in list order.
        if (la.size() != lb.size())
            out << QStringLiteral("%1: %2 forms vs %3").arg(side).arg(la.size()).arg(lb.size());
        auto ia = la.begin();
        auto ib = lb.begin();
        for (; ia != la.end() && ib != lb.end(); ++ia, ++ib) {
            const CTaxData_Form* fa = (*ia)->form;
            const CTaxData_Form* fb = (*ib)->form;
            // Forms of different types have unrelated field lists, so their fields are not
            // compared.
            if ((*ia)->formType != (*ib)->formType) {
                out << QStringLiteral("%1: form %2 vs %3")
                           .arg(side)
                           .arg((*ia)->formType)
                           .arg((*ib)->formType);
                continue;
            }
            // Fields are matched by position, up to the shorter list, and reported with the first
            // form's field id.
            for (std::size_t i = 0; i < fa->fields().size() && i < fb->fields().size(); ++i)
                if (!fa->fields()[i]->sameValue(*fb->fields()[i]))
                    out << QStringLiteral("%1: form %2 field %3 (%4 vs %5)")
                               .arg(side)
                               .arg((*ia)->formType)
                               .arg(fa->fields()[i]->id())
                               .arg(fa->fields()[i]->toText(), fb->fields()[i]->toText());
        }
        ++side;
    }
    // The whole-family comparison runs only when no form field differed, so it catches changes the
    // per-form walk cannot see.
    if (out.isEmpty() && !(a == b))
        out << QStringLiteral("families differ outside the forms");
    return out;
}

// The return as it must be after the command: the one before, with, when given, the split
// written into both T1032 forms and the return recalculated.
std::unique_ptr<CFamilyTaxData> expected(const CFamilyTaxData& before, double split = -1.0) {
    // With the default split of -1, the result is an untouched copy that is not recalculated; this
    // is the expectation for commands that must change nothing.
    auto e = copyOf(before);
    if (split >= 0.0) {
        for (IndividualTaxData* p : {e->getMainTaxData(), e->getSpouseTaxData()}) {
            t1032Of(p)->setInt(TaxData_T1032_New::fMember, 1);
            t1032Of(p)->setFloat(TaxData_T1032_New::fSplitAmount, split);
        }
        // The recalculation brings the derived figures in line with the new split, as the
        // command's own recalculation would, so that the field-by-field comparison can match.
        e->Calculate(-1, nullptr);
    }
    return e;
}

// Does nothing unless VARNOOK_SCREENSHOTS names a folder, so ordinary runs write no files.
void saveShot(QWidget* w, const char* name) {
    const QByteArray folder = qgetenv("VARNOOK_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Let the layouts follow the texts set since the window was shown.
    QCoreApplication::sendPostedEvents();
    w->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

// Looks the widget up by object name among all descendants. When it is missing, the warning names
// it before the caller uses the null pointer.
template <class T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qWarning("no widget %s", name);
    return c;
}

// setText alone does not emit editingFinished, so the signal is emitted by hand to run the
// handlers a user's leaving the box would run.
void typeAmount(QLineEdit* e, const QString& text) {
    e->setText(text);
    emit e->editingFinished();
}

} // namespace

// Each test opens a return written to a temporary folder, queues scripted answers for the dialogs
// a command will show, triggers the command's action, and then compares the open return with a
// snapshot. The tests at the end of the class build DlgOptimizeReturn or DlgTaxPlanning directly
// on a family instead.
class TstPlanningDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fixtures::useBuiltModules(); }
    void init();
    void cleanup();

    void optimizeWritesOnlyTheSplit_data();
    void optimizeWritesOnlyTheSplit();
    void optimizeCurrentResultIsTheReturnAsItStands();
    void optimizeCancelLeavesTheReturnAlone_data();
    void optimizeCancelLeavesTheReturnAlone();
    void optimizeWithoutT1032OffersThePensionSplit_data();
    void optimizeWithoutT1032OffersThePensionSplit();
    void optimizeRefusals_data();
    void optimizeRefusals();
    void shareablePageCapsDonations();
    void bestResultShowsTheWrittenSplit_data();
    void bestResultShowsTheWrittenSplit();

    void taxPlanningLeavesTheReturnAlone();
    void taxPlanningMaxima_data();
    void taxPlanningMaxima();
    void taxPlanningWithoutSchedules();
    void taxPlanningDonationBackToZero();

private:
    void open(std::unique_ptr<CFamilyTaxData> family);
    void trigger(const char* action);
    Form_Return* view() const { return m_w->currentReturnView(); }
    CFamilyTaxData* family() const { return view()->getFamily(); }

    // A fresh folder per test row holds the written return file; it is removed in cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the handlers and message-box answers queued by each test; its problems() are checked
    // in cleanup.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    MainWindow* m_w = nullptr;
};

// The main window and prompter are recreated for every test row, so no scripted answer or open
// return carries over between rows.
void TstPlanningDialogs::init() {
    TabWndApp* app = TestApp::app();
    app->m_config.SaveBackup = 0;
    app->m_config.FontSize = "12";
    m_dir.reset(new QTemporaryDir);
    m_prompter.reset(new ScriptedPrompter);
    m_w = MainWindow::getInstance(nullptr);
    app->setMainWidget(m_w);
}

void TstPlanningDialogs::cleanup() {
    // The problems are read before the prompter is reset. The check comes last so that the window
    // and folder are torn down even when it fails.
    const QString problems = m_prompter->problems();
    uifixture::closeMainWindow(m_w);
    m_w = nullptr;
    m_prompter.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// The return goes through a file and the main window's open command, so the view's family is the
// one read back from disk and not the fixture object. A failed check here returns only from this
// helper, but it still fails the test.
void TstPlanningDialogs::open(std::unique_ptr<CFamilyTaxData> fam) {
    const QString path = m_dir->filePath(QStringLiteral("Couple.r22"));
    QCOMPARE(uifixture::writeReturn(*fam, path), 0);
    QString p = path;
    m_w->openReturnFile(p);
    QVERIFY(view());
}

// Finds the menu action by object name, as the main window registers it, and fires it as a click
// would.
void TstPlanningDialogs::trigger(const char* action) {
    auto* a = m_w->findChild<QAction*>(QLatin1String(action));
    QVERIFY(a);
    a->trigger();
}

void TstPlanningDialogs::optimizeWritesOnlyTheSplit_data() {
    // Each entry is "widget name=amount" for the wizard page; the empty row types nothing and
    // leaves only the pension row to share.
    QTest::addColumn<QStringList>("typed"); // widget=amount
    QTest::newRow("pension only") << QStringList{};
    QTest::newRow("interest, gains and donations shared as well")
        << QStringList{"fld_BankInterest_1=3000", "fld_BankInterest_3=1200", "fld_CapGain_2=800",
                       "fld_Donation_1=400",      "fld_Donation_2=900",      "fld_Donation_3=600"};
}

void TstPlanningDialogs::optimizeWritesOnlyTheSplit() {
    QFETCH(QStringList, typed);
    auto fam = fixtures::pensionCouple();
    // Both spouses get 500 of charitable donations on Schedule 9, so the wizard has donation rows
    // to fill. The family is recalculated before it is written.
    for (IndividualTaxData* p : {fam->getMainTaxData(), fam->getSpouseTaxData()})
        dynamic_cast<TaxData_Sch9*>(p->GetFormData(FormType::Sch9, true))
            ->setFloat(TaxData_Sch9::fCharitable, 500.0);
    fam->Calculate(-1, nullptr);
    open(std::move(fam));
    // The snapshot is taken from the family as reopened, so file round-trip effects are part of
    // both sides of the comparison.
    const auto before = copyOf(*family());
    double noSplit[3], shownBest = 0.0;
    QString pensionBox;
    // noSplit holds the three family status figures without a split; only the third is checked
    // below.
    before->GetFamilyReturnStatus(noSplit[0], noSplit[1], noSplit[2]);
    QString bestLine, currentLine;
    // The first handler expects the shareable-amounts wizard. Any other dialog, title or Finish
    // text is rejected, which leaves the return untouched and fails the checks that follow.
    m_prompter->dialog([&typed](QDialog* d) {
        auto* wizard = qobject_cast<QWizard*>(d);
        if (!wizard || wizard->windowTitle() != QLatin1String("Identify Shareable Amounts") ||
            wizard->buttonText(QWizard::FinishButton) != QLatin1String("Optimize"))
            return int(QDialog::Rejected);
        wizard->show();
        // The pension row comes from the transferer's T1032, read only.
        auto* pension = child<DoubleLineEdit>(wizard->currentPage(), "fld_Pension_1");
        // The pension row must be disabled and carry the fixture's 45000.
        if (pension->isEnabled() || qAbs(pension->value() - 45000.0) > 0.001)
            return int(QDialog::Rejected);
        for (const QString& t : typed) {
            // The text before '=' is the widget's object name and the text after it is the amount
            // typed.
            const QStringList kv = t.split('=');
            typeAmount(child<DoubleLineEdit>(wizard->currentPage(), qPrintable(kv[0])), kv[1]);
        }
        saveShot(wizard, "shareamounts.png");
        wizard->button(QWizard::FinishButton)->click();
        // Clicking Finish closes the wizard, and its result becomes the dialog's return value for
        // the command.
        return wizard->result();
    });
    // The second handler reads everything it checks before clicking btnOptimize, because the click
    // closes the dialog.
    m_prompter->dialog([&](QDialog* d) {
        auto* dlg = qobject_cast<DlgOptimizeReturn*>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->show();
        shownBest = dlg->bestPensionSplit();
        pensionBox = child<QLineEdit>(dlg, "edtPension")->text();
        bestLine = child<QLabel>(dlg, "lblFamilyBest")->text();
        currentLine = child<QLabel>(dlg, "lblFamilyResult")->text();
        saveShot(dlg, "optimize.png");
        child<QPushButton>(dlg, "btnOptimize")->click();
        return dlg->result();
    });
    trigger("actionOptimize");

    // A positive best split means the optimisation found something to write, so the return must
    // change.
    QVERIFY(shownBest > 0.0);
    // The Pension box showed the split written, to the cent.
    for (IndividualTaxData* p : {family()->getMainTaxData(), family()->getSpouseTaxData()})
        QCOMPARE(QString::number(t1032Of(p)->getFloat(TaxData_T1032_New::fSplitAmount), 'f', 2),
                 pensionBox);
    // Only the split changed, field by field.
    auto want = expected(*before, shownBest);
    // Everything but the two T1032 splits and what recalculation derives from them must match the
    // snapshot.
    const QStringList diff = differences(*family(), *want);
    QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    double after[3];
    family()->GetFamilyReturnStatus(after[0], after[1], after[2]);
    // The written split must lower the third family figure by more than 1000 against the return
    // without a split.
    QVERIFY2(after[2] < noSplit[2] - 1000.0,
             qPrintable(QStringLiteral("%1 vs %2").arg(after[2]).arg(noSplit[2])));
    // The dialog showed the family's result at the best split (with the shared amounts as the
    // optimisation placed them, which never reach the return) and the current one.
    if (typed.isEmpty())
        QCOMPARE(bestLine, family()->GetFamilyReturnStatusString().toQString());
    // The current line shows the return as it was when the dialog opened, not the result after the
    // split.
    QCOMPARE(currentLine, before->GetFamilyReturnStatusString().toQString());
    // Writing the split marks the view changed, unlike the cancel paths below.
    QVERIFY(view()->isChanged());
}

// "Current Result" is the return as it stands, whatever the sliders do; the sliders' figures
// stand under their own heading, and the best result stays as the optimisation found it.
void TstPlanningDialogs::optimizeCurrentResultIsTheReturnAsItStands() {
    open(fixtures::pensionCouple());
    // The three status strings the dialog's current-result labels must keep, whatever the sliders
    // do.
    const QString family0 = family()->GetFamilyReturnStatusString().toQString();
    const QString first0 = family()->getMainTaxData()->GetReturnStatusString(0).toQString();
    const QString second0 = family()->getSpouseTaxData()->GetReturnStatusString(0).toQString();
    struct Shown {
        QString family, first, second, best, sliders, slidersTitle;
    } atOpen, moved;
    auto read = [](QDialog* d, Shown& s) {
        s.family = child<QLabel>(d, "lblFamilyResult")->text();
        s.first = child<QLabel>(d, "lblResult1")->text();
        s.second = child<QLabel>(d, "lblResult2")->text();
        s.best = child<QLabel>(d, "lblFamilyBest")->text();
        s.sliders = child<QLabel>(d, "lblFamilySlider")->text();
        s.slidersTitle = child<QLabel>(d, "lblSliderResultTitle")->text();
    };
    double best = 0.0;
    // The wizard is accepted untouched, so the optimisation runs on the default shareable amounts.
    m_prompter->dialog([](QDialog*) { return int(QDialog::Accepted); });
    m_prompter->dialog([&](QDialog* d) {
        d->show();
        best = qobject_cast<DlgOptimizeReturn*>(d)->bestPensionSplit();
        read(d, atOpen);
        // Since best exceeds 1000, as checked below, moving the slider to 1000 is a real move away
        // from the best split.
        child<QSlider>(d, "sldPensionSplit")->setValue(1000);
        read(d, moved);
        child<QPushButton>(d, "btnClose")->click();
        return d->result();
    });
    trigger("actionOptimize");

    QCOMPARE(atOpen.family, family0);
    QCOMPARE(atOpen.first, first0);
    QCOMPARE(atOpen.second, second0);
    // The optimisation found a better split than the return's.
    QVERIFY(best > 1000.0);
    QVERIFY2(atOpen.best != atOpen.family, qPrintable(atOpen.best));
    // The sliders start at the best split, so their title shows it to the cent before any move.
    QCOMPARE(atOpen.slidersTitle, QStringLiteral("Result at the sliders: pension split = [%1]")
                                      .arg(QString::number(best, 'f', 2)));
    // Moving a slider moves only the sliders' figures.
    QCOMPARE(moved.family, family0);
    QCOMPARE(moved.first, first0);
    QCOMPARE(moved.best, atOpen.best);
    QCOMPARE(moved.slidersTitle,
             QStringLiteral("Result at the sliders: pension split = [1000.00]"));
    QVERIFY(moved.sliders != atOpen.sliders);
}

void TstPlanningDialogs::optimizeCancelLeavesTheReturnAlone_data() {
    QTest::addColumn<bool>("atWizard");
    QTest::newRow("wizard cancelled") << true;
    QTest::newRow("No Change and Close") << false;
}

// Only "Set T1032 and Close" changes the return: looking at the optimisation adds no form and
// leaves the return unchanged, so closing it asks nothing.
void TstPlanningDialogs::optimizeCancelLeavesTheReturnAlone() {
    QFETCH(bool, atWizard);
    open(fixtures::pensionCouple());
    const auto before = copyOf(*family());
    // The fixture has no Schedule 9, so the checks after the command show the optimisation added
    // none.
    QCOMPARE(family()->getMainTaxData()->GetCountOfForm(FormType::Sch9), 0);
    QVERIFY(!view()->isChanged());
    if (atWizard) {
        // A rejected wizard ends the command before the optimisation dialog exists, so only one
        // handler is queued.
        m_prompter->dialog([](QDialog*) { return int(QDialog::Rejected); });
    } else {
        m_prompter->dialog([](QDialog*) { return int(QDialog::Accepted); });
        m_prompter->dialog([](QDialog* d) {
            d->show();
            // Sliders move the copy only.
            child<QSlider>(d, "sldPensionSplit")->setValue(1000);
            child<QPushButton>(d, "btnClose")->click();
            return d->result();
        });
    }
    trigger("actionOptimize");
    // Without a split the expectation is the plain snapshot, so any recalculation difference would
    // show up here too.
    auto want = expected(*before);
    const QStringList diff = differences(*family(), *want);
    QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    QCOMPARE(family()->getMainTaxData()->GetCountOfForm(FormType::Sch9), 0);
    QCOMPARE(family()->getSpouseTaxData()->GetCountOfForm(FormType::Sch9), 0);
    // Both the view's flag and the window's modified mark must stay clear, so closing asks
    // nothing.
    QVERIFY(!view()->isChanged());
    QVERIFY(!m_w->isWindowModified());
}

void TstPlanningDialogs::optimizeWithoutT1032OffersThePensionSplit_data() {
    QTest::addColumn<bool>("set");
    QTest::newRow("Set T1032 and Close") << true;
    QTest::newRow("No Change and Close") << false;
}

// A couple with 30,000 of pension and no T1032 yet: the optimisation offers the split all the
// same, finds the whole splittable half (the pensioner's other income keeps every dollar moved
// worth it), and only setting it gives both spouses the form.
void TstPlanningDialogs::optimizeWithoutT1032OffersThePensionSplit() {
    QFETCH(bool, set);
    // The T4A slip carries 30000 of pension for the main person, who also has 70000 of employment
    // income; the spouse has 25000.
    auto fam = fixtures::newFamily(true, 9);
    fixtures::addSlip(*fam->getMainTaxData(), SlipType::T4A, {{16, 30000.0}}, "Pension Plan");
    fixtures::addT4(*fam->getMainTaxData(), 70000.0, "Maple Works");
    fixtures::addT4(*fam->getSpouseTaxData(), 25000.0, "Birch Works");
    fam->Calculate(-1, nullptr);
    open(std::move(fam));
    // Neither spouse starts with a T1032, which is what this test needs.
    QVERIFY(!t1032Of(family()->getMainTaxData()) && !t1032Of(family()->getSpouseTaxData()));
    const auto before = copyOf(*family());
    double offered = -1.0, best = -1.0;
    QString bestTitle;
    m_prompter->dialog([&offered](QDialog* d) {
        auto* wizard = qobject_cast<QWizard*>(d);
        if (!wizard)
            return int(QDialog::Rejected);
        wizard->show();
        offered = child<DoubleLineEdit>(wizard->currentPage(), "fld_Pension_1")->value();
        wizard->button(QWizard::FinishButton)->click();
        return wizard->result();
    });
    m_prompter->dialog([&](QDialog* d) {
        auto* dlg = qobject_cast<DlgOptimizeReturn*>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->show();
        best = dlg->bestPensionSplit();
        bestTitle = child<QLabel>(dlg, "lblBestResultTitle")->text();
        child<QPushButton>(dlg, set ? "btnOptimize" : "btnClose")->click();
        return dlg->result();
    });
    trigger("actionOptimize");
    // The wizard offers half the 30000 pension as the splittable amount.
    QCOMPARE(offered, 15000.0);
    // The search reaches its bound: the whole half is the best split here.
    QCOMPARE(best, 15000.0);
    QCOMPARE(bestTitle, QStringLiteral("Best Result: pension split = [15000.00]"));

    TaxData_T1032_New* mine = t1032Of(family()->getMainTaxData());
    TaxData_T1032_New* theirs = t1032Of(family()->getSpouseTaxData());
    // Closing without setting must leave the return exactly as opened: no T1032 for either spouse
    // and no change mark.
    if (!set) {
        QVERIFY(!mine && !theirs);
        const QStringList diff = differences(*family(), *before);
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
        QVERIFY(!view()->isChanged());
        return;
    }
    QVERIFY(mine && theirs);
    // The pensioner transfers, the spouse receives, both hold the split.
    QCOMPARE(mine->getInt(TaxData_T1032_New::fRole), 0);
    QCOMPARE(theirs->getInt(TaxData_T1032_New::fRole), 1);
    QCOMPARE(mine->getFloat(TaxData_T1032_New::fSplitAmount), 15000.0);
    QCOMPARE(theirs->getFloat(TaxData_T1032_New::fSplitAmount), 15000.0);
    double was[3], now[3];
    before->GetFamilyReturnStatus(was[0], was[1], was[2]);
    family()->GetFamilyReturnStatus(now[0], now[1], now[2]);
    // The written split must lower the third family figure by more than 100.
    QVERIFY2(now[2] < was[2] - 100.0,
             qPrintable(QStringLiteral("%1 vs %2").arg(now[2]).arg(was[2])));
    QVERIFY(view()->isChanged());
    // The form tree lists the new form.
    auto* tree = view()->findChild<QTreeWidget*>(QStringLiteral("treeFolderView"));
    QVERIFY(!tree->findItems(QStringLiteral("T1032"), Qt::MatchStartsWith | Qt::MatchRecursive)
                 .isEmpty());
}

void TstPlanningDialogs::optimizeRefusals_data() {
    QTest::addColumn<bool>("coupled");
    QTest::addColumn<QString>("message");
    QTest::newRow("not coupled")
        << false
        << "Right now, optimize function is only targeted coupled tax return for "
           "married/common-law tax returns.";
    QTest::newRow("no transferer") << true
                                   << "Please answer who is the pension transferer in form "
                                      "T1032 first.";
}

void TstPlanningDialogs::optimizeRefusals() {
    QFETCH(bool, coupled);
    QFETCH(QString, message);
    // The uncoupled row uses a single-person family. The coupled row sets the main person's fRole
    // to 1, the state whose message the second row expects.
    auto fam = coupled ? fixtures::pensionCouple() : fixtures::newFamily(false);
    if (coupled)
        t1032Of(fam->getMainTaxData())->setInt(TaxData_T1032_New::fRole, 1);
    open(std::move(fam));
    const auto before = copyOf(*family());
    // One Ok answer is queued; the texts check requires exactly one message box, with exactly that
    // text.
    m_prompter->answer(QMessageBox::Ok);
    trigger("actionOptimize");
    QCOMPARE(m_prompter->texts(), QStringList{message});
    // A refusal must leave every field of the return as it was.
    const QStringList diff = differences(*family(), *before);
    QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
}

void TstPlanningDialogs::shareablePageCapsDonations() {
    auto fam = fixtures::pensionCouple();
    // Only the main person claims donations, 300 of them, so the page's cap for that row is 300.
    dynamic_cast<TaxData_Sch9*>(fam->getMainTaxData()->GetFormData(FormType::Sch9, true))
        ->setFloat(TaxData_Sch9::fCharitable, 300.0);
    fam->Calculate(-1, nullptr);
    open(std::move(fam));
    double movable = -1.0, joint = -1.0, claimed = -1.0;
    // The handler returns Rejected without clicking anything, so the command ends at the wizard
    // and only the page's behaviour is checked.
    m_prompter->dialog([&](QDialog* d) {
        auto* wizard = qobject_cast<QWizard*>(d);
        wizard->show();
        QWidget* page = wizard->currentPage();
        // The claimed amount is read before typing, so it shows the return's own figure.
        claimed = child<DoubleLineEdit>(page, "fld_Donation_1_Claimed")->value();
        typeAmount(child<DoubleLineEdit>(page, "fld_Donation_1"), QStringLiteral("500"));
        typeAmount(child<DoubleLineEdit>(page, "fld_Donation_3"), QStringLiteral("500"));
        movable = child<DoubleLineEdit>(page, "fld_Donation_1")->value();
        joint = child<DoubleLineEdit>(page, "fld_Donation_3")->value();
        return int(QDialog::Rejected);
    });
    trigger("actionOptimize");
    QCOMPARE(claimed, 300.0);
    QCOMPARE(movable, 300.0); // cut back to what is claimed
    QCOMPARE(joint, 500.0);   // joint amounts have no cap
}

void TstPlanningDialogs::bestResultShowsTheWrittenSplit_data() {
    QTest::addColumn<double>("best");
    QTest::addColumn<QString>("shown");
    // 250.5 shows as "250.50" in the box but sits at 250 on the whole-dollar slider.
    QTest::newRow("between whole dollars") << 250.5 << "250.50";
    // A split the search found in steps of a tenth, as the sum leaves it.
    QTest::newRow("as the search leaves it") << 13.949999999999747 << "13.95";
    QTest::newRow("whole dollars") << 250.0 << "250.00";
}

// The Pension box shows the split that "Set T1032 and Close" writes, to the cent, and the copy
// stands at it; the slider, in whole dollars, stands at the split's dollar.
void TstPlanningDialogs::bestResultShowsTheWrittenSplit() {
    QFETCH(double, best);
    QFETCH(QString, shown);
    // The copy is set to the best split and recalculated, standing as the optimisation would leave
    // it, before the dialog is built on it.
    auto copy = fixtures::pensionCouple();
    for (IndividualTaxData* p : {copy->getMainTaxData(), copy->getSpouseTaxData()})
        t1032Of(p)->setFloat(TaxData_T1032_New::fSplitAmount, best);
    copy->Calculate(-1, nullptr);
    const QString atBest = copy->GetFamilyReturnStatusString().toQString();
    // Only the pension amount is set on the shareable data, so it alone bounds the slider.
    DataShareAmtDlg data;
    data.fld_Pension_1.set(45000.0);
    // The dialog is built directly, outside the main window, so no prompter handler is involved
    // and its changes reach only the copy.
    DlgOptimizeReturn dlg(copy.get(), &data, nullptr);
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Optimize Tax Return"));
    QCOMPARE(child<QLabel>(&dlg, "lblBestResultTitle")->text(),
             QStringLiteral("Best Result: pension split = [%1]").arg(shown));
    // The slider truncates the split: 13.949999999999747 gives 13 and 250.5 gives 250.
    QCOMPARE(child<QSlider>(&dlg, "sldPensionSplit")->value(), int(best));
    // The box rounds to two decimals, so 13.949999999999747 shows as "13.95", the cent that is
    // written.
    QCOMPARE(child<QLineEdit>(&dlg, "edtPension")->text(), shown);
    // An exact comparison, since opening the dialog must not round the split held in the copy.
    QVERIFY(t1032Of(copy->getMainTaxData())->getFloat(TaxData_T1032_New::fSplitAmount) == best);
    QCOMPARE(child<QLabel>(&dlg, "lblSliderResultTitle")->text(),
             QStringLiteral("Result at the sliders: pension split = [%1]").arg(shown));
    // What is written is that split, and the best lines are those of it.
    QVERIFY(dlg.bestPensionSplit() == best);
    QCOMPARE(child<QLabel>(&dlg, "lblFamilyBest")->text(), atBest);
    QCOMPARE(child<QLabel>(&dlg, "lblMaxPension")->text(), QStringLiteral("45000.00"));
    // The slider's range runs to the 45000 pension set on the shareable data.
    QCOMPARE(child<QSlider>(&dlg, "sldPensionSplit")->maximum(), 45000);

    // A slider move recalculates the copy at whole dollars; Re-Calculate and the slider back at
    // the best split's dollar both go back to the best split.
    child<QSlider>(&dlg, "sldPensionSplit")->setValue(1000);
    // The slider move writes its whole-dollar value into the copy's T1032.
    QCOMPARE(t1032Of(copy->getSpouseTaxData())->getFloat(TaxData_T1032_New::fSplitAmount), 1000.0);
    QCOMPARE(child<QLineEdit>(&dlg, "edtPension")->text(), QStringLiteral("1000.00"));
    // Re-Calculate restores both the slider and the box to the best split.
    child<QPushButton>(&dlg, "btnReCalc")->click();
    QCOMPARE(child<QSlider>(&dlg, "sldPensionSplit")->value(), int(best));
    QCOMPARE(child<QLineEdit>(&dlg, "edtPension")->text(), shown);
    QVERIFY(t1032Of(copy->getMainTaxData())->getFloat(TaxData_T1032_New::fSplitAmount) == best);
    child<QSlider>(&dlg, "sldPensionSplit")->setValue(1000);
    // Returning the slider to int(best), for example 250 for 250.5, restores the exact split 250.5
    // and not 250.
    child<QSlider>(&dlg, "sldPensionSplit")->setValue(int(best));
    QCOMPARE(child<QLineEdit>(&dlg, "edtPension")->text(), shown);
    QVERIFY(t1032Of(copy->getSpouseTaxData())->getFloat(TaxData_T1032_New::fSplitAmount) == best);
    QVERIFY(dlg.bestPensionSplit() == best);
}

void TstPlanningDialogs::taxPlanningLeavesTheReturnAlone() {
    auto fam = fixtures::pensionCouple();
    // A limit of 12000.4 is used, and the RRSP maximum box shows it as "12000".
    auto* sch7 = fam->getMainTaxData()->GetFormData(FormType::Sch7, true);
    sch7->setFloat(TaxData_Sch7::fLimit, 12000.4);
    fam->Calculate(-1, nullptr);
    open(std::move(fam));
    // The return is serialised before the dialog opens, so the final comparison is byte for byte.
    const QByteArray before = fixtures::writeFamily(*family());
    const bool changedBefore = view()->isChanged();
    QStringList beforeLines, afterLines;
    QString rrspShown;
    m_prompter->dialog([&](QDialog* d) {
        if (d->windowTitle() != QLatin1String("Tax Planning"))
            return int(QDialog::Rejected);
        d->show();
        rrspShown = child<QLineEdit>(d, "edtRRSPMax")->text();
        // The income maximum is raised first; taxPlanningMaxima shows the slider's range follows
        // the typed maximum, so 20000 must be reachable before the slider moves.
        typeAmount(child<QLineEdit>(d, "edtIncomeMax"), QStringLiteral("20000"));
        child<QSlider>(d, "sldIncome")->setValue(20000);
        child<QSlider>(d, "sldRRSP")->setValue(12000);
        // The _2 labels are read as the before results and the _1 labels as the after results;
        // each triple holds the person, the spouse and the family.
        for (const char* n : {"lblResult1_2", "lblResult2_2", "lblResult3_2"})
            beforeLines << child<QLabel>(d, n)->text();
        for (const char* n : {"lblResult1_1", "lblResult2_1", "lblResult3_1"})
            afterLines << child<QLabel>(d, n)->text();
        saveShot(d, "taxplanning.png");
        // The dialog is closed by rejecting it, with no save button, so nothing may reach the
        // return.
        d->reject();
        return d->result();
    });
    trigger("actionTax_Planning");
    QCOMPARE(rrspShown, QStringLiteral("12000"));
    QCOMPARE(beforeLines.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!beforeLines[i].isEmpty() && !afterLines[i].isEmpty());
    // The person planned for and the family change; the spouse's line is there as well.
    QVERIFY2(beforeLines[0] != afterLines[0], qPrintable(afterLines[0]));
    QVERIFY2(beforeLines[2] != afterLines[2], qPrintable(afterLines[2]));
    // The spouse's line is present, starting with the spouse's name.
    QVERIFY(afterLines[1].startsWith(QLatin1String("John Smith - ")));
    QVERIFY(beforeLines[2].startsWith(QLatin1String("Family Result - ")));
    QCOMPARE(fixtures::writeFamily(*family()), before);
    // The change mark must be what it was before the dialog opened, whatever it was.
    QCOMPARE(view()->isChanged(), changedBefore);
}

void TstPlanningDialogs::taxPlanningMaxima_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("sliderMax");
    // 1000.7 rounds to "1001" in the box, while the slider's maximum truncates to 1000.
    QTest::newRow("cents round in the line, truncate on the slider") << "1000.7"
                                                                     << "1001" << 1000;
    QTest::newRow("negative") << "-50"
                              << "0" << 0;
    QTest::newRow("not a number") << "12abc"
                                  << "0" << 0;
    QTest::newRow("whole") << "2500"
                           << "2500" << 2500;
}

void TstPlanningDialogs::taxPlanningMaxima() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, sliderMax);
    auto fam = fixtures::newFamily(false);
    fixtures::addT4(*fam->getMainTaxData(), 40000.0);
    fam->Calculate(-1, nullptr);
    // The dialog works on fam itself, so the deduction the slider sets can be read back from the
    // main form.
    DlgTaxPlanning dlg(fam.get(), nullptr);
    auto* slider = child<QSlider>(&dlg, "sldDeduction");
    // A larger maximum keeps the amount; a smaller one lowers it and recalculates.
    typeAmount(child<QLineEdit>(&dlg, "edtDeductionMax"), QStringLiteral("3000"));
    slider->setValue(3000);
    QCOMPARE(child<QLabel>(&dlg, "lblCurDeduction")->text(), QStringLiteral("3000"));
    typeAmount(child<QLineEdit>(&dlg, "edtDeductionMax"), typed);
    QCOMPARE(child<QLineEdit>(&dlg, "edtDeductionMax")->text(), shown);
    QCOMPARE(slider->maximum(), sliderMax);
    // For 1000.7, the slider maximum is 1000, so the value and fPlanningDeduction both become
    // min(3000, 1000) = 1000.
    QCOMPARE(slider->value(), qMin(3000, sliderMax));
    QCOMPARE(fam->getMainTaxData()->GetMainFormData()->getFloat(TaxData_T1New::fPlanningDeduction),
             double(qMin(3000, sliderMax)));
}

void TstPlanningDialogs::taxPlanningWithoutSchedules() {
    auto fam = fixtures::newFamily(false);
    fixtures::addT4(*fam->getMainTaxData(), 40000.0);
    fam->Calculate(-1, nullptr);
    DlgTaxPlanning dlg(fam.get(), nullptr);
    // Without Schedules 7 and 9 every maximum starts at 0, and so does every slider's range.
    for (const char* n : {"edtRRSPMax", "edtDonationMax", "edtIncomeMax", "edtDeductionMax"})
        QCOMPARE(child<QLineEdit>(&dlg, n)->text(), QStringLiteral("0"));
    for (const char* n : {"sldRRSP", "sldDonation", "sldIncome", "sldDeduction"})
        QCOMPARE(child<QSlider>(&dlg, n)->maximum(), 0);
    // Before anything moves, the after result equals the before result.
    QCOMPARE(child<QLabel>(&dlg, "lblResult1_1")->text(),
             child<QLabel>(&dlg, "lblResult1_2")->text());
    QVERIFY(child<QLabel>(&dlg, "lblResult1_1")->text().startsWith(QLatin1String("Mary Smith - ")));
    // Uncoupled: only the person's lines.
    for (const char* n : {"lblResult2_1", "lblResult3_1", "lblResult2_2", "lblResult3_2"})
        QVERIFY(child<QLabel>(&dlg, n)->text().isEmpty());
    // The first move writes a Schedule 7 into the copy, even from the income row.
    typeAmount(child<QLineEdit>(&dlg, "edtIncomeMax"), QStringLiteral("1500"));
    child<QSlider>(&dlg, "sldIncome")->setValue(1500);
    QCOMPARE(child<QLabel>(&dlg, "lblCurIncome")->text(), QStringLiteral("1500"));
    // A move of the income slider adds a Schedule 7 to the family but no Schedule 9.
    QCOMPARE(fam->getMainTaxData()->GetCountOfForm(FormType::Sch7), 1);
    QCOMPARE(fam->getMainTaxData()->GetCountOfForm(FormType::Sch9), 0);
    QVERIFY(child<QLabel>(&dlg, "lblResult1_1")->text() !=
            child<QLabel>(&dlg, "lblResult1_2")->text());
}

// Sliding the donation back to 0 takes it out of the After results, without creating a
// Schedule 9 where there was none.
void TstPlanningDialogs::taxPlanningDonationBackToZero() {
    auto fam = fixtures::newFamily(false);
    fixtures::addT4(*fam->getMainTaxData(), 60000.0);
    // The family holds a 1000 donation on Schedule 9, which becomes the donation row's maximum and
    // starting value.
    fam->GetFormData(FormType::Sch9, true)->setFloat(TaxData_Sch9::fCharitable, 1000.0);
    fam->Calculate(-1, nullptr);
    // The reference is the same return with the donation zeroed and recalculated; its status is
    // what the after line must show at 0.
    auto without = copyOf(*fam);
    without->GetFormData(FormType::Sch9, false)->setFloat(TaxData_Sch9::fCharitable, 0.0);
    without->Calculate(-1, nullptr);
    const QString zeroDonation = without->getMainTaxData()->GetReturnStatusString(0).toQString();

    DlgTaxPlanning dlg(fam.get(), nullptr);
    QCOMPARE(child<QLineEdit>(&dlg, "edtDonationMax")->text(), QStringLiteral("1000"));
    auto* slider = child<QSlider>(&dlg, "sldDonation");
    QCOMPARE(slider->value(), 1000);
    // The slider goes by way of 400 before reaching 0, so the zero arrives from a changed amount
    // and not from the start.
    slider->setValue(400);
    slider->setValue(0);
    QCOMPARE(child<QLabel>(&dlg, "lblCurDonation")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(&dlg, "lblResult1_1")->text(),
             QStringLiteral("Mary Smith - ") + zeroDonation);
    // The existing Schedule 9 stays as one form; sliding to 0 does not remove or duplicate it.
    QCOMPARE(fam->getMainTaxData()->GetCountOfForm(FormType::Sch9), 1);

    // A family with no Schedule 9. Deduction moves, including a move to 0 and a move after raising
    // the maximum, must not create one.
    auto bare = fixtures::newFamily(false);
    fixtures::addT4(*bare->getMainTaxData(), 60000.0);
    bare->Calculate(-1, nullptr);
    DlgTaxPlanning plain(bare.get(), nullptr);
    child<QSlider>(&plain, "sldDeduction")->setValue(0);
    typeAmount(child<QLineEdit>(&plain, "edtDeductionMax"), QStringLiteral("100"));
    child<QSlider>(&plain, "sldDeduction")->setValue(100);
    QCOMPARE(bare->getMainTaxData()->GetCountOfForm(FormType::Sch9), 0);
}

VARNOOK_TEST_MAIN(TstPlanningDialogs)
#include "tst_planningdialogs.moc"
