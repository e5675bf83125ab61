#pragma once
// The window manager's ping (_NET_WM_PING) sent to a client's window: the
// client answers it from its event loop, to the root window, carrying back the
// message's data, so the answer tells when that loop last turned. Shared by
// the pinger (WindowPing.cpp) and the start-up benchmark.

#include <cstdint>
#include <xcb/xcb.h>

// Sends one ping and flushes it. `stamp` is the ping's time field; `serial`
// and `mark` ride in the two free data words and come back with the answer.
inline void SendWmPing(xcb_connection_t* c, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t ping, uint32_t stamp,
                       uint32_t serial = 0, uint32_t mark = 0) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = protocols;
    e.data.data32[0] = ping;
    e.data.data32[1] = stamp;
    e.data.data32[2] = window;
    e.data.data32[3] = serial;
    e.data.data32[4] = mark;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}
