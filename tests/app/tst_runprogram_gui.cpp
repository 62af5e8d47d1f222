#include "mainwindow.h"
#include "runguard.h"
#include "runprogram.h"
#include "scriptedprompter.h"
#include "tabwndapp.h"
#include "testapp.h"

#include <QIcon>
#include <QImage>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

// The graphical road of the program entry, in this process: the window, the event loop's exit
// code and the end of the application object. It ends the application object, so it is the one
// test of this program.
class TstRunProgramGui : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceAllowedRunsWindowAndEventLoop();
};

void TstRunProgramGui::secondInstanceAllowedRunsWindowAndEventLoop() {
    // Another instance holds the key, and the configuration file lets a second one run.
    RunGuard other("Varnook 2022 for EFile");
    QVERIFY(other.tryToRun());
    // Without a web server host the release check of the window's show fails before any
    // request, so the first event this test posts reaches the program's own event loop.
    QVERIFY(writeRunIni("Allow2nd=1\nVarnookWebServer=\n"));

    ScriptedPrompter prompter;
    struct Seen {
        bool ran = false;
        bool visible = false;
        bool stored = false;
        QString title;
        QSize minimum;
        QSize size;
        QSize iconSize;
        QRect geometry;
    } seen;
    QTimer::singleShot(0, [&seen] {
        MainWindow* w = MainWindow::getInstance(nullptr);
        seen.ran = true;
        seen.visible = w->isVisible();
        seen.stored = TabWndApp::getMainApp()->getMainWidget() == w;
        seen.title = w->windowTitle();
        seen.minimum = w->minimumSize();
        seen.size = w->size();
        seen.iconSize = QApplication::windowIcon().actualSize(QSize(32, 32));
        // Moved away from the start rectangle, so the rows at exit show where it ended.
        w->setGeometry(w->geometry().translated(13, 17));
        seen.geometry = w->geometry();
        QApplication::exit(7);
    });

    const QString dbFile = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                           "/._sys/mydata2022e.db";
    QByteArray name("varnook");
    char* argv[] = {name.data(), nullptr};
    QCOMPARE(runProgram(1, argv), 7);
    QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));

    QVERIFY(seen.ran);
    QVERIFY(seen.visible);
    QVERIFY(seen.stored);
    QCOMPARE(seen.title, QStringLiteral("Varnook 2022 for EFile - Release date: 2023-04-17"));
    QCOMPARE(seen.minimum, QSize(768, 480));
    QVERIFY(seen.size.width() >= 768 && seen.size.height() >= 480);
    QCOMPARE(seen.iconSize, QSize(32, 32));
    // The program ended the application object.
    QVERIFY(!TestApp::app());

    // Its end wrote the window state and the last folders, in this order.
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(dbFile);
        QVERIFY(db.open());
        rows = settingsRows(db);
        db.close();
    }
    QSqlDatabase::removeDatabase("check");
    const QRect g = seen.geometry;
    QCOMPARE(rows,
             QStringList({"LastOpenPath=", "LastImportPath=", "LeftPaneSize=270",
                          QString("LeftX=%1").arg(g.left()), QString("LeftY=%1").arg(g.top()),
                          QString("Width=%1").arg(g.width()), QString("Height=%1").arg(g.height()),
                          "BKColor=#d0f1ff", "FontSize=12"}));
}

VARNOOK_TEST_MAIN_NOT_STARTED(TstRunProgramGui)
#include "tst_runprogram_gui.moc"
