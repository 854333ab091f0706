// The main window's controls, their texts in the three languages and the language switch.
#include "mouse/device/config_ini.h"
#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/ui_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

QStringList actionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

int storedLanguageId() {
    return QSettings(rootConfigPath(), QSettings::IniFormat)
        .value(QStringLiteral("Config/LangID"))
        .toInt();
}

// The captions and texts the window shows, in a fixed order.
struct ShownTexts {
    QStringList captions;
    QStringList toolTips;
};
ShownTexts shownTexts(const MousecfgWidget& w) {
    ShownTexts t;
    for (const VelPushButton* b :
         {w.m_pBtnResetAll, w.m_pBtnOk, w.m_pBtnCancel, w.m_pBtnApply, w.m_pBtnTabs[0],
          w.m_pBtnTabs[1], w.m_pBtnTabs[2], w.m_pBtnTabs[3], w.m_pBtnFront, w.m_pBtnSide,
          w.m_pBtnProfiles[0], w.m_pBtnProfiles[4], w.m_pBtnMode, w.m_pBtnLanguage})
        t.captions << b->m_strCaption;
    t.captions << w.m_pLblVersion->m_strText << w.m_pLblName->m_strText;
    const std::vector<const QWidget*> tipped = {
        w.m_pBtnProfileSave,   w.m_pBtnProfileLoad, w.m_pBtnProfileReset, w.m_pBtnProfileAdd,
        w.m_pBtnProfileDelete, w.m_pBtnProfileCopy, w.m_pEditProfileName};
    for (const QWidget* b : tipped)
        t.toolTips << b->toolTip();
    return t;
}

const QStringList kEnglishCaptions = {
    "Reset All", "OK",        "Cancel", "Apply",   "LIGHTING",
    "CUSTOMIZE", "DPI",       "MACRO",  "Front",   "Side",
    "Profile 1", "Profile 5", "Mode 1", "English", "Version : 1.0.56",
    "NAME"};
const QStringList kEnglishToolTips = {
    "SAVE", "LOAD", "RESET", "ADD", "DELETE", "COPY", "Press Enter To Apply"};
const QStringList kSimplifiedCaptions = {
    "全部重置", "确定", "取消",   "应用",   "灯光",   "按键设置", "DPI",           "宏",
    "正面",     "侧面", "配置 1", "配置 5", "模式 1", "简体中文", "版本 : 1.0.56", "名称"};

TEST_F(MainWindowTest, ControlsAreBuiltInTheirTableOrderWithTheirFixedTexts) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();

    // Creation order is stacking order: each later control lies above the earlier ones.
    const QObjectList children = w.children();
    const std::vector<const QObject*> order = {
        w.m_pLblVersion,      w.m_pBtnClose,        w.m_pBtnMin,          w.m_pBtnProfileSave,
        w.m_pBtnProfileCopy,  w.m_pBtnApply,        w.m_pLanguageMenu,    w.m_pBtnLanguage,
        w.m_pBtnMode,         w.m_pBtnProfiles[0],  w.m_pBtnTabs[3],      w.m_pBtnSide,
        w.m_pLblFrontPicture, w.m_pLblLogo,         w.m_pFrontMarkers[0], w.m_pSideMarkers[19],
        w.m_pWheelUpMarker,   w.m_pWheelDownMarker, w.m_pModeMenu,        w.m_pProfileFileMenu,
        w.m_pEditProfileName, w.m_pBtnNameApply,    w.m_pLblName};
    for (size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(children.indexOf(const_cast<QObject*>(order[i - 1])),
                  children.indexOf(const_cast<QObject*>(order[i])))
            << order[i]->objectName().toStdString();
    }

    const ShownTexts texts = shownTexts(w);
    EXPECT_EQ(texts.captions, kEnglishCaptions);
    EXPECT_EQ(texts.toolTips, kEnglishToolTips);
    EXPECT_EQ(actionTexts(w.m_pLanguageMenu), (QStringList{"English", "简体中文", "繁體中文"}));
    EXPECT_EQ(w.m_pBtnLanguage->menu(), w.m_pLanguageMenu);
    EXPECT_EQ(w.m_pBtnMode->menu(), w.m_pModeMenu);

    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(w.m_pFrontMarkers[i]->m_strCaption, QString::number(i + 1));
        EXPECT_EQ(w.m_pSideMarkers[i]->m_strCaption, QString::number(i + 1));
    }
    EXPECT_TRUE(w.m_pWheelUpMarker->m_strCaption.isEmpty());
    EXPECT_TRUE(w.m_pWheelDownMarker->m_strCaption.isEmpty());

    // The five profile buttons carry their captions but are never placed.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.m_pBtnProfiles[i]->m_strCaption, QStringLiteral("Profile %1").arg(i + 1));
        EXPECT_TRUE(w.m_pBtnProfiles[i]->geometry().isEmpty());
    }
    w.layoutForScale();
    for (VelPushButton* b : w.m_pBtnProfiles)
        EXPECT_TRUE(b->geometry().isEmpty());

    EXPECT_EQ(w.m_pEditProfileName->maxLength(), 100);
    w.m_pEditProfileName->setText(QString(150, QLatin1Char('n')));
    EXPECT_EQ(w.m_pEditProfileName->text().size(), 100);
    EXPECT_TRUE(w.m_pLblSidePicture->isHidden());
    EXPECT_TRUE(w.m_pLblLogo->isHidden());
    EXPECT_EQ(w.m_pLblVersion->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(Qt::white));
    EXPECT_EQ(w.m_pLanguageMenu->width(), 105);
    EXPECT_EQ(w.m_pModeMenu->width(), 152);
    EXPECT_EQ(w.m_pProfileFileMenu->width(), 152);
    // Every button of the table is one the command handler can take.
    EXPECT_TRUE(w.m_TableButtons.contains(w.m_pBtnClose));
    EXPECT_TRUE(w.m_TableButtons.contains(w.m_pFrontMarkers[19]));
    EXPECT_TRUE(w.m_TableButtons.contains(w.m_pBtnProfiles[4]));
    EXPECT_FALSE(w.m_TableButtons.contains(w.m_pBtnMouseSelect));
}

