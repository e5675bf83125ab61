#pragma once
// Helpers of the value-object tests: a wrapper that holds no reference, the
// check that an exception names the member and class that found the fault, and
// a guard that gives one owned reference back.

#include "cf/CFObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace cftest {

// A wrapper of class W built without a reference, as a failed creating call
// would leave it.
template <class W> struct Unset : W {
    Unset() : W(typename W::NoReference{}) {}
};

// Runs f and expects CFNilObjectException naming `method` and `className`.
inline void ExpectNil(const std::function<void()>& f, const char* method, const char* className,
                      const char* label = "") {
    try {
        f();
        ADD_FAILURE() << label << ": no CFNilObjectException (" << method << ", " << className << ")";
    } catch (const CFNilObjectException& e) {
        EXPECT_EQ(e.MethodName.toStdString(), method) << label;
        EXPECT_EQ(e.WrapperClassName.toStdString(), className) << label;
    }
}

// One member call that must fail through the reference test.
struct NilCase {
    std::function<void()> call;
    const char* method;
    const char* className;
};

inline void ExpectNilCases(std::initializer_list<NilCase> cases) {
    for (const auto& c : cases) {
        ExpectNil(c.call, c.method, c.className, c.method);
    }
}

struct Owned {
    CFRef ref;
    explicit Owned(CFRef r) : ref(r) {}
    Owned(const Owned&) = delete;
    ~Owned() { CFCore::Release(ref); }
};

} // namespace cftest
