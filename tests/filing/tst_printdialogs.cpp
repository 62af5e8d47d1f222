// The print options dialog and the after-print dialog, as a user works them.
#include "ct1appconfig.h"
#include "dlgprintoption_info.h"
#include "dlgtreskoafterprint.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

namespace {
template <class T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}

void keepShot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    const QImage shot = w->grab().toImage();
    QVERIFY(!shot.isNull());
    if (!dir.isEmpty())
        QVERIFY(shot.save(dir + QLatin1Char('/') + QLatin1String(name)));
}

// The href of the link label's single anchor.
QString href(QLabel* label) {
    const QRegularExpression re(QStringLiteral("href=\"([^\"]*)\""));
    const QString h = re.match(label->text()).captured(1);
    // The label's text is HTML: the anchor's address is escaped in it.
    QString plain = h;
    plain.replace(QLatin1String("&amp;"), QLatin1String("&"));
    plain.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return plain;
}

const char* const kBadEmail = "Please make sure receiver's email is not empty and valid.";
} // namespace

class TstPrintDialogs : public QObject {
    Q_OBJECT
private slots:
    void optionsStartFromTheSettings_data();
    void optionsStartFromTheSettings();
    void optionsBecomeFlags_data();
    void optionsBecomeFlags();
    void cancelKeepsTheLastChoices();
    void condensedNotApplicable();

    void afterPrintOffersOneService_data();
    void afterPrintOffersOneService();
    void returnKeyCloses();
    void addressIsCheckedOnOk_data();
    void addressIsCheckedOnOk();
    void linkOpensTheFileThroughThePrompter();
    void screenshots();
};

void TstPrintDialogs::optionsStartFromTheSettings_data() {
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("letter");
    QTest::newRow("client letter off") << 0 << false;
    QTest::newRow("client letter on") << 1 << true;
    QTest::newRow("any other value is on") << 7 << true;
}

void TstPrintDialogs::optionsStartFromTheSettings() {
    QFETCH(int, setting);
    QFETCH(bool, letter);
    TabWndApp::getMainApp()->m_config.PrntClientLetter = setting;
    DlgPrintOption_Info dlg(true, nullptr);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Print Options"));
    QCOMPARE(dlg.font().pointSize(), 12);
    QVERIFY(child<QRadioButton>(&dlg, "fld_PrintOption_0")->isChecked());
    QVERIFY(!child<QRadioButton>(&dlg, "fld_PrintOption_1")->isChecked());
    QCOMPARE(child<QCheckBox>(&dlg, "fld_ClientLetter")->isChecked(), letter);
    QCOMPARE(DlgPrintOption_Info::m_iPrintClientLetter, letter ? 1 : 0);
    QVERIFY(child<QPushButton>(&dlg, "btnPrint")->isDefault());
    QVERIFY(child<QRadioButton>(&dlg, "fld_PrintOption_1")->isEnabled());
    QCOMPARE(child<QRadioButton>(&dlg, "fld_PrintOption_1")->text(),
             QStringLiteral("Condensed Barcode Print (Paper Filing to CRA)"));
}

void TstPrintDialogs::optionsBecomeFlags_data() {
    QTest::addColumn<bool>("condensed");
    QTest::addColumn<bool>("curForm");
    QTest::addColumn<bool>("letter");
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<bool>("fullSin");
    QTest::addColumn<int>("flags");
    QTest::newRow("nothing ticked") << false << false << false << false << false << 0;
    QTest::newRow("client letter") << false << false << true << false << false << 36;
    QTest::newRow("invoice") << false << true << false << true << false << 8;
    QTest::newRow("full S.I.N.") << false << false << false << false << true << 16;
    QTest::newRow("all three") << false << true << true << true << true << 60;
    // The boxes stay as ticked; the command ignores them for the condensed print.
    QTest::newRow("condensed") << true << true << true << true << true << 60;
}

