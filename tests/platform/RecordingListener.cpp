#include "RecordingListener.h"

void RecordingListener::didActivateNotification(const DesktopNotification &notification)
{
    activations.append(notification);
}
