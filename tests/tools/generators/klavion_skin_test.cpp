// The keyboard program's skin generator, run into a program folder of the test's own: the INI
// files read through the program's INI reader at the paths the program computes, the pictures
// decoded by the program's picture loader, the mask, the one-pixel face offset, the icons.

#include "keyboard/app/composite_skin_layout.h"
#include "keyboard/app/main_frame_table.h"
#include "keyboard/app/main_skin_layout.h"
#include "keyboard/app/profile_skin_layout.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"
#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/icon.h"
#include "keyboard/platform/window/picture.h"
#include "keyboard/program/program_paths.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPolygon>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

std::u16string U16(const QString& s) {
    return s.toStdU16String();
}
QString Q(const std::u16string& s) {
    return QString::fromStdU16String(s);
}

bool RunGenerator(const QString& folder) {
    QProcess p;
    p.start(QStringLiteral(KLAVION_SKIN_GENERATOR), {folder});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One generated program folder for the whole suite.
class KlavionSkinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir();
        ASSERT_TRUE(s_dir->isValid());
        s_folder = s_dir->path() + '/';
        ASSERT_TRUE(RunGenerator(s_folder));
        InitProgramPaths(U16(s_folder + "klavion"));
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    static QString Path(const QString& relative) { return s_folder + relative; }

    // The value of a BUTTONINFO-style key as the dialogs read it, or "" when missing.
    static std::u16string Value(const std::u16string& ini, const char16_t* section,
                                const std::string& key) {
        return IniReadString(ini, section, U16(QString::fromStdString(key)), u"", 260);
    }

    static bool HasRect(const std::u16string& ini, const char16_t* section, const std::string& key,
                        const SkinRect& expected) {
        const std::u16string v = Value(ini, section, key);
        int r[4] = {0, 0, 0, 0};
        return ScanIntList(v, r, 4) == 4 && r[0] == expected.x && r[1] == expected.y &&
               r[2] == expected.w && r[3] == expected.h;
    }

    static QImage Image(const QString& relative) { return QImage(Path(relative)); }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_folder;
};

// Mean absolute difference per channel of two equally sized images.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

double MeanLuminance(const QImage& img) {
    double sum = 0;
    for (int j = 0; j < img.height(); ++j)
        for (int i = 0; i < img.width(); ++i)
            sum += qGray(img.pixel(i, j));
    return sum / (img.width() * img.height());
}

int CountPixels(const QImage& img, const std::function<bool(QRgb)>& match) {
    int n = 0;
    for (int j = 0; j < img.height(); ++j)
        for (int i = 0; i < img.width(); ++i)
            n += match(img.pixel(i, j)) ? 1 : 0;
    return n;
}

// A button's face as the button copies it: (x - 1, y - 1) of the picture, its own size.
QImage Face(const QImage& picture, const SkinRect& r) {
    return picture.copy(r.x - 1, r.y - 1, r.w, r.h);
}
QImage Under(const QImage& background, const SkinRect& r) {
    return background.copy(r.x, r.y, r.w, r.h);
}

// Every drawn button of the main dialog: the 106 keys, then the items with a face.
std::vector<SkinRect> MainButtons() {
    std::vector<SkinRect> out;
    for (const MainSkinKey& k : g_mainSkinKeys)
        out.push_back(k.rect);
    for (size_t i = 0; i < g_mainSkinItemCount; ++i)
        if (g_mainSkinItems[i].look != SkinLook::None && g_mainSkinItems[i].look != SkinLook::Arrow)
            out.push_back(g_mainSkinItems[i].rect);
    return out;
}

