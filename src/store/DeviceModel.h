#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// One stored device, contact, grant, subscription or channel. Every attribute is optional:
// a null QString, an empty std::optional or an undefined QJsonValue means "no value".
class DeviceModel
{
public:
    QString iden;
    std::optional<int> lumrikDType;
    std::optional<double> created;
    std::optional<double> modified;
    QString name;
    QString nickname;
    QString manufacturer;
    QString model;
    QString type;
    QString kind;
    QJsonValue app_version{QJsonValue::Undefined}; // the received number, integer or double
    QString fingerprint;
    std::optional<bool> pushable;
    std::optional<bool> has_sms;
    QString email;
    QString email_normalized;
    QString status;
    QString image_url;
    QString website_url;
    QString tag;
    QString my_description;
    QString client_iden;
    QString channel_iden;

    // Copies a service object onto this record, step by step; later steps overwrite earlier
    // ones and a missing (or wrongly typed) key empties its attribute.
    void copyFromJson(const QJsonObject &object, int recordKind);

    // `nickname` for a device, `name` for every other kind.
    QString displayName() const;
    // What a push to this record names: iden, email or tag; "unknown" otherwise.
    QString targetIdentifier() const;

    bool operator==(const DeviceModel &other) const;
    bool operator!=(const DeviceModel &other) const { return !(*this == other); }
};
