#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/chatkit/ChatKitCellLayoutConfig.h"

namespace parlivo {

class KOVAChatroomTextContentConfig;
class KOVASessionCustomContentConfig;

// A chat-room row: text and the application's custom messages without avatar, all on the left
// (one's own too), with the sender's name, 50 points in behind the badge of a creator ("type"
// 1 in the message's remote extension) or a manager (2), else 15. Other messages keep the
// kit's layout.
class KOVAChatroomCellLayoutConfig : public ChatKitDefaultCellLayout {
  public:
    static constexpr double kBadgedNickNameMargin = 50;
    static constexpr double kNickNameMargin = 15;
    static constexpr double kBadgeX = 15;

    // Makes the chat room's content views known to the kit.
    KOVAChatroomCellLayoutConfig();

    const std::shared_ptr<KOVAChatroomTextContentConfig>& textConfig() const { return textConfig_; }
    const std::shared_ptr<KOVASessionCustomContentConfig>& customConfig() const { return customConfig_; }
    // The content configuration of a text or custom message, given the message; none for others.
    std::shared_ptr<ChatKitContentConfig> chatroomContentConfig(const std::shared_ptr<ImMessage>& message);
    // The sender's role badge of a message: "chatroom_role_master" or "chatroom_role_manager";
    // empty for any other role.
    static std::string badgeImageName(const ImMessage& message);

    std::string cellContent(const ChatKitMessageModel& model) override;
    ui::Size contentSize(const ChatKitMessageModel& model, double cellWidth) override;
    ui::EdgeInsets contentViewInsets(const ChatKitMessageModel& model) override;
    bool shouldShowAvatar(const ChatKitMessageModel& model) override;
    bool shouldShowLeft(const ChatKitMessageModel& model) override;
    bool shouldShowNickName(const ChatKitMessageModel& model) override;
    double nickNameMargin(const ChatKitMessageModel& model) override;
    ui::EdgeInsets cellInsets(const ChatKitMessageModel& model) override;
    std::vector<std::shared_ptr<ui::View>> customViews(const ChatKitMessageModel& model) override;

  private:
    const std::shared_ptr<KOVAChatroomTextContentConfig> textConfig_;
    const std::shared_ptr<KOVASessionCustomContentConfig> customConfig_;
};

}  // namespace parlivo
