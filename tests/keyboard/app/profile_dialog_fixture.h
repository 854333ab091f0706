#pragma once
// The profile-dialog tests' fixture: a program folder (blanks and non-ASCII in its path) with a
// plain main skin, the build's generated profile-dialog skin and a language file; the main
// dialog run as the program runs it, over the simulated keyboard, with scripted message
// boxes and file dialogs.
#include "keyboard/app/editor_open_counts.h"
#include "keyboard/app/kelvrin_app.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/kelvrin_dlg_run.h"
#include "keyboard/app/profile_select.h"
#include "keyboard/app/profile_skin_layout.h"
#include "keyboard/app/single_instance.h"
#include "keyboard/controls/subclass_wnd.h"
#include "keyboard/device/device_profile_load.h"
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/platform/window/window_qt.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"
#include "tests/keyboard/app/app_test_util.h"
#include "tests/support/keyboard/scripted_file_dialog_service.h"
#include "tests/support/keyboard/scripted_message_box_service.h"
#include "tests/support/pump_until.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>

using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const std::u16string& path) {
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::u16string& path, const Bytes& bytes) {
    std::ofstream(Utf16ToUtf8(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const std::u16string& path) {
    return QFile::exists(ToQString(path));
}

constexpr size_t RecordAt(int index) {
    return 64 + 16 * static_cast<size_t>(index);
}

// The language file's texts the code shows.
inline constexpr char kLanguageFile[] =
    "[TEXT]\n"
    "PROFILE_SEELCT_PROMPT2=Close the key editor first.\n"
    "PROFILE_SELECT_PROMPT=Apply the changes first?\n"
    "DEFAULT_PROFILE_NAME=No profile\n"
    "PROFILE_TIP=\"Profile: \"\n"
    "PROFILE_NEW=New profile\n"
    "MAIN_PROMPT_INPORT=The backup was not restored.\n"
    "PROFILE_FORMAT_ERROR=Not a profile: %s\n";
inline constexpr char16_t kEditorOpen[] = u"Close the key editor first.";
inline constexpr char16_t kApplyFirst[] = u"Apply the changes first?";
inline constexpr char16_t kNotRestored[] = u"The backup was not restored.";

// Records the commands the main window receives, with the keyboard's exchange count then.
class CommandRecorder : public CSubclassWnd {
public:
    struct Seen {
        WPARAM w;
        LPARAM l;
        uint64_t exchanges;
    };
    std::vector<Seen> seen;
    std::function<uint64_t()> exchangeCount;
    LRESULT HookProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_COMMAND && LOWORD(w) == IDC_APPLY)
            seen.push_back(Seen{w, l, exchangeCount ? exchangeCount() : 0});
        return CSubclassWnd::HookProc(msg, w, l);
    }
};

class ProfileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestEvents();
        program = QDir::homePath() + QStringLiteral("/Klavion é x/");
        WriteOnePictureSkin(program);
        if (useGeneratedSkin)
            CopyGeneratedSkins();
        else
            WriteProfileSkin();
        WriteFile(program + QStringLiteral("Lang0416.ini"), kLanguageFile);
        // What the program's start does before its main dialog.
        SetAppProfileKey(kAppRegistryKey, kAppTitle);
        InitProgramPaths((program + QStringLiteral("klavion")).toStdU16String());
        g_exeName = u"klavion-profile-dialog-test";
        SetWideArgumentsForTesting({u"klavion"});
        SetProcessWindowFolder(InstanceWindowFolder(), {WM_MAIN_OPEN, WM_MAIN_KILL});
        HidSetBackend(&bus);
        previousBoxes = SetMessageBoxService(&boxes);
        // A keyboard left attached by an earlier test of this process is not this one.
        AppGlobals::bKeyboardAttached.store(0);
        ASSERT_TRUE(EnsureProfileFolder());
    }
    void TearDown() override {
        HidSetBackend(nullptr);
        RemoveLeftoverEvents();
        SetMessageBoxService(previousBoxes);
        SetProfileLoadHandlers({});
        EditorOpenCounts::keyEditor = EditorOpenCounts::macroEditor =
            EditorOpenCounts::compositeEditor = 0;
    }

    // The build's skins of the main and the profile dialog (KLAVION_DIR is the program folder
    // of the build).
    void CopyGeneratedSkins() {
#ifdef KLAVION_DIR
        for (const char* name :
             {"Main.ini", "main_back.jpg", "main_mask.bmp", "main_normal.jpg", "main_over.jpg",
              "main_down.jpg", "main_disable.jpg", "main_color0.jpg", "main_color1.jpg",
              "Arrow.jpg", "Profile.ini", "Profile_back.jpg", "Profile_mask.bmp",
              "Profile_normal.jpg", "Profile_over.jpg", "Profile_down.jpg"}) {
            const QString target = program + QStringLiteral("Skins/") + name;
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(QStringLiteral(KLAVION_DIR "/Skins/") + name, target)) << name;
        }
#else
        FAIL() << "built without the program folder";
