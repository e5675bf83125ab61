// The dark floating panel: its look at the pixels that make it (header band,
// rounded corners, title, text frames), the recolouring of its controls,
// dragging, and closing with a fade that never holds the caller.

#include "Context.h"
#include "TestSupport.h"
#include "widgets/platform/WNDOSXFloatingWindow.h"
#include "widgets/platform/WindowSupport.h"
#include "widgets/shell/WindowMenu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records what the panel does at its two hooks so tests can check it afterwards. The using
// declarations make DownX and DownY public for reading the point where a drag began.
class TestPanel : public WNDOSXFloatingWindow {
public:
    using WNDOSXFloatingWindow::DownX;
    using WNDOSXFloatingWindow::DownY;
    int opened = 0;
    int headerAtOpen = -1;
    bool titleBarHiddenAtOpen = false;
    QList<QPoint> mouseDowns;

protected:
    // Takes the header height and title bar state at the moment of the call. Reading them after
    // ShowWindow could not tell whether the look was built before or after this hook ran.
    void Open() override {
        ++opened;
        headerAtOpen = headerHeight;
        titleBarHiddenAtOpen = HideTitleBar();
    }
    // Keeps the position of each reported press; an empty list proves that a click was not passed
    // on.
    void MouseDown(int x, int y) override { mouseDowns.append(QPoint(x, y)); }
};

// A panel of 200 x 120 titled "History" with a text field at (20, 40, 100, 22),
// a hidden one, and one on the page of a page panel that is not shown.
struct PanelFixture : ::testing::Test {
    qvtest::Context context;
    // A raw pointer, because a closed panel deletes itself. A test that lets this happen must set
    // the pointer to nullptr, or TearDown deletes the panel a second time.
    TestPanel* panel = new TestPanel;
    QLineEdit* field = new QLineEdit;
    QLineEdit* hidden = new QLineEdit;
    QLineEdit* onOtherPage = new QLineEdit;
    QLabel* label = new QLabel(QStringLiteral("Keywords"));

    void SetUp() override {
        panel->SetTitle(QStringLiteral("History"));
        panel->SetBounds(200, 300, 200, 120);
        panel->Place(field, 20, 40, 100, 22);
        panel->Place(hidden, 20, 80, 100, 20);
        hidden->hide();
        auto* pages = new QStackedWidget;
        pages->addWidget(new QWidget);
        auto* otherPage = new QWidget;
        // This field is never hidden itself; it is invisible because its page is not the current
        // one. With the page panel at (140, 40), a frame drawn for it by mistake would start at
        // (139, 39).
        onOtherPage->setParent(otherPage);
        onOtherPage->setGeometry(0, 0, 40, 20);
        pages->addWidget(otherPage);
        pages->setCurrentIndex(0);
        panel->Place(pages, 140, 40, 50, 30);
        // The label starts out bold so that the test of the recolouring can see the bold style
        // being taken off.
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        panel->Place(label, 20, 95, 100, 16);
    }
    void TearDown() override {
        context.Reset();
        if (panel) {
            delete panel;
        }
    }

