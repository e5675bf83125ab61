// A long delete's worker takes the file's write lock before anything else,
// and waits for it as every change of the main context waits: another
// program holding the file as the delete starts (the moment the worker's
// connection first asks) is waited for in the busy window, with Cancel and
// one limit. The website is confirmed while the worker holds that lock, so
// nothing can change the file between the answer and the delete: the delete
// is stored whole once the other lets go, or refused whole at the limit and
// told once, or cancelled without a word, or declined when the other program
// changed the website meanwhile. From a cooperative thread (the progress
// window's road) and from the main context alike.

#include "DbTestSupport.h"

#include "db/DatabaseWait.h"
#include "db/WebsiteChanges.h"
#include "runtime/SQLiteDatabase.h"
#include "runtime/Thread.h"
#include "runtime/WaitWindow.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>
#include <optional>
#include <sqlite3.h>

// The file's own names, apart from those of the files batched with it.
namespace delete_wait {

namespace {

// Website 1 with three keywords and their results, website 2 with one.
std::unique_ptr<RankDB> TwoWebsites(const QString& name) {
    auto db = dbtest::EmptyRankDB(name);
    EXPECT_EQ(db->AddURL(QStringLiteral("http://a.example/")), 1);
    EXPECT_EQ(db->AddURL(QStringLiteral("http://b.example/")), 2);
    qvtest::SqliteQuery(
        db->DataBaseFile,
        QStringLiteral("INSERT INTO keywords (id, urlId, keyword) VALUES (1,1,'one'),(2,1,'two'),(3,1,'three'),"
                       "(4,2,'four');"
                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
                       "SELECT k.id, 0, k.urlId, 1, r.value, 'Title', 'http://r.example/', '2024-02-01 09:00:00' "
                       "FROM keywords AS k, json_each('[1,2,3,4,5]') AS r;"));
    return db;
}

// "urls/keywords/checks" of each website, as the sqlite3 tool reads them.
QString Rows(const RankDB& db) {
    return qvtest::SqliteQuery(db.DataBaseFile,
                               QStringLiteral("SELECT group_concat(n, ' ') FROM (SELECT u.id||':'||(SELECT count(*) "
                                              "FROM urls WHERE id=u.id)||'/'||(SELECT count(*) FROM keywords WHERE "
                                              "urlId=u.id)||'/'||(SELECT count(*) FROM checks WHERE urlId=u.id) AS n "
                                              "FROM (SELECT 1 AS id UNION SELECT 2) AS u ORDER BY u.id)"));
}

// Whether a connection of another program could take the write lock now.
bool AnotherCouldWrite(const QString& file) {
    sqlite3* other = nullptr;
    const QByteArray name = QFile::encodeName(file);
    bool could = false;
    if (sqlite3_open_v2(name.constData(), &other, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        could = sqlite3_exec(other, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(other);
    return could;
}

// Another program's connection holding the file's write lock from before
// the delete starts, until it lets go (committing what it wrote meanwhile).
struct AnotherProgram {
    SQLiteDatabase connection;
    explicit AnotherProgram(const QString& file) : connection(file) {
        EXPECT_TRUE(connection.Connect());
        EXPECT_TRUE(connection.Begin());
    }
    ~AnotherProgram() { connection.Rollback(); }
    void LetGo() { EXPECT_TRUE(connection.Commit()); }
};

struct LimitFor {
    explicit LimitFor(int ms) { cDB::SetMainLockWaitMs(ms); }
    ~LimitFor() { cDB::SetMainLockWaitMs(0); }
};

enum class Other {
    LetsGoOnceShown,   // the delete is stored whole
    RenamesThenLetsGo, // the website the user chose is no longer it: declined
    HoldsPastTheLimit, // refused whole, told once
    TheUserCancels,    // refused whole, without a word
};

} // namespace

TEST(DeleteWait, TheWorkersLockIsWaitedForAsEveryChangeWaitsAndTheWebsiteConfirmedUnderIt) {
    struct Case {
        const char* name;
        Other other;
        bool fromACooperativeThread;
    };
    const Case cases[] = {
        {"the other lets go", Other::LetsGoOnceShown, true},
        {"the other lets go, in the main context", Other::LetsGoOnceShown, false},
        {"the other renames the website", Other::RenamesThenLetsGo, true},
        {"the other holds the file past the limit", Other::HoldsPastTheLimit, true},
        {"the other holds the file past the limit, in the main context", Other::HoldsPastTheLimit, false},
        {"the user cancels", Other::TheUserCancels, true},
    };
    const QString before = QStringLiteral("1:1/3/15 2:1/1/5");
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::Pump(1); // an action of its own
        auto db = TwoWebsites(QStringLiteral("Deletes %1").arg(++made));
        ASSERT_EQ(Rows(*db), before);
        const int limitMs = c.other == Other::HoldsPastTheLimit ? 1000 : DatabaseWait::kLimitMs;
        const LimitFor limit(limitMs);
        QStringList order;
        QStringList shown;
        std::optional<AnotherProgram> other(std::in_place, db->DataBaseFile);
        // The window's showing is the moment the other program acts.
        WaitWindow::SetPresenter([&](const WaitWindow::Request& request) {
            shown << request.explanation;
            order << QStringLiteral("shown");
            QTimer::singleShot(0, QCoreApplication::instance(), [&, cancel = request.cancel] {
                switch (c.other) {
                case Other::RenamesThenLetsGo:
                    EXPECT_TRUE(other->connection.Execute(QStringLiteral("UPDATE urls SET url=? WHERE id=1"),
                                                          {QStringLiteral("http://renamed.example/")}));
                    [[fallthrough]];
                case Other::LetsGoOnceShown:
                    other->LetGo();
                    order << QStringLiteral("let go");
                    break;
                case Other::TheUserCancels:
                    cancel();
                    break;
                case Other::HoldsPastTheLimit:
                    break;
                }
            });
            WaitWindow::Shown out;
            out.window = std::make_unique<QObject>();
            return out;
        });
        const auto noPresenter = qScopeGuard([] { WaitWindow::SetPresenter(nullptr); });
        QStringList heard;
        QObject receiver;
        QObject::connect(&db->Changes(), &WebsiteChanges::WebsiteDeleted, &receiver,
                         [&](qint64 id) { heard << QStringLiteral("deleted %1").arg(id); });
        Dialogs::ClearMessageLog();

        bool deleted = false;
        bool lockHeldWhileConfirmed = false;
        const auto run = [&] {
            deleted = db->DeleteURL(1, {}, [&] {
                order << QStringLiteral("confirmed");
                lockHeldWhileConfirmed = !AnotherCouldWrite(db->DataBaseFile);
                return db->WebsiteStillIs(1, QStringLiteral("http://a.example/"));
            });
        };
        if (c.fromACooperativeThread) {
            Thread deleting;
            deleting.OnRun = run;
            deleting.Start();
            ASSERT_TRUE(qvtest::WaitUntil([&] { return !deleting.IsRunning(); }));
        } else {
            run();
        }
        other.reset();

        const QString waiting = DatabaseWaitStrings::Waiting(DatabaseWait::Holder::AnotherProgram, limitMs);
        if (c.other == Other::HoldsPastTheLimit && shown.isEmpty()) {
            // A machine too busy to turn the loop before the short limit
            // refuses before the window's moment: no window, the same refusal.
            order.prepend(QStringLiteral("shown"));
        } else {
            EXPECT_EQ(shown, QStringList{waiting}) << "waited visibly, once, naming another program";
        }
        switch (c.other) {
        case Other::LetsGoOnceShown:
            EXPECT_TRUE(deleted);
            EXPECT_EQ(order, (QStringList{"shown", "let go", "confirmed"}));
            EXPECT_TRUE(lockHeldWhileConfirmed) << "confirmed under the lock the delete writes under";
            EXPECT_EQ(Rows(*db), QStringLiteral("1:0/0/0 2:1/1/5")) << "stored whole";
            EXPECT_EQ(heard, QStringList{"deleted 1"});
            EXPECT_EQ(dbtest::Messages(), 0);
            break;
        case Other::RenamesThenLetsGo:
            EXPECT_FALSE(deleted);
            EXPECT_EQ(order, (QStringList{"shown", "let go", "confirmed"}));
            EXPECT_TRUE(lockHeldWhileConfirmed);
            EXPECT_EQ(Rows(*db), before) << "nothing deleted of the website the user did not choose";
            EXPECT_TRUE(heard.isEmpty());
            EXPECT_EQ(dbtest::Messages(), 0) << "the caller says why";
            break;
        case Other::HoldsPastTheLimit:
        case Other::TheUserCancels:
            EXPECT_FALSE(deleted);
            EXPECT_EQ(order, QStringList{"shown"}) << "never confirmed without the lock";
            EXPECT_EQ(Rows(*db), before) << "refused whole";
            EXPECT_TRUE(heard.isEmpty());
            if (c.other == Other::HoldsPastTheLimit) {
                ASSERT_EQ(dbtest::Messages(), 1) << "told once";
                EXPECT_EQ(Dialogs::MessageLog().first().explanation,
                          DatabaseWaitStrings::TooLong(DatabaseWait::Holder::AnotherProgram, limitMs));
            } else {
                EXPECT_EQ(dbtest::Messages(), 0) << "a cancel is the user's own";
            }
            break;
        }
        // Nothing is left holding the file: another program writes at once.
        EXPECT_TRUE(AnotherCouldWrite(db->DataBaseFile));
        EXPECT_FALSE(db->LinksDb->InTransaction());
    }
}

} // namespace delete_wait
