/*
 * Plays a video message's file over the whole screen, fetching it to the object's path first when
 * nothing exists there. Both routes out of viewDidLoad end in startPlay, which makes the player
 * and listens to its notifications. From then on the bars follow the player's state: a tap only
 * plays or pauses, and the state change that results hides or shows them. The bars belong to a
 * navigation stack that outlives this screen, so leavingStack_ holds on to that stack until the
 * screen is off it and the bars can be given back.
 */
#include "messaging/viewers/KOVAVideoViewController.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "messaging/navigation/KOVANavigationHandler.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImMessageObject.h"
#include "platform/im/ImResourceService.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace {

constexpr double kVideoToastSeconds = 2.0;
constexpr int kStatusBarFade = 1;
// Keeps the player's view and the tap view over it as large as the screen when its bounds change.
constexpr unsigned kFillsSuperview = ui::FlexibleWidth | ui::FlexibleHeight;

}  // namespace

std::shared_ptr<KOVAVideoViewController> KOVAVideoViewController::initWithVideoObject(
    std::shared_ptr<ImVideoObject> videoObject) {
    auto screen = std::make_shared<KOVAVideoViewController>();
    screen->videoObject_ = std::move(videoObject);
    return screen;
}

KOVAVideoViewController::~KOVAVideoViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The download is cancelled by its destination path, the same one startDownload passes. An
    // object made without initWithVideoObject has no video object, hence the check.
    if (videoObject_) {
        ImClient::instance()->resourceService()->cancelTask(videoObject_->path);
    }
}

void KOVAVideoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("视频短片");
    setEdgesForExtendedLayout(ui::RectEdgeAll);
    // Needs the video object to be set, as do both branches. With a local file the player is
    // already made when viewWillAppear runs.
    if (std::filesystem::exists(videoObject_->path)) {
        startPlay();
    } else {
        startDownload();
    }
}

// The HUD goes with the screen: leaving it gives the download up.
void KOVAVideoViewController::startDownload() {
    // The download writes to the very path that startPlay opens, so its completion joins the route
    // of a file already present.
    requests().call(
        &ImResourceService::download, ImClient::instance()->resourceService(), videoObject_->url,
        videoObject_->path, kHudProgress,
        whenDone([this] { startPlay(); }).withHud().hudGoesWithScreen().toastOnError("下载失败，请检查网络"));
}

void KOVAVideoViewController::startPlay() {
    moviePlayer_ = VideoPlayer::playerWithURL("file://" + videoObject_->path);
    moviePlayer_->setControlStyle(VideoControlStyle::None);
    moviePlayer_->setScalingMode(VideoScalingMode::AspectFill);
    moviePlayer_->setFullscreen(true);
    const auto& playerView = moviePlayer_->view();
    playerView->setFrame(view()->bounds());
    playerView->setAutoresizingMask(kFillsSuperview);
    view()->addSubview(playerView);
    moviePlayer_->play();
    // The observers are tied to this player, so moviePlayer_ has to be assigned before this call.
    observePlayer();

    // The player takes no touches of its own: a clear view over it does.
    auto tapView = ui::make<ui::View>(playerView->bounds());
    tapView->setBackgroundColor(ui::Color::clearColor());
    tapView->setAutoresizingMask(kFillsSuperview);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) { onTap(); });
    tapView->addGestureRecognizer(tap);
    // Added after the player's view so that it lies on top; the other way round the player's view
    // would cover it.
    view()->addSubview(tapView);
}

void KOVAVideoViewController::observePlayer() {
    auto& center = NotificationCenter::defaultCenter();
    // Passing the player as the sender keeps notifications of other players from moving this
    // screen's bars.
    center.addObserver(weak_from_this(), kVideoPlayerPlaybackDidFinishNotification, moviePlayer_.get(),
                       [this](const Notification& notification) { playbackFinished(notification); });
    center.addObserver(weak_from_this(), kVideoPlayerPlaybackStateDidChangeNotification, moviePlayer_.get(),
                       [this](const Notification&) { playbackStateChanged(); });
}

