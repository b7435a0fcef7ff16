#pragma once

#include <QJsonValue>
#include <QString>

// Finds this computer among the account's devices by fingerprint.
class DeviceMatcher
{
public:
    // The "iden" of the last device in the listing whose "fingerprint" is a JSON object text
    // with a "mac_address" equal to macAddress (case included); a null text when none matches
    // or macAddress is null. devices is the listing's "devices" member.
    static QString matchingIden(const QJsonValue &devices, const QString &macAddress);
};
