/*
 * Connects a cPlotmark to its widget in both directions. Opening, size, painting, pointer and keys
 * go from the handlers down to the chart, and the chart answers through the events connected in
 * the constructor with repaints, tips, the menu and the cursor. Failures take a separate path: the
 * chart's work leaves texts in the ChartErrors log, a FailureWatch remembers how long the log was
 * when a handler began, and ShowFailuresSince passes on what was added. The chart is drawn and
 * laid out again only once it is open.
 */
#include "widgets/charts/PlotmarkCanvas.h"

#include "charts/ChartErrors.h"
#include "runtime/Localization.h"
#include "widgets/charts/NodeTip.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace {
QV_LOCALIZED(kNoPictureIsAvailable, "PlotmarkCanvas", "No picture is available!")

// The in-line edit field's text, for the strip repainted when it hides.
QString FieldText(const QWidget* field) {
    const QVariant text = field->property("text");
    return text.isValid() ? text.toString() : QString();
}
} // namespace

// A caller that passes no chart gets a new one, so chart_ is never null and the handlers use it
// without a test.
PlotmarkCanvas::PlotmarkCanvas(QWidget* parent, std::shared_ptr<cPlotmark> chart)
    : Canvas(parent), chart_(chart ? std::move(chart) : std::make_shared<cPlotmark>()) {
    setMouseTracking(true);
    SetAcceptFocus(true);
    chart_->OnRedraw.Connect(this, [this] { Refresh(false); });
    chart_->OnShowTip.Connect(this, [this](const QString& text, int x, int y) {
        // The panel is made at the first tip and reused for later ones. As a child of the canvas
        // it is deleted with it.
        if (!tip_) {
            tip_ = new NodeTip(this);
        }
        tip_->showText(text, mapToGlobal(QPoint(x, y)));
        tip_->DoRefresh();
    });
    chart_->OnHideTip.Connect(this, [this] {
        if (tip_ && tip_->isVisible()) {
            tip_->hide();
        }
    });
    chart_->OnContextualMenu.Connect(this, [this](int x, int y) {
        if (!MyContextualMenu) {
            return false;
        }
        MyContextualMenu->popup(mapToGlobal(QPoint(x, y)));
        return true;
    });
    chart_->IsInLineEditShown.Connect(this, [this] { return InLineEditField && InLineEditField->isVisible(); });
    chart_->OnHideInLineEdit.Connect(this, [this] {
        InLineEditField->setVisible(false);
        // The strip starts 20 pixels left of the field and is the text's width plus 50 wide. For a
        // text 80 wide that is 130 pixels, ending 110 past the field's left edge.
        const int width = chart_->ReturnStringWidth(FieldText(InLineEditField)) + 50;
        RefreshRect(InLineEditField->x() - 20, 0, width, 30, true);
    });
    chart_->OnCursor.Connect(this, [this](bool dragging) {
        if (dragging) {
            setCursor(Qt::SizeAllCursor);
        } else {
            unsetCursor();
        }
    });
}

// The chart's reports made while it lives go to the owner's sink when it ends.
struct PlotmarkCanvas::FailureWatch {
    explicit FailureWatch(PlotmarkCanvas& canvas) : canvas_(canvas) {}
    ~FailureWatch() { canvas_.ShowFailuresSince(count_); }
    FailureWatch(const FailureWatch&) = delete;
    FailureWatch& operator=(const FailureWatch&) = delete;

private:
    PlotmarkCanvas& canvas_;
    // Read when the watch is made, so the watch has to be the first local of a handler: texts
    // logged before it do not count. Being first also makes it end last, after the handler's other
    // work.
    const qsizetype count_ = ChartErrors::Count();
};

