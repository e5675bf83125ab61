// The preferences file: parsed and decoded as at start-up.

#include "prefs/TransportManager.h"
#include "runtime/RuntimeException.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TransportableItemPtr item = TransportManager::DecodeTransportableItem(TransportManager::Parse(text));
        if (item) {
            TransportManager::Save(item);
        }
    } catch (const RuntimeException&) {
        // A refused file: what the start-up sets aside.
    }
    return 0;
}
