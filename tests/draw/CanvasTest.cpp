// Event order of the drawn-control base: a press taken or declined, drags,
// release, wheel, keys and painting through the owner's handlers.

#include "widgets/base/Canvas.h"
#include "Session.h"
#include "TestSupport.h"

#include "runtime/RuntimeException.h"
#include "runtime/Unhandled.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A canvas in a shown top-level window whose handlers log every event.
struct CanvasFixture : ::testing::Test {
    // Declared ahead of the canvas that is made as its child. The raw pointer below is never
    // deleted in the fixture; the window owns the canvas and has to outlive any use of it.
    QWidget window;
    Canvas* canvas = nullptr;
    QStringList log;
    // Read by the press handler at the moment of the press, so a test may set it after SetUp has
    // run. False declines the press, true takes it.
    bool takePress = false;

    // The handlers go in before the window is shown, because the showing is what raises Open; set
    // later, they would miss it. The log therefore holds "Open" when a test body starts, and tests
    // that compare the whole log clear it first.
    void SetUp() override {
        window.resize(200, 100);
        canvas = new Canvas(&window);
        canvas->setGeometry(10, 10, 100, 50);
        canvas->OnOpen = [this] { log << QStringLiteral("Open"); };
        canvas->OnMouseDown = [this](int x, int y) {
            log << QStringLiteral("MouseDown %1,%2").arg(x).arg(y);
            return takePress;
        };
        canvas->OnMouseDrag = [this](int x, int y) { log << QStringLiteral("MouseDrag %1,%2").arg(x).arg(y); };
        canvas->OnMouseUp = [this](int x, int y) { log << QStringLiteral("MouseUp %1,%2").arg(x).arg(y); };
        canvas->OnDoubleClick = [this](int x, int y) { log << QStringLiteral("DoubleClick %1,%2").arg(x).arg(y); };
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    }

    // Sends one hand-made event straight to the canvas, with the position in the canvas's own
    // coordinates. sendEvent returns after the handlers have run, so the log can be checked at
    // once. The button is the one that caused the event, the buttons are those held during it.
    void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &e);
    }
};

} // namespace

TEST_F(CanvasFixture, OpenIsRaisedOnceWhenShown) {
    EXPECT_EQ(log, QStringList{QStringLiteral("Open")});
    // Neither a second show nor a direct call of RaiseOpen may add another entry once the canvas
    // is open.
    canvas->hide();
    canvas->show();
    canvas->RaiseOpen();
    EXPECT_EQ(log, QStringList{QStringLiteral("Open")});
    EXPECT_TRUE(canvas->IsOpen());
}

TEST_F(CanvasFixture, DeclinedPressGetsNoDragOrRelease) {
    log.clear();
    takePress = false;
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(5, 6));
    // The fixture sets no OnMouseMove, so a move passed on as a plain move would leave nothing in
    // the log. What counts is that no drag and no release follow a declined press.
    QTest::mouseMove(canvas, QPoint(20, 25));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(20, 25));
    EXPECT_EQ(log, QStringList{QStringLiteral("MouseDown 5,6")});
    EXPECT_FALSE(canvas->IsDragging());
}

TEST_F(CanvasFixture, TakenPressGetsDragsThenRelease) {
    log.clear();
    takePress = true;
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(5, 6));
    // Dragging starts with the taken press itself, before the pointer has moved.
    EXPECT_TRUE(canvas->IsDragging());
    QTest::mouseMove(canvas, QPoint(20, 25));
    // The canvas is 100 x 50, so 150 lies past its right edge and -5 above its top. The
    // coordinates must arrive as they are, not clamped to the area.
    QTest::mouseMove(canvas, QPoint(150, -5)); // outside the canvas: still delivered
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(150, -5));
    EXPECT_EQ(log, (QStringList{QStringLiteral("MouseDown 5,6"), QStringLiteral("MouseDrag 20,25"),
                                QStringLiteral("MouseDrag 150,-5"), QStringLiteral("MouseUp 150,-5")}));
    EXPECT_FALSE(canvas->IsDragging());
}

TEST_F(CanvasFixture, DoubleClickFollowsItsSecondPress) {
    log.clear();
    takePress = true;
    // What a double click delivers: press, release, the second press as a
    // double-click event, release.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(7, 8));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(7, 8));
    // No separate press event is sent here: from this one event the canvas has to raise MouseDown
    // and then DoubleClick. Being taken, that press also earns the MouseUp that follows.
    SendMouse(QEvent::MouseButtonDblClick, QPoint(7, 8), Qt::LeftButton, Qt::LeftButton);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(7, 8));
    EXPECT_EQ(log, (QStringList{QStringLiteral("MouseDown 7,8"), QStringLiteral("MouseUp 7,8"),
                                QStringLiteral("MouseDown 7,8"), QStringLiteral("DoubleClick 7,8"),
                                QStringLiteral("MouseUp 7,8")}));
}

