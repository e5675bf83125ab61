#include "db/KeywordImport.h"

#include "runtime/ReadingOrder.h"
#include "runtime/TextEncoding.h"
#include "runtime/Thread.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <algorithm>
#include <limits>

namespace KeywordImport {

namespace {

// The length of the valid UTF-8 sequence at p (1 for ASCII), or 0 when the
// bytes there are no valid sequence (stray continuation bytes, overlong forms,
// surrogates, values past U+10FFFF, a cut-off sequence).
int Utf8SequenceLength(const unsigned char* p, qsizetype left) {
    const unsigned char c = p[0];
    if (c < 0x80) {
        return 1;
    }
    int n = 0;
    char32_t min = 0, value = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 2, min = 0x80, value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, min = 0x800, value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, min = 0x10000, value = c & 0x07;
    } else {
        return 0;
    }
    if (left < n) {
        return 0;
    }
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    return n;
}

// Counts, over bytes given piece by piece, the good multi-byte UTF-8
// sequences, the bad bytes and the lines that hold bad bytes.
class Utf8Scan {
public:
    // Scans p[0, size); a sequence cut off at the end of a piece that is not
    // the last is left unscanned: the answer is the bytes scanned.
    qsizetype Feed(const unsigned char* p, qsizetype size, bool last) {
        qsizetype i = 0;
        while (i < size) {
            if (p[i] == '\n' || p[i] == '\r') {
                ++(p[i] == '\n' ? lineFeeds_ : returns_);
                lineIsBad_ = false;
                ++i;
                continue;
            }
            if (!last && IncompleteAtEnd(p + i, size - i)) {
                break;
            }
            const int n = Utf8SequenceLength(p + i, size - i);
            if (n == 0) {
                ++bad;
                if (!lineIsBad_) {
                    lineIsBad_ = true;
                    ++badLines;
                }
                ++i;
                continue;
            }
            good += n > 1 ? 1 : 0;
            i += n;
        }
        return i;
    }
    // The start of a sequence that the next piece may complete.
    static bool IncompleteAtEnd(const unsigned char* p, qsizetype left) {
        if (left >= 4) {
            return false;
        }
        const unsigned char c = p[0];
        const int n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        if (n <= left) {
            return false;
        }
        for (qsizetype k = 1; k < left; ++k) {
            if ((p[k] & 0xC0) != 0x80) {
                return false;
            }
        }
        return true;
    }
    // The bytes of a piece's end to keep for the next piece, so that no
    // sequence is split between two.
    static qsizetype Tail(const QByteArray& piece) {
        const auto* p = reinterpret_cast<const unsigned char*>(piece.constData());
        for (qsizetype k = std::min<qsizetype>(3, piece.size()); k > 0; --k) {
            if (IncompleteAtEnd(p + piece.size() - k, k)) {
                return k;
            }
        }
        return 0;
    }

    qsizetype good = 0, bad = 0;
    int badLines = 0;
    // About how many lines the bytes scanned hold (line feeds, or carriage
    // returns where a file ends its lines with those alone).
    qsizetype Lines() const { return std::max(lineFeeds_, returns_) + 1; }

private:
    bool lineIsBad_ = false;
    qsizetype lineFeeds_ = 0, returns_ = 0;
};

enum class Reading { Utf8Checked, Utf8, Utf16LE, Utf16BE, Windows1252 };

// The encoding a file's bytes are read in, from its first bytes and (without
// byte-order mark) the scan of all of them.
Reading Choose(const Utf8Scan& scan, int* invalidLines) {
    if (scan.bad == 0) {
        return Reading::Utf8;
    }
    if (scan.good == 0 || scan.bad > scan.good) {
        return Reading::Windows1252;
    }
    if (invalidLines) {
        *invalidLines = scan.badLines;
    }
    return Reading::Utf8; // each bad byte reads as U+FFFD
}

} // namespace

QString DecodeText(const QByteArray& bytes, int* invalidLines) {
    if (invalidLines) {
        *invalidLines = 0;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return QString::fromUtf8(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE")) {
        return Encodings::Decode(bytes.mid(2), TextEncoding::UTF16LE);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return Encodings::Decode(bytes.mid(2), TextEncoding::UTF16BE);
    }
    Utf8Scan scan;
    scan.Feed(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), true);
    return Choose(scan, invalidLines) == Reading::Windows1252 ? Encodings::Decode(bytes, TextEncoding::Windows1252)
                                                              : QString::fromUtf8(bytes);
}

namespace {
bool IsControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}
} // namespace

