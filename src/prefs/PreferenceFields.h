#pragma once
// The numbers of the preferences window's digit fields, without widgets: the
// number a field's text stands for, the bounds each field keeps, and the order
// of the two website delays. The window applies the bounds when a field is
// left and again when it stores the fields, so the preferences never hold a
// value outside them.

#include <QString>

namespace PreferenceFields {

// The text's leading decimal number (after blanks, with an optional sign), 0
// when it has none; numbers beyond the 32-bit range are cut to it.
int NumberOfText(const QString& text);

// The bounds of one field; upper 0 means none.
struct Bounds {
    int lower = 0;
    int upper = 0;
};

// The value within the bounds.
int Clamp(int value, Bounds bounds);
// The text a field shows once it is left: the lower bound's digits below it,
// the upper bound's above it, the text as typed otherwise.
QString BoundedText(const QString& text, Bounds bounds);

// The bounds of the delay and time-out fields.
inline constexpr Bounds kKeywordDelay{2, 50};
inline constexpr Bounds kTimeout{5, 50};
inline constexpr Bounds kWebsiteDelay{2, 0};
inline constexpr Bounds kFixedPause{2, 50};
// The keyword count's bound admits its default, 100.
inline constexpr Bounds kFixedPauseKeywords{2, 100};

// The website delays put in order: the value of the field just left wins and
// the other one moves to it when the minimum would exceed the maximum.
struct WebsiteDelays {
    int minimum = 0;
    int maximum = 0;
};
WebsiteDelays OrderWebsiteDelays(WebsiteDelays delays, bool minimumWins);

} // namespace PreferenceFields
