// A Namescout library of a million domains, made by the sqlite3 tool: the
// library, its folders and its sound smart groups are listed whole, a part
// at a time, each part within its bounds and the memory a part's; what the
// sqlite3 tool answers for the library's own queries is what is listed; a
// bound that stops a query says what it found.

#include "CompanionFixtures.h"
#include "companions/NamescoutDB.h"
#include "db/KeywordStore.h"

#include <algorithm>

using namespace companiontest;

namespace {

constexpr qint64 kMillion = 1000000;

// What one streamed listing handed over.
struct Listed {
    bool ok = false;
    QString error;
    qint64 count = 0;
    qint64 largestPart = 0;
    qint64 parts = 0;
    bool inOrder = true; // each domain the library's next (LargeDomain)
    QStringList kept;    // the domains, when asked for
    qint64 grownMB = 0;  // how far the peak of memory rose while listing
};

Listed Stream(NamescoutDB& db, const DomainGroup* group, bool keep, bool libraryOrder) {
    Listed l;
    ResetPeakMemory();
    const qint64 before = PeakMemoryMB();
    const Result<void> listed = db.ListDomains(group, [&](KeywordStore& part) {
        ++l.parts;
        l.largestPart = std::max<qint64>(l.largestPart, part.Count());
        for (qsizetype i = 0; i < part.Count(); ++i) {
            const QString domain = part.At(i);
            ++l.count;
            if (libraryOrder && l.inOrder && domain != LargeDomain(l.count)) {
                l.inOrder = false;
                ADD_FAILURE() << "domain " << l.count << " is " << domain.toStdString();
            }
            if (keep) {
                l.kept << domain;
            }
        }
    });
    l.grownMB = PeakMemoryMB() - before;
    l.ok = listed.ok();
    if (!listed) {
        l.error = listed.failure().message;
    }
    return l;
}

// What the sqlite3 tool lists for the query, one domain a line, a NULL name
// as an empty one.
QStringList ToolLists(const QString& file, const QString& sql) {
    const QString out =
        qvtest::SqliteQuery(file, QStringLiteral("SELECT ifnull(domainName, '<null>') FROM (%1)").arg(sql));
    QStringList domains = out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    std::replace(domains.begin(), domains.end(), QStringLiteral("<null>"), QString());
    return domains;
}

// A folder's query orders nothing: its domains are compared as a whole.
QStringList Sorted(QStringList domains) {
    domains.sort();
    return domains;
}

const QString kFolderQuery = QStringLiteral(
    "SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN groups ON "
    "groupRelations.groupId=groups.groupID  WHERE groups.groupID = 2");

TEST(NamescoutParts, AMillionDomainsAreListedWholeAPartAtATime) {
    const QString file = LargeNamescout(kMillion);
    const QByteArray before = Sha256(file);
    NamescoutDB db;
    ASSERT_TRUE(db.Open(file)) << db.ErrorMessage().toStdString();
    QList<DomainGroup> groups;
    ASSERT_TRUE(db.GetGroupNames(groups).ok());
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(db.LibraryParts(), (kMillion + 40001 + NamescoutDB::kDomainPart - 1) / NamescoutDB::kDomainPart);

    // The library: every domain, in the library's order, a part at a time;
    // the memory grows by a part's (a whole answer of a million domains
    // holds some 80 MB; SQLite's page cache holds 2 MB).
    const Listed library = Stream(db, nullptr, false, true);
    ASSERT_TRUE(library.ok) << library.error.toStdString();
    EXPECT_EQ(library.count, kMillion);
    EXPECT_TRUE(library.inOrder);
    EXPECT_EQ(library.largestPart, NamescoutDB::kDomainPart);
    EXPECT_EQ(library.parts, kMillion / NamescoutDB::kDomainPart);
    EXPECT_LT(library.grownMB, 24);

    // The smart groups, each one statement: seven conditions that find 13
    // (more steps than one query's bounds allow), and every domain (a larger
    // answer than one query's); and the folder, read by its relations.
    struct Case {
        const char* group;
        bool libraryOrder;
        qint64 count;
        bool compare; // with what the sqlite3 tool lists for its query
    };
    const Case cases[] = {
        {"Seven likes", true, 13, true},
        {"Everything", true, kMillion, false},
        {"Every third", false, 20001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const auto g = std::find_if(groups.begin(), groups.end(),
                                    [&](const DomainGroup& d) { return d.Name == QLatin1String(c.group); });
        ASSERT_NE(g, groups.end());
        const Listed l = Stream(db, &*g, c.compare, c.libraryOrder);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(l.count, c.count);
        EXPECT_LE(l.largestPart, NamescoutDB::kDomainPart);
        if (!c.compare) {
            EXPECT_LT(l.grownMB, 24);
        }
        if (c.compare && g->IsSmart()) {
            EXPECT_EQ(l.kept, ToolLists(file, g->SQL));
        } else if (c.compare) {
            EXPECT_EQ(Sorted(l.kept), Sorted(ToolLists(file, kFolderQuery)));
        }
    }

    // The seven conditions under the bounds of one query stop, and the
    // reason says what they found before.
    QStringList found{QStringLiteral("kept")};
    const Result<void> one = db.RunDomainQuery(QString::fromUtf8(kSevenLikes), {}, found);
    ASSERT_FALSE(one.ok());
    EXPECT_TRUE(db.OverBudget());
    EXPECT_EQ(one.failure().message,
              QStringLiteral("Reading the file went through more than 20 million steps, in which it found 13 rows, "
                             "and was stopped."));
    EXPECT_EQ(found, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(Sha256(file), before);
}

// Folders whose relations join a domain to several rows (a library whose
// domains repeat their ids), across parts, and relations whose table has a
// column named "rowid": each is listed as the sqlite3 tool lists the folder's
// query, once per row.
TEST(NamescoutParts, FoldersAcrossPartsAreListedAsTheirQueryIs) {
    const QString repeats =
        QString::fromUtf8(kNamescoutTables) +
        QStringLiteral("DROP TABLE domains;\n"
                       "CREATE TABLE domains (domainId INTEGER, domainName TEXT, Created TEXT, currentPageRank "
                       "TEXT, currentAlexaRank INTEGER, totalTags INTEGER, totalLinks INTEGER, diggStories INTEGER, "
                       "blogRank INTEGER, thumbnail TEXT, pageDescription TEXT);\n"
                       "INSERT INTO groups VALUES(2,'Every third','',1);\n"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<30000) "
                       "INSERT INTO domains (domainId, domainName) SELECT i/2, 'd'||i||'.test' FROM k;\n"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<30000) "
                       "INSERT INTO groupRelations SELECT i, CASE WHEN i%3=0 THEN 2 ELSE 4 END FROM k;\n");
    const QString shadowed =
        QString::fromUtf8(kNamescoutTables) +
        QStringLiteral("DROP TABLE groupRelations;\n"
                       "CREATE TABLE groupRelations (rowid INTEGER, domainId INTEGER, groupId INTEGER);\n"
                       "INSERT INTO groups VALUES(2,'Every third','',1);\n"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<25000) "
                       "INSERT INTO domains (domainId, domainName) SELECT i, 'd'||i||'.test' FROM k;\n"
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<25000) "
                       "INSERT INTO groupRelations SELECT 7, i, 2 FROM k WHERE i%3=0;\n");
    const struct {
        const char* name;
        QString script;
        qint64 count;
    } cases[] = {
        {"ids that repeat", repeats, 9999},
        {"a column named rowid", shadowed, 8333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = MakeFile(QStringLiteral("Namescout/Namescout Database"), c.script);
        NamescoutDB db;
        ASSERT_TRUE(db.Open(file)) << db.ErrorMessage().toStdString();
        const DomainGroup folder = [&] {
            QList<DomainGroup> groups;
            EXPECT_TRUE(db.GetGroupNames(groups).ok());
            return groups.value(0);
        }();
        const Listed l = Stream(db, &folder, true, false);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(l.count, c.count);
        EXPECT_EQ(Sorted(l.kept), Sorted(ToolLists(file, kFolderQuery)));
    }
}

