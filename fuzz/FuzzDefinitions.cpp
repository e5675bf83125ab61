// The search-engine definitions document, as downloaded. No database is open,
// so a document that passes every check stops at the merge.

#include "runtime/Dialogs.h"
#include "search/SEXMLParser.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SEXMLParser parser;
    parser.ParseXML(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    Dialogs::ClearMessageLog();
    return 0;
}
