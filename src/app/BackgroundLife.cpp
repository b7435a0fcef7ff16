#include "BackgroundLife.h"

#include "AppLog.h"
#include "BackgroundPortal.h"

BackgroundLife::BackgroundLife(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), portal(new BackgroundPortal(bus, this))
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
    return QStringLiteral("Lumrik keeps running to show your pushes; open it from the "
                          "applications menu");
}

void BackgroundLife::lastWindowClosed(bool told)
{
    qCInfo(lcApp) << "running on without a window";
    if (!asked) {
        asked = true;
        // Lumrik runs on whatever the answer: a refusal only means the desktop may end it.
        portal->request(QStringLiteral("Lumrik shows your pushes while its window is closed."));
    }
    if (!told && !toldInThisRun) {
        toldInThisRun = true;
        emit tell(notice());
    }
}
