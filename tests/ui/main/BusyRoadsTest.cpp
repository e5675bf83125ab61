// Every road of the main window and its History panel that writes, done as
// the user does it while another connection holds the file's write lock: the
// change is stored whole or refused whole, the refusal told once, every list
// shows what the file holds (read by the sqlite3 tool), and another
// connection can write right after.

#include "FileSizeLimit.h"
#include "MainFixture.h"

#include "runtime/AppRegistry.h"
#include "runtime/SQLiteCheckpoints.h"
#include "runtime/SQLiteDatabase.h"
#include "widgets/accessibility/Accessibility.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// How the other connection holds the lock while the road runs.
enum class Hold {
    Free,      // not at all
    LetGo,     // from before the road until its wait has begun
    PastLimit, // from before the road until after the wait's limit
    FullDisk,  // not at all, but no file may grow (a full disk to this process): the commit fails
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
    }
    return "";
}

// The busy database's wait tells the limit in these words.
const QString kBusyWords = QStringLiteral("kept the database busy for more than");
const QString kMoment = QStringLiteral("2023-06-01 08:00:00");

class BusyRoads : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        Accessibility::Install();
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
            cDB::SetMainLockWaitMs(hold == Hold::PastLimit ? 300 : 0);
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
        road.act(*this);
        acting = false;
        letGo.stop();
        qvtest::Pump(5);
        if (hold == Hold::LetGo) {
            EXPECT_TRUE(letGoInTheWait) << "the road waited for the lock";
        }
        LetGo();
        cDB::SetMainLockWaitMs(0);
        full.reset();
        SQLiteCheckpoints::Enable(*db()->LinksDb, true);

        const bool stored = hold != Hold::PastLimit && hold != Hold::FullDisk;
        EXPECT_EQ(qvtest::SqliteQuery(dbFile(), QString::fromUtf8(road.query)),
                  QString::fromUtf8(stored ? road.after : road.before))
            << (stored ? "stored whole" : "refused whole");
        const QList<Dialogs::MessageRequest> told = Told();
        if (stored) {
            EXPECT_TRUE(told.isEmpty()) << (told.isEmpty() ? "" : qPrintable(told.first().message));
        } else {
            ASSERT_EQ(told.size(), 1) << "one refusal";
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
        EXPECT_EQ(ListsVersusFile(), "");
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
};

class EveryRoad : public BusyRoadsTable, public ::testing::WithParamInterface<std::tuple<int, Hold>> {};

TEST_P(EveryRoad, IsStoredWholeOrRefusedWholeToldAndShownAsStored) {
    const auto [road, hold] = GetParam();
    Run(kRoads[road], hold);
}

// An end of the session during the wait ends the process's event loops for
// good, so it is shown in processes of their own: BusyWaitEnd (the real start,
// TERM during a keyword add's wait) and DatabaseWait.AnEndDuringAWait… (the
// wait refused at once, every later one too, nothing written).

INSTANTIATE_TEST_SUITE_P(Roads, EveryRoad,
                         ::testing::Combine(::testing::Range(0, int(std::size(kRoads))),
                                            ::testing::Values(Hold::Free, Hold::LetGo, Hold::PastLimit,
                                                              Hold::FullDisk)),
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

} // namespace
