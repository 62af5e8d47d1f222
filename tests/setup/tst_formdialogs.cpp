// The Add a Tax Form and Arrange Order of Tax Forms commands of a real main window, offscreen,
// on a return read from a real file: the filter of the add-form dialog, which lasts for the run,
// and an order of forms that keeps the summary form in its place and survives a save.
#include "addtaxformdlg.h"
#include "cfamilytaxdata.h"
#include "dlgchangeformorder.h"
#include "form_return.h"
#include "formwidgets.h"
#include "individualtaxdata.h"
#include "mainwindow.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "taxdataitems.h"
#include "testapp.h"
#include "uifixture.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace uifixture;

namespace {

int pressBox(QDialog* dlg, QDialogButtonBox::StandardButton which) {
    auto* box = dlg->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box || !box->button(which))
        return -1;
    box->button(which)->click();
    return dlg->result();
}

QList<int> listedTypes(QDialog* dlg) {
    QList<int> types;
    auto* list = dlg->findChild<CT1ComboBox*>(QStringLiteral("cmbTaxForms"));
    for (int i = 0; i < list->count(); ++i)
        types << list->itemData(i).toInt();
    return types;
}

QLineEdit* filterEdit(QDialog* dlg) {
    return dlg->findChild<QLineEdit*>(QStringLiteral("edtFilter"));
}

QList<int> typesOf(const IndividualTaxData* person) {
    QList<int> types;
    for (const STRUCT_FORMDATA_ITEM_2004* item : person->GetFormList())
        types << int(item->formType);
    return types;
}

bool isSummary(int type) {
    return type == 93 || type == 159 || type == 165;
}

// Type and id of each form that is not a summary form, in list order.
QList<QPair<int, int>> withoutSummary(const IndividualTaxData* person) {
    QList<QPair<int, int>> forms;
    for (const STRUCT_FORMDATA_ITEM_2004* item : person->GetFormList())
        if (!isSummary(int(item->formType)))
            forms << qMakePair(int(item->formType), item->id);
    return forms;
}

void keepShot(QDialog* dlg, const char* name) {
    // With VARNOOK_SCREENSHOT_DIR set the picture is kept.
    dlg->show();
    QCoreApplication::processEvents();
    const QPixmap shot = dlg->grab();
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (!keep.isEmpty() && !shot.isNull())
        shot.save(QDir(keep).filePath(QString::fromLatin1(name)));
}

} // namespace

class TstFormDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filterNarrowsTheList_data();
    void filterNarrowsTheList();
    void filterLastsForTheRun();
    void pensionSplitFormGoesToBothSpouses();
    void arrangeAroundTheSummaryForm();

