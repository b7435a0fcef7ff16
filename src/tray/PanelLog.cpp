#include "PanelLog.h"

Q_LOGGING_CATEGORY(lcPanel, "lumrik.panel")
