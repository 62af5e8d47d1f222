#include "myworkerthread.h"

#include <QMutexLocker>

MyWorkerThread::MyWorkerThread(QObject* parent) : QThread(parent) {}

MyWorkerThread::~MyWorkerThread() {
    cancel();
    wait();
}

void MyWorkerThread::cancel() {
    QMutexLocker lock(&m_mutex);
    m_bCancel = true;
}

bool MyWorkerThread::isCancelled() const {
    QMutexLocker lock(&m_mutex);
    return m_bCancel;
}

bool MyWorkerThread::checkStrInStrList(const QString& str, const QStringList& list,
                                       bool caseSensitive) {
    return list.contains(str, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void MyWorkerThread::run() {
    doJob();
}
