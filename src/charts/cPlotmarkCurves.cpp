// The chart's operations on its curves and nodes: adding, finding, reading,
// retitling and clearing; appearance, visibility, order and comments; the
// curves as text; and the axis operations by name.

#include "charts/cPlotmark.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
constexpr Charts::Color kRed = 0xFF0000;
constexpr Charts::Color kBlack = 0x000000;
constexpr int kClipboardLimit = 30000;
} // namespace

// Axes by name

QString cPlotmark::AXISGetText(int index) const {
    // Index 0 is the empty placeholder, so it is refused along with negative and too-large indexes
    // before the subscript.
    if (index < 1 || index > NumberOfAxes() || !Axis[size_t(index)]) {
        return QString();
    }
    return Axis[size_t(index)]->Text;
}

// An empty or unknown name changes nothing and reports nothing. The setter only stores the value;
// a caller who wants it on screen asks for the repaint.
void cPlotmark::AXISSetColour(const QString& name, Charts::Color colour) {
    if (!name.isEmpty()) {
        if (const cAxisPtr axis = GetAXIS(name)) {
            axis->AxisColour = colour;
        }
    }
}

// The value is stored even when show is false, so a hidden hair line already has its position when
// it is shown later.
void cPlotmark::AXISSetHairLine(const QString& name, bool show, double value) {
    if (!name.isEmpty()) {
        if (const cAxisPtr axis = GetAXIS(name)) {
            axis->ShowHairLine = show;
            axis->HairLineValue = value;
        }
    }
}

void cPlotmark::AXISMajorTickFormat(const QString& name, const QString& format) {
    if (!name.isEmpty()) {
        if (const cAxisPtr axis = GetAXIS(name)) {
            axis->MajorTickFormatSpec = format;
        }
    }
}

void cPlotmark::AXISSetMajorTickStrings(const QString& name, const QStringList& texts) {
    const cAxisPtr axis = GetAXIS(name);
    if (!axis) {
        return;
    }
    axis->MajorTickStrings = texts;
    // The texts and the interval count must change together. Five texts give 4 intervals; an empty
    // list gives -1, which the maximum raises to 0.
    axis->NumberMajorTicks = std::max(0, int(texts.size()) - 1);
}

// Finding curves

cCurve* cPlotmark::CurveAt(int index) const {
    // This check carries the methods that work by name: a failed lookup gives -1, which ends here
    // as nullptr, so they can pass the result on unchecked. The pointer returned is borrowed from
    // the Curve list, so don't hold it across ClearAllNodes.
    if (index < 1 || index > NumberOfCurves()) {
        return nullptr;
    }
    return Curve[size_t(index)].get();
}

