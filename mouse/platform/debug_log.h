#pragma once

// murion's debug lines: the logging category "murion", whose debug lines are off unless the
// environment turns them on (QT_LOGGING_RULES="murion.debug=true"); its warnings and errors
// always show. Any thread.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(murionLog)