bool Overlap(const SkinRect& a, const SkinRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The mask must be exactly white wherever the pixel and its eight neighbours lie outside the
// outline, and black wherever they all lie inside; the one-pixel edge is the painter's choice
// of black or white.
template <size_t N>
void ExpectMaskFollowsOutline(const QImage& mask, const SkinPoint (&outline)[N]) {
    QPolygon poly;
    for (const SkinPoint& p : outline)
        poly << QPoint(p.x, p.y);
    int wrongOutside = 0, wrongInside = 0, outside = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            int in = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    in += poly.containsPoint(QPoint(x + dx, y + dy), Qt::OddEvenFill) ? 1 : 0;
            const QRgb c = mask.pixel(x, y) & 0xFFFFFF;
            if (in == 0) {
                ++outside;
                wrongOutside += c != 0xFFFFFF ? 1 : 0;
            } else if (in == 9) {
                wrongInside += c == 0xFFFFFF ? 1 : 0;
            }
        }
    EXPECT_GT(outside, 1000) << "the outline shapes the window";
    // Two colours only: a smoothed or lossy edge would put grey pixels into the window.
    EXPECT_EQ(CountPixels(mask,
                          [](QRgb c) {
                              c &= 0xFFFFFF;
                              return c != 0xFFFFFF && c != 0;
                          }),
              0);
    EXPECT_EQ(wrongOutside, 0);
    EXPECT_EQ(wrongInside, 0);
}

TEST_F(KlavionSkinTest, MainIniHasEveryKeyOfTheKeyTableAtItsLayoutPlace) {
    std::set<std::string> names;
    for (KeyCode code : g_keyList) {
        const std::string name = MainSkinKeyName(code);
        names.insert(name);
        const MainSkinKey* key = FindMainSkinKey(code);
        ASSERT_NE(key, nullptr) << name;
        EXPECT_TRUE(HasRect(g_mainIniPath, u"BUTTONINFO", name, key->rect)) << name;
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kKeyListCount)) << "one skin key per key";
    EXPECT_TRUE(names.count("KEY_01E")) << "the A key";
    EXPECT_TRUE(names.count("KEY_0DD")) << "Application, row 0x100 + 93 - 128";
    for (size_t i = 0; i < g_mainSkinItemCount; ++i) {
        if (const char* key = g_mainSkinItems[i].key) {
            EXPECT_TRUE(HasRect(g_mainIniPath, u"BUTTONINFO", key, g_mainSkinItems[i].rect)) << key;
        }
    }
    for (const MainSkinArrowFace& a : g_mainSkinArrowFaces)
        EXPECT_TRUE(HasRect(g_mainIniPath, u"BUTTONINFO2", a.key, a.rect)) << a.key;
}

