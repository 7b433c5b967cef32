#include "tests/support/StandardError.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace parlivo::testing {

std::string standardErrorOf(const std::function<void()>& write) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot catch standard error");
    }
    std::string printed;
    // Read as it comes, so that a long text never fills the pipe and blocks the writer.
    std::thread reader([&printed, from = ends[0]] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(from, buffer, sizeof buffer)) > 0;) {
            printed.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(from);
    });
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
    std::exception_ptr thrown;
    try {
        write();
    } catch (...) {
        thrown = std::current_exception();
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);  // the pipe's last write end goes: the reader sees its end
    ::close(saved);
    reader.join();
    if (thrown) {
        std::rethrow_exception(thrown);
    }
    return printed;
}

}  // namespace parlivo::testing
