#include "keyboard/device/apply_upload.h"

#include "keyboard/device/command_report.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/key_matrix.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/device/macro_image.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

std::atomic<bool> g_bApplyAllProfiles{false};

namespace {

using MatrixBuffer = std::array<uint8_t, KEY_MATRIX_BUFFER_SIZE>;

void ShowUploadMessage(const char16_t* key) {
    const std::u16string text = LoadLangText(key, GetLanguageIndex());
    MessageBox(AppGlobals::hMainWnd.load(), text.c_str(), kAppTitle, MB_OK | MB_TOPMOST);
}

// Whether any encoded position of the factory matrix names a key. Before a
// factory matrix was read it is all zero, and a matrix built on it would
// disable every key of the keyboard.
bool FactoryNamesAKey(std::span<const uint8_t> factory) {
    for (int position = 0; position < KEY_MATRIX_ENCODED_ENTRIES; ++position) {
        if (KeyCodeFromDeviceEntry(MatrixEntryAt(factory, position)) != 0)
            return true;
    }
    return false;
}

}  // namespace

bool EncodeAppliedKeyMatrix(int profile, std::span<const uint8_t> factory, std::span<uint8_t> out) {
    if (profile < 0 || profile >= DEVICE_PROFILE_COUNT)
        return false;
    std::lock_guard<std::recursive_mutex> lock(g_csApplied);
    if (!g_appliedProfile.image)
        return false;
    const std::span<const KeyAssignment, kLayerRecordCount> layer(
        g_appliedProfile.image->records + static_cast<size_t>(profile) * kLayerRecordCount,
        kLayerRecordCount);
    EncodeKeyMatrix(layer, factory, FindMacroIndexById, out);
    return true;
}

int ApplyKeysAndMacrosToDevice(bool allProfiles) {
    std::lock_guard<std::recursive_mutex> profileLock(g_csProfile);
    const bool all = allProfiles || g_bApplyAllProfiles.load();

    size_t withNames = 0;
    size_t withoutNames = 0;
    GetAppliedMacroImageSize(&withNames, &withoutNames);
    const MacroImageChoice choice =
        ChooseMacroImage(withNames, withoutNames, AppGlobals::nMacroSpace.load());
    if (choice == MacroImageChoice::TooLarge) {
        ShowUploadMessage(kMacroTooLongText);
        return 0;
    }
    const bool names = choice == MacroImageChoice::WithNames;

    std::vector<uint8_t> image;
    std::vector<MatrixBuffer> matrices;
    std::vector<int> profiles;
    try {
        image.resize(names ? withNames : withoutNames);
        if (!EncodeDeviceMacros(image.data(), image.size(), names))
            return 0;

        if (all) {
            profiles = {0, 1, 2};
        } else {
            const int current = GetDeviceProfileIndex();
            if (current < 0)
                return 0;
            profiles = {current};
        }

        const DefaultKeyMatrix::Bytes factoryBytes = g_defaultMatrix.Get();
        const size_t matrixSize = std::min<size_t>(g_matrixSize.load(), factoryBytes.size());
        const std::span<const uint8_t> factory(factoryBytes.data(), matrixSize);
        if (!FactoryNamesAKey(factory))
            return 0;
        matrices.assign(profiles.size(), MatrixBuffer{});
        for (size_t i = 0; i < profiles.size(); ++i) {
            if (!EncodeAppliedKeyMatrix(profiles[i], factory,
                                        std::span<uint8_t>(matrices[i].data(), matrixSize)))
                return 0;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }

    // Every step runs so that the batch is always closed; any failure fails the
    // upload.
    bool ok = DeviceBeginConfig() == 1;
    ok = DeviceWriteMacros(image.data(), static_cast<int>(image.size())) == 1 && ok;
    for (size_t i = 0; i < profiles.size(); ++i)
        ok = DeviceWriteKeyMatrix(matrices[i].data(), profiles[i]) == 1 && ok;
    ok = DeviceEndConfig() == 1 && ok;

    if (!names)
        ShowUploadMessage(kMacroNamesLeftOutText);
    if (ok)
        g_bApplyAllProfiles.store(false);
    return ok ? 1 : 0;
}

int ApplyProfileToDevice(bool allProfiles) {
    std::lock_guard<std::recursive_mutex> profileLock(g_csProfile);
    try {
        std::lock_guard<std::recursive_mutex> appliedLock(g_csApplied);
        ClearAppliedProfile();
        if (!g_profile.image)
            return 0;
        // The live records take their text offsets first, as the profile file
        // writers set them, so that the copy agrees with its packed texts.
        std::vector<uint8_t> texts =
            PackKeyTexts(g_profile.image->records, g_profile.keyTexts, g_profile.textTotal);
        auto image = std::make_unique<ProfileImage>(*g_profile.image);
        FillProfileHeader(image.get(), g_profile.MacroCount(), g_profile.textTotal, 0);
        std::vector<MacroRecord> macros = g_profile.macros;
        g_appliedProfile.image = std::move(image);
        g_appliedProfile.macros = std::move(macros);
        g_appliedProfile.texts = std::move(texts);
        g_appliedProfile.textTotal = g_profile.textTotal;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return ApplyKeysAndMacrosToDevice(allProfiles);
}
