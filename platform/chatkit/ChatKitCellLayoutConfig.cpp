/*
 * Decides, for one message, which content view draws it, how large that content is and how far it
 * sits inside its bubble. configForMessage turns the message's type into a small config object,
 * and ChatKitDefaultCellLayout builds a new one for each question it is asked, so no answer is
 * remembered between calls. The remaining questions about a row have plain defaults in
 * ChatKitCellLayoutConfig that a subclass can override. The avatar default reads the model's
 * contentClassName, so that field has to be filled in before the question is asked.
 */
#include "platform/chatkit/ChatKitCellLayoutConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/chatkit/ChatKitMessageContentView.h"
#include "platform/chatkit/ChatKitUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace {

// Room the avatars and margins take from a bubble's width.
constexpr double kLayoutBubbleReserve = 130;
constexpr double kLayoutNotificationFontSize = 12;
constexpr double kLayoutImageMaxSide = 140;
constexpr double kLayoutImageMinSide = 70;

// `far` goes to the side with the tail and `near` to the other, so one set of numbers serves both
// directions. The text insets 11, 11, 9, 15 put 15 on the right of a sent bubble and on the left
// of a received one.
ui::EdgeInsets bubbleInsets(const ImMessage& message, double top, double near, double bottom, double far) {
    // The bubble's tail is on the sender's side.
    return message.isOutgoingMsg() ? ui::EdgeInsets{top, near, bottom, far}
                                   : ui::EdgeInsets{top, far, bottom, near};
}

// Also serves the kinds that have no config of their own, since it measures the message's summary
// and not a text field.
class TextContentConfig : public ChatKitContentConfig {
  public:
    explicit TextContentConfig(std::shared_ptr<ImMessage> message) : message_(std::move(message)) {}
    std::string cellContent() override { return "ChatKitTextContentView"; }
    ui::Size contentSize(double cellWidth) override {
        // A cell 375 wide leaves 245 for the text; a cell narrower than the reserve gives 0, not a
        // negative width.
        const double limit = std::max(0.0, cellWidth - kLayoutBubbleReserve);
        // The font size comes from the text view's own constant, so a change there reaches the
        // measurement too. The height is unbounded, so long text wraps at the limit and grows
        // downwards.
        const auto size = ui::Font::systemFontOfSize(ChatKitTextContentView::kFontSize)
                              .boundingSizeWithSize(ChatKitUtil::messageSummary(*message_),
                                                    {limit, std::numeric_limits<double>::max()});
        // Rounded up, because a frame even a fraction smaller than the measured text could wrap or
        // cut its last line.
        return {std::ceil(size.width), std::ceil(size.height)};
    }
    ui::EdgeInsets contentViewInsets() override { return bubbleInsets(*message_, 11, 11, 9, 15); }

  private:
    std::shared_ptr<ImMessage> message_;
};

// A picture's or a video cover's size: its own proportions within the bounds of a thumbnail;
// a side of no length gives the smallest thumbnail rather than a division by zero.
ui::Size thumbnailSize(double width, double height) {
    if (width <= 0 || height <= 0) {
        return {kLayoutImageMinSide, kLayoutImageMinSide};
    }
    // The scale is capped at 1 below, so small pictures are not enlarged to the maximum. 1000 by
    // 500 gives scale 0.14 and 140 by 70; 100 by 80 stays as it is. The minimum is applied to each
    // side by itself and may bend the proportions: 1000 by 100 gives 140 by 70, not 140 by 14.
    const double scale = kLayoutImageMaxSide / std::max(width, height);
    return {std::max(kLayoutImageMinSide, std::round(width * std::min(scale, 1.0))),
            std::max(kLayoutImageMinSide, std::round(height * std::min(scale, 1.0)))};
}

// For kinds whose size is known before the cell width is: configForMessage works the size out once
// and it is handed back unchanged for any width.
class FixedContentConfig : public ChatKitContentConfig {
  public:
    FixedContentConfig(std::shared_ptr<ImMessage> message, std::string className, ui::Size size)
        : message_(std::move(message)), className_(std::move(className)), size_(size) {}
    std::string cellContent() override { return className_; }
    ui::Size contentSize(double cellWidth) override {
        (void)cellWidth;
        return size_;
    }
    ui::EdgeInsets contentViewInsets() override { return bubbleInsets(*message_, 3, 3, 3, 8); }

  private:
    std::shared_ptr<ImMessage> message_;
    std::string className_;
    ui::Size size_;
};

