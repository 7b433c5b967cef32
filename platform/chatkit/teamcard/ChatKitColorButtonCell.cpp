#include "platform/chatkit/teamcard/ChatKitColorButtonCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"

namespace parlivo {

namespace {

constexpr double kColorButtonSideMargin = 15;
constexpr double kColorButtonHeight = 44;

}  // namespace

void ChatKitColorButtonCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    button_ = ui::Button::create({});
    button_->layer().setCornerRadius(5);
    button_->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    // The row takes the tap.
    button_->setUserInteractionEnabled(false);
    contentView()->addSubview(button_);
}

void ChatKitColorButtonCell::refresh(const std::string& title, ChatKitColorButtonStyle style) {
    button_->setTitle_forState(title, ui::ControlStateNormal);
    button_->setBackgroundColor(style == ChatKitColorButtonStyle::Red
                                    ? ui::Color::colorWithRed_green_blue_alpha(0.93, 0.26, 0.26, 1)
                                    : ui::Color::colorWithRed_green_blue_alpha(0.24, 0.55, 0.95, 1));
}

void ChatKitColorButtonCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    button_->setFrame({kColorButtonSideMargin, (bounds.height() - kColorButtonHeight) / 2,
                       bounds.width() - 2 * kColorButtonSideMargin, kColorButtonHeight});
}

}  // namespace parlivo
