/*
 * Implements reference-counted values (strings, data, numbers, dates, arrays, dictionaries, URLs,
 * bundles) and the free functions that work on them through a CFRef. A create function hands back
 * an object the caller releases; typed accessors pass the reference through As, which turns away
 * null and wrong types before the concrete object is touched. Collections treat their elements as
 * ElementRules says, a copy of the callbacks given at creation, so the same container code can own
 * its elements or merely hold pointers. The free Equal and Hash check null and type first and then
 * call the virtual members. References returned by collection getters are borrowed: they stay
 * valid only while something still holds them.
 */
#include "cf/CFCore.h"

#include "runtime/RuntimeException.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace CFCore {

namespace {

// Counts existing objects except shared ones, so a balanced run of creates and releases brings it
// back to its starting value.
long gLive = 0;

// Being noreturn, this lets callers use the checked position right after the test without an else
// branch.
[[noreturn]] void OutOfBounds(const char* what) {
    throw OutOfBoundsException(QStringLiteral("%1: position or range outside the value").arg(QLatin1String(what)));
}

[[noreturn]] void WrongType(const char* what) {
    throw TypeMismatchException(
        QStringLiteral("%1: the reference is not of the expected type").arg(QLatin1String(what)));
}

[[noreturn]] void Fixed(const char* what) {
    throw UnsupportedOperationException(
        QStringLiteral("%1: the value is fixed and cannot be changed").arg(QLatin1String(what)));
}

// Compares by subtraction because start + length could wrap around. With size 5 and start 3 there
// are 2 units left, so a huge length is refused; start 5 with length 0 is a valid empty range.
void CheckRange(std::size_t size, std::size_t start, std::size_t length, const char* what) {
    if (start > size || length > size - start) {
        OutOfBounds(what);
    }
}

// Folds the type into an object's own hash. An array of one item and a dictionary of one pair both
// hash to 1 by themselves, and the mixing keeps them apart.
std::size_t Mix(std::size_t seed, std::size_t v) {
    return seed ^ (v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Equality and hash look at the text alone, so a mutable and a fixed string with the same text are
// the same dictionary key. The unchecked cast in Equal, here and in the classes below, relies on
// the free Equal having compared the types.
class StringObj final : public Object {
public:
    StringObj(QString t, bool m) : Object(kStringType), text(std::move(t)), isMutable(m) {}
    bool Equal(const Object& o) const override { return text == static_cast<const StringObj&>(o).text; }
    std::size_t Hash() const override { return qHash(text); }
    QString Description() const override { return text; }
    QString text;
    bool isMutable;
};

class DataObj final : public Object {
public:
    DataObj(QByteArray b, bool m) : Object(kDataType), bytes(std::move(b)), isMutable(m) {}
    bool Equal(const Object& o) const override { return bytes == static_cast<const DataObj&>(o).bytes; }
    std::size_t Hash() const override { return qHash(bytes); }
    QString Description() const override {
        // Gives the full size but at most the first 32 bytes, so describing a large block stays
        // cheap. The two bytes 01 ff read as "<2 bytes: 01ff>".
        return QStringLiteral("<%1 bytes: %2>").arg(bytes.size()).arg(QString::fromLatin1(bytes.left(32).toHex()));
    }
    QByteArray bytes;
    bool isMutable;
};

// Holds either an integer or a real, chosen by isFloat; the create functions set the unused one to
// 0. The type is kept as the caller gave it and takes no part in equality.
class NumberObj final : public Object {
public:
    NumberObj(int t, bool f, std::int64_t i, double d)
        : Object(kNumberType), type(t), isFloat(f), integer(i), real(d) {}
    double AsDouble() const { return isFloat ? real : double(integer); }
    bool Equal(const Object& o) const override {
        const auto& n = static_cast<const NumberObj&>(o);
        // Two integers are compared exactly. As doubles, 9007199254740992 and 9007199254740993
        // would become the same value.
        if (!isFloat && !n.isFloat) {
            return integer == n.integer;
        }
        // NaN is one value here, so a number can be found again as a key.
        return AsDouble() == n.AsDouble() || (std::isnan(AsDouble()) && std::isnan(n.AsDouble()));
    }
    std::size_t Hash() const override {
        // Integers are hashed as doubles too, because the integer 2 equals the real 2.0 and equal
        // keys must have equal hashes. Large neighbouring integers may then share a hash, which
        // Equal sorts out.
        const double d = AsDouble();
        if (d == 0) {
            return 0; // 0.0 and -0.0 are equal
        }
        return std::hash<double>()(d);
    }
    // Seventeen significant digits are enough to read the same double back; 0.1 therefore shows as
    // 0.10000000000000001.
    QString Description() const override { return isFloat ? QString::number(real, 'g', 17) : QString::number(integer); }
    int type;
    bool isFloat;
    std::int64_t integer;
    double real;
};

// Constructed as shared, so Retain and Release leave it alone and the static instances are never
// deleted.
class BooleanObj final : public Object {
public:
    explicit BooleanObj(bool v) : Object(kBooleanType, true), value(v) {}
    bool Equal(const Object& o) const override { return value == static_cast<const BooleanObj&>(o).value; }
    std::size_t Hash() const override { return value ? 1 : 0; }
    QString Description() const override { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    bool value;
};

class NullObj final : public Object {
public:
    NullObj() : Object(kNullType, true) {}
    // Only another null object gets here, since the free Equal has already compared the types.
    bool Equal(const Object&) const override { return true; }
    std::size_t Hash() const override { return 0; }
    QString Description() const override { return QStringLiteral("<null>"); }
};

class DateObj final : public Object {
public:
    explicit DateObj(double t) : Object(kDateType), time(t) {}
    bool Equal(const Object& o) const override { return time == static_cast<const DateObj&>(o).time; }
    // 0.0 and -0.0 compare equal, so both must give the same hash.
    std::size_t Hash() const override { return time == 0 ? 0 : std::hash<double>()(time); }
    QString Description() const override { return QString::number(time, 'f', 3); }
    double time;
};

// Owns a string object made from the text and a retained base, and gives both up on destruction.
// One URL without a base therefore adds two to LiveObjects.
class URLObj final : public Object {
public:
    URLObj(const QString& t, CFRef b) : Object(kURLType), string(StringCreate(t)), base(Retain(b)) {}
    ~URLObj() override {
        Release(string);
        Release(base);
    }
    const QString& Text() const { return static_cast<const StringObj*>(string)->text; }
    bool Equal(const Object& o) const override {
        const auto& u = static_cast<const URLObj&>(o);
        // Compares the bases by value, following the chain of bases down; two null bases are
        // equal. The namespace is spelled out because the member Equal hides the free function.
        return Text() == u.Text() && CFCore::Equal(base, u.base);
    }
    // Leaving the base out is allowed: equal URLs have equal text, and the same text on different
    // bases merely collides.
    std::size_t Hash() const override { return qHash(Text()); }
    QString Description() const override {
        return base ? Text() + QStringLiteral(" -- ") + base->Description() : Text();
    }
    CFRef string;
    CFRef base;
};

// Holds plain pointers without retaining them, so being listed does not keep a bundle alive. The
// list is built on first use.
std::vector<Object*>& BundleList() {
    static std::vector<Object*> bundles;
    return bundles;
}

// Enters itself in the list on construction and leaves it on destruction, so the list holds just
// the living bundles. Equality is identity: two bundles made for the same folder are different.
// The main bundle is also marked shared.
class BundleObj final : public Object {
public:
    BundleObj(QString f, bool main) : Object(kBundleType, main), folder(std::move(f)), isMain(main) {
        BundleList().push_back(this);
    }
    ~BundleObj() override { std::erase(BundleList(), this); }
    bool Equal(const Object& o) const override { return this == &o; }
    std::size_t Hash() const override { return std::hash<const void*>()(this); }
    QString Description() const override { return QStringLiteral("Bundle <%1>").arg(folder); }
    QString folder;
    bool isMain;
};

// What a collection does with an element, with or without callbacks.
struct ElementRules {
    // A null pointer means the plain behaviour: no retain or release, comparison and hash by
    // address, description as the address.
    CFRef (*retain)(const void*, CFRef) = nullptr;
    void (*release)(const void*, CFRef) = nullptr;
    CFRef (*copyDescription)(CFRef) = nullptr;
    bool (*equal)(CFRef, CFRef) = nullptr;
    std::size_t (*hash)(CFRef) = nullptr;

    // The retain callback may return a different reference from the one passed in, so callers must
    // store the result, not v.
    CFRef Take(CFRef v) const { return retain ? retain(nullptr, v) : v; }
    void Drop(CFRef v) const {
        if (release) {
            release(nullptr, v);
        }
    }
    bool Same(CFRef a, CFRef b) const { return equal ? equal(a, b) : a == b; }
    // Keys that compare equal must hash equal, or Find does not meet them. Callbacks with their
    // own equal therefore need a matching hash; without one the address is hashed.
    std::size_t HashOf(CFRef v) const { return hash ? hash(v) : std::hash<const void*>()(v); }
    QString Describe(CFRef v) const {
        if (!copyDescription) {
            return QStringLiteral("<%1>").arg(quintptr(v), 0, 16);
        }
        // The callback hands over a new description, so it is released once its text is copied. A
        // null or non-string description gives empty text.
        CFRef d = copyDescription(v);
        QString text = d && d->Type() == kStringType ? static_cast<StringObj*>(d)->text : QString();
        Release(d);
        return text;
    }
};

// Copies the function pointers out, so the callback structure need not outlive the collection. A
// null structure leaves the rules empty, and the collection then stores bare pointers.
template <class Callbacks> ElementRules RulesOf(const Callbacks* cb) {
    ElementRules r;
    if (cb) {
        r.retain = cb->retain;
        r.release = cb->release;
        r.copyDescription = cb->copyDescription;
        r.equal = cb->equal;
        // Lets the same template accept structures that have no hash field; their rules keep a
        // null hash.
        if constexpr (requires { cb->hash; }) {
            r.hash = cb->hash;
        }
    }
    return r;
}

// Each item is what rules.Take returned and is owed one rules.Drop when it leaves the array or the
// array dies.
class ArrayObj final : public Object {
public:
    ArrayObj(ElementRules r, bool m) : Object(kArrayType), rules(r), isMutable(m) {}
    ~ArrayObj() override {
        for (CFRef v : items) {
            rules.Drop(v);
        }
    }
    bool Equal(const Object& o) const override {
        const auto& a = static_cast<const ArrayObj&>(o);
        if (items.size() != a.items.size()) {
            return false;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The left array's rules decide, whatever rules the other was made with.
            if (!rules.Same(items[i], a.items[i])) {
                return false;
            }
        }
        return true;
    }
    // Equal arrays have equal counts, which is all a hash must respect, and no element has to be
    // hashed.
    std::size_t Hash() const override { return items.size(); }
    QString Description() const override {
        QString out = QStringLiteral("(");
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += (i ? QStringLiteral(", ") : QString()) + rules.Describe(items[i]);
        }
        return out + QLatin1Char(')');
    }
    ElementRules rules;
    bool isMutable;
    std::vector<CFRef> items;
};

// The pairs stay in insertion order while index maps a key's hash to a position in pairs. The two
// must stay in step: whatever moves or removes a pair has to update the index as well.
class DictionaryObj final : public Object {
public:
    DictionaryObj(ElementRules k, ElementRules v, bool m)
        : Object(kDictionaryType), keyRules(k), valueRules(v), isMutable(m) {}
    ~DictionaryObj() override {
        for (auto& [k, v] : pairs) {
            keyRules.Drop(k);
            valueRules.Drop(v);
        }
    }
    bool Equal(const Object& o) const override {
        const auto& d = static_cast<const DictionaryObj&>(o);
        if (pairs.size() != d.pairs.size()) {
            return false;
        }
        for (const auto& [k, v] : pairs) {
            // Order does not matter. Keys are unique on both sides, so with equal counts it is
            // enough that each key here is found there with the same value.
            const std::ptrdiff_t at = d.Find(k);
            if (at < 0 || !valueRules.Same(v, d.pairs[std::size_t(at)].second)) {
                return false;
            }
        }
        return true;
    }
    std::size_t Hash() const override { return pairs.size(); }
    QString Description() const override {
        QString out = QStringLiteral("{");
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            out += (i ? QStringLiteral("; ") : QString()) + keyRules.Describe(pairs[i].first) + QStringLiteral(" = ") +
                   valueRules.Describe(pairs[i].second);
        }
        return out + QLatin1Char('}');
    }
    // The hash narrows the search to a few candidates and Same decides among them. Returns the
    // position in pairs, or -1 when the key is absent.
    std::ptrdiff_t Find(CFRef key) const {
        auto [lo, hi] = index.equal_range(keyRules.HashOf(key));
        for (auto it = lo; it != hi; ++it) {
            if (keyRules.Same(pairs[it->second].first, key)) {
                return std::ptrdiff_t(it->second);
            }
        }
        return -1;
    }
    // Needed after an erase, because later pairs move down: with pair 1 of 0, 1, 2 gone, the old
    // pair 2 sits at position 1.
    void Reindex() {
        index.clear();
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            index.emplace(keyRules.HashOf(pairs[i].first), i);
        }
    }
    // Adds a pair or replaces the value of an equal key. On replacement the key already stored
    // stays and the one passed in is not taken.
    void Set(CFRef key, CFRef value) {
        const std::ptrdiff_t at = Find(key);
        // Taken before the old value is dropped, so that setting the same object again cannot
        // destroy it: its count goes from 1 to 2 and back to 1.
        CFRef newValue = valueRules.Take(value);
        if (at >= 0) {
            // The slot gets the new value first; dropping the old one may run a destructor or
            // callback, which then finds no dead reference here.
            CFRef old = std::exchange(pairs[std::size_t(at)].second, newValue);
            valueRules.Drop(old);
            return;
        }
        pairs.emplace_back(keyRules.Take(key), newValue);
        index.emplace(keyRules.HashOf(key), pairs.size() - 1);
    }
    ElementRules keyRules;
    ElementRules valueRules;
    bool isMutable;
    std::vector<std::pair<CFRef, CFRef>> pairs;
    std::unordered_multimap<std::size_t, std::size_t> index;
};

// The check that makes the cast valid: null raises NilObjectException and another type raises
// TypeMismatchException, both naming the calling function. T must be the class that belongs to the
// type given.
template <class T> T* As(CFRef ref, TypeID type, const char* what) {
    if (!ref) {
        throw NilObjectException(QStringLiteral("%1: null reference").arg(QLatin1String(what)));
    }
    if (ref->Type() != type) {
        WrongType(what);
    }
    return static_cast<T*>(ref);
}

// This and the four helpers below fix the pairing of class and type, so callers cannot mismatch
// them.
StringObj* Str(CFRef r, const char* what) {
    return As<StringObj>(r, kStringType, what);
}
DataObj* Dat(CFRef r, const char* what) {
    return As<DataObj>(r, kDataType, what);
}
NumberObj* Num(CFRef r, const char* what) {
    return As<NumberObj>(r, kNumberType, what);
}
ArrayObj* Arr(CFRef r, const char* what) {
    return As<ArrayObj>(r, kArrayType, what);
}
DictionaryObj* Dict(CFRef r, const char* what) {
    return As<DictionaryObj>(r, kDictionaryType, what);
}

} // namespace

