/*
 * Tracks the playback state of one URL and turns its changes into notifications. Commands and
 * outside events both go through changeState, which stays silent when nothing changes; the two
 * ways of finishing also call finish, which adds the reason. Both hand over to postLater, so
 * observers run after the call that caused the event.
 */
#include "platform/media/VideoPlayer.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace parlivo {

CallLog& VideoPlayer::callLog() {
    static CallLog log("VideoPlayer");
    return log;
}

VideoPlayer::VideoPlayer(std::string url) : url_(std::move(url)), view_(ui::make<ui::View>()) {
    view_->setBackgroundColor(ui::Color::blackColor());
}

std::shared_ptr<VideoPlayer> VideoPlayer::playerWithURL(const std::string& url) {
    callLog().record("playerWithURL", {url});
    // The object must be owned by a shared_ptr, because postLater relies on weak_from_this.
    return std::shared_ptr<VideoPlayer>(new VideoPlayer(url));
}

void VideoPlayer::play() {
    callLog().record("play", {url_});
    changeState(VideoPlaybackState::Playing);
}

void VideoPlayer::pause() {
    callLog().record("pause", {url_});
    // A stopped player stays stopped here; without the test it would turn into a paused one.
    if (state_ == VideoPlaybackState::Playing || state_ == VideoPlaybackState::Interrupted) {
        changeState(VideoPlaybackState::Paused);
    }
}

void VideoPlayer::stop() {
    callLog().record("stop", {url_});
    changeState(VideoPlaybackState::Stopped);
}

void VideoPlayer::interrupt() {
    if (state_ == VideoPlaybackState::Playing) {
        changeState(VideoPlaybackState::Interrupted);
    }
}

void VideoPlayer::playToEnd() {
    // The state changes first, so its notification is posted ahead of the finish. If the player
    // was already stopped, only the finish is posted.
    changeState(VideoPlaybackState::Stopped);
    finish(VideoFinishReasonPlaybackEnded, {});
}

void VideoPlayer::failPlayback(const std::string& description) {
    changeState(VideoPlaybackState::Stopped);
    finish(VideoFinishReasonPlaybackError, description);
}

void VideoPlayer::changeState(VideoPlaybackState state) {
    if (state_ == state) {
        return;
    }
    state_ = state;
    // The notification carries no state. An observer that asks for playbackState() gets the state
    // at delivery: after play() and pause() in one turn, both notifications find it Paused.
    postLater(kVideoPlayerPlaybackStateDidChangeNotification, Value::object());
}

void VideoPlayer::finish(VideoFinishReason reason, const std::string& error) {
    Value userInfo = Value::object();
    userInfo[kVideoPlayerFinishReasonKey] = static_cast<int>(reason);
    if (reason == VideoFinishReasonPlaybackError) {
        userInfo[kVideoPlayerErrorKey] = error;
    }
    postLater(kVideoPlayerPlaybackDidFinishNotification, userInfo);
}

void VideoPlayer::postLater(const char* name, const Value& userInfo) {
    // The task holds a plain this, with a weak reference passed alongside, so waiting
    // notifications do not own the player. The name is kept as a pointer and must outlive the
    // task, as the constants do.
    asyncOnMain(weak_from_this(), [this, name, userInfo] {
        NotificationCenter::defaultCenter().post(name, {}, userInfo, this);
    });
}

}  // namespace parlivo
