// Room for captions that do not fit: a window drawn for a smaller font makes
// room for its texts as it first shows, and keeps its look where they fit.

#include "TestSupport.h"
#include "TextFit.h"
#include "WindowLockNames.h"

#include "widgets/base/TextRoom.h"
#include "widgets/base/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace lock_names;

// Builds windows with controls at fixed pixel coordinates, shows them, and compares where the
// controls end up with where they were placed. The first test walks a table of layouts: each
// entry's build step fills a hash of named controls, and its check step reads the same hash once
// the window is on screen. The font is enlarged before the build and the window's size is recorded
// before the show, so that every difference measured is the room made on showing. The second test
// leaves the font alone and expects no geometry to change.
QLabel* Caption(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* label = new QLabel(text);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// Word wrap lets a text that is too long ask for more height at the same width, which is what the
// paragraph layout measures.
QLabel* Paragraph(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// This is the first pixel past the widget, one more than QRect::right() gives, so subtracting it
// from a neighbour's x yields the gap itself: a field at 184 after a label at 20 with width 160
// gives 4.
int RightOf(const QWidget* w) {
    return w->x() + w->width();
}
int BottomOf(const QWidget* w) {
    return w->y() + w->height();
}

const QString kLong = QStringLiteral("Delay between keyword lookups (seconds):");
const QString kWords = QStringLiteral(
    "Quorvane will wait a random number of seconds up to the number of seconds specified above before it "
    "looks the next keyword up.");

// A window laid out for the platform font, shown with captions 1.5 times
// larger (as a larger font or a longer language makes them).
struct Layout {
    // Passed to SCOPED_TRACE, so a failed expectation names the layout it came from.
    const char* name;
    std::function<void(Window&, QHash<QString, QWidget*>&)> build;
    // The hash is const here, so looking up a name that build never stored yields a null pointer
    // and adds no entry. The size is the window's own from before it was shown.
    std::function<void(Window&, const QHash<QString, QWidget*>&, QSize before)> check;
};

TEST(TextRoom, CaptionsGetTheRoomTheyNeedAndTheRestMovesAside) {
    const QList<Layout> layouts = {
        {"a caption pushes the field on its right",
         [](Window& w, QHash<QString, QWidget*>& c) {
             // A window of one fixed size takes the new size as its limits.
             w.MinWidth = w.MaxWidth = 440;
             w.MinHeight = w.MaxHeight = 280;
             w.ApplySizeLimits();
             // The label ends at 180 and the field starts at 184, which is the gap of 4 checked
             // later. The second field sits in a row of its own and must not be drawn into the
             // move.
             w.Place(c["label"] = Caption(kLong), 20, 20, 160, 22);
             w.Place(c["field"] = new QLineEdit, 184, 20, 44, 22);
             w.Place(c["below"] = new QLineEdit, 20, 60, 200, 22);
         },
         [](Window& w, const QHash<QString, QWidget*>& c, QSize before) {
             EXPECT_EQ(c["field"]->x() - RightOf(c["label"]), 4) << "the gap is kept";
             EXPECT_EQ(c["field"]->width(), 44) << "a narrow field moves, it does not shrink";
             // 228 is the field's right edge as placed, 184 + 44. In a window 440 wide that leaves
             // a margin of 212, and the window must widen by as much as the field moves.
             EXPECT_EQ(w.Width() - RightOf(c["field"]), before.width() - 228) << "the margin is kept";
             EXPECT_EQ(w.MinWidth, w.Width());
             EXPECT_EQ(w.MaxWidth, w.Width());
             EXPECT_EQ(w.Height(), 280);
             EXPECT_EQ(c["below"]->geometry(), QRect(20, 60, 200, 22));
         }},
        {"a right-aligned caption grows into the room on its left, then to its right",
         [](Window& w, QHash<QString, QWidget*>& c) {
             // Both captions end at 220, 4 short of their swatches. This one can grow leftwards
             // without meeting anything, so its right edge and its swatch stay put.
             w.Place(c["short"] = Caption(QStringLiteral("Row Text Color:"), Qt::AlignRight), 150, 20, 70, 22);
             w.Place(c["shortSwatch"] = new QLineEdit, 224, 20, 60, 22);
             w.Place(c["long"] = Caption(QStringLiteral("Table Sub Header Text Color:"), Qt::AlignRight), 100, 60, 120,
                     22);
             w.Place(c["longSwatch"] = new QLineEdit, 224, 60, 60, 22);
             // Starting at 20, this field marks the left margin at which the long caption has to
             // stop.
             w.Place(c["margin"] = new QLineEdit, 20, 100, 264, 22);
         },
         [](Window&, const QHash<QString, QWidget*>& c, QSize) {
             EXPECT_EQ(RightOf(c["short"]), 220);
             EXPECT_LT(c["short"]->x(), 150);
             EXPECT_EQ(c["shortSwatch"]->x(), 224);
             // Between the margin at 20 and the right edge at 220 there are 200 pixels. A caption
             // that fitted into them would never need to push its swatch, and the checks below
             // would prove nothing.
             ASSERT_GT(c["long"]->sizeHint().width(), 200) << "the case needs a caption longer than the room";
             EXPECT_EQ(c["long"]->x(), 20) << "never past the window's margin";
             EXPECT_EQ(c["longSwatch"]->x() - RightOf(c["long"]), 4);
         }},
        {"a paragraph grows down and moves its column down",
         [](Window& w, QHash<QString, QWidget*>& c) {
             w.Place(c["list"] = new QLineEdit, 20, 20, 150, 200);
             w.Place(c["note"] = Paragraph(kWords), 190, 20, 220, 44);
             w.Place(c["field"] = new QLineEdit, 190, 70, 220, 22);
             // Locked right and bottom, the button ends at 410 across and 264 down. In a window of
             // 440 by 280 its corner distances are 30 and 16, and these must survive the growth.
             w.Place(c["ok"] = new QPushButton(QStringLiteral("OK")), 330, 240, 80, 24, R | B);
         },
         [](Window& w, const QHash<QString, QWidget*>& c, QSize before) {
             const int grown = c["note"]->height() - 44;
             EXPECT_GT(grown, 0);
             // The field moves by exactly what the note gained, so the gap of 6 between 64 and 70
             // is kept.
             EXPECT_EQ(c["field"]->y(), 70 + grown);
             EXPECT_EQ(c["list"]->geometry(), QRect(20, 20, 150, 200)) << "the column beside it stays";
             EXPECT_EQ(w.Height() - BottomOf(c["ok"]), before.height() - 264) << "the button keeps its corner";
             EXPECT_EQ(w.Width() - RightOf(c["ok"]), before.width() - 410);
         }},
        {"a wide field gives up width to the caption before it",
         [](Window& w, QHash<QString, QWidget*>& c) {
             w.Place(c["label"] = Caption(QStringLiteral("Company Details:")), 20, 20, 100, 22);
             // Unlike the narrow field of the first layout, this one is 300 wide and locked on
             // both sides. Its right edge stays at 424: a label grown by 40 would leave it at 164
             // with a width of 260.
             w.Place(c["field"] = new QLineEdit, 124, 20, 300, 22, L | T | R);
         },
         [](Window& w, const QHash<QString, QWidget*>& c, QSize before) {
             EXPECT_EQ(c["field"]->x() - RightOf(c["label"]), 4);
             EXPECT_EQ(RightOf(c["field"]), 424);
             EXPECT_EQ(w.Width(), before.width());
         }},
        {"a control hidden on purpose is left alone",
         [](Window& w, QHash<QString, QWidget*>& c) {
             w.Place(c["hidden"] = Caption(kLong), 20, 20, 60, 22);
             // An explicit hide survives the showing of the parent, so the caption is still hidden
             // when room is made, although its text is far too long for 60 pixels.
             c["hidden"]->hide();
             w.Place(c["field"] = new QLineEdit, 84, 20, 100, 22);
         },
         [](Window& w, const QHash<QString, QWidget*>& c, QSize before) {
             EXPECT_EQ(c["hidden"]->geometry(), QRect(20, 20, 60, 22));
             EXPECT_EQ(c["field"]->geometry(), QRect(84, 20, 100, 22));
             EXPECT_EQ(w.Width(), before.width());
         }},
        {"pages of tabs and stacks grow their holder",
         [](Window& w, QHash<QString, QWidget*>& c) {
             auto* tabs = new QTabWidget;
             auto* first = new QWidget;
             auto* second = new QWidget;
             c["tabLabel"] = Caption(kLong);
             // The label goes straight into the page, not through Place, so its geometry is
             // relative to the page and it has no locks set here. The page is the second tab,
             // which is not the current one when the window shows.
             c["tabLabel"]->setParent(second);
             c["tabLabel"]->setGeometry(10, 10, 120, 22);
             tabs->addTab(first, QStringLiteral("One"));
             tabs->addTab(second, QStringLiteral("Two"));
             w.Place(c["tabs"] = tabs, 20, 20, 200, 120);
             auto* stack = new QStackedWidget;
             auto* page = new QWidget;
             c["pageLabel"] = Caption(kLong);
             c["pageLabel"]->setParent(page);
             c["pageLabel"]->setGeometry(10, 10, 120, 22);
             stack->addWidget(page);
             w.Place(c["stack"] = stack, 20, 160, 200, 60);
         },
         [](Window&, const QHash<QString, QWidget*>& c, QSize) {
             EXPECT_GE(c["tabLabel"]->width(), c["tabLabel"]->sizeHint().width()) << "a page not shown as well";
             // The holder must widen by just the label's gain: a label grown from 120 to 300 makes
             // the tabs 380 wide.
             EXPECT_EQ(c["tabs"]->width(), 200 + c["tabLabel"]->width() - 120);
             EXPECT_EQ(c["stack"]->width(), 200 + c["pageLabel"]->width() - 120);
         }},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        Window window;
        QFont larger = window.font();
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        window.setFont(larger);
        window.SetSize(440, 280);
        QHash<QString, QWidget*> controls;
        layout.build(window, controls);
        // Taken before show(), because afterwards the size would already include the added room.
        const QSize before(window.Width(), window.Height());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
        layout.check(window, controls, before);
        EXPECT_EQ(TextFit::Describe(TextFit::Sweep(&window)), QString());
        // The room stays when the user resizes the window.
        window.SetSize(window.Width() + 30, window.Height() + 20);
        EXPECT_EQ(TextFit::Describe(TextFit::Sweep(&window)), QString());
    }
}

TEST(TextRoom, AWindowWhoseTextsFitKeepsItsLook) {
    Window window;
    window.SetSize(440, 200);
    // Controls and places are matched by index, so both lists must keep the same order and length.
    QList<QWidget*> controls = {Caption(QStringLiteral("Name:")), new QLineEdit,
                                Paragraph(QStringLiteral("A short note.")), new QPushButton(QStringLiteral("OK"))};
    const QList<QRect> places = {{20, 20, 80, 22}, {104, 20, 200, 22}, {20, 60, 300, 40}, {340, 160, 80, 24}};
    for (int i = 0; i < controls.size(); ++i) {
        window.Place(controls[i], places[i].x(), places[i].y(), places[i].width(), places[i].height());
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, qvtest::kHangMs));
    EXPECT_EQ(QSize(window.Width(), window.Height()), QSize(440, 200));
    for (int i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->geometry(), places[i]);
    }
    EXPECT_EQ(TextRoom::Shortfall(controls[0]), QSize(0, 0));
}

} // namespace