QString CleanKeyword(QStringView piece, bool* repaired) {
    piece = piece.trimmed();
    const bool controls = std::any_of(piece.begin(), piece.end(), IsControl);
    if (repaired) {
        *repaired = controls;
    }
    if (!controls) {
        return piece.toString();
    }
    // A run of control characters, with the blanks around it, is one blank.
    QString keyword;
    keyword.reserve(piece.size());
    bool inRun = false;
    for (QChar c : piece) {
        if (c.unicode() == 0) {
            continue;
        }
        if (IsControl(c)) {
            if (!inRun) {
                while (keyword.endsWith(QLatin1Char(' '))) {
                    keyword.chop(1);
                }
                keyword += QLatin1Char(' ');
            }
            inRun = true;
            continue;
        }
        if (inRun && c == QLatin1Char(' ')) {
            continue;
        }
        inRun = false;
        keyword += c;
    }
    return keyword.trimmed();
}

// ---- Splitter

Splitter::Splitter(KeywordStore& into, Kind kind) : into_(into), kind_(kind), separatorKnown_(kind == Lines) {}

void Splitter::Take(QStringView piece) {
    piece = piece.trimmed();
    if (std::none_of(piece.begin(), piece.end(), IsControl)) {
        if (!piece.isEmpty()) {
            into_.Add(piece);
        }
        return;
    }
    bool repaired = false;
    const QString keyword = CleanKeyword(piece, &repaired);
    if (!keyword.isEmpty()) {
        lineRepaired_ = lineRepaired_ || repaired;
        into_.Add(keyword);
    }
}

void Splitter::TakeLine(QStringView line) {
    if (kind_ == FileText && line.contains(QChar(QChar::ReplacementCharacter))) {
        // Bytes that could not be read: the keyword would be stored damaged.
        ++corrections_.refusedLines;
        return;
    }
    lineRepaired_ = false;
    TakeLines(line);
    if (lineRepaired_) {
        ++corrections_.repairedLines;
    }
}

void Splitter::TakeLines(QStringView line) {
    if (!separatorKnown_) {
        // The first line says how its keywords and the others' are separated.
        if (line.contains(QLatin1Char(','))) {
            separator_ = QLatin1Char(',');
        } else if (line.contains(QLatin1Char('\t'))) {
            separator_ = QLatin1Char('\t');
        }
        separatorKnown_ = true;
    }
    if (separator_.isNull()) {
        Take(line);
        return;
    }
    for (QStringView piece : line.tokenize(separator_)) {
        Take(piece);
    }
}

void Splitter::Feed(QStringView piece) {
    // CR, LF and CR LF end a line; CR LF reads as a line end and an empty line,
    // which holds no keyword.
    const qsizetype size = piece.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (piece[i] != u'\n' && piece[i] != u'\r') {
            continue;
        }
        if (!carry_.isEmpty()) {
            carry_ += piece.mid(start, i - start);
            TakeLine(carry_);
            carry_.clear();
        } else {
            TakeLine(piece.mid(start, i - start));
        }
        start = i + 1;
    }
    carry_ += piece.mid(start);
}

void Splitter::Finish() {
    TakeLine(carry_);
    carry_ = QString();
}

namespace {
QStringList Collect(QStringView text, Splitter::Kind kind, Corrections* corrections) {
    KeywordStore store(true);
    Splitter splitter(store, kind);
    splitter.Feed(text);
    splitter.Finish();
    if (corrections) {
        *corrections = splitter.GetCorrections();
    }
    QStringList keywords;
    keywords.reserve(store.Count());
    for (qsizetype i = 0; i < store.Count(); ++i) {
        keywords << store.At(i);
    }
    return keywords;
}
} // namespace

QStringList SplitFileText(const QString& text, Corrections* corrections) {
    return Collect(text, Splitter::FileText, corrections);
}

QStringList SplitLines(const QString& text, Corrections* corrections) {
    return Collect(text, Splitter::Lines, corrections);
}

void SplitLines(QStringView text, KeywordStore& into) {
    Splitter splitter(into, Splitter::Lines);
    splitter.Feed(text);
    splitter.Finish();
}

// ---- Reading a file

