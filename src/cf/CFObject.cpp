/*
 * Keeps the one count each wrapper owns and turns raw references into wrappers of the matching
 * class. `CreateObjectFromReference` looks up the value's type in a factory map built on first
 * use, and the entry found there makes the wrapper. The factory, the callback records and the
 * current dictionary applier share one `ModuleState`, filled on demand and emptied by `Finalize`.
 * During a dictionary walk, control comes in through `ApplierEntry`, which wraps each pair by the
 * same route before the applier sees it.
 */
#include "cf/CFObject.h"

#include "cf/CFArray.h"
#include "cf/CFBundle.h"
#include "cf/CFData.h"
#include "cf/CFDictionary.h"
#include "cf/CFNumber.h"
#include "cf/CFString.h"

#include <vector>

CFObject::CFObject(CFRef reference, bool retain) : pCFObjectRef(reference) {
    // Tested before retaining. A throw here means the object was never built, so `~CFObject` does
    // not run and no count is given back.
    AssertValidObject(QStringLiteral("Constructor"), QStringLiteral("CFObject"));
    if (retain) {
        CoreFoundation::Retain(reference);
    }
}

CFObject::~CFObject() {
    Destructor();
}

// The flag, not the pointer, records that the count is gone, so the call from `~CFObject` after an
// explicit one releases nothing more.
void CFObject::Destructor() {
    if (!pAlreadyDestroyed && pCFObjectRef) {
        CFCore::Release(pCFObjectRef);
        pAlreadyDestroyed = true;
    }
}

// Neither releases the old reference nor retains the new one: the caller runs `Destructor` first
// where a value may be held, and passes a count it owns.
void CFObject::StoreReference(CFRef reference) {
    pCFObjectRef = reference;
    pAlreadyDestroyed = false;
}

void CFObject::AssertValidObject(const QString& methodName, const QString& className) const {
    if (!pCFObjectRef || pAlreadyDestroyed) {
        throw CFNilObjectException(methodName, className);
    }
}

long CFObject::GetRetainCount() const {
    AssertValidObject(QStringLiteral("GetRetainCount"), QStringLiteral("CFObject"));
    return CFCore::RetainCount(pCFObjectRef);
}

int CFObject::ID() const {
    // After `Destructor` the answer is 0 without looking at the value, which may no longer exist.
    return pAlreadyDestroyed ? 0 : CoreFoundation::GetTypeOfObject(pCFObjectRef);
}

bool CFObject::Equals(const CFObject* other) const {
    AssertValidObject(QStringLiteral("Equals"), QStringLiteral("CFObject"));
    if (!other) {
        throw NilObjectException(QStringLiteral("CFObject.Equals: no object to compare with"));
    }
    // The other wrapper is tested as well, so both references are known to be held before the
    // values are compared.
    other->AssertValidObject(QStringLiteral("Equals"), QStringLiteral("CFObject"));
    return CFCore::Equal(pCFObjectRef, other->GetReference());
}

namespace {

// One factory entry per value type. `Wrapper` needs a constructor taking a reference and a retain
// flag; a further type needs an alias below and a line in `InitFactory`.
template <class Wrapper, int Type> class Constructor final : public iCFConstructor {
public:
    // Retain is false because `CreateObjectFromReference` has already taken the count when one was
    // asked for.
    CFObjectPtr CreateObject(CFRef reference) override { return std::make_shared<Wrapper>(reference, false); }
    int TypeID() override { return Type; }
};

using CFStringConstructor = Constructor<CFString, CFCore::kStringType>;
using CFDataConstructor = Constructor<CFData, CFCore::kDataType>;
using CFBooleanConstructor = Constructor<CFBoolean, CFCore::kBooleanType>;
using CFURLConstructor = Constructor<CFURL, CFCore::kURLType>;
using CFBundleConstructor = Constructor<CFBundle, CFCore::kBundleType>;
using CFNumberConstructor = Constructor<CFNumber, CFCore::kNumberType>;
using CFDateConstructor = Constructor<CFDate, CFCore::kDateType>;
using CFArrayConstructor = Constructor<CFArray, CFCore::kArrayType>;
using CFDictionaryConstructor = Constructor<CFDictionary, CFCore::kDictionaryType>;

// Each pointer stays null until its first use, and null is what the getters test to decide whether
// to build.
struct ModuleState {
    std::unique_ptr<std::map<int, std::unique_ptr<iCFConstructor>>> factory;
    std::unique_ptr<CFCore::ArrayCallBacks> arrayCallbacks;
    std::unique_ptr<CFCore::DictionaryKeyCallBacks> keyCallbacks;
    std::unique_ptr<CFCore::DictionaryValueCallBacks> valueCallbacks;
    std::shared_ptr<iCFDictionaryApplier> applier;
};

ModuleState& State() {
    // Built on the first call, so code that runs during static initialisation elsewhere can
    // already use the module.
    static ModuleState state;
    return state;
}

// Has the plain function signature a dictionary walk expects; the applier itself is looked up
// later, in the module state.
void ApplierEntry(CFRef key, CFRef value, void* context) {
    CoreFoundation::DictionaryApplierFunction(key, value, context);
}

} // namespace

