#pragma once
// The main dialog in process over a copy of the generated program folder (skins and language
// file) under the test's own HOME, run by RunMainDialog and driven from inside its loop.

#include "keyboard/app/kelvrin_app.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/kelvrin_dlg_run.h"
#include "keyboard/app/skin_placement.h"
#include "keyboard/platform/hid/hid.h"
#include "keyboard/platform/system/ini_file.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/picture.h"
#include "keyboard/platform/window/process_windows.h"
#include "keyboard/platform/window/win_app.h"
#include "keyboard/platform/window/window_qt.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "sim/keyboard/sim_hid_bus.h"
#include "tests/keyboard/app/app_test_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <string>

// A copy of the built program folder's data: Skins/ and the language file.
inline QString CopyProgramFolder() {
    const QString from = QStringLiteral(KLAVION_DIR "/");
    const QString to = QDir::homePath() + QStringLiteral("/klavion/");
    QDir().mkpath(to + QStringLiteral("Skins"));
    for (const QString& name : QDir(from + QStringLiteral("Skins")).entryList(QDir::Files))
        QFile::copy(from + QStringLiteral("Skins/") + name, to + QStringLiteral("Skins/") + name);
    QFile::copy(from + QStringLiteral("Lang0416.ini"), to + QStringLiteral("Lang0416.ini"));
    return to;
}

class MainSkinDialog : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestEvents();
        program = CopyProgramFolder();
        InitProgramPaths((program + QStringLiteral("klavion")).toStdU16String());
        g_exeName = u"klavion-main-skin-test";  // no running instance is ever found
        SetAppProfileKey(kAppRegistryKey, kAppTitle);
        SetWideArgumentsForTesting({u"klavion"});
        SetProcessWindowFolder(InstanceWindowFolder(), {WM_MAIN_OPEN, WM_MAIN_KILL});
        HidSetBackend(&bus);  // no keyboard plugged: the tests choose the profile
    }
    void TearDown() override {
        HidSetBackend(nullptr);
        RemoveLeftoverEvents();
    }

    // Runs the dialog; step runs inside its loop, then the dialog ends.
    void Run(const std::function<void(CKelvrinDlg&)>& step) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            CKelvrinDlg* dlg = AppGlobals::pMainDlg.load();
            step(*dlg);
            ran = true;
            SendMessage(AppGlobals::hMainWnd.load(), WM_MAIN_KILL, MAIN_TAG_KILL, 0);
        });
        RunMainDialog();
        EXPECT_TRUE(ran);
    }

    // Edits Main.ini of the copy before the dialog starts.
    void SetMainIniValue(const char16_t* section, const char16_t* key, const char16_t* value) {
        ASSERT_TRUE(IniWriteString(g_mainIniPath, section, key, value));
    }
    void RemoveMainIniKey(const std::string& key) {
        QFile f(program + QStringLiteral("Skins/Main.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        const QString line = QString::fromStdString(key) + QLatin1Char('=');
        QStringList kept;
        for (const QString& l : text.split(QLatin1Char('\n')))
            if (!l.startsWith(line))
                kept << l;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kept.join(QLatin1Char('\n')).toUtf8());
    }

    QString program;
    SimHidBus bus;
};

// The window's rectangle in its parent's client coordinates.
inline Rect PlaceOf(CWnd& wnd) {
    Rect r;
    wnd.GetWindowRect(&r);
    wnd.GetParent()->ScreenToClient(&r);
    return r;
}

inline SkinPlace MainIniPlace(const std::u16string& key) {
    return ReadSkinPlace(g_mainIniPath, u"BUTTONINFO", key);
}

// How many pixels of the button's shown face differ from the picture at the button's face
// offset (x - 1, y - 1).
inline int FaceDifference(CWnd& button, HBITMAP picture, int x, int y) {
    HBITMAP shown = button.CopyBackBuffer();
    BITMAP bm;
    int differ = GetBitmapInfo(shown, &bm) ? 0 : -1;
    for (int py = 0; differ >= 0 && py < bm.bmHeight; ++py)
        for (int px = 0; px < bm.bmWidth; ++px)
            if (GetBitmapPixel(shown, px, py) != GetBitmapPixel(picture, x - 1 + px, y - 1 + py))
                ++differ;
    DeleteObject(shown);
    return differ;
}
