#include "sim/keyboard/keyboard_firmware.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

constexpr uint8_t kDefaultMacroUnits = 32;

bool IsDataWrite(uint8_t command) {
    return command == FW_WRITE_DATA || command == FW_WRITE_MATRIX || command == FW_WRITE_MACROS ||
           command == FW_WRITE_COLORS;
}

bool IsKnownCommand(uint8_t command) {
    switch (command) {
        case FW_BEGIN:
        case FW_END:
        case FW_READ_SETTINGS:
        case FW_WRITE_SETTINGS:
        case FW_READ_DATA:
        case FW_WRITE_DATA:
        case FW_READ_MATRIX:
        case FW_WRITE_MATRIX:
        case FW_READ_MACROS:
        case FW_WRITE_MACROS:
        case FW_READ_DEFAULT_MATRIX:
        case FW_WRITE_COLORS:
            return true;
        default:
            return false;
    }
}

}  // namespace

const KeyboardVariantInfo& VariantInfo(KeyboardVariant variant) {
    for (const auto& info : kKeyboardVariants) {
        if (info.variant == variant) {
            return info;
        }
    }
    return kKeyboardVariants[0];
}

uint16_t ReportChecksum(std::span<const uint8_t> report) {
    uint16_t sum = 0;
    for (size_t i = 3; i < report.size() && i < kReportSize; ++i) {
        sum = static_cast<uint16_t>(sum + report[i]);
    }
    return sum;
}

std::span<const uint8_t> ExchangeRecord::Data() const {
    if (report.size() <= 8) {
        return {};
    }
    size_t n = std::min<size_t>(length, report.size() - 8);
    return std::span<const uint8_t>(report).subspan(8, n);
}

std::vector<uint8_t> FactoryKeyMatrix(KeyboardVariant variant) {
    struct Entry {
        uint8_t type, b1, b2;
    };
    auto key = [](uint8_t usage) { return Entry{2, 2, usage}; };
    auto mod = [](uint8_t bit) { return Entry{2, 1, bit}; };
    auto extra = [](uint8_t n) { return Entry{6, 0xA2, n}; };
    const Entry fn{0, 0, 0};

    std::vector<Entry> entries;
    auto keys = [&](std::initializer_list<uint8_t> usages) {
        for (uint8_t u : usages) {
            entries.push_back(key(u));
        }
    };
    // Row by row, as the keys sit on the board; each row starts with an extra key.
    entries.push_back(extra(1));
    keys({0x29, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47,
          0x48});
    entries.push_back(extra(2));
    keys({0x35, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
          0x2D, 0x2E, 0x2A, 0x49, 0x4A, 0x4B, 0x53, 0x54, 0x55, 0x56});
    entries.push_back(extra(3));
    keys({0x2B, 0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13,
          0x2F, 0x30, 0x31, 0x4C, 0x4D, 0x4E, 0x5F, 0x60, 0x61, 0x57});
    entries.push_back(extra(4));
    keys({0x39, 0x04, 0x16, 0x07, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x33, 0x34, 0x28, 0x5C, 0x5D,
          0x5E});
    entries.push_back(extra(5));
    entries.push_back(mod(0x02));
    keys({0x64, 0x1D, 0x1B, 0x06, 0x19, 0x05, 0x11, 0x10, 0x36, 0x37, 0x38, 0x87});
    entries.push_back(mod(0x20));
    keys({0x52, 0x59, 0x5A, 0x5B, 0x58});
    entries.push_back(extra(6));
    entries.push_back(mod(0x01));
    entries.push_back(mod(0x08));
    entries.push_back(mod(0x04));
    keys({0x2C});
    entries.push_back(mod(0x40));
    entries.push_back(mod(0x80));
    entries.push_back(fn);
    keys({0x65});
    entries.push_back(mod(0x10));
    keys({0x50, 0x51, 0x4F, 0x62, 0x63});
    entries.push_back(extra(7));
    entries.push_back(extra(8));
    entries.push_back(extra(9));

    const auto& info = VariantInfo(variant);
    std::vector<uint8_t> matrix(info.matrixSize, 0);
    for (size_t i = 0; i < entries.size() && (i + 1) * 3 <= 378; ++i) {
        matrix[i * 3] = entries[i].type;
        matrix[i * 3 + 1] = entries[i].b1;
        matrix[i * 3 + 2] = entries[i].b2;
    }
    if (info.matrixSize >= 384) {
        const uint8_t tail[6] = {0x07, 0x5A, 0xA5, 0x07, 0xC3, 0x3C};
        std::memcpy(matrix.data() + 378, tail, sizeof tail);
    }
    return matrix;
}

