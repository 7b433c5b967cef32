/*
 * Supplies the chat page with a room's input items, its history provider and its row layout; the
 * provider is made once and shared, the layout is made anew on each request.
 */
#include "messaging/rooms/chat/KOVAChatroomConfig.h"

#include "messaging/rooms/chat/KOVAChatroomCellLayoutConfig.h"
#include "messaging/rooms/chat/KOVAChatroomMessageDataProvider.h"
#include "platform/ui/BundleImageName.h"

namespace parlivo {

// The provider is tied to this room id for good, so another room needs another configuration.
KOVAChatroomConfig::KOVAChatroomConfig(const std::string& roomId)
    : provider_(KOVAChatroomMessageDataProvider::initWithChatroom(roomId)) {}

std::vector<int> KOVAChatroomConfig::inputBarItemTypes() {
    return {ChatKitInputBarItemTypeTextAndRecord, ChatKitInputBarItemTypeEmoticon,
            ChatKitInputBarItemTypeMore};
}

std::vector<ChatKitMediaItem> KOVAChatroomConfig::mediaItems() {
    return {ChatKitMediaItem::item_normalImage_selectedImage_title(
        kJanKenPonTag, ui::bundleImageName("icon_jankenpon_normal"),
        ui::bundleImageName("icon_jankenpon_pressed"), "石头剪刀布")};
}

std::shared_ptr<ChatKitMessageProvider> KOVAChatroomConfig::messageDataProvider() {
    return provider_;
}

std::shared_ptr<ChatKitCellLayoutConfig> KOVAChatroomConfig::layoutConfigWithMessage(
    const std::shared_ptr<ImMessage>& message) {
    (void)message;
    // A fresh object each time, because the layout's content configurations remember the last
    // message and rows must not share that.
    return std::make_shared<KOVAChatroomCellLayoutConfig>();
}

}  // namespace parlivo
