/*
 * Turns XML property lists into CFCore values and back. ReadXML runs a Reader that walks the
 * document once, recursing through Value, Dict and Array, and hands the caller one reference to
 * the finished root. WriteXML runs a Writer that recurses over a value in the same way and fills a
 * byte array. Both keep only their first failure in ok_ and message_; once ok_ is false the
 * recursion unwinds, and the partial result is dropped. Both count depth from 1 against the same
 * kMaxDepth.
 */
#include "cf/PropertyList.h"

#include "runtime/RuntimeException.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using CFCore::CFRef;

namespace PropertyList {

namespace {

// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.
constexpr double kEpoch2001 = 978307200.0;

// Owns one reference until it is handed on.
struct Owned {
    CFRef ref = nullptr;
    Owned() = default;
    explicit Owned(CFRef r) : ref(r) {}
    // The source is left null, so that only one of the two objects releases the reference.
    Owned(Owned&& o) noexcept : ref(std::exchange(o.ref, nullptr)) {}
    Owned& operator=(Owned&& o) noexcept {
        // After the swap the reference held before belongs to `o`, whose own destructor releases
        // it.
        std::swap(ref, o.ref);
        return *this;
    }
    ~Owned() { CFCore::Release(ref); }
    // Gives the reference up without releasing it; whoever receives it must do so.
    CFRef Take() { return std::exchange(ref, nullptr); }
};

class Reader {
public:
    // A document type can declare entities made of other entities. The limit on how far one may
    // expand keeps a short document from growing into a huge text.
    explicit Reader(const QByteArray& document) : xml_(document) { xml_.setEntityExpansionLimit(4096); }

    // The plist wrapper is optional: a root such as <string>a</string> is read as the value
    // itself.
    Result<CFRef> Read() {
        Owned result;
        if (NextElement()) {
            if (xml_.name() == QLatin1String("plist")) {
                if (!NextElement()) {
                    // If NextElement returned false because of an error, that message is already
                    // stored and this Fail changes nothing.
                    Fail(QStringLiteral("the plist element holds no value"));
                } else {
                    result = Value(1);
                    // Value stopped on the end of its own element, so the next start element found
                    // here would be a second value inside plist.
                    if (ok_ && NextElement()) {
                        Fail(QStringLiteral("the plist element holds more than one value"));
                    }
                }
            } else {
                result = Value(1);
            }
        } else if (ok_) {
            Fail(QStringLiteral("the document holds no value"));
        }
        // Whatever follows the root must be well-formed too.
        while (ok_ && !xml_.atEnd()) {
            xml_.readNext();
        }
        // atEnd is also true after a parse error, so the loop above can end on one; this turns it
        // into a failure.
        if (ok_ && xml_.hasError()) {
            Fail(xml_.errorString());
        }
        // On this path `result` still owns what was read and releases it. Only the successful
        // return takes the reference out.
        if (!ok_) {
            return Failures::Stop(message_);
        }
        return result.Take();
    }

private:
    void Fail(const QString& why) {
        // The first failure is the one nearest the cause. Later ones come from the unwinding and
        // must not replace its text or line number.
        if (ok_) {
            ok_ = false;
            message_ = QStringLiteral("Property list not readable at line %1: %2").arg(xml_.lineNumber()).arg(why);
        }
    }

    // Moves to the next start element inside the current one; false at its end
    // (or on an error, with ok_ cleared). Text other than white space between
    // elements is an error.
    bool NextElement() {
        while (ok_) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            // Each value is read up to its own end tag, so an end met here belongs to the
            // enclosing element.
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
                return false;
            case QXmlStreamReader::Characters:
                if (!xml_.isWhitespace()) {
                    Fail(QStringLiteral("unexpected text \"%1\"").arg(xml_.text().left(40)));
                }
                // After a failure this leaves the switch and the loop condition ends the loop, so
                // the caller gets false.
                break;
            case QXmlStreamReader::Invalid:
                Fail(xml_.errorString());
                return false;
            default:
                break; // declarations, comments, processing instructions
            }
        }
        return false;
    }

