/*
 * Turns field text into numbers and keeps them within bounds. BoundedText builds on NumberOfText
 * and Clamp; the functions hold no state, so they can be called in whatever order suits.
 */
#include "prefs/PreferenceFields.h"

#include <algorithm>
#include <limits>

namespace PreferenceFields {

int NumberOfText(const QString& text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Capping at each digit keeps the product from overflowing 64 bits. The cap is one above
        // the largest int so that "-2147483648" is still reached.
        value = std::min<qint64>(value * 10 + (text[i].unicode() - '0'), qint64(std::numeric_limits<int>::max()) + 1);
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Clamp(int value, Bounds bounds) {
    value = std::max(value, bounds.lower);
    if (bounds.upper > 0) {
        value = std::min(value, bounds.upper);
    }
    return value;
}

QString BoundedText(const QString& text, Bounds bounds) {
    const int value = NumberOfText(text);
    // With bounds 2 to 50, "1" becomes "2" and "60" becomes "50", but "007" stays as typed.
    if (value < bounds.lower || (bounds.upper > 0 && value > bounds.upper)) {
        return QString::number(Clamp(value, bounds));
    }
    return text;
}

WebsiteDelays OrderWebsiteDelays(WebsiteDelays delays, bool minimumWins) {
    // Delays of 10 and 5 become 10 and 10 if the minimum wins, else 5 and 5.
    if (delays.minimum > delays.maximum) {
        if (minimumWins) {
            delays.maximum = delays.minimum;
        } else {
            delays.minimum = delays.maximum;
        }
    }
    return delays;
}

} // namespace PreferenceFields
