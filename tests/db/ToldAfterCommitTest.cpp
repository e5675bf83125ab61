// What the rank database tells the windows of a change (WebsiteChanges) goes
// out only once the change is in the file: on the roads where the windows
// change several rows in one operation of their own and commit it after (the
// keywords deleted together, a keyword or website added or renamed), a change
// the commit refuses (a full disk), one whose operation is undone (a later
// write of it fails) and one refused at its start (another program holding
// the file past the limit) tell no listener anything, and the file keeps
// every row; a stored one tells each listener once.

#include "DbTestSupport.h"
#include "FileSizeLimit.h"

#include "db/WebsiteChanges.h"
#include "runtime/SQLiteDatabase.h"

#include <QObject>
#include <functional>
#include <optional>
#include <sqlite3.h>

// The file's own names, apart from those of the files batched with it.
namespace told_after_commit {

namespace {

// Every signal of the database's changes, in the order heard.
class Heard {
public:
    explicit Heard(WebsiteChanges& changes) {
        QObject::connect(&changes, &WebsiteChanges::WebsiteAdded, &receiver_, [this](qint64 id, const QString& url) {
            said << QStringLiteral("added %1 %2").arg(id).arg(url);
        });
        QObject::connect(&changes, &WebsiteChanges::WebsiteEdited, &receiver_, [this](qint64 id, const QString& url) {
            said << QStringLiteral("edited %1 %2").arg(id).arg(url);
        });
        QObject::connect(&changes, &WebsiteChanges::WebsiteDeleted, &receiver_,
                         [this](qint64 id) { said << QStringLiteral("deleted %1").arg(id); });
        QObject::connect(&changes, &WebsiteChanges::KeywordsChanged, &receiver_,
                         [this](qint64 id) { said << QStringLiteral("keywords of %1").arg(id); });
        QObject::connect(&changes, &WebsiteChanges::KeywordDeleted, &receiver_, [this](qint64 keyword, qint64 id) {
            said << QStringLiteral("keyword %1 of %2 deleted").arg(keyword).arg(id);
        });
    }
    QStringList said;

private:
    QObject receiver_;
};

// Another connection on the file holding its write lock until it lets go.
struct LockOfAnotherProgram {
    SQLiteDatabase connection;
    explicit LockOfAnotherProgram(const QString& file) : connection(file) {
        EXPECT_TRUE(connection.Connect());
        EXPECT_TRUE(connection.Begin());
    }
    ~LockOfAnotherProgram() { connection.Rollback(); }
};

struct LimitFor {
    explicit LimitFor(int ms) { cDB::SetMainLockWaitMs(ms); }
    ~LimitFor() { cDB::SetMainLockWaitMs(0); }
};

// What the file holds, read by the sqlite3 tool.
QString Stored(const RankDB& db) {
    return dbtest::Sqlite3(db.DataBaseFile,
                           QStringLiteral("SELECT (SELECT group_concat(id||'='||url, ',') FROM urls)||' / '||"
                                          "(SELECT ifnull(group_concat(id||'='||keyword, ','), '') FROM "
                                          "(SELECT id, keyword FROM keywords ORDER BY id))"));
}

enum class Outcome { Stored, FullDisk, Undone, Busy };

// A road of the windows: one operation of the caller's own, then its commit
// (as the main window and the websites list run them). `fail` makes the
// operation's last write fail, so that it is undone. Answers whether the
// change was stored.
bool Road(RankDB& db, const std::function<bool(RankDB&)>& writes, bool fail) {
    bool ok = false;
    {
        cDB::Operation operation(db);
        if (!operation.Started()) {
            return false;
        }
        ok = writes(db) && (!fail || db.SQLExecute(QStringLiteral("INSERT INTO nowhere VALUES(1)")));
        operation.Finish(ok);
    }
    return ok && db.CommitDB();
}

} // namespace

TEST(ToldAfterCommit, ARefusedChangeTellsNoListenerAndAStoredOneTellsEachOnce) {
    struct Change {
        const char* name;
        std::function<bool(RankDB&)> writes;
        // What the listeners hear once it is stored; the ids of the seed:
        // website 1 with keywords 1 and 2 (2 is the newest website's id).
        QStringList told;
        QString stored;
    };
    const Change changes[] = {
        {"two keywords deleted together",
         [](RankDB& db) {
             return db.KeywordStillIs(1, 1, QStringLiteral("red shoes")) && db.DeleteKeywordForURL(1, 1) &&
                    db.KeywordStillIs(2, 1, QStringLiteral("blue shoes")) && db.DeleteKeywordForURL(2, 1);
         },
         {"keyword 1 of 1 deleted", "keywords of 1", "keyword 2 of 1 deleted"},
         "1=http://www.shop.test/ /"},
        {"a keyword added",
         [](RankDB& db) {
             return db.WebsiteStillIs(1, QStringLiteral("http://www.shop.test/")) &&
                    db.AddKeywordForURL(QStringLiteral("green shoes"), 1) == 3;
         },
         {"keywords of 1"},
         "1=http://www.shop.test/ / 1=red shoes,2=blue shoes,3=green shoes"},
        {"a keyword renamed",
         [](RankDB& db) {
             return db.updateKeywordVisitorCountforKeywordid(1, 0) && db.EditKeyword(1, QStringLiteral("red boots"));
         },
         {"keywords of 1"},
         "1=http://www.shop.test/ / 1=red boots,2=blue shoes"},
        {"a website added",
         [](RankDB& db) { return db.AddURL(QStringLiteral("http://www.boots.test/")) == 2; },
         {"added 2 http://www.boots.test/"},
         "1=http://www.shop.test/,2=http://www.boots.test/ / 1=red shoes,2=blue shoes"},
        {"a website renamed",
         [](RankDB& db) {
             if (!db.WebsiteStillIs(1, QStringLiteral("http://www.shop.test/"))) {
                 return false;
             }
             db.EditURL(1, QStringLiteral("http://shop.test/"));
             return db.LastErrorCode == 0;
         },
         {"edited 1 http://shop.test/"},
         "1=http://shop.test/ / 1=red shoes,2=blue shoes"},
    };
    const char* const seed = "1=http://www.shop.test/ / 1=red shoes,2=blue shoes";
    for (const Change& change : changes) {
        for (const Outcome outcome : {Outcome::FullDisk, Outcome::Undone, Outcome::Busy, Outcome::Stored}) {
            static const char* const kOutcomes[] = {"stored", "a full disk at the commit", "undone",
                                                    "busy past the limit"};
            SCOPED_TRACE(std::string(change.name) + ", " + kOutcomes[int(outcome)]);
            qvtest::Pump(1); // an action of its own
            auto db = dbtest::EmptyRankDB();
            ASSERT_EQ(db->AddURL(QStringLiteral("http://www.shop.test/")), 1);
            ASSERT_EQ(db->AddKeywordForURL(QStringLiteral("red shoes"), 1), 1);
            ASSERT_EQ(db->AddKeywordForURL(QStringLiteral("blue shoes"), 1), 2);
            ASSERT_EQ(Stored(*db), QString::fromUtf8(seed));
            Heard heard(db->Changes());
            Dialogs::ClearMessageLog();
            bool stored = false;
            {
                std::optional<qvtest::FileSizeLimit> full;
                std::optional<LockOfAnotherProgram> other;
                std::optional<LimitFor> limit;
                if (outcome == Outcome::FullDisk) {
                    // Nothing grows the log until the commit writes it.
                    full.emplace(1024);
                    ASSERT_TRUE(full->Holds());
                } else if (outcome == Outcome::Busy) {
                    limit.emplace(100);
                    other.emplace(db->DataBaseFile);
                }
                stored = Road(*db, change.writes, outcome == Outcome::Undone);
            }
            EXPECT_FALSE(db->LinksDb->InTransaction());
            if (outcome != Outcome::Stored) {
                EXPECT_FALSE(stored);
                EXPECT_TRUE(heard.said.isEmpty()) << heard.said.join(u'|').toStdString();
                EXPECT_EQ(Stored(*db), QString::fromUtf8(seed)) << "nothing of the change";
                if (outcome != Outcome::Undone) {
                    EXPECT_EQ(dbtest::Messages(), 1) << "the refusal told once";
                }
                // Refused whole, told nothing: the next commit of something
                // else tells nothing of it either.
                qvtest::Pump(1);
                ASSERT_GT(db->AddURL(QStringLiteral("http://www.later.test/")), 1);
                ASSERT_FALSE(heard.said.isEmpty());
                EXPECT_TRUE(heard.said.first().startsWith(QStringLiteral("added ")))
                    << heard.said.join(u'|').toStdString();
                EXPECT_EQ(heard.said.size(), 1) << heard.said.join(u'|').toStdString();
                continue;
            }
            EXPECT_TRUE(stored);
            EXPECT_EQ(dbtest::Messages(), 0);
            EXPECT_EQ(heard.said, change.told);
            EXPECT_EQ(Stored(*db), change.stored);
        }
    }
}

// A change made inside an operation is told only as that operation's commit
// writes it: nothing while it is pending (a listener reading the file then
// would still find what it was told is gone), then once.
TEST(ToldAfterCommit, NothingIsToldWhileTheChangeWaitsForItsCommit) {
    auto db = dbtest::EmptyRankDB();
    ASSERT_EQ(db->AddURL(QStringLiteral("http://www.shop.test/")), 1);
    ASSERT_EQ(db->AddKeywordForURL(QStringLiteral("red shoes"), 1), 1);
    Heard heard(db->Changes());
    QStringList inTheFileWhenTold;
    QObject receiver;
    QObject::connect(&db->Changes(), &WebsiteChanges::KeywordDeleted, &receiver, [&](qint64 keyword, qint64) {
        inTheFileWhenTold << dbtest::Sqlite3(db->DataBaseFile,
                                             QStringLiteral("SELECT count(*) FROM keywords WHERE id=%1").arg(keyword));
    });
    {
        cDB::Operation operation(*db);
        ASSERT_TRUE(operation.Started());
        ASSERT_TRUE(db->DeleteKeywordForURL(1, 1));
        EXPECT_TRUE(heard.said.isEmpty()) << "told inside the operation";
        operation.Finish(true);
    }
    EXPECT_TRUE(heard.said.isEmpty()) << "told before the commit";
    ASSERT_TRUE(db->CommitDB());
    EXPECT_EQ(heard.said, (QStringList{"keyword 1 of 1 deleted", "keywords of 1"}));
    EXPECT_EQ(inTheFileWhenTold, QStringList{"0"}) << "told while the file still held it";
    // Committed: a commit with nothing pending tells nothing again.
    ASSERT_TRUE(db->CommitDB());
    EXPECT_EQ(heard.said.size(), 2);
}

} // namespace told_after_commit
