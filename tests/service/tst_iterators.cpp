/*
 * Runs the client's paged listings against a simulated service in the same process and compares
 * three views of each run: what the callback received, what the store holds and which requests the
 * simulator logged. init() builds a new store and client over a minimal account for each test, and
 * the tests add records or inject faults before they start a listing. Network replies arrive
 * through the event loop, so a test can still adjust or cancel an iterator right after starting
 * it. The program also has a second role: main() turns it into a listing child process when an
 * environment variable names a store directory.
 */
#include "EventHub.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Outcome.h"
#include "ServiceConfig.h"
#include "SimAccountGenerator.h"
#include "StartedJob.h"
#include "StoreListingSink.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// The number is padded to three digits so that sorting idens as text matches their numeric order:
// 7 becomes dev007, which sorts before dev010.
QJsonObject device(int i, bool withNickname = true)
{
    QJsonObject d{{"iden", QStringLiteral("dev%1").arg(i, 3, 10, QLatin1Char('0'))},
                  {"type", "android"}};
    // A device without a nickname is the case that the store keeps but the listing leaves out.
    if (withNickname)
        d.insert("nickname", QStringLiteral("Device %1").arg(i));
    return d;
}

QStringList idens(const QJsonArray &objects)
{
    QStringList result;
    for (const QJsonValue &v : objects)
        result << v.toObject().value("iden").toString();
    result.sort(); // the service's listing order is its own
    return result;
}

} // namespace

class IteratorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(sim.start(0)); }
    void init();
    // All tests open the same store directory, so records left behind would be counted by the next
    // test. After the kill test, store points at the child's directory and that one is cleared
    // instead.
    void cleanup() { store->clearStores(); }

    void pagesDevicesWithCursor();
    void modifiedAfterTravelsWithSixDecimals();
    void deletedAndUnnamedRecordsAreStoredNotListed();
    void envelopeOnSecondPageSavesFirstPage();
    void failureOnSecondPageReachesErrback();
    void endlessListingStops_data();
    void endlessListingStops();
    void cancelDuringSecondPage();
    void pushFilters();
    void listingWithoutCollectionArray();
    void killedListingLeavesLastSave();

private:
    OrvendelAPI &api() { return *client; }
    void addDevices(int count);

    // The order of these members matters, because they are destroyed in reverse: the client goes
    // before the network manager and the store its sink refers to, and the store goes before the
    // hub it was given.
    OrvendelSim sim;
    QTemporaryDir dir;
    EventHub hub;
    std::unique_ptr<LocalStore> store;
    QNetworkAccessManager network;
    std::unique_ptr<OrvendelAPI> client;
};

void IteratorTest::init()
{
    // The store has to exist before the sink that refers to it, and the client takes the token
    // only after the account is loaded. The tests compare absolute request counts, so they also
    // rely on the simulator's log starting empty here.
    store = std::make_unique<LocalStore>(dir.path() + "/store", &hub);
    QVERIFY(sim.loadAccount(SimAccountGenerator::minimalAccount()));
    sim.reset();
    client = std::make_unique<OrvendelAPI>(&network, sim.accessToken(), sim.apiUrl());
    client->setListingSink(std::make_shared<StoreListingSink>(*store));
}

// Numbering starts at 0, so addDevices(3) creates dev000 to dev002 and leaves device(7) free as an
// extra record.
void IteratorTest::addDevices(int count)
{
    for (int i = 0; i < count; ++i)
        sim.account()->add(SimAccount::Devices, device(i));
}

