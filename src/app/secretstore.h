#pragma once

#include <QString>

#include <functional>
#include <map>

// Where passwords live between runs. Passwords never go into the settings table; they are kept
// by the operating system's keychain under the name of their setting.
class SecretStore {
public:
    enum class Status {
        Ok,          // done; for a read, the value was found
        NotFound,    // read only: nothing stored under the name
        Unavailable, // no keychain service answered; nothing was read or stored
    };

    SecretStore() = default;
    virtual ~SecretStore();
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    // Reads the secret stored under the name; the value is changed only on Ok.
    Status read(const QString& name, QString& value);
    // Stores the value under the name; an empty value removes the entry.
    Status write(const QString& name, const QString& value);

    // Called once, on the first Unavailable of this store, with a line for the run log. The line
    // never holds a value.
    void setNoticeHandler(std::function<void(const QString&)> handler);
    bool unavailableNoticed() const { return m_noticed; }
    // True once any read or store found no keychain service: passwords then last for this run
    // only.
    bool knownUnavailable() const { return m_noticed || m_readUnavailable; }

    // The run-log line of an unavailable keychain.
    static QString unavailableNotice();

protected:
    virtual Status doRead(const QString& name, QString& value) = 0;
    virtual Status doWrite(const QString& name, const QString& value) = 0;
    virtual Status doRemove(const QString& name) = 0;

private:
    Status checked(Status s);

    std::function<void(const QString&)> m_notice;
    bool m_noticed = false;
    bool m_readUnavailable = false;
};

// The operating system's keychain through QtKeychain, under one service name. Each call waits
// for its job in a local event loop; without a keychain service the job fails at once.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(const QString& service = defaultService());
    ~KeychainSecretStore() override;

    static QString defaultService();
    const QString& service() const { return m_service; }

protected:
    Status doRead(const QString& name, QString& value) override;
    Status doWrite(const QString& name, const QString& value) override;
    Status doRemove(const QString& name) override;

private:
    QString m_service;
};

// Secrets in memory; for tests. Switched to unavailable it answers like a machine without a
// keychain service.
class MemorySecretStore : public SecretStore {
public:
    MemorySecretStore() = default;
    ~MemorySecretStore() override;

    void setAvailable(bool available) { m_available = available; }
    const std::map<QString, QString>& entries() const { return m_entries; }

protected:
    Status doRead(const QString& name, QString& value) override;
    Status doWrite(const QString& name, const QString& value) override;
    Status doRemove(const QString& name) override;

private:
    std::map<QString, QString> m_entries;
    bool m_available = true;
};
