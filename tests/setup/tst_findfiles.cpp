// The Find Return Files command of a real main window, offscreen: the search walks a real
// folder tree in the test HOME on its worker thread, the found-files list is a real file in the
// run folder, and the chosen file is opened or imported by the window.
#include "cfamilytaxdata.h"
#include "dlgfindfiles.h"
#include "familyfixtures.h"
#include "form_return.h"
#include "mainwindow.h"
#include "picture.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"
#include "threadfindfiles.h"
#include "uifixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>

using namespace uifixture;

namespace {

const char* const kStopped = "search stopped";
const char* const kChooseOption = "Please choose search file option first!";
const char* const kStopFirst = "Please stop the search process first";
const char* const kCannotRead = "cannot read this file";
const char* const kCloseOne = "Please close a return file to proceed!";
const char* const kUntitled = "Untitled (unsaved)";
const char* const kDamaged =
    "The file being opened may be damaged, please verify the data after opening.";

// Generous: a search of the test HOME takes a fraction of a second.
constexpr int kWaitMs = 60000;

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString homeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

// The folder that holds the application's data folder: the search's first folder.
QString dataParent() {
    return QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DataLocation)).dir().path();
}

QString listFile() {
    CString path;
    TestApp::app()->getTDDLogFilePath(path, 2);
    return path.toQString();
}

QStringList rowsOf(QDialog* dlg) {
    QStringList rows;
    QAbstractItemModel* model = dlg->findChild<QListView*>(QStringLiteral("listView"))->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString();
    return rows;
}

QString searchLabel(QDialog* dlg) {
    return dlg->findChild<QLabel*>(QStringLiteral("lblSearching"))->text();
}

void click(QDialog* dlg, const char* name) {
    dlg->findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

// Starts a search and waits for its end, as the user sees it: the line the test blanked reads
// "search stopped" again.
bool searchAndWait(QDialog* dlg) {
    dlg->findChild<QLabel*>(QStringLiteral("lblSearching"))->clear();
    dlg->findChild<QAbstractButton*>(QStringLiteral("btnSearch"))->click();
    return QTest::qWaitFor([dlg] { return searchLabel(dlg) == QLatin1String(kStopped); }, kWaitMs);
}

// Waits for the end of the search already started.
bool waitForEnd(QDialog* dlg) {
    return QTest::qWaitFor([dlg] { return searchLabel(dlg) == QLatin1String(kStopped); }, kWaitMs);
}

// Records what the progress line showed before each queued report reached the dialog, so every
// state of the line is seen even when several reports are handled in one pass of the loop.
class LabelHistory : public QObject {
public:
    explicit LabelHistory(QDialog* dlg) : m_dlg(dlg) { qApp->installEventFilter(this); }
    ~LabelHistory() override { qApp->removeEventFilter(this); }
    QStringList texts() const {
        QStringList all = m_texts;
        const QString now = searchLabel(m_dlg);
        if (all.isEmpty() || all.last() != now)
            all << now;
        return all;
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target == m_dlg && event->type() == QEvent::MetaCall) {
            const QString now = searchLabel(m_dlg);
            if (m_texts.isEmpty() || m_texts.last() != now)
                m_texts << now;
        }
        return false;
    }

private:
    QDialog* m_dlg;
    QStringList m_texts;
};

} // namespace

class TstFindFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchFindsTheSuffixesOfTheYear_data();
    void searchFindsTheSuffixesOfTheYear();
    void refusalsWhileIdle();
    void listKeptBetweenOpenings();
    void stopEndsTheSearchOnce();
    void progressLineKeepsPercentSigns();
    void workerReportsItsEndOnce_data();
    void workerReportsItsEndOnce();
    void closingDuringSearchCancelsAndWaits_data();
    void closingDuringSearchCancelsAndWaits();
    void openOrImportTheChosenRow_data();
    void openOrImportTheChosenRow();
    void damagedFileLeavesOpenReturnsAlone_data();
    void damagedFileLeavesOpenReturnsAlone();
    void refusedWhileTwoReturnsAreOpen();
    void dialogAsTheUserSeesIt();

