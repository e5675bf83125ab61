#pragma once
// A new, empty rank database in the test's home ("data/Ostrelle"), installed
// as the program's own. Sql() commits and reads the file back with the sqlite3
// tool, so a test compares what is stored, not what the program holds.
// Fixtures derive from it beside ::testing::Test and call
// CreateScratchDB(session) in SetUp(); the session's end writes and closes it.

#include "Session.h"
#include "TestSupport.h"

#include "db/DBGlobals.h"
#include "db/RankDB.h"

#include <QDir>
#include <QString>
#include <memory>

namespace qvtest {

class ScratchRankDB {
protected:
    void CreateScratchDB(Session& session) {
        DBGlobals::SetColumns();
        session.UseRankDB(std::make_unique<RankDB>());
        folder = QDir(Home()).filePath(QStringLiteral("data"));
        QDir().mkpath(folder);
        db()->NewDB(QStringLiteral("Ostrelle"), folder);
    }
    RankDB* db() const { return DBGlobals::MyDB(); }
    QString dbFile() const { return QDir(folder).filePath(QStringLiteral("Ostrelle")); }
    // The sqlite3 tool's answer, read from the file on disk.
    QString Sql(const QString& sql) {
        db()->CommitDB();
        return SqliteQuery(dbFile(), sql);
    }

    QString folder;
};

} // namespace qvtest
