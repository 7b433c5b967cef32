/*
 * Hands messages, receipts and notifications to the devices of the accounts concerned, and keeps
 * in the service's store what absent devices need later. deliver stores one copy per owner and
 * pushes it to the devices that are signed in; catchUp replays from the store when a device signs
 * in, starting after the last serial it holds. Read receipts are both stored and pushed, while a
 * custom notification is stored only for a receiver no device of which was reached. The object
 * itself holds just references to the store and the client list, so both must outlive it.
 */
#include "platform/im/ImMessageDelivery.h"

#include "platform/core/Clock.h"
#include "platform/im/ImServiceClients.h"
#include "platform/im/ImServiceStore.h"

namespace parlivo {

namespace {

// The most messages a device catching up is handed at once.
constexpr int kCatchUpPage = 200;

// The message as the account `owner` keeps it: a receiver sees it in the conversation with
// the sender (or in the team), received, with no local path (each device gets its own).
std::shared_ptr<ImMessage> copyFor(const std::string& owner, const std::string& sender,
                                   const ImMessage& message) {
    // A deep copy, so the changes below touch neither the caller's message nor the copies made for
    // other owners.
    auto copy = message.copy();
    copy->deliveryState = kImMessageDeliveryStateDelivered;
    // The local extension belongs to the device that wrote it and must not reach the service's
    // copy, not even the sender's own.
    copy->localExt = Value::object();
    copy->isPlayed = false;
    copy->isReceivedMsg = owner != sender;
    if (copy->isReceivedMsg && message.session.sessionType == ImSessionType::P2P) {
        // A one-to-one conversation is named after the other side. When alice writes to bob, the
        // message says bob: alice's copy keeps that, bob's copy is changed to alice. A team
        // message keeps the team's id for everyone.
        copy->session = ImSession::make(sender, ImSessionType::P2P);
    }
    // The cast gives none for a text message and for kinds without a file, so those pass through
    // untouched.
    if (auto file = std::dynamic_pointer_cast<ImFileBackedObject>(copy->messageObject)) {
        file->path.clear();
    }
    return copy;
}

// Which of the owner's devices signing in later get the message. With sync off none of the
// sender's does; with roaming or history off none does, except that a message no device of its
// owner holds yet goes to the first one to sign in, so a receiver who was away still gets it.
ImLaterSignIns laterSignInsOf(const ImMessageSetting& setting, bool ownCopy, bool held) {
    // This test comes first, so with sync off the sender's later devices get nothing even when
    // roaming and history are on.
    if (ownCopy && !setting.syncEnabled) {
        return ImLaterSignIns::None;
    }
    if (setting.roamingEnabled && setting.historyEnabled) {
        return ImLaterSignIns::All;
    }
    // Say roaming is off and a receiver has a phone and a tablet, both away: held is false and the
    // answer is First. Had the phone been signed in, held would be true and the tablet would get
    // nothing later.
    return held ? ImLaterSignIns::None : ImLaterSignIns::First;
}

Value encodeCustomNotification(const ImCustomSystemNotification& notification) {
    return Value{{"timestamp", notification.timestamp},
                 {"sender", notification.sender},
                 {"receiver", notification.receiver},
                 {"content", notification.content},
                 {"apnsContent", notification.apnsContent},
                 {"sendToOnlineUsersOnly", notification.sendToOnlineUsersOnly},
                 {"apnsEnabled", notification.setting.apnsEnabled},
                 {"shouldBeCounted", notification.setting.shouldBeCounted}};
}

// Reads back what encodeCustomNotification wrote, when catchUp hands over a kept notification. The
// two must use the same keys, as a missing key quietly takes its fallback here.
ImCustomSystemNotification decodeCustomNotification(const Value& fields) {
    ImCustomSystemNotification notification;
    notification.timestamp = fields.value("timestamp", 0.0);
    notification.sender = fields.value("sender", std::string());
    notification.receiver = fields.value("receiver", std::string());
    notification.content = fields.value("content", std::string());
    notification.apnsContent = fields.value("apnsContent", std::string());
    notification.sendToOnlineUsersOnly = fields.value("sendToOnlineUsersOnly", true);
    notification.setting.apnsEnabled = fields.value("apnsEnabled", true);
    notification.setting.shouldBeCounted = fields.value("shouldBeCounted", true);
    return notification;
}

}  // namespace

ImMessageDelivery::ImMessageDelivery(ImServiceStore& store, const ImServiceClients& clients)
    : store_(store), clients_(clients) {}

void ImMessageDelivery::deliver(const std::vector<std::string>& owners, const std::string& sender,
                                const ImMessage& message, const std::string& originId) const {
    for (const auto& owner : owners) {
        const auto copy = copyFor(owner, sender, message);
        const bool ownCopy = owner == sender;
        // With sync off the sender's other devices do not get its own message.
        const bool toOtherDevices = !ownCopy || message.setting.syncEnabled;
        // One pass splits the owner's clients in two: the device the message came from, and the
        // others that are signed in now. The sending device is recognised by its id alone, without
        // asking whether it is signed in.
        std::shared_ptr<ImClientNotices> sending;
        std::vector<std::shared_ptr<ImClientNotices>> receiving;
        for (const auto& client : clients_.of(owner)) {
            if (!originId.empty() && client.clientId == originId) {
                sending = client.notices;
            } else if (toOtherDevices && client.notices->isSignedIn()) {
                receiving.push_back(client.notices);
            }
        }
        // Worked out before storing, because it decides which later sign-ins get the copy. The
        // sending device counts, since it already has the message.
        const bool held = sending || !receiving.empty();
        // Stored before any device is told: the serial comes from the store, and every notice
        // below carries it so that a device knows where to resume in catchUp.
        const auto serial = store_.addCloudMessage(
            owner, copy->session, copy->messageId, copy->timestamp, copy->setting.historyEnabled,
            laterSignInsOf(message.setting, ownCopy, held), copy->encode());
        if (sending) {
            // The sending device has the message already, so it hears only the serial its copy was
            // given.
            sending->messageKept(owner, serial);
        }
        for (const auto& client : receiving) {
            // A live message travels as a page of one, through the same call that catching up
            // uses.
            client->catchUp(owner, {ImCloudMessage{serial, copy->encode()}});
        }
    }
}

void ImMessageDelivery::catchUp(const std::string& account, ImClientNotices& device,
                                std::int64_t syncedSerial) const {
    // A page at a time: a device that was away long has no more than a page of them read here.
    // It hears of the first page even when it lacks nothing.
    auto page = store_.takeCloudMessagesAfter(account, syncedSerial, kCatchUpPage);
    device.catchUp(account, page);
    // A full page means more may follow. With 450 messages the pages are 200, 200 and 50, and the
    // short one ends the loop. With 400, a third read comes back empty, is not handed over, and
    // ends it. Each read resumes after the last serial of the page before, so pages must come in
    // rising order of serial.
    while (static_cast<int>(page.size()) == kCatchUpPage) {
        page = store_.takeCloudMessagesAfter(account, page.back().serial, kCatchUpPage);
        if (!page.empty()) {
            device.catchUp(account, page);
        }
    }
    for (const auto& kept : store_.takeCustomNotifications(account)) {
        device.customNotificationArrived(decodeCustomNotification(kept));
    }
    // Receipts go last, when the messages they may refer to have been handed over.
    device.receiptsArrived(account, store_.readReceipts(account));
}

std::optional<ImError> ImMessageDelivery::sendCustomNotification(
    const ImCustomSystemNotification& notification, const ImSession& session) const {
    // Starts as the peer alone; for a team it is replaced by the members without the sender.
    std::vector<std::string> receivers{session.sessionId};
    if (session.sessionType == ImSessionType::Team) {
        const auto found = store_.team(session.sessionId);
        if (!found) {
            return ImError{kImErrorTeamNotFound, "the team is gone"};
        }
        receivers = found->members;
        std::erase(receivers, notification.sender);
    } else if (!store_.tokenOf(session.sessionId)) {
        return ImError{kImErrorAccountNotFound, "no such account"};
    }
    for (const auto& receiver : receivers) {
        // Counted per receiver, not per device: one signed-in device is enough, and the
        // notification is then not kept for that receiver's other devices.
        bool reached = false;
        for (const auto& client : clients_.signedIn(receiver)) {
            client.notices->customNotificationArrived(notification);
            reached = true;
        }
        if (!reached && !notification.sendToOnlineUsersOnly) {
            store_.keepCustomNotification(receiver, encodeCustomNotification(notification));
        }
    }
    return std::nullopt;
}

std::optional<ImError> ImMessageDelivery::sendReceipt(const std::string& reader,
                                                      const ImMessageReceipt& receipt) const {
    const auto& peer = receipt.session.sessionId;
    // Looks up the reader's own copy, as copyFor made it: received, and in the conversation named
    // after the peer. A receipt from bob for alice's message therefore carries alice as its
    // session, and the stored copy must agree on sender and session. An unknown message id leaves
    // message null and is refused with the rest.
    const auto kept = store_.cloudMessage(reader, receipt.messageId);
    const auto message = kept ? ImMessage::decode(*kept) : nullptr;
    const bool receivedFromPeer = receipt.session.sessionType == ImSessionType::P2P && peer != reader &&
                                  message && message->isReceivedMsg && message->from == peer &&
                                  message->session == receipt.session;
    if (!receivedFromPeer) {
        return ImError{kImErrorNoRight, "no such message received from the peer"};
    }
    // Stored under the peer, who is the one to hear of it, with the time of the stored message and
    // not the one in the receipt. catchUp reads it from there for devices that are away now.
    if (!store_.putReadReceipt(peer, reader, message->messageId, message->timestamp)) {
        return std::nullopt;  // the peer knows of a later one already
    }
    ImMessageReceipt delivered;
    // The session is turned round: the peer sees this conversation under the reader's name.
    delivered.session = ImSession::make(reader, ImSessionType::P2P);
    delivered.messageId = message->messageId;
    delivered.timestamp = message->timestamp;
    for (const auto& client : clients_.signedIn(peer)) {
        client.notices->receiptsArrived(peer, {delivered});
    }
    return std::nullopt;
}

ImSystemNotification ImMessageDelivery::postSystemNotification(const std::string& receiver,
                                                               ImSystemNotification notification) const {
    // Whatever time and read mark the caller set are overwritten.
    notification.timestamp = Clock::currentTime();
    notification.read = false;
    // The store's answer replaces the local value, so the devices and the caller get the
    // notification with its id.
    notification = store_.addSystemNotification(receiver, notification);
    for (const auto& client : clients_.of(receiver)) {
        client.notices->systemNotificationArrived(notification);
    }
    tellSystemNotificationCount(receiver);
    return notification;
}

void ImMessageDelivery::tellSystemNotificationCount(const std::string& account) const {
    // Read once before the loop, so all the account's devices are told the same number.
    const auto unreadCount = store_.unreadSystemNotificationCount(account);
    for (const auto& client : clients_.of(account)) {
        client.notices->systemNotificationCountChanged(unreadCount);
    }
}

}  // namespace parlivo
