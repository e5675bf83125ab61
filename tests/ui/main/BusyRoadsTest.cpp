// Every road of the main window and its History panel that writes, and the
// Preferences window's store of the websites' profiles, done as the user does
// it while another connection holds the file's write lock: the change is
// stored whole or refused whole, the refusal told once, every list shows what
// the file holds (read by the sqlite3 tool), and another connection can write
// right after. The session's end during the wait refuses the change at once,
// without a word. Optimize Database's Remove, whose work waits on a
// connection of its own, has a case of its own with the same holds; Save
// Analysis… writes only the preferences file, and is shown not to wait.

#include "FileSizeLimit.h"
#include "MainFixture.h"

#include "analytics/AnalyticsFeeds.h"
#include "db/DatabaseWait.h"
#include "runtime/AppRegistry.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/SQLiteDatabase.h"
#include "ui/competitors/CompetitorAnalyses.h"
#include "ui/competitors/WNDCompareGraph.h"
#include "ui/prefs/WNDPreferences.h"
#include "widgets/accessibility/Accessibility.h"
#include "widgets/base/Application.h"
#include "widgets/controls/EnhancedCheckbox.h"
#include "widgets/controls/TigerButton.h"
#include "widgets/controls/cLSTLibraryList.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

namespace {

// How the other connection holds the lock while the road runs.
enum class Hold {
    Free,      // not at all
    LetGo,     // from before the road until its wait has begun
    PastLimit, // from before the road until after the wait's limit
    FullDisk,  // not at all, but no file may grow (a full disk to this process): the commit fails
    End,       // held, and the session ends (what TERM, HUP, INT and a logout do) during the wait
};

const char* Name(Hold hold) {
    switch (hold) {
    case Hold::Free:
        return "lock free";
    case Hold::LetGo:
        return "lock let go during the wait";
    case Hold::PastLimit:
        return "lock held past the limit";
    case Hold::FullDisk:
        return "a full disk";
    case Hold::End:
        return "the end during the wait";
    }
    return "";
}

// The busy database's wait tells the limit in these words.
const QString kBusyWords = QStringLiteral("kept the database busy for more than");
const QString kMoment = QStringLiteral("2023-06-01 08:00:00");
// The limit while the session ends during a wait: far beyond any wait the end
// lets run, so a wait the end did not end is told at the limit.
constexpr int kEndLimitMs = 30000;

class BusyRoads : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        if (readsLists) {
            // For the process from now on (the drawn controls take the
            // keyboard too): the tables run after the binary's other cases.
            Accessibility::Install();
        }
        Seed();
        red = kw.value(QStringLiteral("red shoes"));
        blue = kw.value(QStringLiteral("blue hats"));
        // One check of alpha: "red shoes" found at the moment.
        Sql(CheckRow(alpha, red, 1, 3, "2023-06-01 08:00:00"));
        w = Open();
        // The websites as a window beside the main window lists them.
        beside = std::make_unique<cLSTWebSites>();
        beside->HideIconAndKeywordNumber = true;
        beside->SetColumnCount(1);
        beside->LoadURLSFromDB();
        beside->FollowChanges();
    }
    void TearDown() override {
        cDB::SetMainLockWaitMs(0);
        if (DRWHistory* h = DRWHistory::Peek()) {
            h->CloseWindowNow();
        }
        other.reset();
        beside.reset();
        MainFixture::TearDown();
    }

    // Another connection takes the write lock.
    void HoldTheLock() {
        other = std::make_unique<SQLiteDatabase>(dbFile());
        ASSERT_TRUE(other->Connect());
        ASSERT_TRUE(other->Begin()); // BEGIN IMMEDIATE: the write lock
        ASSERT_TRUE(other->InTransaction());
    }
    void LetGo() {
        if (other && other->InTransaction()) {
            other->Rollback();
        }
    }

    // Runs `act` as the program's event loop runs it, and ends the program as
    // TERM, HUP, INT and a logout end it (Application::End: every event loop
    // ends) once `waiting` says the road waits for the lock; once the loop
    // has returned, every window closes without asking, as the program's end
    // closes them, while the other connection still holds the lock. The
    // loop runs again after exec() has returned, so the case goes on to its
    // checks in this process; the windows are gone (`w` with them).
    struct Ending {
        bool inTheWait = false; // the end came while the road waited
        bool heldAfter = false; // the other connection held the lock as the road returned
        // The refusal of the road's action as it returned.
        std::optional<Failures::Failure> refusal;
    };
    Ending EndDuringTheWait(const std::function<bool()>& waiting, const std::function<void()>& act) {
        Ending ending;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, w, [&] {
            if (!ending.inTheWait && waiting()) {
                ending.inTheWait = true;
                ASSERT_NE(Application::Instance(), nullptr);
                Application::Instance()->End(0);
            }
        });
        QTimer::singleShot(0, w, [&] {
            watch.start();
            act();
            watch.stop();
            ending.heldAfter = other && other->InTransaction();
            ending.refusal = DatabaseWait::Refusal();
            // A road that never waited ends the loop all the same.
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        qvtest::CloseWindows();
        w = nullptr;
        return ending;
    }

    // What a screen reader reads of a list's first column, row by row.
    static QStringList ReadRows(ListBox* list) {
        QStringList rows;
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
        QAccessibleTableInterface* table = reader ? reader->tableInterface() : nullptr;
        if (!table) {
            rows << QStringLiteral("(no table read)");
            return rows;
        }
        for (int r = 0; r < table->rowCount(); ++r) {
            QAccessibleInterface* cell = table->cellAt(r, 0);
            rows << (cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)"));
        }
        return rows;
    }
    static std::string Sorted(QStringList rows) {
        rows.sort();
        return Joined(rows);
    }
    static std::string Joined(const QStringList& rows) { return rows.join(QLatin1Char('|')).toStdString(); }
    QStringList FileRows(const QString& sql) {
        const QString out = qvtest::SqliteQuery(dbFile(), sql);
        return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    }
    // Every list shows what the file holds: the websites in their order with
    // their keyword counts, the selected website's keywords with their
    // visitors (in any order: the list sorts them), and the History panel's
    // checks when it is open.
    // What of the lists differs from the file, list by list ("" when they
    // show it); `settled`: the keywords' listing in turns may finish first.
    std::string ListsVersusFile(bool settled = true) {
        std::string differ;
        auto compare = [&differ](const char* list, const std::string& shown, const std::string& stored) {
            if (shown != stored) {
                differ += std::string(list) + " shows \"" + shown + "\", the file holds \"" + stored + "\"; ";
            }
        };
        compare("websites", Joined(ReadRows(w->LSTWebSites)),
                Joined(FileRows(QStringLiteral("SELECT url || ', ' || (SELECT count(*) FROM keywords k WHERE "
                                               "k.urlId=u.id) FROM urls u ORDER BY id"))));
        QStringList besideRows;
        for (int row = 0; row < beside->ListCount(); ++row) {
            besideRows << beside->Cell(row, 0);
        }
        compare("the websites beside", Joined(besideRows),
                Joined(FileRows(QStringLiteral("SELECT url FROM urls ORDER BY id"))));
        const qint64 site = w->LSTWebSites->GetIDForSelectedURL();
        if (site >= 0) {
            if (settled) {
                qvtest::WaitUntil([&] { return !w->LSTKeyWORDS->Filling(); });
            }
            compare("keywords", Sorted(ReadRows(w->LSTKeyWORDS)),
                    Sorted(FileRows(
                        QStringLiteral("SELECT keyword || ', ' || coalesce(traffic, 0) FROM keywords WHERE urlId=%1")
                            .arg(site))));
        }
        if (DRWHistory::Peek() && site >= 0) {
            compare("History", Joined(qvtest::HistoryMoments()),
                    Joined(FileRows(QStringLiteral("SELECT DISTINCT dateChecked FROM checks WHERE urlId=%1 ORDER BY "
                                                   "dateChecked DESC")
                                        .arg(site))));
        }
        return differ;
    }
    // The messages that were no question.
    static QList<Dialogs::MessageRequest> Told() {
        QList<Dialogs::MessageRequest> told;
        for (const Dialogs::MessageRequest& r : Dialogs::MessageLog()) {
            if (!r.cancelVisible) {
                told << r;
            }
        }
        return told;
    }
    int KeywordRow(qint64 id) {
        qvtest::WaitUntil([&] { return w->LSTKeyWORDS->GetRowByKeywordByID(id) >= 0; });
        return w->LSTKeyWORDS->GetRowByKeywordByID(id);
    }

    // Whether the lists are read as a screen reader reads them (SetUp
    // installs the reader).
    bool readsLists = true;
    WNDMain* w = nullptr;
    qint64 red = -1, blue = -1;
    std::unique_ptr<SQLiteDatabase> other;
    std::unique_ptr<cLSTWebSites> beside;
};

