#include "mouse/device/profile_file.h"

#include "mouse/device/default_settings.h"
#include "mouse/device/profile_file_ways.h"
#include "mouse/device/qsettings_text.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

#include <algorithm>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

using namespace qsettings_text;
using namespace settings_ini;

namespace {

// Every key of a profile file, built once. A key is an id: its full name in `names`, its
// index among the section's keys in `setIndex`.
struct ProfileKeys {
    enum StageKey { Used, Link, Xy, X, Y, StageKeyCount };
    enum ButtonKey {
        Id,
        Fun,
        LoopNumber,
        KeyNumber,
        Res1,
        Res2,
        Res3,
        Res4,
        MacroName,
        ButtonKeyCount
    };
    enum EventKey { Map, Low, High, EventKeyCount };
    enum LedKey { Rgb, H, S, V, Bright, Breath, LedKeyCount };
    enum SpeedKey {
        MouseSpeed,
        DbClickSpeed,
        ScrollIsPage,
        ScrollSpeed,
        AccelEnable,
        Acee,
        SpeedKeyCount
    };

    int pollrate, dpi, ProfileName, ProfilePath, LedMode;
    int stage[kStageCount][StageKeyCount];
    int speed[SpeedKeyCount];
    int button[kButtonCount][ButtonKeyCount];
    int event[kButtonCount][kKeyInfoCount][EventKeyCount];
    int led[kLedModeCount][LedKeyCount];

    const QString kSection = QStringLiteral("PROFILE");
    QStringList names;
    std::vector<int> setIndex;
    std::optional<IniKeySet> set;

    ProfileKeys() {
        pollrate = add(QStringLiteral("pollrate"));
        dpi = add(QStringLiteral("dpi"));
        const char* stageSuffix[] = {"used", "link", "xy", "x", "y"};
        for (int i = 0; i < kStageCount; ++i)
            for (int k = 0; k < StageKeyCount; ++k)
                stage[i][k] =
                    add(QStringLiteral("DPI_INFO_%1_").arg(i) + QLatin1String(stageSuffix[k]));
        const char* speedName[] = {"mousespeed",  "dbclickspeed", "scrollispage",
                                   "scrollspeed", "accelenable",  "acee"};
        for (int k = 0; k < SpeedKeyCount; ++k)
            speed[k] = add(QLatin1String(speedName[k]));
        const char* buttonSuffix[] = {"ID",   "Fun",  "LoopNumber", "KeyNumber", "Res1",
                                      "Res2", "Res3", "Res4",       "macroname"};
        const char* eventSuffix[] = {"map", "", "H"};
        for (int i = 0; i < kButtonCount; ++i) {
            const QString base = QStringLiteral("BUTTON_INFO_%1_").arg(i);
            for (int k = 0; k < ButtonKeyCount; ++k)
                button[i][k] = add(base + QLatin1String(buttonSuffix[k]));
            for (int j = 0; j < kKeyInfoCount; ++j) {
                const QString eventBase = base + QStringLiteral("KeyInfo_%1_").arg(j);
                for (int k = 0; k < EventKeyCount; ++k)
                    event[i][j][k] = add(eventBase + QLatin1String(eventSuffix[k]));
            }
        }
        ProfileName = add(QStringLiteral("ProfileName"));
        ProfilePath = add(QStringLiteral("ProfilePath"));
        LedMode = add(QStringLiteral("LedMode"));
        const char* ledSuffix[] = {"RGB", "h", "s", "v", "bright", "breath"};
        for (int m = 0; m < kLedModeCount; ++m)
            for (int k = 0; k < LedKeyCount; ++k)
                led[m][k] = add(QStringLiteral("LedMode/LED_MODE_%1_").arg(m) +
                                QLatin1String(ledSuffix[k]));

        QStringList inSection;
        for (const QString& name : names)
            inSection << name.mid(kSection.size() + 1);
        set.emplace(kSection, inSection);
        QHash<QString, int> position;
        for (int i = 0; i < set->keys().size(); ++i)
            position.insert(set->keys()[i], i);
        for (const QString& key : inSection)
            setIndex.push_back(position.value(key));
    }

private:
    int add(const QString& key) {
        names << kSection + QLatin1Char('/') + key;
        return names.size() - 1;
    }
};

const ProfileKeys& keys() {
    static const ProfileKeys instance;
    return instance;
}

// The id of a key by its full name; -1 for a name that is no profile key.
int keyId(const QString& name) {
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> table;
        const QStringList& names = keys().names;
        for (int i = 0; i < names.size(); ++i)
            table.insert(names[i], i);
        return table;
    }();
    return ids.value(name, -1);
}

