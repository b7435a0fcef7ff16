#include "BackgroundLife.h"

#include "AppLog.h"
#include "BackgroundPortal.h"
#include "DesktopNotification.h"
#include "DesktopNotifications.h"
#include "Preferences.h"

BackgroundLife::BackgroundLife(Preferences &preferences, const QDBusConnection &bus,
                               DesktopNotifications *center, QObject *parent)
    : QObject(parent), prefs(preferences), portal(new BackgroundPortal(bus, this)), notices(center)
{
    connect(portal, &BackgroundPortal::answered, this, [](bool allowed) {
        qCInfo(lcApp) << "background portal:" << (allowed ? "allowed" : "refused");
    });
    connect(portal, &BackgroundPortal::unavailable, this, [](const QString &reason) {
        qCInfo(lcApp).noquote() << "no background portal:" << reason;
    });
}

QString BackgroundLife::notice()
{
    return tr("Lumrik keeps running to show your pushes; open it from the "
              "applications menu");
}

void BackgroundLife::lastWindowClosed()
{
    qCInfo(lcApp) << "running on without a window";
    if (!asked) {
        asked = true;
        // Lumrik runs on whatever the answer: a refusal only means the desktop may end it.
        portal->request(tr("Lumrik shows your pushes while its window is closed."));
    }
    if (prefs.toldRunningInBackground() || !notices)
        return;
    prefs.setToldRunningInBackground(true);
    prefs.sync();
    DesktopNotification told;
    told.title = QStringLiteral("Lumrik");
    told.informativeText = notice();
    notices->deliverNotification(told);
}

#include "moc_BackgroundLife.cpp"
