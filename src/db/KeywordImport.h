#pragma once
// Reading keyword lists: the text of a keyword list file (its encoding found
// from a byte-order mark, else UTF-8, else Windows-1252), the keywords
// of a file (separated by commas or tabs when the first line holds one, and by
// line ends), and the keywords of pasted or dropped text (one a line). Every
// keyword is trimmed; empty ones and repeats (letter case ignored) are left out.
//
// A file is read piece by piece straight into a compact KeywordStore, so that
// neither its bytes nor its text is ever held whole.

#include "db/KeywordStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace KeywordImport {

// A file that is UTF-8 but for a few bytes stays UTF-8: those bytes read as
// U+FFFD, and *invalidLines (when given) counts the lines that held them. A
// file with no valid multi-byte UTF-8 sequence, or more bad bytes than good
// sequences, is read as Windows-1252.
QString DecodeText(const QByteArray& bytes, int* invalidLines = nullptr);
// A keyword as stored: trimmed, NUL characters taken out, and every run of
// other control characters (a tab, an escape...) inside it made one blank,
// so that no keyword keeps one (a line of NULs is an empty keyword, so none).
// *repaired (when given) tells whether a control character stood inside.
QString CleanKeyword(QStringView piece, bool* repaired = nullptr);

// What reading a list changed: the lines left out because they held text that
// could not be read (bytes that are not UTF-8 text, which read as U+FFFD),
// and the lines whose keywords held control characters, made blanks.
struct Corrections {
    int refusedLines = 0;
    int repairedLines = 0;
    bool operator==(const Corrections&) const = default;
};

// The keywords of a keyword list file's text; a line that holds U+FFFD (a
// byte the decoding could not read) is left out.
QStringList SplitFileText(const QString& text, Corrections* corrections = nullptr);
// The keywords of a text with one keyword a line (CR, LF or CR LF).
QStringList SplitLines(const QString& text, Corrections* corrections = nullptr);
// The same, into a store (made unique); the keywords the store holds already
// are left out.
void SplitLines(QStringView text, KeywordStore& into);
// The key under which two keywords count as the same.
inline QString Key(const QString& keyword) {
    return keyword.toCaseFolded();
}

// Takes the keywords out of a text given piece by piece (a line may run on from
// one piece to the next) and adds them to a store.
class Splitter {
public:
    enum Kind {
        FileText, // separated as the first line says
        Lines     // one a line
    };
    Splitter(KeywordStore& into, Kind kind);
    void Feed(QStringView piece);
    // Takes the last line.
    void Finish();
    const Corrections& GetCorrections() const { return corrections_; }

private:
    // A line: left out, or split and taken (TakeLines), its repairs counted.
    void TakeLine(QStringView line);
    void TakeLines(QStringView line);
    void Take(QStringView piece);

    KeywordStore& into_;
    Kind kind_;
    Corrections corrections_;
    bool lineRepaired_ = false;
    bool separatorKnown_;
    QChar separator_;
    QString carry_; // the line begun in an earlier piece
};

// The positions in `indexes` in the keywords list's order of the store's
// keywords there: reading order (runtime/ReadingOrder.h), keywords that read
// the same in the order given.
// Gives the event loop its turn (Thread::Yield) every few milliseconds, so it
// may run on a cooperative thread however many keywords there are.
std::vector<quint32> ListedOrder(const KeywordStore& store, const std::vector<quint32>& indexes);

struct FileReading {
    enum Outcome { Read, NotOpened, ReadFailed, Cancelled, TooLarge };
    Outcome outcome = Read;
    QString error;        // the system's words, when not opened or not read
    int invalidLines = 0; // lines that held bytes that are not UTF-8 text
    Corrections corrections;
};
// Reads a keyword list file into a store (unique) a piece (a megabyte) at a
// time: `progress` is told the bytes done of the total after each (a file
// without byte-order mark is read twice: once to find its encoding) and stops
// the reading by answering false.
FileReading ReadFile(const QString& path, KeywordStore& into,
                     const std::function<bool(qint64 done, qint64 total)>& progress = {},
                     qint64 pieceBytes = qint64(1) << 20);

} // namespace KeywordImport
