#pragma once
// Hears an XEmbed tray host arrive: on a connection of its own to the X display, the MANAGER
// message that a host sends to the root window once it owns the tray selection of the
// display's default screen (_NET_SYSTEM_TRAY_S<n>). It costs nothing while no message comes.
// GUI thread only, while the Qt application exists.

#include <cstdint>
#include <functional>
#include <memory>

class TrayHostListener {
public:
    // Calls announced, on the GUI thread, with the new host's window for each announcement.
    // Null when the display cannot be reached or its root window cannot be watched.
    static std::unique_ptr<TrayHostListener> Start(std::function<void(uint32_t host)> announced);
    ~TrayHostListener();
    TrayHostListener(const TrayHostListener&) = delete;
    TrayHostListener& operator=(const TrayHostListener&) = delete;

private:
    struct State;
    explicit TrayHostListener(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
