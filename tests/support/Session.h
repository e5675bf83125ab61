#pragma once
// What a test sets process-wide, owned for as long as this object lives: the
// application registry (the dialog service's responders, the failures
// receiver and the application version among it), the default locale, the
// installed translations, the rank database and, in the binaries with
// windows, the menu bar; and the settings of the process itself
// (ProcessSettings below). A test or fixture sets them through it or as it
// likes, and need not put them back: its end puts everything back.
//
// EndRun() ends what the session runs as the program's end does: when it runs
// any (an AtEnd step, the menu bar or the rank database), the windows still
// open close (they use the rest), then the steps added with AtEnd (the
// application object), last added first, then the menu bar and the rank
// database (written and closed). The session can run again after it. End()
// does the same, then gives every registry slot back the value it held when
// the session began, sets back the default locale it began with, removes
// every translation installed (Localization: texts and .qm files alike) and
// puts back the process's settings (ProcessSettings); the destructor calls
// End().
//
// TestMain holds one around every test, so a slot a test set, however, never
// reaches the next test. A fixture holds its own, which it ends in TearDown
// (before its members that the responders use go); a test that sets something
// for its own case holds one as its first local.

#include "TestSupport.h"

#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "runtime/AppRegistry.h"
#include "runtime/Dialogs.h"
#include "runtime/Localization.h"
#include "runtime/Thread.h"
#ifdef QV_TEST_WIDGETS
#include "widgets/base/Window.h"
#include "widgets/shell/MenuBar1.h"
#endif

#include <QLocale>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qvtest {

// The settings of the process a test can change besides the registry and the
// locale, saved as the object is made and put back by Restore(): the
// application's name, version, organisation name and domain; the style (by
// name) and the style sheet, in the binaries with widgets; the application
// font and palette; every environment variable (set ones unset, changed and
// removed ones put back, and the C library's time zone read again); the
// translators installed since, however (removed, their objects left alone);
// the current folder; the file mode mask (umask); the file-size limit
// (RLIMIT_FSIZE, FileSizeLimit.h) and what SIGXFSZ does; the C library's
// locale, every category (setlocale); Qt's message handler
// (qInstallMessageHandler); and the clipboard as far as it is the process's
// own (offscreen always, on a desktop while the process holds it): put back
// as it was, or emptied; another program's is left alone. Restore()
// changes only what differs, so one around every test costs next to nothing.
class ProcessSettings {
public:
    ProcessSettings();
    ~ProcessSettings();
    ProcessSettings(const ProcessSettings&) = delete;
    ProcessSettings& operator=(const ProcessSettings&) = delete;
    void Restore() const;

private:
    struct Saved;
    const std::unique_ptr<const Saved> saved_;
};

#ifdef QV_TEST_WIDGETS
// Closes every window still open at once, as the program's end does: no
// window is asked whether it may close (a modified report asks nothing), a
// popup menu left open closes first, and a window or dialog that shows while
// the others go (a sheet a close opens) is ended as it shows. What the
// windows ask as they go is answered without a window: the test's own
// responders answer where they do, the rest is answered as cancelled. Then
// the event loop runs long enough to delete them. A case that failed with a
// window left modified or asking so ends at once, and the next case runs.
void CloseWindows();
#endif

class Session {
public:
    Session() : saved_(AppRegistry::Get()), savedLocale_(QLocale()) {}
    ~Session() { End(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The registry's slots, to set one for the session (restored by End).
    AppRegistry::Calls& Slots() { return AppRegistry::Get(); }
    // The answers given in place of the dialog service's windows.
    void AnswerMessages(Dialogs::MessageResponder responder) { Dialogs::SetMessageResponder(std::move(responder)); }
    // The same, answered as a real box is: the event loop runs in the main
    // context while the box is open (timers, sockets and cooperative threads
    // go on; the thread that asked, if one did, waits), until `open` says the
    // box may close (each turn asks it; without one, a single short turn),
    // then `responder` answers.
    void AnswerMessagesAsABox(Dialogs::MessageResponder responder,
                              std::function<bool(const Dialogs::MessageRequest&)> open = nullptr) {
        Dialogs::SetMessageResponder(
            [responder = std::move(responder), open = std::move(open)](const Dialogs::MessageRequest& r) {
                Thread::CallOnMain([&] {
                    if (open) {
                        qvtest::WaitUntil([&] { return !open(r); }, qvtest::kHangMs);
                    } else {
                        qvtest::Pump(1);
                    }
                });
                return responder(r);
            });
    }
    void AnswerModals(Dialogs::ModalResponder responder) { Dialogs::SetModalResponder(std::move(responder)); }
    // Who shows the dialog service's messages, as the windows' presenter does.
    void PresentMessages(Dialogs::Presenter presenter) { Dialogs::SetPresenter(std::move(presenter)); }

    // Installs `db` as the program's rank database, released at the end.
    RankDB* UseRankDB(std::unique_ptr<RankDB> db) {
        DBGlobals::SetMyDB(std::move(db));
        EndsRankDB();
        return DBGlobals::MyDB();
    }
    // The rank database the code under test installs (the start-up's) is
    // released at the end too.
    void EndsRankDB() {
        endRankDB_ = [] { DBGlobals::SetMyDB(nullptr); };
    }
    // Releases the rank database now, as the end does; one the program opens
    // after it is released at the end again.
    void ReleaseRankDB() {
        if (endRankDB_) {
            endRankDB_();
        }
    }

#ifdef QV_TEST_WIDGETS
    // The program's menu bar, made on first use and released at the end.
    MenuBar1* MenuBar() {
        endMenuBar_ = [] { MenuBar1::Release(); };
        return MenuBar1::Instance();
    }
#endif

    // A step of the end of what the session runs (the application object).
    void AtEnd(std::function<void()> step) {
        ends_.push_back(std::move(step));
    }

    void EndRun() {
#ifdef QV_TEST_WIDGETS
        if (!ends_.empty() || endMenuBar_ || endRankDB_) {
            CloseWindows();
        }
#endif
        while (!ends_.empty()) {
            const std::function<void()> step = std::move(ends_.back());
            ends_.pop_back();
            step();
        }
        for (std::function<void()>* end : {&endMenuBar_, &endRankDB_}) {
            if (const std::function<void()> step = std::exchange(*end, nullptr)) {
                step();
            }
        }
    }
    void End() {
        EndRun();
        AppRegistry::Get() = saved_;
        QLocale::setDefault(savedLocale_);
        Localization::ClearTranslations();
        Localization::RemoveTranslationFiles();
        settings_.Restore();
    }

private:
    const AppRegistry::Calls saved_;
    const QLocale savedLocale_;
    const ProcessSettings settings_;
    std::vector<std::function<void()>> ends_;
    std::function<void()> endMenuBar_, endRankDB_;
};

} // namespace qvtest