// Where the listed domains first differ from the wanted ones, in few words
// (some are megabytes long); empty when they are the same.
std::string FirstDifference(const QStringList& listed, const QStringList& wanted) {
    for (qsizetype i = 0; i < std::max(listed.size(), wanted.size()); ++i) {
        const QString got = listed.value(i, QStringLiteral("(none)"));
        const QString want = wanted.value(i, QStringLiteral("(none)"));
        if (got != want || i >= listed.size() || i >= wanted.size()) {
            return QStringLiteral("domain %1 of %2 is \"%3\", not \"%4\" of %5")
                .arg(i + 1)
                .arg(listed.size())
                .arg(got.left(40), want.left(40))
                .arg(wanted.size())
                .toStdString();
        }
    }
    return {};
}

// Libraries of every size about a part and of every kind of row number: each
// is listed whole as the sqlite3 tool lists the library, and each folder as
// the tool lists its query.
TEST(NamescoutParts, EveryKindOfRowNumberIsListedAsTheToolListsIt) {
    const int part = NamescoutDB::kDomainPart;
    // `count` domains 'd<i>.test' (i from 1) numbered by `number` (SQL of i).
    auto domains = [](qint64 count, const QString& number) {
        return QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                              "INSERT INTO domains (%2, domainName) SELECT %3, 'd'||i||'.test' FROM k WHERE %1 > 0;\n")
            .arg(count)
            .arg(number.isEmpty() ? QStringLiteral("domainId") : QStringLiteral("rowid"))
            .arg(number.isEmpty() ? QStringLiteral("i") : number);
    };
    const QString noAlias = QStringLiteral(
        "DROP TABLE domains;\nCREATE TABLE domains (domainId INTEGER, domainName TEXT, Created TEXT, currentPageRank "
        "TEXT, currentAlexaRank INTEGER, totalTags INTEGER, totalLinks INTEGER, diggStories INTEGER, blogRank "
        "INTEGER, thumbnail TEXT, pageDescription TEXT);\n");
    const QString least = QStringLiteral("-9223372036854775808");
    const struct {
        const char* name;
        QString script;
        qint64 count;
    } cases[] = {
        {"no domain", domains(0, {}), 0},
        {"one domain", domains(1, {}), 1},
        {"exactly one part", domains(part, {}), part},
        {"one part and one more", domains(part + 1, {}), part + 1},
        {"ids with great gaps, the least and the greatest",
         domains(2 * part + 1, QStringLiteral("CASE i WHEN 1 THEN %1 WHEN 2 THEN 9223372036854775807 ELSE "
                                              "(i - %2) * 1000000007 END")
                                   .arg(least)
                                   .arg(part)),
         2 * part + 1},
        {"row numbers without an id column, the least among them",
         noAlias +
             domains(part + 1, QStringLiteral("CASE WHEN i = %1 THEN %2 ELSE i - 5000 END").arg(part).arg(least)) +
             QStringLiteral("UPDATE domains SET domainId = rowid;\n"),
         part + 1},
        {"no row numbers",
         QStringLiteral("DROP TABLE domains;\nCREATE TABLE domains (domainId INTEGER PRIMARY KEY, domainName TEXT, "
                        "Created TEXT, currentPageRank TEXT, currentAlexaRank INTEGER, totalTags INTEGER, totalLinks "
                        "INTEGER, diggStories INTEGER, blogRank INTEGER, thumbnail TEXT, pageDescription TEXT) "
                        "WITHOUT ROWID;\n") +
             domains(part + 1, {}),
         part + 1},
        {"a column named rowid, some of it empty",
         QStringLiteral("DROP TABLE domains;\nCREATE TABLE domains (rowid, domainId INTEGER PRIMARY KEY, domainName "
                        "TEXT);\n"
                        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%1) INSERT INTO domains "
                        "(rowid, domainId, domainName) SELECT CASE WHEN i % 7 = 0 THEN NULL ELSE i END, i, "
                        "'d'||i||'.test' FROM k;\n")
             .arg(part + 1),
         part + 1},
        {"names huge and empty",
         domains(part + 1, {}) + QStringLiteral("UPDATE domains SET domainName = NULL WHERE domainId % 1000 = 1;\n"
                                                "UPDATE domains SET domainName = printf('%.*c', 3000000, 'h') WHERE "
                                                "domainId IN (2, 5000, 10001);\n"),
         part + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = MakeFile(
            QStringLiteral("Namescout/Namescout Database"),
            QString::fromUtf8(kNamescoutTables) + c.script +
                QStringLiteral("INSERT INTO groups VALUES(2,'Everything in it','',1);\n"
                               "INSERT INTO groupRelations (rowid, domainId, groupId) SELECT domainId, domainId, 2 "
                               "FROM domains;\n"));
        NamescoutDB db;
        ASSERT_TRUE(db.Open(file)) << db.ErrorMessage().toStdString();
        const Listed library = Stream(db, nullptr, true, false);
        ASSERT_TRUE(library.ok) << library.error.toStdString();
        EXPECT_EQ(library.count, c.count);
        EXPECT_EQ(FirstDifference(library.kept, ToolLists(file, QStringLiteral("SELECT domainName FROM domains"))), "");
        QList<DomainGroup> groups;
        ASSERT_TRUE(db.GetGroupNames(groups).ok());
        ASSERT_EQ(groups.size(), 1);
        const Listed folder = Stream(db, &groups.first(), true, false);
        ASSERT_TRUE(folder.ok) << folder.error.toStdString();
        EXPECT_EQ(FirstDifference(Sorted(folder.kept), Sorted(ToolLists(file, kFolderQuery))), "");
    }
}

