/*
 * Checks how CT1AppConfig builds its settings at start-up in layers: built-in values, folders
 * derived from the program and documents folders, the key=value file, then rows of the SQLite
 * settings table plus passwords from a secret store. The private start helper runs these steps in
 * that order, and each test gets a fresh temporary folder and database through init and cleanup.
 * Other tests cover what saveToDB and saveAtExit write, which names go to the secret store instead
 * of the table, how test mode swaps hosts, keys and credentials, and how bad stored values fall
 * back.
 */
#include "csqlitedbmanager.h"
#include "ct1appconfig.h"
#include "secretstore.h"
#include "testapp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The bridge's start option holds at most this many bytes of class path.
constexpr int JavaClassPathLimit = 2048 - 18 - 1;
#include <set>

namespace {
const char* const kProg = "/opt/varnook/bin";
const char* const kDocs = "/home/pat/Documents/varnook-efile/2022";

// Row names in insertion order, used to check which rows saving writes and in what order.
QStringList names(QSqlDatabase& db) {
    QSqlQuery q(db);
    q.exec("select name from tb_config order by id");
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString allValues(QSqlDatabase& db) {
    return settingsRows(db).join('\n');
}

// Needs the QApplication created in main; the default window rectangle is derived from this
// geometry.
QRect screenRect() {
    return QGuiApplication::primaryScreen()->geometry();
}
} // namespace

class TstT1AppConfig : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtInsAndFolderDefaults();
    void printDefaultsNameTheBuiltEngine();
    void softwareCodes_data();
    void softwareCodes();
    void configFileOverrides();
    void testModeSwitchesHostsAndKeys();
    void missingOrUnreadableFileKeepsDefaults_data();
    void missingOrUnreadableFileKeepsDefaults();
    void tableOverridesFileForSharedNames();
    void bkColour_data();
    void bkColour();
    void windowRectangle_data();
    void windowRectangle();
    void integersThroughNumberReading();
    void credentialsFollowTestMode();
    void savingWritesPreferenceRowsOnly();
    void exitRowsRestoreTheWindow();
    void secretsWithoutKeychain();

private:
    // Recreated in init so each test starts with an empty database in its own folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CSqliteDBManager> m_db;
    // Shared by every test of the case, so init blanks whatever entries an earlier test left.
    MemorySecretStore m_secrets;

    QSqlDatabase& db() { return m_db->getDBHandle(); }
    QString writeIni(const QString& text);
    // Start-up order: built-ins, folders, the file, then the settings table.
    void start(CT1AppConfig& cfg, const QString& iniPath, int mode = 0);
    // Points at a file that is never created, so only built-ins, folders and the table apply.
    void start(CT1AppConfig& cfg, int mode = 0) { start(cfg, m_dir->path() + "/none.ini", mode); }
    void row(const char* name, const QString& value);
};

void TstT1AppConfig::init() {
    // The database file is opened inside the new temporary folder.
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<CSqliteDBManager>();
    CString path(m_dir->path());
    QCOMPARE(m_db->openDBFile(path), 0);
    m_secrets.setAvailable(true);
    // Iterates over a copied map because writing to the store while walking its own entries would
    // change the container being iterated; writing an empty value leaves no entry.
    for (const auto& [name, value] : std::map<QString, QString>(m_secrets.entries()))
        m_secrets.write(name, QString());
}

void TstT1AppConfig::cleanup() {
    // The database is closed and destroyed before the folder holding its file is removed.
    m_db->closeDBFile();
    m_db.reset();
    m_dir.reset();
}

QString TstT1AppConfig::writeIni(const QString& text) {
    const QString p = m_dir->path() + "/gr_path.ini";
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(text.toUtf8());
    return p;
}

void TstT1AppConfig::start(CT1AppConfig& cfg, const QString& iniPath, int mode) {
    // The mode is set before defaults are applied because the software codes depend on it.
    cfg.setMode(mode);
    cfg.setDefaultValue(kProg, kDocs);
    cfg.readConfigFile(iniPath.toUtf8().constData());
    CString lastOpen, lastImport;
    // The last-open and last-import paths come back through these out parameters and are ignored
    // here.
    QCOMPARE(cfg.readFromDB(*m_db, m_secrets, lastOpen, lastImport), 0);
}

void TstT1AppConfig::row(const char* name, const QString& value) {
    QSqlQuery q(db());
    // Writes straight into tb_config to stand for a preference saved by an earlier run.
    QVERIFY(q.prepare("insert into tb_config (name, value) values (?, ?)"));
    q.addBindValue(QString::fromLatin1(name));
    q.addBindValue(value);
    QVERIFY(q.exec());
}

