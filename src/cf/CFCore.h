#pragma once
// The value model under the CF wrappers: reference-counted value objects
// (strings, data, numbers, booleans, dates, URLs, bundles, arrays, dictionaries
// and the null value) addressed through a plain reference, `CFRef`. A reference
// obtained from a Create… or Copy… call is owned by the caller, who gives it back
// with Release; a reference read out of a collection is borrowed. The booleans
// and the null value are shared constants that Release never frees.
//
// Single-threaded: every object is made and used on the GUI thread; nothing is
// locked. Positions and lengths are checked: a position or range outside the
// value throws OutOfBoundsException, a change to a fixed (immutable) value
// throws UnsupportedOperationException, and nothing is changed when either is
// thrown.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace CFCore {

class Object;
using CFRef = Object*;

// Type identifiers, as CFGetTypeID answers them.
enum TypeID : int {
    kNullType = 1,
    kBooleanType,
    kStringType,
    kDataType,
    kNumberType,
    kDateType,
    kURLType,
    kBundleType,
    kArrayType,
    kDictionaryType,
};

class Object {
public:
    explicit Object(TypeID type, bool shared = false);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    TypeID Type() const { return type_; }
    // Value equality (CFEqual) and a hash consistent with it.
    virtual bool Equal(const Object& other) const = 0;
    virtual std::size_t Hash() const = 0;
    // A short human-readable description (CFCopyDescription).
    virtual QString Description() const = 0;

private:
    friend CFRef Retain(CFRef);
    friend void Release(CFRef);
    friend long RetainCount(CFRef);
    TypeID type_;
    bool shared_;
    long refs_ = 1;
};

// Reference counting. Retain and Release accept the null reference and do nothing.
CFRef Retain(CFRef ref);
void Release(CFRef ref);
long RetainCount(CFRef ref);
// The type of a non-null reference; 0 for the null reference.
int TypeOf(CFRef ref);
// Value equality; two null references are equal, a null and a non-null are not.
bool Equal(CFRef a, CFRef b);
std::size_t Hash(CFRef ref);
// A new string describing the value (owned by the caller); null for null.
CFRef CopyDescription(CFRef ref);
// How many value objects are alive (shared constants not counted); tests use it
// to see that every reference given out was given back.
long LiveObjects();

// ---- collection callbacks (what a collection does with its elements) ----
struct ArrayCallBacks {
    int version = 0;
    CFRef (*retain)(const void* allocator, CFRef value) = nullptr;
    void (*release)(const void* allocator, CFRef value) = nullptr;
    CFRef (*copyDescription)(CFRef value) = nullptr;
    bool (*equal)(CFRef a, CFRef b) = nullptr;
};
struct DictionaryKeyCallBacks {
    int version = 0;
    CFRef (*retain)(const void* allocator, CFRef value) = nullptr;
    void (*release)(const void* allocator, CFRef value) = nullptr;
    CFRef (*copyDescription)(CFRef value) = nullptr;
    bool (*equal)(CFRef a, CFRef b) = nullptr;
    std::size_t (*hash)(CFRef value) = nullptr;
};
using DictionaryValueCallBacks = ArrayCallBacks;
// The usual element handling: retain on entry, release on exit, describe, value
// equality and (keys) the value hash.
const ArrayCallBacks& StandardArrayCallBacks();
const DictionaryKeyCallBacks& StandardKeyCallBacks();

// ---- strings (UTF-16 code units, positions from 0) ----
CFRef StringCreate(const QString& text, bool isMutable = false);
CFRef StringCreateSubstring(CFRef string, std::size_t start, std::size_t length);
CFRef StringCreateCopy(CFRef string, bool isMutable = false);
bool IsMutable(CFRef ref); // strings, data, arrays and dictionaries
const QString& StringText(CFRef string);
std::size_t StringLength(CFRef string);
void StringAppend(CFRef string, CFRef other);
void StringInsert(CFRef string, std::size_t index, CFRef other);
void StringDelete(CFRef string, std::size_t start, std::size_t length);
void StringSetText(CFRef string, const QString& text); // mutable strings only
// Compare flags: kCompareCaseInsensitive (1), kCompareBackwards (4) is ignored,
// kCompareNumerically (64).
enum { kCompareCaseInsensitive = 1, kCompareNumerically = 64 };
int StringCompare(CFRef a, CFRef b, int flags);

// ---- data ----
CFRef DataCreate(const QByteArray& bytes, bool isMutable = false);
const QByteArray& DataBytes(CFRef data);
void DataReplace(CFRef data, std::size_t start, std::size_t length, const QByteArray& bytes);
void DataSetLength(CFRef data, std::size_t length); // new bytes are 0

