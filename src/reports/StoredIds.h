#pragma once
// Ids of websites and keywords kept in stored objects (competitor analyses,
// report templates' sections) as texts joined by ",": what a website's or
// keyword's delete leaves of them. Ids are reused, so a stored id of a
// deleted website or keyword would name the next one that takes it; these
// drop such ids right after the delete, before a new row can take them, and
// again at every start (after an unclean end the file may still hold ids that
// went before it ended). Main thread only.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class FilterDetails;
class RankDB;
class ReportTemplate;

namespace StoredIds {

// The leading number of a text (an optional sign and digits), 0 without one.
qint64 LeadingNumber(const QString& text);

// Whether the file holds a website or keyword of the id; a query that fails
// answers true (only an id the file plainly lacks is dropped).
std::function<bool(qint64)> WebsiteExists(RankDB& db);
std::function<bool(qint64)> KeywordExists(RankDB& db);

// The text without the pieces whose leading number is an id `exists` denies;
// none when nothing goes. Pieces that are no id stay as they are, but a text
// left without any id becomes "0", which names nothing (never "", which a
// section reads as its report's own website or every keyword). With
// `dropped`, adds how many pieces went.
std::optional<QString> WithoutGone(const QString& text, const std::function<bool(qint64)>& exists,
                                   int* dropped = nullptr);

// Whether the text names no id at all ("", "0", pieces that are no id).
bool NamesNone(const QString& text);

// What was dropped from a section.
struct Dropped {
    int websites = 0;
    int keywords = 0;
    bool Any() const { return websites > 0 || keywords > 0; }
};

// Drops the ids `website` and `keyword` deny from a section's websites and
// keywords (a table section keeps its keywords for when it is a graph again);
// whether anything went. With `dropped`, adds how many of each went. A text
// left without an id becomes "0" (as an analysis without the key reads),
// which names nothing, so the section stays the graph it was.
bool ForgetDeletedInGraph(FilterDetails& section, const std::function<bool(qint64)>& website,
                          const std::function<bool(qint64)>& keyword, Dropped* dropped = nullptr);
// The same for every section of a template.
bool ForgetDeletedInTemplate(ReportTemplate& t, const std::function<bool(qint64)>& website,
                             const std::function<bool(qint64)>& keyword);

// Drops the ids of deleted websites and keywords from every stored report
// template's sections ("ReportTemplates"); a template with nothing to drop is
// left untouched. Whether anything went.
bool ForgetDeletedInReportTemplates(RankDB& db);
// The same against the given tests; with `changedNames`, adds the name of
// each template that changed.
bool ForgetDeletedInReportTemplates(const std::function<bool(qint64)>& website,
                                    const std::function<bool(qint64)>& keyword, QStringList* changedNames);

} // namespace StoredIds