TEST_F(CanvasFixture, MoveWithoutButtonIsMouseMoveAndRightPressIsContextual) {
    QStringList moves;
    canvas->OnMouseMove = [&](int x, int y) { moves << QStringLiteral("%1,%2").arg(x).arg(y); };
    bool contextual = false;
    // Replaces the fixture's handler. The contextual state is asked for inside the handler, while
    // the press it describes is being handled. These handlers refer to locals of the test body, so
    // they must not be called after it ends.
    canvas->OnMouseDown = [&](int, int) {
        contextual = canvas->IsContextualClick();
        return false;
    };
    SendMouse(QEvent::MouseMove, QPoint(30, 31), Qt::NoButton, Qt::NoButton);
    // Looks for the position among the moves rather than for an exact list, so that additional
    // moves do not fail the test.
    EXPECT_TRUE(moves.contains(QStringLiteral("30,31"))) << moves.join(QLatin1Char(' ')).toStdString();
    QTest::mousePress(canvas, Qt::RightButton, {}, QPoint(3, 3));
    QTest::mouseRelease(canvas, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_TRUE(contextual);
    // The left press comes after the right one to show that the contextual state is set anew and
    // does not stick.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(contextual);
}

TEST_F(CanvasFixture, KeysArriveAsTheirCharacters) {
    QStringList keys;
    canvas->SetAcceptFocus(true);
    canvas->OnKeyDown = [&](const QString& key) {
        // Logs the code of the first character, so the key must not be empty. An unshifted A gives
        // 97, the code of a lower-case a; the left and down arrows give 28 and 31. The releases of
        // the five clicks add nothing.
        keys << QString::number(key.at(0).unicode());
        return true;
    };
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_A);
    QTest::keyClick(canvas, Qt::Key_Left);
    QTest::keyClick(canvas, Qt::Key_Down);
    QTest::keyClick(canvas, Qt::Key_Return);
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("97"), QStringLiteral("28"), QStringLiteral("31"), QStringLiteral("13"),
                                 QStringLiteral("127")}));
}

TEST_F(CanvasFixture, WheelGivesWholeLinesPositiveDownwards) {
    QList<QPoint> deltas;
    canvas->OnMouseWheel = [&](int, int, int dx, int dy) {
        deltas << QPoint(dx, dy);
        return true;
    };
    // The pixel delta is left empty, so the canvas has to work from the angle, where Qt counts 120
    // for one notch and positive values for turning away from the user.
    auto wheel = [&](int angleY) {
        QWheelEvent e(QPointF(5, 5), canvas->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &e);
    };
    wheel(-240); // two notches towards the user: down
    wheel(120);
    // 60 of 120 is no whole line, so the handler must not be called. The next 60 completes 120 and
    // gives -1, which is why four events leave three deltas.
    wheel(60); // half a notch: kept for the next event
    wheel(60);
    EXPECT_EQ(deltas, (QList<QPoint>{QPoint(0, 2), QPoint(0, -1), QPoint(0, -1)}));
}

TEST_F(CanvasFixture, PaintDrawsBackdropThenOwnerDrawing) {
    PicturePtr backdrop = Picture::Create(100, 50);
    backdrop->Graphics()->SetForeColor(0x00FF00);
    backdrop->Graphics()->FillRect(0, 0, 100, 50);
    canvas->SetBackdrop(backdrop);
    canvas->OnPaint = [](Graphics& g) {
        EXPECT_EQ(g.Width(), 100);
        EXPECT_EQ(g.Height(), 50);
        g.SetForeColor(0xFF0000);
        g.FillRect(10, 10, 5, 5);
    };
    // Paints at once, so that LastPaint below already holds the result.
    canvas->UpdateNow();
    const QImage shot = canvas->LastPaint();
    // The point lies in the owner's square, columns and rows 10 to 14. Red here proves the order:
    // a backdrop painted last would have left it green.
    EXPECT_EQ(shot.pixel(12, 12), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(50, 40), qRgb(0, 255, 0));

    // Without a backdrop the buffer starts transparent: the window shows through.
    canvas->SetBackdrop(nullptr);
    canvas->UpdateNow();
    EXPECT_EQ(qAlpha(canvas->LastPaint().pixel(50, 40)), 0);
}

TEST_F(CanvasFixture, AnExceptionInAnEventIsReportedNotThrown) {
    qvtest::Session session;
    std::vector<QString> reported;
    Runtime::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
        reported.push_back(Runtime::Describe(e).className);
        return true;
    });
    canvas->OnPaint = [](Graphics& g) { g.DrawPicture(nullptr, 0, 0); };
    // The return type is spelled out because a body that only throws would be deduced as void, and
    // the canvas expects a bool.
    canvas->OnMouseDown = [](int, int) -> bool { throw RuntimeException(QStringLiteral("boom")); };
    // The paint goes first, so its exception heads the list. The exact comparison also demands
    // that neither exception is reported twice.
    canvas->UpdateNow();
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(reported,
              (std::vector<QString>{QStringLiteral("NilObjectException"), QStringLiteral("RuntimeException")}));
    // A press whose handler threw counts as declined, so no drag may be left open.
    EXPECT_FALSE(canvas->IsDragging());
}
