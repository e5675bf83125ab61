/*
 * Wraps the CFCore array calls in a fixed and a mutable array class, whose state is the one
 * reference pCFObjectRef. A constructor here starts without a reference, has CFCore make an array,
 * stores it and then checks it. The mutable class changes its array in place, with two private
 * helpers that turn a signed index into a position. Null objects and null references are refused
 * before the CFCore call that would store them.
 */
#include "cf/CFArray.h"

namespace {

const QString kCFArray = QStringLiteral("CFArray");
const QString kCFMutableArray = QStringLiteral("CFMutableArray");

[[noreturn]] void ArrayOutOfRange(const char* what) {
    throw OutOfBoundsException(QStringLiteral("%1: index outside the array").arg(QLatin1String(what)));
}

// The result borrows: no counts are taken, so the caller's list has to live until ArrayCreate()
// has retained the elements. A null element raises here, before there is an array to release.
std::vector<CFRef> References(const std::vector<CFObjectPtr>& list) {
    std::vector<CFRef> block;
    block.reserve(list.size());
    for (const auto& element : list) {
        if (!element) {
            throw NilObjectException(QStringLiteral("CFArray.Constructor: a missing element"));
        }
        element->AssertValidObject(QStringLiteral("Constructor"), kCFArray);
        block.push_back(element->GetReference());
    }
    return block;
}

} // namespace

