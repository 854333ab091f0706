// Apply with its progress picture, what runs it, the default button and the backup, in the main
// dialog over the simulated keyboard.
#include "keyboard/app/program_resources.h"
#include "keyboard/platform/system/files.h"
#include "tests/keyboard/app/apply_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kind = ProgressWatch::Kind;

TEST_F(ApplyTest, NothingToApplyShowsThePictureForTheDelayAndWritesNothing) {
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND) {
        ASSERT_FALSE(dlg.IsDirty());
        const Bytes file = ReadBytes(GetProfileFilePath());
        ProgressWatch watch(dlg);
        const uint64_t mark = Mark();
        Click(dlg, IDC_APPLY);
        ASSERT_TRUE(watch.WaitForHides(1));
        ASSERT_GE(watch.events.size(), 2u);
        const auto& shown = watch.events.front();
        const auto& hidden = watch.events.back();
        EXPECT_EQ(shown.kind, Kind::Show);
        EXPECT_EQ(hidden.kind, Kind::Hide);
        EXPECT_GE(hidden.ms - shown.ms, qint64{PROGRESS_HIDE_DELAY_MS} - 1);
        EXPECT_FALSE(dlg.ProgressPicture().IsWindowVisible());
        EXPECT_TRUE(CommandsSince(mark).empty());
        EXPECT_EQ(ReadBytes(GetProfileFilePath()), file);
    });
}

TEST_F(ApplyTest, ChangesGoInOneBatchToFileAndKeyboardAndClearTheFlag) {
    Plug(1);
    Run([&](CKelvrinDlg& dlg, HWND) {
        const Bytes before = Firmware().KeyMatrix(1);
        const Bytes other = Firmware().KeyMatrix(0);
        DisableKey(dlg, 1, 0);
        ASSERT_TRUE(ApplyEnabled(dlg));
        const uint64_t mark = Mark();
        Click(dlg, IDC_APPLY);
        const std::vector<uint8_t> commands = CommandsSince(mark);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.front(), sim::FW_BEGIN);
        EXPECT_EQ(commands.back(), sim::FW_END);
        EXPECT_EQ(CountOf(commands, sim::FW_BEGIN), 1u);
        EXPECT_EQ(CountOf(commands, sim::FW_END), 1u);
        EXPECT_GE(CountOf(commands, sim::FW_WRITE_MACROS), 1u);
        EXPECT_GE(CountOf(commands, sim::FW_WRITE_MATRIX), 1u);
        EXPECT_NE(Firmware().KeyMatrix(1), before) << "the disabled key did not reach profile 1";
        EXPECT_EQ(Firmware().KeyMatrix(0), other) << "a profile other than the current one";
        EXPECT_FALSE(dlg.IsDirty());
        EXPECT_FALSE(ApplyEnabled(dlg));
        const Bytes file = ReadBytes(GetProfileFilePath());
        const size_t at = RecordAt(512 + KeyCodeToIndex(g_keyList[0]));
        ASSERT_GT(file.size(), at + 1);
        EXPECT_EQ(file[at] | file[at + 1] << 8, ASSIGN_DISABLED) << "the file was not saved";
    });
}

TEST_F(ApplyTest, ARefusedUploadKeepsTheChangesAndOkKeepsTheWindowShown) {
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); }));
        DisableKey(dlg, 0, 3);
        Firmware().AnswerStatusFor(sim::FW_WRITE_MATRIX, sim::kStatusError);
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.IsDirty());
        EXPECT_TRUE(ApplyEnabled(dlg));
        EXPECT_TRUE(IsWindowVisible(hwnd)) << "OK hid the window with the changes unapplied";
        Firmware().ClearFaults();
        Firmware().AnswerStatusFor(sim::FW_WRITE_MATRIX, 0, 0);
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.IsDirty());
        EXPECT_FALSE(IsWindowVisible(hwnd));
    });
}

