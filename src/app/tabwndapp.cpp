#include "tabwndapp.h"

#include "modelsettings.h"
#include "returnfilekey.h"

#include "apputil.h"
#include "cfamilytaxdata.h"
#include "cfield.h"
#include "cwebinfoutil.h"
#include "feutil.h"
#include "genericformpage.h"
#include "messages.h"
#include "mydatastream.h"
#include "promptedquestions.h"
#include "prompter.h"
#include "qwebclient.h"
#include "requestwait.h"
#include "requestwaitdialog.h"
#include "wheelfocusguard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

// The resources of a static library register only when something refers to them.
static void initAppResources() {
    Q_INIT_RESOURCE(varnook);
}

TabWndApp* TabWndApp::s_app = nullptr;
unsigned char TabWndApp::s_appPurpose = 1;
QString TabWndApp::s_appTitle;

TabWndApp* TabWndApp::initMainApp(int& argc, char** argv) {
    if (!s_app)
        s_app = new TabWndApp(argc, argv);
    return s_app;
}

TabWndApp::TabWndApp(int& argc, char** argv) : QApplication(argc, argv) {
    initAppResources();
    GenericFormPage::install();
    WheelFocusGuard::install(this);
    PromptedQuestions::install();
    // Every request on the GUI thread waits in the same modal wait with its Cancel.
    RequestWaitDialog::installAsRequestWait([]() { return s_appTitle; });
    // A link no browser can open is told of under the edition's title, as every message is.
    installOpenUrlTitle([]() { return s_appTitle; });
    // Makes the per-user application data folder one of this program's own.
    setOrganizationName(QStringLiteral("Varnook"));
    setApplicationName(QStringLiteral("varnook"));
    s_appPurpose = 1;
    gMsgGetTitle(1, s_appTitle);
}

TabWndApp::~TabWndApp() {
    stopReleaseCheck();
    ExitInstance();
    if (s_app == this)
        s_app = nullptr;
}

QString TabWndApp::resourceFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/Resources"));
}

