// The profile switch, the profile dialog and the restore of a backup, inside the main dialog
// as the program runs it (offscreen), over the simulated keyboard.
#include "keyboard/app/program_resources.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/platform/window/menu.h"
#include "tests/keyboard/app/profile_dialog_fixture.h"
#include "tests/support/keyboard/recording_desktop_opener.h"
#include "tests/support/keyboard/scripted_popup_menu_service.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// ---- SelectProfile ------------------------------------------------------------------------

TEST_F(ProfileDialogTest, ProfileThreeSwitchesToZeroAndAnOpenEditorRefusesWithoutAWrite) {
    Plug(1);
    Run([&](CKelvrinDlg& dlg, HWND) {
        uint64_t mark = Mark();
        EXPECT_EQ(SelectProfile(dlg.ProfileDialog(), 3), 1);
        EXPECT_EQ(ProfileWritesSince(mark), std::vector<int>{0});
        EXPECT_EQ(Firmware().CurrentProfile(), 0);
        EXPECT_EQ(dlg.ProfileManagerButton().GetWindowText(), u"$Profile0");
        EXPECT_TRUE(boxes.Calls().empty());

        for (int* count : {&EditorOpenCounts::keyEditor, &EditorOpenCounts::macroEditor,
                           &EditorOpenCounts::compositeEditor}) {
            *count = 1;
            dlg.SetDirty(TRUE);  // refused before anything is asked
            mark = Mark();
            EXPECT_EQ(SelectProfile(dlg.ProfileDialog(), 2), 0);
            EXPECT_TRUE(Firmware().ExchangesSince(mark).empty()) << "the keyboard was touched";
            *count = 0;
        }
        const auto calls = boxes.Calls();
        ASSERT_EQ(calls.size(), 3u);
        for (const auto& call : calls) {
            EXPECT_EQ(call.text, kEditorOpen);
            EXPECT_EQ(call.type & MB_TYPEMASK, UINT{MB_OK});
        }
        EXPECT_EQ(Firmware().CurrentProfile(), 0);
    });
}

TEST_F(ProfileDialogTest, UnappliedChangesNoReloadsTheLiveFileAndANestedSwitchHappens) {
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        CommandRecorder recorder;
        recorder.AttachHook(hwnd);
        uint16_t fileKind = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            ASSERT_NE(g_profile.image, nullptr);
            fileKind = g_profile.image->records[5].kind;
            g_profile.image->records[5].kind = ASSIGN_STOP_MACRO;  // an edit not applied
        }
        dlg.SetDirty(TRUE);
        int nested = -1;
        int nestedProfile = -1;
        std::vector<int> nestedWrites;
        boxes.SetWhileOpen([&](const std::u16string& text) {
            if (text != kApplyFirst)
                return;
            // The keyboard's profile event (timer 1053) switching inside the box's loop.
            const uint64_t at = Mark();
            nested = SelectProfile(dlg.ProfileDialog(), 1);
            nestedProfile = Firmware().CurrentProfile();
            nestedWrites = ProfileWritesSince(at);
        });
        boxes.QueueAnswer(IDNO);
        const uint64_t mark = Mark();
        EXPECT_EQ(SelectProfile(dlg.ProfileDialog(), 2), 1);
        boxes.SetWhileOpen(nullptr);

        EXPECT_EQ(nested, 1);
        EXPECT_EQ(nestedWrites, std::vector<int>{1}) << "the nested switch happened";
        EXPECT_EQ(nestedProfile, 1);
        const auto calls = boxes.Calls();
        ASSERT_EQ(calls.size(), 1u) << "asked once";
        EXPECT_EQ(calls[0].text, kApplyFirst);
        EXPECT_EQ(calls[0].type, UINT{MB_YESNO | MB_DEFBUTTON2});
        EXPECT_TRUE(recorder.seen.empty()) << "No applies nothing";
        EXPECT_FALSE(dlg.IsDirty());
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            ASSERT_NE(g_profile.image, nullptr);
            EXPECT_EQ(g_profile.image->records[5].kind, fileKind) << "the edit was dropped";
        }
        EXPECT_EQ(ProfileWritesSince(mark), (std::vector<int>{1, 2}));
        EXPECT_EQ(Firmware().CurrentProfile(), 2);

        // No with a live file that cannot be read leaves the blank profile, not none.
        ASSERT_TRUE(QFile::remove(ToQString(GetProfileFilePath())));
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            g_profile.image->records[5].kind = ASSIGN_STOP_MACRO;
        }
        dlg.SetDirty(TRUE);
        boxes.QueueAnswer(IDNO);
        EXPECT_EQ(SelectProfile(dlg.ProfileDialog(), 0), 1);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            ASSERT_NE(g_profile.image, nullptr);
            EXPECT_EQ(g_profile.image->records[5].kind, ASSIGN_DEFAULT);
        }
        EXPECT_EQ(Firmware().CurrentProfile(), 0);
        recorder.AttachHook(nullptr);
    });
}

