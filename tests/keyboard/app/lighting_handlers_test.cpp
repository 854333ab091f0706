// The lighting panel's handlers in the main dialog over the simulated keyboard: what each
// control writes to the keyboard, in which batches, and what it shows; the factory reset, the
// RGB fields and the web buttons.
#include "keyboard/controls/bitmap_slider.h"
#include "keyboard/device/command_report.h"
#include "keyboard/program/link_address.h"
#include "tests/keyboard/app/lighting_fixture.h"
#include "tests/support/keyboard/recording_desktop_opener.h"

#include <QLineEdit>
#include <QTest>

#include <sstream>
#include <thread>

namespace {

// The write batches the UI thread sent, one string each: "offset:hex" per data write, in
// order; reads and other commands inside a batch show as "c<command>".
std::vector<std::string> Batches(const std::vector<sim::ExchangeRecord>& log, std::thread::id ui) {
    std::vector<std::string> batches;
    std::ostringstream open;
    bool inBatch = false;
    for (const sim::ExchangeRecord& e : log) {
        if (e.thread != ui)
            continue;
        if (e.command == sim::FW_BEGIN) {
            open.str("");
            inBatch = true;
        } else if (e.command == sim::FW_END && inBatch) {
            batches.push_back(open.str());
            inBatch = false;
        } else if (inBatch) {
            if (!open.str().empty())
                open << ' ';
            if (e.command == sim::FW_WRITE_DATA) {
                open << e.offset << ':';
                static const char* digits = "0123456789abcdef";
                for (uint8_t b : e.Data())
                    open << digits[b >> 4] << digits[b & 15];
            } else {
                open << 'c' << int(e.command);
            }
        }
    }
    return batches;
}

void Slide(CKelvrinDlg& dlg, UINT slider, int position) {
    dlg.SendMessage(WM_BITMAPSLIDER_POS, slider, position);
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

std::string Hex(const uint8_t* data, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[data[i] >> 4];
        s += digits[data[i] & 15];
    }
    return s;
}

class LightingHandlersTest : public LightingTest {
protected:
    // The user chooses the effect's line in the combo box.
    static void SelectEffect(CKelvrinDlg& dlg, int code) {
        dlg.EffectCombo().SetCurSel(dlg.EffectTable().FindEffectComboIndex(code));
        Notify(dlg, IDC_EFFECT_COMBO, CBN_SELCHANGE);
    }
};

struct Case {
    const char* what;
    int profile;
    std::array<uint8_t, 8> record;  // effect, brightness, speed, direction, multicolour, RGB
    std::function<void(CKelvrinDlg&, ScriptedColorPopup&)> action;
    std::vector<std::string> batches;
};

TEST_F(LightingHandlersTest, EachControlWritesItsFieldInABatchOfItsOwn) {
    const std::string factory = "0:" + Hex(kFactoryLightingRecord.data(), 35);
    const Case cases[] = {
        {"brightness moved to its own value",
         0,
         {1, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { Slide(dlg, IDC_BRIGHTNESS_SLIDER, 3); },
         {}},
        {"brightness moved",
         1,
         {1, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { Slide(dlg, IDC_BRIGHTNESS_SLIDER, 5); },
         {"43:05"}},
        {"speed 3 shown, position 3",
         0,
         {1, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { Slide(dlg, IDC_SPEED_SLIDER, 3); },
         {"2:02"}},
        {"speed moved to its own position",
         0,
         {1, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { Slide(dlg, IDC_SPEED_SLIDER, 2); },
         {}},
        {"a stray slider position is clamped",
         0,
         {1, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { Slide(dlg, IDC_BRIGHTNESS_SLIDER, 9); },
         {"1:05"}},
        {"one report-rate button twice",
         0,
         {1, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) {
             Click(dlg, IDC_REPORT_2);
             Click(dlg, IDC_REPORT_2);
         },
         {"15:01", "15:01"}},
        {"profile 2, button 1170",
         2,
         {1, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { Click(dlg, IDC_REPORT_4); },
         {"99:03"}},
        {"second direction",
         0,
         {1, 3, 3, 255, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { Click(dlg, IDC_DIRECTION_SECOND); },
         {"3:00"}},
        {"first direction",
         1,
         {2, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { Click(dlg, IDC_DIRECTION_FIRST); },
         {"45:ff"}},
        {"a colour picked with multicolour on",
         0,
         {1, 3, 3, 0, 1, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup& popup) {
             PickColour(dlg, popup, IDC_OTHER_COLOUR, RGB(10, 20, 40));
         },
         {"4:00 5:0a1428"}},
        {"multicolour switched on",
         0,
         {1, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { Click(dlg, IDC_OTHER_MULTICOLOUR); },
         {"4:01"}},
        {"colour choice blue",
         0,
         {17, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { Click(dlg, IDC_COLOUR_CHOICE_FIRST + 3); },
         {"17:03"}},
        {"effect 4",
         0,
         {1, 3, 3, 0, 1, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { SelectEffect(dlg, 4); },
         {"0:04"}},
        {"effect 5 with multicolour on",
         0,
         {1, 3, 3, 0, 1, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { SelectEffect(dlg, 5); },
         {"0:05 4:01"}},
        {"effect 13 in profile 1",
         1,
         {1, 3, 3, 0, 0, 0, 0, 0},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { SelectEffect(dlg, 13); },
         {"42:0d 46:00"}},
        {"the factory reset",
         0,
         {4, 1, 1, 255, 0, 9, 9, 9},
         [](CKelvrinDlg& dlg, ScriptedColorPopup&) { dlg.ResetLightingToDefaults(); },
         {"0:01 4:00", factory}},
    };
    SetEffects({1, 2, 4, 5, 13, 17});
    SetPanelShown(true);
    Run(0, [&](CKelvrinDlg& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The starting state: the record in every profile, read as a refresh reads it.
            for (int p = 0; p < 3; ++p)
                SetRecord(p, c.record);
            ASSERT_TRUE(dlg.SetLightingProfile(c.profile));
            ASSERT_EQ(dlg.LoadLightingFromDevice(), 0);
            dlg.ApplyLanguage();
            ASSERT_TRUE(dlg.Lighting().panelShown);
            const uint64_t mark = Mark();
            c.action(dlg, colours);
            EXPECT_EQ(Batches(Since(mark), std::this_thread::get_id()), c.batches);
        }
    });
}

TEST_F(LightingHandlersTest, TheStateAndPicturesFollowEachControl) {
    SetEffects({1, 2, 12, 17, 18});
    SetRecord(0, {12, 3, 3, 0, 0, 0, 0, 0}, 2, 1);
    SetPanelShown(true);
    Run(0, [&](CKelvrinDlg& dlg) {
        LightingUiState& s = dlg.Lighting();
        Slide(dlg, IDC_BRIGHTNESS_SLIDER, 4);
        Slide(dlg, IDC_SPEED_SLIDER, 5);
        EXPECT_EQ(s.brightness, 4);
        EXPECT_EQ(s.speed, 0) << "the speed slider is inverted";
        EXPECT_EQ(dlg.BrightnessSlider().CurrentFace(), SliderFacePicture(4));
        EXPECT_EQ(dlg.SpeedSlider().CurrentFace(), SliderFacePicture(11));

        Click(dlg, IDC_DIRECTION_FIRST);
        EXPECT_EQ(s.direction, 255);
        EXPECT_EQ(dlg.PictureControl(IDC_DIRECTION_FIRST)->GetBitmap(),
                  LightingPicture(u"updown.bmp"))
            << "effect 12's group";
        EXPECT_EQ(dlg.PictureControl(IDC_DIRECTION_SECOND)->GetBitmap(),
                  LightingPicture(u"downdown.bmp"));

        Click(dlg, IDC_REPORT_1);
        EXPECT_EQ(s.reportRate, 0);
        EXPECT_TRUE(dlg.FrameButton(IDC_REPORT_1).IsChecked());
        EXPECT_FALSE(dlg.FrameButton(IDC_REPORT_3).IsChecked());

        Click(dlg, IDC_EFFECT_MULTICOLOUR);
        EXPECT_TRUE(s.multicolor);
        for (UINT id : {UINT(IDC_OTHER_MULTICOLOUR), UINT(IDC_EFFECT_MULTICOLOUR)})
            EXPECT_EQ(dlg.PictureControl(id)->GetBitmap(), LightingPicture(u"sjsdown.bmp"));

        SelectEffect(dlg, 17);
        EXPECT_EQ(s.effect, 17);
        EXPECT_FALSE(dlg.PreviewRestarted()) << "the preview restarts on its next tick";
        EXPECT_TRUE(Shown(dlg, IDC_COLOUR_CHOICE_FIRST));
        EXPECT_FALSE(Shown(dlg, IDC_SPEED_SLIDER));
        Click(dlg, IDC_COLOUR_CHOICE_FIRST + 2);
        EXPECT_EQ(s.colorChoice, 2);
        EXPECT_EQ(dlg.PictureControl(IDC_COLOUR_CHOICE_FIRST + 2)->GetBitmap(),
                  LightingPicture(u"lvok.bmp"));
        EXPECT_EQ(dlg.PictureControl(IDC_COLOUR_CHOICE_FIRST + 1)->GetBitmap(),
                  LightingPicture(u"huang.bmp"));

        // A colour button without a colour uses its automatic one; both buttons agree.
        SelectEffect(dlg, 2);
        CSkinColorBtn* other = dlg.ColorButton(IDC_OTHER_COLOUR);
        colours.QueueAnswer(kNoColour);
        Rect r;
        other->GetClientRect(&r);
        QTest::mouseClick(WidgetOf(other->GetSafeHwnd()), Qt::LeftButton, Qt::NoModifier,
                          QPoint(r.Width() / 2, r.Height() / 2));
        EXPECT_FALSE(s.multicolor);
        EXPECT_EQ(s.effectColor, other->GetAutomaticColor());
        EXPECT_EQ(dlg.ColorButton(IDC_EFFECT_COLOUR)->GetColor(), s.effectColor);
        EXPECT_EQ(dlg.PictureControl(IDC_EFFECT_MULTICOLOUR)->GetBitmap(),
                  LightingPicture(u"sjsup.bmp"));
        EXPECT_TRUE(boxes.Calls().empty());
    });
}

TEST_F(LightingHandlersTest, TheFactoryResetShowsTheFactoryLightingAndTheTemplateModes) {
    SetEffects({1, 4, 20});
    SetRecord(1, {4, 1, 1, 255, 0, 9, 9, 9}, 3, 2);
    SetPanelShown(true);
    ASSERT_TRUE(IniWriteString(UserModeFilePath(1), u"MODENAME", u"0", u"mine"));
    Run(1, [&](CKelvrinDlg& dlg) {
        const uint64_t mark = Mark();
        dlg.ResetLightingToDefaults();
        const LightingUiState& s = dlg.Lighting();
        EXPECT_EQ(s.effect, 1);
        EXPECT_EQ(s.brightness, 5);
        EXPECT_EQ(s.speed, 3);
        EXPECT_EQ(s.direction, 0);
        EXPECT_TRUE(s.multicolor);
        EXPECT_EQ(s.effectColor, RGB(255, 255, 255));
        EXPECT_EQ(s.reportRate, 0);
        EXPECT_EQ(dlg.SpeedSlider().GetPos(), 2);
        EXPECT_EQ(dlg.SpeedSlider().CurrentFace(), SliderFacePicture(8));
        EXPECT_EQ(dlg.BrightnessSlider().CurrentFace(), SliderFacePicture(5));
        EXPECT_TRUE(dlg.FrameButton(IDC_REPORT_1).IsChecked());
        EXPECT_FALSE(dlg.FrameButton(IDC_REPORT_4).IsChecked());
        EXPECT_EQ(dlg.ColorButton(IDC_OTHER_COLOUR)->GetColor(), RGB(255, 255, 255));
        EXPECT_EQ(ModeValue(1, u"MODENAME", u"0"), ReadModeName(0, 0)) << "the template's";
        EXPECT_EQ(dlg.UserModeCombo().GetLBText(0), ModeValue(1, u"MODENAME", u"0"));
        // The effect's batch, the user mode's upload, then the factory record alone.
        const std::vector<std::string> b = Batches(Since(mark), std::this_thread::get_id());
        ASSERT_EQ(b.size(), 3u);
        EXPECT_EQ(b[0], "42:01 46:00");
        EXPECT_EQ(b[1].substr(0, 3), "c17");
        EXPECT_EQ(b[2], "42:" + Hex(kFactoryLightingRecord.data(), 35));
        const std::vector<uint8_t> record = Firmware().LightingRecord(1);
        EXPECT_EQ(Hex(record.data(), 35), Hex(kFactoryLightingRecord.data(), 35));
    });
}

TEST_F(LightingHandlersTest, WithoutTheKeyboardTheStateAndPicturesChangeAndNothingIsShown) {
    SetEffects({1, 2, 5});
    SetRecord(0, {1, 2, 2, 0, 0, 0, 0, 0});
    SetPanelShown(true);
    Run(0, [&](CKelvrinDlg& dlg) {
        keyboard->Unplug();
        ASSERT_TRUE(PumpUntil([] { return AppGlobals::bKeyboardAttached.load() == 0; }, 20000));
        EXPECT_EQ(dlg.OnReportRate(3), 0);
        EXPECT_TRUE(dlg.FrameButton(IDC_REPORT_4).IsChecked());
        Slide(dlg, IDC_BRIGHTNESS_SLIDER, 4);
        EXPECT_EQ(dlg.Lighting().brightness, 4);
        EXPECT_EQ(dlg.BrightnessSlider().CurrentFace(), SliderFacePicture(4));
        EXPECT_EQ(dlg.OnMulticolorToggle(), 0);
        EXPECT_EQ(dlg.PictureControl(IDC_EFFECT_MULTICOLOUR)->GetBitmap(),
                  LightingPicture(u"sjsdown.bmp"));
        dlg.EffectCombo().SetCurSel(dlg.EffectTable().FindEffectComboIndex(5));
        EXPECT_EQ(dlg.OnSelchangeEffect(), 0);
        EXPECT_EQ(dlg.Lighting().effect, 5);
        EXPECT_EQ(dlg.ResetLightingToDefaults(), 0);
        EXPECT_EQ(dlg.Lighting().brightness, 5);
        EXPECT_TRUE(boxes.Calls().empty()) << "no failure is shown";
    });
}

TEST_F(LightingHandlersTest, AnRgbFieldHoldsANumberUpTo255) {
    Run(0, [&](CKelvrinDlg& dlg) {
        // What the field holds when the program sets it (which notifies, as typing does), and
        // what it shows then; the text is rewritten only where it differs, and a repeated
        // notice rewrites nothing.
        struct Row {
            int field;
            const char16_t* typed;
            const char16_t* shown;
            int rewrites;
        };
        const Row rows[] = {
            {1, u"300", u"255", 1}, {1, u"42", u"42", 0}, {0, u"1000", u"255", 1},
            {2, u"255", u"255", 0}, {0, u"007", u"7", 1}, {2, u"", u"", 0},
            {0, u"abc", u"abc", 0},
        };
        for (const Row& row : rows) {
            CWnd* field = dlg.GetDlgItem(IDC_COLOUR_EDIT_FIRST + static_cast<UINT>(row.field));
            // The closed panel's box has its line edit once a selection call needs it.
            field->SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);
            auto* line = WidgetOf(field->GetSafeHwnd())->findChild<QLineEdit*>();
            ASSERT_NE(line, nullptr);
            const std::u16string typed(row.typed);
            const int set = field->GetWindowText() != typed ? 1 : 0;
            int changes = 0;
            const auto counting =
                QObject::connect(line, &QLineEdit::textChanged, [&] { ++changes; });
            field->SetWindowText(row.typed);
            Notify(dlg, IDC_COLOUR_EDIT_FIRST + static_cast<UINT>(row.field), EN_CHANGE);
            QObject::disconnect(counting);
            EXPECT_EQ(field->GetWindowText(), row.shown) << Utf16ToUtf8(typed);
            EXPECT_EQ(changes - set, row.rewrites) << Utf16ToUtf8(typed);
        }
    });
}

TEST_F(LightingHandlersTest, AWebButtonOpensItsHttpsAddressAndNothingElse) {
    RecordingDesktopOpener opener;
    Run(0, [&](CKelvrinDlg& dlg) {
        const uint64_t mark = Mark();
        for (int n = 0; n < 3; ++n) {
            Click(dlg, IDC_WEB_FIRST + static_cast<UINT>(n));
            ASSERT_EQ(opener.Arguments().size(), static_cast<size_t>(n + 1));
            const std::u16string address = opener.Arguments().back();
            EXPECT_EQ(address, kWebButtonUrls[n]);
            EXPECT_EQ(address.substr(0, 8), u"https://");
        }
        EXPECT_TRUE(Batches(Since(mark), std::this_thread::get_id()).empty());
        EXPECT_EQ(EditorOpenCounts::keyEditor + EditorOpenCounts::compositeEditor, 0);
    });
}

}  // namespace
