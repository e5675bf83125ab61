#pragma once
// Searching a text for one of several strings or characters, measuring text in a
// font, shortening it to a width, making long words breakable, cutting it into
// pieces that fit a height, and lists of 64-bit integers as text.
//
// Positions count characters from 1; comparisons ignore letter case. Measures
// use the drawing layer's fonts (font names go through the font table; sizes
// are pixels) on an off-screen picture, so no window is needed, and each call
// measures afresh.

#include <QList>
#include <QString>
#include <QStringList>

namespace StringFunctions {

// The position of whichever of the two texts occurs first at or after start
// (the first when both start at the same place); 0 when neither occurs.
int FindEither(const QString& text, const QString& first, const QString& second, int start);
// The position, at or after start, of the earliest-listed character of the set
// that occurs in the text (not the earliest position); -1 when none occurs.
int FindAnyCharacter(const QString& text, const QString& characters, int start);

// The width of the text in the font and size (not bold).
double GetStringWidth(const QString& text, const QString& fontName, int size);
// The height of the text wrapped at the width, in the font and size (not bold).
int StringHeight(const QString& text, int width, const QString& fontName, int size);
// The text when it is not wider than maxWidth, else the first shortened form
// ("abc...xyz" in the middle, "abcdef..." at the end) narrower than maxWidth;
// "" when not even "..." is. Measured bold with bold.
QString TruncString(const QString& text, int maxWidth, bool middle, const QString& fontName, int size,
                    bool bold = false);
// The text with blanks inserted so that no run without an inserted blank
// reaches the width (long words and addresses can then break there).
QString WrapTextToWidth(const QString& text, int width, const QString& fontName, int size, bool bold);
// Consecutive pieces of the text, each lower than the height when wrapped at
// the width. Pieces end at carriage returns where possible; a paragraph taller
// than the height is cut inside, never into empty pieces.
QStringList BreakUpTextAtHeight(const QString& text, int width, int height, const QString& fontName, int size);

// The decimal values from startIndex (from 0) on, joined by the delimiter.
QString JoinInt64(const QList<qint64>& values, const QString& delimiter, int startIndex = 0);
// leadingCount zeros, then the leading number of every field (0 for a field
// that does not begin with one). An empty text has no fields.
QList<qint64> SplitInt64(const QString& text, const QString& delimiter, int leadingCount = 0);

} // namespace StringFunctions

namespace Math {

// The largest multiple of ten not above the value: 47 → 40, -1 → -10.
int roundIntDown(int value);
// A duration as "m:ss" style text: "0:00", "05:07", "1:05:07".
QString ConvertSecondsToTime(double seconds);

} // namespace Math
