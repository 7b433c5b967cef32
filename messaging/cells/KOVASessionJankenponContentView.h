#pragma once

#include <string>

#include "messaging/cells/KOVASessionCoverContentView.h"

namespace parlivo {

// A rock-paper-scissors hand: its picture; in a chat room without a bubble.
class KOVASessionJankenponContentView : public KOVASessionCoverContentView {
  public:
    using KOVASessionCoverContentView::KOVASessionCoverContentView;
    std::string kindName() const override { return "KOVASessionJankenponContentView"; }

    ui::ImagePtr chatBubbleImageForState(unsigned state, bool outgoing) override;

  protected:
    ui::ImagePtr coverOf(const ImMessage& message) override;
};

}  // namespace parlivo
