#pragma once
// The key editor's tests' fixture: the profile-dialog tests' program folder and main dialog,
// with a key-editor skin written from the layout table (plain pictures, a colour per picture
// set) and a language file that holds the editor's texts.
#include "keyboard/app/composite_editor.h"
#include "keyboard/app/composite_skin_layout.h"
#include "keyboard/app/skin_pictures.h"
#include "tests/keyboard/app/profile_dialog_fixture.h"

#include <QApplication>
#include <QKeyEvent>

#include <string>

inline constexpr char kEditorTexts[] =
    "KEY_SETTING_TISHI=Key setting\n"
    "MACRO_EDIT_TISHI=Macro editing\n"
    "SINGLE_KEY=Single key\n"
    "MACRO_SETTING=Macros\n"
    "MULTI_MEDIA=Media\n"
    "FUNCTION_KEY=Functions\n"
    "MACRO_OK=OK\n"
    "MACRO_CANCLE=Cancel\n"
    "A_RECORD=Record\n"
    "A_DELETE=Delete\n"
    "A_CLEAR=Clear\n"
    "A_TOP=Top\n"
    "A_UP=Up\n"
    "A_DOWN=Down\n"
    "A_BOTTOM=Bottom\n"
    "RECORD_DELAY=Record delays\n"
    "MACRO_CYCLES=Loops\n"
    "IDS_MACRO_KB_KEY=Keyboard\n"
    "IDS_MACRO_MOU_KEY=Mouse\n"
    "SINGLE_STATIC=Press a key\n"
    "MACRO_NAME_SETTING=Name\n"
    "MEDIA_EDIT_TISHI=Choose a media key\n"
    "FUNCTION_TISHI=Choose a function\n"
    "COMPOSITE_PROMPT_CLEAR=No key\n"
    "COMPOSITE_PROMPT_OSK=On-screen keyboard\n"
    "COMPOSITE_OSK_MISSING=No on-screen keyboard is installed\n"
    "MACRO_KEYS_TISHI=Key\n"
    "MACRO_ACTION_TISHI=Action\n"
    "MACRO_DELAY_MS=Delay\n"
    "IDS_KEYBOARD_MOU_LEFT=Left button\n"
    "IDS_KEYBOARD_MOU_RIGHT=Right button\n"
    "IDS_KEYBOARD_MOU_MIDDLE=Middle button\n"
    "IDS_KEYBOARD_ROLL_UP=Wheel up\n"
    "IDS_KEYBOARD_ROLL_DOWN=Wheel down\n"
    "FUNC_KEY_DESC1=Function 1\n"
    "FUNC_KEY_DESC11=Function 11\n";

class CompositeEditorTest : public ProfileDialogTest {
protected:
    void SetUp() override {
        ProfileDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        if (useGeneratedSkin)
            CopyGeneratedEditorSkin();
        else
            WriteEditorSkin();
        WriteLanguage(kEditorTexts);
    }

    // The language file: the profile tests' texts and extra.
    void WriteLanguage(const char* extra) {
        WriteFile(program + QStringLiteral("Lang0416.ini"),
                  (std::string(kLanguageFile) + extra).c_str());
    }

