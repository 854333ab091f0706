// The main window's saved profile files against the simulated mouse: the list and its menu,
// ADD, COPY, DELETE, choosing a file, the rename in the name edit, SAVE and LOAD, with file
// dialogs answered by the scripted double.
#include "mouse/device/config_ini.h"
#include "mouse/device/memory_map.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/profile_file_ways.h"
#include "mouse/device/sensor_encoding.h"
#include "mouse/device/settings_files.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/vel_gun_edit_dialog.h"
#include "mouse/editors/vel_gunset_dialog.h"
#include "mouse/ui/profile_file_names.h"
#include "mouse/ui/vel_dpi_window.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/ui_fixture.h"
#include "tests/support/mouse/modal_answers.h"
#include "tests/support/mouse/no_pauses.h"
#include "tests/support/mouse/scripted_file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class ProfileFilesTest : public MainWindowTest {
protected:
    // The window of a plugged-in X418 on its first start: "Profile 1" .. "Profile 5" listed.
    MousecfgWidget& window() {
        if (!mouse_)
            mouse_ = plugProduct("X418");
        MousecfgWidget& w = makeWindow();
        mouse_->clearLog();
        return w;
    }
    // Runs the call and answers every message box it opens (a question with Yes or No); the
    // messages shown, in order.
    static QStringList answering(const std::function<void()>& call, bool yes = true) {
        QStringList shown;
        answerModals<VelMessageBox>(call, [&](VelMessageBox& box) {
            shown << box.findChild<VelLabel*>(QStringLiteral("msgBoxInfoLabel2"))->m_strText;
            box.done(yes ? 1 : 0);
        });
        return shown;
    }
    static QStringList click(VelPushButton* button, bool yes = true) {
        return answering([button] { button->click(); }, yes);
    }
    static QStringList enterName(MousecfgWidget& w, const QString& name) {
        w.m_pEditProfileName->setText(name);
        return answering([&w] { emit w.m_pEditProfileName->returnPressed(); });
    }
    static QStringList menuTexts(const MousecfgWidget& w) {
        QStringList texts;
        for (const QAction* action : w.m_pProfileFileMenu->actions())
            texts << action->text();
        return texts;
    }
    static QStringList choose(MousecfgWidget& w, const QString& name) {
        for (QAction* action : w.m_pProfileFileMenu->actions()) {
            if (action->text() == name)
                return answering([action] { action->trigger(); });
        }
        ADD_FAILURE() << "no menu entry " << name.toStdString();
        return {};
    }
    static QString current() { return LiveSettings.profileNames[LiveSettings.ProfileID]; }
    static QString path(const QString& name) { return profileFilePath(name); }
    static QByteArray bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A profile file of the name, from the factory profile with stage 2 at `x` (and stamped
    // with the product when given), at the path.
    static void writeProfile(const QString& file, std::uint16_t x, const QString& product = {}) {
        MouseProfile p;
        loadProfile(0, &p, defaultProfileFilePath());
        p.DPI_INFO[1].x = x;
        saveProfile(p, file);
        if (!product.isEmpty())
            saveMouseName(product, file);
    }
    // The list, its menu and the current profile's names as the window holds them.
    static void setList(MousecfgWidget& w, const QStringList& names) {
        w.m_SavedProfiles = names;
        w.saveProfileFileList();
        w.rebuildProfileFileMenu();
    }
    static void makeCurrent(MousecfgWidget& w, const QString& name) {
        LiveSettings.profileNames[LiveSettings.ProfileID] = name;
        w.m_pEditProfileName->setText(name);
    }
    static QString storedName(int profile) {
        const QSettings product(productConfigPath(), QSettings::IniFormat);
        return settings_ini::readText(product, QStringLiteral("Config/Profile%1").arg(profile));
    }

    std::shared_ptr<simmouse::Device> mouse_;
    ScriptedFileDialogs dialogs_;

private:
    ScopedNoPauses noPauses_;  // the whole test, set-up and tear-down included
};

const QStringList kDefaults = {"Profile 1", "Profile 2", "Profile 3", "Profile 4", "Profile 5"};

TEST(ProfileFileNames, DefaultNamesAndImportedNames) {
    for (const QString& name : kDefaults)
        EXPECT_TRUE(isDefaultProfileName(name));
    for (const char* name : {"Profile 6", "Profile 0", "profile 1", "Profile 1 ", ""})
        EXPECT_FALSE(isDefaultProfileName(QString::fromUtf8(name))) << name;
    const std::pair<const char*, const char*> imports[] = {
        {"/tmp/a/Night.prof", "Night"},  {"/tmp/My.Set.prof", "My.Set"}, {"/tmp/Loud.PROF", "Loud"},
        {"/tmp/notes.ini", "notes.ini"}, {"/tmp/x.prof.prof", "x.prof"}, {"/tmp/.prof", ""},
    };
    for (const auto& [file, name] : imports)
        EXPECT_EQ(importedProfileName(QString::fromUtf8(file)), QString::fromUtf8(name)) << file;
}

