// The floating panels' list: dark rows, the selection gradient, shadowed
// text, Backspace, and the dark edit field.

#include "widgets/controls/FWListbox.h"
#include "BarsFixture.h"
#include "runtime/mGraphics.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Renders the dark list into an image and checks rows, selection, text and handlers by pixel. The
// subclass makes the key handler public, so tests can send Backspace without real key events. The
// fixture sets two columns and rows of 20 pixels in a 200 by 100 list, then shows and opens it;
// row n therefore covers y 20n to 20n + 19, and the pixel positions in the tests rest on that.
class TestFWListbox : public FWListbox {
public:
    using FWListbox::HandleKeyDown;
};

struct FWListFixture : ::testing::Test {
    std::unique_ptr<TestFWListbox> list;
    QStringList log;

    void SetUp() override {
        list = std::make_unique<TestFWListbox>();
        list->SetColumnCount(2);
        list->SetDefaultRowHeight(20);
        list->resize(200, 100);
        list->OnOpen = [this] { log << "Open"; };
        list->OnKeyDown = [this](const QString&) {
            log << "KeyDown";
            return false;
        };
        list->show();
        QApplication::sendPostedEvents();
        list->OpenControl();
    }
    // A bar character separates the columns of a row, so "a|1" fills two cells.
    void Rows(const QStringList& texts) {
        for (const QString& t : texts) {
            list->AddRow(t.split(QLatin1Char('|')));
        }
    }
    // Whether any pixel of the row band of the column range has the colour.
    static bool Has(const QImage& img, int x0, int x1, int y0, int y1, quint32 colour) {
        // Both bounds are inclusive, so rows 0 to 3 are 0 to 79.
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (bars::Rgb(img, x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(FWListFixture, EmptyListIsDarkWithRowLines) {
    EXPECT_EQ(log, QStringList({"Open"}));
    const QImage img = list->RenderViewport();
    for (int row = 0; row < 4; ++row) {
        const int top = row * 20;
        EXPECT_EQ(bars::Rgb(img, 50, top + 5), FWListbox::kBackground) << row;
        // The separating line is the last pixel line of a row, here at top + 19.
        EXPECT_EQ(bars::Rgb(img, 150, top + 19), FWListbox::kRowLine) << row;
    }
    EXPECT_FALSE(Has(img, 0, 199, 0, 79, 0xFFFFFF));
}

TEST_F(FWListFixture, SelectedRowGradientLinesAndShadowedText) {
    Rows({"IIIIII|second", "IIIIII|other"});
    list->SetListIndex(0);
    const QImage img = list->RenderViewport();
    EXPECT_EQ(bars::Rgb(img, 150, 0), FWListbox::kSelectionLine);
    EXPECT_EQ(bars::Rgb(img, 150, 19), FWListbox::kSelectionLine);
    // The gradient runs down the row, so y 10 is step 10 of 20. X 195 is near the right side, away
    // from the text.
    EXPECT_EQ(bars::Rgb(img, 195, 10),
              mGraphics::GradientColor(10, 20, FWListbox::kSelectionStart, FWListbox::kSelectionEnd));
    EXPECT_EQ(bars::Rgb(img, 195, 30), FWListbox::kBackground);
    EXPECT_EQ(bars::Rgb(img, 195, 39), FWListbox::kRowLine);
    // White text with a black copy one pixel lower, on both kinds of row.
    for (int top : {0, 20}) {
        bool shadowBelowInk = false;
        // The search stops at top + 17, so the pixel below it is at most top + 18 and the row's
        // bottom line is not taken for a shadow. The background colour is ruled out too, since it
        // is dark itself.
        for (int y = top + 1; y < top + 18 && !shadowBelowInk; ++y) {
            for (int x = 0; x < 40 && !shadowBelowInk; ++x) {
                shadowBelowInk = bars::Rgb(img, x, y) == 0xFFFFFFu && qRed(img.pixel(x, y + 1)) < 0x40 &&
                                 bars::Rgb(img, x, y + 1) != FWListbox::kBackground;
            }
        }
        EXPECT_TRUE(shadowBelowInk) << top;
    }
}

TEST_F(FWListFixture, WindowPaintingHandlers) {
    Rows({"IIIIII|x"});
    // A true answer means the window has drawn the text and the list leaves it out; a false one,
    // as below, lets the list draw it.
    list->OnCellTextPaint = [](Graphics&, int, int, int, int) { return true; };
    QImage img = list->RenderViewport();
    EXPECT_FALSE(Has(img, 0, 199, 0, 19, 0xFFFFFF)) << "the window drew the text: none from the list";

    int asked = 0;
    list->OnCellTextPaint = [&](Graphics&, int, int, int, int) {
        ++asked;
        return false;
    };
    list->OnCellBackgroundPaint = [](Graphics& g, int row, int) {
        if (row == 0) {
            g.SetForeColor(quint32(0x00FF00));
            // The fill covers x 0 to 3 and y 5 to 8. Pixel (1, 6) lies inside it and (50, 5)
            // outside, where the dark background must remain.
            g.FillRect(0, 5, 4, 4);
        }
        return false;
    };
    img = list->RenderViewport();
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(Has(img, 0, 199, 0, 19, 0xFFFFFF));
    EXPECT_EQ(bars::Rgb(img, 1, 6), 0x00FF00u) << "drawn over the dark background";
    EXPECT_EQ(bars::Rgb(img, 50, 5), FWListbox::kBackground) << "a false answer keeps the dark look";
}

TEST_F(FWListFixture, LongTextEndsInAnEllipsis) {
    list->SetColumnWidths(QStringLiteral("60,140"));
    Rows({QStringLiteral("A very long cell text that cannot fit|b")});
    const QImage img = list->RenderViewport();
    // Column 1 starts at x 60. Its first three pixels stay free of white only if the long text
    // ends before them and the "b" begins further in.
    EXPECT_FALSE(Has(img, 60, 62, 0, 17, 0xFFFFFF)) << "the text stays in its column";
}

// Backspace acts on a single selected row: removing row 1 moves "c" up to index 1. With two rows
// selected it removes neither, and in both cases the list keeps the key from its OnKeyDown
// handler.
TEST_F(FWListFixture, BackspaceRemovesTheOneSelectedRow) {
    Rows({"a|1", "b|2", "c|3"});
    const QString backspace(QChar(8));
    list->SetListIndex(1);
    list->HandleKeyDown(backspace);
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Cell(1, 0), QStringLiteral("c"));
    // The selection type must change first, so that both rows can be selected together.
    list->SetSelectionType(ListBox::SelectionMultiple);
    list->SetSelected(0, true);
    list->SetSelected(1, true);
    ASSERT_EQ(list->SelCount(), 2);
    list->HandleKeyDown(backspace);
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_TRUE(log.filter("KeyDown").isEmpty()) << "keys do not reach the window";
}

TEST_F(FWListFixture, EditFieldIsDarkWithItsTextSelected) {
    Rows({"edit me|x"});
    list->EditCell(0, 0);
    ListBoxEditField* field = list->ActiveCell();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelText(), QStringLiteral("edit me"));
    const QPalette p = field->Widget()->palette();
    // QColor::rgb() carries the alpha in its top byte, so it is masked off before comparing with a
    // plain colour value.
    EXPECT_EQ(p.color(QPalette::Base).rgb() & 0xFFFFFF, FWListbox::kEditBackground);
    EXPECT_EQ(p.color(QPalette::Text).rgb() & 0xFFFFFF, FWListbox::kEditText);
}

} // namespace
