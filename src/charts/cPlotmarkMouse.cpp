// The chart's pointer handling: picking and dragging the title, the legend
// and axis labels, the rubber band and its zoom with undo, double-clicks and
// the tool-tips over nodes.

#include "charts/cPlotmark.h"
#include "runtime/RuntimeException.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {
// A rubber band at the pointer; draggable so the chart paints it on top while
// it is pulled out (the drag reshapes it, it never moves like an element).
cGraphObjectPtr NewRubberBand(int x, int y) {
    auto band = std::make_shared<cMarchingAntsMarquee>(x, y, 2, 2);
    band->IsDraggable = true;
    return band;
}
} // namespace

// The node reference is dropped even when no OnHideTip handler is attached.
void cPlotmark::HideTip() {
    if (OnHideTip) {
        OnHideTip();
    }
    ToolTipOverNode.reset();
}

// Clears the outline before letting go of the object, because the title, legend and axis labels
// live on in the chart and would otherwise stay outlined.
void cPlotmark::ReleasePick() {
    if (DragGraphObject) {
        DragGraphObject->DrawOutline = false;
    }
    DragGraphObject.reset();
}

// Settles what the following drag and release act on, held in DragGraphObject: the title, legend
// or axis label under the pointer, otherwise a rubber band inside the graph region, otherwise
// nothing. Returns true once a handler or the pick has dealt with the press, false while the
// in-line editor is open or after a reported exception.
bool cPlotmark::MouseDown(int x, int y, Qt::KeyboardModifiers, bool contextual) {
    HideTip();
    try {
        InitX = x;
        InitY = y;
        if (OnMouseDown && OnMouseDown(x, y)) {
            return true;
        }
        lastX = x;
        lastY = y;
        if (contextual && OnContextualMenu && OnContextualMenu(x, y)) {
            return true;
        }
        // An open in-line editor uses up the press: it is asked to close and no pick is made here.
        if (IsInLineEditShown && IsInLineEditShown()) {
            if (OnHideInLineEdit) {
                OnHideInLineEdit();
            }
            if (title) {
                title->DrawOutline = false;
            }
            return false;
        }
        DragGraphObject.reset();
        std::vector<cGraphObjectPtr> candidates;
        // Both must exist because the loop below dereferences its candidates without a test. Axis
        // labels are tested before they are added.
        if (!title || !Legend) {
            throw NilObjectException(QStringLiteral("no title or legend"));
        }
        candidates.push_back(title);
        candidates.push_back(Legend);
        for (size_t i = 1; i < Axis.size(); ++i) {
            if (Axis[i] && Axis[i]->Visible && Axis[i]->AXISLabelText) {
                candidates.push_back(Axis[i]->AXISLabelText);
            }
        }
        // The first hit wins, in the order title, legend, axis labels, so a title lying over the
        // legend takes the press.
        for (const cGraphObjectPtr& object : candidates) {
            if (object->Visible && object->IsWithIn(x, y)) {
                object->DrawOutline = true;
                DragGraphObject = object;
                break;
            }
            object->DrawOutline = false;
        }
        if (!DragGraphObject && GraphRegion && GraphRegion->IsWithIn(x, y)) {
            DragGraphObject = NewRubberBand(x, y);
        }
        Redraw();
        return true;
    } catch (const ThreadKilled&) {
        // Must stand before catch (...), which would otherwise turn this exception into an
        // ordinary chart report and keep it from the caller.
        throw;
    } catch (const NilObjectException&) {
        ChartErrors::Report(QStringLiteral("Error #6. nilObjectException in MouseDown"));
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error #5. OutOfBoundsException in MouseDown"));
    }
    return false;
}

