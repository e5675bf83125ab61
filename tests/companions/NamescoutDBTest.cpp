/*
 * Checks what NamescoutDB reads from a small sound library, what it refuses to run, and that
 * reading leaves the file and its folder unchanged. A test first has MakeNamescout write the
 * library, then OpenNamescout finds it through CompanionFiles and opens it, and Domains lists a
 * group or, for null, the whole library. That order matters, because nothing is found before the
 * file exists. Where the file must stay as it was, its hash is taken before opening and compared
 * after the reads.
 */
#include "companions/NamescoutDB.h"
#include "CompanionFixtures.h"
#include "companions/CompanionFiles.h"
#include "runtime/Dialogs.h"

using namespace companiontest;

namespace {

std::unique_ptr<NamescoutDB> OpenNamescout() {
    auto db = std::make_unique<NamescoutDB>();
    const QString file = CompanionFiles::NamescoutDatabase();
    EXPECT_FALSE(file.isEmpty());
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. A connection
    // that failed to open is therefore still returned, and the test goes on with it.
    EXPECT_TRUE(db->Open(file)) << db->ErrorMessage().toStdString();
    return db;
}

QStringList Domains(NamescoutDB& db, const DomainGroup* group) {
    QStringList domains;
    const Result<void> listed = db.ListDomains(group, domains);
    // The reason is read only when the listing failed, since a successful result has none.
    EXPECT_TRUE(listed.ok()) << (listed ? std::string() : listed.failure().message.toStdString());
    return domains;
}

} // namespace

TEST(NamescoutDB, IsNotInstalledWithoutItsFile) {
    // Needs a data folder that holds no library yet. The steps then add the parent folder, and
    // last a folder under the file's own name.
    EXPECT_TRUE(CompanionFiles::NamescoutDatabase().isEmpty());
    QDir().mkpath(QDir(DataHome()).filePath(QStringLiteral("Namescout")));
    EXPECT_TRUE(CompanionFiles::NamescoutDatabase().isEmpty());
    // A folder where the file should be is no database either.
    QDir().mkpath(QDir(DataHome()).filePath(QStringLiteral("Namescout/Namescout Database")));
    EXPECT_TRUE(CompanionFiles::NamescoutDatabase().isEmpty());
}

TEST(NamescoutDB, ListsGroupsInLibraryOrderAndAppends) {
    MakeNamescout();
    auto db = OpenNamescout();
    QList<DomainGroup> groups;
    EXPECT_TRUE(db->GetGroupNames(groups).ok());
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].Name, "Short ones");
    EXPECT_EQ(groups[0].ID, 3);
    EXPECT_TRUE(groups[0].IsSmart());
    EXPECT_EQ(groups[0].Type, 0); // read groups are never typed smart
    EXPECT_EQ(groups[1].Name, "Parked");
    EXPECT_FALSE(groups[1].IsSmart());
    EXPECT_EQ(groups[2].Name, "Empty folder");
    EXPECT_FALSE(groups[2].IsSmart()); // NULL query: a folder
    // The same list is passed again and grows from 3 to 6, so a caller who wants the groups once
    // must pass an empty list.
    EXPECT_TRUE(db->GetGroupNames(groups).ok());
    EXPECT_EQ(groups.size(), 6);
    // Type comes from the constructor's flag, here with an empty query, whereas the groups read
    // above have Type 0 even when IsSmart is true.
    EXPECT_EQ(DomainGroup("x", true, "").Type, 1);
}

TEST(NamescoutDB, ListsLibraryFolderAndSmartGroups) {
    MakeNamescout();
    auto db = OpenNamescout();
    QList<DomainGroup> groups;
    EXPECT_TRUE(db->GetGroupNames(groups).ok());
    EXPECT_EQ(Domains(*db, nullptr), QStringList({"myexample.com", "Example.com", "o'brien.net", "a.io"}));
    // A domain the folder holds twice is listed twice.
    EXPECT_EQ(Domains(*db, &groups[1]), QStringList({"myexample.com", "a.io", "a.io"}));
    EXPECT_EQ(Domains(*db, &groups[2]), QStringList());
    // The group asks for names shorter than 12 characters: "Example.com" and "o'brien.net" have 11
    // and are listed, "myexample.com" has 13 and is not.
    EXPECT_EQ(Domains(*db, &groups[0]), QStringList({"Example.com", "o'brien.net", "a.io"}));
}

