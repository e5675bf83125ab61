// The crash report server's answer: two bytes of status, then the body. The
// report counts as accepted only on a 2xx answer that says "success", and
// the failure message shows at most the first kShownReplyChars characters of
// the answer, whole characters only.

#include "crash/CrashReport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
bool WholeCharacters(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate()) {
            if (i + 1 == text.size() || !text[i + 1].isLowSurrogate()) {
                return false;
            }
            ++i;
        } else if (text[i].isLowSurrogate()) {
            return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int status = (data[0] << 8 | data[1]) % 1000;
    const QByteArray body(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    if (CrashReport::IsAccepted(status, body) && (status < 200 || status > 299)) {
        std::abort();
    }
    const QString text = CrashReport::RejectedText(status, body);
    const QString empty = CrashReport::RejectedText(status, QByteArray());
    if (text.size() > empty.size() + CrashReport::kShownReplyChars || !WholeCharacters(text)) {
        std::abort(); // too much of the answer shown, or half a character
    }
    return 0;
}
