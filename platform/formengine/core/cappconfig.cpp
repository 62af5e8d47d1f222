#include "cappconfig.h"

#include <QFile>
#include <QString>

CAppConfig::~CAppConfig() = default;

void CAppConfig::registerText(const char* key, CString* member) {
    m_texts[key] = member;
}
void CAppConfig::registerSwitch(const char* key, bool* member) {
    m_switches[key] = member;
}

void CAppConfig::afterReadConfigFile() {}

bool CAppConfig::readConfigFile(const char* utf8Path) {
    QFile f(QString::fromUtf8(utf8Path));
    bool read = false;
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        read = true;
        while (!f.atEnd()) {
            const QByteArray raw = f.readLine();
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
                continue;
            const int eq = line.indexOf('=');
            if (eq <= 0)
                continue;
            const std::string key = line.left(eq).trimmed().toStdString();
            const QByteArray value = line.mid(eq + 1).trimmed();
            if (auto t = m_texts.find(key); t != m_texts.end()) {
                *t->second = CString(value);
            } else if (auto s = m_switches.find(key); s != m_switches.end()) {
                const QByteArray v = value.toLower();
                *s->second = (v == "1" || v == "true" || v == "yes" || v == "on");
            }
        }
    }
    afterReadConfigFile();
    return read;
}