private:
    QString tree(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }
    // Runs the command; the dialog is handed to the script.
    void runCommand(const std::function<int(QDialog*)>& script);
    QString writeReturnFile(const QString& relative);
    QStringList messages() const;

    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<MainWindow> m_w;
    QString m_root;
    QString m_inData;
};

void TstFindFiles::init() {
    TabWndApp* app = TestApp::app();
    app->m_config.SaveBackup = 0;
    app->LastOpenPath = CString();
    QFile::remove(listFile());
    m_prompter.reset(new ScriptedPrompter);
    m_w.reset(new MainWindow(app, nullptr));
    app->setMainWidget(m_w.get());

    // A client folder in HOME with nested folders, names that look alike, a hidden folder, a
    // hidden file and links; and one return file in the folder of the application's data.
    m_root = homeFolder() + QStringLiteral("/Clients");
    QVERIFY(QDir(m_root).removeRecursively());
    for (const char* name :
         {"2022/a.r22.bak", "2022/a.b.r22", "2022/notes.txt", "2022/deep/er/still/Roy.R22",
          "2021/Last.r21", "2021/Last.r21x", "2021/Été/Côté.r21", "old/x.r20", "old/deeper/y.r19",
          "old/z.r18", "old/w.r17", "old/r20", ".hidden/h.r22", "2022/.h.r22"})
        QVERIFY(writeBytes(tree(QString::fromUtf8(name)), "not a return"));
    QVERIFY(!writeReturnFile(QStringLiteral("2022/Tremblay.r22")).isEmpty());
    QVERIFY(QFile::link(tree("2022/Tremblay.r22"), tree("link.r22")));
    QVERIFY(QFile::link(tree("2022"), tree("linked-folder")));
    m_inData = QStandardPaths::writableLocation(QStandardPaths::DataLocation) +
               QStringLiteral("/kept/InData.r22");
    QVERIFY(writeBytes(m_inData, "not a return"));
}

void TstFindFiles::cleanup() {
    const QString problems = m_prompter->problems();
    closeMainWindow(m_w.release());
    m_prompter.reset();
    QDir(m_root).removeRecursively();
    QDir(QFileInfo(m_inData).path()).removeRecursively();
    QFile::remove(listFile());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QString TstFindFiles::writeReturnFile(const QString& relative) {
    std::unique_ptr<CFamilyTaxData> family(newFamily(false));
    const QString path = tree(relative);
    QDir().mkpath(QFileInfo(path).path());
    return writeReturn(*family, path) == 0 ? path : QString();
}

void TstFindFiles::runCommand(const std::function<int(QDialog*)>& script) {
    m_prompter->dialog(script);
    m_w->findChild<QAction*>(QStringLiteral("actionFind_Return_Files"))->trigger();
}

QStringList TstFindFiles::messages() const {
    QStringList out;
    for (const ScriptedPrompter::Seen& s : m_prompter->seen())
        if (s.kind == ScriptedPrompter::Kind::Message)
            out << s.text;
    return out;
}

// ---- Searching ----------------------------------------------------------------------------------

void TstFindFiles::searchFindsTheSuffixesOfTheYear_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("suffixes");
    QTest::addColumn<QStringList>("expected"); // relative to the client folder; "@" the data one
    QTest::newRow("Year 2021") << "radLastYear"
                               << "r21"
                               << QStringList{"2021/Last.r21",
                                              QString::fromUtf8("2021/Été/Côté.r21")};
    QTest::newRow("Current Year 2022")
        << "radCurYear"
        << "r22"
        << QStringList{"@", "2022/Tremblay.r22", "2022/a.b.r22", "2022/deep/er/still/Roy.R22"};
    QTest::newRow("Year before 2021")
        << "radPriorYears"
        << "r20,r19,r18" << QStringList{"old/x.r20", "old/deeper/y.r19", "old/z.r18"};
}