const QString kMouseNameKey = QStringLiteral("MouseName/Name");

// What each key of a profile file holds: colours, texts, and numbers for the rest.
ValueKind profileValueKind(const QString& key) {
    static const QHash<QString, ValueKind> kinds = [] {
        const ProfileKeys& k = keys();
        QHash<QString, ValueKind> table;
        for (const QString& name : k.names)
            table.insert(name, ValueKind::Number);
        for (int m = 0; m < kLedModeCount; ++m)
            table.insert(k.names[k.led[m][ProfileKeys::Rgb]], ValueKind::Colour);
        for (int i = 0; i < kButtonCount; ++i)
            table.insert(k.names[k.button[i][ProfileKeys::MacroName]], ValueKind::Text);
        table.insert(k.names[k.ProfileName], ValueKind::Text);
        table.insert(k.names[k.ProfilePath], ValueKind::Text);
        table.insert(kMouseNameKey, ValueKind::Text);
        return table;
    }();
    return kinds.value(key, ValueKind::Unknown);
}

template <typename Sink>
void writeLedMode(Sink& sink, int mode, const LedModeInfo& led) {
    const auto& k = keys().led[mode];
    sink(k[ProfileKeys::Rgb], led.RGB);
    sink(k[ProfileKeys::H], static_cast<uint>(led.h));
    sink(k[ProfileKeys::S], static_cast<uint>(led.s));
    sink(k[ProfileKeys::V], static_cast<uint>(led.v));
    sink(k[ProfileKeys::Bright], static_cast<uint>(led.bright));
    sink(k[ProfileKeys::Breath], static_cast<uint>(led.breath));
}

// Hands every value of a profile to the sink, in the order of the file format's description.
// Numbers go as int or uint, as the format stores them.
template <typename Sink>
void writeProfileValues(const MouseProfile& profile, Sink& sink) {
    const ProfileKeys& k = keys();
    sink(k.pollrate, int(profile.pollrate));
    sink(k.dpi, int(profile.dpi));
    for (int i = 0; i < kStageCount; ++i) {
        const DpiInfo& stage = profile.DPI_INFO[i];
        sink(k.stage[i][ProfileKeys::Used], int(stage.used));
        sink(k.stage[i][ProfileKeys::Link], int(stage.link));
        sink(k.stage[i][ProfileKeys::Xy], uint(stage.xy));
        sink(k.stage[i][ProfileKeys::X], uint(stage.x));
        sink(k.stage[i][ProfileKeys::Y], uint(stage.y));
    }
    const std::uint8_t speeds[] = {profile.mousespeed,  profile.dbclickspeed, profile.scrollispage,
                                   profile.scrollspeed, profile.accelenable,  profile.acee};
    for (int s = 0; s < ProfileKeys::SpeedKeyCount; ++s)
        sink(k.speed[s], int(speeds[s]));
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonInfo& b = profile.BUTTON_INFO[i];
        const auto& bk = k.button[i];
        sink(bk[ProfileKeys::Id], int(b.ID));
        sink(bk[ProfileKeys::Fun], int(b.Fun));
        sink(bk[ProfileKeys::LoopNumber], int(b.LoopNumber));
        sink(bk[ProfileKeys::KeyNumber], int(b.KeyNumber));
        sink(bk[ProfileKeys::Res1], int(b.Res1));
        sink(bk[ProfileKeys::Res2], int(b.Res2));
        sink(bk[ProfileKeys::Res3], int(b.Res3));
        sink(bk[ProfileKeys::Res4], int(b.Res4));
        sink(bk[ProfileKeys::MacroName], b.macroname);
        for (int j = 0; j < kKeyInfoCount; ++j) {
            const KeyInfo& e = b.KeyInfo[j];
            const auto& ek = k.event[i][j];
            sink(ek[ProfileKeys::Map], int(e.map));
            sink(ek[ProfileKeys::Low], int(e.low));
            sink(ek[ProfileKeys::High], int(e.high));
        }
    }
    sink(k.ProfileName, profile.ProfileName);
    sink(k.ProfilePath, profile.ProfilePath);
    sink(k.LedMode, int(profile.LedMode));
    for (int m = 0; m < kLedModeCount; ++m)
        writeLedMode(sink, m, profile.LED_MODE[m]);
}

