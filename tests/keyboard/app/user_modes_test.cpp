// Per-key colours and user lighting modes in the main dialog over the simulated keyboard: key
// clicks while the panel is open, the two tools and colours, the upload of a user mode, the
// user-mode combo and the reload at an attach.
#include "keyboard/app/key_table.h"
#include "keyboard/platform/system/files.h"
#include "tests/keyboard/app/lighting_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <mutex>

namespace {

constexpr UINT kKeyA = 1058;  // LED 64, position 0
constexpr UINT kKeyB = 1075;
constexpr UINT kKeyEsc = 1022;  // LED 0

std::u16string Text(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string ModeSection(int mode) {
    return u"Mode" + Text(mode);
}

KeyAssignment* Layer(int profile) {
    return &g_profile.image->records[static_cast<size_t>(profile) * kLayerRecordCount];
}

// The colour-table writes among the exchanges, as (offset, length).
std::vector<std::pair<int, int>> ColourWrites(const std::vector<sim::ExchangeRecord>& log) {
    std::vector<std::pair<int, int>> writes;
    for (const sim::ExchangeRecord& e : log)
        if (e.command == sim::FW_WRITE_COLORS)
            writes.emplace_back(e.offset, e.length);
    return writes;
}

std::vector<uint8_t> Commands(const std::vector<sim::ExchangeRecord>& log) {
    std::vector<uint8_t> commands;
    for (const sim::ExchangeRecord& e : log)
        commands.push_back(e.command);
    return commands;
}

// The user picks a colour on a colour button: the scripted popup answers.
void PickColour(CKelvrinDlg& dlg, ScriptedColorPopup& popup, UINT id, COLORREF colour) {
    popup.QueueAnswer(colour);
    CSkinColorBtn* button = dlg.ColorButton(id);
    ASSERT_TRUE(button->GetStyle() & WS_VISIBLE) << id;
    Rect r;
    button->GetClientRect(&r);
    QTest::mouseClick(WidgetOf(button->GetSafeHwnd()), Qt::LeftButton, Qt::NoModifier,
                      QPoint(r.Width() / 2, r.Height() / 2));
}

class UserModesTest : public LightingTest {
protected:
    // Effect 20 shown with the panel open, the paint tool and its colour.
    void OpenOnUserModes(CKelvrinDlg& dlg) {
        ChooseEffect(dlg, kUserModeEffect);
        OpenPanel(dlg);
        ASSERT_TRUE(Shown(dlg, IDC_PAINT_COLOUR));
    }
};

TEST_F(UserModesTest, KeyClicksPaintOnlyWithThePanelOpenOnEffect20) {
    SetRecord(0, {20, 3, 2, 0, 0, 0, 0, 0});
    Run(0, [&](CKelvrinDlg& dlg) {
        // Switch mode shows where a click went: the key editor's click marks the key.
        AppGlobals::bSwitchMode.store(1);
        ASSERT_FALSE(dlg.Lighting().panelShown);
        uint64_t mark = Mark();
        Click(dlg, kKeyA);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_EQ(Layer(0)[0].switchFlag, 1u) << "panel closed: the key editor's click";
        }
        Click(dlg, IDC_FN_KEY);
        EXPECT_TRUE(ColourWrites(Since(mark)).empty()) << "Fn does nothing while closed";

        // As if applied: opening the panel asks nothing and keeps the mark.
        dlg.SetDirty(FALSE);
        OpenOnUserModes(dlg);
        dlg.PaintColor() = RGB(9, 8, 7);
        dlg.UserTool() = 0;
        mark = Mark();
        Click(dlg, kKeyA);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_EQ(Layer(0)[0].switchFlag, 1u) << "panel open: not the key editor's";
        }
        EXPECT_EQ(ColourWrites(Since(mark)), (std::vector<std::pair<int, int>>{{64 * 3, 3}}));
        EXPECT_EQ(FrameColour(dlg.KeyButton(0)), RGB(9, 8, 7));

        // The G keys always go to the key editor.
        Click(dlg, kGKeyIds[0]);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_EQ(Layer(0)[GKeyRecordIndex(0)].switchFlag, 1u);
        }

        // Another effect with the panel open: a click does nothing at all.
        ChooseEffect(dlg, 4);
        const std::string file = ReadText(UserModeFilePath(0));
        mark = Mark();
        Click(dlg, kKeyB);
        EXPECT_TRUE(Since(mark).empty());
        EXPECT_EQ(ReadText(UserModeFilePath(0)), file);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_EQ(Layer(0)[1].switchFlag, 0u);
        }

        // D1 has no LED: it paints nothing (not the Esc key's LED 0).
        ChooseEffect(dlg, kUserModeEffect);
        mark = Mark();
        Click(dlg, kExtraKeyFirstId);
        EXPECT_TRUE(Since(mark).empty());
        EXPECT_EQ(ReadText(UserModeFilePath(0)), file);
    });
}

