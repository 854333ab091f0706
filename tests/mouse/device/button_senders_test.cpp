// The button senders against the simulated mouse: the function table, the slot bytes of the
// special functions, every product's button list and slot remap, and the macro slots the
// buttons get.
#include "mouse/device/button_senders.h"

#include "mouse/device/button_functions.h"
#include "mouse/device/memory_map.h"
#include "mouse/device/products.h"
#include "tests/mouse/device/sender_fixture.h"

#include <map>
#include <set>

namespace {

using Bytes = std::vector<uint8_t>;

class ButtonSenderTest : public SenderTest {
protected:
    ButtonInfo& record(int profile, int r) {
        return DeviceSettings.profiles[profile].BUTTON_INFO[r];
    }

    // Sends record r of profile 0 to device button 0 and returns the bytes of slot 0.
    Bytes slotBytesOf(const ButtonInfo& button) {
        record(0, 0) = button;
        EXPECT_EQ(SendButtonSlot(0, 0, 0), 1);
        return mouse->bytes(buttonSlotAddress(0, 0), 4);
    }
};

ButtonInfo button(int fun, uint8_t res1 = 0, int loop = 0, int keys = 0) {
    ButtonInfo b;
    b.Fun = fun;
    b.Res1 = res1;
    b.LoopNumber = loop;
    b.KeyNumber = keys;
    return b;
}

TEST_F(ButtonSenderTest, FunctionTableHoldsEachIdOnceAndUnknownIdsAreZeros) {
    std::set<int> ids;
    for (const ButtonFunction& f : ButtonFunctionTable)
        ids.insert(f.id);
    EXPECT_EQ(ids.size(), 54u);

    const struct {
        int id;
        Bytes bytes;
    } rows[] = {
        {1, {0x81, 0, 0, 0}},        {5, {0x84, 0, 0, 0}},     {13, {0x30, 0, 0, 0}},
        {48, {0x8A, 0, 0, 0}},       {53, {0x8C, 0, 0, 0}},    {17, {0x8F, 1, 0x1B, 0}},
        {25, {0x8F, 4, 0x2B, 0}},    {30, {0x8F, 8, 0x0F, 0}}, {31, {0x8E, 1, 0xFF, 0x1F}},
        {37, {0x8E, 1, 0xFF, 0x25}}, {38, {0x8E, 1, 0x8A, 1}}, {40, {0x8E, 1, 0xB7, 0}},
        {39, {0x8E, 1, 0xCD, 0}},    {46, {0x8E, 1, 0x83, 1}}, {16, {0, 0, 0, 0}},
        {47, {0x88, 0, 0, 0}},       {51, {0x98, 0, 0, 0}},    {59, {0x8D, 0, 0, 0}},
        {58, {0x95, 0, 0, 0}},       {0, {0, 0, 0, 0}},        {8, {0, 0, 0, 0}},
        {-1, {0, 0, 0, 0}},          {511, {0, 0, 0, 0}},
    };
    openMouse(QStringLiteral("KADRIX"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const ButtonSlotBytes b = functionBytes(row.id);
        EXPECT_EQ(Bytes(b.begin(), b.end()), row.bytes);
        EXPECT_EQ(slotBytesOf(button(row.id)), row.bytes);
    }
    // SendButton writes the table bytes into any slot of any profile.
    pauser.clear();
    EXPECT_EQ(SendButton(1, 3, 31), 1);
    EXPECT_EQ(pauser.timeline(),
              (std::vector<std::string>{"02 F3 4E 01 04 00 00 00 8E 01 FF 1F", "pause 10"}));
    EXPECT_EQ(SendButton(5, 0, 1), 0);
    EXPECT_EQ(SendButton(0, kButtonSlotsPerProfile, 1), 0);
}

TEST_F(ButtonSenderTest, SpecialFunctionsTakeTheirParametersFromTheRecord) {
    ButtonInfo combo = button(kFunctionComboKey);
    const KeyInfo entries[] = {{0xE0, 5, 0x80}, {0xE1, 5, 0x80}, {0x04, 5, 0x80},
                               {0x04, 5, 0},    {0xE1, 5, 0},    {0xE0, 5, 0}};
    std::copy(std::begin(entries), std::end(entries), combo.KeyInfo.begin());
    // Right Alt and left Windows with G, and a key past the ten entries that are read.
    ButtonInfo combo2 = button(kFunctionComboKey);
    const KeyInfo entries2[] = {{0xE6, 0, 0}, {0, 0, 0},    {0xE3, 0, 0}, {0x0A, 0, 0},
                                {0x0A, 0, 0}, {0xE3, 0, 0}, {0xE6, 0, 0}};
    std::copy(std::begin(entries2), std::end(entries2), combo2.KeyInfo.begin());
    combo2.KeyInfo[10] = {0x05, 0, 0};

    const struct {
        const char* what;
        const char* product;
        ButtonInfo record;
        Bytes bytes;
    } cases[] = {
        {"single key A", "KADRIX", button(kFunctionSingleKey, 30), {0x90, 0, 0x04, 0}},
        {"single key Num Lock", "KADRIX", button(kFunctionSingleKey, 225), {0x90, 0, 0x53, 0}},
        {"single key without usage", "KADRIX", button(kFunctionSingleKey, 84), {0x90, 0, 0, 0}},
        {"combo Ctrl Shift A", "KADRIX", combo, {0x8F, 3, 0x04, 0}},
        {"combo right Alt Windows G", "KADRIX", combo2, {0x8F, 0x0C, 0x0A, 0}},
        {"empty combo", "KADRIX", button(kFunctionComboKey), {0x8F, 0, 0, 0}},
        {"fire key without key", "KADRIX", button(kFunctionFireKey, 0, 7, 90), {0x99, 0x81, 3, 0}},
        {"fire key", "KADRIX", button(kFunctionFireKey, 130, 300, 2550), {0x99, 0x82, 0x2C, 0xFF}},
        {"sniper on 3360", "KADRIX", button(kFunctionSniper, 3), {0x9A, 1, 2, 2}},
        {"sniper on 3325", "STRELOK", button(kFunctionSniper, 10), {0x9A, 1, 22, 22}},
        {"sniper on 3327", "TOLVEX", button(kFunctionSniper, 4), {0x9A, 1, 11, 11}},
        {"lighting switch, class 3", "KADRIX", button(kFunctionLightingSwitch), {0x9B, 4, 0, 0}},
        {"lighting switch, class 4", "6466", button(kFunctionLightingSwitch), {0x9B, 8, 0, 0}},
        {"lighting switch, 6390", "6390", button(kFunctionLightingSwitch), {0x9B, 8, 0, 0}},
        {"lighting switch, unlisted", "6390 ", button(kFunctionLightingSwitch), {0x9B, 4, 0, 0}},
        {"macro, loop count",
         "KADRIX",
         button(kFunctionMacro, kRunLoopCount, 0x0102),
         {0x91, 0, 0x02, 0x01}},
        {"macro, while held",
         "KADRIX",
         button(kFunctionMacro, kRunWhileHeld, 5),
         {0x91, 0x80, 0xFF, 0xFF}},
        {"macro, until pressed",
         "KADRIX",
         button(kFunctionMacro, kRunUntilPressed, 5),
         {0x91, 0x40, 0xFF, 0xFF}},
        {"macro, unknown mode as loop count",
         "KADRIX",
         button(kFunctionMacro, 9, 3),
         {0x91, 0, 3, 0}},
        {"gun file", "KADRIX", button(kFunctionGunFile, kRunWhileHeld), {0x9D, 0x80, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reopenMouse(QString::fromUtf8(c.product));
        MacroSlotMap.clear();
        EXPECT_EQ(slotBytesOf(c.record), c.bytes);
        EXPECT_EQ(pauser.timeline().back(), "pause 10");
    }
}

// The button lists and slot remaps as the products' documentation groups them.
struct ListGroup {
    std::vector<const char*> products;
    int front;
    int sideFirst, sideLast, sideButton;  // sideFirst < 0: none
    int wheelUp, wheelDown;               // < 0: none
    bool profileSwitchSlot8;
};
const ListGroup kListGroups[] = {
    {{"STRELOK", "X404", "X418", "6318 3327"}, 8, -1, 0, 0, 10, 11, false},
    {{"EMBRAX", "X419", "6247 3325", "RAVOSK", "6405 3327", "6262 3327", "HALDOR"},
     7,
     -1,
     0,
     0,
     10,
     11,
     false},
    {{"6390"}, 9, -1, 0, 0, 10, 11, false},
    {{"6442-1", "6470-A V1", "6466", "6373-A"}, 6, -1, 0, 0, 10, 11, false},
    {{"PRAXEN"}, 6, -1, 0, 0, 20, 21, false},
    {{"QUILLON"}, 10, -1, 0, 0, 20, 21, false},
    {{"X426-RGB", "X535-RGB", "LUMETH2", "6241-H", "X404-FPS-1", "X771-RGB", "X404-FPS-2",
      "6241-G"},
     8,
     -1,
     0,
     0,
     22,
     23,
     false},
    {{"6253 3327"}, 8, -1, 0, 0, 22, 23, true},
    {{"X427-RGB", "GORVANT", "DUSKAR", "X640-RGB", "6367", "6354", "X427-PRO", "X427-RGB2",
      "6354-P3333", "6431"},
     9,
     -1,
     0,
     0,
     22,
     23,
     false},
    {{"ZORLAK2", "ZORLAK3", "ZORLAK4"}, 10, -1, 0, 0, 22, 23, false},
    {{"6452"}, 7, -1, 0, 0, 22, 23, false},
    {{"6442 3389", "6442 3399", "6442 3395"}, 6, -1, 0, 0, 22, 23, false},
    {{"TOLVEX", "VELMORA3", "VELMORA", "TEST xx"}, 6, 20, 31, 6, 22, 23, false},
    {{"6396"}, 7, 20, 31, 7, 22, 23, false},
    {{"NORVAK2"}, 8, 20, 24, 8, 22, 23, false},
    {{"6450-A"}, 7, 20, 27, 8, 22, 23, false},
    {{"KADRIX", "KADRIX2"}, 7, 20, 35, 7, 24, 25, false},
    {{"6120_3389"}, 6, 20, 31, 6, -1, -1, false},
    {{"TEST"}, 7, -1, 0, 0, -1, -1, false},
};

std::map<int, int> oneUp() {
    std::map<int, int> m;
    for (int d = 7; d <= 22; ++d)
        m[d] = d + 1;
    return m;
}
const struct RemapGroup {
    std::vector<const char*> products;
    std::map<int, int> moves;  // device button -> slot
} kRemapGroups[] = {
    {{"STRELOK", "DUSKAR", "X427-PRO", "X427-RGB", "X427-RGB2", "6318 3327", "6431", "6367"},
     {{3, 5}, {4, 3}, {5, 4}}},
    {{"X418", "6253 3327", "LUMETH2"}, {{3, 7}, {4, 3}, {5, 4}, {6, 5}, {7, 6}}},
    {{"PRAXEN"}, {{3, 6}, {4, 7}, {5, 4}}},
    {{"HALDOR"}, {{6, 7}}},
    {{"KADRIX", "KADRIX2"}, oneUp()},
};

template <typename Group>
const Group* groupOf(const Group* begin, const Group* end, const std::string& product) {
    for (const Group* g = begin; g != end; ++g) {
        for (const char* name : g->products) {
            if (product == name)
                return g;
        }
    }
    return nullptr;
}

// "record r -> slot k" (or "profile switch -> slot k") for each slot the list writes, in order.
std::vector<std::string> expectedSlots(const std::string& product) {
    const ListGroup* list = groupOf(std::begin(kListGroups), std::end(kListGroups), product);
    const RemapGroup* remap = groupOf(std::begin(kRemapGroups), std::end(kRemapGroups), product);
    std::vector<std::string> out;
    if (!list)
        return out;
    auto slot = [&](int device) {
        if (remap && remap->moves.count(device))
            return remap->moves.at(device);
        return device;
    };
    auto add = [&](int r, int device) {
        out.push_back("record " + std::to_string(r) + " -> slot " + std::to_string(slot(device)));
    };
    for (int r = 0; r < list->front; ++r)
        add(r, r);
    if (list->profileSwitchSlot8)
        out.push_back("profile switch -> slot 8");
    if (list->sideFirst >= 0) {
        for (int r = list->sideFirst; r <= list->sideLast; ++r)
            add(r, list->sideButton + r - list->sideFirst);
    }
    if (list->wheelUp >= 0) {
        add(40, list->wheelUp);
        add(41, list->wheelDown);
    }
    return out;
}

TEST_F(ButtonSenderTest, EveryProductWritesItsListIntoItsSlotsInEveryProfile) {
    std::set<std::string> listed;
    for (const ListGroup& g : kListGroups)
        listed.insert(g.products.begin(), g.products.end());
    std::vector<std::string> products;
    for (const ProductInfo& p : kProducts) {
        products.emplace_back(p.name);
        EXPECT_TRUE(listed.count(std::string(p.name))) << p.name << " has no list here";
    }
    products.push_back("KADRIX ");  // unlisted: nothing
    products.push_back("");

    for (const std::string& product : products) {
        SCOPED_TRACE(product);
        reopenMouse(QString::fromStdString(product));
        // Record r of profile p is a fire key whose bytes name them: 99 r+1 p 00.
        for (int p = 0; p < kProfileCount; ++p) {
            for (int r = 0; r < kButtonCount; ++r)
                record(p, r) = button(kFunctionFireKey, static_cast<uint8_t>(r + 1), p);
        }
        SendAllButtons();
        const std::vector<std::string> want = expectedSlots(product);
        const std::vector<std::string> timeline = pauser.timeline();
        const std::vector<simmouse::LoggedReport> log = mouse->log();
        ASSERT_EQ(timeline.size(), 2 * kProfileCount * want.size());
        for (int p = 0; p < kProfileCount; ++p) {
            for (size_t i = 0; i < want.size(); ++i) {
                const Bytes& b = log[p * want.size() + i].bytes;
                const int address = b[2] | (b[3] << 8);
                const int slot = (address - ProfileBaseTable[p] - 66) / 4;
                ASSERT_EQ(b[4], 4);
                std::string got;
                if (b[8] == 0x8D && b[9] == 0)
                    got = "profile switch -> slot " + std::to_string(slot);
                else
                    got = "record " + std::to_string(b[9] - 1) + " -> slot " + std::to_string(slot);
                EXPECT_EQ(got, want[i]) << "profile " << p;
                EXPECT_EQ(b[10], b[8] == 0x8D ? 0 : p) << "the record of another profile";
                EXPECT_EQ(timeline[2 * (p * want.size() + i) + 1], "pause 10");
            }
        }
    }
}

TEST_F(ButtonSenderTest, PraxenDeviceButtonThreeSitsInSlotSix) {
    openMouse(QStringLiteral("PRAXEN"));
    record(2, 3) = button(1);
    EXPECT_EQ(SendButtonSlot(2, 3, 3), 1);
    EXPECT_EQ(pauser.timeline(),
              (std::vector<std::string>{"02 F3 0A 02 04 00 00 00 81", "pause 10"}));
    EXPECT_EQ(buttonSlotAddress(2, 6), ProfileBaseTable[2] + 66 + 24);
}

TEST_F(ButtonSenderTest, MacroButtonsGetSlotsInOrderOfFirstUseKeptInDeviceSettingsOnly) {
    openMouse(QStringLiteral("STRELOK"));
    MacroSlotMap[3] = QStringLiteral("left over from before");
    auto macro = [](const char* name, int fun = kFunctionMacro) {
        ButtonInfo b = button(fun, kRunLoopCount, 1);
        b.macroname = QString::fromUtf8(name);
        b.Res4 = 99;
        return b;
    };
    record(0, 0) = macro("Alpha");
    record(0, 1) = macro("Beta", kFunctionGunFile);
    record(0, 2) = macro("Alpha");
    record(0, 12) = macro("Hidden");  // not in the product's list
    record(1, 40) = macro("Gamma");
    record(2, 3) = macro("Beta");
    LiveSettings = DeviceSettings;
    SendAllButtons();

    EXPECT_EQ(MacroSlotMap, (std::map<uint8_t, QString>{{0, QStringLiteral("Alpha")},
                                                        {1, QStringLiteral("Beta")},
                                                        {2, QStringLiteral("Gamma")}}));
    EXPECT_EQ(record(0, 0).Res4, 0);
    EXPECT_EQ(record(0, 1).Res4, 1);
    EXPECT_EQ(record(0, 2).Res4, 0);
    EXPECT_EQ(record(0, 12).Res4, 99);
    EXPECT_EQ(record(1, 40).Res4, 2);
    EXPECT_EQ(record(2, 3).Res4, 1);
    EXPECT_EQ(LiveSettings.profiles[0].BUTTON_INFO[1].Res4, 99);
    // STRELOK: device button 2 in slot 2, device button 3 in slot 5; wheel up is device button 10.
    EXPECT_EQ(mouse->bytes(buttonSlotAddress(0, 1), 4), (Bytes{0x9D, 1, 1, 0}));
    EXPECT_EQ(mouse->bytes(buttonSlotAddress(0, 2), 4), (Bytes{0x91, 0, 1, 0}));
    EXPECT_EQ(mouse->bytes(buttonSlotAddress(1, 10), 4), (Bytes{0x91, 2, 1, 0}));
    EXPECT_EQ(mouse->bytes(buttonSlotAddress(2, 5), 4), (Bytes{0x91, 1, 1, 0}));
}

TEST_F(ButtonSenderTest, RecordsOutsideTheirRangesSendNothing) {
    openMouse(QStringLiteral("KADRIX"));
    EXPECT_EQ(SendButtonSlot(5, 0, 0), 0);
    EXPECT_EQ(SendButtonSlot(0, 42, 0), 0);
    EXPECT_EQ(SendButtonSlot(0, -1, 0), 0);
    EXPECT_EQ(SendButtonSlot(0, 0, 40), 0);
    EXPECT_EQ(pauser.timeline(), std::vector<std::string>{});
    EXPECT_EQ(debugLines().size(), 4);
}

TEST_F(ButtonSenderTest, AFailedSlotIsNotNoticedAndTheListGoesOn) {
    openMouse(QStringLiteral("TEST"));
    mouse->failReport(2);
    SendAllButtons();
    EXPECT_EQ(mouse->log().size(), 35u);
    EXPECT_EQ(mouse->acceptedFeatureReports().size(), 34u);
    EXPECT_EQ(pauser.total(), 350);
    EXPECT_EQ(debugLines(), QStringList());
}

}  // namespace
