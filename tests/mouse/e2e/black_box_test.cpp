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

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>

namespace {

const QString kProgram = QStringLiteral(MURION_DIR "/murion");

struct Call {
    QString function;
    int handle = 0;
    QString bytes;
    long result = 0;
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
            "^\\S+ \\S+ (hid_\\w+) handle=(-?\\d+)(?: bytes=(\\S+) result=(-?\\d+))?$"));
        std::vector<Call> out;
        for (const QString& line : lines()) {
            const QRegularExpressionMatch m = call.match(line);
            if (m.hasMatch())
                out.push_back(
                    {m.captured(1), m.captured(2).toInt(), m.captured(3), m.captured(4).toLong()});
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
    EXPECT_FALSE(box.logHas(QStringLiteral(" violation "))) << box.lines().join('\n').toStdString();
}

}  // namespace
