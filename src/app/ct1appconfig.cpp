#include "ct1appconfig.h"

#include "returnfilekey.h"

#include "csqlitedbmanager.h"
#include "secretstore.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <cstring>
#include <initializer_list>

namespace {
// Built-in hosts; each is a configuration-file key, so an installation or a test points them
// elsewhere.
const char* const kCRAProdHost = "www.cra-efile.example";
const char* const kCRATestHost = "cert.cra-efile.example";
const char* const kCRASignInHost = "signin.cra-efile.example";
const char* const kTreskoProdHost = "api.tresko.example";
const char* const kTreskoTestHost = "test.tresko.example";
const char* const kTreskoDigestKey = "KM4TQ8ZR27WX60HB3NJ5VL9C";
const char* const kCRAPublicWebHost = "www.canada.ca";
const char* const kWebServerHost = "www.varnook.example";

// Settings-table names of the secrets.
const char* const kEFilePassword = "BusinessEFilePassword";
const char* const kEFilePasswordDbg = "BusinessEFilePasswordDbg";
const char* const kTreskoPswd = "TreskoPswd";

QString qs(const char* s) {
    return QString::fromLatin1(s);
}

// A secret of the store replaces the member only when the store holds one.
void readSecret(SecretStore& secrets, const char* name, CString& member) {
    QString v;
    if (secrets.read(qs(name), v) == SecretStore::Status::Ok)
        member = CString(v);
}

void writeSecret(SecretStore& secrets, const char* name, const CString& value) {
    secrets.write(qs(name), value.toQString());
}

// The settings readFromDB and saveToDB both keep, in the order they are saved: `setting` gets a
// table name, the member and, for text, its kind; `secret` gets a secret's name and member.
template <class Setting, class Secret>
void storedSettings(CT1AppConfig& c, Setting&& setting, Secret&& secret) {
    setting("RetPath", c.RetPath, 1);
    setting("RetPdfPath", c.RetPdfPath, 1);
    setting("PdfPathSameAsRet", c.PdfPathSameAsRet);

    setting("BusinessName", c.BusinessName, 0);
    setting("BusinessAddr", c.BusinessAddr, 0);
    setting("BusinessCity", c.BusinessCity, 0);
    setting("BusinessProv", c.BusinessProv, 0);
    setting("BusinessPostcode", c.BusinessPostcode, 0);
    setting("BusinessPhone", c.BusinessPhone, 0);
    setting(c.efileNumberName(), c.BusinessEFileNum, 0);
    secret(c.efilePasswordName(), c.BusinessEFilePassword);

    setting("DiscounterCode", c.DiscounterCode, 0);
    setting("PreAssessment", c.PreAssessment);
    setting("PostAssessment", c.PostAssessment);
    setting("PrntClientLetter", c.PrntClientLetter);
    setting("SaveBackup", c.SaveBackup);

    setting("T1013BusiNumber", c.T1013BusiNumber, 0);
    setting("T1013BusiName", c.T1013BusiName, 0);
    setting("T1013GroupID", c.T1013GroupID, 0);
    setting("T1013GroupName", c.T1013GroupName, 0);
    setting("T1013RepID", c.T1013RepID, 0);
    setting("T1013RepFirstName", c.T1013RepFirstName, 0);
    setting("T1013RepLastName", c.T1013RepLastName, 0);
    setting("T1013MailAddr", c.T1013MailAddr, 0);
    setting("T1013Phone", c.T1013Phone, 0);
    setting("T1013Fax", c.T1013Fax, 0);

    setting("ShowRelMsg", c.ShowRelMsg);
    setting("FilingReport", c.FilingReport);
    setting("TreskoEmail", c.TreskoEmail, 0);
    secret(kTreskoPswd, c.TreskoPswd);
    setting("TreskoFromEmail", c.TreskoFromEmail, 0);
}
} // namespace

