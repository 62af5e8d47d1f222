#pragma once

#include <QSharedMemory>
#include <QString>

// Single-instance guard over a small shared-memory segment named after a key.
class RunGuard {
public:
    explicit RunGuard(const QString& key);
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    // Whether another holder of the key exists (attaches read-only and detaches at once).
    bool isAnotherRunning();
    // True when this process may run; the first caller holds the segment until release().
    bool tryToRun();
    void release();

private:
    const QString m_key;
    const QString m_sharedMemKey;
    QSharedMemory m_sharedMem;
};