// The names the main dialog reads, spelled as it reads them.
TEST_F(KlavionSkinTest, MainIniHasEveryKeyTheMainDialogReads) {
    std::vector<std::string> keys = {
        "TORVEN_LINK", "FUNC_PROFILES", "FUNC_MACRO", "CONTROL_OK", "CONTROL_CANCEL",
        "CONTROL_HELP", "CONTROL_CLOSE", "CONTROL_MINIMIZE", "CONTROL_MENU", "CONTROL2_APPLY",
        "LOCK_CAPS", "LOCK_NUM", "LOCK_SCROLL", "LOCK_AB", "FLIP_0", "FLIP_1", "FLIP_2",
        "TORVEN_VER", "FUNC_PROFILE1", "FUNC_PROFILE2", "FUNC_PROFILE3", "FUNC_DEFAULT",
        "FUNC_SWITCH", "COLOR_R", "COLOR_G", "COLOR_B", "FUNC_REPORT1", "FUNC_REPORT2",
        "FUNC_REPORT3", "FUNC_REPORT4", "KEY_FN", "LEFT_ARROW", "RIGHT_ARROW",
        // the lighting panel and status controls
        "CONTROL_UsbStatic", "CONTROL_RGBStatic", "CONTROL_DengStatic", "CONTROL_DengStaPic",
        "CONTROL_XGcombox", "CONTROL_JDTStatic", "CONTROL_LightStatic", "CONTROL_LightSlider",
        "CONTROL_SpeedStatic", "CONTROL_SpeedSlider", "CONTROL_BLFXStatic", "CONTROL_BLFXLStaPic",
        "CONTROL_BLFXRStaPic", "CONTROL_FYYSStatic", "CONTROL_FYYSButton", "CONTROL_FYSJSStaPic",
        "CONTROL_FYSJSStatic", "CONTROL_FYCFStatic", "CONTROL_FYdjcfStatic", "CONTROL_FYggcfStatc",
        "CONTROL_FYdjcfStaPic", "CONTROL_FYggcfStaPic", "CONTROL_HONGPIC", "CONTROL_HUANGPIC",
        "CONTROL_LVPIC", "CONTROL_LANPIC", "CONTROL_HXysStatic", "CONTROL_HXysButton",
        "CONTROL_HXsjsStatic", "CONTROL_HXsjsStaPic", "CONTROL_JTysStatic", "CONTROL_JTysButton",
        "CONTROL_USERysStatic", "CONTROL_USERysButton", "CONTROL_USERjsStatic",
        "CONTROL_USERjsButton", "CONTROL_USERgjStatic", "CONTROL_USERgjStaPic1",
        "CONTROL_USERgjStaPic2", "CONTROL_Network", "CONTROL_Facebook", "CONTROL_twitter",
        "CONTROL_TSysStatic", "CONTROL_TSysButton", "CONTROL_TSsjsStatic", "CONTROL_TSsjsStaPic",
        "CONTROL_CDysStatic", "CONTROL_CDysButton", "CONTROL_CDsjsStatic", "CONTROL_CDsjsStaPic",
        "CONTROL_umCombo",
        // the direction groups the lighting panel moves its controls to
        "CONTROL_BLFXStatic2", "CONTROL_BLFXLStaPic2", "CONTROL_BLFXRStaPic2",
        "CONTROL_BLFXStatic3", "CONTROL_BLFXLStaPic3", "CONTROL_BLFXRStaPic3"};
    for (int n = 1; n <= 9; ++n)
        keys.push_back("FUNC_G" + std::to_string(n));
    for (int n = 1; n <= 8; ++n)
        keys.push_back("CONTROL_Color" + std::to_string(n));
    for (const std::string& key : keys) {
        const std::u16string v = Value(g_mainIniPath, u"BUTTONINFO", key);
        int r[4] = {0, 0, 0, 0};
        EXPECT_EQ(ScanIntList(v, r, 4), 4) << key;
        EXPECT_FALSE(r[0] == 1 && r[1] == 1) << key << " would be parked and disabled";
        EXPECT_GT(r[2], 0) << key;
        EXPECT_GT(r[3], 0) << key;
    }
    for (const char* side : {"LEFT", "RIGHT"})
        for (const char* dir : {"UP", "DOWN"})
            for (int n : {1, 2}) {
                const std::string key = std::string(dir) + "_ARROW_" + side + std::to_string(n);
                EXPECT_FALSE(Value(g_mainIniPath, u"BUTTONINFO2", key).empty()) << key;
            }
    const std::u16string link = IniReadString(g_mainIniPath, u"SCREEN", u"Link", u"", 260);
    EXPECT_EQ(Q(link).left(8), QStringLiteral("https://")) << Q(link).toStdString();
}

// The same from the dialog's own tables: the frame buttons and the placed controls as the
// dialog walks them, so a key added to either table without its place fails here.
TEST_F(KlavionSkinTest, MainIniHasEveryKeyOfTheDialogsOwnTables) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < g_frameButtonRowCount; ++i)
        keys.push_back(g_frameButtonRows[i].key);
    for (size_t i = 0; i < g_placedControlRowCount; ++i)
        keys.push_back(g_placedControlRows[i].key);
    for (const std::string& key : keys) {
        int r[4] = {0, 0, 0, 0};
        EXPECT_EQ(ScanIntList(Value(g_mainIniPath, u"BUTTONINFO", key), r, 4), 4) << key;
        EXPECT_FALSE(r[0] == 1 && r[1] == 1) << key << " would be parked and disabled";
    }
}

