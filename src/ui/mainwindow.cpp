#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "apputil.h"
#include "cfamilytaxdata.h"
#include "cwebinfoutil.h"
#include "dlgcouplereturn_tab1.h"
#include "dlgfindfiles.h"
#include "dlgimportoption_info.h"
#include "dlgmsgwithlink.h"
#include "dlgsendfileforhelp.h"
#include "dlgtddmain.h"
#include "feutil.h"
#include "form_return.h"
#include "formcatalogue.h"
#include "formtypes.h"
#include "mydatastream.h"
#include "mywaitcursor.h"
#include "ppgdatanewreturnbasic.h"
#include "ppgnewreturnbasic_formoption.h"
#include "ppgnewreturnbasic_spouse.h"
#include "ppgnewreturnbasic_tab1.h"
#include "preferencedlg.h"
#include "promptedquestions.h"
#include "prompter.h"
#include "struct_import_lastyear_param.h"
#include "tabwndapp.h"
#include "viewintroduction.h"
#include "wizardbase.h"

#include <QCloseEvent>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextStream>
#include <QToolBar>
#include <QUrl>

#include <memory>
#include <utility>

static void initUiResources() {
    Q_INIT_RESOURCE(mainwindow);
}

namespace {

const char* const kReleaseDate = "20230417";

// How long a temporary status message such as "File saved" stays.
constexpr int kStatusMessageMs = 5000;

// The release date as "2023-04-17".
QString releaseDateText() {
    QString d = QString::fromLatin1(kReleaseDate);
    d.insert(4, QLatin1Char('-'));
    d.insert(7, QLatin1Char('-'));
    return d;
}

// The download switches of the two editions; both are on in this release.
constexpr bool kDownloadEfileCert = true;
constexpr bool kDownloadNetfileCert = true;

QString canonicalFolder(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).canonicalPath());
}

} // namespace

MainWindow* MainWindow::instance = nullptr;

MainWindow* MainWindow::getInstance(QWidget* parent) {
    if (!instance)
        instance = new MainWindow(TabWndApp::getMainApp(), parent);
    return instance;
}

MainWindow::MainWindow(TabWndApp* app, QWidget* parent)
    : QMainWindow(parent), m_app(app), ui(new Ui::MainWindow) {
    initUiResources();
    ui->setupUi(this);
    // The return's pre-filing warnings are asked over this window; a missing province module
    // is named once per command, not at every calculation.
    PromptedQuestions::setMainWindow(this);
    CMultiProvsTaxMgr::setQuietRepeatedModuleReports(true);
    ui->toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    const bool efile = TabWndApp::s_appPurpose == 1;
    struct ToolEntry {
        QAction* action;
        const char* icon;
        QString text;
        bool separatorAfter;
    };
    const ToolEntry tools[] = {
        {ui->actionNew, ":/res/images/icon_blank.ico", tr("&New"), false},
        {ui->actionOpen_File, ":/res/images/icon_book.ico", tr("&Open"), false},
        {ui->actionImport_Prior_Year_s_Return, ":/res/images/import_120157.ico", tr("&Import"),
         false},
        {ui->actionFind_Return_Files, ":/res/images/icon_find.png", tr("&Find Return"), false},
        {ui->actionSave_Return, ":/res/images/icon_disk.ico", tr("&Save"), false},
        {ui->actionClose_Return, ":/res/images/icon_close.ico", tr("&Close"), false},
        {ui->actionMaximize_View, ":/res/images/icon_view.ico", tr("&Toggle"), false},
        {ui->actionOptimize, ":/res/images/bulb.png", tr("&Optimize"), true},
        {ui->actionAdd_a_Tax_Form, ":/res/images/icon_table.ico", tr("+&Form"), false},
        {ui->actionValidate_Return, ":/res/images/icon_validate.ico", tr("&Validate"), false},
        {ui->actionInternetFiling, ":/res/images/icon_atom.ico",
         efile ? tr("EFile Return") : tr("NetFile Return"), false},
        {ui->actionGenerate_Print_pdf_Files, ":/res/images/icon_printer.ico", tr("Generate &Print"),
         true},
        {ui->actionPreference, ":/res/images/icon_setting.ico", tr("&Preference"), false},
        {ui->actionAbout_Belmarch, ":/res/images/info.png", tr("&About"), false},
    };
    for (const ToolEntry& t : tools) {
        t.action->setIcon(QIcon(QString::fromLatin1(t.icon)));
        t.action->setIconText(t.text);
        ui->toolBar->addAction(t.action);
        if (t.separatorAfter)
            ui->toolBar->addSeparator();
    }

    if (m_app && m_app->m_config.EnableGenPrint) {
        m_printFilesAction = ui->menuHelp->addAction(tr("Generate Print Files"));
        connect(m_printFilesAction, &QAction::triggered, this,
                &MainWindow::actionGeneratePrintFiles);
    }

    m_welcome = new ViewIntroduction(m_app, this, ui->stackedWidget);
    m_welcome->setCanOpenMoreReturn([this] { return canOpenMoreReturn(); });
    connect(m_welcome, &ViewIntroduction::newReturnRequested, this, &MainWindow::actionNewReturn);
    connect(m_welcome, &ViewIntroduction::openReturnRequested, this, [this](const QString& file) {
        QString path = file;
        openReturnFile(path);
    });
    connect(m_welcome, &ViewIntroduction::importPriorYearRequested, this,
            &MainWindow::on_actionImport_Prior_Year_s_Return_triggered);
    connect(m_welcome, &ViewIntroduction::preferencesRequested, this,
            &MainWindow::on_actionPreference_triggered);
    ui->stackedWidget->addWidget(m_welcome);
    ui->stackedWidget->setCurrentWidget(m_welcome);

    int n = 0;
    for (QLabel** label : {&m_statusLabel1, &m_statusLabel2, &m_statusLabel3}) {
        *label = new QLabel(QString(), this);
        (*label)->setObjectName(QStringLiteral("statusLabel%1").arg(++n));
        (*label)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    // No stretch: the labels take the room their texts need and leave the rest of the bar to
    // temporary messages such as "File saved".
    statusBar()->addPermanentWidget(m_statusLabel1);
    statusBar()->addPermanentWidget(m_statusLabel2);
    statusBar()->addPermanentWidget(m_statusLabel3);

    m_helpContentsAction = new QAction(tr("Help Contents"), this);
    m_helpContentsAction->setObjectName(QStringLiteral("actionHelp_Contents"));
    ui->menuHelp->insertAction(ui->menuHelp->actions().value(0), m_helpContentsAction);
    connect(m_helpContentsAction, &QAction::triggered, this, &MainWindow::actionHelpContents);

    // The platform's standard keys on the commands that have none of their own.
    const std::pair<QAction*, QKeySequence::StandardKey> keys[] = {
        {ui->actionNew, QKeySequence::New},
        {ui->actionOpen_File, QKeySequence::Open},
        {ui->actionSave_Return, QKeySequence::Save},
        {ui->actionSave_Return_As, QKeySequence::SaveAs},
        {ui->actionClose_Return, QKeySequence::Close},
        {ui->actionQuit, QKeySequence::Quit},
        {m_helpContentsAction, QKeySequence::HelpContents},
    };
    for (const auto& k : keys)
        if (k.first->shortcut().isEmpty())
            k.first->setShortcuts(k.second);
    // Some desktops bind no key to Save As; it gets the key most programs use for it.
    if (ui->actionSave_Return_As->shortcut().isEmpty())
        ui->actionSave_Return_As->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));

    connect(ui->actionNew, &QAction::triggered, this, &MainWindow::actionNewReturn);
    connect(ui->actionOpen_File, &QAction::triggered, this, &MainWindow::actionOpenReturn);
    connect(ui->actionSave_Return, &QAction::triggered, this, &MainWindow::actionSaveReturn);
    connect(ui->actionClose_Return, &QAction::triggered, this, &MainWindow::actionCloseReturn);
    connect(ui->actionQuit, &QAction::triggered, this, &MainWindow::actionQuit);
    connect(ui->actionWelcome, &QAction::triggered, this, &MainWindow::actionShowWelcome);

    if (m_app) {
        bool ok = false;
        const int size = m_app->m_config.FontSize.toQString().trimmed().toInt(&ok);
        m_fontSize = ok && size >= 6 && size <= 20 ? size : 12;
    }

    if (efile) {
        ui->actionInternetFiling->setText(tr("EFile to CRA"));
    } else {
        ui->menuFiling_Print->removeAction(ui->actionSubmit_E_Auth_former_T1013);
        ui->menuFiling_Print->removeAction(ui->actionSubmit_PAD_Pre_authorized_Debit);
    }

    syncWndTitleAndStatus();
}

