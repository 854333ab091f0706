#include "keyboard/platform/system/named_event.h"

#include "keyboard/platform/system/format.h"

#include <fcntl.h>
#include <semaphore.h>
#include <cerrno>

std::string NamedEvent::SystemName(std::u16string_view name) {
    std::string out = "/" + Utf16ToUtf8(name);
    for (size_t i = 1; i < out.size(); ++i) {
        if (out[i] == '/')
            out[i] = '_';
    }
    return out;
}

bool NamedEvent::Create(std::u16string_view name) {
    Close();
    std::string systemName = SystemName(name);
    if (systemName.size() < 2)
        return false;
    sem_t* sem = sem_open(systemName.c_str(), O_CREAT | O_EXCL, 0600, 0);
    bool created = sem != SEM_FAILED;
    if (!created && errno == EEXIST)
        sem = sem_open(systemName.c_str(), 0);
    if (sem == SEM_FAILED)
        return false;
    handle_ = sem;
    systemName_ = std::move(systemName);
    created_ = created;
    return true;
}

void NamedEvent::Close() {
    if (handle_ == nullptr)
        return;
    sem_close(static_cast<sem_t*>(handle_));
    if (created_)
        sem_unlink(systemName_.c_str());
    handle_ = nullptr;
    systemName_.clear();
    created_ = false;
}
