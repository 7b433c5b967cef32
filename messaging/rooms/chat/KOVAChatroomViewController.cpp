/*
 * Runs the message list of one chat room on top of the kit's session view. Outgoing messages, the
 * game's among them, pass through sendMessage, which adds the sender's role before the base class
 * sends them. Scrolling drives the pull-down load through a flag that lets one pull start one
 * load. Input area events are handed on to a weakly held delegate.
 */
#include "messaging/rooms/chat/KOVAChatroomViewController.h"

#include <random>

#include "messaging/chat/KOVASessionMsgConverter.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/managers/KOVAChatroomManager.h"
#include "messaging/rooms/chat/KOVAChatroomConfig.h"
#include "platform/core/Value.h"
#include "platform/widgets/PullDownRefresh.h"

namespace parlivo {

// The base is built before chatroom_, so it reads roomId while the parameter is still whole; the
// move comes after.
KOVAChatroomViewController::KOVAChatroomViewController(ImChatroom chatroom)
    : WithScreenRequests(ImSession::make(chatroom.roomId, ImSessionType::Chatroom)),
      chatroom_(std::move(chatroom)) {}

const std::shared_ptr<KOVAChatroomConfig>& KOVAChatroomViewController::config() {
    if (!config_) {
        config_ = KOVAChatroomConfig::initWithChatroom(chatroom_.roomId);
    }
    return config_;
}

std::shared_ptr<ChatKitSessionConfig> KOVAChatroomViewController::sessionConfig() {
    return config();
}

void KOVAChatroomViewController::viewDidLoad() {
    ChatKitSessionView::viewDidLoad();
    sessionLayout().setInputDelegate(sharedAs<KOVAChatroomViewController>());
    // A short list is pulled down as a long one is.
    tableView()->setAlwaysBounceVertical(true);
}

void KOVAChatroomViewController::sendMessage(const std::shared_ptr<ImMessage>& message) {
    const auto manager = KOVAChatroomManager::sharedInstance();
    const auto me = manager ? manager->myInfo(chatroom_.roomId) : nullptr;
    // Replaces the whole remote extension, so anything a caller put there before is lost.
    message->remoteExt = Value{{"type", me ? me->type : 0}};
    ChatKitSessionView::sendMessage(message);
}

bool KOVAChatroomViewController::onTapMediaItem(const ChatKitMediaItem& item) {
    if (item.tag != KOVAChatroomConfig::kJanKenPonTag) {
        return false;
    }
    static std::mt19937 generator{std::random_device{}()};
    auto attachment = std::make_shared<KOVAJanKenPonAttachment>();
    // The remainder is 0, 1 or 2, so the hand is 1, 2 or 3.
    attachment->value = static_cast<std::int64_t>(generator() % 3) + 1;
    sendMessage(KOVASessionMsgConverter::msgWithJenKenPon(attachment));
    return true;
}

void KOVAChatroomViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    ChatKitSessionView::scrollViewDidScroll(scrollView);
    const double offset = scrollView.contentOffset().y;
    // Pulling down makes the offset negative: at -44 or beyond, with the finger still dragging,
    // the load starts. The flag stays set at -50 or -10, so further scroll events of the same pull
    // start nothing.
    if (offset <= -kPullDownDistance && !isRefreshing_ && scrollView.isDragging()) {
        isRefreshing_ = true;
        refreshControl()->beginRefreshing();
        scrollView.endEditing(true);
        return;
    }
    // Only a list back at 0 or above can start the next load.
    if (offset >= 0) {
        isRefreshing_ = false;
    }
}

void KOVAChatroomViewController::showInputView() {
    if (const auto listener = delegate()) {
        listener->showInputView();
    }
}

void KOVAChatroomViewController::hideInputView() {
    if (const auto listener = delegate()) {
        listener->hideInputView();
    }
}

}  // namespace parlivo