void IteratorTest::pagesDevicesWithCursor()
{
    // With 100 records to a page, 250 devices take three requests: 100, 100 and 50.
    addDevices(250);
    QSignalSpy saved(&hub, &EventHub::NotificationDevicesUpdated);
    Outcome outcome;
    // The iterator deletes itself, so it is held in a QPointer, which turns null at that moment
    // instead of dangling.
    QPointer<RecordIterator> iterator = api().getDevicesListing(outcome.rc());
    QTRY_COMPARE(outcome.total(), 1);
    QTRY_VERIFY(iterator.isNull()); // released after the end

    const QJsonArray listed = outcome.replies.first().toObject().value("devices").toArray();
    QCOMPARE(listed.size(), 250);
    // Three pages give one update signal: it belongs to the listing as a whole, not to a page.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(store->allDeviceRecords().size(), 250);

    const auto pages = sim.requestLog().matching("GET", "/devices");
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0].target, QByteArray("/v2/devices?limit=100&modified_after=0.000000"));
    for (int i = 1; i < 3; ++i) {
        const QByteArray &target = pages[i].target;
        // The follow-up pages repeat modified_after next to the cursor, so the filter holds for
        // the whole listing.
        QVERIFY2(target.startsWith("/v2/devices?limit=100&cursor="), target);
        QVERIFY2(target.endsWith("&modified_after=0.000000"), target);
        // Two equal targets in a row would mean that the same page was fetched twice.
        QVERIFY(pages[i].target != pages[i - 1].target);
    }
}

void IteratorTest::modifiedAfterTravelsWithSixDecimals()
{
    Outcome outcome;
    // The time must be written in fixed notation. Qt's default number format keeps six significant
    // digits and would turn this value into 1.7e+09, losing the seconds. Both test values are
    // exact in binary, so the expected text has no rounding in it.
    api().getDevicesModifiedAfter(1700000000.25, outcome.rc());
    api().getPushes(QString(), false, 12.5, outcome.rc());
    QTRY_COMPARE(outcome.total(), 2);
    QCOMPARE(sim.requestLog().matching("GET", "/devices").first().target,
             QByteArray("/v2/devices?limit=100&modified_after=1700000000.250000"));
    QCOMPARE(sim.requestLog().matching("GET", "/pushes").first().target,
             QByteArray("/v2/pushes?limit=100&modified_after=12.500000"));
}

void IteratorTest::deletedAndUnnamedRecordsAreStoredNotListed()
{
    addDevices(3);
    sim.account()->add(SimAccount::Devices, device(7, false));
    sim.account()->add(SimAccount::Contacts, QJsonObject{{"iden", "c1"}, {"email", "a@x.example"}});
    Outcome full;
    api().getDevicesListing(full.rc());
    api().getContactsListing(full.rc());
    QTRY_COMPARE(full.total(), 2);
    // Five records: three named devices, the unnamed dev007 and contact c1, which has an email but
    // no name. The call returns contacts along with devices.
    QCOMPARE(store->allDeviceRecords().size(), 5); // unnamed ones are stored
    QCOMPARE(idens(full.replies[0].toObject().value("devices").toArray()),
             QStringList({"dev000", "dev001", "dev002"}));
    QCOMPARE(full.replies[1].toObject(), QJsonObject({{"contacts", QJsonArray()}}));

    // The newest device time held in the store becomes the starting point of the incremental
    // listing, as in a client that resumes from what it already has.
    const double after = store->newestModifiedOfKind(0)->modified.value();
    QVERIFY(sim.account()->remove(SimAccount::Devices, "dev001"));
    Outcome incremental;
    api().getDevicesModifiedAfter(after, incremental.rc());
    QTRY_COMPARE(incremental.total(), 1);
    // The removal shows up in the store, which goes from five records to four, but not in the
    // report: a deleted record is applied without being listed.
    QCOMPARE(incremental.replies.first().toObject(), QJsonObject({{"devices", QJsonArray()}}));
    QCOMPARE(store->allDeviceRecords().size(), 4);
    for (const DeviceModel &record : store->allDeviceRecords())
        QVERIFY(record.iden != "dev001");
}

