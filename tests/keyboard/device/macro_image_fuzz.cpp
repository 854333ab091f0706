// Fuzzes the decoding of a macro image read from the keyboard: whatever the bytes, it reads
// nothing outside them, gives at most 100 macros of at most 4000 events with terminated names,
// and what it decodes encodes again to an image that decodes to as many macros.
#include "keyboard/device/macro_image.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<MacroRecord> records(MACRO_IMAGE_MAX_MACROS + 1);
    static std::vector<MacroRecord> again(MACRO_IMAGE_MAX_MACROS + 1);
    const int count = DecodeMacroImage(records, std::span<const uint8_t>(data, size), u"Macro ");
    if (count < 0 || count > MACRO_IMAGE_MAX_MACROS) {
        __builtin_trap();
    }
    for (int i = 0; i < count; ++i) {
        const MacroRecord& m = records[i];
        if (m.id != i + 1 || m.eventCount > MACRO_IMAGE_MAX_EVENTS ||
            MacroImageNameLength(m) > MACRO_IMAGE_MAX_NAME ||
            m.name[MacroImageNameLength(m)] != 0) {
            __builtin_trap();
        }
    }
    const std::span<const MacroRecord> decoded(records.data(), static_cast<size_t>(count));
    for (bool withNames : {true, false}) {
        std::vector<uint8_t> image(MacroImageSize(decoded, withNames));
        if (image.size() > 0xFFFF) {
            continue;  // no keyboard's macro area holds it
        }
        if (!EncodeMacroImage(decoded, withNames, image) ||
            DecodeMacroImage(again, image, u"Macro ") != count) {
            __builtin_trap();
        }
    }
    return 0;
}
