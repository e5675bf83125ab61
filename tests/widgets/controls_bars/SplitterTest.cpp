// The splitter: orientation, clamps, neighbour rules, the drawn look.

#include "widgets/controls/Splitter.h"
#include "BarsFixture.h"
#include "TestSupport.h"
#include "runtime/mGraphics.h"
#include "widgets/base/Window.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Q_OBJECT gives this otherwise plain widget a meta-object of its own, which is why the file ends
// by including its .moc. Without it metaObject() would report a bare QWidget.
class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

struct SplitterFixture : ::testing::Test {
    Window window;
    Splitter* split = nullptr;
    QList<int> deltas;

    void SetUp() override {
        window.SetSize(500, 600);
        split = new Splitter();
        window.Place(split, 200, 10, 12, 535);
        // Minimum bounds the splitter's left edge, while Maximum is the room kept free beyond its
        // right edge. In the 500 wide window the 12 wide splitter can therefore stand at x 150 to
        // 238.
        split->Minimum = 150;
        split->Maximum = 250;
        split->OnSplit = [this](int d) { deltas << d; };
    }
    QWidget* Add(int l, int t, int w, int h) {
        QWidget* c = new QWidget();
        window.Place(c, l, t, w, h);
        return c;
    }
};

TEST(SplitterOrientation, NarrowerThanTallIsVertical) {
    Splitter s;
    s.resize(12, 535);
    EXPECT_TRUE(s.IsVertical());
    // A square counts as horizontal: the width must be strictly smaller than the height to make a
    // splitter vertical.
    s.resize(22, 22);
    EXPECT_FALSE(s.IsVertical());
    s.resize(94, 22);
    EXPECT_FALSE(s.IsVertical());
}

TEST_F(SplitterFixture, ClampsMinimumThenMaximumMargin) {
    // The last case shows the order of the clamps. With a width of 350 the right edge may reach
    // 350 - 250 = 100, so x becomes 88, although that lies below the Minimum of 150.
    struct Case {
        int windowWidth, left, dragX;
        int newLeft, delta;
    } cases[] = {
        {500, 200, 5 - 100, 150, -50}, // left of Minimum: stops at 150
        {500, 200, 5 + 100, 238, 38},  // right edge stops at 500 - 250
        {500, 200, 5, 200, 0},         // no move: Split 0
        {350, 200, 5, 88, -112},       // too small for both: the margin wins
    };
    for (const Case& c : cases) {
        deltas.clear();
        window.SetSize(c.windowWidth, 600);
        // The previous case moved the splitter, so each case puts it back before pressing.
        split->setGeometry(c.left, 10, 12, 535);
        split->MouseDown(5, 100);
        // Mouse positions are local to the splitter: pressed at 5 and dragged to 105, it is asked
        // to move by 100.
        split->MouseDrag(c.dragX, 100);
        EXPECT_EQ(split->x(), c.newLeft) << c.dragX;
        // One drag gives exactly one OnSplit, with the clamped distance and not the requested one.
        EXPECT_EQ(deltas, QList<int>({c.delta})) << c.dragX;
    }
}

TEST_F(SplitterFixture, NeighboursOfAVerticalSplitter) {
    QWidget* left = Add(0, 10, 200, 535);
    QWidget* same = Add(200, 20, 50, 50); // Left equal: counts as left, grows
    QWidget* right = Add(212, 10, 288, 535);
    // A neighbour must lie within the splitter's span of y 10 to 545. This one starts at 5 and the
    // next ends at 600, so both stay put.
    QWidget* tooHigh = Add(212, 5, 100, 100);
    QWidget* tooLow = Add(0, 500, 100, 100);
    QWidget* avoided = Add(300, 100, 50, 50);
    split->AvoidControls.append(avoided);
    QWidget container;
    // It has the same rectangle as the avoided control but another parent, so its coordinates mean
    // nothing to this splitter.
    QWidget* elsewhere = new QWidget(&container);
    elsewhere->setGeometry(300, 100, 50, 50);

    split->MouseDown(6, 50);
    // The move is 16 - 6 = 10: controls on the left gain 10 in width, those on the right shift by
    // 10 and lose 10.
    split->MouseDrag(16, 50);
    EXPECT_EQ(split->x(), 210);
    EXPECT_EQ(left->geometry(), QRect(0, 10, 210, 535));
    EXPECT_EQ(same->geometry(), QRect(200, 20, 60, 50));
    EXPECT_EQ(right->geometry(), QRect(222, 10, 278, 535));
    EXPECT_EQ(tooHigh->geometry(), QRect(212, 5, 100, 100));
    EXPECT_EQ(tooLow->geometry(), QRect(0, 500, 100, 100));
    EXPECT_EQ(avoided->geometry(), QRect(300, 100, 50, 50));
    EXPECT_EQ(elsewhere->geometry(), QRect(300, 100, 50, 50));
    EXPECT_TRUE(split->IsAvoidControl(avoided));
    EXPECT_FALSE(split->IsAvoidControl(left));

    // The window's locks keep the moved places.
    window.SetLocks(right, Window::LockLeft | Window::LockTop | Window::LockRight);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    window.SetSize(520, 600);
    QTest::qWait(1);
    // Locked on both sides, it takes up the 20 added to the window: 278 + 20 = 298. Locks still
    // based on the place before the drag would give x 212 and width 308.
    EXPECT_EQ(right->geometry(), QRect(222, 10, 298, 535));
    EXPECT_EQ(split->x(), 210);
}