// Every picture the main dialog and the skinned base load decodes through the program's own
// loader, at the names (case included) the program opens.
TEST_F(KlavionSkinTest, EveryMainPictureDecodesAtTheBackgroundsSize) {
    const QString screenMain = Q(IniReadString(g_mainIniPath, u"SCREEN", u"Main", u"", 260));
    const QString screenMask = Q(IniReadString(g_mainIniPath, u"SCREEN", u"Mask", u"", 260));
    ASSERT_FALSE(screenMain.isEmpty());
    ASSERT_FALSE(screenMask.isEmpty());
    const QImage background(Q(g_mainSkinFolder) + screenMain);
    ASSERT_EQ(background.size(), QSize(kMainSkinWidth, kMainSkinHeight));
    const std::vector<std::u16string> pictures = {
        g_mainSkinFolder + U16(screenMain),       g_mainSkinFolder + U16(screenMask),
        g_programDir + u"Skins\\main_normal.jpg", g_programDir + u"Skins\\main_over.jpg",
        g_programDir + u"Skins\\main_down.jpg",   g_programDir + u"Skins\\main_disable.jpg",
        g_programDir + u"Skins\\main_color0.jpg", g_programDir + u"Skins\\main_color1.jpg",
        g_programDir + u"Skins\\Arrow.jpg"};
    for (const std::u16string& path : pictures) {
        HBITMAP bitmap = LoadPictureFromFile(path);
        ASSERT_NE(bitmap, nullptr) << Q(path).toStdString();
        BITMAP bm{};
        ASSERT_TRUE(GetBitmapInfo(bitmap, &bm));
        if (path.find(u"Arrow") == std::u16string::npos) {
            EXPECT_EQ(bm.bmWidth, kMainSkinWidth) << Q(path).toStdString();
            EXPECT_EQ(bm.bmHeight, kMainSkinHeight) << Q(path).toStdString();
        }
        DeleteObject(bitmap);
    }
    EXPECT_EQ(QImageReader(Path("Skins/" + screenMask)).format(), QByteArray("bmp"))
        << "a lossless mask";
}

TEST_F(KlavionSkinTest, MainMaskIsWhiteOutsideTheOutlineAndBlackUnderEveryControl) {
    const QString maskName = Q(IniReadString(g_mainIniPath, u"SCREEN", u"Mask", u"", 260));
    const QImage mask = Image("Skins/" + maskName).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(mask.size(), QSize(kMainSkinWidth, kMainSkinHeight));
    ExpectMaskFollowsOutline(mask, g_mainSkinOutline);
    // Every control of the table, drawn or not, lies on the plate.
    std::vector<SkinRect> all = MainButtons();
    for (size_t i = 0; i < g_mainSkinItemCount; ++i)
        all.push_back(g_mainSkinItems[i].rect);
    for (const SkinRect& r : all)
        EXPECT_EQ(CountPixels(mask.copy(r.x, r.y, r.w, r.h),
                              [](QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; }),
                  0)
            << r.x << "," << r.y;
}

// The drawn buttons never cover one another, and the faces sit where the button copies them:
// the normal face at (x - 1, y - 1) is the background under the button, up to the JPEG noise
// (below 1 on a keycap, up to 2.5 on the smallest buttons). Copied at (x, y) instead, every
// edge of a keycap would show a one-pixel seam (3 and more).
TEST_F(KlavionSkinTest, NormalFacesCopiedOnePixelUpAndLeftMatchTheBackground) {
    const std::vector<SkinRect> buttons = MainButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(Overlap(buttons[i], buttons[j]))
                << buttons[i].x << "," << buttons[i].y << " and " << buttons[j].x << ","
                << buttons[j].y;

    const QImage background = Image("Skins/main_back.jpg");
    const QImage normal = Image("Skins/main_normal.jpg");
    for (const SkinRect& r : buttons) {
        const double aligned = MeanDifference(Face(normal, r), Under(background, r));
        EXPECT_LT(aligned, 3.0) << r.x << "," << r.y;
        if (r.w >= 30 && r.h >= 30) {
            const QImage seam = normal.copy(r.x, r.y, r.w, r.h);
            EXPECT_GT(MeanDifference(seam, Under(background, r)), aligned + 2.0)
                << "copied at (x, y) the face would not match " << r.x << "," << r.y;
        }
    }
}

