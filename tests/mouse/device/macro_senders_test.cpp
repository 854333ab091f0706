// The macro senders against the simulated mouse: the two block forms with their limits, the
// slot each macro goes to, the slot ranges of the products and the failure lines.
#include "mouse/device/macro_senders.h"

#include "mouse/device/button_functions.h"
#include "mouse/device/button_senders.h"
#include "mouse/device/macro_slots.h"
#include "mouse/device/settings_paths.h"
#include "tests/mouse/device/sender_fixture.h"

#include <QDir>
#include <QSettings>

namespace {

using Bytes = std::vector<uint8_t>;

// Event i of the test macros: never a delay, never empty.
KeyInfo event(int i) {
    return {static_cast<uint8_t>(0x10 + i % 3), static_cast<uint8_t>(i),
            static_cast<uint8_t>(0x80 + i)};
}
constexpr KeyInfo D{6, 1, 0};
constexpr KeyInfo Z{0, 0, 0};

ButtonInfo macroRecord(int events, uint8_t slot) {
    ButtonInfo b;
    b.Fun = kFunctionMacro;
    b.KeyNumber = events;
    b.Res4 = slot;
    for (int i = 0; i < std::min(events, kKeyInfoCount); ++i)
        b.KeyInfo[static_cast<size_t>(i)] = event(i);
    return b;
}

Bytes blockOf(std::initializer_list<KeyInfo> triplets) {
    Bytes data(kMacroBlockSize, 0);
    size_t i = 0;
    for (const KeyInfo& t : triplets) {
        data[i++] = t.map;
        data[i++] = t.low;
        data[i++] = t.high;
    }
    return data;
}

// The grouped form by its description: four event places and a one-unit delay in every five
// triplets, a delay after the last event, n + n/4 + 2 triplets in all.
Bytes groupedBlock(int n) {
    std::vector<KeyInfo> t(static_cast<size_t>(n + n / 4 + 2), Z);
    size_t place = 0;
    for (int i = 0; i < n; ++i) {
        if (place % 5 == 4)
            ++place;
        t[place++] = event(i);
    }
    t[place] = D;
    for (size_t k = 4; k < t.size(); k += 5)
        t[k] = D;
    Bytes data(kMacroBlockSize, 0);
    for (size_t k = 0; k < t.size(); ++k) {
        data[3 * k] = t[k].map;
        data[3 * k + 1] = t[k].low;
        data[3 * k + 2] = t[k].high;
    }
    return data;
}

std::vector<KeyInfo> events(int n, int first = 0) {
    std::vector<KeyInfo> e;
    for (int i = 0; i < n; ++i)
        e.push_back(event(first + i));
    return e;
}

class MacroSenderTest : public SenderTest {
protected:
    ButtonInfo& record(int profile, int r) {
        return DeviceSettings.profiles[profile].BUTTON_INFO[r];
    }

    void assignMacro(int profile, int r, const char* name, int fun = kFunctionMacro) {
        ButtonInfo& b = record(profile, r);
        b.Fun = fun;
        b.macroname = QString::fromUtf8(name);
    }

