/*
 * Searches, shortens, wraps and cuts text, and turns number lists and durations into text. The
 * measuring functions each build a Measure of their own, which holds an off-screen picture with
 * the font set, and try candidate texts against it until one fits. The searches share IndexFrom;
 * SplitInt64 reads back what JoinInt64 writes.
 */
#include "common/StringFunctions.h"

#include "runtime/Graphics.h"
#include "runtime/Picture.h"
#include "runtime/RuntimeException.h"
#include "runtime/Thread.h"

#include <cmath>
#include <limits>

namespace StringFunctions {

namespace {
constexpr QChar kCR = QChar(13);

// Qt's miss of -1 becomes 0 and its index 0 becomes position 1. An empty search text is turned
// away first, since indexOf would find it at once.
int IndexFrom(const QString& text, const QString& what, int start) {
    if (what.isEmpty()) {
        return 0;
    }
    return static_cast<int>(text.indexOf(what, qMax(start, 1) - 1, Qt::CaseInsensitive)) + 1;
}

// A measuring context of its own: a small off-screen picture's graphics.
class Measure {
public:
    Measure(const QString& fontName, int size, bool bold = false) : picture_(Picture::Create(8, 8)) {
        if (!picture_) {
            throw UnsupportedOperationException(QStringLiteral("No picture could be made to measure text in."));
        }
        g_ = picture_->Graphics();
        g_->SetTextFont(fontName);
        g_->SetTextSize(size);
        g_->SetBold(bold);
    }
    double Width(const QString& text) const { return g_->StringWidth(text); }
    // Carriage returns are the program's line ends.
    int Height(const QString& text, int width) const {
        QString t = text;
        // The pair goes first: replacing single returns first would turn each pair into two line
        // feeds and add a line to the height.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(kCR, QLatin1Char('\n'));
        return static_cast<int>(std::lround(g_->StringHeight(t, width)));
    }

private:
    // Must live as long as g_ is used, since g_ is a plain pointer obtained from this picture.
    PicturePtr picture_;
    ::Graphics* g_ = nullptr;
};
} // namespace

int FindEither(const QString& text, const QString& first, const QString& second, int start) {
    const int a = IndexFrom(text, first, start);
    const int b = IndexFrom(text, second, start);
    // 0 means absent and must not win as the smaller number: a = 0, b = 5 gives 5, and a = 4, b =
    // 0 gives 4.
    return (b == 0 || (a > 0 && a < b)) ? a : b;
}

int FindAnyCharacter(const QString& text, const QString& characters, int start) {
    // The order of the set decides: "abc" searched for "cb" gives 3, although "b" stands earlier.
    for (const QChar c : characters) {
        const int p = IndexFrom(text, QString(c), start);
        if (p > 0) {
            return p;
        }
    }
    return -1;
}

double GetStringWidth(const QString& text, const QString& fontName, int size) {
    return Measure(fontName, size).Width(text);
}

int StringHeight(const QString& text, int width, const QString& fontName, int size) {
    return Measure(fontName, size).Height(text, width);
}

QString TruncString(const QString& text, int maxWidth, bool middle, const QString& fontName, int size, bool bold) {
    const Measure m(fontName, size, bold);
    if (m.Width(text) <= maxWidth) {
        return text;
    }
    const qsizetype n = text.size();
    const QString dots = QStringLiteral("...");
    // With n = 10 and i = 2 the middle form keeps (10 - 2) / 2 = 4 characters on each side, the
    // end form 8 in front. At i = n only the dots are left.
    for (qsizetype i = 2; i <= n; ++i) {
        QString candidate;
        if (middle) {
            const qsizetype k = (n - i) / 2;
            candidate = text.left(k) + dots + text.right(k);
        } else {
            candidate = text.left(n - i) + dots;
        }
        if (m.Width(candidate) < maxWidth) {
            return candidate;
        }
        Thread::Yield();
    }
    return QString();
}

QString WrapTextToWidth(const QString& text, int width, const QString& fontName, int size, bool bold) {
    const Measure m(fontName, size, bold);
    if (m.Width(text) <= width) {
        return text;
    }
    QString result;
    QString line;
    result.reserve(text.size() * 2);
    for (const QChar c : text) {
        // line holds what followed the last inserted blank, the text's own blanks included. If c
        // would bring it to the width, a blank goes out first and c starts the next run.
        if (!(m.Width(line + c) < width)) {
            result += QLatin1Char(' ');
            line.clear();
        }
        line += c;
        result += c;
        Thread::Yield();
    }
    return result;
}

QStringList BreakUpTextAtHeight(const QString& text, int width, int height, const QString& fontName, int size) {
    const Measure m(fontName, size);
    if (m.Height(text, width) <= height) {
        return {text};
    }
    QStringList pieces;
    QString rest = text;
    // The height of a text's first chars characters; adding characters never
    // makes a text lower, which lets the scans below search by halves.
    auto fits = [&](qsizetype chars) { return m.Height(rest.left(chars), width) < height; };
    // The first candidate in [from, to] whose prefix of candidate + 1
    // characters does not fit, or to + 1 when all fit.
    auto firstTooHigh = [&](qsizetype from, qsizetype to) {
        qsizetype lo = from, hi = to + 1;
        // Every candidate below lo fits; hi is too high or is to + 1.
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo) / 2;
            if (fits(mid + 1)) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
            Thread::Yield();
        }
        return lo;
    };

    while (!rest.isEmpty()) {
        const qsizetype n = rest.size();
        // A candidate p cuts the first p characters; it is good while the first
        // p + 1 characters fit. Carriage returns are the candidates while there
        // are any; after the last one every position is.
        qsizetype good = 0;
        qsizetype pos = 0;
        bool cut = false;
        for (;;) {
            // In "ab\rcd\ref" the returns give p = 3 and p = 6. If 4 characters fit but 7 do not,
            // good stays 3 and the piece is "ab\r".
            const qsizetype cr = rest.indexOf(kCR, qMax<qsizetype>(pos, 1) - 1);
            if (cr < 0) {
                break;
            }
            const qsizetype p = cr + 1;
            if (!fits(p + 1)) {
                cut = true;
                break;
            }
            good = p;
            pos = p + 1;
            Thread::Yield();
        }
        if (!cut) {
            const qsizetype bad = firstTooHigh(pos, n);
            if (bad > n) {
                pieces.append(rest); // the scan passed the end: the rest fits
                break;
            }
            // If bad equals pos, no place after the last return is good, and good keeps that
            // return, or 0 if there was none.
            if (bad > pos) {
                good = bad - 1;
            }
        }
        if (good == 0) {
            // Not even the first paragraph fits: cut inside it, as much as fits
            // but at least one character.
            qsizetype lo = 1, hi = n;
            while (lo < hi) {
                // Rounded up, because lo = mid would otherwise never advance once hi is lo + 1.
                const qsizetype mid = lo + (hi - lo + 1) / 2;
                if (fits(mid)) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
                Thread::Yield();
            }
            good = lo;
        }
        pieces.append(rest.left(good));
        // good is at least 1, so every pass shortens rest. Trimming drops white space at the cut,
        // so the joined pieces may differ from the text.
        rest = rest.mid(good).trimmed();
    }
    return pieces;
}

