#include "mouse/widgets/file_dialogs.h"

#include <QFileDialog>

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

}  // namespace

FileDialogs& fileDialogs() {
    if (installed)
        return *installed;
    static QtFileDialogs qtDialogs;
    return qtDialogs;
}

FileDialogs* installFileDialogs(FileDialogs* dialogs) {
    FileDialogs* previous = installed;
    installed = dialogs;
    return previous;
}