FileReading ReadFile(const QString& path, KeywordStore& into,
                     const std::function<bool(qint64 done, qint64 total)>& progress, qint64 pieceBytes) {
    const qint64 kPiece = std::max<qint64>(pieceBytes, 4);
    FileReading result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = FileReading::NotOpened;
        result.error = file.errorString();
        return result;
    }
    const qint64 size = file.size();
    if (size > qint64(std::numeric_limits<quint32>::max())) {
        result.outcome = FileReading::TooLarge;
        return result;
    }
    auto failed = [&] {
        result.outcome = FileReading::ReadFailed;
        result.error = file.errorString();
        return result;
    };
    const QByteArray head = file.peek(3);
    Reading reading = Reading::Utf8Checked;
    qint64 skip = 0;
    if (head.startsWith("\xEF\xBB\xBF")) {
        reading = Reading::Utf8, skip = 3;
    } else if (head.startsWith("\xFF\xFE")) {
        reading = Reading::Utf16LE, skip = 2;
    } else if (head.startsWith("\xFE\xFF")) {
        reading = Reading::Utf16BE, skip = 2;
    }
    const qint64 total = reading == Reading::Utf8Checked ? 2 * size : size;
    qint64 done = 0;
    qsizetype lines = 0;
    if (reading == Reading::Utf8Checked) {
        // First the encoding: a scan of every byte.
        Utf8Scan scan;
        QByteArray piece;
        while (!file.atEnd()) {
            piece += file.read(kPiece);
            if (file.error() != QFileDevice::NoError) {
                return failed();
            }
            const bool last = file.atEnd();
            const qsizetype used =
                scan.Feed(reinterpret_cast<const unsigned char*>(piece.constData()), piece.size(), last);
            done += used;
            piece.remove(0, used);
            if (progress && !progress(done, total)) {
                result.outcome = FileReading::Cancelled;
                return result;
            }
        }
        reading = Choose(scan, &result.invalidLines);
        lines = scan.Lines();
        if (!file.seek(0)) {
            return failed();
        }
    }
    file.skip(skip);
    done += skip;
    // A piece of text at a time into the store: its bytes end where no
    // character is split (the rest waits for the next piece).
    // Room for the lines counted, so that the store does not grow its table
    // of repeats while a million keywords come in (each growth a pause); up
    // to a bound, as a file of empty or repeated lines holds few keywords.
    constexpr qsizetype kReservedKeywordsAtMost = qsizetype(1) << 21;
    into.Reserve(std::min(lines, kReservedKeywordsAtMost), size);
    Splitter splitter(into, Splitter::FileText);
    QStringDecoder utf16(reading == Reading::Utf16BE ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
    QByteArray bytes;
    while (!file.atEnd()) {
        bytes += file.read(kPiece);
        if (file.error() != QFileDevice::NoError) {
            return failed();
        }
        const bool last = file.atEnd();
        qsizetype keep = 0;
        QString text;
        switch (reading) {
        case Reading::Utf16LE:
        case Reading::Utf16BE:
            text = utf16(bytes); // the decoder holds a split character itself
            break;
        case Reading::Windows1252:
            text = Encodings::Decode(bytes, TextEncoding::Windows1252);
            break;
        default:
            keep = last ? 0 : Utf8Scan::Tail(bytes);
            text = QString::fromUtf8(bytes.constData(), bytes.size() - keep);
            break;
        }
        done += bytes.size() - keep;
        bytes.remove(0, bytes.size() - keep);
        splitter.Feed(text);
        if (progress && !progress(done, total)) {
            result.outcome = FileReading::Cancelled;
            return result;
        }
    }
    splitter.Finish();
    result.corrections = splitter.GetCorrections();
    return result;
}

} // namespace KeywordImport

