#pragma once

#include "DeviceModel.h"
#include "PushList.h"
#include "PushModel.h"
#include "StoreError.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class EventHub;
class StoreDatabase;
class StoreErrorPresenter;

// The local store of pushes and records, in one SQLite file opened on first use. Upserts
// collect in one transaction until the next save; saves and clears are announced on the hub.
// Main thread only. The application owns one; tests make their own in a temporary folder. A
// QObject so that work that may outlive it (a listing in flight) can hold it weakly.
class LocalStore : public QObject
{
public:
    static inline const QString ErrorDomain = QStringLiteral("LumrikErrDomain");
    static constexpr int ErrorFolderIsFile = 101;
    static constexpr int ErrorStoreInit = 9999;

    // The per-user folder of the store file (XDG data folder + "/lumrik").
    static QString defaultApplicationFilesDirectory();

    // folder: where the store file lives; hub (not owned, may be null) hears of saves.
    LocalStore(const QString &folder, EventHub *hub);
    ~LocalStore() override;
    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

    QString applicationFilesDirectory() const { return folder; }
    QString storeFilePath() const;

    // Not owned; nullptr restores the default, which logs.
    void setErrorPresenter(StoreErrorPresenter *presenter) { errorPresenter = presenter; }

    // Hears the SQL text of every statement the store runs, on this and later connections;
    // for diagnostics and tests. An empty function stops it.
    using StatementTrace = std::function<void(const char *sql)>;
    void setStatementTrace(StatementTrace trace);

    // Opens the store when needed; false when it cannot be opened (the errors were presented).
    bool ensureOpen();

    void updateInsertOrDeletePush(const QJsonObject &push);
    void updateInsertOrDeleteDevice(const QJsonObject &object, int kind);
    // False when the save failed: what was written since the last save may be lost.
    bool savePushes();
    bool saveDevices();
    void clearStores();

    std::optional<DeviceModel> newestModifiedOfKind(int kind);
    QList<PushModel> pushesModifiedAfter(double time);
    std::optional<PushModel> pushWithIden(const QString &iden);
    QList<DeviceModel> pushTargets();
    QList<DeviceModel> listedRecords();
    QList<DeviceModel> allDeviceRecords();
    // Newest first; the pushes load when read from the list.
    PushList filteredPushes(const QString &searchText, const std::optional<DeviceModel> &selected);
    // Starts reading the search text into memory, a slice per turn of the event loop, so that
    // the first search finds it there; a search before the last slice reads the rest at once.
    void prepareSearch();
    // The push of a row id from a PushList.
    std::optional<PushModel> pushWithRowId(qint64 rowId);
    // The row id a PushList names that push by; none when it is not stored.
    std::optional<qint64> rowIdOfPush(const QString &iden);
    // Where the file at `fileUrl` (a file push's "file_url") was saved by a download; null
    // when it never was. Written at once, outside the pending changes' save.
    void setDownloadedFile(const QString &fileUrl, const QString &path);
    QString downloadedFile(const QString &fileUrl);

private:
    bool save(const char *entityName);
    StoreDatabase *database();
    std::unique_ptr<StoreDatabase> openStore();
    void present(const StoreError &error);
    QList<DeviceModel> sortedRecords(bool (*keep)(int kind));
    void loadSearchSlice();

    const QString folder;
    EventHub *const hub;
    StoreErrorPresenter *errorPresenter = nullptr;
    StatementTrace statementTrace;
    bool searchSlicesQueued = false;
    std::unique_ptr<StoreDatabase> db;
};
