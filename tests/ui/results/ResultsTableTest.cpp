// Filling the results table from a query's records: group rows for each new
// value of the group column (letter case ignored), result rows with their
// indent and own-result tags, texts read for every kind of stored value, and
// rows that keep what is set on them later.

#include "ui/results/ResultsTable.h"
#include "runtime/SQLiteDatabase.h"
#include "widgets/base/ListBox.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

struct Value {
    enum Kind { Null, Integer, Real, Text } kind;
    qint64 integer = 0;
    double real = 0;
    const char* text = "";
};
Value N() {
    return {Value::Null};
}
Value I(qint64 v) {
    return {Value::Integer, v};
}
Value R(double v) {
    return {Value::Real, 0, v};
}
Value T(const char* v) {
    return {Value::Text, 0, 0, v};
}

// Records of name, foundurl, rank, found, as the results query answers them.
std::unique_ptr<RecordSet> Records(const std::vector<std::vector<Value>>& rows) {
    auto rs = std::make_unique<RecordSet>(QStringList{"name", "foundurl", "rank", "found"});
    for (const auto& row : rows) {
        for (const Value& v : row) {
            switch (v.kind) {
            case Value::Null:
                rs->AppendNull();
                break;
            case Value::Integer:
                rs->AppendInteger(v.integer);
                break;
            case Value::Real:
                rs->AppendReal(v.real);
                break;
            case Value::Text:
                rs->AppendText(v.text, int(qstrlen(v.text)));
                break;
            }
        }
    }
    return rs;
}

ResultsPlan::Plan Plan(const QString& group, bool allResults) {
    ResultsPlan::Plan plan;
    // "lastrank" was not selected: its column stays empty.
    plan.columns = QStringList{"foundurl", "rank", "lastrank"};
    plan.headings = QStringList{"Found URL", "Rank", ""};
    plan.groupColumn = group;
    plan.query.allResults = allResults;
    return plan;
}

// "# group" for a group row (tag "<h>", no indent), else the cells joined by
// "|", with " <b>" when every cell carries the own-result tag; the indent of
// every result row is checked.
QStringList Shown(const ListBox& list) {
    QStringList rows;
    for (int r = 0; r < list.ListCount(); ++r) {
        if (ResultsTable::IsGroupRow(list, r)) {
            rows << QStringLiteral("# ") + list.Cell(r, 0);
            EXPECT_EQ(list.CellAlignmentOffset(r, 0), 0) << r;
            EXPECT_EQ(list.Cell(r, 1), QString()) << r;
            EXPECT_FALSE(list.CellTag(r, 1).isValid()) << r;
            continue;
        }
        EXPECT_EQ(list.CellAlignmentOffset(r, 0), ResultsTable::kMemberIndent) << r;
        EXPECT_EQ(list.CellAlignmentOffset(r, 1), 0) << r;
        QStringList cells;
        bool own = true;
        bool none = true;
        for (int c = 0; c < list.ColumnCount(); ++c) {
            cells << list.Cell(r, c);
            const QVariant tag = list.CellTag(r, c);
            own = own && tag.toString() == ResultsTable::kOwnTag;
            none = none && !tag.isValid();
        }
        EXPECT_TRUE(own || none) << "row " << r << " is tagged in part";
        rows << cells.join(QLatin1Char('|')) + (own ? QStringLiteral(" <b>") : QString());
    }
    return rows;
}

class ResultsTableFill : public ::testing::Test {
protected:
    void SetUp() override { ResultsTable::LayOut(list, {"Found URL", "Rank", ""}, {}); }
    ListBox list;
};

