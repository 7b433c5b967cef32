/*
 * Draws one system notification as a table row and passes taps on its two buttons to a delegate.
 * setUp builds the subviews once; update then stores a copy of the notification and refreshes
 * every label from it, and layoutSubviews places them using the sizes those refreshes left behind.
 * The helpers at the top turn the notification's type, operation and status into text, and decide
 * whether it still calls for an answer. The code that reads the stored notification to fill the
 * row relies on update having run first.
 */
#include "messaging/notifications/KOVASystemNotificationCell.h"

#include <algorithm>
#include <string>

#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr double kAvatarSize = 40;
constexpr double kButtonWidth = 50;
constexpr double kButtonHeight = 30;

// Team applications and invitations call for an answer whatever their attachment says. A friend
// notification does so only as a request: ImUserAddOperationRequest gives true, while
// ImUserAddOperationAdd merely informs and gives false.
bool waitsForAnswer(const ImSystemNotification& notification) {
    switch (notification.type) {
        case ImSystemNotificationTypeTeamApply:
        case ImSystemNotificationTypeTeamInvite:
            return true;
        case ImSystemNotificationTypeFriendAdd:
            return notification.attachment.operationType == ImUserAddOperationRequest;
        default:
            return false;
    }
}

// The numbers are those the list screen stores after an answer: 1 accepted, 2 refused, 3 expired.
// Status 0 falls to the default, so a purely informative row shows an empty answer.
std::string answerText(int handleStatus) {
    switch (handleStatus) {
        case 1:
            return "已同意";
        case 2:
            return "已拒绝";
        case 3:
            return "已过期";
        default:
            return "";
    }
}

std::string friendText(int operationType) {
    switch (operationType) {
        case ImUserAddOperationAdd:
            return "已添加你为好友";
        case ImUserAddOperationRequest:
            return "请求添加你为好友";
        case ImUserAddOperationVerify:
            return "通过了你的好友请求";
        case ImUserAddOperationReject:
            return "拒绝了你的好友请求";
        default:
            return "未知请求";
    }
}

// What the notification says, with the team's name where it names one; none for a type it
// has no text for.
std::optional<std::string> detailText(const ImSystemNotification& notification) {
    // The lookup runs for every type, though only the team texts use the name. A team that isn't
    // found leaves the name empty and the rest of the sentence intact.
    const auto team = ImClient::instance()->teamService()->teamById(notification.targetID);
    const std::string name = team ? team->teamName : "";
    switch (notification.type) {
        case ImSystemNotificationTypeTeamApply:
            return "申请加入群 " + name;
        case ImSystemNotificationTypeTeamApplyReject:
            return "群 " + name + " 拒绝你加入";
        case ImSystemNotificationTypeTeamInvite:
            return "群 " + name + " 邀请你加入";
        case ImSystemNotificationTypeTeamInviteReject:
            return "拒绝了群 " + name + " 邀请";
        case ImSystemNotificationTypeFriendAdd:
            return friendText(notification.attachment.operationType);
        default:
            return std::nullopt;
    }
}

// Sizes the label to its text, no wider than `maxWidth`.
void fitWithin(ui::Label& label, double maxWidth) {
    // The natural size has to be measured first, as the limit only ever shrinks it. With a limit
    // of 120, a text 200 wide is cut to 120 and one 80 wide stays at 80; the height is kept.
    label.sizeToFit();
    auto frame = label.frame();
    frame.size.width = std::min(frame.size.width, maxWidth);
    label.setFrame(frame);
}

}  // namespace

void KOVASystemNotificationCell::setUp() {
    TableViewCell::setUp();
    avatarImageView_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, kAvatarSize, kAvatarSize});
    contentView()->addSubview(avatarImageView_);
    messageLabel_ = ui::Label::create();
    messageLabel_->setFont(ui::Font::systemFontOfSize(12));
    contentView()->addSubview(messageLabel_);
    handleInfoLabel_ = ui::Label::create();
    handleInfoLabel_->setFont(ui::Font::systemFontOfSize(13));
    contentView()->addSubview(handleInfoLabel_);

    // Builds either button; they differ only in title and in the delegate method, given as a
    // member pointer, that a tap calls.
    const auto button = [this](const std::string& title, auto action) {
        auto made = ui::Button::create({0, 0, kButtonWidth, kButtonHeight});
        made->setTitle_forState(title, ui::ControlStateNormal);
        made->addTarget(weak_from_this(), ui::TouchUpInside, [this, action](ui::Control&) {
            // The delegate is looked up at the tap, because it is set after the cell is built and
            // may be gone by then. The locked pointer also keeps it alive during the call. Without
            // a delegate or a notification the tap does nothing.
            const auto delegate = actionDelegate_.lock();
            if (delegate && notification_) {
                (delegate.get()->*action)(*notification_);
            }
        });
        contentView()->addSubview(made);
        return made;
    };
    acceptButton_ = button("同意", &ZYNSystemNotificationCellDelegate::onAccept);
    refuseButton_ = button("拒绝", &ZYNSystemNotificationCellDelegate::onRefuse);

    // Both labels are dereferenced, so the cell must be created in a style that has a detail
    // label; the list screen registers it with Subtitle.
    for (const auto& label : {textLabel(), detailTextLabel()}) {
        label->setLineBreakMode(ui::LineBreakMode::TruncateMiddle);
    }
    detailTextLabel()->setBackgroundColor(ui::Color::clearColor());
}