TEST_F(MainWindowTest, EveryMenuOfTheWindowHasTheOneMenuLook) {
    auto first = plugProduct("X418");
    auto second = plugProduct("6452");
    MousecfgWidget& w = makeWindow();
    ASSERT_NE(w.m_pBtnMouseSelect->menu(), nullptr);
    for (const QMenu* menu :
         {w.m_pLanguageMenu, w.m_pModeMenu, w.m_pProfileFileMenu, w.m_pBtnMouseSelect->menu()})
        EXPECT_EQ(menu->styleSheet(), MenuStyleSheet) << menu->objectName().toStdString();
    EXPECT_TRUE(MenuStyleSheet.contains(QStringLiteral("padding:0px 20px")));
}

TEST_F(MainWindowTest, TheModeMenuHasOneEntryPerOnBoardProfile) {
    struct Case {
        const char* product;
        QStringList entries;
    };
    const Case cases[] = {
        {"6247 3325", {"Mode 1", "Mode 2", "Mode 3"}},
        {"X418", {"Mode 1", "Mode 2", "Mode 3", "Mode 4", "Mode 5"}},
    };
    for (const Case& c : cases) {
        auto mouse = plugProduct(c.product);
        MousecfgWidget& w = makeWindow();
        EXPECT_EQ(actionTexts(w.m_pModeMenu), c.entries) << c.product;
        EXPECT_EQ(w.modeEntryCount(), c.entries.size());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.m_pModeActions[i] != nullptr, i < c.entries.size()) << c.product << i;
        window_.reset();
        simmouse::unplug(mouse);
    }
}

TEST_F(MainWindowTest, AStoredProfileWithoutAModeEntryIsShownAsTheFirstAndStaysStored) {
    auto mouse = plugProduct("6247 3325");
    makeWindow();
    window_.reset();
    QSettings(productConfigPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("Config/ProfileID"), 3);

    MousecfgWidget& w = makeWindow();
    EXPECT_EQ(LiveSettings.ProfileID, 3);
    EXPECT_EQ(w.windowProfileIndex(), 0);
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 1"));
    EXPECT_EQ(w.m_pEditProfileName->text(), QStringLiteral("Profile 1"));
    w.retranslateUi();
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 1"));
    EXPECT_EQ(QSettings(productConfigPath(), QSettings::IniFormat)
                  .value(QStringLiteral("Config/ProfileID"))
                  .toInt(),
              3);

    // A profile with an entry is shown as itself.
    LiveSettings.ProfileID = 2;
    w.retranslateUi();
    EXPECT_EQ(w.windowProfileIndex(), 2);
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 3"));
}

TEST_F(MainWindowTest, ChoosingALanguageTranslatesStoresItAndIsLoadedAtTheNextStart) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    w.m_pLanguageActions[1]->trigger();
    EXPECT_EQ(w.m_iLanguage, 1);
    EXPECT_EQ(CurrentLanguageId, 1);
    EXPECT_EQ(storedLanguageId(), 1);
    EXPECT_EQ(shownTexts(w).captions, kSimplifiedCaptions);
    EXPECT_EQ(shownTexts(w).toolTips.first(), QStringLiteral("保存"));
    EXPECT_EQ(actionTexts(w.m_pModeMenu).last(), QStringLiteral("模式 5"));
    // The language names stay as they are.
    EXPECT_EQ(actionTexts(w.m_pLanguageMenu), (QStringList{"English", "简体中文", "繁體中文"}));

    // The current language chosen again loads and retranslates again.
    w.m_pBtnOk->m_strCaption = QStringLiteral("stale");
    w.m_pLanguageActions[1]->trigger();
    EXPECT_EQ(w.m_pBtnOk->m_strCaption, QStringLiteral("确定"));

    w.m_pLanguageActions[2]->trigger();
    EXPECT_EQ(w.m_pBtnLanguage->m_strCaption, QStringLiteral("繁體中文"));
    EXPECT_EQ(w.m_pBtnTabs[1]->m_strCaption, QStringLiteral("按鍵設定"));
    EXPECT_EQ(storedLanguageId(), 2);

    // English maps every text to itself, so switching back shows the source texts again.
    w.m_pLanguageActions[0]->trigger();
    EXPECT_EQ(shownTexts(w).captions, kEnglishCaptions);
    EXPECT_EQ(shownTexts(w).toolTips, kEnglishToolTips);

    // The next start loads the stored language.
    w.m_pLanguageActions[1]->trigger();
    window_.reset();
    EXPECT_EQ(QCoreApplication::translate("QObject", "OK"), QStringLiteral("OK"));
    MousecfgWidget& again = makeWindow();
    EXPECT_EQ(again.m_iLanguage, 1);
    EXPECT_EQ(shownTexts(again).captions, kSimplifiedCaptions);
}