MainWindow::~MainWindow() {
    if (instance == this)
        instance = nullptr;
    CMultiProvsTaxMgr::setQuietRepeatedModuleReports(false);
    PromptedQuestions::setMainWindow(nullptr);
    ui->stackedWidget->close();
    delete m_welcome;
    m_welcome = nullptr;
}

QString MainWindow::editionName() {
    return (TabWndApp::s_appPurpose & 2) ? QStringLiteral("Varnook 2022 for NetFile")
                                         : QStringLiteral("Varnook 2022 for EFile");
}

Form_Return* MainWindow::currentReturnView() const {
    return qobject_cast<Form_Return*>(ui->stackedWidget->currentWidget());
}

CFamilyTaxData* MainWindow::_getCurFamilyData() const {
    Form_Return* view = currentReturnView();
    return view ? view->getFamily() : nullptr;
}

// ---- Title, status, enabled commands --------------------------------------------------------

void MainWindow::syncWndTitleAndStatus() {
    Form_Return* view = currentReturnView();
    if (view) {
        // The title names the file; the window carries its whole path, the way Qt's document
        // windows do.
        QString path;
        if (view->hasFileToSave())
            view->getFilepath(path);
        setWindowFilePath(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath());
        setWindowTitle(QStringLiteral("%1 - %2[*]")
                           .arg(TabWndApp::s_appTitle,
                                path.isEmpty() ? view->getTitle() : QFileInfo(path).fileName()));
        QString status;
        view->refreshReturnStatus(status);
    } else {
        setWindowFilePath(QString());
        setWindowTitle(
            QStringLiteral("%1 - Release date: %2").arg(TabWndApp::s_appTitle, releaseDateText()));
        m_statusLabel3->setText(QString());
    }
    syncUnsavedMark();
    const bool on = view != nullptr;
    for (QAction* a : returnCommands())
        a->setEnabled(on);
}

