#pragma once

#include <QObject>

// The application's in-process announcements (sign-in, sign-out, store changes), posted with
// no object. The application owns one and hands it to whoever posts or listens.
class EventHub : public QObject
{
    Q_OBJECT
public:
    explicit EventHub(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void NotificationUserSignin();
    void NotificationUserSignout();
    void NotificationDevicesUpdated();
    void NotificationPushesUpdated();
};
