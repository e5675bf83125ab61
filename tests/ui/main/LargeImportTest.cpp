// A large keyword import shows its progress, can be cancelled, and is stored
// whole or not at all, whatever happens on the way; the event loop keeps its
// turns throughout.

#include "FileSizeLimit.h"
#include "MainFixture.h"

#include "ui/main/WNDImportKeywords.h"
#include "widgets/lists/cLSTKeywords.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <optional>

namespace {

TEST_F(MainFixture, ALargeImportShowsProgressAndIsStoredWholeOrNotAtAll) {
    enum class Then { Nothing, CancelHalfway, FillTheDiskBeforeTheMove };
    struct Case {
        const char* name;
        int count;
        Then then;
        // Pages of cache for the move (0: as configured); a few make the move
        // write to the disk while it runs, not only at its commit.
        int cachePages = 0;
    };
    const Case cases[] = {
        {"a million keywords", 1000000, Then::Nothing},
        {"Cancel pressed halfway", 60000, Then::CancelHalfway},
        {"the disk full when the staged keywords move", 60000, Then::FillTheDiskBeforeTheMove},
        {"the disk full while the staged keywords move", 60000, Then::FillTheDiskBeforeTheMove, 50},
    };
    Seed();
    WNDMain* w = Open();
    Select(w, gamma);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = Sql(QStringLiteral("SELECT count(*) FROM keywords"));
        const int rowsBefore = w->LSTKeyWORDS->ListCount();
        messages.clear();
        QStringList seen; // what the progress window said
        qint64 last = 0;
        bool monotone = true;
        bool cancelPressed = false;
        int toldAfterCancel = 0;
        std::optional<qvtest::FileSizeLimit> full;
        std::optional<QObject> watcher(std::in_place); // watches the staging until its reset
        QObject::connect(
            w, &WNDMain::KeywordsStaged, &*watcher,
            [&](qint64 staged, qint64 total) {
                monotone = monotone && staged > last && total == c.count;
                toldAfterCancel += cancelPressed ? 1 : 0;
                last = staged;
                auto* dialog = w->findChild<QDialog*>(QStringLiteral("ImportProgress"));
                ASSERT_NE(dialog, nullptr);
                EXPECT_TRUE(dialog->isVisible());
                seen << dialog->findChild<QLabel*>()->text();
                EXPECT_EQ(dialog->findChild<QProgressBar*>()->value(), staged);
                // The worker may stage everything between two turns of a busy
                // event loop; a Cancel before the move still stops it all.
                if (c.then == Then::CancelHalfway && staged >= total / 2 && !cancelPressed) {
                    dialog->findChild<QPushButton*>()->click();
                    cancelPressed = true;
                }
                if (c.then == Then::FillTheDiskBeforeTheMove && staged == total) {
                    if (c.cachePages > 0) {
                        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("PRAGMA cache_size=%1").arg(c.cachePages)));
                    }
                    // No write may reach past the first page of any file now.
                    full.emplace(rlim_t(4096));
                }
            },
            Qt::DirectConnection);
        const bool stored = w->LoadKeywords(ManyKeywords(c.count), -1);
        full.reset();
        if (c.cachePages > 0) {
            ASSERT_TRUE(db()->SQLExecute(QStringLiteral("PRAGMA cache_size=-32768")));
        }
        watcher.reset();
        EXPECT_TRUE(monotone);
        if (c.then == Then::Nothing) {
            EXPECT_TRUE(stored);
            EXPECT_EQ(last, c.count) << "progress reaches the end";
            EXPECT_EQ(seen.last(), QStringLiteral("Importing keywords: %1 of %1").arg(c.count));
            EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords")), QString::number(before.toInt() + c.count));
            EXPECT_EQ(Sql(QStringLiteral("SELECT count(DISTINCT keyword) FROM keywords WHERE urlId=%1").arg(gamma)),
                      QString::number(c.count));
            EXPECT_EQ(w->LSTKeyWORDS->ListCount(), rowsBefore + c.count);
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
            // Clean up for the next case: the website starts empty again.
            ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DELETE FROM keywords WHERE urlId=?"), {gamma}));
            db()->CommitDB();
            Select(w, alpha);
            Select(w, gamma);
            continue;
        }
        EXPECT_FALSE(stored);
        EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords")), before) << "the database is as it was";
        EXPECT_EQ(w->LSTKeyWORDS->ListCount(), rowsBefore);
        if (c.then == Then::CancelHalfway) {
            EXPECT_TRUE(cancelPressed);
            EXPECT_EQ(toldAfterCancel, 0) << "staging stopped at the Cancel";
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(messages, QStringList{cDBStrings::kWriteFailed()}) << "told once, in plain words";
        }
        // The next import starts from an empty stage.
        EXPECT_TRUE(w->LoadKeywords({QStringLiteral("after %1").arg(c.name)}, -1));
        EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords")), QString::number(before.toInt() + 1));
        ASSERT_TRUE(db()->SQLExecute(QStringLiteral("DELETE FROM keywords WHERE urlId=?"), {gamma}));
        db()->CommitDB();
        Select(w, alpha);
        Select(w, gamma);
    }
}

