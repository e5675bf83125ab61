// The RTF reader of styled text (report headers and footers arrive as RTF in
// the preferences file): every document is read; one that reads is written
// and read again, and must keep its text.

#include "runtime/StyledText.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // QTextDocument measures text with the platform's fonts.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    StyledText text;
    if (!text.SetRTFData(rtf)) {
        return 0;
    }
    for (int p = 0; p < text.ParagraphCount(); ++p) {
        text.ParagraphAlignment(p);
    }
    StyledText again;
    if (!again.SetRTFData(text.RTFData()) || again.Text() != text.Text()) {
        std::abort();
    }
    return 0;
}