TEST_F(ProfileDialogTest, UnappliedChangesYesClicksApplyAndThenSwitches) {
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        CommandRecorder recorder;
        recorder.exchangeCount = [this] { return Mark(); };
        recorder.AttachHook(hwnd);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            g_profile.image->records[5].kind = ASSIGN_STOP_MACRO;
        }
        dlg.SetDirty(TRUE);
        boxes.QueueAnswer(IDYES);
        const uint64_t mark = Mark();
        EXPECT_EQ(SelectProfile(dlg.ProfileDialog(), 1), 1);
        recorder.AttachHook(nullptr);

        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_EQ(recorder.seen[0].w, MAKEWPARAM(IDC_APPLY, BN_CLICKED));
        EXPECT_EQ(recorder.seen[0].l,
                  reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_APPLY)->GetSafeHwnd()));
        // The switch came after the click.
        bool switchedAfter = false;
        for (const sim::ExchangeRecord& e : Firmware().ExchangesSince(mark)) {
            if (e.command == sim::FW_WRITE_SETTINGS)
                switchedAfter = e.seq >= recorder.seen[0].exchanges && e.Data()[10] == 1;
        }
        EXPECT_TRUE(switchedAfter);
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        EXPECT_EQ(g_profile.image->records[5].kind, ASSIGN_STOP_MACRO) << "Yes keeps the edit";
    });
}

TEST_F(ProfileDialogTest, ButtonNamesTheDefaultWhileTheProfileIsUnknownElseTheLiveFile) {
    Run([&](CKelvrinDlg& dlg, HWND) {
        CPngButton& button = dlg.ProfileManagerButton();
        ProfileDialogPort& owner = dlg;
        owner.UpdateProfileButtonCaption(GetDeviceProfileIndex());
        EXPECT_EQ(button.GetWindowText(), u"No profile");
        EXPECT_EQ(button.GetTooltipText(), u"Profile: No profile");

        Plug(2);
        ASSERT_TRUE(PumpUntil([] { return AppGlobals::bKeyboardAttached.load(); }));
        owner.UpdateProfileButtonCaption(GetDeviceProfileIndex());
        EXPECT_EQ(button.GetWindowText(), u"$Profile0");
        EXPECT_EQ(button.GetTooltipText(), u"Profile: $Profile0");
    });
}

// ---- The dialog ---------------------------------------------------------------------------

