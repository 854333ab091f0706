// File dialogs: the filter and initial-name rules against the scripted service, and Qt's own
// dialog driven as a user would (offscreen).
#include "keyboard/platform/window/file_dialog.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/window/toolkit_translations.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/keyboard/scripted_file_dialog_service.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr char16_t kFilter[] = u"(*.kvx)|*.kvx|(*.*)|*.*||";

TEST(FileDialogFilter, PairsUpToTheDoubleBar) {
    struct Case {
        const char16_t* filter;
        std::vector<FileDialogFilter> parsed;
    };
    const Case cases[] = {
        {kFilter, {{u"(*.kvx)", {u"*.kvx"}}, {u"(*.*)", {u"*.*"}}}},
        {u"Pictures|*.jpg;*.bmp;;*.png|", {{u"Pictures", {u"*.jpg", u"*.bmp", u"*.png"}}}},
        {u"A|*.a||B|*.b||", {{u"A", {u"*.a"}}}},
        {u"A|*.a|B", {{u"A", {u"*.a"}}}},  // a text without patterns is dropped
        {u"", {}},
        {u"||", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFileDialogFilter(c.filter), c.parsed) << Utf16ToUtf8(c.filter);
}

TEST(FileDialog, InitialNameGivesFolderNameOrPatternAndFlagsReachTheService) {
    struct Case {
        BOOL open;
        const char16_t* ext;
        const char16_t* name;
        DWORD flags;
        std::u16string folder, fileName, pattern, defaultExtension;
        bool overwrite, hideReadOnly;
    };
    const Case cases[] = {
        {FALSE, u"kvx", u"/home/u/Perfis é\\Novo perfil", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
         u"/home/u/Perfis é", u"Novo perfil", u"", u"kvx", true, true},
        {TRUE, u"kvx", u"/home/u/dir\\*.kvx", OFN_HIDEREADONLY, u"/home/u/dir", u"", u"*.kvx",
         u"kvx", false, true},
        {TRUE, u".kvx", u"*.kvx", OFN_HIDEREADONLY, u"", u"", u"*.kvx", u"kvx", false, true},
        // An open dialog never asks about overwriting.
        {TRUE, nullptr, u"\\x.bin", OFN_OVERWRITEPROMPT, u"/", u"x.bin", u"", u"", false, false},
        {FALSE, nullptr, nullptr, 0, u"", u"", u"", u"", false, false},
    };
    ScriptedFileDialogService service;
    for (const Case& c : cases) {
        CFileDialog dialog(c.open, c.ext, c.name, c.flags, kFilter);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_FALSE(service.Requests().empty());
        const FileDialogRequest& r = service.Requests().back();
        const std::string what = c.name ? Utf16ToUtf8(c.name) : "(none)";
        EXPECT_EQ(r.open, static_cast<bool>(c.open)) << what;
        EXPECT_EQ(r.folder, c.folder) << what;
        EXPECT_EQ(r.fileName, c.fileName) << what;
        EXPECT_EQ(r.pattern, c.pattern) << what;
        EXPECT_EQ(r.defaultExtension, c.defaultExtension) << what;
        EXPECT_EQ(r.overwritePrompt, c.overwrite) << what;
        EXPECT_EQ(r.hideReadOnly, c.hideReadOnly) << what;
        EXPECT_EQ(r.filters.size(), 2u) << what;
        EXPECT_TRUE(dialog.GetPathName().empty());
    }
}

TEST(FileDialog, ChosenPathSplitsIntoNameTitleExtensionAndFolder) {
    ScriptedFileDialogService service;
    service.QueueAnswer(u"/home/u/Perfis é x/meu.perfil.kvx");
    service.QueueAnswer(u"C:\\old\\noext");
    service.QueueAnswer(u"");
    CFileDialog dialog(TRUE, u"kvx", u"*.kvx", OFN_HIDEREADONLY, kFilter);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), u"/home/u/Perfis é x/meu.perfil.kvx");
    EXPECT_EQ(dialog.GetFileName(), u"meu.perfil.kvx");
    EXPECT_EQ(dialog.GetFileTitle(), u"meu.perfil");
    EXPECT_EQ(dialog.GetFileExt(), u"kvx");
    EXPECT_EQ(dialog.GetFolderPath(), u"/home/u/Perfis é x/");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), u"C:/old/noext");
    EXPECT_EQ(dialog.GetFileTitle(), u"noext");
    EXPECT_EQ(dialog.GetFileExt(), u"");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "an empty answer is no choice";
    EXPECT_TRUE(dialog.GetPathName().empty());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "script ended: cancel";
}

// Qt's dialog, found once it runs its loop; step acts on it like a user.
void WhenDialogOpens(const std::function<void(QFileDialog*)>& step) {
    QTimer::singleShot(0, [step] {
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr && dialog->isVisible();
        }));
        step(dialog);
    });
}