void IteratorTest::envelopeOnSecondPageSavesFirstPage()
{
    addDevices(250);
    // The first request has no cursor in its target, so this fault passes over it and hits the
    // second page.
    sim.injectFault(SimFault::error("GET", "cursor=", 500, "page two broke"));
    QSignalSpy saved(&hub, &EventHub::NotificationDevicesUpdated);
    Outcome outcome;
    api().getDevicesListing(outcome.rc());
    QTRY_COMPARE(outcome.total(), 1);
    // An error envelope is valid JSON and arrives through the reply handler, not the error
    // handler. Compare failureOnSecondPageReachesErrback, where the body is HTML.
    QCOMPARE(outcome.replies.size(), 1);
    QCOMPARE(outcome.replies.first()["error"]["message"].toString(), QString("page two broke"));
    QCOMPARE(saved.size(), 1);
    // Only the first page of 100 is kept, and the two logged requests show that the listing did
    // not go on to a third page.
    QCOMPARE(store->allDeviceRecords().size(), 100);
    QCOMPARE(sim.requestLog().matching("GET", "/devices").size(), 2);
}

void IteratorTest::endlessListingStops_data()
{
    QTest::addColumn<bool>("sameCursor"); // every page hands back the cursor "again"
    QTest::addColumn<int>("maxPages");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("stored");
    // The first page hands out "again", and the second, asked for with that cursor, hands it out
    // once more, which ends the listing after two requests. Both pages carry the same device, so
    // one record is stored.
    QTest::newRow("cursor repeated") << true << int(ListingIterator::MaxPages) << 2 << true << 1;
    // Two pages of 100 are in when the cap is reached, and a cursor for the remaining 50 devices
    // is still open, so this counts as a failure.
    QTest::newRow("page cap reached") << false << 2 << 2 << true << 200;
    // The third page brings the last 50 devices and no further cursor. Reaching the cap exactly on
    // the last page is a normal end.
    QTest::newRow("last page at the cap") << false << 3 << 3 << false << 250;
}

void IteratorTest::endlessListingStops()
{
    QFETCH(bool, sameCursor);
    QFETCH(int, maxPages);
    QFETCH(int, requests);
    QFETCH(bool, failed);
    QFETCH(int, stored);
    addDevices(250);
    if (sameCursor) {
        SimFault loop = SimFault::make(SimFault::Kind::Body, "GET", "/v2/devices");
        // The same body has to answer the second request too, so the fault must not be used up by
        // the first.
        loop.count = -1;
        QJsonObject listed = device(7);
        // This record is sent as a ready-made body and does not pass through the account's add(),
        // so its active flag and modified time are set by hand.
        listed.insert("active", true);
        listed.insert("modified", 1000.0);
        loop.body = QJsonDocument(QJsonObject{{"devices", QJsonArray{listed}}, {"cursor", "again"}})
                        .toJson(QJsonDocument::Compact);
        sim.injectFault(loop);
    }
    QSignalSpy saved(&hub, &EventHub::NotificationDevicesUpdated);
    Outcome outcome;
    QPointer<RecordIterator> iterator = api().getDevicesListing(outcome.rc());
    // Setting the cap after the call is early enough: no reply can be handled until the event loop
    // runs in the wait below.
    iterator->maxPages = maxPages;
    QTRY_COMPARE(outcome.total(), 1);
    QCOMPARE(outcome.replies.size(), 1);
    // Stopping early is reported as a reply with an error member, in the same form as an envelope
    // from the service.
    QCOMPARE(outcome.replies.first().toObject().contains("error"), failed);
    // The pages already in stay there.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(store->allDeviceRecords().size(), stored);
    QCOMPARE(sim.requestLog().matching("GET", "/devices").size(), requests);
}

void IteratorTest::failureOnSecondPageReachesErrback()
{
    for (int i = 0; i < 150; ++i)
        sim.account()->add(SimAccount::Pushes, QJsonObject{{"type", "note"}, {"body", "n"}});
    // The second page answers with HTML instead of JSON, so there is no envelope to pass on and
    // the failure goes to the error handler. The first 100 of the 150 pushes are saved all the
    // same.
    sim.injectFault(SimFault::make(SimFault::Kind::Html, "GET", "cursor="));
    QSignalSpy saved(&hub, &EventHub::NotificationPushesUpdated);
    Outcome outcome;
    api().getPushes(QString(), false, 0, outcome.rc());
    QTRY_COMPARE(outcome.total(), 1);
    QCOMPARE(outcome.errors.size(), 1);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(store->filteredPushes(QString(), std::nullopt).size(), 100);
}