    // The macro blocks that reached the mouse: slot -> data.
    std::vector<std::pair<int, Bytes>> blocks() {
        std::vector<std::pair<int, Bytes>> out;
        for (const simmouse::LoggedReport& r : mouse->acceptedFeatureReports()) {
            if (r.bytes[0] != 4)
                continue;
            EXPECT_EQ(r.bytes.size(), 1024u);
            EXPECT_EQ(r.bytes[1], 0xF3);
            EXPECT_EQ(r.bytes[4], 200);
            const int address = r.bytes[2] | (r.bytes[3] << 8);
            EXPECT_EQ((address - 0x0478) % 200, 0);
            out.emplace_back((address - 0x0478) / 200,
                             Bytes(r.bytes.begin() + 8, r.bytes.begin() + 208));
        }
        return out;
    }
};

TEST_F(MacroSenderTest, WithoutDelaysTheEventsGoInGroupsOfFour) {
    const struct {
        int n;
        Bytes block;
    } cases[] = {
        {0, blockOf({D, Z})},
        {1, blockOf({event(0), D, Z})},
        {3, blockOf({event(0), event(1), event(2), D, D})},
        {4, blockOf({event(0), event(1), event(2), event(3), D, D, Z})},
        {8, blockOf({event(0), event(1), event(2), event(3), D, event(4), event(5), event(6),
                     event(7), D, D, Z})},
        {47, groupedBlock(47)},
        {60, groupedBlock(47)},  // cut to the 47 that the form holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        reopenMouse(QStringLiteral("KADRIX"));
        EXPECT_EQ(SendMacroBlock(macroRecord(c.n, 2), false), 1);
        const auto sent = blocks();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, 2);
        EXPECT_EQ(sent[0].second, c.block);
        EXPECT_EQ(pauser.timeline().size(), 1u) << "no pause";
        EXPECT_EQ(debugLines().size(), c.n > 47 ? 1 : 0);
    }
    // The 47-event block: 60 triplets, the last event at 46 + 11, two delays after it.
    const Bytes b = groupedBlock(47);
    EXPECT_EQ(Bytes(b.begin() + 171, b.begin() + 180),
              (Bytes{0x11, 46, 0x80 + 46, 6, 1, 0, 6, 1, 0}));
    EXPECT_EQ(Bytes(b.begin() + 180, b.end()), Bytes(20, 0));
}

TEST_F(MacroSenderTest, WithADelayTheEventsGoAsTheyStandUpTo62) {
    openMouse(QStringLiteral("KADRIX"));
    ButtonInfo r = macroRecord(5, 0);
    r.KeyInfo[2] = {6, 10, 0};
    SendMacroBlock(r, false);
    ButtonInfo full = macroRecord(63, 19);
    full.KeyInfo[62] = {6, 0, 1};  // the only delay lies past the 62 that are taken
    full.KeyInfo[0] = {6, 3, 0};
    SendMacroBlock(full, false);
    ButtonInfo negative = macroRecord(0, 1);
    negative.KeyNumber = -5;
    SendMacroBlock(negative, false);

    const auto sent = blocks();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].second, blockOf({event(0), event(1), {6, 10, 0}, event(3), event(4)}));
    EXPECT_EQ(sent[1].first, 19);
    Bytes want(kMacroBlockSize, 0);
    for (int i = 0; i < 62; ++i) {
        const KeyInfo e = i == 0 ? KeyInfo{6, 3, 0} : event(i);
        want[3 * i] = e.map;
        want[3 * i + 1] = e.low;
        want[3 * i + 2] = e.high;
    }
    EXPECT_EQ(sent[1].second, want);
    EXPECT_EQ(sent[2].second, blockOf({D, Z}));
    EXPECT_EQ(debugLines().size(), 1);
}

TEST_F(MacroSenderTest, ClearWritesZerosAndSlotsBeyondTheStoreAreRefused) {
    openMouse(QStringLiteral("STRELOK"));
    EXPECT_EQ(SendMacroBlock(macroRecord(5, 6), true), 1);
    EXPECT_EQ(SendMacroBlock(macroRecord(5, 7), false), 0);
    const auto sent = blocks();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 6);
    EXPECT_EQ(sent[0].second, Bytes(kMacroBlockSize, 0));
    EXPECT_EQ(debugLines().size(), 1);
    EXPECT_FALSE(mouse->written(macroBlockAddress(7)));

    mouse->failReport(1);
    debugLines().clear();
    EXPECT_EQ(SendMacroBlock(macroRecord(5, 0), false), 0);
    EXPECT_EQ(debugLines(),
              QStringList(QStringLiteral("SendMacroBlock Unable to send a feature report.\n")));
}

