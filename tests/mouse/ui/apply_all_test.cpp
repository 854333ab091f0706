// Saving and sending everything inside the modal progress dialog, started by the progress thread
// or by the dialog's own timer, against the simulated mouse.
#include "mouse/device/default_settings.h"
#include "mouse/device/memory_map.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/sensor_encoding.h"
#include "mouse/ui/run_apply_all.h"
#include "mouse/ui/vel_process_dialog.h"
#include "tests/mouse/ui/page_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

#include <chrono>

namespace {

VelProcessDialog* openProgressDialog() {
    return qobject_cast<VelProcessDialog*>(QApplication::activeModalWidget());
}

// Rejects a progress dialog that is still open after 20 s, so that a dialog that never closes
// fails the test instead of hanging it.
class HangGuard {
public:
    HangGuard() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (VelProcessDialog* dialog = openProgressDialog()) {
                ADD_FAILURE() << "the progress dialog did not close by itself";
                dialog->reject();
            }
        });
        timer_.start(20000);
    }

private:
    QTimer timer_;
};

class ApplyAllTest : public PageTest {
protected:
    // Product defaults, with stage 2 of profile 3 moved, for a freshly opened mouse.
    void openWithDefaults(const QString& product) {
        openMouse(product);
        setDefaultSettings(&LiveSettings);
        LiveSettings.profiles[2].DPI_INFO[1].x = 33;
        LiveSettings.profiles[2].DPI_INFO[1].y = 44;
    }
    // Where each pause came: the bar of the open progress dialog then, -1 without one.
    std::vector<std::pair<int, int>> barAtPauses;
    void watchPauses() {
        pauses.onPause = [this](int ms) {
            const VelProcessDialog* dialog = openProgressDialog();
            barAtPauses.emplace_back(ms, dialog ? dialog->progressBar()->value() : -1);
        };
    }
};

TEST_F(ApplyAllTest, SavesAndSendsInsideTheDialogAndLeavesTheWindowFree) {
    openWithDefaults(QStringLiteral("X427-RGB"));
    watchPauses();
    {
        HangGuard guard;
        runApplyAll();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Sent: one whole batch, and the moved stage inside it.
    EXPECT_EQ(mouse->batchBegins(), 1);
    EXPECT_EQ(mouse->batchEnds(), 1);
    EXPECT_FALSE(mouse->inBatch());
    const std::uint16_t address = stageRecordAddress(2, 1);
    const StageRegisters x = encodeStage(33, 3325, StageAxis::X);
    const StageRegisters y = encodeStage(44, 3325, StageAxis::Y);
    EXPECT_EQ(mouse->bytes(address, 5),
              (std::vector<std::uint8_t>{1, x.reg, x.mode, y.reg, y.mode}));
    const std::vector<simmouse::LoggedReport> sent = mouse->acceptedFeatureReports();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.front().bytes[1], 0xF5);
    EXPECT_EQ(sent.front().bytes[2], 0x00);
    EXPECT_EQ(sent.back().bytes[1], 0xF5);
    EXPECT_EQ(sent.back().bytes[2], 0x01);
    EXPECT_EQ(DeviceSettings, LiveSettings);

    // Saved: the profile file of profile 3 holds the moved stage.
    MouseProfile saved;
    loadProfileFile(&saved, LiveSettings.profileNames[2]);
    EXPECT_EQ(saved.DPI_INFO[1], LiveSettings.profiles[2].DPI_INFO[1]);

    // Every pause came inside the dialog: the senders' at 50, then the two 10 ms waits at 80
    // and 100.
    ASSERT_GE(barAtPauses.size(), 3u);
    for (size_t i = 0; i + 2 < barAtPauses.size(); ++i)
        EXPECT_EQ(barAtPauses[i].second, 50) << i;
    EXPECT_EQ(barAtPauses[barAtPauses.size() - 2], std::make_pair(10, 80));
    EXPECT_EQ(barAtPauses.back(), std::make_pair(10, 100));
}

TEST_F(ApplyAllTest, DialogClosesByItselfWhenNothingReachesTheMouse) {
    const char* const cases[] = {"every report fails", "no mouse open"};
    for (const char* what : cases) {
        SCOPED_TRACE(what);
        openWithDefaults(QStringLiteral("X418"));
        const bool noMouse = std::string(what) == "no mouse open";
        if (noMouse) {
            hid_close(FeatureDeviceHandle);
            FeatureDeviceHandle = nullptr;
        } else {
            mouse->failReportsFrom(0);
        }
        debugLines().clear();
        {
            HangGuard guard;
            runApplyAll();
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(mouse->acceptedFeatureReports().size(), 0u);
        if (!noMouse) {
            EXPECT_GT(mouse->log().size(), 1u);
            EXPECT_TRUE(
                debugLines().filter(QStringLiteral("Unable to send a feature report.")).size() > 0);
        }
        // The settings are saved all the same.
        MouseProfile saved;
        loadProfileFile(&saved, LiveSettings.profileNames[2]);
        EXPECT_EQ(saved.DPI_INFO[1].x, 33u);
        if (FeatureDeviceHandle)
            hid_close(FeatureDeviceHandle);
        FeatureDeviceHandle = nullptr;
        simmouse::reset();
    }
}

TEST_F(ApplyAllTest, ScheduledWorkStartsAfterAHundredMillisecondsAndCloses) {
    openWithDefaults(QStringLiteral("X418"));
    VelProcessDialog dialog;
    const auto start = std::chrono::steady_clock::now();
    dialog.ScheduleUpdate();
    int result = -1;
    {
        HangGuard guard;
        result = dialog.exec();
    }
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.progressBar()->value(), 100);
    const std::vector<simmouse::LoggedReport> sent = mouse->acceptedFeatureReports();
    ASSERT_FALSE(sent.empty());
    EXPECT_GE(sent.front().time - start, std::chrono::milliseconds(100));
    EXPECT_EQ(mouse->batchEnds(), 1);
}

TEST_F(ApplyAllTest, TheWorkWaitsUntilTheDialogIsOnTheScreen) {
    // It holds the GUI thread until it ends: started before the window system shows the
    // dialog, it would leave the dialog blank throughout.
    openWithDefaults(QStringLiteral("X418"));
    VelProcessDialog dialog;
    dialog.slotProcessDlg();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(dialog.progressBar()->value(), 15);
    EXPECT_EQ(mouse->batchBegins(), 0) << "sent before the dialog was shown";
    int result = -1;
    {
        HangGuard guard;
        result = dialog.exec();
    }
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.progressBar()->value(), 100);
    EXPECT_EQ(mouse->batchEnds(), 1);
}

}  // namespace