TEST_F(ProfileDialogTest, DialogListsTheLiveFileAndAddsLoadsDeletesAndApplies) {
    Plug(1);
    const std::u16string chosen = FromQString(QDir::homePath()) + u"/Perfis é x/";
    QDir().mkpath(ToQString(chosen));
    files.QueueAnswer(chosen + u"Meu perfil é.kvx");
    files.QueueAnswer(chosen + u"never written.kvx");
    Run([&](CKelvrinDlg& main, HWND) {
        const std::u16string liveFolder = ProfileFolderPath() + u"/";
        WithProfileDialog(main, [&](CKelvrin_DlgProfile& d) {
            CReportCtrl& list = d.ProfileList();
            EXPECT_EQ(d.OpenCount(), 1);
            Rect client;
            d.GetClientRect(&client);
            EXPECT_EQ(client.Width(), kProfileSkinWidth);
            EXPECT_EQ(client.Height(), kProfileSkinHeight);
            // Every control where the skin puts it.
            for (const ProfileSkinItem& item : g_profileSkinItems) {
                Rect r;
                d.GetDlgItem(item.controlId)->GetWindowRect(&r);
                d.ScreenToClient(&r);
                EXPECT_EQ(r, (Rect{item.rect.x, item.rect.y, item.rect.x + item.rect.w,
                                   item.rect.y + item.rect.h}))
                    << item.key;
            }
            // The state pictures: normal, over, down, and down again as the disabled face.
            const int greens[] = {90, 160, 40, 40};
            for (int i = 0; i < 4; ++i) {
                const COLORREF px = d.StatePicture(i)->GetPixel(250, 300);
                EXPECT_NEAR(GetGValue(px), greens[i], 6) << "picture " << i;
                EXPECT_LT(GetRValue(px) + GetBValue(px), 12) << "picture " << i;
            }
            const char16_t* headings[] = {u"激活", u"名称", u"路径"};
            const int widths[] = {60, 120, 230};
            for (int c = 0; c < 3; ++c) {
                HDITEM h;
                h.mask = HDI_TEXT | HDI_WIDTH;
                ASSERT_TRUE(list.GetHeaderCtrl()->GetItem(c, &h));
                EXPECT_EQ(h.text, headings[c]);
                EXPECT_EQ(h.cxy, widths[c]);
            }
            EXPECT_FALSE(list.GetHeaderCtrl()->GetStyle() & HDS_BUTTONS);
            EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_GRIDLINES);

            ASSERT_EQ(list.GetItemCount(), 3);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(list.GetItemText(i, 1), u"$Profile0");
                EXPECT_EQ(list.GetItemText(i, 2), liveFolder);
            }
            EXPECT_EQ(CheckedRows(list), std::vector<int>{1});
            EXPECT_FALSE(d.HasUnappliedChanges());
            EXPECT_FALSE(d.GetDlgItem(IDC_PROFILE_APPLY)->IsWindowEnabled());

            ClickCheckBox(list, 2);
            EXPECT_EQ(CheckedRows(list), std::vector<int>{2});
            EXPECT_TRUE(d.HasUnappliedChanges());
            EXPECT_TRUE(d.GetDlgItem(IDC_PROFILE_APPLY)->IsWindowEnabled());

            // Add: a blank profile file at the chosen path, and its row.
            Click(d, IDC_PROFILE_ADD);
            ASSERT_EQ(files.Requests().size(), 1u);
            const FileDialogRequest& add = files.Requests()[0];
            EXPECT_FALSE(add.open);
            EXPECT_EQ(add.folder, ProfileFolderPath());
            EXPECT_EQ(add.fileName, u"New profile");
            EXPECT_EQ(add.defaultExtension, u"kvx");
            EXPECT_TRUE(add.overwritePrompt && add.hideReadOnly);
            EXPECT_EQ(add.filters, ParseFileDialogFilter(kProfileFileFilter));
            const Bytes blank = ReadBytes(chosen + u"Meu perfil é.kvx");
            EXPECT_EQ(blank.size(), 32832u);
            EXPECT_EQ(CheckProfileFile(chosen + u"Meu perfil é.kvx"), 1);
            ASSERT_EQ(list.GetItemCount(), 4);
            EXPECT_EQ(list.GetItemText(3, 1), u"Meu perfil é");
            EXPECT_EQ(list.GetItemText(3, 2), chosen);

            // Load: a row for the chosen file, which is not opened.
            Click(d, IDC_PROFILE_LOAD);
            ASSERT_EQ(files.Requests().size(), 2u);
            const FileDialogRequest& load = files.Requests()[1];
            EXPECT_TRUE(load.open);
            EXPECT_EQ(load.folder, ProfileFolderPath());
            EXPECT_EQ(load.pattern, u"*.kvx");
            ASSERT_EQ(list.GetItemCount(), 5);
            EXPECT_EQ(list.GetItemText(4, 1), u"never written");
            EXPECT_FALSE(Exists(chosen + u"never written.kvx"));

            // Delete: the selected row goes; without a selection nothing does.
            list.SetStateFlagsForItems(REPORT_ROW_ANY, REPORT_ROW_UNSELECTED);
            Click(d, IDC_PROFILE_DELETE);
            EXPECT_EQ(list.GetItemCount(), 5);
            list.SetItemStateFlags(3, REPORT_ROW_SELECTED);
            Click(d, IDC_PROFILE_DELETE);
            ASSERT_EQ(list.GetItemCount(), 4);
            EXPECT_EQ(list.GetItemText(3, 1), u"never written");

            // Apply with no row checked: the list is stored, the keyboard keeps its profile.
            list.SetItemStateFlags(2, REPORT_ROW_UNCHECKED);
            main.SetDirty(TRUE);
            const uint64_t mark = Mark();
            Click(d, IDC_PROFILE_APPLY);
            EXPECT_TRUE(ProfileWritesSince(mark).empty());
            EXPECT_EQ(Firmware().CurrentProfile(), 1);
            EXPECT_EQ(AppProfileGetString(u"PROFILES", u"PROFILE00", u""), u"4");
            for (const char16_t* name : {u"PROFILE01", u"PROFILE02", u"PROFILE03"})
                EXPECT_EQ(AppProfileGetString(u"PROFILES", name, u""),
                          liveFolder + u"$Profile0.kvx");
            EXPECT_EQ(AppProfileGetString(u"PROFILES", u"PROFILE04", u""),
                      chosen + u"never written.kvx");
            EXPECT_FALSE(d.HasUnappliedChanges());
            EXPECT_FALSE(d.GetDlgItem(IDC_PROFILE_APPLY)->IsWindowEnabled());
            EXPECT_FALSE(main.IsDirty());
            EXPECT_TRUE(Exists(GetProfileFilePath())) << "reloaded from the keyboard";
        });
        EXPECT_EQ(main.ProfileDialog().OpenCount(), 0);
        EXPECT_FALSE(main.ProfileDialog().IsWindow());
    });
}

