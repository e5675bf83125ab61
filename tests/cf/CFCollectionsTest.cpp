// Arrays and dictionaries: construction from lists and blocks, the index rules
// of the mutable array, raw and wrapped access, copies, and the failures each
// member reports.

#include "cf/CFArray.h"
#include "cf/CFDictionary.h"
#include "cf/CFNumber.h"
#include "cf/CFString.h"

#include "CFTestSupport.h"

using namespace cftest;

namespace {

// Returns the base type so that calls can stand directly in the lists the collection constructors
// take.
CFObjectPtr Str(const char* text) {
    return std::make_shared<CFString>(QString::fromUtf8(text));
}

// Works only for arrays of strings: for another type the cast gives null, which is then
// dereferenced. An empty array gives an empty list.
QStringList Texts(const CFArray& array) {
    QStringList out;
    for (const auto& o : array.Values(0, array.Count())) {
        out << std::dynamic_pointer_cast<CFString>(o)->Value();
    }
    return out;
}

// Makes one element for each character. The wrapper s ends with each round, so the array must hold
// its own count on the string.
std::shared_ptr<CFMutableArray> Letters(const char* letters) {
    auto a = std::make_shared<CFMutableArray>();
    for (const char* p = letters; *p; ++p) {
        CFString s{QString(QLatin1Char(*p))};
        a->Append(&s);
    }
    return a;
}

} // namespace

TEST(CFArrayTest, ConstructorsAndReading) {
    // Taken before anything is made and compared after the block has ended every local. A higher
    // count at the end means a leak, a lower one a release too many.
    const long live = CFCore::LiveObjects();
    {
        CFArray empty(std::vector<CFObjectPtr>{});
        EXPECT_EQ(empty.Count(), 0u);
        CFMutableArray fresh;
        EXPECT_EQ(fresh.Count(), 0u);
        // The first element is good and the second null, so the constructor fails midway. The
        // final count also checks that it gives back what it had already taken.
        EXPECT_THROW(CFArray(std::vector<CFObjectPtr>{Str("a"), nullptr}), NilObjectException);

        CFObjectPtr element;
        {
            CFArray list(std::vector<CFObjectPtr>{Str("a"), Str("b"), Str("c")});
            EXPECT_EQ(Texts(list), QStringList({"a", "b", "c"}));
            element = list.Value(1);
        }
        // The wrapper holds its own count and outlives the array.
        EXPECT_EQ(std::dynamic_pointer_cast<CFString>(element)->Value(), QStringLiteral("b"));

        auto five = Letters("abcde");
        // A range is cut to fit and never raises. A start of -3 moves to 0 and the count stays 2,
        // giving "ab"; from 3 only two of the ten asked for are left; a start of 7 lies past the
        // end and gives nothing.
        const struct {
            std::ptrdiff_t start;
            std::size_t count;
            QString expected;
        } ranges[] = {{-3, 2, "ab"}, {0, 99, "abcde"}, {3, 10, "de"}, {7, 2, ""}, {2, 0, ""}};
        for (const auto& r : ranges) {
            QString got;
            for (CFRef ref : five->RawValues(r.start, r.count)) {
                got += CFCore::StringText(ref);
            }
            EXPECT_EQ(got, r.expected) << r.start << "," << r.count;
        }
        // The count may be smaller than the block, and then takes its first elements. Six from a
        // block of five raises and is not cut down as a range would be.
        CFArray block(five->RawValues(0, 5), 3);
        EXPECT_EQ(Texts(block), QStringList({"a", "b", "c"}));
        EXPECT_THROW(CFArray(five->RawValues(0, 5), 6), OutOfBoundsException);
        EXPECT_THROW(five->Value(5), OutOfBoundsException);
        // The index becomes the largest size_t. A check written as index + 1 > count would wrap
        // round to 0 and let it through.
        EXPECT_THROW(five->RawValue(std::size_t(-1)), OutOfBoundsException);
    }
    EXPECT_EQ(CFCore::LiveObjects(), live);
}

