// The road from the domain library to the websites list.

#include "TestSupport.h"

#include "ui/companions/NamescoutSpecific.h"

#include <gtest/gtest.h>

namespace {

TEST(NamescoutSpecific, WithoutTheWebsitesListNothingIsAddedAndTheCallerKnows) {
    NamescoutSpecific::WebsiteAdder() = nullptr;
    EXPECT_FALSE(NamescoutSpecific::AddURLPressed(QStringLiteral("example.com")));

    QStringList handed;
    NamescoutSpecific::WebsiteAdder() = [&](const QString& url) {
        handed << url;
        return url != QLatin1String("refused.com");
    };
    EXPECT_TRUE(NamescoutSpecific::AddURLPressed(QStringLiteral("Example.COM")));
    EXPECT_FALSE(NamescoutSpecific::AddURLPressed(QStringLiteral("refused.com")));
    NamescoutSpecific::WebsiteAdder() = nullptr;
    // Handed over exactly as the library stores them.
    EXPECT_EQ(handed, (QStringList{QStringLiteral("Example.COM"), QStringLiteral("refused.com")}));
}

} // namespace
