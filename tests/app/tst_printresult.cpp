// The "printresult" command line: the result file it writes for a list of return files, and
// the test print file.

#include "cmultiprovstaxmgr.h"
#include "cprovincialtaxmanager.h"
#include "creservedarea.h"
#include "dlggeneralinput.h"
#include "familyfixtures.h"
#include "formcatalogue.h"
#include "individualtaxdata.h"
#include "mydatastream.h"
#include "plantedpipe.h"
#include "returnfileformat.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "taxdata_t1ksnew.h"
#include "testapp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using fixtures::addT4;
using fixtures::newFamily;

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

    // Without a list nothing could be read: the run says so in its result and its exit code.
    void noListFile() {
        QCOMPARE(TabWndApp::CmdlinePrintResult(m_dir->path() + "/", QString()), 1);
        QCOMPARE(readAll("taxresult.txt"), QByteArray("====> no input file\n"));
    }

    void listFileCannotBeOpened() {
        QCOMPARE(TabWndApp::CmdlinePrintResult(m_dir->path() + "/", m_dir->filePath("nolist.txt")),
                 1);
        QCOMPARE(readAll("taxresult.txt"), QByteArray("====> cannot open input file\n"));
    }

    // A result file that cannot be written is a failed run, not a silent one.
    void resultFileCannotBeWritten() {
        QVERIFY(QDir().mkpath(m_dir->filePath("taxresult.txt")));
        writeFile("list.txt", "a.r22\n");
        QCOMPARE(TabWndApp::CmdlinePrintResult(m_dir->path() + "/", "list.txt"), 1);
        QVERIFY(QFileInfo(m_dir->filePath("taxresult.txt")).isDir());
    }

    // A line longer than a path can be is never split into entries: the list ends before it,
    // and the run is a failure. The longest line taken is a name of 4095 bytes and its end.
    void overlongLineEndsList_data() {
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<bool>("taken");
        QTest::newRow("longest taken") << TabWndApp::kMaxListLine - 1 << true;
        QTest::newRow("one byte more") << TabWndApp::kMaxListLine << false;
        QTest::newRow("far longer") << 10 * TabWndApp::kMaxListLine << false;
    }
    void overlongLineEndsList() {
        QFETCH(int, nameLength);
        QFETCH(bool, taken);
        const QByteArray longName(nameLength, 'n');
        writeFile("list.txt", "missing.r22\n" + longName + "\nmissing.r22\n");
        QCOMPARE(TabWndApp::CmdlinePrintResult(m_dir->path() + "/", "list.txt"), taken ? 0 : 1);
        const QByteArray first = "missing.r22\ncannot find return file\n\n";
        QCOMPARE(readAll("taxresult.txt"),
                 taken ? first + longName + "\ncannot find return file\n\n" + first : first);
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

    // The result of each file is on disk before the next file is read: the list is a pipe whose
    // writer sends the second name only once it saw the first result in the result file (or
    // gave up waiting for it).
    void flushedAfterEachFile() {
        const QByteArray single = saveReturn(m_dir->filePath("a.r22"), 20000);
        const QByteArray whole = readAll(m_dir->filePath("a.r22"));
        writeFile(m_dir->filePath("damaged.r22"), whole.left(40));
        const QString list = m_dir->filePath("list.pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);

        const QByteArray first = "a.r22\n" + single + "\n\n";
        QByteArray seenByWriter;
        std::thread writer([&] {
            QFile fifo(list);
            if (!fifo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return;
            fifo.write("a.r22\n");
            QElapsedTimer waited;
            waited.start();
            do {
                seenByWriter = readAll(m_dir->filePath("taxresult.txt"));
                if (seenByWriter == first)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } while (waited.elapsed() < 20000);
            fifo.write("damaged.r22\n");
            fifo.close();
        });
        TabWndApp::CmdlinePrintResult(m_dir->path() + "/", list);
        writer.join();
        QCOMPARE(seenByWriter, first);
        QCOMPARE(readAll("taxresult.txt"),
                 first + "damaged.r22\nreturn file read error, read error -1\n\n");
    }

    // Names that are no return file are refused at once, without reading them: a device that
    // never ends, a pipe nobody writes to, a folder, and a file larger than any return file.
    void entriesThatAreNoReturnFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("endless device") << "device";
        QTest::newRow("pipe without writer") << "pipe";
        QTest::newRow("folder") << "folder";
        QTest::newRow("larger than any return file") << "large";
    }
    void entriesThatAreNoReturnFiles() {
        QFETCH(QString, kind);
        const QByteArray single = saveReturn(m_dir->filePath("a.r22"), 20000);
        const QString odd = m_dir->filePath("odd.r22");
        if (kind == "device") {
            QVERIFY(QFile::link("/dev/urandom", odd));
        } else if (kind == "pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(odd));
        } else {
            // A sparse file: its size costs no disk.
            QFile f(odd);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(ReturnFileFormat::kMaxFileBytes) + 1));
        }
        writeFile("list.txt", "odd.r22\na.r22\n");
        QCOMPARE(TabWndApp::CmdlinePrintResult(m_dir->path() + "/", "list.txt"), 0);
        QCOMPARE(readAll("taxresult.txt"),
                 "odd.r22\nreturn file read error, read error 107\n\na.r22\n" + single + "\n\n");
    }

    // The result file is opened as the logs are: a link planted at its name is not followed
    // (the run fails and says so), and the file is the owner's alone.
    void resultFileNeverThroughALink_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to a file") << true;
        QTest::newRow("link to a name not taken yet") << false;
    }
    void resultFileNeverThroughALink() {
        QFETCH(bool, targetExists);
        const QString target = m_dir->filePath("elsewhere.txt");
        if (targetExists)
            writeFile(target, "kept\n");
        QVERIFY(QFile::link(target, m_dir->filePath("taxresult.txt")));
        writeFile("list.txt", "missing.r22\n");
        QCOMPARE(TabWndApp::CmdlinePrintResult(m_dir->path() + "/", "list.txt"), 1);
        QVERIFY(QFileInfo(m_dir->filePath("taxresult.txt")).isSymLink());
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(readAll(target), QByteArray("kept\n"));
    }
    void resultFileIsTheOwnersAlone_data() {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("new file") << false;
        QTest::newRow("earlier file readable by all") << true;
    }
    void resultFileIsTheOwnersAlone() {
        QFETCH(bool, earlier);
        if (earlier) {
            writeFile("taxresult.txt", "an earlier run\n");
            QVERIFY(::chmod("taxresult.txt", 0644) == 0);
        }
        writeFile("list.txt", "missing.r22\n");
        const mode_t before = ::umask(022);
        const int rc = TabWndApp::CmdlinePrintResult(m_dir->path() + "/", "list.txt");
        ::umask(before);
        QCOMPARE(rc, 0);
        QCOMPARE(readAll("taxresult.txt"), QByteArray("missing.r22\ncannot find return file\n\n"));
        struct stat st {};
        QCOMPARE(::stat("taxresult.txt", &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    // The built program, as a batch check runs it: the result file lands in its working folder.
    void programWritesResultFile() {
        const QString home = m_dir->filePath("home");
        QVERIFY(QDir().mkpath(home + "/tmp"));
        const QByteArray single = saveReturn(m_dir->filePath("a.r22"), 20000);
        writeFile("list.txt", "a.r22\nmissing.r22\n");
        QProcess p;
        setUpProgram(p, home);
        p.setWorkingDirectory(m_dir->path());
        p.setArguments({"printresult", m_dir->path() + "/", "list.txt"});
        p.start();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(readAll("taxresult.txt"),
                 "a.r22\n" + single + "\n\nmissing.r22\ncannot find return file\n\n");
    }

    // Where a batch run happens: no display and no platform chosen. Nobody answers there, so
    // a password, a damaged file, a text file or an endless device in the list each end in their
    // result line; the questions go to standard error.
    void batchRunWithoutDisplayNeverWaits() {
        const QString home = m_dir->filePath("home");
        QVERIFY(QDir().mkpath(home + "/tmp"));
        const QByteArray single = saveReturn(m_dir->filePath("a.r22"), 20000);
        saveReturn(m_dir->filePath("locked.r22"), 30000, false, "Maple-42");
        const QByteArray whole = readAll(m_dir->filePath("a.r22"));
        writeFile(m_dir->filePath("damaged.r22"), whole.left(whole.size() / 2));
        writeFile(m_dir->filePath("notes.txt"), "Plain text, not a return file.\n");
        QVERIFY(QFile::link("/dev/urandom", m_dir->filePath("random.r22")));
        writeFile("list.txt", "a.r22\nlocked.r22\ndamaged.r22\nnotes.txt\nrandom.r22\n");

        QProcess p;
        setUpProgram(p, home);
        QProcessEnvironment env = p.processEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(name);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir->path());
        p.setArguments({"printresult", m_dir->path() + "/", "list.txt"});
        p.start();
        QVERIFY(p.waitForFinished(60000));
        const QByteArray err = p.readAllStandardError();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, err.constData());
        QCOMPARE(readAll("taxresult.txt"),
                 "a.r22\n" + single + "\n\n" +
                     "locked.r22\nreturn file read error, read error 112\n\n"
                     "damaged.r22\nreturn file read error, read error -1\n\n"
                     "notes.txt\nreturn file read error, read error -1\n\n"
                     "random.r22\nreturn file read error, read error 107\n\n");
        QVERIFY2(err.contains("Enter password to open file"), err.constData());
        QVERIFY2(err.contains("The file being opened may be damaged"), err.constData());
    }

    // Failed runs of the real program end non-zero and say why on standard error: a result
    // file that cannot be written, no list, and an endless list without line ends.
    void batchRunFailuresExitNonZero_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("resultFileBlocked");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("result file cannot be written")
            << "list.txt" << true << QByteArray("printresult: cannot write ");
        QTest::newRow("no list") << "nolist.txt" << false
                                 << QByteArray("printresult: cannot open the list nolist.txt");
        QTest::newRow("endless list")
            << "/dev/zero" << false << QByteArray("printresult: line 1 of the list is longer");
    }
    void batchRunFailuresExitNonZero() {
        QFETCH(QString, list);
        QFETCH(bool, resultFileBlocked);
        QFETCH(QByteArray, said);
        const QString home = m_dir->filePath("home");
        QVERIFY(QDir().mkpath(home + "/tmp"));
        writeFile("list.txt", "missing.r22\n");
        if (resultFileBlocked)
            QVERIFY(QDir().mkpath(m_dir->filePath("taxresult.txt")));
        QProcess p;
        setUpProgram(p, home);
        p.setWorkingDirectory(m_dir->path());
        p.setArguments({"printresult", m_dir->path() + "/", list});
        p.start();
        QVERIFY(p.waitForFinished(60000));
        const QByteArray err = p.readAllStandardError();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains(said), err.constData());
    }

    // A pipe planted at the result file's name or the run log's never holds the run until
    // someone reads it, and gets nothing. The result file is the run's purpose: the run fails,
    // and says why. A run log that cannot be opened is skipped: the run says so and goes on.
    void batchRunNeverWritesIntoAPipe_data() {
        QTest::addColumn<bool>("runLog");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("said");
        const QByteArray result = "taxresult.txt: not a regular file\n";
        const QByteArray log = "log2022.txt: not a regular file; the run goes on without it\n";
        QTest::newRow("result file, a pipe nobody reads") << false << false << 1 << result;
        QTest::newRow("result file, a pipe being read") << false << true << 1 << result;
        QTest::newRow("run log, a pipe nobody reads") << true << false << 0 << log;
        QTest::newRow("run log, a pipe being read") << true << true << 0 << log;
    }
    void batchRunNeverWritesIntoAPipe() {
        QFETCH(bool, runLog);
        QFETCH(bool, read);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, said);
        const QString home = m_dir->filePath("home");
        QVERIFY(QDir().mkpath(home + "/tmp"));
        writeFile("list.txt", "missing.r22\n");
        const QString pipe = runLog ? home + "/.local/share/Varnook/varnook/run/log2022.txt"
                                    : m_dir->filePath("taxresult.txt");
        QVERIFY(QDir().mkpath(QFileInfo(pipe).path()));
        PlantedPipe planted(pipe, read);
        QVERIFY(planted.made());

        QProcess p;
        setUpProgram(p, home);
        p.setWorkingDirectory(m_dir->path());
        p.setArguments({"printresult", m_dir->path() + "/", "list.txt"});
        p.start();
        QVERIFY2(p.waitForFinished(60000), "the run waited for someone to read the pipe");
        const QByteArray err = p.readAllStandardError();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == exitCode, err.constData());
        QVERIFY2(err.contains(said), err.constData());
        QVERIFY2(err.contains(runLog ? "printresult: cannot write the run log "
                                     : "printresult: cannot write "),
                 err.constData());
        QVERIFY(planted.leftAlone());
        if (runLog)
            QCOMPARE(readAll("taxresult.txt"),
                     QByteArray("missing.r22\ncannot find return file\n\n"));
    }

    // The developer's test print file: the main person's block alone (the test return has no
    // province), holding one form of every catalogue type but 8 and 46, federal and of every
    // province, each item with id 0, each body filled with test values and no password. It is
    // read here record by record, each body into a form of its class, as the report engine
    // reads it; an earlier file of that name is replaced.
    void testPrintFile() {
        writeFile("testprint.r22", "an earlier file");
        TabWndApp::createTestPrintFile();
        QFile file("testprint.r22");
        QVERIFY(file.open(QIODevice::ReadOnly));
        MyDataStream s(&file);
        qint32 version = 0, year = 0, marker = 0, reserved = 0;
        s >> version >> year >> marker >> reserved;
        QCOMPARE(version, qint32(IndividualTaxData::kFileVersion));
        QCOMPARE(year, 2022);
        CReservedArea area;
        QVERIFY(area.readFromArchive(s));
        QVERIFY(area.getString(1).IsEmpty());
        const CString key = area.getString(2);
        qint32 nextId = 0, province = -1, count = 0;
        s >> nextId >> province >> count;
        QVERIFY(s.ok());
        QCOMPARE(province, 0);

        CMultiProvsTaxMgr managers(0, nullptr);
        auto make = [&managers](ENUMTYPE_FORM type) -> CTaxData_Form* {
            if (const ENUMTYPE_PROVINCE p = getFormProv(type)) {
                CProvincialTaxManager* m = managers.getProvMgr(p, false);
                return m ? m->NewFormData(type, true) : nullptr;
            }
            return IndividualTaxData::AllocFedFormData(type);
        };
        auto release = [&managers](CTaxData_Form* f) {
            if (f && !managers.FreeFormData(f, true))
                delete f;
        };
        QList<ENUMTYPE_FORM> types;
        QSet<ENUMTYPE_PROVINCE> provinces;
        QSet<qint32> ids;
        for (qint32 i = 0; i < count; ++i) {
            qint32 type = 0, id = -1, sharedId = -1;
            s >> type >> id >> sharedId;
            QVERIFY(s.ok());
            // Every item has an id of its own, so one form of the test return can be printed.
            QVERIFY2(id > 0 && !ids.contains(id), qPrintable(QString::number(id)));
            ids.insert(id);
            QCOMPARE(sharedId, 0);
            CTaxData_Form* form = make(ENUMTYPE_FORM(type));
            QVERIFY2(form, qPrintable(QString::number(type)));
            const int read = form->serialize(version, key, s);
            bool allFilled = true;
            for (const auto& f : form->fields())
                allFilled = allFilled && f->isEmpty() == bool(f->flags() & CField::Secret);
            release(form);
            QCOMPARE(read, 0);
            QVERIFY2(allFilled, qPrintable(QString::number(type)));
            types.append(ENUMTYPE_FORM(type));
            provinces.insert(getFormProv(ENUMTYPE_FORM(type)));
        }
        // Every catalogue type the forms libraries can make, in type order; expired ones too.
        QList<ENUMTYPE_FORM> catalogue;
        for (ENUMTYPE_FORM t = 1; t <= IndividualTaxData::kLastTestPrintType; ++t) {
            if (t == 8 || t == 46 || !getFormInfo(t))
                continue;
            if (CTaxData_Form* f = make(t)) {
                release(f);
                catalogue.append(t);
            }
        }
        QVERIFY(catalogue.contains(2) && catalogue.contains(151));
        // As in every return file, the summary leads the form records.
        QVERIFY(catalogue.removeOne(93));
        catalogue.prepend(93);
        QStringList missing;
        for (ENUMTYPE_FORM t : catalogue)
            if (!types.contains(t))
                missing.append(QString::number(t));
        QVERIFY2(missing.isEmpty(), qPrintable("not in the file: " + missing.join(' ')));
        QCOMPARE(types, catalogue);
        QCOMPARE(provinces.size(), 14); // federal (0) and the thirteen provinces
        qint32 slips = -1, notes = -1;
        s >> slips >> notes;
        QCOMPARE(slips, 0);
        QCOMPARE(notes, 0);
        // Then the barcode section, between its two markers, and nothing more.
        const QByteArray rest = s.peek(int(s.bytesLeft()));
        QVERIFY(rest.startsWith("bbbbbbbb"));
        QVERIFY(rest.endsWith("bbbbbbbb"));

        // The test values name their field: an amount is its field id and a quarter.
        std::unique_ptr<CTaxData_Form> t4(IndividualTaxData::AllocFedFormData(1));
        t4->fillTestData();
        QCOMPARE(t4->getFloat(150), 150.25);
    }

private:
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
};

QTEST_MAIN(TestPrintResult)
#include "tst_printresult.moc"
