#include "downloadfixture.h"

#include "tabwndapp.h"
#include "testapp.h"
#include "testca.h"

namespace downloadfixture {

const QByteArray kTaxDataKey = "TestTaxDataKey0123456789abcdefgh";
const QByteArray kNoticeKey = "TestNoticeKey0123456789abcdefghi";
const QByteArray kSoftwareCode = "TST01";
const QByteArray kSignInHost = "signin.test";
const QByteArray kSignInPath = "/gol-ged/awsc/tdd/auth/start";

namespace {
bool configureProgram(const FakeHttpsServer& server, const TestCA& ca) {
    QByteArray ini = "CRAProdHost=127.0.0.1:" + QByteArray::number(server.port()) + "\n";
    ini += "CRASignInHost=" + kSignInHost + "\n";
    ini += "ExtraCACertFile=" + ca.caCertPath().toUtf8() + "\n";
    ini += "EfileSoftwareCode=" + kSoftwareCode + "\n";
    ini += "TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_prd=" + kTaxDataKey + "\n";
    ini += "TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_prd=" + kNoticeKey + "\n";
    return writeRunIni(ini);
}
} // namespace

std::unique_ptr<FakeHttpsServer> startFakeAndProgram(const TestCA& ca, QString& problem) {
    if (!ca.isValid()) {
        problem = ca.errorText();
        return nullptr;
    }
    auto server = std::make_unique<FakeHttpsServer>(ca.serverCertPath(), ca.serverKeyPath());
    if (!server->start()) {
        problem = server->errorText();
        return nullptr;
    }
    // The program meets the fake through its configuration only.
    if (!configureProgram(*server, ca)) {
        problem = QStringLiteral("the configuration file could not be written");
        return nullptr;
    }
    if (const int started = TestApp::app()->initApp(); started != 0) {
        problem = QStringLiteral("the program's start-up gave %1").arg(started);
        return nullptr;
    }
    return server;
}

} // namespace downloadfixture
