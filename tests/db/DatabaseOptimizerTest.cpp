// The database optimisation without its window: the kept count typed in, the
// plain reasons for SQLite's failures, and a missing or damaged file. The
// window's road and a full disk are tested in tests/ui/windows.

#include "TestSupport.h"

#include "db/DatabaseOptimizer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

TEST(DatabaseOptimizer, KeepCountAndPlainReasons) {
    const std::pair<const char*, int> counts[] = {{"", 0},    {"0", 0},  {"00", 0}, {"1", 1}, {"05", 5}, {"99", 99},
                                                  {"100", 0}, {"-1", 0}, {" 5", 0}, {"x", 0}, {"٣", 0}};
    for (const auto& [text, n] : counts) {
        EXPECT_EQ(DatabaseOptimizer::KeepCount(QString::fromUtf8(text)), n) << text;
    }
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_FULL, QString()).contains(QStringLiteral("disk is full")));
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_IOERR_WRITE, QString()).contains(QStringLiteral("disk")));
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_BUSY, QString()).contains(QStringLiteral("in use")));
    EXPECT_TRUE(DatabaseOptimizer::PlainReason(SQLITE_ERROR, QStringLiteral("no such table: checks"))
                    .contains(QStringLiteral("no such table")));
}

TEST(DatabaseOptimizer, ADamagedOrMissingFileIsReported) {
    const QString missing = QDir(qvtest::Home()).filePath(QStringLiteral("nothing/here.db"));
    DatabaseOptimizer::Outcome out = DatabaseOptimizer::Run(missing, 5, -1);
    EXPECT_FALSE(out.removed);
    EXPECT_TRUE(out.error.startsWith(QStringLiteral("Nothing was removed."))) << out.error.toStdString();

    const QString junk = QDir(qvtest::Home()).filePath(QStringLiteral("junk.db"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    out = DatabaseOptimizer::Run(junk, 5, -1);
    EXPECT_FALSE(out.removed);
    EXPECT_FALSE(out.error.isEmpty());
    QFile again(junk);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray(8192, 'x')) << "left as it was";
}

} // namespace
