#pragma once
// The notice over the results table that the check shown was cut short: a
// strip along the table's bottom edge with the sentence of
// RankDB::IncompleteCheckText ("This check is incomplete: 3 of 12 …"). A
// complete check, or one made before checks kept their record, shows nothing.
// The strip is a child of the table's viewport and follows its size.

#include <QString>

class QAbstractScrollArea;
class QLabel;
class RankDB;

namespace ResultsNotice {

// Shows the notice for the website's check at the stored moment, or hides it.
void ShowFor(QAbstractScrollArea& table, RankDB& db, qint64 urlId, const QString& date);
void Hide(QAbstractScrollArea& table);
// The strip, when it was ever shown on the table (tests read it).
QLabel* Label(QAbstractScrollArea& table);

} // namespace ResultsNotice
