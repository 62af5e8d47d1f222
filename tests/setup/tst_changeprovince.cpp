// The Change Tax Province command of the main window with its wizard, on returns opened from
// real files.
#include "basetaxpage.h"
#include "cfamilytaxdata.h"
#include "folderview.h"
#include "form_return.h"
#include "formcatalogue.h"
#include "formwidgets.h"
#include "individualtaxdata.h"
#include "mainwindow.h"
#include "ppgdatanewreturnbasic.h"
#include "scriptedprompter.h"
#include "setupfixture.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"
#include "testapp.h"
#include "uifixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTemporaryDir>
#include <QWizard>
#include <QtTest>

#include <memory>
#include <set>

using namespace setupfixture;

namespace {

const char* const kChanged = "Tax return file is changed to the new province, you need to save "
                             "file the confirm the changes.";
const char* const kNotChanged = "Tax return province is not changed!";

// A new return as the new-return wizard makes it: Alice alone, or with Bob (coupled), each in
// the given province.
std::unique_ptr<CFamilyTaxData> newReturn(bool coupled, int mainProv, int spouseProv) {
    PPgDataNewReturnBasic d;
    d.fld_FirstName.set("Alice");
    d.fld_LastName.set("Tremblay");
    d.fld_sin.set("046454286");
    d.fld_dob.set(QDate(1980, 1, 1));
    d.fld_TaxPronv.set(mainProv);
    d.fld_MaritalStatus.set(coupled ? 0 : 5);
    d.fld_Coupled.set(coupled);
    if (coupled) {
        d.fld_FirstNameSpouse.set("Bob");
        d.fld_LastNameSpouse.set("Tremblay");
        d.fld_sinSpouse.set("130692544");
        d.fld_dobSpouse.set(QDate(1979, 5, 5));
        d.fld_TaxPronvSpouse.set(spouseProv);
    }
    auto family = std::make_unique<CFamilyTaxData>(0);
    family->NewData(&d);
    return family;
}

// The provinces of the person's provincial forms.
std::set<int> formProvinces(IndividualTaxData* person) {
    std::set<int> provinces;
    for (STRUCT_FORMDATA_ITEM_2004* item : person->GetFormList())
        if (const int p = getFormProv(item->formType))
            provinces.insert(p);
    return provinces;
}

// True when the person holds every form the province flags.
bool holdsFlaggedForms(IndividualTaxData* person, int province) {
    const PROV_FORMS_INFO& info = Province_Forms_Info[province];
    for (int i = 0; i < info.count; ++i)
        if (info.entries[i].flag && !person->HasForm(info.entries[i].type))
            return false;
    return true;
}

// The first flagged form type of the province.
ENUMTYPE_FORM flaggedForm(int province) {
    const PROV_FORMS_INFO& info = Province_Forms_Info[province];
    for (int i = 0; i < info.count; ++i)
        if (info.entries[i].flag)
            return info.entries[i].type;
    return 0;
}

// Answers the wizard: the province (0 leaves the list as it is), the radio choice, Finish.
int answerWizard(QDialog* dlg, int province, bool both, bool* stayed = nullptr) {
    auto* wizard = qobject_cast<QWizard*>(dlg);
    if (!wizard)
        return QDialog::Rejected;
    if (province) {
        auto* box = wizard->currentPage()->findChild<CT1ComboBox*>("fld_NewTaxProv");
        box->setCurrentIndex(box->findData(province));
    }
    wizard->currentPage()
        ->findChild<QAbstractButton*>(both ? "fld_ChgBoth_0" : "fld_ChgBoth_1")
        ->click();
    wizard->button(QWizard::FinishButton)->click();
    if (stayed)
        *stayed = wizard->isVisible();
    if (wizard->isVisible())
        wizard->button(QWizard::CancelButton)->click();
    return wizard->result();
}

} // namespace

