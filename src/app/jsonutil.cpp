#include "jsonutil.h"

#include <QJsonDocument>

int JsonUtil::parseString(const QString& json) {
    if (json.length() > 1024) {
        m_code = 99;
        return m_code;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (doc.isNull()) {
        m_code = 99;
    } else {
        m_code = 0;
        if (doc.isObject())
            m_json = doc.object();
    }
    return m_code;
}

int JsonUtil::getIntParam(const QString& key, int& value) {
    if (!m_json.contains(key)) {
        m_code = 99;
        return m_code;
    }
    value = m_json.value(key).toInt(0);
    m_code = 0;
    return m_code;
}

int JsonUtil::getStrParam(const QString& key, QString& value) {
    if (!m_json.contains(key)) {
        m_code = 99;
        return m_code;
    }
    value = m_json.value(key).toString();
    m_code = 0;
    return m_code;
}