void TstFindFiles::searchFindsTheSuffixesOfTheYear() {
    QFETCH(QString, option);
    QFETCH(QString, suffixes);
    QFETCH(QStringList, expected);
    QStringList rows, progress, expectedPaths;
    for (const QString& r : expected)
        expectedPaths << (r == "@" ? m_inData : tree(r));
    runCommand([&](QDialog* dlg) {
        LabelHistory history(dlg);
        dlg->findChild<QRadioButton*>(option)->setChecked(true);
        click(dlg, "btnSearch");
        // Search pressed during a search does nothing.
        click(dlg, "btnSearch");
        if (waitForEnd(dlg))
            rows = rowsOf(dlg);
        progress = history.texts();
        click(dlg, "btnClose");
        return dlg->result();
    });
    QStringList sortedRows = rows, sortedExpected = expectedPaths;
    sortedRows.sort();
    sortedExpected.sort();
    QCOMPARE(sortedRows, sortedExpected);

    // The progress line at the start of each folder, then the end.
    const QString start = QStringLiteral("(0 seconds) search %1 from %2,%3")
                              .arg(suffixes, dataParent(), homeFolder());
    QVERIFY2(progress.contains(start), qPrintable(progress.join(" | ")));
    QCOMPARE(progress.last(), QString::fromLatin1(kStopped));
    for (const QString& line : progress)
        QVERIFY2(line.isEmpty() || line == start || line == QLatin1String(kStopped) ||
                     line.startsWith(QStringLiteral("(")),
                 qPrintable(line));

    // The list is written in the order shown, one path a line.
    QCOMPARE(fileBytes(listFile()), (rows.join('\n') + '\n').toUtf8());
    QCOMPARE(m_w->openReturnCount(), 0);
    QCOMPARE(messages(), QStringList());
}

void TstFindFiles::refusalsWhileIdle() {
    // No option chosen: a warning and no search; Stop, Open and Clear while idle with no row
    // change nothing; the list file is not written.
    runCommand([&](QDialog* dlg) {
        m_prompter->answer(QMessageBox::Ok);
        click(dlg, "btnSearch");
        click(dlg, "btnStop");
        click(dlg, "btnOpen");
        click(dlg, "btnClear");
        QCoreApplication::processEvents();
        if (!searchLabel(dlg).isEmpty() || dlg->findChildren<ThreadFindFiles*>().size() != 0)
            return -1;
        click(dlg, "btnClose");
        return dlg->result();
    });
    QCOMPARE(m_prompter->seen().size(), size_t(2));
    QCOMPARE(m_prompter->seen().at(1).title, QStringLiteral("Warning"));
    QCOMPARE(m_prompter->seen().at(1).text, QString::fromLatin1(kChooseOption));
    QVERIFY(!QFile::exists(listFile()));
}

void TstFindFiles::listKeptBetweenOpenings() {
    // Lines are trimmed; lines shorter than four characters are dropped; paths are not checked.
    QVERIFY(writeBytes(listFile(), "  /gone/a.r21  \nabc\n\n\t\n/gone/b.r22\n"));
    const QStringList loaded{"/gone/a.r21", "/gone/b.r22"};
    QStringList first, once, second, afterClear, reopened;
    runCommand([&](QDialog* dlg) {
        first = rowsOf(dlg);
        // Year 2021 twice: new rows follow the listed ones, and a file found again is listed
        // again.
        dlg->findChild<QRadioButton*>("radLastYear")->setChecked(true);
        searchAndWait(dlg);
        once = rowsOf(dlg);
        searchAndWait(dlg);
        second = rowsOf(dlg);
        // Clear empties the list but not the file; a search that finds nothing then leaves the
        // file as it was.
        click(dlg, "btnClear");
        afterClear = rowsOf(dlg);
        QDir(m_root + "/old").removeRecursively();
        dlg->findChild<QRadioButton*>("radPriorYears")->setChecked(true);
        searchAndWait(dlg);
        click(dlg, "btnClose");
        return dlg->result();
    });
    QCOMPARE(first, loaded);
    const QStringList found = once.mid(loaded.size());
    QCOMPARE(once.mid(0, loaded.size()), loaded);
    QCOMPARE(found.size(), 2);
    QVERIFY(found.contains(tree("2021/Last.r21")));
    QCOMPARE(second, loaded + found + found);
    QCOMPARE(afterClear, QStringList());
    const QByteArray written = fileBytes(listFile());
    QCOMPARE(written, (second.join('\n') + '\n').toUtf8());

    runCommand([&](QDialog* dlg) {
        reopened = rowsOf(dlg);
        click(dlg, "btnClose");
        return dlg->result();
    });
    QCOMPARE(reopened, second);
    QCOMPARE(fileBytes(listFile()), written);
    QCOMPARE(messages(), QStringList());
}

