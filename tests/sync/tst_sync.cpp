/*
 * Drives a SyncCoordinator by calling its message handlers, as the event stream would, against a
 * simulated service and a store in a sandbox folder. A handler starts a listing through
 * OrvendelAPI, the listing sink writes the objects to the LocalStore, and the cursor for the next
 * listing ends up in Preferences. The tests judge the outcome by the requests the service
 * recorded, the notifications on the shared hub, the stored objects and the cursors. Replies
 * arrive through the event loop, so results are awaited with the QTRY macros. init() and cleanup()
 * rebuild everything but the network manager, session and hub around each data row.
 */
#include "AccountPicture.h"
#include "EventHub.h"
#include "ImageDownloader.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "PushRunner.h"
#include "PushesIterator.h"
#include "RecordKind.h"
#include "SessionState.h"
#include "SimStreamServer.h"
#include "StartedJob.h"
#include "StoreListingSink.h"
#include "SyncCoordinator.h"
#include "TestSandbox.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The newest "modified" among the active and deleted objects of a service collection.
double newestOnService(const SimAccount *account, SimAccount::Kind kind)
{
    // An empty collection gives 0, as does one whose objects carry no numeric "modified".
    double newest = 0;
    for (const QJsonValue &value : account->collection(kind).all())
        newest = qMax(newest, value.toObject().value(QLatin1String("modified")).toDouble());
    return newest;
}

// Keeps nothing of the first push listing and says so, as a store whose save failed and was
// rolled back (a full disk); keeps everything after that.
class FirstPushSaveLost : public StoreListingSink
{
public:
    using StoreListingSink::StoreListingSink;
    void putPush(const QJsonObject &push) override
    {
        // The flag turns true only once the loss has happened, so until then each push is dropped
        // here without a word; savePushes() reports it.
        if (firstLost)
            StoreListingSink::putPush(push);
    }
    // The first call returns false and flips the flag, so one failed save is reported and the next
    // listing goes through to the real store.
    bool savePushes() override
    {
        if (firstLost)
            return StoreListingSink::savePushes();
        firstLost = true;
        return false;
    }

private:
    bool firstLost = false;
};

// The buffer writes straight into the returned array, so the picture never touches the disk.
QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

// The event handler's synchronisation against the local service and a real store file.
class TestSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectFetchesEverythingFromStoredCursors_data();
    void connectFetchesEverythingFromStoredCursors();
    void disconnectShowsNotConnected();
    void ticklesFetchTheirCollection_data();
    void ticklesFetchTheirCollection();
    void ticklesDuringAListingAddOneMore_data();
    void ticklesDuringAListingAddOneMore();
    void failedListingTriedAgain();
    void pushesOnPagesNeverReceivedAreFetchedLater_data();
    void pushesOnPagesNeverReceivedAreFetchedLater();
    void pushAnnouncedDuringAStallIsFetched();
    void listingTheStoreCouldNotKeepTriedAgain();
    void cursorsFollowTheStore();
    void lastContactDeletedResetsCursor();
    void userInfoCopiesAccountFields_data();
    void userInfoCopiesAccountFields();
    void userInfoErrorKeepsStoredFields();
    void pictureStoredAsCircularPng();
    void storedPictureAtMost256_data();
    void storedPictureAtMost256();
    void imageDownloaderFetchesOnlyWebAddresses_data();
    void imageDownloaderFetchesOnlyWebAddresses();
    void imageDownloaderCallsOnlyForImages_data();
    void imageDownloaderCallsOnlyForImages();

private:
    QList<SimHttpRequest> requestsTo(const QString &path) const;
    // First pages only: one per listing.
    QList<SimHttpRequest> listingsOf(const QString &path) const;
    void runFullSync();
    // A coordinator over the test's session, store and hub whose connection states are kept.
    void makeController();

    std::unique_ptr<TestSandbox> dir;
    std::unique_ptr<OrvendelSim> sim;
    QNetworkAccessManager network;
    std::unique_ptr<OrvendelAPI> api;
    // Holds the plain pointer from api.get(), so the api has to stay alive for as long as the
    // coordinator may use the session.
    SessionState session;
    QList<bool> connected; // the coordinator's connectedChanged, in order
    // Declared before the store and the coordinator, which are given its address, so it is
    // destroyed after them.
    EventHub hub;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<SyncCoordinator> controller;
};

