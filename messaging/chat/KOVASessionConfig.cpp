/*
 * Supplies the chat screen's choices for one session: which media buttons exist and which are
 * hidden, which layout a message gets, which messages take part in read receipts and how audio is
 * recorded. The answers come from the session, the message's kind and the shared bundle settings;
 * nothing is cached between calls.
 */
#include "messaging/chat/KOVASessionConfig.h"

#include "messaging/cells/KOVASessionContentViews.h"
#include "messaging/cells/KOVASessionCustomLayoutConfig.h"
#include "messaging/config/KOVABundleSetting.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "platform/im/ImClient.h"
#include "platform/ui/BundleImageName.h"

namespace parlivo {

std::vector<ChatKitMediaItem> KOVASessionConfig::mediaItems() {
    // The first argument of each item is its tag, the number that shouldHideItem switches on. Of
    // the tags listed here, 0, 1 and 2 are shown in all sessions and 7 depends on the session.
    return {
        ChatKitMediaItem::item_normalImage_selectedImage_title(
            0, ui::bundleImageName("bk_media_picture_normal"),
            ui::bundleImageName("bk_media_picture_nomal_pressed"), "相册"),
        ChatKitMediaItem::item_normalImage_selectedImage_title(
            1, ui::bundleImageName("bk_media_shoot_normal"), ui::bundleImageName("bk_media_shoot_pressed"),
            "拍摄"),
        ChatKitMediaItem::item_normalImage_selectedImage_title(
            2, ui::bundleImageName("bk_media_position_normal"),
            ui::bundleImageName("bk_media_position_pressed"), "位置"),
        ChatKitMediaItem::item_normalImage_selectedImage_title(7, ui::bundleImageName("bk_media_snap_normal"),
                                                               ui::bundleImageName("bk_media_snap_pressed"),
                                                               "阅后即焚"),
    };
}

bool KOVASessionConfig::shouldHideItem(const ChatKitMediaItem& item) {
    // The account is compared for one-to-one sessions alone, because there the session id is the
    // other person's account; a match means a chat with oneself.
    const bool teamOrOwnAccount =
        session.sessionType == ImSessionType::Team ||
        (session.sessionType == ImSessionType::P2P &&
         session.sessionId == ImClient::instance()->loginService()->currentAccount());
    switch (item.tag) {
        case 4:  // video call
        case 5:  // audio call
        case 7:  // burn-after-reading
        case 8:  // whiteboard
            return teamOrOwnAccount;
        default:
            return false;
    }
}

std::shared_ptr<ChatKitCellLayoutConfig> KOVASessionConfig::layoutConfigWithMessage(
    const std::shared_ptr<ImMessage>& message) {
    // The null test must come first, as the other two conditions dereference the message. A custom
    // message whose attachment is not supported also falls through to the kit's layout.
    if (message && message->messageType() == kImMessageTypeCustom &&
        KOVASessionCustomLayoutConfig::supportMessage(*message)) {
        // A fresh object for each message, since the configuration remembers the last message it
        // was asked about and sharing one would mix them up.
        return std::make_shared<KOVASessionCustomLayoutConfig>();
    }
    return nullptr;
}

bool KOVASessionConfig::disableProximityMonitor() {
    return KOVABundleSetting::sharedConfig()->disableProximityMonitor();
}

bool KOVASessionConfig::shouldHandleReceiptForMessage(const ImMessage& message) {
    switch (message.messageType()) {
        case kImMessageTypeText:
        case kImMessageTypeImage:
        case kImMessageTypeAudio:
        case kImMessageTypeVideo:
        case kImMessageTypeLocation:
        case kImMessageTypeFile:
            return true;
        case kImMessageTypeCustom:
            // customAttachmentOf gives null for any attachment that is not a whiteboard, so all
            // other custom messages count for receipts, even one with no attachment.
            return customAttachmentOf<KOVAWhiteboardAttachment>(message) == nullptr;
        // Kinds not listed above, tips among them, get no receipt, and so does a newly added kind
        // until it is named here.
        default:
            return false;
    }
}

int KOVASessionConfig::recordType() {
    return KOVABundleSetting::sharedConfig()->usingAmr() ? 1 : 0;
}

}  // namespace parlivo
