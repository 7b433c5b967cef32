/*
 * Draws the inside of a chat row for the message kinds declared in the header. A view's
 * initSessionMessageContentView creates its subviews, refresh fills them from the message, and
 * layoutSubviews places them. The subviews are null until the first of these has run, and refresh
 * and layoutSubviews use them unchecked, so it must come first. Both of those call the base class
 * before their own work. A message whose object is missing or of another kind is drawn with empty
 * or zero values instead of failing. The chat reaches these classes by name, through the factories
 * handed out by registerKitContentViews.
 */
#include "platform/chatkit/ChatKitContentViews.h"

#include <filesystem>

#include "platform/chatkit/ChatKitUtil.h"
#include "platform/im/ImMessageObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

// Null when the message carries no object or one of another kind, so callers must check the
// result. The pointer is borrowed from the message and must not be kept beyond the call. The
// message itself is not checked: a model passed here needs one.
template <class Object>
const Object* contentObjectOf(const ChatKitMessageModel& model) {
    return dynamic_cast<const Object*>(model.message->messageObject.get());
}

// Whole units, rounded up, so a file above zero bytes is never shown as 0: 1023 gives "1023B",
// while 1025 gives (1025 + 1023) / 1024 = "2KB". Just below a megabyte the rounding reaches
// "1024KB".
std::string fileSizeText(std::int64_t bytes) {
    if (bytes < 1024) {
        return std::to_string(bytes) + "B";
    }
    if (bytes < 1024 * 1024) {
        return std::to_string((bytes + 1023) / 1024) + "KB";
    }
    // Adding one less than the divisor rounds up: 1048577 bytes, one over a megabyte, become
    // "2MB".
    return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + "MB";
}

std::shared_ptr<ui::Label> contentLabel(double fontSize) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    return label;
}

}  // namespace

void ChatKitImageContentView::initSessionMessageContentView() {
    imageView_ = ui::ImageView::create();
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill lets a picture reach past the view's edges when the proportions differ; clipping
    // cuts that part off.
    imageView_->setClipsToBounds(true);
    addSubview(imageView_);
}

// Tries the sources in order: a local file is used only if its path is set and the file still
// exists, which spares a fetch; otherwise the url is loaded.
void ChatKitImageContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    ChatKitMessageContentView::refresh(model);
    const auto* image = contentObjectOf<ImImageObject>(*model);
    if (image == nullptr) {
        // Takes away the picture an earlier refresh may have left, so it does not stand for this
        // message.
        imageView_->setImage(nullptr);
    } else if (!image->path.empty() && std::filesystem::exists(image->path)) {
        imageView_->setImage(ui::Image::imageWithContentsOfFile(image->path));
    } else {
        RemoteImage::setImage(imageView_, image->url, "");
    }
}

void ChatKitImageContentView::layoutSubviews() {
    ChatKitMessageContentView::layoutSubviews();
    imageView_->setFrame(contentFrame());
}

void ChatKitAudioContentView::initSessionMessageContentView() {
    iconView_ = ui::ImageView::create();
    addSubview(iconView_);
    durationLabel_ = contentLabel(14);
    addSubview(durationLabel_);
}

void ChatKitAudioContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    ChatKitMessageContentView::refresh(model);
    const auto* audio = contentObjectOf<ImAudioObject>(*model);
    // The duration is in milliseconds and is rounded to the nearest second: 1499 gives 1, 1500
    // gives 2, and anything under 500 shows as 0.
    const std::int64_t seconds = audio == nullptr ? 0 : (audio->duration + 500) / 1000;
    // The quote mark stands for seconds, as in 3".
    durationLabel_->setText(std::to_string(seconds) + "\"");
    iconView_->setImage(ui::Image::imageNamed(model->message->isOutgoingMsg() ? "chatkit_audio_outgoing"
                                                                              : "chatkit_audio_incoming"));
}

// Reads the flag from the model at the time of the call, so it needs no refresh to be current. A
// view without a model adds no state.
void ChatKitAudioContentView::describe(ui::ViewDescription& description) const {
    ChatKitMessageContentView::describe(description);
    if (model() && model()->audioPlaying) {
        description.states.emplace_back("playing");
    }
}

void ChatKitAudioContentView::layoutSubviews() {
    ChatKitMessageContentView::layoutSubviews();
    const auto frame = contentFrame();
    constexpr double kIconSide = 20;
    // Centred by height: in a frame 40 high the icon starts 10 below the top.
    iconView_->setFrame(
        {frame.origin.x, frame.origin.y + (frame.size.height - kIconSide) / 2, kIconSide, kIconSide});
    // Takes the width left of the icon's 20 and a gap of 4, at the full height of the frame.
    durationLabel_->setFrame({frame.origin.x + kIconSide + 4, frame.origin.y,
                              frame.size.width - kIconSide - 4, frame.size.height});
}

// The cover is added before the play mark, because later subviews are drawn over earlier ones.
void ChatKitVideoContentView::initSessionMessageContentView() {
    coverView_ = ui::ImageView::create();
    coverView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    coverView_->setClipsToBounds(true);
    addSubview(coverView_);
    playView_ = ui::ImageView::create();
    playView_->setImage(ui::Image::imageNamed("chatkit_video_play"));
    addSubview(playView_);
}

void ChatKitVideoContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    ChatKitMessageContentView::refresh(model);
    const auto* video = contentObjectOf<ImVideoObject>(*model);
    // The call is made even without a video object, then with an empty address.
    RemoteImage::setImage(coverView_, video == nullptr ? std::string() : video->coverUrl, "");
}

