#include "keyboard/platform/window/tray_host_listener.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <cstdlib>
#include <string>
#include <utility>
#include <xcb/xcb.h>

namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

xcb_screen_t* ScreenOf(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; it.rem > 0; --number, xcb_screen_next(&it)) {
        if (number == 0)
            return it.data;
    }
    return nullptr;
}

}  // namespace

struct TrayHostListener::State {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t manager = XCB_ATOM_NONE;
    xcb_atom_t selection = XCB_ATOM_NONE;
    std::function<void(uint32_t)> announced;
    // The application's child, as it goes with the application's event loop.
    QPointer<QSocketNotifier> notifier;

    ~State() {
        delete notifier.data();
        if (connection)
            xcb_disconnect(connection);
    }

    // Takes every event that has come; the announcements of our selection are passed on.
    void Drain(bool report) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            uint32_t host = 0;
            bool announcement = false;
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                announcement = message->type == manager && message->format == 32 &&
                               message->data.data32[1] == selection;
                host = message->data.data32[2];
            }
            std::free(event);
            if (announcement && report)
                announced(host);
        }
        // A lost connection leaves the socket readable for good.
        if (notifier && xcb_connection_has_error(connection))
            notifier->setEnabled(false);
    }
};

TrayHostListener::TrayHostListener(std::unique_ptr<State> state) : state_(std::move(state)) {}

TrayHostListener::~TrayHostListener() = default;

std::unique_ptr<TrayHostListener> TrayHostListener::Start(
    std::function<void(uint32_t host)> announced) {
    auto state = std::make_unique<State>();
    int screenNumber = 0;
    state->connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(state->connection))
        return nullptr;
    xcb_screen_t* screen = ScreenOf(state->connection, screenNumber);
    if (!screen)
        return nullptr;
    state->manager = InternAtom(state->connection, "MANAGER");
    state->selection =
        InternAtom(state->connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber));
    if (state->manager == XCB_ATOM_NONE || state->selection == XCB_ATOM_NONE)
        return nullptr;
    // The event mask is this connection's own: the application's connection keeps its mask.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        state->connection, xcb_change_window_attributes_checked(state->connection, screen->root,
                                                                XCB_CW_EVENT_MASK, &mask));
    if (error) {
        std::free(error);
        return nullptr;
    }
    state->announced = std::move(announced);
    // Whatever came with the replies above came before the caller's first look.
    state->Drain(false);
    State* raw = state.get();
    state->notifier = new QSocketNotifier(xcb_get_file_descriptor(state->connection),
                                          QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(state->notifier.data(), &QSocketNotifier::activated, state->notifier.data(),
                     [raw] { raw->Drain(true); });
    return std::unique_ptr<TrayHostListener>(new TrayHostListener(std::move(state)));
}
