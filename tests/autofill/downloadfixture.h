#pragma once

#include <QByteArray>

class FakeHttpsServer;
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

// Writes the run folder's configuration: the fake's host, the sign-in host, the test CA, the
// software code and the service-provider keys (the EFILE slots; Linux reads the macOS ones).
// False when it could not be written.
[[nodiscard]] bool configureProgram(const FakeHttpsServer& server, const TestCA& ca);

} // namespace downloadfixture
