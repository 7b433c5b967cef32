#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/chatkit/ChatKitMessageContentView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

// The kit's content views of the message kinds it draws itself.

// A picture: the local file when this device has it, else the address.
class ChatKitImageContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    std::string kindName() const override { return "ChatKitImageContentView"; }
    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

  protected:
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::ImageView> imageView_;
};

// A voice message: its length in seconds beside the speaker icon, "playing" while its file plays.
class ChatKitAudioContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    std::string kindName() const override { return "ChatKitAudioContentView"; }
    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;
    void describe(ui::ViewDescription& description) const override;

  protected:
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> durationLabel_;
};

// A video: its cover under a play mark.
class ChatKitVideoContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    std::string kindName() const override { return "ChatKitVideoContentView"; }
    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;

  protected:
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::ImageView> coverView_;
    std::shared_ptr<ui::ImageView> playView_;
};

// A place: a map picture with the place's title under it.
class ChatKitLocationContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    std::string kindName() const override { return "ChatKitLocationContentView"; }
    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;

  protected:
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::ImageView> mapView_;
    std::shared_ptr<ui::Label> titleLabel_;
};

// A file: its name and size beside a file icon.
class ChatKitFileContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    std::string kindName() const override { return "ChatKitFileContentView"; }
    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;

  protected:
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> sizeLabel_;
};

// A notification or tip: a centred grey line across the row, without a bubble.
class ChatKitNotificationContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    std::string kindName() const override { return "ChatKitNotificationContentView"; }
    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;
    ui::ImagePtr chatBubbleImageForState(unsigned state, bool outgoing) override;
    const std::shared_ptr<ui::Label>& label() const { return label_; }

  protected:
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::Label> label_;
};

// Gives each of the kit's kinds, text included, to `add` by class name.
void registerKitContentViews(
    const std::function<void(const std::string& className, ChatKitMessageContentView::Factory factory)>& add);

}  // namespace parlivo
