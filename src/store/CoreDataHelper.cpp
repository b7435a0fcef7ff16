#include "CoreDataHelper.h"

#include "DeviceTable.h"
#include "NotificationCenter.h"
#include "PushTable.h"
#include "RecordKind.h"
#include "StoreDatabase.h"
#include "StoreErrorPresenter.h"
#include "StoreLog.h"
#include "TextFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {

struct StoreState {
    std::unique_ptr<StoreDatabase> database;
    QString directoryOverride;
    StoreErrorPresenter *presenter = nullptr;
};

StoreState &state()
{
    static StoreState s;
    return s;
}

void present(const StoreError &error)
{
    if (StoreErrorPresenter *presenter = state().presenter) {
        presenter->presentError(error);
        return;
    }
    qCWarning(lcStore).noquote() << error.domain << error.code << error.description
                                 << error.failureReason;
}

StoreError fileError(const QString &description, int code = 0)
{
    return StoreError{QStringLiteral("LumrikFileDomain"), code, description, QString()};
}

// The coordinator step: folder checks, then the file. Presents what went wrong.
std::unique_ptr<StoreDatabase> openStore()
{
    const QString folder = CoreDataHelper::applicationFilesDirectory();
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        present(StoreError{CoreDataHelper::ErrorDomain, CoreDataHelper::ErrorFolderIsFile,
                           QStringLiteral("Expected a folder to store application data, found a "
                                          "file (%1).")
                               .arg(folder),
                           QString()});
        return nullptr;
    }
    if (!info.exists() && !QDir().mkpath(folder)) {
        present(fileError(QStringLiteral("The folder \"%1\" could not be created.").arg(folder)));
        return nullptr;
    }
    StoreDatabase::OpenError openError;
    auto database = StoreDatabase::open(CoreDataHelper::storeFilePath(), &openError);
    if (!database) {
        present(StoreError{QStringLiteral("SQLite"), openError.code,
                           QStringLiteral("The store file \"%1\" could not be opened.")
                               .arg(CoreDataHelper::storeFilePath()),
                           openError.message});
    }
    return database;
}

// The working store, opened on first use; nullptr (after presenting the errors) when it
// cannot be opened. Nothing is kept after a failure, so the next call tries again.
StoreDatabase *database()
{
    StoreState &s = state();
    if (s.database && s.database->isDamaged()) {
        const QString path = s.database->path();
        s.database.reset();
        const QString aside = StoreDatabase::moveAside(path);
        qCWarning(lcStore) << "Store file" << path << "is damaged; moved to" << aside
                           << "and starting an empty store";
    }
    if (!s.database) {
        s.database = openStore();
        if (!s.database) {
            present(StoreError{CoreDataHelper::ErrorDomain, CoreDataHelper::ErrorStoreInit,
                               QStringLiteral("Failed to initialize the store"),
                               QStringLiteral("There was an error building up the data file.")});
            return nullptr;
        }
    }
    return s.database.get();
}

bool activeOf(const QJsonObject &object)
{
    const QJsonValue active = object.value(QLatin1String("active"));
    return active.isBool() && active.toBool();
}

// Kind, then nickname, then name, both case-insensitively; no value sorts first.
bool recordLessThan(const DeviceModel &a, const DeviceModel &b)
{
    const int kindA = a.lumrikDType.value_or(-1);
    const int kindB = b.lumrikDType.value_or(-1);
    if (kindA != kindB)
        return kindA < kindB;
    auto compare = [](const QString &x, const QString &y) {
        if (x.isNull() || y.isNull())
            return int(!x.isNull()) - int(!y.isNull());
        return x.compare(y, Qt::CaseInsensitive);
    };
    if (const int c = compare(a.nickname, b.nickname))
        return c < 0;
    return compare(a.name, b.name) < 0;
}

QList<DeviceModel> sortedRecords(bool (*keep)(int kind))
{
    QList<DeviceModel> records = CoreDataHelper::allDeviceRecords();
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [keep](const DeviceModel &r) { return !keep(r.lumrikDType.value_or(-1)); }),
        records.end());
    std::stable_sort(records.begin(), records.end(), recordLessThan);
    return records;
}

} // namespace

QString CoreDataHelper::applicationFilesDirectory()
{
    if (!state().directoryOverride.isEmpty())
        return state().directoryOverride;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/lumrik");
}

QString CoreDataHelper::storeFilePath()
{
    return applicationFilesDirectory() + QStringLiteral("/Lumrik.storedata");
}

void CoreDataHelper::setApplicationFilesDirectoryOverride(const QString &path)
{
    state().directoryOverride = path;
}

