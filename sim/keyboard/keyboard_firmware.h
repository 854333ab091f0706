#pragma once

// Byte-level model of the keyboard's firmware behind its command collection: it decodes each
// 64-byte command report, checks it, answers with a status byte and keeps the memory areas that
// the commands move. Fault knobs let a test lose, delay or corrupt a reply, force a status or
// schedule an unplug; every exchange is logged. The model is thread-safe: writers on several
// threads and a test thread inspecting it may meet.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace sim {

// The two hardware variants of the keyboard. They differ by USB ids and by the key-matrix size
// and the distance between the three profiles' matrices.
enum class KeyboardVariant { Pid5004, Pid5000 };

struct KeyboardVariantInfo {
    KeyboardVariant variant;
    uint16_t vendorId;
    uint16_t productId;
    size_t matrixSize;
    size_t matrixStride;
};

inline constexpr KeyboardVariantInfo kKeyboardVariants[] = {
    {KeyboardVariant::Pid5004, 0x0C45, 0x5004, 378, 378},
    {KeyboardVariant::Pid5000, 0x320F, 0x5000, 384, 512},
};

const KeyboardVariantInfo& VariantInfo(KeyboardVariant variant);

inline constexpr size_t kReportSize = 64;
inline constexpr uint8_t kCommandReportId = 4;
inline constexpr uint8_t kConsumerReportId = 3;
inline constexpr size_t kMaxChunk = 56;
inline constexpr size_t kSettingsSize = 44;
inline constexpr size_t kLightingRecordSize = 42;
inline constexpr size_t kLightingAreaSize = 4 * kLightingRecordSize;
inline constexpr size_t kColorTableSize = 512;
inline constexpr int kProfileCount = 3;

using Report = std::array<uint8_t, kReportSize>;

// Commands the firmware understands (the host's numbering).
enum FirmwareCommand : uint8_t {
    FW_BEGIN = 1,
    FW_END = 2,
    FW_READ_SETTINGS = 3,
    FW_WRITE_SETTINGS = 4,
    FW_READ_DATA = 5,
    FW_WRITE_DATA = 6,
    FW_READ_MATRIX = 7,
    FW_WRITE_MATRIX = 8,
    FW_READ_MACROS = 9,
    FW_WRITE_MACROS = 10,
    FW_READ_DEFAULT_MATRIX = 15,
    FW_WRITE_COLORS = 17,
};

inline constexpr uint8_t kStatusError = 0xFF;
inline constexpr uint8_t kStatusBadChecksum = 0xFE;

// Sum of bytes 3 to 63, as the host computes it.
uint16_t ReportChecksum(std::span<const uint8_t> report);

// One command report as the keyboard received it, with what it did about it.
struct ExchangeRecord {
    uint64_t seq = 0;        // 0-based number of the exchange
    std::thread::id thread;  // thread that wrote the report
    std::chrono::steady_clock::time_point time;
    std::vector<uint8_t> report;  // the bytes as written (report id first)
    uint8_t command = 0;
    uint8_t length = 0;
    uint16_t offset = 0;
    bool checksumOk = false;
    bool inBatch = false;           // a begin was open when the report arrived
    std::optional<uint8_t> status;  // status answered; none when no reply was produced
    bool replyDropped = false;      // a reply was made but lost on purpose

    std::span<const uint8_t> Data() const;  // the data bytes 8 .. 8 + length
};

// What the device around the firmware must do with one reply.
struct FirmwareResponse {
    std::optional<Report> reply;         // none: nothing is sent back
    std::chrono::milliseconds delay{0};  // hold the reply this long
    bool unplugBeforeReply = false;      // vanish instead of answering
    bool unplugAfterReply = false;       // answer, then vanish
};

class KeyboardFirmware {
public:
    explicit KeyboardFirmware(KeyboardVariant variant);

    KeyboardVariant Variant() const { return info_.variant; }
    const KeyboardVariantInfo& Info() const { return info_; }

    // Handles one output report of the command collection.
    FirmwareResponse HandleOutputReport(std::span<const uint8_t> report);

    // --- memory, as a test sets it up or inspects it ---------------------------------------
    std::array<uint8_t, kSettingsSize> Settings() const;
    void SetSettings(const std::array<uint8_t, kSettingsSize>& settings);
    uint16_t FirmwareVersion() const;
    void SetFirmwareVersion(uint16_t version);
    int CurrentProfile() const;
    void SetCurrentProfile(int profile);
    // Macro space in units of 128 bytes; resizes the macro area (contents kept where they fit).
    void SetMacroUnits(uint8_t units);
    size_t MacroAreaSize() const;

