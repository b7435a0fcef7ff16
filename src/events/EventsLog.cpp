#include "EventsLog.h"

Q_LOGGING_CATEGORY(lcEvents, "lumrik.events")
