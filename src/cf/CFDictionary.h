#pragma once
// Key-value collections. Keys and values cross the interface wrapped
// (`CFObjectPtr`, each holding its own count) or raw (a borrowed `CFRef`, valid
// while the dictionary holds the pair). Dictionaries made here retain their keys
// and values, compare keys by value and hash them; pairs keep the order in which
// their keys were first added. A dictionary can be walked pair by pair with an
// applier (`ApplyFunction`).

#include "cf/CFObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CFMutableDictionary;

class CFDictionary : public CFObject, public CFPropertyList {
public:
    using CFObject::CFObject;
    // A fixed dictionary of the first `count` pairs of the blocks (a later
    // duplicate key replaces the earlier value); a count above either block's
    // size raises OutOfBoundsException, a null reference NilObjectException.
    CFDictionary(const std::vector<CFRef>& keyBlock, const std::vector<CFRef>& valueBlock, std::size_t count);
    // A fixed dictionary pairing each key with the value at its index; values
    // past the number of keys are ignored, fewer values than keys raise
    // OutOfBoundsException, a null key or value NilObjectException.
    CFDictionary(const std::vector<CFObjectPtr>& keys, const std::vector<CFObjectPtr>& values);

    std::shared_ptr<CFMutableDictionary> GetMutableCopy() const;
    std::size_t Count() const;
    // The value for the key, null when absent; a null key raises NilObjectException.
    CFObjectPtr Value(const CFObject* key) const;
    CFRef RawValue(CFRef key) const;
    bool HasKey(CFRef key) const;
    // False for a null key, without a reference test.
    bool HasKey(const CFObject* key) const;
    // Hands every pair, wrapped, and the context to the applier, which stays the
    // module's current applier afterwards.
    void ApplyFunction(std::shared_ptr<iCFDictionaryApplier> applier, std::intptr_t context) const;
    void GetRawKeysAndValues(std::vector<CFRef>& keys, std::vector<CFRef>& values) const;
    void GetKeysAndValues(std::vector<CFObjectPtr>& keys, std::vector<CFObjectPtr>& values) const;
    std::vector<CFRef> GetRawKeys() const;
    std::vector<CFObjectPtr> GetKeys() const;
    std::vector<CFRef> GetRawValues() const;
    std::vector<CFObjectPtr> GetValues() const;
};

class CFMutableDictionary : public CFDictionary {
public:
    CFMutableDictionary(CFRef reference, bool retain) : CFDictionary(reference, retain) {}
    CFMutableDictionary();

    using CFDictionary::RawValue;
    using CFDictionary::Value;
    // Adds the pair or replaces the key's value; a null value removes the key.
    void Value(const CFObject* key, const CFObject* value);
    void RawValue(CFRef key, CFRef value);
    void Remove(const CFObject* key);
    void RemoveRaw(CFRef key);
    void RemoveAll();

protected:
    explicit CFMutableDictionary(NoReference none) : CFDictionary(none) {}
};
