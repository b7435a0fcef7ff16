#pragma once

#include "DesktopNotification.h"

// Told when the user activates a delivered notification.
class DesktopNotificationListener
{
public:
    virtual ~DesktopNotificationListener() = default;
    virtual void didActivateNotification(const DesktopNotification &notification) = 0;
};