CFArray::CFArray(const std::vector<CFObjectPtr>& list) : CFObject(NoReference{}) {
    const std::vector<CFRef> block = References(list);
    StoreReference(block.empty() ? CFCore::ArrayCreate(nullptr, 0, nullptr)
                                 : CFCore::ArrayCreate(block.data(), block.size(), CoreFoundation::ArrayCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kCFArray);
}

CFArray::CFArray(const std::vector<CFRef>& block, std::size_t count) : CFObject(NoReference{}) {
    // Tested before the loop, which reads the block up to count: a block of 3 with count 4 raises
    // here, while count 2 does not look at the third reference, even if it is null.
    if (count > block.size()) {
        ArrayOutOfRange("CFArray.Constructor");
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!block[i]) {
            throw NilObjectException(QStringLiteral("CFArray.Constructor: a null reference"));
        }
    }
    StoreReference(CFCore::ArrayCreate(block.data(), count, CoreFoundation::ArrayCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kCFArray);
}

CFArray::CFArray() : CFObject(NoReference{}) {
    StoreReference(CFCore::ArrayCreate(nullptr, 0, nullptr));
    AssertValidObject(QStringLiteral("Constructor"), kCFArray);
}

std::size_t CFArray::Count() const {
    AssertValidObject(QStringLiteral("Count"), kCFArray);
    return CFCore::ArrayCount(pCFObjectRef);
}

CFRef CFArray::RawValue(std::size_t index) const {
    AssertValidObject(QStringLiteral("RawValue"), kCFArray);
    if (index >= CFCore::ArrayCount(pCFObjectRef)) {
        ArrayOutOfRange("CFArray.RawValue");
    }
    return CFCore::ArrayValueAt(pCFObjectRef, index);
}

CFObjectPtr CFArray::Value(std::size_t index) const {
    // RawValue() tests the index and lends the reference without a count, so the wrapper is told
    // to take one (true); that lets it outlive the array.
    return CoreFoundation::CreateObjectFromReference(RawValue(index), true);
}

std::vector<CFRef> CFArray::RawValues(std::ptrdiff_t start, std::size_t count) const {
    AssertValidObject(QStringLiteral("RawValues"), kCFArray);
    const std::size_t n = CFCore::ArrayCount(pCFObjectRef);
    // The count is cut before the start is applied. With 5 elements, start 3 and count 10 become
    // count 5 and give elements 3 and 4; start -2 and count 2 give 0 and 1, as a negative start
    // does not shorten the range. A start of 5 or more gives an empty list, not an exception.
    if (n < count) {
        count = n;
    }
    const std::size_t first = start < 0 ? 0 : std::size_t(start);
    std::vector<CFRef> result;
    for (std::size_t i = first; i < n && i - first < count; ++i) {
        result.push_back(CFCore::ArrayValueAt(pCFObjectRef, i));
    }
    return result;
}

std::vector<CFObjectPtr> CFArray::Values(std::ptrdiff_t start, std::size_t count) const {
    std::vector<CFObjectPtr> result;
    for (CFRef ref : RawValues(start, count)) {
        if (ref) {
            if (CFObjectPtr object = CoreFoundation::CreateObjectFromReference(ref, true)) {
                result.push_back(std::move(object));
            }
        }
    }
    return result;
}

std::shared_ptr<CFMutableArray> CFArray::GetMutableCopy() const {
    AssertValidObject(QStringLiteral("GetMutableCopy"), kCFArray);
    CFRef copy = CFCore::ArrayCreateMutableCopy(pCFObjectRef);
    if (!copy) {
        return nullptr;
    }
    // The new array comes with a count; false makes the wrapper take that one over instead of
    // adding a second, which would keep the copy from being freed.
    return std::make_shared<CFMutableArray>(copy, false);
}

// ---- CFMutableArray ----

CFMutableArray::CFMutableArray() : CFArray(NoReference{}) {
    StoreReference(CFCore::ArrayCreateMutable(CoreFoundation::ArrayCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kCFMutableArray);
}

// With 3 elements, -1 gives 0, 3 stays 3 (the end) and 7 becomes 3. The sign is tested first,
// because a negative value cast to std::size_t would be huge and land at the end instead of the
// front.
std::size_t CFMutableArray::InsertionIndex(std::ptrdiff_t index) const {
    const std::size_t n = CFCore::ArrayCount(pCFObjectRef);
    if (index < 0) {
        return 0;
    }
    return std::size_t(index) > n ? n : std::size_t(index);
}

// Differs from InsertionIndex() at the end: with 3 elements, both 3 and 7 become 2, the last
// element. An empty array has to be refused first, as n - 1 would wrap round to the largest
// std::size_t.
std::size_t CFMutableArray::ReplacementIndex(std::ptrdiff_t index, const char* method) const {
    const std::size_t n = CFCore::ArrayCount(pCFObjectRef);
    if (n == 0) {
        ArrayOutOfRange(method); // no element to replace
    }
    if (index < 0) {
        return 0;
    }
    return std::size_t(index) >= n ? n - 1 : std::size_t(index);
}

void CFMutableArray::Append(const CFObject* object) {
    AssertValidObject(QStringLiteral("Append"), kCFMutableArray);
    if (!object || !object->GetReference()) {
        throw CFNilObjectException(QStringLiteral("Append"), kCFMutableArray);
    }
    CFCore::ArrayInsert(pCFObjectRef, CFCore::ArrayCount(pCFObjectRef), object->GetReference());
}

void CFMutableArray::RawAppend(CFRef reference) {
    AssertValidObject(QStringLiteral("RawAppend:Integer"), kCFMutableArray);
    if (!reference) {
        throw CFNilObjectException(QStringLiteral("RawAppend:Integer"), kCFMutableArray);
    }
    CFCore::ArrayInsert(pCFObjectRef, CFCore::ArrayCount(pCFObjectRef), reference);
}

void CFMutableArray::Insert(std::ptrdiff_t index, const CFObject* object) {
    AssertValidObject(QStringLiteral("Insert"), kCFMutableArray);
    if (!object || !object->GetReference()) {
        throw CFNilObjectException(QStringLiteral("Insert"), kCFMutableArray);
    }
    CFCore::ArrayInsert(pCFObjectRef, InsertionIndex(index), object->GetReference());
}

void CFMutableArray::RawInsert(std::ptrdiff_t index, CFRef reference) {
    AssertValidObject(QStringLiteral("RawInsert:Integer"), kCFMutableArray);
    if (!reference) {
        throw CFNilObjectException(QStringLiteral("RawInsert:Integer"), kCFMutableArray);
    }
    CFCore::ArrayInsert(pCFObjectRef, InsertionIndex(index), reference);
}

void CFMutableArray::Value(std::ptrdiff_t index, const CFObject* object) {
    AssertValidObject(QStringLiteral("Value"), kCFMutableArray);
    if (!object || !object->GetReference()) {
        throw CFNilObjectException(QStringLiteral("Value"), kCFMutableArray);
    }
    CFCore::ArraySet(pCFObjectRef, ReplacementIndex(index, "CFMutableArray.Value"), object->GetReference());
}

void CFMutableArray::RawValue(std::ptrdiff_t index, CFRef reference) {
    AssertValidObject(QStringLiteral("RawValue:Integer"), kCFMutableArray);
    if (!reference) {
        throw CFNilObjectException(QStringLiteral("RawValue:Integer"), kCFMutableArray);
    }
    CFCore::ArraySet(pCFObjectRef, ReplacementIndex(index, "CFMutableArray.RawValue"), reference);
}

void CFMutableArray::Remove(std::ptrdiff_t index) {
    AssertValidObject(QStringLiteral("Remove"), kCFMutableArray);
    if (index >= 0 && std::size_t(index) < CFCore::ArrayCount(pCFObjectRef)) {
        CFCore::ArrayRemove(pCFObjectRef, std::size_t(index));
    }
}

void CFMutableArray::RemoveAll() {
    AssertValidObject(QStringLiteral("RemoveAll"), kCFMutableArray);
    CFCore::ArrayRemoveAll(pCFObjectRef);
}

void CFMutableArray::Exchange(std::size_t first, std::size_t second) {
    AssertValidObject(QStringLiteral("Exchange"), kCFMutableArray);
    CFCore::ArrayExchange(pCFObjectRef, first, second);
}
