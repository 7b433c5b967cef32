#pragma once

#include <memory>
#include <string>

#include "platform/chatkit/ChatKitMessageModel.h"
#include "platform/ui/Geometry.h"

namespace parlivo {

// The kit's three layout questions about a row: the content view's class name (see
// ChatKitMessageContentView::registerContentClass), the content's size for a cell width, and
// the insets between the bubble and the content.
class ChatKitCellLayoutConfig {
  public:
    virtual ~ChatKitCellLayoutConfig() = default;
    virtual std::string cellContent(const ChatKitMessageModel& model) = 0;
    virtual ui::Size contentSize(const ChatKitMessageModel& model, double cellWidth) = 0;
    virtual ui::EdgeInsets contentViewInsets(const ChatKitMessageModel& model) = 0;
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
class ChatKitDefaultCellLayoutConfig : public ChatKitCellLayoutConfig {
  public:
    std::string cellContent(const ChatKitMessageModel& model) override;
    ui::Size contentSize(const ChatKitMessageModel& model, double cellWidth) override;
    ui::EdgeInsets contentViewInsets(const ChatKitMessageModel& model) override;
};

}  // namespace parlivo
