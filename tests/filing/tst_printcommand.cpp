// The print command end to end: the real report engine in a real virtual machine renders the
// saved return, the after-print dialog offers the Tresko service, and a loopback fake of the
// service (trusted through the configuration file) receives the PDF. The printed forms read as
// words, with the spouse as the spouse's return has it now.
#include "authforms.h"
#include "barcodedata.h"
#include "cfamilytaxdata.h"
#include "creditforms.h"
#include "ct1appconfig.h"
#include "faketreskoservice.h"
#include "folderview.h"
#include "form_return.h"
#include "formtypes.h"
#include "individualtaxdata.h"
#include "mainwindow.h"
#include "picture.h"
#include "schedules.h"
#include "scriptedprompter.h"
#include "secretstore.h"
#include "statements.h"
#include "tabwndapp.h"
#include "taxdata_t1new.h"
#include "taxdataitems.h"
#include "testapp.h"
#include "trustedserverfixture.h"
#include "uifixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace uifixture;

namespace {
const QByteArray kEmail = "preparer@example.ca";
const QByteArray kPassword = "pw-1";

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the after-print dialog showed, and what the user did in it.
struct AfterPrint {
    QString title;
    QString okText;
    QString email;
    QString href;
};

std::function<int(QDialog*)> printWith(bool letter, bool invoice) {
    return [letter, invoice](QDialog* d) {
        d->findChild<QCheckBox*>(QStringLiteral("fld_ClientLetter"))->setChecked(letter);
        d->findChild<QCheckBox*>(QStringLiteral("fld_Invoice"))->setChecked(invoice);
        d->findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
        return d->result();
    };
}

// The PDF's text as pdftotext lays it out; its pages end with a form feed.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text without any blank or line break: a caption and its value read as one word, however
// the columns between them run.
QString squeezed(QString s) {
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// Keeps the page of the PDF that holds the text as a picture, when pictures are kept.
void keepPrintedPage(const QString& pdf, const QString& holding, const QString& picture) {
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (keep.isEmpty())
        return;
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    int page = 0;
    while (page < pages.size() && !pages[page].contains(holding))
        ++page;
    QVERIFY2(page < pages.size(), qPrintable(holding));
    const QString base = QDir(keep).filePath(QFileInfo(picture).completeBaseName());
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                       QStringLiteral("-f"), QString::number(page + 1), QStringLiteral("-l"),
                       QString::number(page + 1), QStringLiteral("-singlefile"), pdf, base});
    QVERIFY(QFileInfo(base + QStringLiteral(".png")).size() > 0);
}

// With a picture name, the dialog is also kept as a picture, as the program shows it.
std::function<int(QDialog*)> sendTo(AfterPrint* seen, const QString& email,
                                    const QString& picture = QString()) {
    return [seen, email, picture](QDialog* d) {
        seen->title = d->windowTitle();
        auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        seen->okText = box->button(QDialogButtonBox::Ok)->text();
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("edtToEmail"));
        seen->email = edit->text();
        const QRegularExpression re(QStringLiteral("href=\"([^\"]*)\""));
        seen->href =
            re.match(d->findChild<QLabel*>(QStringLiteral("lblFileLink"))->text()).captured(1);
        if (!picture.isEmpty()) {
            d->show();
            picture::keep(d, picture);
        }
        if (!email.isEmpty())
            edit->setText(email);
        box->button(QDialogButtonBox::Ok)->click();
        return d->result();
    };
}
} // namespace

class TstPrintCommand : public QObject, private TrustedServerFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void printsTheSavedReturnAndDeliversIt_data();
    void printsTheSavedReturnAndDeliversIt();
    void t183GoesForSignatureAndComesBackSigned();
    void closeSendsNothing();
    void printedFormsReadAsWords();
    void printedCodesReadAsWords();
    void condensedPrintIsHeadedAsWhatItIs();
    void returnWithNothingToPrintIsAFailedPrint();

