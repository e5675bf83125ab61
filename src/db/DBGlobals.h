#pragma once
// The shared handle of the rank database and the result columns: the database
// columns that result tables show, paired with the headings the user sees. The
// same list decides which column names a results query may use.

#include <QString>
#include <QStringList>
#include <memory>

class RankDB;

namespace DBGlobals {

// The one rank database of the application; nullptr until the start-up sets it.
RankDB* MyDB();
// Installs the handle (the start-up does so before it opens the file, since the
// upgrades that run while it opens use the handle). Passing nullptr releases
// it: the object writes its options and closes the file.
void SetMyDB(std::unique_ptr<RankDB> db);

// Fills the two parallel lists (replacing them, so calling twice keeps ten pairs).
void SetColumns();
const QStringList& DBColumns();
const QStringList& HeaderColumns();
// The database column of a heading and back; "" when not in the lists.
QString GetDBColumnForHeader(const QString& heading);
QString GetHeaderForDBColumn(const QString& column);

// The fixed list of result columns (whether SetColumns ran or not).
const QStringList& ResultColumns();

} // namespace DBGlobals
