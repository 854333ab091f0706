// The About box: one window at a time, labels from the language file on 'LANG' only, the
// link address from Main.ini or the built-in one, F1, the ways it closes, and the link's
// visited state across openings.
#include "keyboard/app/about_dialog.h"

#include "keyboard/app/program_resources.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/window/icon_qt.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"
#include "keyboard/program/link_address.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/keyboard/recording_desktop_opener.h"
#include "tests/support/keyboard/scripted_message_box_service.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr const char* kTexts =
    "[TEXT]\n"
    "LANG_ABOUT_TITLE=About the keyboard\n"
    "GUANYU_JIESHAO=Configures the keyboard\n"
    "GUANYU_BANQUAN=Rights reserved\n"
    "LANG_ABOUT_OK=Fine\n";

class AboutBox : public ::testing::Test {
public:
    void SetUp() override {
        folder_ = std::string(std::getenv("HOME")) + "/Meu Klavion/";
        std::filesystem::create_directories(folder_ + "Skins");
        std::filesystem::create_directories(folder_ + "Help");
        std::ofstream(folder_ + "Help/index.html") << "<html></html>";
        InitProgramPaths(Utf8ToUtf16(folder_ + "klavion"));
        ASSERT_TRUE(OpenProgramRegKey());
        WriteTexts(kTexts);
        WriteMainIni("[SCREEN]\nLink=https://example.org/klavion\n");
        previousBoxes_ = SetMessageBoxService(&boxes_);
    }
    void TearDown() override {
        SetMessageBoxService(previousBoxes_);
        AppGlobals::pRegKey.store(nullptr);
    }
    void WriteTexts(const std::string& text) { std::ofstream(folder_ + "Lang0416.ini") << text; }
    void WriteMainIni(const std::string& text) {
        std::ofstream(folder_ + "Skins/Main.ini") << text;
        LoadLinkUrl(g_mainIniPath);
    }
    std::u16string Text(UINT id) { return box_.GetDlgItem(id)->GetWindowText(); }
    void Key(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(WidgetOf(box_.GetSafeHwnd()), &press);
    }
    void ClickLink() {
        QWidget* w = WidgetOf(box_.GetLink().GetSafeHwnd());
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
    }

    std::string folder_;
    CAboutDlg box_;
    RecordingDesktopOpener opener_;
    ScriptedMessageBoxService boxes_;
    MessageBoxService* previousBoxes_ = nullptr;
};

TEST_F(AboutBox, OpensLabelledAndOnlyOnce) {
    ASSERT_TRUE(box_.Create(IDD_ABOUTBOX));
    EXPECT_TRUE(box_.IsWindowVisible());
    EXPECT_TRUE(box_.IsShown());
    EXPECT_EQ(box_.GetWindowText(), u"About the keyboard");
    EXPECT_EQ(Text(IDC_ABOUT_DESCRIPTION), u"Configures the keyboard");
    EXPECT_EQ(Text(IDC_ABOUT_RIGHTS), u"Rights reserved");
    EXPECT_EQ(Text(IDOK), u"Fine");
    EXPECT_EQ(Text(IDC_ABOUT_LINK), u"https://example.org/klavion");
    EXPECT_EQ(box_.GetLink().GetLinkAddress(), u"https://example.org/klavion");
    EXPECT_EQ(box_.GetDescriptionText().GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(box_.GetRightsText().GetTextColor(), RGB(0, 0, 0));
    // Template 100 in dialog units: 258 x 61, the link at 40,39.
    Rect client;
    box_.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 387);
    EXPECT_EQ(client.Height(), 99);

    const HWND first = box_.GetSafeHwnd();
    EXPECT_FALSE(box_.Create(IDD_ABOUTBOX)) << "About again opens no second box";
    EXPECT_EQ(box_.GetSafeHwnd(), first);
    EXPECT_TRUE(box_.IsShown());
}