// OK and Cancel reach the main dialog's own OnOK and OnCancel through the dialog's command
// routing: OK applies and hides, Cancel puts the window away (minimised here, where no tray
// icon shows) and keeps the changes; neither ends the dialog.
TEST_F(ApplyTest, OkAppliesAndHidesCancelPutsAwayAndKeepsTheChangesNeitherEndsTheDialog) {
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); }));
        DisableKey(dlg, 0, 4);
        uint64_t mark = Mark();
        Click(dlg, IDCANCEL);
        EXPECT_TRUE(dlg.IsIconic());
        EXPECT_TRUE(dlg.IsDirty()) << "Cancel dropped or applied the changes";
        EXPECT_EQ(CountOf(CommandsSince(mark), sim::FW_WRITE_MATRIX), 0u);
        EXPECT_TRUE(IsWindow(hwnd));
        ShowWindow(hwnd, SW_SHOW);
        mark = Mark();
        Click(dlg, IDOK);
        EXPECT_FALSE(IsWindowVisible(hwnd));
        EXPECT_FALSE(dlg.IsDirty());
        EXPECT_GE(CountOf(CommandsSince(mark), sim::FW_WRITE_MATRIX), 1u);
        EXPECT_TRUE(IsWindow(hwnd)) << "OK or Cancel ended the dialog";
    });
}

TEST_F(ApplyTest, AnUnplugDuringApplyKeepsTheEditsThroughTheReplugForOneClickToWrite) {
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND) {
        // The batch's reports, from an Apply that runs through.
        DisableKey(dlg, 0, 1);
        uint64_t mark = Mark();
        Click(dlg, IDC_APPLY);
        ASSERT_FALSE(dlg.IsDirty());
        const std::vector<uint8_t> batch = CommandsSince(mark);
        ASSERT_GE(batch.size(), 4u);
        ASSERT_EQ(batch.front(), sim::FW_BEGIN);
        ASSERT_EQ(batch.back(), sim::FW_END);
        for (size_t k = 0; k < batch.size(); ++k) {
            SCOPED_TRACE("unplugged at report " + std::to_string(k));
            const int key = 2 + static_cast<int>(k);
            DisableKey(dlg, 0, key);
            const size_t boxesBefore = boxes.Calls().size();
            mark = Mark();
            Firmware().UnplugAt(mark + k, false);
            Click(dlg, IDC_APPLY);
            // The reports before the unplug were the batch's.
            const std::vector<sim::ExchangeRecord> cut = Firmware().ExchangesSince(mark);
            ASSERT_GE(cut.size(), k);
            for (size_t i = 0; i < k; ++i)
                EXPECT_EQ(cut[i].command, batch[i]) << "report " << i;
            EXPECT_TRUE(dlg.IsDirty());
            ASSERT_TRUE(
                PumpUntil([] { return !AppGlobals::bKeyboardAttached.load(); }, kLongWaitMs));
            ASSERT_NE(keyboard->Replug(bus), nullptr);
            ASSERT_TRUE(
                PumpUntil([] { return AppGlobals::bKeyboardAttached.load() != 0; }, kLongWaitMs));
            ASSERT_TRUE(PumpUntil([&] { return boxes.Calls().size() > boxesBefore; }));
            EXPECT_EQ(boxes.Calls().back().text, kApplyUnplugged);
            EXPECT_TRUE(dlg.IsDirty());
            EXPECT_TRUE(ApplyEnabled(dlg));
            {
                std::lock_guard<std::recursive_mutex> lock(g_csProfile);
                ASSERT_NE(g_profile.image, nullptr);
                EXPECT_EQ(KeyRecord(0, key).kind, ASSIGN_DISABLED) << "the edit was lost";
            }
            const Bytes file = ReadBytes(GetProfileFilePath());
            const size_t at = RecordAt(KeyCodeToIndex(g_keyList[key]));
            ASSERT_GT(file.size(), at + 1);
            EXPECT_EQ(file[at] | file[at + 1] << 8, ASSIGN_DISABLED) << "the live file lost it";

            mark = Mark();
            Click(dlg, IDC_APPLY);
            EXPECT_FALSE(dlg.IsDirty());
            EXPECT_FALSE(ApplyEnabled(dlg));
            EXPECT_EQ(CommandsSince(mark), batch) << "one click wrote the whole batch";
        }
        // Once written, an attach reads the keyboard again, and says nothing.
        const size_t boxesAfter = boxes.Calls().size();
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            KeyRecord(0, 2) = KeyAssignment{};  // an edit never applied, dropped by the attach
        }
        keyboard->Unplug();
        ASSERT_TRUE(PumpUntil([] { return !AppGlobals::bKeyboardAttached.load(); }, kLongWaitMs));
        ASSERT_NE(keyboard->Replug(bus), nullptr);
        ASSERT_TRUE(
            PumpUntil([] { return AppGlobals::bKeyboardAttached.load() != 0; }, kLongWaitMs));
        EXPECT_EQ(boxes.Calls().size(), boxesAfter);
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        ASSERT_NE(g_profile.image, nullptr);
        for (int key = 2; key < 2 + static_cast<int>(batch.size()); ++key)
            EXPECT_EQ(KeyRecord(0, key).kind, ASSIGN_DISABLED) << "the keyboard holds key " << key;
    });
}