namespace {

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
unsigned char LowerByte(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// A first, rough reading order that needs no collator: bytes compared with
// ASCII letters lowered, and runs of digits by their value ("hotel 2" before
// "hotel 10"), as the reading order has them. Over ASCII letters, digits and
// blanks it agrees with the reading order in English; elsewhere it is only
// near it.
int CompareRoughly(std::string_view x, std::string_view y) {
    size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        const auto a = static_cast<unsigned char>(x[i]);
        const auto b = static_cast<unsigned char>(y[j]);
        if (IsDigit(a) && IsDigit(b)) {
            size_t endX = i, endY = j;
            while (endX < x.size() && IsDigit(static_cast<unsigned char>(x[endX]))) {
                ++endX;
            }
            while (endY < y.size() && IsDigit(static_cast<unsigned char>(y[endY]))) {
                ++endY;
            }
            // Leading zeros say nothing of the value.
            while (i + 1 < endX && x[i] == '0') {
                ++i;
            }
            while (j + 1 < endY && y[j] == '0') {
                ++j;
            }
            if (endX - i != endY - j) {
                return endX - i < endY - j ? -1 : 1;
            }
            const int c = x.substr(i, endX - i).compare(y.substr(j, endY - j));
            if (c != 0) {
                return c < 0 ? -1 : 1;
            }
            i = endX;
            j = endY;
            continue;
        }
        if (LowerByte(a) != LowerByte(b)) {
            return LowerByte(a) < LowerByte(b) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i == x.size() && j == y.size()) {
        return 0;
    }
    return i == x.size() ? -1 : 1;
}

// A keyword's place in the rough order, as far as its first eight bytes tell:
// those bytes lowered, most significant first; from a digit on, every byte
// '0' (the value is for the texts to tell); after the end, 0. Keys that differ
// order their keywords as CompareRoughly does; equal keys need the texts.
struct ImportListedKey {
    quint64 prefix = 0;
    quint32 position = 0; // in the list sorted
};

ImportListedKey ImportKeyOf(const KeywordStore& store, quint32 index) {
    const std::string_view text = store.Utf8At(index);
    ImportListedKey key;
    bool digits = false;
    for (size_t i = 0; i < 8; ++i) {
        unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        digits = digits || (i < text.size() && IsDigit(c));
        c = digits ? static_cast<unsigned char>('0') : LowerByte(c);
        key.prefix = (key.prefix << 8) | c;
    }
    return key;
}

// Merges the sorted runs of `items` (`runs`: where each begins, then the
// end) pairwise, pass by pass, into one: a pass writes every item once, in
// order, and the event loop has its turn every few thousand items.
template <class T, class Less> void MergeRuns(std::vector<T>& items, std::vector<size_t> runs, Less less) {
    const size_t n = items.size();
    std::vector<T> merged;
    std::vector<size_t> mergedRuns;
    while (runs.size() > 2) {
        merged.clear();
        merged.reserve(n);
        mergedRuns.clear();
        for (size_t r = 0; r + 1 < runs.size(); r += 2) {
            const size_t left = runs[r];
            const size_t mid = runs[r + 1];
            const size_t end = r + 2 < runs.size() ? runs[r + 2] : mid;
            mergedRuns.push_back(left);
            size_t a = left, b = mid;
            while (a < mid || b < end) {
                const bool takeB = a == mid || (b < end && less(items[b], items[a]));
                merged.push_back(takeB ? items[b++] : items[a++]);
                if ((merged.size() & 0xFFF) == 0) {
                    Thread::Yield();
                }
            }
        }
        mergedRuns.push_back(n);
        items.swap(merged);
        runs.swap(mergedRuns);
    }
}

// The positions in `indexes` in the rough order: cheap to make (most keywords
// are told apart by their first eight bytes), and nearly the reading order,
// which then costs little more than a pass over it.
std::vector<quint32> RoughOrder(const KeywordStore& store, const std::vector<quint32>& indexes) {
    const size_t n = indexes.size();
    // The large buffers are reserved and filled as the work goes, not made
    // whole at once: the first touch of each page costs the system a fault,
    // and for a million keys those add up to a long pause.
    std::vector<ImportListedKey> keys;
    keys.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        keys.push_back(ImportKeyOf(store, indexes[i]));
        keys.back().position = quint32(i);
        if ((i & 0xFFF) == 0) {
            Thread::Yield();
        }
    }
    const auto less = [&store, &indexes](const ImportListedKey& a, const ImportListedKey& b) {
        if (a.prefix != b.prefix) {
            return a.prefix < b.prefix;
        }
        return CompareRoughly(store.Utf8At(indexes[a.position]), store.Utf8At(indexes[b.position])) < 0;
    };
    // Runs sorted a block at a time, then merged, with the event loop's turn
    // between blocks and as they merge.
    constexpr size_t kBlock = 16384;
    std::vector<size_t> runs;
    for (size_t from = 0; from < n; from += kBlock) {
        std::sort(keys.begin() + qsizetype(from), keys.begin() + qsizetype(std::min(n, from + kBlock)), less);
        runs.push_back(from);
        Thread::Yield();
    }
    runs.push_back(n);
    MergeRuns(keys, std::move(runs), less);
    std::vector<quint32> order;
    order.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        order.push_back(keys[i].position);
        if ((i & 0xFFFF) == 0xFFFF) {
            Thread::Yield();
        }
    }
    return order;
}

} // namespace

std::vector<quint32> KeywordImport::ListedOrder(const KeywordStore& store, const std::vector<quint32>& indexes) {
    // The list's own order is reading order, keywords that read the same in
    // the order given (the list's sort is stable, and their ids follow that
    // order). Starting from the rough order, the runs that already read in
    // order are merged pairwise, pass by pass: where the two orders agree
    // that is one run and a single pass of comparisons.
    std::vector<quint32> order = RoughOrder(store, indexes);
    const size_t n = order.size();
    const QCollator& collator = ReadingOrder::Collator();
    const auto less = [&store, &indexes, &collator](quint32 a, quint32 b) {
        const int c = ReadingOrder::CompareUtf8(collator, store.Utf8At(indexes[a]), store.Utf8At(indexes[b]));
        return c != 0 ? c < 0 : a < b;
    };
    std::vector<size_t> runs; // where each run begins, then n
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || less(order[i], order[i - 1])) {
            runs.push_back(i);
        }
        if ((i & 0xFFF) == 0xFFF) {
            Thread::Yield();
        }
    }
    runs.push_back(n);
    MergeRuns(order, std::move(runs), less);
    return order;
}
