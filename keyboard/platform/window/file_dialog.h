#pragma once
// File dialogs for opening and saving, taking what the platform's common dialog takes: a
// default extension, the "|"-separated filter, an initial name (a file, or a folder with a
// pattern) and flags. They are shown through a service that tests replace with a scripted
// one; the real one is Qt's own (non-native) file dialog, so it works on any X server.
// Backslashes in names are folder separators. GUI thread only.

#include "keyboard/platform/window/window.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Flags of CFileDialog.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;

// One entry of the filter list: its text and its patterns ("*.kvx").
struct FileDialogFilter {
    std::u16string description;
    std::vector<std::u16string> patterns;
    friend bool operator==(const FileDialogFilter&, const FileDialogFilter&) = default;
};

// What a dialog asks of the service.
struct FileDialogRequest {
    HWND owner = nullptr;
    bool open = true;                 // open an existing file; else save
    std::u16string defaultExtension;  // without the dot; appended to a name without one
    std::u16string folder;            // where the dialog starts ("" the current folder)
    std::u16string fileName;          // the proposed name in it ("" none)
    std::u16string pattern;           // a wildcard the initial name gave ("*.kvx"), else ""
    std::vector<FileDialogFilter> filters;
    bool overwritePrompt = false;  // save: ask before replacing an existing file
    bool hideReadOnly = false;     // no read-only box (the Qt dialog never has one)
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file's full path, or nothing when the user cancelled.
    virtual std::optional<std::u16string> Choose(const FileDialogRequest& request) = 0;
};

// The service in use (the Qt one unless replaced). Set returns the previous one; null
// restores the Qt one. The caller keeps ownership.
FileDialogService* SetFileDialogService(FileDialogService* service);
FileDialogService* GetFileDialogService();

// The platform's filter string: description and patterns (';'-separated) alternate,
// separated by '|', the list ended by "||" or the string's end. A description without
// its patterns is dropped.
std::vector<FileDialogFilter> ParseFileDialogFilter(std::u16string_view filter);

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, const char16_t* defaultExt = nullptr,
                const char16_t* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const char16_t* filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    // Shows the dialog and waits; IDOK when a file was chosen, IDCANCEL otherwise.
    virtual intptr_t DoModal();

    // The chosen file: full path, name with extension, name without it, extension without
    // the dot, and the folder ending in '/'. Empty before a choice.
    std::u16string GetPathName() const { return m_path; }
    std::u16string GetFileName() const;
    std::u16string GetFileTitle() const;
    std::u16string GetFileExt() const;
    std::u16string GetFolderPath() const;

    const FileDialogRequest& Request() const { return m_request; }

private:
    FileDialogRequest m_request;
    CWnd* m_pParent;
    std::u16string m_path;
};
