// Companion files made to hurt: views that never end, recursive and
// memory-hungry smart groups, huge values. Every query ends at one of its
// bounds with one plain reason, the test's memory stays small, the file stays
// as it was and the connection keeps answering.

#include "CompanionFixtures.h"
#include "companions/CompanionFiles.h"
#include "companions/NamescoutDB.h"
#include "companions/TermquarryDB.h"
#include "db/KeywordStore.h"
#include "runtime/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

using namespace companiontest;

namespace {

constexpr qint64 kPeakLimitMB = 300;
constexpr qint64 kWithinLimitMs = kStepLimitCpuMs;

std::unique_ptr<NamescoutDB> OpenHostile() {
    auto db = std::make_unique<NamescoutDB>();
    EXPECT_TRUE(db->Open(CompanionFiles::NamescoutDatabase())) << db->ErrorMessage().toStdString();
    return db;
}

struct Outcome {
    bool ok = false;
    QString error;
    qint64 cpuMs = 0; // the thread's processor time
    qint64 peakMB = 0;
};

// Runs one listing and measures it.
Outcome List(NamescoutDB& db, const DomainGroup* group, QStringList* domains = nullptr) {
    QStringList local;
    Outcome o;
    ResetPeakMemory();
    const qint64 cpu = qvtest::ThreadCpuMs();
    const Result<void> listed = db.ListDomains(group, domains ? *domains : local);
    o.ok = listed.ok();
    if (!listed) {
        o.error = listed.failure().message;
    }
    o.cpuMs = qvtest::ThreadCpuMs() - cpu;
    o.peakMB = PeakMemoryMB();
    return o;
}

} // namespace

TEST(HostileCompanion, SmartGroupsThatNeverEndOrEatMemoryStopWithOnePlainReason) {
    const QString recursive =
        QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT 'd' || n || '.com' AS "
                       "domainName FROM r");
    const QList<QPair<QString, QString>> groups = {
        {"Recursive", recursive},
        {"Recursive inside", "SELECT domainName FROM (" + recursive + ")"},
        {"One huge blob", "SELECT hex(randomblob(1000000000)) AS domainName"},
        {"Many large blobs", "SELECT hex(randomblob(6000000)) AS domainName FROM digits a, digits b, digits c"},
        {"Concatenated", "SELECT group_concat(hex(randomblob(1000))) AS domainName FROM digits a, digits b, "
                         "digits c, digits d, digits e"},
        {"Everything", "SELECT domainName FROM domains"},
        {"Nothing, slowly", "SELECT domainName FROM domains WHERE domainName = 'x'"},
        {"Sorted", "SELECT domainName FROM domains ORDER BY domainName DESC"},
        {"Sorted large", "SELECT hex(randomblob(100000)) AS domainName FROM digits a, digits b, digits c ORDER BY 1"},
        {"Plain", "SELECT 'plain.example' AS domainName"},
    };
    // "Nothing, slowly" reads the view's rows to find none.
    const QString file = EndlessNamescout(true, groups);
    const QByteArray before = Sha256(file);
    auto db = OpenHostile();
    QList<DomainGroup> read;
    const Result<void> named = db->GetGroupNames(read);
    ASSERT_TRUE(named.ok()) << named.failure().message.toStdString();
    ASSERT_EQ(read.size(), groups.size());
    // Each stops at the same bound however busy the machine is: the bounds
    // count steps and bytes, not time.
    const struct {
        const char* group;
        QString reason; // the start of the plain reason
    } cases[] = {
        {"Recursive", "The group's query is recursive"},
        {"Recursive inside", "The group's query is recursive"},
        {"One huge blob", "The file holds a value larger than 16 MB"},
        {"Many large blobs", "The file's answer is larger than 64 MB"},
        {"Concatenated", "The file holds a value larger than 16 MB"},
        {"Everything", "The file's answer is larger than 64 MB"},
        {"Nothing, slowly", kNoProgress},
        {"Sorted", kNoProgress},
        {"Sorted large", "Reading the file needed more than 96 MB of memory"},
    };
    Dialogs::ClearMessageLog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        const auto g = std::find_if(read.begin(), read.end(), [&](const DomainGroup& d) { return d.Name == c.group; });
        ASSERT_NE(g, read.end());
        QStringList domains{QStringLiteral("kept")};
        const Outcome o = List(*db, &*g, &domains);
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.error.startsWith(c.reason)) << o.error.toStdString();
        EXPECT_FALSE(o.error.contains(QStringLiteral("damaged"))) << o.error.toStdString();
        EXPECT_EQ(o.error.count(QLatin1Char('\n')), 0) << o.error.toStdString();
        EXPECT_EQ(domains, QStringList{QStringLiteral("kept")});
        EXPECT_LT(o.cpuMs, kWithinLimitMs);
        EXPECT_LT(o.peakMB, kPeakLimitMB);
        // The file still answers the next listing at once.
        QStringList plain;
        const Result<void> listed = db->ListDomains(&read.last(), plain);
        EXPECT_TRUE(listed.ok()) << (listed ? std::string() : listed.failure().message.toStdString());
        EXPECT_EQ(plain, QStringList{QStringLiteral("plain.example")});
    }
    // Listing returns its reason; the window says it (one message there).
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    // The library's own listing of the endless view stops as well.
    const Outcome library = List(*db, nullptr);
    EXPECT_FALSE(library.ok);
    EXPECT_LT(library.cpuMs, kWithinLimitMs);
    EXPECT_LT(library.peakMB, kPeakLimitMB);
    db.reset();
    EXPECT_EQ(Sha256(file), before);
}

