/*
 * Wraps CFCore strings as objects: constructors make a reference through CFCore and store it, and
 * the reading methods fetch the text back as a QString. Value() is the common route for reading,
 * since the encoded forms, CompareText and Characters start from it. In the mutable class the case
 * changes, Pad and both Trim methods go through Edit, while Append, Insert and Delete hand the
 * reference straight to CFCore. References are tested with AssertValidObject before text is read
 * or edited through them.
 */
#include "cf/CFString.h"

#include <QChar>
#include <QList>

#include <limits>

namespace {

const QString kCFString = QStringLiteral("CFString");
const QString kCFMutableString = QStringLiteral("CFMutableString");

// Turns a null string argument into a NilObjectException that names the method. It has to run
// before the argument is dereferenced, so it comes ahead of each other->AssertValidObject call.
void RequireObject(const void* p, const char* what) {
    if (!p) {
        throw NilObjectException(QStringLiteral("%1: no string given").arg(QLatin1String(what)));
    }
}

[[noreturn]] void StringOutOfRange(const char* what) {
    throw OutOfBoundsException(QStringLiteral("%1: position or length outside the string").arg(QLatin1String(what)));
}

} // namespace

CFString::CFString() : CFObject(NoReference{}) {
    StoreReference(CFCore::StringCreate(QString()));
    AssertValidObject(QStringLiteral("Constructor"), kCFString);
}

CFString::CFString(const QString& text) : CFObject(NoReference{}) {
    StoreReference(CFCore::StringCreate(text));
    AssertValidObject(QStringLiteral("Constructor"), kCFString);
}

// The tag picks this overload over CFString(const QString&), which would make a fixed string. Both
// CFMutableString constructors defined below come through it.
CFString::CFString(Mutable, const QString& text) : CFObject(NoReference{}) {
    StoreReference(CFCore::StringCreate(text, true));
    AssertValidObject(QStringLiteral("Constructor"), kCFMutableString);
}

CFString::CFString(const CFString* other) : CFObject(NoReference{}) {
    RequireObject(other, "CFString.Constructor");
    other->AssertValidObject(QStringLiteral("Constructor"), kCFString);
    StoreReference(CFCore::StringCreateCopy(other->GetReference()));
    AssertValidObject(QStringLiteral("Constructor"), kCFString);
}

CFString::CFString(const CFString* other, std::size_t start, std::size_t length) : CFObject(NoReference{}) {
    RequireObject(other, "CFString.Constructor");
    other->AssertValidObject(QStringLiteral("Constructor"), kCFString);
    StoreReference(CFCore::StringCreateSubstring(other->GetReference(), start, length));
    AssertValidObject(QStringLiteral("Constructor"), kCFString);
}

CFRef CFString::MakeFromText(const QString& text) const {
    return CFCore::StringCreate(text);
}

// MakeFromText is virtual, so assigning to a CFMutableString yields a mutable string again. The
// new string is made before Destructor runs; if making it throws, the old one is still held.
CFString& CFString::operator=(const QString& text) {
    CFRef made = MakeFromText(text);
    Destructor();
    StoreReference(made);
    return *this;
}

std::size_t CFString::Length() const {
    AssertValidObject(QStringLiteral("Length"), kCFString);
    return CFCore::StringLength(pCFObjectRef);
}

QString CFString::Value() const {
    Length(); // the reading members fail through Length's reference test
    return CFCore::StringText(pCFObjectRef);
}

QByteArray CFString::Value(const TextEncoding* encoding) const {
    const QString text = Value();
    if (!encoding) {
        // Copies the code units as raw bytes, two for each unit and no terminator: "AB" gives 4
        // bytes. The QByteArray owns its copy, so it outlives the local text.
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    }
    return Encodings::Encode(text, *encoding);
}

QByteArray CFString::ASCIIString() const {
    const TextEncoding ascii = TextEncoding::ASCII;
    return Value(&ascii);
}

QByteArray CFString::UTF8String() const {
    const TextEncoding utf8 = TextEncoding::UTF8;
    return Value(&utf8);
}

