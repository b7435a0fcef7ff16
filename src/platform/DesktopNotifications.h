#pragma once

#include "DesktopNotification.h"

#include <QList>

class DesktopNotificationListener;

// The desktop's notification center as the application sees it.
class DesktopNotifications
{
public:
    virtual ~DesktopNotifications();

    // Shows the notification now. False when it cannot be shown (no notification server);
    // a failure reported later drops it from deliveredNotifications().
    virtual bool deliverNotification(const DesktopNotification &notification) = 0;
    // Notifications still shown, oldest first.
    virtual QList<DesktopNotification> deliveredNotifications() const = 0;
    virtual void removeDeliveredNotification(const QString &identifier) = 0;
    // Whether reply buttons, sender images and alternate actions can be offered; without them
    // a notification carries only its texts, sound and one action button.
    virtual bool supportsRichNotifications() const = 0;

    // Not owned; must outlive the center or be reset to nullptr.
    void setListener(DesktopNotificationListener *listener) { m_listener = listener; }
    DesktopNotificationListener *listener() const { return m_listener; }

private:
    DesktopNotificationListener *m_listener = nullptr;
};