TEST_F(ProfileFilesTest, TheMenuListsTheSavedNamesAfterStartSwitchModeAndReport) {
    auto other = plugProduct("6247 3325");
    mouse_ = plugProduct("X418");
    MousecfgWidget& w = window();
    ASSERT_EQ(currentProductName(), QStringLiteral("X418"));
    EXPECT_EQ(w.m_SavedProfiles, kDefaults);
    EXPECT_EQ(menuTexts(w), kDefaults);
    EXPECT_EQ(w.m_pBtnNameApply->menu(), w.m_pProfileFileMenu);
    EXPECT_EQ(w.m_pProfileFileMenu->width(), 152);
    EXPECT_EQ(w.m_pProfileFileActions[4]->text(), QStringLiteral("Profile 5"));
    EXPECT_EQ(w.m_pProfileFileActions[5], nullptr);

    // Each of these rebuilds the menu from the list in memory.
    w.m_SavedProfiles << QStringLiteral("Mode pick");
    w.m_pModeActions[1]->trigger();
    EXPECT_EQ(menuTexts(w).last(), QStringLiteral("Mode pick"));
    w.m_SavedProfiles << QStringLiteral("Report");
    w.slotRefreshProfile(2);
    EXPECT_EQ(menuTexts(w).last(), QStringLiteral("Report"));

    // A product switch reads the other product's list.
    {
        const QString folder = settingsRootPath() + QStringLiteral("/6247 3325");
        QDir().mkpath(folder);
        QSettings product(folder + QStringLiteral("/Config.ini"), QSettings::IniFormat);
        product.setValue("PROFILE_LIST/Count", 2);
        product.setValue("PROFILE_LIST/1", "A");
        product.setValue("PROFILE_LIST/2", "B");
    }
    for (QAction* action : w.m_pMouseSelectMenu->actions()) {
        if (action->text() == QStringLiteral("6247 3325"))
            action->trigger();
    }
    ASSERT_EQ(currentProductName(), QStringLiteral("6247 3325"));
    EXPECT_EQ(menuTexts(w), (QStringList{"A", "B"}));
}

TEST_F(ProfileFilesTest, TheListIsCappedAndAFullListRefusesAddCopyAndLoad) {
    {
        QDir().mkpath(settingsRootPath() + QStringLiteral("/X418"));
        QSettings product(settingsRootPath() + QStringLiteral("/X418/Config.ini"),
                          QSettings::IniFormat);
        product.setValue("PROFILE_LIST/Count", 250);
        for (int i = 1; i <= 250; ++i)
            product.setValue(QStringLiteral("PROFILE_LIST/%1").arg(i),
                             QStringLiteral("N%1").arg(i));
    }
    MousecfgWidget& w = window();
    ASSERT_EQ(w.m_SavedProfiles.size(), kSavedProfileSlots);
    EXPECT_EQ(w.m_SavedProfiles.last(), QStringLiteral("N200"));
    EXPECT_EQ(w.m_pProfileFileMenu->actions().size(), kSavedProfileSlots);

    const QStringList files = QDir(settingsRootPath() + "/X418/Profile").entryList(QDir::Files);
    dialogs_.queue(QStringLiteral("/tmp/never.prof"));
    for (VelPushButton* button : {w.m_pBtnProfileAdd, w.m_pBtnProfileCopy, w.m_pBtnProfileLoad})
        EXPECT_EQ(click(button), QStringList{"THE PROFILE LIST IS FULL."});
    EXPECT_TRUE(dialogs_.requests().empty());
    EXPECT_EQ(QDir(settingsRootPath() + "/X418/Profile").entryList(QDir::Files), files);
    EXPECT_EQ(w.m_SavedProfiles.size(), kSavedProfileSlots);
}

TEST_F(ProfileFilesTest, AddMakesTheNextFreeProfileFromTheDefaults) {
    MousecfgWidget& w = window();
    // On-board profile 4 carries "Profile 7", which has no file: ADD passes over it.
    LiveSettings.profileNames[3] = QStringLiteral("Profile 7");
    for (const char* expected : {"Profile 6", "Profile 8"}) {
        EXPECT_TRUE(click(w.m_pBtnProfileAdd).isEmpty());
        const QString name = QString::fromUtf8(expected);
        EXPECT_EQ(current(), name);
        EXPECT_EQ(w.m_pEditProfileName->text(), name);
        EXPECT_EQ(w.m_SavedProfiles.last(), name);
        EXPECT_EQ(menuTexts(w).last(), name);
        EXPECT_EQ(loadSavedProfileList(kSavedProfileSlots), w.m_SavedProfiles);
        EXPECT_EQ(bytes(path(name)), bytes(defaultProfileFilePath()));
    }
    EXPECT_FALSE(fileExists(path(QStringLiteral("Profile 7"))));
    EXPECT_TRUE(mouse_->log().empty());

    // Without the defaults file nothing is listed.
    QFile::remove(defaultProfileFilePath());
    EXPECT_EQ(click(w.m_pBtnProfileAdd), QStringList{"THE PROFILE FILE CAN NOT BE WRITTEN!"});
    EXPECT_EQ(current(), QStringLiteral("Profile 8"));
    EXPECT_EQ(w.m_SavedProfiles.size(), 7);
}