void TstT1AppConfig::builtInsAndFolderDefaults() {
    CT1AppConfig cfg;
    start(cfg);

    QCOMPARE(cfg.NetfileSoftwareDate, CString("2023-04-17"));
    QCOMPARE(cfg.EfileSoftwareDate, CString("2023-04-17"));
    QCOMPARE(cfg.URL_SEND_RETURN_FILE, CString("/fileupload.php"));
    QCOMPARE(cfg.URL_SEND_COMMENT, CString("/commentupload.php"));
    QCOMPARE(cfg.LeftPaneSize, CString("270"));
    QCOMPARE(cfg.BKColor, CString("#d0f1ff"));
    QCOMPARE(cfg.FontSize, CString("12"));
    QVERIFY(cfg.PrintLogo && cfg.PrintHeader && cfg.PrintTailer && cfg.Netfile20);
    QVERIFY(cfg.ShowRelMsg);
    QVERIFY(!cfg.FullLog && !cfg.Allow2nd && !cfg.MODEDEBUG && !cfg.NoWarningMsg);
    QVERIFY(!cfg.EnableGenPrint && !cfg.OverwriteStatus && !cfg.FilingReport);
    QVERIFY(cfg.TreskoEmail.IsEmpty() && cfg.TreskoPswd.IsEmpty() && cfg.TDDDataFile.IsEmpty());
    QVERIFY(cfg.JAVAPROJPATH.IsEmpty());
    QCOMPARE(cfg.JVMPATH.toQString(), QStringLiteral(JVM_LIBRARY));
    QCOMPARE(cfg.PreAssessment, -1);
    QCOMPARE(cfg.PostAssessment, -1);
    QCOMPARE(cfg.PrntClientLetter, 0);
    QCOMPARE(cfg.SaveBackup, 0);

    // Production hosts and keys outside test mode.
    for (const CString* s : {&cfg.EOLSERVER, &cfg.NETFILESERVER, &cfg.T1013SERVER, &cfg.T1135SERVER,
                             &cfg.TDDWEBSERVICE_HOST})
        QCOMPARE(*s, cfg.CRAProdHost);
    QVERIFY(!cfg.CRAProdHost.IsEmpty());
    QVERIFY(cfg.CRAProdHost != cfg.CRATestHost);
    QCOMPARE(cfg.TreskoHost, cfg.TreskoProdHost);
    QCOMPARE(cfg.TDDWEBSERVER_HOST, cfg.CRASignInHost);
    QCOMPARE(cfg.TDDWEBSERVICE_AFR_SPKEY_EFILE, CString("Hc4NvL7qPz2WtKm9RbXs3FyGd6JaUe8T"));
    QCOMPARE(cfg.TDDWEBSERVICE_NOA_SPKEY_EFILE, CString("Hc4NvL7qPz2WtKm9RbXs3FyGd6JaUe8T"));
    QCOMPARE(cfg.TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC, CString("Ns8VtK3qWc6LzPm2RxBg7HdYf4JaTe5Q"));
    QCOMPARE(cfg.TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC, CString("Ns8VtK3qWc6LzPm2RxBg7HdYf4JaTe5Q"));
    QCOMPARE(cfg.TDDWEBSERVICE_AFR_SPKEY_NETFILE, CString("Ty6KpQ3wBn8RzMc2LxVf5HgDs9JuAe7N"));
    QCOMPARE(cfg.TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC, CString("2GzQw7TnLc5RpVk8MxHb4SdYf3JaNe6U"));
    QCOMPARE(cfg.TDDWEBSERVICE_URLPATH_DATADELIVERY_1, CString("/ebci/awsc/tdd/ws/"));
    QCOMPARE(cfg.TDDWEBSERVICE_URLPATH_TDD_2, CString("/TaxDataDeliveryService"));
    QCOMPARE(cfg.TDDWEBSERVICE_URLPATH_NOA_2, CString("/NoticeOfAssessmentService"));
    QCOMPARE(cfg.TDDWEBSERVER_URLPATH_AUTH, CString("/gol-ged/awsc/tdd/auth/start"));
    QCOMPARE(cfg.TDDWEBSERVER_URLPATH_CRAJS,
             "https://" + cfg.CRASignInHost + "/gol-ged/awsc/tdd/auth/pub/js/cra.js");

    // Folders.
    const QString res = QDir::cleanPath(QString(kProg) + "/Resources");
    // These three folders sit directly under the program folder, while the PDF, XML and class-path
    // entries sit under its Resources subfolder.
    QCOMPARE(cfg.HTMLPATH, CString("/opt/varnook/bin/help"));
    QCOMPARE(cfg.EFILEXML_TEMPLATE_PATH, CString("/opt/varnook/bin/bin"));
    QCOMPARE(cfg.BFORM_XMLPATH, CString("/opt/varnook/bin/BFormxml"));
    QCOMPARE(cfg.ResourcesPath.toQString(), res);
    QCOMPARE(cfg.PDFPATH.toQString(), res + "/pdf");
    QCOMPARE(cfg.XMLPATH.toQString(), res + "/xml");
    QCOMPARE(cfg.JAVACLASSPATH.toQString(),
             res + "/" + QFileInfo(QStringLiteral(ENGINE_JAR)).fileName() + ":" + LIBRARY_JARS);
    // Return paths are built under the documents folder and converted to native separators, with
    // the NOA folder nested inside the data folder.
    QCOMPARE(cfg.RetPath.toQString(), QDir::toNativeSeparators(QString(kDocs) + "/data"));
    QCOMPARE(cfg.RetPdfPath, cfg.RetPath);
    QCOMPARE(cfg.NOAPath.toQString(), QDir::toNativeSeparators(QString(kDocs) + "/data/noa1"));
    QCOMPARE(cfg.PdfPathSameAsRet, 0);

    // An empty table gives the screen-based window.
    QCOMPARE(cfg.LeftX, 20);
    QCOMPARE(cfg.LeftY, 60);
    QCOMPARE(cfg.Width, screenRect().width() - 40);
    QCOMPARE(cfg.Height, screenRect().height() - 120);
}