    // ARGB32 stores colours not multiplied by alpha, so the pixels can be compared with the plain
    // colour constants. In a premultiplied format a frame value of 221 at alpha 217 would read as
    // 188.
    QImage Look() { return panel->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(panel->Content(), button, mods, at);
    }
    void DragTo(QPoint at) {
        // The event carries a held left button, as in a real drag. The global position is worked
        // out from where the panel is now, so after a move the same local point means a different
        // place on the screen.
        QMouseEvent move(QEvent::MouseMove, at, panel->Content()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // sendEvent delivers before it returns, so the tests can read the new position straight
        // away.
        QApplication::sendEvent(panel->Content(), &move);
    }
};

// A pixel of the panel: colour and alpha within one step of rounding.
::testing::AssertionResult PixelIs(const QImage& img, int x, int y, QColor colour, int alpha) {
    // One step of tolerance per channel allows for the rounding when translucent colours are
    // multiplied by alpha and divided again.
    const QRgb p = img.pixel(x, y);
    const bool ok = qAbs(qRed(p) - colour.red()) <= 1 && qAbs(qGreen(p) - colour.green()) <= 1 &&
                    qAbs(qBlue(p) - colour.blue()) <= 1 && qAbs(qAlpha(p) - alpha) <= 1;
    if (ok) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is rgba(" << qRed(p) << ", " << qGreen(p)
                                         << ", " << qBlue(p) << ", " << qAlpha(p) << "), expected rgba(" << colour.red()
                                         << ", " << colour.green() << ", " << colour.blue() << ", " << alpha << ")";
}

::testing::AssertionResult Transparent(const QImage& img, int x, int y) {
    if (qAlpha(img.pixel(x, y)) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") has alpha " << qAlpha(img.pixel(x, y));
}

const QColor kHeaderTop(83, 83, 83);
const QColor kHeaderBottom(66, 66, 66);
const QColor kBody(0, 0, 0);
const QColor kFrame(221, 221, 221);
constexpr int kAlpha = 217; // 255 - 38

// Bounding box of the near-white pixels in a band of rows.
QRect WhiteBox(const QImage& img, int top, int bottom) {
    // Starts as a null rectangle, which united() ignores, so a band without white pixels gives an
    // empty box. The bottom row is exclusive.
    QRect box;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // The limit of 200 keeps out the header greys 83 and 66, but the text frames at 221
            // would pass. Callers therefore search rows 0 to 19, above the first frame at y 39.
            if (qAlpha(p) > 0 && qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

} // namespace

TEST_F(PanelFixture, OpensWithItsLookBuiltBeforeTheSubclassesOpen) {
    // The height is 0 until the panel is shown; the 20 seen inside Open proves that the look is
    // built between the two.
    EXPECT_EQ(panel->headerHeight, 0);
    panel->ShowWindow();
    EXPECT_EQ(panel->opened, 1);
    EXPECT_EQ(panel->headerAtOpen, 20);
    EXPECT_TRUE(panel->titleBarHiddenAtOpen);
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(panel->Frame, Window::FrameFloating);
}

TEST_F(PanelFixture, HeaderBandBodyAndRoundedCorners) {
    panel->ShowWindow();
    const QImage img = Look();
    // Stops here on a wrong size, since the checks below read fixed coordinates and need one image
    // pixel for each panel unit.
    ASSERT_EQ(img.size(), QSize(200, 120));
    // Upper half of the header band, left and right of the title.
    EXPECT_TRUE(PixelIs(img, 12, 4, kHeaderTop, kAlpha));
    EXPECT_TRUE(PixelIs(img, 187, 4, kHeaderTop, kAlpha));
    // Lower half: a square-cornered band from y 10 to 19.
    EXPECT_TRUE(PixelIs(img, 0, 10, kHeaderBottom, kAlpha));
    EXPECT_TRUE(PixelIs(img, 12, 19, kHeaderBottom, kAlpha));
    // The far left and right pixels are filled in this half of the band because the rounding, with
    // its radius of 10, ends at y 10.
    EXPECT_TRUE(PixelIs(img, 199, 15, kHeaderBottom, kAlpha));
    // The body below the band.
    EXPECT_TRUE(PixelIs(img, 12, 20, kBody, kAlpha));
    EXPECT_TRUE(PixelIs(img, 150, 110, kBody, kAlpha));
    EXPECT_TRUE(PixelIs(img, 0, 60, kBody, kAlpha));
    // Corner ovals of 20 x 20: the very corners are see-through.
    for (QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 119), QPoint(199, 119), QPoint(1, 1)}) {
        // (1, 1) counts as a corner too: its middle is about 12 pixels from the oval's centre at
        // (10, 10), beyond the radius of 10.
        EXPECT_TRUE(Transparent(img, corner.x(), corner.y()));
    }
}

TEST_F(PanelFixture, TitleIsWhiteCentredInTheBandWithAShadowBelow) {
    panel->ShowWindow();
    const QImage img = Look();
    const QRect white = WhiteBox(img, 0, 20);
    ASSERT_FALSE(white.isEmpty()) << "no title drawn";
    // 100 is the middle of the 200 pixel panel; two pixels of play allow for the uneven edges of
    // the glyphs.
    EXPECT_LE(qAbs(white.center().x() - 100), 2) << "title box " << white.left() << ".." << white.right();
    EXPECT_GE(white.top(), 1);
    EXPECT_LE(white.bottom(), 18);
    // The black shadow one pixel below: under the white strokes' lower ends.
    int shadowed = 0;
    for (int y = white.top(); y <= white.bottom(); ++y) {
        for (int x = white.left(); x <= white.right(); ++x) {
            const QRgb at = img.pixel(x, y);
            const QRgb below = img.pixel(x, y + 1);
            // Counts white pixels with a painted, nearly black one directly below. The band itself
            // is grey, so black inside it comes from the shadow. The bottom limit of 18 checked
            // above matters here: it keeps the lower pixel off the black body that starts at y 20.
            if (qRed(at) > 200 && qAlpha(below) > 0 && qRed(below) < 10) {
                ++shadowed;
            }
        }
    }
    EXPECT_GT(shadowed, 5);
}

TEST_F(PanelFixture, TextFieldsAreFramedOnePixelOutsideShownOnesOnly) {
    panel->ShowWindow();
    const QImage img = Look();
    // L 20, T 40, R 120, B 62.
    for (QPoint p : {QPoint(19, 39), QPoint(70, 39), QPoint(120, 39), QPoint(120, 50), QPoint(120, 62), QPoint(70, 62),
                     QPoint(19, 62), QPoint(19, 50)}) {
        // The field covers x 20 to 119 and y 40 to 61, so its frame runs along x 19 and 120 and y
        // 39 and 62. Lying outside the field, it is not covered by it.
        EXPECT_TRUE(PixelIs(img, p.x(), p.y(), kFrame, kAlpha));
    }
    // Just outside the frame: the body.
    EXPECT_TRUE(PixelIs(img, 18, 50, kBody, kAlpha));
    EXPECT_TRUE(PixelIs(img, 70, 63, kBody, kAlpha));
    // The hidden field and the one on the page not shown have none.
    EXPECT_TRUE(PixelIs(img, 19, 79, kBody, kAlpha));
    EXPECT_TRUE(PixelIs(img, 139, 39, kBody, kAlpha));
}

TEST_F(PanelFixture, APanelLowerThanTheBandShowsTheBandCutOff) {
    panel->SetBounds(200, 300, 100, 12);
    panel->ShowWindow();
    const QImage img = Look();
    ASSERT_EQ(img.height(), 12);
    // The band keeps its full height of 20 although 12 rows exist. Row 11 therefore already shows
    // the lower colour, which starts at row 10, instead of a band squeezed to fit.
    EXPECT_EQ(panel->headerHeight, 20);
    EXPECT_TRUE(PixelIs(img, 10, 4, kHeaderTop, kAlpha));
    EXPECT_TRUE(PixelIs(img, 10, 11, kHeaderBottom, kAlpha));
}

TEST_F(PanelFixture, ANewTitleShowsOnceTheLookIsRebuilt) {
    panel->ShowWindow();
    const QImage before = Look();
    panel->SetTitle(QStringLiteral("Legend of every graph"));
    // Setting the title alone leaves the built look as it is; the picture must be identical until
    // DoRefresh(true).
    EXPECT_EQ(Look(), before);
    panel->DoRefresh(true);
    const QImage after = Look();
    EXPECT_NE(after, before);
    EXPECT_GT(WhiteBox(after, 0, 20).width(), WhiteBox(before, 0, 20).width());
    // A resize rebuilds it too.
    panel->SetTitle(QStringLiteral("H"));
    // One pixel more in height is enough to count as a resize and bring in the shorter title
    // without a call to DoRefresh.
    panel->SetSize(200, 121);
    EXPECT_LT(WhiteBox(Look(), 0, 20).width(), WhiteBox(after, 0, 20).width());
}

TEST_F(PanelFixture, ControlsAreRecolouredForTheDarkBackgroundWhenItOpens) {
    panel->ShowWindow();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_FALSE(label->font().bold());
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(239, 239, 239));
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(43, 43, 43));
    // Unlike the frames, the recolouring also covers hidden fields, so a field shown later already
    // fits the dark panel.
    EXPECT_EQ(hidden->palette().color(QPalette::Base), QColor(43, 43, 43));
    // A control added later keeps its own colours.
    auto* later = new QLineEdit;
    // Read before Place, so the comparison would notice a recolouring done while placing. The
    // colours are changed at opening, not for controls that arrive afterwards.
    const QColor own = later->palette().color(QPalette::Base);
    panel->Place(later, 20, 70, 60, 20);
    EXPECT_EQ(later->palette().color(QPalette::Base), own);
}

