#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace parlivo {

// How a helper process ended.
struct HelperRun {
    // Its standard output, at most kMaxHelperOutput bytes of it.
    std::string output;
    // As waitpid gives it.
    int status = 0;
    // Killed at the deadline.
    bool timedOut = false;
    // The errno of a failure to start it, 0 when it ran.
    int startError = 0;
};

constexpr std::size_t kMaxHelperOutput = 64 * 1024;

// Runs the executable `name` that comes with this application, for work that must be bounded or
// kept apart: found beside the running executable, else at `builtAt` (where the build put it,
// since the tests' executables live in another folder). Its standard input reads `input`, its
// standard error is discarded and it gets no other descriptor of this process. Waits for it to
// end, killing it past `deadline`. It is started with posix_spawn, which a threaded process may
// use (a fork of it may only exec).
HelperRun runHelper(const std::string& name, const std::string& builtAt, int input,
                    std::chrono::milliseconds deadline);

}  // namespace parlivo
