// Listing lines in the Unix long format and the DOS format: a table of lines
// as servers write them, then the listings real servers send for a fixture.

#include "ftp/FTPListing.h"
#include "FtpTestSupport.h"
#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ftptest;

// Each row is parsed as an entry of /pub and then compared field by field. Rows marked invalid
// stop after the validity check, so their remaining columns are only filler.
TEST(FTPListing, UnixAndDosLines) {
    const int thisYear = QDate::currentDate().year();
    const struct {
        const char* line;
        bool valid;
        const char* name;
        const char* type;
        // A double holds 5000000000 exactly, a size that would not fit in 32 bits.
        double size;
        const char* owner;
        const char* group;
        // The number after the permissions. It is 0 where that column holds a word such as
        // "folder" or "[x]", and for DOS lines, which have no such column.
        int count;
        // Two-digit DOS years turn over between 49 and 50: 12-01-49 is 2049, while 01-02-50 is
        // 1950. Twelve o'clock is the other edge: 12:05AM is 0:05 and 12:05PM stays 12:05.
        QDateTime date;
        // The target is joined to the listed directory as it stands, without resolving the dots:
        // "../html" under /pub gives "/pub/../html".
        const char* link;
    } cases[] = {
        {"-rw-r--r-- 1 ftp ftp 1234 Mar 3 2009 readme.txt", true, "readme.txt", "File", 1234, "ftp", "ftp", 1,
         QDateTime(QDate(2009, 3, 3), QTime(0, 0)), ""},
        // vsftpd: numeric owners, two-digit days, padded columns.
        {"drwxr-xr-x    2 0        0            4096 Jan 05  2021 docs", true, "docs", "Directory", 4096, "0", "0", 2,
         QDateTime(QDate(2021, 1, 5), QTime(0, 0)), ""},
        // pyftpdlib: the same shape with user names.
        {"-rw-r--r--   1 root     root       250000 Feb 28  2024 report.pdf", true, "report.pdf", "File", 250000,
         "root", "root", 1, QDateTime(QDate(2024, 2, 28), QTime(0, 0)), ""},
        {"lrwxrwxrwx 1 root root 7 Jan 1 2020 site -> ../html", true, "site", "Link", 7, "root", "root", 1,
         QDateTime(QDate(2020, 1, 1), QTime(0, 0)), "/pub/../html"},
        {"-rw-r--r-- 1 ftp ftp 5 Jan 1 2020 two  blanks", true, "two  blanks", "File", 5, "ftp", "ftp", 1,
         QDateTime(QDate(2020, 1, 1), QTime(0, 0)), ""},
        {"-rw-r--r-- 1 ftp ftp 5 Jan 1 2020  leading", true, " leading", "File", 5, "ftp", "ftp", 1,
         QDateTime(QDate(2020, 1, 1), QTime(0, 0)), ""},
        // Owners and groups named like months are not dates.
        {"-rw-r--r-- 1 May Jun 77 Aug 9 2019 odd.txt", true, "odd.txt", "File", 77, "May", "Jun", 1,
         QDateTime(QDate(2019, 8, 9), QTime(0, 0)), ""},
        {"-rw-r--r-- folder ftp grp 42 Apr 2 2018 mac.txt", true, "mac.txt", "File", 42, "ftp", "grp", 0,
         QDateTime(QDate(2018, 4, 2), QTime(0, 0)), ""},
        {"-rw-r--r-- [x] ftp grp 9 Jun 4 2017 b.txt", true, "b.txt", "File", 9, "ftp", "grp", 0,
         QDateTime(QDate(2017, 6, 4), QTime(0, 0)), ""},
        {"-rw-r--r-- 1 ftp ftp 5000000000 Jan 1 2020 huge.iso", true, "huge.iso", "File", 5000000000.0, "ftp", "ftp", 1,
         QDateTime(QDate(2020, 1, 1), QTime(0, 0)), ""},
        {"total 24", false, "", "", 0, "", "", 0, {}, ""},
        {"", false, "", "", 0, "", "", 0, {}, ""},
        {"-rw-r--r-- 1 ftp ftp 5 Jan 1 2020", false, "", "", 0, "", "", 0, {}, ""},
        {"garbage line", false, "", "", 0, "", "", 0, {}, ""},
        {"10-05-08  03:15PM       <DIR>          My Folder", true, "My Folder", "Directory", 0, "", "", 0,
         QDateTime(QDate(2008, 10, 5), QTime(15, 15)), ""},
        {"09-30-08  12:05AM                 1024 notes with  blanks.txt", true, "notes with  blanks.txt", "File", 1024,
         "", "", 0, QDateTime(QDate(2008, 9, 30), QTime(0, 5)), ""},
        {"12-01-49  12:05PM                    1 a", true, "a", "File", 1, "", "", 0,
         QDateTime(QDate(2049, 12, 1), QTime(12, 5)), ""},
        {"01-02-50  01:30PM                    1 b", true, "b", "File", 1, "", "", 0,
         QDateTime(QDate(1950, 1, 2), QTime(13, 30)), ""},
        {"01-02-2010  11:00AM                  1 c", true, "c", "File", 1, "", "", 0,
         QDateTime(QDate(2010, 1, 2), QTime(11, 0)), ""},
    };
    for (const auto& c : cases) {
        const FTPListItem item(QString::fromUtf8(c.line), QStringLiteral("/pub"));
        // The source line is printed with every failure, as a loop over a table would otherwise
        // not show which row broke.
        ASSERT_EQ(item.IsValid(), c.valid) << c.line;
        if (!c.valid) {
            continue;
        }
        EXPECT_EQ(item.Name(), QString::fromUtf8(c.name)) << c.line;
        // The path uses the name unchanged, so " leading" must give "/pub/ leading". For a link it
        // is the path of the link itself, not of its target.
        EXPECT_EQ(item.Path(), QStringLiteral("/pub/") + QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(item.Type(), QString::fromUtf8(c.type)) << c.line;
        EXPECT_EQ(item.Size(), c.size) << c.line;
        EXPECT_EQ(item.Owner(), QString::fromUtf8(c.owner)) << c.line;
        EXPECT_EQ(item.Group(), QString::fromUtf8(c.group)) << c.line;
        EXPECT_EQ(item.Count(), c.count) << c.line;
        EXPECT_EQ(item.LastModified(), c.date) << c.line;
        EXPECT_EQ(item.LinksTo(), QString::fromUtf8(c.link)) << c.line;
    }
    Q_UNUSED(thisYear);
}

// A line with a time in place of the year must get its year from today's date. The first of the
// current month is never a later date than today, so it belongs to this year on whatever day the
// test runs.
TEST(FTPListing, TimeOnlyDatesFallInThePastYear) {
    const QDate today = QDate::currentDate();
    // addMonths shortens the day where needed (31 January becomes the last day of February), so
    // this is the following month and never the one after it.
    const QDate later = today.addMonths(1);
    // The C locale gives English month names, as servers write them, whatever the language of the
    // machine.
    const QString sameMonth = QLocale::c().monthName(today.month(), QLocale::ShortFormat);
    const FTPListItem now(QStringLiteral("-rw-r--r-- 1 a b 1 %1 1 10:30 x").arg(sameMonth), QStringLiteral("/"));
    EXPECT_EQ(now.LastModified(), QDateTime(QDate(today.year(), today.month(), 1), QTime(10, 30)));
    // Next month has not come yet, so it must be read as last year's: in March 2024, "Apr 1 10:30"
    // means April 2023. In December the next month is January, which has already passed this year,
    // so the case does not apply.
    if (later.year() == today.year()) {
        const QString next = QLocale::c().monthName(later.month(), QLocale::ShortFormat);
        const FTPListItem future(QStringLiteral("-rw-r--r-- 1 a b 1 %1 1 10:30 x").arg(next), QStringLiteral("/"));
        EXPECT_EQ(future.LastModified().date().year(), today.year() - 1);
    }
}

// Covers how a whole text is cut into items, how paths are joined and how the filters split the
// result.
TEST(FTPListing, ListingTextPathsAndFilters) {
    const QString text = QStringLiteral(
        "total 8\r\ndrwxr-xr-x 2 ftp ftp 4096 Jan 1 2020 .\r\ndrwxr-xr-x 2 ftp ftp 4096 Jan 1 2020 ..\r\n"
        "-rw-r--r-- 1 ftp ftp 1234 Mar 3 2009 readme.txt\rjunk\n");
    const FTPListing listing(QStringLiteral("/pub"), text);
    // "total 8" gives no item, and "junk" behind the lone carriage return neither counts as an
    // entry nor sticks to the name readme.txt.
    ASSERT_EQ(listing.Count(), 3);
    EXPECT_TRUE(listing.IsValid());
    EXPECT_EQ(listing.Item(0)->Path(), QStringLiteral("/pub/."));
    EXPECT_EQ(listing.Item(2)->Path(), QStringLiteral("/pub/readme.txt"));
    // The text is kept whole, including the parts that gave no item.
    EXPECT_EQ(listing.Text(), text);
    const FTPListing visible = listing.VisibleFiles();
    ASSERT_EQ(visible.Count(), 1);
    EXPECT_EQ(visible.Item(0), listing.Item(2)); // shared, not copied
    // The two hidden entries are "." and "..", so the two filters together account for all three
    // items.
    EXPECT_EQ(listing.InvisibleFiles().Count(), 2);

    // A directory without a leading slash is not put in front of the name: the entry ends up
    // directly under the root.
    const FTPListing relative(QStringLiteral("pub"), QStringLiteral("-rw-r--r-- 1 a b 1 Jan 1 2020 x"));
    EXPECT_EQ(relative.Item(0)->Path(), QStringLiteral("/x"));
    const FTPListing empty(QStringLiteral("/"), QStringLiteral("total 0\r\n"));
    // A listing without items counts as not valid, and so does one filtered from it.
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.InvisibleFiles().IsValid());
    EXPECT_EQ(empty.Count(), 0);
}

TEST(FTPListing, HugeListingParsesEveryLine) {
    QString text;
    for (int i = 0; i < 20000; ++i) {
        // Chained arg() calls fill the lowest remaining marker, so the first sets the size and the
        // second the file name. Both get the same number, which lets the last item show that
        // nothing was lost or moved.
        text += QStringLiteral("-rw-r--r-- 1 ftp ftp %1 Jan 1 2020 file%2.txt\r\n").arg(i).arg(i);
    }
    const FTPListing listing(QStringLiteral("/big"), text);
    ASSERT_EQ(listing.Count(), 20000);
    EXPECT_EQ(listing.Item(19999)->Name(), QStringLiteral("file19999.txt"));
    EXPECT_EQ(listing.Item(19999)->Size(), 19999);
}
