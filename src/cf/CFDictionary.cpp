/*
 * Builds dictionaries of the value model from references or wrappers and wraps what is read back
 * out of them. The wrapped lookups, stores and removals only unwrap their arguments; the work
 * happens in the raw methods they end in, `RawValue`, `RemoveRaw` and `HasKey`. Pairs read out as
 * wrappers are made with retain true, since the dictionary keeps its own count of them. A walk
 * works differently: the applier is first placed in the `CoreFoundation` module state, and the
 * value model then calls back into that module for the pairs.
 */
#include "cf/CFDictionary.h"

namespace {

// These names only label the exceptions. A member inherited by `CFMutableDictionary`, such as
// `Count`, therefore reports "CFDictionary" even when called on a mutable one.
const QString kCFDictionary = QStringLiteral("CFDictionary");
const QString kCFMutableDictionary = QStringLiteral("CFMutableDictionary");

// A null reference keeps its slot as a null wrapper, so index i of the result always matches index
// i of the raw list.
std::vector<CFObjectPtr> Wrap(const std::vector<CFRef>& refs) {
    std::vector<CFObjectPtr> out;
    out.reserve(refs.size());
    for (CFRef ref : refs) {
        out.push_back(ref ? CoreFoundation::CreateObjectFromReference(ref, true) : nullptr);
    }
    return out;
}

} // namespace

CFDictionary::CFDictionary(const std::vector<CFRef>& keyBlock, const std::vector<CFRef>& valueBlock, std::size_t count)
    : CFObject(NoReference{}) {
    // Tested before the blocks are read: with 3 keys, 2 values and a count of 3 this throws, where
    // the loop below would otherwise index past the value block.
    if (count > keyBlock.size() || count > valueBlock.size()) {
        throw OutOfBoundsException(QStringLiteral("CFDictionary.Constructor: fewer references than the count"));
    }
    // Only the first `count` entries are tested, so a null further back in either block is
    // ignored. No dictionary exists yet, so a throw leaves nothing to give back.
    for (std::size_t i = 0; i < count; ++i) {
        if (!keyBlock[i] || !valueBlock[i]) {
            throw NilObjectException(QStringLiteral("CFDictionary.Constructor: a null reference"));
        }
    }
    // The callback records make the new dictionary take its own counts, so the caller's references
    // stay the caller's to release.
    StoreReference(CFCore::DictionaryCreate(keyBlock.data(), valueBlock.data(), count,
                                            CoreFoundation::DictionaryKeyCallbacks(),
                                            CoreFoundation::DictionaryValueCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kCFDictionary);
}

CFDictionary::CFDictionary(const std::vector<CFObjectPtr>& keys, const std::vector<CFObjectPtr>& values)
    : CFObject(NoReference{}) {
    std::vector<CFRef> keyBlock;
    std::vector<CFRef> valueBlock;
    // Entries are tested in index order, key before value. With 3 keys and 2 values the first two
    // pairs pass, then index 2 raises OutOfBoundsException, unless the third key is itself
    // missing, which raises NilObjectException first.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i] || !keys[i]->GetReference()) {
            throw NilObjectException(QStringLiteral("CFDictionary.Constructor: a missing key"));
        }
        keyBlock.push_back(keys[i]->GetReference());
        if (i >= values.size()) {
            throw OutOfBoundsException(QStringLiteral("CFDictionary.Constructor: fewer values than keys"));
        }
        if (!values[i] || !values[i]->GetReference()) {
            throw NilObjectException(QStringLiteral("CFDictionary.Constructor: a missing value"));
        }
        valueBlock.push_back(values[i]->GetReference());
    }
    // The blocks hold borrowed references; the wrappers in `keys` and `values` keep them alive
    // until the dictionary has retained them.
    StoreReference(CFCore::DictionaryCreate(keyBlock.data(), valueBlock.data(), keyBlock.size(),
                                            CoreFoundation::DictionaryKeyCallbacks(),
                                            CoreFoundation::DictionaryValueCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kCFDictionary);
}

