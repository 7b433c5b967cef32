#pragma once

#include <memory>

#include "foundation/WithScreenRequests.h"
#include "platform/chatkit/ChatKitSessionLayout.h"
#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/im/ImChatroom.h"

namespace parlivo {

class KOVAChatroomConfig;

// The chat of an entered chat room, a page of the live room: text, emoticons and the
// rock-paper-scissors game, every message stamped with the sender's role in the room, older
// messages by pulling the list 44 points down. It neither enters nor leaves the room.
class KOVAChatroomViewController : public WithScreenRequests<ChatKitSessionView>,
                                   public ChatKitInputDelegate {
  public:
    static constexpr double kPullDownDistance = 44;

    explicit KOVAChatroomViewController(ImChatroom chatroom);
    static std::shared_ptr<KOVAChatroomViewController> initWithChatroom(const ImChatroom& chatroom) {
        return std::make_shared<KOVAChatroomViewController>(chatroom);
    }

    const ImChatroom& chatroom() const { return chatroom_; }
    // Made on first use, with the room.
    const std::shared_ptr<KOVAChatroomConfig>& config();
    // Told when the input area comes up and goes down.
    std::shared_ptr<ChatKitInputDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ChatKitInputDelegate> delegate) { delegate_ = std::move(delegate); }
    // A pull-down load started here, the list not yet back at its top.
    bool isRefreshing() const { return isRefreshing_; }

    void viewDidLoad() override;
    std::shared_ptr<ChatKitSessionConfig> sessionConfig() override;
    // Stamps the sender's role ("type" of the remote extension; 0 without a record), then sends.
    void sendMessage(const std::shared_ptr<ImMessage>& message) override;
    // The game item sends a hand drawn from 1, 2 and 3; other items do nothing.
    bool onTapMediaItem(const ChatKitMediaItem& item) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    void showInputView() override;
    void hideInputView() override;

  private:
    ImChatroom chatroom_;
    std::shared_ptr<KOVAChatroomConfig> config_;
    std::weak_ptr<ChatKitInputDelegate> delegate_;
    bool isRefreshing_ = false;
};

}  // namespace parlivo
