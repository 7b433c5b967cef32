#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "messaging/session/KOVATimerHolder.h"
#include "platform/im/ImNetCallService.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// Who calls whom, and how.
struct KOVANetChatCallInfo {
    std::string caller;
    std::string callee;
    std::uint64_t callID = 0;
    int callType = ImNetCallTypeAudio;
    int cameraType = 0;
};

// The base of the call screens. Made as the callee of a call, it routes the sound to the
// loudspeaker and hears the call service until it is destroyed.
class KOVANetChatViewController : public ui::ViewController, public ImNetCallObserver {
  public:
    ~KOVANetChatViewController() override;

    // A call screen in the caller's role: the callee given, the signed-in account calling.
    template <class Screen>
    static std::shared_ptr<Screen> initWithCallee(const std::string& callee) {
        auto screen = std::make_shared<Screen>();
        screen->setUpCall(screen);
        screen->callInfo_->callee = callee;
        screen->callInfo_->caller = screen->currentAccount();
        return screen;
    }
    // A call screen in the callee's role for the caller's call.
    template <class Screen>
    static std::shared_ptr<Screen> initWithCaller_callId(const std::string& caller, std::uint64_t callID) {
        auto screen = std::make_shared<Screen>();
        screen->setUpCall(screen);
        screen->callInfo_->caller = caller;
        screen->callInfo_->callee = screen->currentAccount();
        screen->callInfo_->callID = callID;
        static_cast<KOVANetChatViewController&>(*screen).didSetUpCallee();
        return screen;
    }

    const std::shared_ptr<KOVANetChatCallInfo>& callInfo() const { return callInfo_; }
    // A call is not left by a swipe from the edge.
    bool forbidInteractivePop() const override { return true; }

  protected:
    // What a kind of call screen sets once it is the callee.
    virtual void didSetUpCallee() {}

  private:
    // Once per screen: loudspeaker on, the call information and its timers, the call observer.
    void setUpCall(const std::shared_ptr<KOVANetChatViewController>& self);
    std::string currentAccount() const;

    std::shared_ptr<KOVANetChatCallInfo> callInfo_;
    std::shared_ptr<KOVATimerHolder> timer_;
    std::shared_ptr<KOVATimerHolder> calleeResponseTimer_;
    std::weak_ptr<ImNetCallService> callService_;
};

class KOVAAudioChatViewController : public KOVANetChatViewController {
  protected:
    void didSetUpCallee() override;
};

class KOVAVideoChatViewController : public KOVANetChatViewController {
  protected:
    void didSetUpCallee() override;
};

}  // namespace parlivo
