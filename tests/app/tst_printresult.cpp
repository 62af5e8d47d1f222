// The "printresult" command line: the result file it writes for a list of return files, and
// the test print file.

#include "cmultiprovstaxmgr.h"
#include "dlggeneralinput.h"
#include "familytestutil.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "taxdata_t1ksnew.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <thread>

using familytest::addT4;
using familytest::newFamily;

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Saves a return with one T4; returns its status line after a whole recalculation.
QByteArray saveReturn(const QString& path, double income, bool coupled = false,
                      const char* password = nullptr) {
    auto family = newFamily(coupled);
    addT4(*family->getMainTaxData(), income);
    if (coupled)
        addT4(*family->getSpouseTaxData(), income / 2);
    if (password)
        family->getMainTaxData()->GetFormData(93, false)->setText(TaxData_T1KSNew::fPassword,
                                                                  password);
    family->Calculate(-1, nullptr);
    const QByteArray status = family->GetReturnStatusString(0).bytes();
    if (family->saveToFile(CString(path), 1) != 0)
        return QByteArray("<not saved>");
    return status;
}
} // namespace

class TestPrintResult : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR)); }
    void init() {
        m_prompter = std::make_unique<ScriptedPrompter>();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    void cleanup() {
        QDir::setCurrent(m_oldCwd);
        m_dir.reset();
        QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
        m_prompter.reset();
    }

    void noListFile() {
        TabWndApp::CmdlinePrintResult(m_dir->path() + "/", QString());
        QCOMPARE(readAll("taxresult.txt"), QByteArray("====> no input file\n"));
    }

    void listFileCannotBeOpened() {
        TabWndApp::CmdlinePrintResult(m_dir->path() + "/", m_dir->filePath("nolist.txt"));
        QCOMPARE(readAll("taxresult.txt"), QByteArray("====> cannot open input file\n"));
    }

    void emptyListFile() {
        writeFile("list.txt", QByteArray());
        writeFile("taxresult.txt", "an earlier run\n");
        TabWndApp::CmdlinePrintResult(m_dir->path() + "/", "list.txt");
        QCOMPARE(readAll("taxresult.txt"), QByteArray());
    }

    // Good files, a missing file, a damaged file, names with blanks and a carriage return, and
    // the empty line that ends the list. The prefix is joined to each name as it stands.
    void listOfReturns() {
        const QString prefix = m_dir->filePath("ret_");
        const QByteArray single = saveReturn(prefix + "single.r22", 50000);
        QVERIFY(single.startsWith("[Total Income]=50000.00 [Net Income]="));
        const QByteArray couple = saveReturn(prefix + "couple.r22", 60000, true);
        QVERIFY(couple.startsWith("[Total Income]=60000.00 "));
        const QByteArray whole = readAll(prefix + "single.r22");
        writeFile(prefix + "damaged.r22", whole.left(whole.size() / 2));

        writeFile("list.txt", "single.r22\n"
                              "missing.r22\n"
                              "damaged.r22\n"
                              "couple.r22 \t\r\n"
                              "\n"
                              "single.r22\n");
        TabWndApp::CmdlinePrintResult(prefix, m_dir->filePath("list.txt"));
        const QByteArray expected = "single.r22\n" + single + "\n\n" +
                                    "missing.r22\ncannot find return file\n\n"
                                    "damaged.r22\nreturn file read error, read error -1\n\n"
                                    "couple.r22 \t\r\n" +
                                    couple + "\n\n";
        QCOMPARE(readAll("taxresult.txt"), expected);

        // A second run replaces the file.
        writeFile("list.txt", "missing.r22");
        TabWndApp::CmdlinePrintResult(prefix, m_dir->filePath("list.txt"));
        QCOMPARE(readAll("taxresult.txt"), QByteArray("missing.r22\ncannot find return file\n\n"));
    }

    // With an empty prefix the line is the whole path: blanks at either end do not matter.
    void emptyPrefixAndBlanks() {
        const QByteArray single = saveReturn(m_dir->filePath("a.r22"), 20000);
        writeFile("list.txt", "  a.r22 \r\n");
        TabWndApp::CmdlinePrintResult(QString(), "list.txt");
        QCOMPARE(readAll("taxresult.txt"), QByteArray("  a.r22 \r\n" + single + "\n\n"));
    }

    // A line of one character (with its line end) ends the list too.
    void shortLineEndsList() {
        const QByteArray single = saveReturn(m_dir->filePath("a.r22"), 20000);
        writeFile("list.txt", "a.r22\nx\na.r22\n");
        TabWndApp::CmdlinePrintResult(m_dir->path() + "/", "list.txt");
        QCOMPARE(readAll("taxresult.txt"), QByteArray("a.r22\n" + single + "\n\n"));
    }

    void refusedPassword() {
        saveReturn(m_dir->filePath("locked.r22"), 30000, false, "Maple-42");
        writeFile("list.txt", "locked.r22\n");
        m_prompter->dialog([](QDialog* d) {
            if (auto* input = qobject_cast<dlgGeneralInput*>(d))
                input->setInput("wrong");
            return int(QDialog::Accepted);
        });
        TabWndApp::CmdlinePrintResult(m_dir->path() + "/", "list.txt");
        QCOMPARE(readAll("taxresult.txt"),
                 QByteArray("locked.r22\nreturn file read error, read error 112\n\n"));
    }

    // The result of each file is on disk before the next file is read: the next "file" is a
    // pipe whose writer looks at the result file before it sends anything.
    void flushedAfterEachFile() {
        const QByteArray single = saveReturn(m_dir->filePath("a.r22"), 20000);
        const QByteArray whole = readAll(m_dir->filePath("a.r22"));
        const QString pipe = m_dir->filePath("pipe.r22");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        writeFile("list.txt", "a.r22\npipe.r22\n");

        QByteArray seenByWriter;
        std::thread writer([&] {
            QFile fifo(pipe);
            // Opens once the reader opened its end, that is while the second file is read.
            if (!fifo.open(QIODevice::WriteOnly))
                return;
            seenByWriter = readAll(m_dir->filePath("taxresult.txt"));
            fifo.write(whole.left(40));
            fifo.close();
        });
        TabWndApp::CmdlinePrintResult(m_dir->path() + "/", "list.txt");
        writer.join();
        QCOMPARE(seenByWriter, QByteArray("a.r22\n" + single + "\n\n"));
        QVERIFY(readAll("taxresult.txt")
                    .endsWith("pipe.r22\nreturn file read error, read error -1\n\n"));
    }

    // The built program, as a batch check runs it: the result file lands in its working folder.
    void programWritesResultFile() {
        const QString home = m_dir->filePath("home");
        QVERIFY(QDir().mkpath(home + "/tmp"));
        const QByteArray single = saveReturn(m_dir->filePath("a.r22"), 20000);
        writeFile("list.txt", "a.r22\nmissing.r22\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home);
        env.insert("XDG_DATA_HOME", home + "/.local/share");
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_CACHE_HOME", home + "/.cache");
        env.insert("TMPDIR", home + "/tmp");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir->path());
        p.start(QCoreApplication::applicationDirPath() + "/varnook",
                {"printresult", m_dir->path() + "/", "list.txt"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(readAll("taxresult.txt"),
                 "a.r22\n" + single + "\n\nmissing.r22\ncannot find return file\n\n");
    }

    void testPrintFile() {
        TabWndApp::createTestPrintFile();
        if (!QFile::exists("testprint.r22"))
            QSKIP("the person's test print return is not filled in yet");
        int code = -99;
        std::unique_ptr<CFamilyTaxData> family(
            CFamilyTaxData::serializeFromFile(CString("testprint.r22"), code, 1));
        QCOMPARE(code, 0);
        QVERIFY(family->getMainTaxData()->GetCountOfForm(0) > 50);
    }

private:
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
};

QTEST_MAIN(TestPrintResult)
#include "tst_printresult.moc"
