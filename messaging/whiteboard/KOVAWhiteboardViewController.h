#pragma once

#include <memory>
#include <optional>
#include <string>

#include "messaging/session/KOVATimerHolder.h"
#include "platform/im/ImRtsService.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// The shared whiteboard of a real-time session with one peer. Without a session id the screen
// is the caller. Destroying it ends the session while `needTerminateRTS` is set.
class KOVAWhiteboardViewController : public ui::ViewController {
  public:
    // `types` is the set of services asked for (ImRtsServiceType bits).
    static std::shared_ptr<KOVAWhiteboardViewController> initWithSessionID_peerID_types_info(
        std::optional<std::string> sessionID, std::string peerID, int types, std::string info);
    ~KOVAWhiteboardViewController() override;

    const std::optional<std::string>& sessionID() const { return sessionID_; }
    const std::string& peerID() const { return peerID_; }
    int types() const { return types_; }
    const std::string& info() const { return info_; }
    bool isCaller() const { return !sessionID_; }
    bool isMute() const { return isMute_; }
    bool useSpeaker() const { return useSpeaker_; }
    bool needTerminateRTS() const { return needTerminateRTS_; }
    void setNeedTerminateRTS(bool need) { needTerminateRTS_ = need; }

  private:
    std::optional<std::string> sessionID_;
    std::string peerID_;
    int types_ = 0;
    std::string info_;
    bool isMute_ = true;
    bool useSpeaker_ = true;
    std::shared_ptr<KOVATimerHolder> sendCmdsTimer_ = std::make_shared<KOVATimerHolder>();
    bool needTerminateRTS_ = true;
};

}  // namespace parlivo
