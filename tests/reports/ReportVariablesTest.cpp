/*
 * Checks how variable names in report texts are replaced by their values and how those values
 * survive in the preferences. The first two tests run the same replacement on a plain document and
 * on styled text, where the style must come through too. The last one sends a dictionary through a
 * save, a new run and a load, then merges it into a dictionary that already has entries. Names
 * match without regard to case throughout.
 */
#include "reports/ReportVariables.h"
#include "Context.h"
#include "TestSupport.h"
#include "prefs/Preferences.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "runtime/StyledText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

class ReportVariablesTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::TestSetup(); }
};

} // namespace

TEST_F(ReportVariablesTest, ReplaceAllFindsEveryOccurrenceOnceAndEnds) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    // Matches are taken from the left without overlap, so "aaa" gives "b" for its first two
    // letters and keeps the third. The search resumes behind the inserted text: in "x-x" the new
    // "xx" contains "x" again, and rescanning it would never end. An empty search text matches
    // nothing and leaves "aXa" alone.
    const std::vector<Case> cases = {
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"x-x", "x", "xx", "xx-xx"},
        {"Site: (%url%) and (%URL%).", "(%URL%)", "example.com", "Site: example.com and example.com."},
        {"nothing here", "(%URL%)", "v", "nothing here"},
        {"abc", "b", "", "ac"},
        {"aXa", "", "zz", "aXa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QTextDocument doc;
        doc.setPlainText(QString::fromUtf8(c.text));
        EditFieldExtensions::ReplaceAll(&doc, QString::fromUtf8(c.search), QString::fromUtf8(c.replacement));
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.expected));
    }
    // Nothing is asserted here: a null document passes if the call simply returns.
    EditFieldExtensions::ReplaceAll(static_cast<QTextDocument*>(nullptr), QStringLiteral("a"), QStringLiteral("b"));
}

TEST_F(ReportVariablesTest, ReplacedValueTakesTheStyleOfTheName) {
    StyledText text;
    StyleRun plain;
    plain.Text = QStringLiteral("Report for ");
    plain.Font = QStringLiteral("Helvetica");
    text.AppendStyleRun(plain);
    StyleRun bold = plain;
    bold.Text = QStringLiteral("(%URL%)");
    bold.Bold = true;
    bold.TextColor = 0xCC0000;
    text.AppendStyleRun(bold);
    StyleRun tail = plain;
    tail.Text = QStringLiteral(" today");
    tail.Italic = true;
    text.AppendStyleRun(tail);

    // The search is spelled in lower case while the run holds "(%URL%)", so styled text must
    // ignore case as well.
    EditFieldExtensions::ReplaceAll(text, QStringLiteral("(%url%)"), QStringLiteral("www.example.org"));
    EXPECT_EQ(text.Text().trimmed(), QStringLiteral("Report for www.example.org today"));
    // Stops the test on a wrong count, because the lines below index runs 0 to 2. The value has to
    // stay a run of its own, not merge into a neighbour.
    ASSERT_EQ(text.StyleRunCount(), 3);
    EXPECT_FALSE(text.GetStyleRun(0).Bold);
    EXPECT_EQ(text.GetStyleRun(1).Text, QStringLiteral("www.example.org"));
    EXPECT_TRUE(text.GetStyleRun(1).Bold);
    EXPECT_EQ(text.GetStyleRun(1).TextColor, 0xCC0000u);
    EXPECT_TRUE(text.GetStyleRun(2).Italic);
    EXPECT_FALSE(text.GetStyleRun(2).Bold);
    // The RTF of the result still carries the bold value.
    StyledText back;
    ASSERT_TRUE(back.SetRTFData(text.RTFData()));
    EXPECT_TRUE(back.GetStyleRun(1).Bold);
}

TEST_F(ReportVariablesTest, VariablesAreSavedAsTextsAndLoadedOverTheDictionary) {
    VariableDictionary vars;
    vars.SetValue(QStringLiteral("(%DAY%)"), 5);
    vars.SetValue(QStringLiteral("(%-CLIENT%)"), QStringLiteral("ACME – Ünïcode"));
    vars.SetValue(QStringLiteral("(%url%)"), QStringLiteral("a.example"));
    vars.SetValue(QStringLiteral("(%URL%)"), QStringLiteral("b.example")); // the same name
    EXPECT_EQ(vars.Count(), 3);
    // The entry keeps the spelling it was first set with, while its value is the later one,
    // "b.example", as the load below shows.
    EXPECT_EQ(vars.Key(2), QStringLiteral("(%url%)"));
    VariableSaving::Save(&vars);
    // A null dictionary must leave the three values just saved in place; the checks after the load
    // depend on them.
    VariableSaving::Save(nullptr);

    // Through the file, read by a new session.
    EXPECT_TRUE(Preferences::Save().ok());
    ASSERT_EQ(Preferences::LastError(), 0);
    const qvtest::Context nextRun([](AppContext& c) { c.NewRun(); });
    EXPECT_TRUE(Preferences::Load().ok());
    const auto stored =
        std::dynamic_pointer_cast<TransportableDictionary>(Preferences::ObjectValue(VariableSaving::kPreferenceKey));
    ASSERT_TRUE(stored);
    const auto day = std::dynamic_pointer_cast<TransportableString>(stored->Value(QStringLiteral("(%DAY%)")));
    ASSERT_TRUE(day);
    // The day was set as the number 5 but is stored as text.
    EXPECT_EQ(day->Value, QStringLiteral("5"));

    VariableDictionary loaded;
    loaded.SetValue(QStringLiteral("(%-CLIENT%)"), QStringLiteral("old"));
    loaded.SetValue(QStringLiteral("(%TODAY%)"), QStringLiteral("kept"));
    VariableSaving::Load(loaded);
    EXPECT_EQ(loaded.Text(QStringLiteral("(%-client%)")), QStringLiteral("ACME – Ünïcode"));
    EXPECT_EQ(loaded.Text(QStringLiteral("(%TODAY%)")), QStringLiteral("kept"));
    EXPECT_EQ(loaded.Text(QStringLiteral("(%DAY%)")), QStringLiteral("5"));
    EXPECT_EQ(loaded.Text(QStringLiteral("(%URL%)")), QStringLiteral("b.example"));
    // Two entries were there and three were saved; the client name is in both, so 2 + 3 - 1 = 4.
    EXPECT_EQ(loaded.Count(), 4);

    // Something else under the key leaves the dictionary as it is.
    Preferences::SetStringValue(VariableSaving::kPreferenceKey, QStringLiteral("not a dictionary"));
    VariableDictionary untouched;
    untouched.SetValue(QStringLiteral("(%YEAR%)"), 2026);
    VariableSaving::Load(untouched);
    EXPECT_EQ(untouched.Count(), 1);
}
