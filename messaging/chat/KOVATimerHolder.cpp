#include "messaging/chat/KOVATimerHolder.h"

namespace parlivo {

KOVATimerHolder::~KOVATimerHolder() {
    stopTimer();
}

void KOVATimerHolder::startTimer_delegate_repeats(double seconds,
                                                  std::weak_ptr<KOVATimerHolderDelegate> delegate,
                                                  bool repeats) {
    timerDelegate_ = std::move(delegate);
    repeats_ = repeats;
    if (timer_) {
        timer_->invalidate();
    }
    // The scheduled timer keeps the holder alive, as the platform's timer kept its target.
    timer_ = Timer::scheduled(seconds, repeats, [self = shared_from_this()](Timer&) { self->onTimer(); });
}

void KOVATimerHolder::stopTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    timerDelegate_.reset();
}

void KOVATimerHolder::onTimer() {
    if (!repeats_ && timer_) {
        const auto fired = std::move(timer_);
        fired->invalidate();  // releases the callback, and with it the holder's own reference
    }
    if (const auto delegate = timerDelegate_.lock()) {
        delegate->onKOVATimerFired(*this);
    }
}

}  // namespace parlivo
