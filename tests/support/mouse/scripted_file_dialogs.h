#pragma once

// File dialogs for tests: none is shown; each request is recorded and answered from a script of
// answers (the chosen paths; no answer left, or an empty one, cancels). Installed while it
// lives. GUI thread only.

#include "mouse/widgets/file_dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class ScriptedFileDialogs : public FileDialogs {
public:
    enum class Kind { Open, OpenSeveral, Save, Folder };
    struct Request {
        Kind kind;
        QWidget* parent;
        QString caption;
        QString start;  // the folder, or the proposed name of a save
        QString filter;
    };

    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next dialog answers these paths (a single-path dialog the first).
    void queue(QStringList paths) { answers_.push_back(std::move(paths)); }
    void queue(const QString& path) { queue(QStringList{path}); }
    // Runs while a dialog is "open", before it answers.
    std::function<void(const Request&)> whileOpen;

    const std::vector<Request>& requests() const { return requests_; }

    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                         const QString& filter) override;
    QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) override;

private:
    QStringList answer(Request request);

    std::deque<QStringList> answers_;
    std::vector<Request> requests_;
    FileDialogs* previous_ = nullptr;
};
