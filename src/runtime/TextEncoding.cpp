/*
 * Converts between bytes and QString, in one go or for text that arrives in pieces. The
 * single-byte encodings are worked out here: bytes below 128 stand for themselves, the upper half
 * comes from 128-entry tables or a range test, and the UTF encodings go to Qt. ReverseTable turns
 * the tables round for the way back to bytes. TextDecoder chooses its path once, from the charset
 * name; then Decode joins each piece to the bytes held back, asks Unfinished how many to keep, and
 * decodes the rest. Finish has to follow the last piece, as it releases what is still held.
 */
#include "runtime/TextEncoding.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// Bytes 0x80-0xFF of cp1252; 0xFFFD marks a byte the code page leaves undefined.
const char16_t kWindows1252[128] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
// Bytes 0x80-0xFF of mac_roman; 0xFFFD marks a byte the code page leaves undefined.
const char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};
// Bytes 0x80-0xFF of cp437; 0xFFFD marks a byte the code page leaves undefined.
const char16_t kCP437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// A null answer means "no table here"; IsSingleByte, ByteToUnicode and UnicodeToByte all test for
// it, so a new code page needs its case here.
const char16_t* HighTable(TextEncoding e) {
    switch (e) {
    case TextEncoding::Windows1252:
        return kWindows1252;
    case TextEncoding::MacRoman:
        return kMacRoman;
    case TextEncoding::CP437:
        return kCP437;
    default:
        return nullptr;
    }
}

// Latin-1 and ASCII count as single-byte without a table, because their upper halves follow a
// simple rule.
bool IsSingleByte(TextEncoding e) {
    return e == TextEncoding::Latin1 || e == TextEncoding::ASCII || HighTable(e) != nullptr;
}

// The encoding must have a high table: anything but Windows1252 and MacRoman shares slot 2, and
// the table pointer is read unchecked. UnicodeToByte makes sure of this before it calls.
const QHash<char16_t, unsigned char>& ReverseTable(TextEncoding e) {
    static QHash<char16_t, unsigned char> tables[3];
    int index = e == TextEncoding::Windows1252 ? 0 : e == TextEncoding::MacRoman ? 1 : 2;
    QHash<char16_t, unsigned char>& t = tables[index];
    // Filled on first use and kept for the life of the program. Windows-1252's entry 0 is 0x20AC,
    // so the euro sign maps back to byte 128 + 0 = 128.
    if (t.isEmpty()) {
        const char16_t* high = HighTable(e);
        for (int i = 0; i < 128; ++i) {
            // The marker for undefined bytes stays out, otherwise U+FFFD in a text would encode as
            // one of those bytes.
            if (high[i] != 0xFFFD) {
                t.insert(high[i], static_cast<unsigned char>(128 + i));
            }
        }
    }
    return t;
}
} // namespace

namespace Encodings {

char16_t ByteToUnicode(unsigned char byte, TextEncoding encoding) {
    if (byte < 128) {
        return byte;
    }
    switch (encoding) {
    case TextEncoding::Latin1:
        return byte;
    case TextEncoding::ASCII:
        return 0xFFFD;
    default:
        break;
    }
    // The tables start at byte 128, so 0x80 reads entry 0. The UTF encodings have no table and
    // give 0xFFFD for a high byte, as one byte alone is no character there.
    const char16_t* high = HighTable(encoding);
    return high ? high[byte - 128] : char16_t(0xFFFD);
}

int UnicodeToByte(char16_t ch, TextEncoding encoding) {
    if (ch < 128) {
        return ch;
    }
    // Latin-1 is the first 256 code points unchanged, so a range test replaces a lookup; ASCII has
    // nothing above 127.
    switch (encoding) {
    case TextEncoding::Latin1:
        return ch < 256 ? ch : -1;
    case TextEncoding::ASCII:
        return -1;
    default:
        break;
    }
    if (!HighTable(encoding)) {
        return -1;
    }
    // In CP437, U+00E9 stands at entry 2 of the table, so the answer is 130.
    const auto& rev = ReverseTable(encoding);
    auto it = rev.constFind(ch);
    return it == rev.constEnd() ? -1 : it.value();
}

QString Decode(const QByteArray& bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::UTF8:
        return QString::fromUtf8(bytes);
    case TextEncoding::UTF16LE: {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes);
    }
    case TextEncoding::UTF16BE: {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes);
    }
    default:
        break;
    }
    // Each byte gives exactly one UTF-16 unit, since no table entry lies above 0xFFFF; the length
    // is therefore known beforehand and undefined bytes show as U+FFFD.
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out[i] = QChar(ByteToUnicode(static_cast<unsigned char>(bytes[i]), encoding));
    }
    return out;
}

