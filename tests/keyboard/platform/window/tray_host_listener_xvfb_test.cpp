// The tray host announcement on a real X server: the MANAGER message of the default screen's
// tray selection is heard, with the host's window; other client messages on the root are not.
#include "keyboard/platform/window/tray_host_listener.h"
#include "tests/support/pump_until.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

// A client of its own that sends client messages to the root window, as a tray host does.
class Announcer {
public:
    Announcer() {
        connection_ = xcb_connect(nullptr, &screen_);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int n = screen_; n > 0 && it.rem > 0; --n)
            xcb_screen_next(&it);
        root_ = it.data->root;
    }
    ~Announcer() { xcb_disconnect(connection_); }

    xcb_atom_t Atom(const std::string& name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, name.size(), name.c_str()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }
    std::string TraySelection(int screenOffset = 0) const {
        return "_NET_SYSTEM_TRAY_S" + std::to_string(screen_ + screenOffset);
    }

    void Send(const std::string& type, const std::string& selection, uint32_t host) {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = root_;
        message.type = Atom(type);
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = Atom(selection);
        message.data.data32[2] = host;
        xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_ = nullptr;
    int screen_ = 0;
    xcb_window_t root_ = 0;
};

TEST(TrayHostListenerOnX, HearsOnlyTheAnnouncementOfTheScreensTraySelection) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    std::vector<uint32_t> heard;
    std::unique_ptr<TrayHostListener> listener =
        TrayHostListener::Start([&](uint32_t host) { heard.push_back(host); });
    ASSERT_TRUE(listener);

    Announcer host;
    host.Send("MANAGER", host.TraySelection(1), 0x111);  // another screen's tray
    host.Send("_NET_WM_STATE", host.TraySelection(), 0x222);
    host.Send("MANAGER", "_NET_DESKTOP_LAYOUT_S0", 0x333);
    host.Send("MANAGER", host.TraySelection(), 0x444);
    // Messages arrive in the order sent: the first one heard must be the last one sent.
    ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); }, kLongWaitMs));
    EXPECT_EQ(heard, std::vector<uint32_t>{0x444});

    // A host that comes later is heard too.
    host.Send("MANAGER", host.TraySelection(), 0x555);
    ASSERT_TRUE(PumpUntil([&] { return heard.size() == 2; }, kLongWaitMs));
    EXPECT_EQ(heard.back(), 0x555u);
}

}  // namespace
