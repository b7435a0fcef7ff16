#include "DeviceMatcher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString DeviceMatcher::matchingIden(const QJsonValue &devices, const QString &macAddress)
{
    if (macAddress.isNull() || !devices.isArray())
        return QString();
    QString match;
    for (const QJsonValue &value : devices.toArray()) {
        const QJsonObject device = value.toObject();
        if (!device.value(QLatin1String("nickname")).isString() ||
            !device.value(QLatin1String("iden")).isString())
            continue;
        const QJsonValue fingerprint = device.value(QLatin1String("fingerprint"));
        if (!fingerprint.isString())
            continue;
        QJsonParseError error;
        const QJsonDocument parsed =
            QJsonDocument::fromJson(fingerprint.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !parsed.isObject())
            continue;
        const QJsonValue address = parsed.object().value(QLatin1String("mac_address"));
        if (address.isString() && address.toString() == macAddress)
            match = device.value(QLatin1String("iden")).toString();
    }
    return match;
}
