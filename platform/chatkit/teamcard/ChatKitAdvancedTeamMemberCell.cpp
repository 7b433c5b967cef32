/*
 * Rebuilds the strip of square avatars in a team card row. Each refresh throws away the previous
 * views, decides whether the user may invite, works out how many squares fit the width, then
 * places members from the left with the add button after them. The views and ids from one pass
 * stay in the cell, so its accessors describe the latest refresh. A tap on the button goes to the
 * delegate.
 */
#include "platform/chatkit/teamcard/ChatKitAdvancedTeamMemberCell.h"

#include <algorithm>

#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kMemberStripTop = 40;
constexpr double kMemberStripSide = 45;
constexpr double kMemberStripGap = 12;
constexpr double kMemberStripMargin = 15;

// A user who is not found among the team's members may not invite, even when the invite mode is
// open to all.
bool memberStripMayInvite(const ImTeam& team) {
    const auto client = ImClient::instance();
    const auto me = client->teamService()->teamMember(client->loginService()->currentAccount(), team.teamId);
    if (!me) {
        return false;
    }
    return me->type == ImTeamMemberTypeOwner || me->type == ImTeamMemberTypeManager ||
           team.inviteMode == ImTeamInviteModeAll;
}

}  // namespace

void ChatKitAdvancedTeamMemberCell::rereshWithTeam_members_width(const ImTeam& team,
                                                                 const std::vector<ImTeamMember>& members,
                                                                 double width) {
    for (const auto& item : items_) {
        item->removeFromSuperview();
    }
    items_.clear();
    shownIds_.clear();
    // offersInvite() tests this pointer, so it must be cleared before a refresh that may add no
    // button.
    addButton_ = nullptr;
    const bool invite = memberStripMayInvite(team);
    // The last square needs no gap after it, hence the one gap added to the width: 320 gives (320
    // - 30 + 12) / 57 = 5.3, so 5 squares. The max keeps a negative result from being cast to an
    // unsigned type.
    const auto fitting = static_cast<std::size_t>(std::max(
        0.0, (width - 2 * kMemberStripMargin + kMemberStripGap) / (kMemberStripSide + kMemberStripGap)));
    // The button takes one of the squares, leaving 4 members of 5. Testing for zero first keeps
    // the unsigned subtraction from wrapping.
    const std::size_t memberSlots = invite && fitting > 0 ? fitting - 1 : fitting;
    double x = kMemberStripMargin;
    for (std::size_t i = 0; i < members.size() && i < memberSlots; ++i) {
        const auto& id = members[i].userId;
        const auto info = ChatKit::shared().infoByUser(id, std::nullopt);
        auto avatar =
            ui::make<ChatKitAvatarView>(ui::Rect{x, kMemberStripTop, kMemberStripSide, kMemberStripSide});
        avatar->setAvatarUrl_placeholder(info ? info->avatarUrlString : std::string(),
                                         info ? info->avatarImageName : std::string());
        avatar->setAccessibilityIdentifier("member-" + id);
        contentView()->addSubview(avatar);
        items_.push_back(avatar);
        shownIds_.push_back(id);
        x += kMemberStripSide + kMemberStripGap;
    }
    if (invite) {
        auto add = ui::Button::create({x, kMemberStripTop, kMemberStripSide, kMemberStripSide});
        add->setTitle_forState("邀请", ui::ControlStateNormal);
        add->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) {
            if (const auto listener = delegate_.lock()) {
                listener->didSelectAddOperator();
            }
        });
        contentView()->addSubview(add);
        items_.push_back(add);
        addButton_ = add;
    }
}

}  // namespace parlivo