int CFString::CompareText(const QString& text) const {
    // QString::compare promises only the sign of its result, so it is reduced to -1, 0 or 1.
    const int r = QString::compare(Value(), text, Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CFString::CompareText(const CFString* other) const {
    if (!other) {
        return -1;
    }
    return CompareText(other->Value());
}

std::shared_ptr<CFMutableString> CFString::GetMutableCopy() const {
    AssertValidObject(QStringLiteral("GetMutableCopy"), kCFString);
    CFRef copy = CFCore::StringCreateCopy(pCFObjectRef, true);
    if (!copy) {
        return nullptr;
    }
    return std::make_shared<CFMutableString>(copy, false);
}

QString CFString::Characters(std::size_t start, std::size_t length) const {
    // UCS-4 holds one entry per code point, so a character that takes a surrogate pair in UTF-16
    // counts once here but twice in Length.
    const QList<uint> chars = Value().toUcs4();
    const std::size_t count = std::size_t(chars.size());
    // start < 1 is tested first so that start - 1 cannot wrap, and length is compared with what
    // remains because start + length could overflow. With 5 characters, start 4 and length 2 pass
    // (2 <= 5 - 3), length 3 fails, and start 6 with length 0 gives an empty string.
    if (start < 1 || start - 1 > count || length > count - (start - 1)) {
        StringOutOfRange("CFString.Characters");
    }
    const QList<uint> part = chars.mid(qsizetype(start - 1), qsizetype(length));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}

std::shared_ptr<CFString> CFString::Copy() const {
    AssertValidObject(QStringLiteral("Copy"), kCFString);
    return std::make_shared<CFString>(CFCore::StringCreateCopy(pCFObjectRef), false);
}

int CFString::Compare(const CFString* other, int options) const {
    AssertValidObject(QStringLiteral("Compare"), kCFString);
    RequireObject(other, "CFString.Compare");
    other->AssertValidObject(QStringLiteral("Compare"), kCFString);
    return CFCore::StringCompare(pCFObjectRef, other->GetReference(), options);
}

// ---- CFMutableString ----

CFMutableString::CFMutableString() : CFString(Mutable{}, QString()) {}

CFMutableString::CFMutableString(const QString& text) : CFString(Mutable{}, text) {}

CFRef CFMutableString::MakeFromText(const QString& text) const {
    return CFCore::StringCreate(text, true);
}

CFMutableString& CFMutableString::operator=(const QString& text) {
    CFString::operator=(text);
    return *this;
}

// The change works on a local QString, and the held string is written only after it returns, so a
// change that throws leaves the string as it was.
void CFMutableString::Edit(const char* method, const std::function<void(QString&)>& change) {
    AssertValidObject(QLatin1String(method), kCFMutableString);
    QString text = CFCore::StringText(pCFObjectRef);
    change(text);
    CFCore::StringSetText(pCFObjectRef, text);
}

void CFMutableString::Append(const CFString* other) {
    AssertValidObject(QStringLiteral("Append"), kCFMutableString);
    RequireObject(other, "CFMutableString.Append");
    other->AssertValidObject(QStringLiteral("Append"), kCFMutableString);
    CFCore::StringAppend(pCFObjectRef, other->GetReference());
}

void CFMutableString::Capitalize() {
    Edit("Capitalize", [](QString& text) {
        // True while the next letter or digit would begin a word. An apostrophe inside a word
        // keeps it going, so "DON'T stop" becomes "Don't Stop"; combining marks leave the state
        // alone, and other characters end the word. A digit counts as a first character, so "3RD"
        // becomes "3rd".
        bool wordStart = true;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isLetterOrNumber() || (c == QLatin1Char('\'') && !wordStart)) {
                text[i] = wordStart ? c.toUpper() : c.toLower();
                wordStart = false;
            } else if (!c.isMark()) {
                wordStart = true;
            }
        }
    });
}

void CFMutableString::Delete(std::size_t start, std::size_t length) {
    AssertValidObject(QStringLiteral("Delete"), kCFMutableString);
    CFCore::StringDelete(pCFObjectRef, start, length);
}

void CFMutableString::Insert(std::size_t index, const CFString* other) {
    AssertValidObject(QStringLiteral("Insert"), kCFMutableString);
    RequireObject(other, "CFMutableString.Insert");
    other->AssertValidObject(QStringLiteral("Insert"), kCFMutableString);
    CFCore::StringInsert(pCFObjectRef, index, other->GetReference());
}

void CFMutableString::ToLowercase() {
    Edit("ToLowercase", [](QString& text) { text = text.toLower(); });
}

void CFMutableString::ToUppercase() {
    Edit("ToUppercase", [](QString& text) { text = text.toUpper(); });
}

void CFMutableString::Pad(std::size_t length, const CFString* padString, std::size_t indexIntoPad) {
    AssertValidObject(QStringLiteral("Pad"), kCFMutableString);
    RequireObject(padString, "CFMutableString.Pad");
    padString->AssertValidObject(QStringLiteral("Pad"), kCFMutableString);
    const QString pad = CFCore::StringText(padString->GetReference());
    const std::size_t current = CFCore::StringLength(pCFObjectRef);
    // The pad index matters only when the string grows. This test also rejects an empty pad, for
    // which any index is too large, and so keeps the modulo below from dividing by zero.
    if (length > current && indexIntoPad >= std::size_t(pad.size())) {
        StringOutOfRange("CFMutableString.Pad");
    }
    if (length > std::size_t(std::numeric_limits<int>::max())) {
        StringOutOfRange("CFMutableString.Pad");
    }
    Edit("Pad", [&](QString& text) {
        if (length <= current) {
            text.truncate(qsizetype(length));
            return;
        }
        text.reserve(qsizetype(length));
        // With "ab", pad "xyz", index 1 and length 6, the loop appends y and z, wraps to x, then
        // adds y: "abyzxy".
        std::size_t at = indexIntoPad;
        while (std::size_t(text.size()) < length) {
            text += pad[qsizetype(at)];
            at = (at + 1) % std::size_t(pad.size());
        }
    });
}

void CFMutableString::Trim(const CFString* trimString) {
    AssertValidObject(QStringLiteral("Trim(CFString)"), kCFMutableString);
    RequireObject(trimString, "CFMutableString.Trim");
    trimString->AssertValidObject(QStringLiteral("Trim(CFString)"), kCFMutableString);
    const QString cut = CFCore::StringText(trimString->GetReference());
    // Every string starts with the empty string and removing it shortens nothing, so the loops
    // below would not end.
    if (cut.isEmpty()) {
        return;
    }
    // Whole repeats go, first at the front and then at the back: "xyxyAxy" cut by "xy" leaves "A",
    // and "aaa" cut by "aa" leaves "a".
    Edit("Trim(CFString)", [&](QString& text) {
        while (text.startsWith(cut)) {
            text.remove(0, cut.size());
        }
        while (text.endsWith(cut)) {
            text.chop(cut.size());
        }
    });
}

void CFMutableString::Trim() {
    Edit("Trim", [](QString& text) { text = text.trimmed(); });
}

void CFMutableString::Truncate(std::size_t length) {
    const std::size_t n = Length();
    // Rejecting a longer length keeps n - length from wrapping. For 10 units cut to 4, Delete(4,
    // 6) removes the tail.
    if (length > n) {
        StringOutOfRange("CFMutableString.Truncate");
    }
    Delete(length, n - length);
}
