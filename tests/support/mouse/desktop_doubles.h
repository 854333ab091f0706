#pragma once

// Test doubles of the mouse program's desktop layers: a pointer-speed setting, key synths and
// desktop links that do nothing but write what was asked of them into one shared, timed log. Tests
// install them (installPointerSpeedSetting, installKeySynthFactory, installDesktopLinks) and read
// the log. Everything is thread-safe.

#include "mouse/platform/desktop_links.h"
#include "mouse/platform/key_synth.h"
#include "mouse/platform/pointer_speed_setting.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testdesktop {

struct Event {
    std::chrono::steady_clock::time_point time;
    std::thread::id thread;
    std::string what;  // "down BrowserRefresh", "up F", "browser home", "start /usr/bin/x a b"
};

// The shared log of what the doubles were asked to do, in order.
class EventLog {
public:
    void add(std::string what);
    std::vector<Event> events() const;
    std::vector<std::string> texts() const;
    void clear();

private:
    mutable std::mutex m_;
    std::vector<Event> events_;
};

// The name of a key in the log ("BrowserBack", ..., "Control", "F").
const char* keyName(PcKey key);

// Records each speed it is given ("pointer speed 7"); set answers `setResult` for a speed in
// 1..20 (and then remembers it as the speed in effect) and EINVAL for any other; get answers
// the speed in effect (initially `current`).
class RecordingPointerSpeed : public PointerSpeedSetting {
public:
    explicit RecordingPointerSpeed(EventLog& log, int current = 10)
        : log_(log), current_(current) {}
    int set(int speed) override;
    int get() override;
    void setResult(int error);
    std::vector<int> speeds() const;  // every speed given to set, refused ones too

private:
    EventLog& log_;
    mutable std::mutex m_;
    int current_;
    int result_ = 0;
    std::vector<int> speeds_;
};

// Key synths that log "down <key>" and "up <key>". Each remembers the thread that made it; a use
// from another thread is logged as "key synth used on another thread".
class RecordingKeySynthFactory : public KeySynthFactory {
public:
    explicit RecordingKeySynthFactory(EventLog& log) : log_(log) {}
    std::unique_ptr<KeySynth> make() override;
    // Threads on which a synth was made, one entry per synth.
    std::vector<std::thread::id> makers() const;

private:
    EventLog& log_;
    mutable std::mutex m_;
    std::vector<std::thread::id> makers_;
};

// Links that log "browser home" and "start <program> <arguments...>" (arguments in brackets,
// so that blanks show: "start mail [-a] [b c]") and answer `mailCommand` as set.
class RecordingDesktopLinks : public DesktopLinks {
public:
    explicit RecordingDesktopLinks(EventLog& log) : log_(log) {}
    QString mailCommand() override;
    bool openBrowserHome() override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    void setMailCommand(const QString& command);

private:
    EventLog& log_;
    mutable std::mutex m_;
    QString mailCommand_;
};

// Installs the three doubles on one log for the object's life; the desktop's own come back
// after.
class Installed {
public:
    Installed();
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    EventLog log;
    RecordingPointerSpeed pointer{log};
    RecordingKeySynthFactory keys{log};
    RecordingDesktopLinks links{log};
};

}  // namespace testdesktop
