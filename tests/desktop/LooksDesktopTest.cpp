// How the main window looks on a real desktop once the user has been through
// another window: the toolbar's Competitors Analysis button, pressed by a
// click through the X server, is painted as before once its window has closed
// and the pointer has left it; and the Namescout strip below the results
// shows its message with nothing showing through it. Screenshots go to
// QV_DESKTOP_SHOTS when set.

#include "DesktopFixture.h"
#include "PaintedTexts.h"

#include "ui/companions/CNVNamescoutDetails.h"
#include "ui/competitors/WNDCompareGraph.h"

#include <QDir>
#include <QPointer>

#include <algorithm>

namespace {

// The pixels of a part of the screen that differ between two shots.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differ += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    }
    return differ;
}

class Looks : public Desktop {
protected:
    void MoveTo(const QPoint& p) {
        ASSERT_EQ(qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("xdotool")),
                                     {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}),
                  0);
    }
    QImage Shot(const QString& name) { return X11Probe::Screenshot(QDir(X11Probe::ShotsFolder()).filePath(name)); }
};

TEST_F(Looks, TheCompetitorsButtonIsPaintedAsBeforeOnceItsWindowCloses) {
    QWidget* button = main->TBMain1->widgetForAction(main->TBMain1->Item(QStringLiteral("TBCompetitor")));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(probe.SettledFrame(main));
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    // Away from the toolbar: the middle of the websites list.
    const QPoint away = main->LSTWebSites->mapToGlobal(main->LSTWebSites->rect().center());
    MoveTo(away);
    ASSERT_TRUE(X11Probe::WaitUntil([&] { return !button->underMouse(); }));
    qvtest::Pump(50);
    const QImage before = Shot(QStringLiteral("competitors-button-before.png")).copy(onScreen);
    ASSERT_FALSE(before.isNull()) << "no screenshot";

    // Closed by the window manager's close box (the pointer then rests
    // there, off the button) or by the window's own close command, after
    // which the pointer is moved off.
    struct Close {
        const char* how;
        std::function<void(WNDCompareGraph*)> close;
        bool moveAway;
    };
    const Close closes[] = {
        {"close box",
         [&](WNDCompareGraph* w) {
             const std::optional<QRect> frame = probe.SettledFrame(w);
             ASSERT_TRUE(frame);
             const QMargins extents = probe.FrameExtents(X11Probe::Id(w));
             ASSERT_GE(extents.top(), 10) << "the window has no title bar";
             ClickAt(QPoint(frame->right() - extents.right() - 8, frame->top() + extents.top() / 2));
         },
         false},
        {"its close command", [](WNDCompareGraph* w) { w->CloseWindowNow(); }, true},
    };
    for (const Close& c : closes) {
        SCOPED_TRACE(c.how);
        ClickAt(onScreen.center());
        ASSERT_TRUE(X11Probe::WaitUntil([] {
            return WNDCompareGraph::Exists() && WNDCompareGraph::Get()->isVisible();
        })) << "the button opened nothing";
        QPointer<WNDCompareGraph> compare(WNDCompareGraph::Get());
        ASSERT_TRUE(probe.SettledFrame(compare));
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return probe.ActiveWindow() == X11Probe::Id(compare); }));
        c.close(compare);
        ASSERT_TRUE(X11Probe::WaitUntil([&] { return !compare || !compare->isVisible(); })) << "the window stayed";
        if (c.moveAway) {
            MoveTo(away);
        }
        X11Probe::WaitUntil([&] { return probe.ActiveWindow() == X11Probe::Id(main) && !button->underMouse(); });
        // The window manager's activation reaches Qt in its own time, and the
        // button repaints when it does: the screen is read again until it
        // shows the button as before, and a button left otherwise fails at
        // the hang guard.
        const QString name =
            QStringLiteral("competitors-button-after-%1.png").arg(QString::fromLatin1(c.how).replace(' ', '-'));
        QImage after;
        X11Probe::WaitUntil([&] {
            qvtest::Pump(20);
            after = Shot(name).copy(onScreen);
            return Differing(before, after) == 0;
        });
        EXPECT_EQ(Differing(before, after), 0) << "the button is painted otherwise than before its window opened";
        EXPECT_FALSE(button->underMouse());
    }
}

// The Namescout strip as the main window shows it on this desktop, at its
// real size: no painted line of its sample runs into its message, into
// another line or under its button.
TEST_F(Looks, TheNamescoutStripShowsNothingThroughItsMessage) {
    auto* pane = main->findChild<CNVNamescoutDetails*>();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(probe.SettledFrame(main));
    ASSERT_TRUE(pane->isVisible());
    pane->grab(); // a paint at the pane's size, which lays out its button
    qvtest::PaintedTexts painted;
    {
        Graphics g(&painted, pane->width(), pane->height());
        pane->ShowNoInformation(&g);
    }
    const QStringList& message = pane->DrawnTexts();
    const auto ofMessage = [&](const QString& a, const QString& b) {
        return std::any_of(message.begin(), message.end(),
                           [&](const QString& t) { return t.contains(a) && t.contains(b); });
    };
    const QList<qvtest::PaintedTexts::Line>& lines = painted.lines;
    ASSERT_FALSE(lines.isEmpty());
    for (int i = 0; i < lines.size(); ++i) {
        for (int j = i + 1; j < lines.size(); ++j) {
            const QRectF common = lines[i].box.intersected(lines[j].box);
            EXPECT_TRUE(ofMessage(lines[i].text, lines[j].text) || common.width() <= 1 || common.height() <= 1)
                << "\"" << lines[i].text.toStdString() << "\" runs into \"" << lines[j].text.toStdString() << "\"";
        }
        for (const CanvasItem& b : pane->Buttons) {
            const QRectF common = lines[i].box.intersected(QRectF(b.x, b.y, b.Width, b.Height));
            EXPECT_TRUE(common.width() <= 1 || common.height() <= 1)
                << "\"" << lines[i].text.toStdString() << "\" shows under " << b.Caption.toStdString();
        }
    }
    EXPECT_FALSE(Shot(QStringLiteral("namescout-strip.png")).isNull());
}

} // namespace