// The ids of the keywords list's rows, top to bottom, and the rows selected.
struct ListedRows {
    std::vector<qint64> ids;
    std::vector<int> selected;
    bool operator==(const ListedRows&) const = default;
};
ListedRows Listed(cLSTKeywords* list) {
    ListedRows out;
    out.ids.reserve(size_t(list->ListCount()));
    for (int row = 0; row < list->ListCount(); ++row) {
        out.ids.push_back(list->GetKeywordID(row));
        if (list->Selected(row)) {
            out.selected.push_back(row);
        }
    }
    return out;
}

TEST_F(MainFixture, ALargeFileImportKeepsTheEventLoopTurningWhileItIsReadAndStored) {
    Seed();
    WNDMain* w = Open();
    // The website has keywords already, in no order of their ids, and one of
    // them is selected: the new rows go in among them.
    for (const char* k : {"zebra crossing", "Paris hotel", "best price 17", "cheap flight", "Me near"}) {
        ASSERT_GE(db()->AddKeywordForURL(QString::fromLatin1(k), gamma), 0);
    }
    db()->CommitDB();
    Select(w, gamma);
    const int chosen = w->LSTKeyWORDS->GetRowByKeywordByID(
        Sql(QStringLiteral("SELECT id FROM keywords WHERE keyword='cheap flight' AND urlId=%1").arg(gamma))
            .toLongLong());
    ASSERT_GE(chosen, 0);
    w->LSTKeyWORDS->SetListIndex(chosen);
    // 300,000 keywords of three to five words (10 MB), some in other letter
    // case than others: reading and storing them on the GUI thread held the
    // event loop for seconds, and listing them for most of one.
    const char* words[] = {"cheap",  "best",   "hotel",  "paris",   "flight", "review", "online", "buy",
                           "london", "garden", "rental", "service", "repair", "near",   "me",     "price"};
    QRandomGenerator rng(7);
    QByteArray bytes;
    const int count = 300000;
    for (int i = 0; i < count; ++i) {
        for (int n = 3 + rng.bounded(3); n > 0; --n) {
            bytes +=
                rng.bounded(8) == 0 ? QByteArray(words[rng.bounded(16)]).toUpper() : QByteArray(words[rng.bounded(16)]);
            bytes += ' ';
        }
        bytes += QByteArray::number(i) + "\r\n";
    }
    const QString path = qvtest::WriteHomeFile(QStringLiteral("million.txt"), bytes);
    bytes = QByteArray();

    // Gaps are the main thread's processor time, so a busy machine that only
    // delays the test does not count.
    std::optional<qvtest::EventLoopGaps> gaps(std::in_place);
    WNDImportKeywords* panel = WNDImportKeywords::Get();
    panel->LoadFile(path, w);
    const qint64 reading = gaps->LongestUntilNow();
    ASSERT_TRUE(WNDImportKeywords::Exists());
    bool progressShown = false;
    std::optional<QObject> watcher(std::in_place);
    QObject::connect(
        w, &WNDMain::KeywordsStaged, &*watcher,
        [&](qint64, qint64) {
            auto* dialog = w->findChild<QDialog*>(QStringLiteral("ImportProgress"));
            progressShown = progressShown || (dialog && dialog->isVisible());
        },
        Qt::DirectConnection);
    gaps.emplace();
    panel->FWPushbutton1_Action(); // returns once the list shows the keywords
    const qint64 importing = gaps->LongestUntilNow();
    gaps.reset();
    watcher.reset();
    EXPECT_TRUE(progressShown) << "the keywords were stored with the progress window showing";
    EXPECT_LE(reading, qvtest::kTurningLoopMs)
        << "the longest gap while the panel read the file (ms of processor time)";
    EXPECT_LE(importing, qvtest::kTurningLoopMs) << "the longest gap from Import until the list shows the keywords";
    qvtest::Pump(50);
    EXPECT_FALSE(WNDImportKeywords::Exists());
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM keywords WHERE urlid=%1").arg(gamma)),
              QString::number(count + 5));
    EXPECT_EQ(messages, QStringList{QStringLiteral("%1 keyword(s) added to the website.").arg(count)});
    // The list is as the website's keywords read afresh make it, the same
    // keyword selected.
    const ListedRows imported = Listed(w->LSTKeyWORDS);
    ASSERT_EQ(imported.selected.size(), 1u);
    EXPECT_EQ(w->LSTKeyWORDS->Cell(imported.selected[0], 0), QStringLiteral("cheap flight"));
    w->ListKeywordsForSelectedURL();
    w->LSTKeyWORDS->SetListIndex(w->LSTKeyWORDS->GetRowByKeywordByID(imported.ids[size_t(imported.selected[0])]));
    EXPECT_TRUE(imported == Listed(w->LSTKeyWORDS));
    // The websites list counts the new keywords.
    const int site = w->LSTWebSites->GetWebsiteRowByID(gamma);
    EXPECT_EQ(w->LSTWebSites->getButtonCaptionForRow(site), QString::number(count + 5));
}

} // namespace
