// The wrapper base, the type factory, the callback records and the dictionary
// walk: who owns which count, and what each wrapper says when it holds nothing.

#include "cf/CFArray.h"
#include "cf/CFBundle.h"
#include "cf/CFData.h"
#include "cf/CFDictionary.h"
#include "cf/CFNumber.h"
#include "cf/CFString.h"

#include "CFTestSupport.h"

#include <typeinfo>

using namespace cftest;

TEST(CFObjectTest, WrappersTakeAndGiveBackExactlyOneCount) {
    const long live = CFCore::LiveObjects();
    Owned borrowed(CFCore::StringCreate(QStringLiteral("lent")));
    EXPECT_EQ(CFCore::RetainCount(borrowed.ref), 1);
    {
        CFString retained(borrowed.ref, true);
        EXPECT_EQ(CFCore::RetainCount(borrowed.ref), 2);
        EXPECT_EQ(retained.GetRetainCount(), 2);
        retained.Destructor();
        retained.Destructor(); // a second run releases nothing
        EXPECT_EQ(CFCore::RetainCount(borrowed.ref), 1);
        // After giving its reference back the wrapper acts as one without.
        ExpectNil([&] { retained.Length(); }, "Length", "CFString");
        EXPECT_EQ(retained.Handle(), borrowed.ref);
    }
    EXPECT_EQ(CFCore::RetainCount(borrowed.ref), 1);
    {
        CFString adopted(CFCore::StringCreate(QStringLiteral("mine")), false);
        EXPECT_EQ(adopted.GetRetainCount(), 1);
    }
    EXPECT_EQ(CFCore::LiveObjects(), live + 1); // only `borrowed` is still alive
}

TEST(CFObjectTest, NullReferenceMakesNoWrapperAndTakesNoCount) {
    ExpectNil([] { CFString s(nullptr, true); }, "Constructor", "CFObject");
    Unset<CFArray> empty;
    EXPECT_EQ(empty.Handle(), nullptr);
    EXPECT_EQ(empty.GetReference(), nullptr);
    EXPECT_EQ(empty.ID(), 0);
    ExpectNil([&] { empty.GetRetainCount(); }, "GetRetainCount", "CFObject");
    ExpectNil([&] { empty.Equals(&empty); }, "Equals", "CFObject");
    CFString s(QStringLiteral("x"));
    EXPECT_THROW(s.Equals(nullptr), NilObjectException);
}

TEST(CFObjectTest, EqualsComparesValues) {
    CFString a(QStringLiteral("same")), b(QStringLiteral("same")), c(QStringLiteral("other"));
    CFNumber one(1, CFCore::kSInt32), oneReal(1.0, CFCore::kFloat64);
    EXPECT_NE(a.GetReference(), b.GetReference());
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(&c));
    EXPECT_FALSE(a.Equals(&one));
    EXPECT_TRUE(one.Equals(&oneReal));
}

TEST(CFObjectTest, FactoryWrapsEachTypeInItsClass) {
    CoreFoundation::Finalize();
    EXPECT_EQ(CoreFoundation::CreateObjectFromReference(nullptr, true), nullptr);
    EXPECT_FALSE(CoreFoundation::FactoryBuilt());

    Owned mutableString(CFCore::StringCreate(QStringLiteral("m"), true));
    Owned data(CFCore::DataCreate("d"));
    Owned number(CFCore::NumberCreateFloat(CFCore::kFloat64, 2));
    Owned date(CFCore::DateCreate(0));
    Owned mutableArray(CFCore::ArrayCreateMutable(&CFCore::StandardArrayCallBacks()));
    Owned dictionary(
        CFCore::DictionaryCreateMutable(&CFCore::StandardKeyCallBacks(), &CFCore::StandardArrayCallBacks()));
    Owned url(CFCore::URLCreate(QStringLiteral("file:///")));
    Owned bundle(CFCore::BundleCreate(QStringLiteral("/")));
    const struct {
        CFRef ref;
        const std::type_info& type;
    } cases[] = {
        {mutableString.ref, typeid(CFString)},  {data.ref, typeid(CFData)}, {CFCore::BooleanTrue(), typeid(CFBoolean)},
        {number.ref, typeid(CFNumber)},         {date.ref, typeid(CFDate)}, {mutableArray.ref, typeid(CFArray)},
        {dictionary.ref, typeid(CFDictionary)}, {url.ref, typeid(CFURL)},   {bundle.ref, typeid(CFBundle)},
    };
    for (const auto& c : cases) {
        const long before = CFCore::RetainCount(c.ref);
        {
            CFObjectPtr object = CoreFoundation::CreateObjectFromReference(c.ref, true);
            ASSERT_TRUE(object);
            EXPECT_EQ(typeid(*object), c.type) << c.type.name();
            if (c.ref != CFCore::BooleanTrue()) {
                EXPECT_EQ(CFCore::RetainCount(c.ref), before + 1) << c.type.name();
            }
        }
        EXPECT_EQ(CFCore::RetainCount(c.ref), before) << c.type.name();
    }
    EXPECT_TRUE(CoreFoundation::FactoryBuilt());

    // A type without a wrapper class: KeyNotFoundException, count unchanged.
    for (CFRef unknown : {CFCore::Null()}) {
        const long before = CFCore::RetainCount(unknown);
        EXPECT_THROW(CoreFoundation::CreateObjectFromReference(unknown, true), KeyNotFoundException);
        EXPECT_EQ(CFCore::RetainCount(unknown), before);
    }
}