// Builds from the bottom up: the store before the sink that writes to it, the service before the
// api that needs its token and address, and the coordinator last, since it is given the session
// and the store. Runs before each data row, so no row sees the objects of another.
void TestSync::init()
{
    dir = std::make_unique<TestSandbox>();
    QVERIFY(dir->isValid());
    store = std::make_unique<LocalStore>(dir->storeFolder(), &hub);

    sim = std::make_unique<OrvendelSim>();
    QVERIFY(sim->start());
    api = std::make_unique<OrvendelAPI>(&network, sim->accessToken(), sim->apiUrl());
    api->setListingSink(std::make_shared<StoreListingSink>(*store));
    session.setApi(api.get());
    session.setSignedOut(false);
    connected.clear();
    makeController();
}

void TestSync::makeController()
{
    // The new coordinator is built before the assignment destroys the old one. Called a second
    // time, this stands for a restart: what the old one held in memory is gone, while the
    // preferences and the store stay.
    controller =
        std::make_unique<SyncCoordinator>(dir->preferences(), &session, store.get(), &hub, nullptr);
    connect(controller.get(), &SyncCoordinator::connectedChanged, this,
            [this](bool open) { connected << open; });
}

// Takes things down from the top: the coordinator first, as it uses all the others, then the api
// and the service. The store is wiped while its sandbox folder still exists.
void TestSync::cleanup()
{
    controller.reset();
    api.reset();
    sim.reset();
    store->clearStores();
    store.reset();
    dir.reset();
}

// Matches the path exactly and counts each page of a listing as a request of its own, in the order
// in which the service recorded them.
QList<SimHttpRequest> TestSync::requestsTo(const QString &path) const
{
    QList<SimHttpRequest> found;
    for (const SimHttpRequest &request : sim->requests()) {
        if (request.path() == path)
            found.append(request);
    }
    return found;
}

QList<SimHttpRequest> TestSync::listingsOf(const QString &path) const
{
    QList<SimHttpRequest> found;
    for (const SimHttpRequest &request : requestsTo(path)) {
        // Follow-up pages carry a "cursor" parameter. It is unrelated to "modified_after", the
        // stored time from which a listing starts.
        if (!request.hasQueryValue(u"cursor"_s))
            found.append(request);
    }
    return found;
}

// Brings store and preferences in step with the service, as a starting point for tests that then
// change something. Devices, contacts and channels are awaited by their cursors.
void TestSync::runFullSync()
{
    controller->handleConnectedMessage();
    // Every collection's cursor ends at the newest time on the service.
    QTRY_COMPARE(Preferences().doubleValue(Preferences::LastModifiedChannels),
                 newestOnService(sim->account(), SimAccount::Channels));
    QTRY_COMPARE(Preferences().doubleValue(Preferences::LastModifiedDevices),
                 newestOnService(sim->account(), SimAccount::Devices));
    QTRY_COMPARE(Preferences().doubleValue(Preferences::LastModifiedContacts),
                 newestOnService(sim->account(), SimAccount::Contacts));
    // Pushes are awaited by their presence in the store, because "lastModified" is not moved by
    // the store as the other cursors are.
    QTRY_VERIFY(!store->pushesModifiedAfter(0).isEmpty());
}

void TestSync::connectFetchesEverythingFromStoredCursors_data()
{
    QTest::addColumn<bool>("storeCursors");
    QTest::newRow("cursors absent") << false;
    QTest::newRow("cursors stored") << true;
}

void TestSync::connectFetchesEverythingFromStoredCursors()
{
    QFETCH(bool, storeCursors);
    // Runs parallel to the list of paths below: the key at index i belongs to the path at index i,
    // so both have to be changed together.
    const QStringList keys = {
        Preferences::LastModifiedDevices,  Preferences::LastModifiedContacts,
        Preferences::LastModifiedGrants,   Preferences::LastModifiedSubscriptions,
        Preferences::LastModifiedChannels, Preferences::LastModified};
    const QStringList paths = {u"/v2/devices"_s,       u"/v2/contacts"_s, u"/v2/grants"_s,
                               u"/v2/subscriptions"_s, u"/v2/channels"_s, u"/v2/pushes"_s};
    if (storeCursors) {
        // Each key gets a value of its own, 1000.25 for devices up to 1005.25 for pushes, so a
        // listing that used another collection's cursor would show. Quarters are exact in binary,
        // which keeps the text comparison below exact.
        Preferences prefs;
        for (int i = 0; i < keys.size(); ++i)
            prefs.setValue(keys.at(i), 1000.0 + i + 0.25);
        prefs.sync();
    }

    controller->handleConnectedMessage();
    // Compared without waiting: the state has to be reported before handleConnectedMessage()
    // returns, not after the first reply.
    QCOMPARE(connected, QList<bool>{true});
    QTRY_COMPARE(requestsTo(u"/v2/users/me"_s).size(), 1);
    for (int i = 0; i < paths.size(); ++i) {
        QTRY_VERIFY2(!requestsTo(paths.at(i)).isEmpty(), qPrintable(paths.at(i)));
        // Six decimals are the form the request uses, so 1000.25 is expected as "1000.250000" and
        // an absent cursor as "0.000000".
        const QString expected =
            storeCursors ? QString::number(1000.0 + i + 0.25, 'f', 6) : u"0.000000"_s;
        // The first request is the one to look at, as later ones to the same path may be further
        // pages.
        QCOMPARE(requestsTo(paths.at(i)).first().queryValue(u"modified_after"_s), expected);
    }
}

