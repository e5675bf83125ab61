// Text values: conversions, code-unit positions, comparisons and the edits of a
// mutable string, with positions outside the string refused.

#include "cf/CFString.h"

#include "CFTestSupport.h"

using namespace cftest;

namespace {

QString Astral() {
    return QString::fromUcs4(U"\U0001F600");
}

} // namespace

TEST(CFStringTest, ConvertsTextBothWays) {
    CFString empty(QString{});
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_TRUE(empty.Value().isEmpty());
    CFMutableString grows(QString{});
    CFString d(QStringLiteral("d"));
    grows.Append(&d);
    EXPECT_EQ(grows.Value(), QStringLiteral("d"));

    CFString abc(QStringLiteral("abc"));
    EXPECT_EQ(abc.Length(), 3u);
    EXPECT_EQ(abc.UTF8String(), QByteArray("abc"));
    EXPECT_EQ(abc.ASCIIString(), QByteArray("abc"));
    EXPECT_EQ(abc.Value(nullptr), QByteArray("a\0b\0c\0", 6)); // UTF-16, little-endian here
    EXPECT_EQ(QString(abc), QStringLiteral("abc"));

    CFString astral(Astral() + QStringLiteral("x"));
    EXPECT_EQ(astral.Length(), 3u);
    EXPECT_EQ(astral.Value(), Astral() + QStringLiteral("x"));
    EXPECT_EQ(astral.UTF8String(), QByteArray("\xF0\x9F\x98\x80x"));

    CFString s(QStringLiteral("old"));
    s = QStringLiteral("new");
    EXPECT_EQ(s.Value(), QStringLiteral("new"));
    EXPECT_EQ(s.GetRetainCount(), 1);
    EXPECT_EQ(s + QStringLiteral("er"), QStringLiteral("newer"));
    EXPECT_EQ(QStringLiteral("re") + s, QStringLiteral("renew"));
}

TEST(CFStringTest, PositionsCountCodeUnitsAndCharacters) {
    CFString abcd(QStringLiteral("abcd"));
    EXPECT_EQ(abcd.Characters(2, 2), QStringLiteral("bc"));
    EXPECT_EQ(CFString(&abcd, 1, 2).Value(), QStringLiteral("bc"));
    EXPECT_EQ(CFString(&abcd, 4, 0).Value(), QString());
    // Characters counts whole characters; the substring counts code units.
    CFString mixed(Astral() + QStringLiteral("ab"));
    EXPECT_EQ(mixed.Characters(2, 1), QStringLiteral("a"));
    EXPECT_EQ(CFString(&mixed, 2, 1).Value(), QStringLiteral("a"));

    const struct {
        const char* name;
        std::function<void()> call;
    } refused[] = {
        {"substring past the end", [&] { CFString(&abcd, 3, 2); }},
        {"substring start past the end", [&] { CFString(&abcd, 5, 0); }},
        {"substring huge length", [&] { CFString(&abcd, 1, std::size_t(-1)); }},
        {"characters from 0", [&] { abcd.Characters(0, 1); }},
        {"characters past the end", [&] { abcd.Characters(4, 2); }},
    };
    for (const auto& r : refused) {
        EXPECT_THROW(r.call(), OutOfBoundsException) << r.name;
    }
    EXPECT_THROW(CFString(static_cast<const CFString*>(nullptr)), NilObjectException);
}

TEST(CFStringTest, ComparisonsAreCaseSensitiveAndNeverEqualMissing) {
    CFString abc(QStringLiteral("abc")), abd(QStringLiteral("abd")), upper(QStringLiteral("ABC"));
    EXPECT_EQ(abc.CompareText(QStringLiteral("abc")), 0);
    EXPECT_EQ(abc.CompareText(static_cast<const CFString*>(nullptr)), -1);
    EXPECT_TRUE(abc == QStringLiteral("abc"));
    EXPECT_TRUE(QStringLiteral("abc") == abc);
    EXPECT_TRUE(abc < abd);
    EXPECT_TRUE(QStringLiteral("abe") > abd);
    EXPECT_TRUE(abc != upper);
    EXPECT_EQ(abc.Compare(&upper, 0), 1);
    EXPECT_EQ(abc.Compare(&upper, CFCore::kCompareCaseInsensitive), 0);
    CFString n9(QStringLiteral("file9")), n10(QStringLiteral("file10"));
    EXPECT_EQ(n9.Compare(&n10, 0), 1);
    EXPECT_EQ(n9.Compare(&n10, CFCore::kCompareNumerically), -1);
    const struct {
        const char* a;
        const char* b;
        int expected;
    } numeric[] = {{"a2b", "a10b", -1}, {"a007", "a7", 0}, {"a7x", "a7", 1}, {"v1.10", "v1.9", 1}, {"", "0", -1}};
    for (const auto& c : numeric) {
        CFString a(QString::fromLatin1(c.a)), b(QString::fromLatin1(c.b));
        EXPECT_EQ(a.Compare(&b, CFCore::kCompareNumerically), c.expected) << c.a << " vs " << c.b;
    }
    EXPECT_THROW(abc.Compare(nullptr, 0), NilObjectException);
}

TEST(CFStringTest, CopiesAreIndependent) {
    CFString abc(QStringLiteral("abc"));
    auto copy = abc.GetMutableCopy();
    CFString d(QStringLiteral("d"));
    copy->Append(&d);
    EXPECT_EQ(copy->Value(), QStringLiteral("abcd"));
    EXPECT_EQ(abc.Value(), QStringLiteral("abc"));
    auto fixed = abc.Copy();
    EXPECT_TRUE(fixed->Equals(&abc));
    EXPECT_FALSE(CFCore::IsMutable(fixed->GetReference()));
}