// A road: what the user does, and what the file holds of it before and
// after, read by the sqlite3 tool.
struct Road {
    const char* name;
    std::function<void(BusyRoads&)> prepare; // before the lock is taken
    std::function<void(BusyRoads&)> act;
    const char* query;
    const char* before;
    const char* after;
    // What a full disk refuses besides the database, told after it in its
    // own words (a file of its own the road writes too); none when null.
    const char* fullDiskAlsoTells = nullptr;
    // What the road's own window shows of the query, read as the query
    // answers, where that window stays open; none when null.
    std::function<QString(BusyRoads&)> shown = nullptr;
};

class BusyRoadsTable : public BusyRoads {
public:
    // For the roads' steps.
    using BusyRoads::blue;
    using BusyRoads::KeywordRow;
    using BusyRoads::red;
    using BusyRoads::w;
    using MainFixture::alpha;
    using MainFixture::beta;
    using MainFixture::gamma;
    using MainFixture::Select;
    using MainFixture::TypeAndCommit;
    void Run(const Road& road, Hold hold) {
        SCOPED_TRACE(std::string(road.name) + ", " + Name(hold));
        if (road.prepare) {
            road.prepare(*this);
        }
        ASSERT_EQ(qvtest::SqliteQuery(dbFile(), QString::fromUtf8(road.query)), QString::fromUtf8(road.before));
        Dialogs::ClearMessageLog();
        // Answered as a real box is, the event loop turning while it is open
        // (the lists repaint and read the file meanwhile); what the lists show
        // as a refusal is told.
        std::string shownAtTheRefusal = "(not told)";
        int turns = 0;
        session.AnswerMessagesAsABox(
            [&](const Dialogs::MessageRequest& r) {
                messages << r.message;
                if (r.cancelVisible) {
                    return answerOK ? Dialogs::Button::Action : Dialogs::Button::Cancel;
                }
                if (r.explanation.contains(kBusyWords)) {
                    shownAtTheRefusal = ListsVersusFile(false);
                }
                return Dialogs::Button::Action;
            },
            [&](const Dialogs::MessageRequest&) {
                // A few turns of the loop, counted.
                return ++turns % 20 != 0;
            });
        bool acting = false;
        bool letGoInTheWait = false;
        QTimer letGo;
        std::unique_ptr<qvtest::FileSizeLimit> full;
        if (hold == Hold::FullDisk) {
            // What the disk holds stays, nothing more fits (no checkpoint
            // thread leaves room meanwhile).
            SQLiteCheckpoints::Enable(*db()->LinksDb, false);
            Sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            full = std::make_unique<qvtest::FileSizeLimit>(rlim_t(QFileInfo(dbFile() + QStringLiteral("-wal")).size()));
            ASSERT_TRUE(full->Holds());
        } else if (hold != Hold::Free) {
            HoldTheLock();
            cDB::SetMainLockWaitMs(hold == Hold::PastLimit ? 300 : hold == Hold::End ? kEndLimitMs : 0);
            if (hold == Hold::LetGo) {
                // Fires only while the event loop turns: inside the road's wait.
                letGo.setSingleShot(true);
                QObject::connect(&letGo, &QTimer::timeout, w, [&] {
                    letGoInTheWait = acting;
                    LetGo();
                });
                letGo.start(50);
            }
        }
        acting = true;
        Ending ending;
        if (hold == Hold::End) {
            ending = EndDuringTheWait([] { return DatabaseWait::Waiting(); }, [&] { road.act(*this); });
        } else {
            road.act(*this);
        }
        acting = false;
        letGo.stop();
        qvtest::Pump(5);
        if (hold == Hold::LetGo) {
            EXPECT_TRUE(letGoInTheWait) << "the road waited for the lock";
        }
        if (hold == Hold::End) {
            EXPECT_TRUE(ending.inTheWait) << "the road waited for the lock";
            EXPECT_TRUE(ending.heldAfter) << "the road returned only once the other connection let go";
            ASSERT_TRUE(ending.refusal.has_value()) << "the change was refused";
            EXPECT_EQ(ending.refusal->explanation, DatabaseWaitStrings::kEnded());
        }
        LetGo();
        cDB::SetMainLockWaitMs(0);
        full.reset();
        SQLiteCheckpoints::Enable(*db()->LinksDb, true);

        const bool stored = hold == Hold::Free || hold == Hold::LetGo;
        EXPECT_EQ(qvtest::SqliteQuery(dbFile(), QString::fromUtf8(road.query)),
                  QString::fromUtf8(stored ? road.after : road.before))
            << (stored ? "stored whole" : "refused whole");
        const QList<Dialogs::MessageRequest> told = Told();
        if (stored || hold == Hold::End) {
            // The end refuses without a word: the user ended the program.
            EXPECT_TRUE(told.isEmpty()) << (told.isEmpty() ? "" : qPrintable(told.first().message));
        } else {
            if (hold == Hold::FullDisk && road.fullDiskAlsoTells) {
                ASSERT_EQ(told.size(), 2) << "one refusal of each file";
                EXPECT_EQ(told.last().message, QString::fromUtf8(road.fullDiskAlsoTells));
            } else {
                ASSERT_EQ(told.size(), 1) << "one refusal";
            }
            if (hold == Hold::FullDisk) {
                EXPECT_EQ(told.first().message, cDBStrings::kWriteFailed());
                // The process's size limit: the file's own words for it.
                EXPECT_TRUE(told.first().explanation.contains(
                    QStringLiteral("would be larger than the system lets this program write")))
                    << qPrintable(told.first().explanation);
            } else {
                // Told by the wait as it reaches the limit, inside the road; the
                // road then puts the stored values back (checked below).
                EXPECT_TRUE(told.first().explanation.contains(kBusyWords)) << qPrintable(told.first().explanation);
                EXPECT_NE(shownAtTheRefusal, "(not told)") << "told by the wait's words";
            }
        }
        if (hold != Hold::End) {
            EXPECT_EQ(ListsVersusFile(), "");
            if (road.shown) {
                EXPECT_EQ(road.shown(*this), qvtest::SqliteQuery(dbFile(), QString::fromUtf8(road.query)))
                    << "the road's window shows what the file holds";
            }
        }
        EXPECT_FALSE(db()->LinksDb->InTransaction()) << "nothing left open";
        EXPECT_EQ(qvtest::SqliteQuery(dbFile(), QStringLiteral("BEGIN IMMEDIATE; ROLLBACK; SELECT 'free';")),
                  QStringLiteral("free"))
            << "another connection writes right after";
    }
};

