/*
 * Checks the date type from its number of seconds since the start of 1904, through SQL texts and
 * out-of-range parts, to the locale's day forms. Two tests change state beyond their own dates,
 * the clock in the application context and the default locale, so each works on a scoped context
 * or puts the old value back.
 */
#include "TestSupport.h"

#include "Context.h"
#include "runtime/Date.h"

#include <gtest/gtest.h>

// For 2012-03-01 there are 39507 days since 1904-01-01, which make 3413404800 seconds; 11:15:39
// adds 40539 and gives 3413445339. Whole seconds of this size are exact in a double, so plain
// equality is enough.
TEST(Date, TotalSecondsCountFrom1904LocalTime) {
    struct Case {
        int y, mo, d, h, mi, s;
        double total;
    } cases[] = {
        {1904, 1, 1, 0, 0, 0, 0},
        {1904, 1, 2, 0, 0, 0, 86400},
        {2012, 3, 1, 11, 15, 39, 3413445339.0}, // the build date
        {2001, 1, 1, 0, 0, 0, 3061152000.0},
    };
    for (const Case& c : cases) {
        Date date(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(date.TotalSeconds(), c.total) << c.y << "-" << c.mo << "-" << c.d;
        Date back = Date::FromTotalSeconds(c.total);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
    }
}

TEST(Date, SqlFormsAndParsing) {
    Date d(2012, 3, 1, 11, 15, 39);
    EXPECT_EQ(d.SQLDate(), QStringLiteral("2012-03-01"));
    EXPECT_EQ(d.SQLDateTime(), QStringLiteral("2012-03-01 11:15:39"));
    Date p;
    ASSERT_TRUE(Date::ParseSQL(QStringLiteral("2012-03-01 11:15:39"), p));
    EXPECT_EQ(p, d);
    // p still holds 11:15:39 from the parse above, so a text without a time must reset it.
    ASSERT_TRUE(Date::ParseSQL(QStringLiteral("2012-03-01"), p));
    EXPECT_EQ(p, Date(2012, 3, 1));
    Date unchanged(2000, 1, 1);
    // Parsing refuses month 13, though the constructor rolls it over, and a failed parse must not
    // touch the output date.
    for (const char* bad : {"", "2012-13-01", "yesterday", "2012-02-30", "2012-03-01 25:00"}) {
        EXPECT_FALSE(Date::ParseSQL(QString::fromLatin1(bad), unchanged)) << bad;
    }
    EXPECT_EQ(unchanged, Date(2000, 1, 1));
}

TEST(Date, PartsRollOver) {
    Date d(2011, 13, 1);
    EXPECT_EQ(d.SQLDate(), QStringLiteral("2012-01-01"));
    // Day 0 is the day before the first, here the 29th as 2012 is a leap year.
    Date e(2012, 3, 0);
    EXPECT_EQ(e.SQLDate(), QStringLiteral("2012-02-29"));
    Date f(2012, 1, 31);
    f.SetDay(f.Day() + 1);
    EXPECT_EQ(f.SQLDate(), QStringLiteral("2012-02-01"));
    EXPECT_EQ(Date(2012, 3, 4).DayOfWeek(), 1); // a Sunday
}

TEST(Date, ClockCanBeFixed) {
    qvtest::Context context;
    context.Change(
        [&](AppContext& c) { c.now = [] { return QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9), Qt::LocalTime); }; });
    EXPECT_EQ(Date().SQLDateTime(), QStringLiteral("2020-05-06 07:08:09"));
    EXPECT_EQ(Clock::Now().SQLDate(), QStringLiteral("2020-05-06"));
}

TEST(Date, DayFormsAgreeWithTheLocalDateAndFollowTheLocale) {
    // The day is worked out on the 1904 scale without a time zone: it must be
    // the day of ToDateTime for days before 1904, at midnight, and where the
    // milliseconds round up into the next day.
    for (double total :
         {0.0, -1.0, -86400.0, -86401.5, 86399.0, 86399.9996, 3413445339.0, 3413491199.9999, 3061152000.0 - 0.0004}) {
        // -1.0 falls on 1903-12-31, while 86399.9996 rounds up to 86400 and so belongs to
        // 1904-01-02.
        const Date d = Date::FromTotalSeconds(total);
        EXPECT_EQ(d.ToQDate(), d.ToDateTime().date()) << qint64(total);
        EXPECT_EQ(d.SQLDate(), d.ToDateTime().date().toString(QStringLiteral("yyyy-MM-dd"))) << qint64(total);
    }
    const QLocale saved;
    const Date day(2012, 3, 1, 11, 15, 39);
    // Returning to the first locale, and asking twice in each, would show a text left over from
    // another locale.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(day.LongDate(), locale.toString(QDate(2012, 3, 1), QLocale::LongFormat));
            EXPECT_EQ(day.ShortDate(), locale.toString(QDate(2012, 3, 1), QLocale::ShortFormat));
        }
        EXPECT_EQ(Date(2012, 3, 2).LongDate(), locale.toString(QDate(2012, 3, 2), QLocale::LongFormat));
    }
    QLocale::setDefault(saved);
}
