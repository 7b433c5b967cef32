/*
 * Runs a display link and thins out its frames for a delegate. The holder has to be owned by a
 * shared_ptr when it starts, as the link's target comes from weak_from_this.
 */
#include "messaging/whiteboard/KOVACADisplayLinkHolder.h"

#include "platform/ui/DisplayLink.h"

namespace parlivo {

KOVACADisplayLinkHolder::~KOVACADisplayLinkHolder() {
    stop();
}

void KOVACADisplayLinkHolder::startCADisplayLinkWithDelegate(
    std::weak_ptr<KOVACADisplayLinkHolderDelegate> delegate) {
    delegate_ = std::move(delegate);
    stop();
    framesSinceFire_ = 0;
    displayLink_ = ui::DisplayLink::displayLinkWithTarget(weak_from_this(),
                                                          [this](ui::DisplayLink& link) { onFrame(link); });
    displayLink_->addToMainLoop();
}

void KOVACADisplayLinkHolder::stop() {
    if (displayLink_) {
        displayLink_->invalidate();
        displayLink_.reset();
    }
}

// With an interval of 3 the counter returns at 1 and 2, then fires at 3 and starts over. Once the
// delegate is gone the link keeps running and reports nothing.
void KOVACADisplayLinkHolder::onFrame(ui::DisplayLink& link) {
    // An interval below 1 fires at every frame, as the platform's link did.
    if (++framesSinceFire_ < frameInterval_) {
        return;
    }
    framesSinceFire_ = 0;
    if (const auto delegate = delegate_.lock()) {
        delegate->onDisplayLinkFire_duration_displayLink(*this, ui::DisplayLink::kFrameDuration, link);
    }
}

}  // namespace parlivo
