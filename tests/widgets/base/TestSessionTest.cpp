// The pair of SessionCase.h in a binary with widgets, where the session also
// puts back the style and the style sheet, and the font goes through the
// widgets' application. Run twice over (tests/widgets/base/CMakeLists.txt),
// each case runs once after the other has set everything.
#include "SessionCase.h"

#include <gtest/gtest.h>

namespace {

using namespace qvtest::sessioncase;

[[maybe_unused]] const ::testing::Environment* const kStart = ::testing::AddGlobalTestEnvironment(new StartRecord);

} // namespace

TEST(TestSessionWithWidgets, OneCaseSetsEverythingProcessWide) {
    ExpectRunsAfter("the other", "one");
    ExpectAsAtStartThenChangeAll(QStringLiteral("one"));
}

TEST(TestSessionWithWidgets, TheOtherFindsItAllAsAtTheStartWhicheverRanFirst) {
    ExpectRunsAfter("one", "the other");
    ExpectAsAtStartThenChangeAll(QStringLiteral("other"));
}
