/*
 * Checks how the global graph colour list is filled from the stored "Graph_Colors" array and
 * written back to it. Loading appends to MGlobals::GraphColors instead of replacing its content,
 * so the list is cleared around each test and wherever an earlier load would blur the result.
 * Colours come from the stored colour items, or from the defaults when no array or an empty one is
 * stored.
 */
#include "PrefsTestSupport.h"

#include "common/MGlobals.h"
#include "prefs/GraphColors.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableValues.h"

using prefstest::PrefsTest;

namespace {

class GraphColorsTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // The list is global and outlives a test; leftover colours would change the sizes and
        // orders compared below.
        MGlobals::GraphColors.clear();
    }
    void TearDown() override {
        MGlobals::GraphColors.clear();
        PrefsTest::TearDown();
    }
};

// Gives null both when nothing is stored and when the stored item is no array, since the cast
// yields null for either.
std::shared_ptr<TransportableArray> Stored() {
    return std::dynamic_pointer_cast<TransportableArray>(Preferences::ObjectValue(QStringLiteral("Graph_Colors")));
}

} // namespace

TEST_F(GraphColorsTest, FirstStartGivesDefaultsWithoutStoringThem) {
    MGlobals::LoadGraphColors();
    ASSERT_EQ(MGlobals::GraphColors.size(), 13);
    EXPECT_EQ(MGlobals::GraphColors, MGlobals::DefaultGraphColors());
    EXPECT_EQ(MGlobals::GraphColors[0], QColor(64, 113, 172));
    // Two defaults are equal on purpose of position: the list is compared by index, not as a set.
    EXPECT_EQ(MGlobals::GraphColors[6], MGlobals::GraphColors[7]);
    EXPECT_EQ(MGlobals::GraphColors[12], QColor(76, 0, 85));
    EXPECT_FALSE(Preferences::ObjectValue(QStringLiteral("Graph_Colors")));
    // A second call appends again.
    MGlobals::LoadGraphColors();
    EXPECT_EQ(MGlobals::GraphColors.size(), 26);
}

TEST_F(GraphColorsTest, EmptyStoredArrayIsFilledWithDefaults) {
    auto empty = std::make_shared<TransportableArray>();
    Preferences::SetObjectValue(QStringLiteral("Graph_Colors"), empty);
    MGlobals::LoadGraphColors();
    EXPECT_EQ(MGlobals::GraphColors, MGlobals::DefaultGraphColors());
    // Compares pointers: the defaults went into the very array that was stored, not into a
    // replacement.
    EXPECT_EQ(Stored(), empty);
    EXPECT_EQ(empty->Count(), 13);
}

TEST_F(GraphColorsTest, OnlyColourItemsCount) {
    auto mixed = std::make_shared<TransportableArray>();
    mixed->Append(std::make_shared<TransportableColor>(QColor(1, 2, 3)));
    mixed->Append(std::make_shared<TransportableString>(QStringLiteral("red")));
    mixed->Append(nullptr);
    mixed->Append(std::make_shared<TransportableColor>(QColor(4, 5, 6)));
    Preferences::SetObjectValue(QStringLiteral("Graph_Colors"), mixed);
    MGlobals::LoadGraphColors();
    // Text and null items are skipped without leaving gaps, so four items give two colours.
    EXPECT_EQ(MGlobals::GraphColors, (QList<QColor>{QColor(1, 2, 3), QColor(4, 5, 6)}));

    // An array without any colour leaves the list empty; a value that is no
    // array counts as none.
    MGlobals::GraphColors.clear();
    auto texts = std::make_shared<TransportableArray>();
    texts->Append(std::make_shared<TransportableString>(QStringLiteral("red")));
    Preferences::SetObjectValue(QStringLiteral("Graph_Colors"), texts);
    MGlobals::LoadGraphColors();
    EXPECT_TRUE(MGlobals::GraphColors.isEmpty());
    Preferences::SetObjectValue(QStringLiteral("Graph_Colors"), std::make_shared<TransportableInteger>(3));
    MGlobals::LoadGraphColors();
    EXPECT_EQ(MGlobals::GraphColors, MGlobals::DefaultGraphColors());
}

TEST_F(GraphColorsTest, SavedColoursComeBackInOrderAfterRestart) {
    // The repeated colour has to come back twice; merging equal ones would leave two entries
    // instead of three.
    MGlobals::GraphColors = {QColor(9, 9, 9), QColor(255, 0, 0), QColor(9, 9, 9)};
    MGlobals::SaveGraphColors();
    EXPECT_TRUE(Preferences::Save().ok());
    prefstest::FreshStoresKeepingService(context);
    MGlobals::GraphColors.clear();
    EXPECT_TRUE(Preferences::Load().ok());
    MGlobals::LoadGraphColors();
    EXPECT_EQ(MGlobals::GraphColors, (QList<QColor>{QColor(9, 9, 9), QColor(255, 0, 0), QColor(9, 9, 9)}));
}
