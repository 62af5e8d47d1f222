#pragma once

#include "fakehttpsserver.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TestCA;

// The fake CRA download service the download tests run against: its test keys (32 characters,
// as the real ones), the software code and the sign-in address, and the program's
// configuration that points at it.
namespace downloadfixture {

extern const QByteArray kTaxDataKey;
extern const QByteArray kNoticeKey;
extern const QByteArray kSoftwareCode;
extern const QByteArray kSignInHost;
extern const QByteArray kSignInPath;

// The fake's HTTPS server with the test CA's certificate, started, and the program configured
// for it (the fake's host, the sign-in host, the test CA, the software code and the
// service-provider keys: the EFILE slots, as Linux reads the macOS ones) and started; null,
// with the reason in problem, when any of it failed.
std::unique_ptr<FakeHttpsServer> startFakeAndProgram(const TestCA& ca, QString& problem);

} // namespace downloadfixture
