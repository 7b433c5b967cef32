#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Data.h"
#include "platform/im/ImCustomSystemNotification.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImMessageReceipt.h"
#include "platform/im/ImServiceStore.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImSystemNotification.h"
#include "platform/im/ImTeamObserver.h"
#include "platform/im/ImUser.h"
#include "platform/im/ImVideoFrame.h"

namespace parlivo {

// What the messaging service may tell a client it has connected (ImLocalService::connect), and
// the little it reads of the device's state. The client acts on each notice itself: it keeps
// what it is told in its own store and tells its observers; the service never reaches into it.
// Called on the thread of the call that caused it.
class ImClientNotices {
  public:
    virtual ~ImClientNotices() = default;

    // --- What the service reads of the device
    // The account signed in (or signing in automatically) here; empty when none.
    virtual std::string currentAccount() const = 0;
    // Signed in and accepted by the service.
    virtual bool isSignedIn() const = 0;
    virtual double signedInAt() const = 0;
    virtual bool isInChatroom(const std::string& roomId, const std::string& account) const = 0;
    virtual bool isInCall(std::uint64_t callId) const = 0;
    virtual bool hasRtsSession(const std::string& sessionId) const = 0;

    // --- Signing in
    // The service signed the device out (onKick with the reason and the kicking client's type).
    virtual void kicked(int reason, int clientType) = 0;
    // Another device of the account signed in or out, or was signed off.
    virtual void loginClientsChanged() = 0;
    // The service went offline or came back.
    virtual void connectionChanged(bool online) = 0;

    // --- Messages
    // The account's messages the device lacks, as the cloud keeps them (serial and message).
    virtual void catchUp(const std::string& account, const std::vector<ImCloudMessage>& messages) = 0;
    // The message the device sent is kept in the account's cloud under `serial`.
    virtual void messageKept(const std::string& account, std::int64_t serial) = 0;
    // The account's peers have read its outgoing messages up to the receipts.
    virtual void receiptsArrived(const std::string& account,
                                 const std::vector<ImMessageReceipt>& receipts) = 0;
    // The conversation's unread count is now `unreadCount`.
    virtual void unreadCountSet(const std::string& account, const ImSession& session,
                                std::int64_t unreadCount) = 0;
    virtual void recentSessionRemoved(const ImSession& session) = 0;
    // The messages of the conversation (none: of every conversation) were cleared.
    virtual void messagesCleared(const std::optional<ImSession>& session) = 0;

    // --- Notifications
    virtual void customNotificationArrived(const ImCustomSystemNotification& notification) = 0;
    virtual void systemNotificationArrived(const ImSystemNotification& notification) = 0;
    virtual void systemNotificationCountChanged(std::int64_t unreadCount) = 0;

    // --- Users and teams
    virtual void userInfoChanged(const ImUser& user) = 0;
    virtual void friendChanged(const ImUser& user) = 0;
    virtual void blackListChanged() = 0;
    virtual void teamChanged(ImTeamChange change, const ImTeam& team) = 0;

    // --- Chat rooms
    virtual void chatroomMessage(const std::shared_ptr<ImMessage>& message) = 0;
    // The account was put out of the room.
    virtual void chatroomKicked(const std::string& roomId, int reason) = 0;

    // --- Calls
    virtual void callRinging(std::uint64_t callId, const std::string& caller, int type,
                             const std::string& extendMessage) = 0;
    // Another device of the account answered the call ringing here.
    virtual void callAnsweredElsewhere(std::uint64_t callId, bool accepted) = 0;
    virtual void callAnswered(std::uint64_t callId, const std::string& callee, bool accepted) = 0;
    virtual void callConnected(std::uint64_t callId) = 0;
    // The call is over for the device, without a word of why.
    virtual void callLeft(std::uint64_t callId) = 0;
    virtual void callControl(std::uint64_t callId, const std::string& from, int control) = 0;
    virtual void callHungUp(std::uint64_t callId, const std::string& by) = 0;
    virtual void callDropped(std::uint64_t callId) = 0;
    virtual void callFrame(const ImVideoFrame& frame, const std::string& from) = 0;

    // --- Real-time sessions
    virtual void rtsRequested(const std::string& sessionId, const std::string& caller, int services,
                              const std::string& info, bool serverRecording) = 0;
    virtual void rtsAnsweredElsewhere(const std::string& sessionId, bool accepted) = 0;
    virtual void rtsAnswered(const std::string& sessionId, const std::string& callee, bool accepted) = 0;
    virtual void rtsConnected(const std::string& sessionId) = 0;
    // The session is over for the device, without a word of why.
    virtual void rtsLeft(const std::string& sessionId) = 0;
    virtual void rtsTerminated(const std::string& sessionId, const std::string& by) = 0;
    virtual void rtsData(const std::string& sessionId, const Data& data, const std::string& from,
                         int service) = 0;
    virtual void rtsControl(const std::string& control, const std::string& from,
                            const std::string& sessionId) = 0;
};

}  // namespace parlivo
