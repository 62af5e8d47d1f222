#pragma once

#include <QJsonObject>
#include <QString>

// Reads the flat JSON replies of web services. Every operation returns the result code it
// also keeps: 0 after success, 99 after failure.
class JsonUtil {
public:
    JsonUtil() = default;

    // 99 for a text longer than 1024 characters or one that is not a JSON document (a bare
    // number or string is not). A top-level object replaces the held object; an array keeps it.
    int parseString(const QString& json);
    // 0 and the member as an integer (0 when it is not a number) when the key is there;
    // 99 and the value untouched otherwise.
    int getIntParam(const QString& key, int& value);
    // 0 and the member as text (empty when it is not a string) when the key is there;
    // 99 and the value untouched otherwise.
    int getStrParam(const QString& key, QString& value);

    int resultCode() const { return m_code; }
    const QJsonObject& object() const { return m_json; }

private:
    QJsonObject m_json;
    int m_code = 0;
};