TEST(HostileCompanion, ARecursiveDomainsViewIsRefusedAtOnce) {
    const QString file = MakeFile(
        QStringLiteral("Namescout/Namescout Database"),
        QString::fromUtf8(kNamescoutSchema) +
            QStringLiteral("DROP TABLE domains;\n"
                           "CREATE VIEW domains AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                           "SELECT n AS domainId, 'd' || n || '.com' AS domainName FROM r;\n"));
    const QByteArray before = Sha256(file);
    auto db = OpenHostile();
    QList<DomainGroup> groups;
    ASSERT_TRUE(db->GetGroupNames(groups));
    const QList<const DomainGroup*> listings = {nullptr, &groups[0], &groups[1]};
    for (const DomainGroup* group : listings) {
        const Outcome o = List(*db, group);
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.error.startsWith(QStringLiteral("The group's query is recursive"))) << o.error.toStdString();
        EXPECT_LT(o.cpuMs, 500);
    }
    db.reset();
    EXPECT_EQ(Sha256(file), before);
}

TEST(HostileCompanion, DetailsLookUpsAreBoundedAndAHugePictureIsLeftOut) {
    // A view that reads 10^12 rows to find none: the look-up stops at the
    // step limit, reported once.
    {
        const QString file = EndlessNamescout(false);
        const QByteArray before = Sha256(file);
        auto db = OpenHostile();
        Dialogs::ClearMessageLog();
        ResetPeakMemory();
        const qint64 cpu = qvtest::ThreadCpuMs();
        EXPECT_FALSE(db->GetDetailsForDomain(QStringLiteral("example.com")));
        EXPECT_LT(qvtest::ThreadCpuMs() - cpu, kWithinLimitMs);
        EXPECT_TRUE(db->OverBudget());
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        EXPECT_EQ(Dialogs::MessageLog().first().message, QStringLiteral("\"Namescout Database\" could not be read."));
        EXPECT_TRUE(Dialogs::MessageLog().first().explanation.startsWith(kNoProgress));
        EXPECT_LT(PeakMemoryMB(), kPeakLimitMB);
        db.reset();
        EXPECT_EQ(Sha256(file), before);
    }
    // A picture of 300 MB text (too long even to measure) and one of 12 MB
    // bytes (measured, too long to read): the figures are read, the picture
    // is not, and nothing is reported.
    const QString file =
        MakeFile(QStringLiteral("Namescout/Namescout Database"),
                 QString::fromUtf8(kNamescoutSchema) +
                     QStringLiteral("INSERT INTO domains VALUES(5,'huge-text.org','2009-01-01','4',77,1,2,0,0,"
                                    "printf('%.*c', 300000000, 'Q'),'Text picture');\n"
                                    "INSERT INTO domains VALUES(6,'huge-blob.org','2009-01-01','4',78,1,2,0,0,"
                                    "zeroblob(12000000),'Blob picture');\n"
                                    "INSERT INTO domains VALUES(7,'fits.org','2009-01-01','4',79,1,2,0,0,"
                                    "printf('%.*c', 1000, 'Q'),'Small picture');\n"));
    const QByteArray before = Sha256(file);
    auto db = OpenHostile();
    Dialogs::ClearMessageLog();
    const struct {
        const char* domain;
        const char* description;
        int pictureBytes;
    } cases[] = {
        {"huge-text.org", "Text picture", 0},
        {"huge-blob.org", "Blob picture", 0},
        {"fits.org", "Small picture", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain);
        ResetPeakMemory();
        const qint64 cpu = qvtest::ThreadCpuMs();
        std::unique_ptr<RecordSet> rs = db->GetDetailsForDomain(QString::fromUtf8(c.domain));
        EXPECT_LT(qvtest::ThreadCpuMs() - cpu, kWithinLimitMs);
        EXPECT_LT(PeakMemoryMB(), kPeakLimitMB);
        ASSERT_TRUE(rs);
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Field(QStringLiteral("pageDescription")).StringValue(), QString::fromUtf8(c.description));
        EXPECT_EQ(rs->Field(QStringLiteral("thumbnail")).StringValue().size(), c.pictureBytes);
    }
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    db.reset();
    EXPECT_EQ(Sha256(file), before);
}

