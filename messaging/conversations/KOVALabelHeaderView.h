#pragma once

#include <memory>
#include <string>

#include "messaging/conversations/KOVAListHeaderView.h"
#include "platform/ui/Button.h"

namespace parlivo {

namespace ui {
class Label;
}

// A header row whose text is one grey label. The row sets the label's font, adds it among its
// own subviews and places it.
class KOVALabelHeaderView : public ui::Button, public KOVAListHeaderView {
  public:
    using Button::Button;

    void setContentText(const std::string& text) override;
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    // Keeps the width; as high as the text and textMargin() above and below it.
    ui::Size sizeThatFits(ui::Size size) const override;

  protected:
    void setUp() override;
    virtual double textMargin() const = 0;

  private:
    std::shared_ptr<ui::Label> label_;
};

}  // namespace parlivo