TEST_F(ResultsTableFill, GroupsOpenOnEveryNewValueWithLetterCaseIgnored) {
    const auto records = [] {
        return Records({
            {N(), T("http://a/0"), I(1), I(0)},   // no value yet: no group row
            {T(""), T("http://a/1"), I(2), I(0)}, // empty as before
            {T("Beta"), T("http://b/1"), I(3), I(1)},
            {T("Beta"), T("http://b/2"), R(2.5), I(0)},
            {T("beta"), T("http://b/3"), N(), T("1")}, // a text "1" is found too
            {T("BETA "), T("http://b/4"), I(-4), I(2)},
            {I(7), T("http://n/1"), I(5), I(1)},
            {T("7"), T("http://n/2"), I(6), I(1)},
            {R(7.5), T("http://n/3"), I(7), N()},
            {T("Ärger"), T("http://u/1"), I(8), I(0)},
            {T("ärger"), T("http://u/2"), I(9), I(0)},
            {T("Beta"), T("http://b/5"), I(10), I(0)}, // a value met before opens a group again
        });
    };
    const QStringList all = {
        "http://a/0|1|",
        "http://a/1|2|",
        "# Beta",
        "http://b/1|3| <b>",
        "http://b/2|2.5|",
        "http://b/3|| <b>",
        "# BETA ",
        "http://b/4|-4|",
        "# 7",
        "http://n/1|5| <b>",
        "http://n/2|6| <b>",
        "# 7.5",
        "http://n/3|7|",
        "# Ärger",
        "http://u/1|8|",
        "http://u/2|9|",
        "# Beta",
        "http://b/5|10|",
    };
    ResultsTable::Fill(list, records(), Plan(QStringLiteral("NAME"), true));
    EXPECT_EQ(Shown(list), all);
    EXPECT_EQ(list.LastIndex(), list.ListCount() - 1);

    // Clearing hands the records back (for the next query to reuse) and
    // leaves nothing that shows them.
    const std::unique_ptr<RecordSet> shown = ResultsTable::Clear(list);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->RecordCount(), 12);
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.Model(), nullptr);
    EXPECT_FALSE(ResultsTable::Clear(list));

    // The website's own rows are marked only in the all-results view.
    ResultsTable::Fill(list, records(), Plan(QStringLiteral("name"), false));
    QStringList plain = all;
    plain.replaceInStrings(QStringLiteral(" <b>"), QString());
    EXPECT_EQ(Shown(list), plain);

    // Without the group column among the records there are no group rows.
    ResultsTable::Clear(list);
    ResultsTable::Fill(list, records(), Plan(QStringLiteral("title"), true));
    EXPECT_EQ(list.ListCount(), 12);
    EXPECT_FALSE(ResultsTable::IsGroupRow(list, 0));
    EXPECT_EQ(ResultsTable::GetHeaderForRow(list, 5), -1);

    ResultsTable::Clear(list);
    ResultsTable::Fill(list, Records({}), Plan(QStringLiteral("name"), true));
    EXPECT_EQ(list.ListCount(), 0);
}

TEST_F(ResultsTableFill, RowsKeepWhatIsSetOnThemAndFindTheirGroup) {
    ResultsTable::Fill(list,
                       Records({{T("Alpha"), T("http://a/1"), I(1), I(1)},
                                {T("Alpha"), T("http://a/2"), I(2), I(0)},
                                {T("Gamma"), T("http://g/1"), I(3), I(1)}}),
                       Plan(QStringLiteral("name"), true));
    ASSERT_EQ(Shown(list),
              (QStringList{"# Alpha", "http://a/1|1| <b>", "http://a/2|2|", "# Gamma", "http://g/1|3| <b>"}));
    EXPECT_EQ(ResultsTable::GetHeaderForRow(list, 2), 0);
    EXPECT_EQ(ResultsTable::GetHeaderForRow(list, 4), 3);
    EXPECT_TRUE(ResultsTable::IsMemberRow(list, 4));
    EXPECT_FALSE(ResultsTable::IsMemberRow(list, 3));

    // A cell set later changes only that cell; the row keeps its texts,
    // indent and tags, and the rows around it are as they were.
    list.SetCell(1, 0, QStringLiteral("edited"));
    list.SetCellTag(4, 2, QStringLiteral("<i>"));
    list.SetCell(3, 1, QStringLiteral("on a group row"));
    EXPECT_EQ(list.Cell(1, -1), QStringLiteral("edited\t1\t"));
    EXPECT_EQ(list.CellAlignmentOffset(1, 0), ResultsTable::kMemberIndent);
    EXPECT_EQ(list.CellTag(1, 1).toString(), ResultsTable::kOwnTag);
    EXPECT_EQ(list.CellTag(4, 2).toString(), ResultsTable::kItalicTag);
    EXPECT_EQ(list.CellTag(4, 0).toString(), ResultsTable::kOwnTag);
    EXPECT_TRUE(ResultsTable::IsGroupRow(list, 3));
    EXPECT_EQ(list.Cell(3, -1), QStringLiteral("Gamma\ton a group row\t"));
    EXPECT_EQ(list.Cell(2, -1), QStringLiteral("http://a/2\t2\t"));
    EXPECT_EQ(ResultsTable::GetHeaderForRow(list, 4), 3);

    // Rows removed one by one leave the others showing their own records.
    list.RemoveRow(0);
    EXPECT_EQ(list.Cell(-1, 0), QStringLiteral("edited\rhttp://a/2\rGamma\rhttp://g/1"));
    EXPECT_EQ(ResultsTable::GetHeaderForRow(list, 3), 2);
}