void TestSync::disconnectShowsNotConnected()
{
    controller->handleConnectedMessage();
    controller->handleDisconnectedMessage();
    // Both states are expected at once and in this order, although the listings begun by the
    // connection are still under way.
    QCOMPARE(connected, (QList<bool>{true, false}));
}

void TestSync::ticklesFetchTheirCollection_data()
{
    // The number only ties a row to its handler in the switch of the test function; a new row
    // needs a new case there.
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QString>("cursorKey");
    QTest::addColumn<QString>("path");
    QTest::newRow("device") << 0 << Preferences::LastModifiedDevices << u"/v2/devices"_s;
    QTest::newRow("contact") << 1 << Preferences::LastModifiedContacts << u"/v2/contacts"_s;
    QTest::newRow("grant") << 2 << Preferences::LastModifiedGrants << u"/v2/grants"_s;
    QTest::newRow("subscription") << 3 << Preferences::LastModifiedSubscriptions
                                  << u"/v2/subscriptions"_s;
    QTest::newRow("channel") << 4 << Preferences::LastModifiedChannels << u"/v2/channels"_s;
    QTest::newRow("push") << 5 << Preferences::LastModified << u"/v2/pushes"_s;
}

void TestSync::ticklesFetchTheirCollection()
{
    QFETCH(int, subtype);
    QFETCH(QString, cursorKey);
    QFETCH(QString, path);
    Preferences prefs;
    // A value no object on the service supplies, so finding "1234.500000" in the request shows
    // that this key was read.
    prefs.setValue(cursorKey, 1234.5);
    prefs.sync();

    SyncCoordinator *listener = controller.get();
    switch (subtype) {
    case 0:
        listener->handleDeviceUpdatedMessage();
        break;
    case 1:
        listener->handleContactUpdatedMessage();
        break;
    case 2:
        listener->handleGrantUpdatedMessage();
        break;
    case 3:
        listener->handleSubscriptionUpdatedMessage();
        break;
    case 4:
        listener->handleChannelUpdatedMessage();
        break;
    case 5:
        listener->handlePushUpdatedMessage();
        break;
    }
    QTRY_VERIFY(!requestsTo(path).isEmpty());
    // The cursor is compared in the first request, before any page of the reply can have changed
    // what is stored.
    QCOMPARE(requestsTo(path).first().queryValue(u"modified_after"_s), u"1234.500000"_s);
    // Only that collection (a listing may take several pages).
    QCOMPARE(requestsTo(path).size(), sim->requests().size());
    // A tickle says nothing about the connection, so no state may have been reported.
    QVERIFY(connected.isEmpty());
}

void TestSync::ticklesDuringAListingAddOneMore_data()
{
    QTest::addColumn<bool>("pushes");
    QTest::newRow("devices") << false;
    QTest::newRow("pushes") << true;
}

// Ten announcements while the service holds the first listing's reply: one more listing
// when it ends, from the cursor it left, and no more.
void TestSync::ticklesDuringAListingAddOneMore()
{
    QFETCH(bool, pushes);
    const QString path = pushes ? u"/v2/pushes"_s : u"/v2/devices"_s;
    Preferences prefs;
    // Only the device cursor is set, which is why the comparison of start times further down is
    // left out for pushes. 77.125 is exact in binary and becomes "77.125000".
    prefs.setValue(Preferences::LastModifiedDevices, 77.125);
    prefs.sync();
    // The 300 ms are the window in which the other nine announcements have to arrive while the
    // first listing is still open.
    sim->injectFault(SimFault::delay("GET", path, 300));
    QSignalSpy saved(&hub, pushes ? &EventHub::NotificationPushesUpdated
                                  : &EventHub::NotificationDevicesUpdated);

    for (int i = 0; i < 10; ++i) {
        if (pushes)
            controller->handlePushUpdatedMessage();
        else
            controller->handleDeviceUpdatedMessage();
        // The first pass waits here until the request has reached the service. The later passes
        // find the count still at 1, which shows that an announcement during a listing starts none
        // at once.
        QTRY_COMPARE(listingsOf(path).size(), 1);
    }
    // One notification for each listing that ended: the first one and the single one that stands
    // for the nine announcements after it.
    QTRY_COMPARE(saved.count(), 2);
    QCOMPARE(listingsOf(path).size(), 2);
    if (!pushes) {
        QCOMPARE(listingsOf(path).at(0).queryValue(u"modified_after"_s), u"77.125000"_s);
        // The second listing starts from the newest device the first one stored, not from 77.125
        // again.
        QCOMPARE(listingsOf(path).at(1).queryValue(u"modified_after"_s),
                 QString::number(newestOnService(sim->account(), SimAccount::Devices), 'f', 6));
    }

    // Fence: a listing of another collection, started after both have ended.
    controller->handleGrantUpdatedMessage();
    // A third listing would have been started before this one, so the count is looked at again
    // once this request has arrived.
    QTRY_COMPARE(listingsOf(u"/v2/grants"_s).size(), 1);
    QCOMPARE(listingsOf(path).size(), 2);
}

