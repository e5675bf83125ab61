/*
 * Exercises the rank database through its public calls and then checks the outcome twice over: by
 * what the calls return and, where storage matters, by what a separate SQLite reader finds in the
 * file. Tests that touch data open a database of their own, so ids and counts start afresh in
 * them. Changes made through the database object may still sit in an open transaction, so a test
 * either commits before the outside reader looks or leaves the commit out to show that the method
 * under test did it. Failures are observed through three channels: the return value, LastErrorCode
 * and the log of dialog messages. The later tests cover the column name tables and the one shared
 * database handle.
 */
#include "DbTestSupport.h"
#include "db/DBGlobals.h"
#include "runtime/Localization.h"

#include <QScopeGuard>

namespace {

// Texts that change the meaning of a statement if they are pasted into SQL or used as a LIKE
// pattern: a closing quote with a comment mark, the two wildcards, the backslash and a second
// statement. The tests pass them as ordinary values and expect them to match nothing, because no
// stored text equals them.
const QStringList kInjections = {QStringLiteral("' OR 1=1 --"), QStringLiteral("%"), QStringLiteral("_"),
                                 QStringLiteral("\\"), QStringLiteral("x'); DELETE FROM checks; --")};

// Runs the query through the outside reader after committing, since that reader opens the file by
// its path and cannot see rows of an open transaction. Where a test has to prove that a method
// commits by itself, it must call dbtest::Sqlite3 directly, because this helper would hide a
// missing commit.
QString Cli(RankDB& db, const QString& sql) {
    db.CommitDB();
    return dbtest::Sqlite3(db.DataBaseFile, sql);
}

} // namespace

TEST(RankDBSites, AddListEditAndFind) {
    auto db = dbtest::EmptyRankDB();
    const qint64 site = db->AddURL(QStringLiteral("http://o'brien.example/"));
    ASSERT_GT(site, 0);
    const qint64 other = db->AddURL(QStringLiteral("http://other.example/"));
    // Both lists start with an entry of their own because GetURLS appends and does not clear. A
    // caller that reuses lists has to empty them first, or ids and addresses from an earlier call
    // stay at the front.
    QStringList urls{QStringLiteral("kept")};
    QList<qint64> ids{-5};
    db->GetURLS(urls, ids);
    EXPECT_EQ(urls, (QStringList{"kept", "http://o'brien.example/", "http://other.example/"}));
    EXPECT_EQ(ids, (QList<qint64>{-5, site, other}));

    // Four of the five words hold a character that is special to LIKE or to SQL quoting, so a
    // filter made of that one character has exactly one right answer.
    const QStringList words = {"mac seo software", "tellmoor_tools", "100% natural", "back\\slash", "O'Neil's shop"};
    for (const QString& w : words) {
        EXPECT_GT(db->AddKeywordForURL(w, site), 0);
    }
    // This row belongs to website 999, which does not exist. It must stay out of the counts and
    // lists of the real website, which is why the count below is 5 and not 6.
    EXPECT_GT(db->AddKeywordForURL(QStringLiteral("orphan"), 999), 0); // no foreign keys
    struct Filter {
        const char* filter;
        QStringList expected;
    };
    // An empty filter lists all of the website's words in the order they were added. Any other
    // filter is a piece of text to be found anywhere in the keyword, whatever its case: "SEO"
    // finds "mac seo software", and "_" finds the one word with an underscore, where a wildcard
    // would have found all five.
    const Filter filters[] = {
        {"", words},
        {"SEO", {"mac seo software"}},
        {"_", {"tellmoor_tools"}},
        {"%", {"100% natural"}},
        {"\\", {"back\\slash"}},
        {"' OR 1=1 --", {}},
        {"'s sh", {"O'Neil's shop"}},
    };
    for (const Filter& f : filters) {
        // The preset entries stand for what a caller already had. The found words follow them,
        // hence mid(1) below, and both lists must grow by the same number so that an index into
        // one is valid in the other.
        QStringList found{QStringLiteral("x")};
        QList<qint64> foundIds{0};
        db->GetkeywordsForURL(site, found, foundIds, QString::fromUtf8(f.filter));
        EXPECT_EQ(found.mid(1), f.expected) << f.filter;
        EXPECT_EQ(foundIds.size(), found.size());
    }
    EXPECT_EQ(db->GetKeywordsCountForURL(site), 5);
    EXPECT_EQ(db->GetKeywordsCountForURL(other), 0);
    EXPECT_TRUE(db->URLHasKeyword(site, QStringLiteral("O'Neil's shop")));
    // Asking whether a website has a keyword compares the exact text, unlike the filter above,
    // which ignores case. Two keywords that differ only in their capitals therefore count as
    // different.
    EXPECT_FALSE(db->URLHasKeyword(site, QStringLiteral("MAC SEO SOFTWARE")));
    // With a pattern match, "%" would agree with any of the stored words and give true, so a false
    // here shows that the text is compared as a plain value.
    for (const QString& s : kInjections) {
        EXPECT_FALSE(db->URLHasKeyword(site, s)) << s.toStdString();
    }
    EXPECT_EQ(db->GetURLForID(site), QStringLiteral("http://o'brien.example/"));
    // Looking up an unknown id is an ordinary outcome: the text comes back empty and, as the
    // message count at the end shows, nobody is told. Qt treats a null and an empty string as
    // equal, so this comparison accepts either.
    EXPECT_EQ(db->GetURLForID(12345), QString());
    EXPECT_EQ(db->GetKeywordForId(12345), QString());

    // The new address ends in a quote and a comment mark. Pasted into the UPDATE it would cut off
    // the condition on the id; read back unchanged, it shows that the address was stored as text.
    db->EditURL(other, QStringLiteral("http://renamed.example/' --"));
    EXPECT_EQ(db->GetURLForID(other), QStringLiteral("http://renamed.example/' --"));
    QStringList kw;
    QList<qint64> kwIds;
    db->GetkeywordsForURL(site, kw, kwIds);
    // kwIds[0] belongs to "mac seo software", the first word added, because the list comes back in
    // the order of adding.
    EXPECT_TRUE(db->EditKeyword(kwIds[0], QStringLiteral("mac seo tools")));
    EXPECT_EQ(db->GetKeywordForId(kwIds[0]), QStringLiteral("mac seo tools"));
    // Written and committed: another reader sees them.
    EXPECT_EQ(
        dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT keyword FROM keywords WHERE id=%1").arg(kwIds[0])),
        QStringLiteral("mac seo tools"));
    EXPECT_EQ(dbtest::Messages(), 0);
}