TEST_F(MacroSenderTest, TwoButtonsSharingAMacroWriteOneBlock) {
    openMouse(QStringLiteral("KADRIX"));
    writeMacroFile(QStringLiteral("Alpha"), events(3));
    writeMacroFile(QStringLiteral("Beta"), {event(7), {6, 20, 0}, event(8)});
    assignMacro(0, 0, "Alpha");
    assignMacro(0, 21, "Beta", kFunctionGunFile);
    assignMacro(0, 40, "Alpha");
    assignMacro(3, 2, "Alpha");
    assignMacro(4, 41, "Beta");
    SendAllButtons();
    pauser.clear();
    const size_t before = mouse->log().size();
    SendMacros();

    EXPECT_EQ(mouse->log().size() - before, 2u);
    const auto sent = blocks();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, 0);
    EXPECT_EQ(sent[0].second, blockOf({event(0), event(1), event(2), D, D}));
    EXPECT_EQ(sent[1].first, 1);
    EXPECT_EQ(sent[1].second, blockOf({event(7), {6, 20, 0}, event(8)}));
    const std::vector<std::string> timeline = pauser.timeline();
    ASSERT_EQ(timeline.size(), 4u);
    EXPECT_EQ(timeline[1], "pause 50");
    EXPECT_EQ(timeline[3], "pause 50");
    EXPECT_TRUE(MacroSlotMap.empty());
    EXPECT_EQ(debugLines(), QStringList());
}

TEST_F(MacroSenderTest, TheSlotPastTheProductsStoreEndsTheMacros) {
    const struct {
        const char* product;
        int slotCount;
        const char* line;
    } cases[] = {
        {"STRELOK", 7, "iIndex>=MAX_MACRO_NUMBER_550\n"},
        {"KADRIX", 20, "iIndex>=MAX_MACRO_NUMBER_560\n"},
    };
    const int kadrixRecords[] = {0,  1,  2,  3,  4,  5,  6,  20, 21, 22, 23, 24, 25,
                                 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 40, 41};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        reopenMouse(QString::fromUtf8(c.product));
        DeviceSettings = MouseSettings{};
        // One more macro than the mouse has slots, on the records that are sent, in order.
        for (int i = 0; i <= c.slotCount; ++i) {
            const QByteArray name = QByteArray("Macro ") + QByteArray::number(i);
            writeMacroFile(QString::fromLatin1(name), events(1, i));
            assignMacro(0, c.slotCount == 7 ? i : kadrixRecords[i], name.constData());
        }
        SendAllButtons();
        SendMacros();
        const auto sent = blocks();
        ASSERT_EQ(sent.size(), static_cast<size_t>(c.slotCount));
        for (int m = 0; m < c.slotCount; ++m) {
            EXPECT_EQ(sent[m].first, m);
            EXPECT_EQ(sent[m].second, blockOf({event(m), D, Z}));
        }
        EXPECT_EQ(debugLines(), QStringList(QString::fromLatin1(c.line)));
        EXPECT_EQ(MacroSlotMap.size(), 1u) << "the last name stays";
        EXPECT_FALSE(mouse->written(macroBlockAddress(c.slotCount)));
        // The button of the macro past the store still points at its slot.
        const int last = c.slotCount == 7 ? 7 : kadrixRecords[20];
        EXPECT_EQ(record(0, last).Res4, c.slotCount);
        // KADRIX: record 33 is device button 20, one slot up.
        const int lastSlot = c.slotCount == 7 ? 7 : 21;
        EXPECT_EQ(mouse->bytes(buttonSlotAddress(0, lastSlot), 2),
                  (Bytes{0x91, static_cast<uint8_t>(c.slotCount)}));
    }
}

TEST_F(MacroSenderTest, AMacroGoesToTheSlotTheMapGaveNotToAStaleRes4) {
    // 6442-1 sends the front records 0..5 and the wheel records; record 10 is not sent.
    openMouse(QStringLiteral("6442-1"));
    writeMacroFile(QStringLiteral("Alpha"), events(2));
    writeMacroFile(QStringLiteral("Beta"), events(1, 5));
    assignMacro(0, 0, "Beta");
    assignMacro(0, 10, "Alpha");
    record(0, 10).Res4 = 5;  // from its file
    assignMacro(0, 40, "Alpha");
    assignMacro(0, 11, "Never sent");
    SendAllButtons();
    SendMacros();
    const auto sent = blocks();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, 0);
    EXPECT_EQ(sent[0].second, blockOf({event(5), D, Z}));
    EXPECT_EQ(sent[1].first, 1);
    EXPECT_EQ(sent[1].second, blockOf({event(0), event(1), D, Z}));
    EXPECT_FALSE(mouse->written(macroBlockAddress(5)));
}