// Whether an object is shared is settled here for its whole life, so the destructor undoes exactly
// what was counted.
Object::Object(TypeID type, bool shared) : type_(type), shared_(shared) {
    if (!shared_) {
        ++gLive;
    }
}

Object::~Object() {
    if (!shared_) {
        --gLive;
    }
}

// Returns its argument so that it can be used inside an expression or an initializer. Null and
// shared objects pass through uncounted.
CFRef Retain(CFRef ref) {
    if (ref && !ref->shared_) {
        ++ref->refs_;
    }
    return ref;
}

void Release(CFRef ref) {
    if (!ref || ref->shared_) {
        return;
    }
    // Deleting at zero runs the concrete destructor, which releases what the object holds, so a
    // whole tree can go with its last reference.
    if (--ref->refs_ == 0) {
        delete ref;
    }
}

long RetainCount(CFRef ref) {
    if (!ref) {
        return 0;
    }
    // A shared object has no meaningful count and reports the largest long.
    return ref->shared_ ? std::numeric_limits<long>::max() : ref->refs_;
}

int TypeOf(CFRef ref) {
    return ref ? int(ref->Type()) : 0;
}

// Null equals only null, and an object always equals itself. The type test must come before the
// virtual call, whose casts depend on it; it also means the number 1 never equals the boolean
// true.
bool Equal(CFRef a, CFRef b) {
    if (!a || !b) {
        return a == b;
    }
    if (a == b) {
        return true;
    }
    return a->Type() == b->Type() && a->Equal(*b);
}

