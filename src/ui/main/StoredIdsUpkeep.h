#pragma once
// The ids of websites and keywords the preferences keep (the competitor
// analyses, the report templates' sections) name only what the rank database
// still holds, after any kind of end. Ids are reused: a website or keyword
// added takes the id after the highest one the table holds, so a deleted id at
// the top of the table is handed out again, and the stored format keeps no
// address or text beside an id to tell the two apart. So the ids go, and the
// preferences file is written, right after each delete, before anything new
// can take them; a failed write is told at once.
//
// Should that write fail (a full disk) and the program end before a later
// write succeeds, the file still holds the dropped ids while the database may
// have handed them out again. So each delete leaves its mark in the database
// itself (its options): a count of deletes, and for each table the lowest id
// that may have been handed out again since the preferences file last took a
// drop ("kept_ids_generation", "kept_ids_floor_urls", "kept_ids_floor_keywords";
// the preferences keep the count they took as "Kept_Ids_Generation"). Every id
// at or above that floor named by an older preferences file was deleted, or
// taken since by a row the file cannot know; it is dropped at the start. A
// count no preferences file can hold (another program wrote one past their
// 32-bit number, a negative one, or no number) is read as a drop the file
// missed, once: the count starts again just above the file's.
//
// Every start also drops the ids the database no longer holds (an end that
// came between a delete and its write). Only the database the user keeps drops
// ids: the start runs this once the file is open. After a new database the user
// chose (none was found, or a damaged one was set aside), what the analyses and
// templates named is gone from it: they are emptied ("0", naming none) and the
// user is told which. Main thread only.

class RankDB;

namespace StoredIdsUpkeep {

// After a website's or keyword's delete has committed.
void AfterDelete(RankDB& db);
// At the start, once the database is open and before any window reads the
// stored ids; `newDatabase`: the file was made new at the user's choice.
void AtStart(RankDB& db, bool newDatabase = false);

} // namespace StoredIdsUpkeep
