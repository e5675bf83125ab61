#pragma once
// The base of the value-object wrappers, their exceptions and the module
// `CoreFoundation` (the type factory, the retain function, the collection
// callback records and the dictionary-walk bridge).
//
// A wrapper holds one reference of the value model (cf/CFCore.h), owns one retain
// count of it and gives that count back once, when the wrapper goes. A wrapper
// made over a reference that a create or copy call returned takes it over
// (retain false); one made over a borrowed reference (an element of a
// collection) retains it (retain true). Wrappers are handed around as
// `std::shared_ptr` (`CFObjectPtr`) and are never copied.
//
// Every member that uses the reference first runs the reference test
// `AssertValidObject`, which raises `CFNilObjectException` naming the member and
// its class when the wrapper holds none. Main thread only; nothing is locked.

#include "cf/CFCore.h"
#include "runtime/RuntimeException.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>

using CFCore::CFRef;

// The exception of a wrapper member. `ClassName()` (inherited) names the
// exception's own class, as for every exception of the program; the wrapper
// class and member that found the fault are `WrapperClassName` and `MethodName`.
class CFException : public RuntimeException {
public:
    CFException(QString methodName, QString className)
        : MethodName(std::move(methodName)), WrapperClassName(std::move(className)) {}
    QString ClassName() const override { return QStringLiteral("CFException"); }

    QString MethodName;
    QString WrapperClassName;
};

// A member of a wrapper that holds no reference.
class CFNilObjectException : public CFException {
public:
    using CFException::CFException;
    QString ClassName() const override { return QStringLiteral("CFNilObjectException"); }
};

// Marker of the wrappers whose values a property list can hold.
class CFPropertyList {
public:
    virtual ~CFPropertyList() = default;
};

class CFObject;
using CFObjectPtr = std::shared_ptr<CFObject>;

// Receives the entries of a dictionary walk (CFDictionary::ApplyFunction).
class iCFDictionaryApplier {
public:
    virtual ~iCFDictionaryApplier() = default;
    virtual void ApplyEntry(const CFObjectPtr& key, const CFObjectPtr& value, std::intptr_t context) = 0;
};

class CFObject {
public:
    // Stores the reference, runs the reference test ("Constructor", "CFObject")
    // and, with retain true, takes a count of it.
    CFObject(CFRef reference, bool retain);
    CFObject(const CFObject&) = delete;
    CFObject& operator=(const CFObject&) = delete;
    virtual ~CFObject();

    CFRef Handle() const { return pCFObjectRef; }
    // Gives the held reference back once; later calls do nothing.
    void Destructor();
    void AssertValidObject(const QString& methodName, const QString& className) const;
    long GetRetainCount() const;
    CFRef GetReference() const { return pCFObjectRef; }
    // The value's type; 0 for a wrapper without a reference.
    int ID() const;
    // Value equality; a null other raises NilObjectException.
    bool Equals(const CFObject* other) const;

protected:
    // A wrapper that holds no reference yet; its constructor stores one.
    struct NoReference {};
    explicit CFObject(NoReference) {}
    // Takes over a reference the wrapper owns from now on (after the old one was
    // given back through Destructor).
    void StoreReference(CFRef reference);

    CFRef pCFObjectRef = nullptr;

private:
    bool pAlreadyDestroyed = false;
};

// Builds the wrapper of one value type (the type factory's entries).
class iCFConstructor {
public:
    virtual ~iCFConstructor() = default;
    virtual CFObjectPtr CreateObject(CFRef reference) = 0;
    virtual int TypeID() = 0;
};

namespace CoreFoundation {

// The wrapper of a reference's type, or null for the null reference. A type
// without a wrapper class raises KeyNotFoundException and takes no count.
CFObjectPtr CreateObjectFromReference(CFRef reference, bool retain);
int GetTypeOfObject(CFRef reference);
void InitFactory();
bool FactoryBuilt();
void Retain(CFRef reference);

CFRef RetainCallback(const void* allocator, CFRef value);
void ReleaseCallback(const void* allocator, CFRef value);
CFRef CopyDescriptionCallback(CFRef value);
bool EqualCallback(CFRef value1, CFRef value2);
std::size_t HashCallback(CFRef value);

// The callback records every array and dictionary of the wrappers is made with;
// built on the first call, the same record on every later one.
const CFCore::ArrayCallBacks* ArrayCallbacks();
const CFCore::DictionaryKeyCallBacks* DictionaryKeyCallbacks();
const CFCore::DictionaryValueCallBacks* DictionaryValueCallbacks();

using DictionaryApplier = void (*)(CFRef key, CFRef value, void* context);
DictionaryApplier GetDictionaryApplierFunction();
void CustomDictionaryApplier(std::shared_ptr<iCFDictionaryApplier> applier);
std::shared_ptr<iCFDictionaryApplier> CurrentDictionaryApplier();
// Wraps the key and the value (each with its own count) and hands them and the
// context to the current applier; nothing happens without one.
void DictionaryApplierFunction(CFRef key, CFRef value, void* context);

// Drops the factory, the records and the applier (at quit).
void Finalize();

} // namespace CoreFoundation
