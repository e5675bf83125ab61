#pragma once
// Ids of websites and keywords kept in stored objects (competitor analyses,
// report templates' graph sections) as texts joined by ",": what a website's
// or keyword's delete leaves of them. Ids are reused, so a stored id of a
// deleted website or keyword would name the next one that takes it; these
// drop such ids right after the delete, before a new row can take them.
// Main thread only.

#include <QString>
#include <functional>
#include <optional>

class FilterDetails;
class RankDB;

namespace StoredIds {

// The leading number of a text (an optional sign and digits), 0 without one.
qint64 LeadingNumber(const QString& text);

// Whether the file holds a website or keyword of the id; a query that fails
// answers true (only an id the file plainly lacks is dropped).
std::function<bool(qint64)> WebsiteExists(RankDB& db);
std::function<bool(qint64)> KeywordExists(RankDB& db);

// The text without the pieces whose leading number is an id `exists` denies;
// none when nothing goes. Pieces that are no id stay as they are.
std::optional<QString> WithoutGone(const QString& text, const std::function<bool(qint64)>& exists);

// Drops the ids `website` and `keyword` deny from a graph section's websites
// and keywords; whether anything went.
bool ForgetDeletedInGraph(FilterDetails& section, const std::function<bool(qint64)>& website,
                          const std::function<bool(qint64)>& keyword);

// Drops the ids of deleted websites and keywords from every stored report
// template's graph sections ("ReportTemplates"); a template with nothing to
// drop is left untouched.
void ForgetDeletedInReportTemplates(RankDB& db);

} // namespace StoredIds
