// The Validate command of the main window and the return view's validation drivers, on real
// returns opened from files, with the result dialog offscreen.

#include "authforms.h"
#include "cfamilytaxdata.h"
#include "creditforms.h"
#include "dlgvalidationmsgs.h"
#include "familyfixtures.h"
#include "form_return.h"
#include "formtypes.h"
#include "individualtaxdata.h"
#include "mainwindow.h"
#include "modelsettings.h"
#include "picture.h"
#include "scriptedprompter.h"
#include "secretstore.h"
#include "slips.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"
#include "testapp.h"
#include "uifixture.h"
#include "validationfixture.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace uifixture;

using vfix::addFormObject;
using vfix::addSlipObject;
using vfix::Checked;

namespace {

// What the test saw of a result dialog.
struct Shown {
    QString title;
    QSize size;
    QStringList tabs;
    QList<QStringList> lines;
};

Shown inspect(QDialog* d) {
    Shown s;
    s.title = d->windowTitle();
    s.size = d->size();
    auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("tabPeople"));
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        s.tabs << tabs->tabText(i);
        QStringList lines;
        auto* area = qobject_cast<QScrollArea*>(tabs->widget(i));
        auto* list = area ? qobject_cast<QListWidget*>(area->widget()) : nullptr;
        for (int j = 0; list && j < list->count(); ++j)
            lines << list->item(j)->text();
        s.lines << lines;
    }
    return s;
}

// Gives a person's T4 slips what the slip check asks for, so that they raise nothing.
void completeT4s(IndividualTaxData& p) {
    for (STRUCT_SLIPDATA_ITEM_2004* item : p.GetSlipList())
        if (item->slipType == SlipType::T4)
            item->slip->setInt(CSlipData_T4::fProvince, 9);
}

// A T4 slip check error: no province of employment.
void breakT4s(IndividualTaxData& p) {
    for (STRUCT_SLIPDATA_ITEM_2004* item : p.GetSlipList())
        if (item->slipType == SlipType::T4)
            item->slip->setInt(CSlipData_T4::fProvince, 0);
}

const QString kPasses = "This tax return passes validation check, there are no errors found.\n\n"
                        "Do you want to view the warning message?";
const QString kAskErrors =
    "This return contains validation errors. Do you want to view the validation errors?";
const QString kFormAskErrors =
    "Form contains validation errors. Do you want to view the validation errors?";
const QString kFormPasses = "Form passes validation check, there are no errors found.";

} // namespace

class TstValidateCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void coupledShowsTheCurrentPersonFirst_data();
    void coupledShowsTheCurrentPersonFirst();
    void problemsOnlyOnTheSpouseSide();
    void longLinesWrapAtTheDialogsWidth_data();
    void longLinesWrapAtTheDialogsWidth();
    void noProblems_data();
    void noProblems();
    void askErrorsFirst_data();
    void askErrorsFirst();
    void mailingAddressPartsListed_data();
    void mailingAddressPartsListed();
    void validateForm_data();
    void validateForm();
    void lostPasswordIsExplained_data();
    void lostPasswordIsExplained();
    void cleanValidationChangesNothing_data();
    void cleanValidationChangesNothing();

private:
    // Opens the Tremblays' return from a file; edit changes the taxpayer's T1 before it is
    // written.
    Form_Return* open(bool coupled, const std::function<void(TaxData_T1New&)>& edit = {});
    // Opens the family, with what the checks ask for, from a file.
    Form_Return* open(CFamilyTaxData& family, const std::function<void(TaxData_T1New&)>& edit = {});
    QAction* validateAction() const {
        return m_w->findChild<QAction*>(QStringLiteral("actionValidate_Return"));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<MainWindow> m_w;
};

void TstValidateCommand::init() {
    // Preferences that the return-level checks accept.
    TestApp::app()->m_config.BusinessEFileNum = "12345";
    TestApp::app()->m_config.BusinessEFilePassword = "secret77";
    m_dir.reset(new QTemporaryDir);
    m_prompter.reset(new ScriptedPrompter);
    m_w.reset(new MainWindow(TestApp::app(), nullptr));
    m_w->resize(1270, 760);
    m_w->show();
}