// Namescout changing its library while it is listed, by the sqlite3 tool
// between the first part and the next: the listing is the library as it was
// when the listing began, whole, never a mix of the two (with row numbers
// renumbered by VACUUM, parts by number would skip and repeat domains).
TEST(NamescoutParts, ALibraryChangedWhileListedIsListedAsItWasWhenTheListingBegan) {
    const int part = NamescoutDB::kDomainPart;
    const QString numbered = QStringLiteral(
        "DROP TABLE domains;\nCREATE TABLE domains (domainId INTEGER, domainName TEXT, Created TEXT, currentPageRank "
        "TEXT, currentAlexaRank INTEGER, totalTags INTEGER, totalLinks INTEGER, diggStories INTEGER, blogRank "
        "INTEGER, thumbnail TEXT, pageDescription TEXT);\n");
    const struct {
        const char* name;
        const char* change;
    } cases[] = {
        {"the first part deleted and the rest renumbered", "DELETE FROM domains WHERE rowid <= 5000; VACUUM;"},
        {"domains inserted after and deleted before", "INSERT INTO domains (domainName) VALUES ('late.test'); DELETE "
                                                      "FROM domains WHERE rowid IN (1, 15000, 29999);"},
        {"every domain renamed", "UPDATE domains SET domainName = 'renamed-' || domainName;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file =
            MakeFile(QStringLiteral("Namescout/Namescout Database"),
                     QStringLiteral("PRAGMA journal_mode=WAL;\n") + QString::fromUtf8(kNamescoutTables) + numbered +
                         QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                                        "INSERT INTO domains (domainId, domainName) SELECT i, 'd'||i||'.test' FROM "
                                        "k;\n")
                             .arg(3 * part));
        const QStringList before = ToolLists(file, QStringLiteral("SELECT domainName FROM domains"));
        ASSERT_EQ(before.size(), 3 * part);
        NamescoutDB db;
        ASSERT_TRUE(db.Open(file)) << db.ErrorMessage().toStdString();
        QStringList listed;
        int changed = -1; // the sqlite3 tool's exit code
        const Result<void> read = db.ListDomains(nullptr, [&](KeywordStore& domains) {
            for (qsizetype i = 0; i < domains.Count(); ++i) {
                listed << domains.At(i);
            }
            if (changed < 0) {
                QByteArray err;
                changed = qvtest::RunProgram(qvtest::RequireTool(QStringLiteral("sqlite3")),
                                             {file, QString::fromUtf8(c.change)}, nullptr, &err);
                EXPECT_EQ(changed, 0) << err.constData();
            }
        });
        ASSERT_TRUE(read.ok()) << read.failure().message.toStdString();
        ASSERT_EQ(changed, 0) << "changed while listed";
        EXPECT_NE(ToolLists(file, QStringLiteral("SELECT domainName FROM domains")), before);
        EXPECT_EQ(FirstDifference(listed, before), "");
        // The next listing is the library as it is now.
        QStringList now;
        ASSERT_TRUE(db.ListDomains(nullptr, now).ok());
        EXPECT_EQ(FirstDifference(now, ToolLists(file, QStringLiteral("SELECT domainName FROM domains"))), "");
    }
}

} // namespace