// A listing the service fails is started again, and again, until one completes; then the
// pauses end.
void TestSync::failedListingTriedAgain()
{
    // Two failures mean two pauses, and short ones keep the test well inside the default wait of
    // the QTRY macros.
    controller->setListingRetryDelays(20, 40);
    SimFault refused = SimFault::error("GET", u"/v2/devices"_s, 500);
    // The fault is used up after two requests, so the third listing succeeds: 2 failed + 1
    // completed = 3.
    refused.count = 2;
    sim->injectFault(refused);
    QSignalSpy saved(&hub, &EventHub::NotificationDevicesUpdated);

    controller->handleDeviceUpdatedMessage();
    // The notification is posted for failed listings too, so a count of 3 alone does not prove
    // success. The check of the store that follows does.
    QTRY_COMPARE(saved.count(), 3);
    QVERIFY(store->newestModifiedOfKind(RecordKindDevice));
    QCOMPARE(listingsOf(u"/v2/devices"_s).size(), 3);

    controller->handleGrantUpdatedMessage();
    QTRY_COMPARE(listingsOf(u"/v2/grants"_s).size(), 1);
    // Still 3 after another collection has been asked for: the completed listing has left no
    // further attempt waiting.
    QCOMPARE(listingsOf(u"/v2/devices"_s).size(), 3);
}

void TestSync::pushesOnPagesNeverReceivedAreFetchedLater_data()
{
    QTest::addColumn<bool>("ownListing");
    QTest::addColumn<bool>("restart");
    // "restart" replaces the coordinator between the broken listing and the next one. "ownListing"
    // tells whether the coordinator or a direct call to the api started the broken one.
    QTest::newRow("own listing") << true << false;
    QTest::newRow("own listing, then a restart") << true << true;
    QTest::newRow("another listing, stopped") << false << false;
}

// A listing whose second page never arrives: the first page's pushes are stored and
// announced, which moves "lastModified" past the pushes of the second page. The next listing
// still starts where the last completed one ended, also in a new process and when the listing
// that ended early was not the event handler's own, so those pushes are not lost.
void TestSync::pushesOnPagesNeverReceivedAreFetchedLater()
{
    QFETCH(bool, ownListing);
    QFETCH(bool, restart);
    // The newest push before the test adds its own. It serves as the first cursor, as the border
    // for counting new pushes, and as the start expected of the last listing.
    const double before = newestOnService(sim->account(), SimAccount::Pushes);
    Preferences prefs;
    prefs.setValue(Preferences::LastModified, before);
    prefs.sync();
    // What announcing the new pushes does to the cursor.
    QObject announcer;
    // The local object is the connection's context, so the connection ends with this function and
    // does not act on the hub in later rows.
    connect(&hub, &EventHub::NotificationPushesUpdated, &announcer, [this] {
        const QList<PushModel> stored = store->pushesModifiedAfter(0);
        // With nothing stored there is no time to take over, and the cursor stays as it is.
        if (stored.isEmpty())
            return;
        Preferences announced;
        // The last element is taken as the newest, which relies on the store returning pushes by
        // rising time.
        announced.setValue(Preferences::LastModified, stored.last().modified.value_or(0.0));
        announced.sync();
    });
    // Connected after the announcer, and slots run in the order of connection: when the spy has
    // counted a notification, "lastModified" has already been moved.
    QSignalSpy saved(&hub, &EventHub::NotificationPushesUpdated);
    // In step with the service: a listing that finds nothing new.
    controller->handlePushUpdatedMessage();
    // The notification comes even though nothing new was found, so the broken listing below brings
    // the count to 2.
    QTRY_COMPARE(saved.count(), 1);

    // More than one page holds: 100 pushes arrive with the first page and 50 are left for the
    // second.
    for (int i = 0; i < 150; ++i) {
        const QJsonObject push = sim->createPushAs(
            u"ines.moreau@example.fr"_s,
            QJsonObject{{u"type"_s, u"note"_s}, {u"title"_s, QString::number(i)}});
        QVERIFY(push.contains(u"iden"_s));
    }
    if (ownListing) {
        // The pattern fits only requests with a "cursor" parameter, so the first page is delivered
        // and the follow-up page fails.
        sim->injectFault(SimFault::error("GET", u"cursor="_s, 500));
        controller->handlePushUpdatedMessage();
    } else {
        // A listing of every push (the main window's refresh) stopped while its second page
        // is on the way.
        sim->injectFault(SimFault::delay("GET", u"cursor="_s, 10000));
        // Started on the api directly with a start time of 0, past the coordinator's handlers. The
        // QPointer becomes null if the iterator is deleted in the meantime.
        const QPointer<PushesIterator> refresh =
            api->getPushes(QString(), false, 0.0, ResultCallback());
        // Once the second page has been requested the first one has been received. The delay of 10
        // seconds is longer than this wait, so the second page cannot slip in before cancel().
        QTRY_VERIFY(!sim->requestLog().matching("GET", u"cursor="_s).isEmpty());
        refresh->cancel();
    }
    QTRY_COMPARE(saved.count(), 2);
    QCOMPARE(store->pushesModifiedAfter(before).size(), 100);
    // Shows that the trap is set: a listing that started from "lastModified" now would leave out
    // the 50 pushes of the second page.
    QVERIFY(Preferences().doubleValue(Preferences::LastModified) > before);
    // The new coordinator has only the preferences and the store to go by, so the place to resume
    // from must have been written down.
    if (restart)
        makeController();

    controller->handlePushUpdatedMessage();
    // The first 100 pushes are listed a second time along with the missing 50, and the count is
    // 150 and not 250: a push already in the store is not added again.
    QTRY_COMPARE(store->pushesModifiedAfter(before).size(), 150);
    QCOMPARE(listingsOf(u"/v2/pushes"_s).last().queryValue(u"modified_after"_s),
             QString::number(before, 'f', 6));
}

