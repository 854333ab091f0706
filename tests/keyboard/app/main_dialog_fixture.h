#pragma once
// The main dialog in process: offscreen, over the simulated keyboard, run by the same function
// as the program (RunMainDialog), driven from inside its modal loop. The program folder holds
// a one-picture skin, the three icons and a language file with the texts in kLangTexts.

#include "keyboard/app/kelvrin_app.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/kelvrin_dlg_run.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/process_windows.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "sim/keyboard/sim_keyboard.h"
#include "tests/keyboard/app/app_test_util.h"
#include "tests/support/pump_until.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

inline bool SemaphoreExists(int number) {
    return QFile::exists(SemaphorePath(number));
}

inline constexpr char kLangTexts[] =
    "[TEXT]\n"
    "KEYBOARD_TRAY_DESC=Keyboard settings\n"
    "MAIN_NO_DEVICE_PROMPT=No keyboard is attached\n"
    "MENU_1=Restore\n"
    "MENU_2=Back up\n";

class MainDialog : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestEvents();
        // A program folder with a skin of one picture and its mask.
        program = QDir::homePath() + QStringLiteral("/Klavion é/");
        WriteOnePictureSkin(program);
        QDir().mkpath(program + QStringLiteral("Icons"));
        for (int id : {128, 141, 142}) {
            QImage icon(16, 16, QImage::Format_ARGB32);
            icon.fill(QColor::fromHsv(id, 200, 200));
            ASSERT_TRUE(icon.save(program + QStringLiteral("Icons/%1.ico").arg(id), "ICO"));
        }
        QFile lang(program + QStringLiteral("Lang0416.ini"));
        lang.open(QIODevice::WriteOnly);
        lang.write(kLangTexts);
        lang.close();
        InitProgramPaths((program + QStringLiteral("klavion")).toStdU16String());
        g_exeName = u"klavion-main-dialog-test";  // no running instance is ever found
        SetWideArgumentsForTesting({u"klavion"});
        SetProcessWindowFolder(InstanceWindowFolder(), {WM_MAIN_OPEN, WM_MAIN_KILL});
        HidSetBackend(&bus);
    }
    void TearDown() override {
        HidSetBackend(nullptr);
        RemoveLeftoverEvents();
    }

    void Plug(sim::KeyboardVariant variant = sim::KeyboardVariant::Pid5004,
              uint16_t firmware = 0x0108) {
        keyboard = std::make_shared<sim::SimKeyboard>(variant);
        keyboard->Firmware().SetFirmwareVersion(firmware);
        ASSERT_NE(keyboard->PlugInto(bus), nullptr);
    }

    // Runs the dialog; step runs inside its loop once the loop has started. A step that
    // stopped at a fatal failure has the dialog killed, so that the test ends.
    intptr_t Run(std::function<void(CKelvrinDlg&, HWND)> step) {
        AppGlobals::bKeyboardAttached.store(FALSE);
        QTimer::singleShot(0, [step] {
            CKelvrinDlg* dlg = AppGlobals::pMainDlg.load();
            const HWND hwnd = AppGlobals::hMainWnd.load();
            step(*dlg, hwnd);
            if (::testing::Test::HasFatalFailure())
                Kill(hwnd);
        });
        return RunMainDialog();
    }

    static void Kill(HWND hwnd) { SendMessage(hwnd, WM_MAIN_KILL, MAIN_TAG_KILL, 0); }

    QString program;
    SimHidBus bus;
    std::shared_ptr<sim::SimKeyboard> keyboard;
};
