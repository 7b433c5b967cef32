/*
 * Provides the base for a message's content in its cell, a registry that makes such views by class
 * name, and the text view. The registry fills itself with the kit's own kinds on first use. A view
 * is set up once with the bubble at the back, then refreshed with a model for each showing; the
 * bubble image follows that model and the control's state. Taps travel as events through sendEvent
 * to the weakly held delegate.
 */
#include "platform/chatkit/ChatKitMessageContentView.h"

#include <algorithm>
#include <map>

#include "platform/chatkit/ChatKitContentViews.h"
#include "platform/chatkit/ChatKitUtil.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

struct ContentViewClasses {
    std::map<std::string, ChatKitMessageContentView::Factory> factories;
};

ContentViewClasses& contentViewClasses() {
    return *SingleInstance<ContentViewClasses>::get([] {
        auto kit = std::make_shared<ContentViewClasses>();
        // Writes into the map being built. Going through registerContentClass here would ask for
        // the registry again before it exists.
        registerKitContentViews([&](const std::string& name, ChatKitMessageContentView::Factory factory) {
            kit->factories[name] = std::move(factory);
        });
        return kit;
    });
}

}  // namespace

void ChatKitMessageContentView::registerContentClass(const std::string& className, Factory factory) {
    // A name registered twice keeps the later factory, so the kit's own kinds can be replaced.
    // Views already made are unaffected.
    contentViewClasses().factories[className] = std::move(factory);
}

std::shared_ptr<ChatKitMessageContentView> ChatKitMessageContentView::contentViewWithClassName(
    const std::string& className) {
    const auto& factories = contentViewClasses().factories;
    const auto found = factories.find(className);
    return found == factories.end() ? nullptr : found->second();
}

void ChatKitMessageContentView::setUp() {
    Control::setUp();
    bubbleImageView_ = ui::ImageView::create();
    // Added before the kind's own views, which keeps the bubble behind them.
    addSubview(bubbleImageView_);
    addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { onTouchUpInside(); });
    addTarget(weak_from_this(), ui::TouchUpOutside, [this](ui::Control&) { onTouchUpOutside(); });
    // Called from setUp and not from a constructor, where the virtual call would not reach a
    // derived kind's override. It comes last so that kinds can count on the bubble being there.
    initSessionMessageContentView();
}

void ChatKitMessageContentView::initSessionMessageContentView() {}

void ChatKitMessageContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    model_ = model;
    // The new model may have the other direction, so the image is chosen again even if the
    // control's state is the same.
    showBubble();
    setNeedsLayout();
}

ui::ImagePtr ChatKitMessageContentView::chatBubbleImageForState(unsigned state, bool outgoing) {
    const std::string side = outgoing ? "chatkit_bubble_outgoing" : "chatkit_bubble_incoming";
    // The state is a mask, so the highlighted bit is tested by itself: a control that is
    // highlighted and something else still looks pressed.
    return ui::Image::imageNamed(side +
                                 ((state & ui::ControlStateHighlighted) != 0 ? "_pressed" : "_normal"));
}

void ChatKitMessageContentView::onTouchUpInside() {
    sendEvent(ChatKitEvent{ChatKitEventNameTapContent, model_, {}});
}

ui::Rect ChatKitMessageContentView::contentFrame() const {
    if (model_ == nullptr) {
        return bounds();
    }
    const auto& insets = model_->contentViewInsets;
    // The size is clamped at zero for bounds smaller than the insets: a width of 10 with insets of
    // 8 and 8 gives 0, not -6.
    return {insets.left, insets.top, std::max(0.0, bounds().size.width - insets.left - insets.right),
            std::max(0.0, bounds().size.height - insets.top - insets.bottom)};
}

void ChatKitMessageContentView::sendEvent(const ChatKitEvent& event) {
    if (const auto listener = delegate()) {
        listener->onCatchEvent(event);
    }
}

void ChatKitMessageContentView::layoutSubviews() {
    Control::layoutSubviews();
    bubbleImageView_->setFrame(bounds());
}

void ChatKitMessageContentView::stateChanged() {
    Control::stateChanged();
    // Swaps the bubble between plain and pressed as the finger goes down and up, without a
    // refresh.
    showBubble();
}

void ChatKitMessageContentView::showBubble() {
    // The state can change before a model is bound, and the direction of the bubble is unknown
    // until then.
    if (model_ != nullptr) {
        bubbleImageView_->setImage(chatBubbleImageForState(state(), model_->message->isOutgoingMsg()));
    }
}

void ChatKitTextContentView::initSessionMessageContentView() {
    textLabel_ = RichLabel::create();
    textLabel_->setFont(ui::Font::systemFontOfSize(kFontSize));
    // The event carries the model held at the time of the tap, plus the link's address as its
    // data.
    textLabel_->setLinkHandler([this](const std::string& url) {
        sendEvent(ChatKitEvent{ChatKitEventNameTapLabelLink, model(), url});
    });
    addSubview(textLabel_);
}

void ChatKitTextContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    // The base goes first, since it stores the model that the link handler sends. The line after
    // it reads the message, so the model must have one.
    ChatKitMessageContentView::refresh(model);
    textLabel_->setText(ChatKitUtil::messageSummary(*model->message));
}

void ChatKitTextContentView::layoutSubviews() {
    // The base sizes the bubble to the full bounds; the text then takes the part inside the
    // insets.
    ChatKitMessageContentView::layoutSubviews();
    textLabel_->setFrame(contentFrame());
}

}  // namespace parlivo
