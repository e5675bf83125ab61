/*
 * Strips tags from a text while keeping a parallel list of styles, one per remaining character.
 * Parse takes the leftmost "<" each time, removes its tag from both lists, then restyles
 * everything from that position on. Later tags thus overwrite what earlier ones set, and
 * QuotedSize supplies the number for a font tag.
 */
#include "common/CreditsMarkup.h"

namespace CreditsMarkup {

namespace {

// The number at the start of the tag's first double-quoted value; 0 without
// one.
int QuotedSize(const QString& tag) {
    const int open = tag.indexOf(QLatin1Char('"'));
    if (open < 0) {
        return 0;
    }
    int close = tag.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0) {
        // An unclosed quote takes the rest of the tag as its value.
        close = tag.size();
    }
    const QString value = tag.mid(open + 1, close - open - 1);
    int digits = 0;
    while (digits < value.size() && value.at(digits).isDigit() && value.at(digits).unicode() < 128) {
        ++digits;
    }
    if (digits == 0) {
        return 0;
    }
    bool ok = false;
    // Nine digits always fit an int, so a longer number is cut rather than overflowing to 0.
    const int size = value.left(std::min(digits, 9)).toInt(&ok);
    return ok ? size : 0;
}

} // namespace

Result Parse(const QString& text, const Style& base) {
    Result r;
    r.text = text;
    r.style = QVector<Style>(text.size(), base);
    // The style a character typed at the very end would take.
    Style tail = base;
    int savedSize = 0;
    for (;;) {
        const int p = r.text.indexOf(QLatin1Char('<'));
        if (p < 0) {
            break;
        }
        int q = r.text.indexOf(QLatin1Char('>'), p);
        // A tag left open runs to the end of the text, so the loop always ends.
        const int end = q < 0 ? r.text.size() : q + 1;
        const QString tagText = r.text.mid(p + 1, (q < 0 ? r.text.size() : q) - p - 1);
        const int blank = tagText.indexOf(QLatin1Char(' '));
        const QString name = (blank < 0 ? tagText : tagText.left(blank)).toLower();
        r.text.remove(p, end - p);
        // Removing the same range keeps style[i] matched to text[i], and p now indexes the first
        // character after the tag.
        r.style.remove(p, end - p);

        auto apply = [&](auto change) {
            for (int i = p; i < r.style.size(); ++i) {
                change(r.style[i]);
            }
            change(tail);
        };
        if (name == QLatin1String("b")) {
            apply([](Style& s) { s.bold = true; });
        } else if (name == QLatin1String("/b")) {
            apply([](Style& s) { s.bold = false; });
        } else if (name == QLatin1String("i")) {
            apply([](Style& s) { s.italic = true; });
        } else if (name == QLatin1String("/i")) {
            apply([](Style& s) { s.italic = false; });
        } else if (name == QLatin1String("font")) {
            const int size = QuotedSize(tagText);
            // Read before the new size is applied; at the end of the text no character is left, so
            // tail supplies it. With base size 10, a<font size="12">b</font>c gives 10, 12, 10.
            savedSize = p < r.style.size() ? r.style[p].size : tail.size;
            apply([size](Style& s) { s.size = size; });
        } else if (name == QLatin1String("/font")) {
            const int size = savedSize;
            apply([size](Style& s) { s.size = size; });
        }
    }
    return r;
}

} // namespace CreditsMarkup
