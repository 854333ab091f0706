#include "keyboard/device/macro_image.h"

#include "keyboard/device/key_codes.h"
#include "keyboard/device/key_matrix_entry.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/program/language_texts.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace {

constexpr uint16_t kDelayMask = 0x0FFF;
constexpr uint16_t kKeyDownBit = 0x8000;
constexpr unsigned kDelayUnitMs = 10;
constexpr uint16_t kKeyUp = 1;  // MacroKeyEvent::action of a key-up
constexpr size_t kMaxImageSize = 0xFFFF;

// The eight modifier keys in the order of their bits (0x01 Left Ctrl ... 0x80 Right Win).
constexpr KeyCode kModifierKeys[8] = {29, 42, 56, 347, 285, 54, 312, 348};

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void WriteU16(std::span<uint8_t> bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

size_t MacroCountOf(std::span<const MacroRecord> macros) {
    return std::min<size_t>(macros.size(), MACRO_IMAGE_MAX_MACROS);
}

size_t EventCountOf(const MacroRecord& macro) {
    return std::min<size_t>(macro.eventCount, MACRO_IMAGE_MAX_EVENTS);
}

size_t RecordSize(const MacroRecord& macro, bool withNames) {
    size_t size = MACRO_IMAGE_RECORD_HEAD_SIZE + MACRO_IMAGE_EVENT_SIZE * EventCountOf(macro);
    if (withNames) {
        size += 2 * MacroImageNameLength(macro);
    }
    return size;
}

// Type and code bytes of a key: keyboard keys by usage (modifiers by their bit), generic
// desktop usages, the mouse buttons and the wheel; nothing for a key without a usage.
struct EventCode {
    uint8_t type;
    uint8_t b1;
    uint8_t b2;
};

EventCode EventCodeOf(KeyCode code) {
    const KeyUsage usage = KeyCodeToUsage(code);
    switch (usage.page) {
        case 7:
            for (int bit = 0; bit < 8; ++bit) {
                if (kModifierKeys[bit] == code) {
                    return {MACRO_EVENT_KEYBOARD, 0x01, static_cast<uint8_t>(1u << bit)};
                }
            }
            return {MACRO_EVENT_KEYBOARD, 0x02, static_cast<uint8_t>(usage.usage)};
        case 1:
            return {MACRO_EVENT_DESKTOP, static_cast<uint8_t>(usage.usage & 0xFF),
                    static_cast<uint8_t>(usage.usage >> 8)};
        case 2:
            switch (usage.usage) {
                case 241:
                    return {MACRO_EVENT_MOUSE, 0x01, 0x01};
                case 242:
                    return {MACRO_EVENT_MOUSE, 0x01, 0x02};
                case 243:
                    return {MACRO_EVENT_MOUSE, 0x01, 0x04};
                case 244:
                    return {MACRO_EVENT_MOUSE, 0x05, 0x01};
                case 245:
                    return {MACRO_EVENT_MOUSE, 0x05, 0xFF};
                default:
                    return {MACRO_EVENT_MOUSE, 0x00, 0x00};
            }
        default:
            return {MACRO_EVENT_NONE, 0x00, 0x00};
    }
}

std::u16string DefaultMacroName(std::u16string_view prefix, int number) {
    std::u16string name(prefix);
    for (char c : std::to_string(number)) {
        name.push_back(static_cast<char16_t>(c));
    }
    if (name.size() > MACRO_IMAGE_MAX_NAME) {
        name.resize(MACRO_IMAGE_MAX_NAME);
    }
    return name;
}

// Decodes the image; namePrefix is asked for only when a macro has no name.
template <typename PrefixSource>
int Decode(std::span<MacroRecord> records, std::span<const uint8_t> image,
           PrefixSource&& namePrefix) {
    if (image.size() < MACRO_IMAGE_HEADER_SIZE) {
        return 0;
    }
    const size_t limit = std::min<size_t>(image.size(), ReadU16(image, 2));
    if (limit < MACRO_IMAGE_HEADER_SIZE) {
        return 0;
    }
    const std::span<const uint8_t> bytes = image.first(limit);
    const size_t count = std::min<size_t>(
        {ReadU16(bytes, 4), static_cast<size_t>(MACRO_IMAGE_MAX_MACROS), records.size()});
    size_t decoded = 0;
    for (; decoded < count; ++decoded) {
        const size_t offsetAt = MACRO_IMAGE_HEADER_SIZE + 2 * decoded;
        if (offsetAt + 2 > limit) {
            break;
        }
        const size_t at = ReadU16(bytes, offsetAt);
        if (at + MACRO_IMAGE_RECORD_HEAD_SIZE > limit) {
            break;
        }
        const size_t events = ReadU16(bytes, at);
        const size_t nameLength = bytes[at + 3];
        const size_t eventsAt = at + MACRO_IMAGE_RECORD_HEAD_SIZE;
        const size_t nameAt = eventsAt + MACRO_IMAGE_EVENT_SIZE * events;
        if (nameAt + 2 * nameLength > limit) {
            break;
        }
        MacroRecord& macro = records[decoded];
        std::memset(&macro, 0, sizeof macro);
        macro.loopCount = bytes[at + 2];
        macro.changed = 0;
        macro.id = static_cast<uint16_t>(decoded + 1);
        macro.eventCount = static_cast<uint16_t>(std::min<size_t>(events, MACRO_IMAGE_MAX_EVENTS));
        for (size_t e = 0; e < macro.eventCount; ++e) {
            macro.events[e] = DecodeMacroEvent(bytes.subspan(eventsAt + MACRO_IMAGE_EVENT_SIZE * e)
                                                   .first<MACRO_IMAGE_EVENT_SIZE>());
        }
        if (nameLength > 0) {
            const size_t kept = std::min<size_t>(nameLength, MACRO_IMAGE_MAX_NAME);
            for (size_t c = 0; c < kept; ++c) {
                macro.name[c] = static_cast<char16_t>(ReadU16(bytes, nameAt + 2 * c));
            }
            macro.name[kept] = u'\0';
        } else {
            const std::u16string name =
                DefaultMacroName(namePrefix(), static_cast<int>(decoded + 1));
            name.copy(macro.name, name.size());
            macro.name[name.size()] = u'\0';
        }
    }
    return static_cast<int>(decoded);
}

}  // namespace