// Rows grouped by found URL come from several engines: each result row
// answers its own engine, a group row none; grouped by engine, no row does.
TEST_F(ResultsTableFill, RowsGroupedByAnotherColumnKnowTheirEngine) {
    const auto records = [] {
        return Records({{T("Alpha"), T("http://a/1"), I(1), I(1)},
                        {T("Beta"), T("http://a/1"), I(4), I(1)},
                        {N(), T("http://b/1"), I(2), I(0)}});
    };
    ResultsPlan::Plan byUrl = Plan(QStringLiteral("foundurl"), true);
    byUrl.engineOnRows = true;
    ResultsTable::Fill(list, records(), byUrl);
    ASSERT_EQ(Shown(list),
              (QStringList{"# http://a/1", "http://a/1|1| <b>", "http://a/1|4| <b>", "# http://b/1", "http://b/1|2|"}));
    const QStringList engines = {"", "Alpha", "Beta", "", ""};
    for (int r = 0; r < list.ListCount(); ++r) {
        EXPECT_EQ(ResultsTable::EngineOfRow(list, r), engines[r]) << r;
    }
    EXPECT_EQ(ResultsTable::EngineOfRow(list, 5), QString());
    EXPECT_EQ(ResultsTable::EngineOfRow(list, -1), QString());

    ResultsTable::Clear(list);
    ResultsTable::Fill(list, records(), Plan(QStringLiteral("name"), true));
    for (int r = 0; r < list.ListCount(); ++r) {
        EXPECT_EQ(ResultsTable::EngineOfRow(list, r), QString()) << r;
    }
}

} // namespace

namespace {

// The table uses the pane's width: the last column takes what the others
// leave (never under its floor), and the widths the user gave the others are
// kept from one layout to the next, whatever the last column was.
TEST(ResultsTableLayOut, TheLastColumnTakesTheRestAndTheUsersWidthsAreKept) {
    ListBox list;
    list.resize(900, 300);
    list.show();
    const QStringList headings{"Found URL", "Rank", "Keyword", "Title"};
    QHash<QString, int> widths{{"Found URL", 230}, {"Rank", 44}, {"Title", 90}};
    ResultsTable::LayOut(list, headings, widths);
    const int pane = list.viewport()->width();
    EXPECT_EQ(list.WidthActual(0), 230);
    EXPECT_EQ(list.WidthActual(1), 44);
    EXPECT_EQ(list.WidthActual(2), ResultsTable::kNewColumnWidth);
    EXPECT_EQ(list.WidthActual(3), pane - 230 - 44 - ResultsTable::kNewColumnWidth) << "the title fills the pane";

    // The user widens the keyword column; the next layout keeps that width,
    // and that the user sized it, and the title still fills what is left, not
    // its width of before.
    list.SetWidthActual(2, 260);
    QSet<QString> userSized{"Found URL"};
    ResultsTable::RememberWidths(list, widths, userSized);
    EXPECT_EQ(widths.value("Keyword"), 260);
    EXPECT_EQ(widths.value("Title"), 90) << "the stretched width is the pane's, not the user's";
    EXPECT_EQ(userSized, QSet<QString>{"Keyword"}) << "the found URL's width was not the user's";
    ResultsTable::LayOut(list, headings, widths, userSized);
    EXPECT_EQ(list.WidthActual(2), 260);
    EXPECT_EQ(list.WidthActual(3), pane - 230 - 44 - 260);
    EXPECT_TRUE(list.ColumnUserSized(2));
    EXPECT_FALSE(list.ColumnUserSized(0));

    // A pane too narrow for the others leaves the last column its floor.
    list.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(list.WidthActual(3), 90);
}

} // namespace