private:
    QString openFixture(bool withT183Date);
    void passValidation();
    // A couple whose taxpayer transfers pension income to the spouse, as the optimisation
    // chose, with a Schedule 5, a debit agreement and no dependants; the preferences name only
    // the preparer's street. The path of the opened return.
    QString openPensionCouple();
    // Runs the print command on the shown return (the client copy without letter or invoice,
    // or the condensed print) and closes the after-print dialog; the PDF written.
    QString printShown(bool condensed);

    MemorySecretStore m_secrets;
    std::unique_ptr<FakeTreskoService> m_tresko;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<MainWindow> m_w;
    bool m_hasErrors = false;
};

void TstPrintCommand::initTestCase() {
    const QString failed = startTrustedServer("TreskoProdHost");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    TestApp::app()->setSecretStore(&m_secrets);
    QCOMPARE(TestApp::app()->initApp(), 0);
    m_tresko = std::make_unique<FakeTreskoService>(*m_server);
    m_tresko->setAccount(kEmail, kPassword);
    CT1AppConfig& c = TabWndApp::getMainApp()->m_config;
    c.JVMPATH = CString(QStringLiteral(JVM_LIBRARY));
    c.JAVACLASSPATH = CString(QStringLiteral(ENGINE_JAR ":" LIBRARY_JARS));
    const QString run = TestApp::app()->m_runPath.toQString();
    c.PDFPATH = CString(run + QStringLiteral("/pdf"));
    c.XMLPATH = CString(run + QStringLiteral("/xml"));
    // Does the fixture return carry validation errors? They decide the first questions.
    std::unique_ptr<CFamilyTaxData> family(newFamily(false));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("probe.r22"));
    QCOMPARE(writeReturn(*family, path), 0);
    m_w = std::make_unique<MainWindow>(TestApp::app(), nullptr);
    TestApp::app()->setMainWidget(m_w.get());
    QString open = path;
    m_w->openReturnFile(open);
    ScriptedPrompter quiet;
    quiet.answer(QMessageBox::No);
    m_hasErrors = m_w->currentReturnView()->ValidateTaxReturn(1, false, true) > 0;
    closeMainWindow(m_w.release());
}

void TstPrintCommand::init() {
    m_server->clearRequests();
    CT1AppConfig& c = TabWndApp::getMainApp()->m_config;
    c.TreskoHost = CString(m_host);
    c.TreskoEmail = CString(kEmail);
    c.TreskoPswd = CString(kPassword);
    c.PdfPathSameAsRet = 0;
    m_dir = std::make_unique<QTemporaryDir>();
    c.RetPdfPath = CString(m_dir->filePath(QStringLiteral("printed")));
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_w = std::make_unique<MainWindow>(TestApp::app(), nullptr);
    TestApp::app()->setMainWidget(m_w.get());
}

void TstPrintCommand::cleanup() {
    const QString problems = m_prompter->problems();
    closeMainWindow(m_w.release());
    m_prompter.reset();
    m_dir.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QString TstPrintCommand::openFixture(bool withT183Date) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(false));
    STRUCT_FORMDATA_ITEM_2004* item = family->GetFormDataItem(FormType::T183, true);
    if (withT183Date)
        item->form->setDate(TaxData_T183New::fSignDate, QDate(2023, 3, 1));
    // Only the second address is filled: the dialog falls back on it.
    family->getMainTaxData()->GetMainFormData()->setText(TaxData_T1New::fEmail2,
                                                         "alice@example.ca");
    QDir().mkpath(m_dir->filePath(QStringLiteral("returns")));
    const QString path = m_dir->filePath(QStringLiteral("returns/Alice Tremblay.r22"));
    if (writeReturn(*family, path) != 0)
        return QString();
    QString open = path;
    m_w->openReturnFile(open);
    return m_w->currentReturnView() ? path : QString();
}

void TstPrintCommand::passValidation() {
    if (m_hasErrors)
        m_prompter->answer(QMessageBox::No).answer(QMessageBox::Yes);
}

void TstPrintCommand::printsTheSavedReturnAndDeliversIt_data() {
    QTest::addColumn<bool>("besideReturn");
    QTest::newRow("into RetPdfPath") << false;
    QTest::newRow("beside the return file") << true;
}