void IteratorTest::cancelDuringSecondPage()
{
    addDevices(150);
    sim.injectFault(SimFault::delay("GET", "cursor=", 300));
    QSignalSpy saved(&hub, &EventHub::NotificationDevicesUpdated);
    Outcome outcome;
    QPointer<RecordIterator> iterator = api().getDevicesListing(outcome.rc());
    // Once the simulator has logged the cursor request, the first page has been processed and the
    // second is being held back for 300 ms, which is the moment to cancel.
    QTRY_COMPARE(sim.requestLog().matching("GET", "cursor=").size(), 1);
    QVERIFY(iterator);
    iterator->cancel();
    // Checked without waiting: by the time cancel() returns, the first page is stored and its one
    // update signal has been sent. The iterator itself goes away later, through the event loop.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(store->allDeviceRecords().size(), 100);
    QTRY_VERIFY(iterator.isNull());

    // A later, equally delayed request outlives the cancelled page: still nothing reported.
    Outcome later;
    started(new OrvendelWorker(client->network(), sim.apiUrl() + "/devices?limit=1&cursor=x", "GET",
                               sim.accessToken(), later.rc()));
    QTRY_COMPARE(later.total(), 1);
    QCOMPARE(outcome.total(), 0);
    QCOMPARE(saved.size(), 1);
}

void IteratorTest::pushFilters()
{
    SimAccount *account = sim.account();
    account->add(SimAccount::Pushes,
                 {{"iden", "a"}, {"type", "note"}, {"target_device_iden", "me"}});
    account->add(SimAccount::Pushes,
                 {{"iden", "b"}, {"type", "note"}, {"target_device_iden", "other"}});
    account->add(SimAccount::Pushes, {{"iden", "c"}, {"type", "note"}});
    // The returned object carries the modified time given by the account. This push is added last,
    // so its time is the newest one expected in the report.
    const QJsonObject dismissed = account->add(
        SimAccount::Pushes,
        {{"iden", "d"}, {"type", "note"}, {"target_device_iden", "me"}, {"dismissed", true}});

    Outcome targeted, all;
    // Of the four pushes, a and d are addressed to "me", b to another device and c to none. The
    // flag also drops the dismissed d, which leaves a count of 1.
    api().getPushes("me", true, 0, targeted.rc());
    QTRY_COMPARE(targeted.total(), 1);
    api().getPushes(QString(), false, 0, all.rc());
    QTRY_COMPARE(all.total(), 1);

    // The report counts the listed pushes; the pushes themselves are in the store.
    const QJsonObject listing = targeted.replies.first().toObject();
    QCOMPARE(listing.value("count").toInteger(), 1);
    QVERIFY(!listing.contains("pushes"));
    // The newest modification counts every push, listed or not.
    QCOMPARE(listing.value("modified").toDouble(), dismissed.value("modified").toDouble());
    // The filter shapes the report and not the store, which holds all four pushes.
    QCOMPARE(store->filteredPushes(QString(), std::nullopt).size(), 4);
    QCOMPARE(all.replies.first()["count"].toInteger(), 4);
}

void IteratorTest::listingWithoutCollectionArray()
{
    // A page that does not carry the collection as an array: pushes report null, records an
    // empty array, and nothing is stored.
    SimFault fault = SimFault::make(SimFault::Kind::Body, "GET", "/pushes");
    fault.body = R"({"pushes": "not an array"})";
    sim.injectFault(fault);
    fault.pathContains = "/grants";
    // The two bodies cover different wrong shapes: a string for the pushes and a single object for
    // the grants.
    fault.body = R"({"grants": {"iden": "g"}})";
    sim.injectFault(fault);

    Outcome pushes, grants;
    api().getPushes(QString(), false, 0, pushes.rc());
    api().getGrantsListing(grants.rc());
    // The two listings are independent and may finish in either order, so the wait is on their
    // sum.
    QTRY_COMPARE(pushes.total() + grants.total(), 2);
    QVERIFY(pushes.replies.first().isNull());
    QCOMPARE(grants.replies.first().toObject(), QJsonObject({{"grants", QJsonArray()}}));
    QVERIFY(store->allDeviceRecords().isEmpty());
}

