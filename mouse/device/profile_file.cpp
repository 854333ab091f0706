#include "mouse/device/profile_file.h"

#include "mouse/device/default_settings.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"

#include <QDebug>
#include <QSettings>

using namespace settings_ini;

namespace {

// Every key of a profile file, built once.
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

    QString pollrate, dpi, ProfileName, ProfilePath, LedMode;
    QString stage[kStageCount][StageKeyCount];
    QString speed[SpeedKeyCount];
    QString button[kButtonCount][ButtonKeyCount];
    QString event[kButtonCount][kKeyInfoCount][EventKeyCount];
    QString led[kLedModeCount][LedKeyCount];

    ProfileKeys() {
        const QString p = QStringLiteral("PROFILE/");
        pollrate = p + QStringLiteral("pollrate");
        dpi = p + QStringLiteral("dpi");
        ProfileName = p + QStringLiteral("ProfileName");
        ProfilePath = p + QStringLiteral("ProfilePath");
        LedMode = p + QStringLiteral("LedMode");
        const char* stageSuffix[] = {"used", "link", "xy", "x", "y"};
        for (int i = 0; i < kStageCount; ++i)
            for (int k = 0; k < StageKeyCount; ++k)
                stage[i][k] =
                    p + QStringLiteral("DPI_INFO_%1_").arg(i) + QLatin1String(stageSuffix[k]);
        const char* speedName[] = {"mousespeed",  "dbclickspeed", "scrollispage",
                                   "scrollspeed", "accelenable",  "acee"};
        for (int k = 0; k < SpeedKeyCount; ++k)
            speed[k] = p + QLatin1String(speedName[k]);
        const char* buttonSuffix[] = {"ID",   "Fun",  "LoopNumber", "KeyNumber", "Res1",
                                      "Res2", "Res3", "Res4",       "macroname"};
        const char* eventSuffix[] = {"map", "", "H"};
        for (int i = 0; i < kButtonCount; ++i) {
            const QString base = p + QStringLiteral("BUTTON_INFO_%1_").arg(i);
            for (int k = 0; k < ButtonKeyCount; ++k)
                button[i][k] = base + QLatin1String(buttonSuffix[k]);
            for (int j = 0; j < kKeyInfoCount; ++j) {
                const QString eventBase = base + QStringLiteral("KeyInfo_%1_").arg(j);
                for (int k = 0; k < EventKeyCount; ++k)
                    event[i][j][k] = eventBase + QLatin1String(eventSuffix[k]);
            }
        }
        const char* ledSuffix[] = {"RGB", "h", "s", "v", "bright", "breath"};
        for (int m = 0; m < kLedModeCount; ++m)
            for (int k = 0; k < LedKeyCount; ++k)
                led[m][k] = ledKey(m, ledSuffix[k]);
    }

    static QString ledKey(int mode, const char* suffix) {
        return QStringLiteral("PROFILE/LedMode/LED_MODE_%1_").arg(mode) + QLatin1String(suffix);
    }
};

const ProfileKeys& keys() {
    static const ProfileKeys instance;
    return instance;
}

void writeLedMode(QSettings& file, int mode, const LedModeInfo& led) {
    const auto& k = keys().led[mode];
    file.setValue(k[ProfileKeys::Rgb], QVariant::fromValue(led.RGB));
    file.setValue(k[ProfileKeys::H], static_cast<uint>(led.h));
    file.setValue(k[ProfileKeys::S], static_cast<uint>(led.s));
    file.setValue(k[ProfileKeys::V], static_cast<uint>(led.v));
    file.setValue(k[ProfileKeys::Bright], static_cast<uint>(led.bright));
    file.setValue(k[ProfileKeys::Breath], static_cast<uint>(led.breath));
}

}  // namespace

