#include "mouse/device/macro_file.h"

#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>
#include <QSettings>

#include <algorithm>

using namespace settings_ini;

namespace {

// A macro file holds numbers only.
qsettings_text::ValueKind macroValueKind(const QString& key) {
    return key.startsWith(QLatin1String("Setting/")) ? qsettings_text::ValueKind::Number
                                                     : qsettings_text::ValueKind::Unknown;
}

}  // namespace

std::vector<MacroEvent> readMacroFile(const QString& name) {
    const QString path = macroFilePath(name);
    if (path.isEmpty())
        return {};
    const SettingsFile screened(path, macroValueKind);
    const QSettings& file = screened.settings();
    const std::int64_t stored = readInteger(file, QStringLiteral("Setting/Count"));
    const int count = static_cast<int>(std::clamp<std::int64_t>(stored, 0, kMacroBlockEvents));
    if (stored > kMacroBlockEvents)
        qCDebug(murionLog).nospace() << "Macro " << name << " holds " << stored
                                     << " events; the first " << kMacroBlockEvents << " are used";
    std::vector<MacroEvent> events(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        MacroEvent& e = events[static_cast<std::size_t>(i)];
        e.Map = readByte(file, QStringLiteral("Setting/Map_%1").arg(i));
        e.DataL = readByte(file, QStringLiteral("Setting/DataL_%1").arg(i));
        e.DataH = readByte(file, QStringLiteral("Setting/DataH_%1").arg(i));
    }
    return events;
}