TEST(HostileCompanion, TermquarryViewsThatNeverEndAreReportedOnce) {
    const QString file =
        MakeFile(QStringLiteral("Termquarrys/Termquarrys"),
                 QString::fromUtf8(kDigits) +
                     QStringLiteral("CREATE VIEW urls AS SELECT 'u' || a.d || b.d || c.d || d.d || '.test' AS url, "
                                    "a.d AS id FROM %1;\n"
                                    "CREATE VIEW suggested AS SELECT a.d AS id, 1 AS urlid, 'k' AS keyword, 1 AS "
                                    "export FROM %1 WHERE %2 < 0;\n")
                         .arg(Digits12(), QString::fromUtf8(kDigitSum)));
    const QByteArray before = Sha256(file);
    TermquarryDB db;
    ASSERT_TRUE(db.Open(file)) << db.ErrorMessage().toStdString();
    const struct {
        const char* name;
        std::function<void()> run;
        QString reason;
    } cases[] = {
        {"websites",
         [&] {
             QStringList urls;
             QList<qint64> ids;
             db.GetUrls(urls, ids);
             EXPECT_TRUE(urls.isEmpty());
         },
         "The file's answer is larger than 64 MB"},
        {"keywords",
         [&] {
             QStringList keywords;
             QList<qint64> ids;
             db.GetSelectedKeywordsForUrlID(1, keywords, ids);
             EXPECT_TRUE(keywords.isEmpty());
         },
         kNoProgress},
        {"keywords in parts",
         [&] {
             KeywordStore keywords;
             EXPECT_EQ(db.ReadExportedKeywords(1, keywords), TermquarryDB::KeywordsRead::Failed);
             EXPECT_TRUE(keywords.IsEmpty());
         },
         kNoProgress},
        {"counts",
         [&] {
             QHash<qint64, qint64> counts;
             EXPECT_FALSE(db.GetKeywordCounts(counts));
         },
         kNoProgress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::ClearMessageLog();
        ResetPeakMemory();
        const qint64 cpu = qvtest::ThreadCpuMs();
        c.run();
        EXPECT_LT(qvtest::ThreadCpuMs() - cpu, kWithinLimitMs);
        EXPECT_LT(PeakMemoryMB(), kPeakLimitMB);
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        EXPECT_EQ(Dialogs::MessageLog().first().message, QStringLiteral("\"Termquarrys\" could not be read."));
        EXPECT_TRUE(Dialogs::MessageLog().first().explanation.startsWith(c.reason))
            << Dialogs::MessageLog().first().explanation.toStdString();
    }
    EXPECT_EQ(Sha256(file), before);
}

// Steps that each cost much (a large value made for every row): the reading
// thread's processor time stops the statement long before its steps would.
TEST(HostileCompanion, StepsThatEachCostMuchStopAtTheProcessorLimit) {
    const QString file = MakeFile(
        QStringLiteral("Termquarrys/Termquarrys"),
        QString::fromUtf8(kDigits) +
            QStringLiteral("CREATE TABLE options (key TEXT, keyvalue TEXT);\n"
                           "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);\n"
                           "INSERT INTO urls VALUES(1,'a.test');\n"
                           "CREATE VIEW suggested AS SELECT a.d AS id, 1 AS urlid, 'k' AS keyword, 1 AS export FROM "
                           "digits a, digits b, digits c, digits d, digits e, digits f "
                           "WHERE length(hex(randomblob(2000000 + a.d + b.d + c.d + d.d + e.d + f.d))) < 0;\n"));
    const QByteArray before = Sha256(file);
    TermquarryDB db;
    ASSERT_TRUE(db.Open(file)) << db.ErrorMessage().toStdString();
    db.SetProcessorLimit(2000);
    Dialogs::ClearMessageLog();
    ResetPeakMemory();
    const qint64 cpu = qvtest::ThreadCpuMs();
    QHash<qint64, qint64> counts;
    EXPECT_FALSE(db.GetKeywordCounts(counts));
    const qint64 used = qvtest::ThreadCpuMs() - cpu;
    EXPECT_GE(used, 2000) << "the processor time is what stopped it";
    EXPECT_LT(used, kWithinLimitMs);
    EXPECT_LT(PeakMemoryMB(), kPeakLimitMB);
    EXPECT_TRUE(db.OverBudget());
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog().first().explanation,
              QStringLiteral("Reading the file took more than 2 seconds of processor time and was stopped."));
    EXPECT_EQ(Sha256(file), before);
}