// The same search text goes down three paths: the keyword list, the keyword reader with its
// callback, and the results query on the title column. All three have to give the same words in
// the same order, so a change to the folding in one of them must be made in the others too.
TEST(RankDBSearch, KeywordAndResultsSearchFoldCaseForAllOfUnicode) {
    // QString::toCaseFolded folds letter by letter (simple folding): Ü and ü,
    // Σ, σ and ς meet, while ß stays ß and never meets "SS". The table
    // states the folding; the searches must agree with it.
    ASSERT_EQ(QStringLiteral("ÜNÏ").toCaseFolded(), QStringLiteral("ünï"));
    // These four checks test Qt alone. They come first and stop the test, so that a Qt with other
    // folding rules is reported here and not as a broken search further down.
    ASSERT_EQ(QStringLiteral("ΣΊΣΥΦΟΣ").toCaseFolded(), QStringLiteral("σίσυφοσ").toCaseFolded());
    ASSERT_EQ(QStringLiteral("straße").toCaseFolded(), QStringLiteral("straße"));
    ASSERT_NE(QStringLiteral("STRASSE").toCaseFolded(), QStringLiteral("straße").toCaseFolded());
    auto db = dbtest::EmptyRankDB();
    const qint64 site = db->AddURL(QStringLiteral("http://u.example/"));
    // The last is written with the Kelvin sign, which folds to a plain k.
    const QStringList words = {"Ünïcode tools", "STRASSE", "Straße", "ΣΊΣΥΦΟΣ", "50% _off_ it's", "\u212Aelvin"};
    QList<qint64> ids;
    for (const QString& w : words) {
        ids << db->AddKeywordForURL(w, site);
        // The keyword's text is also stored as the title, so that a title search in the results
        // sees the same text as the keyword search. The rank counts up from 1 with the words,
        // which makes the order by rank the order of adding.
        db->AddSearchResult(QueryIds(ids.back(), site, 1), QStringLiteral("http://u.example/%1").arg(ids.size()), w,
                            int(ids.size()), dbtest::Moment(5), true, 0, QString());
    }
    db->CommitDB();
    struct Search {
        const char* text;
        QStringList expected;
    };
    // Words are found by their folded letters, so "strasse" meets "STRASSE" but not "Straße". The
    // wildcard rows are chosen to fail loudly: as a LIKE pattern "st_asse" would match "STRASSE"
    // with the r in the place of the underscore, and "s%" would match any word with an s in it.
    const Search searches[] = {
        {"ünï", {"Ünïcode tools"}},
        {"ÜNÏCODE", {"Ünïcode tools"}},
        {"straße", {"Straße"}},
        {"STRASSE", {"STRASSE"}},
        {"strasse", {"STRASSE"}},
        {"STRAẞE", {"Straße"}}, // capital sharp s folds to ß
        {"σίσυφος", {"ΣΊΣΥΦΟΣ"}},
        {"%", {"50% _off_ it's"}},
        {"_OFF_", {"50% _off_ it's"}},
        {"'s", {"50% _off_ it's"}},
        {"s%", {}},
        {"st_asse", {}},
        {"' OR 1=1 --", {}},
        {"KELVIN", {"\u212Aelvin"}},
        {"elvin", {"\u212Aelvin"}},
    };
    // One query serves all the searches and only its search text changes in the loop. As
    // allResults is left alone, only rows marked as found come back, which is why the rows above
    // were added with found set to true.
    ResultsQuery q;
    q.columns = QStringLiteral("keyword,rank");
    q.urlId = site;
    q.date = dbtest::Moment(5).SQLDateTime();
    q.orderColumn = QStringLiteral("rank");
    q.direction = QStringLiteral("ASC");
    q.searchColumn = QStringLiteral("title");
    for (const Search& s : searches) {
        const QString text = QString::fromUtf8(s.text);
        QStringList found;
        QList<qint64> foundIds;
        db->GetkeywordsForURL(site, found, foundIds, text);
        EXPECT_EQ(found, s.expected) << s.text;
        QStringList read;
        db->ReadKeywordsForURL(site, text, 0, 100, [&](qint64, const QString& k, int) { read << k; });
        EXPECT_EQ(read, s.expected) << s.text;
        q.searchText = text;
        QStringList results;
        std::unique_ptr<RecordSet> rs = db->SQLSelect(db->GetSQLToDisplayResults(q));
        // The loop below goes through the pointer, so a query that failed has to end the test
        // here.
        ASSERT_TRUE(rs) << s.text;
        for (; !rs->EndOfFile(); rs->MoveNext()) {
            results << rs->Field(QStringLiteral("keyword")).StringValue();
        }
        EXPECT_EQ(results, s.expected) << s.text;
    }
    // One row for each of the six words: none of the searches, including those with quotes in
    // them, changed the table.
    EXPECT_EQ(Cli(*db, QStringLiteral("SELECT count(*) FROM checks")), QStringLiteral("6"));
    EXPECT_EQ(dbtest::Messages(), 0);
}

TEST(RankDBSites, DeletesCascadeAndAreAllOrNothing) {
    auto db = dbtest::EmptyRankDB();
    const qint64 a = db->AddURL(QStringLiteral("http://a.example/"));
    const qint64 b = db->AddURL(QStringLiteral("http://b.example/"));
    const qint64 ka = db->AddKeywordForURL(QStringLiteral("alpha"), a);
    const qint64 ka2 = db->AddKeywordForURL(QStringLiteral("alpha two"), a);
    const qint64 kb = db->AddKeywordForURL(QStringLiteral("beta"), b);
    // Website a gets two keywords and b gets one, with a single check for each keyword. The counts
    // below can then tell what a deletion took from what it had to leave.
    for (const QueryIds& q : {QueryIds(ka, a, 1), QueryIds(ka2, a, 1), QueryIds(kb, b, 1)}) {
        ASSERT_TRUE(db->AddSearchResult(q, QStringLiteral("http://x.example/"), QStringLiteral("X"), 1,
                                        dbtest::Moment(1), true, 0, QString()));
    }
    db->CommitDB();

    // Deleting a keyword removes its checks only.
    EXPECT_TRUE(db->DeleteKeywordForURL(ka2, a));
    EXPECT_EQ(Cli(*db, QStringLiteral("SELECT count(*) FROM checks WHERE keywordId=%1").arg(ka2)), QStringLiteral("0"));
    EXPECT_TRUE(db->HasKeywordBeenChecked(ka));
    EXPECT_FALSE(db->HasKeywordBeenChecked(ka2));

    // A failure in the last delete undoes the whole deletion, and only it.
    {
        // The trigger is made through a second connection, which commits it and is closed at the
        // end of the block, before the deletion needs the file. SQLite fires such a trigger once
        // for each row, so it refuses only because keyword ka still has a check to delete.
        SQLiteDatabase raw(db->DataBaseFile);
        ASSERT_TRUE(raw.Connect());
        ASSERT_TRUE(raw.Execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE DELETE ON checks BEGIN SELECT RAISE(ABORT, 'checks are locked'); END")));
        raw.Commit();
    }
    // This insert is left uncommitted on purpose. Undoing the failed deletion must not take it
    // along, so DeleteURL cannot answer a failure by rolling back the whole transaction.
    db->SQLExecute(QStringLiteral("INSERT INTO urls (url) VALUES ('pending work')"));
    // The log is emptied just before the call, so that the one message counted below can come only
    // from the failed deletion.
    Dialogs::ClearMessageLog();
    EXPECT_FALSE(db->DeleteURL(a));
    // The code still has to be there when the call returns; undoing the deletion must not reset it
    // to 0, or a caller could no longer learn why it failed.
    EXPECT_NE(db->LastErrorCode, 0);
    // Reported once, after the deletion was undone.
    ASSERT_EQ(dbtest::Messages(), 1);
    // In plain words: the trigger's text is SQLite's, for the log.
    EXPECT_FALSE(Dialogs::MessageLog().first().explanation.contains(QStringLiteral("checks are locked")));
    // Website a is back and the pending insert has survived. The helper commits before it reads,
    // so this also shows that the transaction was still usable after the failure.
    EXPECT_EQ(Cli(*db, QStringLiteral("SELECT group_concat(url) FROM urls")),
              QStringLiteral("http://a.example/,http://b.example/,pending work"));
    // One keyword and not two, because "alpha two" was deleted for good earlier in the test.
    EXPECT_EQ(Cli(*db, QStringLiteral("SELECT count(*) FROM keywords WHERE urlId=%1").arg(a)), QStringLiteral("1"));
    // While the trigger exists no check can be deleted from this file, so it has to go before the
    // same deletion is tried again.
    db->SQLExecute(QStringLiteral("DROP TRIGGER refuse"));
    db->CommitDB();

    EXPECT_TRUE(db->DeleteURL(a));
    // Each entry holds a table together with the column that names the website, so the text
    // becomes, for instance, "checks WHERE urlId=1". The rows are read without a commit from the
    // test, which shows that DeleteURL commits its own work when it succeeds.
    for (const char* table : {"urls WHERE id", "keywords WHERE urlId", "checks WHERE urlId"}) {
        EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile,
                                  QStringLiteral("SELECT count(*) FROM %1=%2").arg(QString::fromLatin1(table)).arg(a)),
                  QStringLiteral("0"))
            << table;
    }
    EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT count(*) FROM checks WHERE urlId=%1").arg(b)),
              QStringLiteral("1"));
    EXPECT_TRUE(db->DeleteURL(424242)); // nothing to delete is no failure
    // Unlike DeleteURL, this call leaves the transaction to its caller: after a rollback the check
    // is there again. Code that uses it alone must commit, or the deletion is lost.
    EXPECT_TRUE(db->DeleteChecksForKeywords(kb));
    db->RollBackDB(); // not committed by itself
    EXPECT_TRUE(db->HasKeywordBeenChecked(kb));
}