void TstT1AppConfig::softwareCodes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("netfile");
    QTest::addColumn<QString>("efile");
    // Modes 0 and 3 give 095 and modes 1 and 2 give 097; a code set in the file wins over the
    // mode, but an empty one in the file still gets the mode's code.
    QTest::newRow("mode 0") << 0 << ""
                            << "095"
                            << "095";
    QTest::newRow("mode 1") << 1 << ""
                            << "097"
                            << "097";
    QTest::newRow("mode 2") << 2 << ""
                            << "097"
                            << "097";
    QTest::newRow("mode 3") << 3 << ""
                            << "095"
                            << "095";
    QTest::newRow("file code stays") << 1 << "EfileSoftwareCode=A12\n"
                                     << "097"
                                     << "A12";
    QTest::newRow("file codes stay") << 0 << "NetfileSoftwareCode=N1\nEfileSoftwareCode=E1\n"
                                     << "N1"
                                     << "E1";
    QTest::newRow("empty in file") << 2 << "EfileSoftwareCode=\n"
                                   << "097"
                                   << "097";
}

void TstT1AppConfig::softwareCodes() {
    QFETCH(int, mode);
    QFETCH(QString, ini);
    QFETCH(QString, netfile);
    QFETCH(QString, efile);
    CT1AppConfig cfg;
    start(cfg, writeIni(ini), mode);
    QCOMPARE(cfg.NetfileSoftwareCode.toQString(), netfile);
    QCOMPARE(cfg.EfileSoftwareCode.toQString(), efile);
}

void TstT1AppConfig::configFileOverrides() {
    // Blanks around the equals sign are trimmed, a line starting with # and an unknown name are
    // ignored, and 1, yes and on all read as true.
    const QString ini =
        writeIni("# local settings\n"
                 "EOLSERVER = efile.local:8443\n"
                 "T1135SERVER=t1135.local\n"
                 "PDFPATH=/srv/pdf\n"
                 "JAVAPROJPATH=/src/java\n"
                 "LeftPaneSize=300\n"
                 "PrintHeader=0\n"
                 "FullLog=yes\n"
                 "Allow2nd=1\n"
                 "NoWarningMsg=on\n"
                 "TDDDataFile=/tmp/reply.xml\n"
                 "CRAProdHost=cra.local\n"
                 "CRASignInHost=signin.local\n"
                 "TreskoProdHost=tresko.local\n"
                 "TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_prd=K0000000000000000000000000000001\n"
                 "Unknown=ignored\n");
    CT1AppConfig cfg;
    start(cfg, ini);
    QCOMPARE(cfg.EOLSERVER, CString("efile.local:8443"));
    QCOMPARE(cfg.T1135SERVER, CString("t1135.local"));
    // Hosts the file does not set follow CRAProdHost from the file, while EOLSERVER and
    // T1135SERVER keep their own values.
    QCOMPARE(cfg.NETFILESERVER, CString("cra.local"));
    QCOMPARE(cfg.T1013SERVER, CString("cra.local"));
    QCOMPARE(cfg.TDDWEBSERVICE_HOST, CString("cra.local"));
    QCOMPARE(cfg.TDDWEBSERVER_HOST, CString("signin.local"));
    QCOMPARE(cfg.TDDWEBSERVER_URLPATH_CRAJS,
             CString("https://signin.local/gol-ged/awsc/tdd/auth/pub/js/cra.js"));
    QCOMPARE(cfg.TreskoHost, CString("tresko.local"));
    QCOMPARE(cfg.PDFPATH, CString("/srv/pdf"));
    // Overriding PDFPATH leaves the sibling XML folder at its Resources default.
    QCOMPARE(cfg.XMLPATH.toQString(), QDir::cleanPath(QString(kProg) + "/Resources") + "/xml");
    QCOMPARE(cfg.JAVAPROJPATH, CString("/src/java"));
    QCOMPARE(cfg.LeftPaneSize, CString("300"));
    QVERIFY(!cfg.PrintHeader);
    QVERIFY(cfg.FullLog && cfg.Allow2nd && cfg.NoWarningMsg);
    QVERIFY(cfg.Netfile20);
    QCOMPARE(cfg.TDDDataFile, CString("/tmp/reply.xml"));
    // A key name with the _prd suffix replaces only that one production key; the NOA key beside it
    // keeps its built-in value.
    QCOMPARE(cfg.TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC, CString("K0000000000000000000000000000001"));
    QCOMPARE(cfg.TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC, CString("Ns8VtK3qWc6LzPm2RxBg7HdYf4JaTe5Q"));
}

