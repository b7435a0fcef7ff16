#pragma once

#include "DesktopNotifications.h"

#include <QList>

// An in-memory notification center: keeps what is shown, in delivery order.
class FakeDesktopNotifications : public DesktopNotifications
{
public:
    bool deliverNotification(const DesktopNotification &notification) override;
    QList<DesktopNotification> deliveredNotifications() const override { return shown; }
    void removeDeliveredNotification(const QString &identifier) override;
    bool supportsRichNotifications() const override { return rich; }

    bool rich = true;
    bool accepts = true;
    QList<DesktopNotification> shown;
    // Every notification delivered, withdrawn or not.
    QList<DesktopNotification> delivered;
    QStringList removed;

private:
    int nextId = 1;
};