QList<QAction*> MainWindow::returnCommands() const {
    // Every command that acts on the shown return: without one it could only do nothing.
    return {
        ui->actionSave_Return,
        ui->actionSave_Return_As,
        ui->actionClose_Return,
        ui->actionSet_Return_for_ReFile,
        ui->actionUn_set_Return_for_ReFile,
        ui->actionChange_Tax_Province,
        ui->actionDe_Couple_Return_1to2,
        ui->actionRemove_Selected_Slip,
        ui->actionShare_slip_with_spouse,
        ui->actionUn_share_slip_with_spouse,
        ui->actionAdd_PRPP_slip,
        ui->actionAdd_RC62_slip,
        ui->actionAdd_RC210_slip,
        ui->actionAdd_Manitoba_shelter_benefit_slip,
        ui->actionAdd_T3_slip,
        ui->actionAdd_T4_slip,
        ui->actionAdd_T4A_slip,
        ui->actionAdd_T4A_OAS_slip,
        ui->actionAdd_T4A_P_slip,
        ui->actionAdd_T4A_RCA_slip,
        ui->actionAdd_T4E_slip,
        ui->actionAdd_T4PS_slip,
        ui->actionAdd_T4RIF_slip,
        ui->actionAdd_T4RSP_slip,
        ui->actionAdd_T5_slip,
        ui->actionAdd_T1204_slip,
        ui->actionAdd_T2202_slip,
        ui->actionAdd_T5003_slip,
        ui->actionAdd_T5006_slip,
        ui->actionAdd_T5007,
        ui->actionAdd_T5013_slip,
        ui->actionAdd_NR4_slip,
        ui->actionAdd_a_tax_note,
        ui->actionRemove_Selected_Form_Schedule,
        ui->actionAdd_a_Tax_Form,
        ui->actionArrange_Order_of_Tax_Forms,
        ui->actionShare_Form_to_Spouse,
        ui->actionUn_share_form_with_spouse,
        ui->actionMaximize_View,
        ui->actionTax_Planning,
        ui->actionOptimize,
        ui->actionValidate_Return,
        ui->actionGenerate_Print_pdf_Files,
        ui->actionInternetFiling,
        ui->actionSubmit_E_Auth_former_T1013,
        ui->actionSubmit_PAD_Pre_authorized_Debit,
        ui->actionFile_T1135_Online,
        ui->actionSend_T183_for_E_Signature,
        ui->actionSend_E_Auth_for_E_Signature,
        ui->actionSend_Return_File_to_Belmarch,
    };
}

void MainWindow::showReturnResultInStatus(const CString& text) {
    m_statusLabel3->setText(text.toQString());
    // Called after every recalculation: the title follows whether the return has unsaved edits.
    syncUnsavedMark();
}

void MainWindow::syncUnsavedMark() {
    Form_Return* view = currentReturnView();
    setWindowModified(view && view->isChanged());
}

void MainWindow::setupContextMenu(int kind, QMenu* menu) {
    if (!menu)
        return;
    switch (kind) {
    case 0:
        for (QAction* a : {ui->actionAdd_T3_slip,
                           ui->actionAdd_T4_slip,
                           ui->actionAdd_T4A_slip,
                           ui->actionAdd_T4A_P_slip,
                           ui->actionAdd_T4A_OAS_slip,
                           ui->actionAdd_T4A_RCA_slip,
                           ui->actionAdd_T4E_slip,
                           ui->actionAdd_T4PS_slip,
                           ui->actionAdd_T4RIF_slip,
                           ui->actionAdd_T4RSP_slip,
                           ui->actionAdd_T5_slip,
                           ui->actionAdd_T5003_slip,
                           ui->actionAdd_T5006_slip,
                           ui->actionAdd_T5007,
                           ui->actionAdd_T5008_slip,
                           ui->actionAdd_T5013_slip,
                           ui->actionAdd_RC62_slip,
                           ui->actionAdd_RC210_slip,
                           ui->actionAdd_NR4_slip,
                           ui->actionAdd_PRPP_slip,
                           ui->actionAdd_T1204_slip,
                           ui->actionAdd_T2202_slip,
                           ui->actionAdd_Manitoba_shelter_benefit_slip})
            menu->addAction(a);
        break;
    case 1:
        menu->addAction(ui->actionRemove_Selected_Slip);
        menu->addAction(ui->actionShare_slip_with_spouse);
        menu->addAction(ui->actionUn_share_slip_with_spouse);
        break;
    case 10:
        menu->addAction(ui->actionAdd_a_Tax_Form);
        break;
    case 11:
        menu->addAction(ui->actionRemove_Selected_Form_Schedule);
        menu->addAction(ui->actionShare_Form_to_Spouse);
        menu->addAction(ui->actionUn_share_form_with_spouse);
        break;
    case 20:
        menu->addAction(ui->actionAdd_a_tax_note);
        break;
    case 21:
        menu->addAction(ui->actionRemove_Selected_Slip);
        break;
    default:
        break;
    }
}

// ---- Window events ----------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    TabWndApp::getMainApp()->checkLatestVersion();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    for (int i = 0; i < ui->stackedWidget->count(); ++i) {
        auto* view = qobject_cast<Form_Return*>(ui->stackedWidget->widget(i));
        if (view && view->isChanged()) {
            // Only the shown return is closed (after its own question); the user closes the
            // window again.
            event->ignore();
            actionCloseReturn();
            return;
        }
    }
    event->accept();
}

// ---- The per-return pattern -----------------------------------------------------------------

Form_Return* MainWindow::perReturnView(FolderCheck check) {
    if (m_openReturns < 1)
        return nullptr;
    Form_Return* view = currentReturnView();
    if (!view)
        return nullptr;
    // A missing province module is named once by each command, however often it recalculates.
    CMultiProvsTaxMgr::forgetReportedModules();
    view->saveCurFormDataToDoc();
    if (check == FolderCheck::RunFolder && !makeFolderExists(m_app->m_runPath)) {
        TabWndApp::gAppInformation(
            QStringLiteral("NetFile/EFile cannot be created and saved into the folder, please "
                           "check firewall and anti-virus software settings to unblock Varnook."),
            this);
        return nullptr;
    }
    return view;
}

void MainWindow::onShownReturn(const std::function<void(Form_Return*)>& op, FolderCheck check) {
    if (Form_Return* view = perReturnView(check))
        op(view);
}

void MainWindow::addSlipCommand(unsigned int slipType) {
    onShownReturn([slipType](Form_Return* view) { view->addTaxSlip(slipType); });
}

