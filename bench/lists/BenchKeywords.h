#pragma once
// Keyword-like texts for the list benchmarks: two or three words from a small
// vocabulary plus a number, as keyword lists look (long shared beginnings).

#include <QRandomGenerator>
#include <QStringList>

namespace BenchKeywords {

inline QStringList Make(int count, quint32 seed, quint32 numbers) {
    static const char* words[] = {"cheap",  "best",   "hotel",  "paris",   "flight", "review", "online", "buy",
                                  "london", "garden", "rental", "service", "repair", "near",   "me",     "price"};
    QRandomGenerator rng(seed);
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int n = 2 + rng.bounded(2);
        QStringList parts;
        for (int w = 0; w < n; ++w) {
            parts << QString::fromLatin1(words[rng.bounded(16)]);
        }
        out << parts.join(QLatin1Char(' ')) + QLatin1Char(' ') + QString::number(rng.bounded(numbers));
    }
    return out;
}

} // namespace BenchKeywords
