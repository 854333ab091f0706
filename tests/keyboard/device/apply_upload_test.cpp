#include "keyboard/device/apply_upload.h"

#include "keyboard/device/key_matrix.h"
#include "keyboard/device/macro_image.h"
#include "keyboard/platform/window/window_constants.h"
#include "tests/keyboard/device/keyboard_apply_fixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Runs = std::vector<std::pair<int, int>>;

constexpr KeyCode kA = 30, kB = 48, kC = 46, kD = 32, kE = 18, kF = 33, kG = 34;

// Position of the key in a factory matrix; -1 when it has none.
int PositionOf(const Bytes& factory, KeyCode key) {
    for (int p = 0; p < KEY_MATRIX_ENCODED_ENTRIES; ++p) {
        if (KeyCodeFromDeviceEntry(MatrixEntryAt(factory, p)) == key)
            return p;
    }
    return -1;
}

void Put(Bytes& matrix, KeyCode key, int type, int b1, int b2) {
    const int p = PositionOf(matrix, key);
    ASSERT_GE(p, 0) << key;
    SetMatrixEntry(matrix, p,
                   KeyMatrixEntry{static_cast<uint8_t>(type), static_cast<uint8_t>(b1),
                                  static_cast<uint8_t>(b2)});
}

int Chunks(size_t bytes) {
    return static_cast<int>((bytes + 55) / 56);
}

class ApplyUploadTest : public KeyboardApplyTest,
                        public ::testing::WithParamInterface<sim::KeyboardVariant> {
protected:
    // Live profile: macros with ids 7 and 3 (positions 0 and 1) and, in the given layer,
    // the keys A to F assigned: Left Shift, macro 3, Mute, function 3, disabled, wheel down.
    void MakeProfile(int layer) {
        BlankLiveProfile();
        g_profile.macros.push_back(KeyMacro(7, u"first", 2));
        g_profile.macros.push_back(KeyMacro(3, u"second", 1));
        Assign(layer, kA, ASSIGN_KEY, 42);
        Assign(layer, kB, ASSIGN_MACRO, 3);
        Assign(layer, kC, ASSIGN_MEDIA, 7);
        Assign(layer, kD, ASSIGN_FUNCTION, 3);
        Assign(layer, kE, ASSIGN_DISABLED);
        Assign(layer, kF, ASSIGN_KEY, 354);
    }

    // The factory matrix with MakeProfile's assignments, as the keyboard must receive it.
    Bytes ExpectedMatrix() {
        Bytes m = Firmware().FactoryMatrix();
        Put(m, kA, 2, 1, 0x02);
        Put(m, kB, 5, 1, 1);
        Put(m, kC, 3, 0xE2, 0);
        Put(m, kD, 5, 5, 3);
        Put(m, kE, 0, 0, 0);
        Put(m, kF, 1, 5, 0xFF);
        return m;
    }

    size_t ImageSize(bool names) {
        std::lock_guard<std::recursive_mutex> lock(g_csApplied);
        return MacroImageSize(g_appliedProfile.macros, names);
    }
};