// Ids are reused: the next website added after the newest is deleted takes its
// id. A holder that took a website or keyword earlier tells the two apart by
// what the id names; every change that committed is raised once, a refused
// one not at all.
TEST(RankDBSites, AnIdTakenAgainNamesAnotherWebsiteAndEveryChangeIsRaised) {
    auto db = dbtest::EmptyRankDB();
    QStringList raised;
    // Ties the connections to this test: when the receiver goes, Qt drops them. It is declared
    // after the list it writes to and so is destroyed before it, which means that a signal raised
    // while the database closes cannot reach a list that no longer exists.
    QObject receiver;
    WebsiteChanges& changes = db->Changes();
    QObject::connect(&changes, &WebsiteChanges::WebsiteAdded, &receiver,
                     [&](qint64 id, const QString& url) { raised << QStringLiteral("added %1 %2").arg(id).arg(url); });
    QObject::connect(&changes, &WebsiteChanges::WebsiteEdited, &receiver,
                     [&](qint64 id, const QString& url) { raised << QStringLiteral("edited %1 %2").arg(id).arg(url); });
    QObject::connect(&changes, &WebsiteChanges::WebsiteDeleted, &receiver,
                     [&](qint64 id) { raised << QStringLiteral("deleted %1").arg(id); });
    QObject::connect(&changes, &WebsiteChanges::KeywordsChanged, &receiver,
                     [&](qint64 id) { raised << QStringLiteral("keywords of %1").arg(id); });
    QObject::connect(&changes, &WebsiteChanges::KeywordDeleted, &receiver, [&](qint64 keyword, qint64 id) {
        raised << QStringLiteral("keyword %1 of %2 deleted").arg(keyword).arg(id);
    });

    const qint64 alpha = db->AddURL(QStringLiteral("http://www.alpha.test/"));
    const qint64 gamma = db->AddURL(QStringLiteral("http://www.gamma.test/"));
    const qint64 shoes = db->AddKeywordForURL(QStringLiteral("cheap shoes"), gamma);
    const qint64 boots = db->AddKeywordForURL(QStringLiteral("o'neill boots"), gamma);
    // The StillIs checks need the id and the text to agree, and for a keyword the website as well.
    // The right keyword under website alpha fails, and so does a text that differs only in its
    // first capital.
    EXPECT_TRUE(db->WebsiteStillIs(gamma, QStringLiteral("http://www.gamma.test/")));
    EXPECT_TRUE(db->KeywordStillIs(shoes, gamma, QStringLiteral("cheap shoes")));
    EXPECT_FALSE(db->KeywordStillIs(shoes, alpha, QStringLiteral("cheap shoes")));
    EXPECT_FALSE(db->KeywordStillIs(shoes, gamma, QStringLiteral("Cheap shoes")));
    EXPECT_FALSE(db->WebsiteStillIs(gamma, QStringLiteral("' OR 1=1 --")));

    // An edited keyword keeps its id, so only the text tells that it changed. The edit also raises
    // KeywordsChanged for the website, which is the third of the three entries for gamma in the
    // list below.
    EXPECT_TRUE(db->EditKeyword(boots, QStringLiteral("o'neill boot")));
    EXPECT_FALSE(db->KeywordStillIs(boots, gamma, QStringLiteral("o'neill boots")));
    db->EditURL(alpha, QStringLiteral("http://www.alpha.test/landing"));
    EXPECT_FALSE(db->WebsiteStillIs(alpha, QStringLiteral("http://www.alpha.test/")));
    EXPECT_TRUE(db->WebsiteStillIs(alpha, QStringLiteral("http://www.alpha.test/landing")));

    ASSERT_TRUE(db->DeleteURL(gamma));
    EXPECT_FALSE(db->WebsiteStillIs(gamma, QStringLiteral("http://www.gamma.test/")));
    EXPECT_FALSE(db->KeywordStillIs(shoes, gamma, QStringLiteral("cheap shoes")));
    const qint64 delta = db->AddURL(QStringLiteral("http://www.delta.test/"));
    // The checks that follow mean something only if the id really was reused, so the test stops
    // here if it was not.
    ASSERT_EQ(delta, gamma) << "the newest website's id is taken again";
    EXPECT_FALSE(db->WebsiteStillIs(gamma, QStringLiteral("http://www.gamma.test/")));
    // Keyword shoes went away with website gamma, so there is nothing to delete under delta. The
    // call succeeds, yet no KeywordDeleted is raised, because that signal stands for a row that
    // really went.
    EXPECT_TRUE(db->DeleteKeywordForURL(shoes, delta)); // none such: nothing changes, and no failure

    // A change the file refuses is raised not at all.
    db->SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON urls BEGIN SELECT RAISE(ABORT, 'no'); END"));
    db->CommitDB();
    // The refusal is expected here, so message boxes are held back and the failure is read from
    // LastErrorCode.
    db->inHibitMsgBox = true;
    db->EditURL(delta, QStringLiteral("http://www.epsilon.test/"));
    EXPECT_NE(db->LastErrorCode, 0);

    // Comparing the whole list in order catches a signal that is missing, raised twice or raised
    // too much. Deleting gamma raises a single "deleted" and nothing for its two keywords, so a
    // listener has to drop the keywords of a deleted website by itself. The refused edit of delta
    // leaves no entry.
    EXPECT_EQ(raised, (QStringList{
                          QStringLiteral("added %1 http://www.alpha.test/").arg(alpha),
                          QStringLiteral("added %1 http://www.gamma.test/").arg(gamma),
                          QStringLiteral("keywords of %1").arg(gamma),
                          QStringLiteral("keywords of %1").arg(gamma),
                          QStringLiteral("keywords of %1").arg(gamma),
                          QStringLiteral("edited %1 http://www.alpha.test/landing").arg(alpha),
                          QStringLiteral("deleted %1").arg(gamma),
                          QStringLiteral("added %1 http://www.delta.test/").arg(delta),
                      }));
}