TEST_F(ProfileFilesTest, CopyNamesCopiesXCopyThenXCopy2) {
    MousecfgWidget& w = window();
    writeProfile(path(QStringLiteral("X")), 40);
    setList(w, kDefaults + QStringList{"X"});
    EXPECT_TRUE(choose(w, QStringLiteral("X")).isEmpty());
    ASSERT_EQ(current(), QStringLiteral("X"));

    EXPECT_TRUE(click(w.m_pBtnProfileCopy).isEmpty());
    EXPECT_EQ(current(), QStringLiteral("X copy"));
    EXPECT_EQ(w.m_pEditProfileName->text(), QStringLiteral("X copy"));
    EXPECT_EQ(bytes(path(QStringLiteral("X copy"))), bytes(path(QStringLiteral("X"))));

    EXPECT_TRUE(choose(w, QStringLiteral("X")).isEmpty());
    // "X copy 2" is carried by another on-board profile: the copy passes over it.
    LiveSettings.profileNames[4] = QStringLiteral("X copy 2");
    EXPECT_TRUE(click(w.m_pBtnProfileCopy).isEmpty());
    EXPECT_EQ(current(), QStringLiteral("X copy 3"));
    EXPECT_EQ(w.m_SavedProfiles, kDefaults + QStringList({"X", "X copy", "X copy 3"}));
    EXPECT_EQ(menuTexts(w), w.m_SavedProfiles);
    EXPECT_EQ(loadSavedProfileList(kSavedProfileSlots), w.m_SavedProfiles);
    EXPECT_TRUE(fileExists(path(QStringLiteral("X copy 3"))));

    // A current profile whose file is gone copies nothing.
    QFile::remove(path(QStringLiteral("X copy 3")));
    EXPECT_EQ(click(w.m_pBtnProfileCopy), QStringList{"THE PROFILE FILE CAN NOT BE WRITTEN!"});
    EXPECT_EQ(current(), QStringLiteral("X copy 3"));
    EXPECT_EQ(w.m_SavedProfiles.size(), 8);
}

TEST_F(ProfileFilesTest, DeleteSwitchesToTheReplacementAndRemovesTheFile) {
    struct Case {
        const char* what;
        QStringList list;
        const char* deleted;
        const char* otherProfileName;  // carried by on-board profile 4
        const char* replacement;
    };
    const Case cases[] = {
        {"middle of three", {"A", "B", "C"}, "B", "Profile 4", "C"},
        {"last of three", {"A", "B", "C"}, "C", "Profile 4", "B"},
        {"first of three", {"A", "B", "C"}, "A", "Profile 4", "B"},
        {"next one used elsewhere", {"A", "B", "C"}, "B", "C", "A"},
    };
    MousecfgWidget& w = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : c.list)
            writeProfile(path(name), 40);
        setList(w, c.list);
        makeCurrent(w, QString::fromUtf8(c.deleted));
        LiveSettings.profileNames[3] = QString::fromUtf8(c.otherProfileName);
        // The edit's text is not what is deleted.
        w.m_pEditProfileName->setText(QStringLiteral("A"));

        EXPECT_EQ(click(w.m_pBtnProfileDelete),
                  QStringList{"Are you sure you want delete this profile?"});
        const QString replacement = QString::fromUtf8(c.replacement);
        EXPECT_EQ(current(), replacement);
        EXPECT_EQ(w.m_pEditProfileName->text(), replacement);
        EXPECT_FALSE(fileExists(path(QString::fromUtf8(c.deleted))));
        QStringList left = c.list;
        left.removeOne(QString::fromUtf8(c.deleted));
        EXPECT_EQ(w.m_SavedProfiles, left);
        EXPECT_EQ(menuTexts(w), left);
        EXPECT_EQ(loadSavedProfileList(kSavedProfileSlots), left);
        EXPECT_EQ(storedName(LiveSettings.ProfileID + 1), replacement);
        EXPECT_EQ(LiveSettings.profiles[LiveSettings.ProfileID].DPI_INFO[1].x, 40u);
        for (const QString& name : left)
            EXPECT_TRUE(fileExists(path(name))) << name.toStdString();
    }
}

