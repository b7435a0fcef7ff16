#pragma once

#include "UserNotification.h"

#include <QString>

class DownloadWindows;
class NotificationHost;
class PushModel;
class UserNotificationCenter;

// Raises a desktop notification for each new push meant for this computer, withdraws those of
// pushes dismissed elsewhere, starts automatic downloads and advances the push cursor.
class PushNotifier
{
public:
    // None is owned; the center may be null.
    PushNotifier(NotificationHost *host, UserNotificationCenter *center,
                 DownloadWindows *downloads);

    void processNewPushes();

    // The push's page on the service's web site.
    static QString webLink(const QString &iden);
    // A web map search for the address text, left unescaped.
    static QString mapLink(const QString &address);
    // The notification of a push that is shown (automatic download off).
    static UserNotification notificationFor(const PushModel &push);

private:
    void withdrawNotificationsOf(const QString &iden);
    void autoDownload(const PushModel &push);

    NotificationHost *host;
    UserNotificationCenter *center;
    DownloadWindows *downloads;
};