// AddSearchResult works out the comparison with the previous check while it stores a row. Its last
// argument is the date of that earlier check, and an empty one means there was none. The earlier
// row has to agree in keyword, engine, date and exact address.
TEST(RankDBChecks, PreviousRankChangeAndVisitors) {
    auto db = dbtest::EmptyRankDB();
    const QString before = dbtest::Moment(1).SQLDateTime();
    struct Case {
        const char* name;
        // the previous check's row ("" url: none)
        const char* previousUrl;
        int previousRank;
        int previousVisitors;
        // this check's row
        const char* url;
        int rank;
        bool found;
        int visitors;
        // expected lastRank, change, localSETraffic, trafficChange, lastTraffic ("-" for NULL)
        const char* expected;
    };
    // The change is the old rank minus the new one, so a rise is positive: 5 to 3 gives 2, and 3
    // to 5 gives -2. Visitors 10 then 15 give 5, but an earlier count of 0 is taken as unknown and
    // leaves NULL. An address without its final slash is another address and has no previous rank.
    // A row that is not the website's own keeps its rank change but stores no visitors, even when
    // 9 are passed.
    const Case cases[] = {
        {"moved up", "http://s.example/", 5, 0, "http://s.example/", 3, true, 0, "5|2|0|-|-"},
        {"fell", "http://s.example/", 3, 0, "http://s.example/", 5, true, 0, "3|-2|0|-|-"},
        {"other URL text", "http://s.example/", 3, 0, "http://s.example", 4, true, 0, "-|-|0|-|-"},
        {"visitors grew", "http://s.example/", 2, 10, "http://s.example/", 2, true, 15, "2|0|15|5|10"},
        {"no earlier visitors", "http://s.example/", 2, 0, "http://s.example/", 2, true, 15, "2|0|15|-|-"},
        {"top result of another site", "http://t.example/", 1, 7, "http://t.example/", 2, false, 9, "1|-1|-|-|-"},
        {"quote in the URL", "http://q.example/it's", 6, 0, "http://q.example/it's", 1, true, 0, "6|5|0|-|-"},
        {"first check", "", 0, 0, "http://s.example/", 4, true, 3, "-|-|3|-|-"},
    };
    // A fresh keyword id for each case keeps the rows of one case from being taken as the previous
    // check of the next. With eight cases the last id is 8, which the final check of the stored
    // row relies on.
    qint64 keyword = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QueryIds q(keyword, 7, 3);
        // An empty address in the table stands for no previous check; then no earlier row is added
        // and no date is passed below.
        const bool hasPrevious = *c.previousUrl != 0;
        if (hasPrevious) {
            ASSERT_TRUE(db->AddSearchResult(q, QString::fromUtf8(c.previousUrl), QStringLiteral("T"), c.previousRank,
                                            dbtest::Moment(1), c.found, c.previousVisitors, QString()));
        }
        ASSERT_TRUE(db->AddSearchResult(q, QString::fromUtf8(c.url), QStringLiteral("T"), c.rank, dbtest::Moment(2),
                                        c.found, c.visitors, hasPrevious ? before : QString()));
        // In SQL, joining text with NULL gives NULL for the whole line, so each column goes
        // through ifnull first. The dash also keeps "not known" apart from a real 0, for example
        // when the rank did not change.
        EXPECT_EQ(Cli(*db, QStringLiteral("SELECT ifnull(lastRank,'-')||'|'||ifnull(change,'-')||'|'||"
                                          "ifnull(localSETraffic,'-')||'|'||ifnull(trafficChange,'-')||'|'||"
                                          "ifnull(lastTraffic,'-') FROM checks WHERE keywordId=%1 AND dateChecked='%2'")
                               .arg(keyword)
                               .arg(dbtest::Moment(2).SQLDateTime())),
                  QString::fromLatin1(c.expected));
        ++keyword;
    }
    // The stored row as the rank check gave it.
    EXPECT_EQ(Cli(*db, QStringLiteral("SELECT urlId||'|'||keywordId||'|'||seId||'|'||found||'|'||title||'|'||"
                                      "dateChecked FROM checks ORDER BY id DESC LIMIT 1")),
              QStringLiteral("7|8|3|1|T|2012-03-02 10:15:39"));
}

// When several websites share a keyword, one query to the engine serves them all.
// HasKeywordBeenCheckedInSEForDate is therefore more than a question: if another website already
// has results for the same keyword text, engine and moment, it copies them to the asking website
// and then answers true.
TEST(RankDBChecks, CopyForAnotherWebsiteOfTheSameCheck) {
    auto db = dbtest::EmptyRankDB();
    const qint64 a = db->AddURL(QStringLiteral("http://alpha.example/"));
    const qint64 b = db->AddURL(QStringLiteral("http://beta.example/"));
    const qint64 c = db->AddURL(QStringLiteral("http://gamma.example/"));
    // The same words are stored once for each website, under three different keyword ids. Copying
    // has to look the keyword up by its text and write the id that belongs to the asking website.
    const qint64 ka = db->AddKeywordForURL(QStringLiteral("shared words"), a);
    const qint64 kb = db->AddKeywordForURL(QStringLiteral("shared words"), b);
    const qint64 kc = db->AddKeywordForURL(QStringLiteral("shared words"), c);
    const qint64 engine = 2;
    // Website b's own previous check: it was at 4.
    ASSERT_TRUE(db->AddSearchResult(QueryIds(kb, b, engine), QStringLiteral("http://beta.example/"),
                                    QStringLiteral("Beta"), 4, dbtest::Moment(1), true, 0, QString()));
    // This check: website a was queried and has three rows.
    const QueryIds qa(ka, a, engine);
    const QString prevA = QString();
    ASSERT_TRUE(db->AddSearchResult(qa, QStringLiteral("http://alpha.example/"), QStringLiteral("Alpha"), 1,
                                    dbtest::Moment(2), true, 12, prevA));
    ASSERT_TRUE(db->AddSearchResult(qa, QStringLiteral("http://beta.example/"), QStringLiteral("Beta"), 2,
                                    dbtest::Moment(2), false, 0, prevA));
    ASSERT_TRUE(db->AddSearchResult(qa, QStringLiteral("http://else.example/"), QStringLiteral("Else"), 3,
                                    dbtest::Moment(2), false, 0, prevA));

    // Another engine or moment has nothing to copy.
    EXPECT_FALSE(db->HasKeywordBeenCheckedInSEForDate(QStringLiteral("shared words"), QStringLiteral("beta.example"),
                                                      engine + 1, dbtest::Moment(2), b));
    EXPECT_FALSE(db->HasKeywordBeenCheckedInSEForDate(QStringLiteral("shared words"), QStringLiteral("beta.example"),
                                                      engine, dbtest::Moment(3), b));
    // As a pattern "%" would match "shared words" and start a copy, which would spoil the row
    // checks below. The keyword has to match exactly.
    for (const QString& s : kInjections) {
        EXPECT_FALSE(db->HasKeywordBeenCheckedInSEForDate(s, QStringLiteral("beta"), engine, dbtest::Moment(2), b));
    }

    ASSERT_TRUE(db->HasKeywordBeenCheckedInSEForDate(QStringLiteral("shared words"), QStringLiteral("beta.example"),
                                                     engine, dbtest::Moment(2), b));
    // The inner SELECT sorts by id so that group_concat joins the rows in the order they were
    // copied. The fields are keyword id, found, rank, last rank, change and visitors.
    const QString rowsOfB =
        QStringLiteral("SELECT group_concat(keywordId||':'||found||':'||rank||':'||ifnull(lastRank,'-')||':'||"
                       "ifnull(change,'-')||':'||ifnull(localSETraffic,'-'), ' ') FROM (SELECT * FROM checks WHERE "
                       "urlId=%1 AND dateChecked='%2' ORDER BY id)")
            .arg(b)
            .arg(dbtest::Moment(2).SQLDateTime());
    // b's own keyword id, b's own found flag, b's own last rank (4 → 2).
    const QString expectedB = QStringLiteral("%1:0:1:-:-:- %1:1:2:4:2:- %1:0:3:-:-:-").arg(kb);
    // All three rows are copied with their ranks, but the rest is worked out anew for b. Only the
    // beta address counts as found, and with b's own earlier rank of 4 and the new rank of 2 the
    // change is 2. The 12 visitors on alpha's row belonged to website a and are not carried over.
    EXPECT_EQ(Cli(*db, rowsOfB), expectedB);
    // Asking again copies nothing more.
    EXPECT_TRUE(db->HasKeywordBeenCheckedInSEForDate(QStringLiteral("shared words"), QStringLiteral("beta.example"),
                                                     engine, dbtest::Moment(2), b));
    EXPECT_EQ(Cli(*db, rowsOfB), expectedB);
    // A third website copies from one website only.
    ASSERT_TRUE(db->HasKeywordBeenCheckedInSEForDate(QStringLiteral("shared words"), QStringLiteral("gamma.example"),
                                                     engine, dbtest::Moment(2), c));
    // By now both a and b hold rows for this check, so copying from all holders would give 6 rows
    // instead of 3. Smallest and largest keyword id are both c's own, and the found flags add up
    // to 0 because no gamma address is among the results.
    EXPECT_EQ(Cli(*db, QStringLiteral("SELECT count(*)||':'||min(keywordId)||':'||max(keywordId)||':'||sum(found) FROM "
                                      "checks WHERE urlId=%1")
                           .arg(c)),
              QStringLiteral("3:%1:%1:0").arg(kc));
    // A website without that keyword gets nothing.
    const qint64 d = db->AddURL(QStringLiteral("http://delta.example/"));
    // The results are there to copy, but there is no keyword of this website to attach them to, so
    // the answer is false.
    EXPECT_FALSE(db->HasKeywordBeenCheckedInSEForDate(QStringLiteral("shared words"), QStringLiteral("delta"), engine,
                                                      dbtest::Moment(2), d));
    // An address without a host is logged, never shown, and matches nothing.
    const qint64 e = db->AddURL(QStringLiteral("http://epsilon.example/"));
    db->AddKeywordForURL(QStringLiteral("shared words"), e);
    Dialogs::ClearMessageLog();
    // The rows are still copied, so the answer is true; they just cannot be recognised as the
    // website's own. The sum below proves both, since a sum over no rows would be NULL and not 0.
    EXPECT_TRUE(db->HasKeywordBeenCheckedInSEForDate(QStringLiteral("shared words"), QStringLiteral("http://"), engine,
                                                     dbtest::Moment(2), e));
    EXPECT_EQ(dbtest::Messages(), 0);
    EXPECT_EQ(Cli(*db, QStringLiteral("SELECT sum(found) FROM checks WHERE urlId=%1").arg(e)), QStringLiteral("0"));
}

