#pragma once

#include "DesktopNotification.h"

#include <QString>

struct ServiceConfig;

class DownloadStarter;
class NotificationHost;
class PushModel;
class DesktopNotifications;

// Raises a desktop notification for each new push meant for this computer, withdraws those of
// pushes dismissed elsewhere, starts automatic downloads and advances the push cursor.
class PushNotifier
{
public:
    // None is owned; the center may be null.
    PushNotifier(NotificationHost *host, DesktopNotifications *center, DownloadStarter *downloads);

    void processNewPushes();

    // The push's page on the service's web site.
    static QString webLink(const ServiceConfig &config, const QString &iden);
    // A web map search for the address text, left unescaped.
    static QString mapLink(const ServiceConfig &config, const QString &address);
    // The notification of a push that is shown (automatic download off).
    static DesktopNotification notificationFor(const ServiceConfig &config, const PushModel &push);

private:
    void withdrawNotificationsOf(const QString &iden);
    void autoDownload(const PushModel &push);

    NotificationHost *host;
    DesktopNotifications *center;
    DownloadStarter *downloads;
};
