#pragma once

#include "DeviceModel.h"

#include <QHash>
#include <QList>
#include <QString>

// The store's records indexed by the keys that turn a push's identifiers into names, so that
// each row finds its record in constant time. Keeps the first record for a repeated value, as
// a search in store order would.
class DeviceIndex
{
public:
    enum class Key { Iden, Email, ClientIden };

    DeviceIndex() = default;
    explicit DeviceIndex(QList<DeviceModel> records);

    // The first record whose value for `key` equals `text`; a missing text matches nothing.
    const DeviceModel *findRecordByKey(Key key, const QString &text) const;
    const QList<DeviceModel> &records() const { return all; }

private:
    QList<DeviceModel> all;
    QHash<QString, qsizetype> byIden;
    QHash<QString, qsizetype> byEmail;
    QHash<QString, qsizetype> byClientIden;
};
