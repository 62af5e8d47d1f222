// The Couple Returns and De-Couple Return commands of the main window, with their wizard and
// dialog, on real return files.
#include "cfamilytaxdata.h"
#include "form_return.h"
#include "formwidgets.h"
#include "individualtaxdata.h"
#include "mainwindow.h"
#include "scriptedprompter.h"
#include "setupfixture.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"
#include "testapp.h"
#include "uifixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWizard>
#include <QtTest>

#include <memory>

using namespace setupfixture;

namespace {

const char* const kBothExist = "Please make sure both return files exist in the given file path";
const char* const kFirstFailed = "First return file cannot be read properly, Couple return failed.";
const char* const kSecondFailed =
    "Second return file cannot be read properly, Couple return failed.";
const char* const kDamaged = "The file being opened may be damaged, please verify the data after "
                             "opening.";
const char* const kMaxReturns = "Maximum number of returns are opened already. Please click "
                                "'Close' button on top to close a return first!";

// Types the two paths into the couple page and presses Finish; returns the wizard's result
// (-1 while the wizard stays open, which is then cancelled).
int answerCouple(QDialog* dlg, const QString& first, const QString& second) {
    auto* wizard = qobject_cast<QWizard*>(dlg);
    if (!wizard)
        return QDialog::Rejected;
    wizard->currentPage()->findChild<StringLineEdit*>("fld_Filename1")->setText(first);
    wizard->currentPage()->findChild<StringLineEdit*>("fld_Filename2")->setText(second);
    wizard->button(QWizard::FinishButton)->click();
    if (wizard->isVisible()) {
        wizard->button(QWizard::CancelButton)->click();
        return -1;
    }
    return wizard->result();
}

// Chooses the person of the de-couple dialog and presses Ok.
int answerDeCouple(QDialog* dlg, int index, QStringList* names = nullptr) {
    auto* box = dlg->findChild<QComboBox*>(QStringLiteral("comboBox"));
    if (names)
        for (int i = 0; i < box->count(); ++i)
            *names << box->itemText(i);
    box->setCurrentIndex(index);
    dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return dlg->result();
}

} // namespace

class TstCoupleReturns : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void coupleTwoSingles_data();
    void coupleTwoSingles();
    void pageRefusesMissingFiles_data();
    void pageRefusesMissingFiles();
    void browseFillsTheField();
    void unreadableFilesOpenNothing_data();
    void unreadableFilesOpenNothing();
    void twoOpenReturnsStopBeforeTheWizard();
    void deCoupleKeepsOnePerson_data();
    void deCoupleKeepsOnePerson();
    void deCoupleCancelOrSingleChangesNothing();
    void deCoupleListsBlankNames();
    void pagesAsTheUserSeesThem();

private:
    // A single return file of the given person and marital status.
    QString writeSingle(const QString& name, const char* first, int marital);
    QString writeCoupled(const QString& name);
    Form_Return* view() const { return m_rig.window->currentReturnView(); }

    setupfixture::WindowRig m_rig;
};

void TstCoupleReturns::init() {
    TabWndApp::s_appPurpose = 1;
    TestApp::app()->m_config.SaveBackup = 0;
    TestApp::app()->LastOpenPath = CString();
    m_rig.start();
}