#endif
    }

    // A skin of the layout table's size and rectangles: plain pictures, one corner cut.
    void WriteProfileSkin() {
        const QString skins = program + QStringLiteral("Skins/");
        QImage back(kProfileSkinWidth, kProfileSkinHeight, QImage::Format_RGB32);
        back.fill(QColor(40, 40, 48));
        back.save(skins + QStringLiteral("Profile_back.bmp"), "BMP");
        QImage mask(kProfileSkinWidth, kProfileSkinHeight, QImage::Format_RGB32);
        mask.fill(Qt::black);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                mask.setPixelColor(x, y, Qt::white);
        mask.save(skins + QStringLiteral("Profile_mask.bmp"), "BMP");
        const std::pair<const char*, QColor> faces[] = {{"Profile_normal.jpg", QColor(0, 90, 0)},
                                                        {"Profile_over.jpg", QColor(0, 160, 0)},
                                                        {"Profile_down.jpg", QColor(0, 40, 0)}};
        for (const auto& [name, colour] : faces) {
            QImage face(kProfileSkinWidth, kProfileSkinHeight, QImage::Format_RGB32);
            face.fill(colour);
            ASSERT_TRUE(face.save(skins + name, "JPG")) << name;
        }
        QByteArray ini("[SCREEN]\nMain=Profile_back.bmp\nMask=Profile_mask.bmp\n[BUTTONINFO]\n");
        for (const ProfileSkinItem& item : g_profileSkinItems)
            ini += QStringLiteral("%1=%2,%3,%4,%5\n")
                       .arg(QLatin1String(item.key))
                       .arg(item.rect.x)
                       .arg(item.rect.y)
                       .arg(item.rect.w)
                       .arg(item.rect.h)
                       .toUtf8();
        WriteFile(skins + QStringLiteral("Profile.ini"), ini.constData());
    }

    static void WriteFile(const QString& path, const char* text) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    }

    void Plug(int profile = 0) {
        keyboard = std::make_shared<sim::SimKeyboard>(sim::KeyboardVariant::Pid5004);
        keyboard->Firmware().SetCurrentProfile(profile);
        ASSERT_NE(keyboard->PlugInto(bus), nullptr);
    }
    sim::KeyboardFirmware& Firmware() {
        return keyboard->Firmware();
    }
    uint64_t Mark() const {
        return keyboard->Firmware().ExchangeCount();
    }
    // The profile bytes of the settings writes since the mark.
    std::vector<int> ProfileWritesSince(uint64_t mark) const {
        std::vector<int> profiles;
        for (const sim::ExchangeRecord& e : keyboard->Firmware().ExchangesSince(mark)) {
            if (e.command == sim::FW_WRITE_SETTINGS)
                profiles.push_back(e.Data()[10]);
        }
        return profiles;
    }
    std::vector<std::u16string> BoxTexts() const {
        std::vector<std::u16string> texts;
        for (const auto& call : boxes.Calls())
            texts.push_back(call.text);
        return texts;
    }

    // Runs the main dialog; step runs inside its loop, after the keyboard (when plugged) is
    // attached and its profile loaded; the program is then killed.
    void Run(std::function<void(CKelvrinDlg&, HWND)> step) {
        QTimer::singleShot(0, [this, step] {
            CKelvrinDlg* dlg = AppGlobals::pMainDlg.load();
            const HWND hwnd = AppGlobals::hMainWnd.load();
            // The simulated keyboard attaches at the monitor's first search; a busy machine
            // may take seconds for it.
            const auto attached = [] {
                return AppGlobals::bKeyboardAttached.load() && Exists(GetProfileFilePath());
            };
            const bool ready = !keyboard || PumpUntil(attached, kLongWaitMs);
            EXPECT_TRUE(ready) << "the keyboard never attached";
            if (ready)
                step(*dlg, hwnd);
            SendMessage(hwnd, WM_MAIN_KILL, MAIN_TAG_KILL, 0);
        });
        RunMainDialog();
    }

    // Opens the profile dialog with button 1005; inside runs in its loop, and the dialog is
    // cancelled afterwards when still open. The dialog's result.
    static void WithProfileDialog(CKelvrinDlg& main,
                                  const std::function<void(CKelvrin_DlgProfile&)>& inside) {
        CKelvrin_DlgProfile& dialog = main.ProfileDialog();
        QTimer::singleShot(0, [&dialog, inside] {
            if (PumpUntil([&] { return dialog.IsWindow() && dialog.IsWindowVisible(); }))
                inside(dialog);
            else
                ADD_FAILURE() << "the profile dialog did not show";
            dialog.CloseIfOpen();
        });
        CWnd* button = main.GetDlgItem(IDC_PROFILE_MANAGER);
        SendMessage(main.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_PROFILE_MANAGER, BN_CLICKED),
                    reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    }

    static void Click(CWnd& dialog, UINT id) {
        CWnd* button = dialog.GetDlgItem(id);
        ASSERT_NE(button, nullptr);
        SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    }

    // A click on the check box of a row, as the user makes it.
    static void ClickCheckBox(CReportCtrl& list, int row) {
        Rect r;
        list.GetSubItemRect(row, 0, LVIR_BOUNDS, r);
        QWidget* widget = WidgetOf(list.GetSafeHwnd());
        QWidget* viewport = widget->findChild<QAbstractItemView*>()->viewport();
        const QPoint at = viewport->mapFrom(widget, QPoint(r.left + 8, (r.top + r.bottom) / 2));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }

    static std::vector<int> CheckedRows(const CReportCtrl& list) {
        std::vector<int> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemStateFlags(i) & REPORT_ROW_CHECKED)
                rows.push_back(i);
        return rows;
    }

    bool useGeneratedSkin = false;  // set before SetUp
    QString program;
    SimHidBus bus;
    std::shared_ptr<sim::SimKeyboard> keyboard;
    ScriptedMessageBoxService boxes;
    MessageBoxService* previousBoxes = nullptr;
    ScriptedFileDialogService files;
};