TEST_F(ProfileFilesTest, DeleteRefusalsChangeNothing) {
    struct Case {
        const char* what;
        QStringList list;
        const char* currentName;
        const char* otherProfileName;  // carried by on-board profile 4
        bool yes;
        QStringList shown;
    };
    const Case cases[] = {
        {"only one", {"A"}, "A", "Profile 4", true, {"AT LEAST ONE PROFILE TO BE RETAINED."}},
        {"a default name",
         {"Profile 1", "A"},
         "Profile 1",
         "Profile 4",
         true,
         {"The default Profile cannot be deleted or renamed."}},
        {"answered No",
         {"A", "B"},
         "B",
         "Profile 4",
         false,
         {"Are you sure you want delete this profile?"}},
        {"no free replacement",
         {"A", "B"},
         "B",
         "A",
         true,
         {"Are you sure you want delete this profile?",
          "NO OTHER PROFILE CAN TAKE THE PLACE OF THIS ONE."}},
    };
    MousecfgWidget& w = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : c.list)
            writeProfile(path(name), 40);
        setList(w, c.list);
        makeCurrent(w, QString::fromUtf8(c.currentName));
        LiveSettings.profileNames[3] = QString::fromUtf8(c.otherProfileName);
        EXPECT_EQ(click(w.m_pBtnProfileDelete, c.yes), c.shown);
        EXPECT_EQ(current(), QString::fromUtf8(c.currentName));
        EXPECT_EQ(w.m_SavedProfiles, c.list);
        EXPECT_EQ(loadSavedProfileList(kSavedProfileSlots), c.list);
        for (const QString& name : c.list)
            EXPECT_TRUE(fileExists(path(name))) << name.toStdString();
    }
}

TEST_F(ProfileFilesTest, ChoosingAFileLoadsItUnlessAnotherProfileUsesIt) {
    MousecfgWidget& w = window();
    w.selectProfile(0, false);
    writeProfile(path(QStringLiteral("Night")), 40);
    setList(w, kDefaults + QStringList{"Night"});
    mouse_->clearLog();

    EXPECT_EQ(choose(w, QStringLiteral("Profile 4")), QStringList{"Profile is Already Used!"});
    EXPECT_EQ(current(), QStringLiteral("Profile 1"));
    EXPECT_EQ(w.m_pEditProfileName->text(), QStringLiteral("Profile 1"));

    EXPECT_TRUE(choose(w, QStringLiteral("Night")).isEmpty());
    EXPECT_EQ(current(), QStringLiteral("Night"));
    EXPECT_EQ(w.m_pEditProfileName->text(), QStringLiteral("Night"));
    EXPECT_EQ(LiveSettings.profiles[0].ProfileName, QStringLiteral("Night"));
    EXPECT_EQ(LiveSettings.profiles[0].DPI_INFO[1].x, 40u);
    EXPECT_EQ(w.m_pDpiWindow->m_ProfileData.DPI_INFO[1].x, 40u);
    // Nothing is saved or sent.
    EXPECT_EQ(storedName(1), QStringLiteral("Profile 1"));
    EXPECT_TRUE(mouse_->log().empty());
}

TEST_F(ProfileFilesTest, EnterRenamesTheFileAndTheNameSurvivesARestart) {
    MousecfgWidget& w = window();
    writeProfile(path(QStringLiteral("Night")), 40);
    setList(w, kDefaults + QStringList{"Night"});
    EXPECT_TRUE(choose(w, QStringLiteral("Night")).isEmpty());
    const QByteArray content = bytes(path(QStringLiteral("Night")));

    EXPECT_TRUE(enterName(w, QStringLiteral("Late night")).isEmpty());
    EXPECT_EQ(current(), QStringLiteral("Late night"));
    EXPECT_EQ(LiveSettings.profiles[LiveSettings.ProfileID].ProfileName,
              QStringLiteral("Late night"));
    EXPECT_FALSE(fileExists(path(QStringLiteral("Night"))));
    EXPECT_EQ(bytes(path(QStringLiteral("Late night"))), content);
    EXPECT_EQ(menuTexts(w), kDefaults + QStringList{"Late night"});

    window_.reset();
    LiveSettings = MouseSettings{};
    MousecfgWidget& again = window();
    EXPECT_EQ(menuTexts(again), kDefaults + QStringList{"Late night"});
    EXPECT_EQ(current(), QStringLiteral("Late night"));
    EXPECT_EQ(again.m_pEditProfileName->text(), QStringLiteral("Late night"));
    EXPECT_EQ(LiveSettings.profiles[LiveSettings.ProfileID].DPI_INFO[1].x, 40u);
}

