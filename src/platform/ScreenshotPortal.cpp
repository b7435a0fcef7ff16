#include "ScreenshotPortal.h"

#include "PortalRequest.h"

#include <QUrl>

ScreenshotPortal::ScreenshotPortal(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), portal(new PortalRequest(bus, this))
{
    connect(portal, &PortalRequest::responded, this,
            [this](uint response, const QVariantMap &results) {
                const QUrl uri(results.value(QStringLiteral("uri")).toString());
                emit finished(response,
                              response == 0 && uri.isLocalFile() ? uri.toLocalFile() : QString());
            });
    connect(portal, &PortalRequest::unavailable, this, &ScreenshotPortal::unavailable);
}

void ScreenshotPortal::take(bool interactive)
{
    portal->send(QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"),
                 {QString()}, {{QStringLiteral("interactive"), interactive}});
}

#include "moc_ScreenshotPortal.cpp"
