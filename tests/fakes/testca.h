#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A certificate authority made at test time with the openssl command line, in a temporary
// folder that goes away with the object: the CA certificate and a server certificate for
// 127.0.0.1 and localhost signed by it. Tests make the web client trust caCertPath() and hand
// the server pair to a FakeHttpsServer. Each openssl run is bounded by a time-out.
class TestCA {
public:
    explicit TestCA(const QString& commonName = QStringLiteral("Varnook Test CA"));

    bool isValid() const { return m_valid; }
    QString errorText() const { return m_error; }
    QString dir() const { return m_dir.path(); }

    QString caCertPath() const { return m_dir.filePath("ca.pem"); }
    QString serverCertPath() const { return m_dir.filePath("server.pem"); }
    QString serverKeyPath() const { return m_dir.filePath("server.key"); }

    // Issues one more server certificate signed by this CA, with the given common name and
    // subject alternative names (for example "DNS:other.example", "IP:127.0.0.1"), into
    // <baseName>.pem and <baseName>.key. False, with errorText(), when openssl fails.
    bool issueServerCertificate(const QString& baseName, const QString& commonName,
                                const QStringList& altNames, QString* certPath, QString* keyPath);

private:
    bool openssl(const QStringList& args);

    QTemporaryDir m_dir;
    bool m_valid = false;
    QString m_error;
};
