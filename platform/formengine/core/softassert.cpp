#include "softassert.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <atomic>

namespace {

std::atomic<SoftAssert::Handler> g_handler{nullptr};

void defaultHandler(const QString& what) {
    if (qgetenv("VARNOOK_SOFT_ASSERT") == "fatal")
        qFatal("Soft assertion failed: %s", qPrintable(what));
    static QMutex mutex;
    static QSet<QString> logged;
    QMutexLocker lock(&mutex);
    if (logged.contains(what))
        return;
    logged.insert(what);
    qWarning("Soft assertion failed: %s", qPrintable(what));
}

} // namespace

void SoftAssert::fail(const QString& what) {
    const Handler h = g_handler;
    (h ? h : &defaultHandler)(what);
}

SoftAssert::Handler SoftAssert::setHandler(Handler h) {
    return g_handler.exchange(h);
}
