#pragma once

#include <memory>
#include <string>
#include <vector>

namespace parlivo {

// The one shared state of voice evaluation, kept for the whole run. Main thread only.
class VoiceSettings {
  public:
    static std::shared_ptr<VoiceSettings> sharedSettings();

    // The titles of the voice modes of the page menu opened last, in menu order ("跟读", "自读",
    // "对话", "背课文"); empty when that menu had none.
    const std::vector<std::string>& actions() const { return actions_; }
    void setActions(std::vector<std::string> actions) { actions_ = std::move(actions); }

  private:
    std::vector<std::string> actions_;
};

}  // namespace parlivo
