// The condition text of saved filters: what the editor writes, how it reads
// back, which stored texts are refused, and what SQLite makes of the texts.

#include "db/FilterCondition.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace FilterCondition;

namespace {

// Sets up the criteria that the tables below write, read back or compare. With all set the rows
// are joined by AND, otherwise by OR; a single row gives the same text either way.
Criteria Rows(bool all, QList<Criterion> rows) {
    Criteria c;
    c.all = all;
    c.rows = std::move(rows);
    return c;
}

} // namespace

// Pins the text down to the two blanks between column and operator, because Parse and Agrees tell
// the editor's own texts from others by that spelling. Text values are quoted with inner quotes
// doubled, so O'Brien's becomes 'O''Brien''s', while numbers stand bare. The ESCAPE clause comes
// with a LIKE value that holds a wildcard; an equality with 50% goes without it, since = knows no
// wildcards.
TEST(FilterConditionWrite, TheEditorsFormsGapsQuotesAndJoiners) {
    struct Case {
        Criteria in;
        const char* text;
    } cases[] = {
        {Rows(false, {{"keyword", kTextEqual, "seo"}}), "keyword  = 'seo'"},
        {Rows(false, {{"keyword", kTextNotEqual, "seo"}}), "keyword  != 'seo'"},
        {Rows(false, {{"title", kTextContains, "seo"}}), "title  LIKE '%seo%'"},
        {Rows(false, {{"title", kTextNotContains, "seo"}}), "title  NOT LIKE '%seo%'"},
        {Rows(false, {{"foundurl", kTextBeginsWith, "http"}}), "foundurl  LIKE 'http%'"},
        {Rows(false, {{"name", kTextEndsWith, "US"}}), "name  LIKE '%US'"},
        {Rows(false, {{"rank", kNumberEqual, "5"}}), "rank  = 5"},
        {Rows(false, {{"change", kNumberGreater, "0"}}), "change  > 0"},
        {Rows(false, {{"rank", kNumberLess, "5"}}), "rank  < 5"},
        {Rows(false, {{"trafficChange", kNumberLess, "-3"}}), "trafficChange  < -3"},
        // Headings map to the column table's spelling whatever the case given.
        {Rows(false, {{"LASTRANK", kNumberEqual, "1"}}), "lastRank  = 1"},
        {Rows(false, {{"keyword", kTextEqual, "O'Brien's"}}), "keyword  = 'O''Brien''s'"},
        {Rows(false, {{"keyword", kTextEqual, "   "}}), "keyword  = '   '"},
        {Rows(false, {{"keyword", kTextEqual, QStringLiteral("a") + QChar(0) + "b"}}), "keyword  = 'ab'"},
        // Wildcard characters in a LIKE value are matched as themselves.
        {Rows(false, {{"title", kTextContains, "50%"}}), "title  LIKE '%50\\%%' ESCAPE '\\'"},
        {Rows(false, {{"title", kTextBeginsWith, "a_b\\c"}}), "title  LIKE 'a\\_b\\\\c%' ESCAPE '\\'"},
        {Rows(false, {{"title", kTextEqual, "50%"}}), "title  = '50%'"},
        {Rows(false, {{"change", kNumberLess, "6"}, {"change", kNumberGreater, "0"}}), "change  < 6 OR change  > 0"},
        {Rows(true, {{"change", kNumberLess, "6"}, {"change", kNumberGreater, "0"}}), "change  < 6 AND change  > 0"},
        {Rows(false, {{"rank", kNumberLess, "6"}, {"keyword", kTextEqual, "x"}}), "rank  < 6 OR keyword  = 'x'"},
        // Empty rows take no part and leave no joiner behind.
        {Rows(true, {{"rank", kNumberLess, ""}, {"keyword", kTextEqual, "x"}, {"title", kTextEqual, ""}}),
         "keyword  = 'x'"},
        {Rows(true, {{"rank", kNumberLess, ""}}), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Write(c.in), QString::fromUtf8(c.text)) << c.text;
    }
}

