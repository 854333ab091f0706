// User lighting-mode files from anyone: the input is a profile's .userd file. The single reads
// and the one-document reads give the same values, within their ranges: a flag of 0 or 1, a
// colour of 0x00BBGGRR.
#include "keyboard/device/user_light_mode_file.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/program/program_paths.h"
#include "tests/support/fuzz_folder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = makeFuzzFolderPath("kb-user-mode-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A file of its own for each input, so that no reader can answer from an earlier one.
    static unsigned run = 0;
    const std::string prefix = g_folder + "/U" + std::to_string(run++) + "_";
    g_userModePrefix = Utf8ToUtf16(prefix);
    const std::string path = prefix + "0.userd";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const UserModeDocument document(0);
    check(document.ReadPresentMode() == ReadPresentMode(0));
    // Every mode, with the first, the last and one more LED the input names.
    const int extraLed = size > 0 ? data[size - 1] % 144 : 7;
    for (int mode = 0; mode < 10; ++mode) {
        int tool = 0, singleTool = 0;
        COLORREF base = 0, paint = 0, singleBase = 0, singlePaint = 0;
        document.ReadModeColors(mode, &tool, &base, &paint);
        ReadModeColors(0, mode, &singleTool, &singleBase, &singlePaint);
        check(tool == singleTool && base == singleBase && paint == singlePaint);
        for (int led : {0, extraLed, 143}) {
            COLORREF colour = 0, singleColour = 0;
            int flag = -1, singleFlag = -1;
            document.ReadModeKeyColor(mode, led, &colour, &flag);
            check(ReadModeKeyColor(0, mode, led, &singleColour, &singleFlag) == 1);
            check(colour == singleColour && flag == singleFlag);
            check(flag == 0 || flag == 1);
            check(colour <= 0xFFFFFFu);
        }
    }
    std::filesystem::remove(path);
    return 0;
}
