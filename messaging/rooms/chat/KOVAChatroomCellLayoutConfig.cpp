/*
 * Chooses for each message between the room's own row and the kit's default layout. Nearly every
 * override asks chatroomContentConfig() first: a configuration means the room's row, null hands
 * the question to ChatKitDefaultCellLayout. The two configurations are shared state, since each
 * call stores the message in one of them before it is measured. The role badge is worked out
 * separately from the message's remote extension and decides both the name's margin and the extra
 * view.
 */
#include "messaging/rooms/chat/KOVAChatroomCellLayoutConfig.h"

#include "messaging/cells/KOVASessionContentViews.h"
#include "messaging/cells/KOVASessionCustomContentConfig.h"
#include "messaging/rooms/chat/KOVAChatroomTextContentConfig.h"
#include "messaging/rooms/chat/KOVAChatroomTextContentView.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "platform/core/Value.h"
#include "platform/im/ImChatroomMember.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace parlivo {

// KOVAChatroomConfig makes a new layout for each request, so this constructor and its
// registrations run many times.
KOVAChatroomCellLayoutConfig::KOVAChatroomCellLayoutConfig()
    : textConfig_(std::make_shared<KOVAChatroomTextContentConfig>()),
      customConfig_(std::make_shared<KOVASessionCustomContentConfig>()) {
    // Registering again only replaces the same factories.
    KOVAChatroomTextContentView::registerContentClass();
    registerKOVASessionContentViews();
}

// The result is one of two reused objects, not a fresh one. If text message A is asked for and
// then text message B, the pointer obtained for A now describes B, so use it before the next call.
// The message must not be null.
std::shared_ptr<ChatKitContentConfig> KOVAChatroomCellLayoutConfig::chatroomContentConfig(
    const std::shared_ptr<ImMessage>& message) {
    switch (message->messageType()) {
        case kImMessageTypeText:
            textConfig_->setMessage(message);
            return textConfig_;
        case kImMessageTypeCustom:
            customConfig_->setMessage(message);
            return customConfig_;
        default:
            return nullptr;
    }
}

std::string KOVAChatroomCellLayoutConfig::badgeImageName(const ImMessage& message) {
    // The role comes from the message itself, so a row needs no lookup of the sender among the
    // room's members.
    switch (NSDictionaryKOVAJson::jsonInteger(message.remoteExt, "type")) {
        case ImChatroomMemberTypeCreator:
            return ui::bundleImageName("chatroom_role_master");
        case ImChatroomMemberTypeManager:
            return ui::bundleImageName("chatroom_role_manager");
        default:
            return {};
    }
}

std::string KOVAChatroomCellLayoutConfig::cellContent(const ChatKitMessageModel& model) {
    // The configuration was given this message by the call itself, so its answer belongs to this
    // row.
    const auto config = chatroomContentConfig(model.message);
    return config ? config->cellContent() : ChatKitDefaultCellLayout::cellContent(model);
}

ui::Size KOVAChatroomCellLayoutConfig::contentSize(const ChatKitMessageModel& model, double cellWidth) {
    const auto config = chatroomContentConfig(model.message);
    return config ? config->contentSize(cellWidth) : ChatKitDefaultCellLayout::contentSize(model, cellWidth);
}

ui::EdgeInsets KOVAChatroomCellLayoutConfig::contentViewInsets(const ChatKitMessageModel& model) {
    const auto config = chatroomContentConfig(model.message);
    return config ? config->contentViewInsets() : ChatKitDefaultCellLayout::contentViewInsets(model);
}

// Does not ask chatroomContentConfig(), so unlike the other overrides it also applies to messages
// that otherwise keep the kit's layout.
bool KOVAChatroomCellLayoutConfig::shouldShowAvatar(const ChatKitMessageModel& model) {
    (void)model;
    return false;
}

bool KOVAChatroomCellLayoutConfig::shouldShowLeft(const ChatKitMessageModel& model) {
    // A configuration settles the answer whoever sent the message; the kit is asked only when
    // there is none.
    return chatroomContentConfig(model.message) != nullptr || ChatKitDefaultCellLayout::shouldShowLeft(model);
}

bool KOVAChatroomCellLayoutConfig::shouldShowNickName(const ChatKitMessageModel& model) {
    return chatroomContentConfig(model.message) != nullptr ||
           ChatKitDefaultCellLayout::shouldShowNickName(model);
}

double KOVAChatroomCellLayoutConfig::nickNameMargin(const ChatKitMessageModel& model) {
    if (!chatroomContentConfig(model.message)) {
        return ChatKitDefaultCellLayout::nickNameMargin(model);
    }
    // The badge starts at 15 and the name at 50, which leaves 35 points for the badge. Without a
    // badge the name takes the badge's place at 15. This must test the same name as customViews(),
    // or the gap and the badge would not match.
    return badgeImageName(*model.message).empty() ? kNickNameMargin : kBadgedNickNameMargin;
}

ui::EdgeInsets KOVAChatroomCellLayoutConfig::cellInsets(const ChatKitMessageModel& model) {
    // The room's rows get zero insets, so their spacing comes from contentViewInsets() alone.
    return chatroomContentConfig(model.message) ? ui::EdgeInsets{}
                                                : ChatKitDefaultCellLayout::cellInsets(model);
}

std::vector<std::shared_ptr<ui::View>> KOVAChatroomCellLayoutConfig::customViews(
    const ChatKitMessageModel& model) {
    if (!chatroomContentConfig(model.message)) {
        return ChatKitDefaultCellLayout::customViews(model);
    }
    const auto badge = badgeImageName(*model.message);
    // An ordinary member's row has no extra views, and no image is looked up under an empty name.
    if (badge.empty()) {
        return {};
    }
    auto view = ui::ImageView::createWithImage(ui::Image::imageNamed(badge));
    // Only the origin is replaced; the size is read back from the view, so a 30 by 16 badge gets
    // the frame {15, 0, 30, 16}.
    view->setFrame({kBadgeX, 0, view->frame().size.width, view->frame().size.height});
    return {view};
}

}  // namespace parlivo