void TstPrintCommand::printsTheSavedReturnAndDeliversIt() {
    QFETCH(bool, besideReturn);
    TabWndApp::getMainApp()->m_config.PdfPathSameAsRet = besideReturn ? 1 : 0;
    if (!besideReturn) {
        // The folder a preparer's printed returns go to by default; the print makes it.
        QDir printed(QDir::homePath() + QStringLiteral("/Documents/varnook-efile/2022/data"));
        QVERIFY(printed.removeRecursively());
        TabWndApp::getMainApp()->m_config.RetPdfPath = CString(printed.path());
    }
    const QString path = openFixture(false);
    QVERIFY(!path.isEmpty());
    Form_Return* view = m_w->currentReturnView();
    // An edit not saved yet: the print saves it first.
    auto* tree = view->findChild<FolderView*>(QStringLiteral("treeFolderView"));
    tree->setCurrentItem(childRow(tree->slipsRow(), QStringLiteral("T4")));
    typeValue(fieldInput(view, 14), QStringLiteral("61234"));
    QVERIFY(view->isChanged());

    m_tresko->setSignatureReply(200, R"({"message":"Your document is delivered."})");
    AfterPrint seen;
    passValidation();
    m_prompter->dialog(printWith(true, true))
        .dialog(sendTo(&seen, QStringLiteral("client@example.ca"),
                       besideReturn ? QString() : QStringLiteral("afterprint-in-program.png")))
        .answer(QMessageBox::Yes)
        .answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionGenerate_Print_pdf_Files"))->trigger();
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->texts().join(" | ")));
    QCOMPARE(m_prompter->texts().last(), QStringLiteral("Your document is delivered."));

    // Saved before it was printed, and the title says so.
    QVERIFY(!view->isChanged());
    QVERIFY(!m_w->isWindowModified());
    std::unique_ptr<CFamilyTaxData> onDisk(readReturn(path));
    QVERIFY(onDisk);
    const auto& slips = onDisk->getMainTaxData()->GetSlipList();
    QVERIFY(!slips.empty());
    QCOMPARE(slips.front()->slip->getFloat(14), 61234.0);

    // The PDF in the folder the settings name, linked in the dialog.
    const QString folder = besideReturn ? QFileInfo(path).absolutePath()
                                        : TabWndApp::getMainApp()->m_config.RetPdfPath.toQString();
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = QDir(folder).filePath(pdfs.first());
    const QByteArray pdfBytes = fileBytes(pdf);
    QVERIFY(pdfBytes.startsWith("%PDF"));
    QCOMPARE(seen.title, QStringLiteral("Generate Printable Return File"));
    QCOMPARE(seen.okText, QStringLiteral("E-Delivery"));
    QCOMPARE(seen.email, QStringLiteral("alice@example.ca"));
    QCOMPARE(QUrl(seen.href).toLocalFile(), QFileInfo(pdf).absoluteFilePath());
    // The saved return (written readable by others before) and the PDF are the owner's alone;
    // the PDF folder the print made is too.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(pdf).permissions() & others, QFileDevice::Permissions());
    if (!besideReturn)
        QCOMPARE(QFileInfo(folder).permissions() &
                     (others | QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());

    // The delivery: the whole return, the address the user typed, the PDF as written.
    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QVERIFY2(r.parseError.isEmpty(), qPrintable(r.parseError));
    QCOMPARE(r.path(), QByteArray("/api/signature-requests"));
    QVERIFY(r.header("Authorization").startsWith("Basic "));
    QCOMPARE(r.field("email"), QByteArray("client@example.ca"));
    QCOMPARE(r.field("func"), QByteArray("DOCDELI"));
    QCOMPARE(r.field("form"), QByteArray("T1GEN"));
    QCOMPARE(r.field("password"), QByteArray("4286"));
    QCOMPARE(r.field("sender_note"),
             QByteArray("This is for Alice (tax year 2022), default password is last 4 digits of "
                        "S.I.N."));
    const FakeRequest::Part* doc = r.part("document_file");
    QVERIFY(doc);
    QCOMPARE(doc->fileName, pdfs.first().toUtf8());
    QCOMPARE(doc->data, pdfBytes);
}

