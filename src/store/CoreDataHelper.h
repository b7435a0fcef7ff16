#pragma once

#include "DeviceModel.h"
#include "PushList.h"
#include "PushModel.h"
#include "StoreError.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class StoreErrorPresenter;

// The process-wide local store of pushes and records, in one SQLite file opened on first
// use. Upserts collect in one transaction until the next save. Main thread only.
class CoreDataHelper
{
public:
    static inline const QString ErrorDomain = QStringLiteral("LumrikErrDomain");
    static constexpr int ErrorFolderIsFile = 101;
    static constexpr int ErrorStoreInit = 9999;

    // The folder holding the store file, computed on every call.
    static QString applicationFilesDirectory();
    static QString storeFilePath();
    // Tests point the store elsewhere; an empty path restores the default.
    static void setApplicationFilesDirectoryOverride(const QString &path);

    // Not owned; nullptr restores the default, which logs.
    static void setErrorPresenter(StoreErrorPresenter *presenter);

    // Opens the store when needed; false when it cannot be opened (the errors were presented).
    static bool ensureOpen();

    static void updateInsertOrDeletePush(const QJsonObject &push);
    static void updateInsertOrDeleteDevice(const QJsonObject &object, int kind);
    static void savePushes();
    static void saveDevices();
    static void clearStores();

    static std::optional<DeviceModel> newestModifiedOfKind(int kind);
    static QList<PushModel> pushesModifiedAfter(double time);
    static std::optional<PushModel> pushWithIden(const QString &iden);
    static QList<DeviceModel> pushTargets();
    static QList<DeviceModel> listedRecords();
    static QList<DeviceModel> allDeviceRecords();
    // Newest first; the pushes load when read from the list.
    static PushList filteredPushes(const QString &searchText,
                                   const std::optional<DeviceModel> &selected);
    // The push of a row id from a PushList.
    static std::optional<PushModel> pushWithRowId(qint64 rowId);

private:
    static bool save(const char *entityName);
};