TEST_F(ProfileFilesTest, RefusedOrFailedRenamesKeepEveryName) {
    struct Case {
        const char* what;
        const char* typed;
        const char* shown;
        const char* editAfter;
    };
    const Case cases[] = {
        {"onto an existing file", "Profile 3", "Profile Exist!", "Profile 3"},
        {"unchanged", "Night", "Profile Exist!", "Night"},
        {"onto another profile's name", "Ghost", "Profile is Already Used!", "Ghost"},
        {"a path", "../../Escaped", "THE NAME CAN NOT BE A FILE NAME!", "../../Escaped"},
        {"a folder", "sub/inner", "THE NAME CAN NOT BE A FILE NAME!", "sub/inner"},
        {"empty", "", "THE NAME CAN NOT BE A FILE NAME!", ""},
        {"a name that is no file name", "..", "THE NAME CAN NOT BE A FILE NAME!", ".."},
    };
    MousecfgWidget& w = window();
    writeProfile(path(QStringLiteral("Night")), 40);
    setList(w, kDefaults + QStringList{"Night"});
    makeCurrent(w, QStringLiteral("Night"));
    LiveSettings.profileNames[4] = QStringLiteral("Ghost");
    const QString root = settingsRootPath();
    const QStringList everything = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(enterName(w, QString::fromUtf8(c.typed)), QStringList{c.shown});
        EXPECT_EQ(w.m_pEditProfileName->text(), QString::fromUtf8(c.editAfter));
        EXPECT_EQ(current(), QStringLiteral("Night"));
        EXPECT_EQ(w.m_SavedProfiles, kDefaults + QStringList{"Night"});
        EXPECT_TRUE(fileExists(path(QStringLiteral("Night"))));
    }
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), everything);
    EXPECT_FALSE(QDir(root + "/X418/Profile/sub").exists());

    // A default profile is never renamed; the edit shows its name again.
    makeCurrent(w, QStringLiteral("Profile 2"));
    EXPECT_EQ(enterName(w, QStringLiteral("Other")),
              QStringList{"The default Profile cannot be deleted or renamed."});
    EXPECT_EQ(w.m_pEditProfileName->text(), QStringLiteral("Profile 2"));
    EXPECT_TRUE(fileExists(path(QStringLiteral("Profile 2"))));

    // A rename whose file cannot be renamed keeps the old name everywhere.
    makeCurrent(w, QStringLiteral("Night"));
    QFile::remove(path(QStringLiteral("Night")));
    EXPECT_EQ(enterName(w, QStringLiteral("Dawn")),
              QStringList{"THE PROFILE FILE CAN NOT BE RENAMED!"});
    EXPECT_EQ(w.m_pEditProfileName->text(), QStringLiteral("Night"));
    EXPECT_EQ(current(), QStringLiteral("Night"));
    EXPECT_EQ(loadSavedProfileList(kSavedProfileSlots), kDefaults + QStringList{"Night"});
    EXPECT_FALSE(fileExists(path(QStringLiteral("Dawn"))));
}

// Every name the edit or a loaded file's name gives can be saved, its temporaries included; a
// longer one is refused as any name that cannot be a file name. The limit counts bytes.
TEST_F(ProfileFilesTest, ANameWhoseFileCouldNotBeSavedIsRefused) {
    MousecfgWidget& w = window();
    writeProfile(path(QStringLiteral("Night")), 40);
    setList(w, kDefaults + QStringList{"Night"});
    makeCurrent(w, QStringLiteral("Night"));
    const auto savesAndReads = [](const QString& name) {
        // Both writers: the direct one and QSettings, whose temporaries are the longer.
        saveProfileLedMode(name, 0, 4, QColor(Qt::red), 0, 255, 255, 3, 2);
        saveDpiStageSettings(path(name), 3);
        MouseProfile saved;
        loadProfileFile(&saved, name);
        EXPECT_EQ(saved.LedMode, 4);
        EXPECT_EQ(saved.dpi, 3);
    };
    const QChar wide(0x4E2D);  // three bytes in UTF-8
    struct Case {
        QString name;
        bool fits;
    };
    const Case typed[] = {
        {QString(100, QLatin1Char('n')), true},
        {QString(76, wide), true},  // 228 bytes
        {QString(77, wide), false},
        {QString(100, wide), false},
    };
    for (const Case& c : typed) {
        SCOPED_TRACE(c.name.toStdString());
        const QString before = current();
        const QStringList shown = enterName(w, c.name);
        if (!c.fits) {
            EXPECT_EQ(shown, QStringList{"THE NAME CAN NOT BE A FILE NAME!"});
            EXPECT_EQ(current(), before);
            EXPECT_TRUE(fileExists(path(before)));
            continue;
        }
        EXPECT_TRUE(shown.isEmpty());
        ASSERT_EQ(current(), c.name);
        savesAndReads(c.name);
    }
    const Case loaded[] = {
        {QString(240, QLatin1Char('l')), false},
        {QString(229, QLatin1Char('l')), true},
    };
    for (const Case& c : loaded) {
        SCOPED_TRACE(c.name.size());
        const QString chosen = QDir::homePath() + QLatin1Char('/') + c.name + ".prof";
        const QString made = QDir::homePath() + QStringLiteral("/made.prof");
        writeProfile(made, 40, QStringLiteral("X418"));
        ASSERT_TRUE(QFile::rename(made, chosen));
        dialogs_.queue(chosen);
        const QStringList shown = click(w.m_pBtnProfileLoad);
        if (!c.fits) {
            EXPECT_EQ(shown, QStringList{"THE NAME CAN NOT BE A FILE NAME!"});
            EXPECT_FALSE(QFileInfo::exists(path(c.name)));
            continue;
        }
        ASSERT_EQ(current(), c.name);
        savesAndReads(c.name);
    }
}

