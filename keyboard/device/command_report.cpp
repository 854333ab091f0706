#include "keyboard/device/command_report.h"

#include <algorithm>
#include <cstring>

const std::array<uint8_t, FACTORY_LIGHTING_RECORD_SIZE> kFactoryLightingRecord = {
    0x01, 0x05, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};

uint16_t CommandReportChecksum(const uint8_t* report64) {
    uint16_t sum = 0;
    for (size_t i = 3; i < COMMAND_REPORT_SIZE; ++i) {
        sum = static_cast<uint16_t>(sum + report64[i]);
    }
    return sum;
}

CommandReport BuildCommandReport(uint8_t command, uint8_t length, uint16_t offset,
                                 const uint8_t* data, size_t dataSize) {
    CommandReport report;
    auto& b = report.bytes;
    b[0] = COMMAND_REPORT_ID;
    b[3] = command;
    b[4] = length;
    b[5] = static_cast<uint8_t>(offset & 0xFF);
    b[6] = static_cast<uint8_t>(offset >> 8);
    if (data != nullptr && dataSize > 0) {
        std::memcpy(b.data() + COMMAND_DATA_OFFSET, data, std::min(dataSize, COMMAND_DATA_MAX));
    }
    uint16_t sum = CommandReportChecksum(b.data());
    b[1] = static_cast<uint8_t>(sum & 0xFF);
    b[2] = static_cast<uint8_t>(sum >> 8);
    return report;
}

int ReplyStatusResult(uint8_t status) {
    if (status == REPLY_STATUS_FF) {
        return DEVERR_STATUS_FF;
    }
    if (status == REPLY_STATUS_FE) {
        return DEVERR_STATUS_FE;
    }
    return 1;
}
