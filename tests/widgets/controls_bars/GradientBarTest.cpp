// The double-buffered canvas, the gradient button bar and its segments.

#include "BarsFixture.h"
#include "Context.h"
#include "runtime/BundlePictures.h"
#include "runtime/mGraphics.h"
#include "widgets/controls/GradientCanvas.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A canvas that logs its events.
class LoggingCanvas : public DoubleBufferCanvas {
public:
    using DoubleBufferCanvas::DoubleBufferCanvas;
    QStringList log;
    bool drawHalf = false;
    int paints = 0;
    bool sawEarlierDrawing = false;
    // Opens the protected eraseBuffer to the tests by reference, so they can set it from outside.
    bool& Erase() { return eraseBuffer; }

protected:
    // The bool is written as 1 or 0, so a buffered canvas logs "Open 1".
    void Open() override { log << QStringLiteral("Open %1").arg(IsDoubleBuffered()); }
    void AboutToUpdateBufferSize() override { log << QStringLiteral("About"); }
    void BufferSizeChanged() override { log << QStringLiteral("Size %1x%2").arg(Width()).arg(Height()); }
    void Paint(Graphics& g) override {
        log << QStringLiteral("Paint");
        if (drawHalf) {
            // Draw the left half at the first paint, the right half after it.
            if (paints > 0) {
                // Read before this paint fills anything, so red here can only be left over from
                // the first paint. The mask drops the alpha byte.
                sawEarlierDrawing = (g.Pixel(2, 2).rgb() & 0xFFFFFF) == 0xFF0000;
            }
            g.SetForeColor(quint32(0xFF0000));
            // At a width of 40 the first paint fills columns 0 to 19 and later ones 20 to 39.
            g.FillRect(paints == 0 ? 0 : Width() / 2, 0, Width() / 2, Height());
        }
        // Counted last, so paints is still 0 throughout the first paint.
        ++paints;
    }
};

TEST(DoubleBufferCanvas, ModeFollowsTheSystemVersion) {
    struct Case {
        std::optional<quint32> version; // empty: this system's own answer
        bool buffered;
    } cases[] = {{0x1049, false}, {0x1058, false}, {0x0922, true}, {0, false}, {std::nullopt, false}};
    qvtest::Context context;
    for (const Case& c : cases) {
        context.Change([&](AppContext& own) { own.systemVersion = c.version; });
        // Built after the version is changed, and checked before RaiseOpen, so the mode must
        // already be settled by then.
        LoggingCanvas canvas;
        EXPECT_EQ(canvas.IsDoubleBuffered(), c.buffered);
        EXPECT_EQ(canvas.EraseBackground, !c.buffered);
        canvas.RaiseOpen();
        canvas.resize(30, 10);
        bars::Render(&canvas);
        EXPECT_EQ(canvas.log.first(), QStringLiteral("Open %1").arg(c.buffered));
        // AboutToUpdateBufferSize belongs to buffered mode; an unbuffered canvas gets through the
        // resize and paint without it.
        EXPECT_EQ(canvas.log.contains(QStringLiteral("About")), c.buffered);
    }
}

TEST(DoubleBufferCanvas, SizeChangeReportedWithinThePaintBeforePaint) {
    LoggingCanvas canvas;
    canvas.resize(300, 20);
    bars::Render(&canvas);
    // The first paint counts as a size change too, so Size is logged although no earlier size was
    // reported.
    EXPECT_EQ(canvas.log, QStringList({"Size 300x20", "Paint"}));
    canvas.log.clear();
    bars::Render(&canvas);
    EXPECT_EQ(canvas.log, QStringList({"Paint"}));
    canvas.log.clear();
    canvas.resize(320, 20);
    bars::Render(&canvas);
    EXPECT_EQ(canvas.log, QStringList({"Size 320x20", "Paint"}));

    // Switched off: nothing at all, and the size change is reported later.
    canvas.log.clear();
    canvas.CV_NoUpdate = true;
    canvas.resize(200, 20);
    bars::Render(&canvas);
    EXPECT_TRUE(canvas.log.isEmpty());
    canvas.CV_NoUpdate = false;
    bars::Render(&canvas);
    // The change from 320 to 200 made while updates were off is not lost: the next real paint
    // reports it first.
    EXPECT_EQ(canvas.log, QStringList({"Size 200x20", "Paint"}));
}