void TstT1AppConfig::testModeSwitchesHostsAndKeys() {
    const QString ini = writeIni("MODEDEBUG=1\n"
                                 "EOLSERVER=efile.local\n"
                                 "NETFILESERVER=netfile.local\n"
                                 "Netfile20=1\n"
                                 "CRATestHost=127.0.0.1:4443\n");
    CT1AppConfig cfg;
    start(cfg, ini);
    QVERIFY(cfg.MODEDEBUG);
    // In test mode each of these hosts becomes CRATestHost, even EOLSERVER and NETFILESERVER that
    // the file set explicitly.
    for (const CString* s : {&cfg.EOLSERVER, &cfg.NETFILESERVER, &cfg.T1013SERVER, &cfg.T1135SERVER,
                             &cfg.TDDWEBSERVICE_HOST, &cfg.TDDWEBSERVER_HOST})
        QCOMPARE(*s, CString("127.0.0.1:4443"));
    // Test mode forces Netfile20 off although the file sets it to 1.
    QVERIFY(!cfg.Netfile20);
    QCOMPARE(cfg.TreskoHost, cfg.TreskoTestHost);
    QVERIFY(cfg.TreskoTestHost != cfg.TreskoProdHost);
    QCOMPARE(cfg.TDDWEBSERVICE_AFR_SPKEY_EFILE, CString("Wk7PnC2rXt9LqVb4MzHs6DyGa3FjRe8U"));
    QCOMPARE(cfg.TDDWEBSERVICE_NOA_SPKEY_EFILE, CString("Wk7PnC2rXt9LqVb4MzHs6DyGa3FjRe8U"));
    QCOMPARE(cfg.TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC, CString("Rm5XqT8vLc3NyWk6PbGz2HsJd7FaUe4M"));
    QCOMPARE(cfg.TDDWEBSERVICE_AFR_SPKEY_NETFILE, CString("Qv3LmR8tNw2KxPa7HdYc5JfUe9GsBz4T"));
    QCOMPARE(cfg.TDDWEBSERVICE_NOA_SPKEY_NETFILE_MAC, CString("8HtRw4NcYq2ZmLp7KvBx3SdFg6JaTe9Q"));
    QCOMPARE(cfg.TDDWEBSERVICE_URLPATH_DATADELIVERY_1, CString("/ebci/awsc/tdd/ws/"));
    QCOMPARE(cfg.TDDWEBSERVICE_URLPATH_TDD_2, CString("/CertTestDeliveryService"));
    QCOMPARE(cfg.TDDWEBSERVICE_URLPATH_NOA_2, CString("/CertTestNOAService"));
    QCOMPARE(cfg.TDDWEBSERVER_URLPATH_AUTH, CString("/ebci/awsc/tdd/certtest/auth/start"));
    // The script URL uses the test host and the certification-test path instead of the sign-in
    // host.
    QCOMPARE(cfg.TDDWEBSERVER_URLPATH_CRAJS,
             CString("https://127.0.0.1:4443/ebci/awsc/tdd/certtest/pub/js/cra.js"));
}

void TstT1AppConfig::missingOrUnreadableFileKeepsDefaults_data() {
    QTest::addColumn<bool>("folderInstead");
    QTest::newRow("missing") << false;
    QTest::newRow("unreadable") << true;
}

