#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Value.h"
#include "platform/im/ImChatroomMember.h"
#include "platform/im/ImError.h"
#include "platform/im/ImMessageObject.h"
#include "platform/im/ImSession.h"

namespace parlivo {

// How the service treats one message.
struct ImMessageSetting {
    bool historyEnabled = true;  // NO keeps it out of the cloud history a device can fetch
    bool roamingEnabled = true;
    bool syncEnabled = true;
    bool apnsEnabled = true;
    bool shouldBeCounted = true;  // counts in the receiver's unread
};

// Where an outgoing message stands.
enum ImMessageDeliveryState : int {
    kImMessageDeliveryStateFailed = 0,
    kImMessageDeliveryStateDelivering = 1,
    kImMessageDeliveryStateDelivered = 2,  // the service holds it for the receivers
};

// One message of a conversation, as one device holds it.
class ImMessage {
  public:
    std::string messageId;  // given by the sending client, the same on every device
    std::string text;
    std::shared_ptr<ImMessageObject> messageObject;  // none for text
    ImMessageSetting setting;
    std::string apnsContent;
    Value remoteExt = Value::object();
    Value localExt = Value::object();  // this device's own, never sent

    // Set by the client.
    std::string from;
    ImSession session;
    double timestamp = 0;
    int deliveryState = kImMessageDeliveryStateDelivering;
    bool isReceivedMsg = false;
    bool isPlayed = false;
    // The sender's room record, on messages of a chat room; none elsewhere.
    std::shared_ptr<ImChatroomMessageExt> messageExt;
    // On an outgoing message of a one-to-one conversation: the peer has sent a read receipt
    // for it or for a later message.
    bool isRemoteRead = false;

    // kImMessageTypeText, or the object's type.
    int messageType() const { return messageObject ? messageObject->type() : kImMessageTypeText; }
    bool isOutgoingMsg() const { return !isReceivedMsg; }

    // kImErrorTooLarge when either extension nests deeper than a message may (the message is
    // the first level of the JSON it travels and is kept as, which no device reads deeper than
    // kMaxJsonNesting); none otherwise. Read without recursion: encoding or copying the message
    // recurses once per level of its extensions, and one 20,000 deep would overflow the stack,
    // so a message is checked before either.
    std::optional<ImError> nestingRefusal() const;

    Value encode() const;
    // None when the dictionary is not a message.
    static std::shared_ptr<ImMessage> decode(const Value& fields);
    // A copy of its own (object included), for another device.
    std::shared_ptr<ImMessage> copy() const;
};

}  // namespace parlivo
