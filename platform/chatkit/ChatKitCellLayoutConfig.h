#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/chatkit/ChatKitMessageModel.h"
#include "platform/ui/Geometry.h"

namespace parlivo {

// The kit's layout questions about a row: the content view's class name (see
// ChatKitMessageContentView::registerContentClass), the content's size for a cell width, the
// insets between the bubble and the content; and, each with the kit's answer, the avatar, the
// side, the sender's name above the content, the room around the row and views of the row's own.
class ChatKitCellLayoutConfig {
  public:
    static constexpr double kDefaultCellInset = 8;
    static constexpr double kDefaultNickNameMargin = 10;

    virtual ~ChatKitCellLayoutConfig() = default;
    virtual std::string cellContent(const ChatKitMessageModel& model) = 0;
    virtual ui::Size contentSize(const ChatKitMessageModel& model, double cellWidth) = 0;
    virtual ui::EdgeInsets contentViewInsets(const ChatKitMessageModel& model) = 0;

    // Every row but a notification's (the model's content class is already decided).
    virtual bool shouldShowAvatar(const ChatKitMessageModel& model);
    // Received messages on the left, one's own on the right.
    virtual bool shouldShowLeft(const ChatKitMessageModel& model);
    virtual bool shouldShowNickName(const ChatKitMessageModel& model);
    // How far the name starts right of the content's left edge.
    virtual double nickNameMargin(const ChatKitMessageModel& model);
    // Between the cell's edges and the avatar and content.
    virtual ui::EdgeInsets cellInsets(const ChatKitMessageModel& model);
    // Views the cell adds as they are, in its own coordinates (badges).
    virtual std::vector<std::shared_ptr<ui::View>> customViews(const ChatKitMessageModel& model);
};

// The same questions about one message, answered by the kit for each of its kinds.
class ChatKitContentConfig {
  public:
    virtual ~ChatKitContentConfig() = default;
    virtual std::string cellContent() = 0;
    virtual ui::Size contentSize(double cellWidth) = 0;
    virtual ui::EdgeInsets contentViewInsets() = 0;

    // The kit's own answers for a message of any kind.
    static std::shared_ptr<ChatKitContentConfig> configForMessage(std::shared_ptr<ImMessage> message);
};

// The kit's layout when the session configuration gives none: the message kind's content config.
class ChatKitDefaultCellLayout : public ChatKitCellLayoutConfig {
  public:
    std::string cellContent(const ChatKitMessageModel& model) override;
    ui::Size contentSize(const ChatKitMessageModel& model, double cellWidth) override;
    ui::EdgeInsets contentViewInsets(const ChatKitMessageModel& model) override;
};

}  // namespace parlivo