void saveProfile(const MouseProfile& profile, const QString& path) {
    if (path.isEmpty())
        return;
    const ProfileKeys& k = keys();
    QSettings file(path, QSettings::IniFormat);
    file.setValue(k.pollrate, int(profile.pollrate));
    file.setValue(k.dpi, int(profile.dpi));
    for (int i = 0; i < kStageCount; ++i) {
        const DpiInfo& stage = profile.DPI_INFO[i];
        file.setValue(k.stage[i][ProfileKeys::Used], int(stage.used));
        file.setValue(k.stage[i][ProfileKeys::Link], int(stage.link));
        file.setValue(k.stage[i][ProfileKeys::Xy], uint(stage.xy));
        file.setValue(k.stage[i][ProfileKeys::X], uint(stage.x));
        file.setValue(k.stage[i][ProfileKeys::Y], uint(stage.y));
    }
    const std::uint8_t speeds[] = {profile.mousespeed,  profile.dbclickspeed, profile.scrollispage,
                                   profile.scrollspeed, profile.accelenable,  profile.acee};
    for (int s = 0; s < ProfileKeys::SpeedKeyCount; ++s)
        file.setValue(k.speed[s], int(speeds[s]));
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonInfo& b = profile.BUTTON_INFO[i];
        const auto& bk = k.button[i];
        file.setValue(bk[ProfileKeys::Id], b.ID);
        file.setValue(bk[ProfileKeys::Fun], b.Fun);
        file.setValue(bk[ProfileKeys::LoopNumber], b.LoopNumber);
        file.setValue(bk[ProfileKeys::KeyNumber], b.KeyNumber);
        file.setValue(bk[ProfileKeys::Res1], int(b.Res1));
        file.setValue(bk[ProfileKeys::Res2], int(b.Res2));
        file.setValue(bk[ProfileKeys::Res3], int(b.Res3));
        file.setValue(bk[ProfileKeys::Res4], int(b.Res4));
        file.setValue(bk[ProfileKeys::MacroName], b.macroname);
        for (int j = 0; j < kKeyInfoCount; ++j) {
            const KeyInfo& e = b.KeyInfo[j];
            const auto& ek = k.event[i][j];
            file.setValue(ek[ProfileKeys::Map], int(e.map));
            file.setValue(ek[ProfileKeys::Low], int(e.low));
            file.setValue(ek[ProfileKeys::High], int(e.high));
        }
    }
    file.setValue(k.ProfileName, profile.ProfileName);
    file.setValue(k.ProfilePath, profile.ProfilePath);
    file.setValue(k.LedMode, int(profile.LedMode));
    for (int m = 0; m < kLedModeCount; ++m)
        writeLedMode(file, m, profile.LED_MODE[m]);
    flush(file);
}