// ---- Start menu ---------------------------------------------------------------------------------

void MainWindow::actionNewReturn() {
    if (!canOpenMoreReturn())
        return;
    PPgDataNewReturnBasic answers;
    answers.fld_dob.set(QDate(1980, 1, 1));
    answers.fld_dobSpouse.set(QDate(1980, 1, 1));
    {
        WizardBase wizard(this, tr("Create a new tax return"));
        wizard.addPage(new PpgNewReturnBasic_tab1(&answers, &wizard));
        wizard.addPage(new PpgNewReturnBasic_Spouse(&answers, &wizard));
        wizard.addPage(new PpgNewReturnBasic_FormOption(&answers, &wizard));
        wizard.initUI(700, 470);
        if (wizard.exec() != QDialog::Accepted)
            return;
    }
    if (!IsProvinceSupported(ENUMTYPE_PROVINCE(answers.fld_TaxPronv.get()))) {
        TabWndApp::gAppInformation(tr("Tax Province is not supported!"), this);
        return;
    }
    MyWaitCursor wait;
    CMultiProvsTaxMgr::forgetReportedModules();
    auto family = std::make_unique<CFamilyTaxData>(0);
    family->NewData(&answers);
    family->Calculate(-1, nullptr);
    _presentAReturn(nullptr, std::move(family));
}

void MainWindow::actionOpenReturn() {
    if (!canOpenMoreReturn())
        return;
    const CString& last = m_app->LastOpenPath;
    const QString start = last.IsEmpty() ? m_app->m_config.RetPath.toQString() : last.toQString();
    QString path = Prompter::instance()->openFileName(
        this, tr("Open Return File"), start, tr("*.r22 Return files (*.r22);;All files (*.*)"));
    if (path.isNull())
        return;
    openReturnFile(path);
}

Form_Return* MainWindow::viewOfFile(const QString& path) const {
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    for (int i = 0; i < ui->stackedWidget->count(); ++i) {
        auto* view = qobject_cast<Form_Return*>(ui->stackedWidget->widget(i));
        if (!view || !view->hasFileToSave())
            continue;
        QString own;
        view->getFilepath(own);
        if (QFileInfo(own).canonicalFilePath() == wanted)
            return view;
    }
    return nullptr;
}

void MainWindow::openReturnFile(QString& path) {
    // Two views of one file would save over each other: the open one is shown instead.
    if (Form_Return* open = viewOfFile(path)) {
        ui->stackedWidget->setCurrentWidget(open);
        syncWndTitleAndStatus();
        return;
    }
    QByteArray bytes;
    if (CFamilyTaxData::readFileBytes(path, bytes) != 0) {
        TabWndApp::gAppInformation(tr("Open return file failed!"), this);
        return;
    }
    CMultiProvsTaxMgr::forgetReportedModules();
    auto family = std::make_unique<CFamilyTaxData>(0);
    int code = -1;
    {
        MyWaitCursor wait;
        MyDataStream stream(&bytes, QIODevice::ReadOnly);
        code = family->serialize(TabWndApp::s_appPurpose, stream);
    }
    bytes.clear();

    if (code == CFamilyTaxData::kPasswordRefused) {
        TabWndApp::gAppInformation(tr("Open return file failed!"), this);
        return;
    } else if (family->readRefusal() != CFamilyTaxData::ReadRefusal::None) {
        // A refused or foreign file opens nothing and takes no slot; the reader's version box,
        // where it showed one, is the only message.
        const bool told = family->readRefusal() == CFamilyTaxData::ReadRefusal::Version;
        family.reset();
        if (!told)
            TabWndApp::gAppInformation(tr("Open return file failed!"), this);
        return;
    } else {
        MyWaitCursor wait;
        m_app->LastOpenPath = CString(canonicalFolder(path));
        if (code == 0) {
            family->Calculate(-1, nullptr);
            QFileInfo info(path);
            _presentAReturn(&info, std::move(family));
        } else {
            // A return read only in part is shown as it stands and never over its source file:
            // it is untitled, so Save asks for a new name, and no existing file is taken.
            _presentAReturn(nullptr, std::move(family), path);
        }
    }

    if (code == 0) {
        statusBar()->showMessage(tr("File read successfully"), kStatusMessageMs);
    } else {
        statusBar()->showMessage(tr("File open failed"), kStatusMessageMs);
        TabWndApp::gAppInformation(tr("There are some problem in reading return file, some info "
                                      "may be lost.\nThis is the most recovered!"),
                                   this);
    }
}

void MainWindow::on_actionImport_Prior_Year_s_Return_triggered() {
    if (!canOpenMoreReturn())
        return;
    QString start = m_app->LastImportPath.toQString();
    if (start.isEmpty()) {
        const QString retPath = m_app->m_config.RetPath.toQString();
        QString prior = retPath;
        prior.replace(QStringLiteral("2022"), QStringLiteral("2021"), Qt::CaseSensitive);
        start = QDir(prior).exists() ? prior : retPath;
    }
    QString path = Prompter::instance()->openFileName(
        this, tr("Import Return File"), start, tr("*.r21 Return files (*.r21);;All files (*.*)"));
    if (path.isNull())
        return;
    importReturnFile(path);
}

void MainWindow::importReturnFile(QString& path) {
    CMultiProvsTaxMgr::forgetReportedModules();
    int code = 0;
    std::unique_ptr<CFamilyTaxData> family(CFamilyTaxData::serializeFromFile(CString(path), code));
    if (!family || code != 0) {
        TabWndApp::gAppInformation(
            tr("Import prior year's return file failed, error = %1.").arg(code), this);
        return;
    }
    // Remembered before the options are asked, so a cancelled import keeps the folder too.
    m_app->LastImportPath = CString(canonicalFolder(path));

    STRUCT_IMPORT_LASTYEAR_PARAM options;
    options.bKeepNotes = 1;
    options.bIncludeSFD = 0;
    options.bKeepForms = 0;
    options.bCopyData = 0;
    options.bMakeCoupled = 0;
    {
        DlgImportOption_Info dlg(&options, this);
        if (promptExec(&dlg) != QDialog::Accepted)
            return;
    }

    family->Build2003DataTo2004(&options);
    family->Calculate(-1, nullptr);
    _presentAReturn(nullptr, std::move(family));
}

