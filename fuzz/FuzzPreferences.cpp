// The preferences file: parsed and decoded as at start-up.

#include "FuzzPreferencesDocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ReadPreferences(data, size);
    return 0;
}
