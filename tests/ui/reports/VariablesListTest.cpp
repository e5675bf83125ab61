/*
 * Drives cLSTVariables through its public calls, simulated clicks and keys, and a rendered
 * picture. Each test builds its own list, calls OpenControl to get the two header rows, adds
 * variables with AddToHeader and reads them back by index, so the expected indices follow from
 * where each add lands. The editing test checks the finishing rules on their own first, then sees
 * the same rules applied to a cell once EndEditing(true) commits it.
 */
#include "TestSupport.h"
#include "prefs/Preferences.h"
#include "ui/reports/cLSTVariables.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The report variables' list control: rows under their headers, the editing
// rules for names and values, the header rows' colour.

namespace {

class VariablesListTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::TestSetup(); }
};

} // namespace

TEST_F(VariablesListTest, ListPlacesRowsUnderTheirHeaders) {
    cLSTVariables list;
    list.resize(300, 200);
    list.OpenControl();
    ASSERT_EQ(list.ListCount(), 2);
    // Headers are matched without regard to case, so "built in" lands under "Built In". "Client"
    // has no header row: its variable goes to the end and no header is made for it.
    list.AddToHeader(QStringLiteral("built in"), QStringLiteral("(%URL%)"), QStringLiteral("example.com"));
    list.AddToHeader(QStringLiteral("Custom"), QStringLiteral("(%-NEW%)"), QStringLiteral("New Variable"));
    list.AddToHeader(QStringLiteral("Client"), QStringLiteral("(%cName%)"), QStringLiteral("c"));
    list.AddToHeader(QStringLiteral("Built In"), QStringLiteral("(%TODAY%)"), QStringLiteral("t"));
    const QStringList names = {"Built In", "(%URL%)", "(%TODAY%)", "Custom", "(%-NEW%)", "(%cName%)"};
    ASSERT_EQ(list.ListCount(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(list.VariableName(i), names[i]) << i;
        EXPECT_EQ(list.IsHeader(i), i == 0 || i == 3) << i;
        // Row 5 also stands below the Custom header but is no custom variable, so position alone
        // does not decide it.
        EXPECT_EQ(list.IsCustomVariable(i), i == 4) << i;
    }
    EXPECT_EQ(list.VariableValue(4), QStringLiteral("New Variable"));
    EXPECT_FALSE(list.IsHeader(99));
}

TEST_F(VariablesListTest, EditsEndWithDelimitersAndWithoutVariableStarts) {
    const std::vector<std::pair<QString, QString>> names = {
        {"NEW", "(%-NEW%)"}, {"(%-NEW", "(%-NEW%)"}, {"NEW%)", "(%-NEW%)"}, {"", "(%-%)"}, {"(%-A%)", "(%-A%)"}};
    // Missing delimiters are added and present ones are not doubled: NEW, (%-NEW and NEW%) all end
    // as (%-NEW%).
    for (const auto& [typed, expected] : names) {
        EXPECT_EQ(cLSTVariables::FinishName(typed), expected) << typed.toStdString();
    }
    EXPECT_EQ(cLSTVariables::FinishValue(QStringLiteral("a(%b(%c")), QStringLiteral("abc"));
    // Only the pair (% is taken out, so a lone percent sign and a closing %) stay.
    EXPECT_EQ(cLSTVariables::FinishValue(QStringLiteral("50% (%%)")), QStringLiteral("50% %)"));

    // Through the list: only custom rows edit, each cell with its limit.
    cLSTVariables list;
    list.resize(400, 200);
    list.SetColumnWidths(QStringLiteral("200,200"));
    list.show();
    list.OpenControl();
    list.AddToHeader(QStringLiteral("Built In"), QStringLiteral("(%URL%)"), QStringLiteral("u"));
    list.AddToHeader(QStringLiteral("Custom"), QStringLiteral("(%-NEW%)"), QStringLiteral("v"));
    ASSERT_TRUE(qvtest::WaitUntil([&] { return list.isVisible(); }));
    auto click = [&](int row, int column) {
        const QRect r = list.CellRect(row, column);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    };
    // The rows are now 0 Built In, 1 (%URL%), 2 Custom, 3 (%-NEW%).
    click(0, 0); // header
    EXPECT_EQ(list.ActiveCell(), nullptr);
    click(1, 1); // built-in value
    EXPECT_EQ(list.ActiveCell(), nullptr);
    click(3, 0); // custom name
    ASSERT_NE(list.ActiveCell(), nullptr);
    QLineEdit* edit = list.ActiveCell()->Widget();
    edit->selectAll();
    // Of the 26 letters typed, A to T are committed, so the limit counts 20 typed letters and the
    // delimiters come on top.
    QTest::keyClicks(edit, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(edit->text().size(), cLSTVariables::kNameLimit);
    list.EndEditing(true);
    EXPECT_EQ(list.VariableName(3), QStringLiteral("(%-ABCDEFGHIJKLMNOPQRST%)"));
    click(3, 1);
    ASSERT_NE(list.ActiveCell(), nullptr);
    edit = list.ActiveCell()->Widget();
    edit->selectAll();
    QTest::keyClicks(edit, QString(250, QLatin1Char('v')));
    EXPECT_EQ(edit->text().size(), cLSTVariables::kValueLimit);
    edit->setText(QStringLiteral("x(%y"));
    list.EndEditing(true);
    EXPECT_EQ(list.VariableValue(3), QStringLiteral("xy"));
}

TEST_F(VariablesListTest, HeaderRowsArePaintedInTheirOwnColour) {
    cLSTVariables list;
    list.resize(300, 120);
    list.SetColumnWidths(QStringLiteral("150,150"));
    list.OpenControl();
    list.AddToHeader(QStringLiteral("Built In"), QStringLiteral("(%URL%)"), QStringLiteral("u"));
    const QImage shot = list.RenderViewport();
    const QRect header = list.CellRect(0, 1);   // an empty cell of the "Built In" row
    const QRect variable = list.CellRect(1, 1); // the value cell of (%URL%), right of its text
    // A null rectangle has its bottom right at (-1, -1), which would put the sample point outside
    // the picture.
    ASSERT_FALSE(header.isEmpty());
    // Three pixels in from the corner, the sample misses the short text at the left of the cell.
    const QPoint headerPoint = header.bottomRight() - QPoint(3, 3) - list.viewport()->pos();
    const QPoint variablePoint = variable.bottomRight() - QPoint(3, 3) - list.viewport()->pos();
    EXPECT_EQ(shot.pixelColor(headerPoint), QColor(0xF1, 0xF5, 0xFA));
    EXPECT_NE(shot.pixelColor(variablePoint), QColor(0xF1, 0xF5, 0xFA));
}
