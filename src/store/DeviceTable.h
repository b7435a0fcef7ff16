#pragma once

#include "DeviceModel.h"

#include <QList>
#include <QString>
#include <optional>

class StoreDatabase;
class SqlStatement;

// Reads and writes DeviceModel rows of all five record kinds.
class DeviceTable
{
public:
    static std::optional<DeviceModel> find(StoreDatabase &db, const QString &iden);
    static bool upsert(StoreDatabase &db, const DeviceModel &record);
    static bool remove(StoreDatabase &db, const QString &iden);

    static QList<DeviceModel> newestOfKind(StoreDatabase &db, int kind);
    static QList<DeviceModel> all(StoreDatabase &db);

private:
    static DeviceModel read(const SqlStatement &row);
    static QList<DeviceModel> readAll(StoreDatabase &db, SqlStatement &statement);
};
