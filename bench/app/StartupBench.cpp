// Start-up as the user sees it: the real program (build/src/app/quorvane, its
// own main()) against a plain Qt Widgets program that links Qt Widgets only
// (bench_plain_window), started alternately, each from a fresh home folder,
// timed from outside the process: from the process's start to the byte both
// programs write to the descriptor named by QV_FIRST_FRAME_FD once their first
// frame is painted and flushed (app/FirstFrameMark.h), on two platforms:
// - X11, where the X server also tells when the main window is mapped and
//   when it answers the first _NET_WM_PING sent after the map. Qt answers the
//   ping from its event loop, which may do so before the window's first paint
//   has begun: the ping is the window's first answer, the byte its frame;
// - offscreen, where nothing of the window can be read from outside.
// Each start ends with SIGTERM, the program's clean end. Each file is also
// started after an unclean end (the lock left "open"), on X11.
//
// The program's files: none (a first start), 1M, 10M and 15M check rows
// without statistics, the 15M file with a website of 100,000 keywords. They
// are made once in the build folder (bench-data) and moved into each start's
// home folder and back.
//
// The X11 cases need an X server with a window manager: run it under
// scripts/desktop-session (Xvfb and openbox); without one only the offscreen
// cases run. QV_BENCH_STARTUP_ROWS: the files as rows[:keywords of the big
// website], comma-separated (default "0,1000000,10000000,15000000:100000").

#include "WmPing.h"
#include "db/RankDB.h"
#include "prefs/Preferences.h"
#include "runtime/AppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

qint64 NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

constexpr int kHangMs = 120000;

// What the X server says of a process's first window, read over a connection
// of the benchmark's own: when the window manager's client list first holds a
// window of the process and that window is mapped, and when the window
// answers the ping sent right after.
class X11Watch {
public:
    struct Times {
        qint64 mappedNs = 0;
        qint64 answeredNs = 0;
        // When the byte of the first frame came on `markFd` (0: none).
        qint64 paintedNs = 0;
    };

    X11Watch() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) {
            xcb_disconnect(c_);
            c_ = nullptr;
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        // Qt sends its ping answers to the root with StructureNotify (and
        // the window manager's SubstructureRedirect).
        const uint32_t mask =
            XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        clientList_ = Atom("_NET_CLIENT_LIST");
        wmPid_ = Atom("_NET_WM_PID");
        protocols_ = Atom("WM_PROTOCOLS");
        ping_ = Atom("_NET_WM_PING");
        xcb_flush(c_);
    }
    ~X11Watch() {
        if (c_) {
            xcb_disconnect(c_);
        }
    }
    X11Watch(const X11Watch&) = delete;
    X11Watch& operator=(const X11Watch&) = delete;
    bool Connected() const { return c_ != nullptr; }

    // Follows the process until its window answered the ping (a window that
    // goes again before it answers is given up for the next one) and the byte
    // of its first frame came on `markFd` (or that closed without one);
    // nullopt when it showed none within the hang guard.
    std::optional<Times> Follow(qint64 pid, int markFd) {
        Times times;
        xcb_window_t client = 0;
        const quint32 stamp = ++pings_;
        const qint64 deadline = NowNs() + qint64(kHangMs) * 1000000;
        auto mappedNow = [&] {
            if (times.mappedNs == 0 && client && Viewable(client)) {
                times.mappedNs = NowNs();
                Ping(client, stamp);
            }
        };
        for (;;) {
            if (markFd >= 0) {
                pollfd mark{markFd, POLLIN, 0};
                if (::poll(&mark, 1, 0) > 0) {
                    char byte = 0;
                    if (::read(markFd, &byte, 1) == 1) {
                        times.paintedNs = NowNs();
                    }
                    markFd = -1;
                }
            }
            if (times.answeredNs && markFd < 0) {
                return times;
            }
            if (!client) {
                client = WindowOf(pid);
                if (client) {
                    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(c_, client, XCB_CW_EVENT_MASK, &mask);
                    xcb_flush(c_);
                    mappedNow();
                }
            }
            xcb_generic_event_t* e = xcb_poll_for_event(c_);
            if (!e) {
                if (xcb_connection_has_error(c_) || NowNs() > deadline) {
                    return std::nullopt;
                }
                pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {markFd, POLLIN, 0}};
                ::poll(fds, markFd >= 0 ? 2 : 1, 100);
                continue;
            }
            const int type = e->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && client) {
                mappedNow();
            } else if ((type == XCB_DESTROY_NOTIFY || type == XCB_UNMAP_NOTIFY) && client &&
                       reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window == client) {
                // A window that went again (a notice before the main window):
                // the next one of the process is followed.
                client = 0;
                times.mappedNs = 0;
            } else if (type == XCB_CLIENT_MESSAGE && times.mappedNs) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                if (!times.answeredNs && m->type == protocols_ && m->data.data32[0] == ping_ &&
                    m->data.data32[1] == stamp && m->data.data32[2] == client) {
                    times.answeredNs = NowNs();
                }
            }
            std::free(e);
        }
    }