void TstValidateCommand::cleanup() {
    const QString problems = m_prompter->problems();
    closeMainWindow(m_w.release());
    m_prompter.reset();
    m_dir.reset();
    TestApp::app()->m_config.BusinessEFileNum = CString();
    TestApp::app()->m_config.BusinessEFilePassword = CString();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

Form_Return* TstValidateCommand::open(bool coupled,
                                      const std::function<void(TaxData_T1New&)>& edit) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(coupled));
    return open(*family, edit);
}

Form_Return* TstValidateCommand::open(CFamilyTaxData& family,
                                      const std::function<void(TaxData_T1New&)>& edit) {
    // The document control numbers EFILE sends, so the T183s raise nothing, and the mailing
    // address the filed return carries.
    for (IndividualTaxData* p : {family.getMainTaxData(), family.getSpouseTaxData()}) {
        if (CTaxData_Form* t183 = p->GetFormData(FormType::T183, false))
            t183->setText(TaxData_T183New::fDCN, "D1234567");
        if (TaxData_T1New* t1 = p->GetMainFormData()) {
            t1->setText(TaxData_T1New::fStreet, "12 Main St");
            t1->setText(TaxData_T1New::fCity, "Ottawa");
            t1->setInt(TaxData_T1New::fMailProvince, 9);
            t1->setText(TaxData_T1New::fPostalCode, "K1A 0B1");
        }
    }
    if (edit)
        edit(*family.getMainTaxData()->GetMainFormData());
    QString path = m_dir->filePath(QStringLiteral("Tremblay.r22"));
    if (writeReturn(family, path) != 0)
        return nullptr;
    m_w->openReturnFile(path);
    return m_w->currentReturnView();
}

void TstValidateCommand::coupledShowsTheCurrentPersonFirst_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("main taxpayer")
        << int(CFamilyTaxData::kCurMain) << QStringList{"Alice Tremblay", "Bob Tremblay"};
    QTest::newRow("spouse") << int(CFamilyTaxData::kCurSpouse)
                            << QStringList{"Bob Tremblay", "Alice Tremblay"};
}

void TstValidateCommand::coupledShowsTheCurrentPersonFirst() {
    QFETCH(int, current);
    QFETCH(QStringList, tabs);

    Form_Return* view = open(true);
    QVERIFY(view);
    CFamilyTaxData* family = view->getFamily();
    for (IndividualTaxData* p : {family->getMainTaxData(), family->getSpouseTaxData()})
        breakT4s(*p);
    // A form check that fails on the main taxpayer's side only.
    addFormObject(*family->getMainTaxData(),
                  new Checked<CTaxData_T1DD>(1, {"Please enter the bank account number."}));
    family->setCurIndv(current);

    // The command asks nothing before the dialog.
    Shown shown;
    bool grabbed = false;
    m_prompter->dialog([&](QDialog* d) {
        shown = inspect(d);
        // The picture of the dialog; set VARNOOK_SCREENSHOT_DIR to keep it.
        d->show();
        QCoreApplication::processEvents();
        const QPixmap shot = d->grab();
        grabbed = !shot.isNull() && shot.size() == QSize(750, 650);
        const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
        if (!keep.isEmpty() && current == CFamilyTaxData::kCurMain)
            shot.save(QDir(keep).filePath(QStringLiteral("validation-coupled.png")));
        d->hide();
        return int(QDialog::Accepted);
    });
    validateAction()->trigger();

    QCOMPARE(shown.title, QStringLiteral("Validation Result"));
    QCOMPARE(shown.size, QSize(750, 650));
    QCOMPARE(shown.tabs, tabs);
    QVERIFY(grabbed);
    // Each tab is its own person's: the T4 check on both, the form check on Alice's.
    const int alice = tabs.indexOf("Alice Tremblay");
    const int bob = tabs.indexOf("Bob Tremblay");
    QVERIFY(shown.lines.at(alice).contains(" 1 - Please enter the bank account number."));
    QVERIFY(!shown.lines.at(bob).contains(" 1 - Please enter the bank account number."));
    for (const QStringList& lines : shown.lines) {
        QCOMPARE(lines.value(0), QStringLiteral("------- Tax Slips -------"));
        QVERIFY(lines.contains(
            " 1 - Province of employment (box 10) is missing or invalid in T4 slip."));
    }
    // The result is the sum of both sides.
    m_prompter->dialog([](QDialog*) { return 0; });
    QVERIFY(view->ValidateTaxReturn(1, false, false) >= 3);
}

