#pragma once
// The eight scalar stored values. Each holds one public Value and writes one
// element with one text child:
//   TransportableString    "string"   the text itself
//   TransportableInteger   "integer"  decimal digits, "-" when negative
//   TransportableInt64     "int64"    the same, 64-bit
//   TransportableDouble    "double"   the shortest text that reads back exactly
//   TransportableBoolean   "boolean"  "1" or "0"
//   TransportableColor     "color"    "red,green,blue" in decimal
//   TransportableBinary    "binary"   Base64 in lines of 76 characters
//   TransportableFolderItem "file"    Base64 of the file's absolute path; no
//                                     element at all without a file
// An element without a child reads as the class's initial value.

#include "prefs/TransportableItem.h"
#include "runtime/RuntimeException.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <cstdint>

class TransportableString : public TransportableItem {
public:
    explicit TransportableString(const QString& value) : Value(value) {}
    explicit TransportableString(const QDomNode& node);
    int Type() const override { return TransportableType::String; }
    QDomElement AsXMLElement() const override;
    QString Value;
};

class TransportableInteger : public TransportableItem {
public:
    explicit TransportableInteger(int32_t value) : Value(value) {}
    explicit TransportableInteger(const QDomNode& node);
    int Type() const override { return TransportableType::Integer; }
    QDomElement AsXMLElement() const override;
    int32_t Value = 0;
};

class TransportableInt64 : public TransportableItem {
public:
    explicit TransportableInt64(int64_t value) : Value(value) {}
    explicit TransportableInt64(const QDomNode& node);
    int Type() const override { return TransportableType::Int64; }
    QDomElement AsXMLElement() const override;
    int64_t Value = 0;
};

class TransportableDouble : public TransportableItem {
public:
    explicit TransportableDouble(double value) : Value(value) {}
    explicit TransportableDouble(const QDomNode& node);
    int Type() const override { return TransportableType::Double; }
    QDomElement AsXMLElement() const override;
    double Value = 0;
};

class TransportableBoolean : public TransportableItem {
public:
    explicit TransportableBoolean(bool value) : Value(value) {}
    explicit TransportableBoolean(const QDomNode& node);
    int Type() const override { return TransportableType::Boolean; }
    QDomElement AsXMLElement() const override;
    bool Value = false;
};

class TransportableColor : public TransportableItem {
public:
    explicit TransportableColor(const QColor& value) : Value(value.toRgb()) {}
    // Raises OutOfBoundsException for a text of fewer than three parts.
    explicit TransportableColor(const QDomNode& node);
    int Type() const override { return TransportableType::Color; }
    QDomElement AsXMLElement() const override;
    QColor Value = QColor(0, 0, 0);
};

class TransportableBinary : public TransportableItem {
public:
    explicit TransportableBinary(const QByteArray& value) : Value(value) {}
    explicit TransportableBinary(const QDomNode& node);
    int Type() const override { return TransportableType::Binary; }
    QDomElement AsXMLElement() const override;
    QByteArray Value;
};

// A file reference: the file's absolute path, "" for none. A stored file that
// no longer exists reads as none.
class TransportableFolderItem : public TransportableItem {
public:
    explicit TransportableFolderItem(const QString& path);
    explicit TransportableFolderItem(const QDomNode& node);
    QDomElement AsXMLElement() const override;
    int Type() const override { return TransportableType::FolderItem; }
    QString Value;
};

// Raised by the number readers for a text that is no number of the value's
// kind; the decoder turns it into a value of none, so the reader's default
// applies to that one value.
class BadStoredValueException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    QString ClassName() const override { return QStringLiteral("BadStoredValueException"); }
};