void TstCoupleReturns::cleanup() {
    const QString problems = m_rig.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QString TstCoupleReturns::writeSingle(const QString& name, const char* first, int marital) {
    std::unique_ptr<CFamilyTaxData> family(uifixture::newFamily(false));
    TaxData_T1New* t1 = family->getMainTaxData()->GetMainFormData();
    t1->setText(TaxData_T1New::fFirstName, first);
    family->getMainTaxData()->SetMaritalStatus(marital);
    const QString path = m_rig.dir->filePath(name);
    return saveFamily(*family, path) ? path : QString();
}

QString TstCoupleReturns::writeCoupled(const QString& name) {
    std::unique_ptr<CFamilyTaxData> family(uifixture::newFamily(true));
    const QString path = m_rig.dir->filePath(name);
    return saveFamily(*family, path) ? path : QString();
}

void TstCoupleReturns::coupleTwoSingles_data() {
    QTest::addColumn<int>("firstStatus");
    QTest::addColumn<int>("secondStatus");
    QTest::addColumn<int>("coupledStatus");
    QTest::newRow("married and single") << 0 << 5 << 0;
    QTest::newRow("common-law and divorced") << 1 << 3 << 1;
    QTest::newRow("widowed and common-law") << 2 << 1 << 1;
    QTest::newRow("single and married") << 5 << 0 << 0;
    QTest::newRow("neither has a spouse") << 3 << 4 << 0;
}

void TstCoupleReturns::coupleTwoSingles() {
    QFETCH(int, firstStatus);
    QFETCH(int, secondStatus);
    QFETCH(int, coupledStatus);
    const QString a = writeSingle(QStringLiteral("Alice.r22"), "Alice", firstStatus);
    const QString b = writeSingle(QStringLiteral("Bob.r22"), "Bob", secondStatus);
    const QByteArray aBytes = fileBytes(a), bBytes = fileBytes(b);

    QString title;
    QSize size;
    bool backButton = true;
    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) {
        auto* wizard = qobject_cast<QWizard*>(dlg);
        title = wizard->windowTitle();
        size = wizard->size();
        backButton = wizard->button(QWizard::BackButton)->isVisible();
        return answerCouple(dlg, a, b);
    });
    trigger(m_rig.window, "actionCouple_Returns_2to1");
    QCOMPARE(title, QStringLiteral("Couple Two Returns Together"));
    QCOMPARE(size, QSize(700, 370));
    QVERIFY(!backButton);

    QCOMPARE(m_rig.window->openReturnCount(), 1);
    Form_Return* v = view();
    QCOMPARE(v->getTitle(), QStringLiteral("Untitled (unsaved)"));
    CFamilyTaxData* f = v->getFamily();
    QVERIFY(f->IsCoupledReturn());
    QCOMPARE(f->getMainTaxData()->GetFirstName(), CString("Alice"));
    QCOMPARE(f->getSpouseTaxData()->GetFirstName(), CString("Bob"));
    QCOMPARE(f->getMainTaxData()->GetMaritalStatus(), coupledStatus);
    QCOMPARE(f->getSpouseTaxData()->GetMaritalStatus(), coupledStatus);
    QVERIFY(f->getMainTaxData()->IsCoupled() && f->getSpouseTaxData()->IsCoupled());
    QCOMPARE(v->findChild<QComboBox*>(QStringLiteral("comboBox"))->count(), 2);
    // The sources are only read.
    QCOMPARE(fileBytes(a), aBytes);
    QCOMPARE(fileBytes(b), bBytes);
}

void TstCoupleReturns::pageRefusesMissingFiles_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("both empty") << QString() << QString();
    QTest::newRow("second empty") << "Alice.r22" << QString();
    QTest::newRow("first missing") << "none.r22"
                                   << "Alice.r22";
    QTest::newRow("second a folder") << "Alice.r22"
                                     << "folder";
}

void TstCoupleReturns::pageRefusesMissingFiles() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(!writeSingle(QStringLiteral("Alice.r22"), "Alice", 5).isEmpty());
    QVERIFY(QDir(m_rig.dir->path()).mkdir(QStringLiteral("folder")));
    auto inDir = [&](const QString& n) { return n.isEmpty() ? n : m_rig.dir->filePath(n); };

    int result = 0;
    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) {
        return result = answerCouple(dlg, inDir(first), inDir(second));
    });
    m_rig.prompter->answer(QMessageBox::Ok);
    trigger(m_rig.window, "actionCouple_Returns_2to1");
    // The wizard stayed on its page after the message, over the main window.
    QCOMPARE(result, -1);
    QCOMPARE(messages(*m_rig.prompter), QStringList{QString::fromLatin1(kBothExist)});
    QCOMPARE(m_rig.prompter->seen().back().parent, static_cast<QWidget*>(m_rig.window));
    QCOMPARE(m_rig.window->openReturnCount(), 0);
}