#define QV_ALPHA_KEYWORDS                                                                                              \
    "SELECT group_concat(keyword, '|') FROM (SELECT keyword FROM keywords WHERE urlId=(SELECT id FROM urls WHERE "     \
    "url='http://www.alpha.test') ORDER BY keyword)"
const char* const kAlphaKeywords = QV_ALPHA_KEYWORDS;
const char* const kUrls = "SELECT group_concat(url, '|') FROM (SELECT url FROM urls ORDER BY id)";

// Signed in (the account's answer read), beta's profile chosen in the
// Preferences window's Google Analytics pane.
void ChooseBetasProfile(BusyRoads& t) {
    auto& f = static_cast<BusyRoadsTable&>(t);
    WNDPreferences* p = WNDPreferences::Get();
    p->Show(4);
    p->sockGaAPI_ParseAccountDetails(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<feed xmlns=\"http://www.w3.org/2005/Atom\" xmlns:dxp=\"http://schemas.google.com/analytics/2009\">"
        "<entry><title type=\"text\">Beta shop</title><dxp:tableId>ga:2002</dxp:tableId></entry></feed>"));
    ASSERT_TRUE(p->account && p->account->profiles.size() == 1);
    const int row = p->LSTWebSites->GetWebsiteRowByID(f.beta);
    ASSERT_GE(row, 0);
    p->LSTWebSites->SetCell(row, 1, QStringLiteral("Beta shop"));
    p->LSTWebSites_CellOptionChange(row, 1, QStringLiteral("Beta shop"), 1);
}
const char* const kProfiles =
    "SELECT group_concat(coalesce(gaProfileId, ''), '|') FROM (SELECT gaProfileId FROM urls ORDER BY id)";

