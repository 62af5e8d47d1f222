#pragma once

#include "fakehttpsserver.h"
#include "testca.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A loopback HTTPS fake of an outside service with a test CA made for it, which the program
// trusts through its run folder's configuration file as a site would: certificate checks stay
// on. A test class derives from it next to QObject and starts it in initTestCase(), before
// the application's start-up reads the configuration.
class TrustedServerFixture {
protected:
    // Makes the CA, starts the server with a certificate signed by it and writes the
    // configuration file from trustedServerIni(hostKey). Empty when all went well, else what
    // failed.
    QString startTrustedServer(const QByteArray& hostKey);
    // The configuration lines that point hostKey at the server and trust the test CA.
    QByteArray trustedServerIni(const QByteArray& hostKey) const;

    std::unique_ptr<TestCA> m_ca;
    std::unique_ptr<FakeHttpsServer> m_server;
    QString m_host; // "127.0.0.1:<port>"
};
