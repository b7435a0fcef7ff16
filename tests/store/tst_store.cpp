/*
 * Checks the local store against a real SQLite file in a temporary folder that is new for each
 * test. Updates in the form of JSON objects go in as inserts, overwrites or deletes and stay in an
 * open transaction; a save commits pushes and device records together and announces one of the two
 * through the event hub. The queries then read the result back, pending changes included. Errors
 * land in a recording presenter, where their number and order can be compared. Some tests go
 * around the store, with their own SQLite connection, file modes or a direct use of the search
 * index.
 */
#include "EventHub.h"
#include "LocalStore.h"
#include "PushSearchIndex.h"
#include "PushTable.h"
#include "RecordKind.h"
#include "StoreDatabase.h"
#include "StoreErrorPresenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Keeps the errors in the order they were presented, so a test can tell the specific error from
// the general one that follows it.
class RecordingPresenter : public StoreErrorPresenter
{
public:
    void presentError(const StoreError &error) override { errors.append(error); }
    QList<StoreError> errors;
};

// Text that does not parse gives an empty object, not a failure, so a slip in a literal shows up
// later as missing members.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The fixed members are written over the extra ones, so iden, active, created and modified in
// extra have no effect. A push that needs its own modified time, or none, is built with record().
QJsonObject push(const QString &iden, double created, const QJsonObject &extra = {})
{
    QJsonObject o = extra;
    o.insert(QStringLiteral("iden"), iden);
    o.insert(QStringLiteral("active"), true);
    o.insert(QStringLiteral("created"), created);
    o.insert(QStringLiteral("modified"), created);
    return o;
}

// Sets no times at all. It serves pushes as well as device records wherever created or modified
// must be absent, or active must be false.
QJsonObject record(const QString &iden, const QJsonObject &extra = {}, bool active = true)
{
    QJsonObject o = extra;
    o.insert(QStringLiteral("iden"), iden);
    o.insert(QStringLiteral("active"), active);
    return o;
}

// Keeps the order of the query, so comparing the result with a list checks the sorting as well as
// the content.
QStringList idens(const QList<PushModel> &pushes)
{
    QStringList out;
    for (const PushModel &p : pushes)
        out.append(p.iden);
    return out;
}

QStringList idens(const PushList &pushes)
{
    return idens(pushes.toList());
}

QStringList idens(const QList<DeviceModel> &records)
{
    QStringList out;
    for (const DeviceModel &r : records)
        out.append(r.iden);
    return out;
}

// An iden that is not stored gives a default DeviceModel. A test that expects empty fields
// therefore has to compare a filled one beside them, or a lost record would look the same.
DeviceModel storedRecord(LocalStore &store, const QString &iden)
{
    for (const DeviceModel &r : store.allDeviceRecords()) {
        if (r.iden == iden)
            return r;
    }
    return DeviceModel();
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and does so for each data row
// as well, so no row sees what another one stored. A slot ending in _data supplies the rows for
// the slot of the same name.
class TestStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultFolderFollowsXdgDataHome();
    void grantClient_data();
    void grantClient();
    void subscriptionChannelOverridesTopLevel();
    void updateEmptiesMissingKeys();
    void valuesKeepTheirReceivedForm();
    void wrongTypedMembersStoreEmpty();
    void displayNameAndTarget_data();
    void displayNameAndTarget();
    void upsertDecision_data();
    void upsertDecision();
    void recordChangesKind();
    void recordQueriesOrderByKindThenName();
    void newestModifiedOfKind();
    void pushesModifiedAfterIsStrictAndAscending();
    void pushWithIden();
    void filteredPushes_data();
    void filteredPushes();
    void searchFollowsUpdatesAndDeletes();
    void searchTextLoadsInSlicesAroundWrites();
    void saveIsOneTransaction();
    void savePostsItsNotificationOnly();
    void failedSaveOnAFullDisk();
    void clearStoresEmptiesAndPostsBoth();
    void filesAreTheUsersAlone_data();
    void filesAreTheUsersAlone();
    void folderBlockedByFile();
    void storeFileCannotBeOpened();
    void damagedFileIsMovedAside();
    void olderSchemaVersions_data();
    void olderSchemaVersions();

private:
    // Valid only between useFolder() and the reset of m_store. A test that closes the store itself
    // has to call useFolder() before using this again.
    LocalStore &store() { return *m_store; }
    // A fresh store over the folder, reporting to the recording presenter.
    void useFolder(const QString &folder);

    // The presenter and the hub are declared before the store, which is given pointers to both.
    // Members are destroyed in reverse order, so the store goes first and the pointers stay valid
    // for as long as it lives.
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingPresenter m_presenter;
    EventHub m_hub;
    std::unique_ptr<LocalStore> m_store;
};

void TestStore::useFolder(const QString &folder)
{
    // The new store is built before the assignment destroys the old one. A test that opens the
    // same folder a second time resets m_store first, so that two stores never share the file.
    m_store = std::make_unique<LocalStore>(folder, &m_hub);
    m_store->setErrorPresenter(&m_presenter);
}

void TestStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The presenter belongs to the test object and lives through all tests, so errors left by the
    // one before are dropped here.
    m_presenter.errors.clear();
    // A folder that does not exist yet: opening creates it.
    useFolder(m_dir->filePath(QStringLiteral("a/lumrik")));
}

void TestStore::cleanup()
{
    // The order matters: the store is cleared and closed while its folder still exists, and only
    // then does the temporary folder go. The clear also posts to the hub, after the test function
    // has returned, so receivers connected by a test must be gone by then.
    m_store->clearStores();
    m_store.reset();
    m_dir.reset();
}

void TestStore::defaultFolderFollowsXdgDataHome()
{
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    // The variable holds for the whole process. Pointing it at the temporary folder keeps the test
    // away from the user's own data, and the old value is put back at the end.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->path()));
    QCOMPARE(LocalStore::defaultApplicationFilesDirectory(),
             m_dir->filePath(QStringLiteral("lumrik")));
    useFolder(LocalStore::defaultApplicationFilesDirectory());
    QCOMPARE(store().storeFilePath(), m_dir->filePath(QStringLiteral("lumrik/Lumrik.storedata")));
    qputenv("XDG_DATA_HOME", old);
}

