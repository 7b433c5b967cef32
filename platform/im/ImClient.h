#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/core/Data.h"
#include "platform/im/ImChatService.h"
#include "platform/im/ImChatroomService.h"
#include "platform/im/ImClientNotices.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImLoginObserver.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImMediaService.h"
#include "platform/im/ImNetCallService.h"
#include "platform/im/ImPushService.h"
#include "platform/im/ImResourceService.h"
#include "platform/im/ImRtsService.h"
#include "platform/im/ImServiceDoor.h"
#include "platform/im/ImServiceRequests.h"
#include "platform/im/ImServiceStore.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"

namespace parlivo {

class ImClientStore;
class ImLocalService;

// The messaging client of one device. Every client of the process talks to the one local
// messaging service (ImLocalService::shared()), so a test can sign the same account in on two
// clients, or let two accounts talk. Each client keeps its messages and recent conversations
// in a store of its own under Library/ImClient/. Its services ask the service through their
// doors (ImServiceRequests); what the service tells the device (ImClientNotices) the client
// hands to the service it concerns, which keeps it in this device's store and tells its
// observers.
class ImClient : public std::enable_shared_from_this<ImClient>, private ImClientNotices {
  public:
    // The device's own client (a mobile client, store "device"), created on first use.
    static std::shared_ptr<ImClient> instance();
    // Another client on the local service: a second device of the given ImClientType, with a
    // new store of its own.
    static std::shared_ptr<ImClient> create(int clientType);

    void registerApp(const std::string& appKey, const std::string& cerName);
    std::string appKey() const;
    // Whether the registered key is one of the service's sample keys.
    bool isUsingDemoAppKey() const;
    // The device's push token, from the push registration; kept, never logged.
    void updatePushToken(const Data& token);
    bool hasPushToken() const;

    static std::string sdkVersion();
    // What this client was asked (its services keep their own logs).
    const CallLog& callLog() const { return callLog_; }
    int clientType() const { return clientType_; }
    // The device's name in the service ("device" for the application's own client).
    const std::string& clientId() const { return clientId_; }
    // Where this device keeps the files of received messages.
    const std::string& filesPath() const { return filesPath_; }
    // The client's own log file, "Logs/im.log" under `filesPath()`: a line when the client is made.
    std::string currentLogFilePath() const;

    std::shared_ptr<ImLoginService> loginService() const { return loginService_; }
    std::shared_ptr<ImChatService> chatService() const { return chatService_; }
    std::shared_ptr<ImResourceService> resourceService() const { return resourceService_; }
    std::shared_ptr<ImConversationService> conversationService() const { return conversationService_; }
    std::shared_ptr<ImSystemNotificationService> systemNotificationService() const {
        return systemNotificationService_;
    }
    std::shared_ptr<ImUserService> userService() const { return userService_; }
    std::shared_ptr<ImTeamService> teamService() const { return teamService_; }
    std::shared_ptr<ImMediaService> mediaService() const { return mediaService_; }
    std::shared_ptr<ImNetCallService> netCallService() const { return netCallService_; }
    std::shared_ptr<ImRtsService> rtsService() const { return rtsService_; }
    std::shared_ptr<ImChatroomService> chatroomService() const { return chatroomService_; }
    std::shared_ptr<ImPushService> pushService() const { return pushService_; }

  private:
    ImClient(std::shared_ptr<ImServiceRequests> service, int clientType, const std::string& name);
    static std::shared_ptr<ImClient> make(const std::shared_ptr<ImLocalService>& service, int clientType,
                                          const std::string& name);
    // A door of its own for one of this device's services, for the account signed in here (made
    // once the login service is).
    std::shared_ptr<ImServiceDoor> door() const;
    // A file name of this device's own for a received file: never the sender's name for it.
    std::string receivedFilePath(const ImFileBackedObject& file) const;
    // Appends a line to the client's log file (its folder made when missing).
    void writeLogLine(const std::string& line) const;

