#pragma once

#include <memory>

#include "platform/core/Timer.h"

namespace parlivo {

class KOVATimerHolder;

class KOVATimerHolderDelegate {
  public:
    virtual ~KOVATimerHolderDelegate() = default;
    virtual void onKOVATimerFired(KOVATimerHolder& holder) = 0;
};

// A main-loop timer that reports to a delegate held weakly, so a screen that owns a holder can
// go away while its timer runs: the next firing then finds no delegate and does nothing.
class KOVATimerHolder : public std::enable_shared_from_this<KOVATimerHolder> {
  public:
    ~KOVATimerHolder();

    // Replaces a running timer.
    void startTimer_delegate_repeats(double seconds, std::weak_ptr<KOVATimerHolderDelegate> delegate,
                                     bool repeats);
    // Stops the timer and forgets the delegate.
    void stopTimer();
    bool isRunning() const { return timer_ != nullptr; }
    bool repeats() const { return repeats_; }

  private:
    // A one-shot timer is dropped before the delegate hears of it.
    void onTimer();

    std::shared_ptr<Timer> timer_;
    bool repeats_ = false;
    std::weak_ptr<KOVATimerHolderDelegate> timerDelegate_;
};

}  // namespace parlivo
