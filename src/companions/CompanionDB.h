#pragma once
// CompanionDB: a companion program's SQLite file opened in place. The file
// belongs to the companion: it is opened read-only (SQLite's read-only mode and
// query_only) with writing prevented, so neither the options bookkeeping on
// opening nor the write-back on closing touches it, and it stays byte for byte
// as the companion left it.

#include "db/cDB.h"

class CompanionDB : public cDB {
public:
    CompanionDB();
    // Opens the existing file; true when it is open (LastErrorCode 0).
    bool Open(const QString& file);
    bool IsOpen() const { return LinksDb && LinksDb->IsConnected() && LastErrorCode == 0; }
    // The connection's last error message ("" when none).
    QString ErrorMessage() const;
};
