// Companion files that only look like the companion's, or are no database at
// all: cut short, a keyword table or a column missing, a view over a table
// that is gone, a garbled header, not SQLite, empty, a folder. Every road a
// failure takes to the user (the reports, the connection's reason, the
// listings' and the import's answers) says what was read and what it lacks in
// plain words, never SQLite's.

#include "CompanionFixtures.h"
#include "companions/DomainListing.h"
#include "companions/NamescoutDB.h"
#include "companions/TermquarryDB.h"
#include "db/KeywordStore.h"
#include "runtime/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <sqlite3.h>

using namespace companiontest;

namespace {

// Whether the text holds SQLite's own words: a code's text (sqlite3_errstr)
// or one of the longer messages SQLite builds.
bool HoldsSQLiteWords(const QString& text) {
    // Built on the first call and kept for later ones, since the static is initialised by the
    // lambda once.
    static const QStringList words = [] {
        QStringList w{"no such table", "no such column",         "malformed",      "syntax error", "not authorized",
                      "near \"",       "file is not a database", "unable to open", "Error:",       "sqlite_"};
        // SQLite's primary error codes lie between 1 and SQLITE_WARNING. The loop starts past 0,
        // whose text is that of success.
        for (int code = 1; code <= SQLITE_WARNING; ++code) {
            const QString s = QString::fromUtf8(sqlite3_errstr(code));
            // A number without a text of its own answers "unknown error", which would put the same
            // general phrase in the list again and again.
            if (!s.startsWith(QLatin1String("unknown"))) {
                w << s;
            }
        }
        return w;
    }();
    // A phrase found inside the text is enough, in any case of letters. Some of SQLite's texts are
    // one ordinary word, such as "interrupted", so a plain message that uses that word is flagged
    // too.
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& w) { return text.contains(w, Qt::CaseInsensitive); });
}

// Everything a read told the user: the messages shown and the reasons answered.
struct Told {
    QStringList texts;
    void Take(const QString& text) {
        // An empty text counts as nothing told. A case whose answers are all empty leaves `texts`
        // empty, which Check reports as a failure.
        if (!text.isEmpty()) {
            texts << text;
        }
    }
    void TakeMessages() {
        // The message and its explanation become separate entries, because Check looks for the
        // reason as a whole entry and not as part of one.
        for (const Dialogs::MessageRequest& m : Dialogs::MessageLog()) {
            Take(m.message);
            Take(m.explanation);
        }
        // Emptied once taken, so that a message is not counted again by a later call.
        Dialogs::ClearMessageLog();
    }
    // Takes the messages, then: something was told, `why` among it, no
    // SQLite words in any of it, and "damaged" only for a damaged file.
    void Check(const QString& why);
};

// Replaces the file at the data folder's relative path by `bytes` (or by a
// folder when bytes is empty and `folder` is set).
QString Plant(const QString& relative, const QByteArray& bytes, bool folder = false) {
    const QString path = QDir(DataHome()).filePath(relative);
    // The path may hold a folder or a file from an earlier case. Each of the two calls removes one
    // kind and does nothing to the other, so both are needed.
    QDir(path).removeRecursively();
    QFile::remove(path);
    // Opening a file for writing does not create its parent folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // With `folder` set the bytes are not looked at.
    if (folder) {
        QDir().mkpath(path);
        return path;
    }
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // Empty bytes leave a file of zero length. The file is closed when `f` goes out of scope, so
    // the caller gets the path of a finished file.
    f.write(bytes);
    return path;
}

// Returns the file's content with its first 16 bytes, where SQLite keeps the string that marks its
// format, overwritten by 'x'. The pages behind it stay as they were, and the file itself is not
// written: the caller plants the result.
QByteArray Garbled(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    bytes.replace(0, 16, QByteArray(16, 'x'));
    return bytes;
}

// A file made by the script, then cut to its first page.
QString CutShort(const QString& relative, const QString& script) {
    const QString path = MakeFile(relative, script);
    // The header survives, so the file still passes for a database, while the pages its tables
    // continue on are gone. The script must fill more than 4096 bytes: a shorter file would be
    // lengthened by the resize instead of cut.
    EXPECT_TRUE(QFile::resize(path, 4096));
    return path;
}

// Paths relative to the data folder. The last part is the name that the message about a folder
// quotes.
constexpr const char* kTermquarry = "Termquarrys/Termquarrys";
constexpr const char* kNamescout = "Namescout/Namescout Database";

