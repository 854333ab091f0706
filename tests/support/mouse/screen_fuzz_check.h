#pragma once

// The check of the settings-file screen (qsettings_screen.h) that the fuzz targets of the
// mouse's settings files run on each input's text.

#include "mouse/device/qsettings_screen.h"
#include "tests/support/fuzz_check.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The kind of a key no record names: the screen lets each key hold any of the kinds.
inline qsettings_text::ValueKind anyValueKind(const QString&) {
    return qsettings_text::ValueKind::Unknown;
}

// The refused lines of a text lie in it, in order, and the text without them has none.
inline void checkScreen(const QByteArray& text, qsettings_text::ValueKindOf kindOf) {
    const std::vector<qsettings_text::RefusedLine> lines =
        qsettings_text::screenIniText(text, kindOf);
    int from = 0;
    for (const qsettings_text::RefusedLine& line : lines) {
        check(from <= line.begin && line.begin <= line.end && line.end <= text.size());
        from = line.end;
    }
    if (!lines.empty())
        check(qsettings_text::screenIniText(qsettings_text::withoutLines(text, lines), kindOf)
                  .empty());
}