// What sets each state picture apart, face by face on the 106 keys.
TEST_F(KlavionSkinTest, StateFacesOfTheKeysShowTheirState) {
    const QImage normal = Image("Skins/main_normal.jpg");
    const auto isOrange = [](QRgb c) {
        return qRed(c) > 200 && qGreen(c) > 90 && qGreen(c) < 170 && qBlue(c) < 70;
    };
    const auto isCyan = [](QRgb c) { return qRed(c) < 80 && qGreen(c) > 150 && qBlue(c) > 200; };
    const auto isRed = [](QRgb c) { return qRed(c) > 170 && qGreen(c) < 90 && qBlue(c) < 90; };
    const auto isGreen = [](QRgb c) { return qGreen(c) > 160 && qRed(c) < 110 && qBlue(c) < 130; };
    struct Case {
        const char* picture;
        std::function<bool(QRgb)> mark;  // a colour only this face carries
        int brighter;                    // +1 lighter than normal, -1 darker, 0 either
    };
    const Case cases[] = {
        {"main_over.jpg", isOrange, +1}, {"main_down.jpg", nullptr, -1},
        {"main_disable.jpg", isCyan, 0}, {"main_color0.jpg", isRed, 0},
        {"main_color1.jpg", isGreen, 0},
    };
    for (const Case& c : cases) {
        const QImage picture = Image(QStringLiteral("Skins/") + c.picture);
        ASSERT_EQ(picture.size(), normal.size()) << c.picture;
        for (const MainSkinKey& k : g_mainSkinKeys) {
            const QImage face = Face(picture, k.rect), plain = Face(normal, k.rect);
            EXPECT_GT(MeanDifference(face, plain), 2.0) << c.picture << " key " << k.code;
            if (c.mark) {
                EXPECT_GT(CountPixels(face, c.mark), 6) << c.picture << " key " << k.code;
                EXPECT_EQ(CountPixels(plain, c.mark), 0) << "normal key " << k.code;
            }
            if (c.brighter > 0) {
                EXPECT_GT(MeanLuminance(face), MeanLuminance(plain) + 5) << k.code;
            } else if (c.brighter < 0) {
                EXPECT_LT(MeanLuminance(face), MeanLuminance(plain) - 5) << k.code;
            }
        }
    }
    // The lock lights are lit in the hover face, which is their checked face.
    const QImage over = Image("Skins/main_over.jpg");
    for (const char* key : {"LOCK_CAPS", "LOCK_NUM", "LOCK_SCROLL", "LOCK_AB"}) {
        const SkinRect& r = FindMainSkinItem(key)->rect;
        EXPECT_GT(MeanLuminance(Face(over, r)), MeanLuminance(Face(normal, r)) + 40) << key;
    }
}

// The arrow faces lie inside Arrow.jpg where the arrow buttons copy them, and show the plate
// under the button around the arrow.
TEST_F(KlavionSkinTest, ArrowFacesLieInsideTheArrowPicture) {
    const QImage arrows = Image("Skins/Arrow.jpg");
    const QImage background = Image("Skins/main_back.jpg");
    ASSERT_FALSE(arrows.isNull());
    std::set<std::pair<int, int>> offsets;
    for (const MainSkinArrowFace& a : g_mainSkinArrowFaces) {
        const SkinRect& button = FindMainSkinItem(a.rightSide ? "RIGHT_ARROW" : "LEFT_ARROW")->rect;
        EXPECT_GE(a.rect.x - 1, 0) << a.key;
        EXPECT_GE(a.rect.y - 1, 0) << a.key;
        EXPECT_LE(a.rect.x - 1 + button.w, arrows.width()) << a.key;
        EXPECT_LE(a.rect.y - 1 + button.h, arrows.height()) << a.key;
        EXPECT_TRUE(offsets.insert({a.rect.x, a.rect.y}).second) << a.key;
        const QImage face = arrows.copy(a.rect.x - 1, a.rect.y - 1, button.w, 3);
        EXPECT_LT(MeanDifference(face, background.copy(button.x, button.y, button.w, 3)), 4.0)
            << a.key;
    }
}

