#include "JsonFields.h"

QString JsonFields::string(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return QString();
    QString text = value.toString();
    if (text.isNull())
        text = QLatin1String(""); // an empty received text is a value, not "absent"
    return text;
}

std::optional<double> JsonFields::time(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<bool> JsonFields::boolean(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

QJsonValue JsonFields::number(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return QJsonValue(QJsonValue::Undefined);
    return value;
}

std::optional<QJsonArray> JsonFields::array(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}
