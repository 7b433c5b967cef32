#include "platform/core/HelperProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Descriptor.h"

extern char** environ;

namespace parlivo {
namespace {

std::mutex folderMutex;
std::string folderForTesting;

// Empty when the running executable's folder cannot be known.
std::filesystem::path helperFolder() {
    {
        const std::lock_guard lock(folderMutex);
        if (!folderForTesting.empty()) {
            return folderForTesting;
        }
    }
    std::error_code failed;
    return std::filesystem::read_symlink("/proc/self/exe", failed).parent_path();
}

// Why `path` may not be used as this user, empty when it may: it or its folder belongs to
// another user, or others may write to it, so it may not be what the application brought.
std::string unsafeBecause(const std::filesystem::path& path) {
    for (const auto& checked : {path, path.parent_path()}) {
        struct stat status {};
        if (stat(checked.c_str(), &status) != 0) {
            return checked.string() + ": " + std::strerror(errno);
        }
        if (status.st_uid != geteuid() && status.st_uid != 0) {
            return checked.string() + " belongs to another user (" + std::to_string(status.st_uid) + ")";
        }
        if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
            return checked.string() + " may be written by others";
        }
    }
    return {};
}

// Starts `path`, its standard output the write end of `output`. Answers the process, or -1 with
// errno set.
pid_t start(const std::string& path, int input, int output) {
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
    std::vector<char*> arguments{const_cast<char*>(path.c_str()), nullptr};
    const int error = posix_spawn(&process, path.c_str(), &actions, &attributes, arguments.data(), environ);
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

HelperFile findHelper(const std::string& name) {
    const auto folder = helperFolder();
    if (folder.empty()) {
        return {{}, "the running executable's folder is unknown"};
    }
    const auto named = folder / name;
    std::error_code missing;
    // What is checked is what is used, wherever links lead.
    const auto path = std::filesystem::canonical(named, missing);
    if (missing) {
        return {{}, named.string() + ": " + missing.message()};
    }
    auto unsafe = unsafeBecause(path);
    return unsafe.empty() ? HelperFile{path.string(), {}} : HelperFile{{}, std::move(unsafe)};
}

HelperRun runHelper(const std::string& name, int input, std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    HelperRun run;
    const auto helper = findHelper(name);
    if (!helper.notUsable.empty()) {
        run.notRun = helper.notUsable;
        return run;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        run.notRun = std::string("no pipe: ") + std::strerror(errno);
        return run;
    }
    const Descriptor reading(ends[0]);
    Descriptor writing(ends[1]);
    const pid_t process = start(helper.path, input, writing.get());
    if (process < 0) {
        run.notRun = "cannot start " + helper.path + ": " + std::strerror(errno);
        return run;
    }
    // Only the helper holds the write end now: its end is the end of what it writes.
    writing.reset();
    if (!readUntil(reading.get(), run.output, until)) {
        kill(process, SIGKILL);
        run.timedOut = true;
    }
    while (waitpid(process, &run.status, 0) < 0 && errno == EINTR) {
    }
    return run;
}

void setHelperFolderForTesting(std::string folder) {
    const std::lock_guard lock(folderMutex);
    folderForTesting = std::move(folder);
}

}  // namespace parlivo
