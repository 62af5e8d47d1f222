#include "secretstore.h"

#include <qt5keychain/keychain.h>

#include <QDBusConnection>
#include <QEventLoop>

#include <utility>

SecretStore::~SecretStore() = default;

QString SecretStore::unavailableNotice() {
    return QStringLiteral("No keychain service answered: passwords could not be stored and are "
                          "kept for this run only.");
}

void SecretStore::setNoticeHandler(std::function<void(const QString&)> handler) {
    m_notice = std::move(handler);
}

SecretStore::Status SecretStore::checked(Status s) {
    if (s == Status::Unavailable && !m_noticed) {
        m_noticed = true;
        if (m_notice)
            m_notice(unavailableNotice());
    }
    return s;
}

// Only a failed store is worth the run-log line: a read that finds no service just leaves the
// value empty, as a first start on any machine does.
SecretStore::Status SecretStore::read(const QString& name, QString& value) {
    Status s = Status::Unavailable;
    try {
        s = doRead(name, value);
    } catch (...) {
        s = Status::Unavailable;
    }
    if (s == Status::Unavailable)
        m_readUnavailable = true;
    return s;
}

SecretStore::Status SecretStore::write(const QString& name, const QString& value) {
    try {
        return checked(value.isEmpty() ? doRemove(name) : doWrite(name, value));
    } catch (...) {
        return checked(Status::Unavailable);
    }
}

// ---------------------------------------------------------------------------------------------

namespace {
// Runs a job to its end. A job may finish inside start() when no service is there, so the
// loop only runs while the job is still busy.
// Without a session bus the keychain backend fails the job at once but may still call back into
// it later from the event loop; so no job is started when there is no bus to talk to.
bool sessionBusReachable() {
    return QDBusConnection::sessionBus().isConnected();
}

void runJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    // Never fall back to a plain-text settings file.
    job.setInsecureFallback(false);
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&done, &loop] {
        done = true;
        loop.quit();
    });
    job.start();
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service) : m_service(service) {}
KeychainSecretStore::~KeychainSecretStore() = default;

QString KeychainSecretStore::defaultService() {
    return QStringLiteral("Varnook 2022");
}

SecretStore::Status KeychainSecretStore::doRead(const QString& name, QString& value) {
    if (!sessionBusReachable())
        return Status::Unavailable;
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(name);
    runJob(job);
    switch (job.error()) {
    case QKeychain::NoError:
        value = job.textData();
        return Status::Ok;
    case QKeychain::EntryNotFound:
        return Status::NotFound;
    default:
        return Status::Unavailable;
    }
}

SecretStore::Status KeychainSecretStore::doWrite(const QString& name, const QString& value) {
    if (!sessionBusReachable())
        return Status::Unavailable;
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(name);
    job.setTextData(value);
    runJob(job);
    return job.error() == QKeychain::NoError ? Status::Ok : Status::Unavailable;
}

SecretStore::Status KeychainSecretStore::doRemove(const QString& name) {
    if (!sessionBusReachable())
        return Status::Unavailable;
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(name);
    runJob(job);
    const QKeychain::Error e = job.error();
    return (e == QKeychain::NoError || e == QKeychain::EntryNotFound) ? Status::Ok
                                                                      : Status::Unavailable;
}

// ---------------------------------------------------------------------------------------------

MemorySecretStore::~MemorySecretStore() = default;

SecretStore::Status MemorySecretStore::doRead(const QString& name, QString& value) {
    if (!m_available)
        return Status::Unavailable;
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return Status::NotFound;
    value = it->second;
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::doWrite(const QString& name, const QString& value) {
    if (!m_available)
        return Status::Unavailable;
    m_entries[name] = value;
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::doRemove(const QString& name) {
    if (!m_available)
        return Status::Unavailable;
    m_entries.erase(name);
    return Status::Ok;
}
