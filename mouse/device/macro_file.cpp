#include "mouse/device/macro_file.h"

#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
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

MacroEvent readEvent(const QSettings& file, int i) {
    MacroEvent e;
    e.Map = readByte(file, QStringLiteral("Setting/Map_%1").arg(i));
    e.DataL = readByte(file, QStringLiteral("Setting/DataL_%1").arg(i));
    e.DataH = readByte(file, QStringLiteral("Setting/DataH_%1").arg(i));
    return e;
}

QString textOrZero(const QSettings& file, const QString& key) {
    return file.contains(key) ? readText(file, key) : QStringLiteral("0");
}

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
    for (int i = 0; i < count; ++i)
        events[static_cast<std::size_t>(i)] = readEvent(file, i);
    return events;
}

MacroFileContents readMacroFileContents(const QString& name) {
    MacroFileContents contents;
    const QString path = macroFilePath(name);
    if (path.isEmpty())
        return contents;
    const SettingsFile screened(path, macroValueKind);
    const QSettings& file = screened.settings();
    contents.defaultDelay = textOrZero(file, QStringLiteral("Setting/DefaultDelay"));
    contents.loopTime = textOrZero(file, QStringLiteral("Setting/LoopTime"));
    contents.delayType = readInteger(file, QStringLiteral("Setting/DelayType"));
    contents.loopType = readInteger(file, QStringLiteral("Setting/LoopType"));
    contents.count = readInteger(file, QStringLiteral("Setting/Count"));
    // Every event has three keys: a Count beyond what the keys can describe reads as that many.
    const QStringList keys = file.allKeys();
    const auto settingKeys = std::count_if(keys.begin(), keys.end(), [](const QString& key) {
        return key.startsWith(QLatin1String("Setting/"));
    });
    const auto count = static_cast<int>(
        std::clamp<std::int64_t>(contents.count, 0, (std::int64_t(settingKeys) + 2) / 3));
    contents.events.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        contents.events.push_back(readEvent(file, i));
    return contents;
}

bool writeMacroFile(const QString& name, const MacroFileOptions& options,
                    const std::vector<MacroEvent>& events) {
    const QString path = macroFilePath(name);
    if (path.isEmpty())
        return false;
    // A new file needs its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    SettingsFile screened(path, macroValueKind, SettingsFile::Access::Write);
    QSettings& file = screened.settings();
    file.clear();
    file.setValue(QStringLiteral("Setting/MacroFilePath"), path);
    file.setValue(QStringLiteral("Setting/DefaultDelay"), options.defaultDelay);
    file.setValue(QStringLiteral("Setting/DelayType"), options.delayType);
    file.setValue(QStringLiteral("Setting/LoopType"), options.loopType);
    file.setValue(QStringLiteral("Setting/LoopTime"), options.loopTime);
    file.setValue(QStringLiteral("Setting/Count"), int(events.size()));
    for (std::size_t i = 0; i < events.size(); ++i) {
        const MacroEvent& e = events[i];
        file.setValue(QStringLiteral("Setting/Map_%1").arg(i), int(e.Map));
        file.setValue(QStringLiteral("Setting/DataH_%1").arg(i), int(e.DataH));
        file.setValue(QStringLiteral("Setting/DataL_%1").arg(i), int(e.DataL));
    }
    return screened.flush();
}