TEST_P(ApplyUploadTest, CurrentProfileGetsTheImageAndItsMatrixInOneBatch) {
    Attach(GetParam());
    Firmware().SetCurrentProfile(1);
    MakeProfile(1);

    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    ASSERT_EQ(ApplyProfileToDevice(false), 1);

    const size_t image = ImageSize(true);
    EXPECT_EQ(CommandRuns(), (Runs{{3, 1}, {1, 1}, {10, Chunks(image)}, {8, 7}, {2, 1}}));
    const Bytes expected = ExpectedMatrix();
    EXPECT_EQ(DataOf(8), expected);  // on the 384-byte variant, the tail is the factory's
    EXPECT_EQ(StoredMatrix(1), expected);
    EXPECT_EQ(StoredMatrix(0), Firmware().FactoryMatrix());
    EXPECT_EQ(StoredMatrix(2), Firmware().FactoryMatrix());

    const Bytes written = DataOf(10);
    ASSERT_EQ(written.size(), image);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8),
              Bytes({0xAA, 0x55, uint8_t(image), uint8_t(image >> 8), 2, 0, 1, 0}));
    const Bytes area = Firmware().MacroArea();
    EXPECT_EQ(Bytes(area.begin(), area.begin() + image), written);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_P(ApplyUploadTest, AllProfilesWriteThreeMatricesAndTheFlagIsCleared) {
    struct Case {
        const char* what;
        bool argument;
        bool flag;
    };
    for (const Case& c : {Case{"argument", true, false}, Case{"flag", false, true}}) {
        SCOPED_TRACE(c.what);
        Attach(GetParam());
        MakeProfile(2);
        Assign(0, kG, ASSIGN_STOP_MACRO);
        g_bApplyAllProfiles = c.flag;

        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        ASSERT_EQ(ApplyProfileToDevice(c.argument), 1);

        EXPECT_EQ(CommandRuns(), (Runs{{1, 1}, {10, Chunks(ImageSize(true))}, {8, 21}, {2, 1}}));
        EXPECT_FALSE(g_bApplyAllProfiles.load());
        Bytes first = Firmware().FactoryMatrix();
        Put(first, kG, 5, 2, 0);
        EXPECT_EQ(StoredMatrix(0), first);
        EXPECT_EQ(StoredMatrix(1), Firmware().FactoryMatrix());
        EXPECT_EQ(StoredMatrix(2), ExpectedMatrix());
    }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, ApplyUploadTest,
                         ::testing::Values(sim::KeyboardVariant::Pid5004,
                                           sim::KeyboardVariant::Pid5000));