TEST_F(ApplyTest, OkATimeChangeAndTheYesOfAProfileSwitchRunApply) {
    struct Case {
        const char* what;
        std::function<void(ScriptedMessageBoxService&, CKelvrinDlg&, HWND)> trigger;
    };
    const Case cases[] = {
        {"OK", [](ScriptedMessageBoxService&, CKelvrinDlg& dlg, HWND) { Click(dlg, IDOK); }},
        {"WM_TIMECHANGE",
         [](ScriptedMessageBoxService&, CKelvrinDlg& dlg, HWND hwnd) {
             PostMessage(hwnd, WM_TIMECHANGE, 0, 0);
             EXPECT_TRUE(PumpUntil([&] { return !dlg.IsDirty(); }));
         }},
        {"Yes of SelectProfile",
         [](ScriptedMessageBoxService& boxes, CKelvrinDlg& dlg, HWND) {
             boxes.QueueAnswer(IDYES);
             EXPECT_EQ(SelectProfile(dlg.ProfileDialog(), 2), 1);
         }},
    };
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            DisableKey(dlg, 0, 5);
            const uint64_t mark = Mark();
            c.trigger(boxes, dlg, hwnd);
            EXPECT_FALSE(dlg.IsDirty());
            uint64_t matrixSeq = 0;
            uint64_t switchSeq = 0;
            size_t batches = 0;
            for (const sim::ExchangeRecord& e : Firmware().ExchangesSince(mark)) {
                if (e.command == sim::FW_WRITE_MATRIX && matrixSeq == 0)
                    matrixSeq = e.seq;
                if (e.command == sim::FW_WRITE_SETTINGS && switchSeq == 0)
                    switchSeq = e.seq;
                batches += e.command == sim::FW_BEGIN;
            }
            EXPECT_NE(matrixSeq, 0u) << "nothing applied";
            EXPECT_EQ(batches, 1u);
            if (switchSeq != 0) {
                EXPECT_LT(matrixSeq, switchSeq) << "the switch came before the batch";
            }
            ShowWindow(hwnd, SW_SHOW);
        }
        EXPECT_EQ(Firmware().CurrentProfile(), 2);
    });
}

TEST_F(ApplyTest, EveryApplyUsesTheOneThreadAndTheFramesGoOnAcrossApplies) {
    Plug(0);
    uint32_t thread = 0;
    Run([&](CKelvrinDlg& dlg, HWND) {
        ProgressWatch watch(dlg);
        for (size_t n = 1; n <= 20; ++n) {
            if (n % 2 == 0)
                DisableKey(dlg, 0, static_cast<int>(n));
            Click(dlg, IDC_APPLY);
            if (n == 1)
                thread = ProgressThreadId();
            EXPECT_NE(ProgressThreadId(), 0u);
            EXPECT_EQ(ProgressThreadId(), thread) << "Apply " << n << " made a thread";
            ASSERT_TRUE(watch.WaitForHides(n)) << "Apply " << n;
        }
        // Each frame follows the one before, from one Apply to the next too. The timer starts
        // after the show: the k-th frame of a showing comes k periods after it at the earliest
        // (a late tick may be followed by one on time, so gaps between frames say less).
        int previous = 0;
        qint64 shownMs = -1;
        int frameOfShowing = 0;
        size_t frames = 0;
        for (const ProgressWatch::Event& e : watch.events) {
            if (e.kind != Kind::Frame) {
                shownMs = e.kind == Kind::Show ? e.ms : -1;
                frameOfShowing = 0;
                continue;
            }
            ++frames;
            ++frameOfShowing;
            EXPECT_GE(shownMs, 0) << "a frame while the picture was hidden";
            ASSERT_GE(e.frame, 1);
            if (previous != 0) {
                EXPECT_EQ(e.frame, previous % kProgressFrameCount + 1);
            }
            EXPECT_GE(e.ms - shownMs, qint64{PROGRESS_FRAME_MS} * frameOfShowing * 9 / 10);
            previous = e.frame;
        }
        EXPECT_GT(frames, 0u);
    });
    EXPECT_EQ(ProgressThreadId(), 0u) << "the thread outlived the dialog";
}

