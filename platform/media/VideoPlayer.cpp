#include "platform/media/VideoPlayer.h"

namespace parlivo {

CallLog& VideoPlayer::callLog() {
    static CallLog log("VideoPlayer");
    return log;
}

std::shared_ptr<VideoPlayer> VideoPlayer::playerWithURL(const std::string& url) {
    callLog().record("playerWithURL", {url});
    return std::shared_ptr<VideoPlayer>(new VideoPlayer(url));
}

void VideoPlayer::play() {
    callLog().record("play", {url_});
    playing_ = true;
}

void VideoPlayer::pause() {
    callLog().record("pause", {url_});
    playing_ = false;
}

}  // namespace parlivo
