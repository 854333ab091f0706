#include "mouse/platform/command_line.h"

namespace {

bool blank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

bool escapableInQuotes(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
           c == QLatin1Char('\\');
}

bool fieldCode(QChar c) {
    static const QString codes = QStringLiteral("fFuUickdDnNvm");
    return codes.contains(c);
}

}  // namespace

QStringList splitCommandLine(const QString& command) {
    QStringList arguments;
    const int n = command.size();
    int i = 0;
    while (i < n) {
        while (i < n && blank(command[i]))
            ++i;
        if (i >= n)
            break;
        QString argument;
        bool onlyFieldCodes = true;
        while (i < n && !blank(command[i])) {
            const QChar c = command[i];
            if (c == QLatin1Char('"')) {
                ++i;
                for (;;) {
                    if (i >= n)
                        return {};
                    const QChar q = command[i];
                    if (q == QLatin1Char('"')) {
                        ++i;
                        break;
                    }
                    if (q == QLatin1Char('\\') && i + 1 < n && escapableInQuotes(command[i + 1])) {
                        argument += command[i + 1];
                        i += 2;
                    } else {
                        argument += q;
                        ++i;
                    }
                }
                onlyFieldCodes = false;
            } else if (c == QLatin1Char('%') && i + 1 < n &&
                       (command[i + 1] == QLatin1Char('%') || fieldCode(command[i + 1]))) {
                if (command[i + 1] == QLatin1Char('%')) {
                    argument += QLatin1Char('%');
                    onlyFieldCodes = false;
                }
                i += 2;
            } else {
                argument += c;
                onlyFieldCodes = false;
                ++i;
            }
        }
        if (!onlyFieldCodes)
            arguments << argument;
    }
    return arguments;
}
