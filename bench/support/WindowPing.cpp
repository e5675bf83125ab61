// qv_window_ping WINDOW: the event loop's answer time as a window manager sees
// it. Sends the X11 window `WINDOW` one _NET_WM_PING after another (the next
// at least 1 ms after the one before, or as soon as it is answered when that
// is later) and notes when each was sent and when its answer reached the root
// window; a toolkit answers a ping from its event loop, so an answer waits for
// whatever holds that loop. Prints "ready" once the first answer came; when
// its standard input ends, prints each ping as "sent answered" (CLOCK_MONOTONIC
// nanoseconds, answered 0 when no answer came) and ends.

#include "WmPing.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr uint32_t kMark = 0x51564750; // marks the pings of this tool

int64_t Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * int64_t(1000000000) + t.tv_nsec;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

struct Ping {
    int64_t sent = 0;
    int64_t answered = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_window_ping WINDOW\n");
        return 2;
    }
    const xcb_window_t window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        std::fprintf(stderr, "qv_window_ping: no X display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i) {
        xcb_screen_next(&it);
    }
    const xcb_window_t root = it.data->root;
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(c, "_NET_WM_PING");
    // The answers go to the root window, to whoever selects its structure
    // events (or redirects its children: the window manager).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    std::vector<Ping> pings;
    pings.reserve(1 << 20);
    bool waiting = false;
    bool ready = false;
    const int xfd = xcb_get_file_descriptor(c);
    for (;;) {
        const int64_t now = Now();
        if (!waiting && (pings.empty() || now - pings.back().sent >= 1000000)) {
            SendWmPing(c, window, protocols, ping, XCB_CURRENT_TIME, uint32_t(pings.size()), kMark);
            pings.push_back({Now(), 0});
            waiting = true;
        }
        // Wake for the answer, for the end of the input, or for the next ping.
        pollfd fds[2] = {{xfd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int64_t due = waiting ? 100 : std::max<int64_t>(0, (pings.back().sent + 1000000 - Now()) / 1000000);
        if (poll(fds, 2, int(due)) < 0 && errno != EINTR) {
            break;
        }
        if (fds[1].revents) {
            char buffer[256];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                break;
            }
        }
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(ev);
                const uint32_t n = m->data.data32[3];
                if (m->type == protocols && m->data.data32[0] == ping && m->data.data32[4] == kMark &&
                    n < pings.size() && pings[n].answered == 0) {
                    pings[n].answered = Now();
                    if (n + 1 == pings.size()) {
                        waiting = false;
                    }
                    if (!ready) {
                        ready = true;
                        std::printf("ready\n");
                        std::fflush(stdout);
                    }
                }
            }
            std::free(ev);
        }
        if (xcb_connection_has_error(c)) {
            break;
        }
    }
    for (const Ping& p : pings) {
        std::printf("%lld %lld\n", static_cast<long long>(p.sent), static_cast<long long>(p.answered));
    }
    std::fflush(stdout);
    xcb_disconnect(c);
    return 0;
}
