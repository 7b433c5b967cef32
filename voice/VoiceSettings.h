#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "voice/ModelVoiceSettings.h"
#include "voice/result/EvalResult.h"

namespace parlivo {

class AudioPlayer;

// The one shared state of voice evaluation, kept for the whole run. Main thread only.
class VoiceSettings {
  public:
    // The user-defaults key of the settings.
    static constexpr const char* kUserDefaultsKey = "VoiceSettings";

    static std::shared_ptr<VoiceSettings> sharedSettings();

    // The user's settings, read from the user defaults on first access; on the very first
    // run the initial ones (word colours and automatic recording on, both delays 0.5 s) are
    // stored first. Every reader sees a change at once; save() stores it for the next run.
    ModelVoiceSettings& settings();
    void save();

    // The titles of the voice modes of the page menu opened last, in menu order ("跟读", "自读",
    // "对话", "背课文"); empty when that menu had none.
    const std::vector<std::string>& actions() const { return actions_; }
    void setActions(std::vector<std::string> actions) { actions_ = std::move(actions); }

    // The last result of each sentence row, under the row index as decimal text.
    std::map<std::string, std::shared_ptr<EvalResult>>& scoreAttributes() { return scoreAttributes_; }

    // The one player of reference audio and the one that replays recordings, shared by all rows.
    const std::shared_ptr<AudioPlayer>& audioPlayer() const { return audioPlayer_; }
    void setAudioPlayer(std::shared_ptr<AudioPlayer> player) { audioPlayer_ = std::move(player); }
    const std::shared_ptr<AudioPlayer>& scoreAudioPlayer() const { return scoreAudioPlayer_; }
    void setScoreAudioPlayer(std::shared_ptr<AudioPlayer> player) { scoreAudioPlayer_ = std::move(player); }

    // The voice screen's automatic flow runs.
    bool isInAction() const { return isInAction_; }
    void setIsInAction(bool inAction) { isInAction_ = inAction; }

  private:
    std::optional<ModelVoiceSettings> settings_;
    std::vector<std::string> actions_;
    std::map<std::string, std::shared_ptr<EvalResult>> scoreAttributes_;
    std::shared_ptr<AudioPlayer> audioPlayer_;
    std::shared_ptr<AudioPlayer> scoreAudioPlayer_;
    bool isInAction_ = false;
};

}  // namespace parlivo
