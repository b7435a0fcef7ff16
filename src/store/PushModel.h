#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// One stored push. Every attribute is optional: a null QString or an empty std::optional
// means "no value".
class PushModel
{
public:
    QString iden;
    QString type;
    std::optional<bool> dismissed;
    std::optional<double> created;
    std::optional<double> modified;
    QString title;
    QString body;
    QString url;
    QString name;
    QString address;
    std::optional<QJsonArray> items; // exactly as received
    QString file_name;
    QString file_type;
    QString file_url;
    QString owner_iden;
    QString target_device_iden;
    QString sender_iden;
    QString sender_email;
    QString sender_email_normalized;
    QString sender_name;
    QString receiver_iden;
    QString receiver_email;
    QString receiver_email_normalized;
    QString device_iden;
    QString client_iden;
    QString channel_iden;

    // Replaces every attribute by the object's member of the same name; a missing or wrongly
    // typed member empties the attribute.
    void copyFromJson(const QJsonObject &object);

    bool operator==(const PushModel &other) const;
    bool operator!=(const PushModel &other) const { return !(*this == other); }
};
