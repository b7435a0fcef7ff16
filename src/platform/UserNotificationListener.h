#pragma once

#include "UserNotification.h"

// Told when the user activates a delivered notification.
class UserNotificationListener
{
public:
    virtual ~UserNotificationListener() = default;
    virtual void didActivateNotification(const UserNotification &notification) = 0;
};