// A Termquarry file cut short under an open connection: every read that needs
// what was cut fails whole, told once in plain words, never SQLite's.
TEST(HostileCompanion, ATermquarryFileCutShortUnderTheReaderIsToldInPlainWords) {
    const QString file = MakeFile(
        QStringLiteral("Termquarrys/Termquarrys"),
        QString::fromUtf8(kTermquarrySchema) +
            QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<29999) "
                           "INSERT INTO suggested (urlid, keyword, export) SELECT 1+i%2, 'keyword number '||i, 1 "
                           "FROM k;"));
    TermquarryDB db;
    ASSERT_TRUE(db.Open(file)) << db.ErrorMessage().toStdString();
    QStringList urls;
    QList<qint64> ids;
    db.GetUrls(urls, ids);
    ASSERT_EQ(urls.size(), 3);
    ASSERT_EQ(db.GetKeywordCountForURL(1), 15003);
    ASSERT_TRUE(QFile::resize(file, QFileInfo(file).size() / 2));
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"counts",
         [&] {
             QHash<qint64, qint64> counts;
             EXPECT_FALSE(db.GetKeywordCounts(counts));
             EXPECT_TRUE(counts.isEmpty());
         }},
        {"one website's count", [&] { EXPECT_EQ(db.GetKeywordCountForURL(1), 0); }},
        {"keywords",
         [&] {
             QStringList keywords;
             QList<qint64> keywordIds;
             db.GetSelectedKeywordsForUrlID(1, keywords, keywordIds);
             EXPECT_TRUE(keywords.isEmpty());
         }},
        {"keywords in parts",
         [&] {
             KeywordStore keywords;
             EXPECT_EQ(db.ReadExportedKeywords(2, keywords), TermquarryDB::KeywordsRead::Failed);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::ClearMessageLog();
        c.run();
        EXPECT_FALSE(db.OverBudget());
        ASSERT_EQ(Dialogs::MessageLog().size(), 1);
        EXPECT_EQ(Dialogs::MessageLog().first().message, QStringLiteral("\"Termquarrys\" could not be read."));
        EXPECT_EQ(Dialogs::MessageLog().first().explanation,
                  QStringLiteral("Part of the file could not be read: it is damaged, or it was cut short or changed "
                                 "while it was read."));
        EXPECT_EQ(db.ErrorMessage(), Dialogs::MessageLog().first().explanation);
    }
}