void TestStore::grantClient_data()
{
    // Undefined stands for a member that is left out, because a JSON object cannot hold an
    // undefined value. The test function leaves out the insert for that row.
    QTest::addColumn<QJsonValue>("client");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("clientIden");
    QTest::addColumn<QString>("imageUrl");

    const QJsonObject client =
        json(R"({"iden":"c2","name":"New client","image_url":"http://i/c2"})");
    // Only an object under client replaces the client fields, and its name wins over the top-level
    // name. A string, null or nothing leaves client_iden at c1 from the first update, while the
    // name still comes from the top level.
    QTest::newRow("object overrides") << QJsonValue(client) << QStringLiteral("New client")
                                      << QStringLiteral("c2") << QStringLiteral("http://i/c2");
    QTest::newRow("string keeps client_iden")
        << QJsonValue(QStringLiteral("c2")) << QStringLiteral("Top name") << QStringLiteral("c1")
        << QString();
    QTest::newRow("null keeps client_iden")
        << QJsonValue(QJsonValue::Null) << QStringLiteral("Top name") << QStringLiteral("c1")
        << QString();
    QTest::newRow("absent keeps client_iden")
        << QJsonValue(QJsonValue::Undefined) << QStringLiteral("Top name") << QStringLiteral("c1")
        << QString();
}

void TestStore::grantClient()
{
    QFETCH(QJsonValue, client);
    QFETCH(QString, name);
    QFETCH(QString, clientIden);
    QFETCH(QString, imageUrl);

    // The grant is first stored with client c1, so the second update has something to keep or
    // replace.
    store().updateInsertOrDeleteDevice(
        record(QStringLiteral("g1"), json(R"({"client":{"iden":"c1","name":"Old client"}})")),
        RecordKindGrant);
    store().saveDevices();

    QJsonObject update = record(QStringLiteral("g1"), json(R"({"name":"Top name"})"));
    if (!client.isUndefined())
        update.insert(QStringLiteral("client"), client);
    store().updateInsertOrDeleteDevice(update, RecordKindGrant);
    store().saveDevices();

    // For the string row the second update is a top-level name with client set to the text c2. The
    // stored grant then has the name Top name, still has client_iden c1, and has no image.
    const DeviceModel grant = storedRecord(store(), QStringLiteral("g1"));
    QCOMPARE(grant.name, name);
    QCOMPARE(grant.client_iden, clientIden);
    QCOMPARE(grant.image_url, imageUrl);
    QCOMPARE(grant.displayName(), name);
}

void TestStore::subscriptionChannelOverridesTopLevel()
{
    // Each member that occurs both at the top level and inside channel has a different value in
    // each place, so the checks below show which one was taken. The channel's own iden goes to
    // channel_iden and leaves the record's iden s1 alone.
    store().updateInsertOrDeleteDevice(
        record(QStringLiteral("s1"), json(R"({"name":"top", "tag":"toptag", "description":"top d",
            "image_url":"http://i/top",
            "channel":{"iden":"ch1","name":"Weather","tag":"weather","description":"Daily",
                       "image_url":"http://i/w"}})")),
        RecordKindSubscription);
    store().saveDevices();

    const DeviceModel s = storedRecord(store(), QStringLiteral("s1"));
    QCOMPARE(s.channel_iden, QStringLiteral("ch1"));
    QCOMPARE(s.name, QStringLiteral("Weather"));
    QCOMPARE(s.tag, QStringLiteral("weather"));
    QCOMPARE(s.my_description, QStringLiteral("Daily"));
    QCOMPARE(s.image_url, QStringLiteral("http://i/w"));
    // A subscription cannot be pushed to, so it has the fixed text as its target even though the
    // channel has a tag.
    QCOMPARE(s.targetIdentifier(), QStringLiteral("unknown"));
}

void TestStore::updateEmptiesMissingKeys()
{
    // An update replaces the whole record and is not merged into it: a member that is missing from
    // the second object is emptied just like one that is null. Both kinds of entry are checked,
    // and the push goes the same way.
    store().updateInsertOrDeleteDevice(
        record(QStringLiteral("d1"), json(R"({"nickname":"Phone","model":"X","has_sms":true,
            "created":1.5,"modified":2.5})")),
        RecordKindDevice);
    store().updateInsertOrDeletePush(
        push(QStringLiteral("p1"), 10, json(R"({"title":"T","body":"B"})")));
    store().saveDevices();

    store().updateInsertOrDeleteDevice(
        record(QStringLiteral("d1"), json(R"({"model":"Y","nickname":null})")), RecordKindDevice);
    store().updateInsertOrDeletePush(push(QStringLiteral("p1"), 10, json(R"({"body":"B2"})")));
    store().saveDevices();

    const DeviceModel d = storedRecord(store(), QStringLiteral("d1"));
    QVERIFY(d.nickname.isNull());
    QCOMPARE(d.model, QStringLiteral("Y"));
    QVERIFY(!d.has_sms);
    QVERIFY(!d.created);
    // The display name of a device is its nickname alone; the model Y is not used in its place.
    QVERIFY(d.displayName().isNull());

    const auto p = store().pushWithIden(QStringLiteral("p1"));
    QVERIFY(p);
    QVERIFY(p->title.isNull());
    QCOMPARE(p->body, QStringLiteral("B2"));
    // The search copy has to lose the old title as well. The search ignores case and the new body
    // B2 has no t in it, so any hit would come from the old text.
    QCOMPARE(store().filteredPushes(QStringLiteral("T"), std::nullopt).size(), 0);
}

void TestStore::valuesKeepTheirReceivedForm()
{
    store().updateInsertOrDeleteDevice(
        record(QStringLiteral("d1"),
               json(R"({"app_version":8123,"pushable":false,"nickname":""})")),
        RecordKindDevice);
    store().updateInsertOrDeleteDevice(
        record(QStringLiteral("d2"), json(R"({"app_version":1.25})")), RecordKindDevice);
    const QJsonObject list = json(R"({"type":"list","dismissed":false,"modified":1700000000.123456,
        "items":[{"text":"milk","checked":true},{"text":"Brot","checked":false,"extra":[1,2.5]}]})");
    // push() sets modified to 1 over the value in the list. The second write uses record(), which
    // leaves the list's own time in place and carries no created at all, so the stored created has
    // to be emptied.
    store().updateInsertOrDeletePush(push(QStringLiteral("p1"), 1, list));
    store().updateInsertOrDeletePush(record(QStringLiteral("p1"), list)); // "created" now absent
    store().savePushes();

    const DeviceModel d1 = storedRecord(store(), QStringLiteral("d1"));
    QCOMPARE(d1.app_version, QJsonValue(qint64(8123)));
    // A whole number has to come back as a 64-bit integer and not as a double; the fraction 1.25
    // below stays a double.
    QCOMPARE(d1.app_version.toVariant().typeId(), QMetaType::LongLong);
    QCOMPARE(d1.pushable, std::optional<bool>(false));
    // An empty nickname was received as such and must not turn into null, which means that there
    // was none.
    QVERIFY(!d1.nickname.isNull() && d1.nickname.isEmpty());
    QCOMPARE(storedRecord(store(), QStringLiteral("d2")).app_version, QJsonValue(1.25));

    const auto p = store().pushWithIden(QStringLiteral("p1"));
    QVERIFY(p);
    QCOMPARE(p->items, std::optional<QJsonArray>(list.value(QStringLiteral("items")).toArray()));
    // Compared as optionals, the two doubles have to be exactly equal; QCOMPARE allows a small
    // difference only between plain doubles. The fraction of the time therefore has to survive
    // storage in full.
    QCOMPARE(p->modified, std::optional<double>(1700000000.123456));
    QCOMPARE(p->dismissed, std::optional<bool>(false));
    QVERIFY(!p->created);
}

