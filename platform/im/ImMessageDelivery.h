#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/im/ImCustomSystemNotification.h"
#include "platform/im/ImError.h"
#include "platform/im/ImMessage.h"
#include "platform/im/ImMessageReceipt.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImSystemNotification.h"

namespace parlivo {

class ImClientNotices;
class ImServiceClients;
class ImServiceStore;

// How the messaging service hands what it keeps to the accounts' devices: messages, read
// receipts, custom and system notifications. Each device hears it through its ImClientNotices
// and keeps it in its own store; the service keeps its own copy in its store.
class ImMessageDelivery {
  public:
    ImMessageDelivery(ImServiceStore& store, const ImServiceClients& clients);

    // Keeps the message in the cloud of each owner and hands it to the owners' signed-in
    // devices but the sending one (`originId`, empty: none), which hears the serial of its
    // copy, as the message's setting allows: with sync off the sender's other devices do not
    // get it, and with roaming or history off no device that signs in later does (bar the first
    // device of a receiver none of whose devices had it).
    void deliver(const std::vector<std::string>& owners, const std::string& sender, const ImMessage& message,
                 const std::string& originId) const;
    // The device of the account that just signed in catches up: the messages after
    // `syncedSerial` (handed over a page at a time), the custom notifications kept for the
    // account, its peers' receipts.
    void catchUp(const std::string& account, ImClientNotices& device, std::int64_t syncedSerial) const;
    // Takes a custom notification to the signed-in devices of its receivers (the peer, or the
    // team's other members); keeps it for those not signed in unless it is for online users.
    std::optional<ImError> sendCustomNotification(const ImCustomSystemNotification& notification,
                                                  const ImSession& session) const;
    // Takes a read receipt of `reader` to the signed-in devices of the peer and keeps it for
    // those that sign in later. Refused (kImErrorNoRight) unless it names a message the reader
    // received from that peer in their one-to-one conversation: its time is the message's, never
    // the client's.
    std::optional<ImError> sendReceipt(const std::string& reader, const ImMessageReceipt& receipt) const;
    // Keeps the notification for the receiver (stamped now, unread) and tells its signed-in
    // devices: the notification, then the new count. Answers it with its id.
    ImSystemNotification postSystemNotification(const std::string& receiver,
                                                ImSystemNotification notification) const;
    // The account's devices hear onSystemNotificationCountChanged with its count now.
    void tellSystemNotificationCount(const std::string& account) const;

  private:
    ImServiceStore& store_;
    const ImServiceClients& clients_;
};

}  // namespace parlivo
