/*
 * Keeps a moment as a double of seconds since 1 January 1904, counted in wall-clock time without a
 * time zone, and turns it into calendar parts and text. Factories and setters work out that total,
 * and the getters and formatters derive their parts from it again on each call. Calendar
 * arithmetic runs in UTC so that no daylight saving change shortens or lengthens a day. The
 * current time and the tick count come from the application context when it supplies its own
 * functions, otherwise from the system.
 */
#include "runtime/Date.h"

#include "runtime/AppContext.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
const QDateTime& Epoch() {
    static const QDateTime e(QDate(1904, 1, 1), QTime(0, 0, 0), Qt::UTC);
    return e;
}

// Wall-clock parts as if they were UTC: the 1904 scale ignores time zones.
double WallToTotal(const QDate& d, const QTime& t) {
    QDateTime asUtc(d, t, Qt::UTC);
    return static_cast<double>(Epoch().secsTo(asUtc)) + t.msec() / 1000.0;
}

QDateTime TotalToWall(double total) {
    // Rounding down keeps the fraction positive before 1904 too: -0.25 becomes second -1 plus 750
    // ms. A fraction that rounds to 1000 ms carries into the next second through addMSecs.
    double whole = std::floor(total);
    QDateTime asUtc = Epoch().addSecs(static_cast<qint64>(whole));
    int ms = static_cast<int>(std::lround((total - whole) * 1000.0));
    asUtc = asUtc.addMSecs(ms);
    return QDateTime(asUtc.date(), asUtc.time(), Qt::LocalTime);
}

// Formatting a day through the locale is slow (the system locale answers
// through look-ups of its own), and charts and lists format the same few days
// over and over: the texts are kept per thread, per format and per locale.
QString LocaleDate(const QDate& day, QLocale::FormatType type) {
    struct Memo {
        QLocale locale;
        QHash<qint64, QString> texts;
    };
    // One memo per format and thread, so no lock is needed.
    thread_local Memo memos[2];
    Memo& memo = memos[type == QLocale::LongFormat ? 1 : 0];
    const QLocale locale;
    // A changed default locale makes the kept texts wrong, and the size limit stops the memo
    // growing without end; either one empties it.
    if (!(locale == memo.locale) || memo.texts.size() >= 4096) {
        memo.locale = locale;
        memo.texts.clear();
    }
    const qint64 key = day.toJulianDay();
    const auto it = memo.texts.constFind(key);
    if (it != memo.texts.constEnd()) {
        return *it;
    }
    return *memo.texts.insert(key, locale.toString(day, type));
}

// Starts on the first call, so readings count from first use and only their differences mean
// anything.
QElapsedTimer& Monotonic() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
} // namespace

Date::Date() : Date(FromDateTime(Clock::NowDateTime())) {}

Date::Date(int year, int month, int day, int hour, int minute, int second) {
    SetParts(year, month, day, hour, minute, second);
}

Date Date::FromTotalSeconds(double totalSeconds) {
    return Date(Raw{}, totalSeconds);
}

Date Date::FromDateTime(const QDateTime& dt) {
    // A time in UTC or another zone is converted first, because only the local wall-clock parts
    // are kept.
    QDateTime local = dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
    return Date(Raw{}, WallToTotal(local.date(), local.time()));
}

bool Date::ParseSQL(const QString& text, Date& out) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) {
        return false;
    }
    QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Without a time the captures are empty and toInt gives 0, so a bare date means midnight.
    QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // Unlike SetParts, nothing rolls over here: 2023-02-30 is refused and out stays as it was.
    if (!d.isValid() || !t.isValid()) {
        return false;
    }
    out = Date(Raw{}, WallToTotal(d, t));
    return true;
}

