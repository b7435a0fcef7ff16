#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// Typed reads of service object members. A member that is missing, null or of another JSON
// type reads as "no value", so one malformed member never stops a whole record.
class JsonFields
{
public:
    static QString string(const QJsonObject &object, QLatin1String key);
    static std::optional<double> time(const QJsonObject &object, QLatin1String key);
    static std::optional<bool> boolean(const QJsonObject &object, QLatin1String key);
    static QJsonValue number(const QJsonObject &object, QLatin1String key);
    static std::optional<QJsonArray> array(const QJsonObject &object, QLatin1String key);
};
