#pragma once

// Files and folders of the keyboard program: the running program's own path, the per-user
// data folder, joining of "\"-separated relative names, existence, copy and whole-file I/O.
// Paths are UTF-16 strings as the rest of the program keeps them; they are handed to the
// system as UTF-8. Callable from any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The running executable's full path ("" when it cannot be read).
std::u16string ModuleFileName();

// A path split as drive, folder (with its trailing '/'), name and extension (with its dot).
// The drive is always empty here.
struct PathParts {
    std::u16string drive;
    std::u16string dir;
    std::u16string name;
    std::u16string ext;
};
PathParts SplitPath(std::u16string_view path);

// A relative name written with '\' separators ("Skins\Main.ini") in this system's form.
std::u16string NativeRelativePath(std::u16string_view relative);

// folder + relative name, with a '/' put between them when folder does not end in one.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view relative);

// The per-user application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. With create, the folder is made (mode 0700) when missing.
// Returns "" when no folder can be found or made.
std::u16string LocalAppDataFolder(bool create);

// The per-user configuration folder: $XDG_CONFIG_HOME when absolute, else $HOME/.config.
std::u16string ConfigFolder();

// True when something other than a folder exists at the path.
bool FileExists(std::u16string_view path);
// True when a folder exists at the path.
bool FolderExists(std::u16string_view path);

// What tells one version of a regular file from another: its device and inode, its size and
// the times of its last modification and status change, in nanoseconds.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0, changed = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the regular file at the path; false when there is none (missing, a folder, a
// device) or it cannot be asked.
bool StampOfFile(std::u16string_view path, FileStamp* stamp);

// Makes one folder (mode 0700); true when it exists afterwards.
bool CreateFolder(std::u16string_view path);
// Makes a folder and every missing parent (mode 0700); true when it exists afterwards.
bool CreateFolderTree(std::u16string_view path);

// The largest file ReadFileBytes takes: settings, skin and language files are far smaller.
constexpr size_t kMaxReadFileSize = 16u << 20;

// Why a whole-file read failed.
enum class ReadFailure {
    None,
    Missing,   // the file, or a folder on its path, does not exist
    NotAFile,  // a folder, FIFO, device or socket: only regular files are read
    TooLarge,  // more than kMaxReadFileSize bytes
    Failed,    // no permission, or the read failed (errno tells)
};

// Reads a whole regular file without ever blocking on it. False when it cannot be opened
// or read; then failure (and errno) tell why. bytes is empty after a failure.
bool ReadFileBytes(std::u16string_view path, std::vector<uint8_t>& bytes, ReadFailure& failure);
// The same; *missing, when given, tells whether the failure was ReadFailure::Missing.
bool ReadFileBytes(std::u16string_view path, std::vector<uint8_t>& bytes, bool* missing = nullptr);

// Writes a whole file through a temporary file beside it (".<name>.tmp.<pid>.<n>") that is
// flushed to disk and renamed over the target, and then flushes the folder: the previous
// file stays intact on any failure and a power loss leaves the old or the new file. The
// file is never written in place. A link is followed and the target's permissions are kept.
// Temporaries of that file left by writers that died are removed first. Only a regular file
// is replaced. False on failure, with errno telling why (ENOSPC, EACCES, EISDIR for a folder
// at the path, EINVAL for a FIFO, device node or socket there or at the link's end...).
bool WriteFileAtomically(std::u16string_view path, const uint8_t* data, size_t size);

// WriteFileAtomically in two halves, for a caller with other work to do while the data reaches
// the disk. Start takes the same steps up to the temporary's flush, which it leaves running on
// a thread of its own when asked (else it flushes before it returns); the target is not touched.
// Finish waits for the flush, renames the temporary over the target and flushes the folder.
// Their results and errno are WriteFileAtomically's: Start false when the temporary cannot be
// made or written (nothing is left behind), Finish false when that happened or a later step
// failed. A target that another write replaced after Start keeps what that later write put
// there, and Finish returns true without renaming. A write dropped unfinished, or started
// again, removes its temporary and leaves the target as it was. One thread at a time.
class StagedFileWrite {
public:
    StagedFileWrite();
    ~StagedFileWrite();
    StagedFileWrite(const StagedFileWrite&) = delete;
    StagedFileWrite& operator=(const StagedFileWrite&) = delete;

    bool Start(std::u16string_view path, const uint8_t* data, size_t size, bool flushInBackground);
    bool Finish();

private:
    struct Pending;
    void Abandon();
    std::unique_ptr<Pending> pending_;
    int startError_ = 0;
};

// Test seam: consulted before each step of WriteFileAtomically; an errno value other than 0
// makes that step fail with it. nullptr (the default) for none. Not for production code.
enum class WriteStep { CreateTemporary, Write, Flush, Rename };
using WriteFaultHook = int (*)(WriteStep step);
void SetWriteFaultHookForTesting(WriteFaultHook hook);

// Copies source to target byte for byte. With failIfExists an existing target is left alone
// and the call fails. The target is replaced only when the whole copy succeeded.
bool CopyFileContents(std::u16string_view source, std::u16string_view target, bool failIfExists);
