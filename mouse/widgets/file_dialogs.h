#pragma once

// The file dialogs of the editors: open one file, open several, save, choose a folder. Shown
// through one service, Qt's own (non-native) dialogs unless a test installs a scripted one.
// The service starts every dialog given no folder (empty or ".") or a bare name in the folder
// the user chose last, at first the user's home. GUI thread only.

#include <QString>
#include <QStringList>

class QWidget;

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file's path; empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // The chosen files' paths in the dialog's order; empty when cancelled.
    virtual QStringList openFileNames(QWidget* parent, const QString& caption,
                                      const QString& folder, const QString& filter) = 0;
    // The path to save to, starting from `proposed` (a name or path); empty when cancelled. When
    // the path names an existing file the user has confirmed replacing it.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                                 const QString& filter) = 0;
    // The chosen folder (folders only shown); empty when cancelled.
    virtual QString existingFolder(QWidget* parent, const QString& caption,
                                   const QString& folder) = 0;
};

// The installed dialogs, else Qt's, behind the start-folder rule above.
FileDialogs& fileDialogs();

// The folder the next dialog starts in: the one chosen last, at first the user's home.
QString fileDialogFolder();
// Forgets the folder chosen last (for tests).
void forgetFileDialogFolder();

// Makes fileDialogs() return `dialogs` (not owned; it must outlive its use); nullptr gives Qt's
// back. Returns the dialogs installed before, nullptr for none.
FileDialogs* installFileDialogs(FileDialogs* dialogs);
