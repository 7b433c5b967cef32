/*
 * Runs the parlivo executable as a child of the test, either through a shell command line or at
 * its prompt with a pipe for input and two files for output. A prompt process starts in the
 * constructor, is fed by type() and ended by finish() or kill(); pid_ and input_ go to -1 once the
 * child is reaped and the pipe closed, so the destructor repeats neither. The free functions at
 * the end watch the child from outside.
 */
#include "tests/device/ParlivoProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/FileIo.h"

namespace parlivo::testing {

const char* parlivoBinary() {
    return PARLIVO_DEVICE_BINARY;
}

DeviceRun runShell(const std::string& command, const std::string& errorsPath) {
    DeviceRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.output.append(buffer, read);
    }
    const int status = pclose(pipe);
    // The status is that of the shell popen started; a shell ended by a signal has no exit code
    // and counts as -1, the same value as a pipe that could not be opened.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = fileio::readFile(errorsPath).value_or("");
    return run;
}

PromptProcess::PromptProcess(const std::string& home, const std::string& scratch,
                             const std::vector<std::string>& options)
    : outputPath_(scratch + "/prompt-output.txt"), errorsPath_(scratch + "/prompt-errors.txt") {
    int input[2];
    // Close-on-exec keeps the child from inheriting the write end: holding it, the child would
    // wait for an end of input that closeInput() could not bring. The copy dup2 makes on standard
    // input does not carry the flag.
    if (pipe2(input, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    std::vector<std::string> arguments{parlivoBinary(), "--home", home};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        // These pointers lead into the strings of arguments, so that vector must not change until
        // the spawn is done.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "parlivo did not start";
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    input_ = input[1];
}

PromptProcess::~PromptProcess() {
    if (pid_ > 0) {
        kill();
    }
    closeInput();
}

void PromptProcess::type(const std::string& lines) {
    for (std::size_t written = 0; written < lines.size();) {
        const ssize_t count = write(input_, lines.data() + written, lines.size() - written);
        if (count <= 0) {
            ADD_FAILURE() << "parlivo does not read its input";
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

DeviceRun PromptProcess::finish() {
    closeInput();
    DeviceRun run;
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    pid_ = -1;
    run.output = fileio::readFile(outputPath_).value_or("");
    run.errors = fileio::readFile(errorsPath_).value_or("");
    return run;
}

void PromptProcess::kill() {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void PromptProcess::closeInput() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
}

bool eventually(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

pid_t lockHolder(const std::string& home) {
    const int fd = open((home + "/parlivo.lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    struct flock holder {};
    // F_GETLK asks whether this write lock could be placed and overwrites the struct with a lock
    // that stands in the way, or sets l_type to F_UNLCK when none does.
    holder.l_type = F_WRLCK;
    holder.l_whence = SEEK_SET;
    const bool asked = fcntl(fd, F_GETLK, &holder) == 0;
    close(fd);
    return asked && holder.l_type != F_UNLCK ? holder.l_pid : 0;
}

}  // namespace parlivo::testing