void MainWindow::on_actionCouple_Returns_2to1_triggered() {
    if (!canOpenMoreReturn())
        return;
    QString first, second;
    {
        WizardBase wizard(this, tr("Couple Two Returns Together"));
        wizard.setWizardStyle(QWizard::ModernStyle);
        wizard.setOptions(QWizard::NoBackButtonOnStartPage);
        auto* page = new DlgCoupleReturn_tab1(m_app, &wizard);
        wizard.addPage(page);
        wizard.initUI(700, 370);
        if (wizard.exec() != 1)
            return;
        first = page->m_strFile1;
        second = page->m_strFile2;
    }
    coupleReturnFiles(first, second);
}

void MainWindow::coupleReturnFiles(const QString& first, const QString& second) {
    CMultiProvsTaxMgr::forgetReportedModules();
    MyWaitCursor wait;
    int code = 0;
    std::unique_ptr<CFamilyTaxData> one(CFamilyTaxData::serializeFromFile(CString(first), code));
    if (!one || code != 0) {
        TabWndApp::gAppInformation(
            tr("First return file cannot be read properly, Couple return failed."), this);
        return;
    }
    std::unique_ptr<CFamilyTaxData> two(CFamilyTaxData::serializeFromFile(CString(second), code));
    if (!two || code != 0) {
        TabWndApp::gAppInformation(
            tr("Second return file cannot be read properly, Couple return failed."), this);
        return;
    }
    one->CoupleTaxReturn(two.get());
    two.reset();
    one->Calculate(-1, nullptr);
    _presentAReturn(nullptr, std::move(one));
}

void MainWindow::_presentAReturn(QFileInfo* fileInfo, std::unique_ptr<CFamilyTaxData> family,
                                 const QString& partialSource) {
    ++m_openReturns;
    auto* view = new Form_Return(fileInfo, std::move(family), this, ui->stackedWidget,
                                 m_openReturns, m_fontSize);
    if (!partialSource.isNull())
        view->setPartialReadSource(partialSource);
    ui->stackedWidget->addWidget(view);
    ui->stackedWidget->setCurrentWidget(view);
    ui->menuWindows->addAction(view->menuAction());
    connect(view->menuAction(), &QAction::triggered, this, &MainWindow::actionShowReturn);
    syncWndTitleAndStatus();
}

bool MainWindow::canOpenMoreReturn() {
    if (m_openReturns < 2)
        return true;
    TabWndApp::gAppInformation(tr("Maximum number of returns are opened already. Please click "
                                  "'Close' button on top to close a return first!"),
                               this);
    return false;
}

void MainWindow::actionShowReturn() {
    auto* entry = dynamic_cast<ActionShowReturn*>(sender());
    if (!entry || !entry->view())
        return;
    ui->stackedWidget->setCurrentWidget(entry->view());
    syncWndTitleAndStatus();
}

void MainWindow::actionShowWelcome() {
    ui->stackedWidget->setCurrentWidget(m_welcome);
    syncWndTitleAndStatus();
}

void MainWindow::actionSaveReturn() {
    onShownReturn([this](Form_Return* view) { doSaveReturn(view, false); });
}

void MainWindow::on_actionSave_Return_As_triggered() {
    onShownReturn([this](Form_Return* view) { doSaveReturn(view, true); });
}

int MainWindow::doSaveReturn(Form_Return* view, bool saveAs) {
    if (saveAs || !view->hasFileToSave()) {
        QString path;
        if (!chooseFileSaveName(view->getFamily(), path))
            return 0;
        const QString refusal = view->saveNameRefusal(path);
        if (!refusal.isEmpty()) {
            TabWndApp::gAppInformation(refusal, this);
            return 0;
        }
        QFileInfo info(path);
        view->setFilepath(&info);
    }
    int result = 0;
    CString written;
    {
        MyWaitCursor wait;
        view->getFamily()->Calculate(-1, nullptr);
        result = view->saveReturnFile(written, true);
    }
    if (result == 0) {
        statusBar()->showMessage(view->backupFailed() ? tr("File saved, backup not written")
                                                      : tr("File saved"),
                                 kStatusMessageMs);
    } else {
        statusBar()->showMessage(tr("File save failed"), kStatusMessageMs);
        TabWndApp::gAppInformation(Form_Return::saveFailedText(written), this);
    }
    syncWndTitleAndStatus();
    return result;
}

bool MainWindow::chooseFileSaveName(CFamilyTaxData* family, QString& path) {
    const QString proposal = m_app->m_config.RetPath.toQString() + QStringLiteral("/") +
                             family->GetReturnFileNameWithoutSuffix().toQString() +
                             QStringLiteral(".r22");
    path = Prompter::instance()->saveFileName(this, tr("Save Return File"), proposal,
                                              tr("Return file (*.r22)"));
    return !path.isEmpty();
}

void MainWindow::actionCloseReturn() {
    Form_Return* view = perReturnView();
    if (!view)
        return;
    CString path;
    if (!view->onCloseReturn(path))
        return;
    ui->stackedWidget->removeWidget(view);
    QAction* entry = view->menuAction();
    ui->menuWindows->removeAction(entry);
    entry->deleteLater();
    view->deleteLater();
    --m_openReturns;
    syncWndTitleAndStatus();
}