std::size_t Hash(CFRef ref) {
    return ref ? Mix(std::size_t(ref->Type()), ref->Hash()) : 0;
}

// Makes a new string that the caller must release, or null for null.
CFRef CopyDescription(CFRef ref) {
    return ref ? StringCreate(ref->Description()) : nullptr;
}

long LiveObjects() {
    return gLive;
}

bool IsMutable(CFRef ref) {
    if (!ref) {
        return false;
    }
    // Just these four types carry a mutable flag; the others cannot be changed after creation.
    switch (ref->Type()) {
    case kStringType:
        return static_cast<StringObj*>(ref)->isMutable;
    case kDataType:
        return static_cast<DataObj*>(ref)->isMutable;
    case kArrayType:
        return static_cast<ArrayObj*>(ref)->isMutable;
    case kDictionaryType:
        return static_cast<DictionaryObj*>(ref)->isMutable;
    default:
        return false;
    }
}

// Adapts Retain to the callback signature; the first argument is not used.
static CFRef StandardRetain(const void*, CFRef v) {
    return Retain(v);
}

static void StandardRelease(const void*, CFRef v) {
    Release(v);
}

// A collection made with these callbacks owns a reference to each element and compares elements by
// value. The static structure is valid for the whole run.
const ArrayCallBacks& StandardArrayCallBacks() {
    static const ArrayCallBacks callbacks{0, StandardRetain, StandardRelease, CopyDescription, Equal};
    return callbacks;
}

