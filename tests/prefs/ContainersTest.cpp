/*
 * Pins down how the array and the dictionary hold, find, replace and drop members, and which of
 * these survive being saved as XML and read back. Text and Decode are the two directions of that
 * trip: one saves an item and strips the wrapper, the other parses a fragment and casts the
 * result. Members without a value get the closest look, since they count in memory but leave no
 * trace in the saved text. The tests share no containers; each builds its own.
 */
#include "prefs/TransportManager.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableValues.h"
#include "runtime/RuntimeException.h"

#include <gtest/gtest.h>

namespace {

// Removes the XML declaration and the root element by exact match, so expectations name just the
// item's own element. If Save wrote its wrapper differently, the remains would show up in the
// comparisons.
QString Text(const TransportableItemPtr& item) {
    QString s = QString::fromUtf8(TransportManager::Save(item));
    s.remove(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportableItem>"));
    s.remove(QStringLiteral("</TransportableItem>"));
    return s;
}

// Gives a null pointer when the decoded item is not a T, for example an array element asked for as
// a dictionary.
template <typename T> std::shared_ptr<T> Decode(const char* xml) {
    return std::dynamic_pointer_cast<T>(
        TransportManager::DecodeTransportableItem(TransportManager::Parse(QByteArray(xml))));
}

std::shared_ptr<TransportableString> Str(const char* s) {
    return std::make_shared<TransportableString>(QString::fromUtf8(s));
}

} // namespace

TEST(TransportableArray, EmptyAndUnknownMembers) {
    auto empty = std::make_shared<TransportableArray>();
    EXPECT_EQ(Text(empty), QStringLiteral("<array/>"));
    EXPECT_EQ(Decode<TransportableArray>("<array/>")->Count(), 0);

    auto unknown = Decode<TransportableArray>("<array><mystery>1</mystery></array>");
    // An unknown element keeps its place as a null member, so later indexes don't shift. Saving
    // skips it, which takes the array from one member to none.
    ASSERT_EQ(unknown->Count(), 1);
    EXPECT_EQ(unknown->Item(0), nullptr);
    EXPECT_EQ(Text(unknown), QStringLiteral("<array/>"));
}

TEST(TransportableArray, IndexesAndSharing) {
    TransportableArray a;
    auto first = Str("one");
    a.Append(first);
    a.Append(nullptr);
    a.Append(Str("three"));
    EXPECT_EQ(a.Count(), 3);
    // Reading outside 0 to Count() - 1 answers null, which looks the same as a stored null; Remove
    // and SetItem throw for such an index instead.
    EXPECT_EQ(a.Item(-1), nullptr);
    EXPECT_EQ(a.Item(3), nullptr);
    // The very object is kept: a change is seen through the array.
    first->Value = QStringLiteral("changed");
    EXPECT_EQ(static_cast<TransportableString*>(a.Item(0).get())->Value, QStringLiteral("changed"));
    EXPECT_THROW(a.Remove(3), OutOfBoundsException);
    EXPECT_THROW(a.SetItem(-1, nullptr), OutOfBoundsException);
    // The null member moves from index 1 to 0, where SetItem then replaces it with "two" without
    // changing the count.
    a.Remove(0);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Item(0), nullptr);
    a.SetItem(0, Str("two"));
    EXPECT_EQ(Text(std::make_shared<TransportableArray>(a)),
              QStringLiteral("<array><string>two</string><string>three</string></array>"));
}

TEST(TransportableArray, HasStringIgnoresCaseAndOtherMembers) {
    TransportableArray a;
    EXPECT_FALSE(a.HasString(QStringLiteral("x")));
    // The null and the integer come before the string, so the search has to step over both to find
    // it.
    a.Append(nullptr);
    a.Append(std::make_shared<TransportableInteger>(5));
    a.Append(Str("Google US"));
    EXPECT_TRUE(a.HasString(QStringLiteral("google us")));
    // The integer 5 does not count as the text "5", and below, "Google" is only part of a member:
    // the whole string must match.
    EXPECT_FALSE(a.HasString(QStringLiteral("5")));
    EXPECT_FALSE(a.HasString(QStringLiteral("Google")));
}

