// Profiles and the keyboard's events: profile 2's button switches the keyboard and closes the
// panel; event 0x0402 returns every user-mode file to the template and the keyboard to profile
// 0; events 0x1811 and 0x1810 show the status icon and then the attached icon again.
#include "keyboard/program/program_paths.h"
#include "tests/keyboard/e2e/klavion_e2e_fixture.h"
#include "tests/support/pump_until.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

constexpr int kProfileByte = 10;

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The user's lighting-mode file of a profile, in the XDG data folder.
QString UserModeFile(int profile) {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    return QStringLiteral("%1/%2/UserDengColor_%3.userd")
        .arg(data, QString::fromStdU16String(kUserDataFolderName))
        .arg(profile);
}

class ProfilesE2e : public KlavionE2e {
protected:
    int KeyboardProfile() {
        const QByteArray settings = Memory(QStringLiteral("settings"));
        return settings.size() > kProfileByte ? settings[kProfileByte] : -1;
    }
    bool PanelShown(const XTopLevel& main, const QImage& background) const {
        const QRect combo = SkinRect(QStringLiteral("CONTROL_XGcombox"));
        const QRect face(combo.x(), combo.y(), combo.width(), 22);
        const QImage shot = grabScreen(face.translated(main.rect.topLeft()));
        int differing = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb a = shot.pixel(x, y), b = background.pixel(face.x() + x, face.y() + y);
                differing += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                 std::abs(qBlue(a) - qBlue(b)) >
                             60;
            }
        return differing * 3 > face.width() * face.height();
    }
};

}  // namespace

TEST_F(ProfilesE2e, ProfilesAndEvents) {
    const QImage background(ProgramFolder() + QStringLiteral("Skins/main_back.jpg"));
    ASSERT_FALSE(background.isNull());
    const QString caption = LangText(QStringLiteral("MAIN_CAPTION"));
    ASSERT_TRUE(Start(true));
    std::optional<XTopLevel> main = WaitForMainWindow(caption);
    ASSERT_TRUE(main);
    WaitDrawn(*main);
    ASSERT_EQ(KeyboardProfile(), 0);

    // Profile 2 with the panel open: the keyboard is on profile 1 (0-based), the panel closes.
    ClickItem(*main, QStringLiteral("CONTROL_DengStaPic"));
    ASSERT_TRUE(WaitUntil([&] { return PanelShown(*main, background); }));
    ClickItem(*main, QStringLiteral("FUNC_PROFILE2"));
    EXPECT_TRUE(WaitUntil([&] { return KeyboardProfile() == 1; })) << "no switch to profile 2";
    EXPECT_TRUE(WaitUntil([&] { return !PanelShown(*main, background); }))
        << "the panel stayed open";
    Keep(QStringLiteral("1-profile-2"), Shot(*main));

    // The user's mode files changed by hand; the profile key's event puts the template back in
    // all three and the keyboard on profile 0.
    const QByteArray templ =
        ReadFile(ProgramFolder() + QStringLiteral("Skins/UserDengColor_3.userd"));
    ASSERT_FALSE(templ.isEmpty());
    for (int p = 0; p < 3; ++p) {
        QDir().mkpath(QFileInfo(UserModeFile(p)).path());
        ASSERT_TRUE(WriteFile(UserModeFile(p), "[PRESENTMODE]\nmode=7\n"));
    }
    ASSERT_EQ(Command(QStringLiteral("event 0402")), QStringLiteral("event 0402"));
    EXPECT_TRUE(WaitUntil([&] {
        return KeyboardProfile() == 0 && ReadFile(UserModeFile(0)) == templ &&
               ReadFile(UserModeFile(1)) == templ && ReadFile(UserModeFile(2)) == templ;
    })) << "the event did not put the template and profile 0 back";
    Keep(QStringLiteral("2-profile-event"), Shot(*main));

    // The status events: the status icon, then the attached one.
    ASSERT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("3-attached")));
    ASSERT_EQ(Command(QStringLiteral("event 1811")), QStringLiteral("event 1811"));
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::Status, QStringLiteral("4-status")));
    ASSERT_EQ(Command(QStringLiteral("event 1810")), QStringLiteral("event 1810"));
    EXPECT_TRUE(WaitForTrayIcon(TrayIconKind::Attached, QStringLiteral("5-attached-again")));
}
