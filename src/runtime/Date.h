#pragma once
// A calendar date and time in local time, as the program stores it: TotalSeconds
// counts seconds from 1904-01-01 00:00:00 local wall-clock time (daylight saving
// is not subtracted, so the same wall-clock time always gives the same number).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>

class Date {
public:
    // The current local time (through Clock, so tests may fix it).
    Date();
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static Date FromTotalSeconds(double totalSeconds);
    static Date FromDateTime(const QDateTime& dt);
    // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"; answers false and leaves the date
    // unchanged for anything else.
    static bool ParseSQL(const QString& text, Date& out);

    double TotalSeconds() const { return total_; }
    void SetTotalSeconds(double s) { total_ = s; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const; // 1 = Sunday … 7 = Saturday
    int DayOfYear() const;
    void SetYear(int y);
    void SetMonth(int m);
    void SetDay(int d);
    void SetHour(int h);
    void SetMinute(int m);
    void SetSecond(int s);

    QString SQLDate() const;     // "2012-03-01"
    QString SQLDateTime() const; // "2012-03-01 11:15:39"
    QString ShortDate() const;
    QString LongDate() const;
    QString AbbreviatedDate() const;
    QString ShortTime() const;
    QString LongTime() const;

    QDateTime ToDateTime() const; // local
    // The wall-clock date (the day part of ToDateTime, without its time zone look-up).
    QDate ToQDate() const;

    bool operator==(const Date& o) const { return total_ == o.total_; }
    bool operator!=(const Date& o) const { return total_ != o.total_; }
    bool operator<(const Date& o) const { return total_ < o.total_; }
    bool operator<=(const Date& o) const { return total_ <= o.total_; }
    bool operator>(const Date& o) const { return total_ > o.total_; }
    bool operator>=(const Date& o) const { return total_ >= o.total_; }

private:
    struct Raw {};
    Date(Raw, double total) : total_(total) {}
    void SetParts(int y, int mo, int d, int h, int mi, int s);
    double total_ = 0;
};

// The program's clock: the application context's (runtime/AppContext.h),
// where a test fixes it, else the system's.
namespace Clock {
Date Now();
QDateTime NowDateTime();
// Milliseconds on a monotonic clock (unaffected by the fixed time).
qint64 Milliseconds();
// Ticks: sixtieths of a second since start, the unit of double-click timing.
qint64 Ticks();
} // namespace Clock