TEST_F(ApplyTest, TheDefaultButtonAnsweredNoChangesNothingAndYesClearsAndApplies) {
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND) {
        // The keyboard's matrix without assignments, then with one key disabled.
        dlg.SetDirty(TRUE);
        Click(dlg, IDC_APPLY);
        const Bytes plain = Firmware().KeyMatrix(0);
        DisableKey(dlg, 0, 7);
        Click(dlg, IDC_APPLY);
        ASSERT_NE(Firmware().KeyMatrix(0), plain);

        boxes.QueueAnswer(IDNO);
        uint64_t mark = Mark();
        Click(dlg, IDC_DEFAULT);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, kClearKeys);
        EXPECT_EQ(boxes.Calls()[0].type, UINT{MB_YESNO | MB_DEFBUTTON2});
        EXPECT_TRUE(CommandsSince(mark).empty());
        EXPECT_FALSE(dlg.IsDirty());
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_EQ(KeyRecord(0, 7).kind, ASSIGN_DISABLED);
        }

        boxes.QueueAnswer(IDYES);
        mark = Mark();
        Click(dlg, IDC_DEFAULT);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            EXPECT_EQ(KeyRecord(0, 7).kind, ASSIGN_DEFAULT);
        }
        EXPECT_EQ(Firmware().KeyMatrix(0), plain) << "the cleared keys were not applied";
        EXPECT_FALSE(dlg.IsDirty());
        EXPECT_EQ(CountOf(CommandsSince(mark), sim::FW_WRITE_DATA), 0u)
            << "the lighting was reset with the panel closed";
    });
}

TEST_F(ApplyTest, TheDefaultButtonResetsTheLightingTooWhileThePanelIsShown) {
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND) {
        Click(dlg, IDC_PANEL_SWITCH);
        ASSERT_TRUE(dlg.Lighting().panelShown);
        Bytes record = Firmware().LightingRecord(0);
        record[0] = 5;  // another effect than the factory one
        Firmware().SetLightingRecord(0, record);
        DisableKey(dlg, 0, 9);
        boxes.QueueAnswer(IDYES);
        const uint64_t mark = Mark();
        Click(dlg, IDC_DEFAULT);
        EXPECT_EQ(Firmware().LightingRecord(0)[0], 1) << "the lighting was not reset";
        EXPECT_GE(CountOf(CommandsSince(mark), sim::FW_WRITE_MATRIX), 1u);
        EXPECT_FALSE(dlg.IsDirty());
    });
}

void ClickBackup(CKelvrinDlg& dlg) {
    SendMessage(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(ID_MENU_BACKUP, BN_CLICKED), 0);
}

TEST_F(ApplyTest, ABackupWritesAFileTheRestoreTakesAndCancelWritesNothing) {
    Plug(0);
    const std::u16string path = (program + QStringLiteral("backup é.kvx")).toStdU16String();
    Run([&](CKelvrinDlg& dlg, HWND) {
        DisableKey(dlg, 0, 2);
        files.QueueAnswer(std::nullopt);
        ClickBackup(dlg);
        EXPECT_FALSE(Exists(path));

        files.QueueAnswer(path);
        ClickBackup(dlg);
        ASSERT_EQ(files.Requests().size(), 2u);
        const FileDialogRequest& r = files.Requests().back();
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.owner, nullptr);
        EXPECT_EQ(r.defaultExtension, u"kvx");
        EXPECT_EQ(r.pattern, u"*.kvx");
        EXPECT_EQ(r.filters, ParseFileDialogFilter(kProfileFileFilter));
        EXPECT_TRUE(r.overwritePrompt);
        EXPECT_EQ(CheckProfileFile(path), 1);
        const Bytes file = ReadBytes(path);
        const size_t at = RecordAt(KeyCodeToIndex(g_keyList[2]));
        ASSERT_GT(file.size(), at + 1);
        EXPECT_EQ(file[at] | file[at + 1] << 8, ASSIGN_DISABLED) << "not the live profile";
        EXPECT_TRUE(boxes.Calls().empty());
    });
}

int FailTheWrite(WriteStep step) {
    return step == WriteStep::Write ? ENOSPC : 0;
}

TEST_F(ApplyTest, AFailedBackupIsShownAndKeepsTheFileThatWasThere) {
    Plug(0);
    const std::u16string path = (program + QStringLiteral("old.kvx")).toStdU16String();
    const Bytes old = {'o', 'l', 'd'};
    WriteBytes(path, old);
    Run([&](CKelvrinDlg& dlg, HWND) {
        files.QueueAnswer(path);
        SetWriteFaultHookForTesting(&FailTheWrite);
        ClickBackup(dlg);
        SetWriteFaultHookForTesting(nullptr);
        EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{kBackupFailed});
        EXPECT_EQ(ReadBytes(path), old);
    });
}

