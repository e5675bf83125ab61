#pragma once
// The bridge to a desktop object run time of classes and selectors looked up by
// name. This desktop has none: nothing is ever registered, so every look-up
// raises the exception that names what is missing, Initialize has nothing to
// load and no autorelease pool is ever kept. The interface stays so that start-up
// and the callers read as they always have.

#include "runtime/RuntimeException.h"

#include <QTimer>
#include <memory>

class CocoaUnregisteredClassException : public RuntimeException {
public:
    explicit CocoaUnregisteredClassException(const QString& name)
        : RuntimeException(QStringLiteral("The class ") + name +
                           QStringLiteral(" is not registered with the Cocoa runtime.")) {}
    QString ClassName() const override { return QStringLiteral("CocoaUnregisteredClassException"); }
};

class CocoaUnregisteredSelectorException : public RuntimeException {
public:
    explicit CocoaUnregisteredSelectorException(const QString& name)
        : RuntimeException(QStringLiteral("The selector ") + name +
                           QStringLiteral(" is not registered with the Cocoa runtime.")) {}
    QString ClassName() const override { return QStringLiteral("CocoaUnregisteredSelectorException"); }
};

// One autorelease pool; it never holds one here (ObjCRef stays 0), so its end
// releases nothing.
class NSAutoreleasePool {
public:
    NSAutoreleasePool() = default;
    ~NSAutoreleasePool();
    NSAutoreleasePool(const NSAutoreleasePool&) = delete;
    NSAutoreleasePool& operator=(const NSAutoreleasePool&) = delete;
    qint32 ObjCRef() const { return objCRef_; }

private:
    qint32 objCRef_ = 0;
};

// Renews a pool every second from the event loop (only where the run time
// needs it; never started here).
class AutoreleaseTimer : public QTimer {
    Q_OBJECT
public:
    AutoreleaseTimer();
    const NSAutoreleasePool* Pool() const { return pool_.get(); }

private:
    void Action();
    std::unique_ptr<NSAutoreleasePool> pool_;
};

namespace Cocoa {

// Loads the run time at start. Nothing to load here: no pool timer starts.
void Initialize();
// The class or selector of that name; nothing is registered here, so both
// raise the exception naming it.
qint32 ClassRef(const QString& name);
qint32 Selector(const QString& name);
// The pool timer Initialize started, or nullptr (always, here).
AutoreleaseTimer* AutoreleasePool();

} // namespace Cocoa