class TstChangeProvince : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void movesTheChosenPersons_data();
    void movesTheChosenPersons();
    void shownProvincialPagesAreRebuilt();
    void sameProvinceChangesNothing_data();
    void sameProvinceChangesNothing();
    void noProvinceKeepsThePageAndCancelChangesNothing();
    void pageAsTheUserSeesIt();

private:
    Form_Return* openReturn(CFamilyTaxData& family, int current = CFamilyTaxData::kCurMain);
    Form_Return* view() const { return m_rig.window->currentReturnView(); }

    setupfixture::WindowRig m_rig;
};

void TstChangeProvince::init() {
    TabWndApp::s_appPurpose = 1;
    TestApp::app()->m_config.SaveBackup = 0;
    m_rig.start();
}

void TstChangeProvince::cleanup() {
    const QString problems = m_rig.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

Form_Return* TstChangeProvince::openReturn(CFamilyTaxData& family, int current) {
    const QString path = m_rig.dir->filePath(QStringLiteral("Tremblay.r22"));
    family.getPersonalSettings().setCurrentForm(current == CFamilyTaxData::kCurSpouse ? 1 : 0, 0,
                                                0);
    if (!saveFamily(family, path))
        return nullptr;
    openByCommand(m_rig.window, *m_rig.prompter, path);
    return view();
}

void TstChangeProvince::movesTheChosenPersons_data() {
    QTest::addColumn<bool>("coupled");
    QTest::addColumn<int>("spouseProv");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("both");
    QTest::addColumn<int>("mainAfter");
    QTest::addColumn<int>("spouseAfter");
    // Ontario (9) to British Columbia (2).
    QTest::newRow("single, both asked") << false << 0 << -2 << true << 2 << 0;
    QTest::newRow("single, current only") << false << 0 << -2 << false << 2 << 0;
    QTest::newRow("couple, both") << true << 9 << -2 << true << 2 << 2;
    QTest::newRow("couple, spouse current, both") << true << 9 << -1 << true << 2 << 2;
    QTest::newRow("couple, taxpayer only") << true << 9 << -2 << false << 2 << 9;
    QTest::newRow("couple, spouse only") << true << 9 << -1 << false << 9 << 2;
    // Each spouse leaves its own province: Bob in Alberta keeps no Alberta form.
    QTest::newRow("couple in two provinces, both") << true << 1 << -2 << true << 2 << 2;
    QTest::newRow("couple in two provinces, spouse current, both")
        << true << 1 << -1 << true << 2 << 2;
}

void TstChangeProvince::movesTheChosenPersons() {
    QFETCH(bool, coupled);
    QFETCH(int, spouseProv);
    QFETCH(int, current);
    QFETCH(bool, both);
    QFETCH(int, mainAfter);
    QFETCH(int, spouseAfter);
    auto family = newReturn(coupled, 9, spouseProv);
    Form_Return* v = openReturn(*family, current);
    QVERIFY(v);
    QCOMPARE(v->getFamily()->getCurIndv(), current);
    QVERIFY(!v->isChanged());

    QString title;
    int shownProv = -1;
    bool bothChosen = false;
    QSize size;
    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) {
        // The wizard as it opens.
        title = dlg->windowTitle();
        shownProv = dlg->findChild<CT1ComboBox*>("fld_NewTaxProv")->currentData().toInt();
        bothChosen = dlg->findChild<QAbstractButton*>("fld_ChgBoth_0")->isChecked();
        size = dlg->size();
        return answerWizard(dlg, 2, both);
    });
    m_rig.prompter->answer(QMessageBox::Ok);
    trigger(m_rig.window, "actionChange_Tax_Province");
    QCOMPARE(m_rig.prompter->texts().last(), QString::fromLatin1(kChanged));
    QCOMPARE(m_rig.prompter->seen().back().parent, static_cast<QWidget*>(v));
    QCOMPARE(title, QStringLiteral("Change Tax Province"));
    QCOMPARE(shownProv, 0);
    QVERIFY(bothChosen);
    QCOMPARE(size, QSize(700, 600));

    CFamilyTaxData* f = v->getFamily();
    IndividualTaxData* main = f->getMainTaxData();
    IndividualTaxData* spouse = f->getSpouseTaxData();
    QCOMPARE(main->GetProvince(), mainAfter);
    QCOMPARE(formProvinces(main), (std::set<int>{mainAfter}));
    QVERIFY(holdsFlaggedForms(main, mainAfter));
    if (coupled) {
        QCOMPARE(spouse->GetProvince(), spouseAfter);
        QCOMPARE(formProvinces(spouse), (std::set<int>{spouseAfter}));
        QVERIFY(holdsFlaggedForms(spouse, spouseAfter));
    } else {
        QVERIFY(!f->IsCoupledReturn());
    }
    // The view stays on its person and file; the move counts as a change until saved.
    QCOMPARE(f->getCurIndv(), current);
    QVERIFY(v->hasFileToSave());
    QVERIFY(v->isChanged());

    // The form tree lists the current person's forms as they are now, the new province's too.
    auto* tree = v->findChild<FolderView*>(QStringLiteral("treeFolderView"));
    IndividualTaxData* person = f->getCurIndvTaxData();
    const auto& list = person->GetFormList();
    std::set<STRUCT_FORMDATA_ITEM_2004*> rows;
    for (int i = 0; i < tree->formsRow()->childCount(); ++i)
        rows.insert(static_cast<TreeItemForm*>(tree->formsRow()->child(i))->getData_FormInfo());
    for (STRUCT_FORMDATA_ITEM_2004* row : rows)
        QVERIFY(std::find(list.begin(), list.end(), row) != list.end());
    for (STRUCT_FORMDATA_ITEM_2004* item : list)
        if (getFormProv(item->formType))
            QVERIFY(rows.count(item));

    // Saved and opened again, the move holds.
    const QString moved = m_rig.dir->filePath(QStringLiteral("Moved.r22"));
    m_rig.prompter->saveFile(moved);
    trigger(m_rig.window, "actionSave_Return_As");
    std::unique_ptr<CFamilyTaxData> back(uifixture::readReturn(moved));
    QVERIFY(back);
    QCOMPARE(back->getMainTaxData()->GetProvince(), mainAfter);
    QVERIFY(*back == *f);
}

