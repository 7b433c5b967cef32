#pragma once

#include <memory>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/core/ValueFwd.h"

namespace parlivo {

namespace ui {
class View;
}

// Where a player's playback stands.
enum class VideoPlaybackState { Stopped, Playing, Paused, Interrupted };

// Why playback finished: the "reason" entry of a finish notification.
enum VideoFinishReason : int {
    VideoFinishReasonPlaybackEnded = 0,
    VideoFinishReasonPlaybackError = 1,
};

enum class VideoControlStyle { Default, None };
enum class VideoScalingMode { AspectFit, AspectFill };

// Posted on the main loop, the player as sender, after its playback state changed.
inline constexpr const char* kVideoPlayerPlaybackStateDidChangeNotification =
    "VideoPlayerPlaybackStateDidChangeNotification";
// Posted on the main loop, the player as sender, when playback finished. User information:
// kVideoPlayerFinishReasonKey (a VideoFinishReason) and, for a playback error,
// kVideoPlayerErrorKey (the error's description).
inline constexpr const char* kVideoPlayerPlaybackDidFinishNotification =
    "VideoPlayerPlaybackDidFinishNotification";
inline constexpr const char* kVideoPlayerFinishReasonKey = "reason";
inline constexpr const char* kVideoPlayerErrorKey = "error";

// The platform's player of one video, opened on a file address, with the view it shows the
// picture in. Nothing is decoded or shown: it keeps its playback state, and tells of each
// change (and of the end of playback) by notification on the next turn of the main loop, as
// the platform's player did, so the one who started it can observe it afterwards. The end of
// the film and a failure are events that tests and the device cause. Main thread only.
class VideoPlayer : public std::enable_shared_from_this<VideoPlayer> {
  public:
    static std::shared_ptr<VideoPlayer> playerWithURL(const std::string& url);

    const std::string& url() const { return url_; }
    // A black view; whoever shows the player places it.
    const std::shared_ptr<ui::View>& view() const { return view_; }

    void play();
    // Only a playing or interrupted player pauses.
    void pause();
    void stop();
    VideoPlaybackState playbackState() const { return state_; }
    bool isPlaying() const { return state_ == VideoPlaybackState::Playing; }

    VideoControlStyle controlStyle() const { return controlStyle_; }
    void setControlStyle(VideoControlStyle style) { controlStyle_ = style; }
    VideoScalingMode scalingMode() const { return scalingMode_; }
    void setScalingMode(VideoScalingMode mode) { scalingMode_ = mode; }
    bool isFullscreen() const { return fullscreen_; }
    void setFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }

    // ---- Events of the outside world -----------------------------------------------------
    // Something else took the device over (a call): a playing player is interrupted.
    void interrupt();
    // The film has played to its end: stopped, finished with VideoFinishReasonPlaybackEnded.
    void playToEnd();
    // The film cannot be played on: stopped, finished with VideoFinishReasonPlaybackError and
    // the description as the error.
    void failPlayback(const std::string& description);

    // Every player's calls, in order.
    static CallLog& callLog();

  private:
    explicit VideoPlayer(std::string url);
    void changeState(VideoPlaybackState state);
    void finish(VideoFinishReason reason, const std::string& error);
    void postLater(const char* name, const Value& userInfo);

    const std::string url_;
    std::shared_ptr<ui::View> view_;
    VideoPlaybackState state_ = VideoPlaybackState::Stopped;
    VideoControlStyle controlStyle_ = VideoControlStyle::Default;
    VideoScalingMode scalingMode_ = VideoScalingMode::AspectFit;
    bool fullscreen_ = false;
};

}  // namespace parlivo