// A value is judged by its characters: an optional sign, then one to eighteen plain digits. The
// nineteen digits of the last case would still fit a 64-bit integer, so it is the length that
// refuses them, not an overflow. The full-width digit is listed because a Unicode-aware test such
// as QChar::isDigit would accept it.
TEST(FilterConditionWrite, NumberValuesMustBeWholeNumbers) {
    struct Case {
        const char* value;
        bool ok;
    } cases[] = {{"5", true},
                 {"-12", true},
                 {"+3", true},
                 {"007", true},
                 {"", false},
                 {"-", false},
                 {"5.5", false},
                 {"5 ", false},
                 {" 5", false},
                 {"1e3", false},
                 {"5;", false},
                 {"１", false},
                 {"123456789012345678", true},
                 {"1234567890123456789", false}};
    for (const Case& c : cases) {
        const QString v = QString::fromUtf8(c.value);
        // IsNumberValue and Write have to agree: a value the first refuses makes its row count as
        // empty, so a lone row writes no text at all.
        EXPECT_EQ(IsNumberValue(v), c.ok) << c.value;
        // A value that is not a number never reaches the text.
        EXPECT_EQ(Write(Rows(false, {{"rank", kNumberEqual, v}})).isEmpty(), !c.ok) << c.value;
    }
}

// Write and Parse have to be each other's inverse, or a filter opened in the editor and stored
// again would change its meaning. Both joiners and the six text operators are run over the same
// awkward values.
TEST(FilterConditionRead, EveryWrittenRowReadsBackExactly) {
    // Values that look like syntax to a careless reader: quotes, joiners, operators, comments,
    // closing brackets, wildcards, and a trailing backslash that would swallow the closing
    // wildcard if it were not escaped. A reader that split the text at " OR " before looking at
    // quotes would fail on "red OR blue".
    const QStringList values = {"seo",         "O'Brien",    "''",          "a; DROP TABLE checks; --",
                                "x') OR (1=1", "/* note */", "red OR blue", "red AND blue",
                                "a = b",       "=",          "!= x",        "%",
                                "%x",          "x%",         "%x%",         "a_b",
                                "C:\\dir\\",   "\\%",        " spaced ",    "Größe ümlaut 日本",
                                "ESCAPE '\\'", "LIKE",       "\t"};
    const QStringList textColumns = {"keyword", "foundurl", "title", "name"};
    for (const QString& value : values) {
        // Relies on the text operators being numbered without gaps. The remainders spread the
        // columns and operators: op 4 takes textColumns[0], keyword, for the first row and
        // operator 0 for the third, so two different operators meet in one text. The number row
        // between them checks that reading goes on correctly after a quoted value.
        for (int op = kTextEqual; op <= kTextEndsWith; ++op) {
            for (bool all : {false, true}) {
                const Criteria in = Rows(
                    all,
                    {{textColumns[op % 4], op, value}, {"rank", kNumberGreater, "-2"}, {"title", (op + 2) % 6, value}});
                const QString text = Write(in);
                const ParseResult r = Parse(text);
                // Stops here on a refusal, since the criteria of a text that was not read say
                // nothing.
                ASSERT_TRUE(r.ok) << text.toStdString() << ": " << r.error.toStdString();
                EXPECT_TRUE(r.exact) << text.toStdString();
                EXPECT_EQ(r.criteria, in) << text.toStdString();
            }
        }
    }
}

