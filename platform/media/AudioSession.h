#pragma once

#include <mutex>

#include "platform/core/CallLog.h"

namespace parlivo {

// The application's audio session: what its sound is for and whether it is active. Nothing on
// this machine competes for the audio, so both calls always succeed.
class AudioSession {
  public:
    enum class Category { Ambient, SoloAmbient, Playback, Record, PlayAndRecord };

    static AudioSession& sharedInstance();

    void setCategory(Category category);
    Category category() const;
    void setActive(bool active);
    bool isActive() const;

    const CallLog& callLog() const { return callLog_; }

  private:
    AudioSession() = default;

    mutable std::mutex mutex_;
    Category category_ = Category::SoloAmbient;
    bool active_ = false;
    CallLog callLog_{"AudioSession"};
};

}  // namespace parlivo
