// The lighting panel: the switch opens it; an effect chosen writes its batch and the preview
// moves the keys' frames with the right Win key unlit; the brightness slider and a report-rate
// button write their bytes; closing clears the frames; an open panel is open again after a
// restart; with effect 20 a key click paints the key and the keyboard holds its colour.
#include "keyboard/app/main_skin_layout.h"
#include "tests/keyboard/e2e/klavion_e2e_fixture.h"
#include "tests/support/pump_until.h"

#include <cstdlib>

namespace {

constexpr int kWriteData = 6;
constexpr int kEnd = 2;
constexpr int kWriteColors = 17;
constexpr int kKeyA = 0x1E;
constexpr int kRightWin = 0x15C;

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

class LightingE2e : public KlavionE2e {
protected:
    // The frame pixel of each key in a grab of the window: where the lighting border shows.
    std::vector<QRgb> KeyFrames(const QImage& shot) const {
        std::vector<QRgb> frames;
        for (const MainSkinKey& key : g_mainSkinKeys)
            frames.push_back(Frame(shot, key.code));
        return frames;
    }
    QRgb Frame(const QImage& shot, int code) const {
        const QRect r = SkinRect(QString::fromStdString(MainSkinKeyName(code)));
        return shot.pixel(r.left() + 1, r.top() + 6);
    }
    // The effect combo shows (the panel is open) when most of its face is not the plate.
    bool PanelShown(const XTopLevel& main) const {
        const QRect combo = SkinRect(QStringLiteral("CONTROL_XGcombox"));
        const QRect face(combo.x(), combo.y(), combo.width(), 22);
        const QImage shot = grabScreen(face.translated(main.rect.topLeft()));
        int differing = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                differing +=
                    Distance(shot.pixel(x, y), background.pixel(face.x() + x, face.y() + y)) > 60;
        return differing * 3 > face.width() * face.height();
    }
    QPoint ComboCentre(const XTopLevel& main) const {
        const QRect combo = SkinRect(QStringLiteral("CONTROL_XGcombox"));
        return OnScreen(main, QPoint(combo.center().x(), combo.y() + 11));
    }
    bool WroteLighting(uint64_t from, int offset, int value) {
        return WaitForExchange(from,
                               [&](const SimExchange& e) {
                                   return e.command == kWriteData && e.offset == offset &&
                                          !e.data.isEmpty() &&
                                          static_cast<uint8_t>(e.data[0]) == value && e.status == 0;
                               })
            .has_value();
    }

    QImage background;
};

}  // namespace

