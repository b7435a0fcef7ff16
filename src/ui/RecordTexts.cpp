#include "RecordTexts.h"

#include "RecordKind.h"

#include <QCoreApplication>

namespace RecordTexts {

QString name(const DeviceModel &r)
{
    return r.lumrikDType.value_or(-1) == RecordKindDevice ? r.nickname : r.name;
}

QString description(const DeviceModel &r)
{
    switch (r.lumrikDType.value_or(-1)) {
    case RecordKindDevice:
        return deviceDescription(r.manufacturer, r.model);
    case RecordKindContact:
        return r.email;
    case RecordKindGrant:
        return r.website_url;
    case RecordKindSubscription:
        return r.tag;
    default:
        return QString();
    }
}

QString iconName(const DeviceModel &r)
{
    switch (r.lumrikDType.value_or(-1)) {
    case RecordKindDevice:
        return deviceIconName(r.kind, r.model);
    case RecordKindContact:
        return QStringLiteral("contact-device");
    case RecordKindGrant:
        return QStringLiteral("grant-device");
    case RecordKindSubscription:
        return QStringLiteral("subscription-device");
    default:
        return QString();
    }
}

bool isNameEditable(const DeviceModel &r)
{
    const int kind = r.lumrikDType.value_or(-1);
    return kind == RecordKindDevice || kind == RecordKindContact;
}

QString deviceDescription(const QString &manufacturer, const QString &model)
{
    QString text;
    if (!manufacturer.isEmpty())
        text = manufacturer + QLatin1Char(' ');
    if (!model.isEmpty())
        text += model;
    return text.isEmpty() ? QCoreApplication::translate("RecordTexts", "Undefined") : text;
}

QString deviceIconName(const QString &kind, const QString &model)
{
    if (kind == QLatin1String("windows"))
        return QStringLiteral("windows-device");
    if (kind == QLatin1String("android"))
        return QStringLiteral("android-device");
    if (kind == QLatin1String("ios"))
        return QStringLiteral("iphone-device");
    if (kind == QLatin1String("chrome"))
        return QStringLiteral("chrome-device");
    if (kind == QLatin1String("firefox"))
        return QStringLiteral("firefox-device");
    if (kind == QLatin1String("stream") && model == QLatin1String("Mac OS X"))
        return QStringLiteral("mac-device");
    return QStringLiteral("generic-device");
}

QString everythingName()
{
    return QCoreApplication::translate("RecordTexts", "Everything");
}

QString everythingDescription()
{
    return QCoreApplication::translate("RecordTexts", "All of your pushes");
}

QString everythingIconName()
{
    return QStringLiteral("all-device");
}

} // namespace RecordTexts
