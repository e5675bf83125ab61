#pragma once
// The ids of websites and keywords the preferences keep (the competitor
// analyses, the report templates' sections) name only what the rank database
// still holds, after any kind of end. Ids are reused: the next website or
// keyword added takes the highest deleted id, and the stored format keeps no
// address or text beside an id to tell the two apart. So the ids go, and the
// preferences file is written, right after each delete, before anything new
// can take them; and every start drops the ids the file no longer holds, for
// an end that came between a delete and that write (a kill, a crash, a power
// cut), and writes the file when it dropped any. A failed write is logged; the
// quit's write tells the user. Main thread only.

class RankDB;

namespace StoredIdsUpkeep {

// After a website's or keyword's delete has committed.
void AfterDelete(RankDB& db);
// At the start, once the database is open and before any window reads the
// stored ids.
void AtStart(RankDB& db);

} // namespace StoredIdsUpkeep