void cPlotmark::MouseDrag(int x, int y) {
    try {
        // Covers a drag that arrives without a pick, for example after a press outside the region.
        // The band is made at the pointer, but the next branch at once stretches it from InitX and
        // InitY.
        if (!DragGraphObject && GraphRegion && GraphRegion->IsWithIn(x, y)) {
            DragGraphObject = NewRubberBand(x, y);
        }
        if (auto band = std::dynamic_pointer_cast<cMarchingAntsMarquee>(DragGraphObject)) {
            // Left and Top take the smaller coordinate so that the size never goes negative,
            // whichever way the band is pulled. A press at (100, 80) dragged to (60, 120) gives
            // Left 60, Top 80, Width 40 and Height 40.
            band->Left = x < InitX ? x : InitX;
            band->Top = y < InitY ? y : InitY;
            band->Width = std::abs(InitX - x);
            band->Height = std::abs(InitY - y);
        } else if (DragGraphObject && DragGraphObject->IsDraggable) {
            if (OnCursor) {
                OnCursor(true);
            }
            // The step since the previous event, not since the press. It is added to the present
            // position, so lastX and lastY have to be renewed at the end of the drag or earlier
            // steps would count twice. An object at Left 50 dragged from x 200 to 207 moves to 57.
            // With both drag flags off it stays put.
            const int dx = x - lastX;
            const int dy = y - lastY;
            cGraphObject& o = *DragGraphObject;
            if (o.CanDragVertical && o.CanDragHorizontal) {
                o.Move(o.Left + dx, o.Top + dy);
            } else if (o.CanDragVertical) {
                o.Move(o.Left, o.Top + dy);
            } else if (o.CanDragHorizontal) {
                o.Move(o.Left + dx, o.Top);
            }
        }
        Redraw();
        lastX = x;
        lastY = y;
    } catch (const ThreadKilled&) {
        throw;
    } catch (const NilObjectException&) {
        ChartErrors::Report(QStringLiteral("Error #6. nilObjectException in MouseDrag"));
    } catch (...) {
        ChartErrors::Report(QStringLiteral("Error #5. OutOfBoundsException in MouseDrag"));
    }
}

// Works in a fixed order: outlines, double-click handlers, zoom, release of the pick. A
// double-click handler that returns true ends the method right after ReleasePick, so the zoom is
// not reached.
void cPlotmark::MouseUp(int x, int y, Qt::KeyboardModifiers modifiers) {
    try {
        // Has to be worked out before LastMouseUp_, lastX and lastY are renewed further down. The
        // distance is measured from the position last stored there, normally by the press or drag
        // before this release.
        const qint64 t = Now();
        const bool doubleClick = t - LastMouseUp_ <= doubleClickTime && std::abs(x - lastX) <= xDoubleClickRange &&
                                 std::abs(y - lastY) <= yDoubleClickRange;
        if (title) {
            title->DrawOutline = title->Visible && title->IsWithIn(x, y);
        }
        if (Legend) {
            Legend->DrawOutline = Legend->Visible && Legend->IsWithIn(x, y);
        }
        for (size_t i = 1; i < Axis.size(); ++i) {
            const cAxisPtr& axis = Axis[i];
            if (!axis || !axis->AXISLabelText) {
                continue;
            }
            if (axis->Visible && axis->AXISLabelText->IsWithIn(x, y)) {
                if (doubleClick && OnDoubleClickAXISlabel && OnDoubleClickAXISlabel(int(i), x, y)) {
                    ReleasePick();
                    return;
                }
                axis->AXISLabelText->DrawOutline = true;
                break;
            }
            axis->AXISLabelText->DrawOutline = false;
        }
        if (doubleClick) {
            if (AllowNodeDoubleClick) {
                for (size_t c = 1; c < Curve.size(); ++c) {
                    const cCurvePtr& curve = Curve[c];
                    if (!curve || !curve->Visible || curve->NodeCount() < 1) {
                        continue;
                    }
                    for (int n = 1; n <= curve->NodeCount(); ++n) {
                        const cNodePtr& node = curve->Node[size_t(n)];
                        if (node && node->IsWithIn(x, y)) {
                            if (OnNodeDoubleClick && OnNodeDoubleClick(int(c), n, x, y)) {
                                ReleasePick();
                                return;
                            }
                            // Leaves just the node loop. When the handler declines this node, the
                            // search goes on with the next curve, and OndoDoubleClick gets its
                            // turn if no node handler accepts.
                            break;
                        }
                    }
                }
            }
            if (OndoDoubleClick && OndoDoubleClick(x, y)) {
                ReleasePick();
                return;
            }
        }
        LastMouseUp_ = Now();
        lastX = x;
        lastY = y;
        // Ctrl alone zooms to the band, Ctrl with Alt undoes a zoom. Without Ctrl the band is
        // simply dropped by ReleasePick below.
        if (modifiers & Qt::ControlModifier) {
            if (modifiers & Qt::AltModifier) {
                UndoZoom();
            } else if (auto band = std::dynamic_pointer_cast<cMarchingAntsMarquee>(DragGraphObject)) {
                // Both sides must reach the minimum; a wide band that falls short in height does
                // not zoom.
                if (band->Width >= kSmallestZoomBand() && band->Height >= kSmallestZoomBand()) {
                    ZoomTo(*band);
                }
            }
            ChartResized();
        }
        // Comes after the zoom, which still needs the band. It also removes the outline that the
        // hit tests above may have set on the dragged object.
        ReleasePick();
        if (OnCursor) {
            OnCursor(false);
        }
        Redraw();
        InitX = 0;
        InitY = 0;
    }
    QV_CHART_CATCH(QStringLiteral("Error #6. Exception in MouseUp"))
}