TEST(RankDBChecks, SiteMatchRule) {
    struct Case {
        const char* url;
        const char* pattern;
        bool ours;
    };
    const Case cases[] = {
        {"http://www.example.com/page", "example.com", true},
        {"http://www.example.com.au/", "example.com", false}, // another host
        {"http://www.example.com", "www.example.com", true},
        {"http://other.example/", "example.com", false},
        {"http://other.example/?u=example.com", "example.com", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RankDB::UrlIsOurs(QString::fromLatin1(c.url), QString::fromLatin1(c.pattern)), c.ours) << c.url;
    }
}

TEST(RankDBChecks, DatesListsAndPruning) {
    auto db = dbtest::EmptyRankDB();
    const qint64 site = db->AddURL(QStringLiteral("http://s.example/"));
    const qint64 other = db->AddURL(QStringLiteral("http://o.example/"));
    const qint64 k1 = db->AddKeywordForURL(QStringLiteral("one"), site);
    const qint64 k2 = db->AddKeywordForURL(QStringLiteral("two"), site);
    db->SQLExecute(
        QStringLiteral("INSERT INTO searchengines (id,name,url,country,parsecode) VALUES (900,'Eng A','u','C','p'),"
                       "(901,'Eng B','u','C','p')"));
    // The days are added out of order, so lists sorted by date cannot be right by accident. Each
    // day brings ten rows: eight positions for the first keyword with only position 6 being the
    // website's own, one own result at 7, and one row for the other website at 9. That makes 30
    // rows in all.
    for (int day : {3, 1, 2}) {
        for (int pos = 1; pos <= 8; ++pos) {
            db->AddSearchResult(QueryIds(k1, site, 900), QStringLiteral("http://r%1.example/").arg(pos),
                                QStringLiteral("R"), pos, dbtest::Moment(day), pos == 6, 0, QString());
        }
        db->AddSearchResult(QueryIds(k2, site, 901), QStringLiteral("http://s.example/"), QStringLiteral("S"), 7,
                            dbtest::Moment(day), true, 0, QString());
        // The rank check's own query record converts by its fields.
        struct QueuedQuery {
            qint64 keywordId, urlId, seId;
        };
        db->AddSearchResult(QueuedQuery{k2, other, 901}, QStringLiteral("http://z.example/"), QStringLiteral("Z"), 9,
                            dbtest::Moment(day), false, 0, QString());
    }
    db->CommitDB();

    const std::optional<QList<Date>> dates = db->GetAllDates(site);
    ASSERT_TRUE(dates);
    // The website has 27 rows but only three moments, so each date is listed once, and the newest
    // comes first.
    ASSERT_EQ(dates->size(), 3);
    EXPECT_EQ((*dates)[0].SQLDateTime(), dbtest::Moment(3).SQLDateTime());
    EXPECT_EQ((*dates)[2].SQLDateTime(), dbtest::Moment(1).SQLDateTime());
    EXPECT_EQ(db->GetMaxDateForUrl(site), dbtest::Moment(3).SQLDateTime());
    ASSERT_TRUE(db->GetMaxDateForUrlAsDate(site));
    EXPECT_EQ(db->GetMaxDateForUrlAsDate(site)->SQLDateTime(), dbtest::Moment(3).SQLDateTime());
    // A website never checked.
    const qint64 fresh = db->AddURL(QStringLiteral("http://fresh.example/"));
    // A website that was never checked gets a list without entries, which is still a successful
    // answer. The call for the newest date as a Date has no such value to give and returns an
    // empty optional instead, so its callers must test it before use.
    ASSERT_TRUE(db->GetAllDates(fresh));
    EXPECT_TRUE(db->GetAllDates(fresh)->isEmpty());
    EXPECT_EQ(db->GetMaxDateForUrl(fresh), QString());
    EXPECT_FALSE(db->GetMaxDateForUrlAsDate(fresh));

    const QString day2 = dbtest::Moment(2).SQLDateTime();
    // Keyword "one" has eight rows on that day and "two" has one, yet each is listed once.
    EXPECT_EQ(db->GetKeywordsForDate(day2, site).value(), (QStringList{"one", "two"}));
    EXPECT_EQ(db->GetSearchEnginesForDate(day2, site).value(), (QStringList{"Eng A", "Eng B"}));
    QStringList names;
    QList<qint64> ids;
    db->GetSearchEnginesForSite(site, names, ids);
    EXPECT_EQ(names, (QStringList{"Eng A", "Eng B"}));
    EXPECT_EQ(ids, (QList<qint64>{900, 901}));
    // A text that is not a date matches no check. Removing by it counts as success and removes
    // nothing, as the 30 rows below confirm.
    for (const QString& s : kInjections) {
        EXPECT_TRUE(db->GetKeywordsForDate(s, site).value().isEmpty());
        EXPECT_TRUE(db->RemoveAllForDate(s, site));
    }
    EXPECT_EQ(Cli(*db, QStringLiteral("SELECT count(*) FROM checks")), QStringLiteral("30"));

    // Takes the website's nine rows of that day. The outside reader sees the result without a
    // commit from the test, so the removal commits by itself.
    EXPECT_TRUE(db->RemoveAllForDate(day2, site));
    EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile,
                              QStringLiteral("SELECT count(*) FROM checks WHERE dateChecked='%1'").arg(day2)),
              QStringLiteral("1")); // the other website's row stays

    // Other websites' results beyond position 5 go; the website's own stay.
    db->RemoveTopResultsGreaterThan(5, 0); // website 0 has no rows
    // 30 rows less the 9 just removed. Limiting the call to a website without rows has taken
    // nothing away.
    EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT count(*) FROM checks")), QStringLiteral("21"));
    // With -1 the limit applies to all websites. Of the 21 rows, positions 7 and 8 go on the two
    // remaining days, and so does the other website's position 9 on three days, which leaves 14.
    // Ranks 6 and 7 survive because those rows are marked as found.
    db->RemoveTopResultsGreaterThan(5, -1);
    EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT group_concat(DISTINCT rank) FROM (SELECT rank "
                                                               "FROM checks ORDER BY rank)")),
              QStringLiteral("1,2,3,4,5,6,7"));
    EXPECT_EQ(dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT count(*) FROM checks WHERE found=1")),
              QStringLiteral("4"));
    EXPECT_EQ(dbtest::Messages(), 0);
}