void CoreDataHelper::setErrorPresenter(StoreErrorPresenter *presenter)
{
    state().presenter = presenter;
}

bool CoreDataHelper::ensureOpen()
{
    return database() != nullptr;
}

void CoreDataHelper::updateInsertOrDeletePush(const QJsonObject &push)
{
    const QJsonValue idenValue = push.value(QLatin1String("iden"));
    if (!idenValue.isString())
        return;
    StoreDatabase *db = database();
    if (!db || !db->beginWrite())
        return;
    if (activeOf(push)) {
        PushModel model;
        model.copyFromJson(push);
        PushTable::upsert(*db, model);
    } else {
        PushTable::remove(*db, idenValue.toString());
    }
}

void CoreDataHelper::updateInsertOrDeleteDevice(const QJsonObject &object, int kind)
{
    const QJsonValue idenValue = object.value(QLatin1String("iden"));
    if (!idenValue.isString())
        return;
    StoreDatabase *db = database();
    if (!db)
        return;
    const QString iden = idenValue.toString();
    std::optional<DeviceModel> record = DeviceTable::find(*db, iden);
    const bool active = activeOf(object);
    if (!record && !active)
        return;
    if (!db->beginWrite())
        return;
    if (!active) {
        DeviceTable::remove(*db, iden);
        return;
    }
    if (!record)
        record.emplace();
    record->copyFromJson(object, kind); // sets the kind, so a record can change kind
    DeviceTable::upsert(*db, *record);
}

bool CoreDataHelper::save(const char *entityName)
{
    StoreDatabase *db = database();
    if (db && db->commit())
        return true;
    qCWarning(lcStore).noquote()
        << QStringLiteral("Couldn't save data to %1").arg(QLatin1String(entityName));
    return false;
}

void CoreDataHelper::savePushes()
{
    if (save("PushModel"))
        emit NotificationCenter::instance()->NotificationPushesUpdated();
}

void CoreDataHelper::saveDevices()
{
    if (save("DeviceModel"))
        emit NotificationCenter::instance()->NotificationDevicesUpdated();
}

void CoreDataHelper::clearStores()
{
    state().database.reset(); // drops unsaved changes with the connection
    StoreDatabase::removeFiles(storeFilePath());
    emit NotificationCenter::instance()->NotificationDevicesUpdated();
    emit NotificationCenter::instance()->NotificationPushesUpdated();
}

std::optional<DeviceModel> CoreDataHelper::newestModifiedOfKind(int kind)
{
    StoreDatabase *db = database();
    if (!db)
        return std::nullopt;
    const QList<DeviceModel> found = DeviceTable::newestOfKind(*db, kind);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<PushModel> CoreDataHelper::pushesModifiedAfter(double time)
{
    StoreDatabase *db = database();
    return db ? PushTable::modifiedAfter(*db, time) : QList<PushModel>();
}

std::optional<PushModel> CoreDataHelper::pushWithIden(const QString &iden)
{
    StoreDatabase *db = database();
    if (!db)
        return std::nullopt;
    const QList<PushModel> found = PushTable::withIden(*db, iden);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<DeviceModel> CoreDataHelper::pushTargets()
{
    return sortedRecords([](int kind) {
        return kind == RecordKindDevice || kind == RecordKindContact || kind == RecordKindChannel;
    });
}

QList<DeviceModel> CoreDataHelper::listedRecords()
{
    return sortedRecords([](int kind) { return kind != RecordKindChannel; });
}

QList<DeviceModel> CoreDataHelper::allDeviceRecords()
{
    StoreDatabase *db = database();
    return db ? DeviceTable::all(*db) : QList<DeviceModel>();
}

std::optional<PushModel> CoreDataHelper::pushWithRowId(qint64 rowId)
{
    StoreDatabase *db = database();
    if (!db)
        return std::nullopt;
    const QList<PushModel> found = PushTable::withRowId(*db, rowId);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

PushList CoreDataHelper::filteredPushes(const QString &searchText,
                                        const std::optional<DeviceModel> &selected)
{
    StoreDatabase *db = database();
    if (!db)
        return {};
    const QString folded = searchText.isEmpty() ? QString() : TextFolder::fold(searchText);
    int kind = -1;
    QString value;
    if (selected) {
        kind = selected->lumrikDType.value_or(-1);
        switch (kind) {
        case RecordKindContact:
            value = selected->email;
            break;
        case RecordKindDevice:
            value = selected->iden;
            break;
        case RecordKindGrant:
            value = selected->client_iden;
            break;
        case RecordKindSubscription:
            value = selected->channel_iden;
            break;
        default:
            kind = -1;
        }
    }
    return PushList(PushTable::filtered(*db, folded, kind, value));
}