void MainWindow::actionQuit() {
    // Every open return in turn, the shown one first, is closed as Close would: unchanged ones
    // without a question, the others after their own. One that stays (Cancel, No to
    // discarding an unsaved return, a save that failed) keeps the program running.
    while (m_openReturns > 0) {
        Form_Return* view = currentReturnView();
        for (int i = 0; !view && i < ui->stackedWidget->count(); ++i)
            view = qobject_cast<Form_Return*>(ui->stackedWidget->widget(i));
        if (!view)
            break;
        if (ui->stackedWidget->currentWidget() != view) {
            ui->stackedWidget->setCurrentWidget(view);
            syncWndTitleAndStatus();
        }
        const int before = m_openReturns;
        actionCloseReturn();
        if (m_openReturns == before)
            return;
    }
    if (close())
        QCoreApplication::quit();
}

void MainWindow::on_actionFind_Return_Files_triggered() {
    if (m_openReturns >= 2) {
        TabWndApp::gAppInformation(tr("Please close a return file to proceed!"), this);
        return;
    }
    CString listPath;
    m_app->getTDDLogFilePath(listPath, 2);
    DlgFindFiles dlg(tr("Find Return Files"), listPath.toQString(), this);
    // The dialog hands over the chosen file and closes; its result says nothing more.
    connect(&dlg, &DlgFindFiles::openReturnRequested, this,
            [this](QString path) { openReturnFile(path); });
    connect(&dlg, &DlgFindFiles::importReturnRequested, this,
            [this](QString path) { importReturnFile(path); });
    promptExec(&dlg);
}

void MainWindow::on_actionPreference_triggered() {
    PreferenceDlg dlg(this);
    promptExec(&dlg);
}

void MainWindow::on_actionSet_Return_for_ReFile_triggered() {
    if (Form_Return* view = perReturnView(FolderCheck::RunFolder)) {
        view->OnPrepareReFile();
        syncWndTitleAndStatus();
    }
}

void MainWindow::on_actionUn_set_Return_for_ReFile_triggered() {
    if (Form_Return* view = perReturnView())
        view->UnsetReFile();
}

void MainWindow::_doTDDorAFR(bool autoFill) {
    const bool switchOn = TabWndApp::s_appPurpose == 1 ? kDownloadEfileCert : kDownloadNetfileCert;
    if (!switchOn && !m_app->m_config.MODEDEBUG) {
        TabWndApp::gAppInformation(
            tr("This feature is not enabled yet, please wait for software update!"), this);
        return;
    }
    Form_Return* view = currentReturnView();
    CString sin;
    if (view)
        view->getFedStringClaimed(FedValue::SIN, sin);
    DlgTDDMain dlg(autoFill ? 1 : 2, m_app->getDBHandle(), sin, view ? view->getFamily() : nullptr,
                   this);
    if (view)
        connect(&dlg, &DlgTDDMain::returnAutoFilled, view,
                [view] { view->syncFolderView(true, true); });
    promptExec(&dlg);
}

void MainWindow::on_actionAuto_Fill_AFR_triggered() {
    _doTDDorAFR(true);
    syncWndTitleAndStatus();
}

void MainWindow::on_actionExpress_NOA_triggered() {
    _doTDDorAFR(false);
}

void MainWindow::on_actionChange_Tax_Province_triggered() {
    onShownReturn(&Form_Return::taxReturnChangeProvince);
    syncWndTitleAndStatus();
}

void MainWindow::on_actionDe_Couple_Return_1to2_triggered() {
    onShownReturn(&Form_Return::deCoupleReturn);
    syncWndTitleAndStatus();
}

// ---- Slips/Notes and Forms menus ----------------------------------------------------------------

void MainWindow::on_actionRemove_Selected_Slip_triggered() {
    onShownReturn(&Form_Return::removeSelected);
}

void MainWindow::on_actionShare_slip_with_spouse_triggered() {
    onShownReturn(&Form_Return::shareSelectedSlip);
}

void MainWindow::on_actionUn_share_slip_with_spouse_triggered() {
    onShownReturn(&Form_Return::unshareSelectedSlip);
}

void MainWindow::on_actionAdd_PRPP_slip_triggered() {
    addSlipCommand(SlipType::PRPP);
}
void MainWindow::on_actionAdd_RC62_slip_triggered() {
    addSlipCommand(SlipType::RC62);
}
void MainWindow::on_actionAdd_RC210_slip_triggered() {
    addSlipCommand(SlipType::RC210);
}
void MainWindow::on_actionAdd_Manitoba_shelter_benefit_slip_triggered() {
    addSlipCommand(SlipType::ManitobaShelter);
}
void MainWindow::on_actionAdd_T3_slip_triggered() {
    addSlipCommand(SlipType::T3);
}
void MainWindow::on_actionAdd_T4_slip_triggered() {
    addSlipCommand(SlipType::T4);
}
void MainWindow::on_actionAdd_T4A_slip_triggered() {
    addSlipCommand(SlipType::T4A);
}
void MainWindow::on_actionAdd_T4A_OAS_slip_triggered() {
    addSlipCommand(SlipType::T4AOAS);
}
void MainWindow::on_actionAdd_T4A_P_slip_triggered() {
    addSlipCommand(SlipType::T4AP);
}
void MainWindow::on_actionAdd_T4A_RCA_slip_triggered() {
    addSlipCommand(SlipType::T4ARCA);
}
void MainWindow::on_actionAdd_T4E_slip_triggered() {
    addSlipCommand(SlipType::T4E);
}
void MainWindow::on_actionAdd_T4PS_slip_triggered() {
    addSlipCommand(SlipType::T4PS);
}
void MainWindow::on_actionAdd_T4RIF_slip_triggered() {
    addSlipCommand(SlipType::T4RIF);
}
void MainWindow::on_actionAdd_T4RSP_slip_triggered() {
    addSlipCommand(SlipType::T4RSP);
}
void MainWindow::on_actionAdd_T5_slip_triggered() {
    addSlipCommand(SlipType::T5);
}
void MainWindow::on_actionAdd_T1204_slip_triggered() {
    addSlipCommand(SlipType::T1204);
}
void MainWindow::on_actionAdd_T2202_slip_triggered() {
    addSlipCommand(SlipType::T2202);
}
void MainWindow::on_actionAdd_T5003_slip_triggered() {
    addSlipCommand(SlipType::T5003);
}
void MainWindow::on_actionAdd_T5006_slip_triggered() {
    addSlipCommand(SlipType::T5006);
}
void MainWindow::on_actionAdd_T5007_triggered() {
    addSlipCommand(SlipType::T5007);
}
void MainWindow::on_actionAdd_T5013_slip_triggered() {
    addSlipCommand(SlipType::T5013);
}
void MainWindow::on_actionAdd_NR4_slip_triggered() {
    addSlipCommand(SlipType::NR4);
}

