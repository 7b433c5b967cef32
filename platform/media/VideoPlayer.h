#pragma once

#include <memory>
#include <string>

#include "platform/core/CallLog.h"

namespace parlivo {

// The platform's player of one video, opened on a file address. Nothing is shown or decoded:
// it keeps whether it was asked to play. Main thread only.
class VideoPlayer {
  public:
    static std::shared_ptr<VideoPlayer> playerWithURL(const std::string& url);

    const std::string& url() const { return url_; }
    void play();
    void pause();
    bool isPlaying() const { return playing_; }

    // Every player's calls, in order.
    static CallLog& callLog();

  private:
    explicit VideoPlayer(std::string url) : url_(std::move(url)) {}

    const std::string url_;
    bool playing_ = false;
};

}  // namespace parlivo