// Equal and Hash belong together here: they agree on which keys are the same, so a string key is
// found by its text.
const DictionaryKeyCallBacks& StandardKeyCallBacks() {
    static const DictionaryKeyCallBacks callbacks{0, StandardRetain, StandardRelease, CopyDescription, Equal, Hash};
    return callbacks;
}

// ---- strings ----

CFRef StringCreate(const QString& text, bool isMutable) {
    return new StringObj(text, isMutable);
}

CFRef StringCreateSubstring(CFRef string, std::size_t start, std::size_t length) {
    const QString& t = Str(string, "StringCreateSubstring")->text;
    // Ranges count UTF-16 units, and an empty range at the very end is allowed.
    CheckRange(std::size_t(t.size()), start, length, "StringCreateSubstring");
    return new StringObj(t.mid(qsizetype(start), qsizetype(length)), false);
}

CFRef StringCreateCopy(CFRef string, bool isMutable) {
    return new StringObj(Str(string, "StringCreateCopy")->text, isMutable);
}

// The reference points into the string object, so it is good only while that object lives, and it
// shows later changes.
const QString& StringText(CFRef string) {
    return Str(string, "StringText")->text;
}

std::size_t StringLength(CFRef string) {
    // Counts UTF-16 units, so a character outside the basic plane, such as an emoji, counts as
    // two.
    return std::size_t(Str(string, "StringLength")->text.size());
}

// The gate for each function that changes a string: the type is checked first, then the mutable
// flag, before anything is modified.
static StringObj* MutableStr(CFRef r, const char* what) {
    StringObj* s = Str(r, what);
    if (!s->isMutable) {
        Fixed(what);
    }
    return s;
}

