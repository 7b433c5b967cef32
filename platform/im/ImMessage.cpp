/*
 * Turns a message into a dictionary and back, the form the service keeps in its cloud and hands to
 * devices. Copying is built on the same pair: copy decodes what encode wrote, so a field lasts
 * through storage, delivery and copying only when both encode and decode name it. messageExt is in
 * neither and does not come along. nestingRefusal belongs before the other two, since they recurse
 * into the extensions.
 */
#include "platform/im/ImMessage.h"

#include "platform/core/JsonNesting.h"
#include "platform/im/ImFields.h"
#include "platform/im/ImMessageLimits.h"

namespace parlivo {

namespace {

Value encodeSetting(const ImMessageSetting& setting) {
    return Value{{"historyEnabled", setting.historyEnabled},
                 {"roamingEnabled", setting.roamingEnabled},
                 {"syncEnabled", setting.syncEnabled},
                 {"apnsEnabled", setting.apnsEnabled},
                 {"shouldBeCounted", setting.shouldBeCounted}};
}

// Each switch falls back to true, the same default ImMessageSetting gives it, so a dictionary
// without a setting reads as a message with every switch on.
ImMessageSetting decodeSetting(const Value& fields) {
    using imfields::flag;
    ImMessageSetting setting;
    setting.historyEnabled = flag(fields, "historyEnabled", true);
    setting.roamingEnabled = flag(fields, "roamingEnabled", true);
    setting.syncEnabled = flag(fields, "syncEnabled", true);
    setting.apnsEnabled = flag(fields, "apnsEnabled", true);
    setting.shouldBeCounted = flag(fields, "shouldBeCounted", true);
    return setting;
}

}  // namespace

std::optional<ImError> ImMessage::nestingRefusal() const {
    // One level less than the limit, because the message's own dictionary takes the first: with a
    // limit of 10, an extension could nest 9 deep. Only the two extensions are measured, not the
    // object's content.
    if (valueNestsDeeperThan(remoteExt, kMaxJsonNesting - 1) ||
        valueNestsDeeperThan(localExt, kMaxJsonNesting - 1)) {
        return ImError{kImErrorTooLarge, "the message nests deeper than the service takes"};
    }
    return std::nullopt;
}

Value ImMessage::encode() const {
    // The type is written beside the object because the object's dictionary does not say its own
    // kind. A text message writes type 0 and an empty object.
    return Value{{"id", messageId},
                 {"type", messageType()},
                 {"text", text},
                 {"object", messageObject ? messageObject->encode() : Value::object()},
                 {"setting", encodeSetting(setting)},
                 {"apnsContent", apnsContent},
                 {"remoteExt", remoteExt},
                 {"localExt", localExt},
                 {"from", from},
                 {"sessionId", session.sessionId},
                 {"sessionType", static_cast<int>(session.sessionType)},
                 {"timestamp", timestamp},
                 {"deliveryState", deliveryState},
                 {"received", isReceivedMsg},
                 {"played", isPlayed},
                 {"remoteRead", isRemoteRead}};
}

std::shared_ptr<ImMessage> ImMessage::decode(const Value& fields) {
    // Only the id is required. Other fields may be missing and take a fallback, so an older or
    // smaller dictionary still reads as a message.
    if (!fields.is_object() || !fields.contains("id") || !fields["id"].is_string()) {
        return nullptr;
    }
    using imfields::flag;
    using imfields::number;
    auto message = std::make_shared<ImMessage>();
    message->messageId = fields["id"].get<std::string>();
    // imfields::text in full here: the message has a field of that name.
    message->text = imfields::text(fields, "text");
    // Type 0 yields no object, so messageType() answers text again after the round trip. A type
    // the switch does not know, such as 7, also yields none.
    message->messageObject =
        ImMessageObject::decode(number<int>(fields, "type"), fields.value("object", Value::object()));
    message->setting = decodeSetting(valueMember(fields, "setting"));
    message->apnsContent = imfields::text(fields, "apnsContent");
    message->remoteExt = fields.value("remoteExt", Value::object());
    message->localExt = fields.value("localExt", Value::object());
    message->from = imfields::text(fields, "from");
    message->session = ImSession{imfields::text(fields, "sessionId"),
                                 static_cast<ImSessionType>(number<int>(fields, "sessionType"))};
    message->timestamp = number<double>(fields, "timestamp");
    message->deliveryState = number<int>(fields, "deliveryState");
    message->isReceivedMsg = flag(fields, "received", false);
    message->isPlayed = flag(fields, "played", false);
    message->isRemoteRead = flag(fields, "remoteRead", false);
    return message;
}

std::shared_ptr<ImMessage> ImMessage::copy() const {
    // Never null: encode always writes the id as a string, which is all decode insists on. Callers
    // use the result without a check.
    return decode(encode());
}

}  // namespace parlivo