void TstPrintDialogs::optionsBecomeFlags() {
    QFETCH(bool, condensed);
    QFETCH(bool, curForm);
    QFETCH(bool, letter);
    QFETCH(bool, invoice);
    QFETCH(bool, fullSin);
    QFETCH(int, flags);
    TabWndApp::getMainApp()->m_config.PrntClientLetter = 1;
    DlgPrintOption_Info dlg(true, nullptr);
    if (condensed)
        child<QRadioButton>(&dlg, "fld_PrintOption_1")->click();
    child<QCheckBox>(&dlg, "fld_CurFormOnly")->setChecked(curForm);
    child<QCheckBox>(&dlg, "fld_ClientLetter")->setChecked(letter);
    child<QCheckBox>(&dlg, "fld_Invoice")->setChecked(invoice);
    child<QCheckBox>(&dlg, "fld_FullSIN")->setChecked(fullSin);
    // The boxes stay usable whatever the print kind.
    QVERIFY(child<QCheckBox>(&dlg, "fld_FullSIN")->isEnabled());
    child<QPushButton>(&dlg, "btnPrint")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(DlgPrintOption_Info::m_iPrintOption, condensed ? 1 : 0);
    QCOMPARE(DlgPrintOption_Info::m_iPrintCurForm, curForm ? 1 : 0);
    QCOMPARE(DlgPrintOption_Info::m_iPrintClientLetter, letter ? 1 : 0);
    QCOMPARE(DlgPrintOption_Info::m_iPrintReceipt, invoice ? 1 : 0);
    QCOMPARE(DlgPrintOption_Info::m_iPrintFullSIN, fullSin ? 1 : 0);
    QCOMPARE(DlgPrintOption_Info::clientCopyFlags(), flags);
}

void TstPrintDialogs::cancelKeepsTheLastChoices() {
    TabWndApp::getMainApp()->m_config.PrntClientLetter = 0;
    {
        DlgPrintOption_Info dlg(true, nullptr);
        child<QCheckBox>(&dlg, "fld_Invoice")->setChecked(true);
        child<QCheckBox>(&dlg, "fld_CurFormOnly")->setChecked(true);
        child<QPushButton>(&dlg, "btnPrint")->click();
    }
    DlgPrintOption_Info dlg(true, nullptr);
    child<QCheckBox>(&dlg, "fld_Invoice")->setChecked(false);
    child<QRadioButton>(&dlg, "fld_PrintOption_1")->click();
    child<QPushButton>(&dlg, "btnCancel")->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(DlgPrintOption_Info::m_iPrintReceipt, 1);
    QCOMPARE(DlgPrintOption_Info::m_iPrintCurForm, 1);
    QCOMPARE(DlgPrintOption_Info::m_iPrintOption, 0);
}

void TstPrintDialogs::condensedNotApplicable() {
    DlgPrintOption_Info dlg(false, nullptr);
    auto* condensed = child<QRadioButton>(&dlg, "fld_PrintOption_1");
    QVERIFY(!condensed->isEnabled());
    QCOMPARE(condensed->text(), QStringLiteral("Condensed print, not applicable"));
}

void TstPrintDialogs::afterPrintOffersOneService_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("ok");
    QTest::newRow("e-signature") << 0 << "Request E-Signature";
    QTest::newRow("e-delivery") << 1 << "E-Delivery";
}

void TstPrintDialogs::afterPrintOffersOneService() {
    QFETCH(int, mode);
    QFETCH(QString, ok);
    DlgTreskoAfterPrint dlg(mode, QStringLiteral("file:///tmp/a.pdf"), "pat@example.ca", nullptr);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.font().pointSize(), 11);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Generate Printable Return File"));
    auto* box = child<QDialogButtonBox>(&dlg, "buttonBox");
    QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), ok);
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Close"));
    QVERIFY(box->button(QDialogButtonBox::Cancel)->isDefault());
    QCOMPARE(child<QLabel>(&dlg, "lblSignature")->isVisible(), mode == 0);
    QCOMPARE(child<QLabel>(&dlg, "lblDelivery")->isVisible(), mode == 1);
    QVERIFY(child<QLabel>(&dlg, "lblSignature")
                ->text()
                .contains(QStringLiteral("subscription plan from tresko.example.</p>")));
    QCOMPARE(child<QLineEdit>(&dlg, "edtToEmail")->text(), QStringLiteral("pat@example.ca"));
}

