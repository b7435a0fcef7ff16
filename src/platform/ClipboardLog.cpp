#include "ClipboardLog.h"

Q_LOGGING_CATEGORY(lcClipboard, "lumrik.clipboard")