void TstChangeProvince::shownProvincialPagesAreRebuilt() {
    auto family = newReturn(true, 9, 9);
    Form_Return* v = openReturn(*family);
    QVERIFY(v);
    // The user looks at Ontario's own form when the return moves.
    auto* tree = v->findChild<FolderView*>(QStringLiteral("treeFolderView"));
    STRUCT_FORMDATA_ITEM_2004* ontario =
        v->getFamily()->getMainTaxData()->GetFormDataItem(flaggedForm(9), false);
    QVERIFY(ontario);
    tree->ShowItem(0, ontario->id);
    QCOMPARE(v->currentForm(), ontario->form);
    QVERIFY(!v->pages().isEmpty());

    scriptDialog(*m_rig.prompter, [](QDialog* dlg) { return answerWizard(dlg, 2, true); });
    m_rig.prompter->answer(QMessageBox::Ok);
    trigger(m_rig.window, "actionChange_Tax_Province");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    // The view shows the person's T1 now, on pages of its own.
    IndividualTaxData* main = v->getFamily()->getMainTaxData();
    QCOMPARE(v->currentForm(), static_cast<CTaxData_Form*>(main->GetMainFormData()));
    QVERIFY(!v->pages().isEmpty());
    for (BaseTaxPage* page : v->pages())
        QCOMPARE(page->form(), v->currentForm());

    // The edit cycle goes on over the rebuilt pages.
    QLineEdit* city = uifixture::fieldInput(v, TaxData_T1New::fCity);
    QVERIFY(city);
    uifixture::typeValue(city, QStringLiteral("Victoria"));
    QCOMPARE(main->GetMainFormData()->getText(TaxData_T1New::fCity), CString("Victoria"));
    // A row of the new province shows its own pages.
    STRUCT_FORMDATA_ITEM_2004* bc = main->GetFormDataItem(flaggedForm(2), false);
    QVERIFY(bc);
    tree->ShowItem(0, bc->id);
    QCOMPARE(v->currentForm(), bc->form);
}

