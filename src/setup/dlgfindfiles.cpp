#include "dlgfindfiles.h"
#include "ui_dlgfindfiles.h"

#include "mywaitcursor.h"
#include "prompter.h"
#include "tabwndapp.h"
#include "threadfindfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// The suffixes searched for each search option, by the option's id.
QStringList suffixesOfOption(int id) {
    switch (id) {
    case 0:
        return {QStringLiteral("r21")};
    case 1:
        return {QStringLiteral("r22")};
    case 2:
        return {QStringLiteral("r20"), QStringLiteral("r19"), QStringLiteral("r18")};
    default:
        return {};
    }
}

} // namespace

DlgFindFiles::DlgFindFiles(const QString& title, const QString& saveFile, QWidget* mainWnd)
    : QDialog(mainWnd), ui(new Ui::DlgFindFiles), m_strSaveFile(saveFile) {
    ui->setupUi(this);
    setWindowTitle(title);
    ui->grpSearchOption->setId(ui->radLastYear, 0);
    ui->grpSearchOption->setId(ui->radCurYear, 1);
    ui->grpSearchOption->setId(ui->radPriorYears, 2);
    loadFromSaveFile();
    ui->listView->setModel(&m_model);
    connect(ui->btnClose, &QPushButton::clicked, this, &DlgFindFiles::on_btnClose);
    connect(ui->btnOpen, &QPushButton::clicked, this, &DlgFindFiles::on_btnOpenReturn);
    connect(ui->btnClear, &QPushButton::clicked, this, &DlgFindFiles::on_btnClearResult);
    // However the dialog closes (Close, Escape, the window's close button), a search stops.
    connect(this, &QDialog::finished, this, &DlgFindFiles::abandonSearch);
}

DlgFindFiles::~DlgFindFiles() {
    abandonSearch();
}

bool DlgFindFiles::fromRunningSearch() const {
    return m_pThread && sender() == m_pThread;
}

void DlgFindFiles::on_btnSearch_clicked() {
    if (m_pThread)
        return;
    const int id = ui->grpSearchOption->checkedId();
    QStringList suffixes = suffixesOfOption(id);
    if (suffixes.isEmpty()) {
        promptMessage(this, QMessageBox::Warning, tr("Warning"),
                      tr("Please choose search file option first!"), QMessageBox::Ok);
        return;
    }
    const QFileInfo data(QStandardPaths::writableLocation(QStandardPaths::DataLocation));
    QStringList folders{data.dir().path(),
                        QStandardPaths::writableLocation(QStandardPaths::HomeLocation)};

    m_pThread = new ThreadFindFiles(this, &m_model, m_strStatus);
    connect(m_pThread, &ThreadFindFiles::statusChanged, this, &DlgFindFiles::onStatusChanged);
    connect(m_pThread, &ThreadFindFiles::fileFound, this, &DlgFindFiles::onFileFound);
    connect(m_pThread, &MyWorkerThread::progressChanged, this, &DlgFindFiles::onProgressChanged);
    // The thread's own end is the one report that the walk is over, whether it ran to the end
    // or was stopped.
    connect(m_pThread, &QThread::finished, this, &DlgFindFiles::onThreadFinished);
    m_pThread->setFileSuffixForSearch(folders, suffixes);
    m_pThread->start();
}

void DlgFindFiles::on_btnStop_clicked() {
    if (m_pThread)
        m_pThread->cancel();
}

void DlgFindFiles::onStatusChanged(const QString& status) {
    if (fromRunningSearch())
        m_strStatus = status;
}

void DlgFindFiles::onFileFound(const QString& path) {
    if (fromRunningSearch())
        m_model.appendRow(new QStandardItem(path));
}

void DlgFindFiles::onProgressChanged(int nSeconds) {
    if (!fromRunningSearch())
        return;
    // One pass over the format: a path holding "%2" stays as it is.
    ui->lblSearching->setText(
        QStringLiteral("(%2 seconds) %1").arg(m_strStatus, QString::number(nSeconds)));
}

void DlgFindFiles::onThreadFinished() {
    if (!fromRunningSearch())
        return;
    m_strStatus = QStringLiteral("search stopped");
    ui->lblSearching->setText(m_strStatus);
    // The worker object stays a child of the dialog until the dialog goes.
    m_pThread = nullptr;
    saveToSaveFile();
}

void DlgFindFiles::abandonSearch() {
    ThreadFindFiles* worker = m_pThread;
    if (!worker)
        return;
    m_pThread = nullptr;
    worker->cancel();
    worker->wait();
}

bool DlgFindFiles::continueIfSearchStopped() {
    if (!m_pThread)
        return true;
    TabWndApp::gAppInformation(tr("Please stop the search process first"), this);
    return false;
}

void DlgFindFiles::on_btnClearResult() {
    if (continueIfSearchStopped())
        m_model.removeRows(0, m_model.rowCount());
}

void DlgFindFiles::on_btnOpenReturn() {
    if (!continueIfSearchStopped())
        return;
    const QModelIndex current = ui->listView->currentIndex();
    if (!current.isValid())
        return;
    const QString path = m_model.index(current.row(), 0).data(Qt::DisplayRole).toString();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        TabWndApp::gAppInformation(tr("cannot read this file"), this);
        return;
    }
    if (info.suffix().compare(QLatin1String("r22"), Qt::CaseInsensitive) == 0)
        emit openReturnRequested(path);
    else
        emit importReturnRequested(path);
    reject();
}

void DlgFindFiles::on_btnClose() {
    if (m_pThread)
        m_pThread->cancel();
    reject();
}

void DlgFindFiles::loadFromSaveFile() {
    MyWaitCursor wait;
    QFile file(m_strSaveFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        const QString path = line.trimmed();
        if (path.size() >= 4)
            m_model.appendRow(new QStandardItem(path));
    }
}

void DlgFindFiles::saveToSaveFile() {
    if (m_model.rowCount() == 0)
        return;
    MyWaitCursor wait;
    // Written whole or not at all: a failed write keeps the previous list.
    QSaveFile file(m_strSaveFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    {
        QTextStream out(&file);
        for (int row = 0; row < m_model.rowCount(); ++row)
            out << m_model.item(row)->text() << '\n';
    }
    file.commit();
}
