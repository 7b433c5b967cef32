#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace parlivo {

class MainLoop;

// The lines of a file descriptor (the prompt's standard input), read on a thread of their own so
// that the main loop runs while the prompt waits: a download goes on, tips vanish and replies
// arrive between two commands.
class InputLines {
  public:
    // Starts reading `fd`, which stays the caller's to close.
    explicit InputLines(int fd);
    // Stops reading; what was not taken yet is dropped.
    ~InputLines();
    InputLines(const InputLines&) = delete;
    InputLines& operator=(const InputLines&) = delete;

    // Runs the main loop until the next line has come, and answers it without its line break;
    // none once the input has ended. Main thread.
    std::optional<std::string> next();

  private:
    struct Queue;
    static void read(int fd, int stopFd, const std::shared_ptr<Queue>& queue, MainLoop& loop);

    std::shared_ptr<Queue> queue_;
    int stopPipe_[2] = {-1, -1};
    std::thread reader_;
};

}  // namespace parlivo