void TstFindFiles::stopEndsTheSearchOnce() {
    // Stop right after Search: however far the walk got, the line reads "search stopped", the
    // rows found so far stay, and the list file holds them (none found: no file). Open and Clear
    // during the search are refused without change.
    QStringList rows;
    bool refusedDuringSearch = false;
    runCommand([&](QDialog* dlg) {
        dlg->findChild<QRadioButton*>("radCurYear")->setChecked(true);
        click(dlg, "btnSearch");
        m_prompter->answer(QMessageBox::Ok).answer(QMessageBox::Ok);
        click(dlg, "btnClear");
        click(dlg, "btnOpen");
        refusedDuringSearch = m_prompter->remaining() == 0;
        click(dlg, "btnStop");
        if (waitForEnd(dlg))
            rows = rowsOf(dlg);
        // Stop when idle does nothing.
        click(dlg, "btnStop");
        QCoreApplication::processEvents();
        click(dlg, "btnClose");
        return dlg->result();
    });
    QVERIFY(refusedDuringSearch);
    QCOMPARE(messages(), (QStringList{kStopFirst, kStopFirst}));
    for (const QString& row : rows)
        QVERIFY2(row.endsWith(".r22", Qt::CaseInsensitive), qPrintable(row));
    if (rows.isEmpty())
        QVERIFY(!QFile::exists(listFile()));
    else
        QCOMPARE(fileBytes(listFile()), (rows.join('\n') + '\n').toUtf8());
}

void TstFindFiles::progressLineKeepsPercentSigns() {
    // A home folder whose name holds "%1" and "%2" is shown as it is in the progress line.
    const QByteArray realHome = qgetenv("HOME");
    const QString odd = tree("50%2 off %1");
    QVERIFY(writeBytes(odd + "/Odd.r21", "not a return"));
    qputenv("HOME", odd.toUtf8());
    QStringList progress, rows;
    runCommand([&](QDialog* dlg) {
        LabelHistory history(dlg);
        dlg->findChild<QRadioButton*>("radLastYear")->setChecked(true);
        searchAndWait(dlg);
        progress = history.texts();
        rows = rowsOf(dlg);
        click(dlg, "btnClose");
        return dlg->result();
    });
    const QString start =
        QStringLiteral("(0 seconds) search r21 from ") + dataParent() + QLatin1Char(',') + odd;
    qputenv("HOME", realHome);
    QVERIFY2(progress.contains(start), qPrintable(progress.join(" | ")));
    QCOMPARE(rows, QStringList{odd + "/Odd.r21"});
}

void TstFindFiles::workerReportsItsEndOnce_data() {
    QTest::addColumn<bool>("cancelFirst");
    QTest::newRow("walk to the end") << false;
    QTest::newRow("cancelled before the first entry") << true;
}

void TstFindFiles::workerReportsItsEndOnce() {
    QFETCH(bool, cancelFirst);
    QStandardItemModel model;
    QString status;
    ThreadFindFiles worker(nullptr, &model, status);
    QSignalSpy found(&worker, &ThreadFindFiles::fileFound);
    QSignalSpy statuses(&worker, &ThreadFindFiles::statusChanged);
    QSignalSpy progress(&worker, &MyWorkerThread::progressChanged);
    QSignalSpy ended(&worker, &QThread::finished);
    QStringList folders{tree("old"), tree("2021")};
    QStringList suffixes{"r20", "r21"};
    worker.setFileSuffixForSearch(folders, suffixes);
    if (cancelFirst)
        worker.cancel();
    worker.start();
    QVERIFY(worker.wait(kWaitMs));
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1);
    // Each folder walked starts with its status and a report of 0 seconds; a cancelled walk
    // stops before its first entry.
    const QString searching =
        QStringLiteral("search r20,r21 from %1,%2").arg(tree("old"), tree("2021"));
    QStringList foundPaths;
    for (const QList<QVariant>& args : found)
        foundPaths << args.at(0).toString();
    foundPaths.sort();
    if (cancelFirst) {
        QCOMPARE(foundPaths, QStringList());
        QCOMPARE(statuses.count(), 1);
        QCOMPARE(progress.count(), 1);
    } else {
        QStringList expected{tree(QString::fromUtf8("2021/Été/Côté.r21")), tree("2021/Last.r21"),
                             tree("old/x.r20")};
        expected.sort();
        QCOMPARE(foundPaths, expected);
        QCOMPARE(statuses.count(), 2);
        QCOMPARE(progress.count(), 2);
    }
    QCOMPARE(statuses.at(0).at(0).toString(), searching);
    QCOMPARE(progress.at(0).at(0).toInt(), 0);
    QCOMPARE(model.rowCount(), 0); // the worker never touches the dialog's list
}

