#pragma once

#include <string>

#include "messaging/cells/KOVASessionCoverContentView.h"

namespace parlivo {

// A sticker: its picture, never in a bubble.
class KOVASessionChartletContentView : public KOVASessionCoverContentView {
  public:
    using KOVASessionCoverContentView::KOVASessionCoverContentView;
    std::string kindName() const override { return "KOVASessionChartletContentView"; }

    void initSessionMessageContentView() override;

  protected:
    ui::ImagePtr coverOf(const ImMessage& message) override;
};

}  // namespace parlivo
