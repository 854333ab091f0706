// Every text of every klavion window and page, in the shipped language file's words, fits its
// control: the main window with the lighting panel of every effect and both Switch captions, the
// profile dialog, the About box, and the key editor's four pages and its macro-only form, with
// every key name in the key field and in the event list. Run at the scales of the test's
// environment (QT_SCALE_FACTOR).
#include "keyboard/app/about_dialog.h"
#include "keyboard/app/composite_editor.h"
#include "keyboard/app/profile_dialog.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/key_names.h"
#include "tests/keyboard/app/lighting_fixture.h"
#include "tests/keyboard/app/text_fit_check.h"

#include <QGuiApplication>
#include <QScreen>

#include <iterator>
#include <sstream>

namespace {

class TextFit : public LightingTest {
protected:
    // Runs inside in the loop of a modal window that open starts, once shown, then closes it.
    static void WithModal(CWnd& window, const std::function<void()>& open,
                          const std::function<void()>& inside, const std::function<void()>& close) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            if (PumpUntil([&] { return window.IsWindow() && window.IsWindowVisible(); }))
                inside();
            else
                ADD_FAILURE() << "the window did not show";
            close();
            ran = true;
        });
        open();
        PumpUntil([&] { return ran; });
    }

    // A macro with a key-down and a key-up of every key of the key list.
    static void SetMacroOfEveryKey() {
        MacroRecord m{};
        std::u16string(u"Macro 1").copy(m.name, kMacroNameUnits - 1);
        m.id = 1;
        m.loopCount = 1;
        for (KeyCode code : g_keyList) {
            for (uint16_t up : {0, 1})
                m.events[m.eventCount++] = MacroKeyEvent{50, code, up};
        }
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        g_profile.macros = {m};
    }

    static void WalkEditor(TextFitCheck& check, Kelvrin_DlgComposite& e, const std::string& name) {
        e.OnPageSingleKey();
        check.Walk(e, name + ", single key");
        // Every key name the key field can show.
        CWnd* field = e.GetDlgItem(IDC_KEY_EDIT);
        ASSERT_NE(field, nullptr);
        for (KeyCode code : g_keyList) {
            char16_t text[260];
            GetKeyDisplayName(code, text, std::size(text));
            field->SetWindowText(text);
            check.Walk(e, name + ", key field");
        }
        e.OnPageMedia();
        check.Walk(e, name + ", multimedia");
        e.OnPageFunction();
        check.Walk(e, name + ", function");
        e.OnPageMacro();
        check.Walk(e, name + ", macro");
        e.OnRecord();
        check.Walk(e, name + ", macro recording");
        e.OnRecord();
    }
};

TEST_F(TextFit, EveryTextOfEveryWindowFitsItsControl) {
    SCOPED_TRACE(QStringLiteral("scale %1")
                     .arg(QGuiApplication::primaryScreen()->devicePixelRatio())
                     .toStdString());
    SetMacroOfEveryKey();
    TextFitCheck check;
    Run(0, [&](CKelvrinDlg& dlg) {
        SetMacroOfEveryKey();
        check.Walk(dlg, "main");
        OpenPanel(dlg);
        CComboBox& effects = dlg.EffectCombo();
        ASSERT_GT(effects.GetCount(), 0);
        for (int i = 0; i < effects.GetCount(); ++i) {
            effects.SetCurSel(i);
            dlg.OnSelchangeEffect();
            check.Walk(dlg, "main, effect line " + std::to_string(i));
        }
        for (int i = 0; i < 2; ++i) {
            dlg.OnSwitch();
            check.Walk(dlg, "main, Switch " + std::to_string(i));
        }

        CKelvrin_DlgProfile& profiles = dlg.ProfileDialog();
        WithModal(
            profiles, [&] { Click(dlg, IDC_PROFILE_MANAGER); },
            [&] { check.Walk(profiles, "profile dialog"); }, [&] { profiles.CloseIfOpen(); });

        CAboutDlg& about = ProgramAboutBox();
        SendMessage(dlg.GetSafeHwnd(), WM_SYSCOMMAND, IDM_ABOUTBOX_FIRST, 0);
        ASSERT_TRUE(PumpUntil([&] { return about.IsWindow() && about.IsWindowVisible(); }));
        check.Walk(about, "About box");
        about.CloseIfOpen();

        Kelvrin_DlgComposite& editor = dlg.CompositeEditor();
        const UINT keyA = dlg.KeyButton(0).GetDlgCtrlID();
        for (UINT key : {keyA, kMacroOnlyKeyId}) {
            WithModal(
                editor, [&] { dlg.OnKeyButton(key); },
                [&] {
                    const std::string name = key == kMacroOnlyKeyId ? "macro editor" : "key editor";
                    if (key == kMacroOnlyKeyId) {
                        check.Walk(editor, name);
                        editor.OnRecord();
                        check.Walk(editor, name + ", recording");
                        editor.OnRecord();
                    } else {
                        WalkEditor(check, editor, name);
                    }
                },
                [&] { editor.CloseIfOpen(); });
        }
    });
    EXPECT_GT(check.Measured(), 1000) << "the walk measured the windows' texts";
    std::ostringstream list;
    for (const CutText& cut : check.Cuts())
        list << "\n  " << cut;
    EXPECT_TRUE(check.Cuts().empty()) << check.Cuts().size() << " texts cut:" << list.str();
}

}  // namespace
