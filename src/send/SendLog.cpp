#include "SendLog.h"

Q_LOGGING_CATEGORY(lcSend, "lumrik.send")