void StringAppend(CFRef string, CFRef other) {
    StringObj* s = MutableStr(string, "StringAppend");
    s->text += Str(other, "StringAppend")->text;
}

void StringInsert(CFRef string, std::size_t index, CFRef other) {
    StringObj* s = MutableStr(string, "StringInsert");
    // Held as a copy so that a string can be inserted into itself; a reference would name the very
    // text being changed.
    const QString add = Str(other, "StringInsert")->text;
    // An index equal to the length is accepted and appends.
    if (index > std::size_t(s->text.size())) {
        OutOfBounds("StringInsert");
    }
    s->text.insert(qsizetype(index), add);
}

void StringDelete(CFRef string, std::size_t start, std::size_t length) {
    StringObj* s = MutableStr(string, "StringDelete");
    CheckRange(std::size_t(s->text.size()), start, length, "StringDelete");
    s->text.remove(qsizetype(start), qsizetype(length));
}

void StringSetText(CFRef string, const QString& text) {
    MutableStr(string, "StringSetText")->text = text;
}

// Compares runs of decimal digits by their value and everything else by code
// unit, as a person reads "file9" before "file10".
static int NumericCompare(const QString& x, const QString& y, Qt::CaseSensitivity cs) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < x.size() && j < y.size()) {
        // Digit runs are compared as numbers only when both sides stand at a digit; "a1" against
        // "ab" falls through to the plain comparison.
        if (x[i].isDigit() && y[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < x.size() && x[ei].isDigit()) {
                ++ei;
            }
            while (ej < y.size() && y[ej].isDigit()) {
                ++ej;
            }
            // Leading zeros do not make a number larger.
            qsizetype si = i;
            qsizetype sj = j;
            // Stops before the last digit, so a run of zeros still counts as one digit: "000" is
            // compared as "0".
            while (si + 1 < ei && x[si].digitValue() == 0) {
                ++si;
            }
            while (sj + 1 < ej && y[sj].digitValue() == 0) {
                ++sj;
            }
            // Without leading zeros the longer run is the larger number. "file007" against
            // "file10" leaves lengths 1 and 2, so the first sorts earlier. Nothing is converted to
            // an integer, so a run of any length cannot overflow.
            if (ei - si != ej - sj) {
                return ei - si < ej - sj ? -1 : 1;
            }
            // With equal lengths the first differing digit decides, as in 125 against 130.
            for (; si < ei; ++si, ++sj) {
                if (x[si].digitValue() != y[sj].digitValue()) {
                    return x[si].digitValue() < y[sj].digitValue() ? -1 : 1;
                }
            }
            // Both runs have the same value but may differ in width, so each side skips its own.
            // "a01" and "a1" end up comparing as 0.
            i = ei;
            j = ej;
            continue;
        }
        const int r = QStringView(x).mid(i, 1).compare(QStringView(y).mid(j, 1), cs);
        if (r != 0) {
            return r;
        }
        ++i;
        ++j;
    }
    // At least one side is used up; the one with text left is larger, so "file" comes before
    // "file1".
    return (x.size() - i) < (y.size() - j) ? -1 : ((x.size() - i) > (y.size() - j) ? 1 : 0);
}