void loadProfile(int /*index*/, MouseProfile* profile, const QString& path) {
    if (!profile)
        return;
    MouseProfile p;
    if (!path.isEmpty()) {
        const ProfileKeys& k = keys();
        const QSettings file(path, QSettings::IniFormat);
        p.pollrate = readByte(file, k.pollrate);
        p.dpi = readByte(file, k.dpi);
        for (int i = 0; i < kStageCount; ++i) {
            DpiInfo& stage = p.DPI_INFO[i];
            stage.used = readByte(file, k.stage[i][ProfileKeys::Used]);
            stage.link = readByte(file, k.stage[i][ProfileKeys::Link]);
            stage.xy = readUInt32(file, k.stage[i][ProfileKeys::Xy]);
            stage.x = readUInt32(file, k.stage[i][ProfileKeys::X]);
            stage.y = readUInt32(file, k.stage[i][ProfileKeys::Y]);
        }
        std::uint8_t* speeds[] = {&p.mousespeed,  &p.dbclickspeed, &p.scrollispage,
                                  &p.scrollspeed, &p.accelenable,  &p.acee};
        for (int s = 0; s < ProfileKeys::SpeedKeyCount; ++s)
            *speeds[s] = readByte(file, k.speed[s]);
        for (int i = 0; i < kButtonCount; ++i) {
            ButtonInfo& b = p.BUTTON_INFO[i];
            const auto& bk = k.button[i];
            b.ID = readInt32(file, bk[ProfileKeys::Id]);
            b.Fun = readInt32(file, bk[ProfileKeys::Fun]);
            b.LoopNumber = readInt32(file, bk[ProfileKeys::LoopNumber]);
            b.KeyNumber = readInt32(file, bk[ProfileKeys::KeyNumber]);
            b.Res1 = readByte(file, bk[ProfileKeys::Res1]);
            b.Res2 = readByte(file, bk[ProfileKeys::Res2]);
            b.Res3 = readByte(file, bk[ProfileKeys::Res3]);
            b.Res4 = readByte(file, bk[ProfileKeys::Res4]);
            b.macroname = readText(file, bk[ProfileKeys::MacroName]);
            for (int j = 0; j < kKeyInfoCount; ++j) {
                KeyInfo& e = b.KeyInfo[j];
                const auto& ek = k.event[i][j];
                e.map = readByte(file, ek[ProfileKeys::Map]);
                e.low = readByte(file, ek[ProfileKeys::Low]);
                e.high = readByte(file, ek[ProfileKeys::High]);
            }
        }
        p.ProfileName = readText(file, k.ProfileName);
        p.ProfilePath = readText(file, k.ProfilePath);
        p.LedMode = readByte(file, k.LedMode);
        for (int m = 0; m < kLedModeCount; ++m) {
            LedModeInfo& led = p.LED_MODE[m];
            const auto& lk = k.led[m];
            led.RGB = readColour(file, lk[ProfileKeys::Rgb]);
            led.h = readInt32(file, lk[ProfileKeys::H]);
            led.s = readInt32(file, lk[ProfileKeys::S]);
            led.v = readInt32(file, lk[ProfileKeys::V]);
            led.bright = readInt32(file, lk[ProfileKeys::Bright]);
            led.breath = readInt32(file, lk[ProfileKeys::Breath]);
        }
    }
    *profile = std::move(p);
}

void saveProfileFile(const MouseProfile& profile, const QString& name) {
    saveProfile(profile, profileFilePath(name));
}

void loadProfileFile(MouseProfile* profile, const QString& name) {
    loadProfile(0, profile, profileFilePath(name));
}

void saveProfileLedMode(const QString& profileName, int /*profileIndex*/, int mode,
                        const QColor& colour, int h, int s, int v, int bright, int breath) {
    if (mode < 0 || mode >= kLedModeCount) {
        qDebug() << "saveProfileLedMode: no lighting effect" << mode;
        return;
    }
    const QString path = profileFilePath(profileName);
    if (path.isEmpty())
        return;
    QSettings file(path, QSettings::IniFormat);
    file.setValue(keys().LedMode, mode);
    LedModeInfo led;
    led.RGB = colour;
    led.h = h;
    led.s = s;
    led.v = v;
    led.bright = bright;
    led.breath = breath;
    writeLedMode(file, mode, led);
    flush(file);
}

void saveProfileDpiStage(const QString& name, int stage) {
    const QString path = profileFilePath(name);
    if (path.isEmpty())
        return;
    QSettings file(path, QSettings::IniFormat);
    file.setValue(keys().dpi, stage);
    flush(file);
}

void writeDefaultProfileFile() {
    const QString path = defaultProfileFilePath();
    if (path.isEmpty())
        return;
    MouseProfile profile;
    setModelDefaultProfile(&profile, 0);
    saveProfile(profile, path);
}

void saveMouseName(const QString& productName, const QString& path) {
    if (path.isEmpty())
        return;
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("MouseName/Name"), productName);
    flush(file);
}

QString loadMouseName(const QString& path) {
    if (path.isEmpty())
        return {};
    const QSettings file(path, QSettings::IniFormat);
    return readText(file, QStringLiteral("MouseName/Name"));
}
