// The road from the domain library to the websites list.

#include "TestSupport.h"

#include "ui/companions/NamescoutSpecific.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(NamescoutSpecific, WithoutTheWebsitesListNothingIsAddedAndTheCallerKnows) {
    EXPECT_FALSE(NamescoutSpecific::AddURLPressed(QStringLiteral("example.com")));

    QStringList handed;
    auto receiver = std::make_unique<QObject>();
    QObject::connect(NamescoutSpecific::WebsiteRequests::Get(), &NamescoutSpecific::WebsiteRequests::AddURLPressed,
                     receiver.get(), [&](const QString& url) {
                         handed << url;
                         return url != QLatin1String("refused.com");
                     });
    EXPECT_TRUE(NamescoutSpecific::AddURLPressed(QStringLiteral("Example.COM")));
    EXPECT_FALSE(NamescoutSpecific::AddURLPressed(QStringLiteral("refused.com")));
    // Once the receiver is gone, nothing is handed to it.
    receiver.reset();
    EXPECT_FALSE(NamescoutSpecific::AddURLPressed(QStringLiteral("late.com")));
    // Handed over exactly as the library stores them.
    EXPECT_EQ(handed, (QStringList{QStringLiteral("Example.COM"), QStringLiteral("refused.com")}));
}

} // namespace
