/*
 * Creates and places the portrait and the two labels for the cells that derive from it.
 * layoutSubviews moves the labels but keeps their sizes, so a label has to be sized to its text
 * before the layout pass; showAccount does that for the account.
 */
#include "messaging/views/settingcells/SettingPortraitCell.h"

namespace parlivo {

void SettingPortraitCell::setUp() {
    TableViewCell::setUp();
    avatar_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, 55, 55});
    nameLabel_ = ui::Label::create();
    nameLabel_->setFont(ui::Font::systemFontOfSize(18));
    accountLabel_ = ui::Label::create();
    accountLabel_->setFont(ui::Font::systemFontOfSize(14));
    accountLabel_->setTextColor(ui::Color::grayColor());
    addSubview(avatar_);
    addSubview(nameLabel_);
    addSubview(accountLabel_);
}

void SettingPortraitCell::showAccount(const std::string& account) {
    accountLabel_->setText("帐号：" + account);
    accountLabel_->sizeToFit();
}

void SettingPortraitCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect bounds = this->bounds();
    const ui::Size avatarSize = avatar_->frame().size;
    avatar_->setFrame({30, (bounds.height() - avatarSize.height) / 2, avatarSize.width, avatarSize.height});
    // In a cell 100 high the portrait sits at y 22.5 and ends at x 85, so the labels start at 97;
    // an account label 17 high gets y 61.
    const double labelsLeft = avatar_->frame().maxX() + 12;
    const ui::Size nameSize = nameLabel_->frame().size;
    nameLabel_->setFrame({labelsLeft, 22, nameSize.width, nameSize.height});
    const ui::Size accountSize = accountLabel_->frame().size;
    accountLabel_->setFrame(
        {labelsLeft, bounds.height() - 22 - accountSize.height, accountSize.width, accountSize.height});
}

}  // namespace parlivo