// While it lives, lets go of any reader blocked on the FIFO at the path once a limit far above
// what a command needs has passed, and tells whether one was.
class FifoWatch {
public:
    explicit FifoWatch(const QString& fifo) : fifo_(QFile::encodeName(fifo)) {
        thread_ = std::thread([this] {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!stop_) {
                if (std::chrono::steady_clock::now() > limit) {
                    const int fd = ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        blocked_ = true;
                        ::close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoWatch() {
        stop_ = true;
        thread_.join();
    }
    bool blocked() const { return blocked_; }

private:
    QByteArray fifo_;
    std::atomic<bool> stop_{false}, blocked_{false};
    std::thread thread_;
};

// Something other than a profile at a file the window copies, exports, loads, adds from,
// renames or removes: each command refuses it at once with its message and leaves it as it
// was. Only rename and delete, which read nothing, take a huge regular file.
TEST_F(ProfileFilesTest, EveryFileCommandRefusesWhatIsNoRegularFileOrTooLarge) {
    const auto native = [](const QString& p) { return QFile::encodeName(p); };
    struct Planted {
        const char* what;
        std::function<bool(const QString&)> plant;
        bool regular;
    };
    const Planted planted[] = {
        {"a FIFO", [&](const QString& p) { return ::mkfifo(native(p).constData(), 0600) == 0; },
         false},
        {"a folder", [](const QString& p) { return QDir().mkpath(p); }, false},
        {"a link to a device node",
         [&](const QString& p) { return ::symlink("/dev/null", native(p).constData()) == 0; },
         false},
        {"a huge file",
         [](const QString& p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly) && f.resize(kMaxSettingsFileBytes + 1);
         },
         true},
    };
    const auto kindOf = [&](const QString& p) {
        struct stat st;
        return ::lstat(native(p).constData(), &st) == 0 ? int(st.st_mode & S_IFMT) : 0;
    };
    const auto unplant = [&](const QString& p) {
        if (kindOf(p) == S_IFDIR)
            QDir(p).removeRecursively();
        else
            ::unlink(native(p).constData());
    };
    const QString notOfThisMouse = QStringLiteral("The file is not match current mouse!");
    const QString notWritten = QStringLiteral("THE PROFILE FILE CAN NOT BE WRITTEN!");
    MousecfgWidget& w = window();
    const QString home = QDir::homePath();
    for (const Planted& kind : planted) {
        SCOPED_TRACE(kind.what);
        const QString odd = path(QStringLiteral("Odd"));
        const QString chosen = home + QStringLiteral("/Chosen.prof");
        const QString defaults = defaultProfileFilePath();
        const QString out = home + QStringLiteral("/out.prof");
        for (const QString& p : {odd, chosen})
            ASSERT_TRUE(kind.plant(p));
        const int oddKind = kindOf(odd);
        setList(w, kDefaults + QStringList{"Odd"});
        makeCurrent(w, QStringLiteral("Odd"));
        const QString folder = QFileInfo(odd).absolutePath();
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::System);
        {
            FifoWatch watchOdd(odd), watchChosen(chosen), watchDefaults(defaults);
            EXPECT_EQ(click(w.m_pBtnProfileCopy), QStringList{notWritten});
            dialogs_.queue(out);
            EXPECT_EQ(click(w.m_pBtnProfileSave), QStringList{notWritten});
            EXPECT_FALSE(QFileInfo::exists(out));
            dialogs_.queue(chosen);
            EXPECT_EQ(click(w.m_pBtnProfileLoad), QStringList{notOfThisMouse});
            EXPECT_EQ(current(), QStringLiteral("Odd"));
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System), before);
            EXPECT_EQ(kindOf(odd), oddKind);

            const QByteArray factory = bytes(defaults);
            QFile::remove(defaults);
            ASSERT_TRUE(kind.plant(defaults));
            EXPECT_EQ(click(w.m_pBtnProfileAdd), QStringList{notWritten});
            EXPECT_EQ(w.m_SavedProfiles, kDefaults + QStringList{"Odd"});
            unplant(defaults);
            QFile restored(defaults);
            ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
            restored.write(factory);
            restored.close();

            const QStringList renamed = enterName(w, QStringLiteral("Renamed"));
            const QStringList deleted = click(w.m_pBtnProfileDelete);
            EXPECT_FALSE(watchOdd.blocked() || watchChosen.blocked() || watchDefaults.blocked());
            if (kind.regular) {
                EXPECT_TRUE(renamed.isEmpty());
                EXPECT_EQ(deleted, QStringList{"Are you sure you want delete this profile?"});
                EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Renamed"))));
            } else {
                EXPECT_EQ(renamed, QStringList{"THE PROFILE FILE CAN NOT BE RENAMED!"});
                EXPECT_EQ(deleted, (QStringList{"Are you sure you want delete this profile?",
                                                "THE PROFILE FILE CAN NOT BE DELETED!"}));
                EXPECT_EQ(current(), QStringLiteral("Odd"));
                EXPECT_EQ(kindOf(odd), oddKind);
            }
        }
        for (const QString& p : {odd, chosen, path(QStringLiteral("Renamed"))})
            unplant(p);
    }
}