TEST_F(KlavionSkinTest, ProfileSkinHasItsKeysPicturesAndMask) {
    for (const char* key : {"CONTROL_OK", "CONTROL_CANCEL", "FUNC_ADD", "FUNC_LOAD", "FUNC_DELETE",
                            "CONTROL2_APPLY", "PROGRAM_LIST"}) {
        int r[4] = {0, 0, 0, 0};
        EXPECT_EQ(ScanIntList(Value(g_profileIniPath, u"BUTTONINFO", key), r, 4), 4) << key;
        EXPECT_FALSE(r[0] == 1 && r[1] == 1) << key;
    }
    for (const ProfileSkinItem& item : g_profileSkinItems)
        EXPECT_TRUE(HasRect(g_profileIniPath, u"BUTTONINFO", item.key, item.rect)) << item.key;

    const QString main = Q(IniReadString(g_profileIniPath, u"SCREEN", u"Main", u"", 260));
    const QString maskName = Q(IniReadString(g_profileIniPath, u"SCREEN", u"Mask", u"", 260));
    const QImage background(Q(g_profileSkinFolder) + main);
    ASSERT_EQ(background.size(), QSize(kProfileSkinWidth, kProfileSkinHeight));
    const QImage mask =
        QImage(Q(g_profileSkinFolder) + maskName).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QImageReader(Q(g_profileSkinFolder) + maskName).format(), QByteArray("bmp"));
    ExpectMaskFollowsOutline(mask, g_profileSkinOutline);

    const QImage normal = Image("Skins/Profile_normal.jpg");
    const QImage over = Image("Skins/Profile_over.jpg");
    const QImage down = Image("Skins/Profile_down.jpg");
    for (const char16_t* name :
         {u"Skins\\Profile_normal.jpg", u"Skins\\Profile_over.jpg", u"Skins\\Profile_down.jpg"}) {
        HBITMAP bitmap = LoadPictureFromFile(g_programDir + name);
        EXPECT_NE(bitmap, nullptr) << QString::fromUtf16(name).toStdString();
        if (bitmap)
            DeleteObject(bitmap);
    }
    ASSERT_EQ(normal.size(), background.size());
    for (const ProfileSkinItem& item : g_profileSkinItems) {
        if (item.look == SkinLook::None)
            continue;
        EXPECT_LT(MeanDifference(Face(normal, item.rect), Under(background, item.rect)), 3.0)
            << item.key;
        EXPECT_GT(MeanLuminance(Face(over, item.rect)), MeanLuminance(Face(normal, item.rect)) + 5)
            << item.key;
        EXPECT_LT(MeanLuminance(Face(down, item.rect)), MeanLuminance(Face(normal, item.rect)) - 5)
            << item.key;
        EXPECT_EQ(CountPixels(mask.copy(item.rect.x, item.rect.y, item.rect.w, item.rect.h),
                              [](QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; }),
                  0)
            << item.key;
    }
}