// Many keywords, so that the keyword table spans pages past the first.
QString ManyKeywords() {
    // The recursion counts i from 0 to 4999, which makes 5000 keywords. 1+i%2 deals them out in
    // turn to the websites 1 and 2, so website 1, the one the test reads, gets the 2500 with an
    // even i.
    return QString::fromUtf8(kTermquarrySchema) +
           QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<4999) "
                          "INSERT INTO suggested (urlid, keyword, export) SELECT 1+i%2, 'keyword number '||i, 1 "
                          "FROM k;");
}

// Adds the domains 5 to 4999, leaving the lower ids to the schema's own rows. The descriptions
// make the rows longer, so that the table runs far past the first page, and d4000.test, which the
// tests look up, is among them.
QString ManyDomains() {
    return QString::fromUtf8(kNamescoutSchema) +
           QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 5 UNION ALL SELECT i+1 FROM k WHERE i<4999) "
                          "INSERT INTO domains (domainId, domainName, pageDescription) SELECT i, 'd'||i||'.test', "
                          "'a description of some length for domain '||i FROM k;");
}

// The beginning of a reason; each case adds what the file lacks. Check compares the joined text as
// a whole, so a changed word in either half fails the case.
const QString kTermquarryIsNot = QStringLiteral("The file is not a Termquarry keyword file: ");
const QString kNamescoutIsNot = QStringLiteral("The file is not a Namescout library: ");
const QString kDamaged = QStringLiteral(
    "Part of the file could not be read: it is damaged, or it was cut short or changed while it was read.");

void Told::Check(const QString& why) {
    TakeMessages();
    // A failed ASSERT returns from Check alone, so the test goes on with its next case.
    ASSERT_FALSE(texts.isEmpty()) << "the file was read as a sound one";
    EXPECT_TRUE(texts.contains(why)) << qPrintable(texts.join(QLatin1Char('|')));
    for (const QString& text : std::as_const(texts)) {
        EXPECT_FALSE(HoldsSQLiteWords(text)) << text.toStdString();
        // Fails when a file that lacks something is also called damaged by one of the reads, even
        // if the right reason was told as well.
        EXPECT_FALSE(why != kDamaged && text == kDamaged) << "no look-alike is called damaged";
    }
}

// A file of one case: how it is made, and the reason it must be told with.
struct LookAlike {
    const char* name;
    // A function and not a finished path, because the cases of a test share one path: files made
    // while the table is built would replace each other, and the last would be left for them all.
    std::function<QString()> make;
    QString why;
};

TEST(LookAlikeCompanion, ATermquarryLookAlikeSaysWhatItLacksInPlainWords) {
    // Sound as far as it goes: with `options` and `urls` in place, the reason told must be about
    // `suggested`, which the cases below leave out or misshape.
    const QString urlsOnly = QStringLiteral("CREATE TABLE options (key TEXT, keyvalue TEXT);"
                                            "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);"
                                            "INSERT INTO urls VALUES(1,'a.test');");
    // The expected reasons also fix what is reported first. The zero-byte file has no `options`
    // either, yet is told to lack `urls`; a file with a misshapen `options` and no `urls` is told
    // about `options`. So that table may be absent, but not of another shape.
    const LookAlike cases[] = {
        {"not SQLite at all", [] { return Plant(kTermquarry, QByteArray(4096, '\x5a')); },
         kTermquarryIsNot + QStringLiteral("it is not a database.")},
        {"a garbled header",
         [] {
             // A sound file is made first. Garbled has read it into memory by the time Plant
             // removes it and writes the changed bytes to the same path.
             const QString made = MakeTermquarry();
             return Plant(kTermquarry, Garbled(made));
         },
         kTermquarryIsNot + QStringLiteral("it is not a database.")},
        {"a zero-byte file", [] { return Plant(kTermquarry, QByteArray()); },
         kTermquarryIsNot + QStringLiteral("it has no table “urls”.")},
        {"websites without a keyword table", [&] { return MakeFile(kTermquarry, urlsOnly); },
         kTermquarryIsNot + QStringLiteral("it has no table “suggested”.")},
        {"a keyword table without its export column",
         [&] {
             return MakeFile(kTermquarry, urlsOnly + QStringLiteral("CREATE TABLE suggested (id INTEGER PRIMARY "
                                                                    "KEY, urlid INTEGER, keyword TEXT);"));
         },
         kTermquarryIsNot + QStringLiteral("its table “suggested” has no column “export”.")},
        {"a keyword view over a table that is gone",
         [&] {
             // SQLite lets a table be dropped while a view still names it. The view stays in the
             // schema and has a name to be found by, so the reason is that it cannot be read, not
             // that it is missing.
             return MakeFile(kTermquarry, urlsOnly + QStringLiteral("CREATE TABLE stored (id, urlid, keyword, "
                                                                    "export); CREATE VIEW suggested AS SELECT * "
                                                                    "FROM stored; DROP TABLE stored;"));
         },
         kTermquarryIsNot + QStringLiteral("its table “suggested” cannot be read.")},
        {"options of another shape",
         [] { return MakeFile(kTermquarry, QStringLiteral("CREATE TABLE options (name TEXT);")); },
         kTermquarryIsNot + QStringLiteral("its table “options” has no column “key”.")},
        {"cut short", [] { return CutShort(kTermquarry, ManyKeywords()); }, kDamaged},
        {"a folder", [] { return Plant(kTermquarry, {}, true); },
         QStringLiteral("\"Termquarrys\" is a folder, not a file.")},
    };
    for (const LookAlike& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.make();
        // Cleared after the file is made, so that what Check takes comes from reading it.
        Dialogs::ClearMessageLog();
        Told told;
        {
            // The inner block closes the connection before the answers are checked and before the
            // next case replaces the file.
            TermquarryDB db;
            // Either road will do: Open may refuse the file, or it may open and a later read fail.
            // What counts is that the reason is told somewhere along the way.
            if (db.Open(file)) {
                QStringList urls;
                QList<qint64> ids;
                db.GetUrls(urls, ids);
                // Taken after each read, so that a later read cannot hide the reason of an earlier
                // one.
                told.Take(db.ErrorMessage());
                QHash<qint64, qint64> counts;
                db.GetKeywordCounts(counts);
                told.Take(db.ErrorMessage());
                KeywordStore keywords;
                db.ReadExportedKeywords(1, keywords);
                told.Take(db.ErrorMessage());
            } else {
                told.Take(db.ErrorMessage());
            }
        }
        told.Check(c.why);
    }
}

