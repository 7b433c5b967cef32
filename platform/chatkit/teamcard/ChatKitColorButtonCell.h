#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace parlivo {

namespace ui {
class Label;
}

enum class ChatKitColorButtonStyle { Red, Blue };

// A team card's row drawn as a wide coloured button: a rounded coloured panel with the title,
// which takes no touches of its own, so a tap on it selects the row and the card runs its action.
class ChatKitColorButtonCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "ChatKitColorButtonCell"; }

    void refresh(const std::string& title, ChatKitColorButtonStyle style);
    const std::shared_ptr<ui::Label>& button() const { return button_; }

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Label> button_;
};

}  // namespace parlivo