TEST(CFStringTest, MutableEdits) {
    const struct {
        const char* name;
        QString start;
        std::function<void(CFMutableString&)> edit;
        QString expected;
    } cases[] = {
        {"capitalize", "hello wORLD o'neil 2nd", [](auto& s) { s.Capitalize(); }, "Hello World O'neil 2nd"},
        {"lower", "MiXeD \u00C4", [](auto& s) { s.ToLowercase(); }, "mixed \u00E4"},
        {"upper", "stra\u00DFe", [](auto& s) { s.ToUppercase(); }, "STRASSE"},
        {"delete", "abcdef", [](auto& s) { s.Delete(1, 3); }, "aef"},
        {"insert at end", "ab",
         [](auto& s) {
             CFString x(QStringLiteral("cd"));
             s.Insert(2, &x);
         },
         "abcd"},
        {"pad", "ab",
         [](auto& s) {
             CFString p(QStringLiteral("xyz"));
             s.Pad(7, &p, 1);
         },
         "abyzxyz"},
        {"pad shorter cuts", "abcdef",
         [](auto& s) {
             CFString p(QStringLiteral("."));
             s.Pad(2, &p, 0);
         },
         "ab"},
        {"trim string", "--a-b--",
         [](auto& s) {
             CFString t(QStringLiteral("-"));
             s.Trim(&t);
         },
         "a-b"},
        {"trim longer string", "ababXab",
         [](auto& s) {
             CFString t(QStringLiteral("ab"));
             s.Trim(&t);
         },
         "X"},
        {"trim white space", " \t\na b\r\n ", [](auto& s) { s.Trim(); }, "a b"},
        {"truncate to 0", "abc", [](auto& s) { s.Truncate(0); }, ""},
        {"truncate to length", "abc", [](auto& s) { s.Truncate(3); }, "abc"},
        {"assign text", "abc",
         [](auto& s) {
             s = QStringLiteral("new");
             s.ToUppercase();
         },
         "NEW"},
    };
    for (const auto& c : cases) {
        CFMutableString s(c.start);
        c.edit(s);
        EXPECT_EQ(s.Value(), c.expected) << c.name;
    }
}

TEST(CFStringTest, MutableEditsRefuseBadPositionsAndChangeNothing) {
    CFString x(QStringLiteral("x"));
    CFString emptyPad(QString{});
    const struct {
        const char* name;
        std::function<void(CFMutableString&)> edit;
    } cases[] = {
        {"delete past the end", [](auto& s) { s.Delete(2, 5); }},
        {"delete start past the end", [](auto& s) { s.Delete(9, 0); }},
        {"insert past the end", [&](auto& s) { s.Insert(5, &x); }},
        {"truncate longer", [](auto& s) { s.Truncate(5); }},
        {"pad index outside the pad", [&](auto& s) { s.Pad(9, &x, 1); }},
        {"pad with nothing", [&](auto& s) { s.Pad(9, &emptyPad, 0); }},
    };
    for (const auto& c : cases) {
        CFMutableString s(QStringLiteral("abcd"));
        EXPECT_THROW(c.edit(s), OutOfBoundsException) << c.name;
        EXPECT_EQ(s.Value(), QStringLiteral("abcd")) << c.name;
    }
    CFMutableString s(QStringLiteral("abcd"));
    EXPECT_THROW(s.Append(nullptr), NilObjectException);
    EXPECT_THROW(s.Insert(0, nullptr), NilObjectException);
    EXPECT_THROW(s.Pad(2, nullptr, 0), NilObjectException);
    EXPECT_THROW(s.Trim(nullptr), NilObjectException);
}

TEST(CFStringTest, MembersOfAStringWithoutReferenceNameThemselves) {
    Unset<CFMutableString> none;
    CFString x(QStringLiteral("x"));
    CFMutableString m(QStringLiteral("m"));
    ExpectNilCases({
        {[&] { none.ToUppercase(); }, "ToUppercase", "CFMutableString"},
        {[&] { none.ToLowercase(); }, "ToLowercase", "CFMutableString"},
        {[&] { none.Capitalize(); }, "Capitalize", "CFMutableString"},
        {[&] { none.Append(&x); }, "Append", "CFMutableString"},
        {[&] { none.Delete(0, 0); }, "Delete", "CFMutableString"},
        {[&] { none.Insert(0, &x); }, "Insert", "CFMutableString"},
        {[&] { none.Pad(0, &x, 0); }, "Pad", "CFMutableString"},
        {[&] { none.Trim(&x); }, "Trim(CFString)", "CFMutableString"},
        {[&] { none.Trim(); }, "Trim", "CFMutableString"},
        {[&] { none.Truncate(0); }, "Length", "CFString"},
        {[&] { none.Value(); }, "Length", "CFString"},
        {[&] { (void)(none == QStringLiteral("x")); }, "Length", "CFString"},
        {[&] { none.GetMutableCopy(); }, "GetMutableCopy", "CFString"},
        {[&] { none.Copy(); }, "Copy", "CFString"},
        {[&] { none.Compare(&x, 0); }, "Compare", "CFString"},
        {[&] { x.Compare(&none, 0); }, "Compare", "CFString"},
        {[&] { m.Insert(0, &none); }, "Insert", "CFMutableString"},
    });
}