void MainWindow::on_actionAdd_T5008_slip_triggered() {
    showLinkDialog(tr("T5008 Tax Slip Information"),
                   tr("T5008 tax slip is NOT used directly in tax return."),
                   tr("Capital gain is calculated from Schedule 3, you need to enter T5008 data "
                      "into schedule 3.\nRead the following FAQ link:"),
                   productUrl(QStringLiteral(
                       "/faq/index.php?action=artikel&cat=8&id=48&artlang=en&highlight=t5008")));
}

void MainWindow::on_actionAdd_a_tax_note_triggered() {
    onShownReturn(&Form_Return::addTaxNote);
}

void MainWindow::on_actionRemove_Selected_Form_Schedule_triggered() {
    onShownReturn(&Form_Return::removeSelected);
}

void MainWindow::on_actionAdd_a_Tax_Form_triggered() {
    onShownReturn(&Form_Return::addTaxForm);
}

void MainWindow::on_actionArrange_Order_of_Tax_Forms_triggered() {
    onShownReturn(&Form_Return::changeFormsOrder);
}

void MainWindow::on_actionShare_Form_to_Spouse_triggered() {
    onShownReturn(&Form_Return::shareSelectedForm);
}

void MainWindow::on_actionUn_share_form_with_spouse_triggered() {
    onShownReturn(&Form_Return::unshareSelectedForm);
}

// ---- View menu ----------------------------------------------------------------------------------

void MainWindow::on_actionBackground_Color_triggered() {
    const QColor colour = Prompter::instance()->color(QColor(), nullptr, QString());
    if (!colour.isValid())
        return;
    m_app->m_config.BKColor = CString(colour.name(QColor::HexRgb));
    Form_Return* view = currentReturnView();
    if (m_openReturns > 0 && view) {
        view->saveCurFormDataToDoc();
        view->refreshViewForColorFontSize();
    }
}

void MainWindow::stepFontSize(int step) {
    m_fontSize += step;
    m_app->m_config.FontSize = CString(QString::number(m_fontSize));
    if (Form_Return* view = currentReturnView())
        view->changeFontSize(m_fontSize);
}

void MainWindow::on_actionSmall_triggered() {
    stepFontSize(-2);
}

void MainWindow::on_actionLarge_triggered() {
    stepFontSize(2);
}

void MainWindow::on_actionMaximize_View_triggered() {
    onShownReturn([this](Form_Return* view) {
        ui->actionMaximize_View->setText(view->toggleViewMode() ? tr("Maximize View")
                                                                : tr("Restore View"));
    });
}

// ---- Planning and filing ------------------------------------------------------------------------

void MainWindow::on_actionTax_Planning_triggered() {
    onShownReturn([](Form_Return* view) { view->taxPlanning(); });
}

void MainWindow::on_actionOptimize_triggered() {
    onShownReturn([](Form_Return* view) {
        view->getFamily()->Calculate(-1, nullptr);
        view->optimizeReturn();
    });
}

void MainWindow::on_actionValidate_Return_triggered() {
    onShownReturn(
        [](Form_Return* view) { view->ValidateTaxReturn(TabWndApp::s_appPurpose, true, false); });
}

void MainWindow::on_actionInternetFiling_triggered() {
    if (Form_Return* view = perReturnView(FolderCheck::RunFolder)) {
        view->OnFileCreateElectronFile();
        syncWndTitleAndStatus();
    }
}

void MainWindow::on_actionGenerate_Print_pdf_Files_triggered() {
    Form_Return* view = perReturnView();
    if (!view)
        return;
    if (!makeFolderExists(m_app->m_config.RetPdfPath)) {
        TabWndApp::gAppInformation(tr("Varnook cannot open or create the file folder for "
                                      "printable tax form (.pdf) file."),
                                   this);
        return;
    }
    view->OnFileCreatePdfFile();
}

void MainWindow::on_actionSubmit_E_Auth_former_T1013_triggered() {
    onShownReturn([](Form_Return* view) { view->OnFileT1013(); }, FolderCheck::RunFolder);
}

void MainWindow::on_actionSubmit_PAD_Pre_authorized_Debit_triggered() {
    onShownReturn([](Form_Return* view) { view->OnFileT183PAD(); }, FolderCheck::RunFolder);
}

void MainWindow::on_actionFile_T1135_Online_triggered() {
    onShownReturn([](Form_Return* view) { view->OnFileT1135(); }, FolderCheck::RunFolder);
}

void MainWindow::on_actionSend_T183_for_E_Signature_triggered() {
    if (Form_Return* view = perReturnView())
        view->OnSubmitTreskoForm(FormType::T183);
}

