#pragma once

#include <memory>

#include "platform/im/ImChatObserver.h"
#include "platform/im/ImNetCallService.h"
#include "platform/im/ImRtsService.h"
#include "platform/im/ImSystemNotificationObserver.h"

namespace parlivo {

class ImChatService;
class ImSystemNotificationService;

// Posted (no object) when a counted custom notification arrived; the badges read the store's
// unread count again.
inline constexpr const char* kKOVACustomNotificationCountChanged = "KOVACustomNotificationCountChanged";

// Hears the messaging client's incoming events for the whole application: text notices from
// other users are stored and counted; what it would show goes to the messaging tab controller,
// which this application never makes its root, so nothing is shown.
class KOVANotificationCenter : public ImSystemNotificationObserver,
                               public ImNetCallObserver,
                               public ImRtsObserver,
                               public ImChatObserver,
                               public std::enable_shared_from_this<KOVANotificationCenter> {
  public:
    // Made on first use, registered with the client's services then.
    static std::shared_ptr<KOVANotificationCenter> sharedCenter();
    ~KOVANotificationCenter() override;

    // Writes "Notification Center Setup" to the log.
    void start();

    // A notice ({"id": 2, "content": …}) is kept unless it was for online users only, and
    // "KOVACustomNotificationCountChanged" is posted when it counts; anything else is ignored.
    void onReceiveCustomSystemNotification(const ImCustomSystemNotification& notification) override;
    // An incoming call: the busy signal when a call or whiteboard is up; else a call screen
    // for it, pushed onto the tab controller's selected stack (none here: it goes at once).
    void onReceive(std::uint64_t callID, const std::string& caller, int type,
                   const std::string& extendMessage) override;
    // A whiteboard request, answered 0.5 s later: refused when busy; else a whiteboard screen
    // presented by the tab controller (none here: it goes at once and ends the session).
    void onRtsRequest(const std::string& sessionID, const std::string& caller, int services,
                      const std::string& info) override;
    // Whether a call screen tops the tab controller's selected stack or it presents a
    // whiteboard; NO without a tab controller.
    bool shouldResponseBusy() const;
    // Received messages make no sound or vibration in this application.
    void onRecvMessages(const std::vector<std::shared_ptr<ImMessage>>& messages) override;

  private:
    KOVANotificationCenter() = default;
    void registerObservers(const std::shared_ptr<KOVANotificationCenter>& self);

    std::weak_ptr<ImSystemNotificationService> systemNotificationService_;
    std::weak_ptr<ImNetCallService> netCallService_;
    std::weak_ptr<ImRtsService> rtsService_;
    std::weak_ptr<ImChatService> chatService_;
};

}  // namespace parlivo
