#pragma once

#include <memory>
#include <string>

#include "messaging/conversations/KOVAListHeaderView.h"
#include "platform/ui/Button.h"

namespace parlivo {

namespace ui {
class Label;
}

// A header row of one grey line of text, centred.
class KOVATextHeaderView : public ui::Button, public KOVAListHeaderView {
  public:
    using Button::Button;
    std::string kindName() const override { return "KOVATextHeaderView"; }

    void setContentText(const std::string& text) override;
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    // Keeps the width; as high as the text and 10 points above and below it.
    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> label_;
};

}  // namespace parlivo
