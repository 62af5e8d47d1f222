#pragma once

#include "myworkerthread.h"

#include <QString>
#include <QStringList>

class QStandardItemModel;

// Walks folders for files with the wanted suffixes, off the GUI thread. It never touches the
// dialog's list or status text itself: each found path and each new status text goes out as a
// signal, queued to the dialog on the GUI thread, in the order the walk makes them; the end of
// the walk is the thread's finished(), after every path and status sent.
class ThreadFindFiles : public MyWorkerThread {
    Q_OBJECT
public:
    // model and status: the dialog's list and status text, which the dialog alone changes.
    ThreadFindFiles(QObject* parent, QStandardItemModel* model, QString& status);
    ~ThreadFindFiles() override;

    // Copies of the folders to walk, in order, and of the suffixes wanted (without the dot).
    void setFileSuffixForSearch(QStringList& folders, QStringList& suffixes);

    // A walk reports at most once per this many milliseconds besides the start of each folder.
    static constexpr qint64 kReportEveryMs = 5000;

signals:
    void fileFound(const QString& path);
    void statusChanged(const QString& status);

protected:
    void run() override;

private:
    QStringList m_folders;
    QStringList m_suffixes;
};