TEST(DoubleBufferCanvas, BufferedModeKeepsEarlierDrawingUnlessErased) {
    // Must outlive the canvases below, which need the version that selects buffered mode.
    const qvtest::Context context([](AppContext& c) { c.systemVersion = 0x0922; });
    for (bool erase : {false, true}) {
        LoggingCanvas canvas;
        canvas.Erase() = erase;
        canvas.drawHalf = true;
        canvas.resize(40, 10);
        bars::Render(&canvas);
        const QImage second = bars::Render(&canvas);
        EXPECT_EQ(canvas.sawEarlierDrawing, !erase);
        // The second paint leaves (2, 2) alone, so it stays red only if the first drawing was
        // kept; (30, 2) lies in the half that the second paint fills, so it is red either way.
        EXPECT_EQ(bars::Rgb(second, 2, 2) == 0xFF0000u, !erase);
        EXPECT_EQ(bars::Rgb(second, 30, 2), 0xFF0000u);
        EXPECT_EQ(canvas.log.count(QStringLiteral("About")), 1) << "one picture while the size stays";
    }
}

// Segments

int BoldWidth(const QString& text, int size = 12, const QString& font = QStringLiteral("System")) {
    // A 1 x 1 picture is enough, as it only supplies a Graphics to measure with.
    PicturePtr p = Picture::Create(1, 1, 8);
    p->Graphics()->SetTextSize(size);
    p->Graphics()->SetBold(true);
    p->Graphics()->SetTextFont(font);
    // Rounded up, so a fractional text width still gets a whole pixel; the expected button widths
    // rely on this.
    return int(std::ceil(p->Graphics()->StringWidth(text)));
}

TEST(GradientButton, WidthsFollowTheKind) {
    GradientButton plain(QStringLiteral("Graph"));
    EXPECT_EQ(plain.ButtonWidth, BoldWidth("Graph", 0) + 24);
    GradientButton empty;
    // With no caption only the padding of 24 remains.
    EXPECT_EQ(empty.ButtonWidth, 24);
    EXPECT_EQ(plain.TextColorNormal, 0x4D4D4Du);

    GradientButton label;
    // Set before SetCaption, which measures the width: a label gets 18 of padding in place of 24.
    label.isText = true;
    label.SetCaption(QStringLiteral("Show: "));
    EXPECT_EQ(label.ButtonWidth, BoldWidth("Show: ", 0) + 18);

    GradientButton sep;
    sep.Popup = true;
    sep.SetCaption(QStringLiteral("-"));
    // The caption "-" decides the kind even with Popup set, and the padding drops to 6.
    EXPECT_EQ(sep.ButtonWidth, BoldWidth("-", 0) + 6);

    // Measured again only when the size or the font (ignoring case) changes.
    plain.SetTextSizeAndFont(12, QStringLiteral("System"));
    EXPECT_EQ(plain.ButtonWidth, BoldWidth("Graph", 12) + 24);
    const int before = plain.ButtonWidth;
    plain.Caption = QStringLiteral("A much longer caption"); // not through SetCaption
    plain.SetTextSizeAndFont(12, QStringLiteral("SYSTEM"));
    // The direct write to Caption left the width stale, and it stays so because "SYSTEM" counts as
    // the font already set. A new measurement would have given a larger width.
    EXPECT_EQ(plain.ButtonWidth, before);
}