// Shows YValue without its sign, so a node plotted at -4 reads as rank 4, and takes XValue as a
// total of seconds for the date.
QString cPlotmark::KeywordTipText(const QString& name, const cNode& node) {
    return QStringLiteral("Keyword: '") + name + QStringLiteral("'\rRank: ") + Charts::Str(std::fabs(node.YValue)) +
           QStringLiteral("\rDate: ") + Date::FromTotalSeconds(node.XValue).LongDate();
}

// Takes the text from the first source that has one: the handler, then the curve's Text as a
// keyword, then a general line with the node's text and coordinates. A handler that returns an
// empty string thus hands over to the built-in texts. Curve and node must not be null.
QString cPlotmark::NodeTipText(int x, int y, const cCurvePtr& curve, int drawPosition, const cNodePtr& node,
                               int nodeIndex) {
    QString text = OnMouseOverNode ? OnMouseOverNode(x, y, curve, drawPosition, node, nodeIndex) : QString();
    if (!text.isEmpty()) {
        return text;
    }
    if (!curve->Text.isEmpty()) {
        return KeywordTipText(curve->Text, *node);
    }
    return QStringLiteral("Date='") + node->Text + QStringLiteral("', X=") +
           Charts::FormatNumber(node->XValue, Xaxis ? Xaxis->MajorTickFormatSpec : QString()) + QStringLiteral(", Y=") +
           Charts::FormatNumber(node->YValue, Yaxis ? Yaxis->MajorTickFormatSpec : QString());
}

// OnMouseMove hears of the move before the tests that can switch tips off. The node is then found
// by scanning the boxes prepared by BuildTipIndex, instead of asking the nodes one after another.
void cPlotmark::MouseMove(int x, int y) {
    if (OnMouseMove) {
        OnMouseMove(x, y);
    }
    if ((IsInLineEditShown && IsInLineEditShown()) || ignoreMouseMove || !ShowNodeInfo || !GraphRegion) {
        return;
    }
    try {
        if (!GraphRegion->IsWithIn(x, y)) {
            HideTip();
            return;
        }
        // Needed before the lookup because the index stores positions in Curve and Node. After
        // those vectors change, an old position could name another node or lie past the end.
        if (!TipIndexCurrent()) {
            BuildTipIndex();
        }
        const TipBox* boxes = tipBoxes_.data();
        const size_t count = tipBoxes_.size();
        // tipBoxes_ and tipNodes_ run in parallel, so k selects a box and its owner. Box edges are
        // inclusive, and the first confirmed hit ends the scan, so the stored order decides which
        // of two overlapping nodes gets the tip.
        for (size_t k = 0; k < count; ++k) {
            const TipBox& b = boxes[k];
            if (x < b.left || x > b.right || y < b.top || y > b.bottom) {
                continue;
            }
            const TipNode& at = tipNodes_[k];
            const cCurvePtr& curve = Curve[size_t(at.curve)];
            const cNodePtr& node = curve->Node[size_t(at.node)];
            // A polygon's box is just its bounding rectangle, so the node itself must confirm the
            // hit. If it does not, the scan goes on with the remaining boxes.
            if (at.polygon && !node->IsWithIn(x, y)) {
                continue;
            }
            ToolTipOverNode = node;
            const QString text = NodeTipText(x, y, curve, at.position, node, at.node);
            if (OnShowTip) {
                OnShowTip(text, x, y);
            }
            ToolTipOverNode.reset();
            return;
        }
    }
    QV_CHART_CATCH(QStringLiteral("Exception in MouseMove"))
}

void cPlotmark::MouseExit() {
    try {
        HideTip();
        if (OnCursor) {
            OnCursor(false);
        }
    }
    QV_CHART_CATCH(QStringLiteral("Error #6a. An exception has occurred in MouseExit"))
}

// Compares the state recorded by BuildTipIndex with the present one without visiting nodes. A
// change inside a node that leaves the node vector and the curve's visibility alone is noticed
// here only if GeometryStamp changes.
bool cPlotmark::TipIndexCurrent() const {
    if (!tipBuilt_ || tipStamp_ != cGraphObject::GeometryStamp() || tipOrder_ != CurveDrawOrder ||
        tipCurves_.size() != Curve.size()) {
        return false;
    }
    for (size_t c = 0; c < Curve.size(); ++c) {
        const cCurve* curve = Curve[c].get();
        // An added node shows in the count, and a reallocated node vector in its data address.
        const TipCurve now{curve, curve ? curve->Node.data() : nullptr, curve ? curve->Node.size() : 0,
                           curve && curve->Visible};
        if (!(now == tipCurves_[c])) {
            return false;
        }
    }
    return true;
}

