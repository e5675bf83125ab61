#pragma once
// Companion files made with the sqlite3 command-line tool in the test's data
// folder, where the program looks for them.

#include "TestSupport.h"
#include "companions/CompanionDB.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace companiontest {

// Processor time (of the thread that reads) far past what a query stopped by
// CompanionDB's step limit takes, a fraction of a second: a read the limit
// fails to stop keeps the processor busy past it (the endless views here hold
// 10^12 rows), while a busy machine that only holds the thread up adds nothing.
constexpr qint64 kStepLimitCpuMs = 10000;
// How the step limit's message begins.
inline const QString kNoProgress =
    QStringLiteral("Reading the file went through more than 20 million steps without finding a row");

// While it lives, every companion connection made has a step limit no read
// here reaches: for the cases that stop a read themselves (Cancel, another
// choice), which must find it still running.
struct EndlessReads {
    EndlessReads() { CompanionDB::SetStepLimitOfNew(qint64(1) << 60); }
    ~EndlessReads() { CompanionDB::SetStepLimitOfNew(CompanionDB::kStepLimit); }
    EndlessReads(const EndlessReads&) = delete;
    EndlessReads& operator=(const EndlessReads&) = delete;
};

// Peak resident memory, measured from ResetPeakMemory on (Linux keeps the
// high-water mark in /proc and lets a process reset its own).
inline void ResetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("5");
}

inline qint64 PeakMemoryMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QRegularExpression hwm(QStringLiteral("VmHWM:\\s*(\\d+) kB"));
    return hwm.match(QString::fromLatin1(f.readAll())).captured(1).toLongLong() / 1024;
}

inline QString DataHome() {
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    return env.isEmpty() ? QDir(qvtest::Home()).filePath(QStringLiteral(".local/share")) : env;
}

// Runs the script with the sqlite3 tool on a new file at the data folder's
// relative path and answers the file's path.
inline QString MakeFile(const QString& relative, const QString& script) {
    const QString path = QDir(DataHome()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    const QString tool = qvtest::RequireTool(QStringLiteral("sqlite3"));
    QByteArray out, err;
    const int rc = qvtest::RunProgram(tool, {path}, &out, &err, script.toUtf8());
    EXPECT_EQ(rc, 0) << err.constData();
    return path;
}

// Read piece by piece: some files are hundreds of megabytes.
inline QByteArray Sha256(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        return {};
    }
    return hash.result().toHex();
}

// The names of the files in the file's folder, less the empty write-ahead log
// and the shared-memory index that SQLite keeps beside a WAL-mode file for
// every reader (to see that no journal or data was left behind).
inline QStringList FolderEntries(const QString& path) {
    const QDir dir(QFileInfo(path).absolutePath());
    QStringList entries;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const bool wal = name.endsWith(QLatin1String("-wal")) && QFileInfo(dir.filePath(name)).size() == 0;
        if (!wal && !name.endsWith(QLatin1String("-shm"))) {
            entries << name;
        }
    }
    return entries;
}

inline const char* kNamescoutSchema = R"SQL(
CREATE TABLE options (key TEXT, keyvalue TEXT);
INSERT INTO options VALUES('version','0.9');
CREATE TABLE groups (groupid INTEGER PRIMARY KEY, groupName TEXT, groupSql TEXT, sortOrder INTEGER);
CREATE TABLE domains (domainId INTEGER PRIMARY KEY, domainName TEXT, Created TEXT, currentPageRank TEXT,
  currentAlexaRank INTEGER, totalTags INTEGER, totalLinks INTEGER, diggStories INTEGER, blogRank INTEGER,
  thumbnail TEXT, pageDescription TEXT);