void TstPrintCommand::t183GoesForSignatureAndComesBackSigned() {
    const QString path = openFixture(true);
    QVERIFY(!path.isEmpty());
    Form_Return* view = m_w->currentReturnView();
    m_tresko->setSignatureReply(200, R"({"message":"Signature requested","sr_id":90210})");
    AfterPrint seen;
    m_prompter->dialog(sendTo(&seen, QString())).answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionSend_T183_for_E_Signature"))->trigger();
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->texts().join(" | ")));
    QCOMPARE(seen.okText, QStringLiteral("Request E-Signature"));
    QCOMPARE(m_prompter->texts().last(), QStringLiteral("Signature requested"));

    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest& r = m_server->requests().first();
    QCOMPARE(r.field("func"), QByteArray("TRESKO"));
    QCOMPARE(r.field("form"), QByteArray("T183"));
    QCOMPARE(r.field("email"), QByteArray("alice@example.ca"));
    // The T183 carries a signing date: the service is told where it goes.
    QCOMPARE(r.fieldNames().indexOf("date_pos"), 4);
    QVERIFY(r.part("document_file") && r.part("document_file")->data.startsWith("%PDF"));
    auto* t183 =
        dynamic_cast<TaxData_T183New*>(view->getFamily()->GetFormData(FormType::T183, false));
    QCOMPARE(t183->getText(TaxData_T183New::fESignRequest), CString("90210"));

    // The T183's page asks for the status; the signing time comes back.
    m_server->clearRequests();
    m_tresko->setLoginReply(200, R"({"access_token":"tok-5"})");
    m_tresko->setToken("tok-5");
    m_tresko->setSignatureStatusReply(
        200, R"({"sr_id":"90210","status":"completed","completed_at_utc":"2023-03-02T18:00:00Z"})");
    m_prompter->answer(QMessageBox::Ok);
    QEvent status{QEvent::Type(Form_Return::EventT183SignatureStatus)};
    QCoreApplication::sendEvent(view, &status);
    QCOMPARE(m_prompter->texts().last(),
             QStringLiteral("Status: completed Signed time: 2023-03-02T18:00:00Z"));
    QCOMPARE(m_server->requests().last().path(), QByteArray("/api/signature-requests/90210"));
    QCOMPARE(t183->getInt(TaxData_T183New::fSignTimeSet), 1);
    QCOMPARE(t183->getText(TaxData_T183New::fSignTimeText).toQString(),
             QDateTime(QDate(2023, 3, 2), QTime(18, 0), Qt::UTC)
                 .toLocalTime()
                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Kept with the return at its next save.
    QVERIFY(view->isChanged());
}

void TstPrintCommand::closeSendsNothing() {
    QVERIFY(!openFixture(false).isEmpty());
    passValidation();
    m_prompter->dialog(printWith(false, false)).dialog([](QDialog* d) {
        d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Cancel)
            ->click();
        return d->result();
    });
    m_w->findChild<QAction*>(QStringLiteral("actionGenerate_Print_pdf_Files"))->trigger();
    QCOMPARE(QDir(TabWndApp::getMainApp()->m_config.RetPdfPath.toQString())
                 .entryList({QStringLiteral("*.pdf")}, QDir::Files)
                 .size(),
             1);
    QVERIFY(m_server->requests().isEmpty());
}

