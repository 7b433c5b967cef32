#pragma once

#include <memory>
#include <string>

#include "platform/media/AudioPlayer.h"

namespace parlivo {

// The one short-sound player of the application (click-read sentences, word recordings): a new
// sound stops the one before. A sound that played to its end stays loaded, so `play` plays it
// again; `stop` unloads it.
class PlayerUtil : public AudioPlayerDelegate, public std::enable_shared_from_this<PlayerUtil> {
  public:
    static std::shared_ptr<PlayerUtil> sharedPlayer();

    const std::shared_ptr<AudioPlayer>& avPlayer() const { return avPlayer_; }
    // Loads the file without playing it; a file that cannot be opened leaves nothing loaded.
    void setPlayPath(const std::string& path);
    void play();
    void pause();
    void stop();
    void audioPlayerDidFinishPlaying_successfully(AudioPlayer& player, bool flag) override;

  private:
    PlayerUtil() = default;
    std::shared_ptr<AudioPlayer> avPlayer_;
};

}  // namespace parlivo