TEST(GradientButton, PressRules) {
    struct Case {
        bool sticky, toggle;
        // State 0 is up, 1 hovered and 2 pressed; 5 stands for a value outside these. Pressing a
        // plain button that is already at 2 puts it back to 0, while a sticky one stays at 2.
        // MouseUp releases a plain button but leaves a Toggle or Sticky one as it was.
        int start;
        const char* op; // "P" Pressed = true, "R" Pressed = false, "U" MouseUp
        int expected;
    } cases[] = {
        {false, false, 0, "P", 2}, {false, false, 0, "R", 0}, {false, false, 0, "U", 0}, {false, false, 2, "P", 0},
        {false, false, 2, "R", 0}, {false, false, 2, "U", 0}, {false, true, 2, "U", 2},  {true, false, 2, "P", 2},
        {true, false, 2, "R", 2},  {true, false, 2, "U", 2},  {false, false, 1, "P", 1}, {false, false, 1, "R", 0},
        {true, false, 1, "R", 1},  {false, false, 5, "U", 0}, {false, true, 5, "U", 5},
    };
    for (const Case& c : cases) {
        GradientButton b(QStringLiteral("x"));
        b.Sticky = c.sticky;
        b.Toggle = c.toggle;
        b.State = c.start;
        if (c.op[0] == 'P') {
            b.SetPressed(true);
        } else if (c.op[0] == 'R') {
            b.SetPressed(false);
        } else {
            b.MouseUp();
        }
        EXPECT_EQ(b.State, c.expected) << "sticky " << c.sticky << " toggle " << c.toggle << " from " << c.start << " "
                                       << c.op;
    }
    GradientButton sticky(QStringLiteral("x"));
    sticky.Sticky = true;
    sticky.SetPressed(true);
    // SetValue(0) releases a sticky button, which SetPressed(false) does not do in the table
    // above.
    sticky.SetValue(0);
    EXPECT_FALSE(sticky.Pressed());
    sticky.SetValue(5);
    // SetValue does not take every nonzero number as pressed: after 5 the value still reads false.
    EXPECT_FALSE(sticky.Value());
}

// A picture to draw segments into: white, 24 high.
PicturePtr Surface(int w = 300, int h = 24) {
    PicturePtr p = Picture::Create(w, h);
    return p;
}

