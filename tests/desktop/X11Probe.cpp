/*
 * Asks the X server directly how windows look and lie on the desktop, over an xcb connection
 * separate from Qt's own, so tests see the server's and window manager's view instead of Qt's. The
 * constructor opens the connection and finds the root window; the queries then use both and need
 * that connection to have succeeded. Property queries go through Cardinals, which resolves names
 * with Atom, while frame queries climb the window tree with FrameOf. WaitUntil polls such answers
 * until the asynchronous window manager has caught up.
 */
#include "X11Probe.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace {
// Owns an xcb reply, which the library allocates with malloc and leaves to the caller to free.
// Copying is deleted because two owners would free the same block. A failed request gives a null
// reply, so test the object before using ->.
template <class T> struct Freed {
    T* p;
    explicit Freed(T* reply) : p(reply) {}
    ~Freed() { std::free(p); }
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};
} // namespace

X11Probe::X11Probe() {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect reports failure through an error state on the object it returns, and even such
    // an object has to be released with xcb_disconnect.
    if (!c || xcb_connection_has_error(c)) {
        if (c) {
            xcb_disconnect(c);
        }
        return;
    }
    connection_ = c;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The display string picks the screen: ":0.1" sets screenNumber to 1, so the iterator steps
    // once past screen 0.
    for (int i = 0; i < screenNumber && it.rem; ++i) {
        xcb_screen_next(&it);
    }
    root_ = it.data->root;
    // The tests' keys come from xdotool, which a loaded machine may hold back
    // between a key's press and its release; a key held past the server's
    // repeat delay (660 ms) would be pressed again and again, typing a letter
    // twice or walking a list one row too far. On this server no key repeats:
    // one press is one key.
    const uint32_t repeat = XCB_AUTO_REPEAT_MODE_OFF;
    xcb_change_keyboard_control(connection_, XCB_KB_AUTO_REPEAT_MODE, &repeat);
    // Requests are buffered, so waiting for this otherwise unused reply sends the keyboard change
    // and ensures the server has handled it before a test starts typing.
    Freed<xcb_get_input_focus_reply_t> synced(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

X11Probe::~X11Probe() {
    if (connection_) {
        xcb_disconnect(connection_);
    }
}

X11Probe::WindowId X11Probe::Id(const QWidget* w) {
    // winId() creates the native window if the widget has none yet.
    return static_cast<WindowId>(w->winId());
}

quint32 X11Probe::Atom(const char* name) {
    // The 0 is only_if_exists: an unknown name is interned, not refused. XCB_ATOM_NONE therefore
    // means the request itself failed.
    Freed<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr));
    return reply ? reply->atom : quint32(XCB_ATOM_NONE);
}

// Reads a property as 32-bit values, at most 1024 of them. A missing property, another type or a
// failed request all give an empty list, so callers can't tell these apart.
QList<quint32> X11Probe::Cardinals(WindowId window, const char* property, quint32 type) {
    QList<quint32> out;
    Freed<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom(property), type, 0, 1024), nullptr));
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.p));
        // The length is in bytes: 16 bytes make 4 values.
        const int count = xcb_get_property_value_length(reply.p) / 4;
        for (int i = 0; i < count; ++i) {
            out << values[i];
        }
    }
    return out;
}

QRect X11Probe::Root() {
    Freed<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    return g ? QRect(0, 0, g->width, g->height) : QRect();
}

QRect X11Probe::WorkArea() {
    const QList<quint32> area = Cardinals(root_, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    // The property holds x, y, width and height for each desktop in turn; the first four belong to
    // the first desktop.
    if (area.size() >= 4) {
        return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
    }
    return Root();
}

// Climbs from the client to the ancestor that sits directly under the root, which is the window
// manager's frame. An unframed client comes back itself; 0 means a failed query or more than 16
// levels.
X11Probe::WindowId X11Probe::FrameOf(WindowId client) {
    WindowId w = client;
    for (int depth = 0; depth < 16; ++depth) {
        Freed<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, w), nullptr));
        if (!tree) {
            return 0;
        }
        if (tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) {
            return w;
        }
        w = tree->parent;
    }
    return 0;
}

