// Set-up of the reader tests: a plugged simulated mouse opened as "KADRIX", the simulated
// desktop installed, protocol pauses written into the desktop's log (and not waited), and helpers
// that run the readers and wait for what they do.
#pragma once

#include "mouse/device/hid_read_threads.h"
#include "tests/mouse/device/debug_lines.h"
#include "tests/mouse/device/hid_fixture.h"
#include "tests/mouse/device/logging_pauser.h"
#include "tests/support/mouse/desktop_doubles.h"
#include "tests/support/pump_until.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A reader whose end ThreadSanitizer can see. QThread::wait synchronises through Qt's own mutex,
// which ThreadSanitizer does not see in a Qt library built without it; the thread's finished
// signal, handled on the reader's thread after run has returned, leaves a mark under a std::mutex
// that join waits for after QThread::wait.
template <typename Reader>
class Tracked : public Reader {
public:
    Tracked() {
        QObject::connect(
            this, &QThread::started, this,
            [this] {
                std::lock_guard lock(m_);
                ended_ = false;
            },
            Qt::DirectConnection);
        QObject::connect(
            this, &QThread::finished, this,
            [this] {
                // Notified under the lock: join's caller may destroy the reader right after.
                std::lock_guard lock(m_);
                ended_ = true;
                wake_.notify_all();
            },
            Qt::DirectConnection);
    }
    // QThread::wait, then the mark of the run's end; false when either takes longer than the
    // milliseconds.
    bool join(int milliseconds = 5000) {
        if (!this->wait(milliseconds))
            return false;
        std::unique_lock lock(m_);
        return wake_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [this] { return ended_; });
    }

private:
    std::mutex m_;
    std::condition_variable wake_;
    bool ended_ = false;
};

// The signals of a status reader as they reach the GUI thread: "profile 2", "dpi 3", "rate 1",
// "light 4 16"; a signal handled on another thread is written as "wrong thread".
class StatusSignals {
public:
    explicit StatusSignals(VelHidReadThread2& reader) {
        QObject::connect(&reader, &VelHidReadThread2::RefreshProfile, &context_,
                         [this](quint8 v) { add("profile " + std::to_string(v)); });
        QObject::connect(&reader, &VelHidReadThread2::RefreshDPIStage, &context_,
                         [this](quint8 v) { add("dpi " + std::to_string(v)); });
        QObject::connect(&reader, &VelHidReadThread2::RefreshPollRate, &context_,
                         [this](quint8 v) { add("rate " + std::to_string(v)); });
        QObject::connect(&reader, &VelHidReadThread2::RefreshLightModeSignal, &context_,
                         [this](quint8 a, quint8 b) {
                             add("light " + std::to_string(a) + " " + std::to_string(b));
                         });
    }
    std::vector<std::string> seen() const { return seen_; }

private:
    void add(std::string what) {
        seen_.push_back(QThread::currentThread() == context_.thread() ? std::move(what)
                                                                      : "wrong thread");
    }
    QObject context_;
    std::vector<std::string> seen_;  // GUI thread only
};

class ReaderTest : public HidTest {
protected:
    void SetUp() override {
        HidTest::SetUp();
        previousPauser_ = setProtocolPauser(&pauser);
        mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
        loadAndEnumerate({TableRow{}});
        OpenDevice("KADRIX");
        ASSERT_NE(InputDeviceHandle, nullptr);
        ASSERT_NE(StatusDeviceHandle, nullptr);
    }
    void TearDown() override {
        stopReaders();
        setProtocolPauser(previousPauser_);
        HidTest::TearDown();
    }

    // Stops both readers (those that exist) and waits for their run to return.
    void stopReaders() {
        if (pcReader)
            pcReader->Stop();
        if (statusReader)
            statusReader->Stop();
        if (pcReader) {
            EXPECT_TRUE(pcReader->join());
        }
        if (statusReader) {
            EXPECT_TRUE(statusReader->join());
        }
    }
    Tracked<VelHidReadThread>& startPcReader() {
        pcReader = std::make_unique<Tracked<VelHidReadThread>>();
        pcReader->start();
        return *pcReader;
    }
    Tracked<VelHidReadThread2>& startStatusReader() {
        statusReader = std::make_unique<Tracked<VelHidReadThread2>>();
        signals_ = std::make_unique<StatusSignals>(*statusReader);
        statusReader->start();
        return *statusReader;
    }
    std::vector<std::string> statusSignals() const {
        return signals_ ? signals_->seen() : std::vector<std::string>{};
    }
    // Waits until the log holds the text `count` times.
    bool waitForEvent(const std::string& text, size_t count = 1) {
        return PumpUntil([&] {
            const auto texts = desktop.log.texts();
            return static_cast<size_t>(std::count(texts.begin(), texts.end(), text)) >= count;
        });
    }
    bool waitForSignal(const std::string& text) {
        return PumpUntil([&] {
            const auto s = statusSignals();
            return std::find(s.begin(), s.end(), text) != s.end();
        });
    }
    // Waits until the readers have made `more` further read calls.
    bool waitForReads(int more) {
        const int target = simmouse::counters().readCalls + more;
        return PumpUntil([&] { return simmouse::counters().readCalls >= target; });
    }

    DebugLines debug;
    testdesktop::Installed desktop;
    LoggingPauser pauser{desktop.log};
    std::shared_ptr<simmouse::Device> mouse;
    std::unique_ptr<Tracked<VelHidReadThread>> pcReader;
    std::unique_ptr<Tracked<VelHidReadThread2>> statusReader;

private:
    Pauser* previousPauser_ = nullptr;
    std::unique_ptr<StatusSignals> signals_;
};