void TstFindFiles::closingDuringSearchCancelsAndWaits_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Close button") << "button";
    QTest::newRow("Escape key") << "escape";
    QTest::newRow("window closed") << "window";
}

void TstFindFiles::closingDuringSearchCancelsAndWaits() {
    QFETCH(QString, how);
    const QByteArray saved = "/kept/earlier.r22\n";
    QVERIFY(writeBytes(listFile(), saved));
    bool endedBeforeClose = false;
    int result = -1;
    QPointer<ThreadFindFiles> worker;
    runCommand([&](QDialog* dlg) {
        dlg->show();
        dlg->findChild<QRadioButton*>("radCurYear")->setChecked(true);
        click(dlg, "btnSearch");
        worker = dlg->findChild<ThreadFindFiles*>();
        if (how == "button")
            click(dlg, "btnClose");
        else if (how == "escape")
            QTest::keyClick(dlg, Qt::Key_Escape);
        else
            dlg->close();
        // The worker has ended by the time the dialog has closed.
        endedBeforeClose = worker && worker->isFinished() && !dlg->isVisible();
        result = dlg->result();
        // Its late reports change nothing.
        QCoreApplication::processEvents();
        return result;
    });
    QCoreApplication::processEvents();
    QVERIFY(endedBeforeClose);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(worker.isNull()); // went with the dialog
    QCOMPARE(fileBytes(listFile()), saved);
    QCOMPARE(m_w->openReturnCount(), 0);
    QCOMPARE(messages(), QStringList());
}

// ---- Opening ------------------------------------------------------------------------------------

void TstFindFiles::openOrImportTheChosenRow_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title"); // of the return opened ("=" its path); empty: none
    QTest::addColumn<QString>("message");
    QTest::newRow("current year opens") << "2022/Tremblay.r22"
                                        << "="
                                        << "";
    QTest::newRow("upper-case suffix opens") << "2022/CAPS.R22"
                                             << "="
                                             << "";
    QTest::newRow("2021 imports") << "2021/Prior.r21"
                                  << "Untitled (unsaved)"
                                  << "";
    QTest::newRow("2019 imports") << "old/Older.r19"
                                  << "Untitled (unsaved)"
                                  << "";
    QTest::newRow("deleted file") << "2022/gone.r22"
                                  << "" << kCannotRead;
    QTest::newRow("a folder") << "2022/deep"
                              << "" << kCannotRead;
}

void TstFindFiles::openOrImportTheChosenRow() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, message);
    const QString path = tree(file);
    if (!title.isEmpty())
        QVERIFY(!writeReturnFile(file).isEmpty());
    const QByteArray saved = ("/kept/first.r21\n" + path + '\n').toUtf8();
    QVERIFY(writeBytes(listFile(), saved));
    bool stillOpen = false;
    runCommand([&](QDialog* dlg) {
        dlg->show();
        auto* list = dlg->findChild<QListView*>("listView");
        list->setCurrentIndex(list->model()->index(1, 0));
        if (!message.isEmpty())
            m_prompter->answer(QMessageBox::Ok);
        // An import asks its options first; "Import Return" takes them.
        if (title == QLatin1String(kUntitled))
            m_prompter->dialog([](QDialog* options) {
                click(options, "btnImport");
                return options->result();
            });
        click(dlg, "btnOpen");
        stillOpen = dlg->isVisible();
        if (stillOpen)
            click(dlg, "btnClose");
        return dlg->result();
    });
    QCOMPARE(stillOpen, !message.isEmpty());
    QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(m_w->openReturnCount(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty())
        QCOMPARE(m_w->currentReturnView()->getTitle(), title == "=" ? path : title);
    // Opening neither writes nor drops the list.
    QCOMPARE(fileBytes(listFile()), saved);
}