void TestStore::wrongTypedMembersStoreEmpty()
{
    // A member with the wrong JSON type is treated as absent and the rest of the object is still
    // stored. Here only iden, active and type are usable, and the push must exist with its type
    // set and everything else empty.
    store().updateInsertOrDeletePush(
        record(QStringLiteral("bad"),
               json(R"({"title":5,"created":"x","modified":"y","dismissed":"yes","items":{"a":1},
                 "body":["b"],"type":"note","url":null})")));
    // This push shares the transaction with the malformed one, which must not keep it from being
    // saved.
    store().updateInsertOrDeletePush(push(QStringLiteral("good"), 2));
    // The same rule holds inside client: its iden is a number and is dropped, while its name is a
    // string and is still taken. The number 1 does not count as a boolean for pushable.
    store().updateInsertOrDeleteDevice(
        record(QStringLiteral("d1"), json(R"({"nickname":7,"app_version":"1.0","pushable":1,
            "client":{"iden":3,"name":"Client"}})")),
        RecordKindGrant);
    store().savePushes();

    const auto bad = store().pushWithIden(QStringLiteral("bad"));
    QVERIFY(bad);
    QVERIFY(bad->title.isNull() && bad->body.isNull() && bad->url.isNull());
    QVERIFY(!bad->created && !bad->modified && !bad->dismissed && !bad->items);
    QCOMPARE(bad->type, QStringLiteral("note"));
    QVERIFY(store().pushWithIden(QStringLiteral("good")));

    const DeviceModel d = storedRecord(store(), QStringLiteral("d1"));
    QVERIFY(d.nickname.isNull());
    QVERIFY(d.app_version.isUndefined());
    QVERIFY(!d.pushable);
    QVERIFY(d.client_iden.isNull());
    QCOMPARE(d.name, QStringLiteral("Client"));
}

void TestStore::displayNameAndTarget_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("target");
    // The test function gives every kind the same JSON with all members filled, so each row shows
    // which member that kind picks. A device is addressed by its iden, a contact by its email and
    // a channel by its tag.
    QTest::newRow("device") << int(RecordKindDevice) << QStringLiteral("nick")
                            << QStringLiteral("i1");
    QTest::newRow("contact") << int(RecordKindContact) << QStringLiteral("name")
                             << QStringLiteral("e@x");
    QTest::newRow("grant") << int(RecordKindGrant) << QStringLiteral("name")
                           << QStringLiteral("unknown");
    QTest::newRow("subscription") << int(RecordKindSubscription) << QStringLiteral("name")
                                  << QStringLiteral("unknown");
    QTest::newRow("channel") << int(RecordKindChannel) << QStringLiteral("name")
                             << QStringLiteral("tg");
}

void TestStore::displayNameAndTarget()
{
    QFETCH(int, kind);
    QFETCH(QString, displayName);
    QFETCH(QString, target);
    DeviceModel r;
    // Filled straight from JSON without a store, as both answers depend on the model's fields and
    // kind alone.
    r.copyFromJson(
        json(R"({"iden":"i1","nickname":"nick","name":"name","email":"e@x","tag":"tg"})"), kind);
    QCOMPARE(r.displayName(), displayName);
    QCOMPARE(r.targetIdentifier(), target);
}

void TestStore::upsertDecision_data()
{
    QTest::addColumn<bool>("forPushes");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QJsonValue>("iden");
    QTest::addColumn<QJsonValue>("active");
    QTest::addColumn<bool>("storedAfter");
    QTest::addColumn<QString>("nameAfter");

    // Pushes and device records have to follow the same rules, so each case is added once for
    // either. Only a boolean true counts as active: false, a missing member and the number 1 all
    // delete an existing record and insert nothing.
    for (bool forPushes : {false, true}) {
        const char *entity = forPushes ? "push" : "record";
        const QJsonValue iden(QStringLiteral("x1"));
        // The return type is spelled out because deduction would drop the reference, and a
        // QTestData cannot be copied. The entity in front keeps the row names of the two rounds
        // apart.
        auto row = [&](const char *what) -> QTestData & {
            return QTest::addRow("%s: %s", entity, what);
        };
        row("exists, active: overwritten")
            << forPushes << true << iden << QJsonValue(true) << true << QStringLiteral("new");
        row("exists, inactive: deleted")
            << forPushes << true << iden << QJsonValue(false) << false << QString();
        row("exists, active absent: deleted")
            << forPushes << true << iden << QJsonValue(QJsonValue::Undefined) << false << QString();
        row("exists, active not boolean: deleted")
            << forPushes << true << iden << QJsonValue(1) << false << QString();
        row("new, active: inserted")
            << forPushes << false << iden << QJsonValue(true) << true << QStringLiteral("new");
        row("new, inactive: nothing")
            << forPushes << false << iden << QJsonValue(false) << false << QString();
        // An update without a string as its iden is ignored entirely. With active false, a record
        // that stays as old shows that no delete took place either.
        row("numeric iden: nothing") << forPushes << true << QJsonValue(7) << QJsonValue(false)
                                     << true << QStringLiteral("old");
        row("missing iden: nothing") << forPushes << true << QJsonValue(QJsonValue::Undefined)
                                     << QJsonValue(false) << true << QStringLiteral("old");
    }
}