namespace CoreFoundation {

CFObjectPtr CreateObjectFromReference(CFRef reference, bool retain) {
    if (!reference) {
        return nullptr;
    }
    if (!State().factory) {
        InitFactory();
    }
    const int type = CFCore::TypeOf(reference);
    auto it = State().factory->find(type);
    // The lookup comes before the retain, so an unknown type throws with the count unchanged; with
    // retain false the caller still owns its count then.
    if (it == State().factory->end()) {
        throw KeyNotFoundException(
            QStringLiteral("CoreFoundation.CreateObjectFromReference: no wrapper for type %1").arg(type));
    }
    if (retain) {
        CFCore::Retain(reference);
    }
    return it->second->CreateObject(reference);
}

int GetTypeOfObject(CFRef reference) {
    return CFCore::TypeOf(reference);
}

void InitFactory() {
    std::vector<std::unique_ptr<iCFConstructor>> list;
    list.push_back(std::make_unique<CFStringConstructor>());
    list.push_back(std::make_unique<CFDataConstructor>());
    list.push_back(std::make_unique<CFBooleanConstructor>());
    list.push_back(std::make_unique<CFURLConstructor>());
    list.push_back(std::make_unique<CFBundleConstructor>());
    list.push_back(std::make_unique<CFNumberConstructor>());
    list.push_back(std::make_unique<CFDateConstructor>());
    list.push_back(std::make_unique<CFArrayConstructor>());
    list.push_back(std::make_unique<CFDictionaryConstructor>());
    // The map is completed locally and then moved in, so a failure while building leaves the
    // previous factory, if any, in use. Calling this again simply replaces the map.
    auto factory = std::make_unique<std::map<int, std::unique_ptr<iCFConstructor>>>();
    for (auto& c : list) {
        const int type = c->TypeID();
        (*factory)[type] = std::move(c);
    }
    State().factory = std::move(factory);
}

bool FactoryBuilt() {
    return State().factory != nullptr;
}

void Retain(CFRef reference) {
    if (reference) {
        CFCore::Retain(reference);
    }
}

// Returns the same reference it was given: a collection shares the value with its other holders
// and only the count goes up. `ReleaseCallback` is its counterpart.
CFRef RetainCallback(const void*, CFRef value) {
    if (value) {
        CFCore::Retain(value);
    }
    return value;
}

void ReleaseCallback(const void*, CFRef value) {
    if (value) {
        CFCore::Release(value);
    }
}

CFRef CopyDescriptionCallback(CFRef value) {
    return value ? CFCore::CopyDescription(value) : nullptr;
}

bool EqualCallback(CFRef value1, CFRef value2) {
    // Two nulls are equal and a null never equals a value. `HashCallback` matches this by giving
    // every null the hash 0, as equal keys must have equal hashes.
    if (!value1 || !value2) {
        return !value1 && !value2;
    }
    return CFCore::Equal(value1, value2);
}

std::size_t HashCallback(CFRef value) {
    return value ? CFCore::Hash(value) : 0;
}

const CFCore::ArrayCallBacks* ArrayCallbacks() {
    auto& s = State();
    if (!s.arrayCallbacks) {
        // The record lives on the heap and is not rebuilt while set, so the pointer handed out
        // stays valid until `Finalize`.
        s.arrayCallbacks = std::make_unique<CFCore::ArrayCallBacks>(
            CFCore::ArrayCallBacks{0, RetainCallback, ReleaseCallback, CopyDescriptionCallback, EqualCallback});
    }
    return s.arrayCallbacks.get();
}

const CFCore::DictionaryKeyCallBacks* DictionaryKeyCallbacks() {
    auto& s = State();
    if (!s.keyCallbacks) {
        // Only the key record carries a hash function; values are compared but never used for
        // lookup.
        s.keyCallbacks = std::make_unique<CFCore::DictionaryKeyCallBacks>(CFCore::DictionaryKeyCallBacks{
            0, RetainCallback, ReleaseCallback, CopyDescriptionCallback, EqualCallback, HashCallback});
    }
    return s.keyCallbacks.get();
}

const CFCore::DictionaryValueCallBacks* DictionaryValueCallbacks() {
    auto& s = State();
    if (!s.valueCallbacks) {
        s.valueCallbacks = std::make_unique<CFCore::DictionaryValueCallBacks>(CFCore::DictionaryValueCallBacks{
            0, RetainCallback, ReleaseCallback, CopyDescriptionCallback, EqualCallback});
    }
    return s.valueCallbacks.get();
}

DictionaryApplier GetDictionaryApplierFunction() {
    return ApplierEntry;
}

void CustomDictionaryApplier(std::shared_ptr<iCFDictionaryApplier> applier) {
    State().applier = std::move(applier);
}

std::shared_ptr<iCFDictionaryApplier> CurrentDictionaryApplier() {
    return State().applier;
}

void DictionaryApplierFunction(CFRef key, CFRef value, void* context) {
    // Held for the call: the applier may start another walk that replaces it.
    std::shared_ptr<iCFDictionaryApplier> applier = State().applier;
    if (!applier) {
        return;
    }
    // The walked dictionary owns these references, so each wrapper takes its own count. An applier
    // may therefore keep the wrappers after the walk.
    CFObjectPtr keyObject = CreateObjectFromReference(key, true);
    CFObjectPtr valueObject = CreateObjectFromReference(value, true);
    applier->ApplyEntry(keyObject, valueObject, reinterpret_cast<std::intptr_t>(context));
}

void Finalize() {
    // Frees everything at once, including the records whose pointers the getters gave out. Later
    // calls build the factory and records anew, but a walk has no applier until one is set.
    State() = ModuleState{};
}

} // namespace CoreFoundation