void TstT1AppConfig::missingOrUnreadableFileKeepsDefaults() {
    QFETCH(bool, folderInstead);
    const QString p = m_dir->path() + "/gr_path.ini";
    // A folder at the file's path makes opening it fail, standing for an unreadable file.
    if (folderInstead)
        QVERIFY(QDir().mkpath(p));
    CT1AppConfig cfg;
    cfg.setDefaultValue(kProg, kDocs);
    // No mode is set here, so the mode-0 software codes are expected.
    QVERIFY(!cfg.readConfigFile(p.toUtf8().constData()));
    QCOMPARE(cfg.LeftPaneSize, CString("270"));
    QCOMPARE(cfg.EfileSoftwareCode, CString("095"));
    QCOMPARE(cfg.NetfileSoftwareCode, CString("095"));
    QCOMPARE(cfg.EOLSERVER, cfg.CRAProdHost);
    QCOMPARE(cfg.TreskoHost, cfg.TreskoProdHost);
    QCOMPARE(cfg.TDDWEBSERVICE_AFR_SPKEY_EFILE, CString("Hc4NvL7qPz2WtKm9RbXs3FyGd6JaUe8T"));
    QCOMPARE(cfg.PDFPATH.toQString(), QDir::cleanPath(QString(kProg) + "/Resources") + "/pdf");
}

void TstT1AppConfig::tableOverridesFileForSharedNames() {
    const QString ini = writeIni("LeftPaneSize=300\nShowRelMsg=0\nFilingReport=1\n"
                                 "TreskoEmail=file@example.com\nTreskoFromEmail=from@example.com\n"
                                 "TreskoPswd=file-pw\n");
    {
        // Table rows and a keychain entry win over the file.
        row("LeftPaneSize", "310");
        row("ShowRelMsg", "1");
        row("FilingReport", "0");
        row("TreskoEmail", "table@example.com");
        m_secrets.write("TreskoPswd", "keychain-pw");
        CT1AppConfig cfg;
        start(cfg, ini);
        QCOMPARE(cfg.LeftPaneSize, CString("310"));
        QVERIFY(cfg.ShowRelMsg);
        QVERIFY(!cfg.FilingReport);
        QCOMPARE(cfg.TreskoEmail, CString("table@example.com"));
        QCOMPARE(cfg.TreskoFromEmail, CString("from@example.com")); // no row: the file's
        QCOMPARE(cfg.TreskoPswd, CString("keychain-pw"));
    }
    {
        // Names the table does not keep are left to the file; no keychain entry keeps the
        // file's password.
        m_secrets.write("TreskoPswd", QString());
        row("EOLSERVER", "table.host");
        row("PDFPATH", "/table/pdf");
        CT1AppConfig cfg;
        start(cfg, writeIni("EOLSERVER=file.host\nTreskoPswd=file-pw\n"));
        // EOLSERVER and PDFPATH rows are not read back, so the file's host and the Resources
        // default apply.
        QCOMPARE(cfg.EOLSERVER, CString("file.host"));
        QCOMPARE(cfg.PDFPATH.toQString(), QDir::cleanPath(QString(kProg) + "/Resources/pdf"));
        QCOMPARE(cfg.TreskoPswd, CString("file-pw"));
    }
}

void TstT1AppConfig::bkColour_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // After trimming, a seven-character value is kept whether or not it is hex; four and nine
    // characters fall back to the built-in colour.
    QTest::newRow("colour") << "#336699"
                            << "#336699";
    QTest::newRow("four") << "#fff"
                          << "#d0f1ff";
    QTest::newRow("nine") << "#11223344"
                          << "#d0f1ff";
    QTest::newRow("seven, not hex") << "abcdefg"
                                    << "abcdefg";
    QTest::newRow("seven after trim") << "  #000000 "
                                      << "#000000";
}

void TstT1AppConfig::bkColour() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    row("BKColor", stored);
    CT1AppConfig cfg;
    start(cfg);
    QCOMPARE(cfg.BKColor.toQString(), expected);
}

void TstT1AppConfig::windowRectangle_data() {
    QTest::addColumn<QStringList>("stored"); // LeftX, LeftY, Width, Height; empty: no row
    QTest::addColumn<QRect>("expected");
    const QRect s = screenRect();
    // If width or height is zero, missing or not a number, the whole rectangle is reset, including
    // a valid stored position.
    const QRect reset(20, 60, s.width() - 40, s.height() - 120);
    QTest::newRow("kept") << QStringList{"5", "6", "900", "700"} << QRect(5, 6, 900, 700);
    QTest::newRow("zero width") << QStringList{"5", "6", "0", "700"} << reset;
    QTest::newRow("zero height") << QStringList{"5", "6", "900", "0"} << reset;
    QTest::newRow("no rows") << QStringList{"", "", "", ""} << reset;
    QTest::newRow("text width") << QStringList{"5", "6", "wide", "700"} << reset;
    // Numbers are truncated toward zero: 5.9 gives 5 and -6.5 gives -6.
    QTest::newRow("fractions") << QStringList{"5.9", "-6.5", "900.7", "700"}
                               << QRect(5, -6, 900, 700);
}