// Values through QSettings::setValue.
struct SettingsSink {
    QSettings& file;
    void operator()(int key, int value) { file.setValue(keys().names[key], value); }
    void operator()(int key, uint value) { file.setValue(keys().names[key], value); }
    void operator()(int key, const QString& value) { file.setValue(keys().names[key], value); }
    void operator()(int key, const QColor& value) {
        file.setValue(keys().names[key], QVariant::fromValue(value));
    }
};

// Values as file text, by index among the section's keys.
struct TextSink {
    IniValues& values;
    template <typename T>
    void operator()(int key, const T& value) {
        values.set(keys().setIndex[size_t(key)], value);
    }
};

}  // namespace

void prepareProfileFileKeys() {
    keys();
    keyId(QString());
    profileValueKind(QString());
}

bool saveProfileText(const MouseProfile& profile, const QString& path) {
    if (path.isEmpty())
        return true;
    const ProfileKeys& k = keys();
    IniValues values(k.names.size());
    TextSink sink{values};
    writeProfileValues(profile, sink);
    return rewriteIniSection(path, *k.set, values) != IniRewrite::Unsupported;
}

void saveProfileSettings(const MouseProfile& profile, const QString& path) {
    if (path.isEmpty())
        return;
    SettingsFile file(path, profileValueKind, SettingsFile::Access::Write);
    SettingsSink sink{file.settings()};
    writeProfileValues(profile, sink);
    flush(file);
}

void saveProfile(const MouseProfile& profile, const QString& path) {
    if (!saveProfileText(profile, path))
        saveProfileSettings(profile, path);
}