QByteArray Encode(const QString& text, TextEncoding encoding, char replacement) {
    switch (encoding) {
    case TextEncoding::UTF8:
        return text.toUtf8();
    case TextEncoding::UTF16LE: {
        QStringEncoder e(QStringEncoder::Utf16LE);
        return e(text);
    }
    case TextEncoding::UTF16BE: {
        QStringEncoder e(QStringEncoder::Utf16BE);
        return e(text);
    }
    default:
        break;
    }
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t ch = text[i].unicode();
        int b = UnicodeToByte(ch, encoding);
        // The tables hold no surrogates, so both halves of a pair would fail one by one. Skipping
        // the low half gives one replacement: "a", an emoji and "b" become "a?b" in Latin-1. A
        // lone surrogate also gets one.
        if (b < 0) {
            out.append(replacement);
            // A surrogate pair is one character.
            if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
            }
        } else {
            out.append(static_cast<char>(b));
        }
    }
    return out;
}

bool CanEncode(const QString& text, TextEncoding encoding) {
    // The UTF encodings answer true without looking at the text.
    if (!IsSingleByte(encoding)) {
        return true;
    }
    for (QChar c : text) {
        if (UnicodeToByte(c.unicode(), encoding) < 0) {
            return false;
        }
    }
    return true;
}

bool FromName(const QString& name, TextEncoding& out) {
    static const QHash<QString, TextEncoding> names = {
        {"utf-8", TextEncoding::UTF8},
        {"utf8", TextEncoding::UTF8},
        {"utf-16le", TextEncoding::UTF16LE},
        {"utf-16be", TextEncoding::UTF16BE},
        {"utf-16", TextEncoding::UTF16BE},
        {"iso-8859-1", TextEncoding::Latin1},
        {"latin1", TextEncoding::Latin1},
        {"latin-1", TextEncoding::Latin1},
        {"windows-1252", TextEncoding::Windows1252},
        {"cp1252", TextEncoding::Windows1252},
        {"macintosh", TextEncoding::MacRoman},
        {"mac_roman", TextEncoding::MacRoman},
        {"macroman", TextEncoding::MacRoman},
        {"x-mac-roman", TextEncoding::MacRoman},
        {"ibm437", TextEncoding::CP437},
        {"cp437", TextEncoding::CP437},
        {"us-ascii", TextEncoding::ASCII},
        {"ascii", TextEncoding::ASCII},
    };
    // Case and surrounding blanks do not matter, but the spelling must be in the table. Plain
    // "utf-16" reads as big-endian. On failure `out` keeps its value.
    auto it = names.constFind(name.trimmed().toLower());
    if (it == names.constEnd()) {
        return false;
    }
    out = it.value();
    return true;
}

