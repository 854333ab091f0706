#include "keyboard/device/profile_file.h"

#include "keyboard/device/profile_folder.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/program/program_paths.h"
#include "tests/keyboard/device/profile_file_fakes.h"
#include "tests/support/keyboard/scripted_message_box_service.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>

namespace {

using zarvex::test::FaultyProfileFileSystem;
using zarvex::test::MemoryProfileFileSystem;
using zarvex::test::ScopedProfileFileSystem;
using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::u16string& path) {
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::u16string& path, const Bytes& bytes) {
    std::ofstream(Utf16ToUtf8(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

uint16_t U16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t U32(const Bytes& b, size_t at) {
    return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}
void PutU16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(Bytes& b, size_t at, uint32_t v) {
    PutU16(b, at, static_cast<uint16_t>(v));
    PutU16(b, at + 2, static_cast<uint16_t>(v >> 16));
}
void FixChecksum(Bytes& b) {
    unsigned sum = 0;
    for (int i = 0; i < 31; ++i)
        sum += b[i];
    b[31] = static_cast<uint8_t>(sum);
}

constexpr size_t kMacro0 = 32832;
constexpr size_t kMacro1 = 32832 + 32512;
constexpr size_t kTextArea = 32832 + 2 * 32512;
constexpr size_t RecordAt(int index) {
    return 64 + 16 * static_cast<size_t>(index);
}

MacroRecord MakeMacro(uint16_t id, std::u16string_view name, uint16_t events) {
    MacroRecord m{};
    std::copy(name.begin(), name.end(), m.name);
    m.loopCount = 3;
    m.id = id;
    m.eventCount = events;
    for (uint16_t i = 0; i < events; ++i)
        m.events[i] = MacroKeyEvent{0x01020304u + i, static_cast<uint16_t>(30 + i), 1};
    return m;
}

void SetText(int record, uint16_t kind, std::u16string text) {
    g_profile.image->records[record].kind = kind;
    g_profile.textTotal += static_cast<uint32_t>((text.size() + 1) * 2);
    g_profile.keyTexts[record] = KeyText{text, static_cast<uint32_t>((text.size() + 1) * 2)};
}

// The edge-case profile: two macros, a text of 10 bytes (record 10) and a program path of 22
// bytes (record 600, layer 1).
void MakeTwoMacroProfile() {
    ClearLiveProfile();
    ASSERT_EQ(CreateDefaultProfileFile(u"", 0, true), 1);
    g_profile.macros.push_back(MakeMacro(1, u"Açã 𝄞", 2));
    g_profile.macros.push_back(MakeMacro(7, u"second", 4000));
    SetText(10, ASSIGN_TEXT, u"abcd");
    SetText(600, ASSIGN_PROGRAM, u"/usr/bin/x");
    g_profile.image->records[20] = KeyAssignment{ASSIGN_MACRO, 5, 7, 1, 0};
}

class KeyboardProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramPaths(Utf8ToUtf16(std::string(KLAVION_ASSETS_DIR) + "/klavion"));
        ASSERT_TRUE(BuildUserDataPaths());
        ASSERT_TRUE(EnsureProfileFolder());
        folder_ = ProfileFolderPath() + u"/";
        previousBoxes_ = SetMessageBoxService(&boxes_);
        ClearLiveProfile();
    }
    void TearDown() override {
        SetMessageBoxService(previousBoxes_);
        ClearLiveProfile();
    }

    // A sound file with the two-macro profile, written by the writer.
    Bytes TwoMacroFile() {
        MakeTwoMacroProfile();
        EXPECT_TRUE(WriteProfileBackup(true, folder_ + u"two.kvx"));
        return ReadBytes(folder_ + u"two.kvx");
    }

    std::u16string folder_;
    ScriptedMessageBoxService boxes_;
    MessageBoxService* previousBoxes_ = nullptr;
};

TEST_F(KeyboardProfileFileTest, BlankFileHasTheFixedHeaderAndBlankRecords) {
    const std::u16string path = folder_ + u"blank.kvx";
    ASSERT_EQ(CreateDefaultProfileFile(path, 0, false), 1);
    const Bytes file = ReadBytes(path);
    ASSERT_EQ(file.size(), 32832u);
    const Bytes header = {0x46, 0x44, 0x20, 0x00, 0x03, 0x00, 0x01, 0x00, 0x40, 0x80, 0x00,
                          0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0,    0,
                          0,    0,    0,    0,    0,    0,    0,    0,    0x00, 0x76};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 32), header);
    const uint32_t device[8] = {0x0020484B, 0x00008020, 0x02000004, 0,
                                0x50040C45, 0x000E1C4F, 0,          0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(U32(file, 32 + 4 * i), device[i]) << i;
    EXPECT_EQ(Bytes(file.begin() + 32, file.begin() + 36), (Bytes{0x4B, 0x48, 0x20, 0x00}));
    for (int r = 0; r < kAssignmentCount; ++r) {
        const bool extra = r >= 256 && r < 274;
        const uint16_t id = extra ? (r < 265 ? 0x301 + (r - 256) : 0x1301 + (r - 265)) : 0;
        EXPECT_EQ(U16(file, RecordAt(r) + 2), id) << r;
        EXPECT_EQ(Bytes(file.begin() + RecordAt(r) + 4, file.begin() + RecordAt(r) + 16),
                  Bytes(12, 0));
        EXPECT_EQ(U16(file, RecordAt(r)), 0) << r;
    }
    EXPECT_EQ(CheckProfileFile(path), 1);

    // Flag 1 goes into byte 30 and the checksum follows it; the in-memory form writes nothing.
    ASSERT_EQ(CreateDefaultProfileFile(path, 1, false), 1);
    EXPECT_EQ(ReadBytes(path)[30], 1);
    EXPECT_EQ(ReadBytes(path)[31], 0x77);
    ASSERT_EQ(CreateDefaultProfileFile(folder_ + u"unused", 0, true), 1);
    EXPECT_FALSE(FileExists(folder_ + u"unused"));
    ASSERT_NE(g_profile.image, nullptr);
    EXPECT_EQ(g_profile.image->records[256].extraKeyId, 0x301);
    EXPECT_EQ(g_profile.image->records[273].extraKeyId, 0x1309);
    EXPECT_EQ(g_profile.image->records[512 + 256].extraKeyId, 0);
}