void TstChangeProvince::sameProvinceChangesNothing_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("both");
    QTest::addColumn<int>("chosen");
    // Bob lives in Alberta (1); the comparison is with the current person's own province.
    QTest::newRow("taxpayer, both") << -2 << true << 9;
    QTest::newRow("taxpayer, current only") << -2 << false << 9;
    QTest::newRow("spouse, both") << -1 << true << 1;
    QTest::newRow("spouse, current only") << -1 << false << 1;
}

void TstChangeProvince::sameProvinceChangesNothing() {
    QFETCH(int, current);
    QFETCH(bool, both);
    QFETCH(int, chosen);
    auto family = newReturn(true, 9, 1);
    Form_Return* v = openReturn(*family, current);
    QVERIFY(v);
    CFamilyTaxData before(0);
    before = *v->getFamily();

    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) { return answerWizard(dlg, chosen, both); });
    m_rig.prompter->answer(QMessageBox::Ok);
    trigger(m_rig.window, "actionChange_Tax_Province");
    QCOMPARE(m_rig.prompter->texts().last(), QString::fromLatin1(kNotChanged));
    QVERIFY(*v->getFamily() == before);
    QVERIFY(!v->isChanged());
}

void TstChangeProvince::noProvinceKeepsThePageAndCancelChangesNothing() {
    auto family = newReturn(false, 9, 0);
    Form_Return* v = openReturn(*family);
    QVERIFY(v);
    CFamilyTaxData before(0);
    before = *v->getFamily();

    // Finish without a province keeps the page, without a word; Cancel then changes nothing.
    bool stayed = false;
    scriptDialog(*m_rig.prompter,
                 [&](QDialog* dlg) { return answerWizard(dlg, 0, true, &stayed); });
    trigger(m_rig.window, "actionChange_Tax_Province");
    QVERIFY(stayed);
    // A province chosen, then Cancel.
    scriptDialog(*m_rig.prompter, [](QDialog* dlg) {
        auto* box = dlg->findChild<CT1ComboBox*>("fld_NewTaxProv");
        box->setCurrentIndex(box->findData(2));
        qobject_cast<QWizard*>(dlg)->button(QWizard::CancelButton)->click();
        return -1;
    });
    trigger(m_rig.window, "actionChange_Tax_Province");
    QCOMPARE(messages(*m_rig.prompter), QStringList());
    QVERIFY(*v->getFamily() == before);
    QVERIFY(!v->isChanged());

    // Without an open return the command does nothing at all.
    m_rig.window->actionShowWelcome();
    trigger(m_rig.window, "actionChange_Tax_Province");
    QCOMPARE(messages(*m_rig.prompter), QStringList());
}

void TstChangeProvince::pageAsTheUserSeesIt() {
    auto family = newReturn(true, 9, 9);
    QVERIFY(openReturn(*family));
    bool drawn = false;
    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) {
        auto* box = dlg->findChild<CT1ComboBox*>("fld_NewTaxProv");
        box->setCurrentIndex(box->findData(2));
        drawn = screenshot(dlg, QStringLiteral("changeprovince"));
        qobject_cast<QWizard*>(dlg)->button(QWizard::CancelButton)->click();
        return -1;
    });
    trigger(m_rig.window, "actionChange_Tax_Province");
    QVERIFY(drawn);
}

VARNOOK_TEST_MAIN(TstChangeProvince)
#include "tst_changeprovince.moc"
