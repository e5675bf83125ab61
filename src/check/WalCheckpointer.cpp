/*
 * Ties write-ahead-log checkpointing to one database from Start to Stop; Stop, Breathe and
 * Checkpoints reach it through Database(), which answers null once it is no longer the shared,
 * connected one.
 */
#include "check/WalCheckpointer.h"

#include "db/DBGlobals.h"
#include "db/RankDB.h"
#include "runtime/SQLiteCheckpoints.h"

WalCheckpointer::~WalCheckpointer() {
    Stop();
}

cDB* WalCheckpointer::Database() const {
    // Unless the shared database was closed or replaced meanwhile.
    if (!db_ || static_cast<cDB*>(DBGlobals::MyDB()) != db_ || !db_->LinksDb || !db_->LinksDb->IsConnected()) {
        return nullptr;
    }
    return db_;
}

void WalCheckpointer::Start(cDB& db) {
    Stop();
    if (db.DataBaseFile.isEmpty() || !db.LinksDb) {
        return;
    }
    db_ = &db;
    SQLiteCheckpoints::Enable(*db.LinksDb, true);
}

void WalCheckpointer::Stop() {
    // The pointer is cleared even when the request is skipped, so a repeated Stop, such as the
    // destructor's, does nothing.
    if (cDB* db = Database()) {
        SQLiteCheckpoints::RequestTruncate(*db->LinksDb);
    }
    db_ = nullptr;
}

void WalCheckpointer::Breathe() {
    if (cDB* db = Database()) {
        SQLiteCheckpoints::LetCatchUp(*db->LinksDb);
    }
}

int WalCheckpointer::Checkpoints() const {
    const cDB* db = Database();
    return db ? SQLiteCheckpoints::Done(*db->LinksDb) : 0;
}
