/*
 * Draws a table row as a rounded, coloured panel with a centred title. setUp creates the label
 * once, refresh gives it a title and colour, and layoutSubviews fits it to the row. Both later
 * steps use the label without a check, so setUp must have run first.
 */
#include "platform/chatkit/teamcard/ChatKitColorButtonCell.h"

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kColorButtonSideMargin = 15;
constexpr double kColorButtonHeight = 44;

}  // namespace

void ChatKitColorButtonCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    button_ = ui::Label::create({});
    button_->layer().setCornerRadius(5);
    button_->setClipsToBounds(true);
    button_->setTextColor(ui::Color::whiteColor());
    button_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(button_);
}

void ChatKitColorButtonCell::refresh(const std::string& title, ChatKitColorButtonStyle style) {
    button_->setText(title);
    button_->setBackgroundColor(style == ChatKitColorButtonStyle::Red
                                    ? ui::Color::colorWithRed_green_blue_alpha(0.93, 0.26, 0.26, 1)
                                    : ui::Color::colorWithRed_green_blue_alpha(0.24, 0.55, 0.95, 1));
}

void ChatKitColorButtonCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // The side margins are fixed and the height is centred: a 320 by 60 content view gives a panel
    // at x 15, y 8, sized 290 by 44.
    button_->setFrame({kColorButtonSideMargin, (bounds.height() - kColorButtonHeight) / 2,
                       bounds.width() - 2 * kColorButtonSideMargin, kColorButtonHeight});
}

}  // namespace parlivo