void TestStore::upsertDecision()
{
    QFETCH(bool, forPushes);
    QFETCH(bool, exists);
    QFETCH(QJsonValue, iden);
    QFETCH(QJsonValue, active);
    QFETCH(bool, storedAfter);
    QFETCH(QString, nameAfter);

    auto apply = [this, forPushes](const QJsonObject &o) {
        if (forPushes)
            store().updateInsertOrDeletePush(o);
        else
            store().updateInsertOrDeleteDevice(o, RecordKindContact);
    };
    if (exists)
        apply(record(QStringLiteral("x1"), json(R"({"name":"old"})")));
    // A second record that no update names. It has to survive every row, which shows that a delete
    // touches only its own iden.
    apply(record(QStringLiteral("other"), json(R"({"name":"other"})")));
    // One save commits both tables, so the same call serves the rows for pushes.
    store().saveDevices();

    QJsonObject update = json(R"({"name":"new"})");
    // An undefined value marks a member to be left out of the update, as the rows for a missing
    // iden or active need.
    if (!iden.isUndefined())
        update.insert(QStringLiteral("iden"), iden);
    if (!active.isUndefined())
        update.insert(QStringLiteral("active"), active);
    apply(update);
    apply(update); // delivered twice: still at most one record
    store().saveDevices();

    QString name;
    int count = 0;
    if (forPushes) {
        // An empty search text and no selection return every push, so the size is the number
        // stored.
        const QList<PushModel> all = store().filteredPushes(QString(), std::nullopt).toList();
        count = all.size();
        for (const PushModel &p : all) {
            if (p.iden == QLatin1String("x1"))
                name = p.name;
        }
    } else {
        const QList<DeviceModel> all = store().allDeviceRecords();
        count = all.size();
        for (const DeviceModel &r : all) {
            if (r.iden == QLatin1String("x1"))
                name = r.name;
        }
    }
    // The record named other always counts for one, so the total is 2 when x1 is stored and 1 when
    // it is not. An update that was inserted twice would make it 3.
    QCOMPARE(count, storedAfter ? 2 : 1);
    QCOMPARE(name, nameAfter);
}

void TestStore::recordChangesKind()
{
    // A record is identified by its iden alone and not by iden and kind together, so the second
    // update turns the contact into a channel instead of adding a second record.
    store().updateInsertOrDeleteDevice(record(QStringLiteral("r1"), json(R"({"name":"A"})")),
                                       RecordKindContact);
    store().updateInsertOrDeleteDevice(record(QStringLiteral("r1"), json(R"({"name":"A"})")),
                                       RecordKindChannel);
    store().saveDevices();
    QCOMPARE(store().allDeviceRecords().size(), 1);
    QCOMPARE(storedRecord(store(), QStringLiteral("r1")).lumrikDType,
             std::optional<int>(RecordKindChannel));
    // Channels are not part of this list, so the record must have left it together with its old
    // kind.
    QVERIFY(store().listedRecords().isEmpty());
}

void TestStore::recordQueriesOrderByKindThenName()
{
    // The rows are deliberately out of order, so that neither the order of insertion nor that of
    // the idens gives the expected result. The sort name comes from the nickname for a device,
    // from client for a grant and from channel for a subscription.
    const struct {
        const char *iden;
        int kind;
        const char *json;
    } rows[] = {
        {"ch-b", RecordKindChannel, R"({"name":"beta"})"},
        {"c-zed", RecordKindContact, R"({"name":"Zed"})"},
        {"d-b", RecordKindDevice, R"({"nickname":"bravo"})"},
        {"s-a", RecordKindSubscription, R"({"channel":{"name":"alpha"}})"},
        {"c-emile", RecordKindContact, R"({"name":"émile"})"},
        {"d-a", RecordKindDevice, R"({"nickname":"Alpha"})"},
        {"g-x", RecordKindGrant, R"({"client":{"name":"X"}})"},
        {"c-adam", RecordKindContact, R"({"name":"ADAM"})"},
        {"ch-a", RecordKindChannel, R"({"name":"Alpha"})"},
        {"c-eve", RecordKindContact, R"({"name":"Eve"})"},
    };
    for (const auto &row : rows) {
        store().updateInsertOrDeleteDevice(record(QLatin1String(row.iden), json(row.json)),
                                           row.kind);
    }
    store().saveDevices();

    // Case-insensitive, by Unicode code point after case folding ("é" after "z").
    QCOMPARE(
        idens(store().pushTargets()),
        QStringList({QStringLiteral("d-a"), QStringLiteral("d-b"), QStringLiteral("c-adam"),
                     QStringLiteral("c-eve"), QStringLiteral("c-zed"), QStringLiteral("c-emile"),
                     QStringLiteral("ch-a"), QStringLiteral("ch-b")}));
    // Devices and contacts open both lists. Push targets end with the channels, while the listed
    // records have grants and subscriptions there, so each query returns 8 of the 10 records.
    QCOMPARE(
        idens(store().listedRecords()),
        QStringList({QStringLiteral("d-a"), QStringLiteral("d-b"), QStringLiteral("c-adam"),
                     QStringLiteral("c-eve"), QStringLiteral("c-zed"), QStringLiteral("c-emile"),
                     QStringLiteral("g-x"), QStringLiteral("s-a")}));
    QCOMPARE(store().allDeviceRecords().size(), 10);
}

void TestStore::newestModifiedOfKind()
{
    QVERIFY(!store().newestModifiedOfKind(RecordKindContact));
    store().updateInsertOrDeleteDevice(record(QStringLiteral("c1"), json(R"({"modified":5})")),
                                       RecordKindContact);
    store().updateInsertOrDeleteDevice(record(QStringLiteral("c2"), json(R"({"modified":9})")),
                                       RecordKindContact);
    // The device has the latest time of all, 99, and must not be returned for contacts, where c2
    // with 9 is the newest.
    store().updateInsertOrDeleteDevice(record(QStringLiteral("d1"), json(R"({"modified":99})")),
                                       RecordKindDevice);
    store().saveDevices();
    const auto newest = store().newestModifiedOfKind(RecordKindContact);
    QVERIFY(newest);
    QCOMPARE(newest->iden, QStringLiteral("c2"));
    // Records of other kinds are stored by now, yet a kind without any still gives an empty
    // result.
    QVERIFY(!store().newestModifiedOfKind(RecordKindChannel));
}

