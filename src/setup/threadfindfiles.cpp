#include "threadfindfiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

ThreadFindFiles::ThreadFindFiles(QObject* parent, QStandardItemModel* model, QString& status)
    : MyWorkerThread(parent) {
    Q_UNUSED(model);
    Q_UNUSED(status);
}

ThreadFindFiles::~ThreadFindFiles() {
    // The lists must outlive the walk: stop it before they go.
    cancel();
    wait();
}

void ThreadFindFiles::setFileSuffixForSearch(QStringList& folders, QStringList& suffixes) {
    m_folders = folders;
    m_suffixes = suffixes;
}

void ThreadFindFiles::run() {
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    qint64 lastReport = start;
    int lastSeconds = 0;
    const QString searching =
        QStringLiteral("search %1 from %2")
            .arg(m_suffixes.join(QLatin1Char(',')), m_folders.join(QLatin1Char(',')));
    for (const QString& folder : qAsConst(m_folders)) {
        emit statusChanged(searching);
        emit progressChanged(lastSeconds);
        // Hidden files are not listed and hidden folders not entered; links are not followed.
        QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        for (;;) {
            // Stop takes effect before the next entry; returning reports the end once.
            if (isCancelled())
                return;
            if (!it.hasNext())
                break;
            const QString path = it.next();
            if (checkStrInStrList(it.fileInfo().suffix(), m_suffixes, false))
                emit fileFound(path);
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (now - lastReport >= kReportEveryMs) {
                lastSeconds = int((now - start) / 1000);
                emit statusChanged(QStringLiteral("looking ") + path);
                emit progressChanged(lastSeconds);
                lastReport = now;
            }
        }
    }
}
