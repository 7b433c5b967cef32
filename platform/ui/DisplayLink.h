#pragma once

#include <functional>
#include <memory>

#include "platform/core/Clock.h"

namespace parlivo {
class Timer;
}

namespace parlivo::ui {

// The display's refresh as a timer of the main loop: once added to the loop it calls its tick
// at every frame, 60 a second by the Clock, with the frame's time. Nothing is drawn. On a
// manual clock a frame comes at a turn of the loop once the clock has moved a frame on, and
// frames the clock jumped over are skipped, never made up in a burst. While on the loop it
// waits on the clock's monotonic reading (Clock::waitOnMonotonic), so a manual clock refuses
// to move its wall reading alone. Main thread only.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
  public:
    using Tick = std::function<void(DisplayLink&)>;

    static constexpr double kFrameDuration = 1.0 / 60;

    // The tick runs only while `owner` lives. No frame comes before addToMainLoop.
    static std::shared_ptr<DisplayLink> displayLinkWithTarget(std::weak_ptr<const void> owner, Tick tick);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    void addToMainLoop();
    // The monotonic time (Clock::currentMonotonicTime) of the last frame; 0 before the first.
    double timestamp() const { return timestamp_; }
    // Takes the link off the loop for good; the tick is released.
    void invalidate();

  private:
    explicit DisplayLink(Tick tick) : tick_(std::move(tick)) {}
    void frame();

    Tick tick_;
    std::shared_ptr<Timer> timer_;
    Clock::MonotonicWait monotonicWait_;
    double timestamp_ = 0;
};

}  // namespace parlivo::ui