private:
    void openReturn(bool coupled);
    void command(const char* action, const std::function<int(QDialog*)>& script);
    Form_Return* view() const { return m_w->currentReturnView(); }
    IndividualTaxData* me() const { return view()->getFamily()->getMainTaxData(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<MainWindow> m_w;
};

void TstFormDialogs::init() {
    TabWndApp* app = TestApp::app();
    app->m_config.SaveBackup = 0;
    AddTaxFormDlg::s_strFilter.clear();
    m_dir.reset(new QTemporaryDir);
    m_prompter.reset(new ScriptedPrompter);
    m_w.reset(new MainWindow(app, nullptr));
    app->setMainWidget(m_w.get());
}

void TstFormDialogs::cleanup() {
    const QString problems = m_prompter->problems();
    closeMainWindow(m_w.release());
    m_prompter.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TstFormDialogs::openReturn(bool coupled) {
    std::unique_ptr<CFamilyTaxData> fixture(newFamily(coupled));
    QString path = m_dir->filePath(QStringLiteral("Tremblay.r22"));
    QCOMPARE(writeReturn(*fixture, path), 0);
    m_w->openReturnFile(path);
    QVERIFY(view());
}

void TstFormDialogs::command(const char* action, const std::function<int(QDialog*)>& script) {
    m_prompter->dialog(script);
    m_w->findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

// ---- Add a tax form ---------------------------------------------------------------------------

void TstFormDialogs::filterNarrowsTheList_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("included");
    QTest::addColumn<QList<int>>("excluded");
    // Part of the form number or of the name, in any case.
    QTest::newRow("short code, lower case") << "t2125" << QList<int>{125} << QList<int>{9, 101};
    QTest::newRow("part of the name") << "Donations" << QList<int>{9} << QList<int>{125, 101};
    QTest::newRow("part of a number") << "T11" << QList<int>{101} << QList<int>{9, 125};
    QTest::newRow("nothing matches") << "no such form" << QList<int>{} << QList<int>{9, 101, 125};
}

void TstFormDialogs::filterNarrowsTheList() {
    QFETCH(QString, filter);
    QFETCH(QList<int>, included);
    QFETCH(QList<int>, excluded);
    openReturn(false);
    const QList<int> before = typesOf(me());
    QList<int> all, filtered;
    command("actionAdd_a_Tax_Form", [&](QDialog* dlg) {
        all = listedTypes(dlg);
        QTest::keyClicks(filterEdit(dlg), filter);
        filtered = listedTypes(dlg);
        // Ok adds the form chosen in the filtered list; on an empty list, nothing.
        return pressBox(dlg, QDialogButtonBox::Ok);
    });
    for (int type : included)
        QVERIFY2(filtered.contains(type), qPrintable(QString::number(type)));
    for (int type : excluded)
        QVERIFY2(all.contains(type) && !filtered.contains(type), qPrintable(QString::number(type)));
    for (int type : filtered)
        QVERIFY(all.contains(type));
    QCOMPARE(filtered.isEmpty(), included.isEmpty());
    QCOMPARE(AddTaxFormDlg::s_strFilter, filter);
    if (filtered.isEmpty())
        QCOMPARE(typesOf(me()), before);
    else
        QCOMPARE(typesOf(me()), before + QList<int>{filtered.first()});
    QCOMPARE(m_prompter->seen().size(), size_t(1));
}

void TstFormDialogs::filterLastsForTheRun() {
    openReturn(false);
    QList<int> first, reopened, cleared;
    QString reopenedText, clearedText;
    // Typed, then Cancel: nothing added.
    command("actionAdd_a_Tax_Form", [&](QDialog* dlg) {
        QTest::keyClicks(filterEdit(dlg), QStringLiteral("Schedule"));
        first = listedTypes(dlg);
        return pressBox(dlg, QDialogButtonBox::Cancel);
    });
    // The next opening shows the same filter and the list filtered by it; Clear shows every
    // form again, and the opening after that has no filter.
    command("actionAdd_a_Tax_Form", [&](QDialog* dlg) {
        reopenedText = filterEdit(dlg)->text();
        reopened = listedTypes(dlg);
        dlg->findChild<QPushButton*>(QStringLiteral("btnClear"))->click();
        clearedText = filterEdit(dlg)->text();
        cleared = listedTypes(dlg);
        keepShot(dlg, "addtaxform.png");
        return pressBox(dlg, QDialogButtonBox::Cancel);
    });
    QString lastText;
    QList<int> last;
    command("actionAdd_a_Tax_Form", [&](QDialog* dlg) {
        lastText = filterEdit(dlg)->text();
        last = listedTypes(dlg);
        // A quick-add button adds its form whatever the list shows.
        dlg->findChild<QPushButton*>(QStringLiteral("btnAddT776"))->click();
        return dlg->result();
    });
    QVERIFY(!first.isEmpty());
    QVERIFY(first.size() < cleared.size());
    QCOMPARE(reopenedText, QStringLiteral("Schedule"));
    QCOMPARE(reopened, first);
    QCOMPARE(clearedText, QString());
    QCOMPARE(lastText, QString());
    QCOMPARE(last, cleared);
    QCOMPARE(typesOf(me()).last(), 12);
    QCOMPARE(m_prompter->seen().size(), size_t(3));
}

void TstFormDialogs::pensionSplitFormGoesToBothSpouses() {
    // The T1032 chosen through the filter in a coupled return: one for each spouse.
    openReturn(true);
    CFamilyTaxData* family = view()->getFamily();
    IndividualTaxData* spouse = family->getSpouseTaxData();
    const int mine = me()->GetCountOfForm(118), theirs = spouse->GetCountOfForm(118);
    QList<int> listed;
    command("actionAdd_a_Tax_Form", [&](QDialog* dlg) {
        QTest::keyClicks(filterEdit(dlg), QStringLiteral("T1032"));
        listed = listedTypes(dlg);
        return pressBox(dlg, QDialogButtonBox::Ok);
    });
    QCOMPARE(listed, QList<int>{118});
    QCOMPARE(me()->GetCountOfForm(118), mine + 1);
    QCOMPARE(spouse->GetCountOfForm(118), theirs + 1);
    QCOMPARE(m_prompter->seen().size(), size_t(1));
}

// ---- Arrange the order of forms ---------------------------------------------------------------

void TstFormDialogs::arrangeAroundTheSummaryForm() {
    openReturn(false);
    CFamilyTaxData* family = view()->getFamily();
    for (ENUMTYPE_FORM type : {9, 101, 125})
        QVERIFY(family->NewFormDataItem(type, 0, true, 0, true));
    // The summary form in the middle of the list.
    auto& forms = me()->GetFormList();
    auto summary = std::find_if(forms.begin(), forms.end(),
                                [](STRUCT_FORMDATA_ITEM_2004* i) { return i->formType == 93; });
    QVERIFY(summary != forms.end());
    STRUCT_FORMDATA_ITEM_2004* summaryItem = *summary;
    forms.erase(summary);
    forms.insert(std::next(forms.begin(), 2), summaryItem);
    view()->syncFolderView(true, false);
    const QList<int> before = typesOf(me());
    const int summaryAt = before.indexOf(93);
    QCOMPARE(summaryAt, 2);

    // The last form moved to the top: it passes the summary form, which keeps its place.
    QStringList shown;
    command("actionArrange_Order_of_Tax_Forms", [&](QDialog* dlg) {
        auto* list = dlg->findChild<QListWidget*>(QStringLiteral("listFormsWgt"));
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        list->setCurrentRow(list->count() - 1);
        for (int i = 0; i < list->count(); ++i)
            dlg->findChild<QPushButton*>(QStringLiteral("btnUp"))->click();
        keepShot(dlg, "formorder.png");
        return pressBox(dlg, QDialogButtonBox::Ok);
    });
    QList<int> movable;
    for (int t : before)
        if (!isSummary(t))
            movable << t;
    QCOMPARE(shown.size(), movable.size());
    movable.prepend(movable.takeLast());
    QList<int> expected;
    int next = 0;
    for (int t : before)
        expected << (isSummary(t) ? t : movable.at(next++));
    QCOMPARE(typesOf(me()), expected);
    QCOMPARE(typesOf(me()).indexOf(93), summaryAt);
    QVERIFY(view()->isChanged());
    // Forms are still found by type in the new order: the form of a type is its item's.
    for (const STRUCT_FORMDATA_ITEM_2004* item : me()->GetFormList()) {
        QCOMPARE(me()->GetCountOfForm(item->formType), int(typesOf(me()).count(item->formType)));
        if (me()->GetCountOfForm(item->formType) == 1)
            QCOMPARE(me()->GetFormData(item->formType, false), item->form);
    }

    // The order is part of the return: saved and read back, the forms keep it (the reader puts
    // the summary form first).
    const QString saved = m_dir->filePath(QStringLiteral("Arranged.r22"));
    QCOMPARE(writeReturn(*family, saved), 0);
    std::unique_ptr<CFamilyTaxData> back(readReturn(saved));
    QVERIFY(back);
    QCOMPARE(withoutSummary(back->getMainTaxData()), withoutSummary(me()));
    QCOMPARE(withoutSummary(me()).first().first, movable.first());
    QCOMPARE(m_prompter->seen().size(), size_t(1));
}

VARNOOK_TEST_MAIN(TstFormDialogs)
#include "tst_formdialogs.moc"