TEST(LookAlikeCompanion, ANamescoutLookAlikeSaysWhatItLacksInPlainWords) {
    // Makes a library from the schema with one piece of its text exchanged. `from` must match the
    // schema word for word: otherwise nothing is replaced, the library is sound, and the case
    // fails for having told nothing.
    auto without = [](const QString& from, const QString& to) {
        QString script = QString::fromUtf8(kNamescoutSchema);
        script.replace(from, to);
        return MakeFile(kNamescout, script);
    };
    const LookAlike cases[] = {
        {"not SQLite at all", [] { return Plant(kNamescout, QByteArray(4096, '\x5a')); },
         kNamescoutIsNot + QStringLiteral("it is not a database.")},
        {"a garbled header", [] { return Plant(kNamescout, Garbled(MakeNamescout())); },
         kNamescoutIsNot + QStringLiteral("it is not a database.")},
        {"a zero-byte file", [] { return Plant(kNamescout, QByteArray()); },
         kNamescoutIsNot + QStringLiteral("it has no table “groups”.")},
        {"groups without their order",
         [&] {
             // The column is renamed and not dropped, so the table keeps its number of columns.
             return without(QStringLiteral("groupSql TEXT, sortOrder INTEGER"),
                            QStringLiteral("groupSql TEXT, position INTEGER"));
         },
         kNamescoutIsNot + QStringLiteral("its table “groups” has no column “sortOrder”.")},
        {"no folder relations",
         [&] {
             return MakeFile(kNamescout,
                             QString::fromUtf8(kNamescoutSchema) + QStringLiteral("DROP TABLE groupRelations;"));
         },
         kNamescoutIsNot + QStringLiteral("it has no table “groupRelations”.")},
        {"a smart group that is not a query",
         [&] {
             // The query is stored as text, so the script that makes the library runs without
             // error. The misspelt SELECT shows when the group is listed, and the reason speaks of
             // the group's query, not of the library.
             return without(QStringLiteral("'SELECT domainName FROM domains WHERE length(domainName) < 12'"),
                            QStringLiteral("'SELEC domainName FROM domains'"));
         },
         QStringLiteral("The group's query could not be run: it is not a valid query, or it asks for a table or "
                        "column the library does not have.")},
        {"a smart group over a table the library lacks",
         [&] {
             return without(QStringLiteral("'SELECT domainName FROM domains WHERE length(domainName) < 12'"),
                            QStringLiteral("'SELECT domainName FROM parked'"));
         },
         QStringLiteral("The group's query could not be run: it is not a valid query, or it asks for a table or "
                        "column the library does not have.")},
        {"cut short", [] { return CutShort(kNamescout, ManyDomains()); }, kDamaged},
        {"a folder", [] { return Plant(kNamescout, {}, true); },
         QStringLiteral("\"Namescout Database\" is a folder, not a file.")},
    };
    for (const LookAlike& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.make();
        Dialogs::ClearMessageLog();
        Told told;
        {
            NamescoutDB db;
            db.inHibitMsgBox = true;
            if (db.Open(file)) {
                QList<DomainGroup> groups;
                // This read answers with its own reason, so the reason is taken from the answer.
                if (const Result<void> read = db.GetGroupNames(groups); !read) {
                    told.Take(read.failure().message);
                }
                // The look-up returns records and no reason. With the flag off, its reason is
                // taken from ErrorMessage and from the message log.
                db.inHibitMsgBox = false;
                db.GetDetailsForDomain(QStringLiteral("d4000.test"));
                told.Take(db.ErrorMessage());
                // Each listing on a worker, as the window lists them: the
                // library, and each group.
                QList<std::optional<DomainGroup>> listed{std::nullopt};
                for (const DomainGroup& g : std::as_const(groups)) {
                    listed << g;
                }
                // When the groups could not be read, a made-up folder stands in, so that listing a
                // folder is tried on such a file too.
                if (groups.isEmpty()) {
                    listed << DomainGroup(QStringLiteral("Folder"), false, QString());
                }
                for (const std::optional<DomainGroup>& g : std::as_const(listed)) {
                    std::optional<DomainListing::Answer> answer;
                    // The pointer leads into `listed`, which outlives the listing. `answer` is
                    // declared before the listing and so destroyed after it, which keeps the
                    // callback's reference valid.
                    DomainListing listing(file, g ? &*g : nullptr,
                                          [&answer](const DomainListing::Answer& a) { answer = a; });
                    // Without an answer there is no error to read, so the whole test stops here.
                    ASSERT_TRUE(qvtest::WaitUntil([&] { return answer.has_value(); }));
                    told.Take(answer->error);
                }
            } else {
                told.Take(db.ErrorMessage());
            }
        }
        told.Check(c.why);
    }
}

