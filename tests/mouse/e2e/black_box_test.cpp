// The unmodified murion on a real X server with the simulated mouse preloaded in place of the
// HID library (libmurion_hid_stand_in.so): its hidapi calls as the stand-in logs them, across
// a start, status reports from the mouse, an unplug, a replug and SIGTERM.
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(MURION_DIR "/murion");

struct Call {
    double ms = 0;  // since the stand-in was loaded
    QString function;
    int handle = 0;
    QString bytes;
    long result = 0;
    int readsPending = 0;  // hid_close_begin: reads in progress on the handle
};

class BlackBox {
public:
    BlackBox() {
        log_ = dir_.filePath(QStringLiteral("hid.log"));
        fifo_ = dir_.filePath(QStringLiteral("commands"));
        ::mkfifo(QFile::encodeName(fifo_).constData(), 0600);
        // Held open for writing, so that the stand-in's reads never see an end.
        fifoFd_ = ::open(QFile::encodeName(fifo_).constData(), O_RDWR | O_CLOEXEC);
    }
    ~BlackBox() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
        if (fifoFd_ >= 0)
            ::close(fifoFd_);
    }

    bool start(const QString& product) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(MURION_HID_STAND_IN));
        env.insert(QStringLiteral("MURION_HID_LOG"), log_);
        env.insert(QStringLiteral("MURION_HID_COMMANDS"), fifo_);
        env.insert(QStringLiteral("MURION_HID_TABLE"), QStringLiteral(MURION_DIR "/Config.ini"));
        env.insert(QStringLiteral("MURION_HID_PLUG"), product);
        env.insert(QStringLiteral("MURION_HID_POLLING"), QStringLiteral("1"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(kProgram, QStringList());
        return process_.waitForStarted(kLongWaitMs);
    }

    void command(const QString& line) {
        const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
        ASSERT_EQ(::write(fifoFd_, bytes.constData(), size_t(bytes.size())), bytes.size());
    }

    QStringList lines() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    std::vector<Call> calls() const {
        static const QRegularExpression call(QStringLiteral(
            "^(\\S+) \\S+ (hid_\\w+) handle=(-?\\d+)(?: bytes=(\\S+) result=(-?\\d+))?"
            "(?: reads_pending=(\\d+))?$"));
        std::vector<Call> out;
        for (const QString& line : lines()) {
            const QRegularExpressionMatch m = call.match(line);
            if (m.hasMatch())
                out.push_back({m.captured(1).toDouble(), m.captured(2), m.captured(3).toInt(),
                               m.captured(4), m.captured(5).toLong(), m.captured(6).toInt()});
        }
        return out;
    }

    bool logHas(const QString& text) const {
        for (const QString& line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

    QProcess& process() { return process_; }

private:
    QTemporaryDir dir_;
    QString log_, fifo_;
    int fifoFd_ = -1;
    QProcess process_;
};

int count(const std::vector<Call>& calls, const QString& function) {
    int n = 0;
    for (const Call& c : calls)
        n += c.function == function ? 1 : 0;
    return n;
}

// Handles opened and not closed yet, after the calls.
std::set<int> openHandles(const std::vector<Call>& calls) {
    std::set<int> open;
    for (const Call& c : calls) {
        if (c.function == QLatin1String("hid_open_path") && c.result == 0)
            open.insert(c.handle);
        if (c.function == QLatin1String("hid_close"))
            open.erase(c.handle);
    }
    return open;
}

// Calls on a handle after its close (the begin line marks where a close starts).
std::vector<QString> callsAfterClose(const std::vector<Call>& calls) {
    std::set<int> closed;
    std::vector<QString> late;
    for (const Call& c : calls) {
        if (c.function == QLatin1String("hid_close_begin"))
            continue;
        if (closed.count(c.handle) && c.handle > 0)
            late.push_back(c.function + QStringLiteral(" on ") + QString::number(c.handle));
        if (c.function == QLatin1String("hid_close"))
            closed.insert(c.handle);
    }
    return late;
}

// Handles closed while a read was in progress on them.
std::vector<int> closedWithReadPending(const std::vector<Call>& calls) {
    std::vector<int> handles;
    for (const Call& c : calls) {
        if (c.function == QLatin1String("hid_close_begin") && c.readsPending != 0)
            handles.push_back(c.handle);
    }
    return handles;
}

int closes(const std::vector<Call>& calls) {
    return count(calls, QStringLiteral("hid_close_begin"));
}

// The feature reports sent, in order.
std::vector<Call> sentReports(const std::vector<Call>& calls) {
    std::vector<Call> sent;
    for (const Call& c : calls) {
        if (c.function == QLatin1String("hid_send_feature_report"))
            sent.push_back(c);
    }
    return sent;
}

// A logged report as the golden lists spell it: upper-case hex bytes, trailing zeros cut, never
// below the 8-byte header.
std::string reportText(const QString& hex) {
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    int end = int(bytes.size());
    while (end > 8 && bytes[end - 1] == 0)
        --end;
    return bytes.left(end).toHex(' ').toUpper().toStdString();
}

// The reports of a golden list, without its pauses and comments.
std::vector<std::string> goldenReports(const std::string& file) {
    std::vector<std::string> reports;
    // A path rather than a string sum: g++ 12 at -O2 warns (-Warray-bounds) on the sum inlined
    // here.
    std::ifstream in(std::filesystem::path(GOLDEN_DIR) / file);
    for (std::string line; std::getline(in, line);) {
        line.erase(std::min(line.find('#'), line.size()));
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty() && line.rfind("pause", 0) != 0)
            reports.push_back(line);
    }
    return reports;
}

// The main window's top-left corner once it is on screen, centred at scale 1.0.
QPoint shownMainWindow() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QPoint origin((screen->geometry().width() - 999) / 2,
                        (screen->geometry().height() - 640) / 2);
    const QImage background(QStringLiteral(MURION_DIR "/skin/cfgMainback.png"));
    const QImage shown = grabUntil(
        [&](const QImage& shot) {
            return shot.pixel(origin + QPoint(500, 600)) == background.pixel(500, 600);
        },
        kLongWaitMs);
    if (shown.pixel(origin + QPoint(500, 600)) != background.pixel(500, 600))
        return {};
    return origin;
}