// Announcements the service made while the stream was stalled (open, but silent for less than
// a watchdog period) arrive when it carries data again: the push made meanwhile is fetched.
void TestSync::pushAnnouncedDuringAStallIsFetched()
{
    // A watchdog period of a minute is far longer than the test, so no reconnection can fetch the
    // push in place of the late announcement.
    PushRunner runner(sim->streamUrl(), 60000);
    controller->listenTo(runner);
    runner.start();
    QSignalSpy saved(&hub, &EventHub::NotificationPushesUpdated);
    runner.setAPIKey(sim->accessToken());
    // The listing that follows the connection has to be over first, or it could be the one that
    // brings in the push made below.
    QTRY_COMPARE(saved.count(), 1);
    QTRY_COMPARE(sim->stream()->connectionCount(), 1);

    // Stalled before the push is made, so its announcement is held back until the stream carries
    // data again.
    sim->stream()->setStalled(true);
    const QString iden =
        sim->createPushAs(u"ines.moreau@example.fr"_s, QJsonObject{{u"type"_s, u"note"_s}})
            .value(u"iden"_s)
            .toString();
    QVERIFY(!iden.isEmpty());
    sim->stream()->setStalled(false);
    QTRY_VERIFY(store->pushWithIden(iden).has_value());
    // A single connection state shows that the stream was never reopened, so the push came by its
    // announcement and not by a refresh after connecting.
    QCOMPARE(connected, QList<bool>{true});
}

// A listing whose pushes the store could not keep has not completed: it is tried again, so
// those pushes are not skipped for good once the store can keep them.
void TestSync::listingTheStoreCouldNotKeepTriedAgain()
{
    controller->setListingRetryDelays(20, 40);
    // Replaces the sink that init() installed, for this test only, as the next init() creates a
    // new api.
    api->setListingSink(std::make_shared<FirstPushSaveLost>(*store));
    const QString iden =
        sim->createPushAs(u"ines.moreau@example.fr"_s, QJsonObject{{u"type"_s, u"note"_s}})
            .value(u"iden"_s)
            .toString();
    QVERIFY(!iden.isEmpty());

    controller->handlePushUpdatedMessage();
    QTRY_VERIFY(store->pushWithIden(iden).has_value());
    // One listing whose pushes were lost and one that kept them. A count of 1 would mean that the
    // failed save had passed for a completed listing.
    QCOMPARE(listingsOf(u"/v2/pushes"_s).size(), 2);
}