TEST_F(LightingE2e, Lighting) {
    background.load(ProgramFolder() + QStringLiteral("Skins/main_back.jpg"));
    ASSERT_FALSE(background.isNull());
    const QString caption = LangText(QStringLiteral("MAIN_CAPTION"));
    ASSERT_TRUE(Start(true));
    std::optional<XTopLevel> main = WaitForMainWindow(caption);
    ASSERT_TRUE(main);
    const QImage closed = WaitDrawn(*main);
    Keep(QStringLiteral("1-closed"), closed);
    const std::vector<QRgb> unlit = KeyFrames(closed);
    ASSERT_FALSE(PanelShown(*main));

    // The switch opens the panel.
    ClickItem(*main, QStringLiteral("CONTROL_DengStaPic"));
    ASSERT_TRUE(WaitUntil([&] { return PanelShown(*main); })) << "the panel did not open";

    // Effect 3, two wheel steps down from effect 1: its code and the multicolour flag in one
    // batch.
    uint64_t mark = Exchanges();
    const QPoint combo = ComboCentre(*main);
    xTestWheel(combo.x(), combo.y(), 2);
    ASSERT_TRUE(WroteLighting(mark, 0, 3)) << "effect 3 was not written";
    {
        const std::vector<SimExchange> log = LogSince(mark);
        size_t code = 0;
        while (code < log.size() && !(log[code].command == kWriteData && log[code].offset == 0 &&
                                      static_cast<uint8_t>(log[code].data[0]) == 3))
            ++code;
        ASSERT_LT(code, log.size());
        bool flag = false, ended = false;
        for (size_t i = code + 1; i < log.size() && !ended; ++i) {
            flag = flag || (log[i].command == kWriteData && log[i].offset == 4);
            ended = log[i].command == kEnd;
        }
        EXPECT_TRUE(flag) << "no multicolour flag in the effect's batch";
    }

    // The preview: two grabs a tick apart differ in the keys' frames; the right Win key keeps
    // its unlit face in both.
    const size_t rightWin = [] {
        for (size_t i = 0; i < std::size(g_mainSkinKeys); ++i)
            if (g_mainSkinKeys[i].code == kRightWin)
                return i;
        return size_t(0);
    }();
    QImage first, second;
    ASSERT_TRUE(WaitUntil([&] {
        first = Shot(*main);
        return KeyFrames(first) != unlit;
    })) << "the preview did not start";
    ASSERT_TRUE(WaitUntil([&] {
        second = Shot(*main);
        return KeyFrames(second) != KeyFrames(first);
    })) << "the frames did not move";
    Keep(QStringLiteral("2-preview-a"), first);
    Keep(QStringLiteral("3-preview-b"), second);
    EXPECT_EQ(KeyFrames(first)[rightWin], unlit[rightWin]);
    EXPECT_EQ(KeyFrames(second)[rightWin], unlit[rightWin]);

    // The brightness slider at its left end (0), and the 250 Hz report rate (1).
    mark = Exchanges();
    const QRect slider = SkinRect(QStringLiteral("CONTROL_LightSlider"));
    const QPoint left = OnScreen(*main, QPoint(slider.left() + 2, slider.center().y()));
    xTestClick(left.x(), left.y());
    EXPECT_TRUE(WroteLighting(mark, 1, 0)) << "brightness 0 was not written";
    mark = Exchanges();
    ClickItem(*main, QStringLiteral("FUNC_REPORT2"));
    EXPECT_TRUE(WroteLighting(mark, 15, 1)) << "report rate 1 was not written";
    const QByteArray lighting = Memory(QStringLiteral("lighting"));
    ASSERT_GE(lighting.size(), 16);
    EXPECT_EQ(lighting[0], 3);
    EXPECT_EQ(lighting[1], 0);
    EXPECT_EQ(lighting[15], 1);

    // Closing clears the frames.
    ClickItem(*main, QStringLiteral("CONTROL_DengStaPic"));
    QImage cleared;
    EXPECT_TRUE(WaitUntil([&] {
        cleared = Shot(*main);
        return !PanelShown(*main) && KeyFrames(cleared) == unlit;
    })) << "the frames were not cleared";
    Keep(QStringLiteral("4-closed-again"), cleared);

    // Open when the program ends, open at the next start.
    ClickItem(*main, QStringLiteral("CONTROL_DengStaPic"));
    ASSERT_TRUE(WaitUntil([&] { return PanelShown(*main); }));
    ASSERT_EQ(Terminate(), 0);
    ASSERT_TRUE(Start(true));
    main = WaitForMainWindow(caption);
    ASSERT_TRUE(main);
    WaitDrawn(*main);
    EXPECT_TRUE(WaitUntil([&] { return PanelShown(*main); })) << "closed after the restart";
    Keep(QStringLiteral("5-restarted"), Shot(*main));

    // Effect 20, the last of the list: a click on A paints it with the mode's colour, and the
    // keyboard holds that colour at the place the write named.
    mark = Exchanges();
    xTestWheel(ComboCentre(*main).x(), ComboCentre(*main).y(), 20);
    ASSERT_TRUE(WroteLighting(mark, 0, 20)) << "effect 20 was not written";
    ASSERT_TRUE(WaitUntil([&] { return Memory(QStringLiteral("lighting")).startsWith('\x14'); }));
    mark = Exchanges();
    ClickItem(*main, QString::fromStdString(MainSkinKeyName(kKeyA)));
    const std::optional<SimExchange> paint = WaitForExchange(
        mark, [](const SimExchange& e) { return e.command == kWriteColors && e.length == 3; });
    ASSERT_TRUE(paint) << "the click wrote no key colour";
    EXPECT_EQ(paint->status, 0);
    const QByteArray colours = Memory(QStringLiteral("colors 0"));
    ASSERT_GE(colours.size(), paint->offset + 3);
    EXPECT_EQ(colours.mid(paint->offset, 3), paint->data);
    const QRgb painted =
        qRgb(static_cast<uint8_t>(paint->data[0]), static_cast<uint8_t>(paint->data[1]),
             static_cast<uint8_t>(paint->data[2]));
    QImage shot;
    EXPECT_TRUE(WaitUntil([&] {
        shot = Shot(*main);
        return Distance(Frame(shot, kKeyA), painted) < 30;
    })) << "A's frame does not show the colour the keyboard holds";
    Keep(QStringLiteral("6-painted"), shot);
}