TEST(RankDBChecks, ResultsQueryBindsItsValues) {
    auto db = dbtest::EmptyRankDB();
    const qint64 site = db->AddURL(QStringLiteral("http://s.example/"));
    const qint64 k1 = db->AddKeywordForURL(QStringLiteral("one"), site);
    const qint64 k2 = db->AddKeywordForURL(QStringLiteral("two"), site);
    const QStringList titles = {"50% off", "snake_case", "back\\slash", "it's plain", "plain"};
    // Even rows go to the first keyword and odd ones to the second, and ranks run from 1 to 5. The
    // last row, "plain", is the only one not marked as found, so it shows up only when all results
    // are asked for.
    for (int i = 0; i < titles.size(); ++i) {
        db->AddSearchResult(QueryIds(i % 2 ? k2 : k1, site, 1), QStringLiteral("http://s.example/%1").arg(i), titles[i],
                            i + 1, dbtest::Moment(5), i != 4, 0, QString());
    }
    db->CommitDB();
    // A query that fails gives one made-up row instead of an empty list. Tests that expect no rows
    // can then not be satisfied by a query that never ran.
    auto run = [&](const ResultsQuery& q) {
        QStringList rows;
        std::unique_ptr<RecordSet> rs = db->SQLSelect(db->GetSQLToDisplayResults(q));
        for (; rs && !rs->EndOfFile(); rs->MoveNext()) {
            rows << rs->Field(QStringLiteral("title")).StringValue();
        }
        return rs ? rows : QStringList{QStringLiteral("<failed>")};
    };
    ResultsQuery q;
    q.columns = QStringLiteral("rank,foundurl,rank,change,localSETraffic,keyword,title");
    q.urlId = site;
    q.date = dbtest::Moment(5).SQLDateTime();
    q.orderColumn = QStringLiteral("rank");
    q.direction = QStringLiteral("DESC");
    q.orderSuffix = QStringLiteral(",rank");
    // Without allResults only the four found rows come back, here from rank 4 down to rank 1.
    EXPECT_EQ(run(q), (QStringList{"it's plain", "back\\slash", "snake_case", "50% off"}));
    q.allResults = true;
    q.columns += QStringLiteral(",found");
    EXPECT_EQ(run(q).size(), 5);
    // An empty list of keyword ids means no restriction. With the second keyword alone, rows 2 and
    // 4 remain, and the list is cleared again afterwards so that the later searches see all the
    // titles.
    q.keywordIds = {k2};
    EXPECT_EQ(run(q), (QStringList{"it's plain", "snake_case"}));
    q.keywordIds.clear();

    // Typed search text is matched literally.
    q.searchColumn = QStringLiteral("title");
    struct Search {
        const char* text;
        QStringList expected;
    };
    // allResults is still on, so "PLAIN" also finds the last row, which is not marked as found.
    // The search ignores case but takes wildcards and quotes as they are typed.
    const Search searches[] = {
        {"%", {"50% off"}},
        {"_", {"snake_case"}},
        {"\\", {"back\\slash"}},
        {"' OR 1=1 --", {}},
        {"x'); DELETE FROM checks; --", {}},
        {"PLAIN", {"plain", "it's plain"}},
        {"'s", {"it's plain"}},
    };
    q.direction = QStringLiteral("asc");
    q.orderColumn = QStringLiteral("title");
    for (const Search& s : searches) {
        q.searchText = QString::fromUtf8(s.text);
        QStringList expected = s.expected;
        // The query now sorts by title ascending, while the table lists its rows freely, so the
        // expected titles are sorted to match.
        expected.sort();
        EXPECT_EQ(run(q), expected) << s.text;
    }
    q.searchText.clear();
    // A date that is not one gives nothing, whatever it holds.
    for (const QString& s : kInjections) {
        // These dates are accepted as values and simply match no row. Since a failed query would
        // have given the made-up row, an empty list proves that the query ran.
        q.date = s;
        EXPECT_TRUE(run(q).isEmpty());
    }
    q.date = dbtest::Moment(5).SQLDateTime();
    // A saved filter's condition.
    q.filterCondition = QStringLiteral("rank < 3 OR title = 'plain'");
    // Ranks 1 and 2 satisfy the first part and "plain" with rank 5 the second, so three titles
    // come back in the order of the titles.
    EXPECT_EQ(run(q), (QStringList{"50% off", "plain", "snake_case"}));
    EXPECT_EQ(Cli(*db, QStringLiteral("SELECT count(*) FROM checks")), QStringLiteral("5"));

    // Names that are not result columns, and conditions outside the filter
    // editor's grammar (also those that stay inside their parentheses), never
    // reach SQLite.
    struct Bad {
        // Each case starts from a copy of the working query and spoils one part of it, so a
        // refusal can be put down to that part alone.
        const char* what;
        std::function<void(ResultsQuery&)> spoil;
    };
    // Names and the direction become part of the statement's text and cannot be bound as values,
    // so they are held to what is known. The filter cases mark the edges of its grammar: "rank <
    // 3" was accepted above while "rank <= 2" is not, and joining by OR alone works while AND and
    // OR together do not.
    const Bad bad[] = {
        {"column", [](ResultsQuery& r) { r.columns = QStringLiteral("rank,(SELECT url FROM urls)"); }},
        {"order", [](ResultsQuery& r) { r.orderColumn = QStringLiteral("rank; DROP TABLE checks"); }},
        {"direction", [](ResultsQuery& r) { r.direction = QStringLiteral("DESC, (SELECT 1)"); }},
        {"suffix", [](ResultsQuery& r) { r.orderSuffix = QStringLiteral(",rank LIMIT 1"); }},
        {"search column",
         [](ResultsQuery& r) {
             r.searchColumn = QStringLiteral("1=1 OR title");
             r.searchText = QStringLiteral("x");
         }},
        {"filter closing its group", [](ResultsQuery& r) { r.filterCondition = QStringLiteral("1) OR (1=1"); }},
        {"filter with a second statement",
         [](ResultsQuery& r) { r.filterCondition = QStringLiteral("1; DELETE FROM checks"); }},
        {"filter with a comment", [](ResultsQuery& r) { r.filterCondition = QStringLiteral("1=1 -- and"); }},
        {"filter with a subquery",
         [](ResultsQuery& r) { r.filterCondition = QStringLiteral("rank IN (SELECT length(url) FROM urls)"); }},
        {"filter with a function",
         [](ResultsQuery& r) { r.filterCondition = QStringLiteral("randomblob(9) = title"); }},
        {"filter with another column", [](ResultsQuery& r) { r.filterCondition = QStringLiteral("urlId = 1"); }},
        {"filter with an operator the editor never writes",
         [](ResultsQuery& r) { r.filterCondition = QStringLiteral("rank <= 2"); }},
        {"filter with mixed joiners",
         [](ResultsQuery& r) { r.filterCondition = QStringLiteral("rank = 1 AND rank = 2 OR title = 'x'"); }},
    };
    db->inHibitMsgBox = true;
    for (const Bad& b : bad) {
        ResultsQuery spoilt = q;
        b.spoil(spoilt);
        // A refused query yields a statement that is marked as not valid. Passing it on is
        // allowed: SQLSelect then returns nothing and leaves an error code, so callers need only
        // the one check on the record set.
        const BoundSQL sql = db->GetSQLToDisplayResults(spoilt);
        EXPECT_FALSE(sql.IsValid()) << b.what;
        EXPECT_FALSE(db->SQLSelect(sql)) << b.what;
        EXPECT_NE(db->LastErrorCode, 0) << b.what;
    }
    EXPECT_EQ(Cli(*db, QStringLiteral("SELECT count(*) FROM checks")), QStringLiteral("5"));
}