std::array<uint8_t, kSettingsSize> DefaultSettings(KeyboardVariant variant) {
    std::array<uint8_t, kSettingsSize> s{};
    const uint8_t opaque[8] = {0x5A, 0xC3, 0x01, 0x7E, 0x10, 0x20, 0x40, 0x80};
    std::memcpy(s.data(), opaque, sizeof opaque);
    if (variant == KeyboardVariant::Pid5000) {
        s[0] = 0x6B;
    }
    s[8] = 0x08;  // firmware 0x0108
    s[9] = 0x01;
    s[10] = 0;
    s[11] = kDefaultMacroUnits;
    uint8_t slot = 12;
    for (uint8_t code = 1; code <= 20; ++code) {
        if (code != 19) {
            s[slot++] = code;
        }
    }
    return s;
}

KeyboardFirmware::KeyboardFirmware(KeyboardVariant variant) : info_(VariantInfo(variant)) {
    mem_.settings = DefaultSettings(variant);
    mem_.lighting.assign(kLightingAreaSize, 0);
    const uint8_t record[8] = {0x01, 0x05, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    for (int p = 0; p < kProfileCount; ++p) {
        std::memcpy(mem_.lighting.data() + p * kLightingRecordSize, record, sizeof record);
    }
    mem_.colors.assign(kProfileCount * kColorTableSize, 0);
    mem_.factory = FactoryKeyMatrix(variant);
    mem_.matrices.assign(kProfileCount * info_.matrixStride, 0);
    for (int p = 0; p < kProfileCount; ++p) {
        std::copy(mem_.factory.begin(), mem_.factory.end(),
                  mem_.matrices.begin() + p * info_.matrixStride);
    }
    mem_.macros.assign(size_t(kDefaultMacroUnits) * 128, 0xFF);
}

std::vector<uint8_t>* KeyboardFirmware::AreaFor(Memory& mem, uint8_t command) {
    switch (command) {
        case FW_READ_DATA:
        case FW_WRITE_DATA:
            return &mem.lighting;
        case FW_READ_MATRIX:
        case FW_WRITE_MATRIX:
            return &mem.matrices;
        case FW_READ_MACROS:
        case FW_WRITE_MACROS:
            return &mem.macros;
        case FW_READ_DEFAULT_MATRIX:
            return &mem.factory;
        case FW_WRITE_COLORS:
            return &mem.colors;
        default:
            return nullptr;
    }
}

KeyboardFirmware::Memory& KeyboardFirmware::WriteTarget() {
    return staged_ ? *staged_ : mem_;
}

// Carries out one well-formed report; returns the status, the reply data already in place.
std::optional<uint8_t> KeyboardFirmware::Execute(const ExchangeRecord& rec,
                                                 std::span<const uint8_t> data, Report& reply) {
    const uint8_t cmd = rec.command;
    const size_t len = rec.length;
    const size_t off = rec.offset;

    switch (cmd) {
        case FW_BEGIN:
            inBatch_ = true;
            if (commitAtEnd_ && !staged_) {
                staged_ = mem_;
            }
            return successStatus_;
        case FW_END:
            inBatch_ = false;
            if (staged_) {
                mem_ = std::move(*staged_);
                staged_.reset();
            }
            return successStatus_;
        case FW_READ_SETTINGS:
            if (off + len > kSettingsSize) {
                return kStatusError;
            }
            std::memcpy(reply.data() + 8, mem_.settings.data() + off, len);
            return successStatus_;
        case FW_WRITE_SETTINGS: {
            if (off != 0 || len != kSettingsSize || data[10] >= kProfileCount) {
                return kStatusError;
            }
            // The host may change the opaque head and the current profile; version, macro space
            // and the effect list belong to the firmware.
            Memory& target = WriteTarget();
            std::memcpy(target.settings.data(), data.data(), 8);
            target.settings[10] = data[10];
            if (&target != &mem_) {
                std::memcpy(mem_.settings.data(), data.data(), 8);
                mem_.settings[10] = data[10];
            }
            return successStatus_;
        }
        default:
            break;
    }

    std::vector<uint8_t>* area = AreaFor(mem_, cmd);
    if (area == nullptr) {
        return kStatusError;
    }
    if (off + len > area->size()) {
        return kStatusError;
    }
    if (IsDataWrite(cmd)) {
        if (strict_ && !inBatch_) {
            return kStatusError;
        }
        std::vector<uint8_t>* target = AreaFor(WriteTarget(), cmd);
        std::copy(data.begin(), data.begin() + len, target->begin() + off);
        return successStatus_;
    }
    // Reads: the lighting read always carries a full chunk.
    size_t n = cmd == FW_READ_DATA ? std::min(kMaxChunk, area->size() - off) : len;
    std::copy(area->begin() + off, area->begin() + off + n, reply.begin() + 8);
    return successStatus_;
}

FirmwareResponse KeyboardFirmware::HandleOutputReport(std::span<const uint8_t> report) {
    std::lock_guard<std::mutex> lock(mutex_);
    ExchangeRecord rec;
    rec.seq = seq_++;
    rec.thread = std::this_thread::get_id();
    rec.time = std::chrono::steady_clock::now();
    rec.report.assign(report.begin(), report.end());
    rec.inBatch = inBatch_;

    FirmwareResponse response;
    auto unplug = unplugAt_.find(rec.seq);
    if (unplug != unplugAt_.end()) {
        response.unplugBeforeReply = !unplug->second;
        response.unplugAfterReply = unplug->second;
        unplugAt_.erase(unplug);
    }
    if (response.unplugBeforeReply) {
        log_.push_back(std::move(rec));
        return response;
    }

    // A report that is not a whole command report of id 4 is not answered.
    if (report.size() < kReportSize || report[0] != kCommandReportId) {
        log_.push_back(std::move(rec));
        return response;
    }
    Report padded{};
    std::copy(report.begin(), report.begin() + kReportSize, padded.begin());
    rec.command = padded[3];
    rec.length = padded[4];
    rec.offset = static_cast<uint16_t>(padded[5] | (padded[6] << 8));
    rec.checksumOk = ReportChecksum(padded) == (padded[1] | (padded[2] << 8));

    Report reply{};
    reply[0] = kCommandReportId;
    reply[3] = rec.command;
    reply[4] = rec.length;
    reply[5] = padded[5];
    reply[6] = padded[6];

    std::optional<uint8_t> status;
    auto forced = statusAt_.find(rec.seq);
    auto forcedCmd = statusFor_.find(rec.command);
    if (forced != statusAt_.end()) {
        status = forced->second;
        statusAt_.erase(forced);
    } else if (forcedCmd != statusFor_.end()) {
        status = forcedCmd->second.status;
        if (forcedCmd->second.remaining > 0 && --forcedCmd->second.remaining == 0) {
            statusFor_.erase(forcedCmd);
        }
    } else if (!rec.checksumOk) {
        status = badChecksumStatus_;
    } else if (!IsKnownCommand(rec.command) || rec.length > kMaxChunk) {
        status = kStatusError;
    } else {
        status = Execute(rec, std::span<const uint8_t>(padded).subspan(8), reply);
    }
    reply[7] = *status;
    uint16_t sum = ReportChecksum(reply);
    reply[1] = static_cast<uint8_t>(sum & 0xFF);
    reply[2] = static_cast<uint8_t>(sum >> 8);
    rec.status = status;

    bool drop = false;
    if (dropNext_ > 0) {
        --dropNext_;
        drop = true;
    }
    auto dropAt = std::find(dropAt_.begin(), dropAt_.end(), rec.seq);
    if (dropAt != dropAt_.end()) {
        dropAt_.erase(dropAt);
        drop = true;
    }
    if (drop) {
        rec.replyDropped = true;
    } else {
        if (corruptNext_) {
            corruptNext_(reply);
            corruptNext_ = nullptr;
        }
        response.reply = reply;
        response.delay = latency_;
        if (delayNext_) {
            response.delay = *delayNext_;
            delayNext_.reset();
        }
    }
    log_.push_back(std::move(rec));
    return response;
}

std::array<uint8_t, kSettingsSize> KeyboardFirmware::Settings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mem_.settings;
}

