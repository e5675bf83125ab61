// The tag scanner the CAPTCHA windows read pages with: every tag of the page,
// each parsed and written again.

#include "common/StringFunctions.h"
#include "search/HTMLParse.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& tag : HTMLParse::Tags(page)) {
        HTMLParse parser;
        const TagAttributes attributes = parser.ParseTag(tag);
        parser.RecreateTag(attributes);
        HTMLParse::DictVal(attributes, QStringLiteral("src"), QString());
    }
    StringFunctions::FindEither(page, QStringLiteral("<form"), QStringLiteral("<input"), 1);
    HTMLParse::FindCharInSet(1, page, QStringLiteral("\"'> "));
    return 0;
}
