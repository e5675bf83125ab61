// The floating legend: its rows follow the visible curves of a chart, it paints
// swatches, names and the empty-list text, keeps its bounds between openings,
// and the main window's Show Legend command toggles it.

#include "../main/MainFixture.h"
#include "PaintedTexts.h"

#include "charts/cPlotmark.h"
#include "runtime/Graphics.h"
#include "ui/windows/WNDLegend.h"
#include "widgets/controls/FWListbox.h"

#include <QImage>

namespace {

// Feeds charts built by AddCurve to the panel that WNDLegend::Get() hands out, then reads its list
// back through Rows. The paint tests call the list's cell handlers directly, drawing into images
// or a recorder of texts, and check the handlers' boolean results as well as what was drawn. Tests
// that close the panel go through WaitClosed before they read stored bounds, open it again or look
// at the menu tick.
cCurvePtr AddCurve(cPlotmark& chart, const QString& name, quint32 colour, bool visible) {
    auto curve = std::make_shared<cCurve>(&chart, name, colour);
    curve->Visible = visible;
    chart.AddCurve(curve);
    return curve;
}

// Reads column 0 alone. A two-line cell comes back as one string with a carriage return between
// the name and the address.
QStringList Rows(WNDLegend* legend) {
    QStringList rows;
    for (int row = 0; row < legend->LSTCurves->ListCount(); ++row) {
        rows << legend->LSTCurves->Cell(row, 0);
    }
    return rows;
}

// Waits for both the window and its visibility flag to go, then lets the loop turn a little more.
// ASSERT_TRUE leaves just this helper, so after a timeout the calling test records the failure and
// still runs on.
void WaitClosed() {
    ASSERT_TRUE(qvtest::WaitUntil([] { return !WNDLegend::Exists() && !MGlobals::LegendWindowVisible; }));
    qvtest::Pump(20);
}

using LegendFixture = MainFixture;

TEST_F(LegendFixture, RowsFollowTheVisibleCurvesInOrder) {
    cPlotmark chart;
    AddCurve(chart, QStringLiteral("red shoes - http://shop.test/"), 0xFF0000, true);
    AddCurve(chart, QStringLiteral("hidden - http://no.test/"), 0x00FF00, false);
    AddCurve(chart, QStringLiteral("plain name"), 0x0000FF, true);
    chart.Curve.push_back(nullptr); // a gap in the array is skipped
    AddCurve(chart, QStringLiteral("red shoes - shop page - 2"), 0x123456, true);

    WNDLegend* legend = WNDLegend::Get();
    EXPECT_TRUE(MGlobals::LegendWindowVisible);
    legend->AddCurves(&chart);
    EXPECT_TRUE(legend->isVisible());
    // The text is split at the first " - " and no further: "red shoes - shop page - 2" keeps "shop
    // page - 2" whole on its second line. A name without the separator stays on one line, and
    // neither the hidden curve nor the null one leaves a blank row.
    EXPECT_EQ(Rows(legend), (QStringList{QStringLiteral("red shoes\rhttp://shop.test/"), QStringLiteral("plain name"),
                                         QStringLiteral("red shoes\rshop page - 2")}));
    // The tags go by row, not by index in the chart: row 1 carries blue although the hidden green
    // curve stands before it in the array.
    EXPECT_EQ(legend->LSTCurves->CellTag(0, 0).value<quint32>(), 0xFF0000u);
    EXPECT_EQ(legend->LSTCurves->CellTag(1, 0).value<quint32>(), 0x0000FFu);
    EXPECT_EQ(legend->LSTCurves->CellTag(2, 0).value<quint32>(), 0x123456u);

    // Refilled, not appended; nil only empties it.
    for (const cCurvePtr& curve : chart.Curve) {
        // The null entry pushed above is still in the array.
        if (curve) {
            curve->Visible = false;
        }
    }
    legend->AddCurves(&chart);
    EXPECT_TRUE(Rows(legend).isEmpty());
    legend->AddCurves(nullptr);
    EXPECT_TRUE(Rows(legend).isEmpty());
    // An emptied legend stays open, so Get() returns the same panel.
    EXPECT_EQ(WNDLegend::Get(), legend);
}

TEST_F(LegendFixture, PaintsSwatchesNamesAndTheEmptyText) {
    cPlotmark chart;
    // Twenty repeats of 18 characters give a 360-character address, which cannot fit in the
    // 282-pixel image and has to be cut.
    AddCurve(chart, QStringLiteral("red shoes - ") + QStringLiteral("very long address ").repeated(20), 0xFF0000, true);
    WNDLegend* legend = WNDLegend::Get();

    // Empty: white italic text over a black shadow on row 0 only.
    legend->AddCurves(nullptr);
    // Each call starts from a fresh image, so text painted for row 0 cannot be counted for row 1.
    // With no curves the handler returns false for both rows.
    auto paintBackground = [&](int row) {
        QImage image(282, 32, QImage::Format_RGB32);
        image.fill(QColor(0x2B, 0x2B, 0x2B));
        Graphics g(&image);
        EXPECT_FALSE(legend->LSTCurves_CellBackgroundPaint(g, row, 0));
        return image;
    };
    // The mask drops the alpha byte, which an RGB32 image reports as 0xFF. Exact matches are
    // counted, so blended edge pixels of the text add nothing.
    auto count = [](const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
            }
        }
        return n;
    };
    const QImage empty0 = paintBackground(0);
    EXPECT_GT(count(empty0, 0xFFFFFF), 0);
    EXPECT_GT(count(empty0, 0x000000), 0) << "the shadow shows below the text";
    EXPECT_EQ(count(paintBackground(1), 0xFFFFFF), 0);

    // A swatch of 22 x 22 at (3, 5) in the curve's colour with a white ring.
    legend->AddCurves(&chart);
    QImage cell(282, 32, QImage::Format_RGB32);
    cell.fill(QColor(0x2B, 0x2B, 0x2B));
    {
        Graphics g(&cell);
        EXPECT_TRUE(legend->LSTCurves_CellBackgroundPaint(g, 0, 0));
    }
    // From x 3, a width of 22 covers columns 3 to 24: x 14 lies inside the fill, x 3 on the ring
    // and x 26 past the swatch.
    EXPECT_EQ(cell.pixel(14, 16) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(cell.pixel(3, 16) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(cell.pixel(26, 16) & 0xFFFFFF, 0x2B2B2Bu) << "nothing right of the swatch";

    // The name: nothing drawn beyond the column width - 40 from x 25.
    QImage text(282, 32, QImage::Format_RGB32);
    text.fill(Qt::black);
    {
        Graphics g(&text);
        EXPECT_TRUE(legend->LSTCurves_CellTextPaint(g, 0, 0, 0, 0));
        // Column 1 is not the handler's to paint, so it returns false there.
        EXPECT_FALSE(legend->LSTCurves_CellTextPaint(g, 0, 1, 0, 0));
    }
    // For example, a column 282 wide would put the limit at 25 + 282 - 40 = 267.
    const int limit = 25 + legend->LSTCurves->WidthActual(0) - 40;
    int rightmost = 0;
    int lowest = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 282; ++x) {
            // The image started black, so a pixel of another colour belongs to the text. If
            // nothing were drawn, rightmost would stay 0 and fail the check against 25.
            if ((text.pixel(x, y) & 0xFFFFFF) != 0) {
                rightmost = std::max(rightmost, x);
                lowest = std::max(lowest, y);
            }
        }
    }
    EXPECT_GT(rightmost, 25);
    EXPECT_LE(rightmost, limit) << "cut short, never past the width";
    EXPECT_GT(lowest, 16) << "a second line";
}

