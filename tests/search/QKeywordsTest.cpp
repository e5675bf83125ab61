#include "search/QKeywords.h"

#include <gtest/gtest.h>

namespace {

TEST(QKeywords, NewRecordIsEmpty) {
    const QKeywords q;
    EXPECT_EQ(q.Position, 0);
    EXPECT_EQ(q.keywordId, 0);
    EXPECT_EQ(q.urlId, 0);
    EXPECT_EQ(q.seId, 0);
    EXPECT_TRUE(q.Content.isEmpty());
    EXPECT_TRUE(q.Keyword.isEmpty());
}

} // namespace