void KOVAVideoViewController::onTap() {
    // Stopped is handled like Paused, so a tap after the end starts the video again. The bars are
    // left to playbackStateChanged.
    switch (moviePlayer_->playbackState()) {
        case VideoPlaybackState::Stopped:
        case VideoPlaybackState::Paused:
        case VideoPlaybackState::Interrupted:
            moviePlayer_->play();
            break;
        case VideoPlaybackState::Playing:
            moviePlayer_->pause();
            break;
    }
}

void KOVAVideoViewController::playbackStateChanged() {
    topStatusUIHidden(moviePlayer_->playbackState() == VideoPlaybackState::Playing);
}

void KOVAVideoViewController::playbackFinished(const Notification& notification) {
    // The bars come back before the reason is looked at, so a failed playback leaves the way out
    // visible too.
    topStatusUIHidden(false);
    if (NSDictionaryKOVAJson::jsonInteger(notification.userInfo, kVideoPlayerFinishReasonKey) ==
        VideoFinishReasonPlaybackError) {
        const auto error = NSDictionaryKOVAJson::jsonString(notification.userInfo, kVideoPlayerErrorKey);
        // The error text is optional; without it the toast shows just its fixed beginning.
        requests().toast("播放失败: " + error.value_or(""), ToastPlace::Centre, kVideoToastSeconds);
    }
}

void KOVAVideoViewController::topStatusUIHidden(bool isHidden) {
    setBarsHidden(isHidden, navigationController());
}

// The stack is a parameter because showBarsOnceOffTheStack must reach one this screen has already
// left, when navigationController() no longer gives it. The status bar belongs to the application
// and changes even when the stack is null.
void KOVAVideoViewController::setBarsHidden(bool isHidden,
                                            const std::shared_ptr<ui::NavigationController>& navigation) {
    ui::Application::sharedApplication().setStatusBarHidden_withAnimation(isHidden, kStatusBarFade);
    if (navigation) {
        navigation->setNavigationBarHidden_animated(isHidden, true);
        // With the bars hidden an edge pan would pop a screen the user cannot see the way out of.
        if (const auto handler =
                std::dynamic_pointer_cast<KOVANavigationHandler>(navigation->delegate().lock())) {
            handler->recognizer()->setEnabled(!isHidden);
        }
    }
}

void KOVAVideoViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // While the file is still downloading there is no player, so the bars stay visible. On a
    // return to the screen they are matched to the player again.
    topStatusUIHidden(moviePlayer_ && moviePlayer_->isPlaying());
}

void KOVAVideoViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Remembered while the screen can still name its stack; after a pop it can't.
    leavingStack_ = navigationController();
    // First of two checks. It finds the screen gone if the pop has already taken it off the stack;
    // otherwise viewDidDisappear checks again.
    showBarsOnceOffTheStack();
}

void KOVAVideoViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    if (moviePlayer_) {
        // The player is stopped but not released, so a screen that was only covered can play again
        // on a tap.
        moviePlayer_->stop();
    }
    showBarsOnceOffTheStack();
}

void KOVAVideoViewController::showBarsOnceOffTheStack() {
    const auto stack = leavingStack_.lock();
    // Empty when the first check has already restored the bars, or when the screen had no stack.
    if (!stack) {
        return;
    }
    const auto& screens = stack->viewControllers();
    // A screen pushed on top leaves this one in the list, so the bars are then left as they are.
    // After a pop it is missing and they are shown.
    if (std::none_of(screens.begin(), screens.end(),
                     [this](const auto& screen) { return screen.get() == this; })) {
        // Clearing it makes the restoration happen once: the check in viewDidDisappear then
        // returns early.
        leavingStack_.reset();
        setBarsHidden(false, stack);
    }
}

}  // namespace parlivo
