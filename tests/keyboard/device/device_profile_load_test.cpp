#include "keyboard/device/device_profile_load.h"

#include "keyboard/device/key_matrix.h"
#include "keyboard/device/macro_image.h"
#include "tests/keyboard/device/keyboard_apply_fixture.h"
#include "tests/keyboard/device/profile_file_fakes.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Runs = std::vector<std::pair<int, int>>;

constexpr KeyCode kA = 30, kB = 48, kC = 46, kD = 32, kE = 18, kF = 33, kG = 34, kH = 35, kI = 23,
                  kJ = 36, kK = 37, kL = 38;
constexpr KeyCode kG1 = 512, kG4 = 515;

int Chunks(size_t bytes) {
    return static_cast<int>((bytes + 55) / 56);
}

Bytes ReadBytes(const std::u16string& path) {
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::u16string& path) {
    return std::filesystem::exists(Utf16ToUtf8(path));
}

// Whether another thread finds g_csProfile taken.
bool ProfileLockHeldElsewhere() {
    return std::async(std::launch::async,
                      [] {
                          if (!g_csProfile.try_lock())
                              return true;
                          g_csProfile.unlock();
                          return false;
                      })
        .get();
}

struct HandlerLog {
    int refreshes = 0;
    int refreshesUnderLock = 0;
    int clears = 0;
};
HandlerLog g_handlerLog;

class DeviceProfileLoadTest : public KeyboardApplyTest {
protected:
    void SetUp() override {
        KeyboardApplyTest::SetUp();
        ASSERT_TRUE(EnsureProfileFolder());
        path_ = ProfileFolderPath() + u"/built";
        g_handlerLog = HandlerLog{};
        previousHandlers_ =
            SetProfileLoadHandlers(ProfileLoadHandlers{[] {
                                                           ++g_handlerLog.refreshes;
                                                           g_handlerLog.refreshesUnderLock +=
                                                               ProfileLockHeldElsewhere() ? 1 : 0;
                                                       },
                                                       [] { ++g_handlerLog.clears; }});
    }
    void TearDown() override {
        SetProfileLoadHandlers(previousHandlers_);
        KeyboardApplyTest::TearDown();
    }

    // Puts an entry at the key's factory position in the keyboard's matrix of a profile.
    void PutOnKeyboard(int profile, KeyCode key, KeyMatrixEntry entry) {
        const Bytes factory = Firmware().FactoryMatrix();
        Bytes matrix = Firmware().KeyMatrix(profile);
        for (int p = 0; p < KEY_MATRIX_ENCODED_ENTRIES; ++p) {
            if (KeyCodeFromDeviceEntry(MatrixEntryAt(factory, p)) == key)
                SetMatrixEntry(matrix, p, entry);
        }
        Firmware().SetKeyMatrix(profile, matrix);
    }

    // The image of these macros with names, its total-size field replaced when asked.
    static Bytes ImageOf(const std::vector<MacroRecord>& macros, int totalField = -1) {
        Bytes image(MacroImageSize(macros, true));
        EXPECT_TRUE(EncodeMacroImage(macros, true, image));
        if (totalField >= 0) {
            image[2] = static_cast<uint8_t>(totalField);
            image[3] = static_cast<uint8_t>(totalField >> 8);
        }
        return image;
    }

    std::u16string path_;
    ProfileLoadHandlers previousHandlers_;
};

TEST_F(DeviceProfileLoadTest, AreaWithoutTheMagicGivesAFileWithoutMacros) {
    Attach(sim::KeyboardVariant::Pid5004);
    PutOnKeyboard(0, kA, {2, 1, 0x02});
    PutOnKeyboard(2, kB, {0, 0, 0});

    ASSERT_EQ(BuildProfileFromDevice(path_), 1);

    EXPECT_EQ(CommandRuns(), (Runs{{3, 1}, {7, 21}, {9, 1}}));
    const Bytes file = ReadBytes(path_);
    ASSERT_EQ(file.size(), 32832u);
    EXPECT_EQ(file[14] | (file[15] << 8), 0);  // macro count
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    ASSERT_EQ(ReadProfileFile(path_), 1);
    EXPECT_EQ(LiveRecord(0, kA).kind, ASSIGN_KEY);
    EXPECT_EQ(LiveRecord(0, kA).value, 42u);
    EXPECT_EQ(LiveRecord(2, kB).kind, ASSIGN_DISABLED);
    EXPECT_EQ(LiveRecord(1, kA).kind, ASSIGN_DEFAULT);
    for (int i = 0; i < kLayerRecordCount; ++i)
        ASSERT_EQ(g_profile.image->records[3 * kLayerRecordCount + i].kind, 0) << i;
}

