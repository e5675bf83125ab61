// The file a competitor window keeps a website of many keywords in: rows
// read back by place in the order appended, a keyword found by its text and
// id among texts that read alike, and a full disk that stops the rows with
// the reason while those stored before stay readable.

#include "FileSizeLimit.h"

#include "ui/competitors/ListedKeywords.h"

#include <gtest/gtest.h>

namespace listedkeywordstest {

// Appends the rows in one transaction; false when the file refused them.
bool Store(ListedKeywords& listed, const std::vector<std::pair<qint64, std::string>>& rows) {
    bool stored = listed.Begin();
    for (const auto& [id, text] : rows) {
        stored = stored && listed.Append(id, text);
    }
    return listed.Commit() && stored;
}

} // namespace listedkeywordstest

TEST(ListedKeywords, RowsAreReadByPlaceAndFoundByTextAndId) {
    ListedKeywords listed;
    ASSERT_TRUE(listed.IsValid()) << listed.Error().toStdString();
    // In reading order, as the reader hands them over: numbers by value,
    // texts that differ only in case by id.
    ASSERT_TRUE(listedkeywordstest::Store(
        listed, {{7, "kw 2"}, {3, "kw 10"}, {9, "Straße"}, {40, "Tie"}, {41, "tie"}, {8, "zebra"}}));
    EXPECT_EQ(listed.Count(), 6);
    std::vector<ListedKeywords::Row> rows;
    listed.Read(2, 10, rows);
    ASSERT_EQ(rows.size(), 4u) << "a read past the end stops at the last row";
    EXPECT_EQ(rows[0].id, 9);
    EXPECT_EQ(rows[0].text, QStringLiteral("Straße"));
    EXPECT_EQ(rows[2].text, "tie");
    EXPECT_EQ(rows[3].id, 8);

    const struct {
        qint64 id;
        QString text;
        qsizetype place;
    } cases[] = {
        {7, "kw 2", 0},     {3, "kw 10", 1},  {9, QStringLiteral("Straße"), 2}, {40, "Tie", 3}, {41, "tie", 4},
        {8, "zebra", 5},    {41, "Tie", 4},   // alike texts: found by id
        {42, "tie", -1},    {3, "kw 11", -1}, // another keyword, or its text no longer the one listed
        {99, "aaa", -1},    {99, "zzzz", -1}, // before and after every row
        {3, QString(), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listed.PlaceOf(c.id, c.text), c.place) << c.id << " " << c.text.toStdString();
    }

    std::vector<qint64> walked;
    listed.Walk(1, [&walked](qsizetype place, qint64 id) {
        walked.push_back(place * 1000 + id);
        return place < 3;
    });
    EXPECT_EQ(walked, (std::vector<qint64>{1003, 2009, 3040}));
}

TEST(ListedKeywords, AFullDiskStopsTheRowsWithTheReasonAndKeepsThoseBefore) {
    ListedKeywords listed;
    ASSERT_TRUE(listed.IsValid());
    ASSERT_TRUE(listedkeywordstest::Store(listed, {{1, "a first"}, {2, "a second"}}));
    std::vector<std::pair<qint64, std::string>> many;
    for (qint64 i = 0; i < 20000; ++i) {
        many.emplace_back(100 + i, "b keyword with a longer text " + std::to_string(1000000 + i));
    }
    {
        const qvtest::FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.Holds());
        EXPECT_FALSE(listedkeywordstest::Store(listed, many));
    }
    EXPECT_FALSE(listed.Error().isEmpty());
    EXPECT_EQ(listed.Count(), 2) << "rows of a refused slice are not listed";
    std::vector<ListedKeywords::Row> rows;
    listed.Read(0, 5, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].text, "a second");
    // Nothing more is taken once it failed.
    EXPECT_FALSE(listedkeywordstest::Store(listed, {{3, "c third"}}));
    EXPECT_EQ(listed.Count(), 2);
}