TEST_F(KeyboardProfileFileTest, BlankLayerCarriesTheExtraKeyIdsInThatLayer) {
    std::vector<KeyAssignment> records(kAssignmentCount, KeyAssignment{2, 9, 9, 1, 9});
    BlankLayer(std::span<KeyAssignment, kLayerRecordCount>(records.data() + 1024, 512));
    EXPECT_EQ(records[1024 + 256].extraKeyId, 0x301);
    EXPECT_EQ(records[1024 + 273].extraKeyId, 0x1309);
    EXPECT_EQ(records[1024].kind, 0);
    EXPECT_EQ(records[1023].kind, 2);  // the layer before is untouched
    EXPECT_EQ(records[1536].kind, 2);
}

TEST_F(KeyboardProfileFileTest, MacrosAndTextsLandWhereTheFormatPutsThem) {
    const Bytes file = TwoMacroFile();
    ASSERT_EQ(file.size(), 97888u);
    EXPECT_EQ(U32(file, 8), 97888u);
    EXPECT_EQ(U16(file, 14), 2);
    EXPECT_EQ(U32(file, 16), 32u);
    EXPECT_EQ(file[30], 0);
    // Texts in record order, each value its offset: record 10 at 0, record 600 at 10.
    EXPECT_EQ(U32(file, RecordAt(10) + 4), 0u);
    EXPECT_EQ(U32(file, RecordAt(600) + 4), 10u);
    EXPECT_EQ(U32(file, RecordAt(20) + 4), 7u);
    EXPECT_EQ(U16(file, RecordAt(20) + 2), 5);
    EXPECT_EQ(U32(file, RecordAt(20) + 8), 1u);
    const Bytes text(file.begin() + kTextArea, file.end());
    EXPECT_EQ(text, (Bytes{'a', 0, 'b', 0, 'c', 0, 'd', 0, 0,   0, '/', 0, 'u', 0, 's', 0,
                           'r', 0, '/', 0, 'b', 0, 'i', 0, 'n', 0, '/', 0, 'x', 0, 0,   0}));
    // The first macro: UTF-16LE name (a surrogate pair included), then the fields and events.
    EXPECT_EQ(U16(file, kMacro0), u'A');
    EXPECT_EQ(U16(file, kMacro0 + 2), 0x00E7);
    EXPECT_EQ(U16(file, kMacro0 + 8), 0xD834);
    EXPECT_EQ(U16(file, kMacro0 + 10), 0xDD1E);
    EXPECT_EQ(U16(file, kMacro0 + 12), 0);
    EXPECT_EQ(file[kMacro0 + 500], 3);
    EXPECT_EQ(U16(file, kMacro0 + 506), 1);
    EXPECT_EQ(U16(file, kMacro0 + 508), 2);
    EXPECT_EQ(Bytes(file.begin() + kMacro0 + 512, file.begin() + kMacro0 + 528),
              (Bytes{0x04, 0x03, 0x02, 0x01, 30, 0, 1, 0, 0x05, 0x03, 0x02, 0x01, 31, 0, 1, 0}));
    EXPECT_EQ(U16(file, kMacro1 + 506), 7);
    EXPECT_EQ(U16(file, kMacro1 + 508), 4000);
    EXPECT_EQ(U32(file, kMacro1 + 512 + 3999 * 8), 0x01020304u + 3999);
    EXPECT_EQ(CheckProfileFile(folder_ + u"two.kvx"), 1);
}

