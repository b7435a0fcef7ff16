// Figures of the local store: upsert cost against bare SQLite, and the list queries over
// 100,000 pushes.

#include "BenchRegistry.h"
#include "BenchTimer.h"
#include "LocalStore.h"
#include "PushFixture.h"
#include "RecordKind.h"
#include "StoreSchema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

const char *const PushColumns[] = {
    "iden",
    "type",
    "dismissed",
    "created",
    "modified",
    "title",
    "body",
    "url",
    "name",
    "address",
    "items",
    "file_name",
    "file_type",
    "file_url",
    "owner_iden",
    "target_device_iden",
    "sender_iden",
    "sender_email",
    "sender_email_normalized",
    "sender_name",
    "receiver_iden",
    "receiver_email",
    "receiver_email_normalized",
    "device_iden",
    "client_iden",
    "channel_iden",
};
constexpr int PushColumnCount = sizeof(PushColumns) / sizeof(PushColumns[0]);

void ingestThroughStore(LocalStore &localStore, const QList<QJsonObject> &pushes)
{
    for (const QJsonObject &push : pushes)
        localStore.updateInsertOrDeletePush(push);
    localStore.savePushes();
}

// The same rows into the same table layout: one transaction, one prepared statement, values
// bound straight from the JSON objects.
double bareInsertMilliseconds(const QList<QJsonObject> &pushes, const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, StoreSchema::CreateSql, nullptr, nullptr, nullptr);
    QByteArray sql = "INSERT INTO pushes (";
    QByteArray values;
    for (int c = 0; c < PushColumnCount; ++c) {
        sql += QByteArray(c ? ", " : "") + PushColumns[c];
        values += c ? ", ?" : "?";
    }
    sql += ") VALUES (" + values + ")";

    const double ms = BenchTimer::milliseconds([&] {
        sqlite3_stmt *statement = nullptr;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        for (const QJsonObject &push : pushes) {
            for (int c = 0; c < PushColumnCount; ++c) {
                const QJsonValue v = push.value(QLatin1String(PushColumns[c]));
                if (v.isString()) {
                    const QByteArray utf8 = v.toString().toUtf8();
                    sqlite3_bind_text(statement, c + 1, utf8.constData(), int(utf8.size()),
                                      SQLITE_TRANSIENT);
                } else if (v.isBool()) {
                    sqlite3_bind_int(statement, c + 1, v.toBool());
                } else if (v.isDouble()) {
                    sqlite3_bind_double(statement, c + 1, v.toDouble());
                } else if (v.isArray()) {
                    const QByteArray json =
                        QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
                    sqlite3_bind_text(statement, c + 1, json.constData(), int(json.size()),
                                      SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_null(statement, c + 1);
                }
            }
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_close(db);
    return ms;
}

void storeVsSqlite()
{
    const QList<QJsonObject> pushes = PushFixture::pushes(20000);
    QList<double> store, bare;
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir dir;
        LocalStore localStore(dir.filePath(QStringLiteral("store")), nullptr);
        localStore.ensureOpen();
        store.append(BenchTimer::milliseconds([&] { ingestThroughStore(localStore, pushes); }));
        localStore.clearStores();
        bare.append(bareInsertMilliseconds(pushes, dir.filePath(QStringLiteral("bare.sqlite"))));
    }
    const double storeMs = BenchTimer::median(store);
    const double bareMs = BenchTimer::median(bare);
    std::fprintf(stderr, "store upserts of 20000 pushes: %.1f ms, bare insert: %.1f ms\n", storeMs,
                 bareMs);
    BenchRegistry::report(QStringLiteral("store_vs_sqlite_ratio"), storeMs / bareMs,
                          QStringLiteral("ratio"));
}

void queries100k()
{
    constexpr int Count = 100000;
    constexpr int Runs = 21;
    QTemporaryDir dir;
    LocalStore localStore(dir.filePath(QStringLiteral("store")), nullptr);
    const QList<QJsonObject> pushes = PushFixture::pushes(Count);
    ingestThroughStore(localStore, pushes);
    const QJsonObject contact{{QStringLiteral("iden"), QStringLiteral("ujcontact")},
                              {QStringLiteral("active"), true},
                              {QStringLiteral("name"), QStringLiteral("Friend 7")},
                              {QStringLiteral("email"), PushFixture::contactEmail(7)}};
    localStore.updateInsertOrDeleteDevice(contact, RecordKindContact);
    localStore.saveDevices();
    const std::optional<DeviceModel> selected = localStore.pushTargets().first();

    qsizetype found = 0;
    const QString search = qEnvironmentVariableIsSet("LUMRIK_BENCH_SEARCH")
                               ? qEnvironmentVariable("LUMRIK_BENCH_SEARCH")
                               : QStringLiteral("Caf");
    const double searchMs = BenchTimer::medianMilliseconds(
        Runs, [&] { found = localStore.filteredPushes(search, std::nullopt).size(); });
    std::fprintf(stderr, "search \"%s\": %lld of %d pushes\n", qPrintable(search), qlonglong(found),
                 Count);
    BenchRegistry::report(QStringLiteral("search_100k_ms"), searchMs, QStringLiteral("ms"));

    const double filterMs = BenchTimer::medianMilliseconds(
        Runs, [&] { found = localStore.filteredPushes(QString(), selected).size(); });
    std::fprintf(stderr, "contact filter: %lld of %d pushes\n", qlonglong(found), Count);
    BenchRegistry::report(QStringLiteral("record_filter_100k_ms"), filterMs, QStringLiteral("ms"));

    const double after = pushes.at(Count - 11).value(QStringLiteral("modified")).toDouble();
    const double newMs = BenchTimer::medianMilliseconds(
        Runs, [&] { found = localStore.pushesModifiedAfter(after).size(); });
    std::fprintf(stderr, "modified after: %lld pushes\n", qlonglong(found));
    BenchRegistry::report(QStringLiteral("new_pushes_100k_ms"), newMs, QStringLiteral("ms"));

    localStore.clearStores();
}

const BenchRegistry::Registration ratioRegistration({QStringLiteral("store_vs_sqlite_ratio")},
                                                    &storeVsSqlite);
const BenchRegistry::Registration queryRegistration({QStringLiteral("search_100k_ms"),
                                                     QStringLiteral("record_filter_100k_ms"),
                                                     QStringLiteral("new_pushes_100k_ms")},
                                                    &queries100k);

} // namespace
