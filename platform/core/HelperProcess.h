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
    // Why it was not run, empty when it ran: it is missing, cannot be started, or someone other
    // than the user or root could have put it there.
    std::string notRun;
};

constexpr std::size_t kMaxHelperOutput = 64 * 1024;

// A file that comes with this application (a helper executable, a module to load), found as
// runHelper finds it: its path, or why it may not be used.
struct HelperFile {
    std::string path;
    std::string notUsable;
};

// `name` in the helpers' folder (beside the running executable), taken only when the user or
// root owns it and its folder and no one else may write to either: what is used is then what
// the application brought, never a file another user put where it is looked for.
HelperFile findHelper(const std::string& name);

// Runs the executable `name` that comes with this application (findHelper), for work that must
// be bounded or kept apart. Its standard input reads `input`, its standard error is discarded and
// it gets no other descriptor of this process. Waits for it to end, killing it past `deadline`. It
// is started with posix_spawn, which a threaded process may use (a fork of it may only exec).
HelperRun runHelper(const std::string& name, int input, std::chrono::milliseconds deadline);

// The tests' executables live apart from the helpers the build makes: they name the folder.
// Empty: beside the running executable again.
void setHelperFolderForTesting(std::string folder);

}  // namespace parlivo
