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
    static const QRegularExpression sep(QStringLiteral("[,\\s]+"));
    const QStringList parts = text.split(sep, Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        out << ParseEntry(p);
    }
    return out;
}

QList<int> ActualWidths(const QString& text, int columnCount, int available) {
    QList<int> widths;
    if (columnCount <= 0) {
        return widths;
    }
    available = std::max(available, 0);
    QList<Entry> entries = Parse(text);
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
            widths[lastStar] += left - given;
        }
    }
    return widths;
}

QList<int> Shared(const QList<int>& widths, const QList<int>& needs) {
    QList<int> out = widths;
    qint64 lack = 0, room = 0;
    for (int c = 0; c < out.size() && c < needs.size(); ++c) {
        if (out[c] <= 0) {
            continue;
        }
        (out[c] < needs[c] ? lack : room) += std::abs(needs[c] - out[c]);
    }
    const qint64 moved = std::min(lack, room);
    if (moved <= 0) {
        return out;
    }
    // Each cut column gets its part of what moves, each roomy one gives its
    // part; the last of each takes what rounding leaves, so the total holds.
    qint64 given = 0, taken = 0;
    int lastCut = -1, lastRoomy = -1;
    for (int c = 0; c < out.size() && c < needs.size(); ++c) {
        if (widths[c] <= 0 || widths[c] == needs[c]) {
            continue;
        }
        if (widths[c] < needs[c]) {
            const qint64 part = moved * (needs[c] - widths[c]) / lack;
            out[c] += int(part);
            given += part;
            lastCut = c;
        } else {
            const qint64 part = moved * (widths[c] - needs[c]) / room;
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
    return out;
}

int Clamped(int width, int minimum, int maximum) {
    if (maximum >= 1 && width > maximum) {
        width = maximum;
    }
    return std::max(width, minimum);
}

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