void TstT1AppConfig::windowRectangle() {
    QFETCH(QStringList, stored);
    QFETCH(QRect, expected);
    const char* keys[] = {"LeftX", "LeftY", "Width", "Height"};
    // An empty entry writes no row for that key.
    for (int i = 0; i < 4; ++i)
        if (!stored[i].isEmpty())
            row(keys[i], stored[i]);
    CT1AppConfig cfg;
    start(cfg);
    QCOMPARE(QRect(cfg.LeftX, cfg.LeftY, cfg.Width, cfg.Height), expected);
}

void TstT1AppConfig::integersThroughNumberReading() {
    // Integers go through number reading with truncation: 1.9 gives 1, -0.5 gives 0 and text such
    // as yes gives 0.
    row("PreAssessment", "1.9");
    row("PostAssessment", "-1");
    row("SaveBackup", "-0.5");
    row("PdfPathSameAsRet", "2");
    row("PrntClientLetter", "yes");
    CT1AppConfig cfg;
    start(cfg);
    QCOMPARE(cfg.PreAssessment, 1);
    QCOMPARE(cfg.PostAssessment, -1);
    QCOMPARE(cfg.SaveBackup, 0);
    QCOMPARE(cfg.PdfPathSameAsRet, 2);
    QCOMPARE(cfg.PrntClientLetter, 0);
}

void TstT1AppConfig::credentialsFollowTestMode() {
    // The Dbg-suffixed row and secret hold the test-mode pair; the unsuffixed ones hold the normal
    // pair.
    row("BusinessEFileNum", "A1234");
    row("BusinessEFileNumDbg", "T9999");
    m_secrets.write("BusinessEFilePassword", "real-pw");
    m_secrets.write("BusinessEFilePasswordDbg", "test-pw");

    CT1AppConfig normal;
    start(normal, writeIni("MODEDEBUG=0\n"));
    QCOMPARE(normal.BusinessEFileNum, CString("A1234"));
    QCOMPARE(normal.BusinessEFilePassword, CString("real-pw"));

    CT1AppConfig test;
    start(test, writeIni("MODEDEBUG=1\n"));
    QCOMPARE(test.BusinessEFileNum, CString("T9999"));
    QCOMPARE(test.BusinessEFilePassword, CString("test-pw"));

    // Saving in test mode writes the test pair only.
    test.BusinessEFileNum = "T0001";
    test.BusinessEFilePassword = "new-test-pw";
    // Saving in test mode leaves the normal number and password unchanged.
    test.saveToDB(*m_db, m_secrets);
    CString v;
    m_db->readParameter("BusinessEFileNum", v, 0);
    QCOMPARE(v, CString("A1234"));
    m_db->readParameter("BusinessEFileNumDbg", v, 0);
    QCOMPARE(v, CString("T0001"));
    QCOMPARE(m_secrets.entries().at("BusinessEFilePassword"), QString("real-pw"));
    QCOMPARE(m_secrets.entries().at("BusinessEFilePasswordDbg"), QString("new-test-pw"));
}

