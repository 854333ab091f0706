#include "keyboard/device/device_profile_load.h"

#include "keyboard/device/command_report.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/key_matrix.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/device/macro_image.h"
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_file_system.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/program/program_state.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

using MatrixBuffer = std::array<uint8_t, KEY_MATRIX_BUFFER_SIZE>;

ProfileLoadHandlers g_loadHandlers;

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The macros of the keyboard's macro area; false when a read fails. The image
// is read up to its total size, but never beyond the macro space that the
// keyboard reported.
bool ReadDeviceMacros(std::vector<MacroRecord>* macros) {
    std::vector<uint8_t> area(MACRO_IMAGE_HEADER_SIZE);
    if (DeviceReadMacros(area.data(), static_cast<int>(area.size())) != 1)
        return false;
    macros->clear();
    if (U16At(area, 0) != MACRO_IMAGE_MAGIC)
        return true;
    const size_t space = static_cast<size_t>(std::max(AppGlobals::nMacroSpace.load(), 0));
    const size_t bound = std::min<size_t>(U16At(area, 2), space);
    if (bound > area.size()) {
        area.resize(bound);
        if (DeviceReadMacros(area.data(), static_cast<int>(area.size())) != 1)
            return false;
    }
    const std::span<const uint8_t> image(area.data(), std::min(area.size(), bound));
    macros->resize(MACRO_IMAGE_MAX_MACROS);
    const int count = DecodeDeviceMacros(*macros, image);
    macros->resize(static_cast<size_t>(std::max(count, 0)));
    return true;
}

// The keyboard's key matrices and macro area as the bytes of a profile file; false when the
// keyboard's current profile cannot be read or a read fails.
bool ReadDeviceProfileBytes(std::vector<uint8_t>* bytes) {
    if (GetDeviceProfileIndex() == -1)
        return false;
    try {
        std::array<MatrixBuffer, DEVICE_PROFILE_COUNT> matrices{};
        for (int p = 0; p < DEVICE_PROFILE_COUNT; ++p) {
            if (DeviceReadKeyMatrix(matrices[p].data(), p) != 1)
                return false;
        }
        std::vector<MacroRecord> macros;
        if (!ReadDeviceMacros(&macros))
            return false;

        const DefaultKeyMatrix::Bytes factoryBytes = g_defaultMatrix.Get();
        const size_t matrixSize = std::min<size_t>(g_matrixSize.load(), KEY_MATRIX_BUFFER_SIZE);
        const std::span<const uint8_t> factory(factoryBytes.data(), matrixSize);
        auto image = std::make_unique<ProfileImage>();
        FillProfileHeader(image.get(), static_cast<uint16_t>(macros.size()), 0, 0);
        image->device = kProfileDeviceBlock;
        for (int p = 0; p < kLayerCount; ++p) {
            const std::span<KeyAssignment, kLayerRecordCount> layer(
                image->records + static_cast<size_t>(p) * kLayerRecordCount, kLayerRecordCount);
            if (p < DEVICE_PROFILE_COUNT)
                DecodeKeyMatrix(layer, std::span<const uint8_t>(matrices[p].data(), matrixSize),
                                factory);
            else
                BlankLayer(layer);
        }

        bytes->assign(ProfileFileSize(macros.size(), 0), 0);
        EncodeProfileImage(
            *image, std::span<uint8_t, kProfileImageBytes>(bytes->data(), kProfileImageBytes));
        uint8_t* at = bytes->data() + kProfileImageBytes;
        for (const MacroRecord& macro : macros) {
            EncodeMacroRecord(macro, std::span<uint8_t, kMacroRecordBytes>(at, kMacroRecordBytes));
            at += kMacroRecordBytes;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

ProfileLoadHandlers GetProfileLoadHandlers() {
    return g_loadHandlers;
}

ProfileLoadHandlers SetProfileLoadHandlers(const ProfileLoadHandlers& handlers) {
    const ProfileLoadHandlers previous = g_loadHandlers;
    g_loadHandlers = handlers;
    return previous;
}

int BuildProfileFromDevice(std::u16string_view path) {
    std::vector<uint8_t> bytes;
    if (!ReadDeviceProfileBytes(&bytes))
        return 0;
    return GetProfileFileSystem().WriteWholeFile(path, bytes.data(), bytes.size()) ? 1 : 0;
}

void LoadCurrentProfile(bool keepUnappliedState) {
    EnsureProfileFolder();
    const std::u16string path = GetProfileFilePath();
    std::vector<uint8_t> bytes;
    const bool built = ReadDeviceProfileBytes(&bytes);
    // The keyboard's profile becomes live from memory: a live file that cannot be written (a
    // full disk) must not leave a blank profile that a later Apply would upload.
    if (built)
        GetProfileFileSystem().WriteWholeFile(path, bytes.data(), bytes.size());
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        bool loaded = false;
        if (built) {
            ClearLiveProfile();
            loaded = ReadProfileBytes(bytes) == 1;
        }
        if (!loaded) {
            ClearLiveProfile();
            CreateDefaultProfileFile(u"", 0, true);
        }
        if (g_loadHandlers.refreshKeyButtons)
            g_loadHandlers.refreshKeyButtons();
    }
    if (!keepUnappliedState && g_loadHandlers.clearUnappliedChanges)
        g_loadHandlers.clearUnappliedChanges();
}