    void CopyGeneratedEditorSkin() {
#ifdef KLAVION_DIR
        const QString skins = QStringLiteral(KLAVION_DIR "/Skins/");
        const QStringList names = QDir(skins).entryList(
            {QStringLiteral("Composite*"), QStringLiteral("key_*"), QStringLiteral("macro*"),
             QStringLiteral("media_*"), QStringLiteral("function_*")});
        ASSERT_EQ(names.size(), 20);
        for (const QString& name : names) {
            const QString target = program + QStringLiteral("Skins/") + name;
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(skins + name, target)) << name.toStdString();
        }
#else
        FAIL() << "built without the program folder";
#endif
    }

    // The picture of set s (key, macro, macro2, media, function) and face f.
    static QColor SetColour(int set, int face) {
        return QColor::fromHsv(set * 60, 200, 80 + face * 40);
    }

    void WriteEditorSkin() {
        const QString skins = program + QStringLiteral("Skins/");
        QImage back(kCompositeSkinWidth, kCompositeSkinHeight, QImage::Format_RGB32);
        back.fill(QColor(40, 40, 48));
        ASSERT_TRUE(back.save(skins + QStringLiteral("Composite_back.bmp"), "BMP"));
        QImage mask(kCompositeSkinWidth, kCompositeSkinHeight, QImage::Format_RGB32);
        mask.fill(Qt::black);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                mask.setPixelColor(x, y, Qt::white);
        ASSERT_TRUE(mask.save(skins + QStringLiteral("Composite_mask.bmp"), "BMP"));
        const char* sets[] = {"key", "macro", "macro2", "media", "function"};
        const char* faces[] = {"normal", "over", "down", "disable"};
        for (int s = 0; s < 5; ++s)
            for (int f = 0; f < 4; ++f) {
                QImage face(kCompositeSkinWidth, kCompositeSkinHeight, QImage::Format_RGB32);
                face.fill(SetColour(s, f));
                ASSERT_TRUE(
                    face.save(skins + QStringLiteral("%1_%2.jpg").arg(sets[s], faces[f]), "JPG"));
            }
        QByteArray ini(
            "[SCREEN]\nMain=Composite_back.bmp\nMask=Composite_mask.bmp\n[BUTTONINFO]\n");
        for (const CompositeSkinItem& item : g_compositeSkinItems)
            if (item.key)
                ini += QStringLiteral("%1=%2,%3,%4,%5\n")
                           .arg(QLatin1String(item.key))
                           .arg(item.rect.x)
                           .arg(item.rect.y)
                           .arg(item.rect.w)
                           .arg(item.rect.h)
                           .toUtf8();
        WriteFile(skins + QStringLiteral("Composite.ini"), ini.constData());
    }

    // The control id and record row of the key at position p.
    static UINT KeyId(int p) {
        return g_keyButtons[p].controlId;
    }
    static int KeyRow(int p) {
        return KeyCodeToIndex(g_keyButtons[p].code);
    }

    static KeyAssignment RecordOf(int profile, int row) {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        return g_profile.image->records[static_cast<size_t>(profile * 512 + row)];
    }
    static void SetRecord(int profile, int row, const KeyAssignment& r) {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        g_profile.image->records[static_cast<size_t>(profile * 512 + row)] = r;
    }
    static MacroRecord MakeMacro(uint16_t id, const char16_t* name, int events = 0) {
        MacroRecord m{};
        std::u16string(name).copy(m.name, kMacroNameUnits - 1);
        m.id = id;
        m.loopCount = 1;
        m.eventCount = static_cast<uint16_t>(events);
        for (int i = 0; i < events; ++i)
            m.events[i] =
                MacroKeyEvent{static_cast<uint32_t>(10 * (i % 50)),
                              static_cast<uint16_t>(16 + i % 20), static_cast<uint16_t>(i % 2)};
        return m;
    }
    static void SetMacros(std::vector<MacroRecord> macros) {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        g_profile.macros = std::move(macros);
    }

    // Clicks the drawn key with that id; inside runs in the editor's loop once it shows, and
    // the editor is cancelled afterwards when still open. False when it did not show.
    static bool WithEditor(CKelvrinDlg& main, UINT id,
                           const std::function<void(Kelvrin_DlgComposite&)>& inside) {
        Kelvrin_DlgComposite& editor = main.CompositeEditor();
        bool shown = false, ran = false, returned = false;
        QTimer::singleShot(0, [&] {
            shown = PumpUntil([&] {
                        return (editor.IsWindow() && editor.IsWindowVisible()) || returned;
                    }) &&
                    !returned;
            if (shown)
                inside(editor);
            editor.CloseIfOpen();
            ran = true;
        });
        main.OnKeyButton(id);
        // A refused opening runs no loop: the timer runs now and finds no editor.
        returned = true;
        PumpUntil([&] { return ran; });
        return shown;
    }

    // With keyboard 0 plugged and key A (code 30) of profile 0 assigned the single key 48: runs
    // inside on A's shown editor (whose captured key is then 48) and its top-level window, then
    // after with A's record row once the editor is closed; both in the main dialog's loop.
    void WithEditorOfKeyA(const std::function<void(Kelvrin_DlgComposite&, QWidget*)>& inside,
                          const std::function<void(int row)>& after = nullptr) {
        int a = 0;
        while (a < kKeyListCount && g_keyButtons[a].code != 30)
            ++a;
        ASSERT_LT(a, kKeyListCount);
        Plug(0);
        Run([&](CKelvrinDlg& main, HWND) {
            SetRecord(0, KeyRow(a), KeyAssignment{ASSIGN_KEY, 0, 48, 0, 0});
            ASSERT_TRUE(WithEditor(main, KeyId(a), [&](Kelvrin_DlgComposite& e) {
                ASSERT_EQ(e.CapturedKey(), 48);
                inside(e, WidgetOf(e.GetSafeHwnd())->window());
            }));
            if (after)
                after(KeyRow(a));
        });
    }

    static CComboBox& Combo(Kelvrin_DlgComposite& e, UINT id) {
        return *dynamic_cast<CComboBox*>(e.GetDlgItem(id));
    }
    static CButton& Check(Kelvrin_DlgComposite& e, UINT id) {
        return *dynamic_cast<CButton*>(e.GetDlgItem(id));
    }
    static void Key(CWnd& target, Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(WidgetOf(target.GetSafeHwnd()), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(WidgetOf(target.GetSafeHwnd()), &release);
    }
};