// Clicks entry `entry` of the menu that pops up `menuWidth` pixels wide: the entries are the
// bands between the black borders the menu style draws around each one.
bool clickMenuEntry(int menuWidth, int entry) {
    std::array<int, 4> menu{};
    const bool shown = WaitUntil([&] {
        for (const std::array<int, 4>& w : xViewableTopLevels()) {
            if (w[2] == menuWidth) {
                menu = w;
                return true;
            }
        }
        return false;
    });
    if (!shown)
        return false;
    const QRect area(menu[0], menu[1], menu[2], menu[3]);
    std::vector<std::pair<int, int>> bands;  // first row, rows
    const auto bandsFound = [&] {
        const QImage shot = grabScreen(area);
        {
            bands.clear();
            int start = -1;
            for (int y = 0; y <= shot.height(); ++y) {
                const bool border = y == shot.height() || qRed(shot.pixel(3, y)) == 0;
                if (!border && start < 0)
                    start = y;
                if (border && start >= 0) {
                    if (y - start >= 4)
                        bands.emplace_back(start, y - start);
                    start = -1;
                }
            }
            return int(bands.size()) > entry;
        }
    };
    if (!WaitUntil(bandsFound))
        return false;
    const auto [top, rows] = bands[size_t(entry)];
    return xTestClick(area.x() + area.width() / 2, area.y() + top + rows / 2);
}

// The product's own settings file, where its current on-board profile is kept.
QString productConfig(const QString& product) {
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ZARVEX Gaming Mouse/") +
           product + QStringLiteral("/Config.ini");
}

