#include "platform/core/HelperProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Descriptor.h"

extern char** environ;

namespace parlivo {
namespace {

// Where the helper may be, the likeliest first.
std::vector<std::string> candidates(const std::string& name, const std::string& builtAt) {
    std::vector<std::string> paths;
    std::error_code failed;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        paths.push_back((executable.parent_path() / name).string());
    }
    if (paths.empty() || paths.front() != builtAt) {
        paths.push_back(builtAt);
    }
    return paths;
}

// Starts the first candidate that exists, its standard output the write end of `output`. Answers
// the process, or -1 with errno set.
pid_t start(const std::vector<std::string>& paths, int input, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // No signal blocked, and the ones that stop it at its limits acting as by default, whatever
    // this process does with them.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGXCPU);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t process = -1;
    int error = ENOENT;
    for (const auto& path : paths) {
        std::vector<char*> arguments{const_cast<char*>(path.c_str()), nullptr};
        error = posix_spawn(&process, path.c_str(), &actions, &attributes, arguments.data(), environ);
        if (error != ENOENT) {
            break;
        }
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return process;
}

// Reads `from` to its end into `output` (what passes the limit is dropped), or until `deadline`.
// Answers whether the end was reached.
bool readUntil(int from, std::string& output, std::chrono::steady_clock::time_point deadline) {
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd readable{from, POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left.count()) + 1) <= 0) {
            continue;  // interrupted, or the time is up (seen above)
        }
        const auto got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return true;
        }
        output.append(buffer, std::min(static_cast<std::size_t>(got), kMaxHelperOutput - output.size()));
    }
}

}  // namespace

HelperRun runHelper(const std::string& name, const std::string& builtAt, int input,
                    std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    HelperRun run;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        run.startError = errno;
        return run;
    }
    const Descriptor reading(ends[0]);
    Descriptor writing(ends[1]);
    const pid_t process = start(candidates(name, builtAt), input, writing.get());
    run.startError = process < 0 ? errno : 0;
    // Only the helper holds the write end now: its end is the end of what it writes.
    writing.reset();
    if (process >= 0) {
        if (!readUntil(reading.get(), run.output, until)) {
            kill(process, SIGKILL);
            run.timedOut = true;
        }
        while (waitpid(process, &run.status, 0) < 0 && errno == EINTR) {
        }
    }
    return run;
}

}  // namespace parlivo
