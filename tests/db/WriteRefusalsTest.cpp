// A write the disk refuses is told by its cause and place: the disk that
// holds the database, or the temporary folder where SQLite spills a large
// temporary table or sort, each named with its path. The refused change is
// undone whole.

#include "DbTestSupport.h"
#include "SmallDisk.h"
#include "db/KeywordImporter.h"
#include "runtime/WriteFailure.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <optional>
#include <sqlite3.h>

namespace {

// SQLite reads its temporary folder (SQLITE_TMPDIR, TMPDIR) once, when it
// starts: the folder is changed with SQLite stopped, and given back after.
class SQLiteTemporaryFolder {
public:
    explicit SQLiteTemporaryFolder(const QString& folder)
        : sqliteTmp_(qgetenv("SQLITE_TMPDIR")), tmp_(qgetenv("TMPDIR")) {
        Set(QFile::encodeName(folder), QFile::encodeName(folder));
    }
    ~SQLiteTemporaryFolder() { Set(sqliteTmp_, tmp_); }

private:
    static void Set(const QByteArray& sqliteTmp, const QByteArray& tmp) {
        sqliteTmp.isEmpty() ? qunsetenv("SQLITE_TMPDIR") : qputenv("SQLITE_TMPDIR", sqliteTmp);
        tmp.isEmpty() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
        sqlite3_shutdown();
        sqlite3_initialize();
    }
    QByteArray sqliteTmp_, tmp_;
};

QStringList Keywords(int count) {
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        out << QStringLiteral("a keyword of a large import, spilled to the temporary folder, number %1").arg(i);
    }
    return out;
}

struct Place {
    const char* name;
    bool temporaryFull; // else the database's own disk is full
};

} // namespace

TEST(WriteRefusals, AFullDiskOrTemporaryFolderIsNamedWithItsPath) {
    for (const Place& p : {Place{"the database's disk", false}, Place{"the temporary folder", true}}) {
        SCOPED_TRACE(p.name);
        QTemporaryDir base;
        qvtest::SmallDisk small(QDir(base.path()).filePath(QStringLiteral("small")), qint64(24) << 20);
        ASSERT_TRUE(small.Mounted());
        const QString dbFolder = p.temporaryFull ? QDir(base.path()).filePath(QStringLiteral("data")) : small.Folder();
        QDir().mkpath(dbFolder);
        std::optional<SQLiteTemporaryFolder> temporary;
        if (p.temporaryFull) {
            temporary.emplace(small.Folder());
        }
        {
            auto db = dbtest::OpenRankDB(QStringLiteral("Ostrelle"), QStringLiteral("2.2"), dbFolder);
            ASSERT_TRUE(db->LinksDb && db->LinksDb->IsConnected());
            const qint64 site = db->AddURL(QStringLiteral("http://www.example.test"));
            ASSERT_TRUE(db->CommitDB());
            const QString count = QStringLiteral("SELECT count(*) FROM keywords");
            const QString before = dbtest::Sqlite3(db->DataBaseFile, count);
            ASSERT_TRUE(small.FillLeaving(qvtest::SmallDisk::kLeftWhenFull / 4));
            Dialogs::ClearMessageLog();

            // The tester's road: an import whose temporary table outgrows the room.
            const KeywordImporter::Outcome outcome = KeywordImporter(*db).Store(Keywords(200000), site);
            EXPECT_EQ(outcome.kind, KeywordImporter::Outcome::Failed);
            ASSERT_EQ(dbtest::Messages(), 1);
            const Dialogs::MessageRequest& shown = Dialogs::MessageLog().first();
            EXPECT_EQ(shown.message, cDBStrings::kWriteFailed());
            const QString cause = p.temporaryFull ? WriteFailure::kTemporaryFolderFull().arg(small.Folder())
                                                  : WriteFailure::kDiskFull().arg(dbFolder);
            EXPECT_TRUE(shown.explanation.contains(cDBStrings::kRefusedWrite().arg(cause)))
                << shown.explanation.toStdString();
            EXPECT_FALSE(shown.explanation.contains(QStringLiteral("disk that holds")) && p.temporaryFull)
                << shown.explanation.toStdString();
            EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, count), before) << "nothing stored";
        }
        QFile::remove(small.FilePath(QStringLiteral("filler")));
    }
}