TextDecoder::TextDecoder(const QString& charset) {
    TextEncoding known = TextEncoding::UTF8;
    // Our own names come first, so the code pages with tables here never reach the system's
    // converters.
    if (FromName(charset, known)) {
        switch (known) {
        case TextEncoding::UTF8:
            decoder_ = QStringDecoder(QStringDecoder::Utf8);
            unit_ = Unit::UTF8;
            break;
        case TextEncoding::UTF16LE:
            decoder_ = QStringDecoder(QStringDecoder::Utf16LE);
            unit_ = Unit::Two;
            break;
        case TextEncoding::UTF16BE:
            decoder_ = QStringDecoder(QStringDecoder::Utf16BE);
            unit_ = Unit::Two;
            break;
        default:
            // Decode and Finish test singleByte_ before anything else, so decoder_ and unit_ keep
            // their defaults and go unused on this path.
            singleByte_ = known;
            break;
        }
        return;
    }
    const QByteArray name = charset.trimmed().toLatin1();
    // Names of Qt's own decoders in other spellings ("UTF_8", "UTF-32"…) are
    // answered by those decoders, not by ICU.
    if (const std::optional<QStringConverter::Encoding> own = QStringConverter::encodingForName(name.constData())) {
        switch (*own) {
        case QStringConverter::Utf16:
        case QStringConverter::Utf16LE:
        case QStringConverter::Utf16BE:
            decoder_ = QStringDecoder(*own);
            unit_ = Unit::Two;
            return;
        case QStringConverter::Utf32:
        case QStringConverter::Utf32LE:
        case QStringConverter::Utf32BE:
            decoder_ = QStringDecoder(*own);
            unit_ = Unit::Four;
            return;
        case QStringConverter::Latin1:
            singleByte_ = TextEncoding::Latin1;
            return;
        default: // UTF-8, and the system's encoding, which is UTF-8 here
            break;
        }
    } else if (!name.isEmpty()) {
        QStringDecoder named(name.constData());
        // A name the system has no converter for leaves the decoder invalid and falls through to
        // UTF-8 below, as an empty name does.
        if (named.isValid()) {
            // The name has to be read before the decoder is moved away. UnitOf experiments on a
            // decoder of its own, so this one keeps its fresh state.
            unit_ = UnitOf(name, QByteArray(named.name()));
            decoder_ = std::move(named);
            return;
        }
    }
    decoder_ = QStringDecoder(QStringDecoder::Utf8);
    unit_ = Unit::UTF8;
}

// Asks the system's converter: a charset of which no byte alone is held back
// is single-byte; one that reads blanks as themselves is cut after them.
TextDecoder::Unit TextDecoder::UnitOf(const QByteArray& name, const QByteArray& systemName) {
    static QMutex mutex;
    static QHash<QByteArray, Unit> known;
    // Held during the probing too, so that the shared cache is neither read nor changed by two
    // threads at once.
    const QMutexLocker lock(&mutex);
    if (const auto it = known.constFind(systemName); it != known.constEnd()) {
        return *it;
    }
    QStringDecoder probe(name.constData());
    Unit unit = Unit::None;
    for (int b = 0; b < 256 && unit == Unit::None; ++b) {
        const char byte = static_cast<char>(b);
        // Without the reset, a lead byte kept from the previous round would join this byte and
        // spoil the test of it alone.
        probe.resetState();
        // No output means that the converter waits for more bytes. One such byte is enough to make
        // the charset multi-byte, and the loop ends there.
        if (QString(probe.decode(QByteArrayView(&byte, 1))).isEmpty()) {
            unit = Unit::All;
        }
    }
    // In Shift_JIS, for example, the lead byte 0x81 alone gives nothing, yet tab, line ends and
    // space read as themselves, so the unit becomes Blank. A charset that fails this second test
    // stays at All.
    if (unit == Unit::All) {
        probe.resetState();
        if (QString(probe.decode(QByteArrayView("\t\n\r "))) == QLatin1String("\t\n\r ")) {
            unit = Unit::Blank;
        }
    }
    known.insert(systemName, unit);
    return unit;
}

// Returns a count and changes nothing; Decode does the cutting. `fresh` matters only to Blank.
qsizetype TextDecoder::Unfinished(QByteArrayView bytes, qsizetype fresh) const {
    const qsizetype size = bytes.size();
    switch (unit_) {
    case Unit::None:
        return 0;
    case Unit::Two:
        // Five bytes are two whole units and one byte to hold back.
        return size % 2;
    case Unit::Four:
        return size % 4;
    case Unit::All:
        return size;
    // With "ab" held and "c d" new, the space is at index 3 of 5, so one byte is kept and "abc "
    // is decoded. Scanning the new bytes alone keeps a long text without blanks from being
    // searched again with every piece.
    case Unit::Blank:
        // What was held before has no blank: only the new bytes are looked at.
        for (qsizetype i = size - 1; i >= size - fresh; --i) {
            const char c = bytes[i];
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                return size - 1 - i;
            }
        }
        return size;
    case Unit::UTF8:
        break;
    }
    // The last lead byte among the last three, when fewer bytes follow it than
    // its sequence needs. Any byte from 0xC0 on counts as a lead, of the
    // length its top bits give: a sequence held back that turns out invalid
    // is read as it would have been in one piece.
    for (qsizetype i = size - 1; i >= 0 && i >= size - 3; --i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // An ASCII byte ends whatever came before it, so nothing after it can be unfinished;
        // continuation bytes (0x80 to 0xBF) make the loop step back further.
        if (b < 0x80) {
            return 0;
        }
        if (b >= 0xC0) {
            // For a piece ending in E2 82, the lead E2 needs three bytes and has two, so both are
            // held. With AC after them, 3 < 3 fails and nothing is.
            const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            return size - i < length ? size - i : 0;
        }
    }
    // Reached with no bytes at all or when no lead is among those looked at. Three continuation
    // bytes either complete a four-byte sequence or are stray, and waiting would help neither.
    return 0;
}