TEST(MurionBlackBox, StartStatusReportsUnplugReplugAndTerminate) {
    BlackBox box;
    ASSERT_TRUE(box.start(QStringLiteral("X418")));
    // Opened, both readers in their reads: the three handles and two blocking modes set.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<Call> calls = box.calls();
        return openHandles(calls).size() == 3 && count(calls, "hid_set_nonblocking") == 2;
    }));
    EXPECT_EQ(count(box.calls(), "hid_send_feature_report"), 0) << "nothing is sent at start";
    EXPECT_EQ(count(box.calls(), "hid_write"), 0);
    // The device nodes are not hidraw nodes: nothing names one of the machine's.
    EXPECT_FALSE(box.logHas(QStringLiteral("/dev/hidraw")));

    // The mouse switched to its second profile: stored, nothing sent back.
    box.command(QStringLiteral("input report 08 01 01 00 00 00 00 00"));
    ASSERT_TRUE(WaitUntil([&] {
        return QSettings(productConfig(QStringLiteral("X418")), QSettings::IniFormat)
                   .value(QStringLiteral("Config/ProfileID"))
                   .toInt() == 1;
    })) << "the status report did not reach the program";
    EXPECT_TRUE(box.logHas(QStringLiteral("bytes=0801010000000000")));
    EXPECT_EQ(count(box.calls(), "hid_send_feature_report"), 0) << "a status report is answered";

    // Apply, clicked on the shown window (centred, scale 1.0): one batch, and in it the current
    // on-board profile the mouse reported, index 1, written at 0x002C.
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPoint origin((screen->geometry().width() - 999) / 2,
                        (screen->geometry().height() - 640) / 2);
    const QImage background(QStringLiteral(MURION_DIR "/skin/cfgMainback.png"));
    const QImage shown = grabUntil(
        [&](const QImage& shot) {
            return shot.pixel(origin + QPoint(500, 600)) == background.pixel(500, 600);
        },
        kLongWaitMs);
    ASSERT_EQ(shown.pixel(origin + QPoint(500, 600)), background.pixel(500, 600))
        << "no main window on screen";
    ASSERT_TRUE(xTestClick(origin.x() + 597 + 38, origin.y() + 563 + 15));
    const auto sent = [&](const QString& start) {
        int n = 0;
        for (const Call& c : box.calls()) {
            if (c.function == QLatin1String("hid_send_feature_report") && c.bytes.startsWith(start))
                ++n;
        }
        return n;
    };
    ASSERT_TRUE(WaitUntil([&] { return sent(QStringLiteral("02f501")) == 1; }))
        << "the batch did not end";
    EXPECT_EQ(sent(QStringLiteral("02f500")), 1);
    EXPECT_EQ(sent(QStringLiteral("02f32c00020000000100")), 1)
        << "the batch does not write profile index 1";

    // A report that fails in the middle of the next Apply: the program goes on and answers.
    box.command(QStringLiteral("fail next report"));
    ASSERT_TRUE(WaitUntil([&] { return box.logHas(QStringLiteral("-> failing report")); }));
    ASSERT_TRUE(xTestClick(origin.x() + 597 + 38, origin.y() + 563 + 15));
    ASSERT_TRUE(WaitUntil([&] {
        for (const Call& c : box.calls()) {
            if (c.function == QLatin1String("hid_send_feature_report") && c.result < 0)
                return true;
        }
        return false;
    })) << "the failing report was not sent";

    // Unplugged: every handle closed, none with a read pending or used after its close.
    box.command(QStringLiteral("unplug X418"));
    ASSERT_TRUE(WaitUntil([&] { return openHandles(box.calls()).empty(); }));
    // Plugged again: the poller sees it and the program opens it anew.
    box.command(QStringLiteral("plug X418"));
    ASSERT_TRUE(WaitUntil([&] { return openHandles(box.calls()).size() == 3; }));

    ASSERT_EQ(::kill(static_cast<pid_t>(box.process().processId()), SIGTERM), 0);
    ASSERT_TRUE(box.process().waitForFinished(kLongWaitMs));
    EXPECT_EQ(box.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(box.process().exitCode(), 0);

    const std::vector<Call> calls = box.calls();
    EXPECT_TRUE(openHandles(calls).empty()) << "a handle was left open at the end";
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().function, QStringLiteral("hid_exit")) << "hid_exit comes last";
    EXPECT_EQ(callsAfterClose(calls), std::vector<QString>());
    EXPECT_GE(closes(calls), 6) << "the unplug's and the end's closes";
    EXPECT_EQ(closedWithReadPending(calls), std::vector<int>());
    EXPECT_FALSE(box.logHas(QStringLiteral(" violation "))) << box.lines().join('\n').toStdString();
}

