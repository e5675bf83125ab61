/*
 * Turns a widths text into pixel widths per column, and separately evens out widths that are
 * already known against what the columns need. The text is split into entries, and ActualWidths
 * resolves those in two passes: fixed and percentage columns first, then the star columns from the
 * remainder. Shared works on plain numbers and never reads the text, so its caller supplies the
 * widths, needs and floors. Nothing is kept between calls except the compiled separator patterns.
 */
#include "widgets/base/ListBoxColumns.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ListBoxColumns {

Entry ParseEntry(const QString& text) {
    const QString t = text.trimmed();
    Entry e;
    bool ok = false;
    if (t.endsWith(QLatin1Char('*'))) {
        const QString w = t.chopped(1).trimmed();
        e.kind = Entry::Star;
        e.value = w.isEmpty() ? 1.0 : w.toDouble(&ok);
        // A weight that is negative or not a number falls back to 1, but "0*" is accepted: such a
        // column takes no part in the sharing and ends up 0 wide.
        if (!w.isEmpty() && (!ok || e.value < 0)) {
            e.value = 1.0;
        }
        return e;
    }
    if (t.endsWith(QLatin1Char('%'))) {
        const double p = t.chopped(1).trimmed().toDouble(&ok);
        if (ok && p >= 0) {
            e.kind = Entry::Percent;
            e.value = p;
        }
        // A percentage that is negative or unreadable leaves the entry at its defaults, a star of
        // weight 1.
        return e;
    }
    const double px = t.toDouble(&ok);
    if (ok && px >= 0) {
        e.kind = Entry::Pixels;
        e.value = px;
    }
    return e;
}

QList<Entry> Parse(const QString& text) {
    QList<Entry> out;
    // Blanks separate too, so "2 *" gives two entries, a 2 pixel column and a star, not one star
    // of weight 2.
    static const QRegularExpression sep(QStringLiteral("[,\\s]+"));
    const QStringList parts = text.split(sep, Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        out << ParseEntry(p);
    }
    return out;
}

// With "173,50,*", three columns and 400 available, the first two use 223 and the star gets 177.
// Fixed and percentage widths are not cut to fit, so the total can exceed what is available.
QList<int> ActualWidths(const QString& text, int columnCount, int available) {
    QList<int> widths;
    if (columnCount <= 0) {
        return widths;
    }
    available = std::max(available, 0);
    QList<Entry> entries = Parse(text);
    // Entries beyond columnCount stay in the list but are not read.
    while (entries.size() < columnCount) {
        entries << Entry{};
    }
    widths.resize(columnCount);
    double starWeight = 0;
    int used = 0;
    for (int c = 0; c < columnCount; ++c) {
        const Entry& e = entries[c];
        switch (e.kind) {
        case Entry::Pixels:
            widths[c] = static_cast<int>(e.value);
            used += widths[c];
            break;
        case Entry::Percent:
            widths[c] = static_cast<int>(available * e.value / 100.0);
            used += widths[c];
            break;
        case Entry::Star:
            widths[c] = 0;
            starWeight += e.value;
            break;
        }
    }
    const int left = std::max(0, available - used);
    if (starWeight > 0 && left > 0) {
        int given = 0;
        int lastStar = -1;
        for (int c = 0; c < columnCount; ++c) {
            if (entries[c].kind == Entry::Star && entries[c].value > 0) {
                widths[c] = static_cast<int>(left * entries[c].value / starWeight);
                given += widths[c];
                lastStar = c;
            }
        }
        if (lastStar >= 0) {
            // Three equal stars sharing 100 get 33 each, and the last is raised to 34.
            widths[lastStar] += left - given;
        }
    }
    return widths;
}

namespace {

// Moves room between the shown columns, the total held: each column under
// its want gets its part of what moves (in proportion to what it lacks), each
// over its keep gives its part (in proportion to what it has beyond it); the
// last of each takes what rounding leaves. A want is never over its keep.
void Move(QList<int>& out, const QList<int>& wants, const QList<int>& keeps, const QList<bool>& shown) {
    // 64 bits, because the shares below multiply two pixel amounts before dividing.
    qint64 lack = 0, room = 0;
    for (int c = 0; c < out.size(); ++c) {
        if (!shown[c]) {
            continue;
        }
        lack += std::max(0, wants[c] - out[c]);
        room += std::max(0, out[c] - keeps[c]);
    }
    const qint64 moved = std::min(lack, room);
    if (moved <= 0) {
        return;
    }
    const QList<int> before = out;
    qint64 given = 0, taken = 0;
    int lastCut = -1, lastRoomy = -1;
    for (int c = 0; c < out.size(); ++c) {
        if (!shown[c]) {
            continue;
        }
        if (before[c] < wants[c]) {
            // Lacks of 30 and 10 with 20 to move get 15 and 5. The divisor can't be zero here,
            // since moved is positive only when both lack and room are.
            const qint64 part = moved * (wants[c] - before[c]) / lack;
            out[c] += int(part);
            given += part;
            lastCut = c;
        } else if (before[c] > keeps[c]) {
            const qint64 part = moved * (before[c] - keeps[c]) / room;
            out[c] -= int(part);
            taken += part;
            lastRoomy = c;
        }
    }
    if (lastCut >= 0) {
        out[lastCut] += int(moved - given);
    }
    if (lastRoomy >= 0) {
        out[lastRoomy] -= int(moved - taken);
    }
}

} // namespace

QList<int> Shared(const QList<int>& widths, const QList<int>& needs) {
    return Shared(widths, needs, QList<int>(widths.size(), 0));
}

// Widths 100 and 20 with needs 60 and 50 and no floors: the second lacks 30, the first has 40 to
// spare, and the result is 70 and 50.
QList<int> Shared(const QList<int>& widths, const QList<int>& needs, const QList<int>& floors) {
    QList<int> out = widths;
    QList<int> keeps(out.size(), 0), lows(out.size(), 0);
    QList<bool> shown(out.size(), false);
    for (int c = 0; c < out.size(); ++c) {
        const int need = c < needs.size() ? needs[c] : 0;
        // Capping the floor at the need keeps the rule Move relies on, that a want is not over its
        // keep.
        lows[c] = std::min(c < floors.size() ? std::max(floors[c], 0) : 0, need);
        // A column without an entry in needs is left out of every pass and keeps its width.
        shown[c] = c < needs.size() && (out[c] > 0 || lows[c] > 0);
        keeps[c] = need;
    }
    // The floors first, from the room beyond the needs, then from the room
    // beyond the floors; what is still missing widens the table.
    Move(out, lows, keeps, shown);
    Move(out, lows, lows, shown);
    for (int c = 0; c < out.size(); ++c) {
        out[c] = shown[c] ? std::max(out[c], lows[c]) : out[c];
    }
    Move(out, keeps, keeps, shown);
    return out;
}

int Clamped(int width, int minimum, int maximum) {
    if (maximum >= 1 && width > maximum) {
        width = maximum;
    }
    // The minimum is applied last, so width 200 with minimum 120 and maximum 100 gives 120.
    return std::max(width, minimum);
}

// "50%" with column 2 and width 80 becomes "50%,*,80". The column must not be negative, as it is
// used directly as an index; separators come back as commas.
QString WithPixelWidth(const QString& text, int column, int width) {
    static const QRegularExpression sep(QStringLiteral("[,\\s]+"));
    QStringList parts = text.split(sep, Qt::SkipEmptyParts);
    while (parts.size() <= column) {
        parts << QStringLiteral("*");
    }
    parts[column] = QString::number(std::max(width, 0));
    return parts.join(QLatin1Char(','));
}

} // namespace ListBoxColumns