// The flags combine freely. Text is ordered by code unit, not by the rules of a language.
int StringCompare(CFRef a, CFRef b, int flags) {
    const QString& x = Str(a, "StringCompare")->text;
    const QString& y = Str(b, "StringCompare")->text;
    const Qt::CaseSensitivity cs = (flags & kCompareCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int r = (flags & kCompareNumerically) ? NumericCompare(x, y, cs) : QString::compare(x, y, cs);
    // The comparison may return any positive or negative number; callers get exactly -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ---- data ----

CFRef DataCreate(const QByteArray& bytes, bool isMutable) {
    return new DataObj(bytes, isMutable);
}

const QByteArray& DataBytes(CFRef data) {
    return Dat(data, "DataBytes")->bytes;
}

// Length 0 inserts and empty bytes delete. Replacing 2 bytes at position 1 of "abcd" with "X"
// gives "aXd".
void DataReplace(CFRef data, std::size_t start, std::size_t length, const QByteArray& bytes) {
    DataObj* d = Dat(data, "DataReplace");
    if (!d->isMutable) {
        Fixed("DataReplace");
    }
    CheckRange(std::size_t(d->bytes.size()), start, length, "DataReplace");
    d->bytes.replace(qsizetype(start), qsizetype(length), bytes);
}

void DataSetLength(CFRef data, std::size_t length) {
    DataObj* d = Dat(data, "DataSetLength");
    if (!d->isMutable) {
        Fixed("DataSetLength");
    }
    // Refused before the cast and the resize, so the data is unchanged when this raises.
    if (length > std::size_t(std::numeric_limits<int>::max())) {
        OutOfBounds("DataSetLength");
    }
    const qsizetype old = d->bytes.size();
    d->bytes.resize(qsizetype(length));
    // Growing a QByteArray leaves the added bytes uninitialized, so they are set to zero here.
    if (qsizetype(length) > old) {
        std::fill(d->bytes.begin() + old, d->bytes.end(), '\0');
    }
}

// ---- numbers ----

static int SizeOfType(int type) {
    switch (type) {
    case kSInt8:
    case kChar:
        return 1;
    case kSInt16:
    case kShort:
        return 2;
    case kSInt32:
    case kInt:
    case kFloat32:
    case kFloat:
        return 4;
    default:
        return 8;
    }
}

// Treats the type codes as one unbroken range, so a new code has to lie between these two ends.
static bool KnownType(int type) {
    return type >= kSInt8 && type <= kCGFloat;
}

static bool FloatType(int type) {
    return type == kFloat32 || type == kFloat64 || type == kFloat || type == kDouble || type == kCGFloat;
}

// Keeps the low bits that fit the type instead of refusing large values. For kSInt8, 300 becomes
// 44 and 200 becomes -56.
CFRef NumberCreateInteger(int type, std::int64_t value) {
    if (!KnownType(type) || FloatType(type)) {
        throw InvalidArgumentException(
            QStringLiteral("NumberCreateInteger: %1 is not an integer number type").arg(type));
    }
    switch (SizeOfType(type)) {
    case 1:
        value = std::int8_t(std::uint8_t(value));
        break;
    case 2:
        value = std::int16_t(std::uint16_t(value));
        break;
    case 4:
        value = std::int32_t(std::uint32_t(value));
        break;
    default:
        break;
    }
    return new NumberObj(type, false, value, 0);
}

CFRef NumberCreateFloat(int type, double value) {
    if (!FloatType(type)) {
        throw InvalidArgumentException(QStringLiteral("NumberCreateFloat: %1 is not a float number type").arg(type));
    }
    // Rounds to single precision at once, so the stored value is what a 4-byte float can hold: 0.1
    // becomes about 0.100000001.
    if (SizeOfType(type) == 4) {
        value = double(float(value));
    }
    return new NumberObj(type, true, 0, value);
}

int NumberType(CFRef number) {
    return Num(number, "NumberType")->type;
}

bool NumberIsFloat(CFRef number) {
    return Num(number, "NumberIsFloat")->isFloat;
}

int NumberByteSize(CFRef number) {
    return SizeOfType(Num(number, "NumberByteSize")->type);
}

double NumberDouble(CFRef number) {
    return Num(number, "NumberDouble")->AsDouble();
}

// A real is cut toward zero: 2.9 gives 2 and -2.9 gives -2. Casting NaN or a value out of range is
// undefined in C++, so those cases are answered before the cast.
std::int64_t NumberInteger(CFRef number) {
    const NumberObj* n = Num(number, "NumberInteger");
    if (!n->isFloat) {
        return n->integer;
    }
    if (std::isnan(n->real)) {
        return 0;
    }
    // As a double this literal rounds up to 2 to the 63rd, the first value that no longer fits, so
    // the test must include equality.
    if (n->real >= 9223372036854775807.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (n->real <= -9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return std::int64_t(n->real);
}

int NumberCompare(CFRef a, CFRef b) {
    const NumberObj* x = Num(a, "NumberCompare");
    const NumberObj* y = Num(b, "NumberCompare");
    // Two integers are compared exactly; a mixed pair is compared as doubles, so large integers
    // can lose their last digits.
    if (!x->isFloat && !y->isFloat) {
        return x->integer < y->integer ? -1 : (x->integer > y->integer ? 1 : 0);
    }
    const double p = x->AsDouble();
    const double q = y->AsDouble();
    return p < q ? -1 : (p > q ? 1 : 0);
}

// ---- booleans, null, dates ----

CFRef BooleanTrue() {
    // The one object for true, made on first use. References to it need no balancing, as shared
    // objects are not counted.
    static BooleanObj value(true);
    return &value;
}

CFRef BooleanFalse() {
    static BooleanObj value(false);
    return &value;
}

bool BooleanValue(CFRef boolean) {
    return As<BooleanObj>(boolean, kBooleanType, "BooleanValue")->value;
}

CFRef Null() {
    static NullObj value;
    return &value;
}

CFRef DateCreate(double absoluteTime) {
    return new DateObj(absoluteTime);
}

double DateAbsoluteTime(CFRef date) {
    return As<DateObj>(date, kDateType, "DateAbsoluteTime")->time;
}

// ---- arrays ----

CFRef ArrayCreate(const CFRef* values, std::size_t count, const ArrayCallBacks* callbacks) {
    auto* a = new ArrayObj(RulesOf(callbacks), false);
    a->items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        a->items.push_back(a->rules.Take(values[i]));
    }
    return a;
}

CFRef ArrayCreateMutable(const ArrayCallBacks* callbacks) {
    return new ArrayObj(RulesOf(callbacks), true);
}

// A shallow copy: the new array has its own list but holds the same elements, each taken once more
// under the source's rules. A fixed source gives a changeable copy.
CFRef ArrayCreateMutableCopy(CFRef array) {
    const ArrayObj* src = Arr(array, "ArrayCreateMutableCopy");
    auto* a = new ArrayObj(src->rules, true);
    a->items.reserve(src->items.size());
    for (CFRef v : src->items) {
        a->items.push_back(a->rules.Take(v));
    }
    return a;
}

std::size_t ArrayCount(CFRef array) {
    return Arr(array, "ArrayCount")->items.size();
}

CFRef ArrayValueAt(CFRef array, std::size_t index) {
    const ArrayObj* a = Arr(array, "ArrayValueAt");
    if (index >= a->items.size()) {
        OutOfBounds("ArrayValueAt");
    }
    // Borrowed: a caller that keeps the element beyond its removal from the array must retain it.
    return a->items[index];
}

static ArrayObj* MutableArr(CFRef r, const char* what) {
    ArrayObj* a = Arr(r, what);
    if (!a->isMutable) {
        Fixed(what);
    }
    return a;
}

void ArrayInsert(CFRef array, std::size_t index, CFRef value) {
    ArrayObj* a = MutableArr(array, "ArrayInsert");
    // An index equal to the count is allowed and appends.
    if (index > a->items.size()) {
        OutOfBounds("ArrayInsert");
    }
    a->items.insert(a->items.begin() + std::ptrdiff_t(index), a->rules.Take(value));
}

void ArraySet(CFRef array, std::size_t index, CFRef value) {
    ArrayObj* a = MutableArr(array, "ArraySet");
    if (index >= a->items.size()) {
        OutOfBounds("ArraySet");
    }
    // The new value is taken before the old one is dropped, so storing the same object again keeps
    // it alive.
    CFRef old = std::exchange(a->items[index], a->rules.Take(value));
    a->rules.Drop(old);
}

void ArrayRemove(CFRef array, std::size_t index) {
    ArrayObj* a = MutableArr(array, "ArrayRemove");
    if (index >= a->items.size()) {
        OutOfBounds("ArrayRemove");
    }
    CFRef old = a->items[index];
    // The slot is removed before the drop, because the drop may destroy the element and run code
    // that looks at this array.
    a->items.erase(a->items.begin() + std::ptrdiff_t(index));
    a->rules.Drop(old);
}

void ArrayRemoveAll(CFRef array) {
    ArrayObj* a = MutableArr(array, "ArrayRemoveAll");
    std::vector<CFRef> old;
    // The array is already empty when the drops begin, so code run by a destructor sees a
    // consistent array.
    old.swap(a->items);
    for (CFRef v : old) {
        a->rules.Drop(v);
    }
}

void ArrayExchange(CFRef array, std::size_t x, std::size_t y) {
    ArrayObj* a = MutableArr(array, "ArrayExchange");
    if (x >= a->items.size() || y >= a->items.size()) {
        OutOfBounds("ArrayExchange");
    }
    // The array still holds the same elements, so nothing is taken or dropped.
    std::swap(a->items[x], a->items[y]);
}

// ---- dictionaries ----

CFRef DictionaryCreate(const CFRef* keys, const CFRef* values, std::size_t count,
                       const DictionaryKeyCallBacks* keyCallbacks, const DictionaryValueCallBacks* valueCallbacks) {
    auto* d = new DictionaryObj(RulesOf(keyCallbacks), RulesOf(valueCallbacks), false);
    // Goes through Set, so a repeated key keeps its first place but gets the last value, and the
    // result may have fewer than count pairs.
    for (std::size_t i = 0; i < count; ++i) {
        d->Set(keys[i], values[i]);
    }
    return d;
}

CFRef DictionaryCreateMutable(const DictionaryKeyCallBacks* keyCallbacks,
                              const DictionaryValueCallBacks* valueCallbacks) {
    return new DictionaryObj(RulesOf(keyCallbacks), RulesOf(valueCallbacks), true);
}

CFRef DictionaryCreateMutableCopy(CFRef dictionary) {
    const DictionaryObj* src = Dict(dictionary, "DictionaryCreateMutableCopy");
    auto* d = new DictionaryObj(src->keyRules, src->valueRules, true);
    for (const auto& [k, v] : src->pairs) {
        // Adding the pairs one by one keeps their order, takes each key and value again and builds
        // a fresh index.
        d->Set(k, v);
    }
    return d;
}

std::size_t DictionaryCount(CFRef dictionary) {
    return Dict(dictionary, "DictionaryCount")->pairs.size();
}

CFRef DictionaryValue(CFRef dictionary, CFRef key) {
    const DictionaryObj* d = Dict(dictionary, "DictionaryValue");
    const std::ptrdiff_t at = d->Find(key);
    // Null means an absent key, but also a stored null value; DictionaryContainsKey tells them
    // apart. The reference is borrowed.
    return at < 0 ? nullptr : d->pairs[std::size_t(at)].second;
}

bool DictionaryContainsKey(CFRef dictionary, CFRef key) {
    return Dict(dictionary, "DictionaryContainsKey")->Find(key) >= 0;
}

static DictionaryObj* MutableDict(CFRef r, const char* what) {
    DictionaryObj* d = Dict(r, what);
    if (!d->isMutable) {
        Fixed(what);
    }
    return d;
}

void DictionarySet(CFRef dictionary, CFRef key, CFRef value) {
    MutableDict(dictionary, "DictionarySet")->Set(key, value);
}

void DictionaryRemove(CFRef dictionary, CFRef key) {
    DictionaryObj* d = MutableDict(dictionary, "DictionaryRemove");
    const std::ptrdiff_t at = d->Find(key);
    if (at < 0) {
        return;
    }
    // A copy of the pair, not a reference, because the erase below overwrites or ends the slot.
    auto [k, v] = d->pairs[std::size_t(at)];
    d->pairs.erase(d->pairs.begin() + at);
    // The index must match the shortened list before the drops, which may run code that uses this
    // dictionary. Rebuilding makes each removal cost time in proportion to the size.
    d->Reindex();
    d->keyRules.Drop(k);
    d->valueRules.Drop(v);
}

void DictionaryRemoveAll(CFRef dictionary) {
    DictionaryObj* d = MutableDict(dictionary, "DictionaryRemoveAll");
    std::vector<std::pair<CFRef, CFRef>> old;
    old.swap(d->pairs);
    d->index.clear();
    for (auto& [k, v] : old) {
        d->keyRules.Drop(k);
        d->valueRules.Drop(v);
    }
}

// Either output may be null. Old contents are cleared, and the same position in both lists belongs
// to the same pair. The references are borrowed.
void DictionaryKeysAndValues(CFRef dictionary, std::vector<CFRef>* keys, std::vector<CFRef>* values) {
    const DictionaryObj* d = Dict(dictionary, "DictionaryKeysAndValues");
    if (keys) {
        keys->clear();
        keys->reserve(d->pairs.size());
    }
    if (values) {
        values->clear();
        values->reserve(d->pairs.size());
    }
    for (const auto& [k, v] : d->pairs) {
        if (keys) {
            keys->push_back(k);
        }
        if (values) {
            values->push_back(v);
        }
    }
}

void DictionaryApply(CFRef dictionary, void (*fn)(CFRef key, CFRef value, void* context), void* context) {
    const DictionaryObj* d = Dict(dictionary, "DictionaryApply");
    if (!fn) {
        throw NilObjectException(QStringLiteral("DictionaryApply: no function"));
    }
    // A snapshot of the pairs with a reference to each, so fn may change or even release the
    // dictionary during the pass. The destructor gives the references back even when fn throws.
    // Retain is used whatever the dictionary's callbacks, so keys and values must be real objects
    // or null.
    struct Hold {
        std::vector<std::pair<CFRef, CFRef>> pairs;
        ~Hold() {
            for (auto& [k, v] : pairs) {
                Release(k);
                Release(v);
            }
        }
    } hold;
    // Reserving first means no allocation can fail between a Retain and its entry in the list.
    hold.pairs.reserve(d->pairs.size());
    for (const auto& [k, v] : d->pairs) {
        hold.pairs.emplace_back(Retain(k), Retain(v));
    }
    for (const auto& [k, v] : hold.pairs) {
        fn(k, v, context);
    }
}

CFRef DictionaryValueForKey(CFRef dictionary, const QString& key) {
    // A key on the stack is enough, since a lookup only hashes and compares it and never keeps it.
    // A dictionary that compares keys by address finds nothing this way.
    StringObj probe(key, false);
    return DictionaryValue(dictionary, &probe);
}

// ---- URLs and bundles ----

CFRef URLCreate(const QString& text, CFRef base) {
    // A base is optional, but when given it must itself be a URL, because URLObj keeps it as one.
    if (base && base->Type() != kURLType) {
        WrongType("URLCreate");
    }
    return new URLObj(text, base);
}

const QString& URLText(CFRef url) {
    return As<URLObj>(url, kURLType, "URLText")->Text();
}

CFRef URLString(CFRef url) {
    // Returns the URL's own string, borrowed; it goes when the URL does unless the caller retains
    // it.
    return As<URLObj>(url, kURLType, "URLString")->string;
}

CFRef URLBase(CFRef url) {
    return As<URLObj>(url, kURLType, "URLBase")->base;
}

CFRef BundleCreate(const QString& folder) {
    return new BundleObj(folder, false);
}

// The folder counts only on the first call; later calls ignore it and return the same object.
CFRef BundleMain(const QString& folder) {
    static BundleObj* main = nullptr;
    if (!main) {
        main = new BundleObj(folder, true); // shared: lives for the whole run
        // The constructor added the object at the end. It is moved to the front so that the main
        // bundle comes first even when others were made before it.
        std::erase(BundleList(), main);
        BundleList().insert(BundleList().begin(), main);
    }
    return main;
}

const QString& BundleFolder(CFRef bundle) {
    return As<BundleObj>(bundle, kBundleType, "BundleFolder")->folder;
}

bool BundleIsMain(CFRef bundle) {
    return As<BundleObj>(bundle, kBundleType, "BundleIsMain")->isMain;
}

std::vector<CFRef> LiveBundles() {
    // Returns a copy of the list, so a caller can create or release bundles while looping. The
    // entries are not retained.
    return BundleList();
}

} // namespace CFCore
