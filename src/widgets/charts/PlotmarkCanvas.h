#pragma once
// The chart on screen: a canvas that holds a cPlotmark, opens it at its own
// size when it first shows, lays it out again on every resize, paints it with
// DrawGraph and hands it the pointer. It shows the node tips of the chart in a
// NodeTip window and puts the chart's picture on the clipboard with Copy.
//
// Control-release of a drag zooms, Control-Option-release undoes a zoom, and
// because the window manager may take Alt-drags, Ctrl+Z (UndoZoom) undoes one
// too.

#include "charts/cPlotmark.h"
#include "runtime/Result.h"
#include "widgets/base/Canvas.h"

#include <QSet>
#include <functional>
#include <memory>

class NodeTip;
class QMenu;

class PlotmarkCanvas : public Canvas {
    Q_OBJECT
public:
    explicit PlotmarkCanvas(QWidget* parent = nullptr, std::shared_ptr<cPlotmark> chart = nullptr);

    cPlotmark& Chart() { return *chart_; }
    std::shared_ptr<cPlotmark> ChartPtr() const { return chart_; }

    // A fresh picture of the chart onto the clipboard; false (and nothing on
    // the clipboard) when no picture could be made.
    bool Copy();
    void UndoZoom();
    NodeTip* TheNodeTip() const { return tip_; }

    // Set by the owner: the menu a contextual click opens, and a text field
    // shown over the chart for in-place editing (a press hides it).
    QMenu* MyContextualMenu = nullptr;
    QWidget* InLineEditField = nullptr;
    // Set by the owner: shows a failure of the chart's own work (its fixed
    // text) in a message box. Called from the event loop once the opening,
    // paint, pointer or key handling in which the chart reported it is over,
    // once per text for this control (a paint that fails would otherwise open
    // a box on every repaint). Unset, the failure is only logged (ChartErrors).
    // The text is the failure's message.
    Failures::Sink OnFailure;

    // Runs the owner's own calls to the chart, made outside this control's
    // handlers (a new drawing, a title, a resize of the window around it).
    // What the chart reports meanwhile is answered, its distinct texts one to
    // a line, and shown through OnFailure as the control's own failures are:
    // from the event loop, once per text for this control.
    Result<void> Run(const std::function<void()>& calls);

protected:
    void Open() override;
    void Paint(Graphics& g) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseExit() override;
    bool KeyDown(const QString& key) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct FailureWatch;
    // Hands the texts reported since `count` to OnFailure (those not shown
    // yet) and answers every distinct one.
    QStringList ShowFailuresSince(qsizetype count);

    std::shared_ptr<cPlotmark> chart_;
    NodeTip* tip_ = nullptr;
    QSet<QString> shownFailures_;
};
