#include "keyboard/app/flip_setting.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/program/program_paths.h"

#include <string>

namespace {

constexpr char16_t kFlipEntry[] = u"Flip";

}  // namespace

int ReadFlipSetting() {
    const std::u16string value = AppProfileGetString(kAppProfileSection, kFlipEntry, u"0");
    int flip = 0;
    ScanIntList(value, &flip, 1);
    return flip;
}

int SaveProfileFlip(int value) {
    if (value >= 2)
        value = 0;
    AppProfileWriteString(kAppProfileSection, kFlipEntry, Utf8ToUtf16(std::to_string(value)));
    return value;
}