void TstValidateCommand::problemsOnlyOnTheSpouseSide() {
    Form_Return* view = open(true);
    QVERIFY(view);
    CFamilyTaxData* family = view->getFamily();
    completeT4s(*family->getMainTaxData());
    breakT4s(*family->getSpouseTaxData());
    // Only Alice claims the spouse amount, so the couple's checks find nothing on her side.
    family->getSpouseTaxData()->GetMainFormData()->setFloat(TaxData_T1New::L303, 0.0);

    Shown shown;
    m_prompter->dialog([&](QDialog* d) {
        shown = inspect(d);
        return 0;
    });
    QVERIFY(view->ValidateTaxReturn(1, true, false) > 0);
    QCOMPARE(shown.tabs, (QStringList{"Alice Tremblay", "Bob Tremblay"}));
    // Alice's records hold no message: her list is empty (not the "no errors" line).
    QCOMPARE(shown.lines.at(0), QStringList());
    QVERIFY(shown.lines.at(1).contains(
        " 1 - Province of employment (box 10) is missing or invalid in T4 slip."));
}

void TstValidateCommand::longLinesWrapAtTheDialogsWidth_data() {
    QTest::addColumn<int>("width"); // the dialog's width after the user resized it; 0: as made
    QTest::newRow("as the command makes it") << 0;
    QTest::newRow("made narrower") << 480;
}

// A message longer than the dialog is wide breaks into lines within the list, whole, and
// follows the dialog's width.
void TstValidateCommand::longLinesWrapAtTheDialogsWidth() {
    QFETCH(int, width);
    Form_Return* view = open(false);
    QVERIFY(view);
    completeT4s(*view->getFamily()->getMainTaxData());
    const QString longText =
        "The bank account number of the direct deposit is missing: enter the institution "
        "number, the branch (transit) number and the account number as the client's cheque or "
        "bank statement shows them, or remove the direct deposit form from the return.";
    addFormObject(*view->getFamily()->getMainTaxData(), new Checked<CTaxData_T1DD>(1, {longText}));

    bool checked = false;
    m_prompter->dialog([&](QDialog* d) {
        d->show();
        if (width > 0)
            d->resize(width, d->height());
        QCoreApplication::processEvents();
        auto* area = qobject_cast<QScrollArea*>(
            d->findChild<QTabWidget*>(QStringLiteral("tabPeople"))->widget(0));
        auto* list = area ? qobject_cast<QListWidget*>(area->widget()) : nullptr;
        if (!list)
            return 0;
        const QList<QListWidgetItem*> found = list->findItems(" 1 - " + longText, Qt::MatchExactly);
        if (found.size() != 1)
            return 0;
        list->doItemsLayout();
        const QRect line = list->visualItemRect(found.first());
        const int oneLine = list->fontMetrics().height();
        // Inside the visible width, on three lines at least, with nothing to scroll sideways.
        checked = line.width() <= list->viewport()->width() && line.height() >= 3 * oneLine &&
                  list->horizontalScrollBar()->maximum() == 0 &&
                  list->viewport()->width() < list->fontMetrics().horizontalAdvance(longText);
        if (!checked)
            qWarning("line %dx%d in a viewport %d wide, one line %d", line.width(), line.height(),
                     list->viewport()->width(), oneLine);
        if (width == 0)
            checked = picture::keep(d, QStringLiteral("validation-long-line.png")) && checked;
        d->hide();
        return 0;
    });
    validateAction()->trigger();
    QVERIFY(checked);
}

void TstValidateCommand::noProblems_data() {
    QTest::addColumn<bool>("askWarnings");
    QTest::addColumn<bool>("viewWarnings");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("not asked") << false << false << QStringList();
    QTest::newRow("offer declined") << true << false << QStringList{kPasses};
    // The warnings start with the family's own question (declined here, which ends them).
    QTest::newRow("warnings viewed")
        << true << true
        << QStringList{kPasses, "Each return must be efiled with a unique DCN? Please confirm "
                                "this return has a unique DCN in form T183 and proceed."};
}

