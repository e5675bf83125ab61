#pragma once
// The application object as main() makes it, for one test: its menu bar,
// registered, with the menu handlers. Its end is the program's: the windows
// still open close, then the application object, the menu bar and the rank
// database go (Session::EndRun), and every slot set for the test comes back
// (WindowsFixture::TearDown).

#include "WindowsFixture.h"

#include "app/App.h"

#include <gtest/gtest.h>

namespace qvtest {

class AppFixture : public WindowsFixture {
protected:
    void SetUp() override { StartApp(); }

    // A new application object; `menuHandlers` false leaves the menu
    // commands unhandled, as before main() adds them.
    void StartApp(bool menuHandlers = true) {
        app = new App();
        app->SetMenuBar(session.MenuBar());
        app->Register();
        if (menuHandlers) {
            App::AddMenuHandlers();
        }
        session.EndsRankDB();
        session.AtEnd([this] {
            delete app;
            app = nullptr;
        });
    }
    // The end of this run of the program, after which another may start.
    void EndApp() { session.EndRun(); }

    App* app = nullptr;
};

} // namespace qvtest
