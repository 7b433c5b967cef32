#pragma once

#include <memory>
#include <string>

#include "messaging/conversations/KOVALabelHeaderView.h"

namespace parlivo {

namespace ui {
class ImageView;
}

// The conversation list's header row while another device of the account is online: an icon,
// the device text and an arrow, 17 points above and below the text; the list gives it its action.
class KOVAMutiClientsHeaderView : public KOVALabelHeaderView {
  public:
    using KOVALabelHeaderView::KOVALabelHeaderView;
    std::string kindName() const override { return "KOVAMutiClientsHeaderView"; }
    void layoutSubviews() override;

  protected:
    void setUp() override;
    double textMargin() const override { return 17; }

  private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Button> accessoryBtn_;
};

}  // namespace parlivo
