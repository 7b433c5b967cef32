/*
 * Pairs an icon with a rich text label for one kind of custom message. The subviews are made in
 * initSessionMessageContentView, which has to run before refresh or layoutSubviews, as both use
 * them unchecked.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/chatkit/ChatKitMessageContentView.h"
#include "platform/ui/ImageView.h"
#include "platform/widgets/RichLabel.h"

namespace parlivo {

// A started whiteboard session: the whiteboard icon and the notice's text beside it.
class KOVASessionWhiteBoardContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    // Equal to the key under which registerKOVASessionContentViews registers this class.
    std::string kindName() const override { return "KOVASessionWhiteBoardContentView"; }

    const std::shared_ptr<RichLabel>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;

  protected:
    void layoutSubviews() override;

  private:
    // Null until initSessionMessageContentView has run.
    std::shared_ptr<RichLabel> textLabel_;
    std::shared_ptr<ui::ImageView> imageView_;
};

}  // namespace parlivo