QString TstPrintCommand::openPensionCouple() {
    CT1AppConfig& c = TabWndApp::getMainApp()->m_config;
    c.BusinessName = "North Tax";
    c.BusinessAddr = "12 Queen St";
    c.BusinessCity = "";
    c.BusinessProv = "";
    c.BusinessPostcode = "";
    std::unique_ptr<CFamilyTaxData> family(newFamily(true));
    c.BusinessName = c.BusinessAddr = "";
    family->setCurIndv(-2);
    STRUCT_SLIPDATA_ITEM_2004* pension = family->NewSlipData(SlipType::T4A, 0, 0);
    if (!pension)
        return QString();
    pension->slip->setText(1000, "Pension Plan");
    pension->slip->setFloat(16, 30000.0);
    family->NewFormDataItem(FormType::T1032, 0, true, 0, true);
    for (IndividualTaxData* p : {family->getMainTaxData(), family->getSpouseTaxData()}) {
        auto* f = dynamic_cast<TaxData_T1032_New*>(p->GetFormData(FormType::T1032, false));
        if (!f)
            return QString();
        const int role = p == family->getMainTaxData() ? 0 : 1;
        f->setInt(TaxData_T1032_New::fRole, role);
        f->setElection(role);
        f->setInt(TaxData_T1032_New::fMember, 1);
        f->setFloat(TaxData_T1032_New::fSplitAmount, 10000.0);
    }
    family->GetFormDataItem(FormType::Sch5, true);
    family->GetFormDataItem(FormType::T185, true);
    family->Calculate(-1, nullptr);
    QDir().mkpath(m_dir->filePath(QStringLiteral("returns")));
    const QString path = m_dir->filePath(QStringLiteral("returns/Tremblay.r22"));
    if (writeReturn(*family, path) != 0)
        return QString();
    QString open = path;
    m_w->openReturnFile(open);
    return m_w->currentReturnView() ? path : QString();
}

QString TstPrintCommand::printShown(bool condensed) {
    // Whether validation finds errors decides the first questions.
    m_prompter.reset();
    bool errors = false;
    {
        ScriptedPrompter quiet;
        quiet.answer(QMessageBox::No);
        errors = m_w->currentReturnView()->ValidateTaxReturn(1, false, true) > 0;
    }
    m_prompter = std::make_unique<ScriptedPrompter>();
    if (errors)
        m_prompter->answer(QMessageBox::No).answer(QMessageBox::Yes);
    m_prompter
        ->dialog([condensed](QDialog* d) {
            if (condensed)
                d->findChild<QRadioButton*>(QStringLiteral("fld_PrintOption_1"))->setChecked(true);
            d->findChild<QCheckBox*>(QStringLiteral("fld_ClientLetter"))->setChecked(false);
            d->findChild<QCheckBox*>(QStringLiteral("fld_Invoice"))->setChecked(false);
            d->findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
            return d->result();
        })
        .dialog([](QDialog* d) {
            d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Cancel)
                ->click();
            return d->result();
        });
    m_w->findChild<QAction*>(QStringLiteral("actionGenerate_Print_pdf_Files"))->trigger();
    const QDir printed(TabWndApp::getMainApp()->m_config.RetPdfPath.toQString());
    const QString name =
        condensed ? QStringLiteral("Tremblay_condensed.pdf") : QStringLiteral("Tremblay.pdf");
    return printed.exists(name) ? printed.filePath(name) : QString();
}