const Road kRoads[] = {
    {"keyword add", nullptr,
     [](BusyRoads& t) {
         auto& f = static_cast<BusyRoadsTable&>(t);
         f.Select(f.w, f.alpha);
         f.w->AddNewKeyword();
         BusyRoadsTable::TypeAndCommit(f.w->LSTKeyWORDS, QStringLiteral("lock word"));
     },
     kAlphaKeywords, "blue hats|green socks|red shoes", "blue hats|green socks|lock word|red shoes"},
    {"keyword rename with checks", nullptr,
     [](BusyRoads& t) {
         auto& f = static_cast<BusyRoadsTable&>(t);
         f.Select(f.w, f.alpha);
         f.w->EditKeyWord(f.KeywordRow(f.red));
         BusyRoadsTable::TypeAndCommit(f.w->LSTKeyWORDS, QStringLiteral("crimson shoes"));
     },
     // The names, then the checks.
     "SELECT (" QV_ALPHA_KEYWORDS ") || '/' || (SELECT count(*) FROM checks)", "blue hats|green socks|red shoes/1",
     "blue hats|crimson shoes|green socks/0"},
    {"keyword delete", nullptr,
     [](BusyRoads& t) {
         auto& f = static_cast<BusyRoadsTable&>(t);
         qvtest::DeleteKeywordInMainWindow(f.alpha, f.blue);
     },
     kAlphaKeywords, "blue hats|green socks|red shoes", "green socks|red shoes"},
    {"website add", nullptr, [](BusyRoads&) { qvtest::AddInMainWindow(QStringLiteral("http://www.delta.test")); },
     kUrls, "http://www.alpha.test|http://www.beta.test|https://gamma.test",
     "http://www.alpha.test|http://www.beta.test|https://gamma.test|http://www.delta.test"},
    {"address edit", nullptr,
     [](BusyRoads& t) {
         auto& f = static_cast<BusyRoadsTable&>(t);
         const int row = f.w->LSTWebSites->GetWebsiteRowByID(f.beta);
         f.w->LSTWebSites->SetListIndex(row);
         f.w->EditWebSite(row);
         BusyRoadsTable::TypeAndCommit(f.w->LSTWebSites, QStringLiteral("http://www.beta2.test"));
     },
     kUrls, "http://www.alpha.test|http://www.beta.test|https://gamma.test",
     "http://www.alpha.test|http://www.beta2.test|https://gamma.test"},
    {"website delete", nullptr, [](BusyRoads& t) { qvtest::DeleteInMainWindow(static_cast<BusyRoadsTable&>(t).gamma); },
     kUrls, "http://www.alpha.test|http://www.beta.test|https://gamma.test",
     "http://www.alpha.test|http://www.beta.test"},
    {"History's Remove Search",
     [](BusyRoads& t) {
         auto& f = static_cast<BusyRoadsTable&>(t);
         f.Select(f.w, f.alpha);
         DRWHistory::Get();
     },
     [](BusyRoads&) { qvtest::RemoveInHistory(kMoment); }, "SELECT count(*) FROM checks", "1", "0"},
    {"Preferences' profile store at the close", ChooseBetasProfile,
     [](BusyRoads&) { WNDPreferences::Get()->CloseWindowNow(); }, kProfiles, "||", "|ga:2002|",
     // The window's close writes the preferences file too.
     "The preferences you set could not be saved."},
    {"Preferences' profile store at a setting's change", ChooseBetasProfile,
     // The window stays open, its Account column showing what the file holds.
     [](BusyRoads&) { WNDPreferences::Get()->chkOneResult->click(); }, kProfiles, "||", "|ga:2002|", nullptr,
     [](BusyRoads&) {
         WNDPreferences* p = WNDPreferences::Get();
         QStringList tags;
         for (int row = 0; row < p->LSTWebSites->ListCount(); ++row) {
             tags << p->LSTWebSites->CellTag(row, 1).toString();
         }
         return tags.join(QLatin1Char('|'));
     }},
};

