#pragma once

#include "UserNotificationListener.h"

#include <QList>

// Keeps every activation it is told of.
class RecordingListener : public UserNotificationListener
{
public:
    void didActivateNotification(const UserNotification &notification) override;

    QList<UserNotification> activations;
};
