#pragma once

#include "DesktopNotification.h"
#include "ResultCallback.h"

#include <QImage>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class EventHub;
class ListingGate;
class LocalStore;
class NotificationDuties;
class OrvendelAPI;
class Preferences;
class PushRunner;
class DesktopNotifications;
class SessionState;

// The sync coordinator: listens to the stream runner and keeps the local store in step with the
// service (a full refresh when the stream opens, one collection per announced change), keeps
// the modification cursors equal to the newest stored times, and keeps the account's details
// and picture. It also follows the activations of the desktop notification center.
class SyncCoordinator : public QObject
{
    Q_OBJECT
public:
    // None is owned; each must outlive the coordinator. Any pointer may be null: without a
    // session nothing is listed, without a hub the store's saves are not followed.
    SyncCoordinator(Preferences &preferences, const SessionState *session, LocalStore *store,
                    EventHub *hub, DesktopNotifications *center, QObject *parent = nullptr);
    ~SyncCoordinator() override;

    OrvendelAPI *pushAPI() const;
    // Raises and answers desktop notifications and syncs the clipboard; not owned, may be null.
    void setNotificationDuties(NotificationDuties *duties);
    // Pauses before a failed listing is started again: the first, doubling up to the last.
    void setListingRetryDelays(int firstMs, int maxMs);

    // Follows the runner's stream events with the operations below.
    void listenTo(PushRunner &runner);

    // Stream events.
    void handleConnectedMessage();
    void handleDisconnectedMessage();
    void handleDeviceUpdatedMessage();
    void handlePushUpdatedMessage();
    void handleContactUpdatedMessage();
    void handleGrantUpdatedMessage();
    void handleSubscriptionUpdatedMessage();
    void handleChannelUpdatedMessage();
    void handlePushReceivedMessage(const QJsonValue &push);

    // Desktop notification activations.
    void didActivateNotification(const DesktopNotification &notification);

    void getPushes();
    // On sign-in: notes when it happened, so that the account's history is not announced.
    void userSignin();
    // On every device save and after a wipe: the five collection cursors from the store.
    void updateLastModifiedDevice();
    // On every push save and after a wipe.
    void updatePushes();
    // Raises notifications for pushes newer than "lastModified" and advances it.
    void processNewPushes();

    void updateUserInfo(const QJsonValue &user);
    void updatePicture(const QImage &image);

signals:
    // The stream opened or closed.
    void connectedChanged(bool connected);

private:
    ListingGate *gateOf(int kind) const;
    QObject *startPushListing(ResultCallback rc);
    void pushListingEnded(bool completed, const QJsonValue &report);

    Preferences &prefs;
    const SessionState *session;
    LocalStore *store;
    DesktopNotifications *center;
    QPointer<NotificationDuties> duties;
    // One gate per record kind, by kind, then the pushes'; children of this object.
    std::array<ListingGate *, 5> recordGates{};
    ListingGate *pushGate = nullptr;
    double pushListingFrom = 0;
};