private:
    xcb_atom_t Atom(const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    std::vector<quint32> Cardinals(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, type, 0, 4096), nullptr), &std::free);
        std::vector<quint32> values;
        if (r && r->format == 32) {
            const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.get()));
            values.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
        }
        return values;
    }
    xcb_window_t WindowOf(qint64 pid) {
        for (const quint32 w : Cardinals(root_, clientList_, XCB_ATOM_WINDOW)) {
            const std::vector<quint32> owner = Cardinals(w, wmPid_, XCB_ATOM_CARDINAL);
            if (!owner.empty() && qint64(owner.front()) == pid) {
                return w;
            }
        }
        return 0;
    }
    bool Viewable(xcb_window_t w) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> r(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr), &std::free);
        return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    void Ping(xcb_window_t w, quint32 stamp) { SendWmPing(c_, w, protocols_, ping_, stamp); }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t clientList_ = 0;
    xcb_atom_t wmPid_ = 0;
    xcb_atom_t protocols_ = 0;
    xcb_atom_t ping_ = 0;
    quint32 pings_ = 0x51560000;
};

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    }
}

// The program's data folder of a user whose rank database holds `rows` check
// rows without statistics, one website with `bigSite` keywords (0: five of
// 200); made once and kept in the build folder. Empty for 0 rows (a first
// start finds no data folder).
QString DataFolder(qint64 rows, qint64 bigSite) {
    if (rows == 0) {
        return QString();
    }
    const QString data = QStringLiteral(QV_BENCH_DATA_DIR "/startup-data-%1-%2/Quorvane").arg(rows).arg(bigSite);
    const QString file = data + QStringLiteral("/Ostrelle");
    if (QFileInfo::exists(file)) {
        return data;
    }
    std::fprintf(stderr, "Generating %lld check rows into %s (once)…\n", rows, qPrintable(file));
    QDir().mkpath(data);
    const QString partial = file + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        // The program's own schema and indexes.
        RankDB made;
        made.NewDB(QStringLiteral("Ostrelle.partial"), data);
    }
    sqlite3* db = nullptr;
    sqlite3_open(partial.toUtf8().constData(), &db);
    QList<QByteArray> indexes;
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name='checks'", -1, &s,
                           nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            indexes << reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    Exec(db, "PRAGMA journal_mode=OFF");
    Exec(db, "PRAGMA synchronous=OFF");
    for (const QByteArray& sql : indexes) {
        const QByteArray name = sql.split(' ').value(2);
        Exec(db, ("DROP INDEX " + name).constData());
    }
    // Websites of 200 keywords (the first of them with bigSite keywords when
    // asked), checked weekly on five engines, ten results stored per query.
    const QByteArray big = QByteArray::number(bigSite);
    const QByteArray keywords = QByteArray::number((bigSite > 0 ? bigSite : 200) + 800);
    // The website of keyword k (from 0).
    const QByteArray site =
        bigSite > 0 ? "(CASE WHEN %1<" + big + " THEN 2 ELSE 3+(%1-" + big + ")/200 END)" : QByteArray("(2+%1/200)");
    auto siteOf = [&](const QByteArray& k) { return QByteArray(site).replace("%1", k); };
    Exec(db, "BEGIN");
    Exec(db, "WITH RECURSIVE s(i) AS (SELECT 2 UNION ALL SELECT i+1 FROM s WHERE i<6) "
             "INSERT INTO urls (id,url) SELECT i, printf('http://www.site%d.test',i) FROM s");
    Exec(db, ("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<" + keywords +
              "-1) INSERT INTO keywords (id,urlId,keyword) SELECT 1000+i, " + siteOf("i") +
              ", printf('keyword %d blue widgets',i) FROM k")
                 .constData());
    const QByteArray checks =
        "WITH RECURSIVE r(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM r WHERE n<" + QByteArray::number(rows - 1) +
        ") INSERT INTO checks (keywordId,found,urlId,seId,rank,title,foundurl,dateChecked) "
        "SELECT 1000+(n/50)%" +
        keywords + ", (n%10)=0, " + siteOf("((n/50)%" + keywords + ")") +
        ", 1+(n/10)%5, 1+n%10, "
        "printf('Result %d for a keyword of the site', n%10), printf('http://result%d.test/page/%d', n%10, n%97), "
        "datetime('2010-01-04 10:00:00', printf('+%d days', 7*(n/10000))) FROM r";
    Exec(db, checks.constData());
    Exec(db, "COMMIT");
    for (const QByteArray& sql : indexes) {
        Exec(db, sql.constData());
    }
    Exec(db, "DROP TABLE IF EXISTS sqlite_stat1");
    Exec(db, "PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    QFile::rename(partial, file);
    return data;
}