void TstPrintDialogs::returnKeyCloses() {
    ScriptedPrompter prompter;
    DlgTreskoAfterPrint dlg(0, QStringLiteral("file:///tmp/a.pdf"), "pat@example.ca", nullptr);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* edit = child<QLineEdit>(&dlg, "edtToEmail");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
    QVERIFY(prompter.seen().empty());
}

void TstPrintDialogs::addressIsCheckedOnOk_data() {
    QTest::addColumn<QString>("first");
    QTest::newRow("empty") << "";
    QTest::newRow("no at sign") << "pat.example.ca";
    QTest::newRow("no domain") << "pat@";
}

void TstPrintDialogs::addressIsCheckedOnOk() {
    QFETCH(QString, first);
    ScriptedPrompter prompter;
    prompter.answer(QMessageBox::Ok);
    DlgTreskoAfterPrint dlg(1, QStringLiteral("file:///tmp/a.pdf"), "given@example.ca", nullptr);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* edit = child<QLineEdit>(&dlg, "edtToEmail");
    QPushButton* ok = child<QDialogButtonBox>(&dlg, "buttonBox")->button(QDialogButtonBox::Ok);
    edit->setText(first);
    ok->click();
    QVERIFY(dlg.isVisible());
    QCOMPARE(prompter.titles(), QStringList{QStringLiteral("Warnings")});
    QCOMPARE(prompter.texts(), QStringList{QLatin1String(kBadEmail)});
    QCOMPARE(prompter.seen().front().parent, &dlg);
    // Corrected, the address the user typed is the one the caller reads.
    edit->setText(QStringLiteral("client@example.ca"));
    ok->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_strEmail, QStringLiteral("client@example.ca"));
    QVERIFY(prompter.problems().isEmpty());
}

void TstPrintDialogs::linkOpensTheFileThroughThePrompter() {
    // A folder and name a hand-made "file:///" address would get wrong.
    const QString pdf = QStringLiteral("/tmp/Côté & Fils #2/50% done?.pdf");
    const QString link = QUrl::fromLocalFile(pdf).toString(QUrl::FullyEncoded);
    DlgTreskoAfterPrint dlg(1, link, QString(), nullptr);
    auto* label = child<QLabel>(&dlg, "lblFileLink");
    QCOMPARE(label->textFormat(), Qt::RichText);
    QVERIFY(!label->openExternalLinks());
    QVERIFY(label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
    QVERIFY(label->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    QCOMPARE(href(label), link);

    ScriptedPrompter prompter;
    prompter.url(true);
    emit label->linkActivated(href(label));
    QCOMPARE(prompter.seen().size(), size_t(1));
    QCOMPARE(prompter.seen().front().kind, ScriptedPrompter::Kind::Url);
    QCOMPARE(QUrl(prompter.seen().front().text).toLocalFile(), pdf);
}

void TstPrintDialogs::screenshots() {
    TabWndApp::getMainApp()->m_config.PrntClientLetter = 1;
    DlgPrintOption_Info options(true, nullptr);
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    keepShot(&options, "printoptions.png");

    const QString link = QUrl::fromLocalFile(QStringLiteral("/home/preparer/Documents/"
                                                            "varnook-efile/2022/data/"
                                                            "Alice_Tremblay_2022.pdf"))
                             .toString(QUrl::FullyEncoded);
    DlgTreskoAfterPrint after(0, link, QStringLiteral("alice.tremblay@example.ca"), nullptr);
    after.setWindowTitle(QStringLiteral("Generate Printable Return File"));
    after.show();
    QVERIFY(QTest::qWaitForWindowExposed(&after));
    keepShot(&after, "afterprint-esignature.png");

    DlgTreskoAfterPrint delivery(1, link, QStringLiteral("alice.tremblay@example.ca"), nullptr);
    delivery.setWindowTitle(QStringLiteral("Generate Printable Return File"));
    delivery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&delivery));
    keepShot(&delivery, "afterprint-edelivery.png");
}

VARNOOK_TEST_MAIN(TstPrintDialogs)
#include "tst_printdialogs.moc"
