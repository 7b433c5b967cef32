#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/chatkit/ChatKitEvent.h"
#include "platform/chatkit/ChatKitMessageModel.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/widgets/RichLabel.h"

namespace parlivo {

// Whoever holds a content view hears its events (the message cell, which passes them on).
class ChatKitContentViewDelegate {
  public:
    virtual ~ChatKitContentViewDelegate() = default;
    virtual void onCatchEvent(const ChatKitEvent& event) = 0;
};

// The base of a message's content in its cell: a bubble behind the content, the row's model,
// and a tap reported as ChatKitEventNameTapContent. Kinds build their views in
// initSessionMessageContentView and fill them in refresh.
class ChatKitMessageContentView : public ui::Control {
  public:
    using Control::Control;
    std::string kindName() const override { return "ChatKitMessageContentView"; }

    const std::shared_ptr<ChatKitMessageModel>& model() const { return model_; }
    const std::shared_ptr<ui::ImageView>& bubbleImageView() const { return bubbleImageView_; }
    std::shared_ptr<ChatKitContentViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ChatKitContentViewDelegate> delegate) { delegate_ = std::move(delegate); }

    using Factory = std::function<std::shared_ptr<ChatKitMessageContentView>()>;
    // Content views by class name, as layout configurations name them; the kit's own kinds are
    // there from the start.
    static void registerContentClass(const std::string& className, Factory factory);
    // None for a name nobody registered.
    static std::shared_ptr<ChatKitMessageContentView> contentViewWithClassName(const std::string& className);

    virtual void initSessionMessageContentView();
    // Called whenever the row is shown or its message changes.
    virtual void refresh(const std::shared_ptr<ChatKitMessageModel>& model);
    // The bubble of an outgoing or incoming message, plain or pressed.
    virtual ui::ImagePtr chatBubbleImageForState(unsigned state, bool outgoing);
    virtual void onTouchUpInside();
    virtual void onTouchUpOutside() {}

  protected:
    void setUp() override;
    void layoutSubviews() override;
    void stateChanged() override;
    // The bounds less the model's insets: where the content goes.
    ui::Rect contentFrame() const;
    // Tells the delegate, when there is one.
    void sendEvent(const ChatKitEvent& event);

  private:
    void showBubble();

    std::shared_ptr<ChatKitMessageModel> model_;
    std::shared_ptr<ui::ImageView> bubbleImageView_;
    std::weak_ptr<ChatKitContentViewDelegate> delegate_;
};

// A text message, and the kit's stand-in for a kind with no view of its own: the message's
// summary in the bubble. A tap on a link in it is reported as ChatKitEventNameTapLabelLink.
class ChatKitTextContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    std::string kindName() const override { return "ChatKitTextContentView"; }

    static constexpr double kFontSize = 14;

    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;

  protected:
    void layoutSubviews() override;

  private:
    std::shared_ptr<RichLabel> textLabel_;
};

}  // namespace parlivo
