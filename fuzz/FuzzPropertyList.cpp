// XML property lists (the version description arrives as one): every document
// is read; one that reads must write, and what is written must read back equal.

#include "cf/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    CFCore::CFRef value = PropertyList::ReadXML(document);
    if (!value) {
        return 0;
    }
    QString error;
    const QByteArray written = PropertyList::WriteXML(value, &error);
    CFCore::CFRef again = PropertyList::ReadXML(written);
    if (written.isEmpty() || !again || !CFCore::Equal(value, again)) {
        std::abort();
    }
    CFCore::Release(again);
    CFCore::Release(value);
    return 0;
}
