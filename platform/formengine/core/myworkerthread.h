#pragma once

#include <QMutex>
#include <QStringList>
#include <QThread>

// A worker thread that can be asked to stop. The job (run, or doJob for a worker that keeps the
// base's run) reads the cancel flag between its steps and ends when it is set; the end of the
// job is reported once, by the thread's own finished() signal. progressChanged reports the job's
// progress in the job's own unit.
class MyWorkerThread : public QThread {
    Q_OBJECT
public:
    explicit MyWorkerThread(QObject* parent = nullptr);
    // A worker still running is cancelled and waited for: a thread object never goes while its
    // thread runs.
    ~MyWorkerThread() override;

    // Asks the job to stop at its next check; safe from any thread.
    void cancel();
    bool isCancelled() const;

    // Whether str is one of the texts of list; caseSensitive false ignores case.
    static bool checkStrInStrList(const QString& str, const QStringList& list, bool caseSensitive);

signals:
    void progressChanged(int progress);

public slots:
    // The job of a worker that keeps the base's run; nothing by default.
    virtual void doJob() {}

protected:
    void run() override;

    mutable QMutex m_mutex;
    bool m_bCancel = false;
};
