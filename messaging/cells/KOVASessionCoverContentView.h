#pragma once

#include <memory>

#include "platform/chatkit/ChatKitMessageContentView.h"
#include "platform/ui/ImageView.h"

namespace parlivo {

// A custom message drawn as its attachment's picture, with rounded corners, at the content's
// place in the bubble.
class KOVASessionCoverContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;

  protected:
    // The picture of the message's attachment; none when the attachment is of another kind.
    virtual ui::ImagePtr coverOf(const ImMessage& message) = 0;
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::ImageView> imageView_;
};

}  // namespace parlivo