// Names need not be unique, since AddCurve accepts duplicates; a later curve with the same name
// can then be reached by index but not by name.
int cPlotmark::GetCurveIndexFromCurveName(const QString& name) const {
    for (int i = 1; i <= NumberOfCurves(); ++i) {
        if (Curve[size_t(i)] && Curve[size_t(i)]->Text.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

cCurvePtr cPlotmark::GetCurve(const QString& name) const {
    const int i = GetCurveIndexFromCurveName(name);
    return i < 1 ? nullptr : Curve[size_t(i)];
}

// The colour matters only when a curve has to be made; an existing last curve keeps its own. The
// size test comes first so that back() is not called on an empty list.
int cPlotmark::LastCurveIndex(Charts::Color colour) {
    if (NumberOfCurves() < 1 || !Curve.back()) {
        AddCurve(std::make_shared<cCurve>(this, QStringLiteral("Untitled Curve"), colour));
    }
    return NumberOfCurves();
}

int cPlotmark::NamedCurveIndex(const QString& name) {
    int index = GetCurveIndexFromCurveName(name);
    if (index == -1) {
        AddCurve(std::make_shared<cCurve>(this, name, kBlack));
        // The first search found no match, so this one can only find the curve just added.
        index = GetCurveIndexFromCurveName(name);
    }
    return index;
}

// Adding curves and nodes

void cPlotmark::AddCurve(const cCurvePtr& curve) {
    if (!curve) {
        return;
    }
    // The push comes before the numbering because NumberOfCurves is the list size less one: with
    // two curves the size goes from 3 to 4 and the new curve gets idx 3. Its place at the end of
    // CurveDrawOrder means it is drawn last, over the earlier ones.
    Curve.push_back(curve);
    curve->idx = NumberOfCurves();
    CurveDrawOrder.push_back(curve->idx);
}

void cPlotmark::AddCurve(const QString& name) {
    AddCurve(std::make_shared<cCurve>(this, name, kBlack));
}

// The additions that clone a node end here, so the MaxNodes limit is applied in one place.
void cPlotmark::AddNode(int curveIndex, const cNodePtr& node) {
    cCurve* curve = CurveAt(curveIndex);
    if (!curve) {
        ChartErrors::Report(QStringLiteral("Could not add Node to curve as the specified curve was not present"));
        return;
    }
    if (!node) {
        ChartErrors::Report(QStringLiteral("Plotmark could not add the last Node as it was nil"));
        return;
    }
    curve->AddNode(node);
    // A MaxNodes of -1 means no limit. The new node goes in first: with a limit of 3, a fourth
    // node makes the count 4 and node 1 is then removed. At most one node is removed per call.
    if (curve->MaxNodes != -1 && curve->MaxNodes < curve->NodeCount()) {
        curve->DeleteNode(1);
    }
}

void cPlotmark::AddNode(int curveIndex, double x, double y) {
    cCurve* curve = CurveAt(curveIndex);
    if (!curve) {
        ChartErrors::Report(QStringLiteral("Could not add Node to curve as the specified curve was not present"));
        return;
    }
    // Cloning carries the look of the last node over to the new one; the lines below replace its
    // position and title before it joins the curve.
    cNodePtr node = curve->CloneLastNode();
    if (!node) {
        ChartErrors::Report(QStringLiteral("Plotmark could not add the last Node as it was empty"));
        return;
    }
    node->XValue = x;
    node->YValue = y;
    // The title is worked out before the node is added, hence the +1: on a curve with 4 nodes the
    // new one is titled "5".
    node->Text = QString::number(curve->NodeCount() + 1);
    AddNode(curveIndex, node);
}

void cPlotmark::AddNode(int curveIndex, const std::shared_ptr<Date>& date, double y) {
    cCurve* curve = CurveAt(curveIndex);
    if (!curve) {
        ChartErrors::Report(QStringLiteral("Could not add Node to curve as the specified curve was not present"));
        return;
    }
    // A missing date is ignored quietly, while a missing curve is reported above.
    if (!date) {
        return;
    }
    cNodePtr node = curve->CloneLastNode();
    if (!node) {
        ChartErrors::Report(QStringLiteral("Plotmark could not add the last Node as it was empty"));
        return;
    }
    // The position on the X axis is the date in seconds, so nodes added to the same curve by plain
    // x value line up with these only if they use seconds too.
    node->XValue = date->TotalSeconds();
    node->DateX = date;
    node->YValue = y;
    node->Text = date->LongDate();
    AddNode(curveIndex, node);
}

void cPlotmark::AddNode(double x, double y) {
    AddNode(LastCurveIndex(kRed), x, y);
}

void cPlotmark::AddNode(double y) {
    // The curve must exist before its nodes are counted, as the count for a missing curve is -1. A
    // curve just made gives x = 1; one with 4 nodes gives x = 5.
    const int index = LastCurveIndex(kRed);
    AddNode(index, double(CurveNodeCount(index) + 1), y);
}

void cPlotmark::AddNode(const std::shared_ptr<Date>& date, double y) {
    // Checked before LastCurveIndex, which would otherwise leave an empty "Untitled Curve" behind
    // for a null date.
    if (!date) {
        return;
    }
    AddNode(LastCurveIndex(kRed), date, y);
}

void cPlotmark::AddNode(const QString& curveName, double x, double y) {
    AddNode(NamedCurveIndex(curveName), x, y);
}

void cPlotmark::AddNode(double x, double y, const QString& nodeTitle) {
    const int index = LastCurveIndex(kRed);
    cCurve* curve = CurveAt(index);
    // This goes straight to the curve, past the chart's own AddNode, so nothing is cloned and
    // MaxNodes is not applied. The new node is therefore the last one, and NodeCount on the next
    // line is its index.
    curve->AddNode(std::make_shared<cNode>(x, y));
    NodeChangeTitle(nodeTitle, curve->NodeCount(), curve->idx);
}

// Unlike the plain AddNode, a missing curve is passed over without a report.
void cPlotmark::AddColouredNode(int curveIndex, double x, double y, Charts::Color colour) {
    cCurve* curve = CurveAt(curveIndex);
    if (!curve) {
        return;
    }
    cNodePtr node = curve->CloneLastNode();
    if (!node) {
        return;
    }
    node->Text = QString::number(curve->NodeCount() + 1);
    node->XValue = x;
    node->YValue = y;
    // Later nodes are cloned from this one, so the colour carries on to plain AddNode calls until
    // another colour is given.
    node->goForeColor = colour;
    AddNode(curveIndex, node);
}

void cPlotmark::AddColouredNode(double x, double y, Charts::Color colour) {
    AddColouredNode(LastCurveIndex(kBlack), x, y, colour);
}

void cPlotmark::AddColouredNode(const QString& curveName, double x, double y, Charts::Color colour) {
    AddColouredNode(NamedCurveIndex(curveName), x, y, colour);
}

void cPlotmark::AddColouredNode(double x, double y, Charts::Color colour, const QString& nodeTitle) {
    const int index = LastCurveIndex(kBlack);
    AddColouredNode(index, x, y, colour);
    // The count is read after the add because the limit may have dropped a node: on a full curve
    // with a limit of 3 the count is still 3, and node 3 is the new one. The given title replaces
    // the number set during the add.
    NodeChangeTitle(nodeTitle, CurveNodeCount(index), index);
}

// An unknown name makes the curve first. The default node takes its look from the curve's last
// node, so on a curve that already has nodes it follows the newest of them.
void cPlotmark::AddDefaultNode(const QString& curveName, double x, double y) {
    const int index = NamedCurveIndex(curveName);
    cCurve* curve = CurveAt(index);
    cNodePtr node = curve ? curve->CloneLastNode() : nullptr;
    if (!node) {
        ChartErrors::Report(QStringLiteral("Error adding default Node"));
        return;
    }
    node->XValue = x;
    node->YValue = y;
    node->Text = QStringLiteral("default");
    // Element 0 is replaced in place, outside the range 1 to NodeCount, so the node count and the
    // MaxNodes limit are not involved.
    curve->Node[0] = node;
}

// Reading nodes

cNodePtr cPlotmark::GetNode(int curveIndex, int nodeIndex) const {
    const cCurve* curve = CurveAt(curveIndex);
    // Node index 0 is let through on purpose of the range: it answers the default node, while a
    // negative index or one past NodeCount answers nullptr.
    if (!curve || nodeIndex < 0 || nodeIndex > curve->NodeCount()) {
        return nullptr;
    }
    return curve->Node[size_t(nodeIndex)];
}

cNodePtr cPlotmark::GetNode(const QString& curveName, int nodeIndex) const {
    return GetNode(GetCurveIndexFromCurveName(curveName), nodeIndex);
}

cNodePtr cPlotmark::CurveGetLastNode(int curveIndex) const {
    const cCurve* curve = CurveAt(curveIndex);
    // On a curve without nodes the count is 0, so this answers the default node at element 0
    // rather than nullptr. Check CurveNodeCount to tell the two apart.
    return curve ? curve->Node[size_t(curve->NodeCount())] : nullptr;
}

cNodePtr cPlotmark::CurveGetLastNode(const QString& curveName) const {
    return curveName.isEmpty() ? nullptr : CurveGetLastNode(GetCurveIndexFromCurveName(curveName));
}

// The clone is handed out without being added to the curve; pass it to AddNode to place it.
cNodePtr cPlotmark::NodeCloneLast(int curveIndex) {
    cCurve* curve = CurveAt(curveIndex);
    return curve ? curve->CloneLastNode() : nullptr;
}

// Index 0 retitles the default node. A curve or node out of range is ignored.
void cPlotmark::NodeChangeTitle(const QString& nodeTitle, int nodeIndex, int curveIndex) {
    if (const cNodePtr node = GetNode(curveIndex, nodeIndex)) {
        node->Text = nodeTitle;
    }
}

int cPlotmark::CurveNodeCount(int curveIndex) const {
    const cCurve* curve = CurveAt(curveIndex);
    // -1 means there is no such curve, 0 that the curve is there but empty.
    return curve ? curve->NodeCount() : -1;
}

int cPlotmark::CurveNodeCount(const QString& curveName) const {
    return CurveNodeCount(GetCurveIndexFromCurveName(curveName));
}

// Clearing

void cPlotmark::ClearAllNodes() {
    // The curves are emptied before they leave the list, because other holders of a shared curve
    // pointer may keep it alive.
    for (size_t i = 1; i < Curve.size(); ++i) {
        if (Curve[i]) {
            Curve[i]->ClearAllNodes();
        }
    }
    // Each list shrinks to its placeholder rather than to nothing, so NumberOfCurves is 0 and the
    // next curve added gets index 1.
    Curve.assign(1, nullptr);
    CurveDrawOrder.assign(1, 0);
    CurveSeparator.assign(1, nullptr);
    AxesAutoSize(true);
}

// The curve stays in the list with its index, name and place in the draw order; only its nodes go.
void cPlotmark::CurveClearAllNodes(int curveIndex) {
    if (cCurve* curve = CurveAt(curveIndex)) {
        curve->ClearAllNodes();
        Redraw();
    }
}

void cPlotmark::CurveClearAllNodes(const QString& curveName) {
    CurveClearAllNodes(GetCurveIndexFromCurveName(curveName));
}

void cPlotmark::ClearAllVisibleNodes() {
    for (int i = 1; i <= NumberOfCurves(); ++i) {
        if (Curve[size_t(i)] && Curve[size_t(i)]->Visible) {
            // Each visible curve asks for its own repaint, so three of them make three requests.
            // Hidden curves keep their nodes.
            CurveClearAllNodes(i);
        }
    }
}

cCurveSeparatorPtr cPlotmark::AddCurveSeparator(const cCurvePtr& curve1, const cCurvePtr& curve2) {
    // Both curves must be given, but they are not checked for being in this chart's list.
    if (!curve1 || !curve2) {
        return nullptr;
    }
    auto separator = std::make_shared<cCurveSeparator>(0, 1, 2, 1);
    separator->Curve1 = curve1;
    separator->Curve2 = curve2;
    separator->BaseGP = this;
    CurveSeparator.push_back(separator);
    return separator;
}

// Appearance, visibility, order and comments

void cPlotmark::CurveChangeAllNodeSize(int curveIndex, int width, int height) {
    // Changes to node size, shape, text size and font end in ChartResized rather than Redraw, so
    // the layout is worked out again.
    if (cCurve* curve = CurveAt(curveIndex)) {
        curve->ChangeSizeAllNodes(width, height);
        ChartResized();
    }
}

void cPlotmark::CurveChangeShapeAllNodes(int curveIndex, const QString& shape, const goPolygonPtr& polygon) {
    cCurve* curve = CurveAt(curveIndex);
    // Either a shape name or a polygon is enough; with neither, the nodes and the layout are left
    // alone.
    if (curve && (!shape.isEmpty() || polygon)) {
        curve->ChangeShapeAllNodes(shape, polygon);
        ChartResized();
    }
}

void cPlotmark::CurveChangeTextSizeAllNodes(int curveIndex, int size) {
    cCurve* curve = CurveAt(curveIndex);
    // A size of 0 is accepted; a negative one leaves the nodes as they are.
    if (curve && size >= 0) {
        curve->ChangeTextSizeAllNodes(size);
        ChartResized();
    }
}

void cPlotmark::CurveChangeTextFontAllNodes(int curveIndex, const QString& font) {
    cCurve* curve = CurveAt(curveIndex);
    if (curve && !font.isEmpty()) {
        curve->ChangeTextFontAllNodes(font);
        ChartResized();
    }
}

void cPlotmark::CurveShowErrorBars(int curveIndex, bool show) {
    if (cCurve* curve = CurveAt(curveIndex)) {
        // The flag is set before ShowErrors so that the call works with the new state.
        curve->NodesShowErrorBars = show;
        curve->ShowErrors();
        Redraw();
    }
}

void cPlotmark::CurveChangeColourAllNodes(const QString& curveName, Charts::Color colour) {
    if (cCurve* curve = CurveAt(GetCurveIndexFromCurveName(curveName))) {
        curve->ChangeColourAllNodes(colour);
    }
    // The repaint is requested even when no curve has the name.
    Redraw();
}

// This sets the curve's own colour and leaves its nodes as they are; CurveChangeColourAllNodes is
// the one for the nodes. No repaint is requested here.
void cPlotmark::CurveColour(const QString& curveName, Charts::Color colour) {
    if (cCurve* curve = CurveAt(GetCurveIndexFromCurveName(curveName))) {
        curve->goForeColor = colour;
    }
}

void cPlotmark::CurveFillAreaUnderLine(int curveIndex, bool fill) {
    if (cCurve* curve = CurveAt(curveIndex)) {
        curve->FillAreaUnderCurve = fill;
    }
}

void cPlotmark::CurveFillAreaUnderLine(const QString& curveName, bool fill) {
    CurveFillAreaUnderLine(GetCurveIndexFromCurveName(curveName), fill);
}

void cPlotmark::CurveShowLineBestFit(int curveIndex, bool show) {
    cCurve* curve = CurveAt(curveIndex);
    // A hidden curve ignores the request in both directions, so make it visible before switching
    // its line on or off.
    if (curve && curve->Visible) {
        curve->ShowLineBestFit = show;
    }
}

void cPlotmark::CurveShowLineBestFit(const QString& curveName, bool show) {
    CurveShowLineBestFit(GetCurveIndexFromCurveName(curveName), show);
}

// No repaint is requested, which lets a caller switch many curves and then call Redraw once.
void cPlotmark::CurveSetVisible(int curveIndex, bool visible) {
    if (cCurve* curve = CurveAt(curveIndex)) {
        curve->Visible = visible;
    }
}

void cPlotmark::CurveSetVisible(const QString& curveName, bool visible) {
    CurveSetVisible(GetCurveIndexFromCurveName(curveName), visible);
}

void cPlotmark::HideAllCurves() {
    for (int i = 1; i <= NumberOfCurves(); ++i) {
        CurveSetVisible(i, false);
    }
}

void cPlotmark::HideAllCurvesExcept(const QString& curveName) {
    HideAllCurves();
    // Hiding comes first, then one curve is shown again. An unknown name leaves every curve
    // hidden, and among curves of the same name the one with the lowest index is shown.
    CurveSetVisible(GetCurveIndexFromCurveName(curveName), true);
}

// The flag is not read; the curve is sorted whatever its value.
void cPlotmark::CurveSort(int curveIndex, bool) {
    if (cCurve* curve = CurveAt(curveIndex)) {
        curve->Sort();
        Redraw();
    }
}

void cPlotmark::CurveSort(const QString& curveName, bool flag) {
    CurveSort(GetCurveIndexFromCurveName(curveName), flag);
}

void cPlotmark::CurveChangeComment(const QString& curveName, const QString& comment) {
    if (cCurve* curve = CurveAt(GetCurveIndexFromCurveName(curveName))) {
        curve->Comment = comment;
    }
}

void cPlotmark::CurveAppendComment(const QString& curveName, const QString& text) {
    if (cCurve* curve = CurveAt(GetCurveIndexFromCurveName(curveName))) {
        // The text is joined on directly, so a caller who wants a space or line break between
        // entries must include it.
        curve->Comment += text;
    }
}

// A missing curve and a curve without a comment both give an empty string.
QString cPlotmark::CurveGetComment(int curveIndex) const {
    const cCurve* curve = CurveAt(curveIndex);
    return curve ? curve->Comment : QString();
}

QString cPlotmark::CurveGetComment(const QString& curveName) const {
    return curveName.isEmpty() ? QString() : CurveGetComment(GetCurveIndexFromCurveName(curveName));
}

// The curves as text

namespace {
const QString kWhole = QStringLiteral("################");
const QString kTwoDecimals = QStringLiteral("################.00");

// X is formatted with the whole-number pattern and Y with the two-decimal one. The separator
// follows each point, the last one included.
QString PointText(const cNode& node, const QString& separator) {
    return Charts::FormatNumber(node.XValue, kWhole) + QStringLiteral(", ") +
           Charts::FormatNumber(node.YValue, kTwoDecimals) + separator;
}

bool PutOnClipboard(const QString& text) {
    // The length is counted in QChar units: 29,999 pass and 30,000 are refused. A refusal leaves
    // the clipboard's present content in place.
    if (text.size() >= kClipboardLimit) {
        ChartErrors::Report(QStringLiteral("Too much text to add to clipboard"));
        return false;
    }
    QGuiApplication::clipboard()->setText(text);
    return true;
}
} // namespace

QString cPlotmark::CurveAllText(bool visibleOnly) {
    QString text;
    bool first = true;
    for (int i = 1; i <= NumberOfCurves(); ++i) {
        cCurve* curve = CurveAt(i);
        if (!curve || (visibleOnly && !curve->Visible)) {
            continue;
        }
        // The means and maxima written at the end of the line are read from the curve's fields, so
        // they are refreshed first.
        curve->UpdateStats();
        // A flag is used instead of testing for index 1, because curve 1 may be hidden and
        // skipped. The carriage return thus stands between lines, with none at the start or the
        // end.
        if (!first) {
            text += QLatin1Char('\r');
        }
        first = false;
        text += curve->Text + QStringLiteral(": ");
        // Counting from 1 leaves out the default node at element 0. A curve without nodes still
        // gets its line, with its name and NodeCount=0.
        for (int j = 1; j <= curve->NodeCount(); ++j) {
            if (const cNodePtr& node = curve->Node[size_t(j)]) {
                text += PointText(*node, QStringLiteral("; "));
            }
        }
        text += QStringLiteral(" (NodeCount=") + QString::number(curve->NodeCount()) + QStringLiteral(", MeanX=") +
                Charts::Str(curve->MeanX) + QStringLiteral(", MeanY=") + Charts::Str(curve->MeanY) +
                QStringLiteral(", MaxX=") + Charts::Str(curve->MaxXValue) + QStringLiteral(", MaxY=") +
                Charts::Str(curve->MaxYValue) + QLatin1Char(')');
    }
    return text;
}

QString cPlotmark::CurveText(int curveIndex) const {
    const cCurve* curve = CurveAt(curveIndex);
    // The empty answer covers both a missing curve and one without nodes; CurveCopyToClipboard
    // relies on it to know there is nothing to copy.
    if (!curve || curve->NodeCount() <= 0) {
        return QString();
    }
    // The curve's name forms the first line, before the points.
    QString text = curve->Text + QLatin1Char('\r');
    for (int j = 1; j <= curve->NodeCount(); ++j) {
        if (const cNodePtr& node = curve->Node[size_t(j)]) {
            text += PointText(*node, QStringLiteral("\r"));
        }
    }
    return text;
}

bool cPlotmark::CurveCopyAllToClipboard(bool visibleOnly) {
    // With no curve to list, the text is empty but still passes the limit, so the clipboard's text
    // is replaced by an empty one and the answer is true.
    return PutOnClipboard(CurveAllText(visibleOnly));
}

bool cPlotmark::CurveCopyToClipboard(int curveIndex) {
    const QString text = CurveText(curveIndex);
    // Empty text stops here, before the clipboard is touched, and the answer is false.
    return !text.isEmpty() && PutOnClipboard(text);
}

bool cPlotmark::CurveCopyToClipboard(const QString& curveName) {
    return CurveCopyToClipboard(GetCurveIndexFromCurveName(curveName));
}

void cPlotmark::CurveCalcSums(int curveIndex) {
    // A negative index, as a failed name lookup gives, is ignored quietly. Index 0 and an index
    // past the last curve are each reported with their own message.
    if (curveIndex < 0) {
        return;
    }
    if (curveIndex == 0) {
        ChartErrors::Report(QStringLiteral("Error. nilObjectException"));
        return;
    }
    cCurve* curve = CurveAt(curveIndex);
    if (!curve) {
        ChartErrors::Report(QStringLiteral("Error. OutOfBoundsException"));
        return;
    }
    curve->CalcSums();
}

void cPlotmark::CurveCalcSums(const QString& curveName) {
    const int index = GetCurveIndexFromCurveName(curveName);
    // An unknown name gives -1 and ends here without a report.
    if (index >= 1) {
        CurveCalcSums(index);
    }
}
