// The markup of the About box's credits: tags as switches to the end of the
// text, and font sizes. The box itself is tested in tests/ui/windows.

#include "QtPrinters.h"

#include "common/CreditsMarkup.h"

#include <QVector>
#include <gtest/gtest.h>

namespace {

using CreditsMarkup::Style;

// Bold and italic are two independent flags, not a stack. After "<b><b>a</b>b" one closing tag is
// enough to end bold, and "</i>" leaves bold as it was.
TEST(CreditsMarkup, TagsAreSwitchesToTheEndOfTheText) {
    const Style base{false, false, 12};
    const Style bold{true, false, 12};
    const Style italic{false, true, 12};
    const Style both{true, true, 12};
    struct Case {
        const char* name;
        QString input;
        QString text;
        // One entry for each character of the text that is left, so tags take up no entry.
        QVector<Style> style;
    };
    const Case cases[] = {
        {"plain", "ab", "ab", {base, base}},
        {"unclosed bold", "a<b>bc", "abc", {base, bold, bold}},
        {"upper case", "a<B>b", "ab", {base, bold}},
        {"attributes after the name", "a<b class=\"x\">b", "ab", {base, bold}},
        {"closing", "<b>a</b>b", "ab", {bold, base}},
        {"closing without opening", "a</b>b", "ab", {base, base}},
        {"not nested", "<b><b>a</b>b", "ab", {bold, base}},
        {"italic and bold", "<i>a<b>b</i>c", "abc", {italic, both, bold}},
        {"unknown tag only removed", "a<u>b<>c", "abc", {base, base, base}},
        {"greater-than before a tag is text", "a>b", "a>b", {base, base, base}},
        {"line ends are characters", "<b>a\rb", "a\rb", {bold, bold, bold}},
        {"a tag across a line end goes whole", "a<b\r>b", "ab", {base, base}}, // its name is "b\r"
        {"a tag left open ends the text", "ab<b", "ab", {base, base}},
        {"tag at the very end", "ab<b>", "ab", {base, base}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, since the checks below are the same lines for every
        // case.
        SCOPED_TRACE(c.name);
        const CreditsMarkup::Result r = CreditsMarkup::Parse(c.input, base);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.style, c.style);
    }
}

// An opening font tag saves the current size and a closing one restores it, but there is one slot,
// not a stack. In the nested example 20 overwrites the saved 12, so both closing tags give 20.
TEST(CreditsMarkup, FontSizesUseOneSavedSize) {
    const Style base{false, false, 12};
    auto sizes = [&](const QString& input) {
        QVector<int> out;
        for (const Style& s : CreditsMarkup::Parse(input, base).style) {
            out << s.size;
        }
        return out;
    };
    EXPECT_EQ(sizes(QStringLiteral("a<font size=\"18\">b</font>c")), (QVector<int>{12, 18, 12}));
    // The attribute's name does not matter, and the number is read up to the first character that
    // is not a digit.
    EXPECT_EQ(sizes(QStringLiteral("<font color=\"20px\">a")), (QVector<int>{20})) << "the first quoted value";
    EXPECT_EQ(sizes(QStringLiteral("<font size=18>a")), (QVector<int>{0})) << "no quotes";
    EXPECT_EQ(sizes(QStringLiteral("<font size=\"big\">a")), (QVector<int>{0})) << "not a number";
    // The saved size starts at 0, not at the base size, so a stray closing tag sets 0.
    EXPECT_EQ(sizes(QStringLiteral("a</font>b")), (QVector<int>{12, 0})) << "no font tag before";
    // A number too long for an int gives 999999999 and does not overflow.
    EXPECT_EQ(sizes(QStringLiteral("<font s=\"99999999999999\">a")), (QVector<int>{999999999}));
    // Nested: the inner close restores the outer size, and so does the outer.
    EXPECT_EQ(sizes(QStringLiteral("a<font s=\"20\">b<font s=\"30\">c</font>d</font>e")),
              (QVector<int>{12, 20, 30, 20, 20}));
}

} // namespace
