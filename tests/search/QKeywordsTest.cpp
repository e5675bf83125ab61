#include "search/QKeywords.h"
#include "search/SearchPage.h"

#include <gtest/gtest.h>

namespace {

TEST(QKeywords, NewRecordIsEmpty) {
    const QKeywords q;
    EXPECT_EQ(q.Position, 0);
    EXPECT_EQ(q.keywordId, 0);
    EXPECT_EQ(q.urlId, 0);
    EXPECT_EQ(q.seId, 0);
    EXPECT_TRUE(q.Keyword.isEmpty());
    // The page travels beside the record, never in it.
    const SearchPage page;
    EXPECT_EQ(page.query, nullptr);
    EXPECT_TRUE(page.text.isEmpty());
    EXPECT_FALSE(page.Undecoded());
}

} // namespace
