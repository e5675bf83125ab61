// The summary of what the database check found, as the damage message says
// it: the faults counted and the first named, quick_check's heading left out,
// on a file the sqlite3 tool made and Python damaged.

#include "LostFreePages.h"
#include "TestSupport.h"

#include "db/DatabaseCheck.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A file with the rank database's tables whose header lost its list of free
// pages (a thousand and more): quick_check finds each of them "never used",
// and says a hundred of them, under its heading.
QString MakeFileWithLostFreePages() {
    const QString file = QDir(qvtest::Home()).filePath(QStringLiteral("lost-pages.db"));
    qvtest::SqliteQuery(file,
                        QStringLiteral("CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);"
                                       "CREATE TABLE keywords (id INTEGER PRIMARY KEY, urlId INTEGER, keyword TEXT);"
                                       "CREATE TABLE searchengines (id INTEGER PRIMARY KEY, name TEXT);"
                                       "CREATE TABLE checks (id INTEGER PRIMARY KEY, keywordId INTEGER, title TEXT);"
                                       "INSERT INTO urls (url) VALUES ('http://www.example.test');"
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                                       "INSERT INTO checks (keywordId, title) SELECT i, randomblob(1000) FROM n;"
                                       "DELETE FROM checks;"));
    qvtest::LoseFreePageList(file);
    return file;
}

TEST(DatabaseCheck, TheSummaryCountsAndNamesRealFaultsOnly) {
    const QString file = MakeFileWithLostFreePages();
    // What the sqlite3 tool itself reports: its heading, then the faults.
    const QStringList told =
        qvtest::SqliteQuery(file, QStringLiteral("PRAGMA quick_check")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(told.size(), 101);
    ASSERT_EQ(told.first(), QStringLiteral("*** in database main ***"));
    const QStringList faults = told.mid(1);

    const DatabaseCheck::Result check = DatabaseCheck::Examine(file, true);
    ASSERT_EQ(check.state, DatabaseCheck::State::Damaged) << check.detail.toStdString();
    QString list;
    EXPECT_EQ(DatabaseCheck::DetailsParagraph(check.detail, &list),
              DatabaseCheckStrings::kFaults().arg(100).arg(faults.first()));
    EXPECT_EQ(list, faults.join(QLatin1Char('\n'))) << "the details hold the faults, without the heading";

    // Other lists as they come: the heading counts for nothing wherever it is.
    struct Case {
        const char* name;
        QString detail;
        QString paragraph;
        QString list;
    };
    const QString heading = QStringLiteral("*** in database main ***");
    const QString first = QStringLiteral("Page 7 is never used");
    const QString second = QStringLiteral("Page 9 is never used");
    const Case cases[] = {
        {"one fault under the heading", heading + QLatin1Char('\n') + first,
         DatabaseCheckStrings::kDetails().arg(first), QString()},
        {"two faults without a heading", first + QLatin1Char('\n') + second,
         DatabaseCheckStrings::kFaults().arg(2).arg(first), first + QLatin1Char('\n') + second},
        {"SQLite's one message", QStringLiteral("database disk image is malformed"),
         DatabaseCheckStrings::kDetails().arg(QStringLiteral("database disk image is malformed")), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString caseList = QStringLiteral("left from before");
        EXPECT_EQ(DatabaseCheck::DetailsParagraph(c.detail, &caseList), c.paragraph);
        EXPECT_EQ(caseList, c.list);
    }
}

} // namespace