void TestStore::pushesModifiedAfterIsStrictAndAscending()
{
    // The number is written in its shortest form, so the idens are p3.5, p1.25 and p2. push() uses
    // the same number as the modified time.
    for (double t : {3.5, 1.25, 2.0})
        store().updateInsertOrDeletePush(push(QStringLiteral("p%1").arg(t), t));
    store().savePushes();
    // The bound itself is excluded: p1.25 was modified at exactly 1.25 and is left out. The other
    // two come oldest first, unlike the filtered list.
    QCOMPARE(idens(store().pushesModifiedAfter(1.25)),
             QStringList({QStringLiteral("p2"), QStringLiteral("p3.5")}));
    QVERIFY(store().pushesModifiedAfter(3.5).isEmpty());
    QCOMPARE(store().pushesModifiedAfter(0).size(), 3);
}

void TestStore::pushWithIden()
{
    store().updateInsertOrDeletePush(push(QStringLiteral("p1"), 1, json(R"({"title":"Hello"})")));
    store().savePushes();
    QCOMPARE(store().pushWithIden(QStringLiteral("p1"))->title, QStringLiteral("Hello"));
    // Idens are compared with case, in contrast to search texts.
    QVERIFY(!store().pushWithIden(QStringLiteral("P1")));
}

void TestStore::filteredPushes_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("selected"); // iden of a record, or empty
    QTest::addColumn<QStringList>("expected");

    // Turns the short literals of the rows into the string list that the column needs. The idens
    // p1 to p7 and the record names refer to the data stored in filteredPushes().
    auto l = [](std::initializer_list<const char *> names) {
        QStringList out;
        for (const char *n : names)
            out.append(QLatin1String(n));
        return out;
    };
    QTest::newRow("everything, newest first")
        << QString() << QString() << l({"p7", "p6", "p5", "p4", "p3", "p2", "p1"});
    // A contact is matched by email on either side of a push: ann@x is the sender of p2 and the
    // receiver of p3.
    QTest::newRow("contact: sender or receiver") << QString() << "contact" << l({"p3", "p2"});
    QTest::newRow("device: target") << QString() << "device" << l({"p1"});
    QTest::newRow("grant: client") << QString() << "grant" << l({"p4"});
    QTest::newRow("subscription: channel") << QString() << "sub" << l({"p5"});
    // Choosing a channel adds no condition, so the result is the same as with nothing selected.
    QTest::newRow("channel: no condition")
        << QString() << "chan" << l({"p7", "p6", "p5", "p4", "p3", "p2", "p1"});
    // Most of the pushes have no email either. A missing email must not be taken as equal to
    // another missing one, or they would all match.
    QTest::newRow("contact without email matches nothing") << QString() << "noemail" << l({});
    // Case and accents are folded on both sides, so this finds Café in the title of p1 and the
    // plain cafe in the body of p2. The next row starts from the plain spelling and finds the same
    // two.
    QTest::newRow("upper case finds accented") << "CAFÉ" << QString() << l({"p2", "p1"});
    QTest::newRow("plain finds accented") << "cafe" << QString() << l({"p2", "p1"});
    QTest::newRow("in address and file name") << "RUE" << QString() << l({"p4", "p3"});
    QTest::newRow("text and contact") << "café"
                                      << "contact" << l({"p2"});
    // The capital sigma has two small forms, and the stored name ends in the final one. Both have
    // to fold to the same letter for p5 to be found.
    QTest::newRow("greek, final sigma") << "ΣΊΣΥΦΟΣ" << QString() << l({"p5"});
    QTest::newRow("cyrillic") << "МОСКВА" << QString() << l({"p6"});
    QTest::newRow("percent is literal") << "50%" << QString() << l({"p7"});
    QTest::newRow("underscore is literal") << "a_b" << QString() << l({});
    QTest::newRow("no match") << "zzz" << QString() << l({});
    QTest::newRow("short text") << "AB" << QString() << l({"p7"});
    // The text is looked for as one unbroken run. The row below has the same words in another
    // order and finds nothing.
    QTest::newRow("whole phrase") << "12 RUE DE LA PAIX" << QString() << l({"p3"});
    QTest::newRow("pieces in another order") << "rue de la paix 12" << QString() << l({});
    // None of the stored texts has a quote in it. If the quote were dropped or read as search
    // syntax, the remaining caf would find p1 and p2.
    QTest::newRow("quote is literal") << "\"caf" << QString() << l({});
    // If the text were cut off at the NUL, the rest would again find p1 and p2, so an empty result
    // shows that the whole text was used.
    QTest::newRow("NUL is literal") << QStringLiteral("caf") + QChar(0) << QString() << l({});
}

void TestStore::filteredPushes()
{
    QFETCH(QString, search);
    QFETCH(QString, selected);
    QFETCH(QStringList, expected);

    const QJsonObject records[] = {
        record(QStringLiteral("contact"), json(R"({"name":"Ann","email":"ann@x"})")),
        record(QStringLiteral("noemail"), json(R"({"name":"No"})")),
        record(QStringLiteral("device"), json(R"({"nickname":"Laptop"})")),
        record(QStringLiteral("grant"), json(R"({"client":{"iden":"cl1","name":"App"}})")),
        record(QStringLiteral("sub"), json(R"({"channel":{"iden":"chn1","name":"News"}})")),
        record(QStringLiteral("chan"), json(R"({"name":"Mine","tag":"mine"})")),
    };
    // Runs parallel to the records above: entry i is the kind of record i, so both arrays have to
    // be extended together.
    const int kinds[] = {RecordKindContact, RecordKindContact,      RecordKindDevice,
                         RecordKindGrant,   RecordKindSubscription, RecordKindChannel};
    for (int i = 0; i < 6; ++i)
        store().updateInsertOrDeleteDevice(records[i], kinds[i]);

    const char *pushes[] = {
        R"({"title":"Café au lait","target_device_iden":"device"})",
        R"({"body":"un cafe noir","sender_email":"ann@x"})",
        R"({"address":"12 Rue de la Paix","receiver_email":"ann@x"})",
        R"({"file_name":"rue.png","client_iden":"cl1"})",
        R"({"name":"σίσυφος","channel_iden":"chn1"})",
        R"({"body":"Москва"})",
        R"({"title":"50% off","body":"ab"})",
    };
    // Push i gets the iden p followed by i + 1 and the created time 100 + i. p1 has 100 and p7 has
    // 106, which is why the expected lists run from p7 down.
    for (int i = 0; i < 7; ++i)
        store().updateInsertOrDeletePush(
            push(QStringLiteral("p%1").arg(i + 1), 100 + i, json(pushes[i])));
    store().savePushes();

    // Stays empty when the row names no record, which means no filter by record at all.
    std::optional<DeviceModel> selection;
    if (!selected.isEmpty())
        selection = storedRecord(store(), selected);
    QCOMPARE(idens(store().filteredPushes(search, selection)), expected);
}