// Reading is more lenient than writing: ok says that the rows could be read, exact that writing
// them again gives the same text. "rank=5" reads as the row rank = 5 but would be written "rank  =
// 5", so it is ok and not exact. An ESCAPE clause that the value does not need loses exactness in
// the same way.
TEST(FilterConditionRead, StoredDefaultsAndOlderTexts) {
    struct Case {
        const char* text;
        Criteria rows;
        bool exact;
    } cases[] = {
        {"rank  < 5", Rows(false, {{"rank", kNumberLess, "5"}}), true},
        {"name  LIKE '%US'", Rows(false, {{"name", kTextEndsWith, "US"}}), true},
        {"foundurl  LIKE 'http%'", Rows(false, {{"foundurl", kTextBeginsWith, "http"}}), true},
        {"change < 6 AND change > 0", Rows(true, {{"change", kNumberLess, "6"}, {"change", kNumberGreater, "0"}}),
         false},
        // Written by hand: no blanks, other letter case.
        {"rank=5", Rows(false, {{"rank", kNumberEqual, "5"}}), false},
        {"Keyword like '%seo%' or RANK<3", Rows(false, {{"keyword", kTextContains, "seo"}, {"rank", kNumberLess, "3"}}),
         false},
        // Older texts used "%" and "_" inside a value as wildcards; they are
        // read as plain characters and flagged, so they are never rewritten.
        {"title  LIKE '%a%b%'", Rows(false, {{"title", kTextContains, "a%b"}}), false},
        {"title  LIKE '%a_b'", Rows(false, {{"title", kTextEndsWith, "a_b"}}), false},
        {"title  LIKE '%C:\\x%'", Rows(false, {{"title", kTextContains, "C:\\x"}}), false},
        {"title  LIKE '%seo%' ESCAPE '\\'", Rows(false, {{"title", kTextContains, "seo"}}), false},
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(r.ok) << c.text << ": " << r.error.toStdString();
        EXPECT_EQ(r.criteria, c.rows) << c.text;
        EXPECT_EQ(r.exact, c.exact) << c.text;
    }
}

// Agrees has to do more than compare Write's result with the text. Rows with an empty value or
// with "5; --" as a number write nothing, which equals the empty text, and still must not agree.
// Rows are also refused for an operator outside their column's list, even where the text itself is
// a good one.
TEST(FilterConditionRead, StoredRowsStandForTheirTextOnlyWhenTheyWriteIt) {
    struct Case {
        Criteria rows;
        const char* text;
        bool agrees;
    } cases[] = {
        {Rows(false, {{"rank", kNumberLess, "5"}}), "rank  < 5", true},
        {Rows(true, {{"rank", kNumberLess, "5"}}), "rank  < 5", true}, // "All" of one row
        {Rows(true, {{"keyword", kTextEqual, ""}, {"title", kTextNotEqual, "a"}}), "title  != 'a'", true},
        {Rows(false, {{"RANK", kNumberLess, "5"}}), "rank  < 5", true}, // letter case of the name
        {Rows(false, {{"title", kTextContains, "50%"}}), "title  LIKE '%50\\%%' ESCAPE '\\'", true},
        {Rows(false, {{"keyword", kTextEqual, "O'Brien"}}), "keyword  = 'O''Brien'", true},
        // Rows and text that part ways: the text wins.
        {Rows(false, {{"rank", kNumberLess, "5"}}), "rank  < 9", false},
        {Rows(false, {{"rank", kNumberLess, "5"}}), "rank < 5", false}, // other blanks
        {Rows(false, {{"rank", kNumberLess, "5"}, {"rank", kNumberGreater, "1"}}), "rank  < 5 AND rank  > 1", false},
        {Rows(false, {{"title", kTextContains, "a%b"}}), "title  LIKE '%a%b%'", false}, // older wildcard text
        // Rows the editor cannot show.
        {Rows(false, {{"rank", 3, "5"}}), "rank  = 5", false},     // operator past the number list
        {Rows(false, {{"title", 6, "x"}}), "title  = 'x'", false}, // past the text list
        {Rows(false, {{"rank", -1, "5"}}), "rank  = 5", false},
        {Rows(false, {{"clicks", kTextEqual, "x"}}), "", false},     // not a result column
        {Rows(false, {{"rank", kNumberEqual, "5; --"}}), "", false}, // not a number
        {Rows(false, {{"keyword", kTextEqual, ""}}), "", false},     // nothing to run
        {Rows(false, {}), "", false},
        // Rows can never vouch for a text outside the grammar.
        {Rows(false, {{"keyword", kTextEqual, "a"}}), "keyword  = 'a' OR 1=1", false},
        {Rows(false, {{"keyword", kTextEqual, "a' OR 1=1 --"}}), "keyword  = 'a' OR 1=1 --'", false},
    };
    for (const Case& c : cases) {
        // The last case shows why the comparison is with the written text: the quote inside the
        // value would be written doubled, so the text holding it single is not the one these rows
        // stand for.
        EXPECT_EQ(Agrees(c.rows, QString::fromUtf8(c.text)), c.agrees) << c.text;
    }
}