void TstT1AppConfig::savingWritesPreferenceRowsOnly() {
    CT1AppConfig cfg;
    start(cfg);
    cfg.LeftPaneSize = "333";
    cfg.RetPath = "/data/returns";
    cfg.RetPdfPath = "/data/pdf";
    cfg.PdfPathSameAsRet = 1;
    cfg.BusinessName = "Lee Tax";
    cfg.BusinessAddr = "1 Main St";
    cfg.BusinessCity = "Ottawa";
    cfg.BusinessProv = "ON";
    cfg.BusinessPostcode = "K1A 0B1";
    cfg.BusinessPhone = "613-555-0100";
    cfg.BusinessEFileNum = "A1234";
    cfg.BusinessEFilePassword = "Efile-Secret-1";
    cfg.DiscounterCode = "D1";
    cfg.PreAssessment = 1;
    cfg.PostAssessment = 0;
    cfg.PrntClientLetter = 1;
    cfg.SaveBackup = 1;
    cfg.T1013BusiNumber = "123456789RC0001";
    cfg.T1013BusiName = "Lee Tax Inc";
    cfg.T1013GroupID = "G1";
    cfg.T1013GroupName = "Group";
    cfg.T1013RepID = "R1";
    cfg.T1013RepFirstName = "Ann";
    cfg.T1013RepLastName = "Lee";
    cfg.T1013MailAddr = "ann@example.com";
    cfg.T1013Phone = "613-555-0101";
    cfg.T1013Fax = "613-555-0102";
    cfg.ShowRelMsg = false;
    cfg.FilingReport = true;
    cfg.TreskoEmail = "ann@example.com";
    cfg.TreskoPswd = "Tresko-Secret-2";
    cfg.TreskoFromEmail = "office@example.com";
    cfg.BKColor = "#000000";
    cfg.FontSize = "16";
    cfg.Width = 1000;
    // Every value is set, including window and appearance fields, so the check below shows which
    // of them saveToDB writes.
    QCOMPARE(cfg.saveToDB(*m_db, m_secrets), 0);

    const QStringList expected = {
        "LeftPaneSize",     "RetPath",           "RetPdfPath",       "PdfPathSameAsRet",
        "BusinessName",     "BusinessAddr",      "BusinessCity",     "BusinessProv",
        "BusinessPostcode", "BusinessPhone",     "BusinessEFileNum", "DiscounterCode",
        "PreAssessment",    "PostAssessment",    "PrntClientLetter", "SaveBackup",
        "T1013BusiNumber",  "T1013BusiName",     "T1013GroupID",     "T1013GroupName",
        "T1013RepID",       "T1013RepFirstName", "T1013RepLastName", "T1013MailAddr",
        "T1013Phone",       "T1013Fax",          "ShowRelMsg",       "FilingReport",
        "TreskoEmail",      "TreskoFromEmail"};
    // Only these preference rows are written, in this order; window, colour and font rows are left
    // to saveAtExit, and passwords go to the secret store.
    QCOMPARE(names(db()), expected);
    const QString stored = allValues(db());
    // The row dump is printed on failure to show which row held a password.
    QVERIFY2(!stored.contains("Secret"), qPrintable(stored));
    QCOMPARE(m_secrets.entries().at("BusinessEFilePassword"), QString("Efile-Secret-1"));
    QCOMPARE(m_secrets.entries().at("TreskoPswd"), QString("Tresko-Secret-2"));

    // The next start reads every preference back.
    CT1AppConfig next;
    start(next);
    QCOMPARE(next.LeftPaneSize, CString("333"));
    QCOMPARE(next.RetPath, CString("/data/returns"));
    QCOMPARE(next.RetPdfPath, CString("/data/pdf"));
    QCOMPARE(next.PdfPathSameAsRet, 1);
    QCOMPARE(next.BusinessPostcode, CString("K1A 0B1"));
    QCOMPARE(next.BusinessEFileNum, CString("A1234"));
    QCOMPARE(next.BusinessEFilePassword, CString("Efile-Secret-1"));
    QCOMPARE(next.PreAssessment, 1);
    QCOMPARE(next.PostAssessment, 0);
    QCOMPARE(next.T1013Fax, CString("613-555-0102"));
    QVERIFY(!next.ShowRelMsg);
    QVERIFY(next.FilingReport);
    QCOMPARE(next.TreskoPswd, CString("Tresko-Secret-2"));
    QCOMPARE(next.TreskoFromEmail, CString("office@example.com"));
    // BKColor and FontSize were not saved, so the next start gets the built-in values.
    QCOMPARE(next.BKColor, CString("#d0f1ff"));
    QCOMPARE(next.FontSize, CString("12"));

    // Clearing a password removes its keychain entry.
    next.TreskoPswd.Empty();
    next.saveToDB(*m_db, m_secrets);
    QCOMPARE(m_secrets.entries().count("TreskoPswd"), size_t(0));
    QCOMPARE(names(db()), expected);
}

