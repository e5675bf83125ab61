// The clipped-text measure the window sweeps use: it must flag a text that
// does not fit its control and pass one that does, for each kind of control.
#include "TextFit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolBar>

namespace {

// One control and the verdict expected for it. make builds the control as a child of the window it
// is given, which owns and deletes it, and sizes it from the text's width and line height in
// pixels.
struct FitCase {
    const char* name;
    std::function<QWidget*(QWidget* parent, int textWidth, int lineHeight)> make;
    bool fits;
};

TEST(TextFit, FlagsEachKindOfControlOnlyWhenItsTextDoesNotFit) {
    // Six words, so the same text can wrap in a label and be split into six tool bar buttons.
    const QString text = QStringLiteral("Use The Most Powerful Domain Manager");
    const QList<FitCase> cases = {
        {"label with room",
         [&](QWidget* p, int w, int h) {
             auto* l = new QLabel(text, p);
             l->setGeometry(0, 0, w + 2, h + 2);
             return l;
         },
         true},
        {"label too narrow",
         [&](QWidget* p, int w, int h) {
             auto* l = new QLabel(text, p);
             // Ten pixels short in width with height to spare, so only the width can get it
             // flagged.
             l->setGeometry(0, 0, w - 10, h + 2);
             return l;
         },
         false},
        {"label too short",
         [&](QWidget* p, int w, int h) {
             auto* l = new QLabel(text, p);
             // The reverse: the width is enough and the height is four pixels under one line.
             l->setGeometry(0, 0, w + 2, h - 4);
             return l;
         },
         false},
        {"wrapped label, two lines of room",
         [&](QWidget* p, int w, int h) {
             auto* l = new QLabel(text, p);
             l->setWordWrap(true);
             l->setGeometry(0, 0, w * 2 / 3, h * 2 + 4);
             return l;
         },
         true},
        {"wrapped label, one line of room",
         [&](QWidget* p, int w, int h) {
             auto* l = new QLabel(text, p);
             l->setWordWrap(true);
             // The same width as above, so the wrap is the same, but the second line has no room.
             l->setGeometry(0, 0, w * 2 / 3, h + 2);
             return l;
         },
         false},
        {"rich label too narrow",
         [&](QWidget* p, int w, int h) {
             // The tags are part of the label's text but are not drawn, so what counts here is the
             // width of the rendered bold words.
             auto* l = new QLabel(QStringLiteral("<b>%1</b>").arg(text), p);
             l->setGeometry(0, 0, w - 10, h + 4);
             return l;
         },
         false},
        {"elided label with its tool-tip",
         [&](QWidget* p, int w, int h) {
             auto* l = new QLabel(p);
             l->setText(l->fontMetrics().elidedText(text, Qt::ElideRight, w / 2));
             // The text is already cut to half its width and so fits the label. The full wording
             // stays reachable in the tool-tip, and this deliberate shortening has to pass.
             l->setToolTip(text);
             l->setGeometry(0, 0, w / 2, h + 2);
             return l;
         },
         true},
        {"button with room",
         [&](QWidget* p, int w, int h) {
             auto* b = new QPushButton(text, p);
             b->setGeometry(0, 0, w + 40, h + 12);
             return b;
         },
         true},
        {"button too narrow",
         [&](QWidget* p, int w, int h) {
             auto* b = new QPushButton(text, p);
             // As wide as the bare text, which leaves nothing for the button's own border and
             // padding.
             b->setGeometry(0, 0, w, h + 12);
             return b;
         },
         false},
        {"check box too narrow",
         [&](QWidget* p, int w, int h) {
             auto* b = new QCheckBox(text, p);
             // The indicator and the gap after it take part of this width, so the text gets less
             // than it needs.
             b->setGeometry(0, 0, w, h + 4);
             return b;
         },
         false},
        {"check box with room",
         [&](QWidget* p, int w, int h) {
             auto* b = new QCheckBox(text, p);
             b->setGeometry(0, 0, w + 40, h + 4);
             return b;
         },
         true},
        {"radio button too narrow",
         [&](QWidget* p, int w, int h) {
             auto* b = new QRadioButton(text, p);
             b->setGeometry(0, 0, w, h + 4);
             return b;
         },
         false},
        {"group title too wide",
         [&](QWidget* p, int w, int) {
             auto* g = new QGroupBox(text, p);
             g->setGeometry(0, 0, w / 2, 80);
             return g;
         },
         false},
        {"tool bar with room for every button",
         [&](QWidget* p, int, int) {
             auto* bar = new QToolBar(p);
             for (const QString& name : text.split(QLatin1Char(' '))) {
                 bar->addAction(name);
             }
             // The style decides how wide the buttons are, so the size comes from the bar's own
             // hint, not from the text's width.
             bar->setGeometry(0, 0, bar->sizeHint().width() + 20, bar->sizeHint().height());
             return bar;
         },
         true},
        {"tool bar hiding buttons behind its arrow",
         [&](QWidget* p, int, int) {
             auto* bar = new QToolBar(p);
             for (const QString& name : text.split(QLatin1Char(' '))) {
                 bar->addAction(name);
             }
             // At half its hint the bar can't show all six buttons and moves the rest into its
             // extension menu. Their texts aren't clipped, but they are out of sight, which counts
             // as not fitting.
             bar->setGeometry(0, 0, bar->sizeHint().width() / 2, bar->sizeHint().height());
             return bar;
         },
         false},
        {"group title with room",
         [&](QWidget* p, int w, int) {
             auto* g = new QGroupBox(text, p);
             g->setGeometry(0, 0, w + 40, 80);
             return g;
         },
         true},
    };
    for (const FitCase& c : cases) {
        QWidget window;
        window.resize(1000, 300);
        // Sizes follow from the font in use, so the cases hold whatever font the machine has.
        const QFontMetrics fm(window.font());
        QWidget* control = c.make(&window, fm.horizontalAdvance(text), fm.height());
        // Children made before this call become visible with the window. It has to come before
        // measuring, because the sweep skips hidden controls.
        window.show();
        const auto overflow = TextFit::Measure(control);
        EXPECT_EQ(!overflow.has_value(), c.fits)
            << c.name << (overflow ? " " + TextFit::Describe({*overflow}).toStdString() : "");
        // The control is the only one placed in the window, so the sweep must reach the same
        // verdict as measuring it directly.
        const QList<TextFit::Overflow> swept = TextFit::Sweep(&window);
        EXPECT_EQ(swept.isEmpty(), c.fits) << c.name;
    }
}

TEST(TextFit, SweepSkipsHiddenControlsAndNamesTheOnesItFlags) {
    QWidget window;
    window.resize(400, 200);
    auto* hidden = new QLabel(QStringLiteral("A long text on a hidden pane"), &window);
    hidden->setGeometry(0, 0, 20, 20);
    // An explicit hide survives the window's show. At 20 pixels wide this label would otherwise be
    // flagged.
    hidden->hide();
    auto* shown = new QLabel(QStringLiteral("A long text shown"), &window);
    shown->setObjectName(QStringLiteral("heading"));
    shown->setGeometry(0, 40, 20, 30);
    // A larger font than the control was sized for is what the 1.25x sweep feeds.
    auto* grown = new QPushButton(QStringLiteral("Import"), &window);
    const QFontMetrics fm(grown->font());
    grown->setGeometry(0, 100, fm.horizontalAdvance(QStringLiteral("Import")) + 24, fm.height() + 10);
    window.show();
    // It fits at the normal font, so a later flag can only come from the font change.
    EXPECT_FALSE(TextFit::Measure(grown).has_value());
    QFont big = grown->font();
    // From 9 points to 18, for example. No layout manages the button, so it keeps its size while
    // its text grows.
    big.setPointSizeF(big.pointSizeF() * 2);
    grown->setFont(big);

    const QList<TextFit::Overflow> found = TextFit::Sweep(&window);
    ASSERT_EQ(found.size(), 2) << TextFit::Describe(found).toStdString();
    const QString described = TextFit::Describe(found);
    // A description gives the class, then # and the object name where one is set, then the text in
    // quotes. The button below has no name, so its # part is absent.
    EXPECT_TRUE(described.contains(QStringLiteral("QLabel#heading \"A long text shown\""))) << described.toStdString();
    EXPECT_TRUE(described.contains(QStringLiteral("QPushButton \"Import\""))) << described.toStdString();
    EXPECT_FALSE(described.contains(QStringLiteral("hidden pane")));
}

// Captions and the fields they name, as a window lays them out: a caption
// set apart from its field below, or off the level of the field beside it,
// is found; close and level ones, and captions without a field, pass.
TEST(TextFit, CaptionGapsFindCaptionsSetApartFromTheirFields) {
    struct Case {
        const char* name;
        QRect caption;
        QRect field;
        bool tallField; // a field of several lines
        bool apart;
    };
    // Rectangles are x, y, width, height. In the first case the caption ends at 40 and the field
    // starts at 45, a gap of 5; pushed down to 59 the gap is 19. Beside a one-line field the
    // middles count: 30 against 30 is level, while a caption 36 high has its middle at 38. Beside
    // a tall field the tops count: 44 against 44 passes, 100 against 44 does not.
    const Case cases[] = {
        {"above, close", {20, 20, 136, 20}, {19, 45, 396, 107}, true, false},
        {"above, the field pushed down", {20, 20, 136, 20}, {19, 59, 396, 107}, true, true},
        {"beside, level", {20, 20, 80, 20}, {104, 19, 200, 22}, false, false},
        {"beside, the caption grown taller", {20, 20, 80, 36}, {104, 19, 200, 22}, false, true},
        {"beside a tall field, level with its top", {20, 44, 116, 22}, {140, 44, 376, 150}, true, false},
        {"beside a tall field, halfway down", {20, 100, 116, 22}, {140, 44, 376, 150}, true, true},
        {"no field in its column", {20, 20, 136, 20}, {300, 120, 200, 22}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(600, 300);
        auto* caption = new QLabel(QStringLiteral("Report &Recipient:"), &window);
        caption->setGeometry(c.caption);
        // The two editors are unrelated pointer types, so one arm is cast to QWidget* for the
        // conditional to compile.
        QWidget* field = c.tallField ? static_cast<QWidget*>(new QTextEdit(&window)) : new QLineEdit(&window);
        field->setGeometry(c.field);
        // Not captions: a sentence and a heading without a colon.
        (new QLabel(QStringLiteral("A note."), &window))->setGeometry(c.caption.left(), 250, 100, 20);
        window.show();
        const QStringList found = TextFit::CaptionGaps(&window);
        EXPECT_EQ(!found.isEmpty(), c.apart) << found.join(QLatin1Char('\n')).toStdString();
        // A failed EXPECT does not stop the test, and front() must not be called on an empty list.
        if (c.apart && !found.isEmpty()) {
            // The caption is reported with its mnemonic ampersand, as it was set.
            EXPECT_TRUE(found.front().contains(QStringLiteral("Report &Recipient:"))) << found.front().toStdString();
        }
    }
}

// The controls placed in a window: one reaching past its edge or overlapping
// another is found; a list and the button bar under it may share a border,
// and a hidden control is left out.
TEST(TextFit, LaidOutApartFindsControlsPastTheEdgeOrOverEachOther) {
    struct Case {
        const char* name;
        QRect status;
        bool apart;
    };
    // The window is 492 high and the button spans 400 to 424. A status at 452, 36 high, ends at
    // 488 and fits; at 460, 45 high, it ends at 505, past the edge; at 405 it runs across the
    // button. The list's last pixel row is 319, so a label starting there overlaps it by that one
    // row, which is allowed.
    const Case cases[] = {
        {"inside, clear of the others", {20, 452, 398, 36}, false},
        {"past the bottom edge", {20, 460, 398, 45}, true},
        {"over the button", {20, 405, 398, 36}, true},
        {"sharing the list's border", {20, 319, 45, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(438, 492);
        (new QListWidget(&window))->setGeometry(20, 20, 160, 300);
        (new QPushButton(QStringLiteral("Stop"), &window))->setGeometry(352, 400, 66, 24);
        auto* hidden = new QLabel(QStringLiteral("Hidden"), &window);
        // Larger than the window and lying over everything in it: if hidden controls counted, the
        // two passing cases would fail.
        hidden->setGeometry(0, 0, 600, 600);
        hidden->hide();
        (new QLabel(QStringLiteral("Authentication failed."), &window))->setGeometry(c.status);
        window.show();
        const QStringList found = TextFit::LaidOutApart(&window);
        EXPECT_EQ(!found.isEmpty(), c.apart) << found.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
