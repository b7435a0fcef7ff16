#include "DesktopNotifications.h"

DesktopNotifications::~DesktopNotifications() = default;