TEST_F(SplitterFixture, HorizontalSplitterAndProgressWheels) {
    // Now wider than tall, the splitter follows y instead of x, and the drag from 5 to 25 moves it
    // by 20.
    split->setGeometry(0, 300, 400, 10);
    split->Minimum = 0;
    split->Maximum = 0;
    QWidget* above = Add(0, 0, 400, 300);
    QWidget* below = Add(0, 310, 400, 200);
    // Below the splitter a wheel is moved but not resized; taking 20 from its height of 16 would
    // leave a negative one.
    ProgressWheel* wheelBelow = new ProgressWheel();
    window.Place(wheelBelow, 10, 320, 16, 16);
    ProgressWheel* wheelAbove = new ProgressWheel();
    window.Place(wheelAbove, 10, 20, 16, 16);
    split->MouseDown(50, 5);
    split->MouseDrag(50, 25);
    EXPECT_EQ(deltas, QList<int>({20}));
    EXPECT_EQ(split->y(), 320);
    EXPECT_EQ(above->geometry(), QRect(0, 0, 400, 320));
    EXPECT_EQ(below->geometry(), QRect(0, 330, 400, 180));
    EXPECT_EQ(wheelBelow->geometry(), QRect(10, 340, 16, 16)) << "moves, keeps its height";
    EXPECT_EQ(wheelAbove->geometry(), QRect(10, 20, 16, 36)) << "grows like any control above";
}

TEST(SplitterLook, BackgroundGripAndSingleLine) {
    Splitter s;
    s.resize(12, 100);
    bool active = true;
    // The query captures the local by reference, so changing active below changes the look without
    // any real window activation.
    s.ActiveQuery = [&] { return active; };
    QImage img = bars::Render(&s);
    EXPECT_EQ(bars::Rgb(img, 2, 0), 0xA5A5A5u);
    EXPECT_EQ(bars::Rgb(img, 2, 99), 0xA5A5A5u);
    EXPECT_EQ(bars::Rgb(img, 2, 1), 0xFAFAFAu);
    // Rows 0 and 99 are border lines, which leaves 98 gradient rows; row 50 is step 49 among them.
    EXPECT_EQ(bars::Rgb(img, 2, 50), mGraphics::GradientColor(49, 98, 0xFAFAFA, 0xDFDFDF));
    // Grip dots along the long side, 4 apart, each a dark pixel with a white one below right.
    for (int dy : {0, -4, -8, 4, 8}) {
        EXPECT_EQ(bars::Rgb(img, 6, 50 + dy), 0x333333u) << dy;
        EXPECT_EQ(bars::Rgb(img, 7, 51 + dy), 0xFFFFFFu) << dy;
    }
    EXPECT_NE(bars::Rgb(img, 6, 48), 0x333333u);

    active = false;
    img = bars::Render(&s);
    EXPECT_NE(bars::Rgb(img, 6, 50), 0x333333u) << "no grip in an inactive window";
    active = true;
    s.setEnabled(false);
    img = bars::Render(&s);
    EXPECT_NE(bars::Rgb(img, 6, 50), 0x333333u) << "no grip when disabled";
    s.setEnabled(true);

    // Transparency drops the border lines and the gradient but keeps the grip.
    s.DrawTransparent = true;
    img = bars::Render(&s);
    EXPECT_EQ(qAlpha(img.pixel(2, 0)), 255); // rendered over white
    EXPECT_EQ(bars::Rgb(img, 2, 0), 0xFFFFFFu);
    EXPECT_EQ(bars::Rgb(img, 6, 50), 0x333333u);

    // A horizontal one: dots across.
    Splitter h;
    h.ActiveQuery = [] { return true; };
    h.resize(94, 22);
    img = bars::Render(&h);
    for (int dx : {0, 4, 8, -4, -8}) {
        EXPECT_EQ(bars::Rgb(img, 47 + dx, 11), 0x333333u) << dx;
    }

    // A single line, whatever else is set.
    h.drawAsSingleLine = true;
    img = bars::Render(&h);
    EXPECT_EQ(bars::Rgb(img, 30, 11), 0xBBBBBBu);
    // A grip dot was drawn at this point before; now the line runs through it.
    EXPECT_EQ(bars::Rgb(img, 47, 11), 0xBBBBBBu);
    EXPECT_EQ(bars::Rgb(img, 30, 0), 0xFFFFFFu);
    s.drawAsSingleLine = true;
    img = bars::Render(&s);
    EXPECT_EQ(bars::Rgb(img, 6, 30), 0xBBBBBBu);
    EXPECT_EQ(bars::Rgb(img, 2, 30), 0xFFFFFFu);
}

} // namespace

#include "SplitterTest.moc"
