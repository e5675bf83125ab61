#pragma once
// A disk that is full as far as this process is concerned: while a
// FileSizeLimit lives, no file may grow beyond the given size (what `ulimit -f`
// sets), so a write past it fails the way a full disk fails it. The signal the
// kernel sends for such a write is ignored meanwhile. Its end lifts the limit,
// for a test that writes on after its full disk; the test session puts both
// back too (Session.h).

#include <csignal>
#include <sys/resource.h>

namespace qvtest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        held_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        held_ = setrlimit(RLIMIT_FSIZE, &limit) == 0 && held_;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Whether the limit holds: the system took it.
    bool Holds() const { return held_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
    bool held_ = false;
};

} // namespace qvtest
