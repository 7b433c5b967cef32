#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace parlivo::testing {

// The built parlivo executable.
const char* parlivoBinary();

struct DeviceRun {
    int status = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs a shell command line that starts parlivo with its standard error sent to `errorsPath`.
DeviceRun runShell(const std::string& command, const std::string& errorsPath);

// parlivo at its prompt, as a person runs it: its standard input a pipe the test types into, its
// output in files of the test's scratch folder read once it has ended.
class PromptProcess {
  public:
    PromptProcess(const std::string& home, const std::string& scratch,
                  const std::vector<std::string>& options);
    ~PromptProcess();
    PromptProcess(const PromptProcess&) = delete;
    PromptProcess& operator=(const PromptProcess&) = delete;

    pid_t pid() const { return pid_; }

    void type(const std::string& lines);
    // Ends the input, as a person's ^D does, and answers what the process printed.
    DeviceRun finish();
    // As a crash ends it: at once, with nothing let go by the process itself.
    void kill();

  private:
    void closeInput();

    std::string outputPath_;
    std::string errorsPath_;
    pid_t pid_ = -1;
    int input_ = -1;
};

// Whether `condition` comes to hold within a generous limit: the other process runs on its own
// time, so the test looks again every few milliseconds.
bool eventually(const std::function<bool()>& condition);

// The process that holds the home's lock, or 0 when none does.
pid_t lockHolder(const std::string& home);

}  // namespace parlivo::testing
