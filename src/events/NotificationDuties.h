#pragma once

#include "UserNotification.h"

#include <QJsonValue>
#include <QObject>
#include <memory>

class Clipboard;
class ClipboardSync;
class DownloadWindows;
class MirrorNotifier;
class NotificationActivation;
class NotificationHost;
class PushNotifier;
class UserNotificationCenter;

// The desktop-notification and clipboard side of the event handler: push notifications,
// mirrored phone notifications, activations and clipboard sync.
class NotificationDuties : public QObject
{
    Q_OBJECT
public:
    // None is owned; each must outlive this object. The center and clipboard may be null.
    NotificationDuties(NotificationHost *host, UserNotificationCenter *center, Clipboard *clipboard,
                       QObject *parent = nullptr);
    ~NotificationDuties() override;

    void processNewPushes();
    // The "push" of a stream message of type "push": a mirror, a dismissal or a clip.
    void handlePushReceivedMessage(const QJsonValue &push);
    void didActivateNotification(const UserNotification &notification);

    DownloadWindows *downloadWindows() const { return downloads.get(); }
    ClipboardSync *clipboardSync() const { return clipboard.get(); }

private:
    std::unique_ptr<DownloadWindows> downloads;
    std::unique_ptr<PushNotifier> pushes;
    std::unique_ptr<MirrorNotifier> mirrors;
    std::unique_ptr<NotificationActivation> activation;
    std::unique_ptr<ClipboardSync> clipboard;
};