TEST(GradientButton, FacesDrawAtTheirPlaces) {
    // Has to come first, since the cap pictures read below are static members that this call
    // fills.
    GradientButtonModule::LoadPictures();
    // Gray segment, pressed: caps at x and x + width - 12, the caption in black.
    GradientButton gray(QStringLiteral("Graph"));
    gray.IsAquaButton = true;
    gray.State = 2;
    PicturePtr p = Surface();
    gray.Image(*p->Graphics(), 200);
    // Integer division: 7 / 2 = 3, so the caps start at row 4.
    const int top = (24 - 17) / 2 + 1;
    const PicturePtr left = GradientButtonModule::PicAquaDownLeft;
    const PicturePtr right = GradientButtonModule::PicAquaDownRight;
    // The surface is white, so the expected colour is the cap's own pixel (6, 1) blended over
    // white.
    EXPECT_EQ(bars::Rgb(p, 200 + 6, top + 1), bars::OverWhite(left, 6, 1));
    EXPECT_EQ(bars::Rgb(p, 200 + gray.ButtonWidth - 12 + 6, top + 8), bars::OverWhite(right, 6, 8));
    // One column left of the segment stays untouched.
    EXPECT_EQ(bars::Rgb(p, 199, top + 8), 0xFFFFFFu);
    EXPECT_EQ(p->Graphics()->ForeColor().rgb() & 0xFFFFFF, 0x000000u);

    // Hovered gray segments look like normal ones.
    PicturePtr n0 = Surface(), n1 = Surface();
    gray.State = 0;
    gray.Image(*n0->Graphics(), 10);
    gray.State = 1;
    gray.Image(*n1->Graphics(), 10);
    EXPECT_EQ(n0->Image(), n1->Image());

    // A plain segment hovered and pressed uses the rollover and pressed caps.
    GradientButton plain(QStringLiteral("Ranking"));
    for (int state : {1, 2}) {
        plain.State = state;
        PicturePtr q = Surface();
        plain.Image(*q->Graphics(), 20);
        // Hover and press use different caps, so the state picks the picture to compare with.
        const PicturePtr cap = state == 1 ? SearchTypeButtonRolloverL() : SearchTypeButtonPressedL();
        ASSERT_TRUE(cap);
        EXPECT_EQ(bars::Rgb(q, 20 + 3, top + 8), bars::OverWhite(cap, 3, 8)) << state;
    }

    // Separator: one line 6 short of top and bottom.
    GradientButton sep(QStringLiteral("-"));
    PicturePtr s = Surface();
    sep.Image(*s->Graphics(), 40);
    EXPECT_EQ(bars::Rgb(s, 40, 6), 0x848A94u);
    // In a height of 24 the line covers rows 6 to 18, both included; the next two checks show that
    // it goes no further.
    EXPECT_EQ(bars::Rgb(s, 40, 18), 0x848A94u);
    EXPECT_EQ(bars::Rgb(s, 40, 5), 0xFFFFFFu);
    EXPECT_EQ(bars::Rgb(s, 40, 19), 0xFFFFFFu);

    // An unknown state draws only the popup arrow, tip on the baseline.
    GradientButton pop(QStringLiteral("Menu"));
    pop.Popup = true;
    pop.SetCaption(QStringLiteral("Menu"));
    pop.State = 5;
    PicturePtr a = Surface();
    pop.Image(*a->Graphics(), 0);
    int coloured = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 300; ++x) {
            // The comparison adds 1 for each pixel that is not white.
            coloured += bars::Rgb(a, x, y) != 0xFFFFFFu;
        }
    }
    EXPECT_GT(coloured, 5);
    EXPECT_EQ(bars::Rgb(a, 14, a->Graphics()->TextAscent()), 0xFFFFFFu) << "no caption";
}

TEST(GradientButton, MissingPicturesDrawTheRest) {
    GradientButton gray(QStringLiteral("Table"));
    gray.IsAquaButton = true;
    PicturePtr p = Surface();
    // Pictures not loaded in this run: caption only, no failure.
    gray.Image(*p->Graphics(), 0);
    bool any = false;
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 24; ++y) {
            any = any || bars::Rgb(p, x, y) != 0xFFFFFFu;
        }
    }
    EXPECT_TRUE(any);
}

// The bar

struct BarFixture : ::testing::Test {
    GradientCanvas bar;
    QStringList log;
    QList<GradientButtonPtr> segs;

    void SetUp() override {
        bar.OnOpen = [this] { log << "Open"; };
        bar.OnButtonAction = [this](GradientButton* b, int i) {
            // Pressed is written as 1 or 0, so "Action Ranking 1 1" means caption, index 1, and
            // pressed while the handler runs.
            log << QStringLiteral("Action %1 %2 %3").arg(b->Caption).arg(i).arg(b->Pressed());
        };
        bar.OnShowPopup = [this](GradientButton* b) { log << QStringLiteral("Popup %1").arg(b->Caption); };
        bar.RaiseOpen();
        // Drops the Open just logged, so each test starts with an empty log.
        log.clear();
    }

    GradientButtonPtr Add(const QString& caption, int width, bool text = false, bool flex = false) {
        auto b = std::make_shared<GradientButton>(caption);
        b->isText = text;
        b->IsFlexSpace = flex;
        // Must come before ButtonWidth is set, because measuring would overwrite the fixed width.
        // A later call with the same size and font measures nothing and so keeps it.
        b->SetTextSizeAndFont(bar.TextSize, bar.TextFont);
        b->ButtonWidth = width; // widths of the worked layout
        b->Tag = caption.toLower();
        bar.AddButton(b);
        // Keeps a shared reference, so tests can reach the segments without going through the bar.
        segs << b;
        return b;
    }

