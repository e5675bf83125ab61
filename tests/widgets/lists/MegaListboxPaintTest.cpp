// Rendered rows: stripes, the selection gradient (active and inactive), in-cell
// buttons right to left, option arrows, the dragged column and the paint events.

#include "ListFixture.h"

#include "widgets/lists/MegaListboxGeometry.h"

namespace {

QRgb Px(const QImage& img, int x, int y) {
    return img.pixelColor(x, y).rgb() & 0xFFFFFF;
}

// A list with the colours the windows give their lists.
std::unique_ptr<TestListbox> WindowList(int columns = 1, int width = 300) {
    auto l = MakeList(columns, width, 240, 24);
    l->UseGradient = true;
    l->UseAlternateRows = true;
    l->EvenColor = 0xEDF3FE;
    l->OddColor = 0xFFFFFF;
    l->SelectionGradientStart = 0x50ABE9;
    l->SelectionGradientEnd = 0x0276D7;
    l->SelectionGradientTop = 0x0F91E0;
    return l;
}

void Activate(QWidget& w) {
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.setFocus(Qt::OtherFocusReason);
    QApplication::sendPostedEvents();
}

} // namespace

TEST(MegaListboxPaint, StripesFillEveryRowIncludingTheEmptyOnes) {
    auto l = WindowList();
    const QImage empty = l->RenderViewport();
    EXPECT_EQ(Px(empty, 50, 5), 0xEDF3FEu);  // row 0: even colour
    EXPECT_EQ(Px(empty, 50, 30), 0xFFFFFFu); // row 1: odd colour
    EXPECT_EQ(Px(empty, 50, 53), 0xEDF3FEu); // row 2
    l->AddRow(QStringLiteral("x"));
    l->EvenColor = 0x112233;
    l->OddColor = 0x445566;
    const QImage img = l->RenderViewport();
    EXPECT_EQ(Px(img, 290, 20), 0x112233u);
    EXPECT_EQ(Px(img, 290, 180), 0x445566u); // row 7, below the last row
}

TEST(MegaListboxPaint, SelectionGradientLinesActiveAndInactive) {
    auto l = WindowList();
    AddRows(*l, {"first", "second"});
    l->SetListIndex(1);
    Activate(*l);
    ASSERT_TRUE(l->IsActive());
    ASSERT_TRUE(l->HasFocus);
    const int top = 24; // row 1
    const int x = 290;  // right of the text
    QImage img = l->RenderViewport();
    struct Line {
        int line;
        QRgb colour;
    };
    for (const Line& ln : {Line{0, 0x0F91E0}, Line{1, 0x4CA8E8}, Line{12, 0x2990E0}, Line{23, 0x0578D7}}) {
        EXPECT_EQ(Px(img, x, top + ln.line), ln.colour) << "line " << ln.line;
    }
    EXPECT_EQ(Px(img, x, 5), 0xEDF3FEu); // row 0 keeps its stripe

    // Without the focus the grey palette is used.
    l->clearFocus();
    QApplication::sendPostedEvents();
    ASSERT_FALSE(l->HasFocus);
    img = l->RenderViewport();
    EXPECT_EQ(Px(img, x, top + 12), 0x899ABDu);
    EXPECT_EQ(Px(img, x, top), 0x91A0C0u);

    // The text of a gradient row is white, of other rows black.
    QList<QRgb> colours;
    l->OnCellTextPaint = [&](Graphics& g, int, int, int, int) {
        colours << (g.ForeColor().rgb() & 0xFFFFFF);
        return true;
    };
    l->RenderViewport();
    EXPECT_EQ(colours, (QList<QRgb>{0x000000, 0xFFFFFF}));
}

TEST(MegaListboxPaint, ButtonsRightToLeftWithTheirGaps) {
    // Captions measuring 40 and 30 in a cell 300 wide.
    const auto slots = MegaListboxGeometry::LayoutButtons(
        {"forty", "thirty"}, 300, [](const QString& c) { return c == QLatin1String("forty") ? 40.0 : 30.0; });
    ASSERT_EQ(slots.size(), 2);
    EXPECT_EQ(slots[0].left, 239);
    EXPECT_EQ(slots[0].width, 56);
    EXPECT_EQ(slots[1].left, 188);
    EXPECT_EQ(slots[1].width, 46);

    auto l = WindowList(2, 400);
    l->SetColumnWidths(QStringLiteral("100,300"));
    l->ButtonColumn = 1;
    AddRows(*l, {"a|", "b|"});
    auto plain = std::make_shared<cListButton>();
    auto bevel = std::make_shared<cListButton>();
    bevel->Beveled = true;
    bevel->Caption = QStringLiteral("Edit");
    l->AddButton(plain);
    l->AddButton(bevel);
    QList<int> asked;
    l->OnGetButtonCaption = [&](int row) {
        asked << row;
        return QStringLiteral("17");
    };
    l->SetListIndex(1);
    const QImage img = l->RenderViewport();
    const auto drawn = l->ButtonSlots(0, 300);
    ASSERT_EQ(drawn.size(), 2);
    const int left0 = 100 + drawn[0].left, left1 = 100 + drawn[1].left;
    EXPECT_EQ(left0 + drawn[0].width, 400 - 5);
    EXPECT_EQ(left1 + drawn[1].width, left0 - 5);
    // Row 0 (not selected): the plain button's body; the gap keeps the stripe.
    EXPECT_EQ(Px(img, left0 + drawn[0].width / 2, 4), 0x8899BCu);
    EXPECT_EQ(Px(img, left0 - 2, 12), 0xEDF3FEu);
    // The beveled button: its light gradient inside, its outline at the left end's middle.
    const QColor inside = img.pixelColor(left1 + 4, 12);
    EXPECT_TRUE(inside.red() == inside.green() && inside.green() == inside.blue() && inside.red() >= 0xE2 &&
                inside.red() <= 0xF6)
        << std::hex << inside.rgb();
    EXPECT_EQ(Px(img, left1, 12), 0xA0A0A0u);
    // Row 1 (selected): the plain button's body turns white.
    EXPECT_EQ(Px(img, left0 + drawn[0].width / 2, 24 + 4), 0xFFFFFFu);
    // Outside the rounded ends the cell shows through.
    EXPECT_EQ(Px(img, left0, 4), 0xEDF3FEu);
    EXPECT_TRUE(asked.contains(0));
    EXPECT_TRUE(asked.contains(1));
}