void TstFindFiles::damagedFileLeavesOpenReturnsAlone_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    const QByteArray letter = "Dear client,\nyour return is ready.\n";
    QTest::newRow("current year, a letter") << "2022/Letter.r22" << letter << QStringList{kDamaged};
    QTest::newRow("prior year, a letter")
        << "2021/Letter.r21" << letter
        << QStringList{kDamaged, "Import prior year's return file failed, error = -1."};
    QTest::newRow("prior year, empty")
        << "2021/Empty.r21" << QByteArray()
        << QStringList{"Import prior year's return file failed, error = -1."};
}

void TstFindFiles::damagedFileLeavesOpenReturnsAlone() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QString open = tree("2022/Tremblay.r22");
    m_w->openReturnFile(open);
    QCOMPARE(m_w->openReturnCount(), 1);
    Form_Return* view = m_w->currentReturnView();
    const QByteArray before = fixtures::writeFamily(*view->getFamily());

    QVERIFY(writeBytes(tree(file), bytes));
    QVERIFY(writeBytes(listFile(), (tree(file) + '\n').toUtf8()));
    runCommand([&](QDialog* dlg) {
        auto* list = dlg->findChild<QListView*>("listView");
        list->setCurrentIndex(list->model()->index(0, 0));
        for (int i = 0; i < expected.size(); ++i)
            m_prompter->answer(QMessageBox::Ok);
        click(dlg, "btnOpen");
        return dlg->result();
    });
    QCOMPARE(messages(), expected);
    QCOMPARE(m_w->openReturnCount(), 1);
    QCOMPARE(m_w->currentReturnView(), view);
    QCOMPARE(fixtures::writeFamily(*view->getFamily()), before);
    QVERIFY(!view->isChanged());
}

void TstFindFiles::refusedWhileTwoReturnsAreOpen() {
    QString a = writeReturnFile("2022/A.r22"), b = writeReturnFile("2022/B.r22");
    m_w->openReturnFile(a);
    m_w->openReturnFile(b);
    QCOMPARE(m_w->openReturnCount(), 2);
    m_prompter->answer(QMessageBox::Ok);
    m_w->findChild<QAction*>(QStringLiteral("actionFind_Return_Files"))->trigger();
    QCOMPARE(m_prompter->seen().size(), size_t(1));
    QCOMPARE(m_prompter->seen().front().kind, ScriptedPrompter::Kind::Message);
    QCOMPARE(m_prompter->seen().front().text, QString::fromLatin1(kCloseOne));
    QCOMPARE(m_prompter->seen().front().parent, static_cast<QWidget*>(m_w.get()));
}

void TstFindFiles::dialogAsTheUserSeesIt() {
    // With VARNOOK_SCREENSHOT_DIR set the picture is kept.
    QString title;
    QPixmap shot;
    runCommand([&](QDialog* dlg) {
        title = dlg->windowTitle();
        dlg->show();
        dlg->findChild<QRadioButton*>("radCurYear")->setChecked(true);
        searchAndWait(dlg);
        auto* list = dlg->findChild<QListView*>("listView");
        list->setCurrentIndex(list->model()->index(0, 0));
        QCoreApplication::processEvents();
        // The folders as a preparer's home shows them (the list is not read again).
        picture::showPlainHome(dlg);
        shot = dlg->grab();
        click(dlg, "btnClose");
        return dlg->result();
    });
    QCOMPARE(title, QStringLiteral("Find Return Files"));
    QVERIFY(!shot.isNull());
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (!keep.isEmpty())
        QVERIFY(shot.save(QDir(keep).filePath(QStringLiteral("findfiles.png"))));
}

VARNOOK_TEST_MAIN(TstFindFiles)
#include "tst_findfiles.moc"