TEST_F(KlavionSkinTest, CompositeSkinHasItsKeysPictureSetsAndMask) {
    // Every control the editor places by a key, and no key for the three it places itself.
    for (const CompositeSkinItem& item : g_compositeSkinItems) {
        if (item.key) {
            EXPECT_TRUE(HasRect(g_compositeIniPath, u"BUTTONINFO", item.key, item.rect))
                << item.key;
        }
    }
    for (unsigned id : {1187u, 1015u, 1008u}) {
        const CompositeSkinItem* item = FindCompositeSkinItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->key, nullptr) << id;
    }
    EXPECT_EQ(Value(g_compositeIniPath, u"BUTTONINFO", "CONTROL_APPLY"), u"");

    const QString main = Q(IniReadString(g_compositeIniPath, u"SCREEN", u"Main", u"", 260));
    const QString maskName = Q(IniReadString(g_compositeIniPath, u"SCREEN", u"Mask", u"", 260));
    const QImage background(Q(g_compositeSkinFolder) + main);
    ASSERT_EQ(background.size(), QSize(kCompositeSkinWidth, kCompositeSkinHeight));
    const QImage mask =
        QImage(Q(g_compositeSkinFolder) + maskName).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QImageReader(Q(g_compositeSkinFolder) + maskName).format(), QByteArray("bmp"));
    ExpectMaskFollowsOutline(mask, g_compositeSkinOutline);

    // The 20 pictures the editor loads, by the names it loads them with.
    const char* sets[] = {"key", "macro", "macro2", "media", "function"};
    for (const char* set : sets) {
        for (const char* face : {"normal", "over", "down", "disable"}) {
            const bool own = std::string(face) != "disable" || std::string(set) == "macro" ||
                             std::string(set) == "macro2";
            const QString name = QStringLiteral("Skins/%1_%2.jpg").arg(set, face);
            EXPECT_EQ(QFile::exists(Path(name)), own) << name.toStdString();
            if (!own)
                continue;
            HBITMAP bitmap = LoadPictureFromFile(U16(Path(name)));
            EXPECT_NE(bitmap, nullptr) << name.toStdString();
            if (bitmap)
                DeleteObject(bitmap);
            EXPECT_EQ(Image(name).size(), background.size()) << name.toStdString();
        }
    }
    // Each button shows the faces of the set it is given: the macro page's buttons the macro
    // set, the others the key set.
    for (const CompositeSkinItem& item : g_compositeSkinItems) {
        if (item.look == SkinLook::None)
            continue;
        const bool macro = item.group == CompositeSkinGroup::Macro;
        const QString set = macro ? "macro" : "key";
        const QImage normal = Image("Skins/" + set + "_normal.jpg");
        const QImage over = Image("Skins/" + set + "_over.jpg");
        const QImage down = Image("Skins/" + set + "_down.jpg");
        // The background is the key set's scene: the macro set's accent line along the bottom
        // of its buttons is not in it.
        SkinRect aligned = item.rect;
        if (macro)
            aligned.h -= 6;
        EXPECT_LT(MeanDifference(Face(normal, aligned), Under(background, aligned)), 3.0)
            << item.key;
        EXPECT_GT(MeanLuminance(Face(over, item.rect)), MeanLuminance(Face(normal, item.rect)) + 5)
            << item.key;
        EXPECT_LT(MeanLuminance(Face(down, item.rect)), MeanLuminance(Face(normal, item.rect)) - 5)
            << item.key;
        EXPECT_EQ(CountPixels(mask.copy(item.rect.x, item.rect.y, item.rect.w, item.rect.h),
                              [](QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; }),
                  0)
            << item.key;
    }
    // The page picture tells the pages apart.
    const CompositeSkinItem* page = FindCompositeSkinItem(1033);
    ASSERT_NE(page, nullptr);
    const QImage key = Face(Image("Skins/key_normal.jpg"), page->rect);
    for (const char* set : {"macro", "media", "function"})
        EXPECT_GT(MeanDifference(
                      Face(Image(QStringLiteral("Skins/%1_normal.jpg").arg(set)), page->rect), key),
                  2.0)
            << set;
}

