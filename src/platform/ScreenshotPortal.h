#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class PortalRequest;

// The desktop portal's screenshot request (org.freedesktop.portal.Screenshot). The portal
// answers through a Request object whose Response signal ends the capture.
class ScreenshotPortal : public QObject
{
    Q_OBJECT
public:
    explicit ScreenshotPortal(const QDBusConnection &bus, QObject *parent = nullptr);

    // Interactive lets the user pick a window or an area where the portal offers that.
    void take(bool interactive);

signals:
    // Response 0 with the local path of the captured image; anything else is a cancel.
    void finished(uint response, const QString &path);
    // No portal answered the request (not running, or no screenshot interface).
    void unavailable(const QString &reason);

private:
    PortalRequest *portal;
};