int TabWndApp::initApp() {
    CFloatField::p_for_belmarch = false;
    CStringField::setLargeSizeSerializeOption(65942, 512);

    m_pathSep = QString(QDir::separator());
    m_appPath = QCoreApplication::applicationDirPath();

    m_docPath = QDir::homePath() + m_pathSep + "Documents" + m_pathSep +
                QStringLiteral("Varnook").toLower() + "-efile" + m_pathSep + "2022";
    m_appLocalPath = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);

    CString pathsMsg = "Doc path : " + m_docPath;

    // The program's own folders hold logs, work files and the database: owner-only.
    makeOwnFolderExists(m_appLocalPath);
    pathsMsg += "\nAppLocal Version path: " + m_appLocalPath;

    m_runPath = m_appLocalPath + CString(m_pathSep) + "run";
    makeOwnFolderExists(m_runPath);
    m_sysPath = m_appLocalPath + CString(m_pathSep) + "._sys";
    makeOwnFolderExists(m_sysPath);

    m_runLogPath = m_runPath + "/" + "log2022.txt";
    InitRunLogFile();
    WriteRunLogFile("Only one instance of varnook can run");
    m_secrets.setNoticeHandler(
        [this](const QString& line) { WriteRunLogFile(line.toUtf8().constData()); });

    m_dbPath = m_sysPath;
    pathsMsg += " \ndb path : " + m_dbPath;

    m_dbManager.openDBFile(m_dbPath);
    m_settingsFailureTold = false;
    if (m_dbManager.isOpen() && m_dbManager.foundDamage()) {
        const QString copy = m_dbManager.damagedCopyPath();
        WriteRunLogFile(
            QStringLiteral("Database damaged: %1; copy: %2")
                .arg(m_dbPath.toQString(), copy.isEmpty() ? QStringLiteral("none") : copy)
                .toUtf8()
                .constData());
        promptMessage(
            nullptr, QMessageBox::Warning, s_appTitle,
            copy.isEmpty()
                ? QStringLiteral("The local database %1 is damaged, and no copy of it could be "
                                 "kept. The program goes on with the settings and recent "
                                 "returns it can still read.")
                      .arg(m_dbPath.toQString())
                : QStringLiteral("The local database %1 is damaged. A copy of it as it was is "
                                 "kept in %2. The program goes on with the settings and recent "
                                 "returns it can still read.")
                      .arg(m_dbPath.toQString(), QDir::toNativeSeparators(copy)),
            QMessageBox::Ok);
    }
    if (m_dbManager.isOpen())
        m_dbManager.removeNonExistHistoryItems();
    if (!m_dbManager.isOpen()) {
        promptMessage(
            nullptr, QMessageBox::Critical, tr("Error"),
            QStringLiteral("Program cannot read/write config file %1.").arg(m_dbPath.toQString()),
            QMessageBox::Ok);
        return 101;
    }

    WriteRunLogFile("check 70");
    makeFolderExists(m_docPath);

    m_config.setDefaultValue(m_appPath, m_docPath);
    WriteRunLogFile("check 80");

    const CString iniPath = m_runPath + "/" + "gr_path.ini";
    m_config.readConfigFile(iniPath.GetString());
    // A CA of the installation's own (or a test's) is trusted besides the system's; the
    // certificate checks themselves stay on.
    if (!m_config.ExtraCACertFile.IsEmpty() &&
        !QWebClient::setExtraCaCertificatesFile(m_config.ExtraCACertFile.toQString()))
        WriteRunLogFile("Extra CA certificate file cannot be read: " + m_config.ExtraCACertFile);

    if (m_config.ReturnFileKeyText.GetLength() > ReturnFileKey::kMaxLength) {
        WriteRunLogFile(QStringLiteral("ReturnFileKey is longer than %1 bytes and is not used; "
                                       "the built-in key stays")
                            .arg(ReturnFileKey::kMaxLength)
                            .toUtf8()
                            .constData());
        m_config.ReturnFileKeyText = ReturnFileKey::kDefault;
    }

    readConfigDB();
    installModelSettings();
    ReturnFileKey::setText(m_config.ReturnFileKeyText);

    if (m_config.MODEDEBUG)
        s_appTitle += QStringLiteral(" - Testing");

    WriteRunLogFile(pathsMsg);

    makeFolderExists(m_config.RetPath);

    WriteRunLogFile("check 90");
    WriteRunLogFile("check 120");
    WriteRunLogFile("check 130");
    return 0;
}

bool TabWndApp::allow2ndInstance() const {
    return m_config.Allow2nd;
}

void TabWndApp::getStartRectPos(QRect& rect) const {
    rect = QRect(m_config.LeftX, m_config.LeftY, m_config.Width, m_config.Height);
}

int TabWndApp::ExitInstance() {
    if (!m_dbManager.isOpen())
        return 0;
    // Without a main window (an early ending never gets here, a test may) the rectangle read at
    // start-up is kept.
    QRect g;
    getStartRectPos(g);
    if (m_mainWindow)
        g = m_mainWindow->geometry();
    const int failedBefore = m_dbManager.failedWrites();
    m_config.saveAtExit(m_dbManager, LastOpenPath, LastImportPath, g);
    reportSettingsNotStored(failedBefore);
    m_dbManager.closeDBFile();
    return 0;
}

bool TabWndApp::gAppInformation(const QString& text, QWidget* parent) {
    if (!parent && s_app)
        parent = s_app->m_mainWindow;
    gMsgInformation(s_appPurpose, text, parent);
    return true;
}

bool TabWndApp::gAppQuestion(const QString& text, QWidget* parent) {
    if (!parent && s_app)
        parent = s_app->m_mainWindow;
    const QMessageBox::StandardButton b = gMsgQuestion(s_appPurpose, text, parent);
    return b == QMessageBox::Ok || b == QMessageBox::Yes;
}

QMessageBox::StandardButton
TabWndApp::gAppQuestionReturnBtn(const QString& text, QWidget* parent,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton) {
    QString title;
    gMsgGetTitle(s_appPurpose, title);
    return promptMessage(parent, QMessageBox::Question, title, text, buttons, defaultButton);
}

// ---- Run log and log files -------------------------------------------------------------------