// The single-key, multimedia and function pages have no macro buttons: their page pictures
// show the page's own panel where the macro page has them, the same in every face (no hover,
// no press), as around them; the macro page's pictures show the buttons there.
TEST_F(KlavionSkinTest, OnlyTheMacroPagesPicturesCarryTheMacroButtons) {
    std::vector<const CompositeSkinItem*> macroButtons;
    for (const CompositeSkinItem& item : g_compositeSkinItems)
        if (item.group == CompositeSkinGroup::Macro)
            macroButtons.push_back(&item);
    ASSERT_EQ(macroButtons.size(), 9u) << "add, delete and the seven event buttons";
    const CompositeSkinItem* page = FindCompositeSkinItem(1033);
    ASSERT_NE(page, nullptr);
    for (const char* set : {"key", "media", "function"}) {
        const QImage normal = Image(QStringLiteral("Skins/%1_normal.jpg").arg(set));
        const QImage over = Image(QStringLiteral("Skins/%1_over.jpg").arg(set));
        const QImage down = Image(QStringLiteral("Skins/%1_down.jpg").arg(set));
        // The panel beside the buttons, in the same column: the page's plain background.
        const SkinRect beside{page->rect.x + 20, page->rect.y + 120, 100, 40};
        const double panel = MeanLuminance(Face(normal, beside));
        for (const CompositeSkinItem* item : macroButtons) {
            SCOPED_TRACE(std::string(set) + " " + item->key);
            const QImage plain = Face(normal, item->rect);
            EXPECT_LT(MeanDifference(Face(over, item->rect), plain), 1.0) << "lights on hover";
            EXPECT_LT(MeanDifference(Face(down, item->rect), plain), 1.0) << "shows a press";
            EXPECT_LT(std::abs(MeanLuminance(plain) - panel), 6.0) << "a button face";
        }
    }
    const QImage normal = Image("Skins/macro_normal.jpg");
    const QImage over = Image("Skins/macro_over.jpg");
    for (const CompositeSkinItem* item : macroButtons)
        EXPECT_GT(MeanLuminance(Face(over, item->rect)),
                  MeanLuminance(Face(normal, item->rect)) + 5)
            << item->key;
}

TEST_F(KlavionSkinTest, IconsDecodeAtTheirSizes) {
    struct Case {
        const char* file;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {"Icons/128.ico", {48, 32, 16}}, {"Icons/141.ico", {48, 32, 16}}, {"Icons/142.ico", {16}}};
    std::vector<QImage> first;
    for (const Case& c : cases) {
        QImageReader reader(Path(c.file));
        ASSERT_EQ(reader.imageCount(), static_cast<int>(c.sizes.size())) << c.file;
        for (int size : c.sizes) {
            const QImage img = reader.read();
            ASSERT_FALSE(img.isNull()) << c.file << " " << size;
            EXPECT_EQ(img.size(), QSize(size, size)) << c.file;
            EXPECT_TRUE(img.hasAlphaChannel()) << c.file;
            const int opaque = CountPixels(img, [](QRgb p) { return qAlpha(p) == 255; });
            EXPECT_GT(opaque, size * size / 4) << c.file << " " << size;
            EXPECT_LT(opaque, size * size) << c.file << " has a transparent outside";
            reader.jumpToNextImage();
        }
        first.push_back(QImage(Path(c.file)).convertToFormat(QImage::Format_ARGB32));
    }
    EXPECT_NE(first[0], first[1]) << "attached differs from the program icon";
    // Through the program's icon resources, which take the file's first picture.
    for (const auto& [id, size] : {std::pair{128u, 48}, {141u, 48}, {142u, 16}}) {
        RegisterIconResource(id, g_programDir + u"Icons\\" + U16(QString::number(id)) + u".ico");
        Size got{};
        ASSERT_TRUE(GetIconSize(LoadIcon(id), &got)) << id;
        EXPECT_EQ(got.cx, size) << id;
        EXPECT_EQ(got.cy, size) << id;
    }
}

// Fixed seeds: a second run writes the same bytes.
TEST_F(KlavionSkinTest, GeneratorIsDeterministic) {
    QTemporaryDir again;
    ASSERT_TRUE(again.isValid());
    ASSERT_TRUE(RunGenerator(again.path()));
    int files = 0;
    QDirIterator it(s_folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(s_folder).relativeFilePath(path);
        QFile a(path), b(again.path() + '/' + relative);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << relative.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << relative.toStdString();
        ++files;
    }
    EXPECT_GE(files, 19);
}

TEST_F(KlavionSkinTest, UnwritableFolderFails) {
    QTemporaryDir dir;
    QFile blocker(dir.path() + "/Skins");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder would go
    blocker.close();
    EXPECT_FALSE(RunGenerator(dir.path()));
}

}  // namespace