// A fresh home folder for one start; the data folder, when there is one,
// moved into it (and back by Return).
class StartHome {
public:
    StartHome(const QString& data) : data_(data) {
        const QString config = dir_.filePath(QStringLiteral("config"));
        const QString dataHome = dir_.filePath(QStringLiteral("data"));
        QDir().mkpath(config);
        QDir().mkpath(dataHome);
        if (!data_.isEmpty()) {
            // A file of years has no statistics of its own.
            sqlite3* db = nullptr;
            sqlite3_open((data_ + QStringLiteral("/Ostrelle")).toUtf8().constData(), &db);
            Exec(db, "DROP TABLE IF EXISTS sqlite_stat1");
            sqlite3_close(db);
            QFile::rename(data_, Placed());
        }
        // No version check, no definitions update (they would reach the
        // network), and no first-start notices.
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        Failures::LogIfFailed(Preferences::Load());
        Preferences::SetBooleanValue(QStringLiteral("Check_Version"), false);
        Preferences::SetStringValue(QStringLiteral("Current_Version"), QStringLiteral(QV_VERSION));
        Preferences::SetDoubleValue(QStringLiteral("ses_updated"), 4e9);
        Failures::LogIfFailed(Preferences::Save());
    }
    ~StartHome() {
        if (!data_.isEmpty()) {
            QFile::rename(Placed(), data_);
        }
    }
    StartHome(const StartHome&) = delete;
    StartHome& operator=(const StartHome&) = delete;
    QProcessEnvironment Environment(bool offscreen) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), offscreen ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        return env;
    }

private:
    QString Placed() const { return dir_.filePath(QStringLiteral("data/Quorvane")); }
    // A run of the program of its own: the preferences store starts empty.
    const AppContext::Use run_{AppContext()};
    QTemporaryDir dir_;
    QString data_;
};

// Milliseconds from the process's start to its window mapped, to its first
// ping answered (X11 only) and to its first frame painted.
struct Start {
    double mappedMs = 0;
    double pingMs = 0;
    double paintedMs = 0;
};

// The read end of the pipe whose write end a child gets as QV_FIRST_FRAME_FD.
class FrameMark {
public:
    FrameMark() {
        if (::pipe2(fds_, O_CLOEXEC) != 0) {
            fds_[0] = fds_[1] = -1;
        }
    }
    ~FrameMark() {
        Close(0);
        Close(1);
    }
    FrameMark(const FrameMark&) = delete;
    FrameMark& operator=(const FrameMark&) = delete;
    bool Made() const { return fds_[0] >= 0; }
    int ReadEnd() const { return fds_[0]; }
    int WriteEnd() const { return fds_[1]; }
    // The child has its copy of the write end.
    void Started() { Close(1); }
    // The time the byte came, or 0 when the pipe closed without one (or the
    // hang guard passed).
    qint64 Wait() {
        const qint64 deadline = NowNs() + qint64(kHangMs) * 1000000;
        while (NowNs() < deadline) {
            pollfd fd{fds_[0], POLLIN, 0};
            if (::poll(&fd, 1, 100) > 0) {
                char byte = 0;
                return ::read(fds_[0], &byte, 1) == 1 ? NowNs() : 0;
            }
        }
        return 0;
    }

private:
    void Close(int i) {
        if (fds_[i] >= 0) {
            ::close(fds_[i]);
        }
        fds_[i] = -1;
    }
    int fds_[2] = {-1, -1};
};

// The write end stays open across the program's exec (the pipe is made with
// close-on-exec for the benchmark's own sake).
class FrameMarkChild : public QProcess {
public:
    explicit FrameMarkChild(int fd) {
        setChildProcessModifier([fd] { ::fcntl(fd, F_SETFD, 0); });
    }
};

// Starts the program from a fresh home, follows it to its first frame and
// ends it as the session would (SIGTERM); nullopt when it showed no window.
// Without `x` the program runs offscreen and only the byte is timed.
std::optional<Start> StartOnce(X11Watch* x, const QString& program, const QString& data) {
    StartHome home(data);
    FrameMark mark;
    if (!mark.Made()) {
        return std::nullopt;
    }
    FrameMarkChild child(mark.WriteEnd());
    QProcessEnvironment env = home.Environment(x == nullptr);
    env.insert(QStringLiteral("QV_FIRST_FRAME_FD"), QString::number(mark.WriteEnd()));
    child.setProcessEnvironment(env);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    const qint64 started = NowNs();
    child.start(program, {});
    if (!child.waitForStarted(kHangMs)) {
        return std::nullopt;
    }
    mark.Started();
    std::optional<X11Watch::Times> times;
    if (x) {
        times = x->Follow(child.processId(), mark.ReadEnd());
    }
    const qint64 painted = x ? (times ? times->paintedNs : 0) : mark.Wait();
    ::kill(pid_t(child.processId()), SIGTERM);
    if (!child.waitForFinished(kHangMs)) {
        child.kill();
        child.waitForFinished(kHangMs);
    }
    if ((x && !times) || painted == 0) {
        return std::nullopt;
    }
    Start s;
    s.paintedMs = double(painted - started) / 1e6;
    if (times) {
        s.mappedMs = double(times->mappedNs - started) / 1e6;
        s.pingMs = double(times->answeredNs - started) / 1e6;
    }
    return s;
}