CREATE TABLE groupRelations (domainId INTEGER, groupId INTEGER);
INSERT INTO groups VALUES(7,'Parked','',2);
INSERT INTO groups VALUES(3,'Short ones','SELECT domainName FROM domains WHERE length(domainName) < 12',1);
INSERT INTO groups VALUES(9,'Empty folder',NULL,3);
INSERT INTO domains VALUES(1,'myexample.com','2008-01-02','3',120000,4,50,0,0,'','My example');
INSERT INTO domains VALUES(2,'Example.com','2007-05-06','6',900,12,3400,1,2,'','The example site');
INSERT INTO domains VALUES(3,'o''brien.net','2006-01-01','2',5,1,2,0,0,'','Quote');
INSERT INTO domains VALUES(4,'a.io','2006-01-01','1',5,1,2,0,0,'','Short');
INSERT INTO groupRelations VALUES(1,7);
INSERT INTO groupRelations VALUES(4,7);
INSERT INTO groupRelations VALUES(4,7);
)SQL";

inline QString MakeNamescout(bool wal = false) {
    QString script = QString::fromUtf8(kNamescoutSchema);
    if (wal) {
        script.prepend(QStringLiteral("PRAGMA journal_mode=WAL;\n"));
    }
    return MakeFile(QStringLiteral("Namescout/Namescout Database"), script);
}

inline const char* kTermquarrySchema = R"SQL(
CREATE TABLE options (key TEXT, keyvalue TEXT);
INSERT INTO options VALUES('version','0.5');
CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);
CREATE TABLE suggested (id INTEGER PRIMARY KEY, urlid INTEGER, keyword TEXT, export INTEGER);
INSERT INTO urls VALUES(1,'http://www.example.com/');
INSERT INTO urls VALUES(2,'shop.example.org');
INSERT INTO urls VALUES(3,'nothing-exported.net');
INSERT INTO suggested VALUES(1,1,'blue widgets',1);
INSERT INTO suggested VALUES(2,1,'red widgets',1);
INSERT INTO suggested VALUES(3,1,'green widgets',0);
INSERT INTO suggested VALUES(4,1,'Blue Widgets',1);
INSERT INTO suggested VALUES(5,2,'blue widgets',1);
INSERT INTO suggested VALUES(6,2,'cheap shoes',1);
INSERT INTO suggested VALUES(7,2,'o''neill boots',1);
INSERT INTO suggested VALUES(8,3,'not me',2);
)SQL";

inline QString MakeTermquarry(bool wal = false) {
    QString script = QString::fromUtf8(kTermquarrySchema);
    if (wal) {
        script.prepend(QStringLiteral("PRAGMA journal_mode=WAL;\n"));
    }
    return MakeFile(QStringLiteral("Termquarrys/Termquarrys"), script);
}

// The tables of a Namescout library, empty.
inline const char* kNamescoutTables = R"SQL(
CREATE TABLE options (key TEXT, keyvalue TEXT);
CREATE TABLE groups (groupid INTEGER PRIMARY KEY, groupName TEXT, groupSql TEXT, sortOrder INTEGER);
CREATE TABLE domains (domainId INTEGER PRIMARY KEY, domainName TEXT, Created TEXT, currentPageRank TEXT,
  currentAlexaRank INTEGER, totalTags INTEGER, totalLinks INTEGER, diggStories INTEGER, blogRank INTEGER,
  thumbnail TEXT, pageDescription TEXT);
CREATE TABLE groupRelations (domainId INTEGER, groupId INTEGER);
)SQL";

// A sound smart group of seven conditions: every one but the last holds for
// "domain-<i>.com" too, so each domain costs SQLite its work (some 22
// steps), and over a million domains the query needs more steps than the
// bounds of one query allow for the 13 rows it finds.
inline const char* kSevenLikes =
    "SELECT domainName FROM domains WHERE domainName LIKE '%.%' AND domainName LIKE '%-%' AND domainName LIKE '%o%' "
    "AND domainName LIKE '%n%' AND domainName LIKE '%i%' AND domainName LIKE '%c%' AND domainName LIKE '%.net'";

// The name of the large library's domain i (from 1): the first 13 are the
// ones kSevenLikes finds.
inline QString LargeDomain(qint64 i) {
    return i <= 13 ? QStringLiteral("quick-brown-fox-%1.net").arg(i) : QStringLiteral("domain-%1.com").arg(i);
}

