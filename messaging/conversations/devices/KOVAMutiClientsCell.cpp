/*
 * Draws one device's row and narrows its touch area to the kick button. The button is only a
 * picture of a control: hitTest hands touches over it to the cell, so the table reports a row
 * selection and its delegate does the signing off. Layout decides where that area lies.
 */
#include "messaging/conversations/devices/KOVAMutiClientsCell.h"

#include "messaging/util/KOVAClientUtil.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kKickWidth = 60;
constexpr double kKickHeight = 30;
constexpr double kKickRightMargin = 15;

}  // namespace

void KOVAMutiClientsCell::setUp() {
    TableViewCell::setUp();
    textLabel()->setFont(ui::Font::systemFontOfSize(17));
    textLabel()->setTextColor(ui::Color::colorWithRed_green_blue_alpha(0.2, 0.2, 0.2, 1));
    kickBtn_ = ui::Button::create({0, 0, kKickWidth, kKickHeight});
    kickBtn_->setTitle_forState("下线", ui::ControlStateNormal);
    kickBtn_->setAccessibilityIdentifier("kick");
    // Touches on the button select the row; the button has no action of its own.
    kickBtn_->setUserInteractionEnabled(false);
    contentView()->addSubview(kickBtn_);
}

std::string KOVAMutiClientsCell::nameWithClient(const ImLoginClient& client) {
    const auto kind = KOVAClientUtil::clientName(client.type);
    const auto app = KOVAClientUtil::appDisplayName();
    return kind.empty() ? "正在使用" + app + "未知版本" : "正在使用" + app + kind + "版";
}

void KOVAMutiClientsCell::refreshWidthCilent(const ImLoginClient& client) {
    textLabel()->setText(nameWithClient(client));
}

// Returning the cell itself makes the touch select the row; returning null leaves the cell out of
// the touch altogether.
std::shared_ptr<ui::View> KOVAMutiClientsCell::hitTest(ui::Point point) {
    if (showingDeleteConfirmation()) {
        return TableViewCell::hitTest(point);  // the confirmation's own button
    }
    // The point is in the cell's coordinates while the button lies in the content view, so its
    // bounds are converted before they are compared.
    const auto kick = kickBtn_->convertRect_toView(kickBtn_->bounds(), this);
    // The base test is bypassed on this path, so hidden and disabled cells have to be ruled out
    // here.
    if (!isHidden() && isUserInteractionEnabled() && kick.contains(point)) {
        return sharedAs<ui::View>();
    }
    return nullptr;
}

void KOVAMutiClientsCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto content = contentView()->bounds();
    auto label = textLabel();
    label->sizeToFit();
    auto frame = label->frame();
    frame.origin.y = (content.size.height - frame.size.height) / 2;
    label->setFrame(frame);
    // In a content area of 320 by 60 the button's origin is x = 320 - 15 - 60 = 245 and y = (60 -
    // 30) / 2 = 15.
    kickBtn_->setFrame({content.size.width - kKickRightMargin - kKickWidth,
                        (content.size.height - kKickHeight) / 2, kKickWidth, kKickHeight});
}

}  // namespace parlivo
