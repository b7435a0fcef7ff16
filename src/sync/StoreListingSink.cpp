#include "StoreListingSink.h"

void StoreListingSink::putPush(const QJsonObject &push)
{
    if (store)
        store->updateInsertOrDeletePush(push);
}

bool StoreListingSink::savePushes()
{
    return store && store->savePushes();
}

void StoreListingSink::putRecord(const QJsonObject &record, RecordKind kind)
{
    if (store)
        store->updateInsertOrDeleteDevice(record, kind);
}

bool StoreListingSink::saveRecords()
{
    return store && store->saveDevices();
}
