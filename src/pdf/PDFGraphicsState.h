#pragma once
// Remembers the last code written for each kind of graphics setting of one
// page's content so that a code is written only when it changes. Push ("q")
// copies the state in force; Pop ("Q") forgets what was set since.

#include <QByteArray>
#include <array>
#include <map>
#include <optional>
#include <vector>

class PDFGraphicsState {
public:
    enum Key {
        kStrokeColor = 1,
        kFillColor = 2,
        kDashPattern = 3,
        kLineJoin = 4,
        kLineCap = 5,
        kFont = 6,
        kCharacterSpacing = 7,
        kWordSpacing = 8,
        kTextRenderingMode = 9,
        kLeading = 10,
        kLineWidth = 11,
    };
    // The code in force for each key (kinds beyond the table are kept aside);
    // a copy shares the codes, so a Push allocates nothing.
    struct State {
        static constexpr int kTableSize = 16;
        std::array<std::optional<QByteArray>, kTableSize> table;
        std::map<int, QByteArray> other;
        // No code in force.
        bool empty() const {
            for (const auto& code : table) {
                if (code) {
                    return false;
                }
            }
            return other.empty();
        }
    };

    PDFGraphicsState();

    // "q" / "Q" (no space, no line end). Pop past the first level and any later
    // use raise OutOfBoundsException.
    QByteArray Push();
    QByteArray Pop();
    // The code to write for this setting: empty when exactly this code is in
    // force, else the code trimmed and followed by one space (stored untrimmed).
    // PDF names are case-sensitive, so codes compare byte for byte.
    QByteArray Process(const QByteArray& code, int key);
    State& CurrentState();

private:
    std::vector<State> mStack;
};
