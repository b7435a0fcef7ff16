#pragma once

#include "UserNotificationCenter.h"

#include <QList>

// An in-memory notification center: keeps what is shown, in delivery order.
class FakeNotificationCenter : public UserNotificationCenter
{
public:
    bool deliverNotification(const UserNotification &notification) override;
    QList<UserNotification> deliveredNotifications() const override { return shown; }
    void removeDeliveredNotification(const QString &identifier) override;
    bool supportsRichNotifications() const override { return rich; }

    bool rich = true;
    bool accepts = true;
    QList<UserNotification> shown;
    // Every notification delivered, withdrawn or not.
    QList<UserNotification> delivered;
    QStringList removed;

private:
    int nextId = 1;
};
