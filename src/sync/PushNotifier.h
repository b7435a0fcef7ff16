#pragma once

#include "DesktopNotification.h"
#include "NotificationServices.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>

class DownloadStarter;
class Preferences;
class PushModel;
class DesktopNotifications;

// Raises a desktop notification for each new push meant for this computer, withdraws those of
// pushes dismissed elsewhere, starts automatic downloads and advances the push cursor.
class PushNotifier
{
public:
    // None is owned; the pointers may be null.
    PushNotifier(Preferences &preferences, NotificationServices services,
                 DesktopNotifications *center, DownloadStarter *downloads);

    // Automatic downloads are bounded: a sender past this many in a minute, or a folder with
    // less free space than the minimum, gets the notification that offers Download instead.
    static constexpr int AutomaticDownloadsPerMinute = 20;
    static constexpr qint64 DefaultMinimumFreeSpace = 1LL << 30;
    void setMinimumFreeSpace(qint64 bytes) { minimumFreeSpace = bytes; }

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
    bool mayDownloadAutomatically(const PushModel &push);

    Preferences &prefs;
    NotificationServices services;
    DesktopNotifications *center;
    DownloadStarter *downloads;
    qint64 minimumFreeSpace = DefaultMinimumFreeSpace;
    QElapsedTimer clock;
    // When each sender's recent automatic downloads started (clock milliseconds), oldest first.
    QHash<QString, QList<qint64>> recentDownloads;
};