void KeyboardFirmware::SetSettings(const std::array<uint8_t, kSettingsSize>& settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    mem_.settings = settings;
    mem_.macros.resize(size_t(settings[11]) * 128, 0xFF);
}

uint16_t KeyboardFirmware::FirmwareVersion() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<uint16_t>(mem_.settings[8] | (mem_.settings[9] << 8));
}

void KeyboardFirmware::SetFirmwareVersion(uint16_t version) {
    std::lock_guard<std::mutex> lock(mutex_);
    mem_.settings[8] = static_cast<uint8_t>(version & 0xFF);
    mem_.settings[9] = static_cast<uint8_t>(version >> 8);
}

int KeyboardFirmware::CurrentProfile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mem_.settings[10];
}

void KeyboardFirmware::SetCurrentProfile(int profile) {
    std::lock_guard<std::mutex> lock(mutex_);
    mem_.settings[10] = static_cast<uint8_t>(std::clamp(profile, 0, kProfileCount - 1));
}

void KeyboardFirmware::SetMacroUnits(uint8_t units) {
    std::lock_guard<std::mutex> lock(mutex_);
    mem_.settings[11] = units;
    mem_.macros.resize(size_t(units) * 128, 0xFF);
}

size_t KeyboardFirmware::MacroAreaSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mem_.macros.size();
}