TEST_F(MacroSenderTest, AnUnlistedProductWritesNoMacro) {
    openMouse(QStringLiteral("STRELOK "));
    writeMacroFile(QStringLiteral("Alpha"), events(2));
    assignMacro(0, 0, "Alpha");
    SendAllButtons();
    SendMacros();
    EXPECT_EQ(mouse->log().size(), 0u);
    EXPECT_TRUE(MacroSlotMap.empty());
}

TEST_F(MacroSenderTest, AMissingOrUnsafeFileGivesTheDelayOnlyBlock) {
    openMouse(QStringLiteral("KADRIX"));
    writeMacroFile(QStringLiteral("Real"), events(4));
    QDir().mkpath(settingsRootPath());
    {
        // A file the traversal name would reach.
        QSettings outside(settingsRootPath() + QStringLiteral("/Escape.MSMACRO"),
                          QSettings::IniFormat);
        outside.setValue(QStringLiteral("Setting/Count"), 1);
        outside.setValue(QStringLiteral("Setting/Map_0"), 9);
    }
    assignMacro(0, 0, "Missing");
    assignMacro(0, 1, "../Escape");
    assignMacro(0, 2, "Real");
    SendAllButtons();
    SendMacros();
    const auto sent = blocks();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].second, blockOf({D, Z}));
    EXPECT_EQ(sent[1].second, blockOf({D, Z}));
    EXPECT_EQ(sent[2].second, blockOf({event(0), event(1), event(2), event(3), D, D, Z}));
}

TEST_F(MacroSenderTest, AFailedBlockWritesItsLineAndTheNextMacroFollows) {
    openMouse(QStringLiteral("KADRIX"));
    writeMacroFile(QStringLiteral("Alpha"), events(1));
    writeMacroFile(QStringLiteral("Beta"), events(1, 1));
    assignMacro(0, 0, "Alpha");
    assignMacro(0, 1, "Beta");
    SendAllButtons();
    mouse->failReport(mouse->log().size());
    pauser.clear();
    SendMacros();
    const std::vector<std::string> timeline = pauser.timeline();
    ASSERT_EQ(timeline.size(), 4u);
    EXPECT_EQ(timeline[0].substr(timeline[0].size() - 1), "!");
    EXPECT_EQ(timeline[1], "pause 50");
    EXPECT_EQ(blocks().size(), 1u);
    EXPECT_EQ(debugLines(),
              QStringList(QStringLiteral("SendMacroBlock Unable to send a feature report.\n")));
    EXPECT_TRUE(MacroSlotMap.empty());
}

TEST_F(MacroSenderTest, SlotMapLookups) {
    EXPECT_EQ(MacroIndexOf(QStringLiteral("A")), -1);
    EXPECT_EQ(assignMacroSlot(QStringLiteral("A")), 0);
    EXPECT_EQ(assignMacroSlot(QStringLiteral("B")), 1);
    EXPECT_EQ(assignMacroSlot(QStringLiteral("A")), 0);
    EXPECT_EQ(MacroIndexOf(QStringLiteral("B")), 1);
    EXPECT_EQ(MacroIndexOf(QStringLiteral("C")), kNoMacroSlot);
    RemoveMacroName(QStringLiteral("A"));
    RemoveMacroName(QStringLiteral("C"));
    EXPECT_EQ(MacroIndexOf(QStringLiteral("A")), kNoMacroSlot);
    // Slot 1 (the number of entries) is taken: the new name gets the free slot 0.
    EXPECT_EQ(assignMacroSlot(QStringLiteral("C")), 0);
    EXPECT_EQ(MacroIndexOf(QStringLiteral("B")), 1);
    RemoveMacroName(QStringLiteral("B"));
    RemoveMacroName(QStringLiteral("C"));
    EXPECT_EQ(MacroIndexOf(QStringLiteral("B")), -1);
    for (int i = 0; i < kNoMacroSlot; ++i)
        assignMacroSlot(QString::number(i));
    EXPECT_EQ(assignMacroSlot(QStringLiteral("one too many")), kNoMacroSlot);
    EXPECT_EQ(MacroSlotMap.size(), 255u);
}

}  // namespace
