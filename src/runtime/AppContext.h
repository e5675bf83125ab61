#pragma once
// What the program takes from the machine and the network around it, in one
// value: the clock, the resources folder, the addresses of the maker's host
// and of the traffic service, the certificate authorities trusted beside the
// system's, the keyring, and what the desktop offers: the system version the
// platform layer answers, window animations and speech, the screens, who
// answers a pop-up menu, and what opens documents and addresses and starts
// programs. The application makes its context once at its start
// (app/main.cpp) and uses it for its whole run; a test makes one with its own
// values (a fixed clock, a local server, a throwaway authority, a keyring) and uses it
// while it runs. An empty member stands for the program's own value, which
// the code that reads the member knows; with no context in use, every member
// is empty.
//
// A Use installs a context until it ends, when the one before comes back, so
// nothing of a test outlives it: the latest Use still alive holds. The context
// is read from any thread; Uses start and end on the GUI thread, while no
// other thread reads the context.
//
// A context belongs to one run of the program. A context made afresh starts a
// new run when it is used; a copy of one continues its run unless told
// NewRun. What the program keeps for one run (the preferences store, caches
// of pictures and secrets: PerRun and RunMark below) starts over when the run
// in use is another than the one it was filled in, so a test, which makes a
// fresh context, starts from nothing kept.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace CredentialStore {
class Backend;
}

struct AppContext {
    // The present moment; empty: the system clock.
    std::function<QDateTime()> now;
    // Sixtieths of a second since some start, the unit of double-click timing;
    // empty: since the program started.
    std::function<qint64()> ticks;
    // The folder of the program's resources; empty: beside the executable
    // (../share/quorvane/Resources), else the source tree's in a build tree.
    QString resourcesFolder;
    // The maker's host ("https://…", no trailing slash needed); empty: the real one.
    QString makerBase;
    // The traffic service's base address; empty: the real one.
    QString analyticsBase;
    // Certificate authorities that HTTPS and FTPS trust beside the system's,
    // as PEM text (one certificate after another); verification itself always
    // stays on.
    QByteArray trustedAuthorities;
    // The keyring behind the credential store; empty: the desktop's Secret
    // Service (through QtKeychain).
    std::shared_ptr<CredentialStore::Backend> keyring;
    // How long the credential store waits for the keyring's answer, in
    // milliseconds; 0: its own 30 s.
    int keyringWaitMs = 0;
    // The system version the platform layer answers (packed: 0x1050 is 10.5;
    // 0: the query failed); empty: a current system's.
    std::optional<quint32> systemVersion;
    // Whether windows animate; empty: everywhere but on the offscreen platform.
    std::optional<bool> animations;
    // Whether text can be spoken, and what speaks it (given the argument list
    // of one "spd-say" call); empty: the installed program.
    std::function<bool()> speechAvailable;
    std::function<void(const QStringList& args)> speechRunner;
    // What hands a document (the user guide) to the desktop's program for it,
    // given its path, and answers whether it opened; empty: the desktop.
    std::function<bool(const QString& path)> openDocument;
    // What opens a web address the user agreed to open, and answers whether
    // it opened; empty: the desktop's browser, for http and https only.
    std::function<bool(const QString& url)> openWebAddress;
    // What starts a program on its own (the installed update, as this copy
    // quits), and answers whether it started; empty: a process of its own.
    std::function<bool(const QString& executable)> startProgram;
    // One screen: its whole area and the area left free by panels and docks.
    struct Screen {
        QRect bounds;
        QRect available;
    };
    // The screens, the main screen first; empty: the display's.
    std::function<QList<Screen>()> screens;
    // Who answers a pop-up menu: given the texts of its items as shown, in
    // order (a separator's is empty), the index (from 0) of the item chosen,
    // or -1 to dismiss the menu. Choosing an item that holds a submenu opens
    // it, and it is answered the same way; a separator, a disabled item or an
    // index out of range chooses nothing. Empty: the user, through the real menu.
    std::function<int(const QStringList& items)> popUpChoice;

    // The context in use, or an empty one.
    static const AppContext& Current();
    // The run the context in use belongs to; 0 when none is in use.
    static quint64 Run();
    // Makes this context start a new run of its own when it is used.
    void NewRun() { run_ = 0; }
    // A base address of the context without its trailing slashes, or `own`
    // (the program's) when the context leaves it empty.
    static QString BaseOr(const QString& address, const QString& own);

    class Use {
    public:
        explicit Use(AppContext context);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        std::unique_ptr<const AppContext> context_;
    };

private:
    quint64 run_ = 0;
};

// Marks what was kept for one run of the program: StartOver runs `startOver`
// before anything else is done with what it keeps, once in each run other
// than the one it last ran in. Safe from any thread: a caller of another
// thread waits until the start over is done.
class RunMark {
public:
    template <class F> void StartOver(F&& startOver) {
        const quint64 run = AppContext::Run();
        if (run_.load(std::memory_order_acquire) == run) {
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        if (run_.load(std::memory_order_relaxed) != run) {
            startOver();
            run_.store(run, std::memory_order_release);
        }
    }

private:
    std::atomic<quint64> run_{0};
    std::mutex mutex_;
};

// A value kept for one run of the program: Get answers it as a fresh T in
// each new run.
template <class T> class PerRun {
public:
    T& Get() {
        mark_.StartOver([this] { value_ = T(); });
        return value_;
    }

private:
    RunMark mark_;
    T value_{};
};