void TstT1AppConfig::exitRowsRestoreTheWindow() {
    CT1AppConfig cfg;
    start(cfg);
    cfg.LeftPaneSize = "280";
    cfg.BKColor = "#eeeeee";
    cfg.FontSize = "14";
    QCOMPARE(cfg.saveAtExit(*m_db, "/home/pat/returns/", "/home/pat/old", QRect(30, 40, 900, 700)),
             0);
    // Nine rows in this order: the two paths, the pane size, the window rectangle, colour and
    // font.
    QCOMPARE(names(db()), QStringList({"LastOpenPath", "LastImportPath", "LeftPaneSize", "LeftX",
                                       "LeftY", "Width", "Height", "BKColor", "FontSize"}));

    CT1AppConfig next;
    next.setDefaultValue(kProg, kDocs);
    next.readConfigFile((m_dir->path() + "/none.ini").toUtf8().constData());
    CString lastOpen, lastImport;
    next.readFromDB(*m_db, m_secrets, lastOpen, lastImport);
    QCOMPARE(QRect(next.LeftX, next.LeftY, next.Width, next.Height), QRect(30, 40, 900, 700));
    // The paths come back with native separators.
    QCOMPARE(lastOpen.toQString(), QDir::toNativeSeparators("/home/pat/returns/"));
    QCOMPARE(lastImport.toQString(), QDir::toNativeSeparators("/home/pat/old"));
    QCOMPARE(next.LeftPaneSize, CString("280"));
    QCOMPARE(next.BKColor, CString("#eeeeee"));
    QCOMPARE(next.FontSize, CString("14"));

    // A second exit updates the same rows.
    next.saveAtExit(*m_db, lastOpen, lastImport, QRect(31, 41, 901, 701));
    // Still nine rows, so a second exit updates the existing rows instead of adding new ones.
    QCOMPARE(names(db()).size(), 9);
}

void TstT1AppConfig::secretsWithoutKeychain() {
    MemorySecretStore none;
    // A store that is not available collects notices through this handler instead of keeping
    // entries.
    none.setAvailable(false);
    QStringList notices;
    none.setNoticeHandler([&notices](const QString& line) { notices << line; });

    CT1AppConfig cfg;
    cfg.setDefaultValue(kProg, kDocs);
    cfg.readConfigFile((m_dir->path() + "/none.ini").toUtf8().constData());
    CString lastOpen, lastImport;
    cfg.readFromDB(*m_db, none, lastOpen, lastImport);
    // Reading from an unavailable store raises no notice.
    QCOMPARE(notices.size(), 0);

    // The Preferences dialog stores the passwords: they stay for this run only.
    cfg.BusinessEFilePassword = "Efile-Secret-1";
    cfg.TreskoPswd = "Tresko-Secret-2";
    cfg.saveToDB(*m_db, none);
    cfg.saveToDB(*m_db, none);
    // Two saves raise only one notice, and it never carries the password text.
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.front(), SecretStore::unavailableNotice());
    QVERIFY(!notices.front().contains("Secret"));
    // The passwords stay in memory for this run only: not in the table, not in the store.
    QCOMPARE(cfg.BusinessEFilePassword, CString("Efile-Secret-1"));
    QCOMPARE(cfg.TreskoPswd, CString("Tresko-Secret-2"));
    QVERIFY(!allValues(db()).contains("Secret"));
    QVERIFY(!names(db()).contains("BusinessEFilePassword"));
    QVERIFY(!names(db()).contains("TreskoPswd"));
    QVERIFY(none.entries().empty());

    // Both the normal and the Dbg password names count as secret, while e-mail names do not.
    QVERIFY(CT1AppConfig::isSecretSetting("BusinessEFilePassword"));
    QVERIFY(CT1AppConfig::isSecretSetting("BusinessEFilePasswordDbg"));
    QVERIFY(CT1AppConfig::isSecretSetting("TreskoPswd"));
    QVERIFY(!CT1AppConfig::isSecretSetting("TreskoEmail"));
}

int main(int argc, char** argv) {
    // The QApplication must exist before any test calls screenRect.
    QApplication app(argc, argv);
    TstT1AppConfig t;
    return QTest::qExec(&t, argc, argv);
}

// With the program's own folder, the default class path and runtime name files that exist, so
// printing works without a configuration file.
void TstT1AppConfig::printDefaultsNameTheBuiltEngine() {
    CT1AppConfig cfg;
    // The program folder is one level above the engine jar's folder, so its Resources entry for
    // the jar name must resolve back to the built jar.
    cfg.setDefaultValue(
        CString(QFileInfo(QStringLiteral(ENGINE_JAR)).absolutePath() + QStringLiteral("/..")),
        kDocs);
    const QStringList entries = cfg.JAVACLASSPATH.toQString().split(QLatin1Char(':'));
    // canonicalFilePath resolves the .. and any links before the two paths are compared.
    QCOMPARE(QFileInfo(entries.first()).canonicalFilePath(),
             QFileInfo(QStringLiteral(ENGINE_JAR)).canonicalFilePath());
    for (const QString& entry : entries)
        QVERIFY2(QFileInfo(entry).isFile(), qPrintable(entry));
    // The class path's byte length must stay within the limit set above.
    QVERIFY(cfg.JAVACLASSPATH.bytes().size() <= JavaClassPathLimit);
    QVERIFY(QFileInfo(cfg.JVMPATH.toQString()).isFile());
}

#include "tst_t1appconfig.moc"