// Much of this is good SQL and refused all the same, because the grammar holds just what the
// editor's rows can express. AND and OR cannot be mixed, as one flag joins all rows; numbers know
// =, < and >, so "rank != 5" fails; and there is no operator for "does not begin with". The
// bracket cases would close the parentheses that a query puts around the condition.
TEST(FilterConditionRead, TextsOutsideTheGrammarAreRefused) {
    const char* const texts[] = {
        "",
        "   ",
        "1=1) OR (1=1",
        "rank < 5) OR (1=1",
        "rank < 5; DROP TABLE checks",
        "rank < 5 ; ",
        "ATTACH DATABASE '/tmp/x.db' AS x",
        "rank < 5 -- rest",
        "rank < 5 /* rest */",
        "keyword = 'a' OR 1=1",
        "keyword = 'a' OR rank < 1 AND rank > 0",
        "(rank < 5)",
        "rank < abs(5)",
        "rank < 5.5",
        "rank < 5e3",
        "rank < 99999999999999999999",
        "rank < '5'",
        "rank != 5",
        "rank <= 5",
        "rank <> 5",
        "rank == 5",
        "rank < rank",
        "rank < 5 OR",
        "OR rank < 5",
        "rank < 5 rank < 6",
        "keyword = 'unterminated",
        "keyword = 'a'||'b'",
        "keyword = x'41'",
        "keyword = \"a\"",
        "keyword > 'a'",
        "keyword = 5",
        "keyword LIKE 'abc'",
        "keyword LIKE '%'",
        "keyword LIKE '%%'",
        "keyword NOT LIKE 'a%'",
        "keyword LIKE '%a%' ESCAPE '!'",
        "keyword LIKE '%a\\b%' ESCAPE '\\'",
        "keyword LIKE '%a\\' ESCAPE '\\'",
        "keyword LIKE '%a%' COLLATE NOCASE",
        "keyword IS NOT NULL",
        "keyword IN ('a')",
        "checks.rank < 5",
        "urlId = 5",
        "password = 'x'",
        "sqlite_master = 'x'",
        "rank < 5 AND (SELECT 1)",
        "rank\u00a0< 5",
    };
    for (const char* text : texts) {
        const Result<void> valid = IsValid(QString::fromUtf8(text));
        EXPECT_FALSE(valid.ok()) << text;
        // A refusal has to carry a message too. The ok() test comes first so that failure() is not
        // asked of a result that has none.
        EXPECT_FALSE(valid.ok() || valid.failure().message.isEmpty()) << text;
    }
    // Put together by appending, because a C string in the table above would end at the zero
    // character. Write drops that character from a value, whereas reading refuses the whole text.
    QString nul = QStringLiteral("keyword = 'a");
    nul += QChar(0);
    nul += QStringLiteral("'");
    EXPECT_FALSE(IsValid(nul));
    // Each piece is within the grammar, so it is the size that is refused: 20000 times 12
    // characters and a last 8, 240008 in all.
    EXPECT_FALSE(IsValid(QStringLiteral("rank < 5 OR ").repeated(20000) + QStringLiteral("rank < 5")));
}

