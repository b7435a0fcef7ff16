#include "ServiceLog.h"

Q_LOGGING_CATEGORY(lcService, "lumrik.service")