TEST_F(PanelFixture, DraggingMovesThePanelButNeverAboveTheFreeAreasTop) {
    context.Change([](AppContext& c) {
        // A made-up screen whose free area starts at y 40, so the upper limit does not depend on
        // the machine running the test.
        c.screens = [] { return QList<AppContext::Screen>{{QRect(0, 0, 1600, 1000), QRect(0, 40, 1600, 960)}}; };
    });
    panel->ShowWindow();
    // The numbers below build on a start at (200, 300), so a platform that places the window
    // elsewhere cannot run them.
    if (panel->Left() != 200 || panel->Top() != 300) {
        GTEST_SKIP() << "the platform does not place windows where asked";
    }
    Press(QPoint(30, 10));
    ASSERT_EQ(panel->mouseDowns, QList<QPoint>({QPoint(30, 10)}));
    EXPECT_EQ(panel->DownX, 30);
    // The panel moves by the distance from the pressed point: 50 - 30 = 20 to the right, and
    // nothing vertically because both y values are 10.
    DragTo(QPoint(50, 10));
    EXPECT_EQ(panel->Left(), 220);
    EXPECT_EQ(panel->Top(), 300);
    // Sideways without limit.
    DragTo(QPoint(-5000, 10));
    EXPECT_EQ(panel->Left(), 220 - 5030);
    // Upwards it stops at the free area's top.
    DragTo(QPoint(30, -1000));
    // Unlimited, the top would land at 300 - 1010 = -710; it stops at 40 instead.
    EXPECT_EQ(panel->Top(), 40);
    // Points are relative to the panel where it stopped: 60 - 10 = 50 below the pressed point
    // takes the top from 40 to 90.
    DragTo(QPoint(30, 60));
    EXPECT_EQ(panel->Top(), 90);
}

