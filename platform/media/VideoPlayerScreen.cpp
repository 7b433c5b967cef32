/*
 * Builds the screen's button when the view loads and routes a tap on it to done(), which pauses
 * the player before dismissing. The log is shared by all screens.
 */
#include "platform/media/VideoPlayerScreen.h"

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace parlivo {

CallLog& VideoPlayerScreen::callLog() {
    static CallLog log("VideoPlayerScreen");
    return log;
}

void VideoPlayerScreen::setPlayer(std::shared_ptr<VideoPlayer> player) {
    // A null player is allowed and logged as an empty address. The address is read before the
    // pointer is moved away.
    callLog().record("setPlayer", {player ? player->url() : ""});
    player_ = std::move(player);
}

void VideoPlayerScreen::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::blackColor());
    // Until this point doneButton() returns null.
    doneButton_ = ui::Button::buttonWithType(ui::Button::Type::System);
    doneButton_->setFrame({10, 20, 60, 40});
    doneButton_->setTitle_forState("完成", ui::ControlStateNormal);
    doneButton_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { done(); });
    view()->addSubview(doneButton_);
}

void VideoPlayerScreen::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    callLog().record("viewDidAppear", {animated ? "animated" : "unanimated"});
}

void VideoPlayerScreen::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    callLog().record("viewWillDisappear", {animated ? "animated" : "unanimated"});
}

void VideoPlayerScreen::done() {
    // The pause belongs to the button alone: viewWillDisappear does not touch player_, so a
    // dismissal begun elsewhere leaves playback as it was.
    if (player_) {
        player_->pause();
    }
    dismissViewControllerAnimated_completion(true);
}

}  // namespace parlivo