TEST(MegaListboxPaint, OptionArrowsDraggedColumnAndDragOutline) {
    auto l = MakeList(3, 300, 240, 24);
    l->SetColumnWidths(QStringLiteral("100,100,100"));
    AddRows(*l, {"a|b|c", "d|e|f"});
    l->SetColumnOptions(1, std::make_shared<MegaListOptions>(QStringList{"x"}));
    QImage img = l->RenderViewport();
    // Up arrow tip at (W-6, centre-5), down arrow at (W-6, centre+4); centre 12.
    EXPECT_EQ(Px(img, 100 + 94, 12 - 3), 0x000000u);
    EXPECT_EQ(Px(img, 100 + 94, 12 + 3), 0x000000u);
    EXPECT_EQ(Px(img, 100 + 94, 12), 0xFFFFFFu);
    EXPECT_EQ(Px(img, 200 + 94, 12 - 3), 0xFFFFFFu); // no options in column 2

    l->dragOverRow = 1;
    img = l->RenderViewport();
    EXPECT_EQ(Px(img, 50, 24), 0x3E54DEu);  // outline's top edge in column 0
    EXPECT_EQ(Px(img, 150, 24), 0xFFFFFFu); // column 0 only
    l->dragOverRow = -1;

    QStringList events;
    l->OnPreBackGroundPaint = [&](Graphics&, int r, int c) { events << QStringLiteral("pre %1,%2").arg(r).arg(c); };
    l->OnCellTextPaint = [&](Graphics&, int r, int c, int, int) {
        events << QStringLiteral("text %1,%2").arg(r).arg(c);
        return false;
    };
    l->SetDraggingColumn(2);
    events.clear();
    img = l->RenderViewport();
    EXPECT_EQ(Px(img, 250, 5), 0xB0B0B0u);
    EXPECT_EQ(Px(img, 250, 200), 0xB0B0B0u);
    for (const QString& e : events) {
        EXPECT_FALSE(e.endsWith(QLatin1String(",2"))) << e.toStdString();
    }
}

TEST(MegaListboxPaint, PaintEventsInTheirOrder) {
    auto l = MakeList(1, 200, 48, 24);
    l->SetScrollBarHorizontal(true);
    l->SetColumnWidths(QStringLiteral("400"));
    l->AddRow(QStringLiteral("a"));
    auto b = std::make_shared<cListButton>();
    l->AddButton(b);
    QStringList events;
    l->OnScrolledX = [&](int d) { events << QStringLiteral("scrolled %1").arg(d); };
    l->OnPreBackGroundPaint = [&](Graphics&, int r, int) { events << QStringLiteral("pre %1").arg(r); };
    l->OnGetButtonCaption = [&](int r) {
        events << QStringLiteral("caption %1").arg(r);
        return QString();
    };
    l->OnCellBackgroundPaint = [&](Graphics&, int r, int) {
        events << QStringLiteral("background %1").arg(r);
        return false;
    };
    l->OnCellTextPaint = [&](Graphics&, int r, int, int, int) {
        events << QStringLiteral("text %1").arg(r);
        return false;
    };
    l->SetScrollPositionX(30);
    ASSERT_EQ(l->ScrollPositionX(), 30);
    l->RenderViewport();
    // Without the gradient a handler answering false is asked twice; the empty
    // row below gets its background but no text.
    EXPECT_EQ(events, (QStringList{"scrolled 30", "pre 0", "caption 0", "background 0", "background 0", "text 0",
                                   "pre 1", "background 1", "background 1"}));
    events.clear();
    l->UseGradient = true;
    l->RenderViewport();
    EXPECT_EQ(events, (QStringList{"pre 0", "caption 0", "background 0", "text 0", "pre 1", "background 1"}));
}