// What SQLite itself makes of the texts: one statement, and the rows that a
// user of the editor means.
TEST(FilterConditionSQLite, WrittenTextsMatchWhatTheUserMeant) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // An ASSERT inside a lambda returns from the lambda alone, so after a failed statement the
    // test itself goes on.
    auto exec = [&](const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
    exec("CREATE TABLE r(keyword TEXT, foundurl TEXT, title TEXT, rank INTEGER, lastRank INTEGER, change INTEGER, "
         "name TEXT, localSETraffic INTEGER, trafficChange INTEGER, lastTraffic INTEGER)");
    // Chosen in pairs that differ just where a wildcard would match: an unescaped "50%" would find
    // "500 off" too, and an unescaped "a_b" would find "axb".
    const char* const titles[] = {"50% off", "500 off", "a_b",    "axb",   "O'Brien",
                                  "C:\\dir", "%start",  "xstart", "Nobody"};
    // The bound has to follow the number of titles. Ranks run from 1 to 9 in the order of the
    // list, so "50% off" has rank 1 and "Nobody" rank 9.
    for (int i = 0; i < 9; ++i) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO r(title, rank) VALUES (?, ?)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, titles[i], -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, i + 1);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    // Wraps the condition in parentheses after another term, so an OR inside it stays inside, and
    // orders by rank so that the joined titles can be compared as one string.
    auto matches = [&](const QString& condition) {
        const QByteArray sql = ("SELECT title FROM r WHERE 1 AND (" + condition + ") ORDER BY rank").toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, &tail), SQLITE_OK) << sql.constData();
        // SQLite prepares the first statement and points tail at what follows it. An empty tail
        // proves that the whole text was one statement, with nothing after a semicolon.
        EXPECT_STREQ(tail, "") << sql.constData();
        QStringList got;
        // The statement is null if preparing failed; the loop is then skipped, finalizing null
        // does nothing, and the answer is an empty string.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            got << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        return got.join(QLatin1Char('|'));
    };
    struct Case {
        Criteria rows;
        const char* titles;
    } cases[] = {
        {Rows(false, {{"title", kTextContains, "50%"}}), "50% off"},
        {Rows(false, {{"title", kTextContains, "a_b"}}), "a_b"},
        {Rows(false, {{"title", kTextNotContains, "_"}}), "50% off|500 off|axb|O'Brien|C:\\dir|%start|xstart|Nobody"},
        {Rows(false, {{"title", kTextBeginsWith, "%s"}}), "%start"},
        {Rows(false, {{"title", kTextEndsWith, "\\dir"}}), "C:\\dir"},
        {Rows(false, {{"title", kTextEqual, "O'Brien"}}), "O'Brien"},
        {Rows(false, {{"title", kTextEqual, "x') OR ('1'='1"}}), ""},
        {Rows(false, {{"title", kTextContains, "off"}, {"rank", kNumberGreater, "8"}}), "50% off|500 off|Nobody"},
        {Rows(true, {{"title", kTextContains, "off"}, {"rank", kNumberGreater, "1"}}), "500 off"},
        {Rows(true, {{"title", kTextContains, "'; DROP TABLE r; --"}}), ""},
    };
    for (const Case& c : cases) {
        const QString text = Write(c.rows);
        // Whatever Write produces must also pass the check that refuses foreign texts, or the
        // editor could store a filter that is then turned down.
        ASSERT_TRUE(IsValid(text)) << text.toStdString();
        // With "off" or rank > 8, ranks 1 and 2 match by title and rank 9 by number; with "off"
        // and rank > 1, rank 2 alone is left.
        EXPECT_EQ(matches(text), QString::fromUtf8(c.titles)) << text.toStdString();
    }
    // The condition 1 lets all nine rows through, and nine titles are joined by eight bars.
    EXPECT_EQ(matches(QStringLiteral("1")).count(QLatin1Char('|')), 8) << "the table survived";
    sqlite3_close(db);
}