    void Layout() {
        bar.resize(492, 24);
        Add("Show: ", 50, true);
        Add("Ranking", 70);
        Add("Search Results", 110);
        // The flexible space takes up the slack, which pushes Table and Graph to the right end of
        // the bar.
        Add(QString(), 24, false, true);
        Add("Table", 60);
        Add("Graph", 58);
    }
};

TEST_F(BarFixture, OpeningSetsColoursThenRaisesOpen) {
    GradientCanvas other;
    other.StartColor = 0x112233;
    QStringList order;
    other.OnOpen = [&] { order << QString::number(other.StartColor, 16); };
    other.RaiseOpen();
    // The handler already sees the default colour, not 0x112233: opening overwrites the colours
    // first and calls OnOpen after that.
    EXPECT_EQ(order, QStringList({"cbd2dd"}));
    EXPECT_EQ(other.EndColor, 0xB8C1D0u);
    EXPECT_EQ(other.TopColor, 0x9D9D9Du);
}

TEST_F(BarFixture, HitZonesOfTheWorkedLayout) {
    Layout();
    struct Zone {
        // from is included and to is not. Segment 1 is 70 wide and covers 55 to 129, because each
        // zone takes in a gap of 5: 55 + 70 + 5 = 130.
        int from, to, index;
    } zones[] = {{0, 55, 0}, {55, 130, 1}, {130, 245, 2}, {245, 364, 3}, {364, 429, 4}, {429, 492, 5}};
    const int y = 12;
    for (const Zone& z : zones) {
        // Testing both ends of each zone shows that neighbours meet without a hole or an overlap.
        // After the flexible space the zones start at 364 and 429, 5 to the right of where the
        // segments are drawn.
        EXPECT_EQ(bar.IsOnButton(z.from, y), z.index) << z.from;
        EXPECT_EQ(bar.IsOnButton(z.to - 1, y), z.index) << z.to - 1;
    }
    EXPECT_EQ(bar.IsOnButton(492, y), -1);
    // The band of a 24-high bar is rows 4 to 21.
    EXPECT_EQ(bar.IsOnButton(60, 3), -1);
    EXPECT_EQ(bar.IsOnButton(60, 4), 1);
    EXPECT_EQ(bar.IsOnButton(60, 21), 1);
    EXPECT_EQ(bar.IsOnButton(60, 22), -1);

    bar.resize(492, 20);
    // The band depends on the height: at 20 it starts at row 2, not 4, and still includes the last
    // row, 19.
    EXPECT_EQ(bar.IsOnButton(60, 1), -1);
    EXPECT_EQ(bar.IsOnButton(60, 2), 1);
    EXPECT_EQ(bar.IsOnButton(60, 19), 1);
}

TEST_F(BarFixture, SegmentsDrawAtTheirLeftEdges) {
    Layout();
    // Every segment pressed, so each draws its left cap where it starts.
    for (const GradientButtonPtr& b : segs) {
        b->State = 2;
    }
    const QImage img = bars::Render(&bar);
    const int top = (24 - 17) / 2 + 1;
    const PicturePtr cap = SearchTypeButtonPressedL();
    ASSERT_TRUE(cap);
    for (int left : {55, 130, 359, 424}) {
        EXPECT_EQ(bars::Rgb(img, left + 3, top + 8), bars::OverWhite(cap, 3, 8)) << left;
        // A segment drawn one pixel too far left would show the cap's column 0 here.
        EXPECT_NE(bars::Rgb(img, left - 1, top + 8), bars::OverWhite(cap, 0, 8)) << left;
    }
    // The last segment ends at 482: its right cap's last column.
    const PicturePtr rcap = SearchTypeButtonPressedR();
    // 424 + 58 - 1 = 481, which must match column 11, the last of a cap 12 wide.
    EXPECT_EQ(bars::Rgb(img, 424 + 58 - 1, top + 8), bars::OverWhite(rcap, 11, 8));
}