TEST(CFArrayTest, IndexRulesOfTheMutableArray) {
    CFString x(QStringLiteral("X"));
    // Each kind of edit treats a bad index in its own way: Insert moves it to the nearest end, so
    // 8 appends; setting a Value moves it to the nearest element, so 99 means 2 and -4 means 0;
    // Remove ignores it. Value with two arguments writes, with one it reads.
    const struct {
        const char* name;
        std::function<void(CFMutableArray&)> edit;
        QStringList expected;
    } cases[] = {
        {"insert at -1 goes first", [&](auto& a) { a.Insert(-1, &x); }, {"X", "a", "b", "c"}},
        {"insert past the end appends", [&](auto& a) { a.Insert(3 + 5, &x); }, {"a", "b", "c", "X"}},
        {"raw insert in the middle", [&](auto& a) { a.RawInsert(1, x.GetReference()); }, {"a", "X", "b", "c"}},
        {"set at 99 replaces the last", [&](auto& a) { a.Value(99, &x); }, {"a", "b", "X"}},
        {"set at -4 replaces the first", [&](auto& a) { a.Value(-4, &x); }, {"X", "b", "c"}},
        {"raw set", [&](auto& a) { a.RawValue(1, x.GetReference()); }, {"a", "X", "c"}},
        {"remove -1 does nothing", [](auto& a) { a.Remove(-1); }, {"a", "b", "c"}},
        {"remove Count does nothing", [](auto& a) { a.Remove(3); }, {"a", "b", "c"}},
        {"remove 1", [](auto& a) { a.Remove(1); }, {"a", "c"}},
        {"remove all", [](auto& a) { a.RemoveAll(); }, {}},
        {"exchange", [](auto& a) { a.Exchange(0, 2); }, {"c", "b", "a"}},
        {"raw append", [&](auto& a) { a.RawAppend(x.GetReference()); }, {"a", "b", "c", "X"}},
    };
    for (const auto& c : cases) {
        // A fresh array for each case keeps one edit from showing in the next.
        auto a = Letters("abc");
        c.edit(*a);
        EXPECT_EQ(Texts(*a), c.expected) << c.name;
    }
    auto a = Letters("abc");
    // Exchange does not adjust its indexes: 3 equals the count and raises. The last line of the
    // test checks that the order was left alone.
    EXPECT_THROW(a->Exchange(0, 3), OutOfBoundsException);
    CFMutableArray empty;
    // Setting moves an index to the nearest element, but an empty array has none, so even 0 is out
    // of bounds.
    EXPECT_THROW(empty.Value(0, &x), OutOfBoundsException); // nothing to replace
    EXPECT_EQ(Texts(*a), QStringList({"a", "b", "c"}));
}

TEST(CFArrayTest, CopiesAndFixedArrays) {
    CFArray fixed(std::vector<CFObjectPtr>{Str("a")});
    auto copy = fixed.GetMutableCopy();
    CFString b(QStringLiteral("b"));
    copy->Append(&b);
    EXPECT_EQ(Texts(*copy), QStringList({"a", "b"}));
    EXPECT_EQ(Texts(fixed), QStringList({"a"}));
    // A fixed array wrapped as mutable still refuses changes.
    CFMutableArray pretend(fixed.GetReference(), true);
    // What counts is the kind of the underlying array, not the class of the wrapper round it.
    EXPECT_THROW(pretend.Append(&b), UnsupportedOperationException);
    EXPECT_EQ(fixed.Count(), 1u);
}

TEST(CFArrayTest, FailuresNameTheMember) {
    Unset<CFMutableArray> none;
    CFMutableArray live;
    // The reported class is the one that defines the member, so reads on a mutable array say
    // CFArray. Reading Value reports RawValue, which does the work. Setting null at 0 in the empty
    // live array reports nil and not a bad index, so the argument must be checked first.
    ExpectNilCases({
        {[&] { none.Count(); }, "Count", "CFArray"},
        {[&] { none.RawValue(0); }, "RawValue", "CFArray"},
        {[&] { none.Value(0); }, "RawValue", "CFArray"},
        {[&] { none.RawValues(0, 1); }, "RawValues", "CFArray"},
        {[&] { none.GetMutableCopy(); }, "GetMutableCopy", "CFArray"},
        {[&] { none.RemoveAll(); }, "RemoveAll", "CFMutableArray"},
        {[&] { live.Append(nullptr); }, "Append", "CFMutableArray"},
        {[&] { live.RawAppend(nullptr); }, "RawAppend:Integer", "CFMutableArray"},
        {[&] { live.Insert(0, nullptr); }, "Insert", "CFMutableArray"},
        {[&] { live.RawInsert(0, nullptr); }, "RawInsert:Integer", "CFMutableArray"},
        {[&] { live.Value(0, nullptr); }, "Value", "CFMutableArray"},
        {[&] { live.RawValue(0, nullptr); }, "RawValue:Integer", "CFMutableArray"},
    });
}

