#include "StoreListingSink.h"

void StoreListingSink::putPush(const QJsonObject &push)
{
    if (store)
        store->updateInsertOrDeletePush(push);
}

void StoreListingSink::savePushes()
{
    if (store)
        store->savePushes();
}

void StoreListingSink::putRecord(const QJsonObject &record, RecordKind kind)
{
    if (store)
        store->updateInsertOrDeleteDevice(record, kind);
}

void StoreListingSink::saveRecords()
{
    if (store)
        store->saveDevices();
}
