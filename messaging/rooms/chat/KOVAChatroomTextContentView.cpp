/*
 * Shows the text of a chat-room message as a plain label placed by the row's model. The label is
 * built in initSessionMessageContentView, which has to run before refresh or a layout with a
 * model, since both use it unchecked. refresh then fills it with the message text, and
 * layoutSubviews takes its frame from the model's insets and content size.
 */
#include "messaging/rooms/chat/KOVAChatroomTextContentView.h"

#include "messaging/rooms/chat/KOVAChatroomTextContentConfig.h"
#include "platform/chatkit/ChatKitEmoticonText.h"

namespace parlivo {

void KOVAChatroomTextContentView::registerContentClass() {
    ChatKitMessageContentView::registerContentClass("KOVAChatroomTextContentView",
                                                    [] { return ui::make<KOVAChatroomTextContentView>(); });
}

void KOVAChatroomTextContentView::initSessionMessageContentView() {
    textLabel_ = RichLabel::create();
    textLabel_->setNumberOfLines(0);
    textLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    textLabel_->setFont(ui::Font::systemFontOfSize(KOVAChatroomTextContentConfig::kFontSize));
    textLabel_->setTextColor(ui::Color::blackColor());
    textLabel_->setBackgroundColor(ui::Color::clearColor());
    // Captures a plain this: a shared pointer would close a cycle from view to label to handler
    // and back.
    textLabel_->setLinkHandler([this](const std::string& url) {
        sendEvent(ChatKitEvent{ChatKitLinkTapEvent, model(), url});
    });
    addSubview(textLabel_);
}

void KOVAChatroomTextContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    ChatKitMessageContentView::refresh(model);
    ChatKitEmoticonText::setText(*textLabel_, model->message->text);
}

ui::ImagePtr KOVAChatroomTextContentView::chatBubbleImageForState(unsigned state, bool outgoing) {
    (void)state;
    (void)outgoing;
    return nullptr;
}

void KOVAChatroomTextContentView::layoutSubviews() {
    ChatKitMessageContentView::layoutSubviews();
    // Without a model there are no insets to go by, and the label keeps its frame.
    if (const auto& row = model()) {
        textLabel_->setFrame({row->contentViewInsets.left, row->contentViewInsets.top, row->contentSize.width,
                              row->contentSize.height});
    }
}

}  // namespace parlivo
