#pragma once
// For targets that read the preferences document as the start-up does.

#include "prefs/TransportManager.h"
#include "runtime/RuntimeException.h"

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

// The document parsed, decoded and written again; none when it is refused
// (what the start-up sets aside).
inline TransportableItemPtr ReadPreferences(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TransportableItemPtr item = TransportManager::DecodeTransportableItem(TransportManager::Parse(text));
        if (item) {
            TransportManager::Save(item);
        }
        return item;
    } catch (const RuntimeException&) {
        return nullptr;
    }
}

} // namespace fuzzsupport
