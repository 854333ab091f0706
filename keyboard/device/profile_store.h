#pragma once

// The in-memory profiles: g_profile, the live profile that the editors change and the profile
// file keeps, and g_appliedProfile, the copy last encoded for the keyboard. g_csProfile guards
// g_profile and g_csApplied guards g_appliedProfile; both locks are re-entrant within a thread
// and may be taken on any thread. Every function below takes the lock of the store it touches.

#include "keyboard/device/profile_records.h"
#include "keyboard/platform/window/window_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The program path or text of one assignment record; size is the byte size with the
// terminator, (text.size() + 1) x 2, and 0 for no text.
struct KeyText {
    std::u16string text;
    uint32_t size = 0;
};
using KeyTextTable = std::array<KeyText, kAssignmentCount>;

struct ProfileStore {
    std::unique_ptr<ProfileImage> image;  // null when the store has no image
    std::vector<MacroRecord> macros;      // at most 100
    uint32_t textTotal = 0;               // the sum of the text sizes

    uint16_t MacroCount() const { return static_cast<uint16_t>(macros.size()); }
};

// The key editor's macro recorder and key capture: the hooks they have installed (null when
// none), the editor window that receives the recorded events and the tick count of the last
// recorded event or of the start of recording. Touched only by the GUI thread, without a lock.
struct MacroRecorderState {
    BOOL recording = FALSE;
    HHOOK recordHook = nullptr;    // WH_KEYBOARD
    HHOOK recordLLHook = nullptr;  // WH_KEYBOARD_LL
    HWND recordTarget = nullptr;   // the receiving editor
    DWORD lastTick = 0;
    HHOOK captureHook = nullptr;    // WH_KEYBOARD
    HHOOK captureLLHook = nullptr;  // WH_KEYBOARD_LL
};

// The live store keeps one text per record, parallel to the records, and the recorder state.
struct LiveProfileStore : ProfileStore {
    KeyTextTable keyTexts;
    MacroRecorderState recorder;
};

// The applied store keeps its texts packed as the profile file's text area (textTotal bytes).
struct AppliedProfileStore : ProfileStore {
    std::vector<uint8_t> texts;
};

extern std::recursive_mutex g_csProfile;
extern LiveProfileStore g_profile;
extern std::recursive_mutex g_csApplied;
extern AppliedProfileStore g_appliedProfile;

// Free one part of the live store and zero its count or size (the text table itself stays).
void FreeKeyTexts();
void FreeMacros();
void FreeProfileImage();
// The same for the applied store.
void FreeAppliedTexts();
void FreeAppliedMacros();
void FreeAppliedProfileImage();
// Free the whole live store (texts, macros, image) under its lock.
void ClearLiveProfile();
// Free the whole applied store (texts, macros, image) under its lock.
void ClearAppliedProfile();

// Position of the live macro with this id; 0 when there is none (position 0 and a missing id
// are not told apart).
int FindMacroIndexById(int id);
// Id of the live macro at a position; 0 when the position is out of range.
int GetMacroIdByIndex(int index);

// Packs the texts of the records of kinds 3 and 6, in record order, into a zero-filled area
// of textTotal bytes and sets each packed record's value to its offset in the area. A text
// that no longer fits, or whose record has another kind, is left out (its bytes stay zero).
// No lock: the caller holds the lock of the records' store. Throws std::bad_alloc.
std::vector<uint8_t> PackKeyTexts(std::span<KeyAssignment, kAssignmentCount> records,
                                  const KeyTextTable& texts, uint32_t textTotal);