void TestStore::searchFollowsUpdatesAndDeletes()
{
    // Always writes the same iden with a new title, so each call after the first is an overwrite
    // of p1.
    const auto titled = [](const char *title) {
        return push(QStringLiteral("p1"), 1,
                    QJsonObject{{QStringLiteral("title"), QString::fromUtf8(title)}});
    };
    store().updateInsertOrDeletePush(titled("Grüße aus Köln"));
    store().updateInsertOrDeletePush(push(QStringLiteral("p2"), 2, json(R"({"body":"koln"})")));
    store().savePushes();
    // Finds Köln in the title of p1 and koln in the body of p2. It runs before the later writes on
    // purpose, as the search has been used once by then.
    QCOMPARE(store().filteredPushes(QStringLiteral("KÖLN"), std::nullopt).size(), 2);
    // Writes after the first search reach the search too.
    store().updateInsertOrDeletePush(titled("Ticket nach Berlin"));
    store().updateInsertOrDeletePush(titled("Ticket nach Berlin")); // unchanged text
    for (int i = 0; i < 200; ++i) { // enough rewrites to make the search copy compact itself
        store().updateInsertOrDeletePush(push(
            QStringLiteral("p3"), 3,
            QJsonObject{{QStringLiteral("body"), QStringLiteral("draft %1 ").arg(i).repeated(8)}}));
    }
    store().savePushes();
    QCOMPARE(idens(store().filteredPushes(QStringLiteral("DRAFT 199"), std::nullopt)),
             QStringList({QStringLiteral("p3")}));
    // Each rewrite replaces the text of p3, so only the last one, number 199, may be found. A hit
    // for 198 would mean that an old text was left behind in the search.
    QVERIFY(store().filteredPushes(QStringLiteral("draft 198"), std::nullopt).isEmpty());
    // p1 no longer mentions Köln and only p2 is left; the search below finds p1 under its new
    // title.
    QCOMPARE(idens(store().filteredPushes(QStringLiteral("KÖLN"), std::nullopt)),
             QStringList({QStringLiteral("p2")}));
    QCOMPARE(idens(store().filteredPushes(QStringLiteral("berlin"), std::nullopt)),
             QStringList({QStringLiteral("p1")}));
    // With active false this is a delete, and the text has to leave the search along with the
    // push.
    store().updateInsertOrDeletePush(record(QStringLiteral("p1"), {}, false));
    store().savePushes();
    QVERIFY(store().filteredPushes(QStringLiteral("berlin"), std::nullopt).isEmpty());
    QCOMPARE(store().filteredPushes(QStringLiteral("koln"), std::nullopt).size(), 1);
}

// The search text read a slice at a time while the store is written: rows rewritten or
// removed on either side of the slices read so far, and a new row, all come out right.
void TestStore::searchTextLoadsInSlicesAroundWrites()
{
    // Works on the database without a LocalStore, because the size of each slice has to be chosen
    // by the test.
    auto db = StoreDatabase::open(m_dir->filePath(QStringLiteral("slices.storedata")), nullptr);
    QVERIFY(db);
    // Called many times before the commit, so beginWrite() has to accept a transaction that is
    // already open. The iden and the created time both come from n, and an existing iden is
    // overwritten.
    auto write = [&](int n, const char *body) {
        PushModel model;
        model.copyFromJson(push(QStringLiteral("p%1").arg(n), n,
                                {{QStringLiteral("body"), QString::fromUtf8(body)}}));
        return db->beginWrite() && PushTable::upsert(*db, model);
    };
    // Odd rows start as harbour and even rows as field: 1, 3, 5 and 7 against 2, 4, 6 and 8.
    for (int n = 1; n <= 8; ++n) // row id n
        QVERIFY(write(n, n % 2 ? "harbour" : "field"));
    QVERIFY(db->commit());
    PushSearchIndex &index = db->searchIndex();
    auto found = [&](const char *text) {
        return index.search(QByteArray(text), nullptr);
    };

    QVERIFY(index.loadSlice(*db, 4)); // rows 1 to 4
    QVERIFY(index.isLoading());
    // Rows 2 and 3 were already read and swap their texts, so the index has to take these writes
    // in. Rows 5 and 6 lie ahead of the slice: one is removed and the other changed before it is
    // read. Row 9 is new and lies behind everything.
    QVERIFY(write(2, "harbour"));
    QVERIFY(write(3, "field"));
    QVERIFY(PushTable::remove(*db, QStringLiteral("p5")));
    QVERIFY(write(6, "harbour"));
    QVERIFY(write(9, "harbour"));
    QVERIFY(index.loadSlice(*db, 2)); // rows 6 and 7
    QVERIFY(index.isLoading());
    // Row 7 was read by the slice just before and is changed after it, so its first text must not
    // remain.
    QVERIFY(write(7, "field"));
    QVERIFY(index.load(*db)); // the rest
    QVERIFY(index.isLoaded());
    // Rows 2, 6 and 9 were written as harbour and row 1 still has its first text. Rows 3 and 7
    // became field, rows 4 and 8 began that way, and row 5 is gone. The highest row id comes first
    // in both lists.
    QCOMPARE(found("harbour"), (QList<qint64>{9, 6, 2, 1}));
    QCOMPARE(found("field"), (QList<qint64>{8, 7, 4, 3}));
    QVERIFY(db->commit());
    // The commit must not change what the search finds.
    QCOMPARE(found("harbour"), (QList<qint64>{9, 6, 2, 1}));
}

void TestStore::saveIsOneTransaction()
{
    // Opens the store at once, so that the file and its tables are there for the second
    // connection.
    QVERIFY(store().ensureOpen());
    store().updateInsertOrDeletePush(push(QStringLiteral("p1"), 1));
    store().updateInsertOrDeleteDevice(record(QStringLiteral("d1")), RecordKindDevice);

    // Another connection, as a later process would see the file.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(store().storeFilePath()).constData(), &other,
                             SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    // Returns -1 when the query gives no row, which keeps a failed query apart from a table that
    // is empty.
    auto count = [other](const char *sql) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(other, sql, -1, &s, nullptr);
        const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    };
    // The other connection sees only committed data, so a sum of 0 shows that both writes are
    // still pending.
    QCOMPARE(count("SELECT count(*) FROM pushes") + count("SELECT count(*) FROM devices"), 0);
    // The own queries already see the pending changes.
    QCOMPARE(store().allDeviceRecords().size(), 1);
    // Commits the push as well as the device record, although the name speaks only of devices. The
    // sum below goes from 0 to 2 in one step.
    store().saveDevices();
    QCOMPARE(count("SELECT count(*) FROM pushes") + count("SELECT count(*) FROM devices"), 2);
    // Closed before cleanup() clears the store and removes its files.
    sqlite3_close(other);
}