    // --- ImClientNotices (ImClientHearing.cpp): each handed to the service it concerns
    std::string currentAccount() const override;
    bool isSignedIn() const override;
    double signedInAt() const override;
    bool isInChatroom(const std::string& roomId, const std::string& account) const override;
    bool isInCall(std::uint64_t callId) const override;
    bool hasRtsSession(const std::string& sessionId) const override;
    void kicked(int reason, int clientType) override;
    void loginClientsChanged() override;
    void connectionChanged(bool online) override;
    // Keeps the service's messages of the account that this device lacks and tells the
    // observers of the new ones.
    void catchUp(const std::string& account, const std::vector<ImCloudMessage>& messages) override;
    void messageKept(const std::string& account, std::int64_t serial) override;
    void receiptsArrived(const std::string& account, const std::vector<ImMessageReceipt>& receipts) override;
    void unreadCountSet(const std::string& account, const ImSession& session,
                        std::int64_t unreadCount) override;
    void recentSessionRemoved(const ImSession& session) override;
    void messagesCleared(const std::optional<ImSession>& session) override;
    void customNotificationArrived(const ImCustomSystemNotification& notification) override;
    void systemNotificationArrived(const ImSystemNotification& notification) override;
    void systemNotificationCountChanged(std::int64_t unreadCount) override;
    void userInfoChanged(const ImUser& user) override;
    void friendChanged(const ImUser& user) override;
    void blackListChanged() override;
    void teamChanged(ImTeamChange change, const ImTeam& team) override;
    void chatroomMessage(const std::shared_ptr<ImMessage>& message) override;
    void chatroomKicked(const std::string& roomId, int reason) override;
    void callRinging(std::uint64_t callId, const std::string& caller, int type,
                     const std::string& extendMessage) override;
    void callAnsweredElsewhere(std::uint64_t callId, bool accepted) override;
    void callAnswered(std::uint64_t callId, const std::string& callee, bool accepted) override;
    void callConnected(std::uint64_t callId) override;
    void callLeft(std::uint64_t callId) override;
    void callControl(std::uint64_t callId, const std::string& from, int control) override;
    void callHungUp(std::uint64_t callId, const std::string& by) override;
    void callDropped(std::uint64_t callId) override;
    void callFrame(const ImVideoFrame& frame, const std::string& from) override;
    void rtsRequested(const std::string& sessionId, const std::string& caller, int services,
                      const std::string& info, bool serverRecording) override;
    void rtsAnsweredElsewhere(const std::string& sessionId, bool accepted) override;
    void rtsAnswered(const std::string& sessionId, const std::string& callee, bool accepted) override;
    void rtsConnected(const std::string& sessionId) override;
    void rtsLeft(const std::string& sessionId) override;
    void rtsTerminated(const std::string& sessionId, const std::string& by) override;
    void rtsData(const std::string& sessionId, const Data& data, const std::string& from,
                 int service) override;
    void rtsControl(const std::string& control, const std::string& from,
                    const std::string& sessionId) override;

    const std::shared_ptr<ImServiceRequests> service_;
    const int clientType_;
    const std::string clientId_;
    const std::string filesPath_;
    CallLog callLog_{"ImClient"};
    std::shared_ptr<ImClientStore> store_;
    std::shared_ptr<ImLoginService> loginService_;
    std::shared_ptr<ImResourceService> resourceService_;
    std::shared_ptr<ImChatService> chatService_;
    std::shared_ptr<ImConversationService> conversationService_;
    std::shared_ptr<ImSystemNotificationService> systemNotificationService_;
    std::shared_ptr<ImUserService> userService_;
    std::shared_ptr<ImTeamService> teamService_;
    std::shared_ptr<ImMediaService> mediaService_;
    std::shared_ptr<ImNetCallService> netCallService_;
    std::shared_ptr<ImRtsService> rtsService_;
    std::shared_ptr<ImChatroomService> chatroomService_;
    std::shared_ptr<ImPushService> pushService_;

    mutable std::mutex mutex_;
    std::string appKey_;
    std::string cerName_;
    Data pushToken_;
};

}  // namespace parlivo
