#pragma once

#include <string>

#include "messaging/conversations/KOVALabelHeaderView.h"

namespace parlivo {

// A header row of one grey line of text, centred, 10 points above and below it.
class KOVATextHeaderView : public KOVALabelHeaderView {
  public:
    using KOVALabelHeaderView::KOVALabelHeaderView;
    std::string kindName() const override { return "KOVATextHeaderView"; }
    void layoutSubviews() override;

  protected:
    void setUp() override;
    double textMargin() const override { return 10; }
};

}  // namespace parlivo