// On a fresh start with the product's defaults: Apply sends the batch of its golden list, the
// "Mode 3" entry clicked in the Mode menu the profile switch with its pause, and an effect
// picked in the LIGHTING page's menu the lighting reports at once.
TEST(MurionBlackBox, ApplyModeMenuAndLightingEffectOnFreshDefaults) {
    BlackBox box;
    ASSERT_TRUE(box.start(QStringLiteral("6247 3325")));
    ASSERT_TRUE(WaitUntil([&] { return openHandles(box.calls()).size() == 3; }));
    const QPoint origin = shownMainWindow();
    ASSERT_FALSE(origin.isNull()) << "no main window on screen";
    const size_t windows = xViewableTopLevels().size();
    EXPECT_TRUE(sentReports(box.calls()).empty()) << "nothing is sent at start";

    // Apply: one batch, report for report the golden list of the defaults.
    ASSERT_TRUE(xTestClick(origin.x() + 597 + 38, origin.y() + 563 + 15));
    const auto batchEnded = [&] {
        for (const Call& c : sentReports(box.calls())) {
            if (c.bytes.startsWith(QLatin1String("02f501")))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(WaitUntil(batchEnded)) << "the batch did not end";
    // The progress dialog gone, the window takes clicks again.
    ASSERT_TRUE(WaitUntil([&] { return xViewableTopLevels().size() == windows; }));
    std::vector<std::string> batch;
    for (const Call& c : sentReports(box.calls()))
        batch.push_back(reportText(c.bytes));
    EXPECT_EQ(batch, goldenReports("6247_3325.txt"));
    const auto lighting = [](const QString& hex) {
        const QByteArray r = QByteArray::fromHex(hex.toLatin1());
        const int address = quint8(r[2]) | (quint8(r[3]) << 8);
        return r.size() > 4 && quint8(r[1]) == 0xF3 && address >= 0x0446 && address < 0x0478;
    };
    int lightingWrites = 0;
    for (const Call& c : sentReports(box.calls()))
        lightingWrites += lighting(c.bytes) ? 1 : 0;
    ASSERT_GT(lightingWrites, 1);

    // "Mode 3": [2, 0] at 0x002C, apply 0x01, a pause of at least 100 ms, then the rest.
    size_t before = sentReports(box.calls()).size();
    ASSERT_TRUE(xTestClick(origin.x() + 68 + 75, origin.y() + 213 + 14));
    ASSERT_TRUE(clickMenuEntry(152, 2)) << "no Mode menu with a third entry";
    const auto sentSince = [&](size_t first) {
        const std::vector<Call> sent = sentReports(box.calls());
        return std::vector<Call>(sent.begin() + long(std::min(first, sent.size())), sent.end());
    };
    const auto appliesOf = [](const std::vector<Call>& sent) {
        std::vector<int> flags;
        for (const Call& c : sent) {
            if (c.bytes.startsWith(QLatin1String("02f102")))
                flags.push_back(c.bytes.mid(6, 2).toInt(nullptr, 16));
        }
        return flags;
    };
    ASSERT_TRUE(WaitUntil([&] { return appliesOf(sentSince(before)).size() >= 6; }));
    std::vector<Call> mode = sentSince(before);
    EXPECT_EQ(appliesOf(mode), (std::vector<int>{0x01, 0x04, 0x01, 0x02, 0x08, 0x10}));
    ASSERT_GE(mode.size(), 3u);
    EXPECT_EQ(reportText(mode[0].bytes), "02 F3 2C 00 02 00 00 00 02");
    EXPECT_EQ(reportText(mode[1].bytes), "02 F1 02 01 00 00 00 00");
    EXPECT_EQ(reportText(mode[2].bytes), "02 F1 02 04 00 00 00 00");
    EXPECT_GE(mode[2].ms - mode[1].ms, 100.0) << "the pause after the profile switch";
    for (const Call& c : mode)
        EXPECT_GE(c.result, 0) << c.bytes.toStdString();

    // An effect picked: the lighting header and records, apply 0x04, the current profile at
    // 0x002C, and no batch.
    before = sentReports(box.calls()).size();
    ASSERT_TRUE(xTestClick(origin.x() + 285 + 20 + 88, origin.y() + 342 + 40 + 10));
    ASSERT_TRUE(clickMenuEntry(175, 1)) << "no effect menu with a second entry";
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<Call> sent = sentSince(before);
        return !sent.empty() && sent.back().bytes.startsWith(QLatin1String("02f32c00"));
    }));
    const std::vector<Call> led = sentSince(before);
    ASSERT_EQ(led.size(), size_t(lightingWrites) + 2);
    EXPECT_EQ(reportText(led.front().bytes).substr(0, 11), "02 F3 46 04");
    for (size_t i = 0; i < size_t(lightingWrites); ++i)
        EXPECT_TRUE(lighting(led[i].bytes)) << led[i].bytes.toStdString();
    EXPECT_EQ(reportText(led[size_t(lightingWrites)].bytes), "02 F1 02 04 00 00 00 00");
    EXPECT_EQ(reportText(led.back().bytes), "02 F3 2C 00 02 00 00 00 02");

    ASSERT_EQ(::kill(static_cast<pid_t>(box.process().processId()), SIGTERM), 0);
    ASSERT_TRUE(box.process().waitForFinished(kLongWaitMs));
    const std::vector<Call> calls = box.calls();
    EXPECT_TRUE(openHandles(calls).empty());
    EXPECT_GE(closes(calls), 3);
    EXPECT_EQ(closedWithReadPending(calls), std::vector<int>());
    EXPECT_FALSE(box.logHas(QStringLiteral(" violation "))) << box.lines().join('\n').toStdString();
}

}  // namespace
