#pragma once

#include "UserNotification.h"

#include <QList>

class UserNotificationListener;

// The desktop's notification center as the application sees it.
class UserNotificationCenter
{
public:
    virtual ~UserNotificationCenter();

    // Shows the notification now. False when it cannot be shown (no notification server);
    // a failure reported later drops it from deliveredNotifications().
    virtual bool deliverNotification(const UserNotification &notification) = 0;
    // Notifications still shown, oldest first.
    virtual QList<UserNotification> deliveredNotifications() const = 0;
    virtual void removeDeliveredNotification(const QString &identifier) = 0;
    // Whether reply buttons, sender images and alternate actions can be offered; without them
    // a notification carries only its texts, sound and one action button.
    virtual bool supportsRichNotifications() const = 0;

    // Not owned; must outlive the center or be reset to nullptr.
    void setListener(UserNotificationListener *listener) { m_listener = listener; }
    UserNotificationListener *listener() const { return m_listener; }

private:
    UserNotificationListener *m_listener = nullptr;
};
