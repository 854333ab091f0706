#include "keyboard/device/device_commands.h"

#include "keyboard/device/command_protocol.h"
#include "keyboard/device/device_thread_context.h"
#include "keyboard/device/keyboard_link.h"
#include "keyboard/program/program_state.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned kEndConfigPauseMs = 10;

// One command with the status check; a successful read copies replyDataSize bytes from byte 8.
int RunCommand(uint8_t command, uint8_t length, uint16_t offset, const uint8_t* data,
               size_t dataSize, uint8_t* replyData, size_t replyDataSize) {
    CommandReport report = BuildCommandReport(command, length, offset, data, dataSize);
    uint8_t reply[COMMAND_REPORT_SIZE] = {};
    size_t count = 0;
    int result =
        DeviceTransact(report.bytes.data(), report.bytes.size(), reply, sizeof reply, &count);
    if (result != 1) {
        return result;
    }
    result = ReplyStatusResult(reply[REPLY_STATUS_OFFSET]);
    if (result == 1 && replyData != nullptr) {
        std::memcpy(replyData, reply + COMMAND_DATA_OFFSET,
                    std::min(replyDataSize, COMMAND_DATA_MAX));
    }
    return result;
}

// Moves total bytes in 56-byte chunks at base + position; the first chunk that fails ends it.
int ChunkedTransfer(uint8_t command, const uint8_t* out, uint8_t* in, size_t total, uint32_t base) {
    if (total == 0) {
        return 1;
    }
    if (base + total - 1 > 0xFFFF) {
        return DEVERR_WRITE;  // beyond what the offset field can name
    }
    for (size_t position = 0; position < total; position += COMMAND_DATA_MAX) {
        size_t chunk = std::min(COMMAND_DATA_MAX, total - position);
        uint16_t offset = static_cast<uint16_t>(base + position);
        int result;
        if (out != nullptr) {
            result = RunCommand(command, static_cast<uint8_t>(chunk), offset, out + position, chunk,
                                nullptr, 0);
        } else {
            result = RunCommand(command, static_cast<uint8_t>(chunk), offset, nullptr, 0,
                                in + position, chunk);
        }
        if (result != 1) {
            return result;
        }
    }
    return 1;
}

bool IsDeviceProfile(int profile) {
    return profile >= 0 && profile < DEVICE_PROFILE_COUNT;
}

}  // namespace

int DeviceBeginConfig() {
    return RunCommand(CMD_BEGIN, 0, 0, nullptr, 0, nullptr, 0);
}

int DeviceEndConfig() {
    if (!g_bDeviceReady.load()) {
        return 0;
    }
    DeviceSleeper().Sleep(kEndConfigPauseMs, nullptr);
    return RunCommand(CMD_END, 0, 0, nullptr, 0, nullptr, 0);
}

int DeviceReadSettings(uint8_t* settings44) {
    if (settings44 == nullptr) {
        return DEVERR_WRITE;
    }
    return RunCommand(CMD_READ_SETTINGS, SETTINGS_BLOCK_SIZE, 0, nullptr, 0, settings44,
                      SETTINGS_BLOCK_SIZE);
}

int DeviceWriteSettings(const uint8_t* settings44) {
    if (settings44 == nullptr) {
        return DEVERR_WRITE;
    }
    return RunCommand(CMD_WRITE_SETTINGS, SETTINGS_BLOCK_SIZE, 0, settings44, SETTINGS_BLOCK_SIZE,
                      nullptr, 0);
}

int DeviceReadData(uint8_t* buffer56, uint8_t length, uint16_t offset) {
    if (buffer56 == nullptr) {
        return DEVERR_WRITE;
    }
    return RunCommand(CMD_READ_DATA, length, offset, nullptr, 0, buffer56, COMMAND_DATA_MAX);
}

int DeviceWriteData(const uint8_t* data, int n, int offset) {
    if (data == nullptr || n < 1 || n > static_cast<int>(COMMAND_DATA_MAX) || offset < 0 ||
        offset > 0xFFFF) {
        return DEVERR_WRITE;
    }
    return RunCommand(CMD_WRITE_DATA, static_cast<uint8_t>(n), static_cast<uint16_t>(offset), data,
                      static_cast<size_t>(n), nullptr, 0);
}