// The printed return shows what the pages show, in words: the T1032's receiving spouse as the
// spouse's T1 has it after an edit, a switch that is on as "Yes" and one that is off not at
// all, no working figure, no dependant's line without a dependant, the preparer's address
// without a stray separator, under the heading of what the document is.
void TstPrintCommand::printedFormsReadAsWords() {
    QVERIFY(!openPensionCouple().isEmpty());
    Form_Return* view = m_w->currentReturnView();
    // The spouse's name and address change on the spouse's T1, through the pages.
    auto* combo = view->findChild<QComboBox*>(QStringLiteral("comboBox"));
    combo->setCurrentIndex(1);
    auto* tree = view->findChild<FolderView*>(QStringLiteral("treeFolderView"));
    tree->setCurrentItem(tree->formsRow()->child(0));
    QCOMPARE(view->currentForm()->getFormType(), int(FormType::T1));
    typeValue(fieldInput(view, TaxData_T1New::fFirstName), QStringLiteral("Robert"));
    typeValue(fieldInput(view, TaxData_T1New::fStreet), QStringLiteral("77 Elm Road"));
    typeValue(fieldInput(view, TaxData_T1New::fCity), QStringLiteral("Ottawa"));
    typeValue(fieldInput(view, TaxData_T1New::fPostalCode), QStringLiteral("K2P 1L4"));
    combo->setCurrentIndex(0);
    QCOMPARE(view->getFamily()->getCurIndv(), -2);

    const QString pdf = printShown(false);
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_prompter->texts().join(" | ")));
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
    const QString text = pdfText(pdf);
    const QString flat = squeezed(text);
    QVERIFY(text.contains(QStringLiteral("Varnook 2022 - Client copy")));

    const int t1032 = flat.indexOf(squeezed(QStringLiteral("Joint Election to Split Pension")));
    QVERIFY2(t1032 >= 0, qPrintable(text));
    for (const char* line :
         {"Receiving spouse: first name Robert", "Receiving spouse: last name Tremblay",
          "Receiving spouse: address 77 Elm Road, Ottawa", "Receiving spouse: postal code K2P 1L4",
          "Split chosen by the optimisation Yes"})
        QVERIFY2(flat.indexOf(squeezed(QString::fromUtf8(line)), t1032) > 0, line);
    for (const char* absent :
         {"Split detail", "Bob", "Let the spouse receive the GST/HST credit",
          "Do not estimate the Canada child benefit", "Amount entered by hand",
          "Eligible dependant's net income", "Caregiver dependant's net income",
          "Dependant claimed at line 30400", "Tax preparer's city, province and postal code"})
        QVERIFY2(!text.contains(QString::fromUtf8(absent)), absent);
    QVERIFY(flat.contains(squeezed(QStringLiteral("Tax preparer's address 12 Queen St"))));
    // No line of the print is a separator alone.
    QVERIFY(
        !QRegularExpression(QStringLiteral("(^|\\n)[ ,]*,[ ,]*(\\n|$)")).match(text).hasMatch());

    keepPrintedPage(pdf, QStringLiteral("Receiving spouse"), QStringLiteral("print-t1032.png"));
}

// An Ontario client's forms print their codes as words or not at all: Schedule 8 the CPP's
// months and no QPP figure nor election state, the business statement no income section,
// Schedule 3 the answer to its designation question, a partnership its activity by kind and
// the activities it does not have not at all.
void TstPrintCommand::printedCodesReadAsWords() {
    std::unique_ptr<CFamilyTaxData> family(newFamily(false));
    family->setCurIndv(-2);
    IndividualTaxData* p = family->getMainTaxData();
    CTaxData_Form* t4 = p->GetSlipList().front()->slip;
    t4->setFloat(14, 60000.0);
    t4->setFloat(16, 3499.80);
    t4->setFloat(26, 60000.0);
    CTaxData_Form* business = family->GetFormDataItem(FormType::T2125, true)->form;
    business->setText(TaxData_T2125_New::fBusiness, "Maple Crafts");
    business->setFloat(TaxData_T2125_New::L8299, 12000.0);
    family->GetFormDataItem(FormType::Sch3, true)->form->setInt(CTaxData_Schedule_3::F17900, 2);
    CTaxData_Form* partnership = family->GetFormDataItem(FormType::T5013, true)->form;
    partnership->setText(CTaxData_T5013::fPartnership, "Lakeside Partners");
    partnership->setInt(CTaxData_T5013::blockId(0, CTaxData_T5013::bKind),
                        CTaxData_T5013::aBusiness);
    partnership->setFloat(CTaxData_T5013::blockId(0, CTaxData_T5013::bGross), 5000.0);
    family->Calculate(-1, nullptr);
    QVERIFY(p->GetFormData(FormType::Sch8, false));
    QDir().mkpath(m_dir->filePath(QStringLiteral("returns")));
    const QString path = m_dir->filePath(QStringLiteral("returns/Tremblay.r22"));
    QCOMPARE(writeReturn(*family, path), 0);
    QString open = path;
    m_w->openReturnFile(open);
    QVERIFY(m_w->currentReturnView());

    const QString pdf = printShown(false);
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_prompter->texts().join(" | ")));
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
    const QString text = pdfText(pdf);
    const QString flat = squeezed(text);
    const int sch8 = flat.indexOf(squeezed(QStringLiteral("Schedule 8 - Canada Pension Plan")));
    QVERIFY2(sch8 >= 0, qPrintable(text));
    QVERIFY(flat.indexOf(squeezed(QStringLiteral("Months for CPP 12")), sch8) > sch8);
    for (const char* line : {"17900 Properties designated as a principal residence More than "
                             "one property",
                             "Activity 1: kind Business"})
        QVERIFY2(flat.contains(squeezed(QString::fromUtf8(line))), line);
    for (const char* absent : {"Months for QPP", "Election state", "QPP contributions deducted",
                               "Income section", "Designated properties", "Activity 2: kind"})
        QVERIFY2(!text.contains(QString::fromUtf8(absent)), absent);
    // No line of the print ends in a bare code.
    const QRegularExpression code(QStringLiteral("(^|\\n)[^\\n]*[A-Za-z)][ \\t]+-1[ \\t]*(\\n|$)"));
    QVERIFY2(!code.match(text).hasMatch(), qPrintable(code.match(text).captured(0)));
}

