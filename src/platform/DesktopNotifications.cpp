#include "DesktopNotifications.h"

DesktopNotifications::~DesktopNotifications() = default;

#include "moc_DesktopNotifications.cpp"
