#include "NotificationDuties.h"

#include "ClipboardSync.h"
#include "DownloadWindows.h"
#include "MirrorNotifier.h"
#include "NotificationActivation.h"
#include "Preferences.h"
#include "PushNotifier.h"

#include <QJsonObject>

NotificationDuties::NotificationDuties(NotificationHost *host, UserNotificationCenter *center,
                                       Clipboard *board, QObject *parent)
    : QObject(parent), downloads(std::make_unique<DownloadWindows>(host)),
      pushes(std::make_unique<PushNotifier>(host, center, downloads.get())),
      mirrors(std::make_unique<MirrorNotifier>(center)),
      activation(std::make_unique<NotificationActivation>(host, center, downloads.get())),
      clipboard(std::make_unique<ClipboardSync>(host, board))
{}

NotificationDuties::~NotificationDuties() = default;

void NotificationDuties::processNewPushes()
{
    pushes->processNewPushes();
}

void NotificationDuties::handlePushReceivedMessage(const QJsonValue &push)
{
    const QJsonObject object = push.toObject();
    const QString type = object.value(QLatin1String("type")).toString();
    Preferences prefs;
    if (type == QLatin1String("mirror") && prefs.boolValue(Preferences::ShowMirrored))
        mirrors->showMirror(object);
    else if (type == QLatin1String("clip") && prefs.boolValue(Preferences::UniversalCopyPaste))
        clipboard->receiveClip(object);
    else if (type == QLatin1String("dismissal"))
        mirrors->dismiss(object);
}

void NotificationDuties::didActivateNotification(const UserNotification &notification)
{
    activation->didActivateNotification(notification);
}