TEST_F(MainWindowTest, QtsOwnDialogsFollowTheChosenLanguage) {
    // The "Look in:" label of Qt's own file dialog, as a dialog made now shows it.
    const auto lookIn = [] {
        QFileDialog dialog(nullptr);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        return label ? label->text() : QStringLiteral("no label");
    };
    auto mouse = plugProduct("X418");
    saveLanguageId(2);
    {
        MousecfgWidget& w = makeWindow();
        EXPECT_EQ(lookIn(), QStringLiteral("尋找於："));
        w.m_pLanguageActions[1]->trigger();
        EXPECT_EQ(lookIn(), QStringLiteral("查找范围："));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("打开"));
        w.m_pLanguageActions[0]->trigger();
        EXPECT_EQ(lookIn(), QStringLiteral("Look in:"));
        w.m_pLanguageActions[2]->trigger();
        EXPECT_EQ(lookIn(), QStringLiteral("尋找於："));
    }
    window_.reset();
    EXPECT_EQ(lookIn(), QStringLiteral("Look in:")) << "the program's end takes Qt's texts along";
}

TEST_F(MainWindowTest, AMissingTranslationKeepsTheTextsButStoresTheChoice) {
    // A program folder with the English file only.
    const QString folder = settingsRootPath() + QStringLiteral("/program");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/lang")));
    ASSERT_TRUE(QFile::copy(kProgramFolder + QStringLiteral("/lang/en.qm"),
                            folder + QStringLiteral("/lang/en.qm")));
    MousecfgServices s = services();
    s.programFolder = folder;
    MousecfgWidget& w = makeWindow(std::move(s));

    w.m_pLanguageActions[1]->trigger();
    EXPECT_EQ(storedLanguageId(), 1);
    EXPECT_EQ(w.m_iLanguage, 1);
    EXPECT_EQ(CurrentLanguageId, 1);
    EXPECT_EQ(w.m_pBtnLanguage->m_strCaption, QStringLiteral("简体中文"));
    QStringList captions = shownTexts(w).captions;
    captions.removeAt(13);  // the language button
    QStringList english = kEnglishCaptions;
    english.removeAt(13);
    EXPECT_EQ(captions, english);
}

TEST_F(MainWindowTest, AStoredLanguageOutsideTheThreeStartsUntranslatedAndStaysStored) {
    saveLanguageId(7);
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    EXPECT_EQ(w.m_iLanguage, 7);
    EXPECT_EQ(w.m_pBtnLanguage->m_strCaption, QStringLiteral("English"));
    EXPECT_EQ(shownTexts(w).captions, kEnglishCaptions);
    EXPECT_EQ(storedLanguageId(), 7);

    // A sender that is no language action changes nothing but the stored value's rewrite.
    QMetaObject::invokeMethod(&w, "onLanguageAction");
    EXPECT_EQ(w.m_iLanguage, 7);
    EXPECT_EQ(w.m_pBtnLanguage->m_strCaption, QStringLiteral("English"));
    EXPECT_EQ(storedLanguageId(), 7);
}

TEST_F(MainWindowTest, TheChineseFontsHaveAGlyphForEveryShownCharacter) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    for (int language : {1, 2}) {
        w.m_pLanguageActions[language]->trigger();
        const ConfiguredFontInfo configured = configuredFont();
        ASSERT_FALSE(configured.family.isEmpty()) << language;
        const QFont font = fontWithPixelSize(configured.family, int(configured.pixelSize));
        EXPECT_EQ(QFontInfo(font).family(), configured.family) << "font not installed";
        const QFontMetrics metrics(font);
        const ShownTexts texts = shownTexts(w);
        for (const QString& text : texts.captions + texts.toolTips + actionTexts(w.m_pModeMenu) +
                                       actionTexts(w.m_pLanguageMenu)) {
            for (const uint c : text.toUcs4()) {
                if (c != ' ') {
                    EXPECT_TRUE(metrics.inFontUcs4(c))
                        << language << " U+" << std::hex << c << " in " << text.toStdString();
                }
            }
        }
    }
}

}  // namespace