TEST_F(BarFixture, BackgroundGradientAndBottomLineCachedByWidth) {
    bar.resize(100, 20);
    QImage img = bars::Render(&bar);
    EXPECT_EQ(bars::Rgb(img, 50, 0), 0xCBD2DDu);
    // The bottom line replaces the gradient's last row, so the end colour 0xB8C1D0 is not what
    // shows at row 19.
    EXPECT_EQ(bars::Rgb(img, 50, 19), 0x9D9D9Du);
    EXPECT_EQ(bars::Rgb(img, 50, 10), mGraphics::GradientColor(10, 20, 0xCBD2DD, 0xB8C1D0));
    // Height alone: the old background stays (not stretched, not redrawn).
    bar.resize(100, 30);
    img = bars::Render(&bar);
    EXPECT_EQ(bars::Rgb(img, 50, 19), 0x9D9D9Du);
    // Row 25 lies below the cached 20-row background, so it is still white. A change of width is
    // what makes the bar draw the background again.
    EXPECT_EQ(bars::Rgb(img, 50, 25), 0xFFFFFFu);
}

TEST_F(BarFixture, ClickOrderAndReleaseElsewhere) {
    Layout();
    GradientButton* ranking = bar.Button(1);
    EXPECT_TRUE(bar.MouseDown(60, 12));
    EXPECT_EQ(ranking->State, 2);
    bar.MouseUp(61, 12);
    EXPECT_EQ(log, QStringList({"Action Ranking 1 1"})) << "the segment reads pressed inside the handler";
    EXPECT_EQ(ranking->State, 0);

    log.clear();
    bar.MouseDown(60, 12);
    // x = 140 falls in segment 2, while the press was on segment 1; the pressed segment is let go
    // without an Action.
    bar.MouseUp(140, 12); // released over another segment
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(ranking->State, 0);

    // Toggle: down after the first click, up after the second, an action each.
    ranking->Toggle = true;
    bar.MouseDown(60, 12);
    bar.MouseUp(60, 12);
    // With Toggle the release leaves the state at 2, and the next click brings it back to 0.
    EXPECT_EQ(ranking->State, 2);
    bar.MouseDown(60, 12);
    bar.MouseUp(60, 12);
    EXPECT_EQ(ranking->State, 0);
    EXPECT_EQ(log.size(), 2);

    // Sticky: stays down, reports every click; Value releases it.
    log.clear();
    GradientButton* table = bar.Button(4);
    table->Sticky = true;
    for (int i = 0; i < 2; ++i) {
        bar.MouseDown(380, 12);
        bar.MouseUp(380, 12);
    }
    EXPECT_EQ(log, QStringList({"Action Table 4 1", "Action Table 4 1"}));
    EXPECT_EQ(bar.GetSelectedButtonCaption(), QStringLiteral("Table"));
    // A click cannot release a sticky segment, so the owner has to do it through SetValue.
    bar.SetValue(4, false);
    EXPECT_EQ(table->State, 0);
    EXPECT_EQ(bar.GetSelectedButtonCaption(), QString());
}