std::array<uint8_t, MACRO_IMAGE_EVENT_SIZE> EncodeMacroEvent(const MacroKeyEvent& event) {
    const EventCode code = EventCodeOf(event.keyCode);
    uint16_t word = static_cast<uint16_t>((event.delay / kDelayUnitMs) & kDelayMask);
    word = static_cast<uint16_t>(word | (code.type << 12));
    if (event.action != kKeyUp) {
        word |= kKeyDownBit;
    }
    return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8), code.b1, code.b2};
}

MacroKeyEvent DecodeMacroEvent(std::span<const uint8_t, MACRO_IMAGE_EVENT_SIZE> bytes) {
    const uint16_t word = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    MacroKeyEvent event{};
    event.delay = (word & kDelayMask) * kDelayUnitMs;
    event.keyCode =
        KeyCodeFromDeviceEntry({static_cast<uint8_t>((word >> 12) & 0x07), bytes[2], bytes[3]});
    event.action = (word & kKeyDownBit) ? 0 : kKeyUp;
    return event;
}

size_t MacroImageNameLength(const MacroRecord& macro) {
    size_t n = 0;
    while (n < MACRO_IMAGE_MAX_NAME && macro.name[n] != u'\0') {
        ++n;
    }
    return n;
}

size_t MacroImageSize(std::span<const MacroRecord> macros, bool withNames) {
    const size_t n = MacroCountOf(macros);
    size_t size = MACRO_IMAGE_HEADER_SIZE + 2 * n;
    for (size_t i = 0; i < n; ++i) {
        size += RecordSize(macros[i], withNames);
    }
    return size;
}

bool EncodeMacroImage(std::span<const MacroRecord> macros, bool withNames, std::span<uint8_t> out) {
    const size_t size = MacroImageSize(macros, withNames);
    if (out.size() < size || out.size() > kMaxImageSize) {
        return false;
    }
    std::fill(out.begin(), out.end(), 0);
    const size_t n = MacroCountOf(macros);
    WriteU16(out, 0, MACRO_IMAGE_MAGIC);
    WriteU16(out, 2, static_cast<uint16_t>(out.size()));
    WriteU16(out, 4, static_cast<uint16_t>(n));
    WriteU16(out, 6, withNames ? 1 : 0);
    size_t at = MACRO_IMAGE_HEADER_SIZE + 2 * n;
    for (size_t i = 0; i < n; ++i) {
        const MacroRecord& macro = macros[i];
        const size_t events = EventCountOf(macro);
        const size_t nameLength = withNames ? MacroImageNameLength(macro) : 0;
        WriteU16(out, MACRO_IMAGE_HEADER_SIZE + 2 * i, static_cast<uint16_t>(at));
        WriteU16(out, at, static_cast<uint16_t>(events));
        out[at + 2] = macro.loopCount;
        out[at + 3] = static_cast<uint8_t>(nameLength);
        at += MACRO_IMAGE_RECORD_HEAD_SIZE;
        for (size_t e = 0; e < events; ++e) {
            const auto bytes = EncodeMacroEvent(macro.events[e]);
            std::copy(bytes.begin(), bytes.end(), out.begin() + at);
            at += MACRO_IMAGE_EVENT_SIZE;
        }
        for (size_t c = 0; c < nameLength; ++c) {
            WriteU16(out, at, static_cast<uint16_t>(macro.name[c]));
            at += 2;
        }
    }
    return true;
}

int DecodeMacroImage(std::span<MacroRecord> records, std::span<const uint8_t> image,
                     std::u16string_view namePrefix) {
    return Decode(records, image, [&] { return namePrefix; });
}

int DecodeDeviceMacros(std::span<MacroRecord> records, std::span<const uint8_t> image) {
    std::optional<std::u16string> prefix;
    return Decode(records, image, [&]() -> std::u16string_view {
        if (!prefix) {
            prefix = LoadLangText(u"MACRO_NEW_PREFIX", GetLanguageIndex());
        }
        return *prefix;
    });
}

void GetAppliedMacroImageSize(size_t* withNames, size_t* withoutNames) {
    std::lock_guard<std::recursive_mutex> lock(g_csApplied);
    if (withNames != nullptr) {
        *withNames = MacroImageSize(g_appliedProfile.macros, true);
    }
    if (withoutNames != nullptr) {
        *withoutNames = MacroImageSize(g_appliedProfile.macros, false);
    }
}

bool EncodeDeviceMacros(uint8_t* buffer, size_t imageSize, bool withNames) {
    if (buffer == nullptr) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(g_csApplied);
    return EncodeMacroImage(g_appliedProfile.macros, withNames,
                            std::span<uint8_t>(buffer, imageSize));
}

MacroImageChoice ChooseMacroImage(size_t withNamesSize, size_t withoutNamesSize, int macroSpace) {
    const size_t space = macroSpace > 0 ? static_cast<size_t>(macroSpace) : 0;
    if (withoutNamesSize > space) {
        return MacroImageChoice::TooLarge;
    }
    return withNamesSize <= space ? MacroImageChoice::WithNames : MacroImageChoice::WithoutNames;
}
