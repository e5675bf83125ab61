#pragma once
// The saved competitor analyses: one dictionary per analysis under the
// preference "Competitor_Analysis_Templates", in the order of saving. These
// change the store in memory; the window writes the file after each change
// (Preferences::Save) and undoes the change when the write fails. An
// analysis holds "MyName", "Title", "keywordIDs" and "websiteIDs" (texts),
// "searchEngineID" (a 64-bit integer) and "MaxRank" (an integer). The
// competitor window writes them; the report builder reads them with
// LoadTemplates and draws one as a graph section.
//
// A stored value under the key that is not a list is never written over: the
// operations leave it alone and tell the user once per run. Main thread only.

#include "prefs/TransportableArray.h"
#include "prefs/TransportableDictionary.h"
#include "runtime/AppContext.h"

#include <QList>
#include <QString>
#include <optional>

class RankDB;

namespace mCompetitorAnalysis {

// True from the end of the competitor window's first showing until it closes,
// in this run of the program (runtime/AppContext.h).
extern PerRun<bool> CompetitorWindowOpened;

QString TemplatesKey(); // "Competitor_Analysis_Templates"

// Appends the analysis to the stored list (creating it when nothing is
// stored) and lists it in the competitor window. False, with nothing stored,
// when the key holds something that is not a list.
bool AddTemplate(const TransportableDictionaryPtr& analysis);
// Removes the stored element at the index. False after the message "Error:
// Tried to delete a non-existent template." when there is none; the list
// stays as it was then.
bool RemoveTemplate(int index);
// Undoes an AddTemplate whose write failed: the very analysis leaves the
// stored list (nothing when the list does not hold it).
void TakeBack(const TransportableDictionary* analysis);
// Undoes a RemoveTemplate whose write failed: the analysis goes back to the
// index it had (at the end when the list is shorter now).
void PutBack(int index, const TransportableDictionaryPtr& analysis);
// The stored list itself (not a copy); a new, unstored empty list when
// nothing is stored, or when the key holds something else (told once).
TransportableArrayPtr LoadTemplates();
// The position of the very analysis object in the stored list; -1 when the
// list does not hold it.
int IndexOfTemplate(const TransportableDictionary* analysis);

// An analysis as the windows read it.
struct Analysis {
    QString name;
    QString title;
    QString websiteIDs;
    QString keywordIDs;
    std::optional<qint64> searchEngineID; // none without the key
    std::optional<int> maxRank;           // none without the key
};
// Reads a stored analysis; none when it lacks "MyName" or holds another kind
// of value under one of the six keys (a damaged analysis).
std::optional<Analysis> Read(const TransportableDictionary& analysis);
// Drops from every stored analysis the ids of websites and keywords the rank
// database no longer holds (called when one was deleted, before a new one can
// take its id), so an analysis keeps nothing of a deleted website. Pieces of
// the texts that are no id stay as they are; an analysis that had nothing to
// drop is left untouched. Whether anything went.
bool ForgetDeleted(RankDB& db);
// A new analysis dictionary with the six keys in the order they are written.
TransportableDictionaryPtr Make(const QString& name, qint64 engineId, const QString& keywordIds,
                                const QString& websiteIds, const QString& title, int maxRank);

// The ids of a comma-separated text: each piece's leading digits (an optional
// sign first); a piece without digits, an empty text or a piece whose value
// is not above 0 is no id.
QList<qint64> ParseIds(const QString& text);
// The leading number of a text (an optional sign and digits), 0 without one.
qint64 LeadingNumber(const QString& text);

} // namespace mCompetitorAnalysis