std::shared_ptr<CFMutableDictionary> CFDictionary::GetMutableCopy() const {
    AssertValidObject(QStringLiteral("GetMutableCopy"), kCFDictionary);
    CFRef copy = CFCore::DictionaryCreateMutableCopy(pCFObjectRef);
    if (!copy) {
        return nullptr;
    }
    // The copy call returns a count that belongs to this method, so the wrapper takes it over with
    // retain false; retaining again would leak one count.
    return std::make_shared<CFMutableDictionary>(copy, false);
}

std::size_t CFDictionary::Count() const {
    AssertValidObject(QStringLiteral("Count"), kCFDictionary);
    return CFCore::DictionaryCount(pCFObjectRef);
}

CFObjectPtr CFDictionary::Value(const CFObject* key) const {
    if (!key) {
        throw NilObjectException(QStringLiteral("CFDictionary.Value: no key"));
    }
    // A key wrapper without a reference passes the test above, reaches `RawValue` as null and so
    // yields null, the same answer as an absent key.
    CFRef value = RawValue(key->GetReference());
    return value ? CoreFoundation::CreateObjectFromReference(value, true) : nullptr;
}

// The result is borrowed: retain it, or wrap it with retain true, before the pair is replaced or
// removed.
CFRef CFDictionary::RawValue(CFRef key) const {
    AssertValidObject(QStringLiteral("RawValue"), kCFDictionary);
    return key ? CFCore::DictionaryValue(pCFObjectRef, key) : nullptr;
}

bool CFDictionary::HasKey(CFRef key) const {
    AssertValidObject(QStringLiteral("HasKey"), kCFDictionary);
    // The null test comes first, so the value model is never asked about a null key.
    return key && CFCore::DictionaryContainsKey(pCFObjectRef, key);
}

bool CFDictionary::HasKey(const CFObject* key) const {
    if (!key) {
        return false;
    }
    return HasKey(key->GetReference());
}

void CFDictionary::ApplyFunction(std::shared_ptr<iCFDictionaryApplier> applier, std::intptr_t context) const {
    AssertValidObject(QStringLiteral("ApplyFunction"), kCFDictionary);
    if (!applier) {
        throw CFNilObjectException(QStringLiteral("ApplyFunction"), kCFDictionary);
    }
    // The walk accepts only a plain function and a context pointer, so the applier object travels
    // through the module state. It must be in place before `DictionaryApply` starts, because the
    // entry function looks it up for each pair.
    CoreFoundation::CustomDictionaryApplier(std::move(applier));
    // The context is an integer carried in the pointer argument and cast back in
    // `DictionaryApplierFunction`; it is never dereferenced on the way.
    CFCore::DictionaryApply(pCFObjectRef, CoreFoundation::GetDictionaryApplierFunction(),
                            reinterpret_cast<void*>(context));
}

void CFDictionary::GetRawKeysAndValues(std::vector<CFRef>& keys, std::vector<CFRef>& values) const {
    AssertValidObject(QStringLiteral("GetRawKeysAndValues"), kCFDictionary);
    CFCore::DictionaryKeysAndValues(pCFObjectRef, &keys, &values);
}

void CFDictionary::GetKeysAndValues(std::vector<CFObjectPtr>& keys, std::vector<CFObjectPtr>& values) const {
    std::vector<CFRef> rawKeys;
    std::vector<CFRef> rawValues;
    GetRawKeysAndValues(rawKeys, rawValues);
    // Wrapping can throw for a type without a wrapper class. Collecting into local vectors first
    // leaves the caller's `keys` and `values` as they were in that case.
    std::vector<CFObjectPtr> wrappedKeys;
    std::vector<CFObjectPtr> wrappedValues;
    for (std::size_t i = 0; i < rawKeys.size(); ++i) {
        wrappedKeys.push_back(rawKeys[i] ? CoreFoundation::CreateObjectFromReference(rawKeys[i], true) : nullptr);
        wrappedValues.push_back(rawValues[i] ? CoreFoundation::CreateObjectFromReference(rawValues[i], true) : nullptr);
    }
    keys = std::move(wrappedKeys);
    values = std::move(wrappedValues);
}