// ---- numbers ----
// Number types by their published numbers (1 SInt8 … 16 CGFloat).
enum NumberType : int {
    kSInt8 = 1,
    kSInt16 = 2,
    kSInt32 = 3,
    kSInt64 = 4,
    kFloat32 = 5,
    kFloat64 = 6,
    kChar = 7,
    kShort = 8,
    kInt = 9,
    kLong = 10,
    kLongLong = 11,
    kFloat = 12,
    kDouble = 13,
    kCFIndex = 14,
    kNSInteger = 15,
    kCGFloat = 16,
};
CFRef NumberCreateInteger(int type, std::int64_t value);
CFRef NumberCreateFloat(int type, double value);
int NumberType(CFRef number);
bool NumberIsFloat(CFRef number);
int NumberByteSize(CFRef number);
double NumberDouble(CFRef number);
// The integer value; a float number is truncated toward zero (and saturates).
std::int64_t NumberInteger(CFRef number);
int NumberCompare(CFRef a, CFRef b);

// ---- booleans and null (shared constants) ----
CFRef BooleanTrue();
CFRef BooleanFalse();
bool BooleanValue(CFRef boolean);
CFRef Null();

// ---- dates: seconds since 2001-01-01 00:00:00 UTC ----
CFRef DateCreate(double absoluteTime);
double DateAbsoluteTime(CFRef date);

// ---- arrays ----
// `callbacks` may be null: the array then neither retains nor releases, and
// compares by identity.
CFRef ArrayCreate(const CFRef* values, std::size_t count, const ArrayCallBacks* callbacks);
CFRef ArrayCreateMutable(const ArrayCallBacks* callbacks);
CFRef ArrayCreateMutableCopy(CFRef array);
std::size_t ArrayCount(CFRef array);
CFRef ArrayValueAt(CFRef array, std::size_t index); // borrowed
void ArrayInsert(CFRef array, std::size_t index, CFRef value);
void ArraySet(CFRef array, std::size_t index, CFRef value);
void ArrayRemove(CFRef array, std::size_t index);
void ArrayRemoveAll(CFRef array);
void ArrayExchange(CFRef array, std::size_t a, std::size_t b);

// ---- dictionaries (pairs keep the order in which keys were first added) ----
CFRef DictionaryCreate(const CFRef* keys, const CFRef* values, std::size_t count,
                       const DictionaryKeyCallBacks* keyCallbacks, const DictionaryValueCallBacks* valueCallbacks);
CFRef DictionaryCreateMutable(const DictionaryKeyCallBacks* keyCallbacks,
                              const DictionaryValueCallBacks* valueCallbacks);
CFRef DictionaryCreateMutableCopy(CFRef dictionary);
std::size_t DictionaryCount(CFRef dictionary);
CFRef DictionaryValue(CFRef dictionary, CFRef key); // borrowed; null when absent
bool DictionaryContainsKey(CFRef dictionary, CFRef key);
void DictionarySet(CFRef dictionary, CFRef key, CFRef value);
void DictionaryRemove(CFRef dictionary, CFRef key);
void DictionaryRemoveAll(CFRef dictionary);
// Borrowed keys and values, pair i at index i of both.
void DictionaryKeysAndValues(CFRef dictionary, std::vector<CFRef>* keys, std::vector<CFRef>* values);
// Calls fn once per pair, in order. The walk goes over the pairs as they were
// when it began (each held for the walk), so fn may change the dictionary.
void DictionaryApply(CFRef dictionary, void (*fn)(CFRef key, CFRef value, void* context), void* context);
// Convenience for readers: the value for a text key, borrowed.
CFRef DictionaryValueForKey(CFRef dictionary, const QString& key);

// ---- URLs ----
// A URL keeps its text (as a string value) and an optional base URL (retained).
CFRef URLCreate(const QString& text, CFRef base = nullptr);
const QString& URLText(CFRef url);
CFRef URLString(CFRef url); // borrowed
CFRef URLBase(CFRef url);   // borrowed; null when none

// ---- bundles ----
// A bundle is a folder. The main bundle is a shared constant; the others are
// listed while they live, so they can be found by identifier.
CFRef BundleCreate(const QString& folder);
CFRef BundleMain(const QString& folder);
const QString& BundleFolder(CFRef bundle);
bool BundleIsMain(CFRef bundle);
std::vector<CFRef> LiveBundles(); // borrowed, the main bundle first when made

} // namespace CFCore
