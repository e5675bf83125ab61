/*
 * Makes number, boolean and date values from C++ values and reads them back. Held values are not
 * edited: assigning to a number or boolean gives the old count back through `Destructor` and then
 * stores another reference. All number creation meets in `CreateNumberOfType`, which picks the
 * integer or float path from the type. Dates are shifted between the Unix epoch and 2001 by
 * `kEpoch2001`, with whole seconds and fraction handled separately.
 */
#include "cf/CFNumber.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace {

const QString kCFNumber = QStringLiteral("CFNumber");

// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.
constexpr double kEpoch2001 = 978307200.0;

// Truncation toward zero; out-of-range values saturate and NaN gives 0.
std::int32_t ToInt32(double v) {
    // Must come first: every comparison with NaN is false, so it would fall through to the cast,
    // which is undefined for NaN.
    if (std::isnan(v)) {
        return 0;
    }
    // Both limits are tested before the cast because converting an out-of-range double is
    // undefined. So 3e9 gives 2147483647, while -2.9 passes both tests and gives -2.
    if (v >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (v <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return std::int32_t(v);
}

} // namespace

CFNumber::CFNumber(double value, int type) : CFObject(NoReference{}) {
    CreateNumberOfType(value, type);
    AssertValidObject(QStringLiteral("Constructor"), kCFNumber);
}

// Shared by the constructor and all setters. In a new wrapper `Destructor` finds no reference and
// does nothing, so the same steps serve both cases.
void CFNumber::CreateNumberOfType(double value, int type) {
    CFRef made;
    switch (type) {
    case CFCore::kSInt8:
    case CFCore::kChar:
    case CFCore::kSInt16:
    case CFCore::kShort:
    case CFCore::kSInt32:
    case CFCore::kInt:
    case CFCore::kLong:
    case CFCore::kCFIndex:
        // Every integer type passes through 32 bits first, `kLong` and `kCFIndex` included. A
        // value of 300 in a one-byte type then keeps its low bits, 300 - 256 = 44.
        made = CFCore::NumberCreateInteger(type, ToInt32(value));
        break;
    case CFCore::kFloat32:
        made = CFCore::NumberCreateFloat(type, value);
        break;
    case CFCore::kFloat64:
    case CFCore::kDouble:
        made = CFCore::NumberCreateFloat(type, value);
        break;
    default:
        // An unlisted type is not an error: the value is kept as a 64-bit float, and `Type`
        // reports that type instead of the requested one.
        made = CFCore::NumberCreateFloat(CFCore::kFloat64, value);
        break;
    }
    // The old count has to go back before `StoreReference`, which overwrites the pointer without
    // releasing it and marks the wrapper as holding again.
    Destructor();
    StoreReference(made);
}

int CFNumber::Type() const {
    AssertValidObject(QStringLiteral("Type"), kCFNumber);
    return CFCore::NumberType(pCFObjectRef);
}

bool CFNumber::IsFloatType() const {
    AssertValidObject(QStringLiteral("IsFloat"), kCFNumber);
    return CFCore::NumberIsFloat(pCFObjectRef);
}

int CFNumber::ByteSize() const {
    AssertValidObject(QStringLiteral("ByteSize"), kCFNumber);
    return CFCore::NumberByteSize(pCFObjectRef);
}

double CFNumber::Value() const {
    AssertValidObject(QStringLiteral("Value"), kCFNumber);
    return CFCore::NumberDouble(pCFObjectRef);
}

// There is no reference test before the change, so a wrapper emptied by `Destructor` can be filled
// again; the test afterwards checks the new number.
void CFNumber::Value(double value) {
    CreateNumberOfType(value, CFCore::kFloat64);
    AssertValidObject(QStringLiteral("Value"), kCFNumber);
}

CFNumber& CFNumber::operator=(double value) {
    CreateNumberOfType(value, CFCore::kFloat64);
    AssertValidObject(QStringLiteral("Operator_Convert"), kCFNumber);
    return *this;
}

void CFNumber::SetValue(double value, int type) {
    CreateNumberOfType(value, type);
    AssertValidObject(QStringLiteral("SetValue"), kCFNumber);
}

int CFNumber::Compare(const CFNumber* other) const {
    AssertValidObject(QStringLiteral("Compare"), kCFNumber);
    if (!other) {
        throw NilObjectException(QStringLiteral("CFNumber.Compare: no number to compare with"));
    }
    other->AssertValidObject(QStringLiteral("Compare"), kCFNumber);
    // `GreaterThan` and `LessThan` compare this result with exactly 1 and -1, so other positive or
    // negative values would break them.
    return CFCore::NumberCompare(pCFObjectRef, other->GetReference());
}

// ---- CFBoolean ----

CFBoolean::CFBoolean(bool value) : CFObject(NoReference{}) {
    // The shared constants are never freed, so no count is taken for them.
    StoreReference(value ? CFCore::BooleanTrue() : CFCore::BooleanFalse());
    AssertValidObject(QStringLiteral("Constructor"), QStringLiteral("CFBoolean"));
}

bool CFBoolean::Value() const {
    AssertValidObject(QStringLiteral("Value"), QStringLiteral("CFBoolean"));
    return CFCore::BooleanValue(pCFObjectRef);
}

CFBoolean& CFBoolean::operator=(bool value) {
    // Needed first for the same reason as in `CreateNumberOfType`: storing alone would drop the
    // old reference without giving it back.
    Destructor();
    StoreReference(value ? CFCore::BooleanTrue() : CFCore::BooleanFalse());
    return *this;
}

// ---- CFDate ----

CFDate::CFDate(const ::Date& date) : CFObject(NoReference{}) {
    // The local wall-clock date is placed on the UTC time line the absolute time
    // counts on; the fraction of a second is kept.
    const double total = date.TotalSeconds();
    // Rounding down, not toward zero, keeps the fraction from 0 up to 1 for negative totals too:
    // -1.25 splits into -2 and 0.75.
    const double whole = std::floor(total);
    const ::Date wholeDate = ::Date::FromTotalSeconds(whole);
    // `toSecsSinceEpoch` counts whole seconds only, so the fraction is added back here. A sum of
    // 978307201.5 is stored as 1.5.
    const double utc = double(wholeDate.ToDateTime().toSecsSinceEpoch()) + (total - whole);
    StoreReference(CFCore::DateCreate(utc - kEpoch2001));
    AssertValidObject(QStringLiteral("Constructor"), QStringLiteral("CFDate"));
}

double CFDate::AbsoluteTime() const {
    AssertValidObject(QStringLiteral("AbsoluteTime"), QStringLiteral("CFDate"));
    return CFCore::DateAbsoluteTime(pCFObjectRef);
}

::Date CFDate::ToDate() const {
    AssertValidObject(QStringLiteral("Operator_Convert"), QStringLiteral("CFDate"));
    const double t = CFCore::DateAbsoluteTime(pCFObjectRef) + kEpoch2001;
    // An absolute time of -0.25 becomes 978307199.75, which splits into 978307199 and 0.75; the
    // fraction is added after the conversion to a local date.
    const double whole = std::floor(t);
    ::Date d = ::Date::FromDateTime(QDateTime::fromSecsSinceEpoch(qint64(whole)));
    d.SetTotalSeconds(d.TotalSeconds() + (t - whole));
    return d;
}