X11Watch* g_x11 = nullptr;

// How the copy before ended, as the lock says it: without closing the file (a
// kill, a power cut), so the full check runs beside the main window, which
// must come up as soon; or properly. Written before each start, since a start
// the benchmark ends while that check runs leaves the mark "open" (the next
// start checks again), which would turn every later start into one after an
// unclean end.
void MarkEnd(const QString& data, bool unclean) {
    QFile lock(data + QStringLiteral("/Quorvane.lock"));
    if (lock.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        lock.write(unclean ? "open\n" : "closed\n");
    }
}

// Arguments: check rows, keywords of the big website (0: none), 1 when each
// start follows an unclean end, 1 offscreen (0 on X11).
void BM_StartUp(benchmark::State& state) {
    const QString data = DataFolder(state.range(0), state.range(1));
    const bool unclean = state.range(2) != 0;
    X11Watch* x = state.range(3) != 0 ? nullptr : g_x11;
    Start app{}, plain{};
    // Each start's first frame against the plain window's just before it.
    std::vector<double> ratios;
    int n = 0;
    for (auto _ : state) {
        // Alternated: the plain window, then the program.
        const std::optional<Start> p = StartOnce(x, QStringLiteral(QV_PLAIN_WINDOW), QString());
        if (!data.isEmpty()) {
            MarkEnd(data, unclean);
        }
        const std::optional<Start> a = StartOnce(x, QStringLiteral(QV_PROGRAM), data);
        if (!p || !a) {
            state.SkipWithError("a program showed no first frame (on X11: is a window manager running?)");
            return;
        }
        state.SetIterationTime(a->paintedMs / 1000.0);
        app.mappedMs += a->mappedMs;
        app.pingMs += a->pingMs;
        app.paintedMs += a->paintedMs;
        plain.mappedMs += p->mappedMs;
        plain.pingMs += p->pingMs;
        plain.paintedMs += p->paintedMs;
        ratios.push_back(a->paintedMs / p->paintedMs);
        ++n;
    }
    if (x) {
        state.counters["app_mapped_ms"] = app.mappedMs / n;
        state.counters["app_ping_ms"] = app.pingMs / n;
        state.counters["plain_mapped_ms"] = plain.mappedMs / n;
        state.counters["plain_ping_ms"] = plain.pingMs / n;
        state.counters["mapped_ratio"] = app.mappedMs / plain.mappedMs;
        state.counters["ping_ratio"] = app.pingMs / plain.pingMs;
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["median_painted_ratio"] = ratios[ratios.size() / 2];
    state.counters["worst_painted_ratio"] = ratios.back();
    state.counters["app_painted_ms"] = app.paintedMs / n;
    state.counters["plain_painted_ms"] = plain.paintedMs / n;
    state.counters["painted_ratio"] = app.paintedMs / plain.paintedMs;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    X11Watch x11;
    if (x11.Connected()) {
        g_x11 = &x11;
    } else {
        std::fprintf(stderr, "bench_app_startup: no X server, offscreen only (run it under scripts/desktop-session "
                             "for X11)\n");
    }
    const QByteArray files = qEnvironmentVariableIsEmpty("QV_BENCH_STARTUP_ROWS")
                                 ? QByteArray("0,1000000,10000000,15000000:100000")
                                 : qgetenv("QV_BENCH_STARTUP_ROWS");
    for (const int offscreen : {0, 1}) {
        if (!offscreen && !g_x11) {
            continue;
        }
        for (const QByteArray& part : files.split(',')) {
            const QList<QByteArray> fields = part.trimmed().split(':');
            const qint64 rows = fields.value(0).toLongLong();
            for (const int unclean : {0, 1}) {
                if ((rows == 0 || offscreen) && unclean) {
                    continue; // a first start has no file to check
                }
                benchmark::RegisterBenchmark(offscreen ? "BM_StartUp/offscreen" : "BM_StartUp/x11", BM_StartUp)
                    ->Args({rows, fields.value(1).toLongLong(), unclean, offscreen})
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(6);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
