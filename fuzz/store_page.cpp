// A listing page from the service, copied into a store in a temporary folder: the members
// "pushes", "devices", "contacts", "grants", "subscriptions" and "channels" as the listings hand
// them over, one save each, then the store's queries. A string member "search" is used as the
// search text of the pushes list.

#include "EventHub.h"
#include "FuzzSupport.h"
#include "LocalStore.h"
#include "PushTable.h"
#include "RecordKind.h"
#include "TextFolder.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <array>
#include <memory>
#include <optional>

namespace {

struct Collection {
    const char *member;
    RecordKind kind;
};

const std::array<Collection, 5> Collections = {{
    {"devices", RecordKindDevice},
    {"contacts", RecordKindContact},
    {"grants", RecordKindGrant},
    {"subscriptions", RecordKindSubscription},
    {"channels", RecordKindChannel},
}};

std::unique_ptr<QTemporaryDir> folder;

// The store keeps text as UTF-8: what it gives back is the text after that trip.
QString stored(const QString &text)
{
    return text.isNull() ? text : QString::fromUtf8(text.toUtf8());
}

PushModel storedForm(PushModel p)
{
    for (QString *text : {&p.iden,         &p.type,
                          &p.title,        &p.body,
                          &p.url,          &p.name,
                          &p.address,      &p.file_name,
                          &p.file_type,    &p.file_url,
                          &p.owner_iden,   &p.target_device_iden,
                          &p.sender_iden,  &p.sender_email,
                          &p.sender_name,  &p.sender_email_normalized,
                          &p.device_iden,  &p.receiver_iden,
                          &p.client_iden,  &p.receiver_email,
                          &p.channel_iden, &p.receiver_email_normalized})
        *text = stored(*text);
    if (p.items)
        p.items = QJsonDocument::fromJson(QJsonDocument(*p.items).toJson()).array();
    return p;
}

bool isActive(const QJsonObject &object)
{
    const QJsonValue active = object.value(QLatin1String("active"));
    return active.isBool() && active.toBool();
}

QList<QJsonObject> objectsOf(const QJsonObject &page, const char *member)
{
    QList<QJsonObject> objects;
    for (const QJsonValue &item : page.value(QLatin1String(member)).toArray()) {
        if (item.isObject())
            objects.append(item.toObject());
    }
    return objects;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    folder = FuzzSupport::scratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(FuzzSupport::bytes(data, size));
    if (!document.isObject())
        return 0;
    const QJsonObject page = document.object();

    EventHub hub;
    LocalStore store(folder->filePath(QStringLiteral("store")), &hub);
    // A search before the writes loads the search text, which the writes then keep current.
    store.filteredPushes(QStringLiteral("a"), std::nullopt);

    // What the store must hold afterwards: the last word on each iden wins.
    QHash<QString, std::optional<PushModel>> pushes;
    for (const QJsonObject &push : objectsOf(page, "pushes")) {
        store.updateInsertOrDeletePush(push);
        const QJsonValue iden = push.value(QLatin1String("iden"));
        if (!iden.isString())
            continue;
        std::optional<PushModel> model;
        if (isActive(push)) {
            model.emplace();
            model->copyFromJson(push);
        }
        pushes.insert(stored(iden.toString()), model);
    }
    store.savePushes();

    QHash<QString, bool> records;
    for (const Collection &collection : Collections) {
        for (const QJsonObject &record : objectsOf(page, collection.member)) {
            store.updateInsertOrDeleteDevice(record, collection.kind);
            const QJsonValue iden = record.value(QLatin1String("iden"));
            if (iden.isString())
                records.insert(stored(iden.toString()), isActive(record));
        }
    }
    store.saveDevices();

    // Every push reads back as it was received; a deleted one is gone.
    for (auto it = pushes.cbegin(); it != pushes.cend(); ++it) {
        const std::optional<PushModel> found = store.pushWithIden(it.key());
        FUZZ_CHECK(found.has_value() == it.value().has_value());
        if (found)
            FUZZ_CHECK(*found == storedForm(*it.value()));
    }
    QSet<QString> activeRecords;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (it.value())
            activeRecords.insert(it.key());
    }
    QSet<QString> storedRecords;
    for (const DeviceModel &record : store.allDeviceRecords())
        storedRecords.insert(record.iden);
    FUZZ_CHECK(storedRecords == activeRecords);

    // The search finds exactly the pushes whose folded text holds the folded search text,
    // newest first.
    const QJsonValue searchValue = page.value(QLatin1String("search"));
    const QString search = searchValue.isString() ? searchValue.toString() : QString();
    const PushList found = store.filteredPushes(search, std::nullopt);
    const QByteArray needle = TextFolder::fold(search).toUtf8();
    QSet<QString> expected;
    for (auto it = pushes.cbegin(); it != pushes.cend(); ++it) {
        if (it.value() && PushTable::searchText(*it.value()).toUtf8().contains(needle))
            expected.insert(it.key());
    }
    QSet<qint64> allFound;
    QSet<QString> foundIdens;
    std::optional<double> previous;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const PushModel push = found.at(i);
        FUZZ_CHECK(!foundIdens.contains(push.iden));
        foundIdens.insert(push.iden);
        allFound.insert(found.rowIds().at(i));
        if (i > 0 && push.created)
            FUZZ_CHECK(previous && *previous >= *push.created);
        previous = push.created;
    }
    FUZZ_CHECK(foundIdens == expected);

    // Narrowed to one record, the list holds no push the whole list lacks.
    const QList<DeviceModel> listed = store.listedRecords();
    for (qsizetype i = 0; i < qMin<qsizetype>(listed.size(), 8); ++i) {
        const PushList narrowed = store.filteredPushes(search, listed.at(i));
        for (const qint64 rowId : narrowed.rowIds())
            FUZZ_CHECK(allFound.contains(rowId));
    }
    store.pushTargets();
    store.pushesModifiedAfter(0);
    for (const Collection &collection : Collections)
        store.newestModifiedOfKind(collection.kind);

    store.clearStores();
    return 0;
}