// A keyword table with a column named "rowid" whose values do not rise (a
// number, then texts and NULLs), which hides the row numbers: read in parts
// by that number, the read would lose rows or start again and again; it is
// read whole instead, as the sqlite3 tool reads it.
TEST(HostileCompanion, ARowNumberColumnOfAnyValuesIsReadWhole) {
    const QString file =
        MakeFile(QStringLiteral("Termquarrys/Termquarrys"),
                 QStringLiteral("CREATE TABLE options (key TEXT, keyvalue TEXT);\n"
                                "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);\n"
                                "INSERT INTO urls VALUES(1,'a.test');\n"
                                "CREATE TABLE suggested (rowid, id INTEGER PRIMARY KEY, urlid INTEGER, keyword TEXT, "
                                "export INTEGER);\n"
                                "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                                "INSERT INTO suggested (rowid, urlid, keyword, export) SELECT CASE WHEN i=0 THEN 1 "
                                "WHEN i%5=0 THEN NULL ELSE 'k'||i END, 1, 'keyword '||i, 1 FROM k;\n")
                     .arg(2 * TermquarryDB::kKeywordPart));
    const qint64 stored =
        qvtest::SqliteQuery(file, QStringLiteral("SELECT count(*) FROM suggested WHERE export=1 AND urlid=1"))
            .toLongLong();
    ASSERT_EQ(stored, 2 * TermquarryDB::kKeywordPart + 1);
    TermquarryDB db;
    ASSERT_TRUE(db.Open(file)) << db.ErrorMessage().toStdString();
    Dialogs::ClearMessageLog();
    const qint64 cpu = qvtest::ThreadCpuMs();
    QHash<qint64, qint64> counts;
    EXPECT_TRUE(db.GetKeywordCounts(counts));
    EXPECT_EQ(counts, (QHash<qint64, qint64>{{1, stored}}));
    KeywordStore keywords;
    EXPECT_EQ(db.ReadExportedKeywords(1, keywords), TermquarryDB::KeywordsRead::Read);
    EXPECT_EQ(keywords.Count(), stored);
    EXPECT_LT(qvtest::ThreadCpuMs() - cpu, kWithinLimitMs);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
}

// A keyword of 20 MB, more than any value that is read: the window's listing
// counts the website without reading the text, and reading its keywords
// fails whole with the value's bound, told once.
TEST(HostileCompanion, AHugeKeywordIsCountedButNotRead) {
    const QString file =
        MakeFile(QStringLiteral("Termquarrys/Termquarrys"),
                 QString::fromUtf8(kTermquarrySchema) +
                     QStringLiteral("INSERT INTO suggested (urlid, keyword, export) VALUES (1, printf('%.*c', "
                                    "20000000, 'k'), 1);"));
    const QByteArray before = Sha256(file);
    TermquarryDB db;
    ASSERT_TRUE(db.Open(file)) << db.ErrorMessage().toStdString();
    Dialogs::ClearMessageLog();
    ResetPeakMemory();
    QHash<qint64, qint64> counts;
    ASSERT_TRUE(db.GetKeywordCounts(counts));
    EXPECT_EQ(counts, (QHash<qint64, qint64>{{1, 4}, {2, 3}}));
    KeywordStore keywords;
    EXPECT_EQ(db.ReadExportedKeywords(1, keywords), TermquarryDB::KeywordsRead::Failed);
    EXPECT_TRUE(db.OverBudget());
    EXPECT_LT(PeakMemoryMB(), kPeakLimitMB);
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_EQ(Dialogs::MessageLog().first().explanation,
              QStringLiteral("The file holds a value larger than 16 MB, which is not read."));
    // The other website is read as ever.
    KeywordStore other;
    EXPECT_EQ(db.ReadExportedKeywords(2, other), TermquarryDB::KeywordsRead::Read);
    EXPECT_EQ(other.Count(), 3);
    EXPECT_EQ(Sha256(file), before);
}

