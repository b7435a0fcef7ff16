#pragma once

#include "DesktopNotification.h"
#include "NotificationServices.h"
#include "OrvendelAPI.h"
#include "PushModel.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class DownloadStarter;
class Preferences;
class DesktopNotifications;

// Answers the user's activation of a desktop notification: opens what a push points at, starts
// its download or dismisses it on the service; replies to, dismisses or triggers an action of a
// mirrored phone notification.
class NotificationActivation : public QObject
{
    Q_OBJECT
public:
    // None is owned; the pointers may be null.
    NotificationActivation(Preferences &preferences, NotificationServices services,
                           DesktopNotifications *center, DownloadStarter *downloads,
                           QObject *parent = nullptr);

    void didActivateNotification(const DesktopNotification &notification);

    // The chosen alternate action: 0 for "Dismiss" or none, k for the payload's action k-1.
    static int alternateIndex(const DesktopNotification &notification, bool supported);
    // The address with the characters that may not appear in one percent-escaped (UTF-8);
    // reserved characters stay. Invalid when no address can be formed.
    static QUrl escapedUrl(const QString &value);

signals:
    // The push (none when it is not stored) is to be shown in the main window, opened.
    void viewPushRequested(const std::optional<PushModel> &push);

private:
    // The stored mirror, or the reason it could not be read. A payload that is present but
    // is not a JSON object gives neither.
    struct Payload {
        std::optional<QJsonObject> object;
        QString failure;
    };
    static Payload readPayload(const DesktopNotification &notification);

    // The trigger's dismissal request, if one was sent.
    OrvendelAPI::Worker quickAction(const QJsonObject &mirror, int index);
    void activatePush(const DesktopNotification &notification, const QVariantMap &pushdata);
    void openPushTarget(const QString &iden, const QString &value);
    // Sent once `after` (if any) has ended, so the phone sees the answer first.
    void dismissMirror(const DesktopNotification &notification, const OrvendelAPI::Worker &after);
    void showError(const QString &subtitle, const QString &reason);

    Preferences &prefs;
    NotificationServices services;
    DesktopNotifications *center;
    DownloadStarter *downloads;
};