std::vector<CFRef> CFDictionary::GetRawKeys() const {
    AssertValidObject(QStringLiteral("GetRawKeys"), kCFDictionary);
    std::vector<CFRef> keys;
    // A null output pointer leaves out the half that is not wanted; `GetRawValues` does the same
    // for the keys.
    CFCore::DictionaryKeysAndValues(pCFObjectRef, &keys, nullptr);
    return keys;
}

std::vector<CFObjectPtr> CFDictionary::GetKeys() const {
    return Wrap(GetRawKeys());
}

std::vector<CFRef> CFDictionary::GetRawValues() const {
    AssertValidObject(QStringLiteral("GetRawValues"), kCFDictionary);
    std::vector<CFRef> values;
    CFCore::DictionaryKeysAndValues(pCFObjectRef, nullptr, &values);
    return values;
}

std::vector<CFObjectPtr> CFDictionary::GetValues() const {
    return Wrap(GetRawValues());
}

// ---- CFMutableDictionary ----

CFMutableDictionary::CFMutableDictionary() : CFDictionary(NoReference{}) {
    // The base constructor left the wrapper without a reference, so this must run before any
    // member that uses the reference test.
    StoreReference(CFCore::DictionaryCreateMutable(CoreFoundation::DictionaryKeyCallbacks(),
                                                   CoreFoundation::DictionaryValueCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kCFMutableDictionary);
}

void CFMutableDictionary::Value(const CFObject* key, const CFObject* value) {
    AssertValidObject(QStringLiteral("Value"), kCFMutableDictionary);
    if (!key || !key->GetReference()) {
        throw CFNilObjectException(QStringLiteral("Value"), kCFMutableDictionary);
    }
    // A missing value wrapper and one without a reference both mean removal, so storing null never
    // leaves a key with a null value.
    if (!value || !value->GetReference()) {
        Remove(key);
        return;
    }
    RawValue(key->GetReference(), value->GetReference());
}

// Repeats the key and value tests because it can be called directly, not only through `Value`.
void CFMutableDictionary::RawValue(CFRef key, CFRef value) {
    AssertValidObject(QStringLiteral("RawValue"), kCFMutableDictionary);
    if (!key) {
        throw CFNilObjectException(QStringLiteral("RawValue"), kCFMutableDictionary);
    }
    if (!value) {
        RemoveRaw(key);
        return;
    }
    CFCore::DictionarySet(pCFObjectRef, key, value);
}

void CFMutableDictionary::Remove(const CFObject* key) {
    if (!key) {
        throw NilObjectException(QStringLiteral("CFMutableDictionary.Remove: no key"));
    }
    // A missing wrapper is caught above with NilObjectException; a wrapper that holds no reference
    // gets as far as `RemoveRaw` and raises CFNilObjectException there.
    RemoveRaw(key->GetReference());
}

void CFMutableDictionary::RemoveRaw(CFRef key) {
    // Reports the method as "Remove", whether it was reached through `Remove` or called directly.
    AssertValidObject(QStringLiteral("Remove"), kCFMutableDictionary);
    if (!key) {
        throw CFNilObjectException(QStringLiteral("Remove"), kCFMutableDictionary);
    }
    CFCore::DictionaryRemove(pCFObjectRef, key);
}

void CFMutableDictionary::RemoveAll() {
    AssertValidObject(QStringLiteral("RemoveAll"), kCFMutableDictionary);
    CFCore::DictionaryRemoveAll(pCFObjectRef);
}
