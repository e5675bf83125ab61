// What a screen reader hears of each drawn control is what the control
// paints: every window of the program is opened in turn, each drawn button
// and bar painted into a recording context, and the texts drawn in each of its
// parts compared with the part's accessible name; two parts of a window share
// a name only when they paint the same caption.

#include "AccessFixture.h"
#include "EveryWindow.h"

#include "widgets/accessibility/DrawnParts.h"
#include "widgets/base/Canvas.h"

#include <QAccessible>

namespace {

// The texts a paint draws and where, captured as it draws them.
class TextRecorder : public GraphicsVectorTarget {
public:
    struct Drawn {
        QString text;
        QPointF baseline;
    };
    QList<Drawn> drawn;

    void FillPath(const QPainterPath&, const QColor&, const QRect&) override {}
    void StrokePath(const QPainterPath&, const QColor&, double, const QRect&) override {}
    void Text(const QString& text, const QPointF& baseline, double, const TextStyle&, const QColor&,
              const QRect&) override {
        if (!text.trimmed().isEmpty()) {
            drawn.append({text.trimmed(), baseline});
        }
    }
    void Image(const QImage&, const QRectF&, const QRect&) override {}
};

// A canvas's Paint, reached as its own paint event reaches it.
struct PaintOf : Canvas {
    static void Into(Canvas* canvas, Graphics& g) {
        void (Canvas::*paint)(Graphics&) = &PaintOf::Paint;
        (canvas->*paint)(g);
    }
};

// What the control paints in each of its parts (texts left to right).
QStringList PaintedPerPart(QWidget* control, const QList<DrawnPart>& parts) {
    auto* canvas = qobject_cast<Canvas*>(control);
    if (!canvas || control->width() <= 0 || control->height() <= 0) {
        return {};
    }
    TextRecorder recorder;
    {
        Graphics g(&recorder, control->width(), control->height());
        PaintOf::Into(canvas, g);
        g.Flush();
    }
    QStringList painted;
    for (const DrawnPart& part : parts) {
        QList<TextRecorder::Drawn> inside;
        // A text belongs to the part its start lies in: across a part as tall
        // as its control, within a shorter one (a pane's message or button).
        const bool wholeHeight = part.rect.top() <= 0 && part.rect.bottom() >= control->height() - 1;
        for (const TextRecorder::Drawn& d : recorder.drawn) {
            const int y = wholeHeight ? part.rect.center().y() : int(d.baseline.y()) - 1;
            if (part.rect.contains(QPoint(int(d.baseline.x()) + 1, y))) {
                inside << d;
            }
        }
        std::sort(inside.begin(), inside.end(),
                  [](const auto& a, const auto& b) { return a.baseline.x() < b.baseline.x(); });
        QStringList texts;
        for (const TextRecorder::Drawn& d : inside) {
            if (!texts.contains(d.text)) { // an engraved caption is drawn twice
                texts << d.text;
            }
        }
        painted << texts.join(QLatin1Char(' '));
    }
    return painted;
}

class PaintedNames : public AccessFixture {
protected:
    struct Heard {
        QString name;
        QString painted;
        QString where;
    };

    // Every drawn control of the open windows: its parts' names against what they paint.
    void LookAtOpenWindows(const QString& what) {
        qvtest::Pump(10);
        for (Window* w : Window::AllWindows()) {
            if (!w->isVisible()) {
                continue;
            }
            QList<Heard> heard;
            const QList<QWidget*> all = w->findChildren<QWidget*>();
            for (QWidget* control : all) {
                if (!control->isVisibleTo(w) || !DrawnParts::Known(control)) {
                    continue;
                }
                const QList<DrawnPart> parts = DrawnParts::Of(control);
                const QStringList painted = PaintedPerPart(control, parts);
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
                ASSERT_NE(face, nullptr);
                const bool bar = DrawnParts::IsBar(control);
                for (int i = 0; i < parts.size() && i < painted.size(); ++i) {
                    const QString name = (bar ? face->child(i) : face)->text(QAccessible::Name).trimmed();
                    const QString where =
                        QStringLiteral("%1: %2 %3 part %4")
                            .arg(what, w->windowTitle(), QString::fromLatin1(control->metaObject()->className()))
                            .arg(i);
                    // A single character drawn alone (an "X" on a delete button) is a
                    // picture, which the name says in words.
                    if (painted[i].size() > 1) {
                        EXPECT_EQ(name.toStdString(), painted[i].toStdString()) << where.toStdString();
                    }
                    if (parts[i].role != QAccessible::StaticText && parts[i].role != QAccessible::ColumnHeader) {
                        heard.append({name, painted[i], where});
                    }
                }
            }
            for (qsizetype i = 0; i < heard.size(); ++i) {
                for (qsizetype j = i + 1; j < heard.size(); ++j) {
                    if (heard[i].name.compare(heard[j].name, Qt::CaseInsensitive) == 0) {
                        EXPECT_TRUE(!heard[i].painted.isEmpty() && heard[i].painted == heard[j].painted)
                            << "\"" << heard[i].name.toStdString() << "\": " << heard[i].where.toStdString() << " and "
                            << heard[j].where.toStdString();
                    }
                }
            }
        }
    }
};

} // namespace

TEST_F(PaintedNames, EveryDrawnControlIsReadAsItPaints) {
    WNDMain* main = OpenSeeded();
    AddEngines();
    LookAtOpenWindows(QStringLiteral("main, table"));
    main->_ViewShowGraph_Action();
    LookAtOpenWindows(QStringLiteral("main, graph"));
    main->_ViewShowTable_Action();

    const qvtest::WindowOpeners windows =
        qvtest::EveryWindow([this] { WNDCheckRank::Get()->ShowMe(WNDMain::Peek(), alpha); }, alpha);
    OverEveryWindow(windows, main, [this](const QString& what) { LookAtOpenWindows(what); });
}