TEST_F(ProfileDialogTest, CheckedRowAppliesOnOkButAnAddedRowIsNoKeyboardProfile) {
    Plug(0);
    const std::u16string extra = FromQString(QDir::homePath()) + u"/extra.kvx";
    files.QueueAnswer(extra);
    Run([&](CKelvrinDlg& main, HWND) {
        WithProfileDialog(main, [&](CKelvrin_DlgProfile& d) {
            Click(d, IDC_PROFILE_LOAD);
            d.ProfileList().SetItemStateFlags(3, REPORT_ROW_CHECKED);
            const uint64_t mark = Mark();
            Click(d, IDC_PROFILE_APPLY);
            EXPECT_TRUE(ProfileWritesSince(mark).empty()) << "profile 3 sent to the keyboard";

            d.ProfileList().SetItemStateFlags(2, REPORT_ROW_CHECKED);
            Click(d, IDOK);
            EXPECT_EQ(d.OpenCount(), 0) << "OK closes";
            EXPECT_EQ(ProfileWritesSince(mark), std::vector<int>{2});
            EXPECT_EQ(main.ProfileManagerButton().GetWindowText(), u"$Profile0");
        });
        EXPECT_EQ(Firmware().CurrentProfile(), 2);
        EXPECT_EQ(main.ProfileDialog().OpenCount(), 0);
    });
}