TEST(CFDictionaryTest, ReadingAndWriting) {
    const long live = CFCore::LiveObjects();
    {
        CFMutableDictionary d;
        CFString k1(QStringLiteral("one")), k2(QStringLiteral("two")), absent(QStringLiteral("none"));
        CFNumber v1(1, CFCore::kSInt32), v2(2, CFCore::kSInt32);
        d.Value(&k1, &v1);
        d.Value(&k2, &v2);
        // An equal key made apart finds the value.
        CFString probe(QStringLiteral("two"));
        EXPECT_EQ(std::dynamic_pointer_cast<CFNumber>(d.Value(&probe))->Value(), 2.0);
        EXPECT_EQ(d.Value(&absent), nullptr);
        EXPECT_EQ(d.RawValue(absent.GetReference()), nullptr);
        EXPECT_TRUE(d.HasKey(&probe));
        // The casts choose between the raw and the wrapped overload. Asking whether a null key is
        // there is simply false, but reading its value raises.
        EXPECT_FALSE(d.HasKey(static_cast<CFRef>(nullptr)));
        EXPECT_FALSE(d.HasKey(static_cast<const CFObject*>(nullptr)));
        EXPECT_THROW(d.Value(static_cast<const CFObject*>(nullptr)), NilObjectException);

        d.Value(&k1, &v2); // replaces
        EXPECT_EQ(d.Count(), 2u);
        d.Value(&k1, nullptr); // a null value removes the key
        EXPECT_FALSE(d.HasKey(&k1));
        // The raw form follows the same rule as the wrapped one: writing null removes the key.
        d.RawValue(k2.GetReference(), nullptr);
        EXPECT_EQ(d.Count(), 0u);
        d.Remove(&absent); // nothing to remove: nothing changes
        d.RemoveAll();
        EXPECT_EQ(d.Count(), 0u);
        Unset<CFMutableDictionary> none;
        // A null key is answered before the missing dictionary is noticed. With a real key the
        // same call raises, as FailuresNameTheMember shows.
        EXPECT_FALSE(none.HasKey(static_cast<const CFObject*>(nullptr)));
    }
    EXPECT_EQ(CFCore::LiveObjects(), live);
}

TEST(CFDictionaryTest, ConstructorsAndListings) {
    // The keys set the count: the third value has no key and is ignored. The other way round, a
    // key without a value raises.
    CFDictionary two(std::vector<CFObjectPtr>{Str("a"), Str("b")},
                     std::vector<CFObjectPtr>{Str("1"), Str("2"), Str("3")});
    EXPECT_EQ(two.Count(), 2u);
    EXPECT_THROW(CFDictionary(std::vector<CFObjectPtr>{Str("a"), Str("b"), Str("c")},
                              std::vector<CFObjectPtr>{Str("1"), Str("2")}),
                 OutOfBoundsException);
    EXPECT_THROW(CFDictionary(std::vector<CFObjectPtr>{nullptr}, std::vector<CFObjectPtr>{Str("1")}),
                 NilObjectException);
    EXPECT_THROW(CFDictionary(std::vector<CFObjectPtr>{Str("a")}, std::vector<CFObjectPtr>{nullptr}),
                 NilObjectException);

    CFDictionary three(std::vector<CFObjectPtr>{Str("x"), Str("y"), Str("z")},
                       std::vector<CFObjectPtr>{Str("1"), Str("2"), Str("3")});
    std::vector<CFObjectPtr> keys, values;
    three.GetKeysAndValues(keys, values);
    ASSERT_EQ(keys.size(), 3u);
    ASSERT_EQ(values.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const QString k = std::dynamic_pointer_cast<CFString>(keys[i])->Value();
        const QString v = std::dynamic_pointer_cast<CFString>(values[i])->Value();
        // Checks that both lists run in step without relying on their order: key y gives 'y' - 'x'
        // + 1 = 2, which must be the value beside it.
        EXPECT_EQ(QString::number(k[0].unicode() - u'x' + 1), v);
    }
    EXPECT_EQ(three.GetKeys().size(), 3u);
    EXPECT_EQ(three.GetRawValues().size(), 3u);
    // Takes the first two pairs of three. Asking for four raises, as it does for arrays.
    CFDictionary fromBlocks(three.GetRawKeys(), three.GetRawValues(), 2);
    EXPECT_EQ(fromBlocks.Count(), 2u);
    EXPECT_THROW(CFDictionary(three.GetRawKeys(), three.GetRawValues(), 4), OutOfBoundsException);

    auto copy = three.GetMutableCopy();
    CFString x(QStringLiteral("x")), changed(QStringLiteral("changed"));
    copy->Value(&x, &changed);
    // The change to the copy must not reach the dictionary it came from.
    EXPECT_EQ(std::dynamic_pointer_cast<CFString>(three.Value(&x))->Value(), QStringLiteral("1"));
    EXPECT_EQ(std::dynamic_pointer_cast<CFString>(copy->Value(&x))->Value(), QStringLiteral("changed"));
    CFMutableDictionary pretend(three.GetReference(), true);
    EXPECT_THROW(pretend.Value(&x, &changed), UnsupportedOperationException);
}