TEST_F(UserModesTest, FnPaintedInProfileOneWritesItsLedAndItsFileEntry) {
    SetRecord(1, {20, 3, 2, 0, 0, 0, 0, 0});
    Run(1, [&](CKelvrinDlg& dlg) {
        ASSERT_EQ(dlg.LightingProfile(), 1);
        OpenOnUserModes(dlg);
        Click(dlg, IDC_PAINT_TOOL);
        EXPECT_EQ(dlg.UserTool(), 0);
        EXPECT_EQ(dlg.PictureControl(IDC_PAINT_TOOL)->GetBitmap(),
                  LightingPicture(u"user1down.bmp"));
        EXPECT_EQ(dlg.PictureControl(IDC_BASE_TOOL)->GetBitmap(), LightingPicture(u"user2up.bmp"));
        dlg.PaintColor() = RGB(10, 20, 30);
        const uint64_t mark = Mark();
        Click(dlg, IDC_FN_KEY);
        const auto log = Since(mark);
        EXPECT_EQ(Commands(log),
                  (std::vector<uint8_t>{sim::FW_BEGIN, sim::FW_WRITE_COLORS, sim::FW_END}));
        ASSERT_EQ(ColourWrites(log), (std::vector<std::pair<int, int>>{{842, 3}}));
        EXPECT_EQ(Bytes(log[1].Data().begin(), log[1].Data().end()), (Bytes{10, 20, 30}));
        EXPECT_EQ(ModeValue(1, ModeSection(dlg.UserMode()), u"110"), u"10,20,30,0");
        EXPECT_EQ(ModeValue(0, ModeSection(dlg.UserMode()), u"110"), u"255,255,255,1")
            << "profile 0's file is untouched";
        EXPECT_EQ(dlg.FrameButton(IDC_FN_KEY).m_keyMarks[1], 0);
        EXPECT_EQ(FrameColour(dlg.FrameButton(IDC_FN_KEY)), RGB(10, 20, 30));
        EXPECT_EQ(dlg.PerKeyColors()[512 + 330], 10);
    });
}

TEST_F(UserModesTest, BaseToolKeysFollowTheBaseColourAndPaintToolKeysKeepTheirs) {
    SetRecord(0, {20, 3, 2, 0, 0, 0, 0, 0});
    Run(0, [&](CKelvrinDlg& dlg) {
        OpenOnUserModes(dlg);
        // Start from a mode with no key marked.
        dlg.UserMode() = 0;
        for (int i = 0; i < kKeyListCount; ++i)
            dlg.KeyButton(i).m_keyMarks[0] = 0;
        for (int n = 0; n < kGKeyCount; ++n)
            dlg.GKeyButton(n).m_keyMarks[0] = 0;
        dlg.FrameButton(IDC_FN_KEY).m_keyMarks[0] = 0;

        Click(dlg, IDC_BASE_TOOL);
        EXPECT_EQ(dlg.UserTool(), 1);
        EXPECT_EQ(ModeValue(0, u"Mode0", u"tool"), u"1");
        dlg.BaseColor() = RGB(1, 1, 1);
        Click(dlg, kKeyA);
        EXPECT_EQ(dlg.KeyButton(0).m_keyMarks[0], 1);
        EXPECT_EQ(ModeValue(0, u"Mode0", u"64"), u"1,1,1,1");
        Click(dlg, IDC_PAINT_TOOL);
        dlg.PaintColor() = RGB(2, 2, 2);
        Click(dlg, kKeyB);
        const int ledB = GetKeyIndexByCtrlId(kKeyB);
        EXPECT_EQ(ModeValue(0, u"Mode0", Text(ledB)), u"2,2,2,0");

        uint64_t mark = Mark();
        PickColour(dlg, colours, IDC_BASE_COLOUR, RGB(200, 100, 50));
        EXPECT_EQ(dlg.BaseColor(), RGB(200, 100, 50));
        EXPECT_EQ(ModeValue(0, u"Mode0", u"jcolor"), u"200,100,50");
        EXPECT_EQ(FrameColour(dlg.KeyButton(0)), RGB(200, 100, 50)) << "A follows";
        EXPECT_EQ(FrameColour(dlg.KeyButton(1)), RGB(2, 2, 2)) << "B keeps its colour";
        EXPECT_EQ(ModeValue(0, u"Mode0", u"64"), u"200,100,50,1");
        EXPECT_EQ(ModeValue(0, u"Mode0", Text(ledB)), u"2,2,2,0");
        EXPECT_EQ(Firmware().ColorTable(0)[64 * 3], 200);
        EXPECT_EQ(Firmware().ColorTable(0)[static_cast<size_t>(ledB) * 3], 2);
        EXPECT_EQ(ColourWrites(Since(mark)).size(), 8u) << "the upload";

        // The same base colour again writes nothing.
        mark = Mark();
        PickColour(dlg, colours, IDC_BASE_COLOUR, RGB(200, 100, 50));
        EXPECT_TRUE(Since(mark).empty());

        // A paint colour is stored and repaints nothing.
        PickColour(dlg, colours, IDC_PAINT_COLOUR, RGB(3, 4, 5));
        EXPECT_EQ(dlg.PaintColor(), RGB(3, 4, 5));
        EXPECT_EQ(ModeValue(0, u"Mode0", u"color"), u"3,4,5");
        EXPECT_EQ(FrameColour(dlg.KeyButton(1)), RGB(2, 2, 2));
    });
}