TEST_F(DeviceProfileLoadTest, MacroAreaIsReadNoFurtherThanTheKeyboardHolds) {
    const std::vector<MacroRecord> two = {KeyMacro(1, u"one", 2), KeyMacro(2, u"two", 30)};
    const size_t realSize = MacroImageSize(two, true);
    ASSERT_GT(realSize, 128u);
    struct Case {
        const char* what;
        int totalField;  // -1: the real size
        int space;       // macro space the keyboard reported
        size_t macros;
        int readBytes;  // bytes of the second read of the area (0: none)
    };
    const Case cases[] = {
        {"sound image", -1, 4096, 2, static_cast<int>(realSize)},
        {"size field beyond the area", 0xFFFF, 4096, 2, 4096},
        {"macro space below the image", -1, 128, 1, 128},
        {"size field below the header", 8, 4096, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Attach(sim::KeyboardVariant::Pid5004);
        Firmware().SetMacroArea(ImageOf(two, c.totalField));
        AppGlobals::nMacroSpace = c.space;

        ASSERT_EQ(BuildProfileFromDevice(path_), 1);

        int second = 0;
        int reads = 0;
        for (const sim::ExchangeRecord& e : Exchanges()) {
            if (e.command != CMD_READ_MACROS)
                continue;
            EXPECT_LE(e.offset + e.length, c.space);
            if (++reads > 1)
                second += e.length;
        }
        EXPECT_EQ(second, c.readBytes);
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        ASSERT_EQ(ReadProfileFile(path_), 1);
        ASSERT_EQ(g_profile.macros.size(), c.macros);
        if (c.macros > 0) {
            EXPECT_EQ(std::u16string(g_profile.macros[0].name), u"one");
        }
    }
}

TEST_F(DeviceProfileLoadTest, FailedReadsWriteNoFile) {
    struct Case {
        const char* what;
        uint8_t failing;  // 0: the keyboard is unplugged
    };
    for (const Case& c : {Case{"unplugged", 0}, Case{"matrix read", CMD_READ_MATRIX},
                          Case{"macro read", CMD_READ_MACROS}}) {
        SCOPED_TRACE(c.what);
        Attach(sim::KeyboardVariant::Pid5000);
        Firmware().SetMacroArea(ImageOf({KeyMacro(1, u"one", 2)}));
        if (c.failing == 0) {
            keyboard_->Unplug();
            AppGlobals::nDeviceProfile = -1;
        } else {
            Firmware().AnswerStatusFor(c.failing, sim::kStatusError, 1);
        }
        EXPECT_EQ(BuildProfileFromDevice(path_), 0);
        EXPECT_FALSE(Exists(path_));
    }
}

TEST_F(DeviceProfileLoadTest, LoadReplacesTheLiveProfileAndTellsTheWindows) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        g_handlerLog = HandlerLog{};
        Attach(sim::KeyboardVariant::Pid5004);
        PutOnKeyboard(1, kC, {5, 5, 4});
        BlankLiveProfile();
        Assign(0, kA, ASSIGN_KEY, 42);
        AssignText(0, kB, ASSIGN_TEXT, u"gone");
        g_profile.macros.push_back(KeyMacro(9, u"gone", 1));

        LoadCurrentProfile(keep);

        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        ASSERT_TRUE(g_profile.image);
        EXPECT_EQ(LiveRecord(0, kA).kind, ASSIGN_DEFAULT);
        EXPECT_EQ(LiveRecord(0, kB).kind, ASSIGN_DEFAULT);
        EXPECT_EQ(LiveRecord(1, kC).kind, ASSIGN_FUNCTION);
        EXPECT_EQ(LiveRecord(1, kC).value, 4u);
        EXPECT_TRUE(g_profile.macros.empty());
        EXPECT_EQ(g_profile.textTotal, 0u);
        EXPECT_EQ(Exists(GetProfileFilePath()), true);
        EXPECT_EQ(g_handlerLog.refreshes, 1);
        EXPECT_EQ(g_handlerLog.refreshesUnderLock, 1);
        EXPECT_EQ(g_handlerLog.clears, keep ? 0 : 1);
    }
}

