/*
 * Accepts or refuses notifications in memory, logging each accepted one beside the list of those
 * still shown.
 */
#include "FakeDesktopNotifications.h"

bool FakeDesktopNotifications::deliverNotification(const DesktopNotification &notification)
{
    if (!accepts)
        return false;
    DesktopNotification copy = notification;
    // An empty identifier gets the next counter value, so the first such notification becomes "1".
    if (copy.identifier.isEmpty())
        copy.identifier = QString::number(nextId++);
    delivered.append(copy);
    shown.append(copy);
    return true;
}

void FakeDesktopNotifications::removeDeliveredNotification(const QString &identifier)
{
    // Logged even when nothing shown matches.
    removed.append(identifier);
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.at(i).identifier == identifier) {
            shown.removeAt(i);
            return;
        }
    }
}