void IteratorTest::killedListingLeavesLastSave()
{
    // A child process lists the devices (saved), then the pushes; it is killed while the push
    // pages are still arriving. The store must open with the devices and none of the pushes.
    addDevices(300);
    // At 100 to a page, the 300 devices take three pages and the 3000 pushes take thirty, long
    // enough to be interrupted.
    for (int i = 0; i < 3000; ++i)
        sim.account()->add(SimAccount::Pushes, QJsonObject{{"type", "note"}, {"body", "x"}});
    SimFault slow = SimFault::delay("GET", "/pushes", 100);
    // The first eight push pages are served at full speed and each later one is held for 100 ms.
    // When the twelfth request is logged, about nineteen delayed pages remain, close to two
    // seconds in which the kill lands in the middle of the listing.
    slow.skip = 8;
    slow.count = -1;
    sim.injectFault(slow);

    const QString storeDir = dir.path() + "/killed";
    QProcess child;
    QStringList env = QProcess::systemEnvironment();
    env << "LUMRIK_TEST_CHILD_STORE=" + storeDir << "LUMRIK_API_URL=" + sim.apiUrl()
        << "LUMRIK_TEST_CHILD_TOKEN=" + sim.accessToken();
    child.setEnvironment(env);
    // The child is this same executable. The variables set above make its main() take the listing
    // branch and tell it the store, service and token to use.
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(sim.requestLog().matching("GET", "/pushes").size() >= 12, 60000);
    // kill() ends the process at once, so no destructor or final save runs in the child.
    child.kill();
    QVERIFY(child.waitForFinished());

    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error rather than a new, empty database.
    // Write access lets SQLite recover from a journal the killed process may have left.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(storeDir + "/Lumrik.storedata").constData(), &db,
                             SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    sqlite3_stmt *check = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    // An intact database gives a single row with the text "ok"; otherwise the rows describe the
    // problems found.
    QCOMPARE(sqlite3_step(check), SQLITE_ROW);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(check, 0))),
             QByteArray("ok"));
    // The statement must be finalized first, because sqlite3_close() refuses to close a connection
    // that still has one open.
    sqlite3_finalize(check);
    sqlite3_close(db);

    store = std::make_unique<LocalStore>(storeDir, &hub);
    QCOMPARE(store->allDeviceRecords().size(), 300);
    // The twelfth request needs the cursor from the eleventh page, so the child had already
    // received about 1100 pushes. None are in the store, because a listing is saved when it ends
    // and not page by page.
    QCOMPARE(store->filteredPushes(QString(), std::nullopt).size(), 0);
}

// The child of killedListingLeavesLastSave: devices, then pushes, until it is killed.
static int runListingChild(const QString &storeDir)
{
    // No hub is passed, as nothing in the child listens for store updates.
    LocalStore store(storeDir, nullptr);
    QNetworkAccessManager network;
    OrvendelAPI api(&network, qEnvironmentVariable("LUMRIK_TEST_CHILD_TOKEN"),
                    ServiceConfig::fromEnvironment().apiUrl);
    api.setListingSink(std::make_shared<StoreListingSink>(store));
    QObject target;
    // The pushes are requested from inside the device callback, so the device listing is finished
    // and saved before the first push request goes out. The lambdas hold references to locals,
    // which stay alive until exec() returns.
    api.getDevicesListing(ResultCallback(&target, [&](const QJsonValue &) {
        api.getPushes(QString(), false, 0, ResultCallback(&target, [](const QJsonValue &) {
                          // Reached only if the push listing completes; in the test the parent
                          // kills the process before that.
                          QCoreApplication::exit(0);
                      }));
    }));
    return QCoreApplication::exec();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The role is decided before IteratorTest is constructed, so the child never creates a
    // simulator of its own and talks to the parent's. This choice is why the file has its own
    // main() instead of a QTest macro.
    const QString childStore = qEnvironmentVariable("LUMRIK_TEST_CHILD_STORE");
    if (!childStore.isEmpty())
        return runListingChild(childStore);
    IteratorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_iterators.moc"
