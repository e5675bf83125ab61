#include "FileSizeLimit.h"
#include "TestSupport.h"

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
        EXPECT_FALSE(TextFileWriter::Write(path, QByteArray(1024 * 1024, 'x'), &why));
    }
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
}

TEST(TextFileWriter, ReportsWhichFileCouldNotBeSaved) {
    QTemporaryDir dir;
    Dialogs::ClearMessageLog();
    const QString path = dir.filePath(QStringLiteral("gone/folder/export.xml"));
    EXPECT_FALSE(TextFileWriter::WriteOrReport(path, "<results/>"));
    ASSERT_EQ(Dialogs::MessageLog().size(), 1);
    EXPECT_TRUE(Dialogs::MessageLog().front().message.contains(QStringLiteral("\"export.xml\"")));
    EXPECT_FALSE(Dialogs::MessageLog().front().explanation.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}
