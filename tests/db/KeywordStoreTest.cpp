// The compact keyword store: repeats in other letter case refused as the
// case-folded texts say (or only the very same text, where asked), order as the folded texts compare, and the staged
// import read from it and moved in parts.

#include "db/KeywordStore.h"
#include "DbTestSupport.h"
#include "db/KeywordImporter.h"

#include <QRandomGenerator>
#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <time.h>

namespace {

TEST(KeywordStore, RepeatsAreTheKeywordsWhoseCaseFoldedTextsAreEqual) {
    struct Case {
        QString first, second;
    };
    // Pairs of one ASCII and one other text and of two others, same and not.
    const Case cases[] = {
        {"Red Shoes", "red shoes"},
        {"Red Shoes", "red shoes "},
        {"CAFÉ", "café"},
        {"café", "cafe"},
        {"Straße", "STRASSE"},
        {"\u212A", "k"}, // Kelvin sign
        {"ΣΊΣΥΦΟΣ", "σίσυφος"},
        {"\U0001F600 smile", "\U0001F600 SMILE"},
        {"", " "},
        {"a\u0000b", "A\u0000B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString() + " | " + c.second.toStdString());
        const bool same = c.first.toCaseFolded() == c.second.toCaseFolded();
        KeywordStore store(true);
        EXPECT_TRUE(store.Add(c.first));
        EXPECT_EQ(store.Add(c.second), !same);
        EXPECT_EQ(store.Count(), same ? 1 : 2);
        EXPECT_EQ(store.IndexOf(c.second), same ? 0 : 1);
        EXPECT_EQ(store.At(0), c.first);
        // A store that keeps repeats holds both and still finds the first.
        KeywordStore all;
        all.Add(c.first);
        all.Add(c.second);
        EXPECT_EQ(all.Count(), 2);
        EXPECT_EQ(all.IndexOf(c.second), same ? 0 : 1);
        EXPECT_FALSE(all.HoldsNoRepeats());
        // One that matches exact letters refuses only the very same text.
        KeywordStore exact(true, KeywordStore::Letters::Exact);
        EXPECT_TRUE(exact.Add(c.first));
        EXPECT_EQ(exact.Add(c.second), c.first != c.second);
        EXPECT_FALSE(exact.Add(c.first));
        EXPECT_EQ(exact.IndexOf(c.second), c.first == c.second ? 0 : 1);
        EXPECT_EQ(exact.Count(), c.first == c.second ? 1 : 2);
    }
}

TEST(KeywordStore, ManyKeywordsKeepTheirTextsOrderAndRepeatsThroughGrowth) {
    KeywordStore store(true);
    QRandomGenerator rng(5);
    const QStringList words = {"hotel", "Été", "straße", "ÅNGSTRÖM", "x", "\U0001F600", "Zürich", "ask"};
    QStringList kept;
    for (int i = 0; i < 30000; ++i) {
        const QString k = words[rng.bounded(int(words.size()))] + QLatin1Char(' ') +
                          words[rng.bounded(int(words.size()))] + QString::number(rng.bounded(20000));
        if (store.Add(k)) {
            kept << k;
        }
    }
    // Every text comes back as given, and every repeat in other letters is found.
    ASSERT_EQ(store.Count(), kept.size());
    QSet<QString> keys;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(store.At(i), kept[i]);
        ASSERT_EQ(store.IndexOf(kept[i].toCaseFolded()), i);
        keys.insert(kept[i].toCaseFolded());
    }
    EXPECT_EQ(keys.size(), kept.size()) << "no two keywords kept are the same";
    // The order of the folded texts, as a list sorts them.
    std::vector<qsizetype> order(size_t(store.Count()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return store.CompareFolded(a, b) < 0; });
    for (size_t i = 1; i < order.size(); ++i) {
        const QString a = store.At(order[i - 1]).toCaseFolded(), b = store.At(order[i]).toCaseFolded();
        ASSERT_LT(std::u16string_view(reinterpret_cast<const char16_t*>(a.utf16()), size_t(a.size()))
                      .compare(std::u16string_view(reinterpret_cast<const char16_t*>(b.utf16()), size_t(b.size()))),
                  0)
            << a.toStdString() << " / " << b.toStdString();
    }
    // Without the table of repeats the store is the text and an end each.
    const qsizetype withTable = store.MemoryBytes();
    store.ForgetRepeats();
    EXPECT_LT(store.MemoryBytes(), withTable);
    EXPECT_TRUE(store.HoldsNoRepeats());
    EXPECT_GE(store.IndexOf(kept.last()), 0);
    EXPECT_TRUE(store.Add(kept.last())) << "repeats are no longer refused";
    EXPECT_FALSE(store.HoldsNoRepeats());
}

// A growth of the table of repeats moves the old table over a few slots with
// each keyword added afterwards: no one keyword waits while two million are
// hashed again (most of a second of the event loop's time in a large import).
// Seen in what the store holds: the table before the growth stays beside the
// new one until enough keywords came after it to move it a few slots at a
// time, so the store never shrinks on the way.
TEST(KeywordStore, NoKeywordWaitsForTheWholeTableToGrow) {
    KeywordStore store(true);
    // Past the growth from four to eight million slots, at 2^21 keywords.
    constexpr int kCount = 2200000;
    constexpr qsizetype kOldTable = qsizetype(4) << 22; // 4M slots of 4 bytes
    // Room for all the text at once, so that only the tables and the ends
    // grow on the way (the ends by 8 MB at most at a time).
    store.Reserve(0, qsizetype(64) << 20);
    std::string keyword;
    qsizetype held = store.MemoryBytes();
    int grownAt = -1;
    int shrankAt = -1;
    for (int i = 0; i < kCount; ++i) {
        keyword = "keyword number " + std::to_string(i);
        ASSERT_TRUE(store.AddUtf8(keyword));
        const qsizetype now = store.MemoryBytes();
        // The new table of twice the slots, the old one kept.
        if (now - held >= 2 * kOldTable && grownAt < 0) {
            grownAt = i;
        }
        if (now < held && grownAt >= 0 && shrankAt < 0) {
            shrankAt = i;
        }
        held = now;
    }
    ASSERT_GE(grownAt, 0) << "the table grew to eight million slots with the old one kept beside it";
    EXPECT_EQ(shrankAt, -1) << "the old table went " << (shrankAt - grownAt) << " keywords after the growth, "
                            << "fewer than moving it " << KeywordStore::kMovedPerKeyword << " slots at a time takes";
    ASSERT_LT(qsizetype(kCount - grownAt) * qsizetype(KeywordStore::kMovedPerKeyword), kOldTable / 4)
        << "the run ends while the old table is still moving over";
    // Every keyword is still found, in other letters too, and refused again.
    for (int i = 0; i < kCount; i += 997) {
        keyword = "KEYWORD Number " + std::to_string(i);
        ASSERT_EQ(store.IndexOfUtf8(keyword), i);
        ASSERT_FALSE(store.AddUtf8(keyword));
    }
    EXPECT_EQ(store.Count(), kCount);
}

TEST(KeywordStore, AnImportIsStoredWholeInOrderAndListedInParts) {
    auto db = dbtest::OpenRankDB();
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM keywords")));
    db->CommitDB();
    const qint64 site = db->AddURL(QStringLiteral("http://parts.example/"));
    ASSERT_GT(site, 0);
    ASSERT_GT(db->AddKeywordForURL(QStringLiteral("already there"), site), 0);
    // More than two parts of the move, and an uneven rest; the last part of
    // the staging ends with the last keyword.
    KeywordStore store;
    const int count = 120000;
    for (int i = 0; i < count; ++i) {
        store.Add(QStringLiteral("staged keyword %1 é'\"%").arg(i));
    }
    std::vector<quint32> indexes(static_cast<size_t>(count));
    std::iota(indexes.rbegin(), indexes.rend(), 0u); // staged in reverse
    QList<qint64> staged, moved;
    const KeywordImporter::Outcome outcome =
        KeywordImporter(*db).Store(store, indexes, site, [&](KeywordImporter::Step step, qint64 done, qint64 total) {
            EXPECT_EQ(total, count);
            (step == KeywordImporter::Step::Staging ? staged : moved) << done;
            return true;
        });
    ASSERT_TRUE(outcome.Ok());
    const qint64 first = outcome.first;
    ASSERT_GT(first, 0);
    // Told as the worker goes, each count once, up to the whole import.
    for (const QList<qint64>* told : {&staged, &moved}) {
        EXPECT_EQ(std::adjacent_find(told->cbegin(), told->cend(), std::greater_equal<>()), told->cend())
            << (told == &staged ? "staged" : "moved");
        ASSERT_FALSE(told->isEmpty());
        EXPECT_EQ(told->last(), count);
    }
    EXPECT_EQ(moved.first(), 0) << "the move is announced before it starts";
    EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT count(*), min(id), max(id) FROM keywords "
                                                               "WHERE urlid=%1 AND keyword LIKE 'staged%%'")
                                                    .arg(site))
                  .trimmed(),
              QStringLiteral("%1|%2|%3").arg(count).arg(first).arg(first + count - 1));
    // Read back a part at a time, in id order: the keywords as staged.
    qint64 after = 0;
    qsizetype seen = 0;
    bool inOrder = true;
    for (;;) {
        const qsizetype read =
            db->ReadKeywordsForURL(site, QStringLiteral("%"), after, 50000, [&](qint64 id, const QString& k, int) {
                inOrder = inOrder && id > after && k == store.At(indexes[size_t(seen)]) && id == first + seen;
                after = id;
                ++seen;
            });
        if (read < 50000) {
            break;
        }
    }
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(seen, count) << "the filter \"%\" is literal text, which every staged keyword holds";
}

} // namespace