    // On success the reader stands on the element's end tag, as NextElement expects afterwards. A
    // child element inside the text counts as an error.
    bool Text(QString* out) {
        *out = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError()) {
            Fail(xml_.errorString());
            return false;
        }
        return true;
    }

    // The value of the element the reader stands on; it ends on that element's end.
    Owned Value(int depth) {
        // Each dictionary or array passes depth + 1 to what it holds, so this test bounds the
        // recursion and with it the stack a document can use.
        if (depth > kMaxDepth) {
            Fail(QStringLiteral("values nested deeper than %1 levels").arg(kMaxDepth));
            return {};
        }
        const QString name = xml_.name().toString();
        if (name == QLatin1String("dict")) {
            return Dict(depth);
        }
        if (name == QLatin1String("array")) {
            return Array(depth);
        }
        // Both <true/> and <true> </true> are accepted; only text other than white space is
        // refused.
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            QString text;
            if (!Text(&text)) {
                return {};
            }
            if (!text.trimmed().isEmpty()) {
                Fail(QStringLiteral("a boolean holds text"));
                return {};
            }
            return Owned(name == QLatin1String("true") ? CFCore::BooleanTrue() : CFCore::BooleanFalse());
        }
        // From here on every known element holds plain text, so it is read before the name is
        // looked at. An unknown element that has children therefore fails on the child and not on
        // its name.
        QString text;
        if (!Text(&text)) {
            return {};
        }
        if (name == QLatin1String("string")) {
            return Owned(CFCore::StringCreate(text));
        }
        if (name == QLatin1String("integer")) {
            return Integer(text.trimmed());
        }
        if (name == QLatin1String("real")) {
            return Real(text.trimmed());
        }
        if (name == QLatin1String("data")) {
            QByteArray compact = text.toLatin1();
            // Long data is usually broken into indented lines, and the strict decoder would stop
            // at that white space. "SGVs", a line break and "bG8=" join to "SGVsbG8=", which
            // decodes to "Hello".
            compact.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
            auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                Fail(QStringLiteral("data that is not Base64"));
                return {};
            }
            return Owned(CFCore::DataCreate(*decoded));
        }
        if (name == QLatin1String("date")) {
            return DateValue(text.trimmed());
        }
        Fail(QStringLiteral("unknown element <%1>").arg(name));
        return {};
    }

    Owned Dict(int depth) {
        // Entries are gathered in a mutable dictionary, because their number is unknown until the
        // end tag; Fixed then makes the one that is returned.
        Owned dict(CFCore::DictionaryCreateMutable(&CFCore::StandardKeyCallBacks(), &CFCore::StandardArrayCallBacks()));
        while (NextElement()) {
            if (xml_.name() != QLatin1String("key")) {
                Fail(QStringLiteral("a dictionary entry without a key"));
                return {};
            }
            QString keyText;
            if (!Text(&keyText)) {
                return {};
            }
            Owned key(CFCore::StringCreate(keyText));
            if (!NextElement()) {
                Fail(QStringLiteral("the key \"%1\" has no value").arg(keyText.left(40)));
                return {};
            }
            // Two keys in a row end here: the second <key> is taken for the first one's value and
            // fails as an unknown element.
            Owned value = Value(depth + 1);
            // An Owned without a reference does not say why it is empty, so ok_ is tested before
            // the value is stored.
            if (!ok_) {
                return {};
            }
            CFCore::DictionarySet(dict.ref, key.ref, value.ref);
        }
        // NextElement gives false at </dict> and on an error alike; ok_ tells them apart.
        if (!ok_) {
            return {};
        }
        return Fixed(std::move(dict));
    }

    Owned Array(int depth) {
        // The items own their references until the array has been made, so an early return
        // releases all those read so far.
        std::vector<Owned> items;
        while (NextElement()) {
            items.push_back(Value(depth + 1));
            if (!ok_) {
                return {};
            }
        }
        if (!ok_) {
            return {};
        }
        // ArrayCreate needs plain references side by side. These are borrowed from `items`, which
        // must live until the call is done.
        std::vector<CFRef> refs;
        refs.reserve(items.size());
        for (auto& item : items) {
            refs.push_back(item.ref);
        }
        return Owned(CFCore::ArrayCreate(refs.data(), refs.size(), &CFCore::StandardArrayCallBacks()));
    }

    // A read dictionary is handed out fixed, as the reader promises.
    static Owned Fixed(Owned mutableDict) {
        // The keys and values are borrowed from mutableDict. It is a by-value parameter, so it
        // stays alive through the DictionaryCreate call below and is released afterwards.
        std::vector<CFRef> keys;
        std::vector<CFRef> values;
        CFCore::DictionaryKeysAndValues(mutableDict.ref, &keys, &values);
        return Owned(CFCore::DictionaryCreate(keys.data(), values.data(), keys.size(), &CFCore::StandardKeyCallBacks(),
                                              &CFCore::StandardArrayCallBacks()));
    }

    Owned Integer(const QString& text) {
        bool ok = false;
        qlonglong v = 0;
        // The prefix is cut off before converting: "0x1F" becomes "1F" and gives 31, and "-0x10"
        // becomes "10", gives 16 and is then negated to -16.
        if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            v = text.mid(2).toLongLong(&ok, 16);
        } else if (text.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive)) {
            v = text.mid(3).toLongLong(&ok, 16);
            v = -v;
        } else if (!text.isEmpty() &&
                   (text[0].isDigit() || text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+'))) {
            v = text.toLongLong(&ok, 10);
        }
        // `ok` is still false when no branch converted anything, as for empty text or a letter in
        // front. A decimal beyond the 64-bit range, such as 9223372036854775808, fails here too.
        if (!ok) {
            Fail(QStringLiteral("the integer \"%1\" is not a 64-bit integer").arg(text.left(40)));
            return {};
        }
        return Owned(CFCore::NumberCreateInteger(CFCore::kSInt64, v));
    }

    Owned Real(const QString& text) {
        const QString t = text.toLower();
        double v;
        if (t == QLatin1String("nan")) {
            v = std::numeric_limits<double>::quiet_NaN();
        } else if (t == QLatin1String("inf") || t == QLatin1String("+inf") || t == QLatin1String("infinity") ||
                   t == QLatin1String("+infinity")) {
            v = std::numeric_limits<double>::infinity();
        } else if (t == QLatin1String("-inf") || t == QLatin1String("-infinity")) {
            v = -std::numeric_limits<double>::infinity();
        } else {
            bool ok = false;
            v = text.toDouble(&ok);
            if (!ok) {
                Fail(QStringLiteral("the real \"%1\" is not a number").arg(text.left(40)));
                return {};
            }
        }
        return Owned(CFCore::NumberCreateFloat(CFCore::kFloat64, v));
    }

    Owned DateValue(const QString& text) {
        // The pattern fixes the form exactly: no fractions of a second and no zone other than Z.
        // It is static, so it is built once for all dates.
        static const QRegularExpression form(
            QStringLiteral("^(\\d{4})-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d):(\\d\\d)Z$"));
        const auto m = form.match(text);
        QDateTime dt;
        if (m.hasMatch()) {
            const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
            dt = QDateTime(day, time, QTimeZone::utc());
        }
        // Covers both a form that did not match, which leaves dt null, and a day that does not
        // exist, such as 2001-02-30.
        if (!dt.isValid()) {
            Fail(QStringLiteral("the date \"%1\" is not of the form YYYY-MM-DDTHH:MM:SSZ").arg(text.left(40)));
            return {};
        }
        // The value counts from 2001: 2001-01-01T00:00:01Z is 978307201 seconds in Unix time and
        // is stored as 1.0. Earlier dates become negative.
        return Owned(CFCore::DateCreate(double(dt.toSecsSinceEpoch()) - kEpoch2001));
    }

    QXmlStreamReader xml_;
    bool ok_ = true;
    QString message_;
};