CT1AppConfig::CT1AppConfig() {
    NetfileSoftwareDate = "2023-04-17";
    EfileSoftwareDate = "2023-04-17";
    VarnookWebServer = kWebServerHost;
    ReturnFileKeyText = ReturnFileKey::kDefault;
    URL_SEND_RETURN_FILE = "/fileupload.php";
    URL_SEND_COMMENT = "/commentupload.php";
    LeftPaneSize = "270";
    // EOLSERVER, NETFILESERVER, T1013SERVER and T1135SERVER stay empty here: unless the file
    // names them, afterReadConfigFile gives them the CRA production host (CRAProdHost).

    CRAProdHost = kCRAProdHost;
    CRATestHost = kCRATestHost;
    CRASignInHost = kCRASignInHost;
    TreskoProdHost = kTreskoProdHost;
    TreskoTestHost = kTreskoTestHost;
    TreskoDigestKey = kTreskoDigestKey;
    CRAPublicWebHost = kCRAPublicWebHost;

    // Service-provider keys; the AFR and NOA keys of a slot are the same.
    TDDWEBSERVICE_AFR_SPKEY_NETFILE_dbg = "Qv3LmR8tNw2KxPa7HdYc5JfUe9GsBz4T";
    TDDWEBSERVICE_AFR_SPKEY_NETFILE_prd = "Ty6KpQ3wBn8RzMc2LxVf5HgDs9JuAe7N";
    TDDWEBSERVICE_AFR_SPKEY_EFILE_dbg = "Wk7PnC2rXt9LqVb4MzHs6DyGa3FjRe8U";
    TDDWEBSERVICE_AFR_SPKEY_EFILE_prd = "Hc4NvL7qPz2WtKm9RbXs3FyGd6JaUe8T";
    TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_dbg = "8HtRw4NcYq2ZmLp7KvBx3SdFg6JaTe9Q";
    TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_prd = "2GzQw7TnLc5RpVk8MxHb4SdYf3JaNe6U";
    TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_dbg = "Rm5XqT8vLc3NyWk6PbGz2HsJd7FaUe4M";
    TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_prd = "Ns8VtK3qWc6LzPm2RxBg7HdYf4JaTe5Q";
    TDDWEBSERVICE_NOA_SPKEY_NETFILE_dbg = TDDWEBSERVICE_AFR_SPKEY_NETFILE_dbg;
    TDDWEBSERVICE_NOA_SPKEY_NETFILE_prd = TDDWEBSERVICE_AFR_SPKEY_NETFILE_prd;
    TDDWEBSERVICE_NOA_SPKEY_EFILE_dbg = TDDWEBSERVICE_AFR_SPKEY_EFILE_dbg;
    TDDWEBSERVICE_NOA_SPKEY_EFILE_prd = TDDWEBSERVICE_AFR_SPKEY_EFILE_prd;
    TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC_dbg = TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_dbg;
    TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC_prd = TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_prd;
    TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_dbg = TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_dbg;
    TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_prd = TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_prd;

    BKColor = "#d0f1ff";
    FontSize = "12";

    registerKeys();
}

CT1AppConfig::~CT1AppConfig() = default;