TEST_F(AboutBox, RelabelsAtOnceOnLangOnly) {
    ASSERT_TRUE(box_.Create(IDD_ABOUTBOX));
    WriteTexts(
        "[TEXT]\nLANG_ABOUT_TITLE=New title\nGUANYU_JIESHAO=New description\n"
        "GUANYU_BANQUAN=New rights\nLANG_ABOUT_OK=Close\n");
    EXPECT_EQ(box_.SendMessage(WM_MAIN_LANG, MAIN_TAG_INIT, 0), 0);
    EXPECT_EQ(box_.GetWindowText(), u"About the keyboard");
    EXPECT_EQ(Text(IDC_ABOUT_DESCRIPTION), u"Configures the keyboard");
    EXPECT_EQ(Text(IDOK), u"Fine");

    EXPECT_EQ(box_.SendMessage(WM_MAIN_LANG, MAIN_TAG_LANG, 0), 0);
    EXPECT_EQ(box_.GetWindowText(), u"New title");
    EXPECT_EQ(Text(IDC_ABOUT_DESCRIPTION), u"New description");
    EXPECT_EQ(Text(IDC_ABOUT_RIGHTS), u"New rights");
    EXPECT_EQ(Text(IDOK), u"Close");
    EXPECT_EQ(Text(IDC_ABOUT_LINK), u"https://example.org/klavion") << "the link keeps the address";
    EXPECT_EQ(box_.GetDescriptionText().GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(box_.GetRightsText().GetTextColor(), RGB(0, 0, 0));
}

TEST_F(AboutBox, WithoutLinkInMainIniTheBuiltInAddressIsShownAndOpened) {
    WriteMainIni("[SCREEN]\nMain=main.bmp\n");
    EXPECT_EQ(g_linkUrl, kDefaultLinkUrl);
    ASSERT_TRUE(box_.Create(IDD_ABOUTBOX));
    EXPECT_EQ(Text(IDC_ABOUT_LINK), kDefaultLinkUrl);
    ClickLink();
    EXPECT_EQ(opener_.Arguments(), std::vector<std::u16string>{kDefaultLinkUrl});
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(AboutBox, AnAddressThatIsNoWebAddressIsNotOpened) {
    WriteMainIni("[SCREEN]\nLink=/usr/bin/xterm -e sh\n");
    ASSERT_TRUE(box_.Create(IDD_ABOUTBOX));
    ClickLink();
    EXPECT_TRUE(opener_.Arguments().empty());
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.BeepCount(), 1);
}

TEST_F(AboutBox, F1OpensTheHelpPage) {
    ASSERT_TRUE(box_.Create(IDD_ABOUTBOX));
    Key(Qt::Key_F1);
    std::string expected = "file://" + folder_ + "Help/index.html";
    expected.replace(expected.find(' '), 1, "%20");
    EXPECT_EQ(opener_.Arguments(), std::vector<std::u16string>{Utf8ToUtf16(expected)});
    EXPECT_TRUE(box_.IsWindow());
}

TEST_F(AboutBox, EveryWayOfClosingEndsTheWindowAndAllowsANewOne) {
    const std::pair<const char*, std::function<void(AboutBox&)>> ways[] = {
        {"OK button",
         [](AboutBox& t) {
             QTest::mouseClick(WidgetOf(t.box_.GetDlgItem(IDOK)->GetSafeHwnd()), Qt::LeftButton, {},
                               QPoint(3, 3));
         }},
        {"Enter", [](AboutBox& t) { t.Key(Qt::Key_Return); }},
        {"Esc", [](AboutBox& t) { t.Key(Qt::Key_Escape); }},
        {"close button", [](AboutBox& t) { t.box_.SendMessage(WM_CLOSE); }},
        {"CloseIfOpen", [](AboutBox& t) { EXPECT_TRUE(t.box_.CloseIfOpen()); }},
    };
    for (const auto& [what, close] : ways) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(box_.Create(IDD_ABOUTBOX));
        close(*this);
        PumpFor(10);
        EXPECT_FALSE(box_.IsWindow());
        EXPECT_FALSE(box_.IsShown());
    }
    EXPECT_TRUE(box_.CloseIfOpen()) << "nothing to close";
    ASSERT_TRUE(box_.Create(IDD_ABOUTBOX));
}

TEST_F(AboutBox, TheLinkStaysVisitedAcrossOpenings) {
    ASSERT_TRUE(box_.Create(IDD_ABOUTBOX));
    ClickLink();
    ASSERT_TRUE(box_.GetLink().IsVisited());
    box_.CloseIfOpen();
    ASSERT_TRUE(box_.Create(IDD_ABOUTBOX));
    EXPECT_TRUE(box_.GetLink().IsVisited());
    EXPECT_EQ(box_.GetLink().GetToolTip().GetToolText(CHyperLink::kToolId),
              u"https://example.org/klavion");
}

// The program's own language file and icon: a screenshot of the box shows the whole icon, and
// each text line fits its control's width (a longer one wraps out of sight), ending inside it.
TEST_F(AboutBox, TheProgramsTextsAndIconShowWhole) {
    const std::string built = KLAVION_DIR "/";
    std::filesystem::copy_file(KLAVION_ASSETS_DIR "/Lang0416.ini", folder_ + "Lang0416.ini",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy(built + "Icons", folder_ + "Icons",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    RegisterProgramIcons(Utf8ToUtf16(folder_));
    ASSERT_TRUE(box_.Create(IDD_ABOUTBOX));
    PumpFor(20);
    const QImage shot =
        WidgetOf(box_.GetSafeHwnd())->grab().toImage().convertToFormat(QImage::Format_RGB32);

    CWnd* icon = box_.GetDlgItem(IDC_ABOUT_ICON);
    ASSERT_NE(icon, nullptr);
    const QImage picture = IconPictureOfWidth(LoadIcon(IDR_PROGRAM_ICON), 32);
    ASSERT_EQ(picture.size(), QSize(32, 32));
    Rect at;
    icon->GetWindowRect(&at);
    box_.ScreenToClient(&at);
    EXPECT_EQ(at.Width(), 32);
    EXPECT_EQ(at.Height(), 32);
    long opaque = 0, wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) != 255)
                continue;
            ++opaque;
            wrong += (shot.pixel(at.left + x, at.top + y) & 0xFFFFFF) != (p & 0xFFFFFF);
        }
    EXPECT_GT(opaque, 300);
    EXPECT_EQ(wrong, 0) << "the icon is not shown whole";

    for (UINT id : {IDC_ABOUT_DESCRIPTION, IDC_ABOUT_RIGHTS}) {
        SCOPED_TRACE(id);
        CWnd* line = box_.GetDlgItem(id);
        ASSERT_NE(line, nullptr);
        const std::u16string text = line->GetWindowText();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find(u"GUANYU"), std::u16string::npos) << "the text is the key's";
        Rect client, place;
        line->GetClientRect(&client);
        line->GetWindowRect(&place);
        box_.ScreenToClient(&place);
        const Size extent = CClientDC(line).GetTextExtent(text);
        EXPECT_LE(extent.cx, client.Width()) << Utf16ToUtf8(text) << ": " << extent.cx << " px";
        // The ink in the screenshot: present, and ending before the control's right edge.
        int right = -1;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x)
                if (qGray(shot.pixel(x, y)) < 100)
                    right = std::max(right, x);
        EXPECT_GE(right, place.left) << "no text drawn";
        EXPECT_LT(right, place.right - 1) << "the text reaches the control's edge";
    }
}

}  // namespace
