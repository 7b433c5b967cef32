/*
 * Hands lines from a reader thread to the main thread through a queue guarded by a mutex. The
 * reader polls the input together with a stop pipe, cuts what it reads into lines and posts an
 * empty task so that the main loop looks at the queue again. The destructor writes to the pipe and
 * joins the thread before the pipe is closed.
 */
#include "device/InputLines.h"

#include <cerrno>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "device/LineSplitter.h"
#include "platform/core/MainLoop.h"

namespace parlivo {

namespace {

// Longest wait the loop is asked for at once; next() asks again until a line comes.
constexpr double kLongWaitSeconds = 3600;

}  // namespace

struct InputLines::Queue {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;
};

InputLines::InputLines(int fd) : queue_(std::make_shared<Queue>()) {
    // The pipe must exist before the thread that polls it starts. When it cannot be made, the
    // throw leaves no thread to join.
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot read the prompt's input");
    }
    reader_ = std::thread(&InputLines::read, fd, stopPipe_[0], queue_, std::ref(MainLoop::main()));
}

InputLines::~InputLines() {
    const char stop = 0;
    // Repeated when a signal interrupts it, since without this byte the join below could wait for
    // input that never comes.
    while (write(stopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    reader_.join();
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

std::optional<std::string> InputLines::next() {
    const auto ready = [this] {
        std::lock_guard lock(queue_->mutex);
        return !queue_->lines.empty() || queue_->ended;
    };
    // A timeout without a line or the end just starts another wait, so the caller never sees it.
    while (!MainLoop::main().runUntil(ready, kLongWaitSeconds)) {
    }
    std::lock_guard lock(queue_->mutex);
    // Lines are taken before the end is reported: with two lines queued and the input ended, two
    // calls answer lines and the third answers none.
    if (queue_->lines.empty()) {
        return std::nullopt;
    }
    std::string line = std::move(queue_->lines.front());
    queue_->lines.pop_front();
    return line;
}

void InputLines::read(int fd, int stopFd, const std::shared_ptr<Queue>& queue, MainLoop& loop) {
    LineSplitter splitter;
    for (;;) {
        pollfd watched[] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Looked at before the input, so pending input cannot delay the stop. Nobody waits for
        // lines by then, so the end is not marked.
        if (watched[1].revents != 0) {
            return;
        }
        char buffer[4096];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the input; any other read error ends it the same way.
        if (count <= 0) {
            break;
        }
        {
            std::lock_guard lock(queue->mutex);
            splitter.append({buffer, static_cast<std::size_t>(count)}, queue->lines);
        }
        // Wakes the loop, which waits for work rather than for the input.
        loop.post([] {});
    }
    {
        // The unfinished last line and the end go in under one lock, so next() cannot see the end
        // without that line.
        std::lock_guard lock(queue->mutex);
        if (auto last = splitter.finish()) {
            queue->lines.push_back(std::move(*last));
        }
        queue->ended = true;
    }
    loop.post([] {});
}

}  // namespace parlivo