void TstPrintCommand::condensedPrintIsHeadedAsWhatItIs() {
    // Saves carry the barcode data, as the program's do; a SIN that can be filed on paper.
    barcode::install();
    QVERIFY(!openPensionCouple().isEmpty());
    typeValue(fieldInput(m_w->currentReturnView(), TaxData_T1New::fSIN),
              QStringLiteral("527000004"));
    const QString pdf = printShown(true);
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_prompter->texts().join(" | ")));
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Varnook 2022 - Condensed barcode print")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Client copy")));
    QVERIFY(text.contains(QStringLiteral("Block 1 of")));
    keepPrintedPage(pdf, QStringLiteral("Condensed"), QStringLiteral("print-condensed.png"));
}

// A return read in part whose person kept no form or slip: the engine draws no page, so there
// is no PDF to offer, and the preparer is told why.
void TstPrintCommand::returnWithNothingToPrintIsAFailedPrint() {
    std::unique_ptr<CFamilyTaxData> family(newFamily(false));
    IndividualTaxData* p = family->getMainTaxData();
    while (!p->GetSlipList().empty())
        p->RemoveSlipData(p->GetSlipList().front()->slip);
    while (!p->GetFormList().empty())
        p->RemoveFormData(p->GetFormList().front()->form, false);
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("returns"))));
    const QString damaged = m_dir->filePath(QStringLiteral("returns/Partial.r22"));
    QCOMPARE(writeReturn(*family, damaged), 0);
    QString open = damaged;
    m_prompter->answer(QMessageBox::Ok);
    m_w->openReturnFile(open);
    Form_Return* view = m_w->currentReturnView();
    QVERIFY(view);
    QVERIFY(!view->hasFileToSave());
    // Saved under a name of its own, as a return read in part must be.
    QFileInfo saved(m_dir->filePath(QStringLiteral("returns/Partial saved.r22")));
    view->setFilepath(&saved);

    m_prompter->answer(QMessageBox::Ok);
    view->CreatePDF(0, 0, 0, 0, nullptr);
    QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->texts().join(" | ")));
    QCOMPARE(m_prompter->texts().last(),
             QStringLiteral("Print error happend, error code is -126.\nReason: The report engine "
                            "wrote no PDF: the return holds no form or slip to print."));
    QVERIFY(QFileInfo::exists(saved.filePath()));
    QCOMPARE(QDir(TabWndApp::getMainApp()->m_config.RetPdfPath.toQString())
                 .entryList({QStringLiteral("*.pdf*")}, QDir::Files),
             QStringList());
    QVERIFY(m_server->requests().isEmpty());
}

VARNOOK_TEST_MAIN(TstPrintCommand)
#include "tst_printcommand.moc"
