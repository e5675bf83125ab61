// XML property lists (the version description arrives as one): every document
// is read; one that reads must write, and what is written must read back equal.

#include "cf/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result<CFCore::CFRef> read = PropertyList::ReadXML(document);
    if (!read) {
        return 0;
    }
    CFCore::CFRef value = *read;
    const Result<QByteArray> written = PropertyList::WriteXML(value);
    if (!written || written->isEmpty()) {
        std::abort();
    }
    const Result<CFCore::CFRef> readAgain = PropertyList::ReadXML(*written);
    if (!readAgain) {
        std::abort();
    }
    CFCore::CFRef again = *readAgain;
    if (!again || !CFCore::Equal(value, again)) {
        std::abort();
    }
    CFCore::Release(again);
    CFCore::Release(value);
    return 0;
}
