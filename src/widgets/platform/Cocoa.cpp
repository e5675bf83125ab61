#include "widgets/platform/Cocoa.h"

NSAutoreleasePool::~NSAutoreleasePool() {
    // A pool is released once, and only one that was made.
    objCRef_ = 0;
}

AutoreleaseTimer::AutoreleaseTimer() : pool_(std::make_unique<NSAutoreleasePool>()) {
    setSingleShot(false);
    setInterval(1000);
    connect(this, &QTimer::timeout, this, &AutoreleaseTimer::Action);
    start();
}

void AutoreleaseTimer::Action() {
    // The old pool goes before the new one is made: never two at once.
    pool_.reset();
    pool_ = std::make_unique<NSAutoreleasePool>();
}

namespace Cocoa {

void Initialize() {
    // There is no object run time to load, which counts as a failed load: no
    // message and no pool timer.
}

qint32 ClassRef(const QString& name) {
    throw CocoaUnregisteredClassException(name);
}

qint32 Selector(const QString& name) {
    throw CocoaUnregisteredSelectorException(name);
}

AutoreleaseTimer* AutoreleasePool() {
    return nullptr;
}

} // namespace Cocoa
