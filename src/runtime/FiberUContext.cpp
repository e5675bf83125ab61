// The sanitizer build runs the fibers on Boost.Context's ucontext backend,
// which tells AddressSanitizer about every stack switch. That backend keeps
// the record of the running fiber per system thread in its library; the
// system's library is built for the assembler backend and lacks it, so it
// lives here. Empty in every other build.
#if defined(BOOST_USE_UCONTEXT)
#include <boost/context/fiber.hpp>

#include <cstddef>

namespace boost::context::detail {

namespace {
thread_local fiber_activation_record* runningRecord = nullptr;
thread_local std::size_t recordUsers = 0;
} // namespace

fiber_activation_record_initializer::fiber_activation_record_initializer() noexcept {
    if (recordUsers++ == 0) {
        runningRecord = new fiber_activation_record();
    }
}

fiber_activation_record_initializer::~fiber_activation_record_initializer() {
    if (--recordUsers == 0) {
        delete runningRecord;
        runningRecord = nullptr;
    }
}

fiber_activation_record*& fiber_activation_record::current() noexcept {
    // The main context's record is made the first time a thread asks.
    thread_local fiber_activation_record_initializer initializer;
    return runningRecord;
}

} // namespace boost::context::detail
#endif
