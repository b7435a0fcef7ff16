#pragma once

#include "ListingSink.h"
#include "LocalStore.h"

#include <QPointer>

// Keeps what the listings fetch in the local store: one upsert or delete per object, one save
// per listing.
class StoreListingSink : public ListingSink
{
public:
    explicit StoreListingSink(LocalStore &store) : store(&store) {}

    void putPush(const QJsonObject &push) override;
    bool savePushes() override;
    void putRecord(const QJsonObject &record, RecordKind kind) override;
    bool saveRecords() override;

private:
    // A listing may still be running when its store goes: it then keeps nothing.
    QPointer<LocalStore> store;
};
