// The set-wise reuse of a check's answers against the per-pair form it replaces
// in the rank check: on the same small file both must leave the same rows.

#include "DbTestSupport.h"

#include "db/RankDB.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct ReuseFixture {
    std::unique_ptr<RankDB> db;
    qint64 a = 0, b = 0, c = 0, w = 0;
    QStringList wordsOfW;
    QList<qint64> engines = {1, 2, 3};

    explicit ReuseFixture(const char* file) : db(dbtest::OpenRankDB(QString::fromLatin1(file))) {
        db->SQLExecute(QStringLiteral("DELETE FROM keywords"));
        db->SQLExecute(QStringLiteral("DELETE FROM urls"));
        a = db->AddURL(QStringLiteral("http://alpha.example/"));
        b = db->AddURL(QStringLiteral("http://beta.example/"));
        c = db->AddURL(QStringLiteral("http://gamma.example/"));
        w = db->AddURL(QStringLiteral("http://www.web.example/"));
        auto kw = [&](const char* text, qint64 site) { return db->AddKeywordForURL(QString::fromUtf8(text), site); };
        const qint64 ax = kw("x words", a), ay = kw("o'brien", a);
        const qint64 by = kw("o'brien", b), bz = kw("z words", b);
        const qint64 cx = kw("x words", c);
        QHash<QString, qint64> firstOfW;
        for (const char* text : {"x words", "o'brien", "z words", "alone", "x words"}) {
            const qint64 id = kw(text, w); // "x words" twice: the first row receives the copies
            firstOfW.insert(QString::fromUtf8(text), firstOfW.value(QString::fromUtf8(text), id));
            wordsOfW << QString::fromUtf8(text);
        }
        auto row = [&](qint64 k, qint64 site, qint64 se, const char* url, int rank, int day) {
            ASSERT_TRUE(db->AddSearchResult(QueryIds(k, site, se), QString::fromUtf8(url), QStringLiteral("T"), rank,
                                            dbtest::Moment(day), false, 0, QString()));
        };
        // W's previous check: its page at 4 for "x words" on engine 1.
        const qint64 wx = firstOfW.value(QStringLiteral("x words"));
        row(wx, w, 1, "http://web.example/", 4, 1);
        // This check (day 2): A on engines 1 and 2, B on 1 and 3, C only earlier.
        row(ax, a, 1, "http://first.example/", 1, 2);
        row(ax, a, 1, "http://web.example/", 2, 2);
        row(ax, a, 2, "http://second.example/", 1, 2);
        row(ay, a, 1, "http://q.example/?u=web.example", 1, 2);
        row(by, b, 1, "http://not-used.example/", 1, 2); // A has the lower id
        row(bz, b, 3, "http://shop.web.example/x", 7, 2);
        row(bz, b, 1, "http://z.example/", 3, 2);
        row(cx, c, 3, "http://old.example/", 1, 1);
        // W has "o'brien" on engine 3 already: never copied twice.
        const qint64 wy = firstOfW.value(QStringLiteral("o'brien"));
        row(wy, w, 3, "http://mine.example/", 9, 2);
        db->CommitDB();
    }

    QString RowsOfW() {
        db->CommitDB();
        return dbtest::Sqlite3(
            db->DataBaseFile,
            QStringLiteral("SELECT keywordId||':'||seId||':'||rank||':'||foundurl||':'||found||':'||"
                           "ifnull(lastRank,'-')||':'||ifnull(change,'-')||':'||ifnull(localSETraffic,'-') FROM "
                           "checks WHERE urlId=%1 AND dateChecked='%2' ORDER BY keywordId,seId,rank,foundurl")
                .arg(w)
                .arg(dbtest::Moment(2).SQLDateTime()));
    }
};

} // namespace

