// A keyword list file: its encoding found, its keywords split and cleaned.

#include "db/KeywordImport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    int invalidLines = 0;
    const QString text = KeywordImport::DecodeText(bytes, &invalidLines);
    KeywordImport::SplitFileText(text);
    KeywordImport::SplitLines(text);
    return 0;
}