TEST(CFObjectTest, CallbackRecordsAreBuiltOnceAndHandleNull) {
    const CFCore::ArrayCallBacks* array = CoreFoundation::ArrayCallbacks();
    EXPECT_EQ(array, CoreFoundation::ArrayCallbacks());
    EXPECT_EQ(array->version, 0);
    EXPECT_EQ(array->retain, &CoreFoundation::RetainCallback);
    EXPECT_EQ(array->release, &CoreFoundation::ReleaseCallback);
    EXPECT_EQ(array->copyDescription, &CoreFoundation::CopyDescriptionCallback);
    EXPECT_EQ(array->equal, &CoreFoundation::EqualCallback);
    const CFCore::DictionaryKeyCallBacks* keys = CoreFoundation::DictionaryKeyCallbacks();
    EXPECT_EQ(keys, CoreFoundation::DictionaryKeyCallbacks());
    EXPECT_EQ(keys->hash, &CoreFoundation::HashCallback);

    Owned x(CFCore::StringCreate(QStringLiteral("x")));
    EXPECT_TRUE(CoreFoundation::EqualCallback(nullptr, nullptr));
    EXPECT_FALSE(CoreFoundation::EqualCallback(nullptr, x.ref));
    EXPECT_FALSE(CoreFoundation::EqualCallback(x.ref, nullptr));
    EXPECT_EQ(CoreFoundation::HashCallback(nullptr), 0u);
    EXPECT_EQ(CoreFoundation::CopyDescriptionCallback(nullptr), nullptr);
    EXPECT_EQ(CoreFoundation::RetainCallback(nullptr, nullptr), nullptr);
    CoreFoundation::ReleaseCallback(nullptr, nullptr);
}

namespace {

struct Recorder : iCFDictionaryApplier {
    std::vector<std::pair<QString, double>> seen;
    std::vector<std::intptr_t> contexts;
    void ApplyEntry(const CFObjectPtr& key, const CFObjectPtr& value, std::intptr_t context) override {
        seen.emplace_back(std::dynamic_pointer_cast<CFString>(key)->Value(),
                          std::dynamic_pointer_cast<CFNumber>(value)->Value());
        contexts.push_back(context);
    }
};

} // namespace

TEST(CFObjectTest, DictionaryWalkReachesTheApplier) {
    CoreFoundation::Finalize();
    CoreFoundation::DictionaryApplierFunction(nullptr, nullptr, nullptr); // no applier: nothing

    CFMutableDictionary dict;
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        CFString k(QString::fromLatin1(names[i]));
        CFNumber v(i + 1, CFCore::kSInt32);
        dict.Value(&k, &v);
    }
    auto recorder = std::make_shared<Recorder>();
    dict.ApplyFunction(recorder, 77);
    EXPECT_EQ(recorder->seen, (std::vector<std::pair<QString, double>>{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(recorder->contexts, (std::vector<std::intptr_t>{77, 77, 77}));
    EXPECT_EQ(CoreFoundation::CurrentDictionaryApplier(), recorder);
    EXPECT_THROW(dict.ApplyFunction(nullptr, 0), CFNilObjectException);
}

TEST(CFObjectTest, ApplierMayChangeTheDictionaryItWalks) {
    struct Clearing : iCFDictionaryApplier {
        CFMutableDictionary* dict = nullptr;
        int calls = 0;
        void ApplyEntry(const CFObjectPtr& key, const CFObjectPtr& value, std::intptr_t) override {
            ++calls;
            dict->RemoveAll();
            // The pair handed over stays alive although the dictionary let go.
            EXPECT_EQ(std::dynamic_pointer_cast<CFString>(key)->Length(), 1u);
            EXPECT_TRUE(value);
        }
    };
    CFMutableDictionary dict;
    CFString k1(QStringLiteral("a")), k2(QStringLiteral("b")), v(QStringLiteral("v"));
    dict.Value(&k1, &v);
    dict.Value(&k2, &v);
    auto applier = std::make_shared<Clearing>();
    applier->dict = &dict;
    dict.ApplyFunction(applier, 0);
    EXPECT_EQ(applier->calls, 2);
    EXPECT_EQ(dict.Count(), 0u);
}
