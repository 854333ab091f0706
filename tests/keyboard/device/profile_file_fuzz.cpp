// Profile files are outside input (backups come from anywhere): the reader and the check must
// hold on any bytes. Each input is tried twice: as a file of its own, and as changes to a sound
// file with macros and texts (which random bytes alone would seldom reach). A file the reader
// takes must write back, read again and write again to the same bytes.
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_constants.h"
#include "tests/keyboard/device/profile_file_fakes.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class QuietMessageBoxes : public MessageBoxService {
public:
    int Show(HWND, const std::u16string&, const std::u16string&, UINT) override { return IDOK; }
    void Beep(UINT) override {}
};

zarvex::test::MemoryProfileFileSystem g_files;
QuietMessageBoxes g_boxes;
Bytes g_soundFile;
std::string g_tempRoot;

void RemoveTempRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(g_tempRoot, ignored);
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

Bytes MakeSoundFile() {
    ClearLiveProfile();
    Check(CreateDefaultProfileFile(u"", 0, true) == 1);
    for (uint16_t id : {1, 2}) {
        MacroRecord macro{};
        macro.name[0] = u'M';
        macro.name[1] = static_cast<char16_t>(u'0' + id);
        macro.loopCount = 1;
        macro.id = id;
        macro.eventCount = 2;
        macro.events[0] = MacroKeyEvent{20, 30, 0};
        macro.events[1] = MacroKeyEvent{0, 30, 1};
        g_profile.macros.push_back(macro);
    }
    const std::u16string texts[] = {u"abcd", u"/usr/bin/x"};
    const int records[] = {10, 600};
    for (int i = 0; i < 2; ++i) {
        g_profile.image->records[records[i]].kind = i == 0 ? ASSIGN_TEXT : ASSIGN_PROGRAM;
        const uint32_t size = static_cast<uint32_t>((texts[i].size() + 1) * 2);
        g_profile.keyTexts[records[i]] = KeyText{texts[i], size};
        g_profile.textTotal += size;
    }
    g_profile.image->records[20] = KeyAssignment{ASSIGN_MACRO, 1, 2, 0, 0};
    Check(WriteProfileBackup(true, u"sound"));
    ClearLiveProfile();
    return g_files.files[u"sound"];
}

// The sound file with the input's changes: the first byte may shorten it, then each group of
// four bytes sets one byte, in the header, the records, the macro heads or anywhere.
Bytes Mutated(const uint8_t* data, size_t size) {
    Bytes file = g_soundFile;
    if (size == 0)
        return file;
    if (data[0] >= 200)
        file.resize(file.size() - (data[0] - 199u) * 1723u);
    for (size_t at = 1; at + 4 <= size; at += 4) {
        const uint32_t where = data[at + 1] | (data[at + 2] << 8) | ((data[at] >> 2) << 16);
        size_t offset = 0;
        switch (data[at] & 3) {
            case 0:
                offset = where % 32;
                break;
            case 1:
                offset = 64 + where % (2048 * 16);
                break;
            case 2:
                offset = 32832 + (where & 1) * 32512 + 496 + (where >> 1) % 16;
                break;
            default:
                offset = where;
                break;
        }
        if (offset < file.size())
            file[offset] = data[at + 3];
    }
    return file;
}

void ReadAndRoundTrip(const Bytes& file) {
    g_files.files[u"in"] = file;
    CheckProfileFile(u"in");
    const ProfileImage* before = g_profile.image.get();
    const size_t macrosBefore = g_profile.macros.size();
    const uint32_t totalBefore = g_profile.textTotal;
    if (ReadProfileFile(u"in") != 1) {
        Check(g_profile.image.get() == before && g_profile.macros.size() == macrosBefore &&
              g_profile.textTotal == totalBefore);
        return;
    }
    Check(g_profile.image != nullptr && g_profile.macros.size() <= kMaxMacroCount);
    for (const MacroRecord& macro : g_profile.macros)
        Check(macro.eventCount <= kMacroEventCapacity &&
              std::char_traits<char16_t>::length(macro.name) < kMacroNameUnits);
    uint64_t total = 0;
    for (const KeyText& text : g_profile.keyTexts) {
        Check(text.size == 0 || text.size == (text.text.size() + 1) * 2);
        total += text.size;
    }
    Check(total == g_profile.textTotal && total <= file.size());

    Check(WriteProfileBackup(true, u"out1"));
    Check(CheckProfileFile(u"out1") == 1);
    ClearLiveProfile();
    Check(ReadProfileFile(u"out1") == 1);
    Check(WriteProfileBackup(true, u"out2"));
    Check(g_files.files[u"out1"] == g_files.files[u"out2"]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char root[] = "/tmp/kb_profile_fuzz.XXXXXX";
    if (mkdtemp(root) == nullptr)
        std::abort();
    g_tempRoot = root;
    std::atexit(RemoveTempRoot);
    for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        setenv(variable, root, 1);
    SetProfileFileSystem(&g_files);
    SetMessageBoxService(&g_boxes);
    g_soundFile = MakeSoundFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAndRoundTrip(Bytes(data, data + size));
    ReadAndRoundTrip(Mutated(data, size));
    return 0;
}
