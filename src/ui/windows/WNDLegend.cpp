/*
 * Shows a floating legend with one row per visible chart curve: a coloured disc, a bold first line
 * and a smaller second line. AddCurves fills the list with each curve's text and keeps its colour
 * in the cell's tag; the list then calls back into the window to paint from those two. Scrolling
 * goes through a separate scroller bound to the list, to which the event filter passes wheel
 * movement. Open and CloseWindow keep the global visibility flag in step with the panel.
 */
#include "ui/windows/WNDLegend.h"

#include "charts/LegendEntry.h"
#include "charts/cPlotmark.h"
#include "common/MGlobals.h"
#include "common/Resources.h"
#include "prefs/Preferences.h"
#include "runtime/Graphics.h"
#include "runtime/Localization.h"
#include "widgets/controls/FWListbox.h"
#include "widgets/controls/cScroller.h"
#include "widgets/controls/canvasbutton.h"

#include <QWheelEvent>

namespace {
QV_LOCALIZED(kNoResultsFound, "WNDLegend", "No results found")
//: Name a screen reader says for the legend's close box.
QV_LOCALIZED(kCloseLegendName, "WNDLegend", "Close")

//: Title of the chart legend window.
QV_LOCALIZED(kLegend, "WNDLegend", "Legend")

constexpr int kNoLegendValue = -10000;

// The dark list whose cells the legend paints.
class LegendList : public FWListbox {
public:
    LegendList(WNDLegend* owner, QWidget* parent) : FWListbox(parent), owner_(owner) {}

protected:
    // Both paint overrides only forward to the window, whose return value goes back to the list
    // unchanged.
    bool FWCellBackgroundPaint(Graphics& g, int row, int column) override {
        return owner_->LSTCurves_CellBackgroundPaint(g, row, column);
    }
    bool FWCellTextPaint(Graphics& g, int row, int column, int x, int y) override {
        return owner_->LSTCurves_CellTextPaint(g, row, column, x, y);
    }

private:
    WNDLegend* owner_;
};

} // namespace

WNDLegend* WNDLegend::Get() {
    return SingleInstance<WNDLegend>::Get();
}

bool WNDLegend::Exists() {
    return SingleInstance<WNDLegend>::Exists();
}

WNDLegend::WNDLegend() {
    SetTitle(kLegend());
    Frame = FrameFloating;
    ZoomIcon = false;
    SetSize(kWidth, kHeight);
    MinWidth = 64;
    MinHeight = 64;
    MaxWidth = 32000;
    MaxHeight = 32000;
    ApplySizeLimits();

    LSTCurves = new LegendList(this, Content());
    LSTCurves->setAccessibleName(kLegend());
    LSTCurves->SetColumnCount(1);
    LSTCurves->SetHasHeading(false);
    // The list's own bars stay off because cScroller1 does the scrolling.
    LSTCurves->SetScrollBarVertical(false);
    LSTCurves->SetScrollBarHorizontal(false);
    LSTCurves->SetDefaultRowHeight(32);
    LSTCurves->SetTextFont(QStringLiteral("SmallSystem"));
    Place(LSTCurves, -1, 19, 282, 303, LockLeft | LockTop | LockRight | LockBottom);
    LSTCurves->installEventFilter(this);
    // Wheel events arrive at the child widget under the pointer, so the children need the filter
    // as well as the list. Only children that exist at this point get it.
    for (QObject* child : LSTCurves->children()) {
        if (child->isWidgetType()) {
            child->installEventFilter(this);
        }
    }
    LSTCurves->AddMenuHandler(QStringLiteral("EditSelectAll"), [this] { return LSTCurves->EditSelectAllAction(); });

    cScroller1 = new cScroller(Content());
    cScroller1->WidgetHeight = 40;
    Place(cScroller1, 280, 19, 21, 303, LockTop | LockRight | LockBottom);
    cScroller1->BindListbox(LSTCurves);

    CNVCloseWindow = new canvasbutton(Content());
    CNVCloseWindow->setAccessibleName(kCloseLegendName());
    CNVCloseWindow->SetPressedPicture(Resources::GetTiffPicture(QStringLiteral("closebutton.tiff")));
    CNVCloseWindow->SetStandbyPicture(Resources::GetPNGPicture(QStringLiteral("close.png")));
    // Pressable from the start: the pictures show and a click closes.
    CNVCloseWindow->SetEnablePress(true);
    Place(CNVCloseWindow, 4, 4, 16, 16, 0);
    CNVCloseWindow->OnAction = [this] { CloseWindowNow(); };
}

// The left value decides whether a stored place is used at all; without it the panel keeps its
// constructed size. Missing values read as -10000, so with only a left of 200 stored, the bounds
// become 200, 0, 64, 64: top falls back to 0 and the size is raised to the minimum.
void WNDLegend::Open() {
    MGlobals::LegendWindowVisible = true;
    const int left = Preferences::IntegerValue(QStringLiteral("Legend_Left"), kNoLegendValue);
    const int top = Preferences::IntegerValue(QStringLiteral("Legend_Top"), kNoLegendValue);
    const int width = Preferences::IntegerValue(QStringLiteral("Legend_Width"), kNoLegendValue);
    const int height = Preferences::IntegerValue(QStringLiteral("Legend_Height"), kNoLegendValue);
    if (left != kNoLegendValue) {
        // A damaged setting never makes the panel smaller than its minimum.
        SetBounds(left, top == kNoLegendValue ? 0 : top, std::max(width, MinWidth), std::max(height, MinHeight));
    }
}