class EveryRoad : public BusyRoadsTable, public ::testing::WithParamInterface<std::tuple<int, Hold>> {};

TEST_P(EveryRoad, IsStoredWholeOrRefusedWholeToldAndShownAsStored) {
    const auto [road, hold] = GetParam();
    Run(kRoads[road], hold);
}

// The session's end during the wait ends the event loop the road runs in
// (QCoreApplication::exec, as main() runs it), so every loop asked for after
// it, in the wait and in the road, returns at once; the loop runs again once
// exec() has returned, so the case goes on in this process. The end as the
// real program takes it (TERM to a child copy of the program) is
// BusyWaitEnd's.

INSTANTIATE_TEST_SUITE_P(Roads, EveryRoad,
                         ::testing::Combine(::testing::Range(0, int(std::size(kRoads))),
                                            ::testing::Values(Hold::Free, Hold::LetGo, Hold::PastLimit, Hold::FullDisk,
                                                              Hold::End)),
                         [](const ::testing::TestParamInfo<EveryRoad::ParamType>& param) {
                             std::string name = kRoads[std::get<0>(param.param)].name;
                             name += std::string("_") + Name(std::get<1>(param.param));
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// Optimize Database's Remove: its work runs on a connection of its own,
// which waits for another connection's lock as every long work of the
// program waits (the busy time-out of the program's connections, not the
// main context's wait), and its window tells how it ended: the count removed,
// or why nothing was.
class OptimizeRemove : public BusyRoads, public ::testing::WithParamInterface<Hold> {};

TEST_P(OptimizeRemove, IsStoredWholeOrRefusedWholeToldOnceAndShownAsStored) {
    const Hold hold = GetParam();
    SCOPED_TRACE(Name(hold));
    // A result of another site below alpha's top 50.
    Sql(QStringLiteral("INSERT INTO checks (urlId, keywordId, seId, found, rank, foundurl, dateChecked) VALUES "
                       "(%1, %2, 1, 0, 60, 'http://other.test/', '%3');")
            .arg(alpha)
            .arg(red)
            .arg(kMoment));
    const QString query = QStringLiteral("SELECT count(*) || '/' || sum(found=0) FROM checks");
    ASSERT_EQ(qvtest::SqliteQuery(dbFile(), query), QStringLiteral("2/1"));
    Dialogs::ClearMessageLog();
    // The work has reached the removal: it is about to take the write lock,
    // or waits for it.
    const auto removing = [] {
        if (!WNDOptimizeDatabase::Exists()) {
            return false;
        }
        WNDOptimizeDatabase* d = WNDOptimizeDatabase::Get();
        return d->Busy() && d->StatProgress->text().startsWith(QStringLiteral("Removing old results"));
    };
    std::unique_ptr<qvtest::FileSizeLimit> full;
    bool letGoInTheWait = false;
    QTimer letGo;
    if (hold == Hold::FullDisk) {
        SQLiteCheckpoints::Enable(*db()->LinksDb, false);
        Sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        full = std::make_unique<qvtest::FileSizeLimit>(rlim_t(QFileInfo(dbFile() + QStringLiteral("-wal")).size()));
        ASSERT_TRUE(full->Holds());
    } else if (hold != Hold::Free) {
        HoldTheLock();
        if (hold == Hold::LetGo) {
            letGo.setInterval(1);
            QObject::connect(&letGo, &QTimer::timeout, w, [&] {
                if (!letGoInTheWait && removing()) {
                    letGoInTheWait = true;
                    // Closed: the compaction needs the file to itself.
                    LetGo();
                    other.reset();
                }
            });
            letGo.start();
        }
    }
    const auto act = [] { qvtest::OptimizeInWindow(QStringLiteral("http://www.alpha.test"), QStringLiteral("50")); };
    Ending ending;
    if (hold == Hold::End) {
        ending = EndDuringTheWait(removing, act);
    } else {
        act();
    }
    letGo.stop();
    qvtest::Pump(5);
    if (hold == Hold::LetGo) {
        EXPECT_TRUE(letGoInTheWait) << "the work waited for the lock";
    }
    if (hold == Hold::End) {
        EXPECT_TRUE(ending.inTheWait) << "the work waited for the lock";
        EXPECT_TRUE(ending.heldAfter) << "the window closed only once the other connection let go";
    }
    LetGo();
    full.reset();
    SQLiteCheckpoints::Enable(*db()->LinksDb, true);

    EXPECT_FALSE(WNDOptimizeDatabase::Exists());
    const bool stored = hold == Hold::Free || hold == Hold::LetGo;
    EXPECT_EQ(qvtest::SqliteQuery(dbFile(), query), stored ? QStringLiteral("1/0") : QStringLiteral("2/1"))
        << (stored ? "stored whole" : "refused whole");
    QStringList told;
    for (const Dialogs::MessageRequest& r : Told()) {
        told << (r.message + QLatin1Char(' ') + r.explanation).trimmed();
    }
    switch (hold) {
    case Hold::Free:
    case Hold::LetGo:
        ASSERT_EQ(told.size(), 1) << Joined(told);
        EXPECT_TRUE(told.first().startsWith(QStringLiteral("The database is optimized: 1 "))) << Joined(told);
        break;
    case Hold::PastLimit:
        ASSERT_EQ(told.size(), 1) << Joined(told);
        EXPECT_TRUE(told.first().startsWith(QStringLiteral("Nothing was removed. The database is in use")))
            << Joined(told);
        break;
    case Hold::FullDisk:
        ASSERT_EQ(told.size(), 1) << Joined(told);
        EXPECT_TRUE(told.first().startsWith(QStringLiteral("Nothing was removed. ")) &&
                    told.first().contains(QStringLiteral("larger than the system lets this program write")))
            << Joined(told);
        break;
    case Hold::End:
        EXPECT_TRUE(told.isEmpty()) << Joined(told);
        break;
    }
    if (hold != Hold::End) {
        EXPECT_EQ(ListsVersusFile(), "");
    }
    EXPECT_FALSE(db()->LinksDb->InTransaction()) << "nothing left open";
    EXPECT_EQ(qvtest::SqliteQuery(dbFile(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(qvtest::SqliteQuery(dbFile(), QStringLiteral("BEGIN IMMEDIATE; ROLLBACK; SELECT 'free';")),
              QStringLiteral("free"))
        << "another connection writes right after";
}

INSTANTIATE_TEST_SUITE_P(Roads, OptimizeRemove,
                         ::testing::Values(Hold::Free, Hold::LetGo, Hold::PastLimit, Hold::FullDisk, Hold::End),
                         [](const ::testing::TestParamInfo<Hold>& param) {
                             std::string name = Name(param.param);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// Save Analysis… writes only the preferences file: beside another
// connection's lock, held past the limit of a wait, it reads the ticked rows
// and is saved at once, with what the window shows ticked, without a wait or
// a word, and leaves nothing open. It reads no list aloud, so it leaves the
// reader uninstalled for the cases after it.
class SaveAnalysisBesideALock : public BusyRoads {
protected:
    void SetUp() override {
        readsLists = false;
        BusyRoads::SetUp();
    }
};

TEST_F(SaveAnalysisBesideALock, IsSavedWithoutAWait) {
    WNDCompareGraph* c = WNDCompareGraph::Get();
    c->Showme(alpha);
    ASSERT_TRUE(qvtest::WaitUntil([c, this] { return !c->KeywordsComing() && c->GetKeywordForID(red) >= 0; }));
    const int row = c->GetKeywordForID(red);
    c->LSTKeywords->SetCellCheck(row, 0, true);
    c->LSTKeywords_CellAction(row, 0);
    HoldTheLock();
    cDB::SetMainLockWaitMs(300);
    bool waited = false;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, w, [&waited] { waited = waited || DatabaseWait::Waiting(); });
    watch.start();
    Dialogs::ClearMessageLog();
    session.AnswerModals([](const QString& kind, const QVariantMap&) -> std::optional<QVariant> {
        EXPECT_EQ(kind, "competitor-analysis-name");
        return QVariant(QStringLiteral("lock analysis"));
    });
    c->TBSaveAnalysis_Action();
    session.AnswerModals(nullptr);
    qvtest::Pump(5);
    watch.stop();
    EXPECT_FALSE(waited) << "the save waited for the lock";
    EXPECT_TRUE(Told().isEmpty()) << qPrintable(Told().first().message);
    EXPECT_TRUE(other->InTransaction()) << "saved while the other connection held the lock";
    EXPECT_FALSE(db()->LinksDb->InTransaction()) << "nothing left open";
    const TransportableArrayPtr stored = mCompetitorAnalysis::LoadTemplates();
    ASSERT_TRUE(stored && stored->Count() > 0);
    const auto saved = mCompetitorAnalysis::Read(
        *std::dynamic_pointer_cast<TransportableDictionary>(stored->Item(stored->Count() - 1)));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->name, QStringLiteral("lock analysis"));
    EXPECT_EQ(saved->websiteIDs, QString::number(alpha));
    EXPECT_TRUE(saved->keywordIDs.split(QLatin1Char(',')).contains(QString::number(red)))
        << qPrintable(saved->keywordIDs);
    EXPECT_EQ(c->popTemplates->List(c->popTemplates->ListIndex()), QStringLiteral("lock analysis"));
    LetGo();
    EXPECT_EQ(qvtest::SqliteQuery(dbFile(), QStringLiteral("BEGIN IMMEDIATE; ROLLBACK; SELECT 'free';")),
              QStringLiteral("free"))
        << "another connection writes right after";
}

} // namespace
