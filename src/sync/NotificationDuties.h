#pragma once

#include "DesktopNotification.h"
#include "NotificationServices.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <memory>

class Clipboard;
class ClipboardSync;
class DownloadStarter;
class MirrorNotifier;
class NotificationActivation;
class Preferences;
class PushNotifier;
class DesktopNotifications;

// The desktop-notification and clipboard side of the event handler: push notifications,
// mirrored phone notifications, activations and clipboard sync.
class NotificationDuties : public QObject
{
    Q_OBJECT
public:
    // None is owned; each must outlive this object. The center, clipboard and downloads may be
    // null.
    NotificationDuties(Preferences &preferences, const NotificationServices &services,
                       DesktopNotifications *center, Clipboard *clipboard,
                       DownloadStarter *downloads, QObject *parent = nullptr);
    ~NotificationDuties() override;

    void processNewPushes();
    // The "push" of a stream message of type "push": a mirror, a dismissal or a clip.
    void handlePushReceivedMessage(const QJsonValue &push);
    void didActivateNotification(const DesktopNotification &notification);

    ClipboardSync *clipboardSync() const { return clipboard.get(); }
    // Its viewPushRequested asks for the main window.
    NotificationActivation *notificationActivation() const { return activation.get(); }

signals:
    // Every mirrored phone notification, shown or not (for watchers other than the desktop).
    void mirrorReceived(const QJsonObject &mirror);

private:
    Preferences &prefs;
    std::unique_ptr<PushNotifier> pushes;
    std::unique_ptr<MirrorNotifier> mirrors;
    std::unique_ptr<NotificationActivation> activation;
    std::unique_ptr<ClipboardSync> clipboard;
};