void Date::SetParts(int y, int mo, int d, int h, int mi, int s) {
    // Out-of-range parts roll over, as the calendar arithmetic of callers expects
    // (month 13 is January of the next year, day 0 the last day of the month before).
    QDate base(y, 1, 1);
    // Months are added to the first of January, so no month end is clamped; the days follow. 31
    // January with the month set to 2 gives 1 February plus 30 days, 3 March in a common year.
    base = base.addMonths(mo - 1);
    base = base.addDays(d - 1);
    QDateTime asUtc(base, QTime(0, 0, 0), Qt::UTC);
    asUtc = asUtc.addSecs(static_cast<qint64>(h) * 3600 + static_cast<qint64>(mi) * 60 + s);
    total_ = static_cast<double>(Epoch().secsTo(asUtc));
}

QDateTime Date::ToDateTime() const {
    return TotalToWall(total_);
}

QDate Date::ToQDate() const {
    // The same rounding as TotalToWall; the 1904 scale has no time zone, so the
    // day is plain arithmetic.
    const double whole = std::floor(total_);
    // 86399.9996 rounds up to 86400, which is already 2 January 1904.
    const qint64 seconds = static_cast<qint64>(whole) + (std::lround((total_ - whole) * 1000.0) >= 1000 ? 1 : 0);
    // Division rounds down for negative totals as well: -1 gives day -1, 31 December 1903.
    const qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    static const qint64 epoch = QDate(1904, 1, 1).toJulianDay();
    return QDate::fromJulianDay(epoch + days);
}

int Date::Year() const {
    return ToDateTime().date().year();
}
int Date::Month() const {
    return ToDateTime().date().month();
}
int Date::Day() const {
    return ToDateTime().date().day();
}
int Date::Hour() const {
    return ToDateTime().time().hour();
}
int Date::Minute() const {
    return ToDateTime().time().minute();
}
int Date::Second() const {
    return ToDateTime().time().second();
}
int Date::DayOfWeek() const {
    // Qt counts Monday as 1 to Sunday as 7; this gives Sunday 1 to Saturday 7.
    return ToDateTime().date().dayOfWeek() % 7 + 1;
}
int Date::DayOfYear() const {
    return ToDateTime().date().dayOfYear();
}

// Each setter rebuilds the total through SetParts, which drops fractions of a second and lets the
// other parts roll over.
void Date::SetYear(int y) {
    SetParts(y, Month(), Day(), Hour(), Minute(), Second());
}
void Date::SetMonth(int m) {
    SetParts(Year(), m, Day(), Hour(), Minute(), Second());
}
void Date::SetDay(int d) {
    SetParts(Year(), Month(), d, Hour(), Minute(), Second());
}
void Date::SetHour(int h) {
    SetParts(Year(), Month(), Day(), h, Minute(), Second());
}
void Date::SetMinute(int m) {
    SetParts(Year(), Month(), Day(), Hour(), m, Second());
}
void Date::SetSecond(int s) {
    SetParts(Year(), Month(), Day(), Hour(), Minute(), s);
}

QString Date::SQLDate() const {
    return ToQDate().toString(QStringLiteral("yyyy-MM-dd"));
}
QString Date::SQLDateTime() const {
    return ToDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
QString Date::ShortDate() const {
    return LocaleDate(ToQDate(), QLocale::ShortFormat);
}
QString Date::LongDate() const {
    return LocaleDate(ToQDate(), QLocale::LongFormat);
}
QString Date::AbbreviatedDate() const {
    return QLocale().toString(ToQDate(), QStringLiteral("MMM d, yyyy"));
}
QString Date::ShortTime() const {
    return QLocale().toString(ToDateTime().time(), QLocale::ShortFormat);
}
QString Date::LongTime() const {
    return QLocale().toString(ToDateTime().time(), QLocale::LongFormat);
}

namespace Clock {
Date Now() {
    return Date::FromDateTime(NowDateTime());
}
QDateTime NowDateTime() {
    const std::function<QDateTime()>& now = AppContext::Current().now;
    return now ? now() : QDateTime::currentDateTime();
}
qint64 Milliseconds() {
    return Monotonic().elapsed();
}
qint64 Ticks() {
    const std::function<qint64()>& ticks = AppContext::Current().ticks;
    // Sixty ticks a second, multiplied before dividing to keep precision: 500 ms gives 30.
    return ticks ? ticks() : Monotonic().elapsed() * 60 / 1000;
}
} // namespace Clock
