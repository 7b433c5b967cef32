/*
 * Fills and lays out a table row that shows a user's avatar, name, account, gender icon and
 * nickname. setUp creates the two views this class adds, refreshData_tableView fills the row from
 * its values and requests a layout, and layoutSubviews then positions the added views around the
 * name label. The hidden flag of the nickname label, set by the refresh, also tells the layout
 * whether the account has to make room for it.
 */
#include "messaging/session/KOVACardPortraitCell.h"

#include <algorithm>

#include "messaging/views/UIViewKOVA.h"
#include "messaging/views/settingcells/SettingCellRow.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/core/Value.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace parlivo {

namespace {

constexpr double kSmallFontSize = 13;
constexpr double kGenderIconSide = 14;
constexpr double kLabelsInset = 22;
constexpr double kPortraitGap = 12;

const char* genderIconName(int gender) {
    switch (gender) {
        case 1:
            return ui::bundleImageName("icon_gender_male");
        case 2:
            return ui::bundleImageName("icon_gender_female");
        default:
            return nullptr;
    }
}

}  // namespace

void KOVACardPortraitCell::setUp() {
    SettingPortraitCell::setUp();
    accountLabel()->setFont(ui::Font::systemFontOfSize(kSmallFontSize));
    nickNameLabel_ = ui::Label::create();
    nickNameLabel_->setFont(ui::Font::systemFontOfSize(kSmallFontSize));
    nickNameLabel_->setTextColor(ui::Color::grayColor());
    genderIcon_ = ui::ImageView::create({0, 0, kGenderIconSide, kGenderIconSide});
    addSubview(nickNameLabel_);
    addSubview(genderIcon_);
}

void KOVACardPortraitCell::refreshData_tableView(const Value& row, ui::TableView&) {
    textLabel()->setText(SettingCellRow::textOf(row, "title"));
    detailTextLabel()->setText(SettingCellRow::textOf(row, "detailTitle"));
    const Value userId = SettingCellRow::valueOf(row, "extraInfo");
    if (!userId.is_string()) {
        return;
    }
    const std::string user = userId.get<std::string>();
    const auto info = ChatKit::shared().infoByUser(user, std::nullopt);
    nameLabel()->setText(info ? info->showName : std::string());
    // This gives the label its natural width, which layoutSubviews takes as the starting point for
    // its cap.
    nameLabel()->sizeToFit();
    showAccount(user);
    avatar()->setAvatarUrl_placeholderImage(info ? info->avatarUrlString : std::string(),
                                            info ? info->avatarImage : nullptr);

    const auto record = ImClient::instance()->userService()->userInfo(user);
    const auto profile = record ? record->userInfo : std::nullopt;
    // A user without a record or profile counts as gender 0, which has no icon, so the view is
    // hidden and an image from an earlier refresh is dropped.
    const char* icon = genderIconName(profile ? profile->gender : 0);
    genderIcon_->setHidden(icon == nullptr);
    genderIcon_->setImage(icon ? ui::Image::imageNamed(icon) : nullptr);
    nickNameLabel_->setText("昵称：" + (profile ? profile->nickName : std::string()));
    nickNameLabel_->sizeToFit();
    // The nickname line explains a name line that shows an alias.
    nickNameLabel_->setHidden(!record || record->alias.empty());
    setNeedsLayout();
}

void KOVACardPortraitCell::layoutSubviews() {
    SettingPortraitCell::layoutSubviews();
    const double cellHeight = bounds().height();
    auto& name = *nameLabel();
    // The cap grows with the cell: 180 at a width of 320, about 211 at 375. It must be applied
    // before the gender icon is placed, because the icon follows the name's right edge.
    UIViewKOVA::setWidth(name, std::min(UIViewKOVA::width(name), bounds().width() / 320 * 180));
    auto& account = *accountLabel();
    if (!nickNameLabel_->isHidden()) {
        UIViewKOVA::setLeft(*nickNameLabel_, UIViewKOVA::left(name));
        UIViewKOVA::setBottom(*nickNameLabel_, cellHeight - kLabelsInset);
        // The account is centred in the gap between the two lines: with the name ending at 40 and
        // the nickname starting at 60, its centre is 50.
        UIViewKOVA::setCenterY(account, (UIViewKOVA::bottom(name) + UIViewKOVA::top(*nickNameLabel_)) / 2);
    }
    UIViewKOVA::setLeft(*genderIcon_, UIViewKOVA::right(name) + kPortraitGap);
    UIViewKOVA::setCenterY(*genderIcon_, UIViewKOVA::centerY(name));
}

}  // namespace parlivo
