#include "tests/support/mouse/scripted_file_dialogs.h"

ScriptedFileDialogs::ScriptedFileDialogs() : previous_(installFileDialogs(this)) {
    forgetFileDialogFolder();
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
    installFileDialogs(previous_);
}

QStringList ScriptedFileDialogs::answer(Request request) {
    requests_.push_back(request);
    if (whileOpen)
        whileOpen(request);
    if (answers_.empty())
        return {};
    QStringList paths = std::move(answers_.front());
    answers_.pop_front();
    return paths;
}

QString ScriptedFileDialogs::openFileName(QWidget* parent, const QString& caption,
                                          const QString& folder, const QString& filter) {
    return answer({Kind::Open, parent, caption, folder, filter}).value(0);
}

QStringList ScriptedFileDialogs::openFileNames(QWidget* parent, const QString& caption,
                                               const QString& folder, const QString& filter) {
    return answer({Kind::OpenSeveral, parent, caption, folder, filter});
}

QString ScriptedFileDialogs::saveFileName(QWidget* parent, const QString& caption,
                                          const QString& proposed, const QString& filter) {
    return answer({Kind::Save, parent, caption, proposed, filter}).value(0);
}

QString ScriptedFileDialogs::existingFolder(QWidget* parent, const QString& caption,
                                            const QString& folder) {
    return answer({Kind::Folder, parent, caption, folder, {}}).value(0);
}
