#include "LocalStore.h"

#include "DeviceTable.h"
#include "EventHub.h"
#include "PushTable.h"
#include "RecordKind.h"
#include "SqlStatement.h"
#include "StoreDatabase.h"
#include "StoreErrorPresenter.h"
#include "StoreLog.h"
#include "TextFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Search texts read per turn of the event loop: a few milliseconds' work.
constexpr int SearchSliceRows = 4096;

const char SetDownloadSql[] = "INSERT OR REPLACE INTO downloads (file_url, path) VALUES (?1, ?2)";
const char DownloadSql[] = "SELECT path FROM downloads WHERE file_url = ?1";

StoreError fileError(const QString &description, int code = 0)
{
    return StoreError{QStringLiteral("LumrikFileDomain"), code, description, QString()};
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

} // namespace

QString LocalStore::defaultApplicationFilesDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/lumrik");
}

LocalStore::LocalStore(const QString &f, EventHub *h) : folder(f), hub(h) {}

LocalStore::~LocalStore() = default;

QString LocalStore::storeFilePath() const
{
    return folder + QStringLiteral("/Lumrik.storedata");
}

void LocalStore::present(const StoreError &error)
{
    if (errorPresenter) {
        errorPresenter->presentError(error);
        return;
    }
    qCWarning(lcStore).noquote() << error.domain << error.code << error.description
                                 << error.failureReason;
}

// The coordinator step: folder checks, then the file. Presents what went wrong.
std::unique_ptr<StoreDatabase> LocalStore::openStore()
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        present(StoreError{ErrorDomain, ErrorFolderIsFile,
                           QCoreApplication::translate(
                               "LocalStore", "Expected a folder to store application data, found a "
                                             "file (%1).")
                               .arg(folder),
                           QString()});
        return nullptr;
    }
    // The account's pushes and files are no one else's business: the folder is the user's alone.
    if (!info.exists() &&
        !(QDir().mkpath(QFileInfo(folder).absolutePath()) &&
          QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))) {
        present(fileError(
            QCoreApplication::translate("LocalStore", "The folder \"%1\" could not be created.")
                .arg(folder)));
        return nullptr;
    }
    StoreDatabase::OpenError openError;
    auto database = StoreDatabase::open(storeFilePath(), &openError);
    if (!database) {
        present(StoreError{
            QStringLiteral("SQLite"), openError.code,
            QCoreApplication::translate("LocalStore", "The store file \"%1\" could not be opened.")
                .arg(storeFilePath()),
            openError.message});
    }
    return database;
}

// The working store, opened on first use; nullptr (after presenting the errors) when it
// cannot be opened. Nothing is kept after a failure, so the next call tries again.
StoreDatabase *LocalStore::database()
{
    if (db && db->isDamaged()) {
        const QString path = db->path();
        db.reset();
        const QString aside = StoreDatabase::moveAside(path);
        qCWarning(lcStore) << "Store file" << path << "is damaged; moved to" << aside
                           << "and starting an empty store";
    }
    if (!db) {
        db = openStore();
        if (!db) {
            present(StoreError{
                ErrorDomain, ErrorStoreInit,
                QCoreApplication::translate("LocalStore", "Failed to initialize the store"),
                QCoreApplication::translate("LocalStore",
                                            "There was an error building up the data file.")});
            return nullptr;
        }
        if (statementTrace)
            db->setTrace(statementTrace);
    }
    return db.get();
}

void LocalStore::setStatementTrace(StatementTrace trace)
{
    statementTrace = std::move(trace);
    if (db)
        db->setTrace(statementTrace);
}

QList<DeviceModel> LocalStore::sortedRecords(bool (*keep)(int kind))
{
    QList<DeviceModel> records = allDeviceRecords();
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [keep](const DeviceModel &r) { return !keep(r.lumrikDType.value_or(-1)); }),
        records.end());
    std::stable_sort(records.begin(), records.end(), recordLessThan);
    return records;
}

bool LocalStore::ensureOpen()
{
    return database() != nullptr;
}

void LocalStore::updateInsertOrDeletePush(const QJsonObject &push)
{
    const QJsonValue idenValue = push.value(QLatin1String("iden"));
    if (!idenValue.isString())
        return;
    StoreDatabase *store = database();
    if (!store || !store->beginWrite())
        return;
    if (activeOf(push)) {
        PushModel model;
        model.copyFromJson(push);
        PushTable::upsert(*store, model);
    } else {
        PushTable::remove(*store, idenValue.toString());
    }
}