void TstValidateCommand::noProblems() {
    QFETCH(bool, askWarnings);
    QFETCH(bool, viewWarnings);
    QFETCH(QStringList, asked);

    Form_Return* view = open(false);
    QVERIFY(view);
    completeT4s(*view->getFamily()->getMainTaxData());
    if (askWarnings)
        m_prompter->answer(viewWarnings ? QMessageBox::Yes : QMessageBox::No);
    if (viewWarnings)
        m_prompter->answer(QMessageBox::No);
    QCOMPARE(view->ValidateTaxReturn(1, askWarnings, false), 0);
    QCOMPARE(m_prompter->texts(), asked);
}

void TstValidateCommand::askErrorsFirst_data() {
    QTest::addColumn<bool>("view");
    QTest::newRow("declined") << false;
    QTest::newRow("accepted") << true;
}

void TstValidateCommand::askErrorsFirst() {
    QFETCH(bool, view);

    Form_Return* v = open(false);
    QVERIFY(v);
    breakT4s(*v->getFamily()->getMainTaxData());
    m_prompter->answer(view ? QMessageBox::Yes : QMessageBox::No);
    bool shown = false;
    if (view)
        m_prompter->dialog([&](QDialog* d) {
            shown = inspect(d).tabs == QStringList{"Alice Tremblay"};
            return 0;
        });
    // Declining the dialog does not open the gate.
    QCOMPARE(v->ValidateTaxReturn(1, false, true), 1);
    QCOMPARE(m_prompter->texts().value(0), kAskErrors);
    QCOMPARE(shown, view);
}

void TstValidateCommand::mailingAddressPartsListed_data() {
    // T1 fields and the texts they get; then the T1 lines of the result.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("lines");
    const QString street = "Enter the mailing address (street, PO box or rural route) on page 1 "
                           "of form T1.";
    const QString city = "Enter the city of the mailing address on page 1 of form T1.";
    const QString province =
        "Enter the province or territory of the mailing address on page 1 of form T1.";
    const QString postcode = "Enter the postal code of the mailing address on page 1 of form T1.";
    QTest::newRow("no mailing address")
        << QStringList{"street=", "city=", "province=0", "postcode="}
        << QStringList{"[T1 General Income Tax and Benefit Return] - 4 errors found",
                       " 1 - " + street, " 2 - " + city, " 3 - " + province, " 4 - " + postcode};
    QTest::newRow("no city or postal code")
        << QStringList{"city=  ", "postcode="}
        << QStringList{"[T1 General Income Tax and Benefit Return] - 2 errors found",
                       " 1 - " + city, " 2 - " + postcode};
    QTest::newRow("a PO box, no street")
        << QStringList{"street=", "line2=PO Box 12"} << QStringList{};
    QTest::newRow("abroad without a country")
        << QStringList{"abroad=1", "province=0", "postcode="}
        << QStringList{"[T1 General Income Tax and Benefit Return] - 1 errors found",
                       " 1 - Enter the country of the mailing address on page 1 of form T1."};
}

// A return that validates clean has the mailing address the CRA needs: each missing part is
// listed under the T1.
void TstValidateCommand::mailingAddressPartsListed() {
    QFETCH(QStringList, edits);
    QFETCH(QStringList, lines);
    const QHash<QString, int> fields{
        {"street", TaxData_T1New::fStreet},       {"line2", TaxData_T1New::fAddressLine2},
        {"city", TaxData_T1New::fCity},           {"province", TaxData_T1New::fMailProvince},
        {"postcode", TaxData_T1New::fPostalCode}, {"abroad", TaxData_T1New::fNonCanadianAddress}};
    bool edited = true;
    Form_Return* view = open(false, [&](TaxData_T1New& t1) {
        for (const QString& e : edits) {
            const int eq = e.indexOf('=');
            edited = t1.field(fields.value(e.left(eq)))->setText(e.mid(eq + 1)) && edited;
        }
    });
    QVERIFY(view);
    QVERIFY(edited);
    completeT4s(*view->getFamily()->getMainTaxData());
    Shown shown;
    if (lines.isEmpty())
        m_prompter->answer(QMessageBox::No); // passes: the warnings are not viewed
    else
        m_prompter->dialog([&](QDialog* d) {
            shown = inspect(d);
            return 0;
        });
    validateAction()->trigger();
    if (lines.isEmpty()) {
        QCOMPARE(m_prompter->texts(), QStringList{kPasses});
        return;
    }
    QCOMPARE(shown.tabs, QStringList{"Alice Tremblay"});
    const QStringList& all = shown.lines.at(0);
    const int at = all.indexOf(lines.first());
    QVERIFY2(at >= 0, qPrintable(all.join('\n')));
    QCOMPARE(all.mid(at, lines.size()), lines);
}

