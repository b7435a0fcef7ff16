#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class PortalRequest;

// Asks the desktop portal whether Lumrik may keep running with no window
// (org.freedesktop.portal.Background); desktops that have it also list Lumrik among the
// applications running in the background.
class BackgroundPortal : public QObject
{
    Q_OBJECT
public:
    explicit BackgroundPortal(const QDBusConnection &bus, QObject *parent = nullptr);

    // `reason` is shown to the user where the portal asks. Reports once.
    void request(const QString &reason);

signals:
    void answered(bool allowed);
    void unavailable(const QString &reason);

private:
    PortalRequest *portal;
};