TEST_F(KeyboardProfileFileTest, ReadThenWriteGivesTheSameBytes) {
    const Bytes file = TwoMacroFile();
    ClearLiveProfile();
    ASSERT_EQ(ReadProfileFile(folder_ + u"two.kvx"), 1);
    EXPECT_EQ(g_profile.MacroCount(), 2);
    EXPECT_EQ(g_profile.textTotal, 32u);
    EXPECT_EQ(g_profile.keyTexts[10].text, u"abcd");
    EXPECT_EQ(g_profile.keyTexts[10].size, 10u);
    EXPECT_EQ(g_profile.keyTexts[600].text, u"/usr/bin/x");
    EXPECT_EQ(g_profile.keyTexts[600].size, 22u);
    EXPECT_EQ(std::u16string(g_profile.macros[0].name), u"Açã 𝄞");
    EXPECT_EQ(g_profile.macros[1].events[3999].keyCode, static_cast<uint16_t>(30 + 3999));
    ASSERT_TRUE(WriteProfileBackup(true, folder_ + u"again.kvx"));
    EXPECT_EQ(ReadBytes(folder_ + u"again.kvx"), file);
}

TEST_F(KeyboardProfileFileTest, TextOfARecordThatChangedKindCountsButIsNotWritten) {
    MakeTwoMacroProfile();
    g_profile.image->records[10].kind = ASSIGN_KEY;  // its 10-byte text stays in the table
    ASSERT_TRUE(WriteProfileBackup(true, folder_ + u"p.kvx"));
    const Bytes file = ReadBytes(folder_ + u"p.kvx");
    ASSERT_EQ(file.size(), 97888u);
    EXPECT_EQ(U32(file, 16), 32u);
    EXPECT_EQ(U32(file, RecordAt(600) + 4), 0u);
    const Bytes text(file.begin() + kTextArea, file.end());
    EXPECT_EQ(Bytes(text.begin() + 22, text.end()), Bytes(10, 0));
    EXPECT_EQ(text[0], '/');
    // Read back, only the written text is there.
    ClearLiveProfile();
    ASSERT_EQ(ReadProfileFile(folder_ + u"p.kvx"), 1);
    EXPECT_EQ(g_profile.textTotal, 22u);
    EXPECT_EQ(g_profile.keyTexts[10].size, 0u);
}

TEST_F(KeyboardProfileFileTest, ReaderAcceptsTheLimits) {
    Bytes file = TwoMacroFile();
    // A name of 249 characters, 4000 events, an odd text offset (bit 0 is ignored).
    for (int i = 0; i < 249; ++i)
        PutU16(file, kMacro0 + 2 * i, u'n');
    PutU16(file, kMacro0 + 498, 0);
    PutU32(file, RecordAt(600) + 4, 11);
    WriteBytes(folder_ + u"limits.kvx", file);
    ASSERT_EQ(ReadProfileFile(folder_ + u"limits.kvx"), 1);
    EXPECT_EQ(std::u16string(g_profile.macros[0].name), std::u16string(249, u'n'));
    EXPECT_EQ(g_profile.macros[1].eventCount, 4000);
    EXPECT_EQ(g_profile.keyTexts[600].text, u"/usr/bin/x");

    // One hundred macros round-trip.
    ClearLiveProfile();
    ASSERT_EQ(CreateDefaultProfileFile(u"", 0, true), 1);
    for (uint16_t id = 1; id <= 100; ++id)
        g_profile.macros.push_back(MakeMacro(id, u"m", 1));
    ASSERT_TRUE(WriteProfileBackup(true, folder_ + u"hundred.kvx"));
    ClearLiveProfile();
    ASSERT_EQ(ReadProfileFile(folder_ + u"hundred.kvx"), 1);
    EXPECT_EQ(g_profile.MacroCount(), 100);
    EXPECT_EQ(g_profile.macros[99].id, 100);
}

