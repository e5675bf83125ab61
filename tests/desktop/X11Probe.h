#pragma once
// What the X server and the window manager say about our windows, read over
// a connection of the test's own (not Qt's idea of geometry): the frame the
// window manager put around a window, whether it is mapped, the active
// window, the stacking order, the transient owner and the window type.
// Waits poll the server while Qt's event loop runs, until the window manager
// has framed a window and its frame holds still, never for a fixed time.
// Made, it turns the server's key repeat off for the tests' keys.

#include "TestSupport.h"

#include <QImage>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

struct xcb_connection_t;

class X11Probe {
public:
    using WindowId = quint32;

    X11Probe();
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    QRect Root();
    // The area left free by panels (_NET_WORKAREA), else the root.
    QRect WorkArea();
    // The window manager's frame around a client window, in root coordinates
    // (the root's child that holds the client); nullopt when unmapped.
    std::optional<QRect> Frame(WindowId client);
    // Whether the window manager has framed the client (_NET_FRAME_EXTENTS),
    // and the frame's extents around it.
    bool Framed(WindowId client);
    QMargins FrameExtents(WindowId client);
    WindowId ActiveWindow();
    // Top-level clients from bottom to top (_NET_CLIENT_LIST_STACKING).
    QList<WindowId> Stacking();
    WindowId TransientFor(WindowId client);
    QStringList WindowTypes(WindowId client);
    QString Name(WindowId client);

    static WindowId Id(const QWidget* w);

    // Runs Qt's event loop while polling until done() answers true or
    // timeoutMs passes; answers done()'s last answer.
    static bool WaitUntil(const std::function<bool()>& done, int timeoutMs = qvtest::kHangMs);
    // Until the window is mapped, framed and its frame the same on three
    // polls running; answers the frame (nullopt after the time-out).
    std::optional<QRect> SettledFrame(const QWidget* w, int timeoutMs = qvtest::kHangMs);

    // The whole screen as the X server holds it (xwd), kept as a PNG
    // (convert) at the path given; a null image when either tool failed.
    static QImage Screenshot(const QString& png);
    // The folder screenshots go to: QV_DESKTOP_SHOTS when set, else the
    // test's own home (two runs at once share no file).
    static QString ShotsFolder();

private:
    quint32 Atom(const char* name);
    QList<quint32> Cardinals(WindowId window, const char* property, quint32 type);
    WindowId FrameOf(WindowId client);
    xcb_connection_t* connection_ = nullptr;
    WindowId root_ = 0;
};
