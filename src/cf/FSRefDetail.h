#pragma once
// Shared inside the file-reference classes: checking that a record's item is
// still where it was, and making a record from a path.

#include "cf/FSRef.h"

struct stat;

namespace FSRefDetail {
// kNoErr when the item at the record's path has the record's identity (its stat
// record in *out), else the code of what went wrong.
int Check(const FSRefRecord& record, struct stat* out);
// The record of the item at `path` (links resolved), or null with *code set.
FSRefRecordPtr MakeRecord(const QString& path, int* code);
} // namespace FSRefDetail
