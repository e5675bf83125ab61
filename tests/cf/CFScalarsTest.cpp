// Data, numbers, booleans and dates.

#include "cf/CFData.h"
#include "cf/CFNumber.h"

#include "CFTestSupport.h"

#include <cstdlib>
#include <ctime>

using namespace cftest;

TEST(CFDataTest, BytesInAndOut) {
    CFData empty(QByteArray{});
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_EQ(empty.Value().size(), 0);
    CFMutableData grows(QByteArray("ignored"), 0);
    grows.Append(QByteArray("xy"));
    EXPECT_EQ(grows.Value(), QByteArray("xy"));

    CFData abc(QByteArray("abc"));
    EXPECT_EQ(abc.Length(), 3u);
    EXPECT_EQ(QByteArray(abc), QByteArray("abc"));

    CFData abcd(QByteArray("abcd"));
    EXPECT_EQ(abcd.Value(1, 2), QByteArray("bc"));
    EXPECT_EQ(abcd.Value(0, 10), QByteArray("abcd"));
    EXPECT_EQ(abcd.Value(0, 0), QByteArray("abcd"));
    EXPECT_EQ(abcd.Value(2, 0), QByteArray("cd"));
    EXPECT_EQ(abcd.Value(3, 10), QByteArray("d"));
    EXPECT_EQ(abcd.Value(4, 1), QByteArray());
    EXPECT_THROW(abcd.Value(5, 1), OutOfBoundsException);
    EXPECT_EQ(CFData(QByteArray("abcdef"), 2).Value(), QByteArray("ab"));
    EXPECT_THROW(CFData(QByteArray("ab"), 3), OutOfBoundsException);

    CFData replaced(QByteArray("old"));
    replaced = QByteArray("new!");
    EXPECT_EQ(replaced.Length(), 4u);
    EXPECT_EQ(replaced.GetRetainCount(), 1);
}

TEST(CFDataTest, MutableEdits) {
    const struct {
        const char* name;
        std::function<void(CFMutableData&)> edit;
        QByteArray expected;
    } cases[] = {
        {"replace with longer", [](auto& d) { d.ReplaceBytes(1, 2, QByteArray("12345")); }, "a12345d"},
        {"replace with nothing deletes", [](auto& d) { d.ReplaceBytes(1, 2, std::nullopt); }, "ad"},
        {"append a prefix", [](auto& d) { d.Append(QByteArray("xyz"), 2); }, "abcdxy"},
        {"delete", [](auto& d) { d.Delete(0, 3); }, "d"},
        {"set length shorter", [](auto& d) { d.Length(2); }, "ab"},
        {"set length longer zero-fills", [](auto& d) { d.Length(6); }, QByteArray("abcd\0\0", 6)},
        {"increase length", [](auto& d) { d.IncreaseLength(1); }, QByteArray("abcd\0", 5)},
    };
    for (const auto& c : cases) {
        CFMutableData d(QByteArray("abcd"));
        c.edit(d);
        EXPECT_EQ(d.Value(), c.expected) << c.name;
    }
    const struct {
        const char* name;
        std::function<void(CFMutableData&)> edit;
    } refused[] = {
        {"replace past the end", [](auto& d) { d.ReplaceBytes(3, 2, QByteArray("x")); }},
        {"delete past the end", [](auto& d) { d.Delete(5, 0); }},
        {"append more than given", [](auto& d) { d.Append(QByteArray("x"), 2); }},
        {"increase beyond any size", [](auto& d) { d.IncreaseLength(std::size_t(-1)); }},
        {"length beyond any size", [](auto& d) { d.Length(std::size_t(-1)); }},
    };
    for (const auto& r : refused) {
        CFMutableData d(QByteArray("abcd"));
        EXPECT_THROW(r.edit(d), OutOfBoundsException) << r.name;
        EXPECT_EQ(d.Value(), QByteArray("abcd")) << r.name;
    }
    CFData fixed(QByteArray("abc"));
    auto copy = fixed.GetMutableCopy();
    copy->Append(QByteArray("d"));
    EXPECT_EQ(fixed.Value(), QByteArray("abc"));
    EXPECT_EQ(copy->Value(), QByteArray("abcd"));

    Unset<CFMutableData> none;
    ExpectNil([&] { none.Length(); }, "Length", "CFData");
    ExpectNil([&] { none.Value(); }, "GetBytes", "CFData");
    ExpectNil([&] { none.Append(QByteArray("x")); }, "Append", "CFMutableData");
    ExpectNil([&] { none.ReplaceBytes(0, 0, std::nullopt); }, "ReplaceBytes", "CFMutableData");
    QString error;
    ExpectNil([&] { none.CreateObjectFromPropertyList(error); }, "CreateObjectFromPropertyList", "CFData");
}