// The library damaged under an open connection: the group's own query, the
// folders' and the look-up fail in the plain words of a damaged file (or one
// that is no database now), as the keyword reads do, never SQLite's.
TEST(LookAlikeCompanion, ALibraryDamagedUnderTheReaderIsToldInPlainWords) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> damage;
        QString why;
    };
    const Case cases[] = {
        {"cut short", [](const QString& file) { ASSERT_TRUE(QFile::resize(file, 4096)); }, kDamaged},
        {"its header garbled",
         [](const QString& file) {
             // Its change counter too, so that the reader reads it again.
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Overwrites the whole 100-byte header of an SQLite file, in which the change counter
             // stands at offset 24. The 16 bytes that Garbled replaces would leave the counter as
             // it was, and pages already in memory could still be used.
             f.write(QByteArray(100, 'x'));
         },
         kNamescoutIsNot + QStringLiteral("it is not a database.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, since the one before left its file damaged.
        const QString file = MakeFile(kNamescout, ManyDomains());
        NamescoutDB db;
        db.inHibitMsgBox = true;
        ASSERT_TRUE(db.Open(file)) << db.ErrorMessage().toStdString();
        QList<DomainGroup> groups;
        // Read while the file is still sound, so that the failures below come from the listings
        // themselves.
        ASSERT_TRUE(db.GetGroupNames(groups).ok());
        ASSERT_EQ(groups.size(), 3);
        c.damage(file);
        Dialogs::ClearMessageLog();
        // Sorting by the descriptions needs every row, so the query must read the pages that were
        // cut off.
        const DomainGroup smart(QStringLiteral("Every domain"), true,
                                QStringLiteral("SELECT domainName FROM domains ORDER BY pageDescription"));
        const DomainGroup folder = groups.first();
        // The null pointer asks for the whole library. The cast gives the list's elements one
        // type, without which it does not compile.
        for (const DomainGroup* group : {&smart, &folder, static_cast<const DomainGroup*>(nullptr)}) {
            QStringList domains;
            const Result<void> listed = db.ListDomains(group, domains);
            ASSERT_FALSE(listed.ok());
            EXPECT_EQ(listed.failure().message, c.why) << (group ? group->Name.toStdString() : "the library");
            EXPECT_TRUE(domains.isEmpty());
        }
        // From here a failure is to reach the message log. It was cleared after the damage, so the
        // count of one below also shows that the three listings logged nothing.
        db.inHibitMsgBox = false;
        // A failed look-up answers null; a domain that is merely unknown gets an empty record set.
        EXPECT_EQ(db.GetDetailsForDomain(QStringLiteral("d4000.test")), nullptr);
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        EXPECT_EQ(Dialogs::MessageLog().first().explanation, c.why);
    }
}

} // namespace
