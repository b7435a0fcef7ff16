/*
 * Maps each iden, email and client_iden to a position in the record list, so that a lookup costs
 * one hash search.
 */
#include "DeviceIndex.h"

DeviceIndex::DeviceIndex(QList<DeviceModel> records) : all(std::move(records))
{
    for (qsizetype i = 0; i < all.size(); ++i) {
        const DeviceModel &r = all.at(i);
        if (!r.iden.isNull() && !byIden.contains(r.iden))
            byIden.insert(r.iden, i);
        if (!r.email.isNull() && !byEmail.contains(r.email))
            byEmail.insert(r.email, i);
        if (!r.client_iden.isNull() && !byClientIden.contains(r.client_iden))
            byClientIden.insert(r.client_iden, i);
    }
}

const DeviceModel *DeviceIndex::findRecordByKey(Key key, const QString &text) const
{
    if (text.isNull())
        return nullptr;
    const QHash<QString, qsizetype> *map = &byIden;
    if (key == Key::Email)
        map = &byEmail;
    else if (key == Key::ClientIden)
        map = &byClientIden;
    const auto found = map->constFind(text);
    // The maps hold positions, so they stay right when the index is copied; the returned pointer
    // lasts as long as this index keeps its list.
    return found == map->cend() ? nullptr : &all.at(*found);
}
