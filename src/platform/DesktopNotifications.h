#pragma once

#include "DesktopNotification.h"

#include <QList>
#include <QObject>

// The desktop's notification center as the application sees it.
class DesktopNotifications : public QObject
{
    Q_OBJECT
public:
    explicit DesktopNotifications(QObject *parent = nullptr) : QObject(parent) {}
    ~DesktopNotifications() override;

    // Shows the notification now. False when it cannot be shown (no notification server);
    // a failure reported later drops it from deliveredNotifications().
    virtual bool deliverNotification(const DesktopNotification &notification) = 0;
    // Notifications still shown, oldest first.
    virtual QList<DesktopNotification> deliveredNotifications() const = 0;
    virtual void removeDeliveredNotification(const QString &identifier) = 0;
    // Whether reply buttons, sender images and alternate actions can be offered; without them
    // a notification carries only its texts, sound and one action button.
    virtual bool supportsRichNotifications() const = 0;

signals:
    // The user activated a delivered notification.
    void activated(const DesktopNotification &notification);
};
