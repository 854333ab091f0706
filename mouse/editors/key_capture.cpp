#include "mouse/editors/key_capture.h"

namespace {

enum class Extension { kNotExtended, kExtended };

struct SharedCode {
    int scanCode;
    Extension extension;
    int keyCode;
};

// In the order they are tried.
constexpr SharedCode kSharedCodes[] = {
    {0x53, Extension::kNotExtended, 224},  // keypad . (Del)
    {0x45, Extension::kExtended, 225},     // Num Lock
    {0x35, Extension::kExtended, 226},     // keypad /
    {0x37, Extension::kNotExtended, 227},  // keypad *
    {0x49, Extension::kNotExtended, 228},  // keypad 9 (PgUp)
    {0x1C, Extension::kExtended, 229},     // keypad Enter
    {0x4F, Extension::kNotExtended, 230},  // keypad 1 (End)
    {0x50, Extension::kNotExtended, 231},  // keypad 2 (Down)
    {0x51, Extension::kNotExtended, 232},  // keypad 3 (PgDn)
    {0x4B, Extension::kNotExtended, 233},  // keypad 4 (Left)
    {0x4D, Extension::kNotExtended, 234},  // keypad 6 (Right)
    {0x47, Extension::kNotExtended, 235},  // keypad 7 (Home)
    {0x48, Extension::kNotExtended, 236},  // keypad 8 (Up)
    {0x52, Extension::kNotExtended, 237},  // keypad 0 (Ins)
    {0x1D, Extension::kExtended, 238},     // right Ctrl
};

constexpr int kUpFlag = 0x80;

bool matches(Extension extension, int flags) {
    const int withoutUp = flags & ~kUpFlag;
    return extension == Extension::kExtended ? withoutUp == 0x01 : withoutUp == 0x00;
}

}  // namespace

int hookScanCodeToKeyCode(int scanCode, int flags) {
    for (const SharedCode& shared : kSharedCodes) {
        if (scanCode == shared.scanCode && matches(shared.extension, flags))
            return shared.keyCode;
    }
    if (scanCode == kRightAltScanCode && (flags == 0x01 || flags == 0x21 || flags == 0x81))
        return kRightAltKeyCode;
    return scanCode;
}

bool takeKeyEvent(int& lastScanCode, int& lastFlags, int code, int flags) {
    if (code == lastScanCode && flags == lastFlags)
        return false;
    lastScanCode = code;
    lastFlags = flags;
    return true;
}

QString keyCodeName(int code) {
    return keyDisplayName(code, 0);
}
