// Profile files from anyone: the input is a profile file's text. The direct reader and the
// screen take every input, QSettings (screened) one in 32; none may crash, the screen's refused
// lines lie in the text and leave none behind them, and when the direct reader takes the file,
// QSettings reads the same profile. A profile built from the input and written over the file
// (either way, one input in 2,048) reads back equal.
#include "mouse/device/profile_file.h"
#include "mouse/device/profile_file_ways.h"
#include "tests/support/fuzz_check.h"
#include "tests/support/fuzz_sample.h"
#include "tests/support/mouse/screen_fuzz_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t word() {
        return uint32_t(byte()) << 24 | uint32_t(byte()) << 16 | byte() << 8 | byte();
    }
    QString text() {
        QString out;
        for (int i = 0, n = byte() % 9; i < n; ++i) {
            const uint8_t b = byte();
            out += b < 0xE0 ? QChar(b) : QChar(ushort(byte() << 8 | byte()));
        }
        return out;
    }
    QColor colour() {
        const uint8_t kind = byte() % 4;
        if (kind == 0)
            return QColor();
        return QColor(byte(), byte(), byte(), kind == 1 ? 255 : byte());
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

MouseProfile profileFrom(Bytes& in) {
    MouseProfile p;
    p.pollrate = in.byte();
    p.dpi = in.byte();
    p.LedMode = in.byte();
    for (DpiInfo& stage : p.DPI_INFO) {
        stage.used = in.byte();
        stage.xy = in.word();
        stage.x = in.word();
    }
    p.mousespeed = in.byte();
    p.acee = in.byte();
    for (int b = 0; b < kButtonCount; b += 7) {
        ButtonInfo& info = p.BUTTON_INFO[b];
        info.ID = int32_t(in.word());
        info.Fun = int32_t(in.word());
        info.Res4 = in.byte();
        info.macroname = in.text();
        info.KeyInfo[b % kKeyInfoCount] = {in.byte(), in.byte(), in.byte()};
    }
    p.ProfileName = in.text();
    p.ProfilePath = in.text();
    for (LedModeInfo& led : p.LED_MODE) {
        led.RGB = in.colour();
        led.h = int32_t(in.word());
        led.breath = int32_t(in.byte());
    }
    return p;
}

QString g_path;

// Names the first field in which two profiles differ, for the report of a failed check.
void describeDifference(const MouseProfile& a, const MouseProfile& b) {
    for (int m = 0; m < kLedModeCount; ++m) {
        if (!(a.LED_MODE[m] == b.LED_MODE[m]))
            std::fprintf(stderr, "LED_MODE[%d]: %s %d/%d vs %s %d/%d\n", m,
                         qPrintable(a.LED_MODE[m].RGB.name(QColor::HexArgb)),
                         a.LED_MODE[m].RGB.spec(), a.LED_MODE[m].h,
                         qPrintable(b.LED_MODE[m].RGB.name(QColor::HexArgb)),
                         b.LED_MODE[m].RGB.spec(), b.LED_MODE[m].h);
    }
    for (int i = 0; i < kButtonCount; ++i) {
        if (!(a.BUTTON_INFO[i] == b.BUTTON_INFO[i]))
            std::fprintf(stderr, "BUTTON_INFO[%d] differs (macro \"%s\" vs \"%s\")\n", i,
                         qPrintable(a.BUTTON_INFO[i].macroname),
                         qPrintable(b.BUTTON_INFO[i].macroname));
    }
    if (a.ProfileName != b.ProfileName || a.ProfilePath != b.ProfilePath)
        std::fprintf(stderr, "names differ\n");
}

void checkSame(const MouseProfile& a, const MouseProfile& b, int line = __builtin_LINE()) {
    if (!(a == b))
        describeDifference(a, b);
    check(a == b, line);
}

// Which of the costly checks an input runs.
struct Share {
    bool settings;  // the QSettings read against the direct one
    int writer;     // 1: the direct writer, 2: QSettings, else no write
};

Share shareOf(const uint8_t* data, size_t size) {
    // QSettings (what loadProfile reads a file with that the direct reader leaves) costs some
    // ten times the direct reader and the screen: one input in 32 is read through it too. A
    // write (and the reads of the whole file after it) costs some thousand times the reads of an
    // input: one input in 2,048 writes, one way or the other.
    const std::uint64_t hash = fuzzInputHash(data, size);
    return {hash % 32 == 0, int((hash >> 8) & 4095)};
}

void runInput(const uint8_t* data, size_t size, Share share) {
    {
        QFile file(g_path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    MouseProfile direct;
    const bool taken = loadProfileText(&direct, g_path);
    checkScreen(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)),
                anyValueKind);
    if (share.settings) {
        MouseProfile viaSettings;
        loadProfileSettings(&viaSettings, g_path);
        if (taken)
            checkSame(direct, viaSettings);
    }
    if (share.writer != 1 && share.writer != 2)
        return;
    Bytes in(data, size);
    const MouseProfile written = profileFrom(in);
    MouseProfile back;
    if (share.writer == 1)
        saveProfile(written, g_path);
    else
        saveProfileSettings(written, g_path);
    loadProfile(0, &back, g_path);
    checkSame(back, written);
    loadProfileSettings(&back, g_path);
    checkSame(back, written);
    QFile::remove(g_path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/ms-profile-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/ms-profile-fuzz-XXXXXX"));
    g_path = folder.path() + QStringLiteral("/Fuzz.prof");
    // Every check once, on a file the direct reader takes and on one with a refused line, so that
    // what the code makes once (key tables, Qt's caches and loggers) exists before the first
    // input: an input whose allocations outnumber its frees costs libFuzzer a leak check.
    const QByteArray taken =
        "[PROFILE]\npollrate=1\nProfileName=P\nBUTTON_INFO_3_macroname=m\n"
        "LedMode\\LED_MODE_0_RGB=#ff0000\n";
    const QByteArray refused = taken + "dpi=@Variant(\\0)\n";
    for (const QByteArray& text : {taken, refused})
        for (int writer : {1, 2})
            runInput(reinterpret_cast<const uint8_t*>(text.constData()), size_t(text.size()),
                     {true, writer});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runInput(data, size, shareOf(data, size));
    return 0;
}