void TestSync::cursorsFollowTheStore()
{
    runFullSync();
    // A device changed on the service comes in with the next tickle and moves the cursor to
    // its own time, not to a time taken from the reply.
    const QString iden = sim->account()
                             ->collection(SimAccount::Devices)
                             .allActive()
                             .first()
                             .toObject()
                             .value(u"iden"_s)
                             .toString();
    // The returned object carries the new "modified" time, which is the exact value the cursor has
    // to take.
    const QJsonObject renamed = sim->account()->update(SimAccount::Devices, iden,
                                                       QJsonObject{{u"nickname"_s, u"Renamed"_s}});
    QSignalSpy saved(&hub, &EventHub::NotificationDevicesUpdated);
    controller->handleDeviceUpdatedMessage();
    QTRY_COMPARE(saved.count(), 1);
    // Read without waiting: the cursor has to be stored by the time the notification has gone out.
    QCOMPARE(Preferences().doubleValue(Preferences::LastModifiedDevices),
             renamed.value(u"modified"_s).toDouble());

    // A wipe brings every collection cursor back to 0; "lastModified" is not a store cursor.
    Preferences prefs;
    // Any value other than 0 will do; it shows that the wipe below leaves this key alone.
    prefs.setValue(Preferences::LastModified, 5.0);
    prefs.sync();
    store->clearStores();
    for (const QString &key :
         {Preferences::LastModifiedDevices, Preferences::LastModifiedContacts,
          Preferences::LastModifiedGrants, Preferences::LastModifiedSubscriptions,
          Preferences::LastModifiedChannels}) {
        // A missing key could also read as 0, so contains() makes sure that the 0 was really
        // written.
        QVERIFY2(Preferences().contains(key), qPrintable(key));
        QCOMPARE(Preferences().doubleValue(key), 0.0);
    }
    QCOMPARE(Preferences().doubleValue(Preferences::LastModified), 5.0);
}

void TestSync::lastContactDeletedResetsCursor()
{
    runFullSync();
    // Without a cursor above 0 beforehand, the reset to 0 further down would prove nothing.
    QVERIFY(Preferences().doubleValue(Preferences::LastModifiedContacts) > 0);
    for (const QJsonValue &contact : sim->account()->collection(SimAccount::Contacts).allActive())
        QVERIFY(sim->account()->remove(SimAccount::Contacts,
                                       contact.toObject().value(u"iden"_s).toString()));

    controller->handleContactUpdatedMessage();
    // The cursor follows the newest contact left in the store. The service still lists the deleted
    // contacts with newer times, but with none left in the store the cursor goes back to 0, not to
    // those times.
    QTRY_COMPARE(Preferences().doubleValue(Preferences::LastModifiedContacts), 0.0);
    QVERIFY(!store->newestModifiedOfKind(RecordKindContact));
    // The other collections keep theirs.
    QVERIFY(Preferences().doubleValue(Preferences::LastModifiedDevices) > 0);
}

void TestSync::userInfoCopiesAccountFields_data()
{
    QTest::addColumn<QJsonObject>("changes");  // members replaced in the service's user
    QTest::addColumn<QStringList>("removed");  // members dropped from it
    QTest::addColumn<QVariantMap>("expected"); // stored values afterwards (invalid: absent)

    // An invalid QVariant is what the preferences return for a key that is not there, so it can be
    // compared like any other value.
    const QVariant absent;
    QTest::newRow("all members") << QJsonObject{{u"name"_s, u"Camille Roy"_s},
                                                {u"email"_s, u"camille@example.org"_s}}
                                 << QStringList{}
                                 << QVariantMap{{u"userName"_s, u"Camille Roy"_s},
                                                {u"userEmail"_s, u"camille@example.org"_s}};
    QTest::newRow("no name keeps the stored name")
        << QJsonObject{{u"email"_s, u"camille@example.org"_s}} << QStringList{u"name"_s}
        << QVariantMap{{u"userName"_s, u"Stored Name"_s},
                       {u"userEmail"_s, u"camille@example.org"_s}};
    // A null member counts as a missing one and must not overwrite the stored name with an empty
    // text.
    QTest::newRow("null name keeps the stored name")
        << QJsonObject{{u"name"_s, QJsonValue::Null}} << QStringList{}
        << QVariantMap{{u"userName"_s, u"Stored Name"_s}};
    // The email is treated differently from the name: when the member is missing, the stored value
    // goes too.
    QTest::newRow("no email removes the stored one")
        << QJsonObject{} << QStringList{u"email"_s, u"email_normalized"_s}
        << QVariantMap{{u"userEmail"_s, absent}, {u"userEmailNormalized"_s, absent}};
}

