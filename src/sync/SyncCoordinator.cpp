#include "SyncCoordinator.h"

#include "AccountPicture.h"
#include "DesktopNotifications.h"
#include "EventHub.h"
#include "ImageDownloader.h"
#include "ListingGate.h"
#include "LocalStore.h"
#include "NotificationDuties.h"
#include "OrvendelAPI.h"
#include "Preferences.h"
#include "PushRunner.h"
#include "PushesIterator.h"
#include "RecordIterator.h"
#include "RecordKind.h"
#include "SessionState.h"
#include "StartedJob.h"

#include <QDateTime>
#include <QJsonObject>
#include <array>

namespace {

struct KindCursor {
    int kind;
    const QString &key;
};

// Collection kinds with their cursor keys, in the order the full refresh reads them.
const std::array<KindCursor, 5> &collectionCursors()
{
    static const std::array<KindCursor, 5> cursors = {{
        {RecordKindDevice, Preferences::LastModifiedDevices},
        {RecordKindContact, Preferences::LastModifiedContacts},
        {RecordKindGrant, Preferences::LastModifiedGrants},
        {RecordKindSubscription, Preferences::LastModifiedSubscriptions},
        {RecordKindChannel, Preferences::LastModifiedChannels},
    }};
    return cursors;
}

const QString &cursorKeyOf(int kind)
{
    for (const KindCursor &c : collectionCursors()) {
        if (c.kind == kind)
            return c.key;
    }
    Q_UNREACHABLE();
}

} // namespace

SyncCoordinator::SyncCoordinator(Preferences &p, const SessionState *s, LocalStore *st,
                                 EventHub *notifications, DesktopNotifications *c, QObject *parent)
    : QObject(parent), prefs(p), session(s), store(st), center(c)
{
    for (const KindCursor &entry : collectionCursors()) {
        const int kind = entry.kind;
        recordGates[size_t(kind)] = new ListingGate(
            [this, kind](ResultCallback rc) -> QObject * {
                OrvendelAPI *api = pushAPI();
                if (!api)
                    return nullptr;
                // No result callback of our own: the listing reaches us through the store's
                // save notifications; the gate only learns how it ended.
                return api
                    ->getRecordsModifiedAfter(RecordKind(kind),
                                              prefs.doubleValue(cursorKeyOf(kind)), std::move(rc))
                    .data();
            },
            this);
    }
    pushGate = new ListingGate([this](ResultCallback rc) { return startPushListing(rc); }, this);
    pushGate->setEndHandler(
        [this](bool completed, const QJsonValue &report) { pushListingEnded(completed, report); });

    if (center)
        connect(center, &DesktopNotifications::activated, this,
                &SyncCoordinator::didActivateNotification);
    if (!notifications)
        return;
    connect(notifications, &EventHub::NotificationDevicesUpdated, this,
            &SyncCoordinator::updateLastModifiedDevice);
    connect(notifications, &EventHub::NotificationPushesUpdated, this,
            &SyncCoordinator::updatePushes);
    connect(notifications, &EventHub::NotificationUserSignin, this, &SyncCoordinator::userSignin);
}

SyncCoordinator::~SyncCoordinator() = default;

OrvendelAPI *SyncCoordinator::pushAPI() const
{
    return session ? session->api() : nullptr;
}

void SyncCoordinator::setNotificationDuties(NotificationDuties *d)
{
    duties = d;
}

void SyncCoordinator::setListingRetryDelays(int firstMs, int maxMs)
{
    for (ListingGate *gate : recordGates)
        gate->setRetryDelays(firstMs, maxMs);
    pushGate->setRetryDelays(firstMs, maxMs);
}

ListingGate *SyncCoordinator::gateOf(int kind) const
{
    return recordGates[size_t(kind)];
}

void SyncCoordinator::listenTo(PushRunner &runner)
{
    connect(&runner, &PushRunner::connected, this, &SyncCoordinator::handleConnectedMessage);
    connect(&runner, &PushRunner::disconnected, this, &SyncCoordinator::handleDisconnectedMessage);
    connect(&runner, &PushRunner::devicesUpdated, this,
            &SyncCoordinator::handleDeviceUpdatedMessage);
    connect(&runner, &PushRunner::pushesUpdated, this, &SyncCoordinator::handlePushUpdatedMessage);
    connect(&runner, &PushRunner::contactsUpdated, this,
            &SyncCoordinator::handleContactUpdatedMessage);
    connect(&runner, &PushRunner::grantsUpdated, this, &SyncCoordinator::handleGrantUpdatedMessage);
    connect(&runner, &PushRunner::subscriptionsUpdated, this,
            &SyncCoordinator::handleSubscriptionUpdatedMessage);
    connect(&runner, &PushRunner::channelsUpdated, this,
            &SyncCoordinator::handleChannelUpdatedMessage);
    connect(&runner, &PushRunner::pushReceived, this, &SyncCoordinator::handlePushReceivedMessage);
}

