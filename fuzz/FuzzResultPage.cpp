// A result page read with an engine's expression. Both come from outside: the
// first byte picks one of the seeded expressions (A–K), or, past them, the
// input is an expression, a NUL, and the page.

#include "check/ResultPage.h"
#include "db/SeedEngines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString expression;
    QString page;
    if (data[0] < 11) {
        expression = SeedEngines::Expression(char('A' + data[0]));
        page = QString::fromUtf8(rest);
    } else {
        const qsizetype nul = rest.indexOf('\0');
        expression = QString::fromUtf8(rest.left(nul < 0 ? rest.size() : nul));
        page = nul < 0 ? QString() : QString::fromUtf8(rest.mid(nul + 1));
    }
    const auto results = ResultPage::Parse(page, expression);
    if (results && results->size() > page.size()) {
        std::abort();
    }
    return 0;
}
