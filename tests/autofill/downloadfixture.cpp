#include "downloadfixture.h"

#include "fakehttpsserver.h"
#include "testapp.h"
#include "testca.h"

namespace downloadfixture {

const QByteArray kTaxDataKey = "TestTaxDataKey0123456789abcdefgh";
const QByteArray kNoticeKey = "TestNoticeKey0123456789abcdefghi";
const QByteArray kSoftwareCode = "TST01";
const QByteArray kSignInHost = "signin.test";
const QByteArray kSignInPath = "/gol-ged/awsc/tdd/auth/start";

bool configureProgram(const FakeHttpsServer& server, const TestCA& ca) {
    QByteArray ini = "CRAProdHost=127.0.0.1:" + QByteArray::number(server.port()) + "\n";
    ini += "CRASignInHost=" + kSignInHost + "\n";
    ini += "ExtraCACertFile=" + ca.caCertPath().toUtf8() + "\n";
    ini += "EfileSoftwareCode=" + kSoftwareCode + "\n";
    ini += "TDDWEBSERVICE_AFR_SPKEY_EFILE_MAC_prd=" + kTaxDataKey + "\n";
    ini += "TDDWEBSERVICE_NOA_SPKEY_EFILE_MAC_prd=" + kNoticeKey + "\n";
    return writeRunIni(ini);
}

} // namespace downloadfixture
