#pragma once
// Text values. A `CFString` carries text between the value model and the
// program's strings; `CFMutableString` edits its text in place. Lengths and the
// positions of the substring constructor, Delete, Insert, Pad and Truncate count
// UTF-16 code units from 0 and are checked (OutOfBoundsException, nothing
// changed); `Characters` counts characters from 1, as the program's own string
// functions do.

#include "cf/CFObject.h"
#include "runtime/TextEncoding.h"

#include <QByteArray>
#include <QString>

#include <compare>
#include <cstddef>
#include <functional>
#include <memory>

class CFMutableString;

class CFString : public CFObject, public CFPropertyList {
public:
    using CFObject::CFObject;
    CFString();
    explicit CFString(const QString& text);
    // A fixed copy of another string; a null other raises NilObjectException.
    explicit CFString(const CFString* other);
    CFString(const CFString* other, std::size_t start, std::size_t length);

    // The text.
    QString Value() const;
    // The text in an encoding; with no encoding (null), its UTF-16 code units
    // in the processor's byte order.
    QByteArray Value(const TextEncoding* encoding) const;
    std::size_t Length() const;

    // Replaces the held string with a new one made from the text.
    CFString& operator=(const QString& text);
    operator QString() const { return Value(); }
    friend QString operator+(const CFString& s, const QString& text) { return s.Value() + text; }
    friend QString operator+(const QString& text, const CFString& s) { return text + s.Value(); }
    // Three-way comparison of the texts, case-sensitive by character: -1, 0, 1.
    int CompareText(const QString& text) const;
    // As above; a null other gives -1, so a string never equals a missing one.
    int CompareText(const CFString* other) const;
    friend bool operator==(const CFString& s, const QString& t) { return s.CompareText(t) == 0; }
    friend std::strong_ordering operator<=>(const CFString& s, const QString& t) { return s.CompareText(t) <=> 0; }
    friend bool operator==(const CFString& a, const CFString& b) { return a.CompareText(&b) == 0; }
    friend std::strong_ordering operator<=>(const CFString& a, const CFString& b) { return a.CompareText(&b) <=> 0; }

    std::shared_ptr<CFMutableString> GetMutableCopy() const;
    QByteArray ASCIIString() const;
    QByteArray AppString(const TextEncoding* encoding) const { return Value(encoding); }
    QByteArray UTF8String() const;
    QString AppString() const { return Value(); }
    // `length` characters from character `start` (the first is 1).
    QString Characters(std::size_t start, std::size_t length) const;
    std::shared_ptr<CFString> Copy() const;
    // Value comparison with compare flags (CFCore::kCompareCaseInsensitive,
    // kCompareNumerically): -1, 0, 1.
    int Compare(const CFString* other, int options) const;

protected:
    struct Mutable {};
    CFString(Mutable, const QString& text);
    // Makes the string the constructors and the assignment from text hold.
    virtual CFRef MakeFromText(const QString& text) const;
};

class CFMutableString : public CFString {
public:
    using CFString::CFString;
    CFMutableString();
    explicit CFMutableString(const QString& text);

    CFMutableString& operator=(const QString& text);

    void Append(const CFString* other);
    // Upper-cases the first letter of every word and lower-cases the rest.
    void Capitalize();
    void Delete(std::size_t start, std::size_t length);
    void Insert(std::size_t index, const CFString* other);
    void ToLowercase();
    void ToUppercase();
    // Cuts the string to `length`, or extends it to `length` with the pad
    // string's code units, repeated, beginning at `indexIntoPad`.
    void Pad(std::size_t length, const CFString* padString, std::size_t indexIntoPad);
    // Removes the trim string wherever it repeats at either end.
    void Trim(const CFString* trimString);
    // Removes white space (line ends included) at either end.
    void Trim();
    void Truncate(std::size_t length);

protected:
    CFRef MakeFromText(const QString& text) const override;

private:
    void Edit(const char* method, const std::function<void(QString&)>& change);
};
