#pragma once
// The addresses behind the results table's go-to arrows: a found URL is
// opened as it stands; a keyword opens the search engine's own result page
// for it, at the page of results where the website's result stood.
//
// Engines queried through an application identifier (templates holding
// "[^YID]" or "[^BID]") open the engine's public result page instead. The
// keyword is form-encoded into the address. Widget-free.

#include <QString>

namespace ResultsLinks {

inline constexpr const char* kYahooSearchPage = "http://search.yahoo.com/search";
inline constexpr const char* kBingSearchPage = "http://www.bing.com/search";

// The form encoding of a text: blanks become "+", every other character but
// letters, digits and "-._~" is percent-encoded (UTF-8).
QString FormEncode(const QString& text);

// The result page of the keyword for an engine's URL template and the rank of
// the website's result (0 for none): "[^0]" becomes the keyword, "[^1]" 100,
// "[^4]" the rank cut down to a multiple of ten, "[^9]" that start over 50
// rounded up. "" for an empty template.
QString KeywordPage(const QString& urlTemplate, const QString& keyword, int rank);

} // namespace ResultsLinks