TEST(RankDBEngines, Lookups) {
    auto db = dbtest::EmptyRankDB();
    // The 31 engines of a new file.
    EXPECT_EQ(db->GetSearchEnginesCount(), 31);
    QStringList names{QStringLiteral("kept")};
    QList<qint64> ids{0};
    // The third argument picks the country and the fourth the column to sort by. The order is
    // descending, so Yahoo comes first and ASK Jeeves last, after the entry that was already in
    // the list.
    db->GetSearchEngines(names, ids, QStringLiteral("Netherlands"), QStringLiteral("name"));
    EXPECT_EQ(names, (QStringList{"kept", "Yahoo NL", "Google NL", "Bing NL", "ASK Jeeves NL"}));
    EXPECT_EQ(ids.size(), 5);
    for (const QString& s : kInjections) {
        QStringList none;
        QList<qint64> noIds;
        db->GetSearchEngines(none, noIds, s, QStringLiteral("country"));
        EXPECT_TRUE(none.isEmpty()) << s.toStdString();
    }
    QStringList all, countries;
    QList<qint64> allIds;
    // An empty country means all engines. This overload also fills a list of countries, and in
    // descending order the United States come first.
    db->GetSearchEngines(all, allIds, countries, QString(), QStringLiteral("country"));
    EXPECT_EQ(all.size(), 31);
    EXPECT_EQ(countries.first(), QStringLiteral("United States"));
    db->inHibitMsgBox = true;
    QStringList refused;
    QList<qint64> refusedIds;
    // The sort column is part of the statement's text, so a name that is not a known column is
    // refused before anything is read, and the lists stay empty.
    db->GetSearchEngines(refused, refusedIds, QString(), QStringLiteral("country; DROP TABLE urls"));
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_NE(db->LastErrorCode, 0);
    db->inHibitMsgBox = false;

    const qint64 bing = db->GetSearchEngineIDForName(QStringLiteral("Bing NL"));
    EXPECT_EQ(db->GetSearchEngineNameForId(bing), QStringLiteral("Bing NL"));
    EXPECT_TRUE(db->GetSEURLForId(bing).contains(QStringLiteral("market=nl-NL")));
    EXPECT_EQ(db->GetSEURLForId(9999), QString());
    EXPECT_EQ(db->GetSearchEngineNameForId(9999), QString());
    // The parser's lookup reports nothing and keeps the last error code.
    db->inHibitMsgBox = true;
    // Fails on purpose to leave an error code behind. The two lookups that follow, one that
    // succeeds and one for an unknown id, must leave that code as it is, so a caller can still
    // read the earlier failure after them.
    db->SQLExecute(QStringLiteral("SELECT * FROM nowhere"));
    const int code = db->LastErrorCode;
    EXPECT_FALSE(db->GetRegExForSeID(bing).isEmpty());
    EXPECT_EQ(db->GetRegExForSeID(9999), QString());
    EXPECT_EQ(db->LastErrorCode, code);
    db->inHibitMsgBox = false;

    // Three engines in two countries.
    db->SQLExecute(QStringLiteral("DELETE FROM searchengines"));
    db->SQLExecute(QStringLiteral("INSERT INTO searchengines (name,url,country,parsecode) VALUES "
                                  "('One','u','Alpha','p'),('Two','u','Beta','p'),('Three','u','Alpha','p')"));
    QStringList c2;
    QList<qint64> i2{77};
    // The two lists do not run in parallel. Each country is named once, in descending order, but
    // there is an id for each engine: three added to the one preset gives 4. An index into the
    // countries must therefore not be used for the ids.
    db->GetSearchEngineCountries(c2, i2);
    EXPECT_EQ(c2, (QStringList{"Beta", "Alpha"}));
    EXPECT_EQ(i2.size(), 4);
    EXPECT_EQ(db->GetSearchEnginesCount(), 3);
    db->SQLExecute(QStringLiteral("DELETE FROM searchengines"));
    EXPECT_EQ(db->GetSearchEnginesCount(), 0);
}

TEST(RankDBTraffic, VisitorCountsAndProfiles) {
    auto db = dbtest::EmptyRankDB();
    const qint64 seven = db->AddURL(QStringLiteral("http://seven.example/"));
    const qint64 eight = db->AddURL(QStringLiteral("http://eight.example/"));
    const qint64 a = db->AddKeywordForURL(QStringLiteral("mac seo"), seven);
    const qint64 b = db->AddKeywordForURL(QStringLiteral("mac seo"), seven);
    const qint64 c = db->AddKeywordForURL(QStringLiteral("Mac SEO"), seven);
    const qint64 d = db->AddKeywordForURL(QStringLiteral("mac seo"), eight);
    EXPECT_EQ(db->GetTrafficForKeyword(a), 0);
    // Counts are set by exact keyword text within one website. Both rows named "mac seo" in the
    // first website get 125, while "Mac SEO" and the same words under the other website keep 0.
    EXPECT_TRUE(db->updateKeywordVisitorCountforKeywordandURLid(QStringLiteral("mac seo"), seven, 125));
    // No keyword has this text, and an update that touches no row still counts as success.
    EXPECT_TRUE(db->updateKeywordVisitorCountforKeywordandURLid(QStringLiteral("' OR 1=1 --"), seven, 9));
    EXPECT_TRUE(db->updateKeywordVisitorCountforKeywordid(d, 3));
    db->CommitDB();
    struct Expect {
        qint64 id;
        int traffic;
    };
    for (const Expect& e : {Expect{a, 125}, Expect{b, 125}, Expect{c, 0}, Expect{d, 3}}) {
        EXPECT_EQ(db->GetTrafficForKeyword(e.id), e.traffic) << e.id;
    }
    // Checks the stored type as well as the value. SQLite can keep text in a column, and it sorts
    // any text after any number, so a count written as text would end up in the wrong place.
    EXPECT_EQ(
        dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("SELECT typeof(traffic) FROM keywords WHERE id=%1").arg(a)),
        QStringLiteral("integer"));

    // Empty stands for three cases alike: nothing set yet, another website that has none, and an
    // unknown id. Callers cannot tell them apart by this value.
    EXPECT_EQ(db->GetgaTableIdForURLId(seven), QString());
    EXPECT_TRUE(db->SetgaTableIdForURLId(seven, QStringLiteral("ga:12'34")));
    EXPECT_EQ(db->GetgaTableIdForURLId(seven), QStringLiteral("ga:12'34"));
    EXPECT_EQ(db->GetgaTableIdForURLId(eight), QString());
    EXPECT_EQ(db->GetgaTableIdForURLId(999), QString());
}

