// Versions compare part by part: numbers by value (of any length), text in
// dictionary order, and a surplus part decides by its kind.

#include "update/MacPADVersionCheckSocket.h"

#include <gtest/gtest.h>

namespace {

// newer is true only if fresh is strictly newer; equal and older versions both give false.
struct Case {
    const char* fresh;
    const char* current;
    bool newer;
};

TEST(VersionCompare, TheTableOfNewerVersions) {
    // A surplus "." or number makes a version newer (1.2.1 over 1.2, 1.2b10 over 1.2b), surplus
    // text makes it older (1.2b under 1.2). Pairs that are false both ways round, such as 1.01 and
    // 1.1, are equal. 1.0 beats 1.00 because "00" counts as text, and a number beats text.
    const Case cases[] = {
        {"1.2.1", "1.2", true},
        {"1.2", "1.2.1", false},
        {"1.2b", "1.2", false},
        {"1.2", "1.2b", true},
        {"1.10", "1.9", true},
        {"2.0", "10.0", false},
        {"1.2b2", "1.2b1", true},
        {"1.2rc1", "1.2b5", true},
        {"1.2b10", "1.2b", true},
        {"1.2.0", "1.2", true},
        {"1.2", "1.2", false},
        {"1.0", "1.00", true},
        {"1.00", "1.0", false},
        {"2.1b", "2.1B", false},
        {"1.01", "1.1", false},
        {"1.1", "1.01", false},
        {" 2.0", "2.0", false},
        {"2.0", " 2.0", true},
        {"", "1.0", false},
        {"1.0", "", true},
        // Numbers beyond 32 and 64 bits still compare by value.
        {"1.4294967297", "1.4294967296", true},
        {"1.99999999999999999999", "1.100000000000000000000", false},
        {"3.000000000000000000001", "3.2", false},
        {"20261217", "2026121", true},
    };
    for (const Case& c : cases) {
        // Both sides are put in lower case first, which is why 2.1b and 2.1B come out equal.
        EXPECT_EQ(MacPADVersionCheckSocket::compareVersion(QString::fromUtf8(c.fresh).toLower(),
                                                           QString::fromUtf8(c.current).toLower()),
                  c.newer)
            << c.fresh << " against " << c.current;
    }
}

TEST(VersionCompare, PartsAndTheirKinds) {
    // The same list goes through all three calls, so the results also show that splitVersion
    // replaces the old content. An empty version gives one empty part, not an empty list.
    QStringList parts;
    MacPADVersionCheckSocket::splitVersion(QStringLiteral("1.10b2"), parts);
    EXPECT_EQ(parts, QStringList({"1", ".", "10", "b", "2"}));
    MacPADVersionCheckSocket::splitVersion(QStringLiteral("2..0rc"), parts);
    EXPECT_EQ(parts, QStringList({"2", ".", ".", "0", "rc"}));
    MacPADVersionCheckSocket::splitVersion(QString(), parts);
    EXPECT_EQ(parts, QStringList({""}));

    // Kind 1 is a number, 2 is text and 3 is the dot.
    const std::pair<const char*, int> kinds[] = {{".", 3},  {"0", 1}, {"01", 1}, {"10", 1},
                                                 {"00", 2}, {"b", 2}, {"", 2},   {"-", 2}};
    for (const auto& [part, kind] : kinds) {
        EXPECT_EQ(MacPADVersionCheckSocket::getCharType(QString::fromUtf8(part)), kind) << part;
    }
}

TEST(VersionCompare, OnlyFourEntitiesAreTranslatedAndAmpersandLast) {
    // With the ampersand translated first, "&amp;lt;" would become "&lt;" and then "<". Names
    // match in any letter case, and other entities stay as written.
    const std::pair<const char*, const char*> cases[] = {
        {"a &lt;b&GT; &quot;c&quot;", "a <b> \"c\""},
        {"&amp;lt;", "&lt;"},
        {"&AMP;amp;", "&amp;"},
        {"&apos; &#60;", "&apos; &#60;"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(MacPADVersionCheckSocket::translateEntities(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
}

} // namespace