void CT1AppConfig::registerKeys() {
    registerText("NetfileSoftwareCode", &NetfileSoftwareCode);
    registerText("NetfileSoftwareDate", &NetfileSoftwareDate);
    registerText("EfileSoftwareCode", &EfileSoftwareCode);
    registerText("EfileSoftwareDate", &EfileSoftwareDate);
    registerText("VarnookWebServer", &VarnookWebServer);
    registerText("URL_SEND_RETURN_FILE", &URL_SEND_RETURN_FILE);
    registerText("URL_SEND_COMMENT", &URL_SEND_COMMENT);
    registerText("LeftPaneSize", &LeftPaneSize);
    registerText("PDFPATH", &PDFPATH);
    registerText("XMLPATH", &XMLPATH);
    registerText("BFORM_XMLPATH", &BFORM_XMLPATH);
    registerText("HTMLPATH", &HTMLPATH);
    registerText("EFILEXML_TEMPLATE_PATH", &EFILEXML_TEMPLATE_PATH);
    registerText("JAVACLASSPATH", &JAVACLASSPATH);
    registerText("JAVAPROJPATH", &JAVAPROJPATH);
    registerText("JVMPATH", &JVMPATH);
    registerSwitch("PrintLogo", &PrintLogo);
    registerSwitch("PrintHeader", &PrintHeader);
    registerSwitch("PrintTailer", &PrintTailer);
    registerSwitch("FullLog", &FullLog);
    registerSwitch("Netfile20", &Netfile20);
    registerSwitch("Allow2nd", &Allow2nd);
    registerSwitch("ShowRelMsg", &ShowRelMsg);
    registerSwitch("FilingReport", &FilingReport);
    registerText("TreskoEmail", &TreskoEmail);
    registerText("TreskoPswd", &TreskoPswd);
    registerText("TreskoFromEmail", &TreskoFromEmail);
    registerText("EOLSERVER", &EOLSERVER);
    registerText("NETFILESERVER", &NETFILESERVER);
    registerText("T1013SERVER", &T1013SERVER);
    registerText("T1135SERVER", &T1135SERVER);
    registerSwitch("MODEDEBUG", &MODEDEBUG);
    registerSwitch("NoWarningMsg", &NoWarningMsg);
    registerSwitch("EnableGenPrint", &EnableGenPrint);
    registerSwitch("OverwriteStatus", &OverwriteStatus);
    registerText("TDDDataFile", &TDDDataFile);

    registerText("CRAProdHost", &CRAProdHost);
    registerText("CRATestHost", &CRATestHost);
    registerText("CRASignInHost", &CRASignInHost);
    registerText("TreskoProdHost", &TreskoProdHost);
    registerText("TreskoTestHost", &TreskoTestHost);
    registerText("TreskoDigestKey", &TreskoDigestKey);
    registerText("CRAPublicWebHost", &CRAPublicWebHost);
    registerText("ExtraCACertFile", &ExtraCACertFile);
    registerText("ReturnFileKey", &ReturnFileKeyText);

    registerText("TDDWEBSERVICE_AFR_SPKEY_NETFILE_dbg", &TDDWEBSERVICE_AFR_SPKEY_NETFILE_dbg);
    registerText("TDDWEBSERVICE_AFR_SPKEY_NETFILE_prd", &TDDWEBSERVICE_AFR_SPKEY_NETFILE_prd);
    registerText("TDDWEBSERVICE_NOA_SPKEY_NETFILE_dbg", &TDDWEBSERVICE_NOA_SPKEY_NETFILE_dbg);
    registerText("TDDWEBSERVICE_NOA_SPKEY_NETFILE_prd", &TDDWEBSERVICE_NOA_SPKEY_NETFILE_prd);
    registerText("TDDWEBSERVICE_AFR_SPKEY_EFILE_dbg", &TDDWEBSERVICE_AFR_SPKEY_EFILE_dbg);
    registerText("TDDWEBSERVICE_AFR_SPKEY_EFILE_prd", &TDDWEBSERVICE_AFR_SPKEY_EFILE_prd);
    registerText("TDDWEBSERVICE_NOA_SPKEY_EFILE_dbg", &TDDWEBSERVICE_NOA_SPKEY_EFILE_dbg);
    registerText("TDDWEBSERVICE_NOA_SPKEY_EFILE_prd", &TDDWEBSERVICE_NOA_SPKEY_EFILE_prd);
    registerText("TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_dbg",
                 &TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_dbg);
    registerText("TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_prd",
                 &TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_prd);
    registerText("TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC_dbg",
                 &TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC_dbg);
    registerText("TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC_prd",
                 &TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC_prd);
    registerText("TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_dbg", &TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_dbg);
    registerText("TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_prd", &TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_prd);
    registerText("TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_dbg", &TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_dbg);
    registerText("TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_prd", &TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_prd);
}

