#pragma once

// Named events that other processes of the same user can open by name, kept as POSIX named
// semaphores ("/<name>.u<user id>", mode 0600; a '/' inside the name becomes '_'): the names
// of two users never meet. An event is auto-reset and created not signalled. Creating a name that
// already exists opens the existing event, as the platform's named events do; only the creator
// removes the name again when it closes. The creator keeps no mapping of its events: nothing
// here sets or waits on them, other processes open them by name, and RemoveUnheld counts an
// event as held only while such an opener has it.

#include <string>
#include <string_view>
#include <vector>

class NamedEvent {
public:
    NamedEvent() = default;
    ~NamedEvent() { Close(); }
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // Creates or opens the event; false when the system refuses (name too long, no rights).
    bool Create(std::u16string_view name);
    void Close();
    bool IsOpen() const { return handle_ != nullptr || created_; }

    // The system name of an event name for this user ("/Kelvrin_Event_Main_01.u1000").
    static std::string SystemName(std::u16string_view name);

    // Removes those of names that exist, are this user's and that no process has open: a
    // creator killed before it could close them leaves them behind, and a later Create only
    // opens them. A process whose memory map cannot be read (another user's, or one that
    // hides itself) counts as holding none. Returns how many were removed. Any thread.
    static int RemoveUnheld(const std::vector<std::u16string>& names);

private:
    void* handle_ = nullptr;  // sem_t* of an event opened, not made, here
    std::string systemName_;
    bool created_ = false;
};