    std::vector<uint8_t> LightingArea() const;
    std::vector<uint8_t> LightingRecord(int profile) const;
    void SetLightingRecord(int profile, std::span<const uint8_t> record);
    std::vector<uint8_t> ColorTable(int profile) const;
    std::vector<uint8_t> KeyMatrix(int profile) const;  // matrixStride bytes
    void SetKeyMatrix(int profile, std::span<const uint8_t> matrix);
    std::vector<uint8_t> FactoryMatrix() const;  // matrixSize bytes
    void SetFactoryMatrix(std::span<const uint8_t> matrix);
    std::vector<uint8_t> MacroArea() const;
    void SetMacroArea(std::span<const uint8_t> bytes);  // from offset 0, the rest kept
    bool InBatch() const;

    // --- behaviour switches -------------------------------------------------------------------
    // Status of a successful command (0x00 and 0x01 both mean success to the host).
    void SetSuccessStatus(uint8_t status);
    // Status answered to a report whose checksum is wrong.
    void SetBadChecksumStatus(uint8_t status);
    // Strict: a data write (6, 8, 10, 17) outside a begin/end batch is refused with 0xFF.
    void SetStrictBatches(bool strict);
    // Commit at end: data writes of a batch take effect only when its end arrives.
    void SetCommitAtEnd(bool commit);
    // Delay of every reply (0: answer at once).
    void SetReplyLatency(std::chrono::milliseconds latency);

    // --- faults --------------------------------------------------------------------------------
    // The next n replies are lost (the commands still take effect).
    void DropReplies(int n);
    // The reply to exchange seq is lost.
    void DropReplyAt(uint64_t seq);
    // The next reply is held back this long (long enough, it arrives after the host gave up).
    void DelayNextReply(std::chrono::milliseconds delay);
    // Exchange seq is answered with this status, and the command does not take effect.
    void AnswerStatusAt(uint64_t seq, uint8_t status);
    // The next `times` reports of this command (every one when times < 0) get this status and do
    // not take effect.
    void AnswerStatusFor(uint8_t command, uint8_t status, int times = -1);
    // The next reply is passed through this function before it leaves.
    void CorruptNextReply(std::function<void(Report&)> corrupt);
    // At exchange seq the keyboard is unplugged: before answering, or just after.
    void UnplugAt(uint64_t seq, bool afterReply);
    // Drops every scheduled fault.
    void ClearFaults();

    // --- observation ---------------------------------------------------------------------------
    std::vector<ExchangeRecord> Exchanges() const;
    // Exchanges numbered seq and later (ExchangeCount() taken before a step marks its start).
    std::vector<ExchangeRecord> ExchangesSince(uint64_t seq) const;
    uint64_t ExchangeCount() const;
    void ClearLog();

private:
    struct Memory {
        std::array<uint8_t, kSettingsSize> settings{};
        std::vector<uint8_t> lighting;
        std::vector<uint8_t> colors;
        std::vector<uint8_t> matrices;
        std::vector<uint8_t> factory;
        std::vector<uint8_t> macros;
    };

    struct StatusOverride {
        uint8_t status;
        int remaining;  // < 0: forever
    };

    std::optional<uint8_t> Execute(const ExchangeRecord& rec, std::span<const uint8_t> data,
                                   Report& reply);
    std::vector<uint8_t>* AreaFor(Memory& mem, uint8_t command);
    Memory& WriteTarget();

    const KeyboardVariantInfo& info_;
    mutable std::mutex mutex_;
    Memory mem_;
    std::optional<Memory> staged_;  // commit-at-end batch in progress
    bool inBatch_ = false;

    uint8_t successStatus_ = 0x00;
    uint8_t badChecksumStatus_ = kStatusBadChecksum;
    bool strict_ = false;
    bool commitAtEnd_ = false;
    std::chrono::milliseconds latency_{0};

    int dropNext_ = 0;
    std::vector<uint64_t> dropAt_;
    std::optional<std::chrono::milliseconds> delayNext_;
    std::map<uint64_t, uint8_t> statusAt_;
    std::map<uint8_t, StatusOverride> statusFor_;
    std::function<void(Report&)> corruptNext_;
    std::map<uint64_t, bool> unplugAt_;

    std::vector<ExchangeRecord> log_;
    uint64_t seq_ = 0;
};

// A realistic factory key matrix for a variant: keyboard usages for the ordinary keys, modifier
// bits for the eight modifiers, the nine extra keys, an empty entry for Fn; the 0x320F/0x5000
// variant's two entries beyond the common 126 carry distinctive bytes.
std::vector<uint8_t> FactoryKeyMatrix(KeyboardVariant variant);

// The settings block a keyboard of this variant reports after power-up.
std::array<uint8_t, kSettingsSize> DefaultSettings(KeyboardVariant variant);

}  // namespace sim