void TestSync::userInfoCopiesAccountFields()
{
    QFETCH(QJsonObject, changes);
    QFETCH(QStringList, removed);
    QFETCH(QVariantMap, expected);

    // The account is edited as JSON and loaded again, which makes it possible to drop members or
    // set them to null.
    QJsonObject file = sim->account()->toJson();
    QJsonObject user = file.value(u"user"_s).toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        user.insert(it.key(), it.value());
    for (const QString &key : removed)
        user.remove(key);
    user.remove(u"image_url"_s); // no download here
    file.insert(u"user"_s, user);
    QVERIFY(sim->loadAccount(file));

    Preferences prefs;
    // Old values differ from those in the rows, so a kept value and an overwritten one can be told
    // apart.
    prefs.setValue(Preferences::UserName, u"Stored Name"_s);
    prefs.setValue(Preferences::UserEmail, u"old@example.org"_s);
    prefs.setValue(Preferences::UserEmailNormalized, u"old@example.org"_s);
    prefs.sync();

    api->getUserInfo(ResultCallback(
        controller.get(), [this](const QJsonValue &reply) { controller->updateUserInfo(reply); }));
    // The iden is not stored beforehand, so its arrival shows that updateUserInfo() has run, and
    // the other fields can then be compared directly.
    QTRY_COMPARE(Preferences().string(Preferences::UserIden), user.value(u"iden"_s).toString());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(Preferences().value(it.key()), it.value());
    // Without "image_url" nothing is downloaded.
    QCOMPARE(sim->requests().size(), 1);
}

void TestSync::userInfoErrorKeepsStoredFields()
{
    sim->injectFault(SimFault::error("GET", u"/v2/users/me"_s, 401, u"Access token is invalid"_s));
    Preferences prefs;
    prefs.setValue(Preferences::UserName, u"Stored Name"_s);
    prefs.setValue(Preferences::UserIden, u"u1"_s);
    prefs.sync();
    // The fields must stay unchanged, so there is no stored value to wait for. The flag is what
    // shows that the reply was handled.
    bool answered = false;
    api->getUserInfo(ResultCallback(controller.get(), [this, &answered](const QJsonValue &reply) {
        controller->updateUserInfo(reply);
        answered = true;
    }));
    QTRY_VERIFY(answered);
    QCOMPARE(Preferences().string(Preferences::UserName), u"Stored Name"_s);
    QCOMPARE(Preferences().string(Preferences::UserIden), u"u1"_s);
}

void TestSync::pictureStoredAsCircularPng()
{
    // A square red picture served by the service.
    QImage source(64, 64, QImage::Format_ARGB32);
    source.fill(Qt::red);
    const QByteArray served = pngOf(source);
    // The handler captures its own copy of the bytes and so does not depend on this function's
    // variables.
    sim->router()->addRoute("GET", u"/pictures/me.png"_s,
                            [served](const SimHttpRequest &, const QStringList &) {
                                SimHttpResponse response;
                                response.contentType = "image/png";
                                response.body = served;
                                return response;
                            });
    QJsonObject file = sim->account()->toJson();
    QJsonObject user = file.value(u"user"_s).toObject();
    user.insert(u"image_url"_s, sim->webUrl() + u"/pictures/me.png"_s);
    file.insert(u"user"_s, user);
    QVERIFY(sim->loadAccount(file));

    controller->handleConnectedMessage();
    QTRY_VERIFY(!Preferences().data(Preferences::UserPicture).isEmpty());

    const QList<SimHttpRequest> fetched = requestsTo(u"/pictures/me.png"_s);
    QCOMPARE(fetched.size(), 1);
    QCOMPARE(fetched.first().header("Accept"), QByteArray("application/octet-stream"));
    QCOMPARE(fetched.first().header("User-Agent"), QByteArray("Lumrik for Orvendel"));
    // The address is taken from the user object, so the access token must not travel with this
    // request.
    QVERIFY(!fetched.first().hasHeader("Authorization"));

    const QByteArray stored = Preferences().data(Preferences::UserPicture);
    // The escape ends after 89 because P is no hexadecimal digit, so this is the byte 0x89
    // followed by "PNG".
    QVERIFY(stored.startsWith("\x89PNG"));
    const QImage picture = QImage::fromData(stored, "PNG");
    QCOMPARE(picture.size(), source.size());
    // Outside the circle: transparent corners.
    for (const QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)})
        QCOMPARE(qAlpha(picture.pixel(corner)), 0);
    // Inside: the picture itself.
    QCOMPARE(picture.pixelColor(32, 32), QColor(Qt::red));
    // On the rim: the gray ring.
    const QColor rim = picture.pixelColor(32, 0);
    // Pure red would show a difference of 255 between red and green and pure gray none; 40 leaves
    // room for the ring blending with the red beneath it.
    QVERIFY2(qAbs(rim.red() - rim.green()) < 40 && rim.alpha() > 0,
             qPrintable(rim.name(QColor::HexArgb)));
}