TEST_F(PanelFixture, AContextualClickNeitherDragsNorRaisesMouseDown) {
    panel->ShowWindow();
    const QPoint start(panel->Left(), panel->Top());
    Press(QPoint(30, 10), Qt::RightButton);
    Press(QPoint(30, 10), Qt::LeftButton, Qt::ControlModifier);
    // The move reports a held left button, so the panel stays put because neither press started a
    // drag, not because the button is missing.
    DragTo(QPoint(80, 80));
    EXPECT_TRUE(panel->mouseDowns.isEmpty());
    EXPECT_EQ(QPoint(panel->Left(), panel->Top()), start);
}

TEST_F(PanelFixture, FileCloseClosesAtOnceWhileACopyFadesOut) {
    context.Change([](AppContext& c) { c.animations = true; });
    panel->ShowWindow();
    // The panel is deleted some time after closing; the QPointer turns null then and can be tested
    // without touching freed memory.
    QPointer<TestPanel> watched = panel;
    EXPECT_TRUE(panel->HasMenuHandler(QStringLiteral("FileClose")));
    EXPECT_TRUE(panel->HandleMenuCommand(QStringLiteral("FileClose")));
    // The panel is closed already; nothing waited for the fade.
    EXPECT_TRUE(panel->IsClosing());
    EXPECT_FALSE(panel->isVisible());
    QWidget* fade = nullptr;
    // The fade is a separate top-level widget known by its object name, so it can be found without
    // access to the panel's internals.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(WindowSupport::kFadeObjectName)) {
            fade = w;
        }
    }
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->isVisible());
    // The copy must cover exactly the place of the closed panel, or the fade would appear to jump.
    EXPECT_EQ(fade->geometry(), panel->geometry());
    QPointer<QWidget> fading = fade;
    EXPECT_TRUE(qvtest::WaitUntil([&] { return fading.isNull() && watched.isNull(); }));
    // The panel is gone by now; without this TearDown would delete it again.
    panel = nullptr;
}

TEST_F(PanelFixture, QuittingClosesWithoutAFade) {
    // Animations are on, so the missing fade below is due to the quitting close and not to a
    // switched-off setting.
    context.Change([](AppContext& c) { c.animations = true; });
    panel->ShowWindow();
    EXPECT_TRUE(panel->CloseWindowNow(true));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_NE(w->objectName(), QLatin1String(WindowSupport::kFadeObjectName));
    }
    QPointer<TestPanel> watched = panel;
    EXPECT_TRUE(qvtest::WaitUntil([&] { return watched.isNull(); }));
    panel = nullptr;
}