void TestStore::savePostsItsNotificationOnly()
{
    // The spies are in place before the first save, so their sizes count every announcement from
    // the start of the test.
    QSignalSpy pushes(&m_hub, &EventHub::NotificationPushesUpdated);
    QSignalSpy devices(&m_hub, &EventHub::NotificationDevicesUpdated);
    store().savePushes(); // nothing pending: still announced
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(devices.size(), 0);
    store().updateInsertOrDeletePush(push(QStringLiteral("p1"), 1));
    // The call decides which notification is posted, not what was written: the pending push is
    // committed here but only the devices are announced.
    store().saveDevices(); // saves the push too
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(devices.size(), 1);
    QVERIFY(store().pushWithIden(QStringLiteral("p1")));
}

void TestStore::failedSaveOnAFullDisk()
{
    store().updateInsertOrDeletePush(push(QStringLiteral("kept"), 1));
    store().savePushes();
    // SQLite appends committed pages to this write-ahead log next to the main file. Its present
    // size is the base for the limit below, so a first save has to have created it.
    const QString log = store().storeFilePath() + QStringLiteral("-wal");
    QVERIFY(QFileInfo::exists(log));

    // A file size limit just above the log stands in for a full disk: the commit of the next
    // listing cannot write its pages.
    rlimit previous{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit tight = previous;
    // Leaves room for 4096 more bytes in the log, while the 100 bodies of 2000 characters need at
    // least 200000. The commit therefore has to fail partway.
    tight.rlim_cur = rlim_t(QFileInfo(log).size() + 4096);
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, as it would on a full disk.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const QString body(2000, QLatin1Char('x'));
    for (int i = 0; i < 100; ++i)
        store().updateInsertOrDeletePush(
            push(QStringLiteral("new%1").arg(i), 10 + i, {{QStringLiteral("body"), body}}));
    // Created after the first save, so it counts only the announcements from the failing save
    // onwards.
    QSignalSpy announced(&m_hub, &EventHub::NotificationPushesUpdated);
    // The warning is expected here; Qt Test reports a failure if the save does not print it.
    QTest::ignoreMessage(QtWarningMsg, "Couldn't save data to PushModel");
    store().savePushes();
    // The limit and the signal handler hold for the whole process. They are put back before the
    // next check, because a check that fails returns from the function at once.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    QCOMPARE(announced.size(), 0);

    // Nothing half-written: the last saved state, or the whole listing once there is room.
    store().savePushes();
    // Either the failed listing was dropped and only kept is left, or this save completed it and
    // all 101 are there. Any number in between would be a listing saved in part.
    const QStringList stored = idens(store().pushesModifiedAfter(0));
    QVERIFY2(stored.size() == 1 || stored.size() == 101, qPrintable(stored.join(u' ')));
    QCOMPARE(stored.first(), QStringLiteral("kept"));
    // The search sees what the file holds.
    QCOMPARE(store().filteredPushes(QStringLiteral("xxx"), std::nullopt).size(), stored.size() - 1);

    // The store takes the next listing as usual.
    for (int i = 0; i < 100; ++i)
        store().updateInsertOrDeletePush(
            push(QStringLiteral("new%1").arg(i), 10 + i, {{QStringLiteral("body"), body}}));
    store().savePushes();
    // Two saves have succeeded since the spy was created, the retry and this one; the failed save
    // announced nothing.
    QCOMPARE(announced.size(), 2);
    // The second listing has the same idens, so it overwrites what may already be there: 100 new
    // pushes and kept.
    QCOMPARE(store().pushesModifiedAfter(0).size(), 101);
}

void TestStore::clearStoresEmptiesAndPostsBoth()
{
    store().updateInsertOrDeletePush(push(QStringLiteral("p1"), 1));
    store().updateInsertOrDeleteDevice(record(QStringLiteral("d1")), RecordKindDevice);
    store().savePushes();
    // Left in the open transaction on purpose: the clear has to discard pending changes as well as
    // saved ones.
    store().updateInsertOrDeletePush(push(QStringLiteral("p2"), 2)); // unsaved

    QStringList order;
    auto *center = &m_hub;
    // Ends both connections when the test returns. The lambdas refer to the local list, and
    // cleanup() clears the store again on the same hub, which would otherwise call them after the
    // list is gone. It is declared after the list and so is destroyed before it.
    QObject context;
    connect(center, &EventHub::NotificationDevicesUpdated, &context,
            [&] { order.append(QStringLiteral("devices")); });
    connect(center, &EventHub::NotificationPushesUpdated, &context,
            [&] { order.append(QStringLiteral("pushes")); });
    store().clearStores();
    QCOMPARE(order, QStringList({QStringLiteral("devices"), QStringLiteral("pushes")}));
    // Checked ahead of the queries below, since a query can open the store again.
    QVERIFY(!QFile::exists(store().storeFilePath()));

    // A cleared store stays usable: the queries give empty results and no error is presented.
    QVERIFY(store().filteredPushes(QString(), std::nullopt).isEmpty());
    QVERIFY(store().allDeviceRecords().isEmpty());
    QVERIFY(store().pushesModifiedAfter(0).isEmpty());
    QVERIFY(m_presenter.errors.isEmpty());
}

void TestStore::filesAreTheUsersAlone_data()
{
    QTest::addColumn<bool>("leftOpen"); // files of an earlier build readable by everyone
    QTest::newRow("new store") << false;
    QTest::newRow("store left open by an earlier build") << true;
}

void TestStore::filesAreTheUsersAlone()
{
    QFETCH(bool, leftOpen);
    // With this mask new files would usually be readable by everyone and folders open to them, so
    // the modes 0600 and 0700 expected below have to come from the store itself.
    const mode_t oldMask = ::umask(022);
    const QString folder = m_dir->filePath(QStringLiteral("a/lumrik"));
    const QString file = folder + QStringLiteral("/Lumrik.storedata");
    // Keeps only the nine permission bits. A missing file gives -1, which matches none of the
    // expected modes.
    const auto mode = [](const QString &path) {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    if (leftOpen) {
        QVERIFY(QDir().mkpath(folder));
        // Creates the main file and its log empty, with read access for the group and others. The
        // -shm file is not made here, so the store creates that one in both rows.
        for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
            QFile old(file + suffix);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.setPermissions(old.permissions() | QFile::ReadOther | QFile::ReadGroup);
        }
    }
    store().updateInsertOrDeletePush(push(QStringLiteral("p1"), 1));
    store().savePushes();
    ::umask(oldMask);

    // In the other row the test made the folder itself, so its mode says nothing about the store.
    if (!leftOpen)
        QCOMPARE(mode(folder), 0700);
    // The store is still open at this point, which keeps the log and the shared memory file beside
    // the main file. All three have to be closed to others, since the log holds data too.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QCOMPARE(mode(file + suffix), 0600);
}

void TestStore::folderBlockedByFile()
{
    const QString folder = m_dir->filePath(QStringLiteral("blocked"));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    useFolder(folder);

    // Three requests reach the store while the folder is blocked: this update, the query and the
    // save. Each one tries to open it and presents two errors, which makes the 6 counted below.
    store().updateInsertOrDeletePush(push(QStringLiteral("p1"), 1));
    QVERIFY(store().filteredPushes(QString(), std::nullopt).isEmpty());
    QSignalSpy pushes(&m_hub, &EventHub::NotificationPushesUpdated);
    store().savePushes();
    QCOMPARE(pushes.size(), 0);

    // Every request tries again and presents both errors.
    QCOMPARE(m_presenter.errors.size(), 6);
    // The first error of each pair names the cause and the path; the second is the general one
    // with code 9999.
    const StoreError blocked = m_presenter.errors.at(0);
    QCOMPARE(blocked.domain, QStringLiteral("LumrikErrDomain"));
    QCOMPARE(blocked.code, 101);
    QCOMPARE(blocked.description,
             QStringLiteral("Expected a folder to store application data, found a file (%1).")
                 .arg(folder));
    const StoreError init = m_presenter.errors.at(1);
    QCOMPARE(init.domain, QStringLiteral("LumrikErrDomain"));
    QCOMPARE(init.code, 9999);
    QCOMPARE(init.description, QStringLiteral("Failed to initialize the store"));
    QCOMPARE(init.failureReason, QStringLiteral("There was an error building up the data file."));

    // Nothing was cached: once the folder is free the store opens.
    QVERIFY(QFile::remove(folder));
    QVERIFY(store().ensureOpen());
    QVERIFY(QFileInfo(folder).isDir());
}

void TestStore::storeFileCannotBeOpened()
{
    // Creates the application folder too, so the folder check passes and the failure comes from
    // opening the file.
    QVERIFY(QDir().mkpath(store().storeFilePath())); // a folder where the file goes
    QVERIFY(!store().ensureOpen());
    QCOMPARE(m_presenter.errors.size(), 2);
    // The cause comes first here as well, with its own code and the path of the file, and the
    // general error follows.
    QVERIFY(m_presenter.errors.at(0).code != 9999);
    QVERIFY(m_presenter.errors.at(0).description.contains(store().storeFilePath()));
    QCOMPARE(m_presenter.errors.at(1).code, 9999);
    // Takes the folder out of the file's place again before cleanup() clears the store.
    QVERIFY(QDir(store().storeFilePath()).removeRecursively());
}

void TestStore::damagedFileIsMovedAside()
{
    // Bytes that do not begin with the SQLite header, so the file cannot be read as a database.
    const QByteArray garbage(8192, 'x');
    QVERIFY(QDir().mkpath(store().applicationFilesDirectory()));
    QFile file(store().storeFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();

    // The first use opens the store: the damaged file is set aside, a new one takes its place and
    // this push goes into it, all without an error for the user.
    store().updateInsertOrDeletePush(push(QStringLiteral("p1"), 1));
    store().savePushes();
    QCOMPARE(idens(store().pushesModifiedAfter(0)), QStringList({QStringLiteral("p1")}));
    QVERIFY(m_presenter.errors.isEmpty());

    // Looks for the renamed file by pattern, as the end of its name is not fixed.
    const QStringList aside = QDir(store().applicationFilesDirectory())
                                  .entryList({QStringLiteral("Lumrik.storedata.corrupt-*")});
    QCOMPARE(aside.size(), 1);
    QFile kept(QDir(store().applicationFilesDirectory()).filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The damaged file is renamed and not changed, so whatever could still be recovered from it is
    // kept byte for byte.
    QCOMPARE(kept.readAll(), garbage);
}

void TestStore::olderSchemaVersions_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("pushKept");
    // Version 1 had no downloads table: it gains one and keeps what it holds.
    QTest::newRow("version 1") << 1 << true;
    // A version the store does not know is not converted: it starts again with empty tables, and
    // the push is lost.
    QTest::newRow("unknown version") << 7 << false;
}

void TestStore::olderSchemaVersions()
{
    QFETCH(int, version);
    QFETCH(bool, pushKept);
    store().updateInsertOrDeletePush(push(QStringLiteral("p1"), 1));
    QVERIFY(store().savePushes());
    const QString path = store().storeFilePath();
    // Closes the store, so that the connection below can change the tables without meeting its
    // locks.
    m_store.reset();

    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // Makes an older file out of a current one: the downloads table goes and SQLite's user_version
    // number is set to that of the row. The stored push stays in the file in both rows.
    const QByteArray older =
        "DROP TABLE downloads; PRAGMA user_version=" + QByteArray::number(version);
    QCOMPARE(sqlite3_exec(db, older.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // The version is read when a store opens its file, so a new one over the same folder is
    // needed.
    useFolder(m_dir->filePath(QStringLiteral("a/lumrik")));
    QCOMPARE(idens(store().pushesModifiedAfter(0)),
             pushKept ? QStringList({QStringLiteral("p1")}) : QStringList());
    const QString url = QStringLiteral("https://files.example/f/a.txt");
    // Works only if the downloads table exists again, which shows that it was added in one row and
    // made anew in the other.
    store().setDownloadedFile(url, QStringLiteral("/tmp/a.txt"));
    QCOMPARE(store().downloadedFile(url), QStringLiteral("/tmp/a.txt"));
    QVERIFY(m_presenter.errors.isEmpty());
}

// Supplies a main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