void TestSync::storedPictureAtMost256_data()
{
    QTest::addColumn<QSize>("served");
    QTest::addColumn<QSize>("stored");
    QTest::newRow("small, kept") << QSize(64, 64) << QSize(64, 64);
    // The limit of 256 is inclusive, so this picture keeps its size.
    QTest::newRow("exactly 256") << QSize(256, 100) << QSize(256, 100);
    QTest::newRow("large square") << QSize(1024, 1024) << QSize(256, 256);
    // The longer side is brought to 256 and the other follows in proportion: 2000 x 500 becomes
    // 256 x 64, since 500 * 256 / 2000 = 64.
    QTest::newRow("wide") << QSize(2000, 500) << QSize(256, 64);
    QTest::newRow("tall") << QSize(300, 1200) << QSize(64, 256);
}

void TestSync::storedPictureAtMost256()
{
    QFETCH(QSize, served);
    QFETCH(QSize, stored);
    QImage source(served, QImage::Format_ARGB32);
    source.fill(Qt::red);
    QCOMPARE(QImage::fromData(AccountPicture::circularPng(source), "PNG").size(), stored);
}

void TestSync::imageDownloaderFetchesOnlyWebAddresses_data()
{
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QTest::addColumn<QString>("address");
    QTest::newRow("local file") << u"file:///etc/hostname"_s;
    // Holds a complete, valid picture, so only the kind of address can be the reason for turning
    // it down.
    QTest::newRow("data address") << u"data:image/png;base64,"_s +
                                         QString::fromLatin1(pngOf(image).toBase64());
    QTest::newRow("ftp") << u"ftp://127.0.0.1/picture.png"_s;
    QTest::newRow("no scheme") << u"/pictures/map.png"_s;
    // The scheme alone is not enough: three slashes leave the host empty.
    QTest::newRow("http without host") << u"http:///pictures/map.png"_s;
}

void TestSync::imageDownloaderFetchesOnlyWebAddresses()
{
    QFETCH(QString, address);
    bool called = false;
    QPointer<ImageDownloader> downloader = started(new ImageDownloader(
        api->network(), address, controller.get(), [&called](const QImage &) { called = true; }));
    // The downloader deletes itself even when it fetches nothing. Waiting for that makes the check
    // of the flag final.
    QTRY_VERIFY(downloader.isNull());
    QVERIFY(!called);
}

void TestSync::imageDownloaderCallsOnlyForImages_data()
{
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("called");
    QTest::newRow("png") << 200 << pngOf(image) << true;
    QTest::newRow("not an image") << 200 << QByteArray("not an image") << false;
    // The body is a valid picture, so it is the status that has to rule it out.
    QTest::newRow("missing") << 404 << pngOf(image) << false;
    // The zeros after the PNG push the body over MaxBodySize by exactly the length of the PNG,
    // while its beginning would still decode.
    QTest::newRow("body over the cap")
        << 200 << pngOf(image) + QByteArray(ImageDownloader::MaxBodySize, '\0') << false;
    // Small on the wire, 80 MB once decoded.
    QImage large(5000, 4000, QImage::Format_RGB32);
    // One colour throughout compresses well, so the body stays small; 5000 * 4000 pixels at 4
    // bytes each make the 80,000,000 bytes in memory.
    large.fill(Qt::blue);
    QTest::newRow("picture over the cap") << 200 << pngOf(large) << false;
}

void TestSync::imageDownloaderCallsOnlyForImages()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, called);
    sim->router()->addRoute("GET", u"/pictures/map.png"_s,
                            [status, body](const SimHttpRequest &, const QStringList &) {
                                SimHttpResponse response;
                                response.status = status;
                                response.contentType = "image/png";
                                response.body = body;
                                return response;
                            });
    QString seenIdentifier;
    QSize seenSize;
    QPointer<ImageDownloader> downloader = started(new ImageDownloader(
        api->network(), sim->webUrl() + u"/pictures/map.png"_s, controller.get(),
        [&](ImageDownloader *done) {
            // Copied out during the call, because the downloader deletes itself soon after and
            // cannot be asked later.
            seenIdentifier = done->identifier();
            seenSize = done->image().size();
        },
        u"map-1"_s));
    // The download must not end inside started(), or there would be no object left to ask for its
    // identifier.
    QVERIFY(downloader);
    QCOMPARE(downloader->identifier(), u"map-1"_s);
    // It ends by itself, whatever the outcome.
    QTRY_VERIFY(downloader.isNull());
    QCOMPARE(seenIdentifier, called ? u"map-1"_s : QString());
    // An untouched QSize is invalid and differs from any decoded picture's size, so it stands for
    // a callback that never ran.
    QCOMPARE(seenSize, called ? QSize(8, 4) : QSize());
}

QTEST_MAIN(TestSync)
#include "tst_sync.moc"