// A Namescout library of `count` domains (LargeDomain), made by the sqlite3
// tool in one transaction, with the groups "Seven likes" (kSevenLikes),
// "Every third" (a folder of every third of the first `folderSpan` domains,
// domain 3 twice, among relations to a group that does not exist) and
// "Everything" (a smart group of every domain).
inline QString LargeNamescout(qint64 count, qint64 folderSpan = 60000) {
    QString sevenLikes = QString::fromUtf8(kSevenLikes);
    sevenLikes.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString script =
        QString::fromUtf8(kNamescoutTables) +
        QStringLiteral(
            "BEGIN;\n"
            "INSERT INTO groups VALUES(1,'Seven likes','%1',1);\n"
            "INSERT INTO groups VALUES(2,'Every third','',2);\n"
            "INSERT INTO groups VALUES(3,'Everything','SELECT domainName FROM domains',3);\n"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%2) "
            "INSERT INTO domains (domainId, domainName, pageDescription) SELECT i, CASE WHEN i<=13 THEN "
            "'quick-brown-fox-'||i||'.net' ELSE 'domain-'||i||'.com' END, 'a page about domain '||i "
            "FROM k;\n"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<%3) "
            "INSERT INTO groupRelations SELECT i, CASE WHEN i % 3 = 0 THEN 2 ELSE 5 END FROM k WHERE i % 3 <> 2;\n"
            "INSERT INTO groupRelations VALUES(3,2);\n"
            "COMMIT;\n")
            .arg(sevenLikes)
            .arg(count)
            .arg(folderSpan);
    return MakeFile(QStringLiteral("Namescout/Namescout Database"), script);
}

// Ten digits, and views over them with 10^12 rows.
inline const char* kDigits = "CREATE TABLE digits (d INTEGER);\n"
                             "INSERT INTO digits VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9);\n";
inline QString Digits12() {
    QStringList from;
    for (char c = 'a'; c < 'a' + 12; ++c) {
        from << QStringLiteral("digits %1").arg(QLatin1Char(c));
    }
    return from.join(QStringLiteral(", "));
}

// The sum of the digits of all twelve tables: a condition on it is checked in
// the innermost loop, for every one of the 10^12 rows.
inline const char* kDigitSum = "a.d + b.d + c.d + d.d + e.d + f.d + g.d + h.d + i.d + j.d + k.d + l.d";

// A Namescout file whose "domains" is a view that reads 10^12 rows and yields
// them all (`rows`) or none, with groups given as (name, SQL).
inline QString EndlessNamescout(bool rows, const QList<QPair<QString, QString>>& groups = {}) {
    QString script =
        QString::fromUtf8(kDigits) +
        QStringLiteral("CREATE TABLE options (key TEXT, keyvalue TEXT);\n"
                       "CREATE TABLE groups (groupid INTEGER PRIMARY KEY, groupName TEXT, groupSql TEXT, "
                       "sortOrder INTEGER);\n"
                       "CREATE TABLE groupRelations (domainId INTEGER, groupId INTEGER);\n"
                       "CREATE VIEW domains AS SELECT a.d AS domainId, 'd' || a.d || b.d || c.d || d.d || "
                       "e.d || f.d || g.d || '.com' AS domainName, '2008-01-01' AS Created, '1' AS "
                       "currentPageRank, 1 AS currentAlexaRank, 1 AS totalTags, 1 AS totalLinks, 0 AS "
                       "diggStories, 0 AS blogRank, '' AS thumbnail, '' AS pageDescription FROM %1 WHERE %2;\n")
            .arg(Digits12(), rows ? QStringLiteral("1") : QStringLiteral("%1 < 0").arg(QString::fromUtf8(kDigitSum)));
    int id = 1;
    for (const auto& g : groups) {
        QString sql = g.second;
        script += QStringLiteral("INSERT INTO groups VALUES(%1, '%2', '%3', %1);\n")
                      .arg(id++)
                      .arg(g.first, sql.replace(QLatin1Char('\''), QStringLiteral("''")));
    }
    return MakeFile(QStringLiteral("Namescout/Namescout Database"), script);
}

} // namespace companiontest
