// The firmware check's pauses: one before its box and one after an OK, before the updater
// starts, both through the sleeper the device threads were started with.
#include "keyboard/app/firmware_prompt.h"

#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_constants.h"
#include "tests/keyboard/device/device_threads_fixture.h"
#include "tests/support/keyboard/scripted_message_box_service.h"
#include "tests/support/pump_until.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kPromptPauseMs = 10;

class FirmwarePromptPauses : public DeviceThreadsFixture {
protected:
    void SetUp() override {
        DeviceThreadsFixture::SetUp();
        previousBoxes_ = SetMessageBoxService(&boxes);
        // A recording updater under the updater's name in the program folder's Help/.
        const QString help = QDir::homePath() + QStringLiteral("/klavion/Help/");
        QDir().mkpath(help);
        QFile f(help + QString::fromStdU16String(kUpdaterFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n").arg(updaterLog).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override {
        DeviceThreadsFixture::TearDown();
        SetMessageBoxService(previousBoxes_);
    }

    QString ReadUpdaterLog() const {
        QFile f(updaterLog);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // What this thread's prompt pauses found when they began.
    struct AtPause {
        size_t boxes;
        bool updaterStarted;
        bool operator==(const AtPause&) const = default;
    };

    ScriptedMessageBoxService boxes;
    MessageBoxService* previousBoxes_ = nullptr;
    const QString updaterLog = QDir::homePath() + QStringLiteral("/updater.log");
};

TEST_F(FirmwarePromptPauses, OneBeforeTheBoxAndOneBeforeTheUpdaterOrNoneWithoutAPrompt) {
    struct Case {
        const char* name;
        uint16_t firmware;
        std::vector<AtPause> pauses;
    };
    const Case cases[] = {
        {"0x0107: the prompt, OK", 0x0107, {{0, false}, {1, false}}},
        {"0x0108: no prompt", 0x0108, {}},
    };
    // The hook outlives the test body: the threads may still pause while a failed assertion
    // ends it.
    const std::thread::id self = std::this_thread::get_id();
    auto seen = std::make_shared<std::vector<AtPause>>();
    sleeper_.SetBeforePause([this, self, seen](unsigned ms) {
        if (std::this_thread::get_id() == self && ms == kPromptPauseMs)
            seen->push_back({boxes.Calls().size(), QFile::exists(updaterLog)});
    });
    Plug();
    Start(/*startInTray=*/true);
    ASSERT_TRUE(WaitForEntry(Op::TrayIcon, TRAY_ICON_KEYBOARD)) << "the keyboard was attached";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(updaterLog);
        Firmware().SetFirmwareVersion(c.firmware);
        const size_t boxesBefore = boxes.Calls().size();
        const size_t pausesBefore = sleeper_.Count(kPromptPauseMs, self);
        seen->clear();
        if (!c.pauses.empty())
            boxes.QueueAnswer(IDOK);

        CheckFirmwareVersion();
        for (AtPause& p : *seen)
            p.boxes -= boxesBefore;
        EXPECT_EQ(*seen, c.pauses);
        EXPECT_EQ(sleeper_.Count(kPromptPauseMs, self) - pausesBefore, c.pauses.size());
        if (!c.pauses.empty()) {
            EXPECT_TRUE(PumpUntil([&] { return ReadUpdaterLog() == "Im Upgrade\n"; }))
                << ReadUpdaterLog().toStdString();
        } else {
            EXPECT_EQ(boxes.Calls().size(), boxesBefore);
        }
    }
}

}  // namespace
