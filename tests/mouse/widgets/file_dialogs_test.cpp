// The start folder of the file dialogs: the user's home at first, then the folder chosen last,
// for a dialog given no folder or a bare name; a path given stays as it is.
#include "mouse/widgets/file_dialogs.h"

#include "tests/support/mouse/scripted_file_dialogs.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedFileDialogs::Kind;

TEST(FileDialogFolder, HomeAtFirstThenTheFolderChosenLast) {
    ScriptedFileDialogs dialogs;
    FileDialogs& shown = fileDialogs();
    const QString home = QDir::homePath();
    EXPECT_EQ(fileDialogFolder(), home);

    dialogs.queue(QStringLiteral("/srv/profiles/night.prof"));
    EXPECT_EQ(shown.saveFileName(nullptr, "Save", QString(), "*.prof"),
              QStringLiteral("/srv/profiles/night.prof"));
    dialogs.queue(QString());  // cancelled: the folder stays
    EXPECT_EQ(shown.openFileName(nullptr, "Load", QString(), "*.prof"), QString());
    dialogs.queue(QStringList{"/data/macros/a.MSMACRO", "/data/other/b.MSMACRO"});
    shown.openFileNames(nullptr, "Import", QStringLiteral("./"), "*.MSMACRO");
    shown.saveFileName(nullptr, "Export", QStringLiteral("a"), "*.MSMACRO");
    dialogs.queue(QStringLiteral("/mnt/backup"));
    shown.existingFolder(nullptr, "Folder", QStringLiteral("./"));
    shown.existingFolder(nullptr, "Folder", QStringLiteral("/given/folder"));
    shown.saveFileName(nullptr, "Export", QStringLiteral("/given/a.MSMACRO"), "*.MSMACRO");
    shown.saveFileName(nullptr, "Export", QStringLiteral("sub/a.MSMACRO"), "*.MSMACRO");

    const struct {
        Kind kind;
        QString start;
    } expected[] = {
        {Kind::Save, home},
        {Kind::Open, QStringLiteral("/srv/profiles")},
        {Kind::OpenSeveral, QStringLiteral("/srv/profiles")},
        {Kind::Save, QStringLiteral("/data/macros/a")},
        {Kind::Folder, QStringLiteral("/data/macros")},
        {Kind::Folder, QStringLiteral("/given/folder")},
        {Kind::Save, QStringLiteral("/given/a.MSMACRO")},
        {Kind::Save, QStringLiteral("sub/a.MSMACRO")},
    };
    ASSERT_EQ(dialogs.requests().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(dialogs.requests()[i].kind, expected[i].kind) << i;
        EXPECT_EQ(dialogs.requests()[i].start, expected[i].start) << i;
    }
    EXPECT_EQ(fileDialogFolder(), QStringLiteral("/mnt/backup"));
}

}  // namespace
