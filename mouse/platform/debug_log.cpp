#include "mouse/platform/debug_log.h"

Q_LOGGING_CATEGORY(murionLog, "murion", QtInfoMsg)