void CT1AppConfig::setDefaultValue(const CString& programFolder, const CString& documentsFolder) {
    const QString prog = programFolder.toQString();
    const QString docs = documentsFolder.toQString();

    HTMLPATH = CString(prog + "/help");
    EFILEXML_TEMPLATE_PATH = CString(prog + "/bin");
    BFORM_XMLPATH = CString(prog + "/BFormxml");

#ifdef Q_OS_MACOS
    // Inside the application bundle the resources sit beside the program's folder.
    const QString res = QDir::cleanPath(QStringLiteral("%1/../Resources").arg(prog));
#else
    // Elsewhere the build lays the resources out in a folder beside the program.
    const QString res = QDir::cleanPath(QStringLiteral("%1/Resources").arg(prog));
#endif
    ResourcesPath = CString(res);

    PDFPATH = CString(QStringLiteral("%1/pdf").arg(res));
    XMLPATH = CString(QStringLiteral("%1/xml").arg(res));
    // Our engine's archive beside the program, then the libraries it draws with.
    JAVACLASSPATH = CString(
        QStringLiteral("%1/" VARNOOK_ENGINE_JAR_NAME ":" VARNOOK_ENGINE_LIBRARY_JARS).arg(res));
    JVMPATH = CString(QStringLiteral(VARNOOK_DEFAULT_JVM));

    RetPath = CString(QDir::toNativeSeparators(docs + "/data"));
    RetPdfPath = RetPath;
    NOAPath = CString(QDir::toNativeSeparators(docs + "/data" + "/noa1"));
    PdfPathSameAsRet = 0;
}

void CT1AppConfig::afterReadConfigFile() {
    CAppConfig::afterReadConfigFile();

    if (MODEDEBUG) {
        NETFILESERVER = CRATestHost;
        EOLSERVER = CRATestHost;
        T1013SERVER = CRATestHost;
        T1135SERVER = CRATestHost;
        Netfile20 = false;
        TreskoHost = TreskoTestHost;
    } else {
        for (CString* server : {&NETFILESERVER, &EOLSERVER, &T1013SERVER, &T1135SERVER})
            if (server->IsEmpty())
                *server = CRAProdHost;
        TreskoHost = TreskoProdHost;
    }

    const int mode = getMode();
    const char* code = (mode == 1 || mode == 2) ? "097" : "095";
    if (NetfileSoftwareCode.IsEmpty())
        NetfileSoftwareCode = code;
    if (EfileSoftwareCode.IsEmpty())
        EfileSoftwareCode = code;

    if (MODEDEBUG) {
        TDDWEBSERVICE_AFR_SPKEY_NETFILE = TDDWEBSERVICE_AFR_SPKEY_NETFILE_dbg;
        TDDWEBSERVICE_NOA_SPKEY_NETFILE = TDDWEBSERVICE_NOA_SPKEY_NETFILE_dbg;
        TDDWEBSERVICE_AFR_SPKEY_EFILE = TDDWEBSERVICE_AFR_SPKEY_EFILE_dbg;
        TDDWEBSERVICE_NOA_SPKEY_EFILE = TDDWEBSERVICE_NOA_SPKEY_EFILE_dbg;
        TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC = TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_dbg;
        TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC = TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC_dbg;
        TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC = TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_dbg;
        TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC = TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_dbg;
        TDDWEBSERVICE_HOST = CRATestHost;
        TDDWEBSERVICE_URLPATH_DATADELIVERY_1 = s_debug_TDDWEBSERVICE_URLPATH_DATADELIVERY_1;
        TDDWEBSERVICE_URLPATH_TDD_2 = s_debug_TDDWEBSERVICE_URLPATH_TDD_2;
        TDDWEBSERVICE_URLPATH_NOA_2 = s_debug_TDDWEBSERVICE_URLPATH_NOA_2;
        // In test mode the sign-in pages are on the test data-service host.
        TDDWEBSERVER_HOST = CRATestHost;
        TDDWEBSERVER_URLPATH_AUTH = s_debug_TDDWEBSERVER_URLPATH_AUTH;
        TDDWEBSERVER_URLPATH_CRAJS = "https://" + CRATestHost + s_debug_TDDWEBSERVER_CRAJS_PATH;
    } else {
        TDDWEBSERVICE_AFR_SPKEY_NETFILE = TDDWEBSERVICE_AFR_SPKEY_NETFILE_prd;
        TDDWEBSERVICE_NOA_SPKEY_NETFILE = TDDWEBSERVICE_NOA_SPKEY_NETFILE_prd;
        TDDWEBSERVICE_AFR_SPKEY_EFILE = TDDWEBSERVICE_AFR_SPKEY_EFILE_prd;
        TDDWEBSERVICE_NOA_SPKEY_EFILE = TDDWEBSERVICE_NOA_SPKEY_EFILE_prd;
        TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC = TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_prd;
        TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC = TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC_prd;
        TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC = TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_prd;
        TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC = TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_prd;
        TDDWEBSERVICE_HOST = CRAProdHost;
        TDDWEBSERVICE_URLPATH_DATADELIVERY_1 = s_rel_TDDWEBSERVICE_URLPATH_DATADELIVERY_1;
        TDDWEBSERVICE_URLPATH_TDD_2 = s_rel_TDDWEBSERVICE_URLPATH_TDD_2;
        TDDWEBSERVICE_URLPATH_NOA_2 = s_rel_TDDWEBSERVICE_URLPATH_NOA_2;
        TDDWEBSERVER_HOST = CRASignInHost;
        TDDWEBSERVER_URLPATH_AUTH = s_rel_TDDWEBSERVER_URLPATH_AUTH;
        TDDWEBSERVER_URLPATH_CRAJS = "https://" + CRASignInHost + s_rel_TDDWEBSERVER_CRAJS_PATH;
    }
}

