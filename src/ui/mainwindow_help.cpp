#include "mainwindow.h"

#include "prompter.h"
#include "tabwndapp.h"

#include <QFileInfo>
#include <QUrl>

// ---- Help Contents ------------------------------------------------------------------------------

QString MainWindow::helpContentsPath() {
    return TabWndApp::resourceFolder() + QStringLiteral("/help/index.html");
}

void MainWindow::actionHelpContents() {
    const QString page = helpContentsPath();
    if (!QFileInfo::exists(page)) {
        TabWndApp::gAppInformation(
            tr("The help pages are not installed. They belong in the folder %1.")
                .arg(QFileInfo(page).absolutePath()),
            this);
        return;
    }
    // The desktop's browser shows the local page. Where no browser can be started, the
    // preparer is told where the page is, to open it by hand.
    const QUrl url = QUrl::fromLocalFile(page);
    if (!Prompter::instance()->openUrl(url))
        TabWndApp::gAppInformation(noBrowserText(tr("the help page"), url), this);
}