namespace {
// Opens a log of the program's own: owner-only, never through a link planted at its name, and
// only when the name holds a regular file. 0, or what the opener refused it with.
int openOwnLog(QFile& f, const QString& path, bool append) {
    const int fd = openOwnFileForWriting(path, append);
    if (fd < 0)
        return fd;
    if (f.open(fd, append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly,
               QFileDevice::AutoCloseHandle))
        return 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// Why a log was refused, right after openOwnLog.
QString whyNotOpened(int refused, int error) {
    return refused == kNotRegularFile ? QStringLiteral("not a regular file")
                                      : QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

void TabWndApp::InitRunLogFile() {
    QFile f;
    if (openOwnLog(f, m_runLogPath.toQString(), false) == 0) {
        f.write("Log file created\n");
        return;
    }
    gMsgInformation(s_appPurpose,
                    QStringLiteral("File folder is read only, please adjust security settings to "
                                   "allow program write access!"),
                    m_mainWindow);
}

void TabWndApp::WriteRunLogFile(const char* msg) {
    WriteLogFile(m_runLogPath, msg);
}

void TabWndApp::runLog(const QString& msg) {
    if (s_app && !s_app->m_runLogPath.IsEmpty())
        s_app->WriteRunLogFile(msg.toUtf8().constData());
}

void TabWndApp::WriteLogFile(const CString& logPath, const char* msg) {
    QFile f;
    if (openOwnLog(f, logPath.toQString(), true) != 0)
        return;
    // One write per entry, so entries of different writers interleave whole.
    QByteArray entry = "Log: ";
    entry += QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")).toUtf8();
    entry += msg ? msg : "";
    entry += '\n';
    f.write(entry);
}

void TabWndApp::getFilingLogFilePath(CString& path, int kind) const {
    path = m_runPath + (kind == 0 ? "/efilelog.txt" : "/efileresult.txt");
}

void TabWndApp::getT1013LogFilePath(CString& path, int kind) const {
    path = m_runPath + (kind == 0 ? "/efile2log.txt" : "/efile2result.txt");
}

void TabWndApp::getTDDLogFilePath(CString& path, int type) const {
    QString p = m_runPath.toQString() + m_pathSep;
    switch (type) {
    case 0:
        p += QStringLiteral("tddlog.txt");
        break;
    case 1:
        p += QStringLiteral("tddlog2.txt");
        break;
    case 2:
        p += QStringLiteral("findfiles.csv");
        break;
    default:
        break;
    }
    path = QDir::toNativeSeparators(p);
}

int TabWndApp::writeSuccFilingLog(const CString& name, const CString& result,
                                  const CString& confirmation, const CString& msg) {
    CString logPath;
    getFilingLogFilePath(logPath, 0);
    QFile f;
    const bool open = openOwnLog(f, logPath.toQString(), true) == 0;
    CString now;
    GetCurTime(now, 0);
    if (open) {
        QByteArray block;
        block += "Time: " + now.bytes() + " \n";
        block += "Name: " + name.bytes() + "\n";
        block += "Result: " + result.bytes() + "\n";
        block += "Confirmation: " + confirmation.bytes() + "\n";
        block += "Msg: " + msg.bytes() + "\n\n\n";
        f.write(block);
    }
    return 0;
}

int TabWndApp::writeFailFilingLog(const CString&, const CString&, const CString&) {
    // Failed filings are not logged.
    return 0;
}

int TabWndApp::_copyNOAFoldersToDoc() {
    const QString noaPath = m_config.NOAPath.toQString();
    WriteRunLogFile(m_config.NOAPath);
    if (QFile::exists(QDir::cleanPath(noaPath + "/xnoa-html-transform.xsl"))) {
        WriteRunLogFile("noa files exists");
        return 0;
    }
    const QString src = m_config.ResourcesPath.toQString() + "/noa";
    if (QDir(src).exists()) {
        const bool copied = copyPath(src, noaPath, false);
        WriteRunLogFile(copied ? "noa file copy returns 1" : "noa file copy returns 0");
        return 0;
    }
    WriteRunLogFile("src noa not found");
    return -1;
}

int TabWndApp::CmdlinePrintResult(const QString& prefix, const QString& listFile) {
    auto complain = [](const QString& text) {
        std::fprintf(stderr, "printresult: %s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
    };
    // Opened as the logs are: never through a link planted at its name, and the owner's alone,
    // since it lists clients' incomes.
    QFile out;
    if (const int refused = openOwnLog(out, QStringLiteral("./taxresult.txt"), false)) {
        const int error = errno;
        complain(QStringLiteral("cannot write %1: %2")
                     .arg(QDir::current().absoluteFilePath(QStringLiteral("taxresult.txt")),
                          whyNotOpened(refused, error)));
        return 1;
    }
    // A run log that cannot be opened is skipped, as ever; a batch run says so and goes on.
    if (s_app && !s_app->m_runLogPath.IsEmpty()) {
        QFile log;
        if (const int refused = openOwnLog(log, s_app->m_runLogPath.toQString(), true)) {
            const int error = errno;
            complain(QStringLiteral("cannot write the run log %1: %2; the run goes on without it")
                         .arg(QDir::toNativeSeparators(s_app->m_runLogPath.toQString()),
                              whyNotOpened(refused, error)));
        }
    }
    if (listFile.isEmpty()) {
        out.write("====> no input file\n");
        complain(QStringLiteral("no list file given"));
        return 1;
    }
    // Read as bytes: the line is echoed exactly as it stands, a carriage return included.
    QFile list(listFile);
    if (!list.open(QIODevice::ReadOnly)) {
        out.write("====> cannot open input file\n");
        complain(QStringLiteral("cannot open the list %1: %2").arg(listFile, list.errorString()));
        return 1;
    }
    int lineNumber = 0;
    while (true) {
        // Bounded, so a list without line ends (a device, a damaged file) cannot fill memory:
        // one byte more than a line may hold tells a longer line.
        QByteArray line = list.readLine(qint64(kMaxListLine) + 2);
        ++lineNumber;
        if (line.size() > kMaxListLine) {
            // Never split into several entries: the list ends here, and the run says so.
            complain(QStringLiteral("line %1 of the list is longer than %2 bytes; the list ends "
                                    "there")
                         .arg(lineNumber)
                         .arg(kMaxListLine));
            return 1;
        }
        // The list ends at the end of the file or at a line shorter than three characters
        // with its line end (an empty line or a single character).
        if (line.size() < 3)
            break;
        if (line.endsWith('\n'))
            line.chop(1);
        const QString path = (prefix + QString::fromUtf8(line)).simplified();
        out.write(line);
        out.write("\n");
        out.write(GetTaxResult(path).bytes());
        out.write("\n\n");
        // A file that stops the run leaves the earlier results in place.
        out.flush();
    }
    if (!out.flush() || out.error() != QFileDevice::NoError) {
        complain(QStringLiteral("cannot write taxresult.txt: %1").arg(out.errorString()));
        return 1;
    }
    return 0;
}

CString TabWndApp::GetTaxResult(const QString& path) {
    if (!QFileInfo::exists(path))
        return CString("cannot find return file");
    int code = 0;
    std::unique_ptr<CFamilyTaxData> family(
        CFamilyTaxData::serializeFromFile(CString(path), code, s_appPurpose));
    if (code != 0)
        return CString(QStringLiteral("return file read error, read error %1").arg(code));
    if (!family)
        return CString(QStringLiteral("return file read error, read error %1")
                           .arg(CFamilyTaxData::kFileNotOpened));
    family->Calculate(-1, nullptr);
    return family->GetReturnStatusString(0);
}

void TabWndApp::createTestPrintFile() {
    QSaveFile file(QStringLiteral("testprint.r22"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    CFamilyTaxData family(0);
    family.CreateTestPrintFile();
    MyDataStream s(&file);
    // The test return has no province, so the writer stops after the main person's block (its
    // result is then -1): that block is the whole file. Written whole or not at all.
    family.serialize(s_appPurpose, s);
    if (!s.ok()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

int TabWndApp::readConfigDB() {
    return m_config.readFromDB(m_dbManager, *m_secretStore, LastOpenPath, LastImportPath);
}

int TabWndApp::saveConfigDB() {
    const int failedBefore = m_dbManager.failedWrites();
    const int result = m_config.saveToDB(m_dbManager, *m_secretStore);
    reportSettingsNotStored(failedBefore);
    return result;
}

void TabWndApp::reportSettingsNotStored(int failedWritesBefore) {
    if (m_dbManager.failedWrites() == failedWritesBefore)
        return;
    WriteRunLogFile("Settings could not be written to the database");
    // Once a run: a read-only file stays read-only, and every later save would say the same.
    if (m_settingsFailureTold)
        return;
    m_settingsFailureTold = true;
    gAppInformation(QStringLiteral("The settings could not be stored in the local database %1 "
                                   "(the file or its folder may be read-only, or the disk "
                                   "full). They count until the program closes.")
                        .arg(m_dbPath.toQString()),
                    nullptr);
}

void TabWndApp::setSecretStore(SecretStore* store) {
    m_secretStore = store ? store : &m_secrets;
}

// ---- Release check -----------------------------------------------------------------------------

void TabWndApp::checkLatestVersion() {
    if (m_config.MODEDEBUG || m_releaseCheck)
        return;
    const CString releaseKeyword = CString("VI1") + "E-" + "2022";
    // The host is taken here: the worker touches nothing the GUI thread may change.
    const CString host = m_config.VarnookWebServer;
    auto answer = std::make_shared<CString>();
    auto cancel = std::make_shared<RequestCancel>();
    QThread* worker = QThread::create([host, releaseKeyword, answer, cancel]() {
        CWebInfoUtil info;
        info.getInfoByTwoKeyWords(host, releaseKeyword, "latest", *answer, cancel.get());
    });
    m_releaseCheck = worker;
    m_releaseCancel = cancel;
    connect(worker, &QThread::finished, this, [this, worker, answer]() {
        if (m_releaseCheck != worker)
            return;
        m_releaseCheck = nullptr;
        m_releaseCancel.reset();
        worker->wait();
        delete worker;
        // A box opened inside another request's wait would hold that wait: it comes after.
        const CString latest = *answer;
        requestwait::whenIdle([this, latest]() { showNewerRelease(latest); });
    });
    worker->start();
}

void TabWndApp::stopReleaseCheck() {
    QThread* worker = m_releaseCheck;
    if (!worker)
        return;
    m_releaseCheck = nullptr;
    worker->disconnect(this);
    // Stops the request in the worker; the answer is dropped.
    if (m_releaseCancel)
        m_releaseCancel->cancel();
    m_releaseCancel.reset();
    worker->wait();
    delete worker;
}

void TabWndApp::showNewerRelease(const CString& answer) {
    if (answer.IsEmpty() || answer.Compare("20230417") <= 0)
        return;
    const QString text = QStringLiteral("There is a new version of Varnook %1. You can go to ")
                             .arg(QStringLiteral("2022")) +
                         m_config.VarnookWebServer.toQString() +
                         QStringLiteral(" to download/install it again.");
    gMsgInformation(s_appPurpose, text, m_mainWindow);
}

// ---- Recent return files ---------------------------------------------------------------------

ReturnFileEntriesModel* TabWndApp::loadReturnEntriesIntoModel(const QString& filter) {
    m_dbManager.loadAllHistoryItems(m_returnEntries, filter);
    return &m_returnEntries;
}

int TabWndApp::saveReturnEntry(const CString& name1, const CString& name2, const CString& path,
                               const CString& sin1, const CString& sin2) {
    const int id = m_dbManager.updateOrInsertHistoryItem(name1, name2, path);
    if (id > 0)
        m_dbManager.setHistoryItemTaxpayers(id, sin1, name1, sin2, name2);
    return id;
}

namespace {

// QFile::moveToTrash, but only into a trash. Where no trash folder can be made, Qt moves the
// file into "files" under the current folder instead (and says so only by its relative new
// path): the file is put back where it was, and the move counts as failed.
bool moveToTrash(const QString& path, QString& trashPath) {
    trashPath.clear();
    QString moved;
    if (!QFile::moveToTrash(path, &moved))
        return false;
    if (!QDir::isRelativePath(moved)) {
        trashPath = moved;
        return true;
    }
    const QFileInfo stray(moved);
    if (!QFile::rename(stray.absoluteFilePath(), path)) {
        // Not put back: the preparer is told where it is.
        trashPath = stray.absoluteFilePath();
        return true;
    }
    QDir strayTrash = stray.absoluteDir();
    strayTrash.cdUp();
    QFile::remove(strayTrash.filePath(QStringLiteral("info/%1.trashinfo").arg(stray.fileName())));
    // Only the empty folders the move made go.
    strayTrash.rmdir(QStringLiteral("files"));
    strayTrash.rmdir(QStringLiteral("info"));
    return false;
}

} // namespace

TabWndApp::RemovedReturnFile TabWndApp::removeReturnEntry(const QModelIndex& index,
                                                          bool deleteWithoutTrash) {
    RemovedReturnFile out;
    // Without a row there is no file to delete; an empty path must not reach the table.
    if (!m_returnEntries.getElementData(index.isValid() ? index.row() : -1))
        return out;
    out.path = m_returnEntries.getFilePath(index);
    // The file goes to the desktop's trash, so that a slip of the hand can be undone. The entry
    // goes even when the file could not be removed.
    if (!QFileInfo::exists(out.path)) {
        out.where = RemovedReturnFile::Missing;
    } else if (moveToTrash(out.path, out.trashPath)) {
        out.where = RemovedReturnFile::Trashed;
    } else if (!deleteWithoutTrash) {
        out.where = RemovedReturnFile::Kept;
        return out;
    } else {
        out.where =
            QFile::remove(out.path) ? RemovedReturnFile::Deleted : RemovedReturnFile::NotRemoved;
    }
    m_dbManager.removeReturnFileItem(out.path.toUtf8().constData());
    m_returnEntries.remove(index);
    return out;
}

bool TabWndApp::openExtraDBHandle(QSqlDatabase& db) {
    return m_dbManager.openExtraDBHandle(db);
}

void TabWndApp::closeExtraDBHandle(QSqlDatabase& db) {
    m_dbManager.closeExtraDBHandle(db);
}

QString TabWndApp::passwordNotKeptLine(const CString& password, const QString& which) const {
    if (!password.IsEmpty() || !m_secretStore->knownUnavailable())
        return QString();
    return passwordNotKeptText(which);
}

void TabWndApp::installModelSettings() {
    // The return model reads the preparer's preferences through this hook, at the moment it
    // needs them, so a change applied in the Preferences dialog counts at once.
    setModelSettingsProvider([this](ModelSettings& m) {
        const CT1AppConfig& c = m_config;
        m.BusinessName = c.BusinessName;
        m.BusinessAddr = c.BusinessAddr;
        m.BusinessCity = c.BusinessCity;
        m.BusinessProv = c.BusinessProv;
        m.BusinessPostcode = c.BusinessPostcode;
        m.BusinessPhone = c.BusinessPhone;
        m.BusinessEFileNum = c.BusinessEFileNum;
        m.BusinessEFilePassword = c.BusinessEFilePassword;
        m.PasswordsForThisRunOnly = m_secretStore->knownUnavailable();
        m.DiscounterCode = c.DiscounterCode;
        m.PreAssessment = c.PreAssessment;
        m.PostAssessment = c.PostAssessment;
        m.T1013BusiNumber = c.T1013BusiNumber;
        m.T1013BusiName = c.T1013BusiName;
        m.T1013GroupID = c.T1013GroupID;
        m.T1013GroupName = c.T1013GroupName;
        m.T1013RepID = c.T1013RepID;
        m.T1013RepFirstName = c.T1013RepFirstName;
        m.T1013RepLastName = c.T1013RepLastName;
        m.T1013MailAddr = c.T1013MailAddr;
        m.T1013Phone = c.T1013Phone;
        m.T1013Fax = c.T1013Fax;
        m.EfileSoftwareCode = c.EfileSoftwareCode;
        m.EfileSoftwareDate = c.EfileSoftwareDate;
        m.NetfileSoftwareCode = c.NetfileSoftwareCode;
        m.NetfileSoftwareDate = c.NetfileSoftwareDate;
        m.OverwriteStatus = c.OverwriteStatus;
        m.MODEDEBUG = c.MODEDEBUG;
        m.JAVAPROJPATH = c.JAVAPROJPATH;
        m.XMLPATH = c.XMLPATH;
        m.BFORM_XMLPATH = c.BFORM_XMLPATH;
    });
}
