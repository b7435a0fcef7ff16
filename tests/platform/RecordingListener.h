#pragma once

#include "DesktopNotificationListener.h"

#include <QList>

// Keeps every activation it is told of.
class RecordingListener : public DesktopNotificationListener
{
public:
    void didActivateNotification(const DesktopNotification &notification) override;

    QList<DesktopNotification> activations;
};
