#include "UiMainLog.h"

Q_LOGGING_CATEGORY(lcUiMain, "lumrik.ui.main")
