#include "mouse/widgets/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

class QtFileDialogs : public FileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter, nullptr, kOptions);
    }
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) override {
        return QFileDialog::getOpenFileNames(parent, caption, folder, filter, nullptr, kOptions);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, proposed, filter, nullptr, kOptions);
    }
    QString existingFolder(QWidget* parent, const QString& caption,
                           const QString& folder) override {
        return QFileDialog::getExistingDirectory(parent, caption, folder,
                                                 kOptions | QFileDialog::ShowDirsOnly);
    }

private:
    // Qt's own dialogs work on any X server and desktop.
    static constexpr QFileDialog::Options kOptions = QFileDialog::DontUseNativeDialog;
};

FileDialogs* installed = nullptr;
QString lastFolder;

FileDialogs& shownDialogs() {
    if (installed)
        return *installed;
    static QtFileDialogs qtDialogs;
    return qtDialogs;
}

// No folder starts in the folder chosen last; a bare name is put in it. A path stays as it is.
QString startOf(const QString& folderOrName) {
    if (folderOrName.isEmpty() || QDir::cleanPath(folderOrName) == QLatin1String("."))
        return fileDialogFolder();
    if (QFileInfo(folderOrName).isRelative() && !folderOrName.contains(QLatin1Char('/')))
        return QDir(fileDialogFolder()).filePath(folderOrName);
    return folderOrName;
}

void rememberFolderOf(const QString& chosenFile) {
    if (!chosenFile.isEmpty())
        lastFolder = QFileInfo(chosenFile).absolutePath();
}

class StartFolderDialogs : public FileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override {
        const QString path = shownDialogs().openFileName(parent, caption, startOf(folder), filter);
        rememberFolderOf(path);
        return path;
    }
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) override {
        const QStringList paths =
            shownDialogs().openFileNames(parent, caption, startOf(folder), filter);
        if (!paths.isEmpty())
            rememberFolderOf(paths.first());
        return paths;
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                         const QString& filter) override {
        const QString path =
            shownDialogs().saveFileName(parent, caption, startOf(proposed), filter);
        rememberFolderOf(path);
        return path;
    }
    QString existingFolder(QWidget* parent, const QString& caption,
                           const QString& folder) override {
        const QString chosen = shownDialogs().existingFolder(parent, caption, startOf(folder));
        if (!chosen.isEmpty())
            lastFolder = QFileInfo(chosen).absoluteFilePath();
        return chosen;
    }
};

}  // namespace

FileDialogs& fileDialogs() {
    static StartFolderDialogs dialogs;
    return dialogs;
}

QString fileDialogFolder() {
    return lastFolder.isEmpty() ? QDir::homePath() : lastFolder;
}

void forgetFileDialogFolder() {
    lastFolder.clear();
}

FileDialogs* installFileDialogs(FileDialogs* dialogs) {
    FileDialogs* previous = installed;
    installed = dialogs;
    return previous;
}