TEST(CFNumberTest, StoresAsTheTypeAsks) {
    const struct {
        double value;
        int type;
        int storedType;
        int byteSize;
        bool isFloat;
        double readBack;
    } cases[] = {
        {2.5, 6, 6, 8, true, 2.5},
        {300, 1, 1, 1, false, 44},
        {-1.9, 3, 3, 4, false, -1},
        {70000, 2, 2, 2, false, 4464},
        {0.1, 5, 5, 4, true, 0.10000000149011612},
        {1.5, 12, 6, 8, true, 1.5},
        {7, 4, 6, 8, true, 7},
        {3, 13, 13, 8, true, 3},
        {5e9, 9, 9, 4, false, 2147483647},
        {std::nan(""), 3, 3, 4, false, 0},
        {1, 99, 6, 8, true, 1},
    };
    for (const auto& c : cases) {
        CFNumber n(c.value, c.type);
        EXPECT_EQ(n.Type(), c.storedType) << c.value << " as " << c.type;
        EXPECT_EQ(n.ByteSize(), c.byteSize) << c.value << " as " << c.type;
        EXPECT_EQ(n.IsFloatType(), c.isFloat) << c.value << " as " << c.type;
        EXPECT_EQ(n.Value(), c.readBack) << c.value << " as " << c.type;
    }
}

TEST(CFNumberTest, ReplacingAndComparing) {
    const long live = CFCore::LiveObjects();
    {
        CFNumber n(2.5, 6);
        n.SetValue(3, 3);
        EXPECT_FALSE(n.IsFloatType());
        EXPECT_EQ(double(n), 3.0);
        EXPECT_EQ(n.GetRetainCount(), 1);
        n = 4.25;
        EXPECT_EQ(n.GetType(), 6);
        n.Value(-1);
        EXPECT_EQ(n.GetValue(), -1.0);
    }
    EXPECT_EQ(CFCore::LiveObjects(), live);

    CFNumber one(1, 3), two(2, 3), twoAndHalf(2.5, 6);
    EXPECT_EQ(one.Compare(&two), -1);
    EXPECT_EQ(two.Compare(&two), 0);
    EXPECT_EQ(twoAndHalf.Compare(&two), 1);
    EXPECT_TRUE(twoAndHalf.GreaterThan(&two));
    EXPECT_FALSE(two.GreaterThan(&two));
    EXPECT_TRUE(one.LessThan(&two));
    EXPECT_THROW(one.Compare(nullptr), NilObjectException);
    Unset<CFNumber> none;
    ExpectNil([&] { one.Compare(&none); }, "Compare", "CFNumber");
    ExpectNil([&] { none.IsFloatType(); }, "IsFloat", "CFNumber");
    ExpectNil([&] { none.Value(); }, "Value", "CFNumber");
}

TEST(CFBooleanTest, SharedValues) {
    CFBoolean yes(true), alsoYes(true), no(false);
    EXPECT_TRUE(yes.Value());
    EXPECT_FALSE(bool(no));
    EXPECT_EQ(yes.GetReference(), alsoYes.GetReference());
    EXPECT_EQ(yes.GetReference(), CFCore::BooleanTrue());
    EXPECT_TRUE(yes.Equals(&alsoYes));
    EXPECT_FALSE(yes.Equals(&no));
    no = true;
    EXPECT_TRUE(no.Value());
    Unset<CFBoolean> none;
    ExpectNil([&] { none.Value(); }, "Value", "CFBoolean");
}

namespace {

// Runs the body with the local time zone set to `zone`, which stays so for
// the rest of the test.
void InZone(const char* zone, const std::function<void()>& body) {
    qputenv("TZ", zone);
    tzset();
    body();
}

} // namespace

TEST(CFDateTest, AbsoluteTimeIsCountedInUniversalTime) {
    InZone("UTC", [] {
        CFDate start(Date(2001, 1, 1, 0, 0, 0));
        EXPECT_EQ(start.AbsoluteTime(), 0.0);
        CFDate nextDay(Date(2001, 1, 2, 0, 0, 0));
        EXPECT_EQ(nextDay.AbsoluteTime(), 86400.0);
        CFDate before(CFCore::DateCreate(-3600), false);
        const Date back = before;
        EXPECT_EQ(back.SQLDateTime(), QStringLiteral("2000-12-31 23:00:00"));
    });
    // A local wall-clock time an hour ahead of UTC lies an hour earlier on the
    // absolute time line, and comes back as the same wall-clock time.
    InZone("Europe/Berlin", [] {
        CFDate start(Date(2001, 1, 1, 0, 0, 0));
        EXPECT_EQ(start.AbsoluteTime(), -3600.0);
        EXPECT_EQ(start.ToDate().SQLDateTime(), QStringLiteral("2001-01-01 00:00:00"));
        CFDate summer(Date(2012, 7, 1, 12, 30, 15));
        EXPECT_EQ(summer.ToDate().SQLDateTime(), QStringLiteral("2012-07-01 12:30:15"));
        // 2012-07-01 12:30:15 CEST is 10:30:15 UTC.
        EXPECT_EQ(summer.AbsoluteTime(), 362831415.0);
    });
}