// True when XML 1.0 can carry each character. Control characters below 0x20 other than tab, line
// feed and carriage return cannot be written even as references, so such text has to be refused
// and not escaped.
bool XmlSafe(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
            return false;
        }
        if (c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
        // A character beyond 16 bits is a high surrogate followed by a low one. The pair D83D DE00
        // passes and is stepped over as a whole; either half alone is refused.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) {
                return false;
            }
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

class Writer {
public:
    // The XML goes into *out as it is produced, so the array must outlive the Writer and holds an
    // incomplete document after a failure.
    explicit Writer(QByteArray* out) : xml_(out) {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(-1); // one tab per level
    }

    Result<void> Write(CFRef value) {
        xml_.writeStartDocument();
        xml_.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
        xml_.writeStartElement(QStringLiteral("plist"));
        xml_.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        Value(value, 1);
        // The closing calls are made after a failure as well; that does no harm, because the
        // caller discards the bytes.
        xml_.writeEndElement();
        xml_.writeEndDocument();
        if (!ok_) {
            return Failures::Stop(message_);
        }
        return {};
    }

private:
    void Fail(const QString& why) {
        if (ok_) {
            ok_ = false;
            message_ = QStringLiteral("Property list not writable: %1").arg(why);
        }
    }

    // Strings and dictionary keys both pass through here, so the same character rules hold for
    // them.
    void Text(const QString& element, const QString& text) {
        if (!XmlSafe(text)) {
            Fail(QStringLiteral("the text \"%1\" holds a character XML cannot carry").arg(text.left(40)));
            return;
        }
        // A carriage return written as itself would reach every reader as a
        // line feed (XML normalises line ends), so it goes as a reference.
        xml_.writeStartElement(element);
        // "a\rb" splits into "a" and "b" and is written as a&#13;b. Empty pieces, as from a
        // leading "\r", write no characters but still get their reference; empty text gives one
        // empty piece and so an empty element.
        const QStringList pieces = text.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                xml_.writeEntityReference(QStringLiteral("#13"));
            }
            if (!pieces[i].isEmpty()) {
                xml_.writeCharacters(pieces[i]);
            }
        }
        xml_.writeEndElement();
    }

    void Value(CFRef v, int depth) {
        if (!ok_) {
            return;
        }
        // Besides limiting the stack, this ends the walk of a container that holds itself, with a
        // failure in place of endless recursion.
        if (depth > kMaxDepth) {
            Fail(QStringLiteral("values nested deeper than %1 levels").arg(kMaxDepth));
            return;
        }
        switch (CFCore::TypeOf(v)) {
        case CFCore::kStringType:
            Text(QStringLiteral("string"), CFCore::StringText(v));
            break;
        case CFCore::kBooleanType:
            xml_.writeEmptyElement(CFCore::BooleanValue(v) ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case CFCore::kDataType:
            xml_.writeTextElement(QStringLiteral("data"), QString::fromLatin1(CFCore::DataBytes(v).toBase64()));
            break;
        case CFCore::kNumberType:
            // The kind of number decides the element, not its value: a floating 2.0 is written as
            // <real>2</real> and so is read back as floating.
            if (CFCore::NumberIsFloat(v)) {
                xml_.writeTextElement(QStringLiteral("real"), RealText(CFCore::NumberDouble(v)));
            } else {
                xml_.writeTextElement(QStringLiteral("integer"), QString::number(CFCore::NumberInteger(v)));
            }
            break;
        case CFCore::kDateType: {
            // The format has whole seconds only. floor goes to the earlier second on both sides of
            // 2001: 1.5 becomes 1 and -0.5 becomes -1.
            const double t = std::floor(CFCore::DateAbsoluteTime(v));
            const QDateTime dt = QDateTime::fromSecsSinceEpoch(qint64(t + kEpoch2001), QTimeZone::utc());
            // The Reader's pattern takes a year of exactly four digits, so years outside 1 to 9999
            // could not be read back.
            if (!std::isfinite(t) || !dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999) {
                Fail(QStringLiteral("a date outside the years 1 to 9999"));
                return;
            }
            xml_.writeTextElement(QStringLiteral("date"), dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
            break;
        }
        case CFCore::kArrayType: {
            xml_.writeStartElement(QStringLiteral("array"));
            const std::size_t n = CFCore::ArrayCount(v);
            // Stopping on ok_ keeps a large array from being walked to its end once something in
            // it has failed.
            for (std::size_t i = 0; i < n && ok_; ++i) {
                Value(CFCore::ArrayValueAt(v, i), depth + 1);
            }
            xml_.writeEndElement();
            break;
        }
        case CFCore::kDictionaryType: {
            std::vector<CFRef> keys;
            std::vector<CFRef> values;
            CFCore::DictionaryKeysAndValues(v, &keys, &values);
            xml_.writeStartElement(QStringLiteral("dict"));
            for (std::size_t i = 0; i < keys.size() && ok_; ++i) {
                // The key element carries text only. A key of another kind fails the whole
                // document and is not skipped.
                if (CFCore::TypeOf(keys[i]) != CFCore::kStringType) {
                    Fail(QStringLiteral("a dictionary key that is not text"));
                    return;
                }
                Text(QStringLiteral("key"), CFCore::StringText(keys[i]));
                // When the key's text was refused just above, ok_ is already false and this call
                // returns at once.
                Value(values[i], depth + 1);
            }
            xml_.writeEndElement();
            break;
        }
        default:
            Fail(QStringLiteral("a value of a kind a property list cannot hold"));
            break;
        }
    }

    static QString RealText(double d) {
        // QString::number is bypassed for these so that the words written are ones that Reader's
        // Real compares against.
        if (std::isnan(d)) {
            return QStringLiteral("nan");
        }
        if (std::isinf(d)) {
            return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
        }
        // Writes the fewest digits that read back as the same double, so 0.1 goes out as 0.1 and
        // nothing is lost between writing and reading.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }

    QXmlStreamWriter xml_;
    bool ok_ = true;
    QString message_;
};

} // namespace

Result<CFRef> ReadXML(const QByteArray& document) {
    // Tested before parsing, so that a binary list gets a message saying so and not an XML syntax
    // error.
    if (document.startsWith("bplist")) {
        return Failures::Stop(QStringLiteral("Property list not readable: binary property lists are not supported"));
    }
    return Reader(document).Read();
}

Result<QByteArray> WriteXML(CFRef value) {
    // Refused here, before the Writer would ask a null reference for its type.
    if (!value) {
        return Failures::Stop(QStringLiteral("Property list not writable: no value"));
    }
    QByteArray out;
    Writer writer(&out);
    // `out` is returned only after a complete write; on failure the caller gets the message and
    // none of the bytes.
    if (Result<void> written = writer.Write(value); !written) {
        return written.failure();
    }
    return out;
}

} // namespace PropertyList