void TstCoupleReturns::browseFillsTheField() {
    TabWndApp* app = TestApp::app();
    const QString a = writeSingle(QStringLiteral("Alice.r22"), "Alice", 5);
    QString afterCancel, afterChoice;
    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) {
        auto* page = qobject_cast<QWizard*>(dlg)->currentPage();
        auto* field = page->findChild<StringLineEdit*>("fld_Filename2");
        field->setText(QStringLiteral("typed.r22"));
        page->findChild<QPushButton*>("btnBtn2")->click(); // cancelled
        afterCancel = field->text();
        page->findChild<QPushButton*>("btnBtn1")->click(); // chosen
        afterChoice = page->findChild<StringLineEdit*>("fld_Filename1")->text();
        return int(QDialog::Rejected);
    });
    m_rig.prompter->openFile(QString());
    m_rig.prompter->openFile(a);
    app->LastOpenPath = CString(m_rig.dir->path());
    trigger(m_rig.window, "actionCouple_Returns_2to1");
    QCOMPARE(afterCancel, QStringLiteral("typed.r22"));
    QCOMPARE(afterChoice, a);
    QCOMPARE(m_rig.prompter->titles(),
             (QStringList{"Couple Two Returns Together", "Open Return File", "Open Return File"}));
    QCOMPARE(m_rig.window->openReturnCount(), 0);
    // The folder is not remembered.
    QCOMPARE(app->LastOpenPath.toQString(), m_rig.dir->path());
}

void TstCoupleReturns::unreadableFilesOpenNothing_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("expected");
    const QString damaged = QString::fromLatin1(kDamaged);
    // The second file is damaged too: had it been read, its reader's message would show.
    QTest::newRow("first damaged") << "Damaged.r22"
                                   << "Damaged2.r22" << QStringList{damaged, kFirstFailed};
    QTest::newRow("second damaged") << "Alice.r22"
                                    << "Damaged.r22" << QStringList{damaged, kSecondFailed};
    QTest::newRow("first unreadable") << "Locked.r22"
                                      << "Damaged.r22" << QStringList{kFirstFailed};
}

void TstCoupleReturns::unreadableFilesOpenNothing() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, expected);
    QVERIFY(!writeSingle(QStringLiteral("Alice.r22"), "Alice", 5).isEmpty());
    QVERIFY(writeBytes(m_rig.dir->filePath("Damaged.r22"), QByteArray("not a return file at all")));
    QVERIFY(writeBytes(m_rig.dir->filePath("Damaged2.r22"), QByteArray(64, '\x7f')));
    const QString locked = m_rig.dir->filePath("Locked.r22");
    QVERIFY(QFile::copy(m_rig.dir->filePath("Alice.r22"), locked));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    if (QFile(locked).open(QIODevice::ReadOnly) && first == QLatin1String("Locked.r22"))
        QSKIP("running as a user who reads every file");

    // A return the user works on stays as it was.
    const QString open = writeCoupled(QStringLiteral("Open.r22"));
    openByCommand(m_rig.window, *m_rig.prompter, open);
    QCOMPARE(m_rig.window->openReturnCount(), 1);
    Form_Return* shown = view();
    CFamilyTaxData before(0);
    before = *shown->getFamily();
    const int countBefore = int(messages(*m_rig.prompter).size());

    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) {
        return answerCouple(dlg, m_rig.dir->filePath(first), m_rig.dir->filePath(second));
    });
    for (int i = 0; i < expected.size(); ++i)
        m_rig.prompter->answer(QMessageBox::Ok);
    trigger(m_rig.window, "actionCouple_Returns_2to1");
    QCOMPARE(messages(*m_rig.prompter).mid(countBefore), expected);
    QCOMPARE(m_rig.window->openReturnCount(), 1);
    QCOMPARE(view(), shown);
    QVERIFY(*shown->getFamily() == before);
    QVERIFY(!shown->isChanged());
}