TEST_F(UserModesTest, TheUploadIsEightWritesInOneBatchNestedInTheReload) {
    Run(2, [&](CKelvrinDlg& dlg) {
        ASSERT_EQ(dlg.LightingProfile(), 2);
        const uint64_t mark = Mark();
        ASSERT_EQ(dlg.ReloadUserModes(), 0);
        const auto log = Since(mark);
        std::vector<std::pair<int, int>> expected;
        for (int k = 0; k < 8; ++k)
            expected.emplace_back(2 * 512 + 54 * k, 54);
        EXPECT_EQ(ColourWrites(log), expected) << "LEDs 0, 18 ... 126 of profile 2";
        std::vector<uint8_t> expectedCommands = {sim::FW_READ_SETTINGS, sim::FW_BEGIN,
                                                 sim::FW_BEGIN};
        expectedCommands.insert(expectedCommands.end(), 8, sim::FW_WRITE_COLORS);
        expectedCommands.insert(
            expectedCommands.end(),
            {sim::FW_END, sim::FW_READ_DATA, sim::FW_READ_DATA, sim::FW_READ_DATA, sim::FW_END});
        EXPECT_EQ(Commands(log), expectedCommands);
        // The lighting reads at the three records.
        std::vector<int> reads;
        for (const sim::ExchangeRecord& e : log)
            if (e.command == sim::FW_READ_DATA)
                reads.push_back(e.offset);
        EXPECT_EQ(reads, (std::vector<int>{0, 42, 84}));

        // Without effect 20 in the list there is nothing to upload.
        SetEffects({1, 2, 3});
        const uint64_t again = Mark();
        ASSERT_EQ(dlg.ReloadUserModes(), 0);
        EXPECT_TRUE(ColourWrites(Since(again)).empty());
    });
}

TEST_F(UserModesTest, AUserModeChosenInTheComboIsStoredAndUploaded) {
    SetRecord(0, {20, 3, 2, 0, 0, 0, 0, 0});
    // Mode 3 of profile 0: its own colours and its own base colour.
    ASSERT_TRUE(IniWriteString(UserModeFilePath(0), u"Mode3", u"0", u"1,2,3,1"));
    ASSERT_TRUE(IniWriteString(UserModeFilePath(0), u"Mode3", u"64", u"40,50,60,0"));
    ASSERT_TRUE(IniWriteString(UserModeFilePath(0), u"Mode3", u"jcolor", u"1,2,3"));
    ASSERT_TRUE(IniWriteString(UserModeFilePath(0), u"Mode3", u"tool", u"1"));
    Run(0, [&](CKelvrinDlg& dlg) {
        OpenOnUserModes(dlg);
        CComboBox& combo = dlg.UserModeCombo();
        ASSERT_EQ(combo.GetCount(), 10);
        EXPECT_EQ(combo.GetLBText(3), ModeValue(0, u"MODENAME", u"3"));
        EXPECT_EQ(combo.GetCurSel(), 0);
        const uint64_t mark = Mark();
        combo.SetCurSel(3);
        Notify(dlg, IDC_USER_MODE_COMBO, CBN_SELCHANGE);
        EXPECT_EQ(dlg.UserMode(), 3);
        EXPECT_EQ(ModeValue(0, u"PRESENTMODE", u"mode"), u"3");
        const auto log = Since(mark);
        ASSERT_EQ(ColourWrites(log).size(), 8u);
        EXPECT_EQ(Bytes(log[1].Data().begin(), log[1].Data().begin() + 3), (Bytes{1, 2, 3}));
        EXPECT_EQ(Firmware().ColorTable(0)[64 * 3], 40);
        EXPECT_EQ(FrameColour(dlg.KeyButton(0)), RGB(40, 50, 60)) << "the keys show the mode";
        EXPECT_EQ(FrameColour(*dlg.FindImageButton(kKeyEsc)), RGB(1, 2, 3));
        EXPECT_EQ(dlg.KeyButton(0).m_keyMarks[0], 0);
        EXPECT_EQ(dlg.ColorButton(IDC_BASE_COLOUR)->GetColor(), RGB(1, 2, 3));
        EXPECT_EQ(dlg.UserTool(), 1);
        EXPECT_EQ(dlg.PictureControl(IDC_BASE_TOOL)->GetBitmap(),
                  LightingPicture(u"user2down.bmp"));
    });
}