TEST_F(ProfileDialogTest, LaterShowingsRenderNoPictureAndCloseIfOpenAndTheExitCancelThem) {
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        CKelvrin_DlgProfile& dialog = main.ProfileDialog();
        RecordingDesktopOpener opener;
        QDir().mkpath(program + QStringLiteral("Help"));
        WriteFile(program + QStringLiteral("Help/index.html"), "<html></html>");
        WithProfileDialog(main, [&](CKelvrin_DlgProfile& d) {
            EXPECT_TRUE(d.PicturesLoaded());
            // F1 opens the help page, as in the main window.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QApplication::sendEvent(WidgetOf(d.GetSafeHwnd()), &press);
            const auto opened = opener.Arguments();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_TRUE(
                QString::fromStdU16String(opened[0]).endsWith(QStringLiteral("Help/index.html")))
                << Utf16ToUtf8(opened[0]);
            EXPECT_EQ(d.OpenCount(), 1) << "F1 leaves the dialog open";
            Click(d, IDCANCEL);
        });
        // A showing that loaded its pictures again would find none and end the program.
        for (const char* name : {"Profile_normal.jpg", "Profile_over.jpg", "Profile_down.jpg"})
            ASSERT_TRUE(QFile::remove(program + QStringLiteral("Skins/") + name));

        // The keyboard goes: the main window closes its sub-dialogs.
        bool closedByMessage = false;
        WithProfileDialog(main, [&](CKelvrin_DlgProfile& d) {
            EXPECT_EQ(d.OpenCount(), 1);
            ClickCheckBox(d.ProfileList(), 2);
            ASSERT_TRUE(d.HasUnappliedChanges());
            SendMessage(hwnd, WM_MAIN_CLOSEDLGS, 0, 0);
            closedByMessage = d.OpenCount() == 0;
        });
        EXPECT_TRUE(closedByMessage);
        EXPECT_FALSE(dialog.IsWindow());
        EXPECT_EQ(dialog.OpenCount(), 0);
        EXPECT_FALSE(dialog.HasUnappliedChanges());
        EXPECT_EQ(AppProfileGetString(u"PROFILES", u"PROFILE00", u"none"), u"none")
            << "a cancelled dialog stores nothing";
        EXPECT_EQ(Firmware().CurrentProfile(), 0);

        // The exit path with the dialog open closes it first.
        bool exitedWithDialogClosed = false;
        WithProfileDialog(main, [&](CKelvrin_DlgProfile& d) {
            SendMessage(hwnd, WM_MAIN_KILL, MAIN_TAG_KILL, 0);
            exitedWithDialogClosed = d.OpenCount() == 0;
        });
        EXPECT_TRUE(exitedWithDialogClosed);
    });
}

TEST_F(ProfileDialogTest, TheKeyboardGoingWhileAddAsksForAFileClosesTheDialogAndWritesNothing) {
    Plug(0);
    const std::u16string path = FromQString(QDir::homePath()) + u"/late.kvx";
    files.QueueAnswer(path);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        files.SetWhileOpen([hwnd] { SendMessage(hwnd, WM_MAIN_CLOSEDLGS, 0, 0); });
        WithProfileDialog(main, [&](CKelvrin_DlgProfile& d) {
            Click(d, IDC_PROFILE_ADD);
            EXPECT_EQ(d.OpenCount(), 0);
            EXPECT_EQ(d.ProfileList().GetItemCount(), 3);
            EXPECT_FALSE(d.HasUnappliedChanges());
        });
        files.SetWhileOpen(nullptr);
        EXPECT_FALSE(Exists(path));
        EXPECT_FALSE(main.ProfileDialog().IsWindow());
    });
}

// ---- Restore ------------------------------------------------------------------------------

// A backup of a blank profile with one text in layer 3 (no key matrix carries it), written
// by the program's writer; the live profile is left empty.
Bytes BackupWithText(const std::u16string& path) {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    FreeKeyTexts();
    FreeMacros();
    CreateDefaultProfileFile(u"", 0, true);
    g_profile.image->records[1600].kind = ASSIGN_TEXT;
    g_profile.keyTexts[1600] = KeyText{u"olá", 8};
    g_profile.textTotal = 8;
    EXPECT_TRUE(WriteProfileBackup(false, path));
    ClearLiveProfile();
    return ReadBytes(path);
}

