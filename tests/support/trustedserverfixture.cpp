#include "trustedserverfixture.h"

#include "testapp.h"

QString TrustedServerFixture::startTrustedServer(const QByteArray& hostKey) {
    m_ca = std::make_unique<TestCA>();
    if (!m_ca->isValid())
        return m_ca->errorText();
    m_server = std::make_unique<FakeHttpsServer>(m_ca->serverCertPath(), m_ca->serverKeyPath());
    if (!m_server->start())
        return m_server->errorText();
    m_host = QStringLiteral("127.0.0.1:%1").arg(m_server->port());
    if (!writeRunIni(trustedServerIni(hostKey)))
        return QStringLiteral("cannot write the run folder's configuration file");
    return QString();
}

QByteArray TrustedServerFixture::trustedServerIni(const QByteArray& hostKey) const {
    return hostKey + "=" + m_host.toUtf8() + "\nExtraCACertFile=" + m_ca->caCertPath().toUtf8() +
           "\n";
}