TEST(CFDictionaryTest, FailuresNameTheMember) {
    Unset<CFMutableDictionary> none;
    CFMutableDictionary live;
    CFString k(QStringLiteral("k"));
    // Listings report their raw members, so GetKeys fails as GetRawKeys, and RemoveRaw reports
    // plain Remove. These names are part of what callers see, so moving a check into another
    // member can break a row.
    ExpectNilCases({
        {[&] { none.Count(); }, "Count", "CFDictionary"},
        {[&] { none.RawValue(k.GetReference()); }, "RawValue", "CFDictionary"},
        {[&] { none.HasKey(k.GetReference()); }, "HasKey", "CFDictionary"},
        {[&] { none.GetKeys(); }, "GetRawKeys", "CFDictionary"},
        {[&] { none.GetValues(); }, "GetRawValues", "CFDictionary"},
        {[&] { none.GetMutableCopy(); }, "GetMutableCopy", "CFDictionary"},
        {[&] { none.ApplyFunction(nullptr, 0); }, "ApplyFunction", "CFDictionary"},
        {[&] { none.RemoveAll(); }, "RemoveAll", "CFMutableDictionary"},
        {[&] { live.Value(nullptr, &k); }, "Value", "CFMutableDictionary"},
        {[&] { live.RawValue(nullptr, k.GetReference()); }, "RawValue", "CFMutableDictionary"},
        {[&] { live.RemoveRaw(nullptr); }, "Remove", "CFMutableDictionary"},
    });
    // A null wrapper raises NilObjectException, checked apart from the null raw key in the table
    // above.
    EXPECT_THROW(live.Remove(nullptr), NilObjectException);
}

TEST(CFDictionaryTest, ManyKeysStayFindable) {
    // Removing from the middle re-indexes; every remaining key is still found.
    CFMutableDictionary d;
    std::vector<std::shared_ptr<CFString>> keys;
    for (int i = 0; i < 2000; ++i) {
        keys.push_back(std::make_shared<CFString>(QString::number(i)));
        // Each key is its own value, so one list of wrappers serves for adding, removing and
        // looking up.
        d.Value(keys.back().get(), keys.back().get());
    }
    // Removes 0, 3, 6 and so on up to 1998, which is 667 keys and leaves 1333. Key "0" is among
    // them, which is why "1" has become the first key at the end.
    for (int i = 0; i < 2000; i += 3) {
        d.Remove(keys[std::size_t(i)].get());
    }
    // Looks up removed keys as well as remaining ones, so an index entry left behind is caught
    // just as a lost one is.
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(d.HasKey(keys[std::size_t(i)].get()), i % 3 != 0) << i;
    }
    // Pairs keep the order of their first addition.
    EXPECT_EQ(std::dynamic_pointer_cast<CFString>(d.GetKeys().front())->Value(), QStringLiteral("1"));
}