void KOVASystemNotificationCell::update(const ImSystemNotification& notification) {
    // A copy, so the row doesn't depend on the list's vector, whose elements move when entries are
    // inserted or erased. This copy is also what the buttons hand to the delegate.
    notification_ = notification;
    updateUI();
}

// Needs a stored notification. A team invitation with status 0 gives false and shows the buttons;
// with status 2 it gives true, as does a rejected application with any status.
bool KOVASystemNotificationCell::shouldHideActionButton() const {
    return !waitsForAnswer(*notification_) || notification_->handleStatus != 0;
}

void KOVASystemNotificationCell::updateUI() {
    const bool hideButtons = shouldHideActionButton();
    acceptButton_->setHidden(hideButtons);
    refuseButton_->setHidden(hideButtons);
    // The answer label and the buttons share the right end of the row, so exactly one of the two
    // is visible.
    handleInfoLabel_->setHidden(!hideButtons);
    handleInfoLabel_->setText(hideButtons ? answerText(notification_->handleStatus) : "");
    // layoutSubviews aligns this label by its own width, so it must be sized to the new text
    // before the layout.
    handleInfoLabel_->sizeToFit();
    updateSourceMember(ChatKit::shared().infoByUser(notification_->sourceID, std::nullopt));
}

void KOVASystemNotificationCell::updateSourceMember(const std::optional<ChatKitInfo>& info) {
    // Without user info the picture and the name are set to empty values, not skipped, so a reused
    // cell doesn't show its former sender.
    avatarImageView_->setAvatarUrl_placeholderImage(info ? info->avatarUrlString : "",
                                                    info ? info->avatarImage : nullptr);
    textLabel()->setText(info ? info->showName : "");
    textLabel()->sizeToFit();
    if (const auto detail = detailText(*notification_)) {
        detailTextLabel()->setText(*detail);
    }
    detailTextLabel()->sizeToFit();
    messageLabel_->setText(notification_->postscript);
    messageLabel_->sizeToFit();
    // The sizes changed above, and the positions computed from them are stale until the next
    // layout.
    setNeedsLayout();
}

void KOVASystemNotificationCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Width limits are shares of the screen, written against a 320-point width. The title's limit
    // is 120 there and 375 * 120 / 320 = 140.625 on a screen 375 wide.
    const double width = ui::Screen::mainScreen().bounds().size.width;
    const auto content = contentView()->bounds().size;

    // Centres the avatar: a content height of 70 gives a top of (70 - 40) / 2 = 15. The texts then
    // start at 15 + 40 + 15 = 70.
    const double avatarTop = (content.height - kAvatarSize) / 2;
    avatarImageView_->setFrame({15, avatarTop, kAvatarSize, kAvatarSize});
    const double textLeft = avatarImageView_->frame().maxX() + 15;

    auto& title = *textLabel();
    fitWithin(title, width * 120 / 320);
    title.setFrame({textLeft, avatarTop, title.frame().size.width, title.frame().size.height});

    auto& detail = *detailTextLabel();
    fitWithin(detail, width * 160 / 320);
    // The detail's bottom edge lines up with the avatar's. With a top of 15 and a text 14 high, it
    // starts at 41 and ends at 55.
    const double detailHeight = detail.frame().size.height;
    detail.setFrame(
        {textLeft, avatarTop + kAvatarSize - detailHeight, detail.frame().size.width, detailHeight});

    fitWithin(*messageLabel_, width * 150 / 320);
    const auto message = messageLabel_->frame().size;
    // Starts 20 points after the title's right edge, so the title's frame has to be final by now.
    messageLabel_->setFrame({title.frame().maxX() + 20, avatarTop, message.width, message.height});

    // The answer, or the two buttons, at the right end of the row.
    const double right = content.width - 15;
    const double buttonTop = (content.height - kButtonHeight) / 2;
    // Placed from the right: with a content width of 320, right is 305, refuse spans 255 to 305
    // and accept 195 to 245, leaving a gap of 10.
    refuseButton_->setFrame({right - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight});
    acceptButton_->setFrame({right - 2 * kButtonWidth - 10, buttonTop, kButtonWidth, kButtonHeight});
    const auto answer = handleInfoLabel_->frame().size;
    handleInfoLabel_->setFrame(
        {right - answer.width, (content.height - answer.height) / 2, answer.width, answer.height});
}

}  // namespace parlivo
