#pragma once
// Byte values. A `CFData` moves bytes between the value model and the program's
// byte arrays and reads an XML property list held in its bytes into wrappers;
// `CFMutableData` edits its bytes in place. Positions and lengths count bytes
// from 0 and are checked (OutOfBoundsException, nothing changed).

#include "cf/CFObject.h"

#include <QByteArray>

#include <cstddef>
#include <memory>
#include <optional>

class CFMutableData;

class CFData : public CFObject, public CFPropertyList {
public:
    using CFObject::CFObject;
    // The first `length` bytes of `bytes`; a length of 0 makes empty data.
    CFData(const QByteArray& bytes, std::size_t length);
    explicit CFData(const QByteArray& bytes);
    CFData();

    std::size_t Length() const;
    // Replaces the held data with new data made from the bytes.
    CFData& operator=(const QByteArray& bytes);
    operator QByteArray() const { return GetBytesAsString(); }
    std::shared_ptr<CFMutableData> GetMutableCopy() const;
    QByteArray Value() const { return GetBytes(); }
    // `length` bytes from `start`; a length of 0, or one past the end, reads to
    // the end. A start past the end raises OutOfBoundsException.
    QByteArray Value(std::size_t start, std::size_t length) const { return GetBytes(start, length); }
    // The property list the bytes hold (XML), wrapped; null with `error` set when
    // they hold none (`error` is emptied otherwise).
    CFObjectPtr CreateObjectFromPropertyList(QString& error) const;

protected:
    struct Mutable {};
    CFData(Mutable, const QByteArray& bytes);
    virtual CFRef MakeFromBytes(const QByteArray& bytes) const;

private:
    QByteArray GetBytes(std::size_t start, std::size_t length) const;
    QByteArray GetBytes() const { return GetBytes(0, 0); }
    QByteArray GetBytesAsString() const { return GetBytes(); }
};

class CFMutableData : public CFData {
public:
    using CFData::CFData;
    CFMutableData();
    CFMutableData(const QByteArray& bytes, std::size_t length);
    explicit CFMutableData(const QByteArray& bytes);

    CFMutableData& operator=(const QByteArray& bytes);

    using CFData::Length;
    void Append(const QByteArray& bytes);
    // The first `length` bytes of `bytes`.
    void Append(const QByteArray& bytes, std::size_t length);
    void Delete(std::size_t start, std::size_t length);
    // New bytes are 0.
    void Length(std::size_t newLength);
    void IncreaseLength(std::size_t extraLength);
    // Replaces the range with the whole of `bytes`; no bytes remove the range.
    void ReplaceBytes(std::size_t start, std::size_t length, const std::optional<QByteArray>& bytes);

protected:
    CFRef MakeFromBytes(const QByteArray& bytes) const override;
};