void WNDLegend::CloseWindow() {
    MGlobals::LegendWindowVisible = false;
    StorePlace(PlaceKeys::Of(QStringLiteral("Legend")));
}

void WNDLegend::Resized() {
    WNDOSXFloatingWindow::Resized();
    cScroller1->ResizeWidget();
}

bool WNDLegend::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        // Only the vertical movement scrolls, through the legend's own bar.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Qt reports 120 for a usual wheel notch, so one notch up gives -10 and one down gives 10.
        // Movements under 12 units divide to 0 and scroll nothing.
        const int delta = -wheel->angleDelta().y() / 12;
        if (delta != 0) {
            cScroller1->DoMouseWheel(delta);
        }
        // Wheel events are consumed even when nothing scrolls, which keeps the list from also
        // scrolling by itself.
        return true;
    }
    return WNDOSXFloatingWindow::eventFilter(watched, event);
}

// Replaces the whole list. A null chart leaves it empty and does not bring the window up;
// otherwise the window is shown and raised even if no curve is visible.
void WNDLegend::AddCurves(const cPlotmark* chart) {
    LSTCurves->DeleteAllRows();
    if (chart) {
        ShowWindow();
        raise();
        // Starts at 1, so element 0 of the curve array never gets a row.
        for (std::size_t i = 1; i < chart->Curve.size(); ++i) {
            const cCurvePtr& curve = chart->Curve[i];
            if (!curve || !curve->Visible) {
                continue;
            }
            LSTCurves->AddRow(LegendEntry::Joined(curve->Text));
            // Skipped curves make row numbers differ from curve indexes: with curve 2 hidden,
            // curve 3 lands in row 1. The colour therefore travels with the row instead of being
            // looked up in the chart.
            LSTCurves->SetCellTag(LSTCurves->ListCount() - 1, 0, QVariant::fromValue(curve->goForeColor));
        }
    }
    cScroller1->BindListbox(LSTCurves);
    LSTCurves->Refresh();
    cScroller1->ResizeWidget();
}

// With an empty list, row 0 carries the "No results found" text; otherwise this paints the row's
// disc.
bool WNDLegend::LSTCurves_CellBackgroundPaint(Graphics& g, int row, int column) {
    if (LSTCurves->ListCount() == 0) {
        if (row == 0) {
            const QString text = kNoResultsFound();
            // The black copy is drawn first and one pixel lower, so it shows as a shadow under the
            // white text.
            g.SetForeColor(quint32(0x000000));
            g.DrawString(text, 8, g.TextAscent() + 6);
            g.SetItalic(true);
            g.SetForeColor(quint32(0xFFFFFF));
            g.DrawString(text, 8, g.TextAscent() + 5);
        }
        return false;
    }
    if (row < 0 || row >= LSTCurves->ListCount() || column != 0) {
        return false;
    }
    // A row height of 32 gives a disc of 22, leaving 5 pixels above and below. It spans x 3 to 25,
    // which is where the text starts.
    const int size = LSTCurves->DefaultRowHeight() - 10;
    g.SetForeColor(LSTCurves->CellTag(row, 0).value<quint32>());
    g.FillOval(3, 5, size, size);
    g.SetForeColor(quint32(0xFFFFFF));
    g.SetPenWidth(2);
    g.SetPenHeight(2);
    g.DrawOval(3, 5, size, size);
    return true;
}

// Paints both lines at fixed offsets in the cell and ignores the position the list suggests.
bool WNDLegend::LSTCurves_CellTextPaint(Graphics& g, int row, int column, int x, int y) {
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (column != 0 || row < 0 || row >= LSTCurves->ListCount()) {
        return false;
    }
    const QString text = LSTCurves->Cell(row, 0);
    // A carriage return separates the two lines: "shoes\rexample.com" gives "shoes" above
    // "example.com". Without one, the whole text is the first line and the second is empty.
    const int lineEnd = text.indexOf(QLatin1Char('\r'));
    const QString first = lineEnd < 0 ? text : text.left(lineEnd);
    const QString second = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
    // The text starts at 25, so taking off 40 leaves 15 pixels free on the right.
    const int width = LSTCurves->WidthActual(0) - 40;
    g.SetTextFont(QStringLiteral("System"));
    g.SetBold(true);
    g.SetForeColor(quint32(0xFFFFFF));
    g.DrawString(g.Elided(first, width, LegendEntry::KeywordElision), 25, g.TextAscent() + 1);
    // The font is switched before the second line is shortened and placed, since the text metrics
    // follow the current font. Its baseline therefore comes from the small font's ascent and
    // height.
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetBold(false);
    g.DrawString(g.Elided(second, width, LegendEntry::AddressElision), 25, g.TextAscent() + g.TextHeight() + 3);
    return true;
}