TEST(NamescoutDB, RefusesSmartQueriesThatDoMoreThanRead) {
    const QString file = MakeNamescout();
    const QByteArray before = Sha256(file);
    auto db = OpenNamescout();
    const QString attached = QDir(DataHome()).filePath(QStringLiteral("attached.db"));
    const char* hostile[] = {
        "DELETE FROM domains",
        "UPDATE domains SET domainName='x'",
        "INSERT INTO domains (domainName) VALUES('x')",
        "DROP TABLE domains",
        "CREATE TABLE t(domainName)",
        "SELECT domainName FROM domains; DELETE FROM domains",
        "SELECT domainName FROM domains; SELECT 1",
        "PRAGMA table_info(domains)",
        "PRAGMA query_only=0",
        "SELECT domainName FROM pragma_table_info('domains')",
        "BEGIN IMMEDIATE",
        "SELECT groupName FROM groups",
        "SELECT domainName FROM nowhere",
        "",
        "   -- nothing but a comment",
        "WITH d AS (SELECT domainName FROM domains) SELECT domainName FROM d; DROP TABLE groups",
    };
    for (const char* sql : hostile) {
        // The entry put in beforehand shows that a refused query neither clears the caller's list
        // nor adds to it.
        QStringList domains{QStringLiteral("kept")};
        const Result<void> refused = db->RunDomainQuery(QString::fromUtf8(sql), {}, domains);
        EXPECT_FALSE(refused.ok()) << sql;
        EXPECT_FALSE(refused.ok() || refused.failure().message.isEmpty()) << sql;
        EXPECT_EQ(domains, QStringList{QStringLiteral("kept")}) << sql;
    }
    QStringList domains;
    // Kept apart from the list above because its path is known only at run time, and because it
    // must also leave no new file behind.
    const QString attach = QStringLiteral("ATTACH '%1' AS other").arg(attached);
    EXPECT_FALSE(db->RunDomainQuery(attach, {}, domains).ok());
    EXPECT_FALSE(QFile::exists(attached));
    // Reading queries of any shape run, comments and a final semicolon included.
    const Result<void> read =
        db->RunDomainQuery(QStringLiteral("WITH d AS (SELECT domainName FROM domains WHERE domainId > 2) "
                                          "SELECT upper(domainName) AS domainName FROM d; -- done"),
                           {}, domains);
    EXPECT_TRUE(read.ok()) << (read ? std::string() : read.failure().message.toStdString());
    EXPECT_EQ(domains, QStringList({"O'BRIEN.NET", "A.IO"}));
    // Closed before the hash is taken, so that anything written on closing would show as well.
    db.reset();
    EXPECT_EQ(Sha256(file), before);
}

TEST(NamescoutDB, LooksUpTheDomainItselfWithoutRegardToCase) {
    MakeNamescout();
    auto db = OpenNamescout();
    struct Case {
        const char* asked;
        const char* description; // nullptr: no row
    };
    // A subdomain and a full address both lead to example.com, while myexample.com, which merely
    // ends in the same letters, finds its own row. "%" and "_" must be taken literally: as LIKE
    // wildcards, "_xample.com" would match "Example.com".
    const Case cases[] = {
        {"example.com", "The example site"},
        {"shop.example.com", "The example site"},
        {"http://www.EXAMPLE.com/page.html", "The example site"},
        {"myexample.com", "My example"},
        {"o'brien.net", "Quote"},
        {"example.com.au", nullptr},
        {"%", nullptr},
        {"_xample.com", nullptr},
        {"unknown.org", nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<RecordSet> rs = db->GetDetailsForDomain(QString::fromUtf8(c.asked));
        ASSERT_TRUE(rs) << c.asked;
        // An unknown domain gives a record set without rows, not null; null is the answer to an
        // empty or blank name, as checked at the end.
        if (c.description == nullptr) {
            EXPECT_EQ(rs->RecordCount(), 0) << c.asked;
            continue;
        }
        ASSERT_EQ(rs->RecordCount(), 1) << c.asked;
        EXPECT_EQ(rs->Field(QStringLiteral("pageDescription")).StringValue(), QString::fromUtf8(c.description))
            << c.asked;
    }
    // Nothing is looked up for no domain at all.
    EXPECT_FALSE(db->GetDetailsForDomain(QString()));
    EXPECT_FALSE(db->GetDetailsForDomain(QStringLiteral("   ")));
}

TEST(NamescoutDB, LeavesTheFileAsTheCompanionLeftIt) {
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "WAL" : "rollback journal");
        const QString file = MakeNamescout(wal);
        const QByteArray before = Sha256(file);
        // The folder's entries are compared too, because SQLite can leave journal, -wal or -shm
        // files beside a database whose own bytes have not changed.
        const QStringList entries = FolderEntries(file);
        {
            auto db = OpenNamescout();
            EXPECT_EQ(db->GetOption(QStringLiteral("version")), "0.9");
            QList<DomainGroup> groups;
            EXPECT_TRUE(db->GetGroupNames(groups).ok());
            for (const DomainGroup& group : groups) {
                Domains(*db, &group);
            }
            db->GetDetailsForDomain(QStringLiteral("example.com"));
        }
        EXPECT_EQ(Sha256(file), before);
        EXPECT_EQ(FolderEntries(file), entries);
    }
}

TEST(NamescoutDB, DamagedFileFailsToOpenAndStaysAsItWas) {
    const QString file = MakeNamescout();
    {
        QFile f(file);
        // ReadWrite does not truncate, so the first 100 bytes are replaced and the rest of the
        // library stays.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(0);
        f.write(QByteArray(100, 'x'));
    }
    // Taken after the damage: the file must stay as damaged, neither repaired nor emptied by the
    // attempt to open it.
    const QByteArray before = Sha256(file);
    Dialogs::ClearMessageLog();
    NamescoutDB db;
    EXPECT_FALSE(db.Open(file));
    QStringList domains;
    // Listing after a failed Open must answer with a failure, not with an empty library.
    EXPECT_FALSE(db.ListDomains(nullptr, domains).ok());
    EXPECT_EQ(Sha256(file), before);
}