TEST_F(BarFixture, PopupsSeparatorsGapsAndDisabledSegments) {
    Layout();
    GradientButton* results = bar.Button(2);
    results->Popup = true;
    bar.MouseDown(140, 12);
    bar.MouseUp(140, 12);
    // A popup segment reports Popup in place of Action when clicked.
    EXPECT_EQ(log, QStringList({"Popup Search Results"}));
    log.clear();
    bar.Pressbutton(2);
    // Pressbutton goes past the popup and reports an Action, and the segment stays pressed
    // afterwards.
    EXPECT_EQ(log, QStringList({"Action Search Results 2 1"}));
    EXPECT_EQ(results->State, 2);

    // The gap is not pressed but still reported.
    log.clear();
    bar.MouseDown(300, 12);
    EXPECT_EQ(bar.Button(3)->State, 0);
    bar.MouseUp(300, 12);
    // The gap's caption is empty, hence the two spaces; the final 0 says it was not pressed.
    EXPECT_EQ(log, QStringList({QStringLiteral("Action  3 0")}));

    // A disabled segment is neither pressed nor reported.
    log.clear();
    GradientButton* graph = bar.Button(5);
    graph->Disabled = true;
    bar.MouseDown(440, 12);
    EXPECT_EQ(graph->State, 0);
    bar.MouseUp(440, 12);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(BarFixture, LookupsAndRanges) {
    EXPECT_EQ(bar.Count(), 0);
    EXPECT_EQ(bar.GetSelectedButtonCaption(), QString());
    bar.resize(300, 24);
    // MouseDown returns true even with no segment to hit.
    EXPECT_TRUE(bar.MouseDown(20, 12)); // no segments: nothing happens
    bar.MouseUp(20, 12);
    EXPECT_TRUE(log.isEmpty());

    Layout();
    EXPECT_EQ(bar.Count(), 6);
    // The tag was stored as "table", so the lookup ignores case.
    EXPECT_EQ(bar.GetButtonByTag(QStringLiteral("TABLE")), bar.Button(4));
    EXPECT_EQ(bar.GetButtonIndexByTag(QStringLiteral("Graph")), 5);
    EXPECT_EQ(bar.GetButtonIndexByTag(QStringLiteral("nothing")), -1);
    EXPECT_EQ(bar.GetButtonByTag(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(bar.Button(-1), nullptr);
    EXPECT_EQ(bar.Button(6), nullptr);
    bar.Pressbutton(-1);
    bar.Pressbutton(6);
    bar.SetValue(6, true);
    // Indexes just outside 0 to 5 are ignored without a report.
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(BarFixture, HoverLookFollowsTheMouse) {
    Layout();
    const int top = (24 - 17) / 2 + 1;
    const PicturePtr roll = SearchTypeButtonRolloverL();
    ASSERT_TRUE(roll);
    EXPECT_EQ(bar.HoveredButton(), -1);
    QImage before = bars::Render(&bar);
    // Taken before the mouse moves, this shows that the later match comes from hovering and not
    // from the normal look.
    EXPECT_NE(bars::Rgb(before, 58, top + 8), bars::OverWhite(roll, 3, 8));
    bar.MouseMove(60, 12);
    EXPECT_EQ(bar.HoveredButton(), 1);
    QImage over = bars::Render(&bar);
    // Segment 1 starts at 55, so x = 58 shows column 3 of its cap.
    EXPECT_EQ(bars::Rgb(over, 58, top + 8), bars::OverWhite(roll, 3, 8));
    EXPECT_EQ(bar.Button(1)->State, 0) << "hover look only while drawing";
    bar.MouseExit();
    EXPECT_EQ(bar.HoveredButton(), -1);
}

} // namespace

// Outside the unnamed namespace, but BarFixture can still be used because it is in the same source
// file.
TEST_F(BarFixture, FirstPaintPlacesButtonsAfterAFlexibleSpaceAsLaterOnes) {
    // Buttons made before the bar's text is known, as the main window's view
    // bar is built: the first paint already places the buttons after the
    // flexible space by the widths that text gives them.
    bar.resize(492, 24);
    bar.TextFont = QStringLiteral("SmallSystem");
    bar.TextSize = 10;
    for (const char* caption : {"Ranking", "", "Table", "Graph"}) {
        // Built directly and not through Add, which would measure the button with the bar's font
        // beforehand and fix its width.
        auto b = std::make_shared<GradientButton>(QString::fromLatin1(caption));
        b->IsFlexSpace = caption[0] == '\0';
        bar.AddButton(b);
    }
    const QImage first = bars::Render(&bar);
    const QImage second = bars::Render(&bar);
    // If the first paint had placed the buttons by widths from before the bar's font was applied,
    // Table and Graph would move in the second and the images would differ.
    EXPECT_EQ(first, second);
}