TEST_F(LegendFixture, AnAddressCutForRoomKeepsItsEnd) {
    // Two pages of one keyword, told apart only by the ends of their long
    // addresses: whatever the panel's width, each row shows its own end.
    const QString start = QStringLiteral("http://www.industrial-supplies-example.test/catalogue/flanges/");
    cPlotmark chart;
    AddCurve(chart, QStringLiteral("flanges - ") + start + QStringLiteral("page-10.html"), 0xFF0000, true);
    AddCurve(chart, QStringLiteral("flanges - ") + start + QStringLiteral("page-11.html"), 0x00FF00, true);
    WNDLegend* legend = WNDLegend::Get();
    for (int width : {300, 220}) {
        SCOPED_TRACE(width);
        legend->SetBounds(legend->Left(), legend->Top(), width, 342);
        // Lets the resize take effect before the rows are filled and the column width is read.
        qvtest::Pump(20);
        legend->AddCurves(&chart);
        ASSERT_EQ(legend->LSTCurves->ListCount(), 2);
        const int room = legend->LSTCurves->WidthActual(0) - 40;
        QStringList addresses;
        for (int row = 0; row < 2; ++row) {
            qvtest::PaintedTexts painted;
            {
                Graphics g(&painted, 282, 32);
                ASSERT_TRUE(legend->LSTCurves_CellTextPaint(g, row, 0, 0, 0));
            }
            // Must stop the test here on a mismatch, as both entries are indexed below.
            ASSERT_EQ(painted.lines.size(), 2);
            EXPECT_EQ(painted.lines[0].text, QStringLiteral("flanges"));
            const qvtest::PaintedTexts::Line& address = painted.lines[1];
            EXPECT_LE(address.box.right(), 25 + room + 1) << address.text.toStdString();
            EXPECT_TRUE(address.text.contains(QChar(0x2026))) << "cut for room: " << address.text.toStdString();
            EXPECT_TRUE(address.text.startsWith(QStringLiteral("http://"))) << address.text.toStdString();
            // The argument replaces just the "%1" marker: row 0 expects "page-10.html" and row 1
            // "page-11.html". With the checks above, this puts the ellipsis inside the address,
            // not at its end.
            EXPECT_TRUE(address.text.endsWith(QStringLiteral("page-1%1.html").arg(row))) << address.text.toStdString();
            addresses << address.text;
        }
        EXPECT_NE(addresses[0], addresses[1]);
    }
}

