#pragma once

#include <memory>
#include <string>

#include "platform/chatkit/ChatKitMessageContentView.h"

namespace parlivo {

// A chat-room text row without a bubble: the text in black, 16 points, at the row's insets. A
// tapped link is reported as ChatKitLinkTapEvent with the link.
class KOVAChatroomTextContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    std::string kindName() const override { return "KOVAChatroomTextContentView"; }

    // Makes the view known to the kit by its class name.
    static void registerContentClass();

    const std::shared_ptr<RichLabel>& textLabel() const { return textLabel_; }

    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;
    ui::ImagePtr chatBubbleImageForState(unsigned state, bool outgoing) override;

  protected:
    void layoutSubviews() override;

  private:
    std::shared_ptr<RichLabel> textLabel_;
};

}  // namespace parlivo