// A library of many parts (30,000 domains in a table): each smart group gets
// the bounds of as many part queries, so one whose work grows faster than
// the library, or whose answer or memory does, still stops, with one plain
// reason that says what it found; parts are handed over as they are read, so
// the memory stays small; and a library whose column named "rowid" holds
// any values is read whole.
TEST(HostileCompanion, OverALibraryOfManyPartsEveryGroupStopsWithOnePlainReason) {
    const QString file = LargeNamescout(30000, 0);
    const QByteArray before = Sha256(file);
    auto db = OpenHostile();
    ASSERT_EQ(db->LibraryParts(), 4);
    const QString noneFound =
        QStringLiteral("^Reading the file went through more than 80 million steps without finding a row and was "
                       "stopped\\.$");
    const QString someFound = QStringLiteral(
        "^Reading the file went through more than 80 million steps, in which it found \\d+ rows, and was stopped\\.$");
    const struct {
        const char* name;
        const char* sql;
        QString reason; // a pattern of the whole reason
    } cases[] = {
        {"crossed, nothing found",
         "SELECT a.domainName FROM domains a, domains b WHERE length(a.domainName) + length(b.domainName) < 0",
         noneFound},
        {"crossed, a row now and then",
         "SELECT a.domainName FROM domains a, domains b WHERE a.domainId <= 400 AND (b.domainId = 1 OR "
         "length(a.domainName) + length(b.domainName) < 0)",
         someFound},
        {"crossed, every row found", "SELECT a.domainName FROM domains a, domains b WHERE a.domainId <= 400",
         QStringLiteral("^The file's answer is larger than 256 MB and was not read\\.$")},
        {"many large values", "SELECT hex(randomblob(6000000)) AS domainName FROM domains",
         QStringLiteral("^The file's answer is larger than 256 MB and was not read\\.$")},
        {"sorted, crossed", "SELECT a.domainName FROM domains a, domains b ORDER BY a.domainName || b.domainName",
         QStringLiteral("^Reading the file needed more than 96 MB of memory and was stopped\\.$")},
    };
    const DomainGroup plain(QStringLiteral("Plain"), true, QStringLiteral("SELECT 'plain.example' AS domainName"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DomainGroup group(QString::fromUtf8(c.name), true, QString::fromUtf8(c.sql));
        qint64 handed = 0;
        ResetPeakMemory();
        const qint64 memory = PeakMemoryMB();
        const qint64 cpu = qvtest::ThreadCpuMs();
        const Result<void> listed = db->ListDomains(&group, [&handed](KeywordStore& part) { handed += part.Count(); });
        EXPECT_LT(qvtest::ThreadCpuMs() - cpu, kWithinLimitMs);
        EXPECT_LT(PeakMemoryMB() - memory, 200);
        ASSERT_FALSE(listed.ok()) << handed << " domains";
        const QString why = listed.failure().message;
        EXPECT_TRUE(QRegularExpression(c.reason).match(why).hasMatch()) << why.toStdString();
        EXPECT_TRUE(db->OverBudget());
        // The file still answers the next listing at once.
        QStringList domains;
        EXPECT_TRUE(db->ListDomains(&plain, domains).ok());
        EXPECT_EQ(domains, QStringList{QStringLiteral("plain.example")});
    }
    // Rows that each cost much and take few steps: the processor time stops
    // them, a part adding a little to one query's limit (here 2 s).
    db->SetProcessorLimit(2000);
    const DomainGroup costly(
        QStringLiteral("Costly"), true,
        QStringLiteral("SELECT domainName FROM domains WHERE length(hex(randomblob(300000 + domainId))) < 0"));
    const qint64 cpu = qvtest::ThreadCpuMs();
    const Result<void> stopped = db->ListDomains(&costly, [](KeywordStore&) {});
    const qint64 used = qvtest::ThreadCpuMs() - cpu;
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.failure().message,
              QStringLiteral("Reading the file took more than 2 seconds of processor time and was stopped."));
    EXPECT_GE(used, 2000 + 3 * CompanionDB::kProcessorPerPartMs) << "the processor time is what stopped it";
    EXPECT_LT(used, 4 * 2000) << "not four times one query's limit";
    db.reset();
    EXPECT_EQ(Sha256(file), before);

    // Domains whose "rowid" column does not rise (a number, then texts and
    // NULLs): the library's read in parts by that number would lose rows or
    // start again and again; it is read whole, as the sqlite3 tool reads it.
    const QString disordered =
        MakeFile(QStringLiteral("Namescout/Namescout Database"),
                 QString::fromUtf8(kNamescoutTables) +
                     QStringLiteral("DROP TABLE domains;\n"
                                    "CREATE TABLE domains (rowid, domainId INTEGER PRIMARY KEY, domainName TEXT);\n"
                                    "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<%1) "
                                    "INSERT INTO domains (rowid, domainName) SELECT CASE WHEN i=0 THEN 1 WHEN i%5=0 "
                                    "THEN NULL ELSE 'k'||i END, 'd'||i||'.test' FROM k;\n")
                         .arg(2 * NamescoutDB::kDomainPart));
    auto library = OpenHostile();
    QStringList domains;
    const qint64 started = qvtest::ThreadCpuMs();
    const Result<void> listed = library->ListDomains(nullptr, domains);
    EXPECT_LT(qvtest::ThreadCpuMs() - started, kWithinLimitMs);
    ASSERT_TRUE(listed.ok()) << listed.failure().message.toStdString();
    EXPECT_EQ(domains.join(QLatin1Char('\n')),
              qvtest::SqliteQuery(disordered, QStringLiteral("SELECT domainName FROM domains")));
}
