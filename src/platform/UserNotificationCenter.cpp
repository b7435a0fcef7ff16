#include "UserNotificationCenter.h"

UserNotificationCenter::~UserNotificationCenter() = default;
