#pragma once
// Remembers the last code written for each kind of graphics setting of one
// page's content so that a code is written only when it changes. Push ("q")
// copies the state in force; Pop ("Q") forgets what was set since.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <map>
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
    // Where a code in force lies among the codes held; a negative length for none.
    struct Held {
        qsizetype offset = 0;
        qsizetype length = -1;
    };
    // The code in force for each key (kinds beyond the table are kept aside),
    // as places among the codes held, so that a Push copies no code.
    struct State {
        static constexpr int kTableSize = 16;
        std::array<Held, kTableSize> table;
        std::map<int, Held> other;
        // How many bytes of held codes the levels below this one use.
        qsizetype base = 0;
        // No code in force.
        bool empty() const {
            for (const Held& code : table) {
                if (code.length >= 0) {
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
    // The same, appended to `out`.
    void Process(QByteArray& out, QByteArrayView code, int key);
    State& CurrentState();
    // An empty buffer to build the next code in (its memory is reused); it
    // stays valid until the next call.
    QByteArray& CodeBuffer();

private:
    std::vector<State> mStack;
    // The codes in force of every level, the deeper levels' after the outer ones'.
    QByteArray mHeld;
    QByteArray mCode;
};
