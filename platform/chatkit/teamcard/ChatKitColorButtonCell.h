#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace parlivo {

namespace ui {
class Button;
}

enum class ChatKitColorButtonStyle { Red, Blue };

// A team card's row drawn as a wide coloured button; a tap on it selects the row, whose action
// the card runs.
class ChatKitColorButtonCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "ChatKitColorButtonCell"; }

    void refresh(const std::string& title, ChatKitColorButtonStyle style);
    const std::shared_ptr<ui::Button>& button() const { return button_; }

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ui::Button> button_;
};

}  // namespace parlivo