void ChatKitVideoContentView::layoutSubviews() {
    ChatKitMessageContentView::layoutSubviews();
    const auto frame = contentFrame();
    coverView_->setFrame(frame);
    constexpr double kPlaySide = 40;
    // Centred both ways: in a frame 100 wide the mark starts 30 from the left edge.
    playView_->setFrame({frame.origin.x + (frame.size.width - kPlaySide) / 2,
                         frame.origin.y + (frame.size.height - kPlaySide) / 2, kPlaySide, kPlaySide});
}

void ChatKitLocationContentView::initSessionMessageContentView() {
    mapView_ = ui::ImageView::create();
    mapView_->setImage(ui::Image::imageNamed("chatkit_location_map"));
    addSubview(mapView_);
    titleLabel_ = contentLabel(12);
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(titleLabel_);
}

void ChatKitLocationContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    ChatKitMessageContentView::refresh(model);
    const auto* location = contentObjectOf<ImLocationObject>(*model);
    titleLabel_->setText(location == nullptr ? std::string() : location->title);
}

// The title keeps a fixed strip at the bottom and the map gets the rest: a frame 120 high gives
// the map 100 and the title the last 20.
void ChatKitLocationContentView::layoutSubviews() {
    ChatKitMessageContentView::layoutSubviews();
    const auto frame = contentFrame();
    constexpr double kTitleHeight = 20;
    mapView_->setFrame({frame.origin.x, frame.origin.y, frame.size.width, frame.size.height - kTitleHeight});
    titleLabel_->setFrame(
        {frame.origin.x, frame.origin.y + frame.size.height - kTitleHeight, frame.size.width, kTitleHeight});
}

void ChatKitFileContentView::initSessionMessageContentView() {
    iconView_ = ui::ImageView::create();
    iconView_->setImage(ui::Image::imageNamed("chatkit_file_icon"));
    addSubview(iconView_);
    nameLabel_ = contentLabel(14);
    addSubview(nameLabel_);
    sizeLabel_ = contentLabel(12);
    sizeLabel_->setTextColor(ui::Color::grayColor());
    addSubview(sizeLabel_);
}

// Both labels are set on each refresh, to empty text when there is no file object, so a name and a
// size never come from different messages.
void ChatKitFileContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    ChatKitMessageContentView::refresh(model);
    const auto* file = contentObjectOf<ImFileObject>(*model);
    nameLabel_->setText(file == nullptr ? std::string() : file->displayName);
    sizeLabel_->setText(file == nullptr ? std::string() : fileSizeText(file->fileLength));
}

void ChatKitFileContentView::layoutSubviews() {
    ChatKitMessageContentView::layoutSubviews();
    const auto frame = contentFrame();
    constexpr double kIconSide = 40;
    iconView_->setFrame(
        {frame.origin.x, frame.origin.y + (frame.size.height - kIconSide) / 2, kIconSide, kIconSide});
    const double textX = frame.origin.x + kIconSide + 8;
    // Kept from going negative when the frame is narrower than the icon and its gap: a width of 30
    // would otherwise give -18.
    const double textWidth = std::max(0.0, frame.size.width - kIconSide - 8);
    // The two lines stand at fixed offsets, the name from 8 to 28 and the size from 32 to 48, so
    // the frame must be at least 48 high to hold them. Only the icon follows the height.
    nameLabel_->setFrame({textX, frame.origin.y + 8, textWidth, 20});
    sizeLabel_->setFrame({textX, frame.origin.y + 32, textWidth, 16});
}

void ChatKitNotificationContentView::initSessionMessageContentView() {
    label_ = contentLabel(12);
    label_->setTextColor(ui::Color::grayColor());
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setNumberOfLines(0);
    addSubview(label_);
}

void ChatKitNotificationContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    ChatKitMessageContentView::refresh(model);
    // The text is worked out from the whole message, not from one kind of object, so there is no
    // cast and no null case here.
    label_->setText(ChatKitUtil::messageTipContent(*model->message));
}

// Null for any state and direction, since this kind has no bubble to draw.
ui::ImagePtr ChatKitNotificationContentView::chatBubbleImageForState(unsigned state, bool outgoing) {
    (void)state;
    (void)outgoing;
    return nullptr;
}

void ChatKitNotificationContentView::layoutSubviews() {
    ChatKitMessageContentView::layoutSubviews();
    // The whole bounds, where the other views here keep to contentFrame().
    label_->setFrame(bounds());
}

// The names are plain strings that the compiler does not check against the classes, so renaming a
// class means changing its entry too. The factories capture nothing and can be kept after this
// call; each run of one makes a new view.
void registerKitContentViews(const std::function<void(const std::string& className,
                                                      ChatKitMessageContentView::Factory factory)>& add) {
    add("ChatKitTextContentView", [] { return ui::make<ChatKitTextContentView>(); });
    add("ChatKitImageContentView", [] { return ui::make<ChatKitImageContentView>(); });
    add("ChatKitAudioContentView", [] { return ui::make<ChatKitAudioContentView>(); });
    add("ChatKitVideoContentView", [] { return ui::make<ChatKitVideoContentView>(); });
    add("ChatKitLocationContentView", [] { return ui::make<ChatKitLocationContentView>(); });
    add("ChatKitFileContentView", [] { return ui::make<ChatKitFileContentView>(); });
    add("ChatKitNotificationContentView", [] { return ui::make<ChatKitNotificationContentView>(); });
}

}  // namespace parlivo
