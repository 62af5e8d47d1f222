#pragma once

#include "cappconfig.h"
#include "cstring.h"

#include <QRect>

class CSqliteDBManager;
class SecretStore;

// Every configuration value of the running program. Filled at start-up, in this order: the
// built-in values of the constructor, setDefaultValue (folders), the configuration file
// "gr_path.ini" (readConfigFile, then afterReadConfigFile), then the settings table
// (readFromDB). Other code reads the members directly.
//
// The EFILER password and the Tresko password are never kept in the settings table: they are
// read from and written to a SecretStore under their setting names.
class CT1AppConfig : public CAppConfig {
public:
    CT1AppConfig();
    ~CT1AppConfig() override;

    void setDefaultValue(const CString& programFolder, const CString& documentsFolder);
    void afterReadConfigFile() override;

    // Reads the settings table (and the two passwords from the secret store) into the members;
    // the last folders go into the caller's texts. Returns 0.
    int readFromDB(CSqliteDBManager& db, SecretStore& secrets, CString& lastOpenPath,
                   CString& lastImportPath);
    // Writes the preference rows (the passwords to the secret store). Returns 0.
    int saveToDB(CSqliteDBManager& db, SecretStore& secrets);
    // Writes what changes while the program runs, at exit: the last folders, LeftPaneSize, the
    // main window's rectangle, BKColor and FontSize. Returns 0.
    int saveAtExit(CSqliteDBManager& db, const CString& lastOpenPath, const CString& lastImportPath,
                   const QRect& mainWindowGeometry);

    // Setting names of the EFILER number and password: the "Dbg" names in test mode.
    const char* efileNumberName() const;
    const char* efilePasswordName() const;
    // The settings whose values are secrets and never go into the settings table.
    static bool isSecretSetting(const char* name);

    // Configuration-file keys, in registration order.
    CString NetfileSoftwareCode;
    CString NetfileSoftwareDate;
    CString EfileSoftwareCode;
    CString EfileSoftwareDate;
    CString VarnookWebServer;
    CString URL_SEND_RETURN_FILE;
    CString URL_SEND_COMMENT;
    CString LeftPaneSize;
    CString PDFPATH;
    CString XMLPATH;
    CString BFORM_XMLPATH;
    CString HTMLPATH;
    CString EFILEXML_TEMPLATE_PATH;
    CString JAVACLASSPATH;
    CString JAVAPROJPATH;
    CString JVMPATH;
    bool PrintLogo = true;
    bool PrintHeader = true;
    bool PrintTailer = true;
    bool FullLog = false;
    bool Netfile20 = true;
    bool Allow2nd = false;
    bool ShowRelMsg = true;
    bool FilingReport = false;
    CString TreskoEmail;
    CString TreskoPswd;
    CString TreskoFromEmail;
    CString EOLSERVER;
    CString NETFILESERVER;
    CString T1013SERVER;
    CString T1135SERVER;
    bool MODEDEBUG = false;
    bool NoWarningMsg = false;
    bool EnableGenPrint = false;
    bool OverwriteStatus = false;
    CString TDDDataFile;

    // Host names, also configuration-file keys: the CRA's production, certification-test and
    // sign-in hosts, and the Tresko service's production and test hosts. A CRA service host
    // that the file does not name is the production host, in test mode always the test host.
    CString CRAProdHost;
    CString CRATestHost;
    CString CRASignInHost;
    CString TreskoProdHost;
    CString TreskoTestHost;
    // The shared text that closes every Tresko request digest; a configuration-file key whose
    // default is the value the service expects.
    CString TreskoDigestKey;
    // The host of the government's public web site that the after-filing links point to.
    CString CRAPublicWebHost;

    // A PEM file of CA certificates that the web client trusts besides the system's (empty:
    // none); a configuration-file key, applied at start-up.
    CString ExtraCACertFile;

    // The key text return files carry with each person block; a configuration-file key whose
    // default is the one every existing file uses.
    CString ReturnFileKeyText;