void SyncCoordinator::handleConnectedMessage()
{
    emit connectedChanged(true);
    OrvendelAPI *api = pushAPI();
    if (!api)
        return;
    api->getUserInfo(
        ResultCallback(this, [this](const QJsonValue &user) { updateUserInfo(user); }));
    getPushes();
    // Each listing reads its cursor as it starts; one still running from before is followed
    // by one more when it ends.
    for (const KindCursor &c : collectionCursors())
        gateOf(c.kind)->request();
}

void SyncCoordinator::handleDisconnectedMessage()
{
    emit connectedChanged(false);
}

void SyncCoordinator::handleDeviceUpdatedMessage()
{
    gateOf(RecordKindDevice)->request();
}

void SyncCoordinator::handleContactUpdatedMessage()
{
    gateOf(RecordKindContact)->request();
}

void SyncCoordinator::handleGrantUpdatedMessage()
{
    gateOf(RecordKindGrant)->request();
}

void SyncCoordinator::handleSubscriptionUpdatedMessage()
{
    gateOf(RecordKindSubscription)->request();
}

void SyncCoordinator::handleChannelUpdatedMessage()
{
    gateOf(RecordKindChannel)->request();
}

void SyncCoordinator::handlePushUpdatedMessage()
{
    getPushes();
}

void SyncCoordinator::getPushes()
{
    pushGate->request();
}

QObject *SyncCoordinator::startPushListing(ResultCallback rc)
{
    OrvendelAPI *api = pushAPI();
    if (!api)
        return nullptr;
    // "lastModified" follows what is stored, which may be the first pages of a listing that
    // failed (or of one started elsewhere): never start past the last completed listing.
    pushListingFrom = prefs.lastModified();
    if (prefs.contains(Preferences::PushesListedTo))
        pushListingFrom = qMin(pushListingFrom, prefs.doubleValue(Preferences::PushesListedTo));
    return api->getPushes(QString(), false, pushListingFrom, std::move(rc)).data();
}

void SyncCoordinator::pushListingEnded(bool completed, const QJsonValue &report)
{
    // A completed listing saw every push modified after where it started, up to the newest it
    // was given; after a failed one the next starts where it did.
    const double newest = report.toObject().value(QLatin1String("modified")).toDouble(0.0);
    prefs.setValue(Preferences::PushesListedTo,
                   completed ? qMax(pushListingFrom, newest) : pushListingFrom);
    prefs.sync();
}

void SyncCoordinator::userSignin()
{
    prefs.setSignInTime(QDateTime::currentMSecsSinceEpoch() / 1000.0);
    prefs.sync();
}

void SyncCoordinator::handlePushReceivedMessage(const QJsonValue &push)
{
    if (duties)
        duties->handlePushReceivedMessage(push);
}

void SyncCoordinator::didActivateNotification(const DesktopNotification &notification)
{
    if (duties)
        duties->didActivateNotification(notification);
}

void SyncCoordinator::updateLastModifiedDevice()
{
    // Contacts first, as the store reports them; the order does not change the outcome.
    for (const int kind : {RecordKindContact, RecordKindDevice, RecordKindGrant,
                           RecordKindSubscription, RecordKindChannel}) {
        const std::optional<DeviceModel> newest =
            store ? store->newestModifiedOfKind(kind) : std::nullopt;
        prefs.setValue(cursorKeyOf(kind), newest ? newest->modified.value_or(0.0) : 0.0);
    }
    prefs.sync();
}

void SyncCoordinator::updatePushes()
{
    if (prefs.showPushes())
        processNewPushes();
}

void SyncCoordinator::processNewPushes()
{
    if (duties)
        duties->processNewPushes();
}

void SyncCoordinator::updateUserInfo(const QJsonValue &reply)
{
    OrvendelAPI *api = pushAPI();
    if (!api || !api->userData().isObject())
        return; // an error envelope: the stored details stay
    const QJsonObject user = reply.isObject() ? reply.toObject() : api->userData().toObject();

    const auto copy = [this, &user](const char *member, const QString &key) {
        const QJsonValue value = user.value(QLatin1String(member));
        if (value.isUndefined() || value.isNull())
            prefs.remove(key);
        else
            prefs.setValue(key, value.toVariant());
    };
    copy("email", Preferences::UserEmail);
    copy("email_normalized", Preferences::UserEmailNormalized);
    copy("iden", Preferences::UserIden);
    const QJsonValue name = user.value(QLatin1String("name"));
    if (!name.isUndefined() && !name.isNull())
        prefs.setUserName(name.toVariant());
    prefs.sync();

    const QJsonValue imageUrl = user.value(QLatin1String("image_url"));
    if (imageUrl.isString() && !imageUrl.toString().isEmpty())
        started(new ImageDownloader(api->network(), imageUrl.toString(), this,
                                    [this](const QImage &image) { updatePicture(image); }));
}

void SyncCoordinator::updatePicture(const QImage &image)
{
    const QByteArray png = AccountPicture::circularPng(image);
    if (png.isEmpty())
        return;
    prefs.setUserPicture(png);
    prefs.sync();
}

#include "moc_SyncCoordinator.cpp"
