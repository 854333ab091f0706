#include "tests/support/mouse/desktop_doubles.h"

#include <cerrno>
#include <utility>

namespace testdesktop {

void EventLog::add(std::string what) {
    std::lock_guard lock(m_);
    events_.push_back(
        {std::chrono::steady_clock::now(), std::this_thread::get_id(), std::move(what)});
}

std::vector<Event> EventLog::events() const {
    std::lock_guard lock(m_);
    return events_;
}

std::vector<std::string> EventLog::texts() const {
    std::lock_guard lock(m_);
    std::vector<std::string> texts;
    for (const Event& e : events_)
        texts.push_back(e.what);
    return texts;
}

void EventLog::clear() {
    std::lock_guard lock(m_);
    events_.clear();
}

const char* keyName(PcKey key) {
    switch (key) {
        case PcKey::BrowserBack:
            return "BrowserBack";
        case PcKey::BrowserForward:
            return "BrowserForward";
        case PcKey::BrowserStop:
            return "BrowserStop";
        case PcKey::BrowserRefresh:
            return "BrowserRefresh";
        case PcKey::BrowserFavorites:
            return "BrowserFavorites";
        case PcKey::Control:
            return "Control";
        case PcKey::F:
            return "F";
    }
    return "?";
}

int RecordingPointerSpeed::set(int speed) {
    log_.add("pointer speed " + std::to_string(speed));
    std::lock_guard lock(m_);
    speeds_.push_back(speed);
    if (speed < kMinPointerSpeed || speed > kMaxPointerSpeed)
        return EINVAL;
    if (result_ == 0)
        current_ = speed;
    return result_;
}

int RecordingPointerSpeed::get() {
    std::lock_guard lock(m_);
    return current_;
}

void RecordingPointerSpeed::setResult(int error) {
    std::lock_guard lock(m_);
    result_ = error;
}

std::vector<int> RecordingPointerSpeed::speeds() const {
    std::lock_guard lock(m_);
    return speeds_;
}

namespace {

class RecordingKeySynth : public KeySynth {
public:
    explicit RecordingKeySynth(EventLog& log) : log_(log), owner_(std::this_thread::get_id()) {}
    bool key(PcKey key, bool down) override {
        if (std::this_thread::get_id() != owner_)
            log_.add("key synth used on another thread");
        log_.add(std::string(down ? "down " : "up ") + keyName(key));
        return true;
    }

private:
    EventLog& log_;
    std::thread::id owner_;
};

}  // namespace

std::unique_ptr<KeySynth> RecordingKeySynthFactory::make() {
    {
        std::lock_guard lock(m_);
        makers_.push_back(std::this_thread::get_id());
    }
    return std::make_unique<RecordingKeySynth>(log_);
}

std::vector<std::thread::id> RecordingKeySynthFactory::makers() const {
    std::lock_guard lock(m_);
    return makers_;
}

QString RecordingDesktopLinks::mailCommand() {
    std::lock_guard lock(m_);
    return mailCommand_;
}

bool RecordingDesktopLinks::openBrowserHome() {
    log_.add("browser home");
    return true;
}

bool RecordingDesktopLinks::startDetached(const QString& program, const QStringList& arguments) {
    std::string what = "start " + program.toStdString();
    for (const QString& a : arguments)
        what += " [" + a.toStdString() + "]";
    log_.add(what);
    return !program.isEmpty();
}

void RecordingDesktopLinks::setMailCommand(const QString& command) {
    std::lock_guard lock(m_);
    mailCommand_ = command;
}

Installed::Installed() {
    installPointerSpeedSetting(&pointer);
    installKeySynthFactory(&keys);
    installDesktopLinks(&links);
}

Installed::~Installed() {
    installPointerSpeedSetting(nullptr);
    installKeySynthFactory(nullptr);
    installDesktopLinks(nullptr);
}

}  // namespace testdesktop
