#pragma once

#include <QObject>

// Process-wide in-process notifications, posted with no object.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    static NotificationCenter *instance();

signals:
    void NotificationUserSignin();
    void NotificationUserSignout();
    void NotificationDevicesUpdated();
    void NotificationPushesUpdated();

private:
    NotificationCenter() = default;
};
