/*
 * Exercises windows and small controls by calling them directly or sending mouse presses, then
 * reading frames, colours and rendered pixels straight back. Results are compared right after each
 * call, so the window changes checked here must be complete when the call returns. The link test
 * diverts desktop URL opening to a local catcher and must undo that before the catcher goes away.
 * The icon test draws the same picture twice, once through the control and once by hand, and
 * compares the two images.
 */
#include "SmallFixture.h"
#include "TestSupport.h"

#include "runtime/BundlePictures.h"
#include "widgets/controls/LinkText.h"
#include "widgets/controls/WindowTransition.h"
#include "widgets/controls/cAppIcon.h"

#include <QDesktopServices>
#include <gtest/gtest.h>

using namespace small;

namespace {

TEST(WindowEffectsTest, TransitionRaisesChangeOnceAndNeverBlocks) {
    Window w;
    w.SetBounds(100, 100, 200, 150);
    w.ShowWindow();
    auto* t = new WindowTransition(w.Content());
    int changes = 0;
    t->OnChangeApearance = [&] { ++changes; };
    // The half-second transition runs on the event loop, never inside the call.
    EXPECT_TRUE(qvtest::ReturnsWithoutTurningTheLoop(
        [&] { t->TransitionWindow(&w, 0.5, WindowTransition::kTransitionFlip, WindowTransition::kOptionLeft); }));
    EXPECT_EQ(changes, 1);
    // A null window, with effect 9 and option 2, still raises the change callback, and the
    // transition object stays invisible.
    t->TransitionWindow(nullptr, 0.5, 9, 2);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(t->isVisible());
}

TEST(WindowEffectsTest, SmoothResizeEndsAtTheAnchoredFrame) {
    struct Case {
        int dw, dh, anchor;
        QRect expected; // left, top, width, height of the content
    };
    // The expected frames start from (100, 100, 400, 300). With anchor 3 the right edge at 500
    // must hold, so 50 more pixels of width move the left edge from 100 to 50.
    const Case cases[] = {
        {0, 95, 1, QRect(100, 100, 400, 395)}, // top and right edges stay
        {50, 0, 3, QRect(50, 100, 450, 300)},  // bottom-right corner stays
        {-100, -50, 0, QRect(100, 100, 300, 250)},
    };
    // Each case gets a fresh window, so one resize does not add to the next.
    for (const Case& c : cases) {
        SmoothWindow w;
        w.SetBounds(100, 100, 400, 300);
        w.SmoothResize(c.dw, c.dh, c.anchor);
        EXPECT_EQ(QRect(w.Left(), w.Top(), w.Width(), w.Height()), c.expected) << c.anchor;
    }
}

TEST(WindowEffectsTest, MakeRectLayout) {
    // The four 16-bit values come out as top, left, bottom, right: 20 + 50 gives 70 and 10 + 100
    // gives 110.
    const QByteArray r = SmoothWindow::MakeRect(10, 20, 100, 50);
    ASSERT_EQ(r.size(), 8);
    const auto* v = reinterpret_cast<const qint16*>(r.constData());
    EXPECT_EQ(v[0], 20);
    EXPECT_EQ(v[1], 10);
    EXPECT_EQ(v[2], 70);
    EXPECT_EQ(v[3], 110);
}

// Captures what the link label hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    // Must stay a slot named Open taking one QUrl, because setUrlHandler finds it by that name at
    // run time.
    void Open(const QUrl& url) { opened.append(url.toString()); }
};

TEST(LinkTextTest, OpensOnlyWebAndMailAddresses) {
    UrlCatcher catcher;
    // Schemes the label should refuse are caught too, so a refused address that still got through
    // would be counted here instead of opening something.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"}) {
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    }
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/page", true},
        {"http://example.com", true},
        {"mailto:someone@example.com", true},
        {"", false},
        {"   ", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/x", false},
        {"https://", false},
        {"mailto:", false},
        {"/bin/sh", false},
    };
    LinkText label;
    label.setText("Visit");
    label.resize(80, 20);
    label.OpenControl();
    EXPECT_EQ(label.TextColor(), QColor(0, 0, 255));
    EXPECT_TRUE(label.font().underline());
    for (const Case& c : cases) {
        catcher.opened.clear();
        label.sURL = c.url;
        Press(&label, 10, 10);
        // The pressed and released colours are the same for refused addresses; only the opening
        // depends on the URL.
        EXPECT_EQ(label.TextColor(), QColor(51, 102, 255));
        Release(&label, 10, 10);
        EXPECT_EQ(label.TextColor(), QColor(0, 102, 153));
        EXPECT_EQ(catcher.opened.size(), c.opened ? 1 : 0) << c.url;
    }
    // Released outside, or on the top row or left column: nothing opens.
    label.sURL = "https://example.com";
    catcher.opened.clear();
    // The label is 80 by 20, so x = 90 lies to the right of it and y = 25 below it.
    for (const QPoint p : {QPoint(0, 10), QPoint(10, 0), QPoint(90, 10), QPoint(10, 25)}) {
        Press(&label, 10, 10);
        Release(&label, p.x(), p.y());
    }
    EXPECT_TRUE(catcher.opened.isEmpty());
    // The catcher is a local object, so its handlers are removed while it still exists.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript"}) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
}

TEST(AppIconTest, DrawsTheIconScaledOrNothing) {
    cAppIcon icon;
    icon.resize(64, 64);
    icon.RaiseOpen();
    ASSERT_TRUE(AppIcon());
    const QImage drawn = Render(&icon);
    QImage expected(64, 64, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        Graphics g(&expected);
        g.DrawPicture(AppIcon(), 0, 0, 64, 64, 0, 0, AppIcon()->Width(), AppIcon()->Height());
        g.Flush();
    }
    // Two limits work together: at most 2 from the reference allows for rounding, and more than 20
    // from plain white proves that something was drawn.
    EXPECT_LE(MaxDifference(drawn, expected), 2);
    // Not a blank square.
    QImage blank(64, 64, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    EXPECT_GT(MaxDifference(drawn, blank), 20);
}

} // namespace

#include "WindowEffectsTest.moc"