TEST_F(DeviceProfileLoadTest, LoadWithoutAKeyboardGivesABlankProfile) {
    BlankLiveProfile();
    Assign(1, kA, ASSIGN_DISABLED);
    g_profile.macros.push_back(KeyMacro(2, u"old", 1));

    LoadCurrentProfile(false);

    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    ASSERT_TRUE(g_profile.image);
    for (int i = 0; i < kAssignmentCount; ++i)
        ASSERT_EQ(g_profile.image->records[i].kind, 0) << i;
    EXPECT_EQ(g_profile.image->records[256].extraKeyId, 0x301);
    EXPECT_TRUE(g_profile.macros.empty());
    EXPECT_EQ(g_handlerLog.refreshes, 1);
    EXPECT_EQ(g_handlerLog.clears, 1);
}

// A full disk: the live file cannot be written, and the keyboard's own profile stays live, so
// that a later Apply uploads what the keyboard holds rather than a blank profile.
TEST_F(DeviceProfileLoadTest, LiveFileThatCannotBeWrittenKeepsTheKeyboardsProfile) {
    zarvex::test::FaultyProfileFileSystem faulty;
    faulty.failWrites = true;
    Attach(sim::KeyboardVariant::Pid5004);
    PutOnKeyboard(1, kC, {5, 5, 4});
    PutOnKeyboard(0, kA, {0, 0, 0});
    Firmware().SetMacroArea(ImageOf({KeyMacro(1, u"kept", 2)}));
    BlankLiveProfile();
    Assign(0, kB, ASSIGN_DISABLED);
    const Bytes before = ReadBytes(GetProfileFilePath());
    {
        zarvex::test::ScopedProfileFileSystem scoped(&faulty);
        LoadCurrentProfile(false);
    }

    EXPECT_EQ(ReadBytes(GetProfileFilePath()), before);
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    ASSERT_TRUE(g_profile.image);
    EXPECT_EQ(LiveRecord(1, kC).kind, ASSIGN_FUNCTION);
    EXPECT_EQ(LiveRecord(1, kC).value, 4u);
    EXPECT_EQ(LiveRecord(0, kA).kind, ASSIGN_DISABLED);
    EXPECT_EQ(LiveRecord(0, kB).kind, ASSIGN_DEFAULT);
    ASSERT_EQ(g_profile.macros.size(), 1u);
    EXPECT_EQ(std::u16string(g_profile.macros[0].name), u"kept");
    EXPECT_EQ(g_handlerLog.refreshes, 1);
    EXPECT_EQ(g_handlerLog.clears, 1);
}

// Apply a profile with every kind of assignment and several macros, then read it back through
// the keyboard into a fresh store.
class ApplyAndReadBackTest : public DeviceProfileLoadTest,
                             public ::testing::WithParamInterface<sim::KeyboardVariant> {};