TEST_F(KeyboardProfileFileTest, UnsoundFilesAreReadFailuresThatLeaveTheProfileAlone) {
    const Bytes good = TwoMacroFile();
    struct Case {
        const char* what;
        void (*patch)(Bytes&);
    };
    const Case cases[] = {
        {"one byte short of the image", [](Bytes& b) { b.resize(32831); }},
        {"ends inside the macros", [](Bytes& b) { b.resize(kMacro1 + 100); }},
        {"ends inside the text area", [](Bytes& b) { b.pop_back(); }},
        {"macro count 101", [](Bytes& b) { PutU16(b, 14, 101); }},
        {"macro count 65535", [](Bytes& b) { PutU16(b, 14, 65535); }},
        {"macro count 100 in a short file", [](Bytes& b) { PutU16(b, 14, 100); }},
        {"4001 events", [](Bytes& b) { PutU16(b, kMacro1 + 508, 4001); }},
        {"5000 events", [](Bytes& b) { PutU16(b, kMacro0 + 508, 5000); }},
        {"unterminated name",
         [](Bytes& b) {
             for (int i = 0; i < 250; ++i)
                 PutU16(b, kMacro1 + 2 * i, u'A');
         }},
        {"text offset past the area", [](Bytes& b) { PutU32(b, RecordAt(10) + 4, 40); }},
        {"text offset at the area's end", [](Bytes& b) { PutU32(b, RecordAt(10) + 4, 32); }},
        {"huge text offset", [](Bytes& b) { PutU32(b, RecordAt(600) + 4, 0xFFFFFFFF); }},
        {"text without terminator", [](Bytes& b) { PutU16(b, b.size() - 2, u'z'); }},
        {"text area larger than the file", [](Bytes& b) { PutU32(b, 16, 0x7FFFFFFF); }},
        {"records sharing one text beyond the area",
         [](Bytes& b) {
             for (int r : {30, 31, 32}) {
                 PutU16(b, RecordAt(r), ASSIGN_TEXT);
                 PutU32(b, RecordAt(r) + 4, 10);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        c.patch(bad);
        WriteBytes(folder_ + u"bad.kvx", bad);
        ClearLiveProfile();
        ASSERT_EQ(CreateDefaultProfileFile(u"", 0, true), 1);
        g_profile.image->records[5] = KeyAssignment{ASSIGN_KEY, 0, 30, 0, 0};
        g_profile.macros.push_back(MakeMacro(42, u"kept", 1));
        SetText(7, ASSIGN_PROGRAM, u"kept");
        EXPECT_EQ(ReadProfileFile(folder_ + u"bad.kvx"), 0);
        ASSERT_NE(g_profile.image, nullptr);
        EXPECT_EQ(g_profile.image->records[5].value, 30u);
        ASSERT_EQ(g_profile.MacroCount(), 1);
        EXPECT_EQ(g_profile.macros[0].id, 42);
        EXPECT_EQ(g_profile.keyTexts[7].text, u"kept");
        EXPECT_EQ(g_profile.textTotal, 10u);
    }
    EXPECT_EQ(ReadProfileFile(folder_ + u"missing.kvx"), 0);
}

TEST_F(KeyboardProfileFileTest, CheckProfileFileCases) {
    const Bytes good = TwoMacroFile();
    FaultyProfileFileSystem faulty;
    ScopedProfileFileSystem installed(&faulty);
    const std::u16string path = folder_ + u"check.kvx";
    faulty.unopenable.insert(folder_ + u"locked.kvx");
    WriteBytes(folder_ + u"locked.kvx", good);
    std::filesystem::create_directory(Utf16ToUtf8(folder_ + u"folder.kvx"));

    struct Case {
        const char* what;
        void (*patch)(Bytes&);
        int result;
        bool message;
    };
    const Case cases[] = {
        {"sound", [](Bytes&) {}, 1, false},
        {"flag 1 accepted",
         [](Bytes& b) {
             b[30] = 1;
             FixChecksum(b);
         },
         1, false},
        {"real size not compared with the total", [](Bytes& b) { b.resize(40000); }, 1, false},
        {"32831 bytes", [](Bytes& b) { b.resize(32831); }, 0, false},
        {"101 macros",
         [](Bytes& b) {
             PutU16(b, 14, 101);
             PutU32(b, 8, 32832 + 101 * 32512 + 32);
             FixChecksum(b);
         },
         0, true},
        {"checksum off by one", [](Bytes& b) { b[31] = static_cast<uint8_t>(b[31] + 1); }, 0, true},
        {"flag 2",
         [](Bytes& b) {
             b[30] = 2;
             FixChecksum(b);
         },
         0, true},
        {"total size off",
         [](Bytes& b) {
             PutU32(b, 8, 97889);
             FixChecksum(b);
         },
         0, true},
        {"bad magic",
         [](Bytes& b) {
             b[0] = 0x47;
             FixChecksum(b);
         },
         0, true},
        {"record count 2047",
         [](Bytes& b) {
             PutU16(b, 12, 2047);
             FixChecksum(b);
         },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = good;
        c.patch(file);
        WriteBytes(path, file);
        const size_t before = boxes_.Calls().size();
        EXPECT_EQ(CheckProfileFile(path), c.result);
        const auto calls = boxes_.Calls();
        ASSERT_EQ(calls.size() - before, c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(calls.back().text,
                      u"O arquivo " + path + u" não é um perfil válido do teclado.");
            EXPECT_EQ(calls.back().type, MB_OK);
        }
    }
    const size_t before = boxes_.Calls().size();
    EXPECT_EQ(CheckProfileFile(folder_ + u"missing.kvx"), 0);
    EXPECT_EQ(CheckProfileFile(folder_ + u"locked.kvx"), PROFILE_CHECK_CANNOT_OPEN);
    EXPECT_EQ(CheckProfileFile(folder_ + u"folder.kvx"), PROFILE_CHECK_CANNOT_OPEN);
    EXPECT_EQ(boxes_.Calls().size(), before);
}

TEST_F(KeyboardProfileFileTest, CheckRefusesFilesOfFourGigabytesWithoutReadingThem) {
    MemoryProfileFileSystem memory;
    ScopedProfileFileSystem installed(&memory);
    memory.files[u"big"] = Bytes(32832, 0);
    memory.claimedSizes[u"big"] = uint64_t{1} << 32;
    EXPECT_EQ(CheckProfileFile(u"big"), 0);
    memory.unopenable.insert(u"big");
    EXPECT_EQ(CheckProfileFile(u"big"), PROFILE_CHECK_CANNOT_OPEN);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(KeyboardProfileFileTest, FailedWritesReportFailureAndKeepThePreviousFile) {
    const std::u16string path = folder_ + u"keep.kvx";
    ASSERT_EQ(CreateDefaultProfileFile(path, 0, false), 1);
    const Bytes previous = ReadBytes(path);
    MakeTwoMacroProfile();

    {  // The file system refuses the write.
        FaultyProfileFileSystem faulty;
        faulty.failWrites = true;
        ScopedProfileFileSystem installed(&faulty);
        EXPECT_FALSE(WriteProfileBackup(true, path));
        EXPECT_EQ(CreateDefaultProfileFile(path, 0, false), 0);
    }
    EXPECT_EQ(ReadBytes(path), previous);

    {  // A real short write: the file-size limit stops it part of the way.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        limited.rlim_cur = 50000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool written = WriteProfileBackup(true, path);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_FALSE(written);
    }
    EXPECT_EQ(ReadBytes(path), previous);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Utf16ToUtf8(folder_)))
        entries += entry.path().filename().string().rfind("keep.kvx", 0) == 0 ? 1 : 0;
    EXPECT_EQ(entries, 1);  // no temporary file left behind

    EXPECT_FALSE(WriteProfileBackup(true, folder_ + u"no such folder/x.kvx"));
    EXPECT_TRUE(WriteProfileBackup(true, path));
    EXPECT_EQ(ReadBytes(path).size(), 97888u);
}

TEST_F(KeyboardProfileFileTest, WritersRefuseWhatTheyCannotStore) {
    EXPECT_FALSE(WriteProfileBackup(true, folder_ + u"none.kvx"));  // no image
    ASSERT_EQ(CreateDefaultProfileFile(u"", 0, true), 1);
    for (uint16_t id = 1; id <= 101; ++id)
        g_profile.macros.push_back(MakeMacro(id, u"m", 0));
    EXPECT_FALSE(WriteProfileBackup(true, folder_ + u"many.kvx"));
    EXPECT_FALSE(FileExists(folder_ + u"none.kvx"));
    EXPECT_FALSE(FileExists(folder_ + u"many.kvx"));
}

TEST_F(KeyboardProfileFileTest, SaveCurrentProfileWritesOnlyAnExistingLiveFile) {
    const std::u16string live = GetProfileFilePath();
    EXPECT_EQ(live, folder_ + u"$Profile0");
    MakeTwoMacroProfile();
    EXPECT_EQ(SaveCurrentProfile(true), 0);
    EXPECT_FALSE(FileExists(live));

    ASSERT_EQ(CreateDefaultProfileFile(live, 0, false), 1);
    g_profile.image->header.flag = 1;
    EXPECT_EQ(SaveCurrentProfile(true), 1);
    const Bytes file = ReadBytes(live);
    EXPECT_EQ(file.size(), 97888u);
    EXPECT_EQ(file[30], 0);  // the header is refreshed with flag 0
    EXPECT_EQ(g_profile.image->records[600].value, 10u);
    ASSERT_TRUE(WriteProfileBackup(true, folder_ + u"same.kvx"));
    EXPECT_EQ(ReadBytes(folder_ + u"same.kvx"), file);
}

TEST_F(KeyboardProfileFileTest, WriterWithTakeLockWaitsForTheProfileLock) {
    MakeTwoMacroProfile();
    std::future<bool> written;
    {
        std::lock_guard<std::recursive_mutex> held(g_csProfile);
        written = std::async(std::launch::async,
                             [this] { return WriteProfileBackup(true, folder_ + u"locked.kvx"); });
        EXPECT_EQ(written.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        // Re-entry on the holding thread does not block.
        EXPECT_EQ(FindMacroIndexById(7), 1);
        EXPECT_TRUE(WriteProfileBackup(true, folder_ + u"reentrant.kvx"));
    }
    EXPECT_TRUE(written.get());
    EXPECT_EQ(ReadBytes(folder_ + u"locked.kvx"), ReadBytes(folder_ + u"reentrant.kvx"));
}

TEST_F(KeyboardProfileFileTest, MacroLookupsByIdAndPosition) {
    g_profile.macros = {MakeMacro(9, u"a", 0), MakeMacro(3, u"b", 0), MakeMacro(7, u"c", 0)};
    EXPECT_EQ(FindMacroIndexById(7), 2);
    EXPECT_EQ(FindMacroIndexById(3), 1);
    EXPECT_EQ(FindMacroIndexById(9), 0);
    EXPECT_EQ(FindMacroIndexById(5), 0);
    EXPECT_EQ(GetMacroIdByIndex(0), 9);
    EXPECT_EQ(GetMacroIdByIndex(2), 7);
    EXPECT_EQ(GetMacroIdByIndex(3), 0);
    EXPECT_EQ(GetMacroIdByIndex(-1), 0);
}

TEST_F(KeyboardProfileFileTest, FreeFunctionsEmptyTheirPartAndZeroItsSize) {
    MakeTwoMacroProfile();
    FreeKeyTexts();
    EXPECT_EQ(g_profile.textTotal, 0u);
    EXPECT_EQ(g_profile.keyTexts[600].size, 0u);
    EXPECT_EQ(g_profile.MacroCount(), 2);
    FreeMacros();
    EXPECT_EQ(g_profile.MacroCount(), 0);
    FreeProfileImage();
    EXPECT_EQ(g_profile.image, nullptr);

    g_appliedProfile.image = std::make_unique<ProfileImage>();
    g_appliedProfile.macros.resize(3);
    g_appliedProfile.texts.assign(12, 1);
    g_appliedProfile.textTotal = 12;
    FreeAppliedTexts();
    EXPECT_EQ(g_appliedProfile.textTotal, 0u);
    EXPECT_TRUE(g_appliedProfile.texts.empty());
    FreeAppliedMacros();
    EXPECT_EQ(g_appliedProfile.MacroCount(), 0);
    FreeAppliedProfileImage();
    EXPECT_EQ(g_appliedProfile.image, nullptr);
}

}  // namespace