void MainWindow::on_actionSend_E_Auth_for_E_Signature_triggered() {
    if (Form_Return* view = perReturnView())
        view->OnSubmitTreskoForm(FormType::T1013);
}

void MainWindow::on_actionFind_Returns_Not_Filed_Online_triggered() {
    const QString reportPath =
        QStringLiteral("%1/filing%2.txt")
            .arg(m_app->m_runPath.toQString(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss")));
    QFile report(reportPath);
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        TabWndApp::gAppInformation(QStringLiteral("cannot create report file ") + reportPath, this);
        return;
    }
    {
        MyWaitCursor wait;
        const QStringList paths = recentReturnPaths();
        int notFiled = 0;
        for (int i = 0; i < paths.size(); ++i) {
            const QString& path = paths.at(i);
            const QByteArray head =
                QString::asprintf("%04d ", i).toUtf8() + path.toUtf8() + QByteArray("\n");
            QByteArray bytes;
            if (CFamilyTaxData::readFileBytes(path, bytes) != 0) {
                report.write(head + "===> file open failed\n\n");
                continue;
            }
            auto family = std::make_unique<CFamilyTaxData>(0);
            MyDataStream stream(&bytes, QIODevice::ReadOnly);
            family->serialize(TabWndApp::s_appPurpose, stream);
            QString text;
            family->getReport(0, text);
            family->FreeData();
            if (!text.isEmpty()) {
                report.write(head + "===> " + text.toUtf8() + "\n\n");
                ++notFiled;
            }
        }
        report.write(QString::asprintf("Summary: Total files scaned: %d;  Not-filed files: %d\n\n",
                                       int(paths.size()), notFiled)
                         .toUtf8());
        report.close();
    }
    const QUrl url(QStringLiteral("file:///%1").arg(reportPath));
    if (!Prompter::instance()->openUrl(url))
        TabWndApp::gAppInformation(noBrowserText(tr("the report"), url), this);
}

QStringList MainWindow::recentReturnPaths() const {
    // The recent-return list as the welcome view shows it.
    QStringList paths;
    if (!m_app)
        return paths;
    const ReturnFileEntriesModel* model = m_app->returnEntriesModel();
    for (int row = 0; row < model->count(); ++row)
        paths.append(model->getFilePath(row));
    return paths;
}

// ---- Help menu ----------------------------------------------------------------------------------

QString MainWindow::productUrl(const QString& pathAndQuery) const {
    const QString host = m_app ? m_app->m_config.VarnookWebServer.toQString() : QString();
    return QStringLiteral("https://") + host + pathAndQuery;
}

void MainWindow::showLinkDialog(const QString& title, const QString& msg1, const QString& msg2,
                                const QString& link) {
    DlgMsgWithLink dlg(title, this);
    dlg.setMsg1(msg1);
    if (!msg2.isNull())
        dlg.setMsg2(msg2);
    if (!link.isNull())
        dlg.setLink(link);
    dlg.exec();
}

void MainWindow::on_actionFind_Industry_Code_triggered() {
    showLinkDialog(
        tr("Find Industry Code"), tr("Industry code is a 6-digit code."),
        tr("Find a industry code from the following web link:"),
        QStringLiteral("https://www23.statcan.gc.ca/imdb/p3VD.pl?Function=getVD&TVD=1369825"));
}

void MainWindow::on_actionDirect_deposit_form_triggered() {
    showLinkDialog(
        tr("Direct Deposit Form"), tr("Canada direct deposit enrolment form"),
        tr("Please print a direct deposit from the following web link:"),
        QStringLiteral("https://www.tpsgc-pwgsc.gc.ca/recgen/form/inscription-enrolment-eng.html"));
}

void MainWindow::on_actionSend_Return_File_to_Belmarch_triggered() {
    Form_Return* view = perReturnView();
    if (!view)
        return;
    if (!view->hasFileToSave()) {
        TabWndApp::gAppInformation(tr("Please save return to a file first."), this);
        return;
    }
    DlgSendFileForHelp dlg(this);
    dlg.setWindowTitle(tr("Send Return File for Help"));
    if (promptExec(&dlg) != QDialog::Accepted || dlg.m_strEmail.isEmpty())
        return;
    // The file on disk goes up as it is: the shown return is not saved first.
    QString path;
    view->getFilepath(path);
    QString reason;
    if (CWebInfoUtil::sendFileForHelp(path, dlg.m_strEmail, dlg.m_strMsg,
                                      QDateTime::currentDateTime(), &reason) == QWebClient::Ok)
        TabWndApp::gAppInformation(
            tr("file is sent successfully, we will contact you at ") + dlg.m_strEmail, this);
    else
        TabWndApp::gAppInformation(
            withReason(tr("file is NOT sent, please contact us for solution."), reason), this);
}

void MainWindow::on_actionAbout_Belmarch_triggered() {
    showLinkDialog(tr("About ") + editionName(),
                   tr("This software is released on %1.\n").arg(releaseDateText()), QString(),
                   QString());
}

void MainWindow::on_actionUpdate_Varnook_triggered() {
    const QString page = (TabWndApp::s_appPurpose & 2) ? QStringLiteral("/download22-in.html")
                                                       : QStringLiteral("/download22-do.html");
    showLinkDialog(tr("Update ") + editionName(),
                   tr("Current anti-virus software prefers that a program is updated by "
                      "installing its new release again. Installing again keeps all of your "
                      "existing return files."),
                   tr("You can download %1 from the following link").arg(editionName()),
                   productUrl(page));
}

void MainWindow::actionGeneratePrintFiles() {
    Form_Return::OnCreateJavaXML(TabWndApp::gAppQuestion(tr("Creat test data file?"), this));
}
