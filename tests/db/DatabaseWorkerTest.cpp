// The end of the session waits for every connection but the rank database's
// own: here the results reader a stream has let go while it was still inside
// its statement (held there by the stream's progress hook), which closes its
// connection on the global thread pool. Only then may the rank database's own
// connection close, the last one, and remove the log.

#include "DbTestSupport.h"

#include "db/DatabaseWorker.h"
#include "db/ResultsStream.h"

#include <QFileInfo>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(DatabaseWorker, TheEndOfTheSessionWaitsForTheReadersLetGo) {
    auto db = dbtest::EmptyRankDB();
    const qint64 site = db->AddURL(QStringLiteral("http://reader.example/"));
    ASSERT_TRUE(db->CommitDB());
    qvtest::SqliteQuery(db->DataBaseFile,
                        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<49999) "
                                       "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, "
                                       "dateChecked) SELECT 1+i%500, 0, %1, 1, 1+i%50, 'Title '||(i*7919%50000), "
                                       "'http://r.example/', '2024-02-01 09:00:00' FROM n")
                            .arg(site));
    // Shared with the reader, which outlives the stream.
    auto held = std::make_shared<std::atomic<bool>>(false);
    auto hold = std::make_shared<std::atomic<bool>>(true);
    {
        ResultsStream stream(db->DataBaseFile,
                             BoundSQL{QStringLiteral("SELECT id, title FROM checks ORDER BY title"), {}, {}, 0});
        ASSERT_TRUE(stream.IsValid()) << stream.Error().toStdString();
        stream.SetProgressHook([held, hold] {
            held->store(true);
            while (hold->load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        stream.Start([] {});
        ASSERT_TRUE(qvtest::WaitUntil([&] { return held->load(); }));
    } // let go, still inside its statement

    std::atomic<bool> ending{false}, ended{false};
    bool stopped = false, poolIdle = false;
    std::thread end([&] {
        ending = true;
        stopped = DatabaseWorker::StopAll();
        poolIdle = QThreadPool::globalInstance()->activeThreadCount() == 0;
        ended = true;
    });
    ASSERT_TRUE(qvtest::WaitUntil([&] { return ending.load(); }));
    EXPECT_FALSE(ended.load()) << "the end waits while the reader is held";
    hold->store(false);
    end.join();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(poolIdle) << "the reader had closed its connection when the end went on";

    Dialogs::ClearMessageLog();
    EXPECT_TRUE(db->CloseDB());
    EXPECT_FALSE(QFileInfo::exists(db->DataBaseFile + QStringLiteral("-wal"))) << "the last connection removed the log";
}

} // namespace