// What the keyboard had received when each step of a file write came: the commands since a
// mark (the monitor's presence probes left out). Fails the step named, when one is.
struct WriteWatch {
    const sim::KeyboardFirmware* firmware = nullptr;
    uint64_t mark = 0;
    std::optional<WriteStep> failing;
    std::vector<std::pair<WriteStep, size_t>> steps;
};
WriteWatch g_writeWatch;
int WatchTheWrite(WriteStep step) {
    size_t commands = 0;
    for (const sim::ExchangeRecord& e : g_writeWatch.firmware->ExchangesSince(g_writeWatch.mark))
        commands += e.command != sim::FW_READ_SETTINGS ? 1 : 0;
    g_writeWatch.steps.emplace_back(step, commands);
    return step == g_writeWatch.failing ? ENOSPC : 0;
}

// Names of the temporaries of file writes in the folder of path.
std::vector<std::string> TemporariesBeside(const std::u16string& path) {
    std::vector<std::string> names;
    const QFileInfo file(QString::fromStdU16String(path));
    for (const QString& name : file.dir().entryList(QDir::Files | QDir::Hidden))
        if (name.contains(QStringLiteral(".tmp.")))
            names.push_back(name.toStdString());
    return names;
}

// The live file's bytes are taken and written beside it before the first report; the file is
// replaced only after the last one, and before Apply is over.
TEST_F(ApplyTest, TheUploadGoesOutBeforeTheSavedFileReplacesTheLiveOne) {
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND) {
        DisableKey(dlg, 0, 2);
        g_writeWatch = WriteWatch{&Firmware(), Mark(), std::nullopt, {}};
        SetWriteFaultHookForTesting(&WatchTheWrite);
        Click(dlg, IDC_APPLY);
        SetWriteFaultHookForTesting(nullptr);
        const std::vector<uint8_t> commands = CommandsSince(g_writeWatch.mark);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back(), sim::FW_END);
        const std::vector<std::pair<WriteStep, size_t>> expected = {
            {WriteStep::CreateTemporary, 0},
            {WriteStep::Write, 0},
            {WriteStep::Flush, 0},
            {WriteStep::Rename, commands.size()},
        };
        EXPECT_EQ(g_writeWatch.steps, expected);
        EXPECT_FALSE(dlg.IsDirty());
        const Bytes file = ReadBytes(GetProfileFilePath());
        const size_t at = RecordAt(KeyCodeToIndex(g_keyList[2]));
        ASSERT_GT(file.size(), at + 1);
        EXPECT_EQ(file[at] | file[at + 1] << 8, ASSIGN_DISABLED) << "the file was not saved";
        EXPECT_TRUE(TemporariesBeside(GetProfileFilePath()).empty());
    });
}

// A save that fails after the reports went out keeps the live file as it was and the changes
// unapplied; the next Apply that saves clears them.
TEST_F(ApplyTest, ASaveThatFailsWhileTheUploadRunsKeepsTheFileAndTheChanges) {
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND) {
        const Bytes before = ReadBytes(GetProfileFilePath());
        DisableKey(dlg, 0, 5);
        for (WriteStep step : {WriteStep::Flush, WriteStep::Rename}) {
            SCOPED_TRACE(static_cast<int>(step));
            g_writeWatch = WriteWatch{&Firmware(), Mark(), step, {}};
            SetWriteFaultHookForTesting(&WatchTheWrite);
            Click(dlg, IDC_APPLY);
            SetWriteFaultHookForTesting(nullptr);
            const std::vector<uint8_t> commands = CommandsSince(g_writeWatch.mark);
            ASSERT_FALSE(commands.empty());
            EXPECT_EQ(commands.back(), sim::FW_END);
            EXPECT_GE(CountOf(commands, sim::FW_WRITE_MATRIX), 1u) << "the upload did not run";
            EXPECT_EQ(ReadBytes(GetProfileFilePath()), before);
            EXPECT_TRUE(dlg.IsDirty());
            EXPECT_TRUE(ApplyEnabled(dlg));
            EXPECT_TRUE(TemporariesBeside(GetProfileFilePath()).empty());
        }
        Click(dlg, IDC_APPLY);
        EXPECT_FALSE(dlg.IsDirty());
        EXPECT_NE(ReadBytes(GetProfileFilePath()), before);
        EXPECT_TRUE(TemporariesBeside(GetProfileFilePath()).empty());
    });
}

}  // namespace
