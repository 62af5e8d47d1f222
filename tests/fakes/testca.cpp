#include "testca.h"

#include <QFile>
#include <QProcess>

namespace {
constexpr int kOpensslTimeoutMs = 20000;
const QStringList kEcKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1"};
} // namespace

TestCA::TestCA(const QString& commonName) {
    if (!m_dir.isValid()) {
        m_error = "cannot create a temporary folder";
        return;
    }
    QStringList ca = {"req", "-x509", "-nodes", "-days", "2"};
    ca << kEcKey;
    ca << "-keyout" << m_dir.filePath("ca.key") << "-out" << caCertPath() << "-subj"
       << "/CN=" + commonName << "-addext"
       << "basicConstraints=critical,CA:TRUE"
       << "-addext"
       << "keyUsage=critical,keyCertSign,cRLSign";
    if (!openssl(ca))
        return;
    QString cert, key;
    if (!issueServerCertificate("server", "127.0.0.1", {"IP:127.0.0.1", "DNS:localhost"}, &cert,
                                &key))
        return;
    m_valid = true;
}

bool TestCA::issueServerCertificate(const QString& baseName, const QString& commonName,
                                    const QStringList& altNames, QString* certPath,
                                    QString* keyPath) {
    const QString key = m_dir.filePath(baseName + ".key");
    const QString csr = m_dir.filePath(baseName + ".csr");
    const QString cert = m_dir.filePath(baseName + ".pem");
    const QString ext = m_dir.filePath(baseName + ".ext");

    QFile extFile(ext);
    if (!extFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = "cannot write " + ext;
        return false;
    }
    QByteArray extText = "basicConstraints=CA:FALSE\n"
                         "keyUsage=critical,digitalSignature,keyEncipherment\n"
                         "extendedKeyUsage=serverAuth\n";
    if (!altNames.isEmpty())
        extText += "subjectAltName=" + altNames.join(',').toUtf8() + "\n";
    extFile.write(extText);
    extFile.close();

    QStringList req = {"req", "-new", "-nodes"};
    req << kEcKey << "-keyout" << key << "-out" << csr << "-subj"
        << "/CN=" + commonName;
    if (!openssl(req))
        return false;
    const QStringList sign = {"x509",
                              "-req",
                              "-in",
                              csr,
                              "-CA",
                              caCertPath(),
                              "-CAkey",
                              m_dir.filePath("ca.key"),
                              "-CAcreateserial",
                              "-days",
                              "2",
                              "-out",
                              cert,
                              "-extfile",
                              ext};
    if (!openssl(sign))
        return false;
    if (certPath)
        *certPath = cert;
    if (keyPath)
        *keyPath = key;
    return true;
}

bool TestCA::openssl(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("openssl", args);
    if (!p.waitForStarted(kOpensslTimeoutMs)) {
        m_error = "openssl cannot be started";
        return false;
    }
    if (!p.waitForFinished(kOpensslTimeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        m_error = "openssl did not finish";
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = "openssl " + args.value(0) + " failed: " + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}
