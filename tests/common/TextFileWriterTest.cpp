#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "WriteCauses.h"

#include "common/TextFileWriter.h"
#include "runtime/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(TextFileWriter, WritesNewFilesAndReplacesOldOnes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site-ranking.csv"));
    ASSERT_TRUE(TextFileWriter::Write(path, "first\n"));
    EXPECT_EQ(ReadAll(path), QByteArray("first\n"));
    ASSERT_TRUE(TextFileWriter::Write(path, "second"));
    EXPECT_EQ(ReadAll(path), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("site-ranking.csv")});
}

TEST(TextFileWriter, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.txt"));
    ASSERT_TRUE(TextFileWriter::Write(path, "old content"));
    QString why;
    {
        qvtest::FileSizeLimit limit(64 * 1024);
        const Result<void> written = TextFileWriter::Write(path, QByteArray(1024 * 1024, 'x'));
        EXPECT_FALSE(written);
        why = written ? QString() : written.failure().explanation;
    }
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
}

TEST(TextFileWriter, ReportsWhichFileCouldNotBeSaved) {
    // The writer answers the words; the exporting window shows them (nothing
    // is shown from here).
    QTemporaryDir dir;
    Dialogs::ClearMessageLog();
    const QString path = dir.filePath(QStringLiteral("gone/folder/export.xml"));
    const Result<void> written = TextFileWriter::Write(path, "<results/>");
    ASSERT_FALSE(written);
    EXPECT_TRUE(Dialogs::MessageLog().isEmpty());
    EXPECT_TRUE(written.failure().message.contains(QStringLiteral("\"export.xml\"")));
    EXPECT_FALSE(written.failure().explanation.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// The results export's road: each cause a write fails for is told by its
// cause and place, and the old export stays as it was.
TEST(TextFileWriter, EveryRefusedWriteNamesItsCauseAndPlace) {
    for (const qvtest::WriteCauseCase& c : qvtest::kWriteCauses) {
        SCOPED_TRACE(c.name);
        qvtest::FailingFolder place(c.cause);
        ASSERT_TRUE(place.Prepare(QStringLiteral("site-ranking.csv"), "the previous export"));
        const Result<void> written =
            TextFileWriter::Write(place.FilePath(QStringLiteral("site-ranking.csv")), QByteArray(4 << 20, 'x'));
        ASSERT_FALSE(written);
        EXPECT_EQ(written.failure().message, TextFileWriter::kCouldNotSave().arg(QStringLiteral("site-ranking.csv")));
        qvtest::ExpectNamedCause(written.failure().explanation, place.Expected());
        EXPECT_TRUE(place.Kept());
    }
    // A file past the size the system lets the program write is told as that,
    // not as a full disk.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.csv"));
    qvtest::FileSizeLimit limit(64 * 1024);
    const Result<void> written = TextFileWriter::Write(path, QByteArray(1024 * 1024, 'x'));
    ASSERT_FALSE(written);
    qvtest::ExpectNamedCause(written.failure().explanation, WriteFailure::kTooLarge().arg(path));
}

// A small export (it fits in the writer's buffer) on a full disk fails too:
// the file is never cut short and reported as saved.
TEST(TextFileWriter, ASmallExportOnAFullDiskIsRefusedNotCutShort) {
    qvtest::FailingFolder place(qvtest::WriteCause::DiskFull);
    ASSERT_TRUE(place.Prepare(QStringLiteral("small.csv"), "old"));
    const Result<void> written = TextFileWriter::Write(place.FilePath(QStringLiteral("small.csv")), "a,b\r\n1,2\r\n");
    ASSERT_FALSE(written);
    qvtest::ExpectNamedCause(written.failure().explanation, place.Expected());
    EXPECT_TRUE(place.Kept());
}
