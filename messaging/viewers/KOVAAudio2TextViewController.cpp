/*
 * Shows a dark overlay that converts a voice message to text and displays the answer. Loading the
 * view builds the controls and starts the conversion; success and failure then meet in one method,
 * which either fills the text view and marks the message as played, or puts an error tip in its
 * place. The overlay closes in two ways: touching it runs the completion handler, while the cancel
 * button closes it without.
 */
#include "messaging/viewers/KOVAAudio2TextViewController.h"

#include <spdlog/spdlog.h>

#include "messaging/views/UIViewKOVA.h"
#include "platform/core/Localization.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImMessage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"

namespace parlivo {

namespace {

constexpr double kAudio2TextToastSeconds = 2.0;
// The layout: the text near the top, the cancel button near the bottom, the tip a third down.
constexpr double kAudio2TextMargin = 15;
constexpr double kAudio2TextTop = 40;
constexpr double kCancelButtonWidth = 100;
constexpr double kCancelButtonHeight = 40;
constexpr double kCancelButtonBottomGap = 60;
constexpr double kErrorTipTopShare = 0.33;

ImAudioToTextOption optionOf(const ImMessage* message) {
    // A missing message and one whose content is not audio both end in an empty option, so the
    // constructor accepts either.
    const auto audio = message ? std::dynamic_pointer_cast<ImAudioObject>(message->messageObject) : nullptr;
    if (!audio) {
        return {};
    }
    return {audio->url, audio->path};
}

// The tip is returned without a parent; it joins the view only if the conversion fails.
std::shared_ptr<ui::View> makeErrorTipView() {
    auto tip = ui::View::create({0, 0, 200, 60});
    tip->setAccessibilityIdentifier("errorTipView");
    auto label = ui::Label::create(tip->bounds());
    label->setText("转换失败");
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    tip->addSubview(label);
    return tip;
}

}  // namespace

// `option_` is built from `message_` because the parameter has been moved from. Members are
// initialised in declaration order, so `message_` must be declared before `option_`.
KOVAAudio2TextViewController::KOVAAudio2TextViewController(std::shared_ptr<ImMessage> message)
    : message_(std::move(message)), option_(optionOf(message_.get())) {}

void KOVAAudio2TextViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto root = view();
    root->setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.7));
    const double width = UIViewKOVA::width(*root);

    textView_ = ui::TextView::create(
        {kAudio2TextMargin, kAudio2TextTop, width - 2 * kAudio2TextMargin, kCancelButtonHeight});
    textView_->setBackgroundColor(ui::Color::clearColor());
    textView_->setTextColor(ui::Color::whiteColor());
    textView_->setFont(ui::Font::systemFontOfSize(18));
    root->addSubview(textView_);

    // Centred across and measured up from the bottom: in a view of 390 by 844 the button starts at
    // x 145 and y 744.
    cancelBtn_ = ui::Button::create({(width - kCancelButtonWidth) / 2,
                                     UIViewKOVA::height(*root) - kCancelButtonBottomGap - kCancelButtonHeight,
                                     kCancelButtonWidth, kCancelButtonHeight});
    cancelBtn_->setTitle_forState("取消", ui::ControlStateNormal);
    cancelBtn_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { cancelTrans(); });
    root->addSubview(cancelBtn_);

    // Made now, though not yet shown, because viewDidLayoutSubviews uses it on each layout pass,
    // whatever the conversion's outcome.
    errorTipView_ = makeErrorTipView();

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) { hide(); });
    // A tap on the text closes the overlay just as touchesBegan_withEvent does, completion handler
    // included.
    textView_->addGestureRecognizer(tap);
    // The HUD goes with the conversion's answer, or with the overlay when the user closes it first.
    requests().call(
        &ImMediaService::transAudioToText, ImClient::instance()->mediaService(), option_,
        whenDone([this](const std::string& text) { conversionEnded(std::nullopt, text); })
            .withHud("正在转换")
            .hudGoesWithScreen()
            .onError([this](const ImError& error) { conversionEnded(error, {}); })
            .toastOnError(localizedString("转换失败"), ToastPlace::Centre, kAudio2TextToastSeconds));
    textView_->setEditable(false);
}

void KOVAAudio2TextViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto frame = view()->frame();
    // Places the tip even while it has no parent, so it is in position when it is added. A height
    // of 844 puts its top at about 278.5.
    UIViewKOVA::setTop(*errorTipView_, frame.size.height * kErrorTipTopShare);
    UIViewKOVA::setCenterX(*errorTipView_, frame.size.width / 2);
}

void KOVAAudio2TextViewController::touchesBegan_withEvent(const ui::Touch& touch) {
    ui::ViewController::touchesBegan_withEvent(touch);
    hide();
}

void KOVAAudio2TextViewController::conversionEnded(const std::optional<ImError>& error,
                                                   const std::string& text) {
    // Once an answer has come, there is nothing left to cancel.
    cancelBtn_->setHidden(true);
    show_text(error, text);
    if (error) {
        spdlog::error("audio 2 text error, {} {}", error->code, error->message);
        // The text view's tap recogniser leaves with it, so from here the overlay closes through
        // touchesBegan_withEvent.
        textView_->removeFromSuperview();
        view()->addSubview(errorTipView_);
        // Returning here leaves the message's played state untouched after a failure.
        return;
    }
    markPlayed();
}

void KOVAAudio2TextViewController::markPlayed() {
    if (!message_) {
        return;
    }
    // The flag is set first so that the update carries it.
    message_->isPlayed = true;
    ImClient::instance()->conversationService()->updateMessage(message_, message_->session);
}

void KOVAAudio2TextViewController::show_text(const std::optional<ImError>& error, const std::string& text) {
    if (error) {
        return;
    }
    textView_->setText(text);
    // Must precede the comparison below, which needs the height the new text takes up.
    textView_->sizeToFit();
    const auto& root = *view();
    const bool taller = UIViewKOVA::bottom(*textView_) > UIViewKOVA::bottom(root);
    if (taller) {
        // Cuts the text view off at the root's lower edge and lets it scroll. With a root of
        // height 844 at 0 and the text at 40, a text 1000 high is cut to 804; a shorter one keeps
        // its fitted height and does not scroll.
        UIViewKOVA::setHeight(*textView_, UIViewKOVA::height(root) - UIViewKOVA::top(*textView_));
    }
    textView_->setScrollEnabled(taller);
}

void KOVAAudio2TextViewController::hide() {
    // The handler is copied into the closure, so running it after the dismissal does not depend on
    // this controller still existing.
    dismissViewControllerAnimated_completion(false, [handler = completeHandler] {
        if (handler) {
            handler();
        }
    });
}

void KOVAAudio2TextViewController::cancelTrans() {
    // Unlike hide(), this leaves completeHandler uncalled.
    dismissViewControllerAnimated_completion(false);
}

}  // namespace parlivo
