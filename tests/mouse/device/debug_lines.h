// Collects the debug lines that the code under test writes, from any thread, while it lives.
#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

class DebugLines {
public:
    DebugLines() {
        std::lock_guard lock(mutex());
        current() = this;
        previous_ = qInstallMessageHandler(&DebugLines::handler);
    }
    ~DebugLines() {
        std::lock_guard lock(mutex());
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex());
        return lines_;
    }
    bool contains(const std::string& line) const {
        const auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    size_t count(const std::string& line) const {
        const auto all = lines();
        return static_cast<size_t>(std::count(all.begin(), all.end(), line));
    }
    void clear() {
        std::lock_guard lock(mutex());
        lines_.clear();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static DebugLines*& current() {
        static DebugLines* c = nullptr;
        return c;
    }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message) {
        std::lock_guard lock(mutex());
        if (current())
            current()->lines_.push_back(message.toStdString());
    }

    QtMessageHandler previous_ = nullptr;
    std::vector<std::string> lines_;
};