TEST_P(ApplyAndReadBackTest, AssignmentsAndMacrosComeBackFromTheKeyboard) {
    Attach(GetParam());
    BlankLiveProfile();
    // Ids 12, 5 and 40 sit at positions 0, 1 and 2: they come back as 1, 2 and 3.
    const std::vector<MacroKeyEvent> mixed = {
        {0, 30, 0},   {120, 30, 1}, {40000, 42, 0}, {10, 42, 1},   {20, 369, 0},
        {30, 369, 1}, {0, 354, 0},  {0, 354, 1},    {500, 285, 0}, {500, 285, 1},
    };
    g_profile.macros.push_back(Macro(12, u"Açã 𝄞", 3, mixed));
    g_profile.macros.push_back(KeyMacro(5, u"second", 40));
    g_profile.macros.push_back(Macro(40, u"x", 255, {{10, 371, 0}, {10, 371, 1}}));
    auto idBack = [](uint32_t id) -> uint32_t { return id == 12 ? 1 : id == 5 ? 2 : 3; };

    struct Assignment {
        KeyCode key;
        uint16_t kind;
        uint32_t value;
    };
    const Assignment assignments[] = {
        {kA, ASSIGN_DISABLED, 0}, {kB, ASSIGN_KEY, kC},      {kC, ASSIGN_KEY, 42},
        {kD, ASSIGN_KEY, 348},    {kE, ASSIGN_KEY, 369},     {kF, ASSIGN_KEY, 353},
        {kG, ASSIGN_KEY, 354},    {kH, ASSIGN_MACRO, 40},    {kI, ASSIGN_STOP_MACRO, 0},
        {kJ, ASSIGN_MEDIA, 7},    {kK, ASSIGN_MEDIA, 17},    {kL, ASSIGN_FUNCTION, 10},
        {kG1, ASSIGN_MACRO, 12},  {kG4, ASSIGN_FUNCTION, 0},
    };
    for (int layer = 0; layer < 3; ++layer) {
        // Each layer shifts the assignments by one key, so that the layers differ.
        for (size_t i = 0; i < std::size(assignments); ++i) {
            const Assignment& a = assignments[(i + layer) % std::size(assignments)];
            Assign(layer, assignments[i].key, a.kind, a.value);
        }
        AssignText(layer, 2 + layer, ASSIGN_PROGRAM, u"/usr/bin/tool");
        AssignText(layer, 5 + layer, ASSIGN_TEXT, u"typed");
        Assign(layer, 8 + layer, ASSIGN_MACRO, 5);
    }
    std::vector<KeyAssignment> expected(g_profile.image->records,
                                        g_profile.image->records + 3 * kLayerRecordCount);
    for (KeyAssignment& r : expected) {
        if (r.kind == ASSIGN_PROGRAM)
            r = KeyAssignment{};  // the keyboard keeps no path: the key does its own job
        else if (r.kind == ASSIGN_TEXT)
            r = KeyAssignment{ASSIGN_DISABLED, 0, 0, 0, 0};
        else if (r.kind == ASSIGN_MACRO)
            r.value = idBack(r.value);
    }
    const std::vector<MacroRecord> sent = g_profile.macros;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        ASSERT_EQ(ApplyProfileToDevice(true), 1);
    }
    size_t image = 0;
    GetAppliedMacroImageSize(&image, nullptr);
    ClearStores();
    Firmware().ClearLog();

    LoadCurrentProfile(false);

    EXPECT_EQ(CommandRuns(), (Runs{{3, 1}, {7, 21}, {9, 1 + Chunks(image)}}));
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    ASSERT_TRUE(g_profile.image);
    for (int i = 0; i < 3 * kLayerRecordCount; ++i) {
        EXPECT_EQ(g_profile.image->records[i].kind, expected[i].kind) << i;
        EXPECT_EQ(g_profile.image->records[i].value, expected[i].value) << i;
    }
    ASSERT_EQ(g_profile.macros.size(), sent.size());
    for (size_t m = 0; m < sent.size(); ++m) {
        const MacroRecord& got = g_profile.macros[m];
        EXPECT_EQ(got.id, m + 1);
        EXPECT_EQ(std::u16string(got.name), std::u16string(sent[m].name));
        EXPECT_EQ(got.loopCount, sent[m].loopCount);
        ASSERT_EQ(got.eventCount, sent[m].eventCount);
        for (int e = 0; e < got.eventCount; ++e) {
            EXPECT_EQ(got.events[e].delay, sent[m].events[e].delay) << m << " " << e;
            EXPECT_EQ(got.events[e].keyCode, sent[m].events[e].keyCode) << m << " " << e;
            EXPECT_EQ(got.events[e].action, sent[m].events[e].action) << m << " " << e;
        }
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_P(ApplyAndReadBackTest, MacrosUploadedWithoutNamesComeBackNumbered) {
    Attach(GetParam());
    BlankLiveProfile();
    g_profile.macros.push_back(KeyMacro(3, u"first", 1));
    g_profile.macros.push_back(KeyMacro(8, u"second", 1));
    AppGlobals::nMacroSpace = 16 + 4 + 2 * (4 + 4 * 2);  // just the image without names
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        ASSERT_EQ(ApplyProfileToDevice(true), 1);
    }
    ClearStores();

    LoadCurrentProfile(false);

    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    ASSERT_EQ(g_profile.macros.size(), 2u);
    EXPECT_EQ(std::u16string(g_profile.macros[0].name), Text(u"MACRO_NEW_PREFIX") + u"1");
    EXPECT_EQ(std::u16string(g_profile.macros[1].name), Text(u"MACRO_NEW_PREFIX") + u"2");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, Text(kMacroNamesLeftOutText));
}

INSTANTIATE_TEST_SUITE_P(BothVariants, ApplyAndReadBackTest,
                         ::testing::Values(sim::KeyboardVariant::Pid5004,
                                           sim::KeyboardVariant::Pid5000));

}  // namespace