const char* CT1AppConfig::efileNumberName() const {
    return MODEDEBUG ? "BusinessEFileNumDbg" : "BusinessEFileNum";
}

const char* CT1AppConfig::efilePasswordName() const {
    return MODEDEBUG ? kEFilePasswordDbg : kEFilePassword;
}

bool CT1AppConfig::isSecretSetting(const char* name) {
    return name &&
           (std::strcmp(name, kEFilePassword) == 0 || std::strcmp(name, kEFilePasswordDbg) == 0 ||
            std::strcmp(name, kTreskoPswd) == 0);
}

int CT1AppConfig::readFromDB(CSqliteDBManager& db, SecretStore& secrets, CString& lastOpenPath,
                             CString& lastImportPath) {
    db.readParameter("LeftPaneSize", LeftPaneSize, 0);

    // Only a colour written as '#' and six hexadecimal digits is taken.
    CString colour;
    if (db.readParameter("BKColor", colour, 0) > 0 && colour.GetLength() == 7)
        BKColor = colour;

    db.readParameter("FontSize", FontSize, 0);
    db.readParameter("LeftX", LeftX);
    db.readParameter("LeftY", LeftY);
    db.readParameter("Width", Width);
    db.readParameter("Height", Height);
    if (Width == 0 || Height == 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen (no graphical session) a common desktop size stands in.
        const QRect g = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        LeftX = 20;
        LeftY = 60;
        Width = g.width() - 40;
        Height = g.height() - 120;
    }

    db.readParameter("LastOpenPath", lastOpenPath, 1);
    db.readParameter("LastImportPath", lastImportPath, 1);
    storedSettings(
        *this,
        [&](const char* name, auto& member, auto... kind) {
            db.readParameter(name, member, kind...);
        },
        [&](const char* name, CString& member) { readSecret(secrets, name, member); });
    return 0;
}

int CT1AppConfig::saveToDB(CSqliteDBManager& db, SecretStore& secrets) {
    db.saveParameter("LeftPaneSize", LeftPaneSize, 0);
    storedSettings(
        *this,
        [&](const char* name, const auto& member, auto... kind) {
            db.saveParameter(name, member, kind...);
        },
        [&](const char* name, const CString& member) { writeSecret(secrets, name, member); });
    return 0;
}

int CT1AppConfig::saveAtExit(CSqliteDBManager& db, const CString& lastOpenPath,
                             const CString& lastImportPath, const QRect& mainWindowGeometry) {
    db.saveParameter("LastOpenPath", lastOpenPath, 1);
    db.saveParameter("LastImportPath", lastImportPath, 1);
    db.saveParameter("LeftPaneSize", LeftPaneSize, 0);
    db.saveParameter("LeftX", mainWindowGeometry.left());
    db.saveParameter("LeftY", mainWindowGeometry.top());
    db.saveParameter("Width", mainWindowGeometry.width());
    db.saveParameter("Height", mainWindowGeometry.height());
    db.saveParameter("BKColor", BKColor, 0);
    db.saveParameter("FontSize", FontSize, 0);
    return 0;
}