// The queries the rank check and the result views run most use the indexes.
TEST(RankDBIndexes, HotQueriesUseThem) {
    auto db = dbtest::OpenRankDB();
    db->CommitDB();
    struct Plan {
        const char* query;
        const char* index;
    };
    // The statements are written out here and not taken from RankDB, so when a query or an index
    // changes there, this table has to follow by hand. "checks_urlId_" is only the start of a
    // name, which lets SQLite pick any index that begins with the website's id.
    const Plan plans[] = {
        {"SELECT rank,localSETraffic FROM checks WHERE keywordid=1 AND seid=2 AND dateChecked='x' AND foundurl ='y' "
         "LIMIT 1",
         "checks_keywordId_seId_dateChecked"},
        {"SELECT DISTINCT dateChecked FROM checks WHERE urlId=1 ORDER BY dateChecked DESC", "checks_urlId_dateChecked"},
        {"SELECT Max(dateChecked) FROM checks WHERE urlId=1", "checks_urlId_dateChecked"},
        {"SELECT foundurl,rank,change,localSETraffic,keyword,title FROM checks JOIN searchengines ON "
         "checks.seId=searchengines.id JOIN keywords ON checks.keywordId=keywords.id WHERE checks.urlId=1 AND Found=1 "
         "AND dateChecked=datetime('2012-03-01 10:00:00') ORDER BY name ASC,rank",
         "checks_urlId_dateChecked"},
        {"DELETE FROM checks WHERE urlid=1", "checks_urlId_"},
        {"DELETE FROM checks WHERE keywordId=1", "checks_keywordId_seId_dateChecked"},
        {"SELECT id,keyword FROM keywords WHERE urlid=1", "keywords_urlId"},
    };
    for (const Plan& p : plans) {
        // EXPLAIN QUERY PLAN describes how SQLite would run a statement without running it, so the
        // two DELETE entries remove nothing.
        const QString plan =
            dbtest::Sqlite3(db->DataBaseFile, QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(p.query));
        EXPECT_TRUE(plan.contains(QString::fromLatin1(p.index))) << p.query << "\n" << plan.toStdString();
        // SCAN means that SQLite walks through the whole of the table or index, where SEARCH goes
        // straight to the matching rows. With a long history of checks that is the difference that
        // counts, so a scan is refused even if an index is named beside it.
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN checks"))) << p.query << "\n" << plan.toStdString();
    }
}

TEST(DBGlobals, ResultColumns) {
    // Before SetColumns has run, the tables are empty and a lookup gives an empty text. This holds
    // only as long as nothing earlier in the same process has filled them.
    EXPECT_EQ(DBGlobals::GetDBColumnForHeader(QStringLiteral("Search Engine")), QString());
    // Called twice to show that filling the tables again does not double them: 10 columns and not
    // 20.
    DBGlobals::SetColumns();
    DBGlobals::SetColumns();
    EXPECT_EQ(DBGlobals::DBColumns().size(), 10);
    EXPECT_EQ(DBGlobals::HeaderColumns().size(), 10);
    struct Pair {
        const char* heading;
        const char* column;
    };
    for (const Pair& p : {Pair{"Search Engine", "name"}, Pair{"Visitors", "localSETraffic"},
                          Pair{"Last Visitors", "lastTraffic"}, Pair{"Keyword", "keyword"}}) {
        EXPECT_EQ(DBGlobals::GetDBColumnForHeader(QString::fromLatin1(p.heading)), QString::fromLatin1(p.column));
        EXPECT_EQ(DBGlobals::GetHeaderForDBColumn(QString::fromLatin1(p.column)), QString::fromLatin1(p.heading));
    }
    // A real column of the checks table that is not offered as a result column is unknown in both
    // directions.
    EXPECT_EQ(DBGlobals::GetDBColumnForHeader(QStringLiteral("dateChecked")), QString());
    EXPECT_EQ(DBGlobals::GetHeaderForDBColumn(QStringLiteral("dateChecked")), QString());
}

TEST(DBGlobals, SharedHandleWritesAndClosesWhenReleased) {
    cDB::SetApplicationVersion(QStringLiteral("2.2"));
    auto db = std::make_unique<RankDB>();
    // Kept only to compare addresses. SetMyDB takes over the ownership, so this pointer must not
    // be used once the shared handle has been released.
    RankDB* raw = db.get();
    DBGlobals::SetMyDB(std::move(db));
    EXPECT_EQ(DBGlobals::MyDB(), raw);
    DBGlobals::MyDB()->NewDB(QStringLiteral("Ostrelle"), dbtest::Folder());
    const qint64 id = DBGlobals::MyDB()->AddURL(QStringLiteral("http://shared.example/"));
    EXPECT_GT(id, 0);
    // Releasing the handle destroys the database and closes its file. The test never commits the
    // new address itself, yet it has to be in the file afterwards.
    DBGlobals::SetMyDB(nullptr);
    EXPECT_EQ(DBGlobals::MyDB(), nullptr);
    // The path is worked out from the name, because there is no database object left to ask for
    // it.
    EXPECT_EQ(dbtest::Sqlite3(dbtest::PathOf(QStringLiteral("Ostrelle")),
                              QStringLiteral("SELECT url FROM urls WHERE id=%1").arg(id)),
              QStringLiteral("http://shared.example/"));
}

// A refused query reaches the user through the database's error message; with
// a translation installed, the message is shown in the user's language, the
// refused name filled in.
TEST(RankDBResults, ARefusedQueryIsToldInTheUsersLanguage) {
    auto db = dbtest::EmptyRankDB();
    ResultsQuery q;
    q.columns = QStringLiteral("keyword,rank");
    q.urlId = db->AddURL(QStringLiteral("http://s.example/"));
    q.date = dbtest::Moment(5).SQLDateTime();
    q.orderColumn = QStringLiteral("rank; DROP TABLE checks");
    // Translations are found by the name of the message's constant, and %1 marks where the refused
    // column goes. The text for the error code is translated too, so that the last check would
    // notice if that line slipped into what the user sees.
    Localization::InstallTranslations(QString(),
                                      {{QStringLiteral("RankDB.kResultsCannotBeSorted"),
                                        QStringLiteral("Die Ergebnisse lassen sich nicht nach „%1“ ordnen.")},
                                       {QStringLiteral("cDB.kErrorCode"), QStringLiteral("Fehler %1: %2")}});
    // Translations apply to the whole process. The guard removes them even when an ASSERT leaves
    // the test early, so that tests that run later do not get German messages.
    const auto untranslate = qScopeGuard([] { Localization::ClearTranslations(); });
    Dialogs::ClearMessageLog();
    EXPECT_FALSE(db->SQLSelect(db->GetSQLToDisplayResults(q)));
    // The single message covers building the statement and running it together: the refusal is
    // told once, not by both steps. It also has to stop the test here, because reading the first
    // entry of an empty log is not allowed.
    ASSERT_EQ(dbtest::Messages(), 1);
    const QString told = QStringLiteral("Die Ergebnisse lassen sich nicht nach „rank; DROP TABLE checks“ ordnen.");
    // The reason alone: SQLite's code and the statement are for the log.
    EXPECT_EQ(Dialogs::MessageLog().first().explanation, told);
}