// A notice across the whole row: it takes the full cell width without the bubble reserve, and has
// no insets.
class NotificationContentConfig : public ChatKitContentConfig {
  public:
    explicit NotificationContentConfig(std::shared_ptr<ImMessage> message) : message_(std::move(message)) {}
    std::string cellContent() override { return "ChatKitNotificationContentView"; }
    ui::Size contentSize(double cellWidth) override {
        const auto size = ui::Font::systemFontOfSize(kLayoutNotificationFontSize)
                              .boundingSizeWithSize(ChatKitUtil::messageTipContent(*message_),
                                                    {cellWidth, std::numeric_limits<double>::max()});
        // The 10 is vertical room around the text: a measured height of 14.2 gives 15 + 10 = 25.
        return {cellWidth, std::ceil(size.height) + 10};
    }
    ui::EdgeInsets contentViewInsets() override { return {}; }

  private:
    std::shared_ptr<ImMessage> message_;
};

// Rounds milliseconds to the nearest second: 1499 gives 1 and 1500 gives 2. A message whose object
// is not a recording counts as 0 seconds.
std::int64_t audioSeconds(const ImMessage& message) {
    const auto* audio = dynamic_cast<const ImAudioObject*>(message.messageObject.get());
    return audio == nullptr ? 0 : (audio->duration + 500) / 1000;
}

}  // namespace

// The message must not be null, as its type is read at once. The config shares ownership of it, so
// the config can outlive the caller's pointer.
std::shared_ptr<ChatKitContentConfig> ChatKitContentConfig::configForMessage(
    std::shared_ptr<ImMessage> message) {
    switch (message->messageType()) {
        case kImMessageTypeImage: {
            // The cast gives null when the object is missing or of another class; the zero sides
            // then lead to the 70 by 70 thumbnail.
            const auto* image = dynamic_cast<const ImImageObject*>(message->messageObject.get());
            return std::make_shared<FixedContentConfig>(
                message, "ChatKitImageContentView",
                image == nullptr ? thumbnailSize(0, 0) : thumbnailSize(image->width, image->height));
        }
        // 10 seconds give 60 + 2 * 10 = 80, and anything from 60 seconds up gives 180.
        case kImMessageTypeAudio: {
            // Longer recordings get longer bubbles, up to the recording limit.
            const double width =
                60 + 2.0 * static_cast<double>(std::min<std::int64_t>(audioSeconds(*message), 60));
            return std::make_shared<FixedContentConfig>(message, "ChatKitAudioContentView",
                                                        ui::Size{width, 30});
        }
        case kImMessageTypeVideo:
            return std::make_shared<FixedContentConfig>(message, "ChatKitVideoContentView",
                                                        ui::Size{kLayoutImageMaxSide, 100});
        case kImMessageTypeLocation:
            return std::make_shared<FixedContentConfig>(message, "ChatKitLocationContentView",
                                                        ui::Size{110, 105});
        case kImMessageTypeFile:
            return std::make_shared<FixedContentConfig>(message, "ChatKitFileContentView", ui::Size{220, 60});
        case kImMessageTypeNotification:
        case kImMessageTypeTip:
            return std::make_shared<NotificationContentConfig>(message);
        default:
            return std::make_shared<TextContentConfig>(message);
    }
}

// The literal has to match the one NotificationContentConfig::cellContent returns; if just one of
// them is renamed, notices get an avatar.
bool ChatKitCellLayoutConfig::shouldShowAvatar(const ChatKitMessageModel& model) {
    return model.contentClassName != "ChatKitNotificationContentView";
}

bool ChatKitCellLayoutConfig::shouldShowLeft(const ChatKitMessageModel& model) {
    return !model.message->isOutgoingMsg();
}

bool ChatKitCellLayoutConfig::shouldShowNickName(const ChatKitMessageModel& model) {
    (void)model;
    return false;
}

double ChatKitCellLayoutConfig::nickNameMargin(const ChatKitMessageModel& model) {
    (void)model;
    return kDefaultNickNameMargin;
}

ui::EdgeInsets ChatKitCellLayoutConfig::cellInsets(const ChatKitMessageModel& model) {
    (void)model;
    return {kDefaultCellInset, kDefaultCellInset, kDefaultCellInset, kDefaultCellInset};
}

std::vector<std::shared_ptr<ui::View>> ChatKitCellLayoutConfig::customViews(
    const ChatKitMessageModel& model) {
    (void)model;
    return {};
}

// This and the two methods below go through configForMessage separately, so they agree with one
// another as long as the message does not change between the calls.
std::string ChatKitDefaultCellLayout::cellContent(const ChatKitMessageModel& model) {
    return ChatKitContentConfig::configForMessage(model.message)->cellContent();
}

ui::Size ChatKitDefaultCellLayout::contentSize(const ChatKitMessageModel& model, double cellWidth) {
    return ChatKitContentConfig::configForMessage(model.message)->contentSize(cellWidth);
}

ui::EdgeInsets ChatKitDefaultCellLayout::contentViewInsets(const ChatKitMessageModel& model) {
    return ChatKitContentConfig::configForMessage(model.message)->contentViewInsets();
}

}  // namespace parlivo