namespace {

// Runs job(0) .. job(count - 1) each on a thread of its own and returns when all are done.
void runSideBySide(size_t count, const std::function<void(size_t)>& job) {
    std::vector<std::thread> threads;
    for (size_t i = 0; i < count; ++i) {
        try {
            threads.emplace_back(job, i);
        } catch (const std::system_error&) {
            job(i);  // no thread to be had: this one does it
        }
    }
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace

void saveProfiles(const std::vector<std::pair<const MouseProfile*, QString>>& files) {
    // One job per file: a file named twice gets the last profile, as saving in turn leaves it.
    struct Job {
        const MouseProfile* profile;
        QString path;
        QString file;  // the path's file, whatever the spelling
        bool written;
    };
    std::vector<Job> jobs;
    for (const auto& [profile, path] : files) {
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        const QString file =
            info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
        const auto same = std::find_if(jobs.begin(), jobs.end(),
                                       [&](const Job& job) { return job.file == file; });
        if (same != jobs.end())
            *same = {profile, path, file, false};
        else
            jobs.push_back({profile, path, file, false});
    }
    // The files go to disk side by side, so that their waits for the disk overlap; QSettings
    // writes what the direct writer leaves, on this thread.
    runSideBySide(jobs.size(), [&](size_t i) {
        jobs[i].written = saveProfileText(*jobs[i].profile, jobs[i].path);
    });
    for (const Job& job : jobs)
        if (!job.written)
            saveProfileSettings(*job.profile, job.path);
}

namespace {

// Sets every field of the profile from the values of its keys.
template <typename Values>
void readProfileValues(MouseProfile& p, const Values& value) {
    const ProfileKeys& k = keys();
    p.pollrate = toByte(value(k.pollrate));
    p.dpi = toByte(value(k.dpi));
    for (int i = 0; i < kStageCount; ++i) {
        DpiInfo& stage = p.DPI_INFO[i];
        stage.used = toByte(value(k.stage[i][ProfileKeys::Used]));
        stage.link = toByte(value(k.stage[i][ProfileKeys::Link]));
        stage.xy = toUInt32(value(k.stage[i][ProfileKeys::Xy]));
        stage.x = toUInt32(value(k.stage[i][ProfileKeys::X]));
        stage.y = toUInt32(value(k.stage[i][ProfileKeys::Y]));
    }
    std::uint8_t* speeds[] = {&p.mousespeed,  &p.dbclickspeed, &p.scrollispage,
                              &p.scrollspeed, &p.accelenable,  &p.acee};
    for (int s = 0; s < ProfileKeys::SpeedKeyCount; ++s)
        *speeds[s] = toByte(value(k.speed[s]));
    for (int i = 0; i < kButtonCount; ++i) {
        ButtonInfo& b = p.BUTTON_INFO[i];
        const auto& bk = k.button[i];
        b.ID = toInt32(value(bk[ProfileKeys::Id]));
        b.Fun = toInt32(value(bk[ProfileKeys::Fun]));
        b.LoopNumber = toInt32(value(bk[ProfileKeys::LoopNumber]));
        b.KeyNumber = toInt32(value(bk[ProfileKeys::KeyNumber]));
        b.Res1 = toByte(value(bk[ProfileKeys::Res1]));
        b.Res2 = toByte(value(bk[ProfileKeys::Res2]));
        b.Res3 = toByte(value(bk[ProfileKeys::Res3]));
        b.Res4 = toByte(value(bk[ProfileKeys::Res4]));
        b.macroname = toText(value(bk[ProfileKeys::MacroName]));
        for (int j = 0; j < kKeyInfoCount; ++j) {
            KeyInfo& e = b.KeyInfo[j];
            const auto& ek = k.event[i][j];
            e.map = toByte(value(ek[ProfileKeys::Map]));
            e.low = toByte(value(ek[ProfileKeys::Low]));
            e.high = toByte(value(ek[ProfileKeys::High]));
        }
    }
    p.ProfileName = toText(value(k.ProfileName));
    p.ProfilePath = toText(value(k.ProfilePath));
    p.LedMode = toByte(value(k.LedMode));
    for (int m = 0; m < kLedModeCount; ++m) {
        LedModeInfo& led = p.LED_MODE[m];
        const auto& lk = k.led[m];
        led.RGB = toColour(value(lk[ProfileKeys::Rgb]));
        led.h = toInt32(value(lk[ProfileKeys::H]));
        led.s = toInt32(value(lk[ProfileKeys::S]));
        led.v = toInt32(value(lk[ProfileKeys::V]));
        led.bright = toInt32(value(lk[ProfileKeys::Bright]));
        led.breath = toInt32(value(lk[ProfileKeys::Breath]));
    }
}

}  // namespace

bool loadProfileText(MouseProfile* profile, const QString& path) {
    const ProfileKeys& k = keys();
    // One buffer of the 8,406 values per thread, kept between reads: a new one is 134 KB, which
    // an allocator may map afresh (and fault in page by page) at every read.
    thread_local IniSectionValues values;
    const bool read = readIniSection(path, *k.set, profileValueKind, values);
    if (read) {
        MouseProfile p;
        readProfileValues(
            p, [&](int key) -> const QVariant& { return values[size_t(k.setIndex[size_t(key)])]; });
        *profile = std::move(p);
    }
    // The buffer stays; the file's texts do not outlive the read.
    values.clear();
    return read;
}

void loadProfileSettings(MouseProfile* profile, const QString& path) {
    const ProfileKeys& k = keys();
    const SettingsFile file(path, profileValueKind);
    const QSettings& settings = file.settings();
    MouseProfile p;
    // A file that holds few of the keys is asked only for those: a missing key reads as
    // invalid either way, and asking for each of the thousands of names costs far more.
    const QStringList held = settings.allKeys();
    if (held.size() < k.names.size() / 2) {
        std::vector<bool> present(size_t(k.names.size()));
        for (const QString& name : held) {
            const int key = keyId(name);
            if (key >= 0)
                present[size_t(key)] = true;
        }
        readProfileValues(p, [&](int key) {
            return present[size_t(key)] ? settings.value(k.names[key]) : QVariant();
        });
    } else {
        readProfileValues(p, [&](int key) { return settings.value(k.names[key]); });
    }
    *profile = std::move(p);
}

void loadProfile(int /*index*/, MouseProfile* profile, const QString& path) {
    if (!profile)
        return;
    if (path.isEmpty())
        *profile = MouseProfile();
    else if (!loadProfileText(profile, path))
        loadProfileSettings(profile, path);
}

void saveProfileFile(const MouseProfile& profile, const QString& name) {
    saveProfile(profile, profileFilePath(name));
}

void loadProfileFile(MouseProfile* profile, const QString& name) {
    loadProfile(0, profile, profileFilePath(name));
}

namespace {

// A few keys of a profile file, written alone: the set and, by key id, the index in it.
struct FewKeys {
    std::optional<IniKeySet> set;
    QHash<int, int> index;

    explicit FewKeys(const std::vector<int>& ids) {
        const ProfileKeys& k = keys();
        QStringList inSection;
        for (const int id : ids)
            inSection << k.names[id].mid(k.kSection.size() + 1);
        set.emplace(k.kSection, inSection);
        for (const int id : ids)
            index.insert(id, set->keys().indexOf(k.names[id].mid(k.kSection.size() + 1)));
    }
};

// "LedMode" and the six keys of effect `mode` (0..8).
const FewKeys& ledModeKeys(int mode) {
    static const std::vector<FewKeys> sets = [] {
        const ProfileKeys& k = keys();
        std::vector<FewKeys> all;
        for (int m = 0; m < kLedModeCount; ++m) {
            std::vector<int> ids = {k.LedMode};
            ids.insert(ids.end(), std::begin(k.led[m]), std::end(k.led[m]));
            all.emplace_back(ids);
        }
        return all;
    }();
    return sets[size_t(mode)];
}

const FewKeys& dpiStageKeys() {
    static const FewKeys set({keys().dpi});
    return set;
}

// Values as file text, by index in a set of a few keys.
struct FewKeysSink {
    const FewKeys& keys;
    IniValues& values;
    template <typename T>
    void operator()(int key, const T& value) {
        values.set(keys.index.value(key), value);
    }
};

bool writeFewKeys(const QString& path, const FewKeys& set,
                  const std::function<void(FewKeysSink&)>& write) {
    IniValues values(set.set->keys().size());
    FewKeysSink sink{set, values};
    write(sink);
    return rewriteIniSection(path, *set.set, values, profileValueKind) != IniRewrite::Unsupported;
}

}  // namespace

bool saveLedModeText(const QString& path, int mode, const LedModeInfo& led) {
    if (path.isEmpty() || mode < 0 || mode >= kLedModeCount)
        return true;
    return writeFewKeys(path, ledModeKeys(mode), [&](FewKeysSink& sink) {
        sink(keys().LedMode, mode);
        writeLedMode(sink, mode, led);
    });
}

void saveLedModeSettings(const QString& path, int mode, const LedModeInfo& led) {
    if (path.isEmpty() || mode < 0 || mode >= kLedModeCount)
        return;
    SettingsFile file(path, profileValueKind, SettingsFile::Access::Write);
    file.settings().setValue(keys().names[keys().LedMode], mode);
    SettingsSink sink{file.settings()};
    writeLedMode(sink, mode, led);
    flush(file);
}

bool saveDpiStageText(const QString& path, int stage) {
    if (path.isEmpty())
        return true;
    return writeFewKeys(path, dpiStageKeys(), [&](FewKeysSink& sink) { sink(keys().dpi, stage); });
}

void saveDpiStageSettings(const QString& path, int stage) {
    if (path.isEmpty())
        return;
    SettingsFile file(path, profileValueKind, SettingsFile::Access::Write);
    file.settings().setValue(keys().names[keys().dpi], stage);
    flush(file);
}

void saveProfileLedMode(const QString& profileName, int /*profileIndex*/, int mode,
                        const QColor& colour, int h, int s, int v, int bright, int breath) {
    if (mode < 0 || mode >= kLedModeCount) {
        qCDebug(murionLog) << "saveProfileLedMode: no lighting effect" << mode;
        return;
    }
    const QString path = profileFilePath(profileName);
    LedModeInfo led;
    led.RGB = colour;
    led.h = h;
    led.s = s;
    led.v = v;
    led.bright = bright;
    led.breath = breath;
    if (!saveLedModeText(path, mode, led))
        saveLedModeSettings(path, mode, led);
}

void saveProfileDpiStage(const QString& name, int stage) {
    const QString path = profileFilePath(name);
    if (!saveDpiStageText(path, stage))
        saveDpiStageSettings(path, stage);
}

void writeDefaultProfileFile() {
    const ProductFolder folder = currentProductFolder();
    const QString path = defaultProfileFilePath(folder);
    if (path.isEmpty())
        return;
    MouseProfile profile;
    setProductDefaultProfile(&profile, 0, folder.product);
    saveProfile(profile, path);
}

void saveMouseName(const QString& productName, const QString& path) {
    if (path.isEmpty())
        return;
    SettingsFile file(path, profileValueKind, SettingsFile::Access::Write);
    file.settings().setValue(kMouseNameKey, productName);
    flush(file);
}

QString loadMouseName(const QString& path) {
    if (path.isEmpty())
        return {};
    const SettingsFile file(path, profileValueKind);
    return readText(file.settings(), kMouseNameKey);
}