TEST(TransportableDictionary, KeysWithoutValues) {
    auto d = std::make_shared<TransportableDictionary>();
    d->SetValue(QStringLiteral("text"), Str("v"));
    d->SetValue(QStringLiteral("nothing"), nullptr);
    EXPECT_EQ(d->Count(), 2);
    EXPECT_TRUE(d->HasKey(QStringLiteral("nothing")));
    EXPECT_EQ(d->Value(QStringLiteral("nothing")), nullptr);
    auto fallback = Str("default");
    // The fallback is for absent keys only. A key stored without a value counts as found, so its
    // null is returned.
    EXPECT_EQ(d->LookUp(QStringLiteral("nothing"), fallback), nullptr);
    EXPECT_EQ(d->LookUp(QStringLiteral("absent"), fallback), fallback);
    const QString text = Text(d);
    // The key without a value is not written, so two keys in memory come back as one.
    EXPECT_EQ(text, QStringLiteral("<dictionary><item><key>text</key><string>v</string></item></dictionary>"));
    auto back = Decode<TransportableDictionary>(text.toUtf8().constData());
    EXPECT_EQ(back->Count(), 1);
    // A file value without a file leaves its item out.
    d->SetValue(QStringLiteral("logo"), std::make_shared<TransportableFolderItem>(QString()));
    EXPECT_EQ(Text(d), text);
}

TEST(TransportableDictionary, KeysIgnoreCaseAndKeepOrder) {
    TransportableDictionary d;
    d.SetValue(QStringLiteral("Max_Results"), std::make_shared<TransportableInteger>(1));
    d.SetValue(QStringLiteral("b"), Str("b"));
    // Differs from the first key in case only, so it replaces that value: the count stays 2, and
    // the entry keeps its first spelling and its place at index 0 while the value turns from 1 to
    // 2.
    d.SetValue(QStringLiteral("MAX_RESULTS"), std::make_shared<TransportableInteger>(2));
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Key(0), QStringLiteral("Max_Results"));
    EXPECT_EQ(d.Key(1), QStringLiteral("b"));
    // An index past the last key answers an empty string and does not throw.
    EXPECT_EQ(d.Key(2), QString());
    EXPECT_EQ(static_cast<TransportableInteger*>(d.Value(QStringLiteral("max_results")).get())->Value, 2);
    d.Remove(QStringLiteral("MAX_results"));
    EXPECT_EQ(d.Count(), 1);
    EXPECT_TRUE(d.HasKey(QStringLiteral("B")));
}

TEST(TransportableDictionary, ReadingItems) {
    // Later item wins; "key" may follow the value; empty key skipped; a key
    // without a value element is present without a value.
    auto d = Decode<TransportableDictionary>("<dictionary>"
                                             "<item><key>a</key><integer>1</integer></item>"
                                             "<item><integer>2</integer><KEY>a</KEY></item>"
                                             "<item><key/><integer>3</integer></item>"
                                             "<item><key>bare</key></item>"
                                             "<item><key>odd</key><mystery/></item>"
                                             "</dictionary>");
    // Decode gives null on a wrong type, and the lines below dereference the result, so the test
    // has to stop here.
    ASSERT_TRUE(d);
    // Five items leave three keys: "a" (1, then overwritten by 2), "bare" and "odd". The second
    // item also shows that the key element is recognised in upper case.
    EXPECT_EQ(d->Count(), 3);
    EXPECT_EQ(static_cast<TransportableInteger*>(d->Value(QStringLiteral("a")).get())->Value, 2);
    EXPECT_TRUE(d->HasKey(QStringLiteral("bare")));
    EXPECT_EQ(d->Value(QStringLiteral("bare")), nullptr);
    EXPECT_EQ(d->Value(QStringLiteral("odd")), nullptr);

    // An item with no key element at all throws, unlike the empty key above, which just drops its
    // item.
    EXPECT_THROW(Decode<TransportableDictionary>("<dictionary><item><integer>1</integer></item></dictionary>"),
                 NilObjectException);
}

TEST(TransportableDictionary, NestedTreesRoundTrip) {
    auto inner = std::make_shared<TransportableDictionary>();
    inner->SetValue(QStringLiteral("Title"), Str("Mine"));
    // The cast comes before the shift because 1 << 60 does not fit a 32-bit int; the value also
    // needs the 64-bit type to survive the trip.
    inner->SetValue(QStringLiteral("searchEngineID"), std::make_shared<TransportableInt64>(int64_t(1) << 60));
    auto list = std::make_shared<TransportableArray>();
    list->Append(inner);
    list->Append(std::make_shared<TransportableArray>());
    auto root = std::make_shared<TransportableDictionary>();
    root->SetValue(QStringLiteral("Competitor_Analysis_Templates"), list);
    const QByteArray once = TransportManager::Save(root);
    const QByteArray twice =
        TransportManager::Save(TransportManager::DecodeTransportableItem(TransportManager::Parse(once)));
    // Comparing bytes also covers key order, number types and the empty nested array, not only the
    // values.
    EXPECT_EQ(once, twice);
}
