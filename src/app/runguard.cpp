#include "runguard.h"

RunGuard::RunGuard(const QString& key)
    : m_key(key), m_sharedMemKey(key + QStringLiteral("_dorv")), m_sharedMem(m_sharedMemKey) {}

RunGuard::~RunGuard() {
    release();
}

bool RunGuard::isAnotherRunning() {
    const bool attached = m_sharedMem.attach(QSharedMemory::ReadOnly);
    if (attached)
        m_sharedMem.detach();
    return attached;
}

bool RunGuard::tryToRun() {
    // A process that ended without detaching (killed, crashed) leaves its segment behind, and
    // creating would fail on it for good. Attaching and detaching once removes such a segment
    // when no one holds it, and leaves it alone when a running instance does.
    isAnotherRunning();
    if (m_sharedMem.create(8, QSharedMemory::ReadWrite)) {
        m_sharedMem.attach(QSharedMemory::ReadWrite);
        return true;
    }
    // A system whose lock cannot be set must never keep the program from starting.
    return m_sharedMem.errorString().contains(QStringLiteral("unable to set key on lock"));
}

void RunGuard::release() {
    if (m_sharedMem.isAttached())
        m_sharedMem.detach();
}