    // Download service-provider keys of both sets, also configuration-file keys (same names).
    CString TDDWEBSERVICE_AFR_SPKEY_NETFILE_dbg, TDDWEBSERVICE_AFR_SPKEY_NETFILE_prd;
    CString TDDWEBSERVICE_NOA_SPKEY_NETFILE_dbg, TDDWEBSERVICE_NOA_SPKEY_NETFILE_prd;
    CString TDDWEBSERVICE_AFR_SPKEY_EFILE_dbg, TDDWEBSERVICE_AFR_SPKEY_EFILE_prd;
    CString TDDWEBSERVICE_NOA_SPKEY_EFILE_dbg, TDDWEBSERVICE_NOA_SPKEY_EFILE_prd;
    CString TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_dbg, TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC_prd;
    CString TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC_dbg, TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC_prd;
    CString TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_dbg, TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_prd;
    CString TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_dbg, TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_prd;

    // Members without a configuration-file key.
    int LeftX = 0;
    int LeftY = 0;
    int Width = 0;
    int Height = 0;
    CString BKColor;
    CString FontSize;
    CString ResourcesPath;
    CString RetPath;
    CString RetPdfPath;
    CString NOAPath;
    int PdfPathSameAsRet = 0;
    CString TreskoHost; // the e-signature host in use

    // Preferences of the settings table.
    CString BusinessName;
    CString BusinessAddr;
    CString BusinessCity;
    CString BusinessProv;
    CString BusinessPostcode;
    CString BusinessPhone;
    CString BusinessEFileNum;
    CString BusinessEFilePassword;
    CString DiscounterCode;
    int PreAssessment = -1;
    int PostAssessment = -1;
    int PrntClientLetter = 0;
    int SaveBackup = 0;
    CString T1013BusiNumber;
    CString T1013BusiName;
    CString T1013GroupID;
    CString T1013GroupName;
    CString T1013RepID;
    CString T1013RepFirstName;
    CString T1013RepLastName;
    CString T1013MailAddr;
    CString T1013Phone;
    CString T1013Fax;

    // Download keys and endpoints in use: the certification-test set in test mode, else the
    // production set.
    CString TDDWEBSERVICE_AFR_SPKEY_NETFILE;
    CString TDDWEBSERVICE_NOA_SPKEY_NETFILE;
    CString TDDWEBSERVICE_AFR_SPKEY_EFILE;
    CString TDDWEBSERVICE_NOA_SPKEY_EFILE;
    CString TDDWEBSERVICE_AFR_SPKEY_NETFILE_MAC;
    CString TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC;
    CString TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC;
    CString TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC;
    CString TDDWEBSERVICE_HOST;
    CString TDDWEBSERVICE_URLPATH_DATADELIVERY_1;
    CString TDDWEBSERVICE_URLPATH_TDD_2;
    CString TDDWEBSERVICE_URLPATH_NOA_2;
    CString TDDWEBSERVER_HOST;
    CString TDDWEBSERVER_URLPATH_AUTH;
    CString TDDWEBSERVER_URLPATH_CRAJS;

    // Download endpoint paths of the two sets.
    static constexpr const char* s_debug_TDDWEBSERVICE_URLPATH_DATADELIVERY_1 =
        "/ebci/awsc/tdd/ws/";
    static constexpr const char* s_rel_TDDWEBSERVICE_URLPATH_DATADELIVERY_1 = "/ebci/awsc/tdd/ws/";
    static constexpr const char* s_debug_TDDWEBSERVICE_URLPATH_TDD_2 = "/CertTestDeliveryService";
    static constexpr const char* s_rel_TDDWEBSERVICE_URLPATH_TDD_2 = "/TaxDataDeliveryService";
    static constexpr const char* s_debug_TDDWEBSERVICE_URLPATH_NOA_2 = "/CertTestNOAService";
    static constexpr const char* s_rel_TDDWEBSERVICE_URLPATH_NOA_2 = "/NoticeOfAssessmentService";
    static constexpr const char* s_debug_TDDWEBSERVER_URLPATH_AUTH =
        "/ebci/awsc/tdd/certtest/auth/start";
    static constexpr const char* s_rel_TDDWEBSERVER_URLPATH_AUTH = "/gol-ged/awsc/tdd/auth/start";
    static constexpr const char* s_debug_TDDWEBSERVER_CRAJS_PATH =
        "/ebci/awsc/tdd/certtest/pub/js/cra.js";
    static constexpr const char* s_rel_TDDWEBSERVER_CRAJS_PATH =
        "/gol-ged/awsc/tdd/auth/pub/js/cra.js";

private:
    void registerKeys();
};