TEST_F(ProfileFilesTest, SaveExportsTheStampedFileAndReplacesAConfirmedOne) {
    MousecfgWidget& w = window();
    const QString out = QDir::homePath() + QStringLiteral("/export.prof");
    dialogs_.queue(QString());
    EXPECT_TRUE(click(w.m_pBtnProfileSave).isEmpty());
    EXPECT_FALSE(fileExists(out));

    for (const std::uint16_t x : {40, 60}) {
        writeProfile(path(current()), x);
        dialogs_.queue(out);
        EXPECT_TRUE(click(w.m_pBtnProfileSave).isEmpty());
        EXPECT_EQ(bytes(out), bytes(path(current())));
        EXPECT_EQ(loadMouseName(out), QStringLiteral("X418"));
        MouseProfile exported;
        loadProfile(0, &exported, out);
        EXPECT_EQ(exported.DPI_INFO[1].x, x);
    }
    ASSERT_EQ(dialogs_.requests().size(), 3u);
    const ScriptedFileDialogs::Request& asked = dialogs_.requests().back();
    EXPECT_EQ(asked.kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(asked.caption, QStringLiteral("Save Profile File"));
    EXPECT_EQ(asked.filter, QStringLiteral("Profile File(*.prof)"));
    EXPECT_EQ(asked.start, QDir::homePath());

    dialogs_.queue(QDir::homePath() + QStringLiteral("/no/such/folder/x.prof"));
    EXPECT_EQ(click(w.m_pBtnProfileSave), QStringList{"THE PROFILE FILE CAN NOT BE WRITTEN!"});
}

TEST_F(ProfileFilesTest, LoadImportsSavesAndSendsInOneBatch) {
    MousecfgWidget& w = window();
    const int profile = LiveSettings.ProfileID;
    const QString chosen = QDir::homePath() + QStringLiteral("/My.Set.prof");
    writeProfile(chosen, 40, QStringLiteral("X418"));
    dialogs_.queue(chosen);

    EXPECT_TRUE(click(w.m_pBtnProfileLoad).isEmpty());
    EXPECT_EQ(dialogs_.requests().back().caption, QStringLiteral("Load Profile File"));
    EXPECT_EQ(dialogs_.requests().back().filter, QStringLiteral("Profile File(*.prof)"));
    EXPECT_EQ(current(), QStringLiteral("My.Set"));
    EXPECT_EQ(w.m_pEditProfileName->text(), QStringLiteral("My.Set"));
    EXPECT_EQ(bytes(path(QStringLiteral("My.Set"))), bytes(chosen));
    EXPECT_EQ(w.m_SavedProfiles.last(), QStringLiteral("My.Set"));
    EXPECT_EQ(loadSavedProfileList(kSavedProfileSlots), w.m_SavedProfiles);
    EXPECT_EQ(storedName(profile + 1), QStringLiteral("My.Set"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Saved and sent inside one bracketed batch, with the imported stage.
    const DpiInfo stage = LiveSettings.profiles[profile].DPI_INFO[1];
    EXPECT_EQ(stage.x, 40u);
    const StageRegisters x = encodeStage(40, 3325, StageAxis::X);
    const StageRegisters y = encodeStage(int(stage.y), 3325, StageAxis::Y);
    EXPECT_EQ(mouse_->bytes(stageRecordAddress(profile, 1), 5),
              (std::vector<std::uint8_t>{stage.used, x.reg, x.mode, y.reg, y.mode}));
    const std::vector<simmouse::LoggedReport> sent = mouse_->acceptedFeatureReports();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent.front().bytes[1], 0xF5);
    EXPECT_EQ(sent.front().bytes[2], 0x00);
    EXPECT_EQ(sent.back().bytes[1], 0xF5);
    EXPECT_EQ(sent.back().bytes[2], 0x01);
    EXPECT_EQ(mouse_->batchBegins(), 1);
    EXPECT_EQ(mouse_->batchEnds(), 1);
}

TEST_F(ProfileFilesTest, LoadRefusalsCopyNothing) {
    MousecfgWidget& w = window();
    const QString home = QDir::homePath();
    // Loose.prof lies in the profile folder without being listed.
    writeProfile(path(QStringLiteral("Loose")), 60);
    LiveSettings.profileNames[4] = QStringLiteral("Ghost");
    struct Case {
        const char* what;
        const char* file;  // in the home folder
        const char* stamp;
        const char* shown;
    };
    const Case cases[] = {
        {"another product's file", "Other.prof", "6247 3325",
         "The file is not match current mouse!"},
        {"an unstamped file", "Bare.prof", "", "The file is not match current mouse!"},
        {"a listed name", "Profile 2.prof", "X418", "Profile Exist!"},
        {"an unlisted file that exists", "Loose.prof", "X418", "Profile Exist!"},
        {"another profile's name", "Ghost.prof", "X418", "Profile is Already Used!"},
        {"a name that is no file name", "..prof", "X418", "THE NAME CAN NOT BE A FILE NAME!"},
        {"a backslash", "up\\..\\Config.ini.prof", "X418", "THE NAME CAN NOT BE A FILE NAME!"},
    };
    const QStringList before = w.m_SavedProfiles;
    const QStringList files = QDir(settingsRootPath() + "/X418/Profile").entryList(QDir::Files);
    const QByteArray loose = bytes(path(QStringLiteral("Loose")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString chosen = home + QLatin1Char('/') + QString::fromUtf8(c.file);
        writeProfile(chosen, 40, QString::fromUtf8(c.stamp));
        dialogs_.queue(chosen);
        EXPECT_EQ(click(w.m_pBtnProfileLoad), QStringList{c.shown});
        EXPECT_EQ(w.m_SavedProfiles, before);
        EXPECT_NE(current(), importedProfileName(chosen));
    }
    EXPECT_EQ(QDir(settingsRootPath() + "/X418/Profile").entryList(QDir::Files), files);
    EXPECT_EQ(bytes(path(QStringLiteral("Loose"))), loose);
    EXPECT_TRUE(mouse_->log().empty());
    dialogs_.queue(QString());
    EXPECT_TRUE(click(w.m_pBtnProfileLoad).isEmpty());
}

TEST_F(ProfileFilesTest, TwoProfilesStoredWithOneNameStartWithTwoNamesAndFiles) {
    window();
    writeProfile(path(QStringLiteral("Shared")), 40);
    {
        QSettings product(productConfigPath(), QSettings::IniFormat);
        product.setValue("Config/Profile2", "Shared");
        product.setValue("Config/Profile4", "Shared");
    }
    window_.reset();
    LiveSettings = MouseSettings{};
    MousecfgWidget& w = window();
    EXPECT_EQ(LiveSettings.profileNames[1], QStringLiteral("Shared"));
    EXPECT_EQ(LiveSettings.profileNames[3], QStringLiteral("Profile 6"));
    EXPECT_EQ(bytes(path(QStringLiteral("Profile 6"))), bytes(path(QStringLiteral("Shared"))));
    EXPECT_EQ(LiveSettings.profiles[3].DPI_INFO[1].x, 40u);
    EXPECT_EQ(storedName(4), QStringLiteral("Profile 6"));
    EXPECT_EQ(menuTexts(w), kDefaults + QStringList{"Profile 6"});
}

TEST_F(ProfileFilesTest, TheMessagesDialogsAndRecoilEditorsSpeakBothChineseLanguages) {
    struct Case {
        int language;
        const char* retained;
        const char* loadCaption;
        const char* gunSet;
        const char* gunEdit;
        const char* yes;
    };
    const Case cases[] = {
        {1, "至少需要保留一个配置文件。", "加载配置文件", "压枪设置", "压枪编辑", "是"},
        {2, "至少需要保留一個設定檔。", "載入設定檔", "壓槍設定", "壓槍編輯", "是"},
    };
    MousecfgWidget& w = window();
    setList(w, {"A"});
    makeCurrent(w, QStringLiteral("A"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        w.m_pLanguageActions[c.language]->trigger();
        EXPECT_EQ(click(w.m_pBtnProfileDelete), QStringList{QString::fromUtf8(c.retained)});
        dialogs_.queue(QString());
        EXPECT_TRUE(click(w.m_pBtnProfileLoad).isEmpty());
        EXPECT_EQ(dialogs_.requests().back().caption, QString::fromUtf8(c.loadCaption));

        const VelGunsetDialog gunSet(nullptr, 1.0, Qt::FramelessWindowHint);
        EXPECT_EQ(gunSet.m_pLabels[0]->m_strText, QString::fromUtf8(c.gunSet));
        EXPECT_EQ(gunSet.m_pYesButton->text(), QString::fromUtf8(c.yes));
        const VelGunEditDialog gunEdit(0, 1, nullptr, 1.0, Qt::FramelessWindowHint);
        EXPECT_EQ(gunEdit.m_pLabels[0]->m_strText, QString::fromUtf8(c.gunEdit));
        EXPECT_EQ(gunEdit.m_pYesButton->text(), QString::fromUtf8(c.yes));
    }
}

}  // namespace
