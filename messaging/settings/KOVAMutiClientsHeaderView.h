#pragma once

#include <memory>
#include <string>

#include "messaging/conversations/KOVAListHeaderView.h"
#include "platform/ui/Button.h"

namespace parlivo {

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The conversation list's header row while another device of the account is online: an icon,
// the device text and an arrow; the list gives it its action.
class KOVAMutiClientsHeaderView : public ui::Button, public KOVAListHeaderView {
  public:
    using Button::Button;
    std::string kindName() const override { return "KOVAMutiClientsHeaderView"; }

    void setContentText(const std::string& text) override;
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    // Keeps the width; as high as the text and 17 points above and below it.
    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Button> accessoryBtn_;
};

}  // namespace parlivo
