#include "RecordingListener.h"

void RecordingListener::didActivateNotification(const UserNotification &notification)
{
    activations.append(notification);
}