void TstCoupleReturns::twoOpenReturnsStopBeforeTheWizard() {
    const QString a = writeSingle(QStringLiteral("Alice.r22"), "Alice", 5);
    const QString b = writeSingle(QStringLiteral("Bob.r22"), "Bob", 5);
    openByCommand(m_rig.window, *m_rig.prompter, a);
    openByCommand(m_rig.window, *m_rig.prompter, b);
    QCOMPARE(m_rig.window->openReturnCount(), 2);
    m_rig.prompter->answer(QMessageBox::Ok);
    trigger(m_rig.window, "actionCouple_Returns_2to1");
    QCOMPARE(messages(*m_rig.prompter), QStringList{QString::fromLatin1(kMaxReturns)});
}

void TstCoupleReturns::deCoupleKeepsOnePerson_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("kept");
    QTest::newRow("taxpayer current, keep taxpayer") << -2 << 0 << "Alice";
    QTest::newRow("spouse current, keep taxpayer") << -1 << 0 << "Alice";
    QTest::newRow("taxpayer current, keep spouse") << -2 << 1 << "Bob";
    QTest::newRow("spouse current, keep spouse") << -1 << 1 << "Bob";
}

void TstCoupleReturns::deCoupleKeepsOnePerson() {
    QFETCH(int, current);
    QFETCH(int, keep);
    QFETCH(QString, kept);
    std::unique_ptr<CFamilyTaxData> family(uifixture::newFamily(true));
    family->getPersonalSettings().setCurrentForm(current == -1 ? 1 : 0, 0, 0);
    const QString path = m_rig.dir->filePath(QStringLiteral("Couple.r22"));
    QVERIFY(saveFamily(*family, path));
    const QByteArray coupledBytes = fileBytes(path);
    openByCommand(m_rig.window, *m_rig.prompter, path);
    Form_Return* v = view();
    QVERIFY(v);
    QCOMPARE(v->getFamily()->getCurIndv(), current);

    QStringList names;
    QString title;
    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) {
        title = dlg->windowTitle();
        return answerDeCouple(dlg, keep, &names);
    });
    trigger(m_rig.window, "actionDe_Couple_Return_1to2");
    QCOMPARE(title, QStringLiteral("De-Couple Tax Return"));
    QCOMPARE(names, (QStringList{"Alice Tremblay", "Bob Tremblay"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    CFamilyTaxData* f = v->getFamily();
    QVERIFY(!f->IsCoupledReturn());
    QCOMPARE(f->getCurIndv(), int(CFamilyTaxData::kCurMain));
    IndividualTaxData* main = f->getMainTaxData();
    QCOMPARE(main->GetFirstName().toQString(), kept);
    QVERIFY(!main->IsCoupled());
    // The empty spouse shares the family's dependant record.
    QCOMPARE(f->getSpouseTaxData()->GetDependants(), f->getDependants());
    // The view shows the kept person alone, on that person's T1, as an untitled return.
    auto* switcher = v->findChild<QComboBox*>(QStringLiteral("comboBox"));
    QCOMPARE(switcher->count(), 1);
    QVERIFY(switcher->itemText(0).contains(kept));
    QCOMPARE(v->currentForm(), static_cast<CTaxData_Form*>(main->GetMainFormData()));
    QCOMPARE(v->getTitle(), QStringLiteral("Untitled (unsaved)"));
    QVERIFY(m_rig.window->windowTitle().endsWith(QStringLiteral("Untitled (unsaved)[*]")));
    // The edit cycle goes on over the rebuilt pages.
    uifixture::typeValue(uifixture::fieldInput(v, TaxData_T1New::fCity), QStringLiteral("Laval"));
    QCOMPARE(main->GetMainFormData()->getText(TaxData_T1New::fCity), CString("Laval"));

    // Saving asks for a new name; the coupled file stays as it was; the single return reopens
    // equal.
    const QString single = m_rig.dir->filePath(kept + QStringLiteral(".r22"));
    m_rig.prompter->saveFile(single);
    trigger(m_rig.window, "actionSave_Return");
    QCOMPARE(m_rig.prompter->titles().last(), QStringLiteral("Save Return File"));
    QCOMPARE(fileBytes(path), coupledBytes);
    std::unique_ptr<CFamilyTaxData> back(uifixture::readReturn(single));
    QVERIFY(back);
    QVERIFY(*back == *f);
    QVERIFY(!back->IsCoupledReturn());
    QCOMPARE(back->getMainTaxData()->GetFirstName().toQString(), kept);
}

void TstCoupleReturns::deCoupleCancelOrSingleChangesNothing() {
    const QString path = writeCoupled(QStringLiteral("Couple.r22"));
    openByCommand(m_rig.window, *m_rig.prompter, path);
    Form_Return* v = view();
    CFamilyTaxData before(0);
    before = *v->getFamily();
    scriptDialog(*m_rig.prompter, [](QDialog* dlg) {
        dlg->findChild<QComboBox*>(QStringLiteral("comboBox"))->setCurrentIndex(1);
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        return -1;
    });
    trigger(m_rig.window, "actionDe_Couple_Return_1to2");
    QVERIFY(*v->getFamily() == before);
    QVERIFY(v->hasFileToSave());
    QVERIFY(!v->isChanged());

    // A single return: no dialog, no message.
    const QString alone = writeSingle(QStringLiteral("Alice.r22"), "Alice", 5);
    openByCommand(m_rig.window, *m_rig.prompter, alone);
    trigger(m_rig.window, "actionDe_Couple_Return_1to2");
    QVERIFY(view()->hasFileToSave());
    QCOMPARE(messages(*m_rig.prompter), QStringList());
}

void TstCoupleReturns::deCoupleListsBlankNames() {
    std::unique_ptr<CFamilyTaxData> family(uifixture::newFamily(true));
    family->setCurIndv(-1);
    TaxData_T1New* t1 = family->getSpouseTaxData()->GetMainFormData();
    t1->setText(TaxData_T1New::fFirstName, "");
    t1->setText(TaxData_T1New::fLastName, "");
    const QString path = m_rig.dir->filePath(QStringLiteral("Couple.r22"));
    QVERIFY(saveFamily(*family, path));
    openByCommand(m_rig.window, *m_rig.prompter, path);
    QStringList names;
    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) {
        auto* box = dlg->findChild<QComboBox*>(QStringLiteral("comboBox"));
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        return int(QDialog::Rejected);
    });
    trigger(m_rig.window, "actionDe_Couple_Return_1to2");
    QCOMPARE(names, (QStringList{"Alice Tremblay", " "}));
}