TEST_F(KeyboardApplyTest, UnplugBeforeTheUploadWritesNothing) {
    Attach(sim::KeyboardVariant::Pid5004);
    BlankLiveProfile();
    Assign(0, kA, ASSIGN_DISABLED);
    g_bApplyAllProfiles = false;
    keyboard_->Unplug();
    AppGlobals::nDeviceProfile = -1;  // as the detach handling leaves it

    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    EXPECT_EQ(ApplyProfileToDevice(false), 0);
    for (const SimHidReportRecord& r : bus_.Log()) {
        if (r.direction == SimHidDirection::Output) {
            EXPECT_EQ(r.bytes.at(3), CMD_READ_SETTINGS);
        }
    }
    EXPECT_TRUE(Exchanges().empty());
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(KeyboardApplyTest, MacroSpacePromptsAtTheirLimits) {
    Attach(sim::KeyboardVariant::Pid5000);
    BlankLiveProfile();
    g_profile.macros.push_back(KeyMacro(1, u"a long macro name", 3));
    g_profile.macros.push_back(KeyMacro(2, u"another", 1));
    size_t withNames = 0;
    size_t withoutNames = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        ApplyProfileToDevice(true);  // fills the applied copy whose sizes are needed
        GetAppliedMacroImageSize(&withNames, &withoutNames);
    }
    ASSERT_EQ(withNames, withoutNames + 2 * (17 + 7));

    struct Case {
        size_t space;
        int result;
        int namesFlag;            // of the image written; -1: nothing written
        const char16_t* message;  // null: no box
    };
    const Case cases[] = {
        {withNames, 1, 1, nullptr},
        {withNames - 1, 1, 0, kMacroNamesLeftOutText},
        {withoutNames, 1, 0, kMacroNamesLeftOutText},
        {withoutNames - 1, 0, -1, kMacroTooLongText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        Firmware().ClearLog();
        const size_t boxesBefore = boxes_.Calls().size();
        AppGlobals::nMacroSpace = static_cast<int>(c.space);

        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        EXPECT_EQ(ApplyProfileToDevice(true), c.result);

        const Bytes image = DataOf(10);
        if (c.namesFlag < 0) {
            EXPECT_TRUE(Exchanges().empty());
        } else {
            ASSERT_EQ(image.size(), c.namesFlag ? withNames : withoutNames);
            EXPECT_EQ(image.at(6), c.namesFlag);
        }
        const auto calls = boxes_.Calls();
        ASSERT_EQ(calls.size(), boxesBefore + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(calls.back().text, Text(c.message));
            EXPECT_EQ(calls.back().type, UINT(MB_OK | MB_TOPMOST));
            // The box follows the whole upload (or replaces it).
            EXPECT_EQ(boxes_.Stamps().back(), Firmware().ExchangeCount());
        }
    }
}

TEST_F(KeyboardApplyTest, AnyFailedStepFailsTheUploadAndKeepsTheAllProfilesFlag) {
    struct Case {
        const char* what;
        uint8_t command;  // 0: no fault
        int result;
    };
    const Case cases[] = {
        {"no fault", 0, 1},
        {"begin", CMD_BEGIN, 0},
        {"macro write", CMD_WRITE_MACROS, 0},
        {"first matrix", CMD_WRITE_MATRIX, 0},
        {"end", CMD_END, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Attach(sim::KeyboardVariant::Pid5004);
        BlankLiveProfile();
        g_profile.macros.push_back(KeyMacro(1, u"m", 30));
        for (int layer = 0; layer < 3; ++layer)
            Assign(layer, kA, ASSIGN_MACRO, 1);
        g_bApplyAllProfiles = true;
        if (c.command != 0)
            Firmware().AnswerStatusFor(c.command, sim::kStatusError, 1);

        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        EXPECT_EQ(ApplyProfileToDevice(false), c.result);
        EXPECT_EQ(g_bApplyAllProfiles.load(), c.result == 0);
        // The batch is closed whatever failed, and the later matrices are still written.
        const auto exchanges = Exchanges();
        ASSERT_FALSE(exchanges.empty());
        EXPECT_EQ(exchanges.back().command, CMD_END);
        Bytes last = Firmware().FactoryMatrix();
        Put(last, kA, 5, 1, 0);
        EXPECT_EQ(StoredMatrix(2), last);
    }
}

TEST_F(KeyboardApplyTest, NoFactoryMatrixMeansNothingIsWritten) {
    Attach(sim::KeyboardVariant::Pid5004);
    g_defaultMatrix.Set(DefaultKeyMatrix::Bytes{});  // the factory read failed at attach
    BlankLiveProfile();
    Assign(0, kA, ASSIGN_KEY, 42);

    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    EXPECT_EQ(ApplyProfileToDevice(true), 0);
    EXPECT_TRUE(Exchanges().empty());
}

TEST_F(KeyboardApplyTest, AppliedCopyHoldsTheLiveProfileWithPackedTexts) {
    AppGlobals::nMacroSpace = 4096;  // no keyboard: the copy is built, nothing is sent
    BlankLiveProfile();
    AssignText(0, kA, ASSIGN_PROGRAM, u"/bin/x");
    AssignText(1, kB, ASSIGN_TEXT, u"hi");
    Assign(2, kC, ASSIGN_MEDIA, 3);
    g_profile.macros.push_back(KeyMacro(5, u"m5", 2));
    g_profile.macros.push_back(KeyMacro(9, u"m9", 1));

    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ApplyProfileToDevice(false), 0);
        std::lock_guard<std::recursive_mutex> applied(g_csApplied);
        ASSERT_TRUE(g_appliedProfile.image);
        const ProfileFileHeader& h = g_appliedProfile.image->header;
        EXPECT_EQ(h.macroCount, 2);
        EXPECT_EQ(h.textSize, 14u + 6u);
        EXPECT_EQ(h.totalSize, 32832u + 2 * 32512u + 20u);
        ASSERT_EQ(g_appliedProfile.macros.size(), 2u);
        EXPECT_EQ(g_appliedProfile.macros[1].id, 9);
        EXPECT_EQ(g_appliedProfile.textTotal, 20u);
        const Bytes texts = {'/', 0, 'b', 0, 'i', 0, 'n', 0, '/', 0,
                             'x', 0, 0,   0, 'h', 0, 'i', 0, 0,   0};
        EXPECT_EQ(g_appliedProfile.texts, texts);
        const KeyAssignment* records = g_appliedProfile.image->records;
        EXPECT_EQ(records[KeyCodeToIndex(kA)].value, 0u);
        EXPECT_EQ(records[512 + KeyCodeToIndex(kB)].value, 14u);
        EXPECT_EQ(records[1024 + KeyCodeToIndex(kC)].kind, ASSIGN_MEDIA);
        EXPECT_EQ(LiveRecord(1, kB).value, 14u);
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace
