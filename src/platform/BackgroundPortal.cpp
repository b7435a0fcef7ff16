#include "BackgroundPortal.h"

#include "PortalRequest.h"

BackgroundPortal::BackgroundPortal(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), portal(new PortalRequest(bus, this))
{
    connect(
        portal, &PortalRequest::responded, this, [this](uint response, const QVariantMap &results) {
            emit answered(response == 0 && results.value(QStringLiteral("background")).toBool());
        });
    connect(portal, &PortalRequest::unavailable, this, &BackgroundPortal::unavailable);
}

void BackgroundPortal::request(const QString &reason)
{
    // Autostart stays the settings' business (the autostart file).
    portal->send(QStringLiteral("org.freedesktop.portal.Background"),
                 QStringLiteral("RequestBackground"), {QString()},
                 {{QStringLiteral("reason"), reason}, {QStringLiteral("autostart"), false}});
}

#include "moc_BackgroundPortal.cpp"
