#pragma once
// Scalar values: `CFNumber` (made from a double in a chosen number type and read
// back as a double), `CFBoolean` (one of the two shared boolean values) and
// `CFDate` (an absolute time: seconds since 2001-01-01 00:00:00 UTC, converted to
// and from the program's local `Date`).

#include "cf/CFObject.h"
#include "runtime/Date.h"

class CFNumber : public CFObject, public CFPropertyList {
public:
    using CFObject::CFObject;
    // The value stored as the number type asks (CFCore::NumberType): the 1-, 2-
    // and 4-byte integer types keep the low bits of the value truncated to a
    // 32-bit integer, type 5 a 32-bit float, types 6 and 13 a 64-bit float, and
    // every other type a 64-bit float of type 6.
    CFNumber(double value, int type);

    int Type() const;
    bool IsFloatType() const;
    // -1, 0 or 1; a null other raises NilObjectException.
    int Compare(const CFNumber* other) const;
    int ByteSize() const;
    operator double() const { return Value(); }
    // Replaces the number with a 64-bit float.
    CFNumber& operator=(double value);
    double Value() const;
    void Value(double value);
    double GetValue() const { return Value(); }
    int GetType() const { return Type(); }
    void SetValue(double value, int type);
    bool GreaterThan(const CFNumber* other) const { return Compare(other) == 1; }
    bool LessThan(const CFNumber* other) const { return Compare(other) == -1; }

private:
    void CreateNumberOfType(double value, int type);
};

class CFBoolean : public CFObject, public CFPropertyList {
public:
    using CFObject::CFObject;
    explicit CFBoolean(bool value);

    bool Value() const;
    operator bool() const { return Value(); }
    CFBoolean& operator=(bool value);
};

class CFDate : public CFObject {
public:
    using CFObject::CFObject;
    explicit CFDate(const Date& date);

    ::Date ToDate() const;
    operator ::Date() const { return ToDate(); }
    double AbsoluteTime() const;
};