std::optional<QRect> X11Probe::Frame(WindowId client) {
    const WindowId frame = FrameOf(client);
    if (!frame) {
        return std::nullopt;
    }
    // A frame can exist while unmapped, and then it has no place on the screen to report.
    Freed<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, frame), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
        return std::nullopt;
    }
    Freed<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, frame), nullptr));
    if (!g) {
        return std::nullopt;
    }
    // X keeps the border out of width and height, while x and y already mark its outer corner:
    // 800x600 with a border of 1 gives 802x602.
    const int border = g->border_width;
    return QRect(g->x, g->y, g->width + 2 * border, g->height + 2 * border);
}

bool X11Probe::Framed(WindowId client) {
    // The property can be present without a reparented client, so the tree must confirm it.
    return Cardinals(client, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4 && FrameOf(client) != client;
}

QMargins X11Probe::FrameExtents(WindowId client) {
    const QList<quint32> e = Cardinals(client, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
    // bottom: 1, 2, 24, 4 becomes QMargins(1, 24, 2, 4).
    return e.size() == 4 ? QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3])) : QMargins();
}

X11Probe::WindowId X11Probe::ActiveWindow() {
    const QList<quint32> active = Cardinals(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.isEmpty() ? 0 : active.first();
}

QList<X11Probe::WindowId> X11Probe::Stacking() {
    // The list runs from the bottom window to the top one.
    return Cardinals(root_, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
}

X11Probe::WindowId X11Probe::TransientFor(WindowId client) {
    const QList<quint32> owner = Cardinals(client, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW);
    return owner.isEmpty() ? 0 : owner.first();
}

QStringList X11Probe::WindowTypes(WindowId client) {
    QStringList out;
    for (quint32 atom : Cardinals(client, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM)) {
        Freed<xcb_get_atom_name_reply_t> name(
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
        if (name) {
            out << QString::fromLatin1(xcb_get_atom_name_name(name.p), xcb_get_atom_name_name_length(name.p));
        }
    }
    return out;
}

QString X11Probe::Name(WindowId client) {
    // The length counts four-byte units, so at most 1024 bytes of the title are read.
    Freed<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, client, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 256),
        nullptr));
    if (!reply) {
        return QString();
    }
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.p)),
                             xcb_get_property_value_length(reply.p));
}

bool X11Probe::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            // One last check after the deadline, since the condition may have come true during the
            // final wait.
            return done();
        }
        // qWait keeps Qt's events running, so the application under test can go on reacting
        // between checks.
        QTest::qWait(20);
    }
    return true;
}

std::optional<QRect> X11Probe::SettledFrame(const QWidget* w, int timeoutMs) {
    const WindowId id = Id(w);
    std::optional<QRect> last;
    int same = 0;
    const bool settled = WaitUntil(
        [&] {
            const std::optional<QRect> now = Framed(id) ? Frame(id) : std::nullopt;
            // The first sight of a rectangle counts 0, so reaching 3 takes four equal readings in
            // a row, about 60 ms apart from first to last. A move, or a moment without a frame,
            // starts the count again.
            same = (now && now == last) ? same + 1 : 0;
            last = now;
            return same >= 3;
        },
        timeoutMs);
    return settled ? last : std::nullopt;
}

QImage X11Probe::Screenshot(const QString& png) {
    // What Qt has sent is on the screen: a round trip on Qt's own connection
    // ends once the server has taken every request before it (a paint's
    // image among them), so the shot cannot be served first.
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        xcb_connection_t* qt = x11->connection();
        Freed<xcb_get_input_focus_reply_t> synced(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    }
    const QString xwdFile = png + QStringLiteral(".xwd");
    // convert runs only if xwd succeeded, since it reads the dump xwd writes. Capturing the root
    // includes window frames, which a widget grab would miss.
    if (qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xwd")),
                           {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-out"), xwdFile}) !=
            0 ||
        qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("convert")), {xwdFile, png}) != 0) {
        return {};
    }
    QFile::remove(xwdFile);
    return QImage(png);
}

QString X11Probe::ShotsFolder() {
    // A variable set to nothing counts as unset, so shots then go to Home().
    return qEnvironmentVariableIsEmpty("QV_DESKTOP_SHOTS") ? qvtest::Home() : qEnvironmentVariable("QV_DESKTOP_SHOTS");
}