void TstCoupleReturns::pagesAsTheUserSeesThem() {
    // In the return folder, where a preparer keeps them.
    const QDir returns(TestApp::app()->m_config.RetPath.toQString());
    QVERIFY(returns.mkpath(QStringLiteral(".")));
    const QString a = returns.filePath(QStringLiteral("Alice.r22"));
    const QString b = returns.filePath(QStringLiteral("Bob.r22"));
    for (const QString& f : {a, b}) {
        QFile::remove(f);
        QVERIFY(QFile::copy(writeSingle(QFileInfo(f).fileName(), f == a ? "Alice" : "Bob", 5), f));
    }
    bool coupleDrawn = false, deCoupleDrawn = false;
    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) {
        auto* page = qobject_cast<QWizard*>(dlg)->currentPage();
        page->findChild<StringLineEdit*>("fld_Filename1")->setText(a);
        page->findChild<StringLineEdit*>("fld_Filename2")->setText(b);
        coupleDrawn = screenshot(dlg, QStringLiteral("couple"));
        return answerCouple(dlg, a, b);
    });
    trigger(m_rig.window, "actionCouple_Returns_2to1");
    QVERIFY(coupleDrawn);
    scriptDialog(*m_rig.prompter, [&](QDialog* dlg) {
        deCoupleDrawn = screenshot(dlg, QStringLiteral("decouple"));
        return int(QDialog::Rejected);
    });
    trigger(m_rig.window, "actionDe_Couple_Return_1to2");
    QVERIFY(deCoupleDrawn);
}

VARNOOK_TEST_MAIN(TstCoupleReturns)
#include "tst_couplereturns.moc"
