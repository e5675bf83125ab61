// Every window that comes back where the user left it stores its place as it
// closes, and only once it has shown: one closed without ever showing (made
// and closed by the program, an offer answered first) has no place of the
// user's, and what was stored before stays.

#include "MainFixture.h"

#include "ui/check/WNDCheckRank.h"
#include "ui/companions/WNDNamescout.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/main/WNDImportKeywords.h"
#include "ui/windows/DRWHistory.h"
#include "ui/windows/WNDLegend.h"

#include <functional>

namespace {

// A value no window's place ever has.
constexpr int kBefore = -7777;

struct PlaceCase {
    const char* name;
    Window::PlaceKeys keys;
    // The window, made and not shown.
    std::function<Window*()> make;
};

template <class W> Window* Made() {
    return SingleInstance<W>::Instance();
}

std::vector<PlaceCase> Windows() {
    const auto of = [](const char* name) { return Window::PlaceKeys::Of(QString::fromLatin1(name)); };
    return {
        {"the main window", of("Main"), Made<WNDMain>},
        {"Check Rankings", of("Check"), Made<WNDCheckRank>},
        {"the competitor graph", of("Compare"), Made<WNDCompareGraph>},
        {"the legend", of("Legend"), Made<WNDLegend>},
        {"Namescout", of("Namescout"), Made<WNDNamescout>},
        {"History", {QStringLiteral("History_left"), QStringLiteral("History_top"), {}, {}}, Made<DRWHistory>},
        {"Import Keywords",
         {QStringLiteral("Keywords_left"), QStringLiteral("Keywords_top"), {}, {}},
         Made<WNDImportKeywords>},
    };
}

QStringList Names(const Window::PlaceKeys& keys) {
    QStringList names{keys.left, keys.top, keys.width, keys.height};
    names.removeAll(QString());
    return names;
}

void CloseNow(Window* w) {
    QPointer<Window> alive(w);
    w->CloseWindowWithoutAsking();
    ASSERT_TRUE(qvtest::WaitUntil([&] { return alive.isNull(); }));
}

TEST_F(MainFixture, AWindowStoresItsPlaceOnlyOnceItHasShown) {
    Seed();
    db()->CommitDB();
    for (const PlaceCase& c : Windows()) {
        SCOPED_TRACE(c.name);
        for (const QString& key : Names(c.keys)) {
            Preferences::SetIntegerValue(key, kBefore);
        }
        // Closed without ever showing: nothing is stored.
        Window* w = c.make();
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(w->HasShown());
        ASSERT_NO_FATAL_FAILURE(CloseNow(w));
        for (const QString& key : Names(c.keys)) {
            EXPECT_EQ(Preferences::IntegerValue(key, 0), kBefore) << qPrintable(key) << " was stored";
        }

        // Shown and moved by the user: that place is stored.
        w = c.make();
        w->ShowWindow();
        ASSERT_TRUE(qvtest::WaitUntil([&] { return w->isVisible(); }));
        w->SetPosition(37, 41);
        const int values[] = {w->Left(), w->Top(), w->Width(), w->Height()};
        const QString keys[] = {c.keys.left, c.keys.top, c.keys.width, c.keys.height};
        ASSERT_NO_FATAL_FAILURE(CloseNow(w));
        for (int i = 0; i < 4; ++i) {
            if (!keys[i].isEmpty()) {
                EXPECT_EQ(Preferences::IntegerValue(keys[i], kBefore), values[i]) << qPrintable(keys[i]);
            }
        }
    }
}

} // namespace
