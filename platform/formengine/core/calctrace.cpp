#include "calctrace.h"

#include <QMutex>

namespace {
bool s_on = false;
QStringList s_entries;
QMutex s_lock;
} // namespace

void CalcTrace::setEnabled(bool on) {
    s_on = on;
}
bool CalcTrace::enabled() {
    return s_on;
}

void CalcTrace::record(const QString& entry) {
    QMutexLocker l(&s_lock);
    s_entries << entry;
}

QStringList CalcTrace::take() {
    QMutexLocker l(&s_lock);
    QStringList out;
    out.swap(s_entries);
    return out;
}

void CalcTrace::clear() {
    QMutexLocker l(&s_lock);
    s_entries.clear();
}