std::vector<uint8_t> KeyboardFirmware::LightingArea() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mem_.lighting;
}

std::vector<uint8_t> KeyboardFirmware::LightingRecord(int profile) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto begin = mem_.lighting.begin() + std::clamp(profile, 0, kProfileCount - 1) *
                                             static_cast<ptrdiff_t>(kLightingRecordSize);
    return std::vector<uint8_t>(begin, begin + kLightingRecordSize);
}

void KeyboardFirmware::SetLightingRecord(int profile, std::span<const uint8_t> record) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = std::min(record.size(), kLightingRecordSize);
    std::copy(record.begin(), record.begin() + n,
              mem_.lighting.begin() + std::clamp(profile, 0, kProfileCount - 1) *
                                          static_cast<ptrdiff_t>(kLightingRecordSize));
}

std::vector<uint8_t> KeyboardFirmware::ColorTable(int profile) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto begin = mem_.colors.begin() + std::clamp(profile, 0, kProfileCount - 1) *
                                           static_cast<ptrdiff_t>(kColorTableSize);
    return std::vector<uint8_t>(begin, begin + kColorTableSize);
}

std::vector<uint8_t> KeyboardFirmware::KeyMatrix(int profile) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto begin = mem_.matrices.begin() + std::clamp(profile, 0, kProfileCount - 1) *
                                             static_cast<ptrdiff_t>(info_.matrixStride);
    return std::vector<uint8_t>(begin, begin + info_.matrixStride);
}