void TstValidateCommand::validateForm_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("askPass");
    QTest::addColumn<bool>("askErrors");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("tab"); // the dialog's one tab; empty: no dialog
    QTest::addColumn<QStringList>("asked");

    const int t1135 = FormType::T1135, t1013 = FormType::T1013;
    QTest::newRow("T1135 errors") << t1135 << 2 << QStringList{"a", "b"} << false << false << 2
                                  << "T1135" << QStringList();
    QTest::newRow("T1013 errors") << t1013 << 1 << QStringList{"a"} << false << false << 1
                                  << "E-Auth (T1013)" << QStringList();
    // The gate counts what is shown: an answer without a message passes, messages with an
    // answer of 0 do not.
    QTest::newRow("answer without messages")
        << t1135 << 3 << QStringList() << true << false << 0 << "" << QStringList{kFormPasses};
    QTest::newRow("messages with answer 0") << t1013 << 0 << QStringList{"a", "b", "c"} << false
                                            << false << 3 << "E-Auth (T1013)" << QStringList();
    QTest::newRow("asked first, declined") << t1135 << 1 << QStringList{"a"} << false << true << 1
                                           << "" << QStringList{kFormAskErrors};
    QTest::newRow("passes, not said")
        << t1135 << 0 << QStringList() << false << false << 0 << "" << QStringList();
    QTest::newRow("another form") << int(FormType::Sch9) << 5 << QStringList{"a"} << true << true
                                  << 0 << "" << QStringList{kFormPasses};
}

void TstValidateCommand::validateForm() {
    QFETCH(int, form);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, askPass);
    QFETCH(bool, askErrors);
    QFETCH(int, result);
    QFETCH(QString, tab);
    QFETCH(QStringList, asked);

    Form_Return* view = open(false);
    QVERIFY(view);
    IndividualTaxData& p = *view->getFamily()->getMainTaxData();
    if (form == FormType::T1135)
        addFormObject(p, new Checked<TaxData_T1135New>(answer, messages));
    else if (form == FormType::T1013)
        addFormObject(p, new Checked<TaxData_T1013New>(answer, messages));

    if (askErrors && result > 0)
        m_prompter->answer(QMessageBox::No);
    if (askPass && result == 0)
        m_prompter->answer(QMessageBox::Ok);
    Shown shown;
    if (!tab.isEmpty())
        m_prompter->dialog([&](QDialog* d) {
            shown = inspect(d);
            return 0;
        });
    QCOMPARE(view->ValidateTaxForm(1, ENUMTYPE_FORM(form), askPass, askErrors), result);
    QCOMPARE(m_prompter->texts().filter(QRegularExpression("^(?!Dlg)")), asked);
    if (!tab.isEmpty()) {
        QCOMPARE(shown.tabs, QStringList{tab});
        QCOMPARE(shown.size, QSize(712, 585));
        QCOMPARE(shown.lines.at(0).size(), messages.size() + 3);
    }
}

void TstValidateCommand::lostPasswordIsExplained_data() {
    QTest::addColumn<bool>("keychain");
    QTest::newRow("keychain answers") << true;
    QTest::newRow("no keychain") << false;
}