QString JoinInt64(const QList<qint64>& values, const QString& delimiter, int startIndex) {
    QString result;
    for (qsizetype i = qMax(startIndex, 0); i < values.size(); ++i) {
        if (i > qMax(startIndex, 0)) {
            result += delimiter;
        }
        result += QString::number(values[i]);
    }
    return result;
}

namespace {
// The leading whole number of a field: blanks, an optional sign, digits.
qint64 LeadingNumber(const QString& field) {
    qsizetype i = 0;
    while (i < field.size() && (field[i] == QLatin1Char(' ') || field[i] == QLatin1Char('\t'))) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == QLatin1Char('-') || field[i] == QLatin1Char('+'))) {
        negative = field[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < field.size() && field[i] >= QLatin1Char('0') && field[i] <= QLatin1Char('9'); ++i) {
        const int digit = field[i].unicode() - '0';
        // Tested before multiplying, so value cannot overflow: after 922337203685477580 a 7 still
        // fits, while an 8 answers the limit.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) {
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}
} // namespace

QList<qint64> SplitInt64(const QString& text, const QString& delimiter, int leadingCount) {
    QList<qint64> result(qMax(leadingCount, 0), 0);
    if (text.isEmpty()) {
        return result;
    }
    // An empty delimiter makes the text one field, where split would part every character. Empty
    // fields keep their place: "1,,3" split at "," with leadingCount 1 gives 0, 1, 0, 3.
    const QStringList fields =
        delimiter.isEmpty() ? QStringList{text} : text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    for (const QString& field : fields) {
        result.append(LeadingNumber(field));
        Thread::Yield();
    }
    return result;
}

} // namespace StringFunctions

namespace Math {

int roundIntDown(int value) {
    const int q = value / 10;
    // Division truncates towards zero, so a negative remainder needs one more step down: -1 has q
    // = 0 and gives -10, while -20 stays.
    return (value % 10 < 0 ? q - 1 : q) * 10;
}

QString ConvertSecondsToTime(double seconds) {
    if (seconds == 0) {
        return QStringLiteral("0:00");
    }
    // Whole seconds first, so 59.5 s shows as 01:00 and never as 00:60.
    const qint64 total = std::llround(seconds);
    // 3907 gives h = 1, m = 65 - 60 = 5 and s = 3907 - 3600 - 300 = 7.
    const qint64 h = total / 3600;
    const qint64 m = total / 60 - 60 * h;
    const qint64 s = total - 3600 * h - 60 * m;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (h < 1) {
        return two(m) + QLatin1Char(':') + two(s);
    }
    return QString::number(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
}

} // namespace Math