namespace {
// The pixels [centre - half, centre + half] of a box of an odd or even size,
// as whole coordinates; empty (lo > hi) for a negative size.
std::pair<int, int> TipSpan(int centre, int size) {
    // Worked in double so that extreme coordinates cannot overflow before the clamp. Centre 10
    // with size 5 gives 7.5 to 12.5, hence pixels 8 to 12; size 0 still covers pixel 10.
    const double half = size / 2.0;
    const double lo = std::ceil(double(centre) - half);
    const double hi = std::floor(double(centre) + half);
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    if (lo > hi || lo > kMax || hi < kMin) {
        return {1, 0};
    }
    return {int(std::max(lo, kMin)), int(std::min(hi, kMax))};
}
std::pair<int, int> TipEdges(int from, int size) {
    // Added in 64 bits, since from + size may exceed int; the far edge is then capped at the int
    // maximum. From 10 with size 5 gives 10 to 15, and a negative size gives the empty span {1,
    // 0}.
    const qint64 to = qint64(from) + size;
    if (to < from) {
        return {1, 0};
    }
    return {from, int(std::min<qint64>(to, std::numeric_limits<int>::max()))};
}
} // namespace

void cPlotmark::BuildTipIndex() {
    tipBoxes_.clear();
    tipNodes_.clear();
    tipCurves_.clear();
    // Stays false until the last line, so a build cut short by an exception is not taken for a
    // finished index and the next lookup starts over.
    tipBuilt_ = false;
    for (const cCurvePtr& curve : Curve) {
        tipCurves_.push_back({curve.get(), curve ? curve->Node.data() : nullptr, curve ? curve->Node.size() : 0,
                              curve && curve->Visible});
    }
    tipOrder_ = CurveDrawOrder;
    tipStamp_ = cGraphObject::GeometryStamp();
    // Counts slot 0 and hidden nodes too, which makes it an upper limit as long as CurveDrawOrder
    // lists no curve twice.
    size_t nodes = 0;
    for (const cCurvePtr& curve : Curve) {
        nodes += curve ? curve->Node.size() : 0;
    }
    tipBoxes_.reserve(nodes);
    tipNodes_.reserve(nodes);
    const QLatin1String bar("bar");
    // Runs from the highest draw position down, so MouseMove meets that curve's boxes first. With
    // curve 2 at position 1 and curve 1 at position 2, the nodes of curve 1 are stored ahead of
    // those of curve 2.
    for (int pos = NumberOfCurves(); pos >= 1; --pos) {
        if (size_t(pos) >= CurveDrawOrder.size()) {
            continue;
        }
        const int index = CurveDrawOrder[size_t(pos)];
        if (index < 1 || index > NumberOfCurves()) {
            continue;
        }
        const cCurvePtr& curve = Curve[size_t(index)];
        if (!curve || !curve->Visible || curve->NodeCount() < 1) {
            continue;
        }
        const int n = curve->NodeCount();
        for (int i = 1; i <= n; ++i) {
            const cNode* node = curve->Node[size_t(i)].get();
            if (!node || !node->Visible) {
                continue;
            }
            std::pair<int, int> h;
            std::pair<int, int> v;
            bool polygon = false;
            // The meaning of Left and Top depends on the shape: a corner for a bar, the centre for
            // other nodes without a polygon. With Left 10 and Width 4 a bar covers 10 to 14,
            // another shape 8 to 12.
            if (node->thePolygon) {
                const goPolygon& p = *node->thePolygon;
                if (p.NumberOfPoints() < 2) {
                    continue;
                }
                h = {p.LeftEdge(), p.RightEdge()};
                v = {p.TopEdge(), p.BottomEdge()};
                polygon = true;
            } else if (node->Shape.size() == bar.size() && node->Shape.compare(bar, Qt::CaseInsensitive) == 0) {
                h = TipEdges(node->Left, node->Width);
                v = TipEdges(node->Top, node->Height);
            } else {
                h = TipSpan(node->Left, node->Width);
                v = TipSpan(node->Top, node->Height);
            }
            if (h.first > h.second || v.first > v.second) {
                continue;
            }
            // The two pushes belong together; an entry in one vector alone would shift the owners
            // of all later boxes.
            tipBoxes_.push_back({h.first, h.second, v.first, v.second});
            tipNodes_.push_back({pos, index, i, polygon});
        }
    }
    tipBuilt_ = true;
}