// The dialog's Save or Open button, clicked.
void Accept(QFileDialog* d) {
    auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* b : buttons->buttons()) {
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            ASSERT_TRUE(b->isEnabled());
            b->click();
            return;
        }
    }
    ADD_FAILURE() << "no accept button";
}

// Answers the next message box with the button of the given role.
void WhenBoxOpens(QMessageBox::StandardButton answer, bool* seen) {
    QTimer::singleShot(0, [answer, seen] {
        QMessageBox* box = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box != nullptr && box->isVisible();
        }));
        *seen = true;
        box->button(answer)->click();
    });
}

class QtFileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        folder = QDir::homePath() + QStringLiteral("/Perfis é x");
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/old.kvx"));
        f.open(QIODevice::WriteOnly);
        f.write("old");
    }
    QString folder;
};

TEST_F(QtFileDialog, SaveIsNonNativeStartsAtTheProposalAndAddsTheExtension) {
    const std::u16string proposal = FromQString(folder) + u"\\Novo perfil";
    CFileDialog dialog(FALSE, u"kvx", proposal.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       kFilter);
    WhenDialogOpens([&](QFileDialog* d) {
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(QDir(d->directory()).absolutePath(), folder);
        EXPECT_EQ(d->nameFilters(),
                  QStringList({QStringLiteral("(*.kvx) (*.kvx)"), QStringLiteral("(*.*) (*)")}));
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("Novo perfil"));
        edit->setText(QStringLiteral("meu perfil"));
        Accept(d);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), FromQString(folder) + u"/meu perfil.kvx");
}

TEST_F(QtFileDialog, SaveOverAnExistingFileAsksAndNoKeepsTheDialogOpen) {
    const std::u16string proposal = FromQString(folder) + u"\\old";
    CFileDialog dialog(FALSE, u"kvx", proposal.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       kFilter);
    bool firstBox = false, secondBox = false;
    WhenDialogOpens([&](QFileDialog* d) {
        WhenBoxOpens(QMessageBox::No, &firstBox);
        Accept(d);
        EXPECT_TRUE(firstBox);
        EXPECT_TRUE(d->isVisible()) << "No: the user chooses again";
        WhenBoxOpens(QMessageBox::Yes, &secondBox);
        Accept(d);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(secondBox);
    EXPECT_EQ(dialog.GetPathName(), FromQString(folder) + u"/old.kvx");
}

TEST_F(QtFileDialog, OpenStartsInTheFolderWithThePatternsFilterAndCancelChoosesNothing) {
    const std::u16string start = FromQString(folder) + u"\\*.kvx";
    CFileDialog dialog(TRUE, u"kvx", start.c_str(), OFN_HIDEREADONLY, kFilter);
    WhenDialogOpens([&](QFileDialog* d) {
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(QDir(d->directory()).absolutePath(), folder);
        EXPECT_EQ(d->selectedNameFilter(), QStringLiteral("(*.kvx)")) << "shown once";
        d->selectFile(QStringLiteral("old.kvx"));
        Accept(d);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), FromQString(folder) + u"/old.kvx");

    WhenDialogOpens([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.GetPathName().empty());
}

// Without a folder of the caller's the dialog starts in the user's home, then in the folder of
// the last file chosen; a filter whose text names its patterns shows them once.
TEST_F(QtFileDialog, WithoutAFolderItStartsAtHomeThenWhereTheUserLastChoseAndShowsFiltersOnce) {
    CFileDialog dialog(TRUE, u"kvx", u"*.kvx", OFN_HIDEREADONLY, kFilter);
    WhenDialogOpens([&](QFileDialog* d) {
        EXPECT_EQ(QDir(d->directory()).absolutePath(), QDir::homePath());
        auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 2);
        EXPECT_EQ(types->itemText(0), QStringLiteral("(*.kvx)"));
        EXPECT_EQ(types->itemText(1), QStringLiteral("(*.*)"));
        d->setDirectory(folder);
        d->selectFile(QStringLiteral("old.kvx"));
        Accept(d);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), FromQString(folder) + u"/old.kvx");
    CFileDialog backup(FALSE, u"kvx", u"*.kvx", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter);
    WhenDialogOpens([&](QFileDialog* d) {
        EXPECT_EQ(QDir(d->directory()).absolutePath(), folder);
        d->reject();
    });
    EXPECT_EQ(backup.DoModal(), IDCANCEL);
}

// Qt's own texts in Brazilian Portuguese from Qt's catalogue; an unknown language keeps them.
TEST_F(QtFileDialog, QtsOwnTextsSpeakTheLanguageOfItsCatalogue) {
    EXPECT_FALSE(LoadToolkitTranslations("xx_YY"));
    EXPECT_FALSE(LoadToolkitTranslations(""));
    ASSERT_TRUE(LoadToolkitTranslations("pt_BR"));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&N\u00e3o"));
    CFileDialog dialog(FALSE, u"kvx", u"*.kvx", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter);
    WhenDialogOpens([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Salvar como"));
        d->reject();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
