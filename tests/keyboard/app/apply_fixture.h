#pragma once
// Apply, the default button and the backup in the main dialog over the simulated keyboard: the
// profile-dialog tests' program folder with ten progress frames of its own (or the build's,
// with the generated skins), a language file with the texts these commands show, and a watch
// on the progress picture.
#include "keyboard/app/lighting_pictures.h"
#include "keyboard/app/progress_thread.h"
#include "keyboard/device/key_codes.h"
#include "tests/keyboard/app/profile_dialog_fixture.h"
#include "tests/support/pump_until.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <string>
#include <vector>

inline constexpr char kApplyTexts[] =
    "MAIN_PROMPT_DEFAULT=Clear the keys of this profile?\n"
    "MAIN_PROMPT_BACKUP_FAILED=The backup was not written.\n"
    "MAIN_APPLY_UNPLUGGED=Unplugged before the settings were written.\n";
inline constexpr char16_t kClearKeys[] = u"Clear the keys of this profile?";
inline constexpr char16_t kApplyUnplugged[] = u"Unplugged before the settings were written.";
inline constexpr char16_t kBackupFailed[] = u"The backup was not written.";

// The frame (1 to 10) whose picture the control shows; 0 for another picture.
inline int ShownProgressFrame(CStatic& picture) {
    const HBITMAP shown = picture.GetBitmap();
    for (int n = 1; n <= kProgressFrameCount; ++n) {
        const std::u16string name = u"jdt" + QString::number(n).toStdU16String() + u".bmp";
        if (shown != nullptr && shown == LightingPicture(name))
            return n;
    }
    return 0;
}

// Records, with their times, the shows and hides of the progress picture and the frame each
// tick of timer 1050 left on it. GUI thread.
class ProgressWatch : public QObject, public CSubclassWnd {
public:
    enum class Kind { Show, Hide, Frame };
    struct Event {
        Kind kind;
        int frame;
        qint64 ms;
    };

    explicit ProgressWatch(CKelvrinDlg& dlg) : dlg_(dlg) {
        clock_.start();
        picture_ = WidgetOf(dlg.ProgressPicture().GetSafeHwnd());
        if (picture_)
            picture_->installEventFilter(this);
        AttachHook(dlg.GetSafeHwnd());
    }
    ~ProgressWatch() override {
        if (picture_)
            picture_->removeEventFilter(this);
        AttachHook(nullptr);
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShowToParent)
            events.push_back({Kind::Show, 0, clock_.elapsed()});
        else if (e->type() == QEvent::HideToParent)
            events.push_back({Kind::Hide, 0, clock_.elapsed()});
        return false;
    }
    LRESULT HookProc(UINT msg, WPARAM w, LPARAM l) override {
        const LRESULT r = CSubclassWnd::HookProc(msg, w, l);
        if (msg == WM_TIMER && w == TIMER_PROGRESS)
            events.push_back(
                {Kind::Frame, ShownProgressFrame(dlg_.ProgressPicture()), clock_.elapsed()});
        return r;
    }

    size_t Count(Kind kind) const {
        return static_cast<size_t>(std::count_if(
            events.begin(), events.end(), [kind](const Event& e) { return e.kind == kind; }));
    }
    // Waits until the picture has been hidden n times.
    bool WaitForHides(size_t n) {
        return PumpUntil([&] { return Count(Kind::Hide) >= n; }, kLongWaitMs);
    }

    std::vector<Event> events;

private:
    CKelvrinDlg& dlg_;
    QWidget* picture_ = nullptr;
    QElapsedTimer clock_;
};

class ApplyTest : public ProfileDialogTest {
protected:
    void SetUp() override {
        ProfileDialogTest::SetUp();
        WriteFile(program + QStringLiteral("Lang0416.ini"),
                  (std::string(kLanguageFile) + kApplyTexts).c_str());
        if (useGeneratedSkin) {
            CopyGeneratedFrames();
            return;
        }
        // Ten frames of distinct colours.
        for (int n = 1; n <= kProgressFrameCount; ++n) {
            QImage frame(32, 32, QImage::Format_RGB32);
            frame.fill(QColor::fromHsv(n * 30, 255, 255));
            ASSERT_TRUE(frame.save(program + QStringLiteral("Skins/jdt%1.bmp").arg(n), "BMP"));
        }
    }

    void CopyGeneratedFrames() {
#ifdef KLAVION_DIR
        for (int n = 1; n <= kProgressFrameCount; ++n) {
            const QString name = QStringLiteral("jdt%1.bmp").arg(n);
            QFile::remove(program + QStringLiteral("Skins/") + name);
            ASSERT_TRUE(QFile::copy(QStringLiteral(KLAVION_DIR "/Skins/") + name,
                                    program + QStringLiteral("Skins/") + name));
        }
#endif
    }

    // The live record of key position i in profile p.
    static KeyAssignment& KeyRecord(int p, int i) {
        return g_profile.image
            ->records[static_cast<size_t>(p * 512 + KeyCodeToIndex(g_keyList[i]))];
    }
    // An edit of the live profile that Apply sends: key position i disabled in profile p.
    static void DisableKey(CKelvrinDlg& dlg, int p, int i) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            ASSERT_NE(g_profile.image, nullptr);
            KeyRecord(p, i) = KeyAssignment{};
            KeyRecord(p, i).kind = ASSIGN_DISABLED;
        }
        dlg.SetDirty(TRUE);
    }

    std::vector<uint8_t> CommandsSince(uint64_t mark) {
        std::vector<uint8_t> commands;
        for (const sim::ExchangeRecord& e : Firmware().ExchangesSince(mark))
            if (e.command != sim::FW_READ_SETTINGS)  // the monitor's presence probes
                commands.push_back(e.command);
        return commands;
    }
    static size_t CountOf(const std::vector<uint8_t>& commands, uint8_t command) {
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
    }
    static bool ApplyEnabled(CKelvrinDlg& dlg) {
        CWnd* apply = dlg.GetDlgItem(IDC_APPLY);
        return apply && apply->IsWindowEnabled();
    }
};