// Without a keychain the EFILER password typed in an earlier run is gone after a restart, and
// the validation that stops the filing says why.
void TstValidateCommand::lostPasswordIsExplained() {
    QFETCH(bool, keychain);
    MemorySecretStore store;
    store.setAvailable(keychain);
    TestApp::app()->setSecretStore(&store);
    // The start-up reads the passwords where they are kept.
    TestApp::app()->readConfigDB();
    TestApp::app()->m_config.BusinessEFileNum = "12345";
    TestApp::app()->m_config.BusinessEFilePassword = CString();

    Form_Return* view = open(false);
    QVERIFY(view);
    completeT4s(*view->getFamily()->getMainTaxData());
    Shown shown;
    m_prompter->dialog([&](QDialog* d) {
        shown = inspect(d);
        return 0;
    });
    validateAction()->trigger();
    TestApp::app()->setSecretStore(nullptr);

    QCOMPARE(shown.tabs, QStringList{"Alice Tremblay"});
    const QStringList lines = shown.lines.value(0);
    const QString missing = QStringLiteral("EFILER password is missing or invalid in preference "
                                           "settings by menu Start | Preference.");
    const QString notKept = passwordNotKeptText(QStringLiteral("EFILER password"));
    int at = -1;
    for (int i = 0; i < lines.size() && at < 0; ++i)
        if (lines[i].endsWith(missing))
            at = i;
    QVERIFY2(at >= 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.value(at + 1).endsWith(notKept), !keychain);
    QCOMPARE(lines.filter(notKept).size(), keychain ? 0 : 1);
}

void TstValidateCommand::cleanValidationChangesNothing_data() {
    QTest::addColumn<QString>("typed"); // left in the T1's telephone input; empty: nothing typed
    QTest::newRow("nothing typed") << QString();
    QTest::newRow("an entry typed and not yet left") << QStringLiteral("613-555-0199");
}

// A validation that finds nothing leaves the return as it was: the title carries no unsaved
// mark. The split the optimisation wrote (a sum of tenths, beyond the cents its input shows)
// stays exact while its page is shown. What was typed and not yet stored is stored by the
// command and marks the return changed, as any edit does.
void TstValidateCommand::cleanValidationChangesNothing() {
    QFETCH(QString, typed);
    std::unique_ptr<CFamilyTaxData> family = fixtures::pensionCouple();
    double split = 0.0;
    for (int i = 0; i < 1395; ++i)
        split += 0.01;
    QVERIFY(split != 13.95);
    for (IndividualTaxData* p : {family->getMainTaxData(), family->getSpouseTaxData()}) {
        completeT4s(*p);
        auto* t1032 = dynamic_cast<TaxData_T1032_New*>(p->GetFormData(FormType::T1032, false));
        QVERIFY(t1032);
        t1032->setInt(TaxData_T1032_New::fMember, 1);
        t1032->setFloat(TaxData_T1032_New::fSplitAmount, split);
    }
    family->Calculate(-1, nullptr);
    Form_Return* view = open(*family);
    QVERIFY(view);
    CFamilyTaxData* opened = view->getFamily();
    QVERIFY(!view->isChanged());
    const QByteArray before = fixtures::writeFamily(*opened);

    const int shown = typed.isEmpty() ? FormType::T1032 : FormType::T1;
    view->showTaxForm(opened->getMainTaxData()->GetFormData(shown, false));
    if (!typed.isEmpty()) {
        QLineEdit* phone = fieldInput(view, TaxData_T1New::fPhone);
        QVERIFY(phone);
        phone->setText(typed);
    } else {
        QLineEdit* input = fieldInput(view, TaxData_T1032_New::fSplitAmount);
        QVERIFY(input);
        QCOMPARE(input->text(), QStringLiteral("13.95"));
    }
    m_prompter->answer(QMessageBox::No);
    validateAction()->trigger();
    QCOMPARE(m_prompter->texts(), QStringList{kPasses});

    if (typed.isEmpty()) {
        QVERIFY(!view->isChanged());
        QVERIFY(!m_w->isWindowModified());
        QCOMPARE(fixtures::writeFamily(*opened), before);
        QVERIFY(opened->getMainTaxData()
                    ->GetFormData(FormType::T1032, false)
                    ->getFloat(TaxData_T1032_New::fSplitAmount) == split);
    } else {
        QCOMPARE(opened->getMainTaxData()->GetMainFormData()->getText(TaxData_T1New::fPhone),
                 CString(typed));
        QVERIFY(view->isChanged());
        QVERIFY(m_w->isWindowModified());
    }
}

VARNOOK_TEST_MAIN(TstValidateCommand)
#include "tst_validatecommand.moc"