QStringList PlotmarkCanvas::ShowFailuresSince(qsizetype count) {
    QStringList reported;
    QStringList fresh;
    for (const QString& text : ChartErrors::Since(count)) {
        if (reported.contains(text)) {
            continue;
        }
        reported << text;
        // A text is marked as shown only when there is a sink, so one reported while OnFailure was
        // unset can still be shown later. Watches may nest, as when keyPressEvent calls UndoZoom:
        // the inner one marks the text and the outer one then finds it here.
        if (OnFailure && !shownFailures_.contains(text)) {
            shownFailures_.insert(text);
            fresh << text;
        }
    }
    if (!fresh.isEmpty()) {
        // Never from inside a paint or a mouse handler: the box waits for the loop.
        QTimer::singleShot(0, this, [self = QPointer<PlotmarkCanvas>(this), fresh] {
            for (const QString& text : fresh) {
                // Tested again before each text, because a handler that opens a message box runs
                // the event loop, in which the canvas may be deleted or OnFailure cleared.
                if (!self || !self->OnFailure) {
                    return;
                }
                self->OnFailure(Failures::Caution(text));
            }
        });
    }
    return reported;
}

Result<void> PlotmarkCanvas::Run(const std::function<void()>& calls) {
    const qsizetype count = ChartErrors::Count();
    calls();
    // Covers texts that were shown before as well: if the calls log A, B and A, the answer holds A
    // and B even when OnFailure gets neither again.
    const QStringList reported = ShowFailuresSince(count);
    if (reported.isEmpty()) {
        return {};
    }
    return Failures::Caution(reported.join(QLatin1Char('\n')));
}

void PlotmarkCanvas::Open() {
    const FailureWatch watch(*this);
    chart_->ControlTop = y();
    chart_->Open(Width(), Height());
    Canvas::Open();
}

void PlotmarkCanvas::resizeEvent(QResizeEvent* e) {
    const FailureWatch watch(*this);
    Canvas::resizeEvent(e);
    chart_->ControlTop = y();
    // The chart learns its size even before it is open; only the new layout waits for Open.
    chart_->SetSize(Width(), Height());
    if (chart_->IsOpen()) {
        chart_->ChartResized();
    }
}

void PlotmarkCanvas::Paint(Graphics& g) {
    const FailureWatch watch(*this);
    Canvas::Paint(g);
    if (isVisible() && chart_->IsOpen()) {
        chart_->DrawGraph(g);
    }
}

bool PlotmarkCanvas::MouseDown(int x, int y) {
    const FailureWatch watch(*this);
    return chart_->MouseDown(x, y, Modifiers(), IsContextualClick());
}

void PlotmarkCanvas::MouseDrag(int x, int y) {
    const FailureWatch watch(*this);
    chart_->MouseDrag(x, y);
}

void PlotmarkCanvas::MouseUp(int x, int y) {
    const FailureWatch watch(*this);
    chart_->MouseUp(x, y, Modifiers());
}

void PlotmarkCanvas::MouseMove(int x, int y) {
    const FailureWatch watch(*this);
    Canvas::MouseMove(x, y);
    chart_->MouseMove(x, y);
}

void PlotmarkCanvas::MouseExit() {
    const FailureWatch watch(*this);
    Canvas::MouseExit();
    chart_->MouseExit();
}

bool PlotmarkCanvas::KeyDown(const QString& key) {
    return Canvas::KeyDown(key);
}

void PlotmarkCanvas::keyPressEvent(QKeyEvent* e) {
    const FailureWatch watch(*this);
    if (e->matches(QKeySequence::Undo)) {
        UndoZoom();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        Copy();
        e->accept();
        return;
    }
    Canvas::keyPressEvent(e);
}

void PlotmarkCanvas::UndoZoom() {
    const FailureWatch watch(*this);
    chart_->UndoLastZoom();
}

bool PlotmarkCanvas::Copy() {
    const FailureWatch watch(*this);
    chart_->Redraw();
    PicturePtr picture = chart_->RenderPicture();
    if (!picture) {
        // Logged while the watch is still alive, so its destructor picks the text up for
        // OnFailure.
        ChartErrors::Report(kNoPictureIsAvailable());
        return false;
    }
    QApplication::clipboard()->setImage(picture->Image());
    return true;
}
