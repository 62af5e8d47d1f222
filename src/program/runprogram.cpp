#include "runprogram.h"

#include "barcodedata.h"
#include "batchprompter.h"
#include "mainwindow.h"
#include "runguard.h"
#include "tabwndapp.h"

#include <QIcon>
#include <QSslSocket>
#include <QtDebug>

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    if (argc > 2 && QString::fromLocal8Bit(argv[1]).compare(QLatin1String("printresult"),
                                                            Qt::CaseInsensitive) == 0) {
        cl.printResult = true;
        cl.prefix = QString::fromLocal8Bit(argv[2]);
        if (argc > 3)
            cl.listFile = QString::fromLocal8Bit(argv[3]);
    }
    return cl;
}

int runProgram(int argc, char** argv) {
    const CommandLine cl = parseCommandLine(argc, argv);
    // The batch mode shows no window and runs where there is no display; the platform is
    // chosen before the application object connects to one.
    if (cl.printResult && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The attribute counts only before the application object exists.
    if (!TabWndApp::getMainApp())
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    TabWndApp* app = TabWndApp::initMainApp(argc, argv);
    // Every saved return carries its barcode data.
    barcode::install();

    const QString key = QStringLiteral("Varnook 2022 for EFile");

    if (cl.printResult) {
        // Nobody answers questions in a batch run: they go to standard error.
        BatchPrompter batch;
        Prompter* const before = Prompter::instance();
        Prompter::install(&batch);
        int rc = -1;
        if (app->initApp() == 0) {
            qInfo().noquote() << QStringLiteral("print result ") + cl.listFile;
            rc = TabWndApp::CmdlinePrintResult(cl.prefix, cl.listFile);
        }
        Prompter::install(before);
        return rc;
    }

    // The early endings below leave the application object alive, so nothing is saved.
    if (app->initApp() != 0)
        return -1;

    RunGuard guard(key);
    if (!guard.tryToRun() && !app->allow2ndInstance()) {
        TabWndApp::gAppInformation(QStringLiteral("%1 is already running!").arg(key), nullptr);
        return 0;
    }

    if (!QSslSocket::supportsSsl()) {
        TabWndApp::gAppInformation(
            QStringLiteral("This system's SSL/TLS (%1/%2), please email these details and OS "
                           "version for support.")
                .arg(QSslSocket::sslLibraryBuildVersionString())
                .arg(QSslSocket::sslLibraryVersionNumber()),
            nullptr);
    }

    app->setWindowIcon(QIcon(TabWndApp::s_appPurpose == 2
                                 ? QStringLiteral(":/res/images/netfile-2022.ico")
                                 : QStringLiteral(":/res/images/efile-2022.ico")));

    MainWindow* w = MainWindow::getInstance(nullptr);
    app->setMainWidget(w);
    QRect rect;
    app->getStartRectPos(rect);
    w->setGeometry(rect);
    w->setMinimumSize(768, 480);
    w->show();
    const int rc = QApplication::exec();

    // The main window is not the application object's to delete; it goes with the process.
    delete app;
    return rc;
}

void noMessageOutput(QtMsgType, const QMessageLogContext&, const QString&) {}
