#include "TestSupport.h"

#include "widgets/base/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Each test uses a class of its own: the accessor's window outlives a test.
template <int N> class OneWindow : public Window {
public:
    static inline int made = 0;
    OneWindow() { ++made; }
};

template <int N> class OnePanel : public QWidget {
public:
    static inline int made = 0;
    OnePanel() { ++made; }
};

void DeleteClosed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SingleInstance, OpenWindowIsKeptAndAClosedOneIsMadeAfresh) {
    using W = OneWindow<1>;
    using S = SingleInstance<W>;
    EXPECT_FALSE(S::Exists());
    EXPECT_EQ(S::Peek(), nullptr);

    W* first = S::Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->IsOpened());
    EXPECT_EQ(S::Get(), first);
    EXPECT_EQ(S::Instance(), first);
    EXPECT_EQ(S::Peek(), first);
    EXPECT_EQ(W::made, 1);

    // Closing: the window is still alive (deleted later) but no longer the one.
    ASSERT_TRUE(first->CloseWindowNow());
    EXPECT_FALSE(S::Exists());
    EXPECT_EQ(S::Peek(), nullptr);
    W* second = S::Get();
    EXPECT_NE(second, first);
    EXPECT_EQ(W::made, 2);
    DeleteClosed();
    EXPECT_EQ(S::Peek(), second);

    // Deleted outright: made afresh as well.
    delete second;
    EXPECT_FALSE(S::Exists());
    EXPECT_NE(S::Get(), nullptr);
    EXPECT_EQ(W::made, 3);
    S::Peek()->CloseWindowNow();
    DeleteClosed();
}

TEST(SingleInstance, InstanceMakesWithoutShowingAndSetUpRunsOncePerWindow) {
    using W = OneWindow<2>;
    using S = SingleInstance<W>;
    W* hidden = S::Instance();
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(hidden->IsOpened());
    hidden->CloseWindowNow();

    int setUps = 0;
    W* seenBySetUp = nullptr;
    W* reentered = nullptr;
    const auto setUp = [&](W* w) {
        ++setUps;
        // The new window is already the one while it is being set up, so
        // anything setUp triggers finds it instead of making another.
        seenBySetUp = S::Peek();
        reentered = S::Get();
        EXPECT_EQ(w, seenBySetUp);
    };
    W* made = S::Get(setUp);
    EXPECT_EQ(seenBySetUp, made);
    EXPECT_EQ(reentered, made);
    EXPECT_EQ(S::Get(setUp), made);
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(W::made, 2);
    made->CloseWindowNow();
    DeleteClosed();
}

TEST(SingleInstance, PlainWidgetCountsAsOpenUntilDeleted) {
    using P = OnePanel<1>;
    using S = SingleInstance<P>;
    P* panel = S::Instance();
    EXPECT_FALSE(panel->isVisible());
    panel->show();
    panel->hide(); // hidden is still the one panel
    EXPECT_EQ(S::Instance(), panel);
    EXPECT_EQ(P::made, 1);
    delete panel;
    EXPECT_EQ(S::Peek(), nullptr);
    EXPECT_NE(S::Instance(), nullptr);
    EXPECT_EQ(P::made, 2);
    delete S::Peek();
}

} // namespace
