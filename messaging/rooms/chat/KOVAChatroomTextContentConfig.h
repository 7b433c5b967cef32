#pragma once

#include <memory>
#include <string>

#include "platform/chatkit/ChatKitCellLayoutConfig.h"

namespace parlivo {

class RichLabel;

// A chat-room text row: the text measured in the system font of 16 points within the cell's
// width less 145 points, room above it for the sender's name, no bubble.
class KOVAChatroomTextContentConfig : public ChatKitContentConfig {
  public:
    static constexpr double kFontSize = 16;
    static constexpr double kReservedWidth = 130 + 15;

    void setMessage(std::shared_ptr<ImMessage> message) { message_ = std::move(message); }
    const std::shared_ptr<ImMessage>& message() const { return message_; }

    std::string cellContent() override { return "KOVAChatroomTextContentView"; }
    ui::Size contentSize(double cellWidth) override;
    ui::EdgeInsets contentViewInsets() override { return {20, 15, 10, 0}; }

  private:
    std::shared_ptr<ImMessage> message_;
    std::shared_ptr<RichLabel> label_;
};

}  // namespace parlivo
