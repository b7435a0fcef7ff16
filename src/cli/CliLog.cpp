/*
 * Defines the logging category that messages are filtered by as lumrik.cli.
 */
#include "CliLog.h"

Q_LOGGING_CATEGORY(lcCli, "lumrik.cli")