TEST(RankDBReuse, SetWiseCopiesEqualThePerPairComputation) {
    ReuseFixture perPair("PerPair");
    RankDB::AnsweredPairs expected;
    for (const QString& text : perPair.wordsOfW) {
        for (qint64 se : perPair.engines) {
            if (perPair.db->HasKeywordBeenCheckedInSEForDate(text, QStringLiteral("http://www.web.example/"), se,
                                                             dbtest::Moment(2), perPair.w)) {
                expected.insert({text, se});
            }
        }
    }

    ReuseFixture setWise("SetWise");
    const SiteMatch site(QStringLiteral("http://www.web.example/"), true, false);
    const std::optional<RankDB::AnsweredPairs> answered = setWise.db->CopyAnswersOfCheck(
        setWise.w, setWise.wordsOfW, setWise.engines, {setWise.a, setWise.b, setWise.c}, site, dbtest::Moment(2));
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, expected);
    EXPECT_EQ(setWise.RowsOfW(), perPair.RowsOfW());

    // What the fixture shows: six pairs answered, the own rows found, last rank kept.
    EXPECT_EQ(expected.size(), 6);
    EXPECT_TRUE(perPair.RowsOfW().contains(QStringLiteral(":1:2:http://web.example/:1:4:2:-")));
    EXPECT_TRUE(perPair.RowsOfW().contains(QStringLiteral(":3:7:http://shop.web.example/x:1:-:-:-")));

    // Asked a slice of keywords at a time, as the rank check asks: the same.
    ReuseFixture sliced("Sliced");
    RankDB::AnsweredPairs inSlices;
    for (const QStringList& slice : {sliced.wordsOfW.mid(0, 2), sliced.wordsOfW.mid(2)}) {
        const auto part = sliced.db->CopyAnswersOfCheck(sliced.w, slice, sliced.engines, {sliced.a, sliced.b, sliced.c},
                                                        site, dbtest::Moment(2));
        ASSERT_TRUE(part.has_value());
        inSlices.unite(*part);
    }
    EXPECT_EQ(inSlices, expected);
    EXPECT_EQ(sliced.RowsOfW(), perPair.RowsOfW());

    // Asked again, nothing more is copied.
    const QString once = setWise.RowsOfW();
    const auto again = setWise.db->CopyAnswersOfCheck(setWise.w, setWise.wordsOfW, setWise.engines,
                                                      {setWise.a, setWise.b, setWise.c}, site, dbtest::Moment(2));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, expected);
    EXPECT_EQ(setWise.RowsOfW(), once);
}

TEST(RankDBReuse, OnlyTheGivenSourcesAndEnginesCount) {
    ReuseFixture f("Sources");
    const SiteMatch site(QStringLiteral("http://www.web.example/"), true, false);
    // Without sources only the pair W has already counts.
    auto answered = f.db->CopyAnswersOfCheck(f.w, f.wordsOfW, f.engines, {}, site, dbtest::Moment(2));
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, (RankDB::AnsweredPairs{{QStringLiteral("o'brien"), 3}}));
    // Engine 2 only, from A.
    answered = f.db->CopyAnswersOfCheck(f.w, f.wordsOfW, {2}, {f.a}, site, dbtest::Moment(2));
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, (RankDB::AnsweredPairs{{QStringLiteral("x words"), 2}}));
    EXPECT_EQ(f.db->CopyAnswersOfCheck(f.w, f.wordsOfW, {}, {f.a}, site, dbtest::Moment(2))->size(), 0);
}

TEST(RankDBReuse, TheWebsiteIsNeverItsOwnSourceAndARefusedCopyLeavesNothing) {
    ReuseFixture f("Edges");
    const SiteMatch site(QStringLiteral("http://www.web.example/"), true, false);
    const QString before = f.RowsOfW();
    const RankDB::AnsweredPairs there{{QStringLiteral("o'brien"), 3}};
    // Named among the sources, the website gives itself nothing.
    auto answered = f.db->CopyAnswersOfCheck(f.w, f.wordsOfW, f.engines, {f.w}, site, dbtest::Moment(2));
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, there);
    EXPECT_EQ(f.RowsOfW(), before);
    // Texts the website does not track: nothing to receive the copies.
    answered = f.db->CopyAnswersOfCheck(f.w, {QStringLiteral("untracked words")}, f.engines, {f.a, f.b}, site,
                                        dbtest::Moment(2));
    ASSERT_TRUE(answered.has_value());
    EXPECT_TRUE(answered->isEmpty());
    // The last copy refused by the file, after the others were inserted: no
    // answer, and none of the copies stays.
    ASSERT_TRUE(f.db->SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON checks WHEN new.urlId=%1 AND "
                                                "new.seId=3 BEGIN SELECT RAISE(ABORT,'refused'); END")
                                     .arg(f.w)));
    ASSERT_TRUE(f.db->CommitDB());
    Dialogs::ClearMessageLog();
    EXPECT_FALSE(f.db->CopyAnswersOfCheck(f.w, f.wordsOfW, f.engines, {f.a, f.b, f.c}, site, dbtest::Moment(2)));
    EXPECT_EQ(f.db->LastErrorCode & 0xff, SQLITE_CONSTRAINT);
    EXPECT_EQ(f.RowsOfW(), before);
}