void LocalStore::updateInsertOrDeleteDevice(const QJsonObject &object, int kind)
{
    const QJsonValue idenValue = object.value(QLatin1String("iden"));
    if (!idenValue.isString())
        return;
    StoreDatabase *store = database();
    if (!store)
        return;
    const QString iden = idenValue.toString();
    std::optional<DeviceModel> record = DeviceTable::find(*store, iden);
    const bool active = activeOf(object);
    if (!record && !active)
        return;
    if (!store->beginWrite())
        return;
    if (!active) {
        DeviceTable::remove(*store, iden);
        return;
    }
    if (!record)
        record.emplace();
    record->copyFromJson(object, kind); // sets the kind, so a record can change kind
    DeviceTable::upsert(*store, *record);
}

bool LocalStore::save(const char *entityName)
{
    StoreDatabase *store = database();
    if (store && store->commit())
        return true;
    qCWarning(lcStore).noquote()
        << QStringLiteral("Couldn't save data to %1").arg(QLatin1String(entityName));
    return false;
}

bool LocalStore::savePushes()
{
    if (!save("PushModel"))
        return false;
    if (hub)
        emit hub->NotificationPushesUpdated();
    return true;
}

bool LocalStore::saveDevices()
{
    if (!save("DeviceModel"))
        return false;
    if (hub)
        emit hub->NotificationDevicesUpdated();
    return true;
}

void LocalStore::clearStores()
{
    db.reset(); // drops unsaved changes with the connection
    StoreDatabase::removeFiles(storeFilePath());
    if (hub) {
        emit hub->NotificationDevicesUpdated();
        emit hub->NotificationPushesUpdated();
    }
}

std::optional<DeviceModel> LocalStore::newestModifiedOfKind(int kind)
{
    StoreDatabase *store = database();
    if (!store)
        return std::nullopt;
    const QList<DeviceModel> found = DeviceTable::newestOfKind(*store, kind);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<PushModel> LocalStore::pushesModifiedAfter(double time)
{
    StoreDatabase *store = database();
    return store ? PushTable::modifiedAfter(*store, time) : QList<PushModel>();
}

std::optional<PushModel> LocalStore::pushWithIden(const QString &iden)
{
    StoreDatabase *store = database();
    if (!store)
        return std::nullopt;
    const QList<PushModel> found = PushTable::withIden(*store, iden);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

void LocalStore::setDownloadedFile(const QString &fileUrl, const QString &path)
{
    StoreDatabase *store = database();
    if (fileUrl.isEmpty() || !store || !store->beginWrite())
        return;
    {
        SqlStatement s(store->statement(SetDownloadSql));
        if (!s.isValid())
            return;
        s.bindText(1, fileUrl);
        s.bindText(2, path);
        store->check(s.step(), "download upsert");
    }
    save("Download");
}

QString LocalStore::downloadedFile(const QString &fileUrl)
{
    StoreDatabase *store = database();
    if (fileUrl.isEmpty() || !store)
        return QString();
    SqlStatement s(store->statement(DownloadSql));
    if (!s.isValid())
        return QString();
    s.bindText(1, fileUrl);
    const int rc = s.step();
    store->check(rc, "download path");
    return rc == SQLITE_ROW ? s.text(0) : QString();
}

QList<DeviceModel> LocalStore::pushTargets()
{
    return sortedRecords([](int kind) {
        return kind == RecordKindDevice || kind == RecordKindContact || kind == RecordKindChannel;
    });
}

QList<DeviceModel> LocalStore::listedRecords()
{
    return sortedRecords([](int kind) { return kind != RecordKindChannel; });
}

QList<DeviceModel> LocalStore::allDeviceRecords()
{
    StoreDatabase *store = database();
    return store ? DeviceTable::all(*store) : QList<DeviceModel>();
}

std::optional<PushModel> LocalStore::pushWithRowId(qint64 rowId)
{
    StoreDatabase *store = database();
    if (!store)
        return std::nullopt;
    const QList<PushModel> found = PushTable::withRowId(*store, rowId);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<qint64> LocalStore::rowIdOfPush(const QString &iden)
{
    StoreDatabase *store = database();
    return store ? PushTable::rowIdOf(*store, iden) : std::nullopt;
}

void LocalStore::prepareSearch()
{
    StoreDatabase *store = database();
    if (!store || store->searchIndex().isLoaded() || searchSlicesQueued)
        return;
    searchSlicesQueued = true;
    QTimer::singleShot(0, this, &LocalStore::loadSearchSlice);
}

void LocalStore::loadSearchSlice()
{
    searchSlicesQueued = false;
    // A clear since the last slice closed the store; it opens again only when used.
    if (!db || db->isDamaged())
        return;
    PushSearchIndex &index = db->searchIndex();
    if (index.isLoaded() || !index.loadSlice(*db, SearchSliceRows) || index.isLoaded())
        return;
    searchSlicesQueued = true;
    QTimer::singleShot(0, this, &LocalStore::loadSearchSlice);
}

PushList LocalStore::filteredPushes(const QString &searchText,
                                    const std::optional<DeviceModel> &selected)
{
    StoreDatabase *store = database();
    if (!store)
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
    return PushList(PushTable::filtered(*store, folded, kind, value), this);
}