int DeviceReadKeyMatrix(uint8_t* buffer, int profile) {
    if (!IsDeviceProfile(profile)) {
        return DEVERR_BAD_PROFILE;
    }
    if (buffer == nullptr) {
        return DEVERR_WRITE;
    }
    return ChunkedTransfer(CMD_READ_MATRIX, nullptr, buffer, g_matrixSize.load(),
                           KeyMatrixOffset(profile, g_matrixStride.load(), 0));
}

int DeviceWriteKeyMatrix(const uint8_t* buffer, int profile) {
    if (!IsDeviceProfile(profile)) {
        return DEVERR_BAD_PROFILE;
    }
    if (buffer == nullptr) {
        return DEVERR_WRITE;
    }
    return ChunkedTransfer(CMD_WRITE_MATRIX, buffer, nullptr, g_matrixSize.load(),
                           KeyMatrixOffset(profile, g_matrixStride.load(), 0));
}

int DeviceReadMacros(uint8_t* buffer, int size) {
    if (size <= 0) {
        return size == 0 ? 1 : DEVERR_WRITE;
    }
    if (buffer == nullptr) {
        return DEVERR_WRITE;
    }
    return ChunkedTransfer(CMD_READ_MACROS, nullptr, buffer, static_cast<size_t>(size), 0);
}

int DeviceWriteMacros(const uint8_t* buffer, int size) {
    if (size <= 0) {
        return size == 0 ? 1 : DEVERR_WRITE;
    }
    if (buffer == nullptr) {
        return DEVERR_WRITE;
    }
    return ChunkedTransfer(CMD_WRITE_MACROS, buffer, nullptr, static_cast<size_t>(size), 0);
}

int DeviceReadDefaultMatrix(uint8_t* buffer) {
    if (buffer == nullptr) {
        return DEVERR_WRITE;
    }
    size_t size = std::min<size_t>(g_matrixSize.load(), KEY_MATRIX_BUFFER_SIZE);
    return ChunkedTransfer(CMD_READ_DEFAULT_MATRIX, nullptr, buffer, size, 0);
}

int DeviceWriteColors(const uint8_t* data, int n, int led, int profile) {
    const long offset = PerKeyColorOffset(led, profile);
    if (data == nullptr || n < 1 || n > static_cast<int>(COMMAND_DATA_MAX) || offset < 0 ||
        offset > 0xFFFF) {
        return DEVERR_WRITE;
    }
    return RunCommand(CMD_WRITE_COLORS, static_cast<uint8_t>(n), static_cast<uint16_t>(offset),
                      data, static_cast<size_t>(n), nullptr, 0);
}

int GetDeviceProfileIndex() {
    int cached = AppGlobals::nDeviceProfile.load();
    if (cached != -1) {
        return cached;
    }
    uint8_t settings[SETTINGS_BLOCK_SIZE] = {};
    if (DeviceReadSettings(settings) != 1) {
        return -1;
    }
    int profile = settings[SETTINGS_CURRENT_PROFILE];
    if (!IsDeviceProfile(profile)) {
        return -1;  // a keyboard that names no valid profile is treated as unreadable
    }
    AppGlobals::nDeviceProfile.store(profile);
    return profile;
}

int SetDeviceProfileIndex(int profile) {
    if (profile < 0) {
        return 0;
    }
    uint8_t settings[SETTINGS_BLOCK_SIZE] = {};
    int result = DeviceReadSettings(settings);
    if (result != 1) {
        return result;
    }
    settings[SETTINGS_CURRENT_PROFILE] = static_cast<uint8_t>(profile);
    result = DeviceWriteSettings(settings);
    AppGlobals::nDeviceProfile.store(result == 1 ? profile : -1);
    return result;
}

int GetProfileCount() {
    return DEVICE_PROFILE_COUNT;
}
