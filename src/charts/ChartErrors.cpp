/*
 * Keeps the chart failures in function-local statics and turns numbers into text. Report raises a
 * running total, keeps the latest thousand texts and logs a text the first time it is seen; a
 * caller takes Count before some work and passes it to Since afterwards to get what that work
 * reported. FormatNumber cuts its mask into prefix, number field and suffix, and falls back on Str
 * for an empty mask or a value that is not finite.
 */
#include "charts/ChartErrors.h"

#include <QDebug>
#include <QSet>
#include <cmath>

namespace ChartErrors {

namespace {
QStringList& Store() {
    static QStringList reports;
    return reports;
}
qsizetype& Total() {
    static qsizetype total = 0;
    return total;
}
QSet<QString>& Logged() {
    static QSet<QString> logged;
    return logged;
}
} // namespace

void Report(const QString& text) {
    ++Total();
    Store().append(text);
    if (Store().size() > 1000) {
        Store().removeFirst();
    }
    if (!Logged().contains(text)) {
        Logged().insert(text);
        qWarning().noquote() << "Chart:" << text;
    }
}

QStringList Reports() {
    return Store();
}

// Total and Logged stay as they are, so a count taken earlier still works with Since and a text
// already logged is not logged again.
void Clear() {
    Store().clear();
}

qsizetype Count() {
    return Total();
}

QStringList Since(qsizetype count) {
    // With 5 reports kept and a count of 2, made is 3 and mid starts at 2. If more were made than
    // are still kept, the start is held at 0 and what remains is returned.
    const qsizetype made = Total() - count;
    if (made <= 0) {
        return {};
    }
    return Store().mid(qMax<qsizetype>(0, Store().size() - made));
}

} // namespace ChartErrors

namespace Charts {

QString Str(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    QString s = QString::number(value, 'g', 7);
    if (s.contains(QLatin1Char('e'))) {
        const double a = std::fabs(value);
        // 1e7 first comes out as "1e+07", is rewritten as "10000000.0000000" and trimmed to
        // "10000000"; the test for a point keeps the loop off the whole number's own zeros.
        if (a >= 1e-5 && a < 1e15) {
            s = QString::number(value, 'f', 7);
            while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) {
                s.chop(1);
            }
        }
    }
    return s;
}

QString FormatNumber(double value, const QString& mask) {
    if (mask.isEmpty()) {
        return Str(value);
    }
    if (!std::isfinite(value)) {
        return Str(value);
    }
    // Split the mask into prefix literals, the number field and suffix literals.
    int first = -1;
    int last = -1;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (first < 0) {
                first = i;
            }
            last = i;
        }
    }
    if (first < 0) {
        return mask;
    }
    const QString field = mask.mid(first, last - first + 1);
    const int dot = field.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? field : field.left(dot);
    const QString fracPart = dot < 0 ? QString() : field.mid(dot + 1);
    const bool group = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int maxFrac = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    // Only the zeros directly after the point are compulsory: "0#" keeps at least one decimal and
    // allows two.
    const int minFrac = [&] {
        int n = 0;
        for (QChar c : fracPart) {
            if (c == QLatin1Char('0')) {
                ++n;
            } else {
                break;
            }
        }
        return n;
    }();

    const double scale = std::pow(10.0, maxFrac);
    double a = std::fabs(value);
    a = std::floor(a * scale + 0.5) / scale;
    // The sign is decided after rounding, so -0.004 under "-0.00" prints as "0.00" with no minus.
    const bool negative = value < 0 && a != 0;
    QString digits = QString::number(a, 'f', maxFrac);
    QString whole = digits;
    QString frac;
    const int d = digits.indexOf(QLatin1Char('.'));
    if (d >= 0) {
        whole = digits.left(d);
        frac = digits.mid(d + 1);
    }
    while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0'))) {
        frac.chop(1);
    }
    // Under "#.##" 0.5 becomes ".5", while 0 keeps its digit because no decimals are left.
    if (whole == QLatin1String("0") && minInt == 0 && !frac.isEmpty()) {
        whole.clear();
    }
    if (whole == QLatin1String("0") && minInt == 0 && frac.isEmpty()) {
        whole = QStringLiteral("0");
    }
    while (whole.size() < minInt) {
        whole.prepend(QLatin1Char('0'));
    }
    if (group && whole.size() > 3) {
        QString grouped;
        int count = 0;
        for (int i = int(whole.size()) - 1; i >= 0; --i) {
            grouped.prepend(whole.at(i));
            // The test on i keeps a comma off the front: "123456" gives "123,456".
            if (++count % 3 == 0 && i > 0) {
                grouped.prepend(QLatin1Char(','));
            }
        }
        whole = grouped;
    }
    QString number = whole;
    if (!frac.isEmpty()) {
        number += QLatin1Char('.') + frac;
    }
    QString out;
    auto literal = [&out, negative](QChar c) {
        if (c == QLatin1Char('-')) {
            if (negative) {
                out += QLatin1Char('-');
            }
        } else if (c == QLatin1Char('+')) {
            out += negative ? QLatin1Char('-') : QLatin1Char('+');
        } else {
            out += c;
        }
    };
    for (int i = 0; i < first; ++i) {
        literal(mask.at(i));
    }
    out += number;
    for (int i = last + 1; i < mask.size(); ++i) {
        literal(mask.at(i));
    }
    return out;
}
} // namespace Charts