TEST_F(ProfileDialogTest, RestoreReplacesTheLiveProfileOnlyWithAWholeSoundFile) {
    const std::u16string folder = FromQString(QDir::homePath()) + u"/Cópias de segurança/";
    QDir().mkpath(ToQString(folder));
    const Bytes good = BackupWithText(folder + u"good.kvx");
    ASSERT_EQ(good.size(), 32832u + 8u);
    Bytes shortFile = good;
    shortFile.resize(32831);
    WriteBytes(folder + u"short.kvx", shortFile);
    Bytes badSum = good;
    badSum[31] = static_cast<uint8_t>(badSum[31] + 1);
    WriteBytes(folder + u"bad sum.kvx", badSum);
    Bytes outside = good;
    outside[RecordAt(1600) + 4] = 0x40;  // the text's offset lies past its 8-byte area
    WriteBytes(folder + u"text outside.kvx", outside);

    struct Case {
        const char* what;
        std::u16string file;
        std::vector<std::u16string> boxes;
    };
    const std::vector<Case> failures = {
        {"32831 bytes", u"short.kvx", {kNotRestored}},
        {"checksum off by one",
         u"bad sum.kvx",
         {u"Not a profile: " + folder + u"bad sum.kvx", kNotRestored}},
        {"text offset outside", u"text outside.kvx", {kNotRestored}},
        {"no such file", u"missing.kvx", {kNotRestored}},
    };
    Plug(0);
    int refreshes = 0;
    static int* refreshCount = nullptr;
    refreshCount = &refreshes;
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        SetProfileLoadHandlers({[] { ++*refreshCount; }, nullptr});
        const std::u16string live = GetProfileFilePath();
        const Bytes liveBefore = ReadBytes(live);
        for (const Case& c : failures) {
            SCOPED_TRACE(c.what);
            files.QueueAnswer(folder + c.file);
            main.SetDirty(TRUE);
            const size_t before = boxes.Calls().size();
            const uint64_t mark = Mark();
            SendMessage(hwnd, WM_COMMAND, ID_MENU_RESTORE, 0);
            const auto texts = BoxTexts();
            EXPECT_EQ(
                std::vector<std::u16string>(texts.begin() + static_cast<long>(before), texts.end()),
                c.boxes);
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            ASSERT_NE(g_profile.image, nullptr) << "the previous profile was dropped";
            EXPECT_NE(g_profile.image->records[1600].kind, ASSIGN_TEXT);
            EXPECT_TRUE(g_profile.keyTexts[1600].text.empty());
            EXPECT_EQ(ReadBytes(live), liveBefore);
            EXPECT_TRUE(Firmware().ExchangesSince(mark).empty());
            EXPECT_TRUE(main.IsDirty());
            EXPECT_EQ(refreshes, 0);
        }
        const FileDialogRequest& request = files.Requests().back();
        EXPECT_TRUE(request.open);
        EXPECT_EQ(request.folder, u"");
        EXPECT_EQ(request.pattern, u"*.kvx");
        EXPECT_EQ(request.defaultExtension, u"kvx");
        EXPECT_TRUE(request.hideReadOnly);

        // A cancelled choice does nothing at all.
        const size_t boxesBefore = boxes.Calls().size();
        SendMessage(hwnd, WM_COMMAND, ID_MENU_RESTORE, 0);
        EXPECT_EQ(boxes.Calls().size(), boxesBefore);

        // A sound backup: live profile, live file, all three matrices, key buttons, state.
        const Bytes junk(Firmware().KeyMatrix(0).size(), 0xEE);
        for (int p = 0; p < 3; ++p)
            Firmware().SetKeyMatrix(p, junk);
        // This one through the menu button's popup.
        ScriptedPopupMenuService menus;
        PopupMenuService* previousMenus = SetPopupMenuService(&menus);
        menus.QueueChoice(ID_MENU_RESTORE);
        files.QueueAnswer(folder + u"good.kvx");
        const size_t requests = files.Requests().size();
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_MENU, BN_CLICKED), 0);
        EXPECT_TRUE(PumpUntil([&] { return files.Requests().size() > requests; }));
        SetPopupMenuService(previousMenus);
        ASSERT_EQ(menus.Popups().size(), 1u);
        EXPECT_EQ(menus.Popups()[0].items.at(0).id, ID_MENU_RESTORE);
        EXPECT_EQ(boxes.Calls().size(), boxesBefore);
        {
            std::lock_guard<std::recursive_mutex> lock(g_csProfile);
            ASSERT_NE(g_profile.image, nullptr);
            EXPECT_EQ(g_profile.image->records[1600].kind, ASSIGN_TEXT);
            EXPECT_EQ(g_profile.keyTexts[1600].text, u"olá");
        }
        EXPECT_EQ(ReadBytes(live), good);
        const Bytes factory = Firmware().FactoryMatrix();
        for (int p = 0; p < 3; ++p) {
            const Bytes stored = Firmware().KeyMatrix(p);
            EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(factory.size())),
                      factory)
                << "profile " << p;
        }
        EXPECT_EQ(refreshes, 1);
        EXPECT_FALSE(main.IsDirty());
    });
}

}  // namespace