TEST_F(LegendFixture, BoundsPersistAndReopeningStartsEmpty) {
    WNDLegend* legend = WNDLegend::Get();
    EXPECT_EQ(legend->Width(), 300);
    EXPECT_EQ(legend->Height(), 342);
    cPlotmark chart;
    AddCurve(chart, QStringLiteral("a - b"), 0xFF0000, true);
    legend->AddCurves(&chart);
    legend->SetBounds(140, 160, 250, 400);
    // The position is read back instead of assumed to be 140 and 160, so the test holds even if
    // the panel was placed elsewhere.
    const int left = legend->Left();
    const int top = legend->Top();
    legend->CloseWindowNow();
    WaitClosed();
    // The fallback of 0 differs from the expected size, so a value that was never stored fails
    // here.
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Legend_Width"), 0), 250);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Legend_Height"), 0), 400);
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("Legend_Left"), 0), left);

    WNDLegend* again = WNDLegend::Get();
    EXPECT_EQ(again->Width(), 250);
    EXPECT_EQ(again->Height(), 400);
    EXPECT_EQ(again->Left(), left);
    EXPECT_EQ(again->Top(), top);
    EXPECT_TRUE(Rows(again).isEmpty()) << "fresh contents";
    again->CloseWindowNow();
    WaitClosed();

    // A damaged size never makes a panel smaller than its minimum.
    Preferences::SetIntegerValue(QStringLiteral("Legend_Width"), -5);
    Preferences::SetIntegerValue(QStringLiteral("Legend_Height"), 0);
    WNDLegend* small = WNDLegend::Get();
    EXPECT_GE(small->Width(), 64);
    EXPECT_GE(small->Height(), 64);
}

TEST_F(LegendFixture, ShowLegendTogglesTheLegendAndTicksItsItem) {
    WNDMain* w = Open();
    ASSERT_TRUE(w->HandleMenuCommand(QStringLiteral("ViewShowLegend")));
    ASSERT_TRUE(WNDLegend::Exists());
    EXPECT_TRUE(MGlobals::LegendWindowVisible);
    // The tick is read after the menu items are refreshed, here and again after the close.
    w->EnableMenuItems();
    EXPECT_TRUE(MenuBar1::Instance()->FindItem(QStringLiteral("ViewShowLegend"))->Checked());
    // The command opens the panel without a chart, so it has no rows.
    EXPECT_TRUE(Rows(WNDLegend::Get()).isEmpty());
    ASSERT_TRUE(w->HandleMenuCommand(QStringLiteral("ViewShowLegend")));
    WaitClosed();
    w->EnableMenuItems();
    EXPECT_FALSE(MenuBar1::Instance()->FindItem(QStringLiteral("ViewShowLegend"))->Checked());
}

} // namespace
