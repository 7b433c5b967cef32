/*
 * Counts display-link callbacks and turns them into a rounded rate about once a second. The link
 * made in setUp drives tick, which keeps the frame count and the start of the current interval,
 * and the destructor stops the link.
 */
#include "messaging/viewers/KOVAFPSLabel.h"

#include <cmath>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/DisplayLink.h"

namespace parlivo {

namespace {

constexpr ui::Size kFPSLabelSize{70, 20};

ui::Rect sizedFrame(ui::Rect frame) {
    // Only a size with both sides zero is replaced; {0, 30} stays as given.
    if (frame.size.width == 0 && frame.size.height == 0) {
        frame.size = kFPSLabelSize;
    }
    return frame;
}

}  // namespace

KOVAFPSLabel::KOVAFPSLabel(const ui::Rect& frame) : Label(sizedFrame(frame)) {}

KOVAFPSLabel::~KOVAFPSLabel() {
    if (link_) {
        link_->invalidate();
    }
}

void KOVAFPSLabel::setUp() {
    Label::setUp();
    setTextAlignment(ui::TextAlignment::Center);
    setUserInteractionEnabled(false);
    setBackgroundColor(ui::Color::clearColor());
    link_ = ui::DisplayLink::displayLinkWithTarget(weak_from_this(),
                                                   [this](ui::DisplayLink& link) { tick(link); });
    link_->addToMainLoop();
}

ui::Size KOVAFPSLabel::sizeThatFits(ui::Size) const {
    return kFPSLabelSize;
}

void KOVAFPSLabel::tick(ui::DisplayLink& link) {
    // Zero means no frame has been seen yet. The first one only starts the clock and is not
    // counted, so count_ equals the number of frame intervals.
    if (lastTime_ == 0) {
        lastTime_ = link.timestamp();
        return;
    }
    ++count_;
    const double elapsed = link.timestamp() - lastTime_;
    if (elapsed < 1) {
        return;
    }
    lastTime_ = link.timestamp();
    // Dividing by the real elapsed time allows for a late callback: 31 frames over 1.02 s give
    // 30.39, shown as 30 FPS.
    const double fps = static_cast<double>(count_) / elapsed;
    count_ = 0;
    setText(std::to_string(static_cast<int>(std::lround(fps))) + " FPS");
}

}  // namespace parlivo