QString TextDecoder::Decode(QByteArrayView piece) {
    if (singleByte_) {
        return Encodings::Decode(piece.toByteArray(), *singleByte_);
    }
    // No byte depends on its neighbour here, so held_ stays empty and the piece goes straight
    // through.
    if (unit_ == Unit::None) {
        return decoder_.decode(piece);
    }
    // The held bytes come first in the text, so the piece is put after them and both are judged as
    // one run.
    held_.append(piece);
    const qsizetype keep = Unfinished(held_, piece.size());
    // This is a view into held_, not a copy: held_ must stay untouched until the decoding below is
    // done.
    const QByteArrayView now = QByteArrayView(held_).first(held_.size() - keep);
    QString text;
    if (unit_ == Unit::UTF8 && keep > 0 && Unfinished(now, now.size()) > 0) {
        // What is decoded now ends in a sequence that the lead byte held back
        // shows invalid ("\xC3" before "\xC3"). An ASCII byte after it ends it
        // as any byte that is no continuation does, and is taken off again.
        QByteArray closed;
        // One byte more than `now`, for the closing NUL.
        closed.reserve(now.size() + 1);
        closed.append(now).append('\0');
        // For C3 C3, the second C3 is kept and `now` is the first alone. Decoding C3 00 gives
        // U+FFFD and a NUL, and the chop leaves U+FFFD. Decoding C3 by itself would leave it
        // inside the decoder for the next call.
        text = decoder_.decode(closed);
        text.chop(1);
    } else if (!now.isEmpty()) {
        text = decoder_.decode(now);
    }
    // Only the kept bytes remain. After "a" E2 82 the result is "a" and E2 82 wait here; a next
    // piece of AC then gives the euro sign.
    held_.remove(0, now.size());
    return text;
}

// For a charset of unit All, this is where the whole text comes out, as Decode has returned
// nothing but empty strings until now.
QString TextDecoder::Finish() {
    if (singleByte_) {
        return QString();
    }
    // A sequence held back at the very end meets the decoder as it would at
    // the end of a one-piece decoding: an invalid one is read, a cut one dropped.
    QString text = held_.isEmpty() ? QString() : decoder_.decode(held_);
    held_.clear();
    // The call with no bytes comes last, after the held ones, and adds whatever the decoder itself
    // still gives out.
    return text + decoder_.decode(QByteArrayView());
}

// Each name given here is also in FromName's table, so a name written out reads back as the same
// encoding.
QString Name(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::UTF8:
        return QStringLiteral("utf-8");
    case TextEncoding::UTF16LE:
        return QStringLiteral("utf-16le");
    case TextEncoding::UTF16BE:
        return QStringLiteral("utf-16be");
    case TextEncoding::Latin1:
        return QStringLiteral("iso-8859-1");
    case TextEncoding::Windows1252:
        return QStringLiteral("windows-1252");
    case TextEncoding::MacRoman:
        return QStringLiteral("macintosh");
    case TextEncoding::CP437:
        return QStringLiteral("ibm437");
    case TextEncoding::ASCII:
        return QStringLiteral("us-ascii");
    }
    // Reached only by a value outside the enumeration, which gets a null string.
    return {};
}

} // namespace Encodings
