#include "messaging/calls/KOVANetChatViewController.h"

#include "platform/im/ImClient.h"

namespace parlivo {

void KOVANetChatViewController::setUpCall(const std::shared_ptr<KOVANetChatViewController>& self) {
    if (callInfo_) {
        return;
    }
    const auto client = ImClient::instance();
    client->mediaService()->switchAudioOutputDevice(ImAudioOutputDeviceSpeaker);
    callInfo_ = std::make_shared<KOVANetChatCallInfo>();
    timer_ = std::make_shared<KOVATimerHolder>();
    calleeResponseTimer_ = std::make_shared<KOVATimerHolder>();
    callService_ = client->netCallService();
    client->netCallService()->addObserver(std::static_pointer_cast<ImNetCallObserver>(self));
}

KOVANetChatViewController::~KOVANetChatViewController() {
    if (const auto service = callService_.lock()) {
        service->removeObserver(this);
    }
}

std::string KOVANetChatViewController::currentAccount() const {
    return ImClient::instance()->loginService()->currentAccount();
}

void KOVAAudioChatViewController::didSetUpCallee() {
    callInfo()->callType = ImNetCallTypeAudio;
}

void KOVAVideoChatViewController::didSetUpCallee() {
    callInfo()->callType = ImNetCallTypeVideo;
    callInfo()->cameraType = 0;
}

}  // namespace parlivo