TEST_F(UserModesTest, ARenameKeepsTheOtherNineNamesAndWritesOnlyTheName) {
    SetRecord(0, {20, 3, 2, 0, 0, 0, 0, 0});
    Run(0, [&](CKelvrinDlg& dlg) {
        OpenOnUserModes(dlg);
        CComboBox& combo = dlg.UserModeCombo();
        combo.SetCurSel(4);
        Notify(dlg, IDC_USER_MODE_COMBO, CBN_SELCHANGE);
        ASSERT_EQ(dlg.UserMode(), 4);
        std::vector<std::u16string> before;
        for (int i = 0; i < 10; ++i)
            before.push_back(ModeValue(0, u"MODENAME", Text(i)));
        QLineEdit* line = WidgetOf(combo.GetSafeHwnd())->findChild<QComboBox*>()->lineEdit();
        line->end(false);
        QTest::keyClicks(line, QStringLiteral("ab"));
        const std::u16string renamed = before[4] + u"ab";
        EXPECT_EQ(combo.GetWindowText(), renamed);
        EXPECT_EQ(ModeValue(0, u"MODENAME", u"4"), renamed);
        ASSERT_EQ(combo.GetCount(), 10);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(combo.GetLBText(i), i == 4 ? renamed : before[static_cast<size_t>(i)]) << i;
            if (i != 4) {
                EXPECT_EQ(ModeValue(0, u"MODENAME", Text(i)), before[static_cast<size_t>(i)]) << i;
            }
        }
        // The field loses the focus to the next control clicked: no selection, no upload.
        const uint64_t mark = Mark();
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(line, &out);
        QApplication::processEvents();
        EXPECT_TRUE(ColourWrites(Firmware().ExchangesSince(mark)).empty())
            << "a rename uploaded the per-key colours";
        EXPECT_EQ(dlg.UserMode(), 4);
        EXPECT_EQ(combo.GetWindowText(), renamed);
    });
}

TEST_F(UserModesTest, AnAttachReloadsTheUserModesAndMarksTheBaseColoursKeys) {
    ASSERT_TRUE(IniWriteString(UserModeFilePath(0), u"PRESENTMODE", u"mode", u"2"));
    ASSERT_TRUE(IniWriteString(UserModeFilePath(0), u"Mode2", u"jcolor", u"10,20,30"));
    ASSERT_TRUE(IniWriteString(UserModeFilePath(0), u"Mode2", u"color", u"7,7,7"));
    ASSERT_TRUE(IniWriteString(UserModeFilePath(0), u"Mode2", u"64", u"10,20,30,0"));
    ASSERT_TRUE(IniWriteString(UserModeFilePath(0), u"Mode2", u"0", u"9,9,9,1"));
    Run(0, [&](CKelvrinDlg& dlg) {
        EXPECT_EQ(dlg.UserMode(), 2);
        EXPECT_EQ(dlg.LoadedBaseColor(), RGB(10, 20, 30));
        EXPECT_EQ(dlg.LoadedPaintColor(), RGB(7, 7, 7));
        EXPECT_EQ(dlg.UserModeCombo().GetCount(), 10);
        EXPECT_EQ(dlg.UserModeCombo().GetCurSel(), 2);
        // The marks follow the colours: A has the base colour, Esc another.
        EXPECT_EQ(dlg.KeyButton(0).m_keyMarks[0], 1);
        EXPECT_EQ(dlg.FindImageButton(kKeyEsc)->m_keyMarks[0], 0);
        const Bytes table = Firmware().ColorTable(0);
        EXPECT_EQ(Bytes(table.begin() + 64 * 3, table.begin() + 64 * 3 + 3), (Bytes{10, 20, 30}));
        EXPECT_EQ(Bytes(table.begin(), table.begin() + 3), (Bytes{9, 9, 9}));
    });
}

TEST_F(UserModesTest, AMissingTemplateKeepsTheUsersFile) {
    ASSERT_TRUE(IniWriteString(UserModeFilePath(1), u"MODENAME", u"0", u"Mine"));
    ASSERT_TRUE(QFile::remove(ToQString(TemplateModeFilePath())));
    const std::string before = ReadText(UserModeFilePath(1));
    EXPECT_FALSE(ResetUserModeFile(1));
    EXPECT_EQ(ReadText(UserModeFilePath(1)), before);
    Run(1, [&](CKelvrinDlg& dlg) { EXPECT_EQ(dlg.UserModeCombo().GetLBText(0), u"Mine"); });
}

}  // namespace