void KeyboardFirmware::SetKeyMatrix(int profile, std::span<const uint8_t> matrix) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = std::min(matrix.size(), info_.matrixStride);
    std::copy(matrix.begin(), matrix.begin() + n,
              mem_.matrices.begin() + std::clamp(profile, 0, kProfileCount - 1) *
                                          static_cast<ptrdiff_t>(info_.matrixStride));
}

std::vector<uint8_t> KeyboardFirmware::FactoryMatrix() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mem_.factory;
}

void KeyboardFirmware::SetFactoryMatrix(std::span<const uint8_t> matrix) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = std::min(matrix.size(), mem_.factory.size());
    std::copy(matrix.begin(), matrix.begin() + n, mem_.factory.begin());
}

std::vector<uint8_t> KeyboardFirmware::MacroArea() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mem_.macros;
}

void KeyboardFirmware::SetMacroArea(std::span<const uint8_t> bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = std::min(bytes.size(), mem_.macros.size());
    std::copy(bytes.begin(), bytes.begin() + n, mem_.macros.begin());
}

bool KeyboardFirmware::InBatch() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inBatch_;
}

void KeyboardFirmware::SetSuccessStatus(uint8_t status) {
    std::lock_guard<std::mutex> lock(mutex_);
    successStatus_ = status;
}

void KeyboardFirmware::SetBadChecksumStatus(uint8_t status) {
    std::lock_guard<std::mutex> lock(mutex_);
    badChecksumStatus_ = status;
}

void KeyboardFirmware::SetStrictBatches(bool strict) {
    std::lock_guard<std::mutex> lock(mutex_);
    strict_ = strict;
}

void KeyboardFirmware::SetCommitAtEnd(bool commit) {
    std::lock_guard<std::mutex> lock(mutex_);
    commitAtEnd_ = commit;
}

void KeyboardFirmware::SetReplyLatency(std::chrono::milliseconds latency) {
    std::lock_guard<std::mutex> lock(mutex_);
    latency_ = latency;
}

void KeyboardFirmware::DropReplies(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    dropNext_ = std::max(0, n);
}

void KeyboardFirmware::DropReplyAt(uint64_t seq) {
    std::lock_guard<std::mutex> lock(mutex_);
    dropAt_.push_back(seq);
}

void KeyboardFirmware::DelayNextReply(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    delayNext_ = delay;
}

void KeyboardFirmware::AnswerStatusAt(uint64_t seq, uint8_t status) {
    std::lock_guard<std::mutex> lock(mutex_);
    statusAt_[seq] = status;
}

void KeyboardFirmware::AnswerStatusFor(uint8_t command, uint8_t status, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (times == 0) {
        statusFor_.erase(command);
        return;
    }
    statusFor_[command] = StatusOverride{status, times};
}

void KeyboardFirmware::CorruptNextReply(std::function<void(Report&)> corrupt) {
    std::lock_guard<std::mutex> lock(mutex_);
    corruptNext_ = std::move(corrupt);
}

void KeyboardFirmware::UnplugAt(uint64_t seq, bool afterReply) {
    std::lock_guard<std::mutex> lock(mutex_);
    unplugAt_[seq] = afterReply;
}

void KeyboardFirmware::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    dropNext_ = 0;
    dropAt_.clear();
    delayNext_.reset();
    statusAt_.clear();
    statusFor_.clear();
    corruptNext_ = nullptr;
    unplugAt_.clear();
}

std::vector<ExchangeRecord> KeyboardFirmware::Exchanges() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

std::vector<ExchangeRecord> KeyboardFirmware::ExchangesSince(uint64_t seq) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ExchangeRecord> out;
    for (const ExchangeRecord& rec : log_) {
        if (rec.seq >= seq) {
            out.push_back(rec);
        }
    }
    return out;
}

uint64_t KeyboardFirmware::ExchangeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seq_;
}

void KeyboardFirmware::ClearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

}  // namespace sim
