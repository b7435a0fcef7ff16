#include "NotificationDuties.h"

#include "ClipboardSync.h"
#include "MirrorNotifier.h"
#include "NotificationActivation.h"
#include "Preferences.h"
#include "PushNotifier.h"

#include <QJsonObject>

NotificationDuties::NotificationDuties(Preferences &preferences,
                                       const NotificationServices &services,
                                       DesktopNotifications *center, Clipboard *board,
                                       DownloadStarter *downloads, QObject *parent)
    : QObject(parent), prefs(preferences),
      pushes(std::make_unique<PushNotifier>(preferences, services, center, downloads)),
      mirrors(std::make_unique<MirrorNotifier>(center)),
      activation(
          std::make_unique<NotificationActivation>(preferences, services, center, downloads)),
      clipboard(std::make_unique<ClipboardSync>(preferences, services.session, board))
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
    if (type == QLatin1String("mirror"))
        emit mirrorReceived(object);
    if (type == QLatin1String("mirror") && prefs.showMirrored())
        mirrors->showMirror(object);
    else if (type == QLatin1String("clip") && prefs.universalCopyPaste())
        clipboard->receiveClip(object);
    else if (type == QLatin1String("dismissal"))
        mirrors->dismiss(object);
}

void NotificationDuties::didActivateNotification(const DesktopNotification &notification)
{
    activation->didActivateNotification(notification);
}

#include "moc_NotificationDuties.cpp"
